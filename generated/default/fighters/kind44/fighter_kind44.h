// FighterKind44, the class of fighter kind 44, and ControllerKind30, the computer player of
// controller kind 30 that drives it. The class adds one special-input window after the Fighter
// base (armed by the special-move request 300 once its kind byte is 3, stepped every frame,
// released by the window move), a command dispatch for commands 35 to 37, three starts (one paid
// from gauge B), a debris burst, the frame effects, a jump and the five-state charge beam. Main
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

namespace qf {

using rex::ppc::Fixed16;

// 2,020 bytes.
struct FighterKind44 {
  Fighter base;
  SequenceTimer window;  // +1884: variant F; code 300 (mask 1024 at kind byte 3), gate 0

  static constexpr GuestAddr kVTable = 0x8215DA78;
  // The kind's record (+168) and its data table (+992): image data. The init copies the view
  // factor the kinds share (kKindViewFactor) into +1856.
  static constexpr GuestAddr kKindRecord = 0x820164A0;
  static constexpr GuestAddr kAnimationTable = 0x82168938;
  static constexpr int32_t kScale = 384;  // 1.5
  // The gauge ratio of the paid start under the rule option (image data); the controller tests
  // gauge B with it too.
  static constexpr GuestAddr kGaugeRatio = 0x8215DA3C;
  static constexpr uint32_t kGaugeCost = 64;
  static constexpr uint32_t kWindowKind = 3;

  // The handlers of commands 35, 36 and 37 (the dispatch's table), and the move the window
  // releases; which routine answers each is image data.
  static constexpr uint32_t kSlotCommand35 = 257;
  static constexpr uint32_t kSlotCommand36 = 258;
  static constexpr uint32_t kSlotCommand37 = 259;
  static constexpr uint32_t kSlotWindowMove = 260;

  // Builds the Fighter base, stores the class table and builds the window with its table.
  // Answers the fighter.
  QF_STATIC_ROUTINE(0x8253CC58, GuestAddr, Construct, GuestAddr fighter);
  // The view factor, the kind record, scale 1.5 and the data table, then InitFighterBase.
  QF_STATIC_ROUTINE(0x8253BF08, void, Init, GuestAddr fighter);
  // Commands 35 to 37 to the class's handlers, every other to Fighter::DispatchCommand; a tail
  // call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x8253BF38;
  // Special moves by code (slot 120): the base's restarts, then 300 arms the window for 9 frames.
  QF_STATIC_ROUTINE(0x8253CBA0, void, ArmSequence, GuestAddr fighter, int32_t code, uint32_t value);
  // Fighter::SetSequence4And5Mode8, then kind byte 3 on the window.
  QF_STATIC_ROUTINE(0x8253CBE0, void, SetSequenceModes, GuestAddr fighter);

  // The per-frame routines: the burst always 1; the others 1 while the action goes on, 0 once it
  // ended or moved on (the jump always 0).
  QF_STATIC_ROUTINE(0x8253BF88, uint32_t, RunBurstMove, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8253C200, uint32_t, RunFrameEffects, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8253C810, uint32_t, JumpTick, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8253D020, uint32_t, RunChargeBeam, GuestAddr fighter);

