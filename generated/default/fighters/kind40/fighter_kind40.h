// FighterKind40, the class of fighter kind 40: a Fighter without members of its own that walks on
// the ground in x and (with the profile's depth option) in depth, hops, drains the counter of what
// it touches and, while its controller flees, steps in depth. Its computer players are the
// controller kinds 25 to 29 (ControllerKind25, controller_kind25.cpp). Main thread only; no locks.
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

inline constexpr uint8_t kKind40HopCommand = 35;

// clang-format off
inline constexpr auto kKind40Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind40::FighterKind40", .address = 0x82542378, .table = 0x821DB9B0, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr auto kKind40Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind40::Init", .address = 0x82542110, .record = 0x82016920, .data = 0x821E06C0},
});
inline constexpr auto kKind40Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind40::Return2", .address = 0x825423B8, .value = Fixed16(2)},
    {.name = "FighterKind40::ReturnFloatConstant", .address = 0x825423C0, .value = 0, .floatAt = 0x82016F50},
});
// The hops: command 35 (the hop's tick), slot 111 given the arc, then the sound.
inline constexpr auto kKind40Hops = std::to_array<KindStartRow>({
    {.name = "FighterKind40::StartHopLow", .hooks = start::kBeforeAndAfter, .action = 162, .command = kKind40HopCommand,
     .stores = {{{start::kVelX, Fixed16(2)}, {start::kVelY, Fixed16(-2)}, {start::kAccY, Fixed16(0.078125)}}},
     .sound = 1091, .address = 0x825421F8, .afterWithArgs = true, .afterArgs = {Fixed16(-2), Fixed16(2), 0}},
    {.name = "FighterKind40::StartHopFar", .hooks = start::kBeforeAndAfter, .action = 160, .command = kKind40HopCommand,
     .stores = {{{start::kVelX, Fixed16(3)}, {start::kVelY, Fixed16(-2)}, {start::kAccY, Fixed16(0.078125)}}},
     .sound = 1090, .address = 0x825422B8, .afterWithArgs = true, .afterArgs = {Fixed16(-2), Fixed16(3), 0}},
});
// The walk's start: the draw order from 0, the per-action reset, action 22, command 0.
inline constexpr KindStartRow kKind40WalkStart = {.name = "FighterKind40::Walk", .layerBase = 0, .action = 22, .command = 0};
// clang-format on
static_assert([] {
  for (const KindStartRow& r : kKind40Hops) {
    if (r.afterArgs[0] != r.stores[1].value || r.afterArgs[1] != r.stores[0].value) return false;
  }
  return true;
}());

// 1,884 bytes: the Fighter.
struct FighterKind40 {
  Fighter base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind40Constructors, "FighterKind40::FighterKind40").table;
  static constexpr uint32_t kSlotHop = 258;                              // command 35's handler
  static constexpr uint32_t kSlotDrain = 257;                            // what a contact drains
  static constexpr uint32_t kSlotStepIn = Fighter::kSlotFlightTakeOver;  // 65
  // Its input word's bits.
  static constexpr uint32_t kLeft = 0x04;
  static constexpr uint32_t kRight = 0x08;
  static constexpr uint32_t kNear = 0x10;  // toward smaller z
  static constexpr uint32_t kFar = 0x20;
  static constexpr uint32_t kButton = 0x40;
  static constexpr uint32_t kRuledButton = 0x80;
  static constexpr int32_t kWalkAction = 22;
  static constexpr int32_t kFleeAction = 23;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind40Constructors,
                      "FighterKind40::FighterKind40");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind40Inits, "FighterKind40::Init");
  // Command 35 to slot 258, every other to Fighter::DispatchCommand, as tail calls.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82542138;
  // The hop's tick: the landing hop (y put on the ground on landing).
  QF_STATIC_ROUTINE(0x82542158, uint32_t, JumpTick, GuestAddr fighter);
  QF_STATIC_NAMED_ROW(StartHopLow, KindStart, kKind40Hops, "FighterKind40::StartHopLow");
  QF_STATIC_NAMED_ROW(StartHopFar, KindStart, kKind40Hops, "FighterKind40::StartHopFar");
  // The input word into the walk: without the depth option, depth bits or the button in actions
  // 1, 16 and 22 step in (slot 65); a direction starts the walk from 16 or 1; in the walk the
  // bits set facing and speeds (the kind's rate; 0 without a kind record), and no direction stops
  // it (slot 53). 1 on a step-in or a stop, else 0.
  QF_STATIC_ROUTINE(0x82541208, uint32_t, Walk, GuestAddr fighter);
  // The dispatch (slot 256) until done; while its controller flees (state 34) and it is in action
  // 23, z stepped by the depth bits at the kind's rate; z clamped into the scale record's range
  // every frame.
  QF_STATIC_ROUTINE(0x825415E8, void, StepAndSlide, GuestAddr fighter);
  // With +235 set and a contact held: slot 257's answer taken from the contact's carried counter
  // (16 bits, wrapping). Answers 0.
  QF_STATIC_ROUTINE(0x825416E8, uint32_t, DrainContactCounter, GuestAddr fighter);
};
static_assert(sizeof(FighterKind40) == 1884);
static_assert(kFighterKindClasses[40].bytes == sizeof(FighterKind40) &&
              kFighterKindClasses[40].constructor == FighterKind40::ConstructAddress);
static_assert(ControllerKindRowOf(25).constructor == ControllerKind25::ConstructAddress);

inline constexpr rex::SlotRow kFighterKind40Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind40::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind40Class{
    .name = "FighterKind40", .image = FighterKind40::kVTable, .rows = kFighterKind40Slots};
// The controllers' base class: every routine is answered at its own address (the subclasses'
// tables are the controller factory's family).
inline constexpr rex::ClassTable kControllerKind25Class{.name = "ControllerKind25",
                                                        .image = ControllerKind25::kVTable};

}  // namespace qf
