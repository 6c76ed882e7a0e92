// FighterKind52, the class of fighter kind 52: an effect handle and eight sequence members after
// the Fighter base (special timers 0 to 3, press records L and R, group timers 7 and 6); its
// construction, set-up and command dispatch, its action starts, the members' arming, stepping and
// consumption on the ground and in the air, their reset, the special-move start from the group
// timers, forwarders and a constant, the floating jump, the jump and the two powered moves, the
// steered flight, the jump's landing, the two-stage attack, the charge-and-burst, the straight and
// arc moves and the transformation into a kind-53 fighter. Its computer player is ControllerKind43.
// Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/shared/table_only_class.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/context.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

// Special timer 2's SequenceTimer variant, kind 52's own (image data); timer 3 takes kind 1's
// variant H, the others the shared variants.
struct SequenceTimerVariantKind52 : TableOnlyClass<0x8228D0E0> {};

// 2,844 bytes.
struct FighterKind52 {
  Fighter base;
  Handle handle;  // +1884: the transformation's aura, built empty
  // The special moves' inputs, held a few frames each: the timers 0 to 3 and the two press
  // records (L sets facing 0, R facing 1) for the moves of slots 265 to 271 behind gates 0 to 5,
  // the two group timers for the moves of slots 272 and 273 behind gates 7 and 6.
  SequenceTimer specialTimer0;      // +1892: variant A; events 100 and 101, gate 0 (265, 266)
  MultiPressRecord specialRecordL;  // +2028: SequenceInit with 8 and 4; event 102 with a value
  MultiPressRecord specialRecordR;  // +2096: SequenceInit with 4 and 4; event 102 with none
  SequenceTimer specialTimer1;      // +2164: variant B; events 103 and 104, gate 1 (268, 269)
  SequenceTimer specialTimer3;      // +2300: kind 1's variant H; event 105, gate 3 (270)
  SequenceTimer specialTimer2;      // +2436: the class's own variant; event 106, gate 2 (271)
  SequenceTimer groupTimer7;        // +2572: variant D; event 300, gate 7 (272)
  SequenceTimer groupTimer6;        // +2708: variant B; event 301, gate 6 (273)

  static constexpr GuestAddr kVTable = 0x8228D0E8;
  // The ratio float of both powered moves under the rule option (image data).
  static constexpr GuestAddr kPoweredRatio = 0x8228D0A4;

  // The class's own slots.
  static constexpr uint32_t kSlotForwardB = 74;
  static constexpr uint32_t kSlotForwardA = 77;
  static constexpr uint32_t kSlotForwardC = 81;
  static constexpr uint32_t kSlotMoveGroup7 = 272;
  static constexpr uint32_t kSlotMoveGroup6 = 273;
  // The specials the members start (265 .. 271) and event 500's handler.
  static constexpr uint32_t kSlotMove0Bit0 = 265;
  static constexpr uint32_t kSlotMove0Bit1 = 266;
  static constexpr uint32_t kSlotMove4 = 267;
  static constexpr uint32_t kSlotMove1Bit0 = 268;
  static constexpr uint32_t kSlotMove1Bit1 = 269;
  static constexpr uint32_t kSlotMove3 = 270;
  static constexpr uint32_t kSlotMove2 = 271;
  static constexpr uint32_t kSlotEvent500 = 274;
  // The flags of +1860 that mark the air specials of slots 265, 266 and 267 used.
  static constexpr uint8_t kAirFlag0 = 0;
  static constexpr uint8_t kAirFlag1 = 1;
  static constexpr uint8_t kAirFlag4 = 2;
  // The command handlers of commands 35 to 43 (38 is the base's).
  static constexpr uint32_t kSlotCommand35 = 264;
  static constexpr uint32_t kSlotCommand36 = 260;
  static constexpr uint32_t kSlotCommand37 = 258;
  static constexpr uint32_t kSlotCommand39 = 259;
  static constexpr uint32_t kSlotCommand40 = 261;
  static constexpr uint32_t kSlotCommand41 = 262;
  static constexpr uint32_t kSlotCommand42 = 263;
  static constexpr uint32_t kSlotCommand43 = 257;

