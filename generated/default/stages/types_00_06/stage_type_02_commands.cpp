// Stage type 2's slot command interpreter (commands 2 to 33): the party's walk in, the kind-10
// fighter's exit, the kind-44 fighter's entrance and retreats, the dialogue turns, the role-2
// fighter's attack, and the kind-0 fighter's appearance, landing and exit.
#include <array>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type_02.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AbsW;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::Slw;
using rex::ppc::SubW;

namespace {

// The event scripts wait for this value in their result fields. The table starts at command 2, so
// no command here has this number.
constexpr int32_t kDone = 1;
// One past the last command, so the slot runs nothing more, while a script waiting for 1 does not
// take it as done.
constexpr int32_t kRemoved = 34;  // commands 31 and 33 end here

// Places, speeds and distances (16.16).
constexpr int32_t kStartX = Fixed16(320);
constexpr int32_t kStartZSlot2 = Fixed16(192);
constexpr int32_t kFrontZ = Fixed16(96);
constexpr int32_t kWalkInSpeed = Fixed16(2);
constexpr int32_t kGuideExitPast = Fixed16(384);  // past the view's right edge
constexpr int32_t kRunSpeed = Fixed16(3.5);
constexpr int32_t kFoeEntranceX = Fixed16(1264);
constexpr int32_t kStepBack = Fixed16(128);
constexpr int32_t kCentre = Fixed16(1120);
constexpr int32_t kNearCentre = Fixed16(96);
constexpr int32_t kFoeNearCentre = Fixed16(128);
// The two retreat places lie 128.0 to either side of the centre 1120.0, the same distance as
// kFoeNearCentre.
constexpr int32_t kFoeRetreatRight = Fixed16(1248);
constexpr int32_t kFoeRetreatLeft = Fixed16(992);
constexpr int32_t kHeraldStartY = Fixed16(-128);
constexpr int32_t kHeraldStartZ = Fixed16(384);
constexpr int32_t kHeraldLandY = Fixed16(-80);
constexpr int32_t kHeraldRise = Fixed16(0.5);
constexpr int32_t kHeraldLift = Fixed16(0.15625);

// Input bits.
constexpr uint32_t kInputRight = 0x08;
constexpr uint32_t kInputDepthA = 0x10;  // roles 1 and 5
constexpr uint32_t kInputDepthB = 0x20;
constexpr uint32_t kInputHold = 0x1000;

constexpr uint8_t kStageControlAll = 255;
constexpr uint8_t kStageControlLift = 224;

int32_t X(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body.position[0];
}
int32_t Z(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body.position[2];
}

// The slot's command number, as a reference into guest memory: writing it chooses what runs on the
// next pass.
be<int32_t>& A(Guest g, const SlotCommandCall& c) {
  return SlotCommandOf(g, c.stage, c.slot);
}
// The slot's parameter. Its meaning changes with the command: an x to turn to, a delay in passes,
// or a flag for a first pass. A command that leads into another must leave the value the next one
// expects.
be<int32_t>& B(Guest g, const SlotCommandCall& c) {
  return SlotParameterOf(g, c.stage, c.slot);
}
int32_t Set(Guest g, const SlotCommandCall& c, int32_t command) {
  // The number is both stored and answered, so the caller sees the new command on the same pass.
  A(g, c) = command;
  return command;
}
int32_t Pending(Guest g, const SlotCommandCall& c) {
  // Answers the stored command unchanged, which makes the same command run again on the next pass.
  return A(g, c);
}

bool Idle(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber) == stage_fighter::kIdleAction;
}
int32_t Action(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
}

// The first countdown form: B is counted down every time; true on the pass that reaches 0.
bool CountedToZero(Guest g, const SlotCommandCall& c) {
  // The parameter must be at least 1 on entry: 1 fires at once and 56 on the 56th pass. From 0 it
  // goes to -1 and does not fire.
  be<int32_t>& b = B(g, c);
  b = SubW(b, 1);
  return b == 0;
}
// The second form: while B is not 0 it is counted down and the frame ends; true once it is 0.
bool DelayOver(Guest g, const SlotCommandCall& c) {
  // A start value of 0 is allowed, and B then stays 0, so later passes go straight through. From 2
  // it answers false, false, true, one pass more than the first form.
  be<int32_t>& b = B(g, c);
  if (b == 0) return true;
  b = SubW(b, 1);
  return false;
}

