// Stage type 6: four events in a row (the herd and the drop-in, the kind-32 visitor, the kind-13
// fight, the closing banner). Here: its slot command interpreter (stage slot 13; walks, warps,
// drop-ins, action starts, the party's messages and the exits that end a fighter finished) and its
// controller maker (stage slot 12: kinds 49 and 50, stage_type06_controllers.h). The class adds no
// fields to the Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

inline constexpr GuestAddr kStageType06Table = 0x8232B218;

struct StageType06 {
  static constexpr uint32_t kController49 = 49;
  static constexpr uint32_t kController50 = 50;

  Stage stage;

  // Stage slot 13: the slot command interpreter (commands 2 to 50; 30 and 40 do nothing).
  QF_STATIC_ROUTINE(0x8257BF70, int32_t, RunSlotCommand, GuestAddr stage, int32_t slot,
                    uint32_t role);
  // Stage slot 12: kinds 49 and 50 get the stage's own controllers, every other kind 0.
  QF_STATIC_ROUTINE(0x8257FD10, GuestAddr, CreateStageController, GuestAddr stage, int16_t kind);
};
static_assert(sizeof(StageType06) == kStageSize);

// A point by fighter slot (0 .. 2): x from a base (another slot's fighter, or B) plus dx, z.
struct Type06Point {
  int32_t dx, z;
};
// Command 4: the left bound of the view, 64.0 further left for slot 2.
inline constexpr uint32_t kType06EdgeShiftedSlot = 2;
inline constexpr int32_t kType06EdgeShift = -0x400000;
// Command 13: beside the slot-8 fighter.
inline constexpr auto kType06BesideSlot8 = std::to_array<Type06Point>({
    {-0x600000, 0},         // x8 - 96.0
    {-0x800000, 0x600000},  // x8 - 128.0, 96.0
    {-0x400000, 0xC00000},  // x8 - 64.0, 192.0
});
static_assert(kType06BesideSlot8.size() == 3);
// Command 16: how far behind the slot-8 fighter each slot stops (other slots: 0).
inline constexpr auto kType06ApproachDistances = std::to_array<int32_t>({
    0x1000000,  // 256.0
    0xC00000,   // 192.0
    0xF00000,   // 240.0
});
static_assert(kType06ApproachDistances.size() == 3);
// Command 33: left of its B.
inline constexpr auto kType06LeftOfB = std::to_array<Type06Point>({
    {-0xA00000, 0},         // B - 160.0
    {-0x600000, 0},         // B - 96.0
    {-0x400000, 0x600000},  // B - 64.0, 96.0
});
static_assert(kType06LeftOfB.size() == 3);
// Command 34: beside the slot-7 fighter, on its depth line (z is z7 for all three).
inline constexpr auto kType06BesideSlot7 = std::to_array<int32_t>({
    -0xA00000,  // x7 - 160.0
    0x600000,   // x7 + 96.0
    -0x600000,  // x7 - 96.0
});
static_assert(kType06BesideSlot7.size() == 3);
// Command 47: a warp left of the slot-8 fighter.
inline constexpr auto kType06LeftOfSlot8 = std::to_array<Type06Point>({
    {-0x1000000, 0},        // x8 - 256.0
    {-0xC00000, 0},         // x8 - 192.0
    {-0x800000, 0x600000},  // x8 - 128.0, 96.0
});
static_assert(kType06LeftOfSlot8.size() == 3);

// A warp (the fighter's slot 116 with x, z, word, 1): x from another slot's fighter (or from the
// view's right bound, kFromRightBound) plus dx, z the fighter's own, 0 or the other fighter's; the
// command it ends in and the two sounds it starts (0: none).
struct Type06Warp {
  static constexpr int8_t kFromRightBound = -1;
  enum class Depth : uint8_t { kOwn, kZero, kOther };
  int32_t command;
  int8_t slot;  // -1 for every slot of the command
  int8_t from;
  int32_t dx;
  Depth depth;
  int32_t word;
  int32_t next;
  int32_t sound1, sound2;
};
inline constexpr auto kType06Warps = std::to_array<Type06Warp>({
    {17, -1, 8, 0x100000, Type06Warp::Depth::kZero, 40, 25, 445, 543},  // x8 + 16.0
    {18, -1, 8, -0x280000, Type06Warp::Depth::kOwn, 64, 1, 0, 0},       // x8 - 40.0
    {23, 10, 9, -0x600000, Type06Warp::Depth::kOwn, 48, 24, 445, 925},  // x9 - 96.0
    {23, 11, 9, -0x80000, Type06Warp::Depth::kOwn, 64, 25, 0, 0},       // x9 - 8.0
    {23, 12, 9, -0x200000, Type06Warp::Depth::kOwn, 72, 25, 0, 0},      // x9 - 32.0
    {37, -1, 7, 0x100000, Type06Warp::Depth::kOther, 0, 38, 991, 543},  // x7 + 16.0
    {45, -1, Type06Warp::kFromRightBound, 0x1000000, Type06Warp::Depth::kOwn, 0, 46, 445, 545},
    {50, -1, Type06Warp::kFromRightBound, 0x1000000, Type06Warp::Depth::kOwn, 0, 31, 445, 543},
});
static_assert(kType06Warps.size() == 8);

// Command 14's messages: role 3's four at once, then (with the window idle) the role's three, and
// 14 for every role.
inline constexpr auto kType06Role3Lines = std::to_array<uint32_t>({3, 7, 11, 14});
struct Type06RoleLines {
  uint32_t role;
  std::array<uint32_t, 3> ids;
};
inline constexpr auto kType06RoleLines = std::to_array<Type06RoleLines>({
    {1, {1, 6, 9}},
    {2, {2, 6, 10}},
    {4, {4, 6, 12}},
    {5, {5, 8, 13}},
});
static_assert(kType06RoleLines.size() == 4);
inline constexpr uint32_t kType06LastLine = 14;
// Commands 48 and 49 (with the window idle): the first id, first + role for roles 1 .. 5, the last.
struct Type06LineRun {
  int32_t command;
  uint32_t first, last;
};
inline constexpr auto kType06LineRuns = std::to_array<Type06LineRun>({
    {48, 27, 33},
    {49, 34, 40},
});
static_assert(kType06LineRuns.size() == 2);

// The interpreter and the controller maker answer the stage's slots 13 and 12; the rest of the
// class's table is the stage class's own.
inline constexpr auto kStageType06Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController,
                    StageType06::CreateStageControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType06::RunSlotCommandAddress),
});
inline constexpr rex::ClassTable kStageType06Class{
    .name = "StageType06", .image = kStageType06Table, .rows = kStageType06Slots};

}  // namespace qf
