/*
 * Holds the decision table by which four think routines choose a frame's input, and hands it to
 * RunThinkColumn. The outer table, kLaneDuel, first ends the frame for fighters too far apart in
 * depth, then picks a sub-table by who stands or is aloft. The ground rules depend on the column,
 * while the air rules are shared but for one row. Rows are tried from the top, so narrow distance
 * limits come before wide ones.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/lane_duel.h"

#include "core/image_constants.h"
#include "fighters/kind_shapes/think_rows.h"
#include "world/fighters/fighter.h"

namespace qf {

namespace {

using namespace think;
using T = ThinkTest;

constexpr uint32_t kDown = Fighter::kInputDown;

// Kind 23's ground rules, the halves of RandomBelow(2) non-zero and zero.
constexpr ThinkRow kReady2Kind16[] = {
    Arm({DxBelow(192), Gauge(32, kKind23RatioCost32)}, 101),
    // 352.0 is compared unsigned: only the most negative (wrapped) distance differs, and it has
    // already failed the signed 288.0.
    Arm({DxAbove(288), DxBelow(352), Gauge(32, kKind23RatioCost32)}, 103),
};
// Earlier rows catch the nearer cases, which turns the limits into bands: a dx of 70 fails the
// first row and stops at the second, and 100 reaches the third. The zeros in the four-way words
// belong to columns 1 and 3, which do not reach this table.
constexpr ThinkRow kHeads16[] = {
    Move({DxBelow(64)}, 0, false, 256),
    Move({DxBelow(96)}, 0, false, 512),
    Move4({DxBelow(128)}, 0, true, {1024, 0, 512, 0}),
    Arm({Gate(1), DxBelow(192), Gauge(16, kKind23RatioCost16)}, 100),
    Block({Gate(2)}, kReady2Kind16),
};
constexpr ThinkRow kTails16[] = {
    Move4({DxBelow(64)}, kDown, true, {512, 0, 256, 0}),
    Move4({DxBelow(96)}, kDown, true, {1024, 0, 512, 0}),
    Arm({Gate(2), DxBelow(192), Gauge(32, kKind23RatioCost32)}, 101),
};
// Both limits are strict, so the hold covers a dx of 129 to 159. The chance stands last and is not
// asked outside that band.
constexpr ThinkRow kGround16[] = {
    Hold({DxAbove(128), DxBelow(160), OneIn(15)}, Fighter::kInputAct, true),
    Coin(kHeads16, kTails16),
};

// Kind 25's: the profile's special (no turn), priced by the ratio only under the rule option.
constexpr uint32_t kProfileSpecialBit = 0x80;
constexpr ThinkRow kHeads23[] = {
    Move({DxBelow(64)}, 0, false, 256),
    Move4({DxBelow(96)}, 0, true, {0, 512, 0, 1024}),
    Arm({Gate(0), DxBelow(384), OneIn(16)}, 105),
};
constexpr ThinkRow kTails23[] = {
    Move4({DxBelow(64)}, 0, true, {0, 256, 0, 512}),
    Arm({Gate(0), DxBelow(256), OneIn(16)}, 104),
};
constexpr ThinkRow kGround23[] = {
    Hold({DxAbove(192), DxBelow(256), OneIn(15)}, Fighter::kInputAct, true),
    Request({Gate(1), ProfileFlags(kProfileSpecialBit), DxAbove(128), OneIn(16),
             PortionUnderRule(addr::kMirrorShrink)},
            100),
    Coin(kHeads23, kTails23),
};

constexpr ThinkRow kGround[] = {
    Block({Is(T::kColumn, kLaneDuelThinkB)}, kGround16),
    Block({Is(T::kColumn, kLaneDuelChooseAction)}, kGround16),
    Block({Is(T::kColumn, kLaneDuelThinkA)}, kGround23),
    Block({Is(T::kColumn, kLaneDuelChooseMove)}, kGround23),
};
// A dx of 50 with a dy of 100 misses the first row and takes the second; 80 with 90 fits none.
constexpr ThinkRow kTargetAloft[] = {
    Move({DxBelow(32), DyBelow(96)}, kDown, true, 256),
    Move({DxBelow(64), DyBelow(128)}, 0, false, 512),
    Move4({DxBelow(96), DyAbove(96)}, kDown, false, {1024, 512, 512, 1024}),
};
// At dx 60 and dy 70 the kLaneDuelChooseMove column stops at the second row, while the others go
// on to the third.
constexpr ThinkRow kOwnHigher[] = {
    Move({DxBelow(48), DyBelow(80)}, kDown, false, 256),
    Move({Is(T::kColumn, kLaneDuelChooseMove), DxBelow(80), DyBelow(80)}, kDown, false, 512),
    Move4({DxBelow(96), DyBelow(96)}, kDown, false, {1024, 512, 512, 1024}),
};
constexpr ThinkRow kBothAloft[] = {
    Move({DxBelow(48), DyBelow(80)}, 0, false, 256),
    Move4({DxBelow(96), DyBelow(96)}, 0, false, {512, 512, 512, 1024}),
};
constexpr ThinkRow kLaneDuel[] = {
    {.when = {DzAbove(16)}, .outcome = ThinkRow::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kGround),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetAloft),
    Block({Is(T::kTargetBelow)}, kOwnHigher),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kBothAloft),
};

}  // namespace

void RunLaneDuelThink(Guest g, GuestAddr controller, int column) {
  RunThinkColumn(g, controller, kLaneDuel, column);
}

}  // namespace qf
