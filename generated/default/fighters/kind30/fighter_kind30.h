// FighterKind30, the class of fighter kind 30 (kind 31's class derives from it), and
// ControllerKind12, the computer player of controller kinds 12 and 13 that drives it. The class
// adds three sequence timers and a chord record after the Fighter base, five command handlers and
// eight start operations (virtual slots from 257, in this order), the special moves 100 to 106
// that the controller asks for by code and the follow-ups that turn them into actions. Main
// thread only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "core/shared/table_only_class.h"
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

// Kind 30's own SequenceTimer variant.
struct SequenceTimerVariantG : TableOnlyClass<0x820A921C> {};

// 2,368 bytes.
struct FighterKind30 {
  Fighter base;
  SequenceTimer k30Timer1;  // +1884: variant D, codes 100 and 101
  SequenceTimer k30Timer2;  // +2020: variant A, codes 102 and 103
  SequenceTimer k30Timer3;  // +2156: variant G, codes 104 and 105
  ChordRecord k30Triple;    // +2292: InitTripleCallbackRecord with 256, 512 and 0; code 106

  static constexpr GuestAddr kVTable = 0x820A9220;
  static constexpr int32_t kRushSpeed = Fixed16(8);  // the rushes' starting speed
  // The gauge move's ratio float (image data; ControllerKind12 tests the gauge with it too).
  static constexpr GuestAddr kGaugeRatio = 0x820A9214;
  // The class's float constant that the init stores (image data at no known address: 1.0 stands
  // in), and its scale.
  static constexpr float kKindFactor = 1.0f;
  static constexpr int32_t kScale = 384;  // 1.5

  // The class's own virtual methods, from slot 257 in this order.
  static constexpr uint32_t kSlotUpdateSlide = 257;      // command 35
  static constexpr uint32_t kSlotUpdateStrikeA = 258;    // command 37
  static constexpr uint32_t kSlotUpdateStrikeB = 259;    // command 36
  static constexpr uint32_t kSlotUpdateRush = 260;       // command 38
  static constexpr uint32_t kSlotUpdateGaugeMove = 261;  // command 39
  static constexpr uint32_t kSlotStartSlide = 262;
  static constexpr uint32_t kSlotStartStrikeA = 263;
  static constexpr uint32_t kSlotStartStrikeB = 264;
  static constexpr uint32_t kSlotStartRushA = 265;
  static constexpr uint32_t kSlotStartRushB = 266;
  static constexpr uint32_t kSlotStartRushC = 267;
  static constexpr uint32_t kSlotStartRushD = 268;
  static constexpr uint32_t kSlotStartGaugeMove = 269;

  // Builds the Fighter base, stores the class table (its words answered by the class's routines)
  // and builds the four members. Answers the fighter.
  QF_STATIC_ROUTINE(0x8251C598, GuestAddr, Construct, GuestAddr fighter);
  // The set-up: the factor, the kind record, scale 1.5 and the class table of constants, then
  // InitFighterBase.
  QF_STATIC_ROUTINE(0x8251B7E0, void, Init, GuestAddr fighter);
  // Commands 35 to 39 to the class's handlers, every other to Fighter::DispatchCommand.
  QF_STATIC_ROUTINE(0x8251B930, uint32_t, DispatchCommand, GuestAddr fighter);
  // Special moves by code (slot 120): the base's restarts, then the members of the arming rows.
  QF_STATIC_ROUTINE(0x8251C648, void, RequestInputSequence, GuestAddr fighter, int32_t code,
                    uint32_t value);
  // The per-frame step: Fighter::UpdateTimersOrLinked, then the four members with the input word.
  QF_STATIC_ROUTINE(0x8251C758, void, StepSequences, GuestAddr fighter);
  // The first open window whose gate is open starts its follow-up and is consumed. Answers 1
  // whether a window qualified or not.
  static uint32_t TryFollowUps(Guest g, GuestAddr fighter);

