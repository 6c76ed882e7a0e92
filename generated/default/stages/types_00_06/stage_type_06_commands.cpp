// Stage type 6's slot command interpreter (commands 2 to 50): the walks in from the left edge,
// the drop-in from above, the walks and warps to points beside the event's fighters, the party's
// messages by role, the rides and dashes, and the exits to the right that flag a fighter finished
// (most chains end in 1, the exits in 51).
#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type_06.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1;
// Command 2 turns the fighter toward the x held in its command parameter, so a handler that ends
// here has to write that x first.
constexpr int32_t kTurnToB = 2;
constexpr int32_t kGone = 51;

constexpr uint32_t kInputRight = 0x08;
constexpr uint8_t kStageByteScript = 255;

// A plain frame count, unlike the Fixed16 distances around it; command 50 takes it off the length
// its warp answers.
constexpr int32_t kWalkSlack = 8;
constexpr int32_t kSpeed125 = Fixed16(1.25);
constexpr int32_t kSpeed150 = Fixed16(1.5);
constexpr int32_t kScrollAhead = Fixed16(128);
constexpr int32_t kScrollBehind = Fixed16(48);
// Heights grow downward, so a negative y is up in the air; command 11 waits for y to climb back to
// the value in familyWord.
constexpr int32_t kDropHeight = Fixed16(-512);
constexpr int32_t kLeftExit = Fixed16(64);       // past the left bound
constexpr int32_t kRightExit = Fixed16(80);      // past the right bound
constexpr int32_t kFarRightExit = Fixed16(192);  // past the right bound
constexpr int32_t kReach = Fixed16(640);         // command 13's farthest step
// Subtracted from slot 9's y, which places the rider above it because smaller y is higher.
constexpr int32_t kRiderLift = Fixed16(16);
constexpr int32_t kApproachWalk = 16;  // frames command 16 walks on once near

constexpr uint32_t kSlot7 = 7, kSlot8 = 8, kSlot9 = 9, kSlot10 = 10;

// The fighter slots the interpreter calls besides the shape's.
constexpr uint32_t kSlotFrameCount = Fighter::kSlotMotionGate;  // 10: s32, compared with 2
constexpr uint32_t kSlotActionOver = Fighter::kSlotActionDone;  // 11: byte
constexpr uint32_t kSlotDropStart = Fighter::kSlotLeftFloor;    // 63
constexpr uint32_t kSlotFall = Fighter::kSlotFallStarted;       // 248: (fighter, 2)
constexpr uint32_t kSlotStepHook = Fighter::kSlotStepHook;      // 253

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}
int32_t X(Guest g, GuestAddr f) {
  return Body(g, f).position[0];
}
int32_t Z(Guest g, GuestAddr f) {
  return Body(g, f).position[2];
}
PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
// The target centre belongs to the stage, not to a fighter, so the last command to write it wins.
// Commands 5 (role 0 only) and 9 write it.
be<int32_t>& ScrollTarget(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}

// Overwrites the whole input word instead of adding to it, so bits set there earlier are lost.
void SetInput(Guest g, GuestAddr f, uint32_t bits) {
  g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = bits;
}
// Takes a point on the stage, not a direction. Callers that just want a side pass a view edge, as
// commands 26 and 27 do with edgeRight.
void TurnTo(Guest g, GuestAddr f, int32_t x) {
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotWalkToX, x);
}
void Pose(Guest g, GuestAddr f, int32_t number) {
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotPose, number);
}
// Answers nonzero while the walk is still under way and 0 on arrival, which is how WalkThenTurn
// reads it.
int32_t MoveTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<int32_t>(g, f, stage_fighter::kSlotMoveTo, x, z);
}
// The answer is the warp's length in frames. Only command 50 makes use of it; the other warps drop
// it and go by their next command.
int32_t Warp(Guest g, GuestAddr f, int32_t x, int32_t z, int32_t word) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, word, 1);
}
void SlotAction(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}
// Already true at a count of exactly 2, not only above it.
bool FramesPastTwo(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, kSlotFrameCount) >= 2;
}
bool ActionOver(Guest g, GuestAddr f) {
  // Just the low byte of the slot's answer counts: 0x100 would read as not over, 0x101 as over.
  return uint8_t(rex::CallVirtual<uint32_t>(g, f, kSlotActionOver)) != 0;
}
void Fall(Guest g, GuestAddr f) {
  rex::CallVirtual<void>(g, f, kSlotFall, 2);
}
void Sounds(Guest g, int32_t first, int32_t second) {
  // A sound number of 0 means no sound, so a warp row can carry two, one or none.
  if (first) TriggerSoundEffect(g, first, 0);
  if (second) TriggerSoundEffect(g, second, 0);
}
GuestAddr Window(const SlotCommandCall& c) {
  return AddrOf(c.stage, &Stage::messageWindow);
}
// Sets the finished flag together with word 51. Command 12 is the exception among the exits: it
// sets the flag itself and ends in 1.
int32_t FinishOut(Guest g, const SlotCommandCall& c) {
  O(g, c.fighter).finished = 1;
  return FinishCommand(g, c, kGone);
}

