// Stage type 6's controllers: their creation by the stage, their construction and their state
// steps.
#include "stages/types_00_06/stage_type_06_controllers.h"

#include <span>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/types_00_06/stage_type_06.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AbsW;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Speeds, drifts and positions below are 16.16 fixed point, and a negative vertical value points
// up, so Fixed16(-8) is 8.0 upwards. The scale counts 256 as 1.0.
constexpr int32_t kEscapeAction = 27;
constexpr int32_t kEscapeRiseSpeed = Fixed16(-8);
constexpr int32_t kEscapeDriftX = Fixed16(0.25);
constexpr int32_t kEscapeDriftY = Fixed16(0.1875);
constexpr int32_t kEscapeDriftZ = Fixed16(0.125);
constexpr int32_t kEscapeFrames = 192;
constexpr int32_t kBounceTurnX = Fixed16(8);
constexpr int32_t kBounceTurnZ = Fixed16(5);
constexpr int32_t kBounceShrink = 2;
constexpr int32_t kSmallestScale = 128;  // 0.5
constexpr int32_t kHandOverBounces = 3;
constexpr uint32_t kSuccessorKind = 34;
constexpr uint32_t kSuccessorSlot = 7;
constexpr int32_t kSuccessorTimer = 256;
constexpr int32_t kOwnTimerAfter = 768;
constexpr int32_t kEntranceX = Fixed16(1792);
constexpr uint8_t kEntranceCommand = 18;
constexpr int32_t kEntranceSpeedX = Fixed16(2);
constexpr int32_t kRiseSpeed = Fixed16(-6);
constexpr int32_t kEntranceGravity = Fixed16(0.25);
constexpr int32_t kEntranceLane = Fixed16(96);
constexpr int32_t kEntranceSteps = 40;
constexpr uint32_t kFollowSlot = 8;
constexpr int32_t kOnTopOf = Fixed16(8);
constexpr int32_t kFollowSpeedX = Fixed16(1.75);
constexpr int32_t kFollowGravity = Fixed16(0.375);
constexpr uint32_t kSlotHop = Fighter::kSlotJumpOver;  // 61

constexpr int32_t kStandAction = 5;
constexpr int32_t kFallenAction = 114;
constexpr int32_t kLastStandFrames = 512;
constexpr uint16_t kPartnerCost = 20;

// One state's step of a class (controller, own fighter).
using StateStep = void (*)(Guest g, GuestAddr c, GuestAddr f);
struct StateRow {
  int16_t state;
  StateStep step;
};
// Per class: the slots the watch step calls while a target and a nearest opponent are held, and
// the entry of its state 2 once gauge A is down to a quarter.
struct WatchRow {
  uint32_t targetSlot;
  bool nearestSecond;  // slot 5 after slot 6
  StateStep entry;
};

// Reads the controller's address directly as its innermost base, so the base must stay the first
// member of both classes.
FighterController& Base(Guest g, GuestAddr c) {
  return g.ref<FighterController>(c);
}
// Answers 0 once the handle no longer leads to a fighter. RunStateRows tests this once for all the
// states, which then use the fighter unchecked.
GuestAddr Own(Guest g, GuestAddr c) {
  return HandleGet(g, AddrOf(c, &FighterController::fighter));
}
int16_t State(Guest g, GuestAddr c) {
  return Base(g, c).parameter;
}
void SetState(Guest g, GuestAddr c, int16_t state) {
  Base(g, c).parameter = state;
}
GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
void SlotAction(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}

