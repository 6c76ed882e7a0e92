// Stage type 3's slot command interpreter (commands 2 to 32): the set-up placements and walks into
// place, the held inputs, the action starts, the messages of the party, the power-up glow (22),
// the effects in front of a fighter (24) and the walks out of the stage that end with the fighter
// finished (18, 19, 32).
#include <array>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type_03.h"
#include "world/actions/command_dispatch.h"
#include "world/attached_displays/attached_display.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AbsW;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// The command a step hands over to when its work is over. A command function ends with
// StayCommand, which keeps the slot on the same command for another run, or with FinishCommand,
// which names the next command and so chains the steps. B, the slot's command parameter, carries a
// target x, a frame count or a step number from one command to the next.
constexpr int32_t kDone = 1;
constexpr int32_t kTurnToB = 2;  // command 2: turn toward B once idle
// One past the last entry of the command table, which ends at 32.
constexpr int32_t kGone = 33;    // commands 22 and 32 end here
constexpr uint32_t kScriptRole = 255;

constexpr uint32_t kInputUp = 0x01, kInputDown = 0x02, kInputLeft = 0x04, kInputRight = 0x08;
constexpr uint32_t kInputHold = 0x1000;
constexpr uint32_t kPressA = 0x100, kPressB = 0x200;

constexpr uint8_t kStageByteParty = 232;
constexpr uint8_t kStageByteScript = 255;
// Tested on the low byte of the slot's entry in the game state; a set bit sends the slot down the
// scripted branches of commands 4, 13 and 20.
constexpr uint8_t kNotPlayed = 0x80;  // bit 7 of the slot's player byte

constexpr int32_t kLeaveDistance = Fixed16(448);
constexpr int32_t kWalkSlack = 8;  // frames short of the walk's length
// A floor for a signed velocity, so it limits movement to the left: -9 becomes -6, while -4 stays.
constexpr int32_t kSlowestX = Fixed16(-6);
constexpr int32_t kFollowNear = Fixed16(72);
constexpr int32_t kAheadOfSlot1 = Fixed16(128);
constexpr int32_t kEffectAhead = Fixed16(64);

constexpr uint32_t kEnemyController = 49;
constexpr uint32_t kCompanionSlot = 6;
constexpr uint32_t kSlot0 = 0, kSlot1 = 1;

// The reference points straight into the fighter's own record, so a write through it moves the
// fighter at once.
BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}
int32_t X(Guest g, GuestAddr f) {
  return Body(g, f).position[0];
}
// Sets x and depth and leaves position[1], the height, as it was.
void Place(Guest g, GuestAddr f, int32_t x, int32_t z) {
  Body(g, f).position[0] = x;
  Body(g, f).position[2] = z;
}
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
int32_t ViewEdge(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g)).edgeRight;
}
bool NotPlayed(Guest g, const SlotCommandCall& c) {
  return (uint8_t(GameStateView(g).slotEntries[c.slot]) & kNotPlayed) != 0;
}

// Replaces the whole input word. A caller that wants two bits of this word together has to pass
// them in one value or OR the second in afterwards, as HoldOrPin does.
void SetInput(Guest g, GuestAddr f, uint32_t bits) {
  g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = bits;
}
// The second input word takes the A and B presses, while directions and the hold bit go to the
// first. A direction and a press can therefore be given in the same run without one overwriting
// the other.
void SetInput2(Guest g, GuestAddr f, uint32_t bits) {
  g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, f)) = bits;
}
void TurnTo(Guest g, GuestAddr f, int32_t x) {
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotWalkToX, x);
}
void Pose(Guest g, GuestAddr f, int32_t number) {
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotPose, number);
}
// The walk commands call this again on each run and read a result of 0 as arrival.
int32_t MoveTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<int32_t>(g, f, stage_fighter::kSlotMoveTo, x, z);
}
// One call starts the whole move. LeaveBy reads the result as the move's length in frames; WalkIn
// ignores it and lets command 2 wait for the fighter to be idle.
int32_t DepthMove(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, 0, 1);
}
// The command byte is written after the action start, so the value given here is the one that
// stands whatever the start itself did to it.
void StartWithCommand(Guest g, GuestAddr f, int32_t action, uint8_t command) {
  StartFighterAction(g, f, action);
  g.ref<GameObject>(f).actor.command = command;
}

