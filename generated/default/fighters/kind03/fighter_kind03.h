// FighterKind03, the class of fighter kind 3, and ControllerKind04, the computer player of
// controller kind 4 that drives it. The class adds twelve sequence members after the Fighter
// base, fifteen command handlers and seventeen start operations (virtual slots from 257, in this
// order), the special moves 100 to 106 and 300 to 305 that the controller asks for by code, the
// follow-ups that turn them into actions and four gauge specials. Main thread only; no locks.
#pragma once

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

// 3,320 bytes.
struct FighterKind03 {
  Fighter base;
  SequenceTimer k3Timer1;      // +1884: variant D, codes 100 and 101
  MultiPressRecord k3Record1;  // +2020: SequenceInit with 256 and 2; code 102
  MultiPressRecord k3Record2;  // +2088: SequenceInit with 256 and 3; code 102 under the option
  SequenceTimer k3Timer2;      // +2156: variant A, codes 103 and 104
  SequenceTimer k3Timer3;      // +2292: variant B, codes 105 and 106
  SequenceTimer k3Timer4;      // +2428: variant A, code 300 (kind byte 3 from here on)
  SequenceTimer k3Timer5;      // +2564: variant D, code 301
  SequenceTimer k3Timer6;      // +2700: variant C, code 302
  SequenceTimer k3Timer7;      // +2836: variant B, code 303
  SequenceTimer k3Timer8;      // +2972: variant E, code 304
  SequenceTimer k3Timer9;      // +3108: variant F, code 305
  ChordRecord k3Triple;        // +3244: InitTripleCallbackRecord with 256, 512 and 0

  static constexpr GuestAddr kVTable = 0x820B5B78;
  // StartSpecial64's ratio float (image data).
  static constexpr GuestAddr kSpecial64Ratio = 0x820B5B28;
  // The charged beam's tint float (image data).
  static constexpr GuestAddr kBeamTint = 0x820B5B2C;
  // The other specials' ratio floats under the rule option are image data at no known address:
  // the cost's share of a 256-unit gauge stands in (ControllerKind04 tests the gauge with them).
  static constexpr float SpecialRatio(int32_t cost) { return float(cost) / 256.0f; }

  // Command handlers, from slot 257 in this order.
  static constexpr uint32_t kSlotUpdateFlareA = 257;       // command 38
  static constexpr uint32_t kSlotUpdateFlareB = 258;       // command 37
  static constexpr uint32_t kSlotUpdateCommand39 = 259;    // command 39
  static constexpr uint32_t kSlotUpdateSweep = 260;        // command 40
  static constexpr uint32_t kSlotUpdateAirMove = 261;      // command 41
  static constexpr uint32_t kSlotUpdateBounce = 262;       // command 43
  static constexpr uint32_t kSlotUpdateDrop = 263;         // command 44
  static constexpr uint32_t kSlotUpdateJump = 264;         // command 42
  static constexpr uint32_t kSlotUpdateCommand46 = 265;    // command 46
  static constexpr uint32_t kSlotHandleFanSpecial = 266;   // command 47
  static constexpr uint32_t kSlotHandleChargeRing = 267;   // command 50
  static constexpr uint32_t kSlotHandleCommand48 = 268;    // command 48
  static constexpr uint32_t kSlotHandleOrbitShots = 269;   // command 49
  static constexpr uint32_t kSlotHandleHaloSpecial = 270;  // command 45
  static constexpr uint32_t kSlotHandleCommand35 = 271;    // command 35
  // Start operations.
  static constexpr uint32_t kSlotStartFlareA = 272;
  static constexpr uint32_t kSlotStartFlareB = 273;
  static constexpr uint32_t kSlotStartAction161 = 274;
  static constexpr uint32_t kSlotStartSweep = 275;
  static constexpr uint32_t kSlotStartAirMove = 276;
  static constexpr uint32_t kSlotStartBounceLow = 277;
  static constexpr uint32_t kSlotStartSpecial32 = 278;  // 278 .. 283: the six specials by cost
  static constexpr uint32_t kSlotStartSpecial64 = 279;
  static constexpr uint32_t kSlotStartSpecial96 = 280;
  static constexpr uint32_t kSlotStartSpecial128 = 281;
  static constexpr uint32_t kSlotStartSpecial192 = 282;
  static constexpr uint32_t kSlotStartSpecial256 = 283;
  static constexpr uint32_t kSlotStartBounceHigh = 284;
  static constexpr uint32_t kSlotStartAction218 = 285;
  static constexpr uint32_t kSlotStartLowJump = 286;
  static constexpr uint32_t kSlotStartHighJump = 287;
  static constexpr uint32_t kSlotStartAction54 = 288;