  // The cleared block, the Fighter base, the class's table word, the empty handle and the eight
  // members in address order. Entered in the function table together with the kind's Init.
  QF_STATIC_ROUTINE(0x8255CDD8, GuestAddr, Construct, GuestAddr fighter);
  // Commands 35 to 43 but 38 to the class's handlers, every other to Fighter::DispatchCommand; a
  // tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x8255AEA8;
  // Slot 120: the base's restarts, then events 100 to 106, 300 and 301 arm their members and 500
  // asks slot 274.
  QF_STATIC_ROUTINE(0x8255C4B0, void, OnSequenceEvent, GuestAddr fighter, int32_t event,
                    uint32_t value);
  // Fighter::UpdateTimersOrLinked, then the eight members stepped with the input word.
  QF_STATIC_ROUTINE(0x8255C650, void, StepSequenceMembers, GuestAddr fighter);
  // The ground specials: record L or R, timers 0, 1, 3, 2 in turn; the first pending member whose
  // gate is open starts its move (or is consumed without one). 1 when one was.
  QF_STATIC_ROUTINE(0x8255C780, uint32_t, TryGroundSpecial, GuestAddr fighter);
  // The air specials: record L or R, then timer 0, each move once until its flag of +1860 is
  // cleared; a pending input whose move is used is discarded. 1 when a move started.
  QF_STATIC_ROUTINE(0x8255CA88, uint32_t, TryAirSpecial, GuestAddr fighter);
  // Fighter::SetSequence4And5Mode8, then the group timers to kind 3 (they take the 0x400 bit).
  QF_STATIC_ROUTINE(0x8255BE10, void, SetSequenceKinds, GuestAddr fighter);
  static void ForwardToSlot81(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardToSlot81Address = 0x8255CEE0;
  // The charged attack on the action latch: wind-up, charge (gauge B, particles at the hand),
  // release, the ring of sixteen attack objects, recovery. 1 while it goes on.
  QF_STATIC_ROUTINE(0x8255BF08, uint32_t, UpdateChargeBurst, GuestAddr fighter);
  // The moves of the starts' speeds: straight (an effect every third frame), the arc that bounces
  // back on contact and lands with dust, and the arc that lands and waits for its sequence.
  QF_STATIC_ROUTINE(0x8255B270, uint32_t, UpdateStraightMove, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8255B578, uint32_t, UpdateArcMove, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8255AF68, uint32_t, UpdateArcAndLanding, GuestAddr fighter);

  // Fighter::ResetLinkedControlState, the timers back to their first state and the press records
  // re-initialised.
  QF_STATIC_ROUTINE(0x8255BE58, void, ResetMembers, GuestAddr fighter);
  // Group 7's move from its armed timer, else group 6's: 1 when one started (its timer reset).
  QF_STATIC_ROUTINE(0x8255CCE8, uint32_t, TryStartSpecialMoveB, GuestAddr fighter);
  // Tail calls on the context into slots 77 and 74 of the same object.
  static void ForwardToSlot77(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardToSlot77Address = 0x8255CED0;
  static void ForwardToSlot74(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardToSlot74Address = 0x8255CEF0;
  // The steps: 1 while the action goes on, 0 on the frame it hands over.
  QF_STATIC_ROUTINE(0x8255B0D0, uint32_t, StepSteeredFlight, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8255B3D0, uint32_t, StepJumpLanding, GuestAddr fighter);
  // The first hit at step 1 (a blade and the held AttackObject34), the second at step 4, sparks
  // while it winds up and down, on the action latch.
  QF_STATIC_ROUTINE(0x8255CF08, uint32_t, StepTwoStageAttack, GuestAddr fighter);
  // Steps 0 to 3 rise, spark and burst; at the sequence's end a kind-53 fighter takes the
  // fighter's place (controller kind 44) and the fighter is finished. Answers 1.
  QF_STATIC_ROUTINE(0x8255D3A8, uint32_t, StepTransformIntoKind53, GuestAddr fighter);
};
static_assert(offsetof(FighterKind52, handle) == 1884);
static_assert(offsetof(FighterKind52, specialTimer0) == 1892);
static_assert(offsetof(FighterKind52, specialRecordL) == 2028);
static_assert(offsetof(FighterKind52, specialRecordR) == 2096);
static_assert(offsetof(FighterKind52, specialTimer1) == 2164);
static_assert(offsetof(FighterKind52, specialTimer3) == 2300);
static_assert(offsetof(FighterKind52, specialTimer2) == 2436);
static_assert(offsetof(FighterKind52, groupTimer7) == 2572);
static_assert(offsetof(FighterKind52, groupTimer6) == 2708);
static_assert(offsetof(FighterKind52, groupTimer7) + offsetof(SequenceTimer, output) +
                  offsetof(TimedCallbackSlot, count) ==
              2676);
static_assert(sizeof(FighterKind52) == 2844);
static_assert(kFighterKindClasses[52].bytes == sizeof(FighterKind52) &&
              kFighterKindClasses[52].constructor == FighterKind52::ConstructAddress);

// The kind's record (+168), frame table (+992) and scale 1.0, then InitFighterBase.
// clang-format off
inline constexpr auto kKind52Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind52::Init", .address = 0x8255AE80, .record = 0x82015FC0, .data = 0x8229C098},
});
// clang-format on

// The four starts at their own addresses: the floating jump (stronger under the rule option, after
// slot 111), the jump, and the two powered moves paid by gauge B or its portion.
// clang-format off
inline constexpr auto kKind52Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind52::StartFloatJump", .hooks = start::kBeforeAndAfter, .action = 161, .command = 21,
     .stores = {{{start::kVelX, Fixed16(2.5)}, {start::kVelY, Fixed16(-2)}, {start::kAccY, Fixed16(0.078125)}, {start::kJumpAllowance, 0}}},
     .address = 0x8255B6C0, .ruledCommand = 43, .ruledStore = {start::kAccY, Fixed16(0.125)}, .ruledStore2 = {start::kVelX, Fixed16(3.125)}},
    {.name = "FighterKind52::StartJump", .hooks = start::kBeforeStart, .action = 216, .command = 36,
     .stores = {{{start::kVelX, Fixed16(5)}, {start::kVelY, Fixed16(-6)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.25)},
                 {start::kActionTimer, 0}}},
     .address = 0x8255B950},
    {.name = "FighterKind52::StartPoweredMoveA", .action = 222, .command = 41,
     .stores = {{{start::kActionParam, 0}}}, .cost = 32, .ratio = FighterKind52::kPoweredRatio, .address = 0x8255BBB0},
    {.name = "FighterKind52::StartPoweredMoveB", .action = 223, .command = 42,
     .stores = {{{start::kActionParam, 0}, {start::kAccZ, Fixed16(144)}}}, .cost = 64, .ratio = FighterKind52::kPoweredRatio, .address = 0x8255BCA8},
});
// The seven action starts of the class's moves at their own addresses: 217 with slot 110 after
// the draw order, 64 keeping the draw order, 225 clearing +172 before the action begins.
inline constexpr auto kKind52ActionStarts = std::to_array<KindStartRow>({
    {.name = "FighterKind52::StartAction218", .action = 218, .command = 37,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kAccZ, 10}, {start::kActionParam, 0}}}, .address = 0x8255B7B0},
    {.name = "FighterKind52::StartAction219", .action = 219, .command = 37,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kAccZ, 18}, {start::kActionParam, 0}}}, .address = 0x8255B838},
    {.name = "FighterKind52::StartAction221", .action = 221, .command = 39,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kActionParam, 0}, {start::kActionTimer, 0}}}, .sound = 887, .address = 0x8255B8C0},
    {.name = "FighterKind52::StartAction217", .hooks = start::kBeforeStart, .action = 217, .command = 36,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kVelY, Fixed16(-10)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.21875)},
                 {start::kActionTimer, 0}}},
     .address = 0x8255B9F8},
    {.name = "FighterKind52::StartAction225", .action = 225, .command = 40,
     .stores = {{{start::kVelX, Fixed16(1)}, {start::kVelY, Fixed16(-6)}, {start::kAccY, Fixed16(0.25)}}}, .address = 0x8255BAA0, .paramFirst = true},
    {.name = "FighterKind52::StartAction220", .action = 220, .command = 2,  .stores = {{{start::kActionParam, 0}}}, .address = 0x8255BB38},
    {.name = "FighterKind52::StartAction64",  .action = 64,  .command = 35, .stores = {{{start::kActionParam, 0}}}, .address = 0x8255BDA8, .keepLayer = true},
});
// The members by event: 102 primes record L for a value byte other than 0, else R; 105 arms timer 3
// with the value inverted.
inline constexpr auto kKind52Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind52, specialTimer0), .mask = 0x100},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind52, specialTimer0), .mask = 0x200},
    {.code = 102, .member = ArmingRow::kPressRecord, .offset = offsetof(FighterKind52, specialRecordR), .mask = 0,
     .ruledOffset = offsetof(FighterKind52, specialRecordL), .alternateByValue = true},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind52, specialTimer1), .mask = 0x100},
    {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind52, specialTimer1), .mask = 0x200},
    {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind52, specialTimer3), .mask = 0x200, .value = ArmingRow::kInverted},
    {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind52, specialTimer2), .mask = 0x200},
    {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind52, groupTimer7), .mask = 0x400},
    {.code = 301, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind52, groupTimer6), .mask = 0x400},
});
// On the ground: record L (facing 0) before R (facing 1), timer 0 (its facing back, consumed
// without a move when neither bit is set), timer 1 (the facing kept, consumed alike), timer 3 (bit
// 1 only, its facing inverted) and timer 2 (bit 1 only, its facing back).
inline constexpr auto kKind52GroundSpecials = std::to_array<WindowRow>({
    {.gate = 4, .member = offsetof(FighterKind52, specialRecordL), .startNone = FighterKind52::kSlotMove4, .record = WindowRow::kPressRecord, .setFacing = 0},
    {.gate = 4, .member = offsetof(FighterKind52, specialRecordR), .startNone = FighterKind52::kSlotMove4, .record = WindowRow::kPressRecord, .setFacing = 1},
    {.gate = 0, .member = offsetof(FighterKind52, specialTimer0), .startBit1 = FighterKind52::kSlotMove0Bit1, .startBit0 = FighterKind52::kSlotMove0Bit0,
     .restoreFacing = true},
    {.gate = 1, .member = offsetof(FighterKind52, specialTimer1),  .startBit1 = FighterKind52::kSlotMove1Bit1, .startBit0 = FighterKind52::kSlotMove1Bit0},
    {.gate = 3, .member = offsetof(FighterKind52, specialTimer3),  .startBit1 = FighterKind52::kSlotMove3, .restoreFacing = true, .needs = 2,
     .invertFacing = true},
    {.gate = 2, .member = offsetof(FighterKind52, specialTimer2),  .startBit1 = FighterKind52::kSlotMove2, .restoreFacing = true, .needs = 2},
});
// In the air: record L before R (the move of slot 267 once, a used one's input discarded), then timer
// 0 (bit 1's move before bit 0's, each once; an input that starts nothing is discarded and the
// check ends).
inline constexpr auto kKind52AirSpecials = std::to_array<WindowRow>({
    {.gate = 5, .member = offsetof(FighterKind52, specialRecordL), .startNone = FighterKind52::kSlotMove4, .record = WindowRow::kPressRecord,
     .flagNone = FighterKind52::kAirFlag4, .passUnstarted = true, .setFacing = 0},
    {.gate = 5, .member = offsetof(FighterKind52, specialRecordR), .startNone = FighterKind52::kSlotMove4, .record = WindowRow::kPressRecord,
     .flagNone = FighterKind52::kAirFlag4, .passUnstarted = true, .setFacing = 1},
    {.gate = 0, .member = offsetof(FighterKind52, specialTimer0), .startBit1 = FighterKind52::kSlotMove0Bit1, .startBit0 = FighterKind52::kSlotMove0Bit0,
     .restoreFacing = true, .flagBit1 = FighterKind52::kAirFlag1, .flagBit0 = FighterKind52::kAirFlag0, .failUnstarted = true},
});
inline constexpr auto kKind52Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind52::GetConstantMinus5", .address = 0x8255CF00, .value = Fixed16(-5)},
});
// The special-move start: group 7's timer first, then group 6's; nothing of the window is
// restored and the timer of the move that started is reset.
inline constexpr auto kKind52SpecialMoves = std::to_array<WindowRow>({
    {.gate = 7, .member = offsetof(FighterKind52, groupTimer7), .startBit1 = FighterKind52::kSlotMoveGroup7, .startBit0 = FighterKind52::kSlotMoveGroup7,
     .startNone = FighterKind52::kSlotMoveGroup7, .startBit2 = FighterKind52::kSlotMoveGroup7},
    {.gate = 6, .member = offsetof(FighterKind52, groupTimer6), .startBit1 = FighterKind52::kSlotMoveGroup6, .startBit0 = FighterKind52::kSlotMoveGroup6,
     .startNone = FighterKind52::kSlotMoveGroup6, .startBit2 = FighterKind52::kSlotMoveGroup6},
});
// clang-format on
static_assert(kKind52Starts.size() == 4 &&
              RowNamed(kKind52Starts, "FighterKind52::StartPoweredMoveA").cost == 32 &&
              RowNamed(kKind52Starts, "FighterKind52::StartPoweredMoveB").cost == 64);