// A walk for a slot its command has no point for: the fighter stays where it is and the command
// ends.
rex::OnceFlag g_walk_without_point;
int32_t WalkWithoutPoint(Guest g, const SlotCommandCall& c) {
  // The one flag serves commands 13, 33 and 34 together, so after the first warning a bad slot in
  // either of the others passes without a log line.
  if (g_walk_without_point.First()) {
    rex::StageLog().warn(
        "stage type 6: walk command {} for fighter slot {}, which it has no "
        "point for; the fighter stays",
        int32_t(CommandWord(g, c)), c.slot);
  }
  return FinishCommand(g, c, kDone);
}
// The walk to (x, z) through the fighter's slot 117; on arrival B = `turn_to` and command 2.
int32_t WalkThenTurn(Guest g, const SlotCommandCall& c, int32_t x, int32_t z, int32_t turn_to) {
  // The callers work the target out again on every call, so a walk beside another fighter follows
  // that fighter while it moves.
  if (MoveTo(g, c.fighter, x, z) != 0) return StayCommand(g, c);
  // Written only on arrival, because command 33 reads its target x from this same parameter on
  // every call; storing the turn point sooner would move the target in mid-walk.
  CommandParameter(g, c) = turn_to;
  return FinishCommand(g, c, kTurnToB);
}

// The first matching row wins and a negative slot matches any fighter, so a row for one slot must
// stand before a catch-all row of the same command. Answers null when no row fits.
const Type06Warp* WarpOf(int32_t command, uint32_t slot) {
  for (const Type06Warp& w : kType06Warps) {
    if (w.command == command && (w.slot < 0 || uint32_t(w.slot) == slot)) return &w;
  }
  return nullptr;
}
// A warp row: its source fighter absent, nothing happens and the command stays. Answers the
// fighter slot's answer through `moved`, and whether the warp was made.
bool WarpBy(Guest g, const SlotCommandCall& c, const Type06Warp& w, int32_t& moved) {
  // Stays 0 for a row measured from the right bound. Depth kOther reads the source fighter, so it
  // belongs only with a row that names a fighter slot.
  GuestAddr other = 0;
  int32_t base;
  if (w.from == Type06Warp::kFromRightBound) {
    base = View(g).edgeRight;
  } else {
    other = SlotFighter(g, uint32_t(w.from));
    if (!other) return false;
    base = X(g, other);
  }
  // A depth that is neither kOwn nor kOther warps to z 0.
  int32_t z = 0;
  if (w.depth == Type06Warp::Depth::kOwn) z = Z(g, c.fighter);
  if (w.depth == Type06Warp::Depth::kOther) z = Z(g, other);
  // `moved` is written only here, so on a false answer the caller keeps the value it started with;
  // the callers start it at 0.
  moved = Warp(g, c.fighter, AddW(base, w.dx), z, w.word);
  return true;
}
// A warp's end: its end command, then its sounds.
int32_t EndWarp(Guest g, const SlotCommandCall& c, const Type06Warp& w) {
  FinishCommand(g, c, w.next);
  Sounds(g, w.sound1, w.sound2);
  return w.next;
}
// The plain warp commands: the row's warp, its end command and its sounds.
int32_t WarpCommand(Guest g, const SlotCommandCall& c) {
  // The row is looked up by the current command word, which lets this one handler serve 17, 18 and
  // 45. With no row for the slot the command just stays.
  const Type06Warp* w = WarpOf(CommandWord(g, c), c.slot);
  int32_t moved = 0;
  if (!w || !WarpBy(g, c, *w, moved)) return StayCommand(g, c);
  return EndWarp(g, c, *w);
}

// --- Commands of the first and third events -----------------------------------------------------

