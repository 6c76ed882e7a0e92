// FighterKind23, the class of fighter kind 23, and ControllerKind16, the computer player that
// drives it. The class adds a press record and a sequence member after the Fighter base, its own
// commands 36 to 42, a shift between the three depth lanes, two starts paid from gauge B, a
// charged shot (the charge with its ball, spark and cross of lines, and the release that fires an
// AttackObject08), the release of the commands its record and member hold, its other starts,
// shots, bursts, scatters and strikes, and the move request that arms its members. The thinks of
// ControllerKind16 share one table with ControllerKind23's (kind 25's controller), the lane duel of
// kind_shapes/lane_duel.h. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/lane_duel.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

// clang-format off
inline constexpr auto kKind23Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind23::Construct", .address = 0x82549E68, .table = 0x8221CF00, .bytes = 2088, .base = &Fighter::Construct,
     .members = {{{KindMemberRow::kPressRecord, 1884, 0, 256, 4}, {KindMemberRow::kTimer, 1952, SequenceTimerVariantD::kVTable}, {}, {}}}},
    {.name = "ControllerKind16::Construct", .address = 0x82549E28, .table = 0x8221CECC, .bytes = 80, .base = &FighterController::Construct},
});
inline constexpr auto kKind23Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind23::Init", .address = 0x82549220, .record = 0x82016440, .data = 0x82224948},
});
// clang-format on

// 2,088 bytes.
struct FighterKind23 {
  Fighter base;
  MultiPressRecord inputRecord;  // +1884: SequenceInit with 256 and 4
  SequenceTimer member;          // +1952: variant D

  static constexpr GuestAddr kVTable =
      RowNamed(kKind23Constructors, "FighterKind23::Construct").table;
  // The ratio floats of the paid starts under the rule option are the lane duel's
  // kKind23RatioCost16 and kKind23RatioCost32 (image data), as its controller tests the gauge with
  // them too.

  // The depth lanes (16.16).
  static constexpr int32_t kLaneNear = 0;
  static constexpr int32_t kLaneMiddle = Fixed16(96);
  static constexpr int32_t kLaneFar = Fixed16(192);

  // The class's own slots.
  static constexpr uint32_t kSlotCheckA = 264;  // ClearVerticalAccelOnCheck's test
  static constexpr uint32_t kSlotRecordMove = 265;
  static constexpr uint32_t kSlotMemberBit0 = 266;
  static constexpr uint32_t kSlotMemberBit1 = 267;
  static constexpr uint32_t kSlotMemberBit2 = 268;
  static constexpr uint32_t kSlotCheckB = 78;                       // SetModeOneOnCheck's test
  static constexpr uint32_t kSlotEndShot = kind_slot::kEndActionB;  // 54: the shot's end

  // The charged shot.
  static constexpr int32_t kReleaseAction = 160;
  static constexpr uint32_t kChargeButton = 0x200;
  static constexpr int32_t kChargeBase = 64;  // the charge handed on is the counter + 64
  static constexpr int32_t kFireTick = 16;    // the release counter (+428) the shot fires at