void SetInput(Guest g, GuestAddr f, uint32_t bits) {
  // Replaces the whole input word, so other held bits are dropped.
  g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = bits;
}
void AddInput(Guest g, GuestAddr f, uint32_t bits) {
  be<uint32_t>& word = g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f));
  // Keeps the bits already set, unlike SetInput.
  word = word | bits;
}

int32_t Target(Guest g, GuestAddr stage) {
  return StageView(g, stage).slotCommandBlock.scroll.targetCentre;
}
PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}

void StartAction(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}
int32_t WalkTo(Guest g, GuestAddr f, int32_t x, int32_t z, int32_t word) {
  // The answer matters to command 15, which stores it as its mark that the walk has begun.
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, word, 1);
}
void TurnTo(Guest g, GuestAddr f, int32_t x) {
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotWalkToX, x);
}
void Pose(Guest g, GuestAddr f, int32_t number) {
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotPose, number);
}

// A message on the window of the running event task (none without a task).
void Say(Guest g, GuestAddr stage, uint32_t id) {
  const GuestAddr task = StageView(g, stage).eventTask;
  if (!task) return;
  MessageWindow::PushMessage(g, StageTask::GetMessageWindow(g, task), id);
}

// --- The opening event's commands ---------------------------------------------------------------

int32_t TurnToParameter(Guest g, const SlotCommandCall& c) {  // 2
  // The turn waits for the idle action, so it does not cut into a walk or a pose still running.
  if (!Idle(g, c.fighter)) return Pending(g, c);
  TurnTo(g, c.fighter, B(g, c));
  return Set(g, c, kDone);
}

int32_t PlaceAtStart(Guest g, const SlotCommandCall& c) {  // 3
  BodyRecord& b = g.ref<GameObject>(c.fighter).body;
  b.position[0] = kStartX;
  // The role test comes last and wins over the slot: role 1 in slot 1 stands at depth 96.0, not 0.
  // A fighter matching none of the three keeps its depth.
  if (c.slot == 1) b.position[2] = 0;
  if (c.slot == 2) b.position[2] = kStartZSlot2;
  if (c.role == 1) b.position[2] = kFrontZ;
  return Set(g, c, 5);
}

int32_t WaitForTheView(Guest g, const SlotCommandCall& c) {  // 4
  // Holds the fighter until the view's centre has reached its x, then it joins the walk of command
  // 5.
  if (X(g, c.fighter) > View(g).centreX) return Pending(g, c);
  return Set(g, c, 5);
}

int32_t WalkIn(Guest g, const SlotCommandCall& c) {  // 5
  SetInput(g, c.fighter, kInputRight);
  be<int32_t>& vx = g.ref<GameObject>(c.fighter).body.velocity[0];
  // The speed is replaced only once the fighter is moving, so the input itself starts the walk.
  // This command does not end by itself; the slot must be given another one.
  if (vx != 0) vx = kWalkInSpeed;
  return Pending(g, c);
}

// --- The dialogue --------------------------------------------------------------------------------

int32_t StepToTheFoesLine(Guest g, const SlotCommandCall& c) {  // 6
  const GuestAddr foe = SlotFighter(g, StageType02::kFoeSlot);
  if (!foe) return Pending(g, c);
  // The depth input is given on one pass only, as command 7 follows directly. It moves the fighter
  // off the kind-44 fighter's line: roles 1 and 5 one way, the rest the other. On another line
  // already, no input is given.
  if (Z(g, c.fighter) == Z(g, foe)) {
    AddInput(g, c.fighter, c.role == 1 || c.role == 5 ? kInputDepthA : kInputDepthB);
  }
  return Set(g, c, 7);
}

// The line each role speaks to the kind-44 fighter (role 2 and others: none).
uint32_t LineOfRole(uint32_t role) {
  // These numbers must agree with the speaker table of the closing script, which finds the fighter
  // to look at by the message shown. 0 means no message.
  switch (role) {
    case 1:
      return 5;
    case 3:
      return 7;
    case 4:
      return 8;
    case 5:
      return 9;
    default:
      return 0;
  }
}

