// FighterKind49, the class of fighter kind 49, and ControllerKind39, the computer player of
// controller kind 39 that drives it. The class adds four input timers after the Fighter base
// (armed by the special-move request, stepped each frame, fired by the follow-up triggers), a
// command dispatch for its commands 35 to 38, two dashes, two leaps and a special that costs gauge
// B, and the special's attack sequence: two AttackObject08 and one AttackObject34, puffs and a
// tint. Main thread only; no locks.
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
struct FighterKind49 {
  Fighter base;
  SequenceTimer timerT0;  // +1884: variant A; codes 100 and 101, follow-up group 0
  SequenceTimer timerT1;  // +2020: kind 47's variant C; codes 102 and 103, group 1
  SequenceTimer timerT2;  // +2156: kind 1's variant H; code 104 (side inverted), group 2
  SequenceTimer timerT3;  // +2292: variant D, kind byte 3 (mask 1024); code 300, group 3

  static constexpr GuestAddr kVTable = 0x820FFBA8;
  // The kind's record (+168) and its frame-box table (+992): image data.
  static constexpr GuestAddr kKindRecord = 0x82016200;
  static constexpr GuestAddr kAnimationTable = 0x8210D758;
  // The gauge ratio of the special under the rule option (image data).
  static constexpr GuestAddr kSpecialRatio = 0x820FFB6C;
  static constexpr int32_t kSpecialCost = 64;
  static constexpr int32_t kScale = 256;  // 1.0
  static constexpr uint32_t kTimerT3Kind = 3;

  // The command handlers the dispatch calls: 35 the leap, 36 and 37 the dashes (which in which is
  // chosen: the short one for 36, the start that sets it), 38 the special's attack sequence
  // (chosen).
  static constexpr uint32_t kSlotCommand36 = 257;
  static constexpr uint32_t kSlotCommand37 = 258;
  static constexpr uint32_t kSlotCommand35 = 259;
  static constexpr uint32_t kSlotCommand38 = 260;
  // The follow-ups the triggers start.
  static constexpr uint32_t kSlotFollowUpT0Bit0 = 261;
  static constexpr uint32_t kSlotFollowUpT0Bit1 = 262;
  static constexpr uint32_t kSlotFollowUpT1Bit0 = 263;
  static constexpr uint32_t kSlotFollowUpT1Bit1 = 264;
  static constexpr uint32_t kSlotFollowUpT2 = 265;
  static constexpr uint32_t kSlotFollowUpT3 = 266;

  QF_STATIC_ROUTINE(0x8252B890, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the frame-box table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x8252ADA8, void, Init, GuestAddr fighter);
  // Fighter::SetSequence4And5Mode8, then kind byte 3 on T3.
  QF_STATIC_ROUTINE(0x8252B7C8, void, ConfigureTimers, GuestAddr fighter);
  // Fighter::ResetLinkedControlState, then the four timers disarmed in offset order.
  QF_STATIC_ROUTINE(0x8252B800, void, Reset, GuestAddr fighter);
  // Commands 35 to 38 to the class's handlers, every other to Fighter::DispatchCommand; a tail
  // call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x8252ADD0;
  // The base's restarts (codes 1 to 4), then codes 100 to 104 and 300 arm their timers for 9
  // frames.
  QF_STATIC_ROUTINE(0x8252B6C8, void, ResetSequenceCounter, GuestAddr fighter, int32_t code,
                    uint8_t flag);
  // -4.0 under the rule option, else -2.0 (16.16); 1 without the rule option, else 0.
  QF_STATIC_ROUTINE(0x8252B650, int32_t, GetOptionStep, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252B690, uint32_t, IsOptionClear, GuestAddr fighter);

  // The dashes and the leap: 1 while the action goes on this frame, 0 once it ended.
  QF_STATIC_ROUTINE(0x8252AE40, uint32_t, UpdateDashShort, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252AFC0, uint32_t, UpdateDashLong, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252B188, uint32_t, UpdateLeap, GuestAddr fighter);

  QF_STATIC_ROUTINE(0x8252B920, int32_t, GetValue24, GuestAddr fighter);
  // Fighter::UpdateTimersOrLinked, then the four timers stepped with the input word.
  QF_STATIC_ROUTINE(0x8252B928, void, Update, GuestAddr fighter);
  // T1, then T0, then T2 (bit 1 only, facing inverted): the first armed timer whose group may
  // start fires its follow-up; 1 when one did.
  QF_STATIC_ROUTINE(0x8252B9D8, uint32_t, TriggerTimedFollowUps, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252BBB8, uint32_t, TriggerTimer4FollowUp, GuestAddr fighter);
  // The special's four states on the action latch: 1 to stay, 0 when the state moved or the
  // action ended.
  QF_STATIC_ROUTINE(0x8252BC48, uint32_t, UpdateAttackObjectSequence, GuestAddr fighter);
};
static_assert(offsetof(FighterKind49, timerT0) == 1884);
static_assert(offsetof(FighterKind49, timerT1) == 2020);
static_assert(offsetof(FighterKind49, timerT2) == 2156);
static_assert(offsetof(FighterKind49, timerT3) == 2292);
static_assert(sizeof(FighterKind49) == 2428);

