// FighterKind51, the class of fighter kind 51: an empty handle and five sequence members after the
// Fighter base (timers A, C and E, the chord record B and the press record D), their reset, the
// move request that arms them, the special-move check that consumes them, five action starts,
// the directional move and three action steps (the hover, the leap with its orbiting attack, the
// dash). Its computer player is ControllerKind41. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// 2,444 bytes.
struct FighterKind51 {
  Fighter base;
  Handle handle;             // +1884: built empty
  SequenceTimer timerA;      // +1892: variant A; codes 100 and 101
  ChordRecord recordB;       // +2028: InitTripleCallbackRecord with 256, 512 and 0; code 102
  SequenceTimer timerC;      // +2104: variant D; code 103
  MultiPressRecord recordD;  // +2240: SequenceInit with 256 and 4; code 104
  SequenceTimer timerE;      // +2308: variant B; codes 105 and 106

  static constexpr GuestAddr kVTable = 0x8227F590;

  // The class's own slots.
  static constexpr uint32_t kSlotDirectionalMove = 96;
  static constexpr uint32_t kSlotDashEnd = 98;  // the dash's end under the rule option
  static constexpr uint32_t kSlotMoveA0 = 265;
  static constexpr uint32_t kSlotMoveA1 = 266;
  static constexpr uint32_t kSlotMoveB = 267;
  static constexpr uint32_t kSlotMoveC = 268;
  static constexpr uint32_t kSlotMoveD = 270;
  static constexpr uint32_t kSlotMoveE0 = 271;
  static constexpr uint32_t kSlotMoveE1 = 272;
  static constexpr uint32_t kSlotRequest500 = 273;
  // The flag bit of +1860 that marks the directional move used.
  static constexpr uint8_t kDirectionalFlag = 5;
  static constexpr uint32_t kDirectionalGate = 5;

  // The cleared block, the Fighter base, the class's table word and the six members. Entered in
  // the function table together with the kind's initialisation method.
  static GuestAddr Construct(Guest g, GuestAddr fighter);
  static constexpr GuestAddr ConstructAddress = 0x82559CE0;
  // Fighter::ResetLinkedControlState, then A, B, C, D and E back to their first state.
  QF_STATIC_ROUTINE(0x82558D58, void, ResetMembers, GuestAddr fighter);
  // Slot 120: the base's restarts, then codes 100 to 106 arm or prime a member and 500 asks slot
  // 273 with (fighter, code, value).
  QF_STATIC_ROUTINE(0x825593D8, void, RequestMove, GuestAddr fighter, int32_t code, uint32_t value);
  // The members A, B, C, D, E in turn: the first armed one whose group is ready starts its move
  // and is consumed. 1 when one was.
  QF_STATIC_ROUTINE(0x82559738, uint32_t, TryStartSpecialMove, GuestAddr fighter);
  // Move 226: the tick counter cleared and sound 886, then under the rule option the common start
  // 0, else the row.
  QF_STATIC_ROUTINE(0x82559318, uint32_t, StartMove226, GuestAddr fighter);
  // The double tap of sequence members 2 and 3 (facing 0, then 1) starts slot 96 once until the
  // flag is cleared; else Fighter::ChooseAirActionFromInput.
  QF_STATIC_ROUTINE(0x825595E0, uint32_t, TryStartDirectionalMove, GuestAddr fighter);
  // The steps: 1 while the action goes on, 0 on the frame it hands over.
  QF_STATIC_ROUTINE(0x825580F8, uint32_t, StepHover, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82558540, uint32_t, StepLeapWithOrbit, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82558DF0, uint32_t, StepDash, GuestAddr fighter);
};
static_assert(offsetof(FighterKind51, handle) == 1884);
static_assert(offsetof(FighterKind51, timerA) == 1892);
static_assert(offsetof(FighterKind51, recordB) == 2028);
static_assert(offsetof(FighterKind51, timerC) == 2104);
static_assert(offsetof(FighterKind51, recordD) == 2240);
static_assert(offsetof(FighterKind51, timerE) == 2308);
static_assert(sizeof(FighterKind51) == 2444);
static_assert(kFighterKindClasses[51].bytes == sizeof(FighterKind51) &&
              kFighterKindClasses[51].constructor == FighterKind51::ConstructAddress);

