// FighterKind45, the class of fighter kind 45 (its computer player is ControllerKind32). The class
// adds three sequence members after the Fighter base; built here are the step of its steered
// action, in which the input bits raise and lower it, and its five starts: a rush, a slowing, two
// jumps and a return to the middle of the play area. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// 2,292 bytes.
struct FighterKind45 {
  Fighter base;
  SequenceTimer member1;  // +1884: variant A
  SequenceTimer member2;  // +2020: variant C
  SequenceTimer member3;  // +2156: variant D

  static constexpr GuestAddr kVTable = 0x822393C0;

  static constexpr int32_t kSteerFrame = 5;
  static constexpr int32_t kSlowAction = 178;
  static constexpr int32_t kCentreOffset = 0xC00000;  // 192.0 right of the play area's centre

  // Builds the class (its other routines' module): not built yet.
  QF_STATIC_FORWARDER(0x8254F480, GuestAddr, Construct, GuestAddr fighter);
  // Frame 5 moves the fighter, its vertical speed steered by input bits 0x01 (up) and 0x02
  // (down); y never below the ground; the action's end in the air or on the ground. Answers 1.
  QF_STATIC_ROUTINE(0x8254E8E8, uint32_t, SteeredMoveStep, GuestAddr fighter);
  // Action 178 keeping a quarter of the speed; 0 with nothing done while 178 already runs.
  QF_STATIC_ROUTINE(0x8254EC58, uint32_t, StartAction178, GuestAddr fighter);
  // Action 219: an EffectC44 of the fighter's, then x 192.0 right of the play area's centre.
  QF_STATIC_ROUTINE(0x8254F1A8, uint32_t, StartAction219, GuestAddr fighter);
};
static_assert(offsetof(FighterKind45, member1) == 1884);
static_assert(offsetof(FighterKind45, member2) == 2020);
static_assert(offsetof(FighterKind45, member3) == 2156);
static_assert(sizeof(FighterKind45) == 2292);
static_assert(kFighterKindClasses[45].bytes == sizeof(FighterKind45) &&
              kFighterKindClasses[45].constructor == FighterKind45::ConstructAddress);

// The five starts: the rush and the two jumps at their own addresses, the common part of the
// slowing and of the return run by their routines (slot 0, no address).
// clang-format off
inline constexpr auto kKind45Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind45::StartAction161", .layer_base = 16, .hooks = KindStartRow::kBeforeAndAfter, .clear = true, .action = 161, .command = 25, .stores = {{{KindStartRow::kActionTick, 14}, {KindStartRow::kVelX, 0x60000}, {KindStartRow::kAccX, -0x4000}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0, .address = 0x8254EBA8},
    {.name = "FighterKind45::StartAction216", .layer_base = 16, .hooks = KindStartRow::kBeforeStart, .clear = true, .action = 216, .command = 36, .stores = {{{KindStartRow::kVelX, 0x40000}, {KindStartRow::kVelY, -0x50000}, {KindStartRow::kAccX, -0x4000}, {KindStartRow::kAccY, 0x4000}, {}}}, .sound = 1162, .cost = 0, .ratio = 0, .address = 0x8254EF30},
    {.name = "FighterKind45::StartAction216Long", .layer_base = 16, .hooks = KindStartRow::kBeforeStart, .clear = true, .action = 216, .command = 36, .stores = {{{KindStartRow::kVelX, 0x80000}, {KindStartRow::kVelY, -0x80000}, {KindStartRow::kAccX, -0x4000}, {KindStartRow::kAccY, 0x3800}, {}}}, .sound = 1162, .cost = 0, .ratio = 0, .address = 0x8254EFE0},
    {.name = "FighterKind45::StartAction178", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = false, .action = FighterKind45::kSlowAction, .command = 5, .stores = {{{KindStartRow::kAccY, 0x400}, {}, {}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0},
    {.name = "FighterKind45::StartAction219", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 219, .command = 2, .stores = {{{KindStartRow::kActionParam, 0}, {}, {}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0},
});
// clang-format on
inline constexpr const KindStartRow& kKind45Slowing = kKind45Starts[3];
inline constexpr const KindStartRow& kKind45Return = kKind45Starts[4];
// The jumps are kind 27's: the same arcs and command, with a sound.
static_assert(kKind45Starts[1].action == kKind45Starts[2].action &&
              kKind45Starts[1].sound == kKind45Starts[2].sound);
static_assert(kKind45Slowing.address == 0 && kKind45Return.address == 0);

// The rows run at their own addresses: the rush and the two jumps.
inline constexpr auto kKind45AddressedStarts =
    std::to_array<KindStartRow>({kKind45Starts[0], kKind45Starts[1], kKind45Starts[2]});

// Which slots the image's table gives these routines is image data.
inline constexpr rex::ClassTable kFighterKind45Class{.name = "FighterKind45",
                                                     .image = FighterKind45::kVTable};

}  // namespace qf
