// FighterKind25, the class of fighter kind 25, and ControllerKind23, the computer player that
// drives it. The class adds two press records and two sequence members after the Fighter base,
// its own commands 35 to 40, its starts (some priced by the ratio under the rule option), the
// flight steps, three attack steps, the special-move checks that consume its members and the move
// request that arms them, an input routine for its two directional follow-ups, and a per-frame
// update that steps its four members with the input its controller wrote that frame. The
// controller's think places the fighter, keeps its target and runs its two move choices. Main
// thread only; no locks.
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
inline constexpr auto kKind25Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind25::Construct", .address = 0x82545C60, .table = 0x82207CE0, .bytes = 2292, .base = &Fighter::Construct,
     .members = {{{KindMemberRow::kPressRecord, 1884, 0, 1, 2}, {KindMemberRow::kPressRecord, 1952, 0, 2, 2},
                  {KindMemberRow::kTimer, 2020, SequenceTimerVariantT4::kVTable}, {KindMemberRow::kTimer, 2156, SequenceTimerVariantA::kVTable}}}},
    {.name = "ControllerKind23::Construct", .address = 0x82545C20, .table = 0x82207CA8, .bytes = 80, .base = &FighterController::Construct},
});
// clang-format on
// clang-format off
inline constexpr auto kKind25Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind25::Init", .address = 0x82544EA0, .record = 0x82016680, .data = 0x82212FA0},
});
// clang-format on
inline constexpr auto kKind25Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind25::ConstantValue", .address = 0x82545CF8, .value = 0x4000},
    {.name = "FighterKind25::ReturnEight", .address = 0x82545CE8, .value = Fixed16(8)},
    {.name = "FighterKind25::Return12288", .address = 0x82545CF0, .value = 0x3000},
    {.name = "FighterKind25::ReturnFour", .address = 0x82545D00, .value = Fixed16(4)},
});

// 2,292 bytes.
struct FighterKind25 {
  Fighter base;
  MultiPressRecord record1;     // +1884: SequenceInit with 1 and 2
  MultiPressRecord record2;     // +1952: SequenceInit with 2 and 2
  SequenceTimer specialTimer0;  // +2020: kind 4's variant T4; the special moves' timer 0
  SequenceTimer specialTimer1;  // +2156: variant A; timer 1

  static constexpr GuestAddr kVTable =
      RowNamed(kKind25Constructors, "FighterKind25::Construct").table;
  // The ratio factors under the rule option (image data): StartRatioMove216's, and the three
  // paid starts'.
  static constexpr GuestAddr kRatioMoveFactor = 0x82207C9C;
  static constexpr GuestAddr kRatioPaidStarts = 0x82207CA0;

  // The class's slot the input routine starts (the directional follow-up of action 18).
  static constexpr uint32_t kSlotForwardFollowUp = 263;
  // The class's slots of the flight and the special moves.
  static constexpr uint32_t kSlotHandOver = 266;       // the flight's and the shots' hand-over
  static constexpr uint32_t kSlotRecord1Move = 264;    // record 1's move
  static constexpr uint32_t kSlotRecord2Move = 265;    // record 2's
  static constexpr uint32_t kSlotButton100Move = 267;  // input word 2's 0x100
  static constexpr uint32_t kSlotButton200Move = 268;  // and 0x200
  static constexpr uint32_t kSlotMember1Bit0 = 269;
  static constexpr uint32_t kSlotMember1Bit1 = 270;
  static constexpr uint32_t kSlotMember2Bit0 = 271;
  static constexpr uint32_t kSlotMember2Bit1 = 272;
  // The command of the neutral action: a special counts as started once the byte has left it.
  static constexpr uint8_t kNeutralCommand = 26;

