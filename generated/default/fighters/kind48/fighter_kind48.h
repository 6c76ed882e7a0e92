// FighterKind48, the class of fighter kind 48: timers A and B, a chord record and timers C and D
// after the Fighter base; its command dispatch and action starts, the per-frame routine with the
// slow refill of gauge A, the input trigger of its special, the set-up of its members' kind
// bytes, the dash start, the two triggers that fire its armed members, and the jump, leap and warp
// action routines. Its computer player is ControllerKind38. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

// 2,504 bytes.
struct FighterKind48 {
  Fighter base;
  SequenceTimer timerA;  // +1884: variant A
  SequenceTimer timerB;  // +2020: variant C
  ChordRecord record;    // +2156: InitTripleCallbackRecord with 256, 512 and 0
  SequenceTimer timerC;  // +2232: variant D; kind byte 2 after the set-up
  SequenceTimer timerD;  // +2368: variant F; kind byte 3 after the set-up

  static constexpr GuestAddr kVTable = 0x8229C0E0;
  static constexpr uint8_t kTimerCKind = 2;
  static constexpr uint8_t kTimerDKind = 3;

  // The class's own slots: the special the input trigger and the jump's top hand over to, and
  // the moves of the armed members.
  static constexpr uint32_t kSlotSpecial = 264;
  static constexpr uint32_t kSlotMove0Bit0 = 265;
  static constexpr uint32_t kSlotMove0Bit1 = 266;
  static constexpr uint32_t kSlotMove1Bit0 = 267;
  static constexpr uint32_t kSlotMove1Bit1 = 268;
  static constexpr uint32_t kSlotMove2 = 269;
  static constexpr uint32_t kSlotMove3Bit0 = 270;
  static constexpr uint32_t kSlotMove3Bit1 = 271;
  static constexpr uint32_t kSlotMove3Bit2 = 272;
  static constexpr uint32_t kSlotMove5 = 273;
  // The gate (slot 231) of the input trigger and of the jump's hand-over.
  static constexpr uint32_t kSpecialGate = 4;

  // Commands 35 to 41 to the class's slots (38 and 39 crossed), every other to
  // Fighter::DispatchCommand; a tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x8255E688;
  // The dispatch (slot 256) until it answers, then gauge A one up every 64 ticks below its
  // maximum and the trail effect on even ticks, both while gauge A is not negative.
  QF_STATIC_ROUTINE(0x8255E5C8, void, RunFrame, GuestAddr fighter);
  // The special (slot 264) while its gate is open, bit 0x02 of the input word and 0x100 of the
  // second are set: 1 when it started.
  QF_STATIC_ROUTINE(0x8255F4F0, uint32_t, CheckInputTrigger, GuestAddr fighter);
  // Fighter::SetSequence4And5Mode8, then the kind bytes of timers C and D.
  QF_STATIC_ROUTINE(0x8255F450, void, SetSequenceKinds, GuestAddr fighter);
  // The forward dash of command 37: its speeds, two sounds, the action tick counter cleared.
  QF_STATIC_ROUTINE(0x8255FAC8, uint32_t, StartCommand37, GuestAddr fighter);
  // Moves 1, 0, 2 and 3 from their armed members, the first that fires: 1.
  QF_STATIC_ROUTINE(0x8255FDB8, uint32_t, TriggerMovesFromTimers, GuestAddr fighter);
  // Move 5 from timer D: 1 when it fired.
  QF_STATIC_ROUTINE(0x82560020, uint32_t, TriggerMove5FromTimer, GuestAddr fighter);
  // The action routines: 1 while the action goes on, 0 on the tick it hands over.
  QF_STATIC_ROUTINE(0x8255E810, uint32_t, UpdateJumpAction, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8255E9B0, uint32_t, UpdateLeapAction, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8255EB38, uint32_t, UpdateWarpAction, GuestAddr fighter);