// The row of `slot` in a table of slot places, or none.
template <size_t N>
const Type03SlotPlace* PlaceOfSlot(const std::array<Type03SlotPlace, N>& rows, uint32_t slot) {
  for (const Type03SlotPlace& r : rows) {
    if (r.slot == slot) return &r;
  }
  return nullptr;
}
void PutAt(Guest g, const SlotCommandCall& c, const Type03SlotPlace& r) {
  // A row's dx counts either from the scroll's target centre or from the right edge of the view,
  // as its flag says; z is absolute in both cases.
  const int32_t base = r.fromCentre ? Centre(g, c) : ViewEdge(g);
  Place(g, c.fighter, AddW(base, r.dx), r.z);
}

// A walk for a slot its command has no target for: the fighter stays where it is and the command
// ends.
rex::OnceFlag g_walk_without_target;
int32_t WalkWithoutTarget(Guest g, const SlotCommandCall& c) {
  // One flag serves every slot and walk command, so just the first such case is logged and a
  // repeating one can't flood the log.
  if (g_walk_without_target.First()) {
    rex::StageLog().warn(
        "stage type 3: walk command {} for fighter slot {}, which it has no "
        "place for; the fighter stays",
        int32_t(CommandWord(g, c)), c.slot);
  }
  return FinishCommand(g, c, kDone);
}
// A walk to one of `rows` (by slot) from `base`: 0 from the fighter's slot 117 hands over to
// command 2 with B = `turn_to` (B kept when `keep_b`).
template <size_t N>
int32_t WalkToRow(Guest g, const SlotCommandCall& c, const std::array<Type03Target, N>& rows,
                  int32_t base, bool keep_b, int32_t turn_to) {
  // The slot number is the row index here, so this bound has to come before the table is read.
  if (c.slot >= N) return WalkWithoutTarget(g, c);
  const Type03Target& t = rows[c.slot];
  if (MoveTo(g, c.fighter, AddW(base, t.dx), t.z) != 0) return StayCommand(g, c);
  // Command 2 turns the fighter toward B, so B must hold the turning point before the hand-over.
  // With `keep_b` the value in `turn_to` is ignored.
  if (!keep_b) CommandParameter(g, c) = turn_to;
  return FinishCommand(g, c, kTurnToB);
}

// --- Turning and simple hand-overs -----------------------------------------------------------

int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {  // 2
  return TurnToParameterWhenIdle(g, c, kDone);
}

int32_t Pose4(Guest g, const SlotCommandCall& c) {  // 3
  Pose(g, c.fighter, 4);
  return FinishCommand(g, c, kDone);
}

int32_t DoneOrLeave(Guest g, const SlotCommandCall& c) {  // 13
  // The command is finished with 1 first, and a slot that isn't played is then finished again with
  // 19, so the second hand-over replaces the first and the fighter walks out to the left.
  FinishCommand(g, c, kDone);
  if (NotPlayed(g, c)) return FinishCommand(g, c, 19);
  return kDone;
}

// --- Set-up placement ----------------------------------------------------------------------------

int32_t SetOut(Guest g, const SlotCommandCall& c) {  // 4
  // Slots that aren't played skip the placement and go to the walk-in, except for role 1 and the
  // script role, which are placed below like the played ones.
  if (NotPlayed(g, c) && c.role != 1 && c.role != kScriptRole) return FinishCommand(g, c, 6);
  GameObject& o = g.ref<GameObject>(c.fighter);
  // Roles inside the table get absolute places. Any other role, 255 included, falls through to the
  // script places, which are looked up by slot and lie relative to the centre or the view edge.
  if (c.role < kType03RolePlaces.size()) {
    const Type03RolePlace& r = kType03RolePlaces[c.role];
    if (r.leader) {
      o.body.facing = 1;
      o.actor.team = 1;
      o.actor.teamB = 1;
    }
    Place(g, c.fighter, r.x, r.z);
    if (r.stageByte) o.small.boxLists = kStageByteParty;
    // The companion takes the same place; without one nothing is copied.
    if (r.withSlot6) {
      if (const GuestAddr f6 = SlotFighter(g, kCompanionSlot)) Place(g, f6, r.x, r.z);
    }
    return FinishCommand(g, c, kDone);
  }
  o.body.facing = 1;
  o.small.boxLists = kStageByteScript;
  if (const Type03SlotPlace* r = PlaceOfSlot(kType03ScriptPlaces, c.slot)) {
    PutAt(g, c, *r);
    // Rows from this slot number on also start action 0; the earlier ones are just placed.
    if (r->slot >= kType03FirstActingPlace) StartFighterAction(g, c.fighter, 0);
  }
  CreateAttachedDisplayKind2(g, c.fighter);
  return FinishCommand(g, c, kDone);
}