  // The cleared block, the base, the class's table, the two records and the two members.
  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind25Constructors, "FighterKind25::Construct");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind25Inits, "FighterKind25::Init");
  // Fighter::ResetLinkedControlState, then the records and the members back to their first state.
  QF_STATIC_ROUTINE(0x82545AB0, void, ResetMembers, GuestAddr fighter);
  // The base's restarts, then 100 and 101 restart a record, 102 to 105 arm a member.
  QF_STATIC_ROUTINE(0x82545FD0, void, RequestMove, GuestAddr fighter, int32_t code, uint32_t value);
  // The movement sequence from the speeds (34 fast in x, 35 and 36 in z, else 33) through slot 8.
  QF_STATIC_ROUTINE(0x82545A38, uint32_t, SelectMovementSequence, GuestAddr fighter);
  // The fall without acceleration, the arc and the vertical move: 1 while in the air, 0 once
  // another slot took over.
  QF_STATIC_ROUTINE(0x82544F58, uint32_t, StepFall, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82545188, uint32_t, StepAirArc, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82545D08, uint32_t, StepVerticalMove, GuestAddr fighter);
  // The attack steps: a shot at a random angle on frame 2, the forward strike on frame 3, and the
  // sweep of shots on every fourth tick of frame 6.
  QF_STATIC_ROUTINE(0x82544FB8, uint32_t, StepRandomAngleShot, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82545258, uint32_t, StepForwardStrike, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82545DD8, uint32_t, StepSweepingShots, GuestAddr fighter);
  // The special-move checks: 1 when a move was started.
  QF_STATIC_ROUTINE(0x82546160, uint32_t, TryStartRecord1OrTimer2Move, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825462A0, uint32_t, TryStartRecordMove, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825463A8, uint32_t, TryStartTimer1OrButtonMove, GuestAddr fighter);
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
static_assert(offsetof(FighterKind25, specialTimer0) == 2020);
static_assert(offsetof(FighterKind25, specialTimer1) == 2156);
static_assert(sizeof(FighterKind25) == 2292);
static_assert(RowNamed(kKind25Constructors, "FighterKind25::Construct").members[0].offset ==
                  offsetof(FighterKind25, record1) &&
              RowNamed(kKind25Constructors, "FighterKind25::Construct").members[1].offset ==
                  offsetof(FighterKind25, record2) &&
              RowNamed(kKind25Constructors, "FighterKind25::Construct").members[2].offset ==
                  offsetof(FighterKind25, specialTimer0) &&
              RowNamed(kKind25Constructors, "FighterKind25::Construct").members[3].offset ==
                  offsetof(FighterKind25, specialTimer1));
static_assert(kFighterKindClasses[25].bytes == sizeof(FighterKind25) &&
              kFighterKindClasses[25].constructor == FighterKind25::ConstructAddress);

