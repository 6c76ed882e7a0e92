// FighterKind37, the class of fighter kind 37: a flying creature without members of its own. Its
// command dispatch adds command 35, the free flight that turns the input words into motion on
// three axes; it takes off again whenever it is not flying, reacts to the close-range request of
// its controller and picks a hook by the sign of gauge A. Its computer player is ControllerKind10,
// which chases a random opponent in view. The deleting destructor of every fighter class without
// members of its own lives here too. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "core/shared/deleting_destructor.h"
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

inline constexpr uint8_t kKind37FlightCommand = 35;

// clang-format off
inline constexpr auto kKind37Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind37::FighterKind37", .address = 0x8256B118, .table = 0x822C94A8, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
// The flight's start keeps velocity z; command 2's start ends in the after-start hook.
inline constexpr auto kKind37Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind37::StartFlight", .layerBase = 0, .clear = false, .action = 16, .command = kKind37FlightCommand,
     .stores = {{{start::kVelX, 0}, {start::kVelY, 0}, {start::kAccY, 0}, {start::kActionTimer, 0}}}, .address = 0x8256B498},
    {.name = "FighterKind37::StartCommand2", .hooks = start::kAfterOnly, .clear = false, .action = 160, .command = 2,
     .stores = {{{start::kVelX, 0}, {start::kVelY, 0}}}, .address = 0x8256B510},
});
// clang-format on

// 1,884 bytes: the Fighter.
struct FighterKind37 {
  Fighter base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind37Constructors, "FighterKind37::FighterKind37").table;
  // The class's slots: command 35's handler (the common dispatch's command 26 slot) and the
  // flight's start, the class's one addition.
  static constexpr uint32_t kSlotFlyFrame = 32;
  static constexpr uint32_t kSlotStartFlight = Fighter::kSlotFirstKindOwn;  // 257
  // The base hooks it calls: the close-range reaction (74) and the two by the sign of gauge A.
  static constexpr uint32_t kSlotCloseRange = kind_slot::kCommonHandlerB;
  static constexpr uint32_t kSlotNegativeA = 153;
  static constexpr uint32_t kSlotNegativeB = 154;
  static constexpr uint32_t kSlotNotNegative = Fighter::kSlot167;
  static constexpr uint32_t kCloseRangeBit = 0x200;      // of the second input word
  static constexpr int32_t kDepthLimit = Fixed16(1024);  // either way
  static constexpr int32_t kFlightSound = 47;            // every 128 flight frames

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind37Constructors,
                      "FighterKind37::FighterKind37");
  QF_STATIC_NAMED_ROW(StartFlight, KindStart, kKind37Starts, "FighterKind37::StartFlight");
  QF_STATIC_NAMED_ROW(StartCommand2, KindStart, kKind37Starts, "FighterKind37::StartCommand2");
  // Slot 153 (154) while gauge A is negative, else slot 167; tail calls on the context.
  static void SelectSlot153Or167(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr SelectSlot153Or167Address = 0x8256B158;
  static void SelectSlot154Or167(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr SelectSlot154Or167Address = 0x8256B180;
  // Command 35 to slot 32, every other to Fighter::DispatchCommand; a tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x8256B1D0;
  // One frame of free flight: steering and drag on three axes, the move, depth held within
  // 1024.0, y never below the floor, the flight sound every 128 frames. Answers 1.
  QF_STATIC_ROUTINE(0x8256B1F0, uint32_t, FlyFrame, GuestAddr fighter);
  // The flight's start (slot 257) when not flying and no stage event runs: 1; else 0.
  QF_STATIC_ROUTINE(0x8256B598, uint32_t, TakeOffUnlessFlying, GuestAddr fighter);
  // Slot 74 on the close-range request: 1; else 0.
  QF_STATIC_ROUTINE(0x8256B610, uint32_t, OnCloseRangeInput, GuestAddr fighter);
};
static_assert(sizeof(FighterKind37) == 1884);
static_assert(kFighterKindClasses[37].bytes == sizeof(FighterKind37) &&
              kFighterKindClasses[37].constructor == FighterKind37::ConstructAddress);

// The class keeps the common init: its table names the dispatch, the flight and its start.
inline constexpr rex::SlotRow kFighterKind37Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotDeletingDestructor, PlainFighterDeletingDestructorAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind37::DispatchCommandAddress),
    QF_SLOT_ADDRESS(FighterKind37::kSlotFlyFrame, FighterKind37::FlyFrameAddress),
    QF_SLOT_ADDRESS(FighterKind37::kSlotStartFlight, FighterKind37::StartFlightAddress),
};
static_assert(DistinctSlots(kFighterKind37Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind37Class{
    .name = "FighterKind37", .image = FighterKind37::kVTable, .rows = kFighterKind37Slots};

// The class of controller kind 10: 80 bytes, the base controller. +60 counts down the frames
// before the next change of target.
struct ControllerKind10 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x822C98B0;
  static constexpr uint32_t kSlotSteer = FighterController::kSlotNearestFirst;  // 6

  QF_STATIC_ROUTINE(0x8256B680, GuestAddr, Construct, GuestAddr controller);
  // The state step: the opening pose, then the hunt of a random opponent in view (a new one
  // after 256 to 1278 frames, at once when it is gone), and the finish. Answers 1.
  QF_STATIC_ROUTINE(0x8256B6C0, uint32_t, Think, GuestAddr controller);
  // The input bits straight at the target (aimed half its height above its feet), replaced by
  // the close-range request when close and the difficulty roll succeeds.
  QF_STATIC_ROUTINE(0x8256B820, void, SteerTowardTarget, GuestAddr controller);
};
static_assert(sizeof(ControllerKind10) == 80);
static_assert(ControllerKindRowOf(10).bytes == sizeof(ControllerKind10) &&
              ControllerKindRowOf(10).constructor == ControllerKind10::ConstructAddress);
inline constexpr rex::SlotRow kControllerKind10Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind10::ThinkAddress),
    QF_SLOT_ADDRESS(ControllerKind10::kSlotSteer, ControllerKind10::SteerTowardTargetAddress),
};
inline constexpr rex::ClassTable kControllerKind10Class{
    .name = "ControllerKind10", .image = ControllerKind10::kVTable, .rows = kControllerKind10Slots};

}  // namespace qf
