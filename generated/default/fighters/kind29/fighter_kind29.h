// FighterKind29, the class of fighter kind 29: six sequence timers after the Fighter base, its
// initialisation and command dispatch, two action starts, five action steps (the slide, the dash,
// the hit sound, the bounce, the shard spray) and the special-move starts of timers 4 and 5; and
// ControllerKind42, the computer player that drives it. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// clang-format off
inline constexpr auto kKind29Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind29::Construct", .address = 0x825558A8, .table = 0x82264218, .bytes = 2700, .base = &Fighter::Construct,
     .members = {{{KindMemberRow::kTimer, 1884, kSequenceTimerVariantA}, {KindMemberRow::kTimer, 2020, kSequenceTimerVariantA},
                  {KindMemberRow::kTimer, 2156, kSequenceTimerVariantB}, {KindMemberRow::kTimer, 2292, kSequenceTimerVariantB},
                  {KindMemberRow::kTimer, 2428, kSequenceTimerVariantB}, {KindMemberRow::kTimer, 2564, kSequenceTimerVariantA}}}},
});
inline constexpr auto kKind29Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind29::Initialise", .address = 0x825548A0, .record = 0x820161A0, .data = 0x82271378},
});
// clang-format on

// 2,700 bytes.
struct FighterKind29 {
  static constexpr size_t kTimers = 6;

  Fighter base;
  SequenceTimer timers[kTimers];  // +1884 + 136 i

  static constexpr GuestAddr kVTable = kKind29Constructors[0].table;

  // The class's own slots.
  static constexpr uint32_t kSlotTimer4Bit0 = 267;
  static constexpr uint32_t kSlotTimer4Bit1 = 268;
  static constexpr uint32_t kSlotTimer5 = 269;
  static constexpr uint32_t kSlotShardDone = kind_slot::kAttackEventB;  // 195: after each shard
  static constexpr uint8_t kFlagTimer4Bit0 = 0;
  static constexpr uint8_t kFlagTimer4Bit1 = 1;

  QF_STATIC_ROW_ROUTINE(Construct, KindConstruct, kKind29Constructors, 0);
  QF_STATIC_ROW_ROUTINE(Initialise, KindInit, kKind29Inits, 0);
  // Commands 35 to 39 and 43 to the class's slots (37 and 38 crossed), every other to
  // Fighter::DispatchCommand; a tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x825548C8;
  // The steps: 1 while the action goes on, 0 on the frame it hands over.
  QF_STATIC_ROUTINE(0x82554968, uint32_t, StepSlideOnStep2, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82554A38, uint32_t, StepDash, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82554CC0, uint32_t, StepHitSoundAtStep2, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82554D90, uint32_t, StepBounce, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82554B30, uint32_t, StepShardSpray, GuestAddr fighter);
  // Timer 4's two moves, each once until its flag of +1860 is cleared: 1 when one started.
  QF_STATIC_ROUTINE(0x82555C28, uint32_t, TryStartFlaggedSpecialMove, GuestAddr fighter);
  // Timer 5's move with the facing the timer stored: 1 when consumed.
  QF_STATIC_ROUTINE(0x82555D60, uint32_t, TryStartTimer5Move, GuestAddr fighter);
};
static_assert(offsetof(FighterKind29, timers) == 1884);
static_assert(sizeof(FighterKind29) == 2700);
static_assert(kFighterKindClasses[29].bytes == sizeof(FighterKind29) &&
              kFighterKindClasses[29].constructor == FighterKind29::ConstructAddress);

// clang-format off
inline constexpr auto kKind29Commands = std::to_array<CommandRoute>({
    {35, 257}, {36, 258}, {37, 260}, {38, 259}, {39, 261}, {43, 262},
});
inline constexpr auto kKind29Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind29::StartAction161", .layer_base = 16, .hooks = KindStartRow::kBeforeAndAfter, .clear = true, .action = 161, .command = 36, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0, .address = 0x825551C0},
    {.name = "FighterKind29::StartAction217", .layer_base = 16, .hooks = KindStartRow::kBeforeStart, .clear = true, .action = 217, .command = 2, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0, .address = 0x825553C8},
});
inline constexpr std::array<WindowRow, 1> kKind29Timer4{{
    {.gate = 4, .member = offsetof(FighterKind29, timers) + 4 * sizeof(SequenceTimer), .start_bit1 = FighterKind29::kSlotTimer4Bit1, .start_bit0 = FighterKind29::kSlotTimer4Bit0, .start_none = WindowRow::kNoStart, .restore_facing = false,
     .flag_bit1 = FighterKind29::kFlagTimer4Bit1, .flag_bit0 = FighterKind29::kFlagTimer4Bit0, .fail_unstarted = true},
}};
inline constexpr std::array<WindowRow, 1> kKind29Timer5{{
    {.gate = 5, .member = offsetof(FighterKind29, timers) + 5 * sizeof(SequenceTimer), .start_bit1 = FighterKind29::kSlotTimer5, .start_bit0 = FighterKind29::kSlotTimer5, .start_none = FighterKind29::kSlotTimer5, .restore_facing = true},
}};
// clang-format on
static_assert(kKind29Commands.size() == 6 && kKind29Commands[2].slot == 260 &&
              kKind29Commands[3].slot == 259);

inline constexpr rex::SlotRow kFighterKind29Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind29::InitialiseAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind29::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind29Class{
    .name = "FighterKind29", .image = FighterKind29::kVTable, .rows = kFighterKind29Slots};

// 80 bytes: the base controller; the controller factory builds it for controller kind 42.
struct ControllerKind42 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x822641E4;

  // FighterController's construction, then the class's table. Answers the controller. (Not built
  // yet: the stage controllers of type 13 reach it here.)
  QF_STATIC_FORWARDER(0x82555868, GuestAddr, Construct, GuestAddr controller);

  // The gauge tests' ratio floats (image data): request 100's and request 300's.
  static constexpr GuestAddr kRatio100 = 0x822641DC;
  static constexpr GuestAddr kRatio300 = 0x822641E0;

  // The move choice from the distances to the target: input words, or requests 100, 101, 103
  // and 300. B differs from A in four writes.
  QF_STATIC_ROUTINE(0x82555DF8, void, ChooseMoveA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x825562A0, void, ChooseMoveB, GuestAddr controller);
};
static_assert(sizeof(ControllerKind42) == 80);

}  // namespace qf
