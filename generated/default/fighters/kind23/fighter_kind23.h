// FighterKind23, the class of fighter kind 23, and ControllerKind16, the computer player that
// drives it. The class adds a press record and a sequence member after the Fighter base, its own
// commands 36 to 42, a shift between the three depth lanes, two starts paid from gauge B, a
// charged shot (the charge with its ball, spark and cross of lines, and the release that fires an
// AttackObject08), and the release of the commands its record and member hold. The think of
// ControllerKind16 shares one table with ControllerKind23's (kind 25's controller). Main thread
// only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// 2,088 bytes.
struct FighterKind23 {
  Fighter base;
  MultiPressRecord inputRecord;  // +1884: SequenceInit with 256 and 4
  SequenceTimer member;          // +1952: variant D

  static constexpr GuestAddr kVTable = 0x8221CF00;
  // The ratio floats of the paid starts under the rule option (image data); the controller tests
  // the gauge with them too.
  static constexpr GuestAddr kRatioCost16 = 0x8221CEC4;
  static constexpr GuestAddr kRatioCost32 = 0x8221CEC8;

  // The depth lanes (16.16).
  static constexpr int32_t kLaneNear = 0;
  static constexpr int32_t kLaneMiddle = 0x600000;  // 96.0
  static constexpr int32_t kLaneFar = 0xC00000;     // 192.0

  // The class's own slots.
  static constexpr uint32_t kSlotCheckA = 264;  // ClearVerticalAccelOnCheck's test
  static constexpr uint32_t kSlotRecordMove = 265;
  static constexpr uint32_t kSlotMemberBit0 = 266;
  static constexpr uint32_t kSlotMemberBit1 = 267;
  static constexpr uint32_t kSlotMemberBit2 = 268;
  static constexpr uint32_t kSlotCheckB = 78;  // SetModeOneOnCheck's test

  // The charged shot.
  static constexpr int32_t kReleaseAction = 160;
  static constexpr uint32_t kChargeButton = 0x200;
  static constexpr int32_t kChargeBase = 64;  // the charge handed on is the counter + 64
  static constexpr int32_t kFireTick = 16;    // the release counter (+428) the shot fires at

  // Builds the class (its other routines' module): not built yet.
  QF_STATIC_FORWARDER(0x82549E68, GuestAddr, Construct, GuestAddr fighter);
  // Commands 36 to 42 to slots 257 to 263, every other to Fighter::DispatchCommand; a tail call
  // on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82549248;
  // Action 31 toward the next lane by the input word (the lane button adds a depth bit); the
  // target z in +44. Answers 1.
  QF_STATIC_ROUTINE(0x82549638, uint32_t, StartLaneShift, GuestAddr fighter);
  // Slot 264 agreed: +40 = 0, 1; else 0.
  QF_STATIC_ROUTINE(0x825497B8, uint32_t, ClearVerticalAccelOnCheck, GuestAddr fighter);
  // Slot 78 agreed: +36 = 1, 1; else 0.
  QF_STATIC_ROUTINE(0x82549900, uint32_t, SetModeOneOnCheck, GuestAddr fighter);
  // Fighter::SetSequence4And5Mode8, then the member's kind byte 2.
  QF_STATIC_ROUTINE(0x82549DB0, void, InitSequenceKinds, GuestAddr fighter);
  // The record's move (gate 1; held directions keep it back unless the rule option holds), else
  // the member's by its bits (gate 2): 1 when one was carried out.
  QF_STATIC_ROUTINE(0x8254AA08, uint32_t, RunArmedSequence, GuestAddr fighter);
  // While the charge button is held: the charge grows and its visuals follow the fighter; on
  // letting go the release action starts with the charge. 1 while charging, 0 once released.
  QF_STATIC_ROUTINE(0x8254AB78, uint32_t, ChargeActionStep, GuestAddr fighter);
  // The release: its start-up effects on frame 1's first tick, the shot while the release
  // counter is 16. 0 when the action ended, else 1.
  QF_STATIC_ROUTINE(0x8254A1F8, uint32_t, ReleaseActionStep, GuestAddr fighter);
};
static_assert(offsetof(FighterKind23, inputRecord) == 1884);
static_assert(offsetof(FighterKind23, member) == 1952);
static_assert(sizeof(FighterKind23) == 2088);
static_assert(kFighterKindClasses[23].bytes == sizeof(FighterKind23) &&
              kFighterKindClasses[23].constructor == FighterKind23::ConstructAddress);

// The two starts paid from gauge B, at their own addresses.
// clang-format off
inline constexpr auto kKind23Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind23::StartAction218", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 218, .command = 41, .sound = KindStartRow::kNoSound, .cost = 16, .ratio = FighterKind23::kRatioCost16, .address = 0x825499D8},
    {.name = "FighterKind23::StartAction217Mode2", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 217, .command = 42, .stores = {{{KindStartRow::kAccX, 2}, {}, {}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 32, .ratio = FighterKind23::kRatioCost32, .address = 0x82549CB8},
});
inline constexpr auto kKind23Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind23::ConstantValue", .address = 0x82549ED0, .value = -0x600000},
});
// The record's move, then the member's.
inline constexpr auto kKind23Windows = std::to_array<WindowRow>({
    {.gate = 1, .member = offsetof(FighterKind23, inputRecord), .start_bit1 = WindowRow::kNoStart, .start_bit0 = WindowRow::kNoStart, .start_none = FighterKind23::kSlotRecordMove, .restore_facing = false, .record = WindowRow::kPressRecord, .still_unless_ruled = true},
    {.gate = 2, .member = offsetof(FighterKind23, member), .start_bit1 = FighterKind23::kSlotMemberBit1, .start_bit0 = FighterKind23::kSlotMemberBit0, .start_none = WindowRow::kNoStart, .restore_facing = false, .start_bit2 = FighterKind23::kSlotMemberBit2},
});
// clang-format on
static_assert(kKind23Starts[0].cost * 2 == kKind23Starts[1].cost);

inline constexpr rex::SlotRow kFighterKind23Slots[] = {
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind23::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind23Class{
    .name = "FighterKind23", .image = FighterKind23::kVTable, .rows = kFighterKind23Slots};

// 80 bytes: the base controller. Which slot holds ThinkB is image data.
struct ControllerKind16 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x8221CECC;

  // The lane duel's think with the second press X = 1024.
  QF_STATIC_ROUTINE(0x8254B378, void, ThinkB, GuestAddr controller);
};
static_assert(sizeof(ControllerKind16) == 80);
inline constexpr rex::ClassTable kControllerKind16Class{.name = "ControllerKind16",
                                                        .image = ControllerKind16::kVTable};

// The think that ControllerKind16::ThinkB (column 0) and ControllerKind23::ThinkA (column 1)
// share: the depth test, each column's ground rules while both fighters stand, then the air rules
// with the column's X.
void RunLaneDuelThink(Guest g, GuestAddr controller, int column);

}  // namespace qf
