// FighterKind52, the class of fighter kind 52: an effect handle, six sequence timers and two press
// records after the Fighter base; their reset, the special-move start from the timers of groups 7
// and 6, two forwarders and a constant, the floating jump, the jump and the two powered moves,
// the steered flight, the jump's landing, the two-stage attack and the transformation into a
// kind-53 fighter. Its computer player is ControllerKind43. The class's constructor is not built:
// the kind does not enter play yet. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/context.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// 2,844 bytes.
struct FighterKind52 {
  Fighter base;
  Handle handle;              // +1884: the transformation's aura, built empty
  SequenceTimer timerA;       // +1892: variant A
  MultiPressRecord pressA;    // +2028: SequenceInit with 8 and 4
  MultiPressRecord pressB;    // +2096: SequenceInit with 4 and 4
  SequenceTimer timerB;       // +2164: variant B
  SequenceTimer timerC;       // +2300: table 0x820FFBA4
  SequenceTimer timerD;       // +2436: table 0x8228D0E0
  SequenceTimer timerGroup7;  // +2572: variant D; the move of slot 272
  SequenceTimer timerGroup6;  // +2708: variant B; the move of slot 273

  static constexpr GuestAddr kVTable = 0x8228D0E8;
  // The ratio float of both powered moves under the rule option (image data).
  static constexpr GuestAddr kPoweredRatio = 0x8228D0A4;

  // The class's own slots.
  static constexpr uint32_t kSlotForwardB = 74;
  static constexpr uint32_t kSlotForwardA = 77;
  static constexpr uint32_t kSlotMoveGroup7 = 272;
  static constexpr uint32_t kSlotMoveGroup6 = 273;