int32_t FaceWhenStanding(Guest g, const SlotCommandCall& c) {  // 2
  return TurnToParameterWhenIdle(g, c, kDone);
}

int32_t PlaceAtLeftEdge(Guest g, const SlotCommandCall& c) {  // 4
  be<int32_t>& b = CommandParameter(g, c);
  // The count drops before it is tested, so a parameter of 0 or 1 places the fighter on the first
  // call, while 3 stays for two calls and places it on the third.
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  int32_t x = View(g).edgeLeft;
  if (c.slot == kType06EdgeShiftedSlot) x = AddW(x, kType06EdgeShift);
  Body(g, c.fighter).position[0] = x;
  // The delay for command 5, which only role 0 counts down; the other roles ignore it and set off
  // at once.
  b = 96;
  return FinishCommand(g, c, 5);
}

int32_t WalkRight(Guest g, const SlotCommandCall& c) {  // 5
  const GuestAddr f = c.fighter;
  // Role 0 leads the view: the scroll target is kept 128 ahead of it on every call, even while it
  // waits. With 96 from command 4, it stands for 96 calls and starts to walk on the 97th.
  if (c.role == 0) {
    ScrollTarget(g, c) = AddW(X(g, f), kScrollAhead);
    be<int32_t>& b = CommandParameter(g, c);
    if (b != 0) {
      b = SubW(b, 1);
      return StayCommand(g, c);
    }
  }
  // Only action 22 is swapped for action 2 at speed 1.5. Any other action is left alone and just
  // receives the input below.
  if (CurrentAction(g, f) == 22) {
    BeginAction(g, f);
    Body(g, f).velocity[0] = kSpeed150;
    SlotAction(g, f, 2);
  }
  SetInput(g, f, kInputRight);
  // Every path stays, so this handler never ends command 5 by itself.
  return StayCommand(g, c);
}

int32_t Action3(Guest g, const SlotCommandCall& c) {  // 6
  const GuestAddr f = c.fighter;
  // Set before the test so that the command lasts one call whether or not action 3 has to be
  // started. A fighter already in action 3 is left as it is and does not start it over.
  CommandWord(g, c) = kDone;
  if (CurrentAction(g, f) != 3) {
    BeginAction(g, f);
    ClearMotionAndCrouchFlag(g, f);
    O(g, f).actor.bytes249[0] = 0;
    SlotAction(g, f, 3);
    O(g, f).actor.command = 2;
  }
  return kDone;
}

int32_t Stand(Guest g, const SlotCommandCall& c) {  // 7
  const GuestAddr f = c.fighter;
  StartFighterActionCleared(g, f, 1);
  // Role 0 and slot 8 go on from action 1 to the idle action in the same call; the rest remain in
  // action 1.
  if (c.role == 0 || c.slot == kSlot8) SlotAction(g, f, stage_fighter::kIdleAction);
  O(g, f).actor.command = 1;
  return FinishCommand(g, c, kDone);
}

int32_t WaitForTheShake(Guest g, const SlotCommandCall& c) {  // 9
  const GuestAddr f = c.fighter;
  // There is no return here: a fighter off depth 0 gets word 1 at once, yet still takes the pose
  // and moves the scroll target if the shake is already showing in this call.
  if (Z(g, f) != 0) CommandWord(g, c) = kDone;
  // A nonzero displacement is the sign that the screen is shaking; in this interpreter command 11
  // starts a shake when a dropped fighter lands.
  if (g.ref<CountdownRecord>(GetPlayCounters(g)).displacement == 0) return StayCommand(g, c);
  Pose(g, f, 4);
  ScrollTarget(g, c) = SubW(X(g, f), kScrollBehind);
  return FinishCommand(g, c, kDone);
}

int32_t DropIn(Guest g, const SlotCommandCall& c) {  // 10
  const GuestAddr f = c.fighter;
  Body(g, f).position[1] = kDropHeight;
  rex::CallVirtual<void>(g, f, kSlotDropStart);
  // A fighter without a kind record reads a block of zeros.
  const GuestAddr rates = GetKindRateRecordField(g, f);
  Body(g, f).velocity[0] = rates ? int32_t(g.ref<KindParameterBlock>(rates).jumpSpeedAlong) : 0;
  return FinishCommand(g, c, 11);
}

int32_t Land(Guest g, const SlotCommandCall& c) {  // 11
  const BodyRecord& b = Body(g, c.fighter);
  // Compared as signed numbers because the drop starts at a negative y. Unsigned, that y would
  // look huge and the fighter would land on the first call.
  if (b.position[1] < int32_t(uint32_t(b.familyWord))) return StayCommand(g, c);
  StartScreenShake(g, 8, 64);
  return FinishCommand(g, c, kDone);
}

