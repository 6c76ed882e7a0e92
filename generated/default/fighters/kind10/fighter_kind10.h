// FighterKind10, the class of fighter kind 10, and ControllerKind14, the computer player of
// controller kind 14 that drives it. The class adds four special-input windows after the Fighter
// base (armed by the special-move request, released by its two release routines), a command
// dispatch for commands 35 to 39, eight starts (a hop, two slides, two leaps, two dashes and the
// gauge-paid beam), two emissions, a slide, the jump with its landing and the four-state charge
// beam. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

using rex::ppc::Fixed16;

// 2,428 bytes.
struct FighterKind10 {
  Fighter base;
  SequenceTimer window0;  // +1884: variant A; codes 100 and 101, gate 0
  SequenceTimer window1;  // +2020: variant B; codes 102 and 103, gate 1
  SequenceTimer window2;  // +2156: variant D; codes 104 and 105, gate 2
  SequenceTimer window3;  // +2292: variant A; code 300 (mask 0x400), gate 3

  static constexpr GuestAddr kVTable = 0x8214EF30;
  // The kind's record (+168) and its data table (+992): image data.
  static constexpr GuestAddr kKindRecord = 0x82015B40;
  static constexpr GuestAddr kAnimationTable = 0x8215DA30;
  static constexpr int32_t kScale = 256;  // 1.0
  // The beam's gauge ratio under the rule option (image data); the controller tests gauge B with
  // it too.
  static constexpr GuestAddr kBeamRatio = 0x8214EEF4;
  static constexpr uint32_t kBeamCost = 64;
  static constexpr int32_t kBeamAction = 221;

  // The handlers of commands 39, 37, 35, 36 and 38, in this order (the dispatch's table); which
  // routine answers each is image data.
  static constexpr uint32_t kSlotCommand39 = 257;
  static constexpr uint32_t kSlotCommand37 = 258;
  static constexpr uint32_t kSlotCommand35 = 259;
  static constexpr uint32_t kSlotCommand36 = 260;
  static constexpr uint32_t kSlotCommand38 = 261;
  // The release actions of the windows: bit 0 and bit 1 of windows 0 to 2, then window 3's.
  static constexpr uint32_t kSlotRelease0Bit0 = 262;
  static constexpr uint32_t kSlotRelease0Bit1 = 263;
  static constexpr uint32_t kSlotRelease1Bit0 = 264;
  static constexpr uint32_t kSlotRelease1Bit1 = 265;
  static constexpr uint32_t kSlotRelease2Bit0 = 266;
  static constexpr uint32_t kSlotRelease2Bit1 = 267;
  static constexpr uint32_t kSlotRelease3 = 268;

  // Builds the Fighter base, stores the class table and builds the four windows with their
  // tables. Answers the fighter.
  QF_STATIC_ROUTINE(0x8253A6E8, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the data table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x82539D60, void, Init, GuestAddr fighter);
  // Commands 35 to 39 to the class's handlers, every other to Fighter::DispatchCommand; a tail
  // call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82539D88;
  // Special moves by code (slot 120): the base's restarts, then codes 100 to 105 and 300 arm
  // their windows for 9 frames.
  QF_STATIC_ROUTINE(0x8253A590, void, ArmSequence, GuestAddr fighter, int32_t code, uint32_t value);

