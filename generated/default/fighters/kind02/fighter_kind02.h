// FighterKind02, the class of fighter kinds 2, 7, 16, 17 and 18 (kind 7 is kind 2's alternate
// form; kind 54's class derives from it), and ControllerKind03, the computer player of controller
// kinds 3 and 45 that drives it. The class adds seven sequence members after the Fighter base,
// its command handlers and start operations (virtual slots from 257, in this order), the special
// moves the controller asks for by code, the follow-ups that turn them into actions, a fan of
// shots and a slam. Main thread only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// The six starts at their own addresses, in address order.
// clang-format off
inline constexpr auto kKind02AddressedStarts = std::to_array<KindStartRow>({
    {.name = "FighterKind02::StartCommand36", .action = 218, .command = 36,
     .stores = {{{start::kVelX, Fixed16(5)}, {start::kActionParam, 0}}}, .address = 0x82513678},
    {.name = "FighterKind02::StartCommand2Seq220",
     .hooks = start::kBeforeStart, .action = 220, .command = 2, .sound = 329, .address = 0x82513778},
    {.name = "FighterKind02::StartCommand2Seq164", .action = 164, .command = 2, .address = 0x82513938},
    {.name = "FighterKind02::StartCommand49", .action = 184, .command = 49,
     .stores = {{{start::kActionParam, 0}, {start::kYAtGround, 0}}}, .address = 0x825139A8},
    {.name = "FighterKind02::StartCommand2Seq185", .action = 185, .command = 2,
     .stores = {{{start::kActionParam, 0}, {start::kYAtGround, 0}}}, .address = 0x82513A28},
    // The velocity words keep their values; under the profile option the rise is -3.0.
    {.name = "FighterKind02::StartCommand5",
     .clear = false, .action = 225, .command = 5, .address = 0x82513BB0, .ruledStore = {start::kVelY, Fixed16(-3)}},
});
// clang-format on
static_assert(kKind02AddressedStarts.size() == 6);
static_assert([] {
  GuestAddr last = 0;
  for (const KindStartRow& r : kKind02AddressedStarts) {
    // Address order; all open at 16 without a cost; only the last keeps the motion words.
    if (r.address <= last || r.layerBase != 16 || r.cost != 0) return false;
    if (r.clear != (r.action != 225)) return false;
    last = r.address;
  }
  return true;
}());

// 2,632 bytes.
struct FighterKind02 {
  Fighter base;
  SequenceTimer seqTimer1;      // +1884: variant A
  SequenceTimer seqTimer2;      // +2020: variant B
  MultiPressRecord seqRecord1;  // +2156: SequenceInit with 256 and 2
  MultiPressRecord seqRecord2;  // +2224: SequenceInit with 256 and 3
  SequenceTimer seqTimer3;      // +2292: variant B
  MultiPressRecord seqRecord3;  // +2428: SequenceInit with 256 and 4
  SequenceTimer seqTimer4;      // +2496: variant A, kind byte 3 once the sequences are configured

  // The gauge special's ratio float (image data; ControllerKind03 tests the gauge with it too).
  static constexpr GuestAddr kGaugeRatio = 0x82089A58;

  // The class's own virtual methods, from slot 257 in this order.
  static constexpr uint32_t kSlotUpdateDash = 257;         // command 36
  static constexpr uint32_t kSlotUpdateJump = 258;         // command 35
  static constexpr uint32_t kSlotUpdateChainStrike = 259;  // command 49
  static constexpr uint32_t kSlotUpdateDive = 260;         // command 38
  static constexpr uint32_t kSlotUpdateTimedLaunch = 261;  // command 39
  static constexpr uint32_t kSlotRunCommand42 = 262;
  static constexpr uint32_t kSlotRunCommand48 = 263;
  static constexpr uint32_t kSlotStartDashA = 264;
  static constexpr uint32_t kSlotStartDashB = 265;
  static constexpr uint32_t kSlotStartAction220 = 266;
  static constexpr uint32_t kSlotStartLowJump = 267;
  static constexpr uint32_t kSlotStartHighJump = 268;
  static constexpr uint32_t kSlotStartAction164 = 269;
  static constexpr uint32_t kSlotStartChainStrike = 270;
  static constexpr uint32_t kSlotStartAction185 = 271;
  static constexpr uint32_t kSlotStartDive = 272;
  static constexpr uint32_t kSlotStartFastDive = 273;
  static constexpr uint32_t kSlotStartAction225 = 274;
  static constexpr uint32_t kSlotStartGaugeSpecial = 275;  // kind 54's class overrides it
  static constexpr uint32_t kSlotStartAction54 = 276;
  // The base slot the strike calls when input word 2's buttons cancel it.
  static constexpr uint32_t kSlotStrikeCancel = kind_slot::kButtonCancel;

