// FighterKind15, the class of fighter kind 15 (the stage characters that walk in, wait, engage and
// leave; kinds 19, 20 and 21 derive from it and keep its size). The class adds one sequence timer
// after the Fighter base, armed by the special-move request and fired by the armed-input check;
// seven action starts that hand their sequence to slot 8 (the action request) where every other
// kind uses slot 9; an idle roll in front of the guard step; and four per-tick action updates.
// Its computer player is ControllerKind08 (controller_kind08.h). Main thread only; no locks.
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

namespace qf {

using rex::ppc::Fixed16;

// 2,020 bytes.
struct FighterKind15 {
  Fighter base;
  SequenceTimer armedInput;  // +1884: the class's own variant, kind byte 1 (mask 768)

  static constexpr GuestAddr kVTable = 0x820F1AC0;
  // The kind's record (+168) and its frame-box table (+992): image data.
  static constexpr GuestAddr kKindRecord = 0x82016260;
  static constexpr GuestAddr kAnimationTable = 0x820FFB60;
  static constexpr int32_t kScale = 256;  // 1.0
  static constexpr uint32_t kArmedKind = 1;

  // The idle turns the roll picks from (draw 0, 1, 2), and the armed input's action.
  static constexpr uint32_t kSlotIdleTurn0 = 261;
  static constexpr uint32_t kSlotIdleTurn1 = 262;
  static constexpr uint32_t kSlotIdleTurn2 = 263;
  static constexpr uint32_t kSlotArmedAction = 264;
  // The follow-up group the armed input waits for (slot 231's argument).
  static constexpr uint32_t kArmedGate = 0;

  // Builds the Fighter base in a cleared block, stores the class's table and builds the timer.
  // Answers the fighter.
  QF_STATIC_ROUTINE(0x82529D08, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the frame-box table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x82529158, void, Init, GuestAddr fighter);
  // Fighter::SetSequence4And5Mode8, then kind byte 1 on the timer.
  QF_STATIC_ROUTINE(0x82529B18, void, ConfigureTimers, GuestAddr fighter);
  // Fighter::ResetLinkedControlState, then the timer disarmed.
  QF_STATIC_ROUTINE(0x82529B50, void, Reset, GuestAddr fighter);
  // The base's restarts (codes 1 to 4), then codes 8, 9 and 100 arm the timer for 9 frames with
  // the side 0, 1 or `value`.
  QF_STATIC_ROUTINE(0x82529AB8, void, ResetSequenceCounter, GuestAddr fighter, int32_t code,
                    uint32_t value);
  // Outside a reaction, in action 22 or 23, outside stage events and strictly inside the view's
  // first x range: one chance in 511 to turn to an idle slot (its answer returned) in place of
  // Fighter::ProcessFollowUpRequests, which answers nothing (0).
  QF_STATIC_ROUTINE(0x82529B88, uint32_t, StepGuardWithIdleRoll, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82529D58, int32_t, GetValueMinus30, GuestAddr fighter);
  // While group 0 may start and the timer is armed: the armed side as the facing, the armed
  // action, the timer disarmed; 1. Else 0.
  QF_STATIC_ROUTINE(0x82529D60, uint32_t, FireArmedInput, GuestAddr fighter);
  // In a reaction and actions 64 to 66: the contact partner's carried counter lowered by 4.
  // Answers 0.
  QF_STATIC_ROUTINE(0x8252A0B8, uint32_t, DrainContactPartner, GuestAddr fighter);