int32_t EnemyEnters(Guest g, const SlotCommandCall& c) {  // 5
  GameObject& o = g.ref<GameObject>(c.fighter);
  o.body.facing = 1;
  o.small.boxLists = kStageByteScript;
  // The slot in the first row is the exception twice over: it gets no attached display here and no
  // controller below.
  if (c.slot != kType03EnemyPlaces[0].slot) CreateAttachedDisplayKind2(g, c.fighter);
  if (const Type03SlotPlace* r = PlaceOfSlot(kType03EnemyPlaces, c.slot)) {
    PutAt(g, c, *r);
    if (r->slot != kType03EnemyPlaces[0].slot) {
      // Without a controller nothing is written.
      if (const GuestAddr ctl = ControllerFactory(g, c.fighter, kEnemyController)) {
        // The controller is handed the scroll's target centre as it stands at this moment; a later
        // change of the scroll doesn't reach this copy.
        g.ref<FighterController>(ctl).words68[0] = Centre(g, c);
      }
    }
  }
  return FinishCommand(g, c, kDone);
}

// --- Walking into place --------------------------------------------------------------------------

int32_t WalkIn(Guest g, const SlotCommandCall& c) {  // 6
  // The walk doesn't begin until the stage fader is idle; until then the command is simply run
  // again.
  if (StageView(g, c.stage).stageFader.idle == 0) return StayCommand(g, c);
  const int32_t centre = Centre(g, c);
  // A role with no row keeps this zero target and walks to the centre itself at depth 0.
  Type03Target t{0, 0};
  // The lower bound is tested first because the subtraction on the next line would otherwise wrap
  // for a smaller role and give a huge index.
  if (c.role >= kType03FirstWalkInRole &&
      c.role - kType03FirstWalkInRole < kType03WalkInTargets.size()) {
    t = kType03WalkInTargets[c.role - kType03FirstWalkInRole];
  }
  // Role 3 also brings the companion in slot 6 along: it is put straight at its place relative to
  // the centre, with no walk.
  if (c.role == 3) {
    if (const GuestAddr f6 = SlotFighter(g, kCompanionSlot)) {
      Place(g, f6, AddW(centre, kType03Slot6Place.dx), kType03Slot6Place.z);
    }
  }
  DepthMove(g, c.fighter, AddW(centre, t.dx), t.z);
  // The move is started once and not polled here. Command 2 waits until the fighter is idle and
  // then turns it toward the centre stored in B.
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, kTurnToB);
}

int32_t WalkToStation(Guest g, const SlotCommandCall& c) {  // 7
  return WalkToRow(g, c, kType03Stations, Centre(g, c), false, Centre(g, c));
}

int32_t WalkToFormationAtB(Guest g, const SlotCommandCall& c) {  // 8
  // B is both the base of the formation and the point to turn to afterwards, so it is kept. With B
  // at 500 and a row's dx of -40, the fighter walks to 460 and then turns toward 500.
  return WalkToRow(g, c, kType03FormationAtB, CommandParameter(g, c), true, 0);
}

int32_t WalkToFormationLeft(Guest g, const SlotCommandCall& c) {  // 30
  return WalkToRow(g, c, kType03FormationLeft, Centre(g, c), false, Centre(g, c));
}

// --- Inputs --------------------------------------------------------------------------------------

int32_t HoldRight(Guest g, const SlotCommandCall& c) {  // 9
  // The command doesn't end by itself: it writes the input on each run until something else
  // changes the slot's command.
  SetInput(g, c.fighter, kInputRight);
  return StayCommand(g, c);
}

int32_t HoldLeft(Guest g, const SlotCommandCall& c) {  // 27
  SetInput(g, c.fighter, kInputLeft);
  return StayCommand(g, c);
}