  // The kind's record (+168) and second record (+992): image data.
  static constexpr GuestAddr kKindRecord = 0x82015CC0;
  static constexpr GuestAddr kSecondRecord = 0x822ACC78;
  static constexpr int32_t kScale = 256;  // 1.0
  // The ratio float of the powered move under the rule option (image data).
  static constexpr GuestAddr kPoweredRatio = 0x8229C0A4;
  // The powered move's second colour (image data); its first is the scaled sprites' glow level
  // and its third the image's 0.0.
  static constexpr GuestAddr kColourB = 0x8229C528;

  // The cleared block, the Fighter base, the class's table word and the five members. Entered in
  // the function table together with the kind's initialisation method.
  QF_STATIC_ROUTINE(0x8255F5D8, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the second record and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x8255E5A0, void, Initialise, GuestAddr fighter);
  // Fighter::ResetLinkedControlState, then A, B, the chord record, C and D back to their first
  // state.
  QF_STATIC_ROUTINE(0x8255F498, void, ResetMembers, GuestAddr fighter);
  // The jump's arc once the sequence reaches step 3, until the floor (slot 64): 1 while in the air.
  QF_STATIC_ROUTINE(0x8255E730, uint32_t, StepJumpArc, GuestAddr fighter);
  // The special (slot 264) while group 4 is ready, else Fighter::StartAction178.
  QF_STATIC_ROUTINE(0x8255EDF8, uint32_t, BranchOnGroup4, GuestAddr fighter);
  // Fighter::UpdateTimersOrLinked, then the five members stepped with the input word.
  QF_STATIC_ROUTINE(0x8255FCE8, void, UpdateFrame, GuestAddr fighter);
  // Slot 120: the base's restarts, then codes 100 to 107 and 300 arm a member (104 primes the
  // chord record) with `value` as the window's value byte.
  QF_STATIC_ROUTINE(0x8255FB90, void, RequestMove, GuestAddr fighter, int32_t code, uint32_t value);
  // The fighter shrinks and vanishes amid effects; at the sequence's end it is finished. Always 1.
  QF_STATIC_ROUTINE(0x8255F680, uint32_t, StepVanish, GuestAddr fighter);
  // The jump arc from the first frame, with the follow-up (slot 63) on the buttons 0x1300 from
  // the action's fifth frame on: 1 while in the air.
  QF_STATIC_ROUTINE(0x8255F9B0, uint32_t, StepJumpArcWithFollowUp, GuestAddr fighter);
  // The powered move: wind-up, charging, release of the attack object and recovery on the action
  // latch, with the glow renewed at sequence steps 2 and 3.
  QF_STATIC_ROUTINE(0x825600B8, uint32_t, StepPoweredMove, GuestAddr fighter);
};
static_assert(offsetof(FighterKind48, timerA) == 1884);
static_assert(offsetof(FighterKind48, timerB) == 2020);
static_assert(offsetof(FighterKind48, record) == 2156);
static_assert(offsetof(FighterKind48, timerC) == 2232);
static_assert(offsetof(FighterKind48, timerD) == 2368);
static_assert(sizeof(FighterKind48) == 2504);
static_assert(kFighterKindClasses[48].bytes == sizeof(FighterKind48));

// clang-format off
inline constexpr auto kKind48Commands = std::to_array<CommandRoute>({
    {35, 257}, {36, 258}, {37, 259}, {38, 261}, {39, 260}, {40, 262}, {41, 263},
});
static_assert(kKind48Commands.size() == 7 && kKind48Commands[3].slot == 261 &&
              kKind48Commands[4].slot == 260);

