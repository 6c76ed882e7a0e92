// FighterKind45, the class of fighter kind 45, and ControllerKind32, its computer player. The class
// adds three sequence timers after the Fighter base; it pulses its scale in action 178 (the pulse
// kind 33 shares), rises, falls, arcs to the floor, hovers in, steers, jumps and returns to the
// middle of the play area, and releases the special moves its controller asks for through the
// timers. Main thread only; no locks.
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

// clang-format off
inline constexpr auto kKind45Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind45::Construct",
     .address = 0x8254F480,
     .table = 0x822393C0,
     .bytes = 2292,
     .base = &Fighter::Construct,
     .members = {{{KindMemberRow::kTimer, 1884, SequenceTimerVariantA::kVTable},
                  {KindMemberRow::kTimer, 2020, SequenceTimerVariantC::kVTable},
                  {KindMemberRow::kTimer, 2156, SequenceTimerVariantD::kVTable}}}},
    {.name = "ControllerKind32::Construct",
     .address = 0x8254F440,
     .table = 0x8223938C,
     .bytes = 80,
     .base = &FighterController::Construct},
});
inline constexpr auto kKind45Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind45::Init", .address = 0x8254E7B8, .record = 0x82016740, .data = 0x82244D18},
});
// clang-format on

// The starts: the rush, the two jumps, the four moves and the three returns to the middle at
// their own addresses; the slowing run by its routine (no address). A return is the common start
// of action 219, then an EffectC44 of the fighter's and x = the play area's centre + the row's
// offset, whatever the facing.
inline constexpr int32_t kKind45SlowAction = 178;
inline constexpr int32_t kKind45CentreOffset = Fixed16(192);
void Kind45ReturnToCentre(Guest g, GuestAddr fighter, int32_t offset);
// clang-format off
inline constexpr auto kKind45Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind45::StartAction161", .hooks = start::kBeforeAndAfter, .action = 161, .command = 25,
     .stores = {{{start::kActionTick, 14}, {start::kVelX, Fixed16(6)}, {start::kAccX, Fixed16(-0.25)}}}, .address = 0x8254EBA8},
    {.name = "FighterKind45::StartAction216", .hooks = start::kBeforeStart, .action = 216, .command = 36,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(-5)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.25)}}},
     .sound = 1162, .address = 0x8254EF30},
    {.name = "FighterKind45::StartAction216Long", .hooks = start::kBeforeStart, .action = 216, .command = 36,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kVelY, Fixed16(-8)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.21875)}}},
     .sound = 1162, .address = 0x8254EFE0},
    {.name = "FighterKind45::StartAction178", .clear = false, .action = kKind45SlowAction, .command = 5,
     .stores = {{{start::kAccY, Fixed16(0.015625)}}}},
    {.name = "FighterKind45::StartAction219", .action = 219, .command = 2, .stores = {{{start::kActionParam, 0}}}, .address = 0x8254F1A8,
     .tail = &Kind45ReturnToCentre, .tailValue = kKind45CentreOffset},
    {.name = "FighterKind45::StartMove219LeftOfView", .action = 219, .command = 2, .stores = {{{start::kActionParam, 0}}}, .address = 0x8254F090,
     .tail = &Kind45ReturnToCentre, .tailValue = -kKind45CentreOffset},
    {.name = "FighterKind45::StartMove219AtView", .action = 219, .command = 2, .stores = {{{start::kActionParam, 0}}}, .address = 0x8254F120,
     .tail = &Kind45ReturnToCentre, .tailValue = 0},
    {.name = "FighterKind45::StartMove176", .action = 176, .command = 35,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(4)}, {start::kActionParam, 0}}}, .address = 0x8254ED20},
    {.name = "FighterKind45::StartMove177", .action = 177, .command = 35,
     .stores = {{{start::kVelY, Fixed16(6)}, {start::kActionParam, 0}}}, .address = 0x8254EDA0},
    {.name = "FighterKind45::StartMove223", .action = 223, .command = 37,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kActionParam, 0}}}, .sound = 1163, .address = 0x8254EE20},
    {.name = "FighterKind45::StartMove224", .action = 224, .command = 37,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kActionParam, 0}}}, .sound = 1163, .address = 0x8254EEA8},
});
// clang-format on
// The jumps are kind 27's: the same arcs and command, with a sound.
static_assert(RowNamed(kKind45Starts, "FighterKind45::StartAction216").action ==
                  RowNamed(kKind45Starts, "FighterKind45::StartAction216Long").action &&
              RowNamed(kKind45Starts, "FighterKind45::StartAction216").sound ==
                  RowNamed(kKind45Starts, "FighterKind45::StartAction216Long").sound);
static_assert(RowNamed(kKind45Starts, "FighterKind45::StartAction178").address == 0);

// 2,292 bytes.
struct FighterKind45 {
  Fighter base;
  SequenceTimer specialTimer0;  // +1884: variant A; timer 0 of the special moves
  SequenceTimer specialTimer1;  // +2020: variant C; timer 1
  SequenceTimer specialTimer2;  // +2156: variant D; timer 2, of sequence kind 2