int32_t KeepAheadOfSlot1(Guest g, const SlotCommandCall& c) {  // 23
  const GuestAddr f1 = SlotFighter(g, kSlot1);
  if (!f1) return StayCommand(g, c);
  // Right is pressed just when slot 1 is more than 128 further right, so this fighter trails
  // behind it. At x 100 it stands still while slot 1 is at 228 and walks once slot 1 is past that.
  if (X(g, f1) > AddW(X(g, c.fighter), kAheadOfSlot1)) SetInput(g, c.fighter, kInputRight);
  return StayCommand(g, c);
}

int32_t PressForFrames(Guest g, const SlotCommandCall& c) {  // 10
  // The press is written before the countdown is tested, so the run that ends the command still
  // presses.
  SetInput2(g, c.fighter, kPressB);
  if (!CountCommandDown(g, c)) return StayCommand(g, c);
  return FinishCommand(g, c, kDone);
}

int32_t HoldOrPin(Guest g, const SlotCommandCall& c) {  // 11
  const GuestAddr f = c.fighter;
  BodyRecord& b = Body(g, f);
  SetInput(g, f, kInputHold);
  // B chooses the mode: 0 means hold up with a limit on the speed to the left, any other value is
  // the x to pin the fighter to. A pin at x 0 can't be expressed.
  const int32_t pin = CommandParameter(g, c);
  if (pin == 0) {
    be<uint32_t>& word = g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f));
    // ORed in so that the hold bit written above survives: 0x1000 becomes 0x1001.
    word = word | kInputUp;
    if (b.velocity[0] < kSlowestX) b.velocity[0] = kSlowestX;
    return StayCommand(g, c);
  }
  b.position[0] = pin;
  // Clearing the acceleration below closes this branch, so the push is passed on once and not
  // again until the fighter accelerates anew. The velocity must be read before it is cleared: at
  // -6 the slot-0 fighter gets a push of 3, half the speed with its sign dropped.
  if (b.acceleration[0] != 0) {
    // The push goes to the slot-0 fighter; without one nothing is copied.
    if (const GuestAddr f0 = SlotFighter(g, kSlot0)) {
      g.ref<GameObject>(f0).actor.pushVelocityX2 = AbsW(b.velocity[0] >> 1);
    }
    b.velocity[0] = 0;
    b.acceleration[0] = 0;
  }
  return StayCommand(g, c);
}

int32_t FollowTheLeader(Guest g, const SlotCommandCall& c) {  // 12
  const GuestAddr p = PrincipalFighter(g, c.stage, 0);
  if (!p) return StayCommand(g, c);
  const GuestAddr f = c.fighter;
  // The distance is signed. A fighter more than 72 to the right of the leader closes in by walking
  // left; one nearer, or anywhere to the leader's left, goes on to the attacks.
  if (SubW(X(g, f), X(g, p)) > kFollowNear) {
    SetInput(g, f, kInputLeft);
    return StayCommand(g, c);
  }
  // The random number is drawn just when the fighter is idle, so a running action isn't
  // interrupted and uses up no draws.
  if (!FighterIdle(g, f)) return StayCommand(g, c);
  // Four equally weighted choices: A, A with left, B with down, or B alone.
  switch (RandomBelow(g, 4)) {
    case 0:
      SetInput2(g, f, kPressA);
      break;
    case 1:
      SetInput2(g, f, kPressA);
      SetInput(g, f, kInputLeft);
      break;
    case 2:
      SetInput2(g, f, kPressB);
      SetInput(g, f, kInputDown);
      break;
    default:
      SetInput2(g, f, kPressB);
      break;
  }
  return StayCommand(g, c);
}

// --- Starting actions ----------------------------------------------------------------------------

int32_t Action12AfterFrames(Guest g, const SlotCommandCall& c) {  // 14
  if (!CountCommandDown(g, c)) return StayCommand(g, c);
  // Reached in the run where B's countdown ends; until then the fighter is left alone.
  StartWithCommand(g, c.fighter, 12, 2);
  return FinishCommand(g, c, kDone);
}

int32_t Action66(Guest g, const SlotCommandCall& c) {  // 15
  StartWithCommand(g, c.fighter, 66, 2);
  return FinishCommand(g, c, kDone);
}