  // Command handlers: 1 while the action goes on, 0 once it ended.
  static uint32_t UpdateSlide(Guest g, GuestAddr fighter);
  static uint32_t UpdateStrikeA(Guest g, GuestAddr fighter);
  static uint32_t UpdateRush(Guest g, GuestAddr fighter);
  static uint32_t UpdateGaugeMove(Guest g, GuestAddr fighter);
  // The front strike (also called UpdateFrontEffectC52): the flash 16.0 in front on the first
  // tick of frame 4, with its feedback and sound.
  QF_STATIC_ROUTINE(0x8251BC70, uint32_t, UpdateStrikeB, GuestAddr fighter);
  // The reset: the linked-controller state, the three timers and the chord record's words.
  QF_STATIC_ROUTINE(0x8251C508, void, Reset, GuestAddr fighter);
  // The hit feedback of frame 5 of action 161 and frame 4 of action 168, on the frame's first tick
  // only, after slot 256 has answered non-zero.
  QF_STATIC_ROUTINE(0x8251B810, void, PlayFrameHitSounds, GuestAddr fighter);

  static int32_t FixedValueA(Guest g, GuestAddr fighter);
  static int32_t FixedValueB(Guest g, GuestAddr fighter);
  // Fighter::CommonHandlerF's answer.
  static uint32_t ForwardToCommonHandlerF(Guest g, GuestAddr fighter);
};
static_assert(offsetof(FighterKind30, k30Timer1) == 1884);
static_assert(offsetof(FighterKind30, k30Timer2) == 2020);
static_assert(offsetof(FighterKind30, k30Timer3) == 2156);
static_assert(offsetof(FighterKind30, k30Triple) == 2292);
static_assert(sizeof(FighterKind30) == 2368);

// clang-format off
inline constexpr auto kKind30Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind30::StartSlide", .slot = FighterKind30::kSlotStartSlide, .hooks = start::kBeforeAndAfter, .action = 168, .command = 35,
     .stores = {{{start::kVelX, Fixed16(4)}}}},
    {.name = "FighterKind30::StartStrikeA", .slot = FighterKind30::kSlotStartStrikeA, .hooks = start::kBeforeAndAfter, .action = 216, .command = 37},
    {.name = "FighterKind30::StartStrikeB", .slot = FighterKind30::kSlotStartStrikeB, .hooks = start::kBeforeAndAfter, .action = 217, .command = 36},
    {.name = "FighterKind30::StartRushA", .slot = FighterKind30::kSlotStartRushA, .hooks = start::kBeforeAndAfter, .action = 218, .command = 38,
     .stores = {{{start::kVelX, FighterKind30::kRushSpeed}}}, .sound = 409},
    {.name = "FighterKind30::StartRushB", .slot = FighterKind30::kSlotStartRushB, .hooks = start::kBeforeAndAfter, .action = 219, .command = 38,
     .stores = {{{start::kVelX, FighterKind30::kRushSpeed}}}, .sound = 408},
    {.name = "FighterKind30::StartRushC", .slot = FighterKind30::kSlotStartRushC, .hooks = start::kBeforeAndAfter, .action = 220, .command = 38,
     .stores = {{{start::kVelX, FighterKind30::kRushSpeed}}}, .sound = 409},
    {.name = "FighterKind30::StartRushD", .slot = FighterKind30::kSlotStartRushD, .hooks = start::kBeforeAndAfter, .action = 221, .command = 38,
     .stores = {{{start::kVelX, FighterKind30::kRushSpeed}}}, .sound = 408},
    {.name = "FighterKind30::StartGaugeMove", .slot = FighterKind30::kSlotStartGaugeMove, .action = 222, .command = 39,
     .stores = {{{start::kActionParam, 0}}}, .cost = 64, .ratio = FighterKind30::kGaugeRatio},
});
// clang-format on
static_assert(kKind30Starts.size() == 8);
static_assert([] {
  for (size_t i = 0; i < kKind30Starts.size(); ++i) {
    const KindStartRow& r = kKind30Starts[i];
    // Actions 216 to 222 follow the slide in row order; only the gauge move pays, without hooks.
    if (i > 0 && r.action != 215 + int32_t(i)) return false;
    if ((r.cost != 0) != (r.hooks == KindStartRow::kNoHooks)) return false;
  }
  return true;
}());