int32_t LeaveLeft(Guest g, const SlotCommandCall& c) {  // 12
  const GuestAddr f = c.fighter;
  Pose(g, f, 3);
  // With the left edge at 100.0 the fighter stays until its x is 36.0 or less. The pose above is
  // asked for again on every call until then.
  if (X(g, f) > SubW(View(g).edgeLeft, kLeftExit)) return StayCommand(g, c);
  O(g, f).finished = 1;
  return FinishCommand(g, c, kDone);
}

int32_t FinishAfterFrames(Guest g, const SlotCommandCall& c) {  // 31
  if (!CountCommandDown(g, c)) return StayCommand(g, c);
  return FinishOut(g, c);
}

int32_t WalkLeftOfB(Guest g, const SlotCommandCall& c) {  // 33
  if (c.slot >= kType06LeftOfB.size()) return WalkWithoutPoint(g, c);
  // Slot 7 gives only the x to turn to at the end; the place to walk to comes from the parameter
  // and the table. Even so, the walk does not begin while slot 7 is empty.
  const GuestAddr f7 = SlotFighter(g, kSlot7);
  if (!f7) return StayCommand(g, c);
  const Type06Point& p = kType06LeftOfB[c.slot];
  return WalkThenTurn(g, c, AddW(CommandParameter(g, c), p.dx), p.z, X(g, f7));
}

int32_t WarpOutRight(Guest g, const SlotCommandCall& c) {  // 50
  // Remains 0 if the source fighter is absent, and the fighter is then flagged finished after one
  // counted frame without a warp.
  int32_t n = 0;
  WarpBy(g, c, *WarpOf(50, c.slot), n);
  // The warp's length less 8 frames counts down to the fighter's end; a warp of 8 frames or less
  // still counts one frame, so that the fighter is flagged finished.
  const int32_t left = SubW(n, kWalkSlack);
  // A warp of 30 frames leaves 22; one of 5 gives -3, which becomes 1.
  CommandParameter(g, c) = left < 1 ? 1 : left;
  CommandWord(g, c) = 31;
  Sounds(g, 445, 543);
  return 31;
}

// --- Commands of the second and fourth events ---------------------------------------------------

int32_t FaceAndPose(Guest g, const SlotCommandCall& c) {  // 3
  TurnTo(g, c.fighter, CommandParameter(g, c));
  Pose(g, c.fighter, 4);
  return FinishCommand(g, c, kDone);
}

int32_t Action4AndFollowUp(Guest g, const SlotCommandCall& c) {  // 8
  const GuestAddr f = c.fighter;
  // The command runs over several calls: the first starts action 4 and calls the step hook, the
  // later ones wait for it to end and then go to action 1. If another action takes over meanwhile,
  // action 4 is started again.
  if (CurrentAction(g, f) == 4) {
    if (!ActionOver(g, f)) return StayCommand(g, c);
    StartFighterAction(g, f, 1);
    O(g, f).actor.command = 1;
    return FinishCommand(g, c, kDone);
  }
  StartFighterActionCleared(g, f, 4);
  rex::CallVirtual<void>(g, f, kSlotStepHook);
  return StayCommand(g, c);
}

int32_t WalkBesideSlot8(Guest g, const SlotCommandCall& c) {  // 13
  if (c.slot >= kType06BesideSlot8.size()) return WalkWithoutPoint(g, c);
  const GuestAddr f8 = SlotFighter(g, kSlot8);
  if (!f8) return StayCommand(g, c);
  const Type06Point& p = kType06BesideSlot8[c.slot];
  const int32_t own = X(g, c.fighter);
  int32_t x = AddW(X(g, f8), p.dx);
  // Formed at full width: a point more than 640.0 away is brought to 640.0.
  const int64_t gap = int64_t(x) - int64_t(own);
  // From 100.0 toward 900.0 the gap is 800.0, so the walk is aimed at 740.0. The limit is measured
  // from the fighter's present x on each call, so the aim moves ahead with it until the real point
  // is within reach.
  if (gap < -kReach) x = SubW(own, kReach);
  if (gap > kReach) x = AddW(own, kReach);
  return WalkThenTurn(g, c, x, p.z, X(g, f8));
}