  // The cleared block, the base, the class's table, the record and the member.
  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind23Constructors, "FighterKind23::Construct");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind23Inits, "FighterKind23::Init");
  // Fighter::ResetLinkedControlState, then the record and the member back to their first state.
  QF_STATIC_ROUTINE(0x82549DE8, void, ResetMembers, GuestAddr fighter);
  // Slot 264 agreed: +40 = 1, 1; else 0 with nothing written.
  QF_STATIC_ROUTINE(0x82549820, uint32_t, SetVariant40OnSlot264, GuestAddr fighter);
  // The moving shot (an AttackObject29) on frame 2's first tick, its speed and timers by the
  // variant +36; the action ends through slot 54.
  QF_STATIC_ROUTINE(0x825492F0, uint32_t, StepShot, GuestAddr fighter);
  // The burst (an AttackObject31) placed 64.0, 160.0 or 320.0 ahead by the variant on frame 2's
  // first tick.
  QF_STATIC_ROUTINE(0x82549488, uint32_t, StepPlacedBurst, GuestAddr fighter);
  // The debris scatter on frame 0's first tick and once frame 1 has run 16 ticks (z from +44
  // there).
  QF_STATIC_ROUTINE(0x82549ED8, uint32_t, StepScatterOnce, GuestAddr fighter);
  // A wide scatter on frame 0, a second one 32.0 higher once frame 1 has run 8 ticks; the action
  // ends through slot 184 while gauge C is negative.
  QF_STATIC_ROUTINE(0x8254A030, uint32_t, StepScatterTwice, GuestAddr fighter);
  // The flash and six sparks on frame 1's first tick, the attack (an AttackObject13) while frame
  // 1's counter is 16.
  QF_STATIC_ROUTINE(0x8254A460, uint32_t, StepBurstStrike, GuestAddr fighter);
  // Eight strikes (AttackObject02) and sparks at ticks 0, 4, ..., 28 of frame 4.
  QF_STATIC_ROUTINE(0x8254A6E8, uint32_t, StepRepeatedStrike, GuestAddr fighter);
  // The base's restarts, then code 100 restarts the record, 101 to 103 arm the member.
  QF_STATIC_ROUTINE(0x8254A910, void, RequestMove, GuestAddr fighter, int32_t code, uint32_t value);
  // Fighter::UpdateTimersOrLinked, then the record and the member stepped, each with the input
  // read again.
  QF_STATIC_ROUTINE(0x8254A998, void, UpdateFrame, GuestAddr fighter);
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
    {.name = "FighterKind23::StartAction218", .action = 218, .command = 41, .cost = 16, .ratio = kKind23RatioCost16, .address = 0x825499D8},
    {.name = "FighterKind23::StartAction217Mode2", .action = 217, .command = 42,
     .stores = {{{start::kAccX, 2}}}, .cost = 32, .ratio = kKind23RatioCost32, .address = 0x82549CB8},
    {.name = "FighterKind23::StartMove216", .action = 216, .command = 37, .address = 0x82549968},
    {.name = "FighterKind23::StartMove168", .action = 168, .command = 40, .stores = {{{start::kAccX, 0}}}, .address = 0x82549888},
    {.name = "FighterKind23::StartMove217NearIfAffordable", .action = 217, .command = 42,
     .stores = {{{start::kAccX, 0}}}, .cost = 32, .ratio = kKind23RatioCost32, .address = 0x82549AC8},
    {.name = "FighterKind23::StartMove217MidIfAffordable", .action = 217, .command = 42,
     .stores = {{{start::kAccX, 1}}}, .cost = 32, .ratio = kKind23RatioCost32, .address = 0x82549BC0},
});
inline constexpr auto kKind23Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind23::ConstantValue", .address = 0x82549ED0, .value = Fixed16(-96)},
    {.name = "FighterKind23::ReturnNinetySix", .address = 0x82549EC8, .value = Fixed16(96)},
});
// The move request: the record restarted, or the member armed with its mask.
inline constexpr auto kKind23Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kPressRecord, .offset = offsetof(FighterKind23, inputRecord), .mask = 0},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind23, member), .mask = 256},
    {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind23, member), .mask = 512},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind23, member), .mask = 4096},
});
// The record's move, then the member's.
inline constexpr auto kKind23Windows = std::to_array<WindowRow>({
    {.gate = 1, .member = offsetof(FighterKind23, inputRecord), .startNone = FighterKind23::kSlotRecordMove, .record = WindowRow::kPressRecord,
     .stillUnlessRuled = true},
    {.gate = 2, .member = offsetof(FighterKind23, member), .startBit1 = FighterKind23::kSlotMemberBit1, .startBit0 = FighterKind23::kSlotMemberBit0,
     .startBit2 = FighterKind23::kSlotMemberBit2},
});
// clang-format on
static_assert(RowNamed(kKind23Starts, "FighterKind23::StartAction218").cost * 2 ==
              RowNamed(kKind23Starts, "FighterKind23::StartAction217Mode2").cost);
// The near and middle starts differ only in their variant; both pay 32 on the gauge path.
static_assert(
    RowNamed(kKind23Starts, "FighterKind23::StartMove217NearIfAffordable").cost == 32 &&
    RowNamed(kKind23Starts, "FighterKind23::StartMove217MidIfAffordable").cost == 32 &&
    RowNamed(kKind23Starts, "FighterKind23::StartMove217NearIfAffordable").stores[0].value == 0 &&
    RowNamed(kKind23Starts, "FighterKind23::StartMove217MidIfAffordable").stores[0].value == 1);
static_assert(RowNamed(kKind23Constructors, "FighterKind23::Construct").members[0].offset ==
                  offsetof(FighterKind23, inputRecord) &&
              RowNamed(kKind23Constructors, "FighterKind23::Construct").members[1].offset ==
                  offsetof(FighterKind23, member));

inline constexpr rex::SlotRow kFighterKind23Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind23::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind23::RequestMoveAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind23::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind23Class{
    .name = "FighterKind23", .image = FighterKind23::kVTable, .rows = kFighterKind23Slots};

// 80 bytes: the base controller.
struct ControllerKind16 {
  FighterController base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind23Constructors, "ControllerKind16::Construct").table;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind23Constructors, "ControllerKind16::Construct");
  // The lane duel's think with the second press X = 1024.
  QF_STATIC_ROUTINE(0x8254B378, void, ThinkB, GuestAddr controller);
  // The lane duel's think with the kind-23 ground column and the air rules' X = 512.
  QF_STATIC_ROUTINE(0x8254AEB8, void, ChooseAction, GuestAddr controller);
};
static_assert(sizeof(ControllerKind16) == 80);
static_assert(ControllerKindRowOf(16).constructor == ControllerKind16::ConstructAddress);
// The per-frame think is the base's view-target step: the walk toward the opponent in view (slot
// 2), then ChooseAction, the first of the pair in the file (slot 6), and ThinkB (slot 5) against
// the nearest opponent; the decisions themselves walk the fighter only by a rare press
// (chosen: no table of the image gives these slots).
inline constexpr rex::ClassTable kControllerKind16Class{
    .name = "ControllerKind16",
    .image = ControllerKind16::kVTable,
    .rows = kApproachNearestSlots<ControllerKind16::ChooseActionAddress,
                                  ControllerKind16::ThinkBAddress>};

// The shot's flash 62.0 ahead of and 70.0 above the fighter (at scale 1.0) and six sparks around
// it, of `variant`, then the shot's sound.
void SpawnShotFlash(Guest g, GuestAddr fighter, int32_t variant);

}  // namespace qf
