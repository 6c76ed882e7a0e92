// FighterKind46, the class of fighter kind 46, and ControllerKind35, the computer player of
// controller kind 35 that drives it. The class adds three special-input windows after the Fighter
// base (armed by the special-move request, stepped every frame), commands 35 to 38, five starts
// (two paid from gauge B), the burst, the dash and the four-state strike. Main thread only; no
// locks.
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

// 2,292 bytes.
struct FighterKind46 {
  Fighter base;
  SequenceTimer window1;  // +1884: variant A; codes 100 (mask 0x100) and 101 (0x200)
  SequenceTimer window2;  // +2020: variant B; code 300 (0x400 at kind byte 3)
  SequenceTimer window3;  // +2156: variant D; code 301 (0x400 at kind byte 3)

  static constexpr GuestAddr kVTable = 0x821FD510;
  // The kind's record (+168) and its data table (+992): image data.
  static constexpr GuestAddr kKindRecord = 0x820163E0;
  static constexpr GuestAddr kAnimationTable = 0x82207C90;
  static constexpr int32_t kScale = 256;  // 1.0
  // The price factors of the two paid starts under the rule option (image data); the controller
  // tests gauge B with them too: B's 64 with the first, A's share with the second.
  static constexpr GuestAddr kPriceB = 0x821FD4D4;
  static constexpr GuestAddr kPriceA = 0x821FD4D8;
  static constexpr uint32_t kCostB = 64;
  static constexpr int32_t kCostADivisor = 16;  // A costs the gauge-B maximum / 16
  static constexpr uint32_t kWindowKind = 3;

  // The handlers of commands 35, 36, 38 and 37, in this order; which routine answers each is
  // image data.
  static constexpr uint32_t kSlotCommand35 = 257;
  static constexpr uint32_t kSlotCommand36 = 258;
  static constexpr uint32_t kSlotCommand38 = 259;
  static constexpr uint32_t kSlotCommand37 = 260;
  static constexpr uint32_t kSlotForwarded = 82;

  // Builds the Fighter base, stores the class table and builds the three windows with their
  // tables. Answers the fighter.
  QF_STATIC_ROUTINE(0x82543CF0, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the data table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x82543460, void, Init, GuestAddr fighter);
  // Commands 35 to 38 to the class's handlers, every other to Fighter::DispatchCommand; a tail
  // call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82543488;
  // Special moves by code (slot 120): the base's restarts, then 100 and 101 open window 1, 300
  // window 2 and 301 window 3 for 9 frames with `value` as the direction byte.
  QF_STATIC_ROUTINE(0x82543BC8, void, ArmSpecialWindow, GuestAddr fighter, int32_t code,
                    uint32_t value);
  // Fighter::SetSequence4And5Mode8, then kind byte 3 on windows 2 and 3.
  QF_STATIC_ROUTINE(0x82543C68, void, ConfigureWindows, GuestAddr fighter);
  // Fighter::UpdateTimersOrLinked, then the three windows stepped with the input word.
  QF_STATIC_ROUTINE(0x82543FC0, void, UpdateTimersOrLinked, GuestAddr fighter);
  // A tail call of the fighter's slot 82, every register as the caller left it.
  static void CallSlot82(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr CallSlot82Address = 0x82543D68;

  // The burst (EffectC52 and four EffectB02 on frame 2's first tick) and the dash (its trail
  // while faster than 2.0, two thirds of the speed each new frame): 1 while the action goes on, 0
  // once it ended.
  QF_STATIC_ROUTINE(0x825434F0, uint32_t, BurstTick, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825436A0, uint32_t, DashTick, GuestAddr fighter);
  // The strike's four states on the action latch: 0 after each state change or the end, else 1.
  QF_STATIC_ROUTINE(0x82543D78, uint32_t, StrikeStep, GuestAddr fighter);

  // The slots the windows' moves start: window 1's by the completion's bits (bit 1 before bit
  // 0), windows 2 and 3 one each.
  static constexpr uint32_t kSlotWindow1Bit0 = 261;
  static constexpr uint32_t kSlotWindow1Bit1 = 262;
  static constexpr uint32_t kSlotWindow2Move = 263;
  static constexpr uint32_t kSlotWindow3Move = 264;
  // The special-move checks: an open window whose gate holds starts its move and is consumed
  // (window 1's facing restored); 1 when one was.
  QF_STATIC_ROUTINE(0x82544050, uint32_t, TryStartTimer1Move, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82544110, uint32_t, TryStartTimer2Or3Move, GuestAddr fighter);
  // The renewed attack on the action latch: seven frames' wait, an AttackObject24 renewed on every
  // even frame up to 110 (the old one finished), the close from 112 and the hand-over at 128 by
  // gauge B. 0 on each state change and at the hand-over, else 1.
  QF_STATIC_ROUTINE(0x82544200, uint32_t, StepRenewedAttack, GuestAddr fighter);
};
static_assert(offsetof(FighterKind46, window1) == 1884);
static_assert(offsetof(FighterKind46, window2) == 2020);
static_assert(offsetof(FighterKind46, window3) == 2156);
static_assert(sizeof(FighterKind46) == 2292);

// The five starts at their own addresses, in address order (the two gauge moves pay first: A the
// gauge-B maximum / 16, B 64, or the ratio under the rule option; refused, they answer 0 with
// nothing changed).
// clang-format off
inline constexpr auto kKind46Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind46::StartAction168", .hooks = start::kBeforeAndAfter, .action = 168, .command = 35,
     .stores = {{{start::kActionFlag, 1}}}, .address = 0x82543800},
    {.name = "FighterKind46::StartDash216", .action = 216, .command = 36,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kActionParam, 0}}}, .sound = 1077, .address = 0x82543898},
    {.name = "FighterKind46::StartDash217", .action = 217, .command = 36,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kActionParam, 0}}}, .sound = 1078, .address = 0x82543920},
    {.name = "FighterKind46::StartGaugeMove219", .action = 219, .command = 38, .stores = {{{start::kActionParam, 0}, {start::kActionTimer, 0}}}, .sound = 1080,
     .cost = FighterKind46::kCostB, .ratio = FighterKind46::kPriceB, .address = 0x825439A8},
    {.name = "FighterKind46::StartGaugeMove220", .action = 220, .command = 37, .stores = {{{start::kActionParam, 0}}}, .sound = 1079,
     .cost = start::kCostGaugeMax, .ratio = FighterKind46::kPriceA, .address = 0x82543AB0, .maxDivisor = FighterKind46::kCostADivisor},
});
// clang-format on
static_assert(kKind46Starts.size() == 5);
static_assert([] {
  GuestAddr last = 0;
  for (const KindStartRow& r : kKind46Starts) {
    // Address order; every start opens at 16 and clears the motion; only 168 sets +232 and has
    // the hooks, and only 168 is silent; the two gauge moves pay.
    if (r.address <= last) return false;
    last = r.address;
    if (r.layerBase != 16 || !r.clear) return false;
    bool first = r.action == 168;
    if ((r.hooks == KindStartRow::kBeforeAndAfter) != first) return false;
    if ((r.sound == KindStartRow::kNoSound) != first) return false;
    if ((r.cost != 0) != (r.action == 219 || r.action == 220)) return false;
  }
  return true;
}());