  // Builds the Fighter base, stores the class table (binding its words to the class's routines)
  // and builds the twelve members. Answers the fighter.
  QF_STATIC_ROUTINE(0x8251F4D8, GuestAddr, Construct, GuestAddr fighter);
  // The set-up: the kind record and table, scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x8251D728, void, Init, GuestAddr fighter);
  // Commands 35 and 37 to 50 to the class's handlers, every other to Fighter::DispatchCommand.
  QF_STATIC_ROUTINE(0x8251D750, uint32_t, DispatchCommand, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8251F408, void, ResetControlState, GuestAddr fighter);
  static void ConfigureSequences(Guest g, GuestAddr fighter);

  // Special moves by code (slot 120): the base's restarts, then the members of the arming rows.
  static void RequestInputSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value);
  // The per-frame step: Fighter::UpdateTimersOrLinked, then the twelve members with the input
  // word.
  static void StepSequences(Guest g, GuestAddr fighter);
  // Follow-ups of the windows of codes 100 to 106 (the first timer's through
  // TriggerTimer0FollowUp): 1 when a window was consumed.
  static uint32_t TryFollowUps(Guest g, GuestAddr fighter);
  // The first timer's follow-ups while gate 3 is open: the 0x200 one (slot 273), else the 0x100
  // one (slot 272), each once while its bit of the flag word +1860 is set; 1 when one started.
  QF_STATIC_ROUTINE(0x82520D88, uint32_t, TriggerTimer0FollowUp, GuestAddr fighter);
  // Follow-ups of the windows of codes 300 to 305, then the extra button: 1 when a window was
  // consumed or the extra button acted.
  static uint32_t TrySpecialFollowUps(Guest g, GuestAddr fighter);
  static uint32_t TripleWindowOpen(Guest g, GuestAddr fighter);

  // Command handlers: 1 while the action goes on, 0 once it ended or moved on.
  static uint32_t UpdateFlareA(Guest g, GuestAddr fighter);
  static uint32_t UpdateFlareB(Guest g, GuestAddr fighter);
  static uint32_t UpdateSweep(Guest g, GuestAddr fighter);
  static uint32_t UpdateAirMove(Guest g, GuestAddr fighter);
  static uint32_t UpdateDrop(Guest g, GuestAddr fighter);
  static uint32_t UpdateJump(Guest g, GuestAddr fighter);
  static uint32_t HandleFanSpecial(Guest g, GuestAddr fighter);
  static uint32_t HandleChargeRing(Guest g, GuestAddr fighter);
  static uint32_t HandleOrbitShots(Guest g, GuestAddr fighter);
  static uint32_t HandleHaloSpecial(Guest g, GuestAddr fighter);

  // Action updates at their own addresses: 1 while the action goes on, 0 once it ended or moved
  // on. Four pieces of debris thrown up 76.0 in front on the first tick of frame 5.
  QF_STATIC_ROUTINE(0x8251DBD8, uint32_t, UpdateDebrisBurst, GuestAddr fighter);
  // The steerable airborne action whose attack buttons chain sequences 224 to 226.
  QF_STATIC_ROUTINE(0x8251DF68, uint32_t, UpdateAirChain, GuestAddr fighter);
  // A countdown in +44 that ends the action and starts the follow-up of the chain counter.
  QF_STATIC_ROUTINE(0x8251E508, uint32_t, UpdateFollowUpCountdown, GuestAddr fighter);
  // The charged shot (states 0 to 5) and the charged beam (0 to 4) on the action latch.
  QF_STATIC_ROUTINE(0x8251FE70, uint32_t, UpdateChargedShot, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825214C0, uint32_t, UpdateChargedBeam, GuestAddr fighter);
};
static_assert(offsetof(FighterKind03, k3Timer1) == 1884);
static_assert(offsetof(FighterKind03, k3Record1) == 2020);
static_assert(offsetof(FighterKind03, k3Record2) == 2088);
static_assert(offsetof(FighterKind03, k3Timer2) == 2156);
static_assert(offsetof(FighterKind03, k3Timer9) == 2156 + 7 * 136);
static_assert(offsetof(FighterKind03, k3Triple) == 3244);
static_assert(sizeof(FighterKind03) == 3320);