inline constexpr int32_t kKind48WarpReach = rex::ppc::Fixed16(128);
inline constexpr auto kKind48Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind48::StartCommand35", .hooks = start::kBeforeAndAfter, .action = 163, .command = 35, .address = 0x8255EC88},
    {.name = "FighterKind48::StartCommand36", .hooks = start::kBeforeAndAfter, .action = 161, .command = 36,
     .stores = {{{start::kVelX, Fixed16(2.5)}, {start::kVelY, Fixed16(-2)}, {start::kAccY, Fixed16(0.078125)}}},
     .address = 0x8255ED20, .ruledStore = {start::kAccY, 0x1A00}},
    {.name = "FighterKind48::StartCommand38", .hooks = start::kBeforeStart, .action = 217, .command = 38,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kVelY, Fixed16(-8)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.21875)}}},
     .address = 0x8255F058},
    {.name = "FighterKind48::StartCommand2",  .hooks = start::kBeforeStart,    .action = 224, .command = 2,  .address = 0x8255F100},
    {.name = "FighterKind48::StartCommand40Left", .action = 220, .command = 40,
     .stores = {{{start::kActionParam, 0}, {start::kVelXAtViewCentre, -kKind48WarpReach}, {start::kVelYAtY, 0}, {start::kVelZAtZ, 0}}}, .address = 0x8255F188},
    {.name = "FighterKind48::StartCommand40Right", .action = 220, .command = 40,
     .stores = {{{start::kActionParam, 0}, {start::kVelXAtViewCentre, kKind48WarpReach}, {start::kVelYAtY, 0}, {start::kVelZAtZ, 0}}}, .address = 0x8255F2C0},
});
// The dash of command 37, run by StartCommand37 before it clears the action tick counter.
inline constexpr KindStartRow kKind48Dash{
    .name = "FighterKind48::StartCommand37", .hooks = start::kAfterOnly, .action = 219, .command = 37,
    .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(0.5)}, {start::kActionParam, 0}}}, .sound = 788, .sound2 = 687};
inline constexpr auto kKind48Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind48::GetKindValueB", .address = 0x8255F678, .value = -48},
});

// Moves 1, 0, 2 and 3: bit value 2 before bit value 1 (and member 3's bit value 4 after both); an
// armed member is consumed whether or not its bits name a move.
inline constexpr auto kKind48TimerMoves = std::to_array<WindowRow>({
    {.gate = 1, .member = offsetof(FighterKind48, timerB), .startBit1 = FighterKind48::kSlotMove1Bit1, .startBit0 = FighterKind48::kSlotMove1Bit0,
     .restoreFacing = true},
    {.gate = 0, .member = offsetof(FighterKind48, timerA), .startBit1 = FighterKind48::kSlotMove0Bit1, .startBit0 = FighterKind48::kSlotMove0Bit0,
     .restoreFacing = true},
    {.gate = 2, .member = offsetof(FighterKind48, record), .startNone = FighterKind48::kSlotMove2, .record = WindowRow::kChordRecord},
    {.gate = 3, .member = offsetof(FighterKind48, timerC), .startBit1 = FighterKind48::kSlotMove3Bit1, .startBit0 = FighterKind48::kSlotMove3Bit0,
     .startBit2 = FighterKind48::kSlotMove3Bit2},
});
inline constexpr auto kKind48TimerMove5 = std::to_array<WindowRow>({
    {.gate = 5, .member = offsetof(FighterKind48, timerD), .startBit1 = FighterKind48::kSlotMove5, .startBit0 = FighterKind48::kSlotMove5,
     .startNone = FighterKind48::kSlotMove5, .restoreFacing = true, .startBit2 = FighterKind48::kSlotMove5},
});
// clang-format on