// The watch step of state 1: false while it goes on, true once gauge A is down to a quarter
// (the caller then enters state 2). Frozen while an event runs.
bool WatchUntilQuarter(Guest g, GuestAddr c, GuestAddr f, const WatchRow& row) {
  // Returning before the timer is touched keeps the current target and its remaining time through
  // an event.
  if (GameStateView(g).stageEvent != 0) return false;
  FighterController& b = Base(g, c);
  // The timer is how long the target is kept. At 0 or less a random opponent is drawn and the
  // timer becomes the random part plus 256, so a draw of 44 gives 300 steps.
  if (b.viewTargetTimer <= 0) {
    HandleRelease(g, AddrOf(c, &FighterController::target), PickRandomOpponentInView(g, f));
    b.viewTargetTimer = AddW(RandomBelow(g, 1023), 256);
  } else {
    b.viewTargetTimer = SubW(b.viewTargetTimer, 1);
  }
  if (HandleGet(g, AddrOf(c, &FighterController::target))) {
    rex::CallVirtual<void>(g, c, row.targetSlot);
  }
  // Unlike the target, the nearest opponent is looked up again on each step. Both handles are read
  // back before the calls, so a search that finds nobody skips its slots.
  HandleRelease(g, AddrOf(c, &FighterController::third), FindNearestOpponent(g, f));
  if (HandleGet(g, AddrOf(c, &FighterController::third))) {
    rex::CallVirtual<void>(g, c, FighterController::kSlotNearestFirst);
    if (row.nearestSecond) rex::CallVirtual<void>(g, c, FighterController::kSlotNearestSecond);
  }
  const ActorRecord& a = O(g, f).actor;
  // Tested after the fighting calls, on the gauge as they leave it. The division truncates: a
  // maximum of 1002 gives 250, and a gauge of exactly 250 already ends the watch. That equality
  // matters for a fighter whose gauge floor is a quarter, since its gauge stops at just that
  // value.
  return a.gaugeA <= DivS32(a.gaugeAMax, 4);
}

// --- Kind 49 -------------------------------------------------------------------------------------

void StartEscape(Guest g, GuestAddr c, GuestAddr f) {
  GameObject& o = O(g, f);
  o.small.boxLists = 0;
  o.actor.secondRange = 0;
  o.actor.areaFlags = 0;
  ClearMotionAndCrouchFlag(g, f);
  BeginAction(g, f);
  SlotAction(g, f, kEscapeAction);
  BodyRecord& b = O(g, f).body;
  O(g, f).actor.command = 0;
  O(g, f).actor.reactionCode = 0;
  // The speeds and drifts are written after the action has been started, so they replace whatever
  // the start left there.
  b.velocity[0] = 0;
  b.velocity[2] = 0;
  b.velocity[1] = kEscapeRiseSpeed;
  b.acceleration[0] = kEscapeDriftX;
  b.acceleration[1] = kEscapeDriftY;
  b.acceleration[2] = kEscapeDriftZ;
  Base(g, c).viewTargetTimer = kEscapeFrames;
  TriggerSoundEffect(g, 340, 0);
  TriggerSoundEffect(g, 482, 0);
  // Bounce both picks its table row by this count and hands over at 3, so the count has to begin
  // at 0.
  g.ref<StageType06Controller49>(c).bounces = 0;
  SetState(g, c, StageType06Controller49::kBouncing);
}

// The sounds of each bounce and how fast (at least) it sends the fighter up again.
struct BounceRow {
  int32_t sound1, sound2;
  // Up is negative, so this caps the signed value: under the first row a landing at 5.0 leaves at
  // -7.0, while a landing at 9.0 keeps its -9.0.
  int32_t least;  // 0: no least speed
};
constexpr BounceRow kBounces[] = {
    {478, 483, Fixed16(-7)},  // at least 7.0 up
    {479, 484, Fixed16(-6)},  // at least 6.0 up
    {480, 485, 0},
};

// The kind-34 successor in slot 7, with a kind-49 controller that starts at its entrance. The old
// fighter is finished whether or not the successor comes.
void HandOver(Guest g, GuestAddr c, GuestAddr f) {
  const BodyRecord& b = O(g, f).body;
  GuestAddr next;
  {
    // The record lives on the guest stack for the spawn alone. The frame closes with this block,
    // so nothing below may use it.
    rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
    ClearSpawnRecord(g, frame.addr());
    SpawnRecord& r = g.ref<SpawnRecord>(frame.addr());
    r.controller = uint16_t(StageType06::kController49);
    r.flags = 0;
    r.level = 1;
    next =
        SpawnFighter(g, frame.addr(), kSuccessorKind, kSuccessorSlot, b.position[0], b.position[2]);
  }
  if (next) {
    GameObject& n = O(g, next);
    // The spawn takes x and z but no height, so the height is copied here and the successor
    // appears in mid-air where the old fighter is.
    n.body.position[1] = int32_t(O(g, f).body.position[1]);
    n.actor.gaugeFloorOn = 1;
    n.small.boxLists = 255;
    n.body.facing = O(g, f).body.facing;
    n.actor.gaugeFloor = 0;
    if (const GuestAddr nc = HandleGet(g, AddrOf(next, &GameObject::controlLink))) {
      // Starting at the entrance skips the watch; a controller left at state 0 would go to state 1
      // and fight first.
      SetState(g, nc, StageType06Controller49::kEntrance);
      Base(g, nc).viewTargetTimer = kSuccessorTimer;
    } else {
      REX_LOG_ONCE(rex::StageLog(), warn,
                   "stage type 6: the kind-34 successor came without its controller");
    }
  } else {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 6: the kind-34 successor could not be spawned; the old fighter "
                 "leaves all the same");
  }
  O(g, f).finished = 1;
  Base(g, c).viewTargetTimer = kOwnTimerAfter;
  // Leaving the bouncing state keeps the hand-over from running twice: the count stays at 3, so
  // another bounce step would spawn a second successor.
  SetState(g, c, StageType06Controller49::kEntrance);
}