// The start operations of this class in slot order, without StartFlareB and StartSpecial64 (the
// class's other part).
// clang-format off
inline constexpr auto kKind03Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind03::StartFlareA",     .slot = FighterKind03::kSlotStartFlareA, .hooks = start::kBeforeAndAfter, .action = 160, .command = 38},
    {.name = "FighterKind03::StartAction161",  .slot = FighterKind03::kSlotStartAction161, .hooks = start::kBeforeAndAfter, .action = 161, .command = 39},
    {.name = "FighterKind03::StartSweep", .slot = FighterKind03::kSlotStartSweep, .hooks = start::kAfterOnly, .action = 169, .command = 40,
     .stores = {{{start::kActionFlag, 1}, {start::kActionParam, 0}}}},
    {.name = "FighterKind03::StartAirMove",    .slot = FighterKind03::kSlotStartAirMove, .clear = false, .action = 178, .command = 41},
    {.name = "FighterKind03::StartBounceLow", .slot = FighterKind03::kSlotStartBounceLow, .action = 227, .command = 43,
     .stores = {{{start::kActionParam, 0}, {start::kActionTick, 0}, {start::kVelX, 262144}, {start::kVelY, -262144}, {start::kAccY, 8192}}}, .sound = 295},
    {.name = "FighterKind03::StartSpecial32", .slot = FighterKind03::kSlotStartSpecial32, .action = 219, .command = 46,
     .stores = {{{start::kActionParam, 0}}}, .cost = 32, .ratioValue = FighterKind03::SpecialRatio(32)},
    {.name = "FighterKind03::StartSpecial96", .slot = FighterKind03::kSlotStartSpecial96, .action = 222, .command = 50,
     .stores = {{{start::kActionParam, 0}}}, .cost = 96, .ratioValue = FighterKind03::SpecialRatio(96)},
    {.name = "FighterKind03::StartSpecial128", .slot = FighterKind03::kSlotStartSpecial128, .action = 221, .command = 48,
     .stores = {{{start::kAccZ, 6291456}, {start::kActionParam, 0}}}, .cost = 128, .ratioValue = FighterKind03::SpecialRatio(128)},
    {.name = "FighterKind03::StartSpecial192", .slot = FighterKind03::kSlotStartSpecial192, .action = 222, .command = 49,
     .stores = {{{start::kActionParam, 0}}}, .cost = 192, .ratioValue = FighterKind03::SpecialRatio(192)},
    {.name = "FighterKind03::StartSpecial256", .slot = FighterKind03::kSlotStartSpecial256, .action = 220, .command = 45,
     .stores = {{{start::kAccZ, 8388608}, {start::kActionParam, 0}}}, .cost = 256, .ratioValue = FighterKind03::SpecialRatio(256)},
    {.name = "FighterKind03::StartBounceHigh", .slot = FighterKind03::kSlotStartBounceHigh, .action = 227, .command = 43,
     .stores = {{{start::kActionParam, 0}, {start::kActionTick, 0}, {start::kVelX, 131072}, {start::kVelY, -524288}, {start::kAccY, 12288}}}, .sound = 294},
    {.name = "FighterKind03::StartAction218",  .slot = FighterKind03::kSlotStartAction218, .action = 218, .command = 2},
    {.name = "FighterKind03::StartLowJump", .slot = FighterKind03::kSlotStartLowJump, .hooks = start::kBeforeStart, .action = 216, .command = 42,
     .stores = {{{start::kAccX, -16384}, {start::kVelX, 262144}, {start::kVelY, -327680}, {start::kAccY, 16384}}}},
    {.name = "FighterKind03::StartHighJump", .slot = FighterKind03::kSlotStartHighJump, .hooks = start::kBeforeStart, .action = 217, .command = 42,
     .stores = {{{start::kAccX, -16384}, {start::kVelX, 524288}, {start::kVelY, -524288}, {start::kAccY, 14336}}}},
    {.name = "FighterKind03::StartAction54",   .slot = FighterKind03::kSlotStartAction54, .action = 54, .command = 35, .stores = {{{start::kActionParam, 0}}}},
});
// clang-format on
static_assert(kKind03Starts.size() == 15);
static_assert([] {
  for (const KindStartRow& r : kKind03Starts) {
    // Every start opens at 16; only the air move keeps the motion; a cost has its ratio.
    if (r.layerBase != 16 || r.clear != (r.action != 178)) return false;
    if ((r.cost != 0) != (r.ratioValue != 0.0f)) return false;
  }
  return true;
}());