  // The action updates: 1 while the action goes on this tick, 0 once it took its exit.
  QF_STATIC_ROUTINE(0x82529180, uint32_t, UpdateAdvanceSteps4To7, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825292D8, uint32_t, UpdateMoveStep1, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82529408, uint32_t, UpdateDeceleratingSlide, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825295C8, uint32_t, UpdateMoveSteps1To2, GuestAddr fighter);
};
static_assert(offsetof(FighterKind15, armedInput) == 1884);
static_assert(sizeof(FighterKind15) == 2020);

// The seven starts at their own addresses, in address order; each hands its sequence to slot 8.
// clang-format off
inline constexpr auto kKind15Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind15::StartSequence168", .hooks = start::kBeforeAndAfter, .action = 168, .command = 36,
     .stores = {{{start::kActionFlag, 1}, {start::kVelX, Fixed16(3.5)}}}, .sound = 396, .address = 0x825296B8, .throughRequest = true},
    {.name = "FighterKind15::StartSequence171", .hooks = start::kBeforeAndAfter, .action = 171, .command = 36,
     .stores = {{{start::kActionFlag, 1}, {start::kVelX, Fixed16(3)}}}, .sound = 397, .address = 0x82529768, .throughRequest = true},
    {.name = "FighterKind15::StartSequence169", .hooks = start::kBeforeAndAfter, .action = 169, .command = 37,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kAccX, Fixed16(-0.25)}}}, .address = 0x82529818, .throughRequest = true},
    {.name = "FighterKind15::StartSequence32", .layerBase = 0, .action = 32, .command = 35,
     .stores = {{{start::kVelX, Fixed16(2.5)}, {start::kActionParam, 0}}}, .address = 0x825298C0, .throughRequest = true},
    {.name = "FighterKind15::StartSequence11", .layerBase = 0, .action = 11, .command = 2,
     .stores = {{{start::kActionParam, 0}}}, .address = 0x82529940, .throughRequest = true},
    {.name = "FighterKind15::StartSequence64", .layerBase = 0, .action = 64, .command = 2,
     .stores = {{{start::kActionParam, 0}}}, .address = 0x825299B8, .throughRequest = true},
    {.name = "FighterKind15::StartSequence216", .action = 216, .command = 38,
     .stores = {{{start::kVelX, Fixed16(8)}}}, .address = 0x82529A30, .paramFirst = true, .throughRequest = true},
});
// clang-format on
static_assert(kKind15Starts.size() == 7);
static_assert([] {
  GuestAddr last = 0;
  for (const KindStartRow& r : kKind15Starts) {
    // Address order inside the class's start range; every start goes through slot 8, clears the
    // motion words and pays nothing; the base 0 exactly for 32, 11 and 64; slot 110 exactly with
    // slot 111, on the three with base 16 that are not 216.
    if (r.address <= last || r.address < 0x825296B8 || r.address > 0x82529A30) return false;
    last = r.address;
    if (!r.throughRequest || !r.clear || r.cost != 0) return false;
    bool base0 = r.action == 32 || r.action == 11 || r.action == 64;
    if (r.layerBase != (base0 ? 0 : 16)) return false;
    bool bracketed = !base0 && r.action != 216;
    if ((r.hooks == KindStartRow::kBeforeAndAfter) != bracketed) return false;
    if (!bracketed && r.hooks != KindStartRow::kNoHooks) return false;
    // Only 216 clears +172 before the per-action reset.
    if (r.paramFirst != (r.action == 216)) return false;
  }
  return true;
}());

// The image's table names every routine at its own address; the slots known: the set-up after
// the factory (16, chosen as kind 1's) and the special-move request (120). The armed-input check
// is the class's follow-up trigger: it answers the ground follow-up (199), as kind 3's trigger of
// its first timer does, which the base's follow-up processing asks on the frames the update hands
// it request 0x04, and the chain choice and the ground follow-up inside their windows (chosen: no
// table of the image that is known gives the slot). Which starts and updates fill the own slots
// (the armed action's 264 among them), and the dispatch, per-tick override and destructor the
// table holds, are image data.
inline constexpr rex::SlotRow kFighterKind15Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind15::InitAddress),
    QF_SLOT_ADDRESS(input_slot::kFollowUp04Ground, FighterKind15::FireArmedInputAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind15::ResetSequenceCounterAddress),
};
inline constexpr rex::ClassTable kFighterKind15Class{
    .name = "FighterKind15", .image = FighterKind15::kVTable, .rows = kFighterKind15Slots};

}  // namespace qf