int32_t SpeakToTheFoe(Guest g, const SlotCommandCall& c) {  // 7
  const GuestAddr foe = SlotFighter(g, StageType02::kFoeSlot);
  if (!foe) return Pending(g, c);
  // Waiting for idle lets a step begun by command 6 finish before the fighter turns and speaks.
  if (!Idle(g, c.fighter)) return Pending(g, c);
  TurnTo(g, c.fighter, X(g, foe));
  Pose(g, c.fighter, 4);
  if (const uint32_t id = LineOfRole(c.role)) Say(g, c.stage, id);
  return Set(g, c, kDone);
}

// --- The kind-10 fighter and the walk to the centre ----------------------------------------------

int32_t GuideLeaves(Guest g, const SlotCommandCall& c) {  // 8
  if (!CountedToZero(g, c)) return Pending(g, c);
  WalkTo(g, c.fighter, AddW(View(g).edgeRight, kGuideExitPast), kFrontZ, 64);
  g.ref<GameObject>(c.fighter).actor.command = 0;
  // The delay for command 33: the fighter is removed on the 56th pass after this one, which gives
  // it time to run out past the view's edge.
  B(g, c) = 56;
  Set(g, c, 33);
  TriggerSoundEffect(g, 573, 0);
  TriggerSoundEffect(g, 445, 0);
  return 33;
}

int32_t RunToTheCentre(Guest g, const SlotCommandCall& c) {  // 9
  if (!DelayOver(g, c)) return Pending(g, c);
  const GuestAddr f = c.fighter;
  // The delay stays at 0 once over, so this part is reached on the later passes too. Testing the
  // action keeps the run from being restarted each time.
  if (Action(g, f) != 23) {
    BeginAction(g, f);
    ClearMotionAndCrouchFlag(g, f);
    g.ref<GameObject>(f).actor.command = 0;
    StartAction(g, f, 23);
    g.ref<GameObject>(f).body.velocity[0] = kRunSpeed;
  }
  ScrollWindow& w = StageView(g, c.stage).slotCommandBlock.scroll;
  // The target only ever moves right here, so with several runners the view follows the one in
  // front. The command runs until the slot is given another.
  if (w.targetCentre < X(g, f)) w.targetCentre = X(g, f);
  return Pending(g, c);
}

int32_t FoeEnters(Guest g, const SlotCommandCall& c) {  // 10
  // The idle test comes before the count, so passes spent in another action do not use up the
  // delay.
  if (!Idle(g, c.fighter)) return Pending(g, c);
  if (!CountedToZero(g, c)) return Pending(g, c);
  WalkTo(g, c.fighter, kFoeEntranceX, Z(g, c.fighter), 0);
  return Set(g, c, 11);
}

int32_t FoeGreets(Guest g, const SlotCommandCall& c) {  // 11
  if (!Idle(g, c.fighter)) return Pending(g, c);
  Pose(g, c.fighter, 300);
  B(g, c) = 64;
  return Set(g, c, 12);
}

int32_t DoneWhenIdle(Guest g, const SlotCommandCall& c) {  // 12
  if (!Idle(g, c.fighter)) return Pending(g, c);
  return Set(g, c, kDone);
}

int32_t FaceTheFoe(Guest g, const SlotCommandCall& c) {  // 13
  const GuestAddr foe = SlotFighter(g, StageType02::kFoeSlot);
  if (!foe) return Pending(g, c);
  if (!CountedToZero(g, c)) return Pending(g, c);
  const GuestAddr f = c.fighter;
  // A fighter on the kind-44 fighter's line stops, takes a pose and goes on to command 14. One on
  // another line moves back instead and is done.
  if (Z(g, f) == Z(g, foe)) {
    BeginAction(g, f);
    ClearMotionAndCrouchFlag(g, f);
    g.ref<GameObject>(f).actor.command = 1;
    StartAction(g, f, stage_fighter::kIdleAction);
    g.ref<GameObject>(f).small.boxLists = kStageControlAll;
    Pose(g, f, 4);
    return Set(g, c, 14);
  }
  // The place is 128.0 left of the scroll target: with the target at 1120.0 it is 992.0.
  WalkTo(g, f, SubW(Target(g, c.stage), kStepBack), Z(g, f), 0);
  rex::CallVirtual<void>(g, f, Fighter::kSlotRequestAction, 29);
  be<int32_t>& vx = g.ref<GameObject>(f).body.velocity[0];
  // The speed is reversed and the facing set after the walk and the action request, so that those
  // calls cannot overwrite them.
  vx = SubW(0, vx);
  g.ref<GameObject>(f).body.facing = 0;
  return Set(g, c, kDone);
}

