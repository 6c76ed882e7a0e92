// FighterKind51, the class of fighter kind 51: an empty handle and five sequence members after the
// Fighter base (timers A, C and E, the chord record B and the press record D), their reset, the
// move request that arms them, the special-move check that consumes them, five action starts,
// the directional move and three action steps (the hover, the leap with its orbiting attack, the
// dash), its set-up and command dispatch, the further starts, the special check, the twin strike,
// the circling, straight, steered and diving moves and the hand-over to a kind-47 fighter. Its
// computer player is ControllerKind41. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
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
  QF_STATIC_ROUTINE(0x82559CE0, GuestAddr, Construct, GuestAddr fighter);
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

  // The kind's record (+168) and second record (+992): image data.
  static constexpr GuestAddr kKindRecord = 0x82015F60;
  static constexpr GuestAddr kSecondRecord = 0x8228D098;
  static constexpr int32_t kScale = 256;  // 1.0
  // The command handlers of commands 35 to 43 (36 is the common dispatch's command-29 handler).
  static constexpr uint32_t kSlotCommand35 = 264;
  static constexpr uint32_t kSlotCommand36 = 35;
  static constexpr uint32_t kSlotCommand37 = 257;
  static constexpr uint32_t kSlotCommand38 = 263;
  static constexpr uint32_t kSlotCommand39 = 258;
  static constexpr uint32_t kSlotCommand40 = 259;  // UpdateCircleAction
  static constexpr uint32_t kSlotCommand41 = 262;
  static constexpr uint32_t kSlotCommand42 = 260;
  static constexpr uint32_t kSlotCommand43 = 261;
  // The steered air action's follow-up on the buttons.
  static constexpr uint32_t kSlotAirFollowUp = 269;

  // The kind record, the second record and scale 1.0, then InitFighterBase. Its constructor enters
  // the function table with it.
  QF_STATIC_ROUTINE(0x82557D18, void, Init, GuestAddr fighter);
  // Commands 35 to 43 to the class's handlers, every other to Fighter::DispatchCommand; a tail
  // call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82557D40;
  // The circling action's start: the row, then the circle's centre, step and start angle by
  // facing, and sound 844. The other starts at their own addresses are rows of
  // kKind51CommandStarts.
  QF_STATIC_ROUTINE(0x82558950, uint32_t, StartCommand40, GuestAddr fighter);
  // -4.0 under the rule option, else -6.0 (16.16).
  QF_STATIC_ROUTINE(0x82558D08, int32_t, GetRiseSpeed, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82558D48, void, PlaySound886, GuestAddr fighter);
  // Fighter::UpdateTimersOrLinked, then the five members stepped with the input word.
  QF_STATIC_ROUTINE(0x82559510, void, StepSequenceMembers, GuestAddr fighter);
  // The first four members in order: a ready one whose special is not used yet starts it (once
  // until its flag of +1860 is cleared); a ready one is always consumed. 1 when one started.
  QF_STATIC_ROUTINE(0x825599C8, uint32_t, CheckSpecialInputs, GuestAddr fighter);
  // The action routines: 1 while the action goes on, 0 once it handed over.
  QF_STATIC_ROUTINE(0x82557E10, uint32_t, UpdateTwinStrikeAction, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82558298, uint32_t, UpdateCircleAction, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82558438, uint32_t, UpdateLineMoveAction, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82558FD8, uint32_t, UpdateSteeredAirAction, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82559180, uint32_t, UpdateDiveAction, GuestAddr fighter);
  // Steps 0 to 3 of the sequence rise, spark and burst; at its end a kind-47 fighter takes the
  // fighter's place (controller kind 36) and the fighter is finished. Answers 1.
  QF_STATIC_ROUTINE(0x82559DA8, uint32_t, UpdateHandOverToKind47, GuestAddr fighter);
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
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind51, timerA), .mask = 256},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind51, timerA), .mask = 512},
    {.code = 102, .member = ArmingRow::kChordRecord, .offset = offsetof(FighterKind51, recordB), .mask = 0},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind51, timerC), .mask = 512},
    {.code = 104, .member = ArmingRow::kPressRecord, .offset = offsetof(FighterKind51, recordD), .mask = 0},
    {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind51, timerE), .mask = 256},
    {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind51, timerE), .mask = 512},
});
// The special-move check, member by member: A (group 0, facing restored), B (1), C (3, bit 1
// needed), D (4), E (2).
inline constexpr auto kKind51Windows = std::to_array<WindowRow>({
    {.gate = 0, .member = offsetof(FighterKind51, timerA), .startBit1 = FighterKind51::kSlotMoveA1, .startBit0 = FighterKind51::kSlotMoveA0,
     .restoreFacing = true},
    {.gate = 1, .member = offsetof(FighterKind51, recordB), .startNone = FighterKind51::kSlotMoveB, .record = WindowRow::kChordRecord},
    {.gate = 3, .member = offsetof(FighterKind51, timerC),  .startBit1 = FighterKind51::kSlotMoveC, .needs = 2},
    {.gate = 4, .member = offsetof(FighterKind51, recordD), .startNone = FighterKind51::kSlotMoveD, .record = WindowRow::kPressRecord},
    {.gate = 2, .member = offsetof(FighterKind51, timerE),  .startBit1 = FighterKind51::kSlotMoveE1, .startBit0 = FighterKind51::kSlotMoveE0},
});
// The four plain starts at their own addresses.
inline constexpr auto kKind51Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind51::StartMove216", .action = 216, .command = 38,
     .stores = {{{start::kActionTimer, 0}, {start::kVelY, Fixed16(-6)}, {start::kAccY, Fixed16(0.25)}, {start::kAccZ, 0x180}}}, .address = 0x82558BC8},
    {.name = "FighterKind51::StartMove219", .action = 219, .command = 39,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kAccZ, 17}, {start::kActionParam, 0}}}, .address = 0x825588C8},
    {.name = "FighterKind51::StartMove224", .action = 224, .command = 42,
     .stores = {{{start::kVelX, 0}, {start::kVelY, Fixed16(-8)}, {start::kAccY, Fixed16(0.1875)}, {start::kActionParam, 0}}},
     .sound = 885, .address = 0x82558A18},
    {.name = "FighterKind51::StartMove225", .action = 225, .command = 43,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(8)}, {start::kActionParam, 0}}}, .sound = 845, .address = 0x82558AB0},
});
// Move 226's own start, after its counter and sound (FighterKind51::StartMove226).
inline constexpr KindStartRow kKind51Start226{
    .name = "FighterKind51::StartMove226", .action = 226, .command = 36, .stores = {{{start::kActionParam, 0}, {start::kVelX, Fixed16(6)}}}};