// The two checks' windows: window 1 (gate 0) by its bits with its facing, window 2 (gate 2)
// before window 3 (gate 1), each one move whatever its bits.
// clang-format off
inline constexpr WindowRow kKind46Window1{
    .gate = 0, .member = offsetof(FighterKind46, window1), .startBit1 = FighterKind46::kSlotWindow1Bit1, .startBit0 = FighterKind46::kSlotWindow1Bit0,
    .restoreFacing = true};
inline constexpr WindowRow kKind46Windows2And3[] = {
    {.gate = 2, .member = offsetof(FighterKind46, window2), .startBit1 = FighterKind46::kSlotWindow2Move, .startBit0 = FighterKind46::kSlotWindow2Move,
     .startNone = FighterKind46::kSlotWindow2Move},
    {.gate = 1, .member = offsetof(FighterKind46, window3), .startBit1 = FighterKind46::kSlotWindow3Move, .startBit0 = FighterKind46::kSlotWindow3Move,
     .startNone = FighterKind46::kSlotWindow3Move},
};
// clang-format on

// The image's table names every routine at its own address; the slots known: the set-up after
// the factory (16, chosen as kind 1's), the special-move request (120) and the dispatch (256).
inline constexpr rex::SlotRow kFighterKind46Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind46::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind46::ArmSpecialWindowAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind46::DispatchCommandAddress),
};
static_assert(DistinctSlots(kFighterKind46Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind46Class{
    .name = "FighterKind46", .image = FighterKind46::kVTable, .rows = kFighterKind46Slots};

// The class of controller kind 35: 80 bytes, the base controller, no members of its own.
struct ControllerKind35 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x821FD4DC;

  QF_STATIC_ROUTINE(0x82543CB0, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the target: the input words, or a window opened
  // through slot 120 (100, 101, 300, 301). B presses 0x400 where A presses 0x200 on the near and
  // air presses, and 0x100 on the held far press. Nothing without both fighters or when the
  // difficulty roll fails.
  QF_STATIC_ROUTINE(0x82544430, void, ChooseAttackA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82544960, void, ChooseAttackB, GuestAddr controller);
};
static_assert(offsetof(ControllerKind35, base) == 0);
static_assert(sizeof(ControllerKind35) == 80);

// The per-frame think is the base's view-target step: the walk toward the opponent in view (slot
// 2), then A (slot 6) and B (slot 5) against the nearest opponent; the decisions themselves walk
// the fighter only by a rare press (chosen: no table of the image gives these slots).
inline constexpr rex::ClassTable kControllerKind35Class{
    .name = "ControllerKind35",
    .image = ControllerKind35::kVTable,
    .rows = kApproachNearestSlots<ControllerKind35::ChooseAttackAAddress,
                                  ControllerKind35::ChooseAttackBAddress>};

}  // namespace qf