int32_t HoldAtTheLeftEdge(Guest g, const SlotCommandCall& c) {  // 14
  SetInput(g, c.fighter, kInputHold);
  const int32_t left = View(g).edgeLeft;
  // As the view moves right its left edge pushes the fighter along instead of leaving it behind.
  // The command holds until it is replaced.
  if (X(g, c.fighter) <= left) g.ref<GameObject>(c.fighter).body.position[0] = left;
  return Pending(g, c);
}

// --- The role-2 fighter --------------------------------------------------------------------------

int32_t WalkToTheTarget(Guest g, const SlotCommandCall& c) {  // 15
  be<int32_t>& b = B(g, c);
  // Parameter 0 means the walk has not begun. The walk's answer is stored as the mark, so an
  // answer of 0 has the walk tried again on the next pass. Once it is set, the command ends when
  // the fighter is idle.
  if (b == 0) {
    b = WalkTo(g, c.fighter, Target(g, c.stage), Z(g, c.fighter), 0);
    return Pending(g, c);
  }
  if (!Idle(g, c.fighter)) return Pending(g, c);
  return Set(g, c, kDone);
}

int32_t Action65(Guest g, const SlotCommandCall& c) {  // 16
  BeginAction(g, c.fighter);
  StartAction(g, c.fighter, 65);
  g.ref<GameObject>(c.fighter).actor.command = 1;
  return Set(g, c, kDone);
}

// The attack object's record: in front of the fighter, half its kind's height up.
void FillLaunchRecord(Guest g, GuestAddr record, GuestAddr f) {
  InitTransformRecordMember(g, record);
  TransformRecord& r = g.ref<TransformRecord>(record);
  const BodyRecord& b = g.ref<GameObject>(f).body;
  // Facing 1 is to the left, so subtracting a positive offset puts the object in front.
  const int32_t s = b.facing == 1 ? 1 : -1;
  // Shifting by 13 makes an eighth of the scale in 16.16: a scaleX of 256 gives 256 << 13 =
  // 0x200000, or 32.0. The shift is done unsigned because the product may be negative.
  r.position[0] = SubW(b.position[0], int32_t(Slw(uint32_t(MulW(s, b.scaleX)), 13)));
  // A fighter without a kind record reads its height as 0.
  const GuestAddr kind = g.ref<GameObject>(f).actor.descriptor;
  const int32_t height = kind ? int32_t(g.ref<FighterKindRecord>(kind).height) : 0;
  // Up is toward smaller y, so half the height is subtracted.
  r.position[1] = SubW(b.position[1], DivS32(height, 2));
  r.position[2] = b.position[2];
  r.extent = b.scale;
  r.param64 = 0;
  r.float68 = float(g.ref<be<float>>(addr::kCoordLow));
  r.displayParam = 1;
  r.spriteParam = 2;
  r.halves108[0] = 64;
}

int32_t Launch(Guest g, const SlotCommandCall& c) {  // 17
  const GuestAddr f = c.fighter;
  GuestAddr object;
  {
    // The frame is closed right after the object is made; nothing below uses the record.
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    FillLaunchRecord(g, frame.addr(), f);
    object = CreateAttackObject08(g, f, frame.addr());
  }
  // Without an object nothing on the fighter has been changed yet, so the whole command is simply
  // tried again on the next pass.
  if (!object) return Pending(g, c);
  GameObject& o = g.ref<GameObject>(f);
  // The object gets a team number one above the fighter's teamB, so the two differ. The sum is cut
  // to 8 bits: 255 becomes 0.
  const uint8_t team = uint8_t(o.actor.teamB + 1);
  o.small.boxLists = kStageControlAll;
  // The gauge is filled because command 18 notices the loss by comparing it with its maximum.
  o.actor.gaugeA = int16_t(o.actor.gaugeAMax);
  GameObject& a = g.ref<GameObject>(object);
  a.actor.team = team;
  a.actor.teamB = team;
  a.small.boxLists = kStageControlAll;
  // The kind-0 fighter, when present, is brought to the object's x and this fighter's depth; its
  // height is left alone.
  if (const GuestAddr herald = SlotFighter(g, StageType02::kHeraldSlot)) {
    g.ref<GameObject>(herald).body.position[0] = int32_t(a.body.position[0]);
    g.ref<GameObject>(herald).body.position[2] = Z(g, f);
  }
  TriggerSoundEffect(g, 331, 0);
  TriggerSoundEffect(g, 281, 0);
  rex::CallVirtual<void>(g, f, stage02_fighter::kSlotAfterLaunch);
  // Tells command 18 that its pose is still to come.
  B(g, c) = 1;
  return Set(g, c, 18);
}