static_assert(kKind52ActionStarts.size() == 7 && kKind52Arming.size() == 9 &&
              kKind52GroundSpecials.size() == 6 && kKind52AirSpecials.size() == 3);
static_assert([] {
  // Every action start opens at 16 with its motion words cleared and pays nothing; only 217 calls
  // slot 110 and only 64 keeps the draw order; every start but 217 clears +172.
  for (const KindStartRow& r : kKind52ActionStarts) {
    if (r.layerBase != 16 || !r.clear || r.cost != 0) return false;
    if ((r.hooks == KindStartRow::kBeforeStart) != (r.action == 217)) return false;
    if (r.keepLayer != (r.action == 64)) return false;
    bool param = r.paramFirst;
    for (const KindStartRow::Store& st : r.stores) param |= st.field == KindStartRow::kActionParam;
    if (param == (r.action == 217)) return false;
  }
  return true;
}());

// The image table's slots whose numbers are known: the set-up after the factory (16, chosen as
// kind 51's), the sequence events (120) and the dispatch (256).
inline constexpr rex::SlotRow kFighterKind52Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, RowNamed(kKind52Inits, "FighterKind52::Init").address),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind52::OnSequenceEventAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind52::DispatchCommandAddress),
};
static_assert(DistinctSlots(kFighterKind52Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind52Class{
    .name = "FighterKind52", .image = FighterKind52::kVTable, .rows = kFighterKind52Slots};

// The class of controller kind 43: 80 bytes, the base controller, no members of its own.
struct ControllerKind43 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x8228D0AC;

  // FighterController's construction, then the class's table. Answers the controller.
  QF_STATIC_ROUTINE(0x8255BEC8, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the target: the input words, or a special move
  // through slot 120. B is A with other words in five presses. Nothing without both fighters, when
  // the difficulty roll fails, or beyond 16.0 in depth but for event 301.
  QF_STATIC_ROUTINE(0x8255D7A0, void, DecideMoveA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8255DEA0, void, DecideMoveB, GuestAddr controller);
};
static_assert(sizeof(ControllerKind43) == 80);
static_assert(ControllerKindRowOf(43).bytes == sizeof(ControllerKind43) &&
              ControllerKindRowOf(43).constructor == ControllerKind43::ConstructAddress);
// No table gives the decision routines' slots (chosen): the base's view-target step walks toward
// an opponent in view, then DecideMoveA (slot 6) and the reaction button (slot 5) act against the
// nearest; DecideMoveB answers at its own address only.
inline constexpr rex::ClassTable kControllerKind43Class{
    .name = "ControllerKind43",
    .image = ControllerKind43::kVTable,
    .rows = kApproachThinkSlotsAt<ControllerKind43::DecideMoveAAddress>};

}  // namespace qf