int32_t Action69WithSound(Guest g, const SlotCommandCall& c) {  // 16
  StartFighterAction(g, c.fighter, 69);
  FinishCommand(g, c, kDone);
  TriggerSoundEffect(g, 598, 0);
  return kDone;
}

int32_t Action72ThenLeave(Guest g, const SlotCommandCall& c) {  // 17
  be<int32_t>& b = CommandParameter(g, c);
  // B serves as a started flag, so the command must be entered with B at 0. Any other value skips
  // action 72 and just waits for the fighter to be idle before it leaves to the right.
  if (b == 0) {
    StartWithCommand(g, c.fighter, 72, 2);
    b = 1;
  }
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  return FinishCommand(g, c, 18);
}

int32_t TurnAndAction66(Guest g, const SlotCommandCall& c) {  // 21
  // The turn toward B comes before the action, so the action starts with the fighter already told
  // which way to face.
  TurnTo(g, c.fighter, CommandParameter(g, c));
  StartWithCommand(g, c.fighter, 66, 2);
  return FinishCommand(g, c, kDone);
}

int32_t Action88Cleared(Guest g, const SlotCommandCall& c) {  // 28
  StartFighterActionCleared(g, c.fighter, 88);
  g.ref<GameObject>(c.fighter).small.boxLists = kStageByteScript;
  return FinishCommand(g, c, kDone);
}

int32_t Pose101(Guest g, const SlotCommandCall& c) {  // 29
  Pose(g, c.fighter, 101);
  g.ref<GameObject>(c.fighter).small.boxLists = kStageByteScript;
  return FinishCommand(g, c, kDone);
}

int32_t Done(Guest g, const SlotCommandCall& c) {  // 31
  return FinishCommand(g, c, kDone);
}

// --- Leaving the stage ---------------------------------------------------------------------------

// The walk's length less 8 frames counts down to the fighter's end; a walk of 8 frames or less
// still counts one frame, so that the fighter is flagged finished.
int32_t LeaveBy(Guest g, const SlotCommandCall& c, int32_t dx) {
  const GuestAddr f = c.fighter;
  // The depth is passed back unchanged, so the fighter leaves along its own line, 448 to one side
  // of where it stands now.
  const int32_t n = DepthMove(g, f, AddW(X(g, f), dx), Body(g, f).position[2]);
  const int32_t left = SubW(n, kWalkSlack);
  // B becomes the countdown for command 32. A walk of 100 frames gives 92, so the fighter is
  // flagged finished while it is still moving; a walk of 8 gives 0, which is raised to 1.
  CommandParameter(g, c) = left < 1 ? 1 : left;
  return FinishCommand(g, c, 32);
}
int32_t LeaveRight(Guest g, const SlotCommandCall& c) {  // 18
  return LeaveBy(g, c, kLeaveDistance);
}
int32_t LeaveLeft(Guest g, const SlotCommandCall& c) {  // 19
  return LeaveBy(g, c, -kLeaveDistance);
}

int32_t FinishAfterFrames(Guest g, const SlotCommandCall& c) {  // 32
  if (!CountCommandDown(g, c)) return StayCommand(g, c);
  // Set once the countdown left by LeaveBy has run out; the hand-over to 33 then leaves the slot
  // past the end of the table.
  g.ref<GameObject>(c.fighter).finished = 1;
  return FinishCommand(g, c, kGone);
}

// --- Messages ------------------------------------------------------------------------------------

int32_t PartyLine(Guest g, const SlotCommandCall& c) {  // 20
  // Finished first, so the command lasts one run whether or not a message follows.
  FinishCommand(g, c, kDone);
  if (!NotPlayed(g, c) && c.role >= 1 && c.role <= kPrincipalRoles) {
    // The message number follows from the role: role 1 pushes 11, role 2 pushes 12. Slots that
    // aren't played and roles outside the principal ones stay silent.
    MessageWindow::PushMessage(g, AddrOf(c.stage, &Stage::messageWindow), 10 + c.role);
  }
  return kDone;
}

// --- The power-up glow ---------------------------------------------------------------------------

int32_t Glow(Guest g, const SlotCommandCall& c) {  // 22
  return RunGrowthSequence(g, c, kGone);
}

// --- Effects in front of the fighter -------------------------------------------------------------