  static constexpr GuestAddr kVTable =
      RowNamed(kKind45Constructors, "FighterKind45::Construct").table;

  static constexpr int32_t kSteerFrame = 5;
  static constexpr int32_t kSlowAction = kKind45SlowAction;
  static constexpr int32_t kCentreOffset = kKind45CentreOffset;

  // The class's own slots: the specials of timer 0 (bits 0 and 1), timer 1 and timer 2 (bits 0,
  // 1 and 2).
  static constexpr uint32_t kSlotTimer0Bit0 = 260;
  static constexpr uint32_t kSlotTimer0Bit1 = 261;
  static constexpr uint32_t kSlotTimer1Bit0 = 262;
  static constexpr uint32_t kSlotTimer1Bit1 = 263;
  static constexpr uint32_t kSlotTimer2Bit0 = 264;
  static constexpr uint32_t kSlotTimer2Bit1 = 265;
  static constexpr uint32_t kSlotTimer2Bit2 = 266;

  // The cleared block, the base, the class's table and the three timers.
  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind45Constructors, "FighterKind45::Construct");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind45Inits, "FighterKind45::Init");
  // Fighter::ResetLinkedControlState, then the three timers back to their first state.
  QF_STATIC_ROUTINE(0x8254F3F8, void, ResetMembers, GuestAddr fighter);
  // Fighter::SetSequence4And5Mode8, then timer 2's sequence kind 2.
  QF_STATIC_ROUTINE(0x8254F3C0, void, ConfigureSequenceKinds, GuestAddr fighter);
  // Commands 35, 36 and 37 to slots 257, 259 and 258, every other to Fighter::DispatchCommand; a
  // tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x8254E7E0;
  // Slot 120: the base's restarts, then codes 100 to 106 arm a timer with `value`.
  QF_STATIC_ROUTINE(0x8254F238, void, RequestMove, GuestAddr fighter, int32_t code, uint32_t value);
  // The scale pulse that kind 33 runs too (RunScalePulse, kind_shapes/scale_pulse.h), at its
  // address in this kind's code.
  QF_STATIC_ROUTINE(0x8254F320, void, PulseScale, GuestAddr fighter, int32_t k, int32_t t);

  // Frame 5 moves the fighter, its vertical speed steered by input bits 0x01 (up) and 0x02
  // (down); y never below the ground; the action's end in the air or on the ground. Answers 1.
  QF_STATIC_ROUTINE(0x8254E8E8, uint32_t, SteeredMoveStep, GuestAddr fighter);
  // Action 178 keeping a quarter of the speed; 0 with nothing done while 178 already runs.
  QF_STATIC_ROUTINE(0x8254EC58, uint32_t, StartAction178, GuestAddr fighter);
  // Action 219 192.0 right of the play area's centre, 192.0 left of it, and on it.
  QF_STATIC_NAMED_ROW(StartAction219, KindStart, kKind45Starts, "FighterKind45::StartAction219");
  QF_STATIC_NAMED_ROW(StartMove219LeftOfView, KindStart, kKind45Starts,
                      "FighterKind45::StartMove219LeftOfView");
  QF_STATIC_NAMED_ROW(StartMove219AtView, KindStart, kKind45Starts,
                      "FighterKind45::StartMove219AtView");
  // The rise: the slot-250 sound, from frame 3 the braked rise, at its top action 178 with the
  // fall's acceleration. Answers 1.
  QF_STATIC_ROUTINE(0x8254EA78, uint32_t, StepRiseThenFall, GuestAddr fighter);
  // From frame 3 the arc; at or below the floor y is put on it and slot 64 asked. Answers 1.
  QF_STATIC_ROUTINE(0x8254E830, uint32_t, StepArcToFloor, GuestAddr fighter);
  // Slot 256 until it settles; then the pulse (16, 64) in frame 1 of action 178, else both
  // scales 1.0.
  QF_STATIC_ROUTINE(0x8254F4F8, void, StepCommandsAndScale, GuestAddr fighter);
  // Timer 1 (gate 0), timer 0 (gate 2), timer 2 (gate 1, the facing kept): 1 when one was
  // consumed.
  QF_STATIC_ROUTINE(0x8254F5A8, uint32_t, TryStartSpecialMove, GuestAddr fighter);
  // Timer 0 (gate 2) with each of its moves once until its flag bit of +1860 is cleared: 1 when a
  // move started; a window that starts nothing is consumed and answers 0.
  QF_STATIC_ROUTINE(0x8254F7A8, uint32_t, TryStartFlaggedSpecialMove, GuestAddr fighter);
};
static_assert(offsetof(FighterKind45, specialTimer0) == 1884);
static_assert(offsetof(FighterKind45, specialTimer1) == 2020);
static_assert(offsetof(FighterKind45, specialTimer2) == 2156);
static_assert(sizeof(FighterKind45) == 2292);
static_assert(kFighterKindClasses[45].bytes == sizeof(FighterKind45) &&
              kFighterKindClasses[45].constructor == FighterKind45::ConstructAddress);