// clang-format on
static_assert(kKind51Arming.size() == 7 && kKind51Windows.size() == 5 && kKind51Starts.size() == 4);
// clang-format off
// The starts of commands 37, 38, 39 and 41 at their own addresses, and the row that command 40's
// start runs before its circle.
inline constexpr auto kKind51CommandStarts = std::to_array<KindStartRow>({
    {.name = "FighterKind51::StartCommand37", .hooks = start::kAfterOnly, .action = 161, .command = 37,
     .stores = {{{start::kActionParam, 0}}}, .address = 0x825587B8},
    {.name = "FighterKind51::StartCommand38", .hooks = start::kBeforeStart, .action = 217, .command = 38,
     .stores = {{{start::kActionTimer, 0}, {start::kVelY, Fixed16(-10)}, {start::kAccY, Fixed16(0.21875)}, {start::kAccZ, 512}}}, .address = 0x82558C68},
    {.name = "FighterKind51::StartCommand39", .action = 218, .command = 39,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kAccZ, 9}, {start::kActionParam, 0}}}, .address = 0x82558840},
    {.name = "FighterKind51::StartCommand41", .action = 221, .command = 41,
     .stores = {{{start::kVelX, Fixed16(1)}, {start::kActionParam, 0}}}, .sound = 961, .address = 0x82558B40},
});
inline constexpr KindStartRow kKind51Start40{.name = "FighterKind51::StartCommand40", .action = 220, .command = 40, .stores = {{{start::kActionParam, 0}}}};
// The special check, member by member: the first (bit 1's special before bit 0's, the facing the
// window stored restored), the second, the third (bit 1 only) and the fourth; each special once
// while its flag is set, a ready member consumed whether or not its special starts.
inline constexpr auto kKind51SpecialChecks = std::to_array<WindowRow>({
    {.gate = 0, .member = offsetof(FighterKind51, timerA), .startBit1 = FighterKind51::kSlotMoveA1, .startBit0 = FighterKind51::kSlotMoveA0,
     .restoreFacing = true, .flagBit1 = 1, .flagBit0 = 0, .passUnstarted = true},
    {.gate = 1, .member = offsetof(FighterKind51, recordB), .startNone = FighterKind51::kSlotMoveB, .record = WindowRow::kChordRecord, .flagNone = 2,
     .passUnstarted = true},
    {.gate = 3, .member = offsetof(FighterKind51, timerC), .startBit1 = FighterKind51::kSlotMoveC, .flagBit1 = 3, .passUnstarted = true},
    {.gate = 4, .member = offsetof(FighterKind51, recordD), .startNone = FighterKind51::kSlotMoveD, .record = WindowRow::kPressRecord, .flagNone = 4,
     .passUnstarted = true},
});
// clang-format on
static_assert(kKind51CommandStarts.size() == 4 && kKind51SpecialChecks.size() == 4);
static_assert([] {
  // Every start opens at 16 and clears the motion words; 37, 39, 40 and 41 clear +172.
  for (const KindStartRow& r : kKind51CommandStarts) {
    if (r.layerBase != 16 || !r.clear || r.cost != 0) return false;
    bool param = false;
    for (const KindStartRow::Store& s : r.stores) param |= s.field == KindStartRow::kActionParam;
    if (param == (r.command == 38)) return false;
  }
  return true;
}());
// The leap's orbit radius is its start's +44.
inline constexpr int32_t kKind51OrbitRadius =
    RowNamed(kKind51Starts, "FighterKind51::StartMove216").stores[3].value;