  // The per-tick routines: 1 while the action goes on, 0 once it ended.
  QF_STATIC_ROUTINE(0x82539E08, uint32_t, RunEmitMove, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82539FE8, uint32_t, RunSlideMove, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8253A790, uint32_t, JumpTick, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8253AE40, uint32_t, RunChargeBeam, GuestAddr fighter);
  // Gauge B paid (64, or the ratio under the rule option), then action 221 as command 38 with the
  // beam size 64 and the update counter cleared; 0 with nothing changed when refused.
  QF_STATIC_ROUTINE(0x8253A988, uint32_t, StartGaugeAction221, GuestAddr fighter);
  // The lowest window 0 .. 2 whose gate is open and which is armed releases its move (bit 1
  // first, then bit 0; window 0 also restores the facing it stored) and is reset: 1; else 0.
  QF_STATIC_ROUTINE(0x8253AA90, uint32_t, ReleaseSpecialMove, GuestAddr fighter);
  // Window 3 the same, whatever its flags: slot 268.
  QF_STATIC_ROUTINE(0x8253AC70, uint32_t, ReleaseSpecialMove3, GuestAddr fighter);
  // Constant accessors (16.16).
  QF_STATIC_ROUTINE(0x8253A778, int32_t, ReturnMinus6, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8253A780, int32_t, ReturnMinus4Half, GuestAddr fighter);
};
static_assert(offsetof(FighterKind10, window0) == 1884);
static_assert(offsetof(FighterKind10, window1) == 2020);
static_assert(offsetof(FighterKind10, window2) == 2156);
static_assert(offsetof(FighterKind10, window3) == 2292);
static_assert(sizeof(FighterKind10) == 2428);

// The windows in offset order with the tables the constructor stores.
struct Kind10WindowRow {
  uint32_t offset;
  GuestAddr variant;
};
inline constexpr auto kKind10Windows = std::to_array<Kind10WindowRow>({
    {offsetof(FighterKind10, window0), SequenceTimerVariantA::kVTable},
    {offsetof(FighterKind10, window1), SequenceTimerVariantB::kVTable},
    {offsetof(FighterKind10, window2), SequenceTimerVariantD::kVTable},
    {offsetof(FighterKind10, window3), SequenceTimerVariantA::kVTable},
});
static_assert([] {
  uint32_t at = sizeof(Fighter);
  for (const Kind10WindowRow& w : kKind10Windows) {
    if (w.offset != at) return false;
    at += sizeof(SequenceTimer);
  }
  return at == sizeof(FighterKind10);
}());

// The seven starts that are rows alone, at their own addresses in address order, then the row of
// the beam's start (its routine clears the update counter after it).
inline constexpr int32_t kKind10DashSpeed = Fixed16(12);
// Under the rule option the dashes keep two thirds of it.
inline constexpr int32_t kKind10RuledDashSpeed = kKind10DashSpeed * 2 / 3;
static_assert(kKind10RuledDashSpeed == Fixed16(8));
// clang-format off
inline constexpr auto kKind10Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind10::StartHop", .hooks = start::kBeforeAndAfter, .action = 161, .command = 39,
     .stores = {{{start::kJumpAllowance, 0}, {start::kVelX, Fixed16(3)}, {start::kVelY, Fixed16(-2)}, {start::kAccY, Fixed16(0.078125)}}},
     .address = 0x8253A0F8, .ruledStore = {start::kAccY, Fixed16(0.125)}},
    {.name = "FighterKind10::StartSlideSlow", .action = 222, .command = 37, .stores = {{{start::kVelX, Fixed16(3)}}}, .address = 0x8253A1D0},
    {.name = "FighterKind10::StartSlideFast", .action = 222, .command = 37, .stores = {{{start::kVelX, Fixed16(6)}}}, .address = 0x8253A248},
    {.name = "FighterKind10::StartLeapShort", .hooks = start::kBeforeAndAfter, .action = 216, .command = 35,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(-5)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.25)}}},
     .address = 0x8253A2C0},
    {.name = "FighterKind10::StartLeapLong", .hooks = start::kBeforeAndAfter, .action = 217, .command = 35,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kVelY, Fixed16(-8)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.21875)}}},
     .address = 0x8253A378},
    {.name = "FighterKind10::StartDashA", .action = 218, .command = 36, .stores = {{{start::kVelX, kKind10DashSpeed}, {start::kAccX, Fixed16(-0.25)}}},
     .address = 0x8253A430, .ruledStore = {start::kVelX, kKind10RuledDashSpeed}},
    {.name = "FighterKind10::StartDashB", .action = 219, .command = 36, .stores = {{{start::kVelX, kKind10DashSpeed}, {start::kAccX, Fixed16(-0.25)}}},
     .address = 0x8253A4E0, .ruledStore = {start::kVelX, kKind10RuledDashSpeed}},
    {.name = "FighterKind10::StartGaugeAction221", .action = FighterKind10::kBeamAction, .command = 38,
     .stores = {{{start::kAccZ, 64}}}, .cost = FighterKind10::kBeamCost, .ratio = FighterKind10::kBeamRatio},
});
// clang-format on
static_assert(kKind10Starts.size() == 8);
static_assert([] {
  GuestAddr last = 0;
  for (const KindStartRow& r : kKind10Starts) {
    // The rows with an address in address order, the seven first (the beam's row is run by its
    // routine); every start opens at 16 through slot 9, clears the counters and plays no sound;
    // the hooks bracket exactly the hop and the leaps; only the beam pays.
    if (r.address != 0) {
      if (r.address <= last || r.address < 0x8253A0F8 || r.address > 0x8253A4E0) return false;
      last = r.address;
    } else {
      last = 0xFFFFFFFF;
    }
    if (r.layerBase != 16 || !r.clear || r.sound != KindStartRow::kNoSound) return false;
    bool bracketed = r.command == 39 || r.command == 35;
    if ((r.hooks == KindStartRow::kBeforeAndAfter) != bracketed) return false;
    if ((r.cost != 0) != (r.command == 38)) return false;
  }
  return KindStartEntries<kKind10Starts>().size() == 7;
}());