int32_t HoldTheGauge(Guest g, const SlotCommandCall& c) {  // 18
  const GuestAddr f = c.fighter;
  ActorRecord& a = g.ref<GameObject>(f).actor;
  // Waits until the gauge A has changed from the full value command 17 gave it. From then on it is
  // set to half on each pass: with a maximum of 100 it holds 50, so this test stays passed and
  // further losses are undone.
  if (a.gaugeA == a.gaugeAMax) return Pending(g, c);
  a.gaugeA = int16_t(DivS32(int16_t(a.gaugeAMax), 2));
  a.gaugeC = int16_t(a.gaugeCMax);
  // The new-frame test limits the sound to the pass on which the frame changes, not each pass the
  // frame is shown.
  if (Action(g, f) == 112 && rex::CallVirtual<int32_t>(g, f, Fighter::kSlotMotionGate) == 1 &&
      uint8_t(rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotNewFrameB)) != 0) {
    TriggerSoundEffect(g, 282, 0);
  }
  if (!Idle(g, f)) return Pending(g, c);
  if (B(g, c) != 0) {
    Pose(g, f, 4);
    B(g, c) = 0;
    TriggerSoundEffect(g, 347, 0);
    return Pending(g, c);
  }
  BeginAction(g, f);
  g.ref<GameObject>(f).actor.command = 1;
  StartAction(g, f, 9);
  Say(g, c.stage, 11);
  return Set(g, c, kDone);
}

// --- The kind-0 fighter's scale phases -----------------------------------------------------------

int32_t ShrinkHeight(Guest g, const SlotCommandCall& c) {  // 19
  be<int32_t>& h = g.ref<GameObject>(c.fighter).body.scaleFactorY;
  // From 256 the tenth pass gives 56, which is raised to 64, the value command 20 starts from.
  h = SubW(h, 20);
  if (h > 64) return Pending(g, c);
  h = 64;
  return Set(g, c, 20);
}

int32_t NarrowAndStretch(Guest g, const SlotCommandCall& c) {  // 20
  BodyRecord& b = g.ref<GameObject>(c.fighter).body;
  // From a width of 256 this takes 16 passes: the width reaches 0 and is set to 1, while the
  // height grows from 64 to 576.
  b.scaleFactorX = SubW(b.scaleFactorX, 16);
  b.scaleFactorY = AddW(b.scaleFactorY, 32);
  if (b.scaleFactorX > 1) return Pending(g, c);
  b.scaleFactorX = 1;
  return Set(g, c, 21);
}

int32_t Vanish(Guest g, const SlotCommandCall& c) {  // 21
  GameObject& o = g.ref<GameObject>(c.fighter);
  // From 576 the height falls to 0 on the 18th pass and is kept at 1, so neither scale is left at
  // 0. Command 26 later restores both scales and the byte set below.
  o.body.scaleFactorY = SubW(o.body.scaleFactorY, 32);
  if (o.body.scaleFactorY > 1) return Pending(g, c);
  o.body.scaleFactorY = 1;
  o.actor.bytes249[0] = 1;
  o.actor.command = 0;
  return Set(g, c, kDone);
}

// --- The turns toward the centre -----------------------------------------------------------------

int32_t TurnToTheCentre(Guest g, const SlotCommandCall& c) {  // 22
  // Command 2 with the centre as its x is prepared first, as the answer for a fighter further than
  // 96.0 away. At 1000.0 the distance is 120.0 and command 2 turns it once idle; at 1060.0 it is
  // 60.0 and the turn and pose are made here.
  Set(g, c, 2);
  B(g, c) = kCentre;
  if (AbsW(SubW(X(g, c.fighter), kCentre)) > kNearCentre) return 2;
  TurnTo(g, c.fighter, kCentre);
  Pose(g, c.fighter, 4);
  // Replaces the prepared command 2. Role 2 goes on to command 23 for action 9, and the others are
  // done.
  return Set(g, c, c.role == 2 ? 23 : kDone);
}