// The two starts at their own addresses (the image's table reaches them there; also called
// StartSequence163 and StartSequence221); StartSpecial64 answers 0 when refused.
// clang-format off
inline constexpr auto kKind03AddressStarts = std::to_array<KindStartRow>({
    {.name = "FighterKind03::StartFlareB", .hooks = start::kBeforeAndAfter, .action = 163, .command = 37, .address = 0x8251E7F8},
    {.name = "FighterKind03::StartSpecial64", .action = 221, .command = 47, .stores = {{{start::kAccZ, Fixed16(96)}, {start::kActionParam, 0}}}, .cost = 64,
     .ratio = FighterKind03::kSpecial64Ratio, .address = 0x8251EE28},
});
// clang-format on

// The image table's slots that the class's routines without an address of their own answer (its
// other part's StartFlareB and StartSpecial64 answer at their own addresses), and the starts. The
// sequence step is the per-step input step (114), which runs Fighter::UpdateTimersOrLinked first;
// the two follow-up routines are the ground follow-ups (199, then 201 while 199 answers 0), which
// the base's follow-up processing asks on the frames the update hands it request 0x04.
// clang-format off
inline constexpr auto kFighterKind03Slots = JoinSlotRows(std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind03::InitAddress),
    QF_SLOT(Fighter::kSlotStepFirst, FighterKind03::StepSequences),
    QF_SLOT(input_slot::kFollowUp04Ground, FighterKind03::TryFollowUps),
    QF_SLOT(input_slot::kFollowUp04Second, FighterKind03::TrySpecialFollowUps),
    QF_SLOT(kind_slot::kRequestInputSequence, FighterKind03::RequestInputSequence),
    QF_SLOT(FighterKind03::kSlotUpdateFlareA, FighterKind03::UpdateFlareA),
    QF_SLOT(FighterKind03::kSlotUpdateFlareB, FighterKind03::UpdateFlareB),
    QF_SLOT(FighterKind03::kSlotUpdateSweep, FighterKind03::UpdateSweep),
    QF_SLOT(FighterKind03::kSlotUpdateAirMove, FighterKind03::UpdateAirMove),
    QF_SLOT(FighterKind03::kSlotUpdateDrop, FighterKind03::UpdateDrop),
    QF_SLOT(FighterKind03::kSlotUpdateJump, FighterKind03::UpdateJump),
    QF_SLOT(FighterKind03::kSlotHandleFanSpecial, FighterKind03::HandleFanSpecial),
    QF_SLOT(FighterKind03::kSlotHandleChargeRing, FighterKind03::HandleChargeRing),
    QF_SLOT(FighterKind03::kSlotHandleOrbitShots, FighterKind03::HandleOrbitShots),
    QF_SLOT(FighterKind03::kSlotHandleHaloSpecial, FighterKind03::HandleHaloSpecial),
}), KindStartSlots<kKind03Starts>());
// clang-format on
static_assert(FighterKind03::kSlotStartAction54 - FighterKind03::kSlotStartFlareA + 1 == 17);
static_assert(FighterKind03::kSlotStartFlareA - kind_slot::kFirstOwn == 15);
static_assert(DistinctSlots(kFighterKind03Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind03Class{
    .name = "FighterKind03", .image = FighterKind03::kVTable, .rows = kFighterKind03Slots};

// The class of controller kind 4.
struct ControllerKind04 {
  static constexpr GuestAddr kVTable = 0x820B5B3C;

  QF_STATIC_ROUTINE(0x8251F498, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the opponent: the input words, or a special move.
  // The twin writes 1024 for 512 in three places.
  static void Decide(Guest g, GuestAddr controller);
  static void DecideAlt(Guest g, GuestAddr controller);
  // The think entry: DecideAlt under the rule option, else Decide.
  static void Think(Guest g, GuestAddr controller);
};
// The base's view-target step walks toward an opponent in view, then the think entry and the
// reaction button decide against the nearest.
inline constexpr rex::ClassTable kControllerKind04Class{
    .name = "ControllerKind04",
    .image = ControllerKind04::kVTable,
    .rows = kApproachThinkSlots<&ControllerKind04::Think>};

// The kind's data record and table: image data at no known address, zeroed stand-ins laid out
// once per run.
struct Kind03Records {
  GuestAddr record;
  GuestAddr table;
};
Kind03Records GetKind03Records(Guest g);

}  // namespace qf
