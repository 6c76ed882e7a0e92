// FighterKind22, the class of fighter kind 22: a flying creature without members of its own that
// flies freely on three axes (command 35), homes in on a knocked-down fighter of the capturable
// species (36), replaces it by a kind-21 fighter and rides on the spot where it caught it (37).
// Its computer player is ControllerKind21, which hovers around the nearest opponent and presses
// the homing button whenever a capturable fighter exists. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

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

inline constexpr uint8_t kKind22FlightCommand = 35;
inline constexpr uint8_t kKind22HomingCommand = 36;
inline constexpr uint8_t kKind22RidingCommand = 37;

// The class's own slots, from 257 in this order.
namespace kind22_slot {
inline constexpr uint32_t kUpdateHoming = Fighter::kSlotFirstKindOwn;  // 257
inline constexpr uint32_t kUpdateRiding = 258;
inline constexpr uint32_t kStartFlight = 259;
inline constexpr uint32_t kStartHoming = 260;
inline constexpr uint32_t kStartRiding = 261;
inline constexpr uint32_t kUpdateFlight = 32;  // the common dispatch's command-26 slot
}  // namespace kind22_slot

// clang-format off
inline constexpr auto kKind22Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind22::FighterKind22", .address = 0x8256C088, .table = 0x822D6128, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr auto kKind22Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind22::Init", .address = 0x8256C108, .record = 0x82016B60, .data = 0x822E49C0},
});
// The flight's start keeps accelerations x and z and velocity z; the homing's sets the steering
// step 0.5 on every axis.
inline constexpr auto kKind22Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind22::StartFlight", .slot = kind22_slot::kStartFlight, .layerBase = 0, .clear = false, .action = 16, .command = kKind22FlightCommand,
     .stores = {{{start::kVelX, 0}, {start::kVelY, 0}, {start::kAccY, 0}}}, .address = 0x8256C460},
    {.name = "FighterKind22::StartHoming", .slot = kind22_slot::kStartHoming, .action = 160, .command = kKind22HomingCommand,
     .stores = {{{start::kAccX, Fixed16(0.5)}, {start::kAccY, Fixed16(0.5)}, {start::kAccZ, Fixed16(0.5)}}}, .address = 0x8256C4D8},
    {.name = "FighterKind22::StartRiding", .slot = kind22_slot::kStartRiding, .action = 0, .command = kKind22RidingCommand, .address = 0x8256C560},
});
// clang-format on