int32_t Action9WhenIdle(Guest g, const SlotCommandCall& c) {  // 23
  if (!Idle(g, c.fighter)) return Pending(g, c);
  BeginAction(g, c.fighter);
  g.ref<GameObject>(c.fighter).actor.command = 1;
  StartAction(g, c.fighter, 9);
  return Set(g, c, kDone);
}

int32_t FoeClearsTheCentre(Guest g, const SlotCommandCall& c) {  // 24
  // As in command 22, command 2 is prepared for a fighter that already stands clear, here more
  // than 128.0 from the centre.
  Set(g, c, 2);
  B(g, c) = kCentre;
  const GuestAddr f = c.fighter;
  if (AbsW(SubW(X(g, f), kCentre)) > kFoeNearCentre) return 2;
  // The fighter leaves on the side it stands on: from 1100.0 to 992.0, from 1120.0 or beyond to
  // 1248.0.
  const uint8_t right = X(g, f) >= kCentre ? 1 : 0;
  B(g, c) = right ? kFoeRetreatRight : kFoeRetreatLeft;
  WalkTo(g, f, B(g, c), Z(g, f), 0);
  StartAction(g, f, 29);
  be<int32_t>& vx = g.ref<GameObject>(f).body.velocity[0];
  vx = SubW(0, vx);
  // Facing 1 on the right side and 0 on the left keeps the fighter turned to the centre while it
  // backs away. It is written after the walk and the action so that it holds.
  g.ref<GameObject>(f).body.facing = right;
  return Set(g, c, 25);
}

int32_t TurnToTheCentreWhenIdle(Guest g, const SlotCommandCall& c) {  // 25
  if (!Idle(g, c.fighter)) return Pending(g, c);
  // The retreat place is replaced by the centre, so that command 2 does not turn the fighter to
  // its own position.
  B(g, c) = kCentre;
  return Set(g, c, 2);
}

// --- The kind-0 fighter's appearance -------------------------------------------------------------

int32_t Appear(Guest g, const SlotCommandCall& c) {  // 26
  GameObject& o = g.ref<GameObject>(c.fighter);
  // Undoes command 21: both scales return to 256 and the byte is cleared. The fighter is put above
  // the centre, ready for the descent of command 27.
  o.body.scaleFactorY = 256;
  o.body.position[0] = kCentre;
  o.body.position[1] = kHeraldStartY;
  o.body.position[2] = kHeraldStartZ;
  o.actor.bytes249[0] = 0;
  o.body.scaleFactorX = 256;
  return Set(g, c, kDone);
}

int32_t Descend(Guest g, const SlotCommandCall& c) {  // 27
  const GuestAddr f = c.fighter;
  // The parameter 1 given by the script marks the first pass. Clearing it keeps the speed from
  // being set again.
  if (B(g, c) != 0) {
    g.ref<GameObject>(f).body.velocity[1] = kHeraldRise;
    g.ref<GameObject>(f).body.spritePage = int16_t(g.ref<GameObject>(f).body.spawnValue);
    B(g, c) = 0;
  }
  // y grows downward, so the fall goes from -128.0 to -80.0, a way of 48.0. An overshoot is set
  // back to the exact landing height.
  if (g.ref<GameObject>(f).body.position[1] < kHeraldLandY) return Pending(g, c);
  g.ref<GameObject>(f).body.position[1] = kHeraldLandY;
  ClearMotionAndCrouchFlag(g, f);
  const BodyRecord& b = g.ref<GameObject>(f).body;
  CreateEffectC18(g, b.position[0], b.position[1], b.position[2], 512, -4);
  // The delay command 28 waits out before it starts the landing action.
  B(g, c) = 160;
  return Set(g, c, 28);
}