// The image's table names every routine at its own address; the slots known: the set-up after
// the factory (16, chosen as kind 1's), the special-move request (120) and the dispatch (256).
// Which routines fill the own slots 257 and up is image data.
inline constexpr rex::SlotRow kFighterKind10Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind10::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind10::ArmSequenceAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind10::DispatchCommandAddress),
};
static_assert(DistinctSlots(kFighterKind10Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind10Class{
    .name = "FighterKind10", .image = FighterKind10::kVTable, .rows = kFighterKind10Slots};

// The class of controller kind 14: 80 bytes, the base controller, no members of its own.
struct ControllerKind14 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x8214EEF8;
  // The controller's own slot that the think runs once the fighter is set up: the decision.
  static constexpr uint32_t kSlotDecide = 7;

  QF_STATIC_ROUTINE(0x8253A6A8, GuestAddr, Construct, GuestAddr controller);
  // The state step: the fighter set up on the first update (standing, or slot 63 in the air),
  // then the decision slot every update; the finish states mark the controller. Answers 1.
  QF_STATIC_ROUTINE(0x8253AD00, uint32_t, Think, GuestAddr controller);
  // One frame's decision from the distances to the target: the input words, or a special move
  // through slot 120. B is A with other buttons in some bands and a third air tier. Nothing
  // without both fighters or when the difficulty roll fails.
  QF_STATIC_ROUTINE(0x8253B3E0, void, ChooseAttackA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8253B958, void, ChooseAttackB, GuestAddr controller);
};
static_assert(offsetof(ControllerKind14, base) == 0);
static_assert(sizeof(ControllerKind14) == 80);

// The slots no table gives are chosen: Think answers the per-frame think (slot 1); the decision
// slot (7), which the think runs with no opponent looked up, is the view-target step that walks
// toward the opponent in view and runs ChooseAttackA (slot 6) and ChooseAttackB (slot 5) against
// the nearest.
inline constexpr auto kControllerKind14Slots = JoinSlotRows(
    std::to_array<rex::SlotRow>({
        QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind14::ThinkAddress),
    }),
    kDecideSlotApproachRows<ControllerKind14::kSlotDecide, ControllerKind14::ChooseAttackAAddress,
                            ControllerKind14::ChooseAttackBAddress>);
inline constexpr rex::ClassTable kControllerKind14Class{
    .name = "ControllerKind14", .image = ControllerKind14::kVTable, .rows = kControllerKind14Slots};

}  // namespace qf
