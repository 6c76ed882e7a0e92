/*
 * Decides what a computer-controlled fighter does next, from distance, height, depth, gates and
 * chance, with the rules held as constant rows rather than code. Both entry points hand
 * RunThinkRows the same set of lists, built twice from one template with different buttons. The
 * top list sorts the situation by who stands and who is in the air, and its blocks lead to shorter
 * lists of button presses and arming codes. Those codes, such as 104 or 301, are the ones
 * kKind27Arming maps to sequence members.
 */
#include "quillfang_pch.h"

#include "fighters/kind27/fighter_kind27.h"
#include "fighters/kind_shapes/think_rows.h"

namespace qf {

namespace {

using namespace think;
using T = ThinkTest;

constexpr uint32_t kDown = Fighter::kInputDown;
constexpr uint32_t kB1 = 0x100, kB2 = 0x200, kB3 = 0x400;

// The same 256 and ratio stand as cost and ratio in the start rows of moves 224 and 225, so keep
// them in step.
constexpr ThinkTest LongRangeGauge() {
  return Gauge(256, FighterKind27::kLongRangeRatio);
}

// The two decision routines are one list: they differ only in the buttons of five presses.
struct Kind18Buttons {
  uint32_t zeroFar;    // r = 0, below 160.0
  uint32_t oneNear;    // r = 1, below 32.0
  uint32_t oneMid;     // r = 1, below 64.0
  uint32_t oneFar;     // r = 1, below 80.0
  uint32_t bothAloft;  // both in the air, below 80.0
};
inline constexpr Kind18Buttons kThinkBButtons{kB3, kB3, kB2, kB3, kB3};
// Filled by position, so field order matters: the third value is oneMid. Each button is one bit
// below ThinkB's, kB2 for kB3 and kB1 for kB2.
inline constexpr Kind18Buttons kChooseMoveAButtons{kB2, kB2, kB1, kB2, kB2};

template <const Kind18Buttons& B>
struct Kind18Rows {
  // The ground duel's two halves: r = 0 and r = 1 of RandomBelow(2).
  static constexpr ThinkRow kGroundZero[] = {
      Arm({Gate(1), DxBelow(48), OneIn(16)}, 104), Move({DxBelow(32)}, 0, false, kB2),
      Move({DxBelow(48)}, kDown, true, kB1),       Move({DxBelow(80)}, kDown, false, kB2),
      Arm({Gate(0), DxBelow(128)}, 101),           Move({DxBelow(160)}, kDown, true, B.zeroFar),
  };
  // Codes 102 and 103 arm the same member, with masks 256 and 512. From 128 up to 256 away only
  // 103 can match.
  static constexpr ThinkRow kGate3[] = {
      Arm({DxBelow(128), OneIn(32)}, 102),
      Arm({DxBelow(256), OneIn(32)}, 103),
  };
  static constexpr ThinkRow kGroundOne[] = {
      Arm({DxBelow(48), OneIn(16)}, 100),
      Arm({Gate(5), DxBelow(128), OneIn(32)}, 107),
      Move({DxBelow(32)}, 0, true, B.oneNear),
      Move({DxBelow(48)}, 0, false, kB1),
      Move({DxBelow(64)}, 0, true, B.oneMid),
      Move({DxBelow(80)}, 0, true, B.oneFar),
      Block({Gate(3)}, kGate3),
      Arm({Gate(8), DxBelow(512), LongRangeGauge(), OneIn(16)}, 301),
  };
  static constexpr ThinkRow kGround[] = {
      Hold({DxAbove(128), DxBelow(160), OneIn(15)}, Fighter::kInputAct, true),
      Coin(kGroundOne, kGroundZero),
  };
  // A target 80 away and 50 high matches neither row: 105 needs it within 64, and 106 needs more
  // than 96 of height.
  static constexpr ThinkRow kGate4[] = {
      Arm({DxBelow(64), DyBelow(96)}, 105),
      Arm({DxBelow(96), DyAbove(96)}, 106),
  };
  static constexpr ThinkRow kTargetAloft[] = {
      Move({DxBelow(32), DyBelow(96)}, 0, false, kB2),
      Block({Gate(4)}, kGate4),
  };
  static constexpr ThinkRow kOwnHigher[] = {
      Move({DxBelow(48), DyBelow(80)}, 0, false, kB1),
      Move({DxBelow(80), DyBelow(96)}, kDown, false, kB2),
  };
  static constexpr ThinkRow kBothAloft[] = {
      Move({DxBelow(48), DyBelow(80)}, 0, false, kB1),
      Move({DxBelow(80), DyBelow(96)}, 0, false, B.bothAloft),
  };
  // Order matters here: with a depth of 20 the kEnd row stops the list, so code 300 is the one
  // thing that can still come of it.
  static constexpr ThinkRow kRows[] = {
      // The long-range special comes before the depth test: at any depth.
      Arm({Gate(FighterKind27::kGateLongRangeA), DxAbove(384), LongRangeGauge(), OneIn(16)}, 300),
      {.when = {DzAbove(16)}, .outcome = ThinkRow::kEnd},
      Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kGround),
      Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetAloft),
      Block({Is(T::kTargetBelow)}, kOwnHigher),
      Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kBothAloft),
  };
};

}  // namespace

void ControllerKind18::ThinkB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, Kind18Rows<kThinkBButtons>::kRows, false);
}

void ControllerKind18::ChooseMoveA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, Kind18Rows<kChooseMoveAButtons>::kRows, false);
}

}  // namespace qf