// clang-format off
// The move request's members by code.
inline constexpr auto kKind51Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind51, timerA), .mask = 256, .ruled_offset = 0},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind51, timerA), .mask = 512, .ruled_offset = 0},
    {.code = 102, .member = ArmingRow::kChordRecord, .offset = offsetof(FighterKind51, recordB), .mask = 0, .ruled_offset = 0},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind51, timerC), .mask = 512, .ruled_offset = 0},
    {.code = 104, .member = ArmingRow::kPressRecord, .offset = offsetof(FighterKind51, recordD), .mask = 0, .ruled_offset = 0},
    {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind51, timerE), .mask = 256, .ruled_offset = 0},
    {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind51, timerE), .mask = 512, .ruled_offset = 0},
});
// The special-move check, member by member: A (group 0, facing restored), B (1), C (3, bit 1
// needed), D (4), E (2).
inline constexpr auto kKind51Windows = std::to_array<WindowRow>({
    {.gate = 0, .member = offsetof(FighterKind51, timerA), .start_bit1 = FighterKind51::kSlotMoveA1, .start_bit0 = FighterKind51::kSlotMoveA0, .start_none = WindowRow::kNoStart, .restore_facing = true},
    {.gate = 1, .member = offsetof(FighterKind51, recordB), .start_bit1 = WindowRow::kNoStart, .start_bit0 = WindowRow::kNoStart, .start_none = FighterKind51::kSlotMoveB, .restore_facing = false, .record = WindowRow::kChordRecord},
    {.gate = 3, .member = offsetof(FighterKind51, timerC), .start_bit1 = FighterKind51::kSlotMoveC, .start_bit0 = WindowRow::kNoStart, .start_none = WindowRow::kNoStart, .restore_facing = false, .needs = 2},
    {.gate = 4, .member = offsetof(FighterKind51, recordD), .start_bit1 = WindowRow::kNoStart, .start_bit0 = WindowRow::kNoStart, .start_none = FighterKind51::kSlotMoveD, .restore_facing = false, .record = WindowRow::kPressRecord},
    {.gate = 2, .member = offsetof(FighterKind51, timerE), .start_bit1 = FighterKind51::kSlotMoveE1, .start_bit0 = FighterKind51::kSlotMoveE0, .start_none = WindowRow::kNoStart, .restore_facing = false},
});
// The four plain starts at their own addresses.
inline constexpr auto kKind51Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind51::StartMove216", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 216, .command = 38, .stores = {{{KindStartRow::kActionTimer, 0}, {KindStartRow::kVelY, -0x60000}, {KindStartRow::kAccY, 0x4000}, {KindStartRow::kAccZ, 0x180}, {}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0, .address = 0x82558BC8},
    {.name = "FighterKind51::StartMove219", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 219, .command = 39, .stores = {{{KindStartRow::kVelX, 0x80000}, {KindStartRow::kAccZ, 17}, {KindStartRow::kActionParam, 0}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0, .address = 0x825588C8},
    {.name = "FighterKind51::StartMove224", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 224, .command = 42, .stores = {{{KindStartRow::kVelX, 0}, {KindStartRow::kVelY, -0x80000}, {KindStartRow::kAccY, 0x3000}, {KindStartRow::kActionParam, 0}, {}}}, .sound = 885, .cost = 0, .ratio = 0, .address = 0x82558A18},
    {.name = "FighterKind51::StartMove225", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 225, .command = 43, .stores = {{{KindStartRow::kVelX, 0x40000}, {KindStartRow::kVelY, 0x80000}, {KindStartRow::kActionParam, 0}, {}, {}}}, .sound = 845, .cost = 0, .ratio = 0, .address = 0x82558AB0},
});
// Move 226's own start, after its counter and sound (FighterKind51::StartMove226).
inline constexpr KindStartRow kKind51Start226{
    .name = "FighterKind51::StartMove226", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 226, .command = 36, .stores = {{{KindStartRow::kActionParam, 0}, {KindStartRow::kVelX, 0x60000}, {}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0};
// clang-format on
static_assert(kKind51Arming.size() == 7 && kKind51Windows.size() == 5 && kKind51Starts.size() == 4);
// The leap's orbit radius is its start's +44.
inline constexpr int32_t kKind51OrbitRadius = kKind51Starts[0].stores[3].value;
static_assert(kKind51OrbitRadius == 0x180);

}  // namespace qf