void Push(Guest g, const SlotCommandCall& c, uint32_t id) {
  MessageWindow::PushMessage(g, Window(c), id);
}
bool WindowIdle(Guest g, const SlotCommandCall& c) {
  return MessageWindow::IsIdle(g, Window(c)) != 0;
}

int32_t LinesByRole(Guest g, const SlotCommandCall& c) {  // 14
  // Set first so that each return below ends the command, even when the window is busy and lines
  // are left out.
  CommandWord(g, c) = kDone;
  // Role 3's lines are pushed without asking whether the window is idle; the role table and the
  // last line come only after that check.
  if (c.role == 3) {
    for (uint32_t id : kType06Role3Lines) Push(g, c, id);
  }
  if (!WindowIdle(g, c)) return kDone;
  for (const Type06RoleLines& r : kType06RoleLines) {
    if (r.role != c.role) continue;
    for (uint32_t id : r.ids) Push(g, c, id);
  }
  Push(g, c, kType06LastLine);
  return kDone;
}

int32_t WalkRightSlowly(Guest g, const SlotCommandCall& c) {  // 15
  const GuestAddr f = c.fighter;
  // The turn and the speed are set once, when action 2 starts. After that the handler does
  // nothing, and it never ends the command itself.
  if (CurrentAction(g, f) == 2) return StayCommand(g, c);
  TurnTo(g, f, CommandParameter(g, c));
  StartFighterActionCleared(g, f, 2);
  O(g, f).actor.command = 1;
  Body(g, f).velocity[0] = kSpeed125;
  return StayCommand(g, c);
}

int32_t ApproachSlot8(Guest g, const SlotCommandCall& c) {  // 16
  const GuestAddr f8 = SlotFighter(g, kSlot8);
  if (!f8) return StayCommand(g, c);
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) == stage_fighter::kIdleAction) StartFighterAction(g, f, 1);
  // A slot past the end of the table gets distance 0 and walks until it is level with slot 8.
  const int32_t d = c.slot < kType06ApproachDistances.size() ? kType06ApproachDistances[c.slot] : 0;
  be<int32_t>& b = CommandParameter(g, c);
  // The difference is signed, so a fighter to the right of slot 8 counts as near, however distant
  // it is.
  const bool far = SubW(X(g, f8), X(g, f)) > d;
  // Refilled on every far call and lowered below, so the last far call leaves 15. The fighter then
  // walks on for 15 near calls and stops on the next, which keeps it from halting and starting as
  // slot 8 moves about the limit.
  if (far) b = kApproachWalk;
  if (far || b != 0) {
    Body(g, f).velocity[0] = kSpeed125;
    if (CurrentAction(g, f) == 1) StartFighterAction(g, f, 2);
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  // Reached only when near with the count run out: a walking fighter goes back to action 1, then
  // turns to slot 8. The command stays, so it sets off again if slot 8 draws away.
  if (CurrentAction(g, f) == 2) {
    ClearMotionAndCrouchFlag(g, f);
    BeginAction(g, f);
    SlotAction(g, f, 1);
  }
  TurnTo(g, f, X(g, f8));
  if (CurrentAction(g, f) == 17 && c.slot != 0) O(g, f).actor.bytes249[0] = 1;
  return StayCommand(g, c);
}

int32_t FaceLeft(Guest g, const SlotCommandCall& c) {  // 19
  // Facing 1 is left and 0 is right.
  Body(g, c.fighter).facing = 1;
  return FinishCommand(g, c, kDone);
}

// The exit to the right of commands 20 and 21.
int32_t OutPastTheRight(Guest g, const SlotCommandCall& c) {
  if (X(g, c.fighter) >= AddW(View(g).edgeRight, kRightExit)) return FinishOut(g, c);
  return StayCommand(g, c);
}

int32_t WalkOutRight(Guest g, const SlotCommandCall& c) {  // 20
  const GuestAddr f = c.fighter;
  // The facing and action are set only when the fighter is not yet in action 2, so later calls
  // just watch for the exit.
  if (CurrentAction(g, f) != 2) {
    Body(g, f).facing = 0;
    O(g, f).small.boxLists = kStageByteScript;
    StartFighterAction(g, f, 2);
  }
  return OutPastTheRight(g, c);
}