int32_t Land(Guest g, const SlotCommandCall& c) {  // 28
  if (!DelayOver(g, c)) return Pending(g, c);
  const GuestAddr f = c.fighter;
  // With the delay over, the first pass starts action 12 and the later ones wait for its end. The
  // closing script watches for this action to stop its sound.
  if (Action(g, f) != 12) {
    BeginAction(g, f);
    StartAction(g, f, 12);
    rex::CallVirtual<void>(g, f, Fighter::kSlotStepHook);
    return Pending(g, c);
  }
  if (uint8_t(rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotActionDone)) == 0) {
    return Pending(g, c);
  }
  BeginAction(g, f);
  StartAction(g, f, stage_fighter::kIdleAction);
  return Set(g, c, kDone);
}

int32_t RiseToTheFoesLine(Guest g, const SlotCommandCall& c) {  // 29
  const GuestAddr foe = SlotFighter(g, StageType02::kFoeSlot);
  if (!foe) return Pending(g, c);
  const GuestAddr f = c.fighter;
  WalkTo(g, f, X(g, f), Z(g, foe), 64);
  // Only a fighter to the left needs this; otherwise the facing stays as the walk left it.
  if (X(g, foe) < X(g, f)) g.ref<GameObject>(f).body.facing = 1;
  g.ref<GameObject>(f).body.acceleration[1] = kHeraldLift;
  StartAction(g, f, 51);
  g.ref<GameObject>(f).small.boxLists = kStageControlLift;
  TriggerSoundEffect(g, 338, 0);
  // The delay for command 30. It is written to slot 0 by name, so this works only when the command
  // runs in that slot.
  SlotParameterOf(g, c.stage, StageType02::kHeraldSlot) = 31;
  return Set(g, c, 30);
}

int32_t StrikeWhenIdle(Guest g, const SlotCommandCall& c) {  // 30
  // The 31 passes are counted only while the fighter is idle, so they begin after the move of
  // command 29.
  if (!Idle(g, c.fighter)) return Pending(g, c);
  if (!CountedToZero(g, c)) return Pending(g, c);
  Pose(g, c.fighter, 101);
  return Set(g, c, kDone);
}

int32_t Defeat(Guest g, const SlotCommandCall& c) {  // 31
  g.ref<GameObject>(c.fighter).small.boxLists = kStageControlAll;
  // Emptying the gauge is all that is done here. The script then waits for slot 7 to become empty,
  // not for a result of 1.
  g.ref<GameObject>(c.fighter).actor.gaugeA = 0;
  return Set(g, c, kRemoved);
}

int32_t Action88(Guest g, const SlotCommandCall& c) {  // 32
  BeginAction(g, c.fighter);
  StartAction(g, c.fighter, 88);
  return Set(g, c, kDone);
}

int32_t RemoveWhenCounted(Guest g, const SlotCommandCall& c) {  // 33
  // Command 8 leaves the delay in the parameter before it hands over; entered with 0, the count
  // would not end.
  if (!CountedToZero(g, c)) return Pending(g, c);
  g.ref<GameObject>(c.fighter).finished = 1;
  return Set(g, c, kRemoved);
}

}  // namespace

// Commands 2 .. 33, in order.
const std::array<SlotCommand, 32> StageType02::kCommands = std::to_array<SlotCommand>({
    TurnToParameter,          // 2
    PlaceAtStart,             // 3
    WaitForTheView,           // 4
    WalkIn,                   // 5
    StepToTheFoesLine,        // 6
    SpeakToTheFoe,            // 7
    GuideLeaves,              // 8
    RunToTheCentre,           // 9
    FoeEnters,                // 10
    FoeGreets,                // 11
    DoneWhenIdle,             // 12
    FaceTheFoe,               // 13
    HoldAtTheLeftEdge,        // 14
    WalkToTheTarget,          // 15
    Action65,                 // 16
    Launch,                   // 17
    HoldTheGauge,             // 18
    ShrinkHeight,             // 19
    NarrowAndStretch,         // 20
    Vanish,                   // 21
    TurnToTheCentre,          // 22
    Action9WhenIdle,          // 23
    FoeClearsTheCentre,       // 24
    TurnToTheCentreWhenIdle,  // 25
    Appear,                   // 26
    Descend,                  // 27
    Land,                     // 28
    RiseToTheFoesLine,        // 29
    StrikeWhenIdle,           // 30
    Defeat,                   // 31
    Action88,                 // 32
    RemoveWhenCounted,        // 33
});

}  // namespace qf