// The four starts at their own addresses.
// clang-format off
inline constexpr auto kKind25Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind25::StartSequence49", .layerBase = 0, .action = 49, .command = 1,
     .stores = {{{start::kActionFlag, 1}, {start::kVelX, Fixed16(1.5)}}}, .address = 0x825453A8},
    {.name = "FighterKind25::StartRise220", .layerBase = 0, .action = 220, .command = 35,
     .stores = {{{start::kVelY, Fixed16(-8)}, {start::kActionParam, 0}}}, .sound = 647, .address = 0x82545420},
    {.name = "FighterKind25::StartDrop221", .layerBase = 0, .action = 221, .command = 36,
     .stores = {{{start::kVelY, Fixed16(8)}, {start::kActionParam, 0}}}, .sound = 647, .address = 0x825454A8},
    {.name = "FighterKind25::StartRatioMove216", .action = 216, .command = 37,
     .stores = {{{start::kActionTick, 0}, {start::kActionParam, 0}}}, .ratio = FighterKind25::kRatioMoveFactor, .ratioOnly = true, .address = 0x825455A8},
});
// The neutral start, the two straight moves and the three paid starts (priced by the ratio only
// under the rule option), at their own addresses.
inline constexpr auto kKind25Moves = std::to_array<KindStartRow>({
    {.name = "FighterKind25::StartNeutral", .layerBase = 0, .action = 33, .command = FighterKind25::kNeutralCommand,
     .stores = {{{start::kActionParam, 0}}}, .address = 0x82545530},
    {.name = "FighterKind25::StartMove222", .action = 222, .command = 39,
     .stores = {{{start::kActionParam, 0}, {start::kVelX, Fixed16(2.5)}}}, .address = 0x82545928},
    {.name = "FighterKind25::StartMove223", .action = 223, .command = 39,
     .stores = {{{start::kActionParam, 0}, {start::kVelX, Fixed16(4.5)}}}, .address = 0x825459B0},
    {.name = "FighterKind25::StartMove217IfAffordable", .action = 217, .command = 38, .stores = {{{start::kActionTick, 0}, {start::kActionParam, 0}}},
     .sound = 658, .ratio = FighterKind25::kRatioPaidStarts, .ratioOnly = true, .address = 0x82545678},
    {.name = "FighterKind25::StartMove224SteepIfAffordable", .action = 224, .command = 40,
     .stores = {{{start::kActionParam, 0}, {start::kVelX, Fixed16(2)}, {start::kVelY, Fixed16(6)}, {start::kAccX, Fixed16(0.125)},
                 {start::kAccY, Fixed16(-0.25)}}},
     .sound = 657, .ratio = FighterKind25::kRatioPaidStarts, .ratioOnly = true, .address = 0x82545750},
    {.name = "FighterKind25::StartMove224ShallowIfAffordable", .action = 224, .command = 40,
     .stores = {{{start::kActionParam, 0}, {start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(4)}, {start::kAccX, Fixed16(0.125)},
                 {start::kAccY, Fixed16(-0.125)}}},
     .sound = 657, .ratio = FighterKind25::kRatioPaidStarts, .ratioOnly = true, .address = 0x82545840},
});
// The move request: a record restarted, or a member armed with its mask.
inline constexpr auto kKind25Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kPressRecord, .offset = offsetof(FighterKind25, record1), .mask = 0},
    {.code = 101, .member = ArmingRow::kPressRecord, .offset = offsetof(FighterKind25, record2), .mask = 0},
    {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind25, specialTimer0), .mask = 256},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind25, specialTimer0), .mask = 512},
    {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind25, specialTimer1), .mask = 256},
    {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind25, specialTimer1), .mask = 512},
});
// The special-move checks' windows: record 1 only while the profile's option bit 0x80 is set.
inline constexpr uint16_t kKind25Record1Option = 0x80;
inline constexpr WindowRow kKind25Record1Window{
    .gate = 1, .member = offsetof(FighterKind25, record1), .startNone = FighterKind25::kSlotRecord1Move, .record = WindowRow::kPressRecord,
    .options = kKind25Record1Option};
inline constexpr WindowRow kKind25Record2Window{
    .gate = 2, .member = offsetof(FighterKind25, record2), .startNone = FighterKind25::kSlotRecord2Move, .record = WindowRow::kPressRecord};
inline constexpr WindowRow kKind25Member1Window{
    .gate = 3, .member = offsetof(FighterKind25, specialTimer0), .startBit1 = FighterKind25::kSlotMember1Bit1, .startBit0 = FighterKind25::kSlotMember1Bit0,
    .restoreFacing = true};
inline constexpr WindowRow kKind25Member2Window{
    .gate = 0, .member = offsetof(FighterKind25, specialTimer1), .startBit1 = FighterKind25::kSlotMember2Bit1, .startBit0 = FighterKind25::kSlotMember2Bit0,
    .restoreFacing = true};