  // Builds the Fighter base, stores the class table (laid out once per run from the Fighter
  // table) and builds the seven members. Answers the fighter.
  QF_STATIC_ROUTINE(0x82513E90, GuestAddr, Construct, GuestAddr fighter);
  // The set-up (slot 16): the standard or alternate record pair and the slot's stat bytes, scale
  // 1.0, InitFighterBase, and sprite page 18 for the alternate form where the options ask it.
  static void Init(Guest g, GuestAddr fighter);
  // Commands 35, 36, 38, 39, 42, 48 and 49 to the class's handlers, every other to
  // Fighter::DispatchCommand; answers the handler's result.
  QF_STATIC_ROUTINE(0x82512D40, uint32_t, DispatchCommand, GuestAddr fighter);
  static void ResetControlState(Guest g, GuestAddr fighter);
  static void ConfigureSequences(Guest g, GuestAddr fighter);

  // Command handlers: 1 while the action goes on, 0 once it ended or was replaced.
  static uint32_t UpdateJump(Guest g, GuestAddr fighter);
  static uint32_t UpdateChainStrike(Guest g, GuestAddr fighter);
  static uint32_t UpdateDive(Guest g, GuestAddr fighter);
  static uint32_t UpdateTimedLaunch(Guest g, GuestAddr fighter);
  static uint32_t RunCommand48(Guest g, GuestAddr fighter);
  // The forward strike of sequences 218 and 219 (command 36): the strike moves and registers its
  // box on frames 3 to 8 of 218 and 3 to 20 of 219. Tree name UpdateDash.
  QF_STATIC_ROUTINE(0x82512E18, uint32_t, UpdateSequence218Or219, GuestAddr fighter);
  // Command 42: a tail call of common handler B (slot 74) for kind 54, else A (slot 73), every
  // register as the caller left it. Tree name RunCommand42.
  static void ForwardSlot73Or74(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot73Or74Address = 0x82513618;
  // The starts of the class's start rows at their own addresses (tree names StartDashA,
  // StartAction220, StartAction164, StartChainStrike, StartAction185, StartAction225).
  QF_STATIC_NAMED_ROW(StartCommand36, KindStart, kKind02AddressedStarts,
                      "FighterKind02::StartCommand36");
  QF_STATIC_NAMED_ROW(StartCommand2Seq220, KindStart, kKind02AddressedStarts,
                      "FighterKind02::StartCommand2Seq220");
  QF_STATIC_NAMED_ROW(StartCommand2Seq164, KindStart, kKind02AddressedStarts,
                      "FighterKind02::StartCommand2Seq164");
  QF_STATIC_NAMED_ROW(StartCommand49, KindStart, kKind02AddressedStarts,
                      "FighterKind02::StartCommand49");
  QF_STATIC_NAMED_ROW(StartCommand2Seq185, KindStart, kKind02AddressedStarts,
                      "FighterKind02::StartCommand2Seq185");
  QF_STATIC_NAMED_ROW(StartCommand5, KindStart, kKind02AddressedStarts,
                      "FighterKind02::StartCommand5");
  // 1 unless the kind byte is 54.
  QF_STATIC_ROUTINE(0x82513E38, uint32_t, IsNotKind54, GuestAddr fighter);
  // A tail call of the fighter's slot 269, every register as the caller left it.
  static void ForwardSlot269(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot269Address = 0x82513F30;
  QF_STATIC_ROUTINE(0x82513F60, uint32_t, GetValue36, GuestAddr fighter);
  // The armed records A (seqTimer3) and B (seqRecord3) to their follow-ups (the air follow-up,
  // slot 200): 1 when one started.
  QF_STATIC_ROUTINE(0x82514718, uint32_t, TriggerArmedFollowUps, GuestAddr fighter);
  // Kind 7 only: the sprite's pages 16 and 17.
  QF_STATIC_ROUTINE(0x82514A68, void, SelectKind7Page, GuestAddr fighter);

  // Special moves by code (slot 120): the base's restarts, then the members of the arming rows.
  static void RequestInputSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value);
  // The per-frame step: Fighter::UpdateTimersOrLinked, then the seven members with the input
  // word.
  static void StepSequences(Guest g, GuestAddr fighter);
  // Follow-ups of the open windows (the ground follow-ups 199 and 201): 1 when a window was
  // consumed, or the late one acted.
  static uint32_t TryFollowUps(Guest g, GuestAddr fighter);
  static uint32_t TryLateFollowUp(Guest g, GuestAddr fighter);
  // The fan of shots (a state machine on the action latch) and the slam with its debris.
  static uint32_t HandleFanSpecial(Guest g, GuestAddr fighter);
  static uint32_t HandleSlam(Guest g, GuestAddr fighter);
  // Constant answers.
  static int32_t FixedValueA(Guest g, GuestAddr fighter);
  static int32_t FixedValueB(Guest g, GuestAddr fighter);
  static int32_t FixedValueC(Guest g, GuestAddr fighter);
  static int32_t FixedValueD(Guest g, GuestAddr fighter);
};
static_assert(offsetof(FighterKind02, seqTimer1) == 1884);
static_assert(offsetof(FighterKind02, seqTimer2) == 2020);
static_assert(offsetof(FighterKind02, seqRecord1) == 2156);
static_assert(offsetof(FighterKind02, seqRecord2) == 2224);
static_assert(offsetof(FighterKind02, seqTimer3) == 2292);
static_assert(offsetof(FighterKind02, seqRecord3) == 2428);
static_assert(offsetof(FighterKind02, seqTimer4) == 2496);
static_assert(sizeof(FighterKind02) == 2632);

// The start operations this table's rows answer, in slot order (the starts at their own
// addresses are rows of kind02_strike.cpp).
// clang-format off
inline constexpr auto kKind02Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind02::StartDashB", .slot = FighterKind02::kSlotStartDashB, .action = 219, .command = 36,
     .stores = {{{start::kVelX, 327680}, {start::kActionParam, 0}}}},
    {.name = "FighterKind02::StartLowJump", .slot = FighterKind02::kSlotStartLowJump, .hooks = start::kBeforeStart, .action = 216, .command = 35,
     .stores = {{{start::kVelY, -393216}, {start::kAccY, 16384}}}},
    {.name = "FighterKind02::StartHighJump", .slot = FighterKind02::kSlotStartHighJump, .hooks = start::kBeforeStart, .action = 217, .command = 35,
     .stores = {{{start::kVelY, -655360}, {start::kAccY, 14336}}}},
    {.name = "FighterKind02::StartDive", .slot = FighterKind02::kSlotStartDive, .action = 222, .command = 38,
     .stores = {{{start::kVelX, 196608}, {start::kVelY, 393216}, {start::kActionParam, 0}}}},
    {.name = "FighterKind02::StartFastDive", .slot = FighterKind02::kSlotStartFastDive, .action = 223, .command = 39,
     .stores = {{{start::kVelX, 524288}, {start::kVelY, 524288}, {start::kActionParam, 0}}}},
    {.name = "FighterKind02::StartGaugeSpecial",
     .slot = FighterKind02::kSlotStartGaugeSpecial, .action = 226, .command = 42, .cost = 32, .ratio = FighterKind02::kGaugeRatio},
    {.name = "FighterKind02::StartAction54", .slot = FighterKind02::kSlotStartAction54, .action = 54, .command = 48},
});
// clang-format on
static_assert(kKind02Starts.size() == 7);
static_assert([] {
  for (const KindStartRow& r : kKind02Starts) {
    // Every start clears the motion and opens at 16; only the gauge special pays.
    if (!r.clear || r.layerBase != 16 || (r.cost != 0) != (r.action == 226)) return false;
  }
  return true;
}());

