// FighterKind36, the class of fighter kind 36: a Fighter with one sound cue slot, which keeps a
// looping sound while the fighter is in action 16. Its own command (35) runs the jump of its two
// jump starts; the jump lands once y passes the ground, unclamped. Its computer player is
// ControllerKind06 (controller_kind06.h). Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/sound/cue_slot.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

// 1,896 bytes.
struct FighterKind36 {
  Fighter base;
  CueSlot cue;  // +1884

  static constexpr GuestAddr kVTable = 0x821C6E78;
  static constexpr uint8_t kJumpCommand = 35;
  static constexpr uint32_t kSlotJump = 257;  // the own command's handler
  static constexpr int32_t kCueAction = 16;
  static constexpr int32_t kCueStep = 1;
  static constexpr int32_t kCueSound = 456;

  QF_STATIC_ROUTINE(0x825400A8, GuestAddr, Construct, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82540110, void, Init, GuestAddr fighter);
  // The dispatch (slot 256) until done; on the first tick of step 1 of action 16 the cue sound
  // through the cue slot; out of action 16 the cue stopped.
  QF_STATIC_ROUTINE(0x82540138, void, RunStepWithCue, GuestAddr fighter);
  // Command 35 to slot 257, every other to Fighter::DispatchCommand, as tail calls.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82540208;
  // The jump: slot 253, x along the facing, vy += ay, y += vy; past the ground (y > ground) the
  // landing (slot 64) and 0, else 1. y is left where it got to.
  QF_STATIC_ROUTINE(0x82540228, uint32_t, JumpTick, GuestAddr fighter);
  // The cue stopped, the Fighter torn down, the block freed on bit 0 of `flags`.
  QF_STATIC_ROUTINE(0x82540478, GuestAddr, DeletingDestructor, GuestAddr fighter, uint32_t flags);
  static void Destruct(Guest g, GuestAddr fighter);
};
static_assert(offsetof(FighterKind36, cue) == 1884);
static_assert(sizeof(FighterKind36) == 1896);
static_assert(kFighterKindClasses[36].bytes == sizeof(FighterKind36) &&
              kFighterKindClasses[36].constructor == FighterKind36::ConstructAddress);

// clang-format off
inline constexpr auto kKind36Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind36::ReturnMinus3Point5", .address = 0x825400F0, .value = Fixed16(-3.5)},
    {.name = "FighterKind36::ReturnFloatConstant", .address = 0x82540100, .value = 0, .floatAt = 0x8201DA08},
});
// The jumps: no motion clear before the arc, command 35, slot 111 given the arc.
inline constexpr auto kKind36Jumps = std::to_array<KindStartRow>({
    {.name = "FighterKind36::StartJumpLow", .hooks = start::kBeforeAndAfter, .clear = false, .action = 163, .command = FighterKind36::kJumpCommand,
     .stores = {{{start::kVelX, Fixed16(3)}, {start::kVelY, Fixed16(-3)}, {start::kAccY, Fixed16(0.25)}}}, .address = 0x825402E8, .afterWithArgs = true,
     .afterArgs = {Fixed16(-3), Fixed16(3), 0}},
    {.name = "FighterKind36::StartJumpHigh", .hooks = start::kBeforeAndAfter, .clear = false, .action = 161, .command = FighterKind36::kJumpCommand,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(-4)}, {start::kAccY, Fixed16(0.25)}}}, .address = 0x82540390, .afterWithArgs = true,
     .afterArgs = {Fixed16(-4), Fixed16(4), 0}},
});
// clang-format on
static_assert([] {
  // slot 111 takes the y speed, then the x speed.
  for (const KindStartRow& r : kKind36Jumps) {
    if (r.afterArgs[0] != r.stores[1].value || r.afterArgs[1] != r.stores[0].value) return false;
  }
  return true;
}());

// clang-format off
inline constexpr auto kKind36Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind36::FighterKind36", .address = FighterKind36::ConstructAddress, .table = FighterKind36::kVTable, .bytes = sizeof(FighterKind36),
     .base = &Fighter::Construct, .cueSlot = offsetof(FighterKind36, cue)},
});
// clang-format on
// clang-format off
inline constexpr auto kKind36Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind36::Init", .address = FighterKind36::InitAddress, .record = 0x820167A0, .data = 0x821CD7D8},
});
// clang-format on

inline constexpr rex::SlotRow kFighterKind36Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotDeletingDestructor, FighterKind36::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind36::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind36Class{
    .name = "FighterKind36", .image = FighterKind36::kVTable, .rows = kFighterKind36Slots};

}  // namespace qf
