// FighterKind14, the class of fighter kind 14, and ControllerKind37, the computer player of
// controller kind 37 that drives it. The class adds one handle after the Fighter base (the effect
// kept while it transforms), commands 35 and 36, two starts, the shot with its launcher, the
// transformation into a kind-48 fighter and its own reaction to event code 500. Main thread only;
// no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 1,892 bytes.
struct FighterKind14 {
  Fighter base;
  Handle effect;  // +1884: the transformation's EffectC34; empty after construction

  static constexpr GuestAddr kVTable = 0x821EF968;
  // The kind's record (+168) and its data table (+992): image data.
  static constexpr GuestAddr kKindRecord = 0x82015C60;
  static constexpr GuestAddr kAnimationTable = 0x821FD4C8;
  static constexpr int32_t kScale = 256;  // 1.0

  // The handlers of commands 36 and 35, and the reaction to event code 500; which routine answers
  // each is image data.
  static constexpr uint32_t kSlotCommand36 = 257;
  static constexpr uint32_t kSlotCommand35 = 258;
  static constexpr uint32_t kSlotEvent500 = 259;
  static constexpr uint32_t kSlotForwarded = 84;
  static constexpr int32_t kEventCode = 500;

  // The successor: a kind-48 fighter driven by controller kind 38, in the same slot.
  static constexpr uint32_t kSuccessorKind = 48;
  static constexpr uint16_t kSuccessorController = 38;

  // Builds the Fighter base, stores the class table and builds the empty handle. Answers the
  // fighter.
  QF_STATIC_ROUTINE(0x82542A40, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the data table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x825426A0, void, Init, GuestAddr fighter);
  // Commands 35 and 36 to the class's handlers, every other to Fighter::DispatchCommand; a tail
  // call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x825426C8;
  // The shot: EffectC43 on every tick of frames 0 to 2, the launcher once on frame 3's first tick.
  // 1 while running, 0 once the animation ended.
  QF_STATIC_ROUTINE(0x82542700, uint32_t, RunShotMove, GuestAddr fighter);
  // -4.0 under the rule option, else -5.0 (16.16).
  QF_STATIC_ROUTINE(0x82542968, int32_t, ReturnMinus4Or5, GuestAddr fighter);
  // Fighter::ResetSequenceCounter with the same arguments (slot 120), then slot 259 on code 500.
  QF_STATIC_ROUTINE(0x825429A8, void, ArmSequence, GuestAddr fighter, int32_t code, uint32_t value);
  // The transformation: the build-up of EffectC49 on frames 1 to 33, the big effects on frame 34's
  // first tick, and at the end the kind-48 successor in this fighter's slot and this fighter
  // finished. Answers 1.
  QF_STATIC_ROUTINE(0x82542B18, uint32_t, TransformTick, GuestAddr fighter);
  // The handle's and the Fighter's teardown, then operator delete when bit 0 of `flags` is set;
  // answers the fighter. (FighterKind14::~FighterKind14.)
  QF_STATIC_ROUTINE(0x82542AB8, GuestAddr, DeletingDestructor, GuestAddr fighter, uint32_t flags);
  // A tail call of the fighter's slot 84, every register as the caller left it.
  static void CallSlot84(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr CallSlot84Address = 0x82542AA8;
};
static_assert(offsetof(FighterKind14, effect) == 1884);
static_assert(sizeof(FighterKind14) == 1892);

// The two starts at their own addresses, in address order.
// clang-format off
inline constexpr auto kKind14Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind14::StartAction163", .hooks = start::kBeforeAndAfter, .action = 163, .command = 36, .address = 0x82542868},
    {.name = "FighterKind14::StartAction71", .layerBase = 0, .action = 71, .command = 35,
     .stores = {{{start::kActionParam, 0}}}, .address = 0x82542900, .keepLayer = true},
});
// clang-format on
static_assert(kKind14Starts.size() == 2);
static_assert(RowNamed(kKind14Starts, "FighterKind14::StartAction163").address <
              RowNamed(kKind14Starts, "FighterKind14::StartAction71").address);
// Only the start of 71 keeps the draw order; neither pays.
static_assert(!RowNamed(kKind14Starts, "FighterKind14::StartAction163").keepLayer &&
              RowNamed(kKind14Starts, "FighterKind14::StartAction71").keepLayer);
static_assert(RowNamed(kKind14Starts, "FighterKind14::StartAction163").cost == 0 &&
              RowNamed(kKind14Starts, "FighterKind14::StartAction71").cost == 0);

// The image's table names every routine at its own address; the slots known: the set-up after
// the factory (16, chosen as kind 1's), the event reaction (120) and the dispatch (256).
inline constexpr rex::SlotRow kFighterKind14Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotDeletingDestructor, FighterKind14::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind14::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind14::ArmSequenceAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind14::DispatchCommandAddress),
};
static_assert(DistinctSlots(kFighterKind14Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind14Class{
    .name = "FighterKind14", .image = FighterKind14::kVTable, .rows = kFighterKind14Slots};

// The class of controller kind 37: 80 bytes, the base controller, no members of its own. Stage
// code builds an 84-byte subclass on it.
struct ControllerKind37 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x821EF934;

  // The base controller and the class table; nothing from +80 on. Answers the controller.
  QF_STATIC_ROUTINE(0x82542A00, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the target: the input words only. B presses 0x400
  // where A presses 0x200 (and 0x100 on the far standing press). Nothing without both fighters or
  // when the difficulty roll fails.
  QF_STATIC_ROUTINE(0x82542E78, void, ChooseAttackA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82543148, void, ChooseAttackB, GuestAddr controller);
};
static_assert(offsetof(ControllerKind37, base) == 0);
static_assert(sizeof(ControllerKind37) == 80);

// The per-frame think is the base's view-target step: the walk toward the opponent in view (slot
// 2), then A (slot 6) and B (slot 5) against the nearest opponent; the decisions themselves walk
// the fighter only by a rare press (chosen: no table of the image gives these slots).
inline constexpr rex::ClassTable kControllerKind37Class{
    .name = "ControllerKind37",
    .image = ControllerKind37::kVTable,
    .rows = kApproachNearestSlots<ControllerKind37::ChooseAttackAAddress,
                                  ControllerKind37::ChooseAttackBAddress>};

}  // namespace qf
