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
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

// clang-format off
inline constexpr auto kKind29Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind29::Construct", .address = 0x825558A8, .table = 0x82264218, .bytes = 2700, .base = &Fighter::Construct,
     .members = {{{KindMemberRow::kTimer, 1884, SequenceTimerVariantA::kVTable}, {KindMemberRow::kTimer, 2020, SequenceTimerVariantA::kVTable},
                  {KindMemberRow::kTimer, 2156, SequenceTimerVariantB::kVTable}, {KindMemberRow::kTimer, 2292, SequenceTimerVariantB::kVTable},
                  {KindMemberRow::kTimer, 2428, SequenceTimerVariantB::kVTable}, {KindMemberRow::kTimer, 2564, SequenceTimerVariantA::kVTable}}}},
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

  static constexpr GuestAddr kVTable =
      RowNamed(kKind29Constructors, "FighterKind29::Construct").table;

  // The class's own slots.
  static constexpr uint32_t kSlotTimer4Bit0 = 267;
  static constexpr uint32_t kSlotTimer4Bit1 = 268;
  static constexpr uint32_t kSlotTimer5 = 269;
  static constexpr uint32_t kSlotShardDone = kind_slot::kAttackEventB;  // 195: after each shard
  static constexpr uint8_t kFlagTimer4Bit0 = 0;
  static constexpr uint8_t kFlagTimer4Bit1 = 1;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind29Constructors, "FighterKind29::Construct");
  QF_STATIC_NAMED_ROW(Initialise, KindInit, kKind29Inits, "FighterKind29::Initialise");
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
  // The blast: on the entries of steps 3 and 5 an EffectB22 36.0 ahead of and above the fighter
  // (at scale 1.0); the end by gauge B's sign. 1 while the action goes on.
  QF_STATIC_ROUTINE(0x82554F78, uint32_t, UpdateBlast, GuestAddr fighter);
  // Slot 120: the base's restarts, then events 100 to 103, 200, 201 and 300 arm their timers.
  QF_STATIC_ROUTINE(0x825556D8, void, OnSequenceEvent, GuestAddr fighter, int32_t event,
                    uint32_t argument);
  // Fighter::SetSequence4And5Mode8, then timer 5's kind byte.
  QF_STATIC_ROUTINE(0x825557D0, void, SetSequenceKinds, GuestAddr fighter);
  // Fighter::ResetLinkedControlState, then the six timers reset in order.
  QF_STATIC_ROUTINE(0x82555808, void, ResetControlAndSequences, GuestAddr fighter);
  // Control update, then one step of each timer with the inputs read anew.
  QF_STATIC_ROUTINE(0x82555930, void, StepSequenceMembers, GuestAddr fighter);
  // Timers 0 to 3, the first armed with its bit whose move is allowed: 1 when one started.
  QF_STATIC_ROUTINE(0x82555A20, uint32_t, CheckSpecialInputs, GuestAddr fighter);

  // The own slots of timers 0 to 3's moves.
  static constexpr uint32_t kSlotTimer0Move = 263;
  static constexpr uint32_t kSlotTimer1Move = 264;
  static constexpr uint32_t kSlotTimer2Move = 265;
  static constexpr uint32_t kSlotTimer3Move = 266;
  static constexpr uint8_t kTimer5Kind = 3;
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
    {.name = "FighterKind29::StartAction161",     .hooks = start::kBeforeAndAfter, .action = 161, .command = 36, .address = 0x825551C0},
    {.name = "FighterKind29::StartAction217",     .hooks = start::kBeforeStart, .action = 217, .command = 2, .address = 0x825553C8},
    {.name = "FighterKind29::StartAction163", .hooks = start::kBeforeAndAfter, .action = 163, .command = 35,
     .stores = {{{start::kVelX, Fixed16(3)}}}, .address = 0x82555120},
    {.name = "FighterKind29::TryStartAction219", .action = 219, .command = 38,
     .stores = {{{start::kActionTimer, 0}, {start::kActionParam, 0}}}, .cost = 32, .ratio = 0x822641DC, .address = 0x82555258},
    {.name = "FighterKind29::StartAction218",     .action = 218, .command = 37, .stores = {{{start::kActionParam, 0}}}, .address = 0x82555350},
    {.name = "FighterKind29::StartAction216",     .hooks = start::kBeforeStart, .action = 216, .command = 2, .address = 0x82555450},
    {.name = "FighterKind29::StartAction220Slow", .action = 220, .command = 39,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(4)}, {start::kActionParam, 0}}}, .address = 0x825554D8},
    {.name = "FighterKind29::StartAction220Fast", .action = 220, .command = 39,
     .stores = {{{start::kVelX, Fixed16(6)}, {start::kVelY, Fixed16(3)}, {start::kActionParam, 0}}}, .address = 0x82555558},
    {.name = "FighterKind29::TryStartAction222", .action = 222, .command = 43,
     .stores = {{{start::kActionParam, 0}}}, .cost = 64, .ratio = 0x822641E0, .address = 0x825555E0},
});
// The timers the sequence events arm: events 100 to 103 timers 0 to 3, 200 and 201 timer 4 with
// either bit, 300 timer 5.
inline constexpr auto kKind29Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kTimer, .offset = 1884, .mask = 512},
    {.code = 101, .member = ArmingRow::kTimer, .offset = 2020, .mask = 256},
    {.code = 102, .member = ArmingRow::kTimer, .offset = 2156, .mask = 512},
    {.code = 103, .member = ArmingRow::kTimer, .offset = 2292, .mask = 256},
    {.code = 200, .member = ArmingRow::kTimer, .offset = 2428, .mask = 256},
    {.code = 201, .member = ArmingRow::kTimer, .offset = 2428, .mask = 512},
    {.code = 300, .member = ArmingRow::kTimer, .offset = 2564, .mask = 1024},
});
// Moves 1, 0, 3 and 2 from timers 0 to 3, each only with its bit value; timers 0 and 1 give back
// the facing they stored.
inline constexpr auto kKind29Specials = std::to_array<WindowRow>({
    {.gate = 1, .member = 1884, .startBit1 = FighterKind29::kSlotTimer0Move,                                              .restoreFacing = true, .needs = 2},
    {.gate = 0, .member = 2020, .startBit1 = FighterKind29::kSlotTimer1Move, .startBit0 = FighterKind29::kSlotTimer1Move, .restoreFacing = true, .needs = 1},
    {.gate = 3, .member = 2156, .startBit1 = FighterKind29::kSlotTimer2Move,                                                                     .needs = 2},
    {.gate = 2, .member = 2292, .startBit1 = FighterKind29::kSlotTimer3Move, .startBit0 = FighterKind29::kSlotTimer3Move,                        .needs = 1},
});
inline constexpr std::array<WindowRow, 1> kKind29Timer4{{
    {.gate = 4, .member = offsetof(FighterKind29, timers) + 4 * sizeof(SequenceTimer), .startBit1 = FighterKind29::kSlotTimer4Bit1,
     .startBit0 = FighterKind29::kSlotTimer4Bit0, .flagBit1 = FighterKind29::kFlagTimer4Bit1, .flagBit0 = FighterKind29::kFlagTimer4Bit0,
     .failUnstarted = true},
}};
inline constexpr std::array<WindowRow, 1> kKind29Timer5{{
    {.gate = 5, .member = offsetof(FighterKind29, timers) + 5 * sizeof(SequenceTimer), .startBit1 = FighterKind29::kSlotTimer5,
     .startBit0 = FighterKind29::kSlotTimer5, .startNone = FighterKind29::kSlotTimer5, .restoreFacing = true},
}};
// clang-format on
static_assert(kKind29Commands.size() == 6 && kKind29Commands[2].slot == 260 &&
              kKind29Commands[3].slot == 259);