// One step of the escape jump: swing the drifts, turn a fall at the ground line into a rise,
// shrink, and hand over at the third landing. The hand-over comes in the same step as that
// landing, after its sounds.
void Bounce(Guest g, GuestAddr c, GuestAddr f) {
  BodyRecord& b = O(g, f).body;
  // Depth speed is added up here. From 0 at 0.125 a step it reaches 5.0 after 40 steps, the drift
  // flips, and the next step gives 4.875, so the speed swings between the two limits instead of
  // growing.
  b.velocity[2] = AddW(b.velocity[2], b.acceleration[2]);
  if (AbsW(b.velocity[0]) >= kBounceTurnX) b.acceleration[0] = SubW(0, b.acceleration[0]);
  if (AbsW(b.velocity[2]) >= kBounceTurnZ) b.acceleration[2] = SubW(0, b.acceleration[2]);
  be<int32_t>& bounces = g.ref<StageType06Controller49>(c).bounces;
  // The ground line is stored unsigned but compared as signed, because heights above zero are
  // negative. The test for falling keeps a fighter that has just been turned upwards, and is still
  // below the line, from counting a second bounce.
  if (b.velocity[1] > 0 && b.position[1] > int32_t(uint32_t(b.familyWord))) {
    b.velocity[1] = SubW(0, b.velocity[1]);
    const int32_t n = bounces;
    if (n >= 0 && n < int32_t(std::size(kBounces))) {
      const BounceRow& row = kBounces[n];
      TriggerSoundEffect(g, row.sound1, 0);
      TriggerSoundEffect(g, row.sound2, 0);
      if (row.least != 0 && b.velocity[1] > row.least) b.velocity[1] = row.least;
    }
    bounces = AddW(n, 1);
  }
  b.scale = SubW(b.scale, kBounceShrink);
  // A scale of 256 needs 64 steps to come down to 128, and then stays there.
  if (b.scale < kSmallestScale) b.scale = kSmallestScale;
  if (bounces >= kHandOverBounces) HandOver(g, c, f);
}

// Repeats hops towards x 1792.0 until the timer runs out. Gauge A is first lifted to a sixteenth
// of its maximum if it is lower: with a maximum of 800, a gauge of 20 becomes 50.
void Entrance(Guest g, GuestAddr c, GuestAddr f) {
  ActorRecord& a = O(g, f).actor;
  const int32_t floor = DivS32(a.gaugeAMax, 16);
  if (a.gaugeA < floor) a.gaugeA = int16_t(floor);
  // A new hop waits for the last one to end in idle; the timer below runs on either way.
  if (FighterIdle(g, f)) {
    rex::CallVirtual<void>(g, f, stage_fighter::kSlotWalkToX, kEntranceX);
    BeginAction(g, f);
    ClearMotionAndCrouchFlag(g, f);
    SlotAction(g, f, kEscapeAction);
    GameObject& o = O(g, f);
    o.actor.actionStarted = 0;
    o.actor.command = kEntranceCommand;
    o.body.velocity[0] = kEntranceSpeedX;
    o.body.velocity[1] = kRiseSpeed;
    o.body.acceleration[1] = kEntranceGravity;
    const int32_t z = o.body.position[2];
    // Spreads the way to the lane over 40 steps: from depth 16.0 the gap of 80.0 gives 2.0 a step.
    // On the lane already, the depth speed is left as it is.
    if (z != kEntranceLane) o.body.velocity[2] = DivS32(SubW(kEntranceLane, z), kEntranceSteps);
    // Written where the escape writes its depth drift; the kind's own update reads it.
    o.body.acceleration[2] = kEntranceLane;
  }
  FighterController& b = Base(g, c);
  b.viewTargetTimer = SubW(b.viewTargetTimer, 1);
  // A timer that started positive is 0 here, and Follow depends on that 0 to know that it has not
  // yet seen the slot-8 fighter.
  if (b.viewTargetTimer <= 0) {
    O(g, f).small.boxLists = 0;
    SetState(g, c, StageType06Controller49::kFollow);
  }
}