// The starts of the leaps, the hop, the move to the view centre and the powered move at their own
// addresses.
// clang-format off
inline constexpr auto kKind48ActionStarts = std::to_array<KindStartRow>({
    {.name = "FighterKind48::StartLeapLong", .action = 218, .command = 39,
     .stores = {{{start::kVelX, Fixed16(10)}, {start::kVelY, Fixed16(-5)}, {start::kAccX, Fixed16(-0.125)}, {start::kAccY, Fixed16(0.25)},
                 {start::kActionParam, 0}}},
     .sound = 778, .address = 0x8255EE70},
    {.name = "FighterKind48::StartLeapHigh", .action = 218, .command = 39,
     .stores = {{{start::kVelX, Fixed16(6)}, {start::kVelY, Fixed16(-8)}, {start::kAccX, Fixed16(-0.125)}, {start::kAccY, Fixed16(0.21875)},
                 {start::kActionParam, 0}}},
     .sound = 778, .address = 0x8255EF10},
    {.name = "FighterKind48::StartHop", .hooks = start::kBeforeStart, .action = 216, .command = 38,
     .stores = {{{start::kVelX, Fixed16(5)}, {start::kVelY, Fixed16(-5)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.25)}}},
     .address = 0x8255EFB0},
    {.name = "FighterKind48::StartMoveToViewCentre", .action = 220, .command = 40,
     .stores = {{{start::kActionParam, 0}, {start::kVelXAtViewCentre, 0}, {start::kVelYAtY, 0}, {start::kVelZAtZ, 0}}}, .address = 0x8255F228},
    {.name = "FighterKind48::StartPoweredMove", .action = 225, .command = 41,
     .stores = {{{start::kAccZ, Fixed16(128)}}}, .cost = 64, .ratio = FighterKind48::kPoweredRatio, .address = 0x8255F360, .keepActionFlag = true},
});
// clang-format on
static_assert(kKind48ActionStarts.size() == 5 &&
              RowNamed(kKind48ActionStarts, "FighterKind48::StartHop").action == 216 &&
              RowNamed(kKind48ActionStarts, "FighterKind48::StartPoweredMove").cost == 64);
// The powered move's start power, 128.0.
inline constexpr int32_t kKind48StartPower =
    RowNamed(kKind48ActionStarts, "FighterKind48::StartPoweredMove").stores[0].value;

// The move request's members by code: 104 primes the chord record.
// clang-format off
inline constexpr auto kKind48Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind48, timerA), .mask = 256},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind48, timerA), .mask = 512},
    {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind48, timerB), .mask = 256},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind48, timerB), .mask = 512},
    {.code = 104, .member = ArmingRow::kChordRecord, .offset = offsetof(FighterKind48, record), .mask = 0},
    {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind48, timerC), .mask = 256},
    {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind48, timerC), .mask = 512},
    {.code = 107, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind48, timerC), .mask = 4096},
    {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind48, timerD), .mask = 1024},
});
// clang-format on
static_assert(kKind48Arming.size() == 9);

// The image table's slots whose numbers are known: the set-up after the factory (16, chosen as
// kind 1's), the move request (120) and the dispatch (256).
inline constexpr rex::SlotRow kFighterKind48Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind48::InitialiseAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind48::RequestMoveAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind48::DispatchCommandAddress),
};
static_assert(DistinctSlots(kFighterKind48Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind48Class{
    .name = "FighterKind48", .image = FighterKind48::kVTable, .rows = kFighterKind48Slots};

// 80 bytes: the base controller, no members of its own.
struct ControllerKind38 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x8229C0A8;

  // FighterController's construction, then the class's table; nothing written past the base, so
  // that larger blocks built on it keep their own words. Answers the controller.
  QF_STATIC_ROUTINE(0x8255F598, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the target: the input words, or a special move
  // through slot 120. B is A with other words in five presses and one more band in the air.
  // Nothing without both fighters, when the difficulty roll fails or beyond 16.0 in depth.
  QF_STATIC_ROUTINE(0x825608F0, void, ChooseMoveA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82560ED8, void, ChooseMoveB, GuestAddr controller);
};
static_assert(sizeof(ControllerKind38) == 80);
// Its table in the image (its destructor is the base controller's, as the class adds nothing to
// it). The per-frame think is the base's: its common step runs A (slot 6), then B (slot 5),
// against the nearest opponent (chosen: no table of the image gives these slots).
inline constexpr rex::ClassTable kControllerKind38Class{
    .name = "ControllerKind38",
    .image = ControllerKind38::kVTable,
    .rows = kNearestStepSlots<ControllerKind38::ChooseMoveAAddress,
                              ControllerKind38::ChooseMoveBAddress>};
static_assert(ControllerKindRowOf(38).bytes == sizeof(ControllerKind38) &&
              ControllerKindRowOf(38).constructor == ControllerKind38::ConstructAddress);

}  // namespace qf