inline constexpr rex::SlotRow kFighterKind29Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind29::InitialiseAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind29::DispatchCommandAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind29::OnSequenceEventAddress),
};
inline constexpr rex::ClassTable kFighterKind29Class{
    .name = "FighterKind29", .image = FighterKind29::kVTable, .rows = kFighterKind29Slots};

// 80 bytes: the base controller, no members of its own. Stage code builds 84-byte controllers on
// it and keeps its own word at +80, which the constructor leaves alone.
struct ControllerKind42 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x822641E4;

  // FighterController's construction, then the class's table. Answers the controller.
  QF_STATIC_ROUTINE(0x82555868, GuestAddr, Construct, GuestAddr controller);

  // The gauge tests' ratio floats (image data): request 100's and request 300's.
  static constexpr GuestAddr kRatio100 = 0x822641DC;
  static constexpr GuestAddr kRatio300 = 0x822641E0;

  // The move choice from the distances to the target: input words, or requests 100, 101, 103
  // and 300. B differs from A in four writes.
  QF_STATIC_ROUTINE(0x82555DF8, void, ChooseMoveA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x825562A0, void, ChooseMoveB, GuestAddr controller);
};
static_assert(sizeof(ControllerKind42) == 80);
static_assert(ControllerKindRowOf(42).bytes == sizeof(ControllerKind42) &&
              ControllerKindRowOf(42).constructor == ControllerKind42::ConstructAddress);
// No table gives the decision routines' slots (chosen): the base's view-target step walks toward
// an opponent in view, then ChooseMoveA (slot 6) and the reaction button (slot 5) act against the
// nearest; ChooseMoveB answers at its own address only.
inline constexpr rex::ClassTable kControllerKind42Class{
    .name = "ControllerKind42",
    .image = ControllerKind42::kVTable,
    .rows = kApproachThinkSlotsAt<ControllerKind42::ChooseMoveAAddress>};

}  // namespace qf