int32_t RunOutRight(Guest g, const SlotCommandCall& c) {  // 21
  const GuestAddr f = c.fighter;
  O(g, f).small.boxLists = kStageByteScript;
  // The input is written again on every call, unlike command 20, which relies on action 2 alone to
  // carry the fighter out.
  SetInput(g, f, kInputRight);
  if (CurrentAction(g, f) == 22) {
    StartFighterActionCleared(g, f, 2);
    Body(g, f).velocity[0] = kSpeed125;
  }
  return OutPastTheRight(g, c);
}

int32_t Action3FollowUp(Guest g, const SlotCommandCall& c) {  // 22
  const GuestAddr f = c.fighter;
  // The first call starts action 3. From a frame count of 2, each call makes the fighter fall and
  // clears its frame sounds for as long as action 3 lasts. The command never ends itself.
  if (CurrentAction(g, f) == 3) {
    if (FramesPastTwo(g, f)) {
      Fall(g, f);
      g.ref<Fighter>(f).frameSounds = 0;
    }
    return StayCommand(g, c);
  }
  StartFighterAction(g, f, 3);
  O(g, f).actor.bytes249[0] = 0;
  return StayCommand(g, c);
}

int32_t WarpBesideSlot9(Guest g, const SlotCommandCall& c) {  // 23
  const Type06Warp* w = WarpOf(23, c.slot);
  // A slot without a row skips the warp and goes straight on to 24, keeping the parameter it
  // already has.
  if (!w) return FinishCommand(g, c, 24);
  const GuestAddr f9 = SlotFighter(g, kSlot9);
  if (!f9) return StayCommand(g, c);
  const int32_t x9 = X(g, f9);
  int32_t moved = 0;
  CommandWord(g, c) = 24;
  WarpBy(g, c, *w, moved);
  // Command 24 turns the fighter toward the parameter, so slot 9's x is stored only when the row
  // leads there. It is the x read before the warp.
  if (w->next == 24) CommandParameter(g, c) = x9;
  return EndWarp(g, c, *w);
}

int32_t FaceBThenStand(Guest g, const SlotCommandCall& c) {  // 24
  return TurnToParameterWhenIdle(g, c, 25);
}

int32_t StandUp(Guest g, const SlotCommandCall& c) {  // 25
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  StartFighterAction(g, c.fighter, 1);
  return FinishCommand(g, c, kDone);
}

int32_t DelayedDash(Guest g, const SlotCommandCall& c) {  // 26
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  // A count of 3 stays for two calls; the third turns the fighter right and falls through to the
  // idle test. From then on the parameter is 0, so the turn is not repeated while it waits to
  // become idle.
  if (b != 0) {
    b = SubW(b, 1);
    if (b > 0) return StayCommand(g, c);
    TurnTo(g, f, View(g).edgeRight);
    O(g, f).actor.bytes249[0] = 1;
  }
  if (!FighterIdle(g, f)) return StayCommand(g, c);
  StartFighterAction(g, f, 64);
  O(g, f).actor.bytes249[0] = 0;
  Body(g, f).velocity[0] = kSpeed150;
  return FinishCommand(g, c, kDone);
}

int32_t TurnAndWalk(Guest g, const SlotCommandCall& c) {  // 27
  const GuestAddr f = c.fighter;
  // Asked again on each call while the fighter faces left, even if its action does not yet allow
  // the walk to start.
  if (Body(g, f).facing != 0) TurnTo(g, f, View(g).edgeRight);
  const int32_t action = CurrentAction(g, f);
  if (action != 1 && action != stage_fighter::kIdleAction) return StayCommand(g, c);
  StartFighterAction(g, f, 2);
  ClearMotionAndCrouchFlag(g, f);
  Body(g, f).velocity[0] = kSpeed150;
  return FinishCommand(g, c, kDone);
}

int32_t DashAtSlot10(Guest g, const SlotCommandCall& c) {  // 28
  const GuestAddr f10 = SlotFighter(g, kSlot10);
  if (!f10) return StayCommand(g, c);
  const GuestAddr f = c.fighter;
  // The dash starts only while the fighter is left of slot 10; level with it or beyond, the
  // command waits, as it does during an earlier action 64.
  if (X(g, f) >= X(g, f10) || CurrentAction(g, f) == 64) return StayCommand(g, c);
  StartFighterAction(g, f, 64);
  O(g, f).actor.command = 3;
  return FinishCommand(g, c, kDone);
}

