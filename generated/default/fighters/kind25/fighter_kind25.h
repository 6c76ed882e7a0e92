// FighterKind25, the class of fighter kind 25, and ControllerKind23, the computer player that
// drives it. The class adds two press records and two sequence members after the Fighter base,
// its own commands 35 to 40, four starts (one priced by the ratio under the rule option), an
// input routine for its two directional follow-ups, and a per-frame update that steps its four
// members with the input its controller wrote that frame. Main thread only; no locks.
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

inline constexpr auto kKind25Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind25::Init",
     .address = 0x82544EA0,
     .record = 0x82016680,
     .data = 0x82212FA0},
});
inline constexpr auto kKind25Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind25::ConstantValue", .address = 0x82545CF8, .value = 0x4000},
});

// 2,292 bytes.
struct FighterKind25 {
  Fighter base;
  MultiPressRecord record1;  // +1884: SequenceInit with 1 and 2
  MultiPressRecord record2;  // +1952: SequenceInit with 2 and 2
  SequenceTimer member1;     // +2020: kind 4's variant T4
  SequenceTimer member2;     // +2156: variant A

  static constexpr GuestAddr kVTable = 0x82207CE0;
  // The ratio factor of StartRatioMove216 under the rule option (image data).
  static constexpr GuestAddr kRatioMoveFactor = 0x82207C9C;

  // The class's slot the input routine starts (the directional follow-up of action 18).
  static constexpr uint32_t kSlotForwardFollowUp = 263;

  // Builds the class (its other routines' module): not built yet.
  QF_STATIC_FORWARDER(0x82545C60, GuestAddr, Construct, GuestAddr fighter);
  QF_STATIC_ROW_ROUTINE(Init, KindInit, kKind25Inits, 0);
  // Commands 35 to 38 to slots 257 to 260, 39 to 262 and 40 to 261, every other to
  // Fighter::DispatchCommand; a tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82544EC8;
  // The common input first; then in action 18 (crouching) the exact forward-and-down input starts
  // slot 263, and in action 49 the exact down input ends the action (slot 54). 1 when an action
  // was started.
  QF_STATIC_ROUTINE(0x82545B00, uint32_t, HandleInput, GuestAddr fighter);
  // Fighter::UpdateTimersOrLinked, then the four members stepped, each with the input read again.
  QF_STATIC_ROUTINE(0x825460B0, void, Update, GuestAddr fighter);
};
static_assert(offsetof(FighterKind25, record1) == 1884);
static_assert(offsetof(FighterKind25, record2) == 1952);
static_assert(offsetof(FighterKind25, member1) == 2020);
static_assert(offsetof(FighterKind25, member2) == 2156);
static_assert(sizeof(FighterKind25) == 2292);
static_assert(kFighterKindClasses[25].bytes == sizeof(FighterKind25) &&
              kFighterKindClasses[25].constructor == FighterKind25::ConstructAddress);

// The four starts at their own addresses.
// clang-format off
inline constexpr auto kKind25Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind25::StartSequence49", .layer_base = 0, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 49, .command = 1, .stores = {{{KindStartRow::kActionFlag, 1}, {KindStartRow::kVelX, 0x18000}, {}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0, .address = 0x825453A8},
    {.name = "FighterKind25::StartRise220", .layer_base = 0, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 220, .command = 35, .stores = {{{KindStartRow::kVelY, -0x80000}, {KindStartRow::kActionParam, 0}, {}, {}, {}}}, .sound = 647, .cost = 0, .ratio = 0, .address = 0x82545420},
    {.name = "FighterKind25::StartDrop221", .layer_base = 0, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 221, .command = 36, .stores = {{{KindStartRow::kVelY, 0x80000}, {KindStartRow::kActionParam, 0}, {}, {}, {}}}, .sound = 647, .cost = 0, .ratio = 0, .address = 0x825454A8},
    {.name = "FighterKind25::StartRatioMove216", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 216, .command = 37, .stores = {{{KindStartRow::kActionTick, 0}, {KindStartRow::kActionParam, 0}, {}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = FighterKind25::kRatioMoveFactor, .ratio_only = true, .address = 0x825455A8},
});
// clang-format on
static_assert([] {
  // The rise and the drop are one pair: opposite speeds, the same sound; only the ratio move
  // pays, and only it opens at 16.
  const KindStartRow &rise = kKind25Starts[1], &drop = kKind25Starts[2];
  if (rise.stores[0].value != -drop.stores[0].value || rise.sound != drop.sound) return false;
  for (const KindStartRow& r : kKind25Starts) {
    if (r.ratio_only != (r.layer_base == 16) || r.cost != 0) return false;
  }
  return true;
}());

inline constexpr rex::SlotRow kFighterKind25Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind25::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind25::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind25Class{
    .name = "FighterKind25", .image = FighterKind25::kVTable, .rows = kFighterKind25Slots};

// 80 bytes: the base controller. Which slot holds ThinkA is image data.
struct ControllerKind23 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x82207CA8;

  QF_STATIC_FORWARDER(0x82545C20, GuestAddr, Construct, GuestAddr controller);
  // The lane duel's think (shared with ControllerKind16::ThinkB) with the second press X = 512.
  QF_STATIC_ROUTINE(0x82546730, void, ThinkA, GuestAddr controller);
};
static_assert(sizeof(ControllerKind23) == 80);
static_assert(kControllerKinds[22].constructor == ControllerKind23::ConstructAddress);
inline constexpr rex::ClassTable kControllerKind23Class{.name = "ControllerKind23",
                                                        .image = ControllerKind23::kVTable};

}  // namespace qf
