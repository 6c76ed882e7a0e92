/*
 * Steers one fighter from a controller record, a step for each Think call. Think switches on the
 * record's `parameter`: the early states play an opening and lead to states 16 to 20, where the
 * controller's virtual slots take over or the fighter is kept inside the play area. Attack choice
 * is separate and driven by constant rule tables, nested from kChooseAttack down to tables for who
 * stands and who is in the air. ChooseAttackA and ChooseAttackB run the same tables and differ in
 * one flag.
 */
#include "quillfang_pch.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind00/fighter_kind00.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

using namespace think;
using T = ThinkTest;
using C = ControllerKind01;

// The same number as state 19 in Think. The State conditions in the tables below rely on it, so
// the two have to change together.
constexpr int32_t kStateFree = 19;

// Both standing, draw 0: by distance, the A column's press and the B column's second word.
constexpr auto kStandDraw0 = std::to_array<ThinkRow>({
    Move({DxBelow(64)}, 2, false, 0x100),
    Move({DxBelow(80)}, 0, false, 0x200),
    Move({DxBelow(96)}, 2, true, 0x100, 0x200),
    Move({DxBelow(128)}, 2, false, 0x200, 0x400),
    Move({DxBelow(160)}, 2, true, 0x200),
});
// Both standing, draw 1: the shot special, the close special, then the presses by distance.
// clang-format off
constexpr auto kStandDraw1 = std::to_array<ThinkRow>({
    {.when = {Gate(0), DxBelow(512), Gauge(32, FighterKind00::kShotRatio), State(kStateFree), OneIn(4)}, .outcome = ThinkRow::kSpecialByDraw, .code = 101,
     .codeElse = 100},
    Arm({Gate(2), DxBelow(80), OneIn(8), State(kStateFree)}, 104),
    Move({DxBelow(64)}, 0, false, 0x100),
    Move({DxBelow(128)}, 0, true, 0x100, 0x200),
    Move({DxBelow(160)}, 0, true, 0x200, 0x400),
});
// clang-format on
// clang-format off
constexpr auto kBothStanding = std::to_array<ThinkRow>({
    // The step in: the direction and bit 1 held, no buttons, no turn.
    {.when = {DxAbove(160), DxBelow(192), OneIn(15)}, .outcome = ThinkRow::kHeld, .word = 1, .toward = true},
    Coin(kStandDraw1, kStandDraw0),
});
// clang-format on
constexpr auto kTargetInAir = std::to_array<ThinkRow>({
    Arm({Gate(2), DxBelow(64), DyBelow(128)}, 104),
    Move({DxBelow(128), DyBelow(128)}, 2, false, 0x200, 0x400),
    Arm({Gate(1), DxBelow(128), DyAbove(96)}, 102),
});
// Near row first: a target at distance 50 meets both distance limits, so the order of the rows
// matters.
constexpr auto kOwnHigher = std::to_array<ThinkRow>({
    Move({DxBelow(64), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(128), DyBelow(80)}, 2, false, 0x200, 0x400),
});
// The farther press also accepts a larger height gap, 96 against 80.
constexpr auto kBothInAir = std::to_array<ThinkRow>({
    Move({DxBelow(64), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(128), DyBelow(96)}, 0, false, 0x200),
});
// The kEnd row stands after the row that arms 105 and ahead of every block, so its place decides
// which rows it can cut off.
constexpr auto kChooseAttack = std::to_array<ThinkRow>({
    Arm({Gate(3), DxAbove(128), Gauge(-1, FighterKind00::kFullGaugeRatio), State(kStateFree),
         OneIn(4)},
        105),
    {.when = {DzAbove(16)}, .outcome = ThinkRow::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding, false),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetInAir, false),
    Block({Is(T::kTargetBelow)}, kOwnHigher, false),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kBothInAir, false),
});
// Adding or removing a row means changing its count here too.
static_assert(kStandDraw0.size() == 5 && kStandDraw1.size() == 5 && kBothStanding.size() == 2 &&
              kTargetInAir.size() == 3 && kOwnHigher.size() == 2 && kBothInAir.size() == 2 &&
              kChooseAttack.size() == 6);
static_assert([] {
  // The presses by distance rise strictly in each table.
  for (auto rows :
       {std::span<const ThinkRow>(kStandDraw0), std::span<const ThinkRow>(kStandDraw1)}) {
    // Starting at 0 makes the first press need a distance above zero. In kStandDraw1 the two
    // leading rows are skipped as they are not presses, and the rest give 64, 128, 160.
    int32_t last = 0;
    for (const ThinkRow& r : rows) {
      if (r.outcome != ThinkRow::kPress) continue;
      // The distance has to be a press row's first condition, since only when[0] is looked at.
      if (r.when[0].kind != T::kDxBelow || r.when[0].value <= last) return false;
      last = r.when[0].value;
    }
    // Both tables must reach exactly 160, so neither draw leaves a shorter range than the other.
    if (last != rex::ppc::Fixed16(160)) return false;
  }
  return true;
}());

// The watched fighter (+36) and the opponent (+44) picked again, each followed by its slot when
// one was found.
void Watch(Guest g, GuestAddr controller, GuestAddr fighter, uint32_t slot) {
  GuestAddr held = AddrOf(controller, &FighterController::target);
  // Only the state A slot searches among opponents; the B and C slots get the nearest player
  // fighter.
  HandleRelease(g, held,
                slot == C::kSlotStateA ? FindNearestOpponent(g, fighter)
                                       : FindNearestPlayerFighter(g, fighter));
  if (HandleGet(g, held)) rex::CallVirtual<uint32_t>(g, controller, slot);
}
// Uses the `third` handle, so states 17 and 18 can hold this fighter and the watched one at the
// same time.
void WatchOpponent(Guest g, GuestAddr controller, GuestAddr fighter) {
  GuestAddr held = AddrOf(controller, &FighterController::third);
  HandleRelease(g, held, FindNearestOpponent(g, fighter));
  if (HandleGet(g, held)) rex::CallVirtual<uint32_t>(g, controller, C::kSlotOpponent);
}