// The image table's slots that the class's routines without an address of their own answer (its
// other part's UpdateStrikeB answers at its own address), the special moves by code (slot 120) at
// their own address, and the starts. The follow-up routine answers 1 whatever it found, so it
// answers the follow-up of request 0x01 (198), whose answer the base's follow-up processing
// ignores before it goes on to the other requests; the update hands that processing the frame's
// requests on every frame the fighter is not frozen, and a frame on the ground without frame data
// asks for 0x01, 0x02 and 0x04. Chosen: no table of the image that is known gives the slot. The
// ground follow-ups (199, 201) would end the chain choice and the ground follow-up on every call,
// and the not-frozen hook (197) holds the base's follow-up processing itself, whose tracked
// action, other requests and wait for a pending reaction the kind would lose.
// clang-format off
inline constexpr auto kFighterKind30Slots = JoinSlotRows(std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind30::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind30::RequestInputSequenceAddress),
    QF_SLOT(input_slot::kFollowUp01, FighterKind30::TryFollowUps),
    QF_SLOT(FighterKind30::kSlotUpdateSlide, FighterKind30::UpdateSlide),
    QF_SLOT(FighterKind30::kSlotUpdateStrikeA, FighterKind30::UpdateStrikeA),
    QF_SLOT(FighterKind30::kSlotUpdateRush, FighterKind30::UpdateRush),
    QF_SLOT(FighterKind30::kSlotUpdateGaugeMove, FighterKind30::UpdateGaugeMove),
}), KindStartSlots<kKind30Starts>());
// clang-format on
static_assert(FighterKind30::kSlotStartGaugeMove - kind_slot::kFirstOwn + 1 == 13);
static_assert(DistinctSlots(kFighterKind30Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind30Class{
    .name = "FighterKind30", .image = FighterKind30::kVTable, .rows = kFighterKind30Slots};
inline constexpr rex::ClassTable kTimerVariantGClass{.name = "SequenceTimerVariantG",
                                                     .image = SequenceTimerVariantG::kVTable};

// Kind 31: kind 30's class with its own table; its init goes straight to InitFighterBase with
// kind 31's records, scale 1.5 and the image's view factor (kind 44's).
// clang-format off
inline constexpr auto kKind31Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind31::Init", .address = 0x8254E748, .record = 0x820165C0, .data = 0x82239380, .scale = 384, .viewScaleAt = kKindViewFactor},
});
// clang-format on
struct FighterKind31 {
  FighterKind30 base;

  static constexpr GuestAddr kVTable = 0x8222CA88;

  // Kind 30's construction, then the class's table. Answers the fighter, or 0 (nothing written)
  // when the base answers 0.
  QF_STATIC_ROUTINE(0x8254E778, GuestAddr, Construct, GuestAddr fighter);
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind31Inits, "FighterKind31::Init");
};
static_assert(sizeof(FighterKind31) == 2368);
static_assert(kFighterKindClasses[31].bytes == sizeof(FighterKind31) &&
              kFighterKindClasses[31].constructor == FighterKind31::ConstructAddress);
inline constexpr rex::SlotRow kFighterKind31Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind31::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind31Class{
    .name = "FighterKind31", .image = FighterKind31::kVTable, .rows = kFighterKind31Slots};

// The class of controller kinds 12 and 13.
struct ControllerKind12 {
  static constexpr GuestAddr kVTable = 0x82011DA0;

  QF_STATIC_ROUTINE(0x8251C558, GuestAddr, Construct, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8251CC90, void, Decide, GuestAddr controller);
  // The twin decision routine (also called ThinkAttack): Decide's rows with the twin's buttons,
  // its down press toward an airborne target and the play work's second view range.
  QF_STATIC_ROUTINE(0x8251D1D0, void, DecideB, GuestAddr controller);
  // The think entry (slot 1): DecideB under the rule option, else Decide.
  static void Think(Guest g, GuestAddr controller);
};
// The base's view-target step walks toward an opponent in view, then the think entry and the
// reaction button decide against the nearest (chosen as kind 3's controller: no table gives the
// think's slot, and no routine of the class looks the nearest opponent up).
inline constexpr rex::ClassTable kControllerKind12Class{
    .name = "ControllerKind12",
    .image = ControllerKind12::kVTable,
    .rows = kApproachThinkSlots<&ControllerKind12::Think>};

// The kind's data record and constant table: image data at no known address, zeroed stand-ins
// laid out once per run.
struct Kind30Records {
  GuestAddr record;
  GuestAddr table;
};
Kind30Records GetKind30Records(Guest g);

}  // namespace qf