static_assert(kKind51OrbitRadius == 0x180);

// The image table's slots whose numbers are known: the set-up after the factory (16, chosen as
// kind 1's), the move request (120), the dispatch (256) and command 40's circle.
inline constexpr rex::SlotRow kFighterKind51Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind51::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind51::RequestMoveAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind51::DispatchCommandAddress),
    QF_SLOT_ADDRESS(FighterKind51::kSlotCommand40, FighterKind51::UpdateCircleActionAddress),
};
static_assert(DistinctSlots(kFighterKind51Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind51Class{
    .name = "FighterKind51", .image = FighterKind51::kVTable, .rows = kFighterKind51Slots};

// The class of controller kind 41: 80 bytes, the base controller, no members of its own.
struct ControllerKind41 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x8227F55C;

  QF_STATIC_ROUTINE(0x82558DB0, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the target: the input words, or a special move
  // through slot 120. B is A with other words in four presses. Nothing without both fighters,
  // when the difficulty roll fails or beyond 16.0 in depth.
  QF_STATIC_ROUTINE(0x8255A1A0, void, DecideMoveA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8255A7E8, void, DecideMoveB, GuestAddr controller);
};
static_assert(offsetof(ControllerKind41, base) == 0);
static_assert(sizeof(ControllerKind41) == 80);
// No table gives the decision routines' slots (chosen): the base's view-target step walks toward
// an opponent in view, then DecideMoveA (slot 6) and the reaction button (slot 5) act against the
// nearest; DecideMoveB answers at its own address only.
inline constexpr rex::ClassTable kControllerKind41Class{
    .name = "ControllerKind41",
    .image = ControllerKind41::kVTable,
    .rows = kApproachThinkSlotsAt<ControllerKind41::DecideMoveAAddress>};

}  // namespace qf