// clang-format on
static_assert([] {
  // The three paid starts share the ratio; the two flights share action, command and sound.
  for (size_t i = 3; i < kKind25Moves.size(); ++i) {
    if (!kKind25Moves[i].ratioOnly || kKind25Moves[i].ratio != FighterKind25::kRatioPaidStarts) {
      return false;
    }
  }
  const KindStartRow &steep =
                         RowNamed(kKind25Moves, "FighterKind25::StartMove224SteepIfAffordable"),
                     &shallow =
                         RowNamed(kKind25Moves, "FighterKind25::StartMove224ShallowIfAffordable");
  return steep.action == shallow.action && steep.command == shallow.command &&
         steep.sound == shallow.sound &&
         !RowNamed(kKind25Moves, "FighterKind25::StartNeutral").ratioOnly;
}());
static_assert([] {
  // The rise and the drop are one pair: opposite speeds, the same sound; only the ratio move
  // pays, and only it opens at 16.
  const KindStartRow &rise = RowNamed(kKind25Starts, "FighterKind25::StartRise220"),
                     &drop = RowNamed(kKind25Starts, "FighterKind25::StartDrop221");
  if (rise.stores[0].value != -drop.stores[0].value || rise.sound != drop.sound) return false;
  for (const KindStartRow& r : kKind25Starts) {
    if (r.ratioOnly != (r.layerBase == 16) || r.cost != 0) return false;
  }
  return true;
}());

inline constexpr rex::SlotRow kFighterKind25Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind25::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind25::RequestMoveAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind25::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind25Class{
    .name = "FighterKind25", .image = FighterKind25::kVTable, .rows = kFighterKind25Slots};

// 80 bytes: the base controller.
struct ControllerKind23 {
  FighterController base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind25Constructors, "ControllerKind23::Construct").table;
  // The move choices the think calls: slot 7 while it waits for the movement sequences (state
  // 16), slot 11 with a target (state 17). Which routine stands in which is image data: chosen
  // here as KeepRangeAndAttack in 11, and in 7, which the think runs with no opponent looked up,
  // the base's view-target step, which walks toward the opponent in view and runs ChooseMove
  // (slot 6) and the reaction button's step (slot 5) against the nearest.
  static constexpr uint32_t kSlotChooseWaiting = 7;
  static constexpr uint32_t kSlotChooseTargeted = 11;
  // The think's own states: the placed start (1) and the targeting state (17).
  static constexpr uint16_t kPlaced = 1;
  static constexpr uint16_t kTargeting = 17;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind25Constructors, "ControllerKind23::Construct");
  // The lane duel's think (shared with ControllerKind16::ThinkB) with the second press X = 512.
  QF_STATIC_ROUTINE(0x82546730, void, ThinkA, GuestAddr controller);
  // The per-frame think: the start where the fighter stands (0) or placed high in the neutral
  // action (1), then the move choices of slot 7 until a movement sequence runs and of slot 11
  // against the nearest opponent until a reaction or a common action. Answers 1.
  QF_STATIC_ROUTINE(0x825464E8, uint32_t, Think, GuestAddr controller);
  // The range bands into word 1, then (on the difficulty roll, close in depth) the two timer
  // specials by chance or a button by distance.
  QF_STATIC_ROUTINE(0x82547098, void, KeepRangeAndAttack, GuestAddr controller);
  // The lane duel's think with the kind-25 ground column and its own second presses.
  QF_STATIC_ROUTINE(0x82546BB8, void, ChooseMove, GuestAddr controller);
};
static_assert(sizeof(ControllerKind23) == 80);
static_assert(ControllerKindRowOf(23).constructor == ControllerKind23::ConstructAddress);
inline constexpr auto kControllerKind23Slots =
    JoinSlotRows(std::to_array<rex::SlotRow>({
                     QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind23::ThinkAddress),
                     QF_SLOT_ADDRESS(ControllerKind23::kSlotChooseTargeted,
                                     ControllerKind23::KeepRangeAndAttackAddress),
                 }),
                 kDecideSlotApproachRows<ControllerKind23::kSlotChooseWaiting,
                                         ControllerKind23::ChooseMoveAddress,
                                         FighterController::StepReactionButtonAddress>);
inline constexpr rex::ClassTable kControllerKind23Class{
    .name = "ControllerKind23", .image = ControllerKind23::kVTable, .rows = kControllerKind23Slots};

}  // namespace qf