// The class's table: the Fighter table's slots up to the command dispatch, then the class's rows
// (its routines, those registered at their own addresses by address, and the starts). The
// sequence step is the per-step input step (114), which runs Fighter::UpdateTimersOrLinked first.
// The two follow-up checks answer the ground follow-ups (199, then 201 while 199 answers 0): the
// base's follow-up processing asks them for request 0x04, and the update runs it on every frame
// the fighter is not frozen with the frame's flags as its requests; the ground follow-up and the
// chain choice ask them inside their windows. The armed records' trigger answers the air
// follow-up (200): the processing asks it for request 0x10, which a frame in the air leaves, and
// the air follow-up and the chain choice ask it in the air, where the records' moves belong (the
// computer player arms record B only above its opponent or with both in the air; two of the three
// follow-ups dive, the third puts the fighter on its floor). It answers 1 only when it started
// one, so its 1 ends only what any started follow-up ends, and the ground follow-ups stay the
// class's checks. Chosen: no table of the image that is known gives the slot; at request 0x01's
// (198), whose answer nothing reads, a ground check could start a second action over the armed
// one.
// clang-format off
inline constexpr auto kFighterKind02Slots = JoinSlotRows(std::to_array<rex::SlotRow>({
    QF_SLOT(Fighter::kSlotSpawned, FighterKind02::Init),
    QF_SLOT(Fighter::kSlotStepFirst, FighterKind02::StepSequences),
    QF_SLOT(input_slot::kFollowUp04Ground, FighterKind02::TryFollowUps),
    QF_SLOT(input_slot::kFollowUp04Second, FighterKind02::TryLateFollowUp),
    QF_SLOT_ADDRESS(input_slot::kFollowUp10Air, FighterKind02::TriggerArmedFollowUpsAddress),
    QF_SLOT(kind_slot::kRequestInputSequence, FighterKind02::RequestInputSequence),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind02::DispatchCommandAddress),
    QF_SLOT_ADDRESS(FighterKind02::kSlotUpdateDash, FighterKind02::UpdateSequence218Or219Address),
    QF_SLOT(FighterKind02::kSlotUpdateJump, FighterKind02::UpdateJump),
    QF_SLOT(FighterKind02::kSlotUpdateChainStrike, FighterKind02::UpdateChainStrike),
    QF_SLOT(FighterKind02::kSlotUpdateDive, FighterKind02::UpdateDive),
    QF_SLOT(FighterKind02::kSlotUpdateTimedLaunch, FighterKind02::UpdateTimedLaunch),
    QF_SLOT_ADDRESS(FighterKind02::kSlotRunCommand42, FighterKind02::ForwardSlot73Or74Address),
    QF_SLOT(FighterKind02::kSlotRunCommand48, FighterKind02::RunCommand48),
    QF_SLOT_ADDRESS(FighterKind02::kSlotStartDashA, FighterKind02::StartCommand36Address),
    QF_SLOT_ADDRESS(FighterKind02::kSlotStartAction220, FighterKind02::StartCommand2Seq220Address),
    QF_SLOT_ADDRESS(FighterKind02::kSlotStartAction164, FighterKind02::StartCommand2Seq164Address),
    QF_SLOT_ADDRESS(FighterKind02::kSlotStartChainStrike, FighterKind02::StartCommand49Address),
    QF_SLOT_ADDRESS(FighterKind02::kSlotStartAction185, FighterKind02::StartCommand2Seq185Address),
    QF_SLOT_ADDRESS(FighterKind02::kSlotStartAction225, FighterKind02::StartCommand5Address),
}), KindStartSlots<kKind02Starts>());
// clang-format on
static_assert(kFighterKind02Slots.size() == 7 + 20);
static_assert(FighterKind02::kSlotStartAction54 - kind_slot::kFirstOwn + 1 == 20);
static_assert(DistinctSlots(kFighterKind02Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind02Class{.name = "FighterKind02",
                                                     .slots = kind_slot::kKindTableSlots,
                                                     .baseImage = Fighter::kVTable,
                                                     .baseSlots = kind_slot::kDispatchCommand + 1,
                                                     .rows = kFighterKind02Slots};

// The class of controller kinds 3 and 45: the base controller and its own table.
struct ControllerKind03 {
  static constexpr GuestAddr kVTable = 0x82089A5C;

  QF_STATIC_ROUTINE(0x82513E50, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the opponent: the input words, or a special move.
  QF_STATIC_ROUTINE(0x82514EE8, void, Decide, GuestAddr controller);
  // The twin decision (tree name DecideAlt): other buttons and one other press.
  QF_STATIC_ROUTINE(0x825154F8, void, ThinkByDistance, GuestAddr controller);
  // The think entry: ThinkByDistance under the rule option, else Decide.
  static void Think(Guest g, GuestAddr controller);
};
// The base's view-target step walks toward an opponent in view, then the think entry and the
// reaction button decide against the nearest.
inline constexpr rex::ClassTable kControllerKind03Class{
    .name = "ControllerKind03",
    .image = ControllerKind03::kVTable,
    .rows = kApproachThinkSlots<&ControllerKind03::Think>};

// The record pairs of the kind (standard, and the alternate of kind 7) and the stat bytes the
// alternate form presets, in the slot's record.
struct Kind02Records {
  GuestAddr standardRecord;
  GuestAddr standardData;
  GuestAddr alternateRecord;
  GuestAddr alternateData;
};
Kind02Records GetKind02Records(Guest g);

}  // namespace qf
