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
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 2,632 bytes.
struct FighterKind02 {
  Fighter base;
  SequenceTimer seq_timer1;      // +1884: variant A
  SequenceTimer seq_timer2;      // +2020: variant B
  MultiPressRecord seq_record1;  // +2156: SequenceInit with 256 and 2
  MultiPressRecord seq_record2;  // +2224: SequenceInit with 256 and 3
  SequenceTimer seq_timer3;      // +2292: variant B
  MultiPressRecord seq_record3;  // +2428: SequenceInit with 256 and 4
  SequenceTimer seq_timer4;      // +2496: variant A, kind byte 3 once the sequences are configured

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

  // Builds the Fighter base, stores the class table (made once per run from the Fighter table)
  // and builds the seven members. Answers the fighter.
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
  // The class's methods built with its other part; until then calls reach the not-built answer.
  QF_STATIC_FORWARDER(0x82512E18, uint32_t, UpdateDash, GuestAddr fighter);
  QF_STATIC_FORWARDER(0x82513618, uint32_t, RunCommand42, GuestAddr fighter);
  QF_STATIC_FORWARDER(0x82513678, uint32_t, StartDashA, GuestAddr fighter);
  QF_STATIC_FORWARDER(0x82513778, uint32_t, StartAction220, GuestAddr fighter);
  QF_STATIC_FORWARDER(0x82513938, uint32_t, StartAction164, GuestAddr fighter);
  QF_STATIC_FORWARDER(0x825139A8, uint32_t, StartChainStrike, GuestAddr fighter);
  QF_STATIC_FORWARDER(0x82513A28, uint32_t, StartAction185, GuestAddr fighter);
  QF_STATIC_FORWARDER(0x82513BB0, uint32_t, StartAction225, GuestAddr fighter);

  // Special moves by code (slot 120): the base's restarts, then the members of the arming rows.
  static void RequestInputSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value);
  // The per-frame step: Fighter::UpdateTimersOrLinked, then the seven members with the input
  // word.
  static void StepSequences(Guest g, GuestAddr fighter);
  // Follow-ups of the open windows: 1 when a window was consumed.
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

  // The class table (the Fighter table with the class's rows); 0 when the heap is exhausted.
  static GuestAddr ClassTable(Guest g);
};
static_assert(offsetof(FighterKind02, seq_timer1) == 1884);
static_assert(offsetof(FighterKind02, seq_timer2) == 2020);
static_assert(offsetof(FighterKind02, seq_record1) == 2156);
static_assert(offsetof(FighterKind02, seq_record2) == 2224);
static_assert(offsetof(FighterKind02, seq_timer3) == 2292);
static_assert(offsetof(FighterKind02, seq_record3) == 2428);
static_assert(offsetof(FighterKind02, seq_timer4) == 2496);
static_assert(sizeof(FighterKind02) == 2632);

// The class of controller kinds 3 and 45: the base controller and its own table.
struct ControllerKind03 {
  static constexpr GuestAddr kVTable = 0x82089A5C;

  QF_STATIC_ROUTINE(0x82513E50, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the opponent: the input words, or a special move.
  QF_STATIC_ROUTINE(0x82514EE8, void, Decide, GuestAddr controller);
  // The twin decision routine, built with the class's other part.
  QF_STATIC_FORWARDER(0x825154F8, void, DecideAlt, GuestAddr controller);
  // The think entry (slot 1): DecideAlt under the rule option, else Decide.
  static void Think(Guest g, GuestAddr controller);
};

// The record pairs of the kind (standard, and the alternate of kind 7) and the stat bytes the
// alternate form presets, in the slot's record.
struct Kind02Records {
  GuestAddr standard_record;
  GuestAddr standard_data;
  GuestAddr alternate_record;
  GuestAddr alternate_data;
};
Kind02Records GetKind02Records(Guest g);

}  // namespace qf