// States 1 to 5: once the fighter stands in action 16, its opening (sequence 66, or 11 from 5)
// and the next state.
void Open(Guest g, GuestAddr controller, GuestAddr fighter, int32_t sequence, int16_t next) {
  constexpr int32_t kReadyAction = 16;
  constexpr uint8_t kOpeningCommand = 2;
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) != kReadyAction) return;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // Also waits for position[1] to reach the family word. Until both tests pass, `parameter` is
  // unchanged and the next Think call tries again.
  if (b.position[1] < int32_t(b.familyWord.get())) return;
  BeginAction(g, fighter);
  ClearActionCounters(g, fighter);
  Slot(g, fighter, kind_slot::kStartSequence, uint32_t(sequence));
  Fighter& f = g.ref<Fighter>(fighter);
  // Written after the sequence is started, so the command and the zero velocities stand over
  // anything that start has set.
  f.object.actor.command = kOpeningCommand;
  f.object.body.velocity[0] = 0;
  f.object.body.velocity[1] = 0;
  g.ref<FighterController>(controller).parameter = next;
}

// State 20: the fighter steered back between the play area's edges, with the run request (codes
// 2 toward +x, 3 toward -x) when it is more than 256.0 outside.
void KeepInside(Guest g, GuestAddr fighter) {
  constexpr int64_t kFarOutside = Fixed16(256);
  const PlayWork& pw = g.ref<PlayWork>(GetPlayWork(g));
  // Distances are taken in 64 bits so that the subtractions below cannot wrap. With the left edge
  // at 100.0, a fighter at -100.0 is 200.0 outside and only holds right; at -200.0 it is 300.0
  // outside and code 2 is requested as well. Exactly on an edge, nothing happens.
  int64_t left = pw.edgeLeft, right = pw.edgeRight;
  Fighter& f = g.ref<Fighter>(fighter);
  int64_t x = f.object.body.position[0];
  int32_t code = 0;
  if (x < left) {
    f.input.pad.held = Fighter::kInputRight;
    if (left - x > kFarOutside) code = 2;
  } else if (x > right) {
    f.input.pad.held = Fighter::kInputLeft;
    if (x - right > kFarOutside) code = 3;
  }
  if (code != 0) {
    // The request's side is the fighter's own facing.
    uint32_t facing = f.object.body.facing;
    rex::CallVirtual<void>(g, fighter, kind_slot::kRequestInputSequence, uint32_t(code), facing);
  }
}

}  // namespace

uint32_t ControllerKind01::Think(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  // Read once, so a new `parameter` written during this call takes effect at the next one.
  int16_t state = c.parameter;
  GuestAddr own = AddrOf(controller, &FighterController::fighter);
  switch (state) {
    case 0:
      c.viewTargetTimer = 0;
      // State 0 lasts one call: game mode 0 goes on to 17, any other mode to 19.
      c.parameter = int16_t(GameStateView(g).gameMode != 0 ? 19 : 17);
      return 1;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
      // Indexed by state - 1: state 1 leads to 20, state 2 to 16, and so on up to state 5, which
      // leads to 19.
      constexpr std::array<int16_t, 5> kNext = {20, 16, 17, 18, 19};
      c.viewTargetTimer = 0;
      GuestAddr f = HandleGetUnchecked(g, own);
      if (f) Open(g, controller, f, state == 5 ? 11 : 66, kNext[size_t(state - 1)]);
      return 1;
    }
    case 16:
    case 17:
    case 18:
    case 19: {
      GuestAddr f = HandleGet(g, own);
      if (!f) return 1;
      if (state == 16) {
        Watch(g, controller, f, kSlotStateB);
      } else if (state == 17) {
        Watch(g, controller, f, kSlotStateC);
        WatchOpponent(g, controller, f);
      } else if (state == 18) {
        Watch(g, controller, f, kSlotStateA);
        WatchOpponent(g, controller, f);
        // Tested after the watch calls, so it sees this pass's search. With no opponent found the
        // controller falls back to 17, which looks for a player fighter instead.
        if (!HandleGet(g, AddrOf(controller, &FighterController::target))) {
          g.ref<FighterController>(controller).parameter = 17;
        }
      } else {
        rex::CallVirtual<uint32_t>(g, controller, kSlotFree);
        // No search is made here in state 19. The fallback to 17 applies to game mode 0 only; in
        // other modes the state stays even without a target, in line with the choice made in state
        // 0.
        if (GameStateView(g).gameMode == 0 &&
            !HandleGet(g, AddrOf(controller, &FighterController::target))) {
          g.ref<FighterController>(controller).parameter = 17;
        }
      }
      return 1;
    }
    case 20:
      if (GuestAddr f = HandleGetUnchecked(g, own)) KeepInside(g, f);
      return 1;
    case 48:
      // State 48 lasts one call. State 49 then sets `dropped` again on each call and has no way
      // out in this switch.
      c.parameter = 49;
      c.dropped = 1;
      return 1;
    case 49:
      c.dropped = 1;
      return 1;
    default:
      return 1;
  }
}

// The flag passed on is the sole difference from ChooseAttackB, so a change to kChooseAttack
// affects both.
void ControllerKind01::ChooseAttackA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseAttack, false);
}

void ControllerKind01::ChooseAttackB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseAttack, true);
}

}  // namespace qf