inline constexpr const KindConstructRow& kKind45Construct =
    RowNamed(kKind45Constructors, "FighterKind45::Construct");
static_assert(kKind45Construct.members[0].offset == offsetof(FighterKind45, specialTimer0) &&
              kKind45Construct.members[1].offset == offsetof(FighterKind45, specialTimer1) &&
              kKind45Construct.members[2].offset == offsetof(FighterKind45, specialTimer2));

// The move request's timers and masks; code 106's mask is not one of timer 2's kind 2, whose
// arming drops it.
// clang-format off
inline constexpr auto kKind45Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind45, specialTimer0), .mask = 256},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind45, specialTimer0), .mask = 512},
    {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind45, specialTimer1), .mask = 256},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind45, specialTimer1), .mask = 512},
    {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind45, specialTimer2), .mask = 256},
    {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind45, specialTimer2), .mask = 512},
    {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind45, specialTimer2), .mask = 4096},
});
// Timer 1, timer 0, then timer 2 (bit 0 before bit 2, its facing kept).
inline constexpr auto kKind45Windows = std::to_array<WindowRow>({
    {.gate = 0, .member = offsetof(FighterKind45, specialTimer1), .startBit1 = FighterKind45::kSlotTimer1Bit1, .startBit0 = FighterKind45::kSlotTimer1Bit0,
     .restoreFacing = true},
    {.gate = 2, .member = offsetof(FighterKind45, specialTimer0), .startBit1 = FighterKind45::kSlotTimer0Bit1, .startBit0 = FighterKind45::kSlotTimer0Bit0,
     .restoreFacing = true},
    {.gate = 1, .member = offsetof(FighterKind45, specialTimer2), .startBit1 = FighterKind45::kSlotTimer2Bit1, .startBit0 = FighterKind45::kSlotTimer2Bit0,
     .startBit2 = FighterKind45::kSlotTimer2Bit2},
});
// Timer 0 alone, each move once: flag bit 1 guards bit 1's move, flag bit 0 bit 0's.
inline constexpr auto kKind45FlaggedWindow = std::to_array<WindowRow>({
    {.gate = 2, .member = offsetof(FighterKind45, specialTimer0), .startBit1 = FighterKind45::kSlotTimer0Bit1, .startBit0 = FighterKind45::kSlotTimer0Bit0,
     .restoreFacing = true, .flagBit1 = 1, .flagBit0 = 0, .failUnstarted = true},
});
// clang-format on

inline constexpr rex::SlotRow kFighterKind45Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind45::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind45::RequestMoveAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind45::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind45Class{
    .name = "FighterKind45", .image = FighterKind45::kVTable, .rows = kFighterKind45Slots};

// 80 bytes: the base controller, no members of its own. Its state is the base's `parameter`.
struct ControllerKind32 {
  FighterController base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind45Constructors, "ControllerKind32::Construct").table;

  // The controller's own slots the state machine runs: the move choice while a target is held
  // (states 17 and 18) and the one of state 16. Which choice each holds is image data.
  static constexpr uint32_t kSlotChoiceTargeted = 6;
  static constexpr uint32_t kSlotChoiceFree = 7;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind45Constructors, "ControllerKind32::Construct");
  // The state machine on +24: the start (0 to 2), the choices, the exit past the play area's left
  // edge and the retirement. Answers 1.
  QF_STATIC_ROUTINE(0x8254F8F0, uint32_t, Think, GuestAddr controller);
  // The move choices, with the second words of column A (512) or B (1024).
  QF_STATIC_ROUTINE(0x8254FB78, void, ChooseMoveA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82550118, void, ChooseMoveB, GuestAddr controller);
};
static_assert(sizeof(ControllerKind32) == 80);
static_assert(ControllerKindRowOf(32).constructor == ControllerKind32::ConstructAddress);

// The think slot names the state machine (chosen: no table gives it); which slots hold the
// choices is image data, chosen here: the choice of state 16 (slot 7), which the think
// runs with no opponent looked up, is the base's view-target step, which walks toward the
// opponent in view and runs ChooseMoveA (slot 6, also the choice while a target is held) and
// ChooseMoveB (slot 5) against the nearest.
inline constexpr auto kControllerKind32Slots = JoinSlotRows(
    std::to_array<rex::SlotRow>({
        QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind32::ThinkAddress),
    }),
    kDecideSlotApproachRows<ControllerKind32::kSlotChoiceFree, ControllerKind32::ChooseMoveAAddress,
                            ControllerKind32::ChooseMoveBAddress>);
inline constexpr rex::ClassTable kControllerKind32Class{
    .name = "ControllerKind32", .image = ControllerKind32::kVTable, .rows = kControllerKind32Slots};

}  // namespace qf