  // Fighter::ResetLinkedControlState, the timers back to their first state and the press records
  // re-initialised.
  QF_STATIC_ROUTINE(0x8255BE58, void, ResetMembers, GuestAddr fighter);
  // Group 7's move from its armed timer, else group 6's: 1 when one started (its timer reset).
  QF_STATIC_ROUTINE(0x8255CCE8, uint32_t, TryStartSpecialMoveB, GuestAddr fighter);
  // Tail calls on the context into slots 77 and 74 of the same object.
  static void ForwardToSlot77(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardToSlot77Address = 0x8255CED0;
  static void ForwardToSlot74(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardToSlot74Address = 0x8255CEF0;
  // The steps: 1 while the action goes on, 0 on the frame it hands over.
  QF_STATIC_ROUTINE(0x8255B0D0, uint32_t, StepSteeredFlight, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8255B3D0, uint32_t, StepJumpLanding, GuestAddr fighter);
  // The first hit at step 1 (a blade and the held AttackObject34), the second at step 4, sparks
  // while it winds up and down, on the action latch.
  QF_STATIC_ROUTINE(0x8255CF08, uint32_t, StepTwoStageAttack, GuestAddr fighter);
  // Steps 0 to 3 rise, spark and burst; at the sequence's end a kind-53 fighter takes the
  // fighter's place (controller kind 44) and the fighter is finished. Answers 1.
  QF_STATIC_ROUTINE(0x8255D3A8, uint32_t, StepTransformIntoKind53, GuestAddr fighter);
};
static_assert(offsetof(FighterKind52, handle) == 1884);
static_assert(offsetof(FighterKind52, timerA) == 1892);
static_assert(offsetof(FighterKind52, pressA) == 2028);
static_assert(offsetof(FighterKind52, pressB) == 2096);
static_assert(offsetof(FighterKind52, timerB) == 2164);
static_assert(offsetof(FighterKind52, timerC) == 2300);
static_assert(offsetof(FighterKind52, timerD) == 2436);
static_assert(offsetof(FighterKind52, timerGroup7) == 2572);
static_assert(offsetof(FighterKind52, timerGroup6) == 2708);
static_assert(offsetof(FighterKind52, timerGroup7) + offsetof(SequenceTimer, output) +
                  offsetof(TimedCallbackSlot, count) ==
              2676);
static_assert(sizeof(FighterKind52) == 2844);
static_assert(kFighterKindClasses[52].bytes == sizeof(FighterKind52));

// The four starts at their own addresses: the floating jump (stronger under the rule option, after
// slot 111), the jump, and the two powered moves paid by gauge B or its portion.
// clang-format off
inline constexpr auto kKind52Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind52::StartFloatJump", .layer_base = 16, .hooks = KindStartRow::kBeforeAndAfter, .clear = true, .action = 161, .command = 21, .stores = {{{KindStartRow::kVelX, 0x28000}, {KindStartRow::kVelY, int32_t(0xFFFE0000)}, {KindStartRow::kAccY, 0x1400}, {KindStartRow::kJumpAllowance, 0}, {}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0, .address = 0x8255B6C0, .ruled_command = 43, .ruled_store = {KindStartRow::kAccY, 0x2000}, .ruled_store2 = {KindStartRow::kVelX, 0x32000}},
    {.name = "FighterKind52::StartJump", .layer_base = 16, .hooks = KindStartRow::kBeforeStart, .clear = true, .action = 216, .command = 36, .stores = {{{KindStartRow::kVelX, 0x50000}, {KindStartRow::kVelY, int32_t(0xFFFA0000)}, {KindStartRow::kAccX, int32_t(0xFFFFC000)}, {KindStartRow::kAccY, 0x4000}, {KindStartRow::kActionTimer, 0}}}, .sound = KindStartRow::kNoSound, .cost = 0, .ratio = 0, .address = 0x8255B950},
    {.name = "FighterKind52::StartPoweredMoveA", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 222, .command = 41, .stores = {{{KindStartRow::kActionParam, 0}, {}, {}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 32, .ratio = FighterKind52::kPoweredRatio, .address = 0x8255BBB0},
    {.name = "FighterKind52::StartPoweredMoveB", .layer_base = 16, .hooks = KindStartRow::kNoHooks, .clear = true, .action = 223, .command = 42, .stores = {{{KindStartRow::kActionParam, 0}, {KindStartRow::kAccZ, 0x900000}, {}, {}, {}}}, .sound = KindStartRow::kNoSound, .cost = 64, .ratio = FighterKind52::kPoweredRatio, .address = 0x8255BCA8},
});
inline constexpr auto kKind52Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind52::GetConstantMinus5", .address = 0x8255CF00, .value = int32_t(0xFFFB0000)},
});
// The special-move start: group 7's timer first, then group 6's; nothing of the window is
// restored and the timer of the move that started is reset.
inline constexpr auto kKind52SpecialMoves = std::to_array<WindowRow>({
    {.gate = 7, .member = offsetof(FighterKind52, timerGroup7), .start_bit1 = FighterKind52::kSlotMoveGroup7, .start_bit0 = FighterKind52::kSlotMoveGroup7, .start_none = FighterKind52::kSlotMoveGroup7, .restore_facing = false, .start_bit2 = FighterKind52::kSlotMoveGroup7},
    {.gate = 6, .member = offsetof(FighterKind52, timerGroup6), .start_bit1 = FighterKind52::kSlotMoveGroup6, .start_bit0 = FighterKind52::kSlotMoveGroup6, .start_none = FighterKind52::kSlotMoveGroup6, .restore_facing = false, .start_bit2 = FighterKind52::kSlotMoveGroup6},
});
// clang-format on
static_assert(kKind52Starts.size() == 4 && kKind52Starts[2].cost == 32 &&
              kKind52Starts[3].cost == 64);

// The class of controller kind 43: 80 bytes, the base controller, no members of its own.
struct ControllerKind43 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x8228D0AC;

  // FighterController's construction, then the class's table. Answers the controller.
  QF_STATIC_ROUTINE(0x8255BEC8, GuestAddr, Construct, GuestAddr controller);
};
static_assert(sizeof(ControllerKind43) == 80);
static_assert(kControllerKinds[43 - 1].bytes == sizeof(ControllerKind43) &&
              kControllerKinds[43 - 1].constructor == ControllerKind43::ConstructAddress);

}  // namespace qf