  // The float of the image at addr::kFloat8200F544.
  QF_STATIC_ROUTINE(0x8253CCA8, float, ReturnFloatConstant, GuestAddr fighter);
  // Fighter::UpdateTimersOrLinked, then the window stepped with the input word.
  QF_STATIC_ROUTINE(0x8253CCB8, void, UpdateTimersOrLinked, GuestAddr fighter);
  // While gate 0 is open and the window is armed: slot 260, the facing the window stored, the
  // window reset; 1. Else 0.
  QF_STATIC_ROUTINE(0x8253CD08, uint32_t, ReleaseWindowMove, GuestAddr fighter);
};
static_assert(offsetof(FighterKind44, window) == 1884);
static_assert(sizeof(FighterKind44) == 2020);

// The three starts at their own addresses, in address order (the last pays gauge B first: 64, or
// the ratio under the rule option; refused, it answers 0 with nothing changed).
// clang-format off
inline constexpr auto kKind44Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind44::StartAction161",      .hooks = start::kBeforeAndAfter, .action = 161, .command = 35, .sound = 1190, .address = 0x8253C970},
    {.name = "FighterKind44::StartAction176",      .clear = false, .action = 176, .command = 36, .sound = 1191, .address = 0x8253CA18},
    {.name = "FighterKind44::StartGaugeAction216", .action = 216, .command = 37,
     .stores = {{{start::kActionFlag, 1}, {start::kAccZ, Fixed16(128)}, {start::kActionParam, 0}}}, .sound = 1192, .cost = FighterKind44::kGaugeCost,
     .ratio = FighterKind44::kGaugeRatio, .address = 0x8253CA90},
});
// clang-format on
static_assert(kKind44Starts.size() == 3);
static_assert([] {
  GuestAddr last = 0;
  for (const KindStartRow& r : kKind44Starts) {
    // Address order; every start opens at 16 through slot 9 and sounds; only 176 keeps the
    // counters; only the gauge start pays.
    if (r.address <= last || r.address < 0x8253C970 || r.address > 0x8253CA90) return false;
    last = r.address;
    if (r.layerBase != 16 || r.sound == KindStartRow::kNoSound) return false;
    if (r.clear != (r.action != 176)) return false;
    if ((r.cost != 0) != (r.command == 37)) return false;
  }
  return true;
}());

// The image's table names every routine at its own address; the slots known: the set-up after
// the factory (16, chosen as kind 1's), the special-move request (120) and the dispatch (256).
inline constexpr rex::SlotRow kFighterKind44Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind44::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind44::ArmSequenceAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind44::DispatchCommandAddress),
};
static_assert(DistinctSlots(kFighterKind44Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind44Class{
    .name = "FighterKind44", .image = FighterKind44::kVTable, .rows = kFighterKind44Slots};

// The class of controller kind 30: 80 bytes, the base controller, no members of its own.
struct ControllerKind30 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x8215DA40;
  // The controller's own slots the think relies on: the state step (repeated until it answers
  // non-zero) and the decision of the running state.
  static constexpr uint32_t kSlotStepState = 10;
  static constexpr uint32_t kSlotDecide = 7;
  // The opening states (0 to normal play, 1 to leaving) and the leaving state.
  static constexpr uint16_t kOpenToLeave = 1;
  static constexpr uint16_t kLeaving = 17;

  QF_STATIC_ROUTINE(0x8253CC18, GuestAddr, Construct, GuestAddr controller);
  // Finished at once without its fighter; otherwise, outside stage events, the state step until
  // it answers non-zero.
  QF_STATIC_ROUTINE(0x8253D798, void, Think, GuestAddr controller);
  // The opening states set the fighter up standing, normal play runs the decision slot, the
  // leaving state walks the fighter out of the view on the left and then retires both. Answers 1.
  QF_STATIC_ROUTINE(0x8253CDA0, uint32_t, StepState, GuestAddr controller);
  // One frame's decision from the distances to the target: the input words, or the window move
  // 300 through slot 120. B presses 0x400 where A presses 0x200 and takes the second view range.
  // Nothing without both fighters or when the difficulty roll fails.
  QF_STATIC_ROUTINE(0x8253D820, void, ChooseAttackA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8253DB60, void, ChooseAttackB, GuestAddr controller);
};
static_assert(offsetof(ControllerKind30, base) == 0);
static_assert(sizeof(ControllerKind30) == 80);

// Think answers the per-frame think (slot 1, chosen) and the state step the slot the think relies
// on; the decision slot (7), which the state step runs with no opponent looked up, is the
// view-target step that walks toward the opponent in view and runs ChooseAttackA (slot 6) and
// ChooseAttackB (slot 5) against the nearest (chosen).
inline constexpr auto kControllerKind30Slots = JoinSlotRows(
    std::to_array<rex::SlotRow>({
        QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind30::ThinkAddress),
        QF_SLOT_ADDRESS(ControllerKind30::kSlotStepState, ControllerKind30::StepStateAddress),
    }),
    kDecideSlotApproachRows<ControllerKind30::kSlotDecide, ControllerKind30::ChooseAttackAAddress,
                            ControllerKind30::ChooseAttackBAddress>);
inline constexpr rex::ClassTable kControllerKind30Class{
    .name = "ControllerKind30", .image = ControllerKind30::kVTable, .rows = kControllerKind30Slots};

}  // namespace qf