int32_t CountThenAction53(Guest g, const SlotCommandCall& c) {  // 29
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  // While the count runs, a fighter facing right is turned toward the view's centre and an idle
  // one is put in action 1. Action 53 starts only on the call after the count reaches 0.
  if (b != 0) {
    b = SubW(b, 1);
    if (Body(g, f).facing == 0) TurnTo(g, f, View(g).centreX);
    if (FighterIdle(g, f)) StartFighterAction(g, f, 1);
    return StayCommand(g, c);
  }
  // The test also keeps the sound to a single play, since later calls find action 53 running and
  // go on to the fall.
  if (CurrentAction(g, f) != 53) {
    StartFighterAction(g, f, 53);
    TriggerSoundEffect(g, 826, 0);
    return StayCommand(g, c);
  }
  if (FramesPastTwo(g, f)) Fall(g, f);
  return StayCommand(g, c);
}

int32_t Action16WithCommand1(Guest g, const SlotCommandCall& c) {  // 32
  StartFighterAction(g, c.fighter, stage_fighter::kIdleAction);
  // The one difference from command 36, which starts the same action but leaves actor.command
  // alone.
  O(g, c.fighter).actor.command = 1;
  return FinishCommand(g, c, kDone);
}

int32_t WalkBesideSlot7(Guest g, const SlotCommandCall& c) {  // 34
  if (c.slot >= kType06BesideSlot7.size()) return WalkWithoutPoint(g, c);
  const GuestAddr f7 = SlotFighter(g, kSlot7);
  if (!f7) return StayCommand(g, c);
  // Both x and depth come from slot 7, so the table holds only an x offset for each slot.
  return WalkThenTurn(g, c, AddW(X(g, f7), kType06BesideSlot7[c.slot]), Z(g, f7), X(g, f7));
}

int32_t Action65(Guest g, const SlotCommandCall& c) {  // 35
  StartFighterAction(g, c.fighter, 65);
  return FinishCommand(g, c, kDone);
}

int32_t Action16(Guest g, const SlotCommandCall& c) {  // 36
  StartFighterAction(g, c.fighter, stage_fighter::kIdleAction);
  return FinishCommand(g, c, kDone);
}

int32_t WarpBesideSlot7(Guest g, const SlotCommandCall& c) {  // 37
  int32_t moved = 0;
  // Of the row only the warp itself is used; the next command and the sounds are set below, not
  // taken from the row as EndWarp would.
  if (!WarpBy(g, c, *WarpOf(37, c.slot), moved)) return StayCommand(g, c);
  Body(g, c.fighter).drawLayer = 0;
  // The count for command 38, which lowers it only on calls where the fighter is idle.
  CommandParameter(g, c) = 8;
  CommandWord(g, c) = 38;
  Sounds(g, 991, 543);
  return 38;
}

int32_t WaitThenAction4(Guest g, const SlotCommandCall& c) {  // 38
  const GuestAddr f = c.fighter;
  // Tested before the countdown, so calls spent finishing the warp do not use up the wait.
  if (!FighterIdle(g, f)) return StayCommand(g, c);
  if (!CountCommandDown(g, c)) return StayCommand(g, c);
  StartFighterAction(g, f, 4);
  rex::CallVirtual<void>(g, f, kSlotStepHook);
  return FinishCommand(g, c, 39);
}

int32_t Action107(Guest g, const SlotCommandCall& c) {  // 39
  const GuestAddr f = c.fighter;
  if (!ActionOver(g, f)) return StayCommand(g, c);
  Body(g, f).facing = 0;
  StartFighterAction(g, f, 107);
  Fall(g, f);
  // Command 40 is NoCommand, so the chain rests there and does not go back to 1.
  return FinishCommand(g, c, 40);
}

int32_t DrawBehind(Guest g, const SlotCommandCall& c) {  // 41
  Body(g, c.fighter).drawLayer = -2;
  return FinishCommand(g, c, kDone);
}

int32_t MountSlot9(Guest g, const SlotCommandCall& c) {  // 42
  const GuestAddr f9 = SlotFighter(g, kSlot9);
  if (!f9) return StayCommand(g, c);
  const GuestAddr f = c.fighter;
  // The place is copied once, and command 43 only holds the facing. Command 44 is the one that
  // copies slot 9's place on every call.
  Body(g, f).position[0] = X(g, f9);
  Body(g, f).position[1] = SubW(Body(g, f9).position[1], kRiderLift);
  StartFighterAction(g, f, 100);
  Body(g, f).drawLayer = 2;
  ClearMotionAndCrouchFlag(g, f);
  O(g, f).actor.command = 0;
  return FinishCommand(g, c, 43);
}

