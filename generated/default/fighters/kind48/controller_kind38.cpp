// ControllerKind38's two move choices: one table, a column each (B presses other words in five
// places and has one more band while its fighter is above the target).
#include "quillfang_pch.h"

#include "fighters/kind48/fighter_kind48.h"
#include "fighters/kind_shapes/think_rows.h"

namespace qf {

namespace {

using T = ThinkTest;
using namespace think;

constexpr int kColumnA = 0;
constexpr int kColumnB = 1;

// Both words pressed, with the twin's own first word and direction bit.
constexpr ThinkRow MoveTwin(Tests when, uint32_t word, bool toward, uint32_t word2,
                            uint32_t twin_word, bool twin_toward, uint32_t twin_word2) {
  return {.when = when,
          .outcome = ThinkRow::kPress,
          .word = word,
          .toward = toward,
          .word2 = word2,
          .twinWord2 = twin_word2,
          .twinWord = twin_word,
          .twinToward = twin_toward};
}

// clang-format off
constexpr ThinkRow kCloseDash[] = {
    Arm({Is(T::kOwnLeftOfTarget)}, 107),
    Arm({}, 106),
};
// Both on the floor, the coin not 0.
constexpr ThinkRow kFloorHeads[] = {
    Move({DxBelow(56)}, 0, true, 512, 1024),
    Move({DxBelow(80)}, 0, false, 256),
    Move({DxBelow(96)}, 0, true, 512, 1024),
    Block({Gate(3), DxBelow(192), OneIn(16)}, kCloseDash),
    Arm({Gate(5), DxBelow(512), Gauge(64, FighterKind48::kPoweredRatio), OneIn(8)}, 300),
};
constexpr ThinkRow kGroup0[] = {
    Arm({DxBelow(128), OneIn(16)}, 100),
    Arm({DxBelow(256), OneIn(16)}, 101),
};
// Both on the floor, the coin 0.
constexpr ThinkRow kFloorTails[] = {
    Arm({Gate(2), DxBelow(56), OneIn(16)}, 104),
    MoveTwin({DxBelow(48)}, 0, false, 512, 2, true, 512),
    Move({DxBelow(64)}, 2, false, 256),
    Move({DxBelow(80)}, 2, false, 512, 1024),
    Block({Gate(0)}, kGroup0),
    MoveTwin({DxBelow(192)}, 0, true, 256, 0, false, 512),
};
constexpr ThinkRow kBothOnFloor[] = {
    Hold({DxAbove(128), DxBelow(160), OneIn(15)}, 0x01, true),
    Coin(kFloorHeads, kFloorTails),
};
constexpr ThinkRow kGroup1[] = {
    Arm({DxBelow(64), DyBelow(96)}, 102),
    Arm({DxBelow(128), DyBelow(128)}, 103),
};
constexpr ThinkRow kTargetInAir[] = {
    Arm({Gate(3), DxBelow(32), OneIn(16)}, 105),
    Block({Gate(1)}, kGroup1),
};
constexpr ThinkRow kAboveTarget[] = {
    Move({DxBelow(48), DyBelow(80)}, 2, false, 256),
    Move({DxBelow(80), DyBelow(96)}, 2, false, 512),
    Move({Is(T::kColumn, kColumnB), DxBelow(112), DyBelow(96)}, 2, false, 1024),
};
constexpr ThinkRow kBelowTargetInAir[] = {
    Move({DxBelow(64), DyBelow(96)}, 0, false, 256),
    MoveTwin({DxBelow(112), DyBelow(96)}, 0, false, 512, 2, false, 1024),
};
constexpr ThinkRow kChooseMove[] = {
    {.when = {DzAbove(16)}, .outcome = ThinkRow::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothOnFloor),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetInAir),
    Block({Is(T::kTargetBelow)}, kAboveTarget),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kBelowTargetInAir),
};
// clang-format on

}  // namespace

void ControllerKind38::ChooseMoveA(Guest g, GuestAddr controller) {
  RunThinkColumn(g, controller, kChooseMove, kColumnA);
}

void ControllerKind38::ChooseMoveB(Guest g, GuestAddr controller) {
  RunThinkColumn(g, controller, kChooseMove, kColumnB);
}

}  // namespace qf