void MakeFrontEffect(Guest g, const SlotCommandCall& c, int32_t z) {
  const GuestAddr f = c.fighter;
  const BodyRecord& b = Body(g, f);
  GuestAddr e;
  {
    // The record is built in a guest stack frame that is given back at the closing brace, so it
    // must be used inside this block; only the effect's address is carried out of it.
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    InitTransformRecordMember(g, frame.addr());
    TransformRecord& r = g.ref<TransformRecord>(frame.addr());
    // Facing 0 looks toward larger x, so "ahead" adds 64; any other facing subtracts it. A fighter
    // at 300 puts the effect at 364 or at 236.
    r.offset[0] =
        b.facing == 0 ? AddW(b.position[0], kEffectAhead) : SubW(b.position[0], kEffectAhead);
    r.offset[1] = b.position[1];
    r.offset[2] = z;
    r.extent = 200;
    r.halves108[0] = -1;
    r.drawLayer = int16_t(b.drawLayer - 4);
    r.defaultSound = 1;
    e = CreateEffectC13(g, 0, frame.addr());
  }
  if (!e) return;
  StageType03& s = g.ref<StageType03>(c.stage);
  const int32_t n = s.effectCount;
  // Past the sixth (or with a count out of its range) the effect is made but not kept.
  if (n < 0 || uint32_t(n) >= StageType03::kEffectHandles) return;
  // The effect goes into the handle at index n, and the count is raised afterwards, so effectCount
  // is always the next free index. The range test above keeps this address inside the array.
  HandleRelease(g, AddrOf(c.stage, &StageType03::effects) + sizeof(Handle) * uint32_t(n), e);
  s.effectCount = n + 1;
}

int32_t FrontEffects(Guest g, const SlotCommandCall& c) {  // 24
  const ScrollWindow& w = StageView(g, c.stage).slotCommandBlock.scroll;
  // Nothing is made while the view is still scrolling to its target, and B doesn't advance either,
  // so the steps are timed from the scroll's arrival.
  if (w.currentCentre != w.targetCentre) return StayCommand(g, c);
  // A reference to B itself, so the increment below is stored for the next run. B counts the runs
  // and has to start no later than the first row's step, or that row is missed.
  be<int32_t>& step = CommandParameter(g, c);
  for (const Type03FrontEffect& e : kType03FrontEffects) {
    // The loop goes on after a match, so rows that share a step make their effects in the same
    // run.
    if (e.step != step) continue;
    // Rows marked `first` carry the action and the sound, so effects without the mark are added
    // silently.
    if (e.first) StartFighterAction(g, c.fighter, 54);
    MakeFrontEffect(g, c, e.z);
    if (e.first) TriggerSoundEffect(g, c.slot == 12 ? 1025 : 1026, 0);
  }
  step = AddW(step, 1);
  // The last row's step is taken as the end, so the table must close with its highest step. If
  // that were 30, the run at step 30 would make its effect, raise B to 31 and finish.
  if (step > kType03FrontEffects.back().step) return FinishCommand(g, c, kDone);
  return StayCommand(g, c);
}

}  // namespace

// Commands 2 .. 32, in order.
const std::array<SlotCommand, 31> StageType03::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,         // 2
    Pose4,                // 3
    SetOut,               // 4
    EnemyEnters,          // 5
    WalkIn,               // 6
    WalkToStation,        // 7
    WalkToFormationAtB,   // 8
    HoldRight,            // 9
    PressForFrames,       // 10
    HoldOrPin,            // 11
    FollowTheLeader,      // 12
    DoneOrLeave,          // 13
    Action12AfterFrames,  // 14
    Action66,             // 15
    Action69WithSound,    // 16
    Action72ThenLeave,    // 17
    LeaveRight,           // 18
    LeaveLeft,            // 19
    PartyLine,            // 20
    TurnAndAction66,      // 21
    Glow,                 // 22
    KeepAheadOfSlot1,     // 23
    FrontEffects,         // 24
    NoCommand,            // 25
    NoCommand,            // 26
    HoldLeft,             // 27
    Action88Cleared,      // 28
    Pose101,              // 29
    WalkToFormationLeft,  // 30
    Done,                 // 31
    FinishAfterFrames,    // 32
});

}  // namespace qf