void Follow(Guest g, GuestAddr c, GuestAddr f) {
  FighterController& b = Base(g, c);
  const GuestAddr s8 = SlotFighter(g, kFollowSlot);
  if (!s8) {
    // In this state the timer is a flag: 0 until the slot-8 fighter has been seen, 1 afterwards.
    // An empty slot is therefore waited on at first, but ends this fighter once the other has been
    // there and left.
    if (b.viewTargetTimer != 0) O(g, f).finished = 1;
    return;
  }
  b.viewTargetTimer = 1;
  BodyRecord& own = O(g, f).body;
  const int32_t x8 = O(g, s8).body.position[0];
  // Within 8.0 sideways the ground line rises to half the other's height, though not above this
  // fighter's own position. With a half height of 32.0, a fighter at -40.0 gets a line at -32.0,
  // and one at -10.0 gets -10.0.
  if (AbsW(SubW(own.position[0], x8)) < kOnTopOf) {
    // A fighter without a kind record reads a record of zeros.
    const GuestAddr rec = O(g, s8).actor.descriptor;
    const int32_t h = rec ? int32_t(g.ref<FighterKindRecord>(rec).height) : 0;
    const int32_t top = SubW(0, DivS32(h, 2));
    const int32_t y = own.position[1];
    own.familyWord = uint32_t(y > top ? y : top);
  } else {
    own.familyWord = 0;
  }
  // The ground line above is renewed in mid-hop too, while the x to hop to is taken when a hop
  // starts.
  if (!FighterIdle(g, f)) return;
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotWalkToX, x8);
  rex::CallVirtual<void>(g, f, kSlotHop);
  BodyRecord& after = O(g, f).body;
  after.velocity[1] = kRiseSpeed;
  after.velocity[0] = kFollowSpeedX;
  after.acceleration[1] = kFollowGravity;
}

// --- Kind 50 -------------------------------------------------------------------------------------

void StartLastStand(Guest g, GuestAddr c, GuestAddr f) {
  GameObject& o = O(g, f);
  // Sets the gauge to exactly a quarter even if it had dropped lower: with a maximum of 400, a
  // gauge of 60 goes back up to 100.
  o.actor.gaugeA = int16_t(DivS32(o.actor.gaugeAMax, 4));
  o.small.boxLists = 255;
  o.actor.bytes249[1] = 0;
  Base(g, c).viewTargetTimer = kLastStandFrames;
  SetState(g, c, StageType06Controller50::kLastStand);
}

// Holds the fighter in action 5, starting it again whenever the fighter is idle, until action 114
// is seen or the 512 steps are over.
void LastStand(Guest g, GuestAddr c, GuestAddr f) {
  if (FighterIdle(g, f)) {
    BeginAction(g, f);
    SlotAction(g, f, kStandAction);
  }
  if (CurrentAction(g, f) == kFallenAction) {
    O(g, f).actor.gaugeA = 0;
    BeginAction(g, f);
    SlotAction(g, f, 101);
    O(g, f).small.boxLists = 0;
    O(g, f).actor.command = 1;
    const GuestAddr partner =
        HandleGet(g, AddrOf(f, &GameObject::actor) + offsetof(ActorRecord, handles) +
                         sizeof(Handle) * ActorRecord::kContactPartner);
    // Without a partner the cost is skipped. The counter has 16 unsigned bits, so 5 less 20 wraps
    // to 65521.
    if (partner) {
      be<uint16_t>& counter = O(g, partner).actor.carriedCounter;
      counter = uint16_t(counter - kPartnerCost);
    }
    // A timer of 1 makes the countdown below run out in this same step, so the fall goes through
    // the common ending as well.
    Base(g, c).viewTargetTimer = 1;
    SetState(g, c, StageType06Controller50::kDone);
  }
  FighterController& b = Base(g, c);
  b.viewTargetTimer = SubW(b.viewTargetTimer, 1);
  if (b.viewTargetTimer > 0) return;
  O(g, f).small.boxLists = 0;
  // If time runs out during another action, the state stays and the timer goes on below 0, so this
  // test is repeated on each step until action 5 is current.
  if (CurrentAction(g, f) == kStandAction) {
    O(g, f).body.facing = 0;
    BeginAction(g, f);
    SlotAction(g, f, 9);
    SetState(g, c, StageType06Controller50::kDone);
  }
}