// The timers in offset order with the tables the constructor stores.
struct Kind49TimerRow {
  uint32_t offset;
  GuestAddr variant;
};
inline constexpr auto kKind49Timers = std::to_array<Kind49TimerRow>({
    {offsetof(FighterKind49, timerT0), SequenceTimerVariantA::kVTable},
    {offsetof(FighterKind49, timerT1), SequenceTimerVariantC::kVTable},
    {offsetof(FighterKind49, timerT2), SequenceTimerVariantH::kVTable},
    {offsetof(FighterKind49, timerT3), SequenceTimerVariantD::kVTable},
});
static_assert([] {
  uint32_t at = sizeof(Fighter);
  for (const Kind49TimerRow& t : kKind49Timers) {
    if (t.offset != at) return false;
    at += sizeof(SequenceTimer);
  }
  return at == sizeof(FighterKind49);
}());

// The five starts at their own addresses, in address order.
// clang-format off
inline constexpr auto kKind49Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind49::StartDashShort", .action = 218, .command = 36,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kActionParam, 0}}}, .address = 0x8252B310},
    {.name = "FighterKind49::StartDashLong", .action = 219, .command = 37,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kActionParam, 0}}}, .address = 0x8252B390},
    {.name = "FighterKind49::StartLeapLow", .hooks = start::kBeforeStart, .action = 216, .command = 35,
     .stores = {{{start::kVelX, Fixed16(5)}, {start::kVelY, Fixed16(-5)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.25)}}},
     .address = 0x8252B410},
    {.name = "FighterKind49::StartLeapHigh", .hooks = start::kBeforeStart, .action = 217, .command = 35,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kVelY, Fixed16(-8)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.21875)}}},
     .address = 0x8252B4B8},
    {.name = "FighterKind49::StartSpecial",
     .action = 221, .command = 38, .cost = FighterKind49::kSpecialCost, .ratio = FighterKind49::kSpecialRatio, .address = 0x8252B560},
});
// clang-format on
static_assert(kKind49Starts.size() == 5);
static_assert([] {
  GuestAddr last = 0;
  for (const KindStartRow& r : kKind49Starts) {
    // Address order; every start opens at 16 through slot 9 and plays no sound; only the leaps
    // (command 35) call slot 110, and only the special pays.
    if (r.address <= last || r.address < 0x8252B310 || r.address > 0x8252B560) return false;
    last = r.address;
    if (r.layerBase != 16 || r.throughRequest || r.sound != KindStartRow::kNoSound) return false;
    if ((r.hooks == KindStartRow::kBeforeStart) != (r.command == 35)) return false;
    if ((r.cost != 0) != (r.command == 38)) return false;
  }
  return true;
}());

// The image's table names every routine at its own address; the slots known: the set-up after
// the factory (16, chosen as kind 1's), the special-move request (120), the dispatch (256) and its
// four handlers.
inline constexpr rex::SlotRow kFighterKind49Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind49::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind49::ResetSequenceCounterAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind49::DispatchCommandAddress),
    QF_SLOT_ADDRESS(FighterKind49::kSlotCommand36, FighterKind49::UpdateDashShortAddress),
    QF_SLOT_ADDRESS(FighterKind49::kSlotCommand37, FighterKind49::UpdateDashLongAddress),
    QF_SLOT_ADDRESS(FighterKind49::kSlotCommand35, FighterKind49::UpdateLeapAddress),
    QF_SLOT_ADDRESS(FighterKind49::kSlotCommand38,
                    FighterKind49::UpdateAttackObjectSequenceAddress),
};
static_assert(DistinctSlots(kFighterKind49Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind49Class{
    .name = "FighterKind49", .image = FighterKind49::kVTable, .rows = kFighterKind49Slots};

// The class of controller kind 39: 80 bytes, the base controller, no members of its own.
struct ControllerKind39 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x820FFB70;

  QF_STATIC_ROUTINE(0x8252B850, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the target: the input words, or a special move
  // through slot 120. B is A with the second view range and stronger buttons in some branches.
  // Nothing without both fighters or when the difficulty roll fails.
  QF_STATIC_ROUTINE(0x8252C0D8, void, ThinkA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8252C670, void, ThinkB, GuestAddr controller);
};
static_assert(offsetof(ControllerKind39, base) == 0);
static_assert(sizeof(ControllerKind39) == 80);

// The slots no table gives are chosen: no routine of the class looks up the opponent its thinks
// read, so the class keeps the base's think, the common step that takes the nearest opponent and
// runs slots 6 and 5 against it: ThinkA in slot 6, ThinkB in slot 5.
inline constexpr rex::ClassTable kControllerKind39Class{
    .name = "ControllerKind39",
    .image = ControllerKind39::kVTable,
    .rows = kNearestStepSlots<ControllerKind39::ThinkAAddress, ControllerKind39::ThinkBAddress>};

}  // namespace qf