// 1,884 bytes: the Fighter. The caught fighter is held in +384.
struct FighterKind22 {
  Fighter base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind22Constructors, "FighterKind22::FighterKind22").table;
  static constexpr uint32_t kHomingBit = 0x200;  // of the second input word
  // The catch: a kind-21 fighter under controller kind 19 takes the caught one's place.
  static constexpr uint32_t kCaughtKind = 21;
  static constexpr uint16_t kCaughtController = 19;
  static constexpr uint32_t kSlotCaughtStart = 181;  // of the new fighter
  static constexpr int32_t kCapturableAction = 114;
  static constexpr int16_t kCapturableSpecies[] = {17, 36};

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind22Constructors,
                      "FighterKind22::FighterKind22");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind22Inits, "FighterKind22::Init");
  QF_STATIC_NAMED_ROW(StartFlight, KindStart, kKind22Starts, "FighterKind22::StartFlight");
  QF_STATIC_NAMED_ROW(StartHoming, KindStart, kKind22Starts, "FighterKind22::StartHoming");
  QF_STATIC_NAMED_ROW(StartRiding, KindStart, kKind22Starts, "FighterKind22::StartRiding");
  // Slots 149, 150, 153 and 154 of the same fighter, as tail calls on the context.
  static void ForwardSlot149(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot149Address = 0x8256C0C8;
  static void ForwardSlot150(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot150Address = 0x8256C0D8;
  static void ForwardSlot153(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot153Address = 0x8256C0E8;
  static void ForwardSlot154(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot154Address = 0x8256C0F8;
  // InitFighterBase alone, the kind's fields left as they are.
  QF_STATIC_ROUTINE(0x8256C128, void, ResetBase, GuestAddr fighter);
  // Commands 35, 36 and 37 to slots 32, 257 and 258, every other to Fighter::DispatchCommand; a
  // tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x8256C130;
  // One frame of free flight: steering and slowing on three axes, the sequence by speed, the
  // facing, the move and the flight box. Answers 1.
  QF_STATIC_ROUTINE(0x8256C180, uint32_t, UpdateFlight, GuestAddr fighter);
  // The flight's start (slot 259) unless flying: 1 when it started.
  QF_STATIC_ROUTINE(0x8256C5D0, uint32_t, EnsureFlight, GuestAddr fighter);
  // The homing's start (slot 260) on button 0x200: 1 when it started.
  QF_STATIC_ROUTINE(0x8256C620, uint32_t, OnButtonInput, GuestAddr fighter);
  // The nearest capturable fighter by the sum of the three distances, below 1920.0: an opponent
  // in action 114 whose kind record starts with a capturable species, the lower slot on a tie.
  QF_STATIC_ROUTINE(0x8256C6D0, GuestAddr, FindCaptureTarget, GuestAddr fighter);
  // One frame of the homing: back to flight without a target (0), the catch within 16.0 on all
  // axes (0, riding), else the steering onto the target (1).
  QF_STATIC_ROUTINE(0x8256C7E8, uint32_t, UpdateHoming, GuestAddr fighter);
  // On the caught fighter's spot while it is there with gauge A not negative (1); else back to
  // flight with the team given back (0).
  QF_STATIC_ROUTINE(0x8256CA90, uint32_t, UpdateRiding, GuestAddr fighter);
};
static_assert(sizeof(FighterKind22) == 1884);
static_assert(kFighterKindClasses[22].bytes == sizeof(FighterKind22) &&
              kFighterKindClasses[22].constructor == FighterKind22::ConstructAddress);

// The image table's slots whose numbers are known: the set-up after the factory (16, chosen as
// the other kinds'), the dispatch, the three actions and the three starts.
inline constexpr rex::SlotRow kFighterKind22Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind22::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind22::DispatchCommandAddress),
    QF_SLOT_ADDRESS(kind22_slot::kUpdateFlight, FighterKind22::UpdateFlightAddress),
    QF_SLOT_ADDRESS(kind22_slot::kUpdateHoming, FighterKind22::UpdateHomingAddress),
    QF_SLOT_ADDRESS(kind22_slot::kUpdateRiding, FighterKind22::UpdateRidingAddress),
    QF_SLOT_ADDRESS(kind22_slot::kStartFlight, FighterKind22::StartFlightAddress),
    QF_SLOT_ADDRESS(kind22_slot::kStartHoming, FighterKind22::StartHomingAddress),
    QF_SLOT_ADDRESS(kind22_slot::kStartRiding, FighterKind22::StartRidingAddress),
};
static_assert(DistinctSlots(kFighterKind22Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind22Class{
    .name = "FighterKind22", .image = FighterKind22::kVTable, .rows = kFighterKind22Slots};

// The class of controller kind 21: 80 bytes, the base controller.
struct ControllerKind21 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x822D6540;
  static constexpr uint32_t kSlotDecide = FighterController::kSlotNearestFirst;  // 6

  QF_STATIC_ROUTINE(0x8256C690, GuestAddr, Construct, GuestAddr controller);
  // The state step: the first action, then the nearest opponent and the move toward it each
  // frame, and the finish. Answers 1.
  QF_STATIC_ROUTINE(0x8256CB30, uint32_t, Think, GuestAddr controller);
  // The direction bits toward a point drawn around and above the target, and the homing button
  // while a capturable fighter exists.
  QF_STATIC_ROUTINE(0x8256CC40, void, DecideMove, GuestAddr controller);
};
static_assert(sizeof(ControllerKind21) == 80);
static_assert(ControllerKindRowOf(21).bytes == sizeof(ControllerKind21) &&
              ControllerKindRowOf(21).constructor == ControllerKind21::ConstructAddress);
inline constexpr rex::SlotRow kControllerKind21Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind21::ThinkAddress),
    QF_SLOT_ADDRESS(ControllerKind21::kSlotDecide, ControllerKind21::DecideMoveAddress),
};
inline constexpr rex::ClassTable kControllerKind21Class{
    .name = "ControllerKind21", .image = ControllerKind21::kVTable, .rows = kControllerKind21Slots};

}  // namespace qf