constexpr WatchRow kWatch49{FighterController::kSlotViewTargetB, false, StartEscape};
constexpr WatchRow kWatch50{FighterController::kSlotViewTargetA, true, StartLastStand};

// --- The state step both classes share ----------------------------------------------------------

// State 0 goes on to state 1 at once; state 1 is the watch, whose quarter enters the class's
// state 2; the other states by rows (a state without a row does nothing). 1 on every path.
uint32_t RunStateRows(Guest g, GuestAddr c, const WatchRow& watch, std::span<const StateRow> rows) {
  const GuestAddr f = Own(g, c);
  if (!f) return 1;
  if (State(g, c) == 0) SetState(g, c, 1);
  if (State(g, c) == 1) {
    // The entry sets state 2, but this call returns before the rows, so the first step of state 2
    // comes with the next call.
    if (WatchUntilQuarter(g, c, f, watch)) watch.entry(g, c, f);
    return 1;
  }
  for (const StateRow& r : rows) {
    // The loop is left after one step, so a step that changes the state cannot run a second row in
    // the same call.
    if (r.state == State(g, c)) {
      r.step(g, c, f);
      break;
    }
  }
  return 1;
}

}  // namespace

GuestAddr StageType06::CreateStageController(Guest g, GuestAddr stage, int16_t kind) {
  // Size and constructor are chosen as a pair, since the block must fit the class built in it. A
  // kind other than 49 or 50 answers 0 before anything is allocated.
  uint32_t size;
  GuestAddr (*construct)(Guest, GuestAddr, GuestAddr);
  if (kind == int16_t(kController49)) {
    size = sizeof(StageType06Controller49);
    construct = StageType06Controller49::Construct;
  } else if (kind == int16_t(kController50)) {
    size = sizeof(StageType06Controller50);
    construct = StageType06Controller50::Construct;
  } else {
    return 0;
  }
  const GuestAddr block = crt::OperatorNew(g, size);
  if (!block) return 0;
  // A base that answers 0 gives the block back.
  if (!construct(g, block, stage)) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 6: controller kind {} has no base class yet; no controller", kind);
    crt::OperatorDelete(g, block);
    return 0;
  }
  return block;
}

GuestAddr StageType06Controller49::Construct(Guest g, GuestAddr controller, GuestAddr stage) {
  if (!ControllerKind17::Construct(g, controller)) return 0;
  StageType06Controller49& c = g.ref<StageType06Controller49>(controller);
  c.stage = stage;
  c.bounces = 0;
  // Written after the base's construction so that this class's table is the one that stays, and
  // virtual calls reach its think and state step.
  c.base.base.base.vtable = rex::ClassTableAddress(g, kStageType06Controller49Class);
  return controller;
}

GuestAddr StageType06Controller50::Construct(Guest g, GuestAddr controller, GuestAddr stage) {
  if (!ControllerKind02::Construct(g, controller)) return 0;
  StageType06Controller50& c = g.ref<StageType06Controller50>(controller);
  c.stage = stage;
  c.base.base.base.vtable = rex::ClassTableAddress(g, kStageType06Controller50Class);
  return controller;
}

uint32_t StageType06Controller49::RunState(Guest g, GuestAddr controller) {
  static constexpr StateRow kRows[] = {
      {kBouncing, Bounce}, {kEntrance, Entrance}, {kFollow, Follow}};
  return RunStateRows(g, controller, kWatch49, kRows);
}

uint32_t StageType06Controller50::RunState(Guest g, GuestAddr controller) {
  // The done state has no row, so a finished last stand leaves its fighter alone.
  static constexpr StateRow kRows[] = {{kLastStand, LastStand}};
  return RunStateRows(g, controller, kWatch50, kRows);
}

}  // namespace qf
