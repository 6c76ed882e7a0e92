/*
 * Chooses the computer player's moves from constant tables of conditions and outcomes. Both
 * decision routines run the same root table, which branches by depth, by who is standing or
 * airborne, and by relative height into smaller tables. They differ only in the column number they
 * pass, which a few rows test. The codes in the Arm rows are the event codes that FighterKind09's
 * arming table maps to its timers, so the two sets must be changed together.
 */
#include "quillfang_pch.h"

#include <array>

#include "fighters/kind09/fighter_kind09.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"

namespace qf {

namespace {

using namespace think;
using T = ThinkTest;
using K = FighterKind09;

// Equals the cost of TryStartCommand50, which uses the same ratio; keep the two equal so that the
// controller and the start judge the gauge alike.
constexpr int32_t kGaugeCost = 64;

// Column 0 is DecideMoveA, column 1 DecideMoveB.
constexpr ThinkTest ColumnA() {
  return {T::kColumn, 0};
}
// Rows without a column test serve both routines. In kStandDraw1 at distance 100, column 0 takes
// the 0x100 row and column 1 the 0x200 row; at 90, column 1 takes 0x400 instead.
constexpr ThinkTest ColumnB() {
  return {T::kColumn, 1};
}

// On the floor and close enough in depth: the gauge move, then the range windows.
constexpr auto kRangeWindows = std::to_array<ThinkRow>({
    Arm({DxAbove(48), DxBelow(80), OneIn(16)}, 108),
    Arm({DxAbove(176), DxBelow(208), OneIn(16)}, 106),
    Arm({DxAbove(304), DxBelow(336), OneIn(16)}, 107),
});
// The range windows leave gaps: a distance of 190 can arm only 106, and 100 fits none of them.
constexpr auto kGroundSpecials = std::to_array<ThinkRow>({
    Arm({May(6, 5), DxBelow(128), Gauge(kGaugeCost, K::kGaugeRatio), OneIn(16)}, 300),
    Block({May(3, 3)}, kRangeWindows),
});
// Both on the floor, draw 0.
constexpr auto kStandDraw0 = std::to_array<ThinkRow>({
    Move({DxBelow(80)}, 2, false, 0x100),
    Move({DxBelow(192)}, 2, true, 0x200, 0x400),
    Arm({May(2, 2), DxBelow(256)}, 105),
    Move({DxBelow(512)}, 2, false, 0x200),
});
// Both on the floor, any other draw: May(0, 0) is asked once below 192.0 and twice from there.
constexpr auto kStandDraw1 = std::to_array<ThinkRow>({
    Move({DxBelow(64)}, 0, true, 0x200),
    Move({DxBelow(80)}, 0, false, 0x100),
    Move({ColumnA(), DxBelow(128)}, 0, true, 0x100),
    Move({ColumnB(), DxBelow(96)}, 0, false, 0x400),
    Move({ColumnB(), DxBelow(128)}, 0, true, 0x200),
    Arm({May(0, 0), DxBelow(192)}, 102),
    Move({DxBelow(192)}, 0, true, 0x200),
    Arm({May(0, 0), DxBelow(512)}, 103),
});
// The first table given to Coin is the one for a nonzero draw.
constexpr auto kBothStanding = std::to_array<ThinkRow>({
    Hold({DxAbove(128), DxBelow(160), OneIn(15)}, 1, true),
    Coin(kStandDraw1, kStandDraw0),
});
// Action 221 in the air: up toward a higher target, else down.
constexpr auto kAirAction221 = std::to_array<ThinkRow>({
    Hold({Is(T::kTargetAbove)}, 1, false),
    Hold({}, 2, false),
});
constexpr auto kFallOnto = std::to_array<ThinkRow>({
    Arm({DxBelow(192), Is(T::kOwnFalling)}, 100),
    Arm({DxAbove(256), Is(T::kOwnFalling)}, 101),
});
// The narrower box must come first, since a target inside 80 by 80 also satisfies the 128 row.
constexpr auto kOwnHigher = std::to_array<ThinkRow>({
    Move({DxBelow(80), DyBelow(80)}, 2, false, 0x100),
    Move({DxBelow(128), DyBelow(128)}, 2, false, 0x200),
    Block({May(4, 4)}, kFallOnto),
});
constexpr auto kTargetHigher = std::to_array<ThinkRow>({
    Move({DxBelow(80), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(128), DyBelow(128)}, 0, false, 0x200, 0x400),
});
// Order matters: a standing fighter facing a standing target fits both the second and third rows,
// and the specials get their chance first. Likewise action 221 is caught before the general
// airborne rows.
constexpr auto kDecideMove = std::to_array<ThinkRow>({
    {.when = {DzAbove(16)}, .outcome = ThinkRow::kEnd},
    Block({DzBelow(16), Is(T::kOwnStanding)}, kGroundSpecials),
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding),
    Block({Is(T::kOwnAirborne), Is(T::kAction, 221)}, kAirAction221, true),
    Arm({Is(T::kOwnStanding), Is(T::kTargetAirborne), May(1, 1), DxBelow(128), DyAbove(96)}, 104),
    Block({Is(T::kTargetBelow)}, kOwnHigher, true),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kTargetHigher, true),
});
static_assert(kRangeWindows.size() == 3 && kGroundSpecials.size() == 2 && kStandDraw0.size() == 4 &&
              kStandDraw1.size() == 8 && kBothStanding.size() == 2 && kAirAction221.size() == 2 &&
              kFallOnto.size() == 2 && kOwnHigher.size() == 3 && kTargetHigher.size() == 2 &&
              kDecideMove.size() == 7);

}  // namespace

void ControllerKind34::DecideMoveA(Guest g, GuestAddr controller) {
  RunThinkColumn(g, controller, kDecideMove, 0);
}

void ControllerKind34::DecideMoveB(Guest g, GuestAddr controller) {
  RunThinkColumn(g, controller, kDecideMove, 1);
}

}  // namespace qf