int32_t FaceRight(Guest g, const SlotCommandCall& c) {  // 43
  Body(g, c.fighter).facing = 0;
  return StayCommand(g, c);
}

int32_t RideSlot9(Guest g, const SlotCommandCall& c) {  // 44
  const GuestAddr f9 = SlotFighter(g, kSlot9);
  // The rider is flagged finished once slot 9 is gone, where the other commands tied to a fighter
  // wait for it to appear.
  if (!f9) return FinishOut(g, c);
  Body(g, c.fighter).position[0] = X(g, f9);
  Body(g, c.fighter).position[1] = SubW(Body(g, f9).position[1], kRiderLift);
  return StayCommand(g, c);
}

int32_t WaitPastTheRight(Guest g, const SlotCommandCall& c) {  // 46
  // Nothing here moves the fighter; the handler only watches its x until it is 192 past the right
  // edge, against 80 for commands 20 and 21.
  if (X(g, c.fighter) >= AddW(View(g).edgeRight, kFarRightExit)) return FinishOut(g, c);
  return StayCommand(g, c);
}

int32_t WarpLeftOfSlot8(Guest g, const SlotCommandCall& c) {  // 47
  const GuestAddr f8 = SlotFighter(g, kSlot8);
  if (!f8) return StayCommand(g, c);
  // A slot past the end of the table is not warped but still goes on to turn toward slot 8.
  if (c.slot < kType06LeftOfSlot8.size()) {
    const Type06Point& p = kType06LeftOfSlot8[c.slot];
    Warp(g, c.fighter, AddW(X(g, f8), p.dx), p.z, 0);
  }
  CommandParameter(g, c) = X(g, f8);
  return FinishCommand(g, c, kTurnToB);
}

int32_t LineRun(Guest g, const SlotCommandCall& c) {  // 48, 49
  // Read before the word is overwritten, because the rows below are matched against it; read
  // afterwards it would be 1 for both 48 and 49.
  const int32_t command = CommandWord(g, c);
  CommandWord(g, c) = kDone;
  if (!WindowIdle(g, c)) return kDone;
  for (const Type06LineRun& r : kType06LineRuns) {
    if (r.command != command) continue;
    Push(g, c, r.first);
    // The role's own line follows the first by its number: with first at 100, role 2 pushes 100,
    // 102 and then the last. Role 0 and roles above kPrincipalRoles push just the first and the
    // last.
    if (c.role >= 1 && c.role <= kPrincipalRoles) Push(g, c, r.first + c.role);
    Push(g, c, r.last);
  }
  return kDone;
}

}  // namespace

// Commands 2 .. 50, in order.
const std::array<SlotCommand, 49> StageType06::kCommands = std::to_array<SlotCommand>({
    FaceWhenStanding,      // 2
    FaceAndPose,           // 3
    PlaceAtLeftEdge,       // 4
    WalkRight,             // 5
    Action3,               // 6
    Stand,                 // 7
    Action4AndFollowUp,    // 8
    WaitForTheShake,       // 9
    DropIn,                // 10
    Land,                  // 11
    LeaveLeft,             // 12
    WalkBesideSlot8,       // 13
    LinesByRole,           // 14
    WalkRightSlowly,       // 15
    ApproachSlot8,         // 16
    WarpCommand,           // 17
    WarpCommand,           // 18
    FaceLeft,              // 19
    WalkOutRight,          // 20
    RunOutRight,           // 21
    Action3FollowUp,       // 22
    WarpBesideSlot9,       // 23
    FaceBThenStand,        // 24
    StandUp,               // 25
    DelayedDash,           // 26
    TurnAndWalk,           // 27
    DashAtSlot10,          // 28
    CountThenAction53,     // 29
    NoCommand,             // 30
    FinishAfterFrames,     // 31
    Action16WithCommand1,  // 32
    WalkLeftOfB,           // 33
    WalkBesideSlot7,       // 34
    Action65,              // 35
    Action16,              // 36
    WarpBesideSlot7,       // 37
    WaitThenAction4,       // 38
    Action107,             // 39
    NoCommand,             // 40
    DrawBehind,            // 41
    MountSlot9,            // 42
    FaceRight,             // 43
    RideSlot9,             // 44
    WarpCommand,           // 45
    WaitPastTheRight,      // 46
    WarpLeftOfSlot8,       // 47
    LineRun,               // 48
    LineRun,               // 49
    WarpOutRight,          // 50
});

}  // namespace qf
