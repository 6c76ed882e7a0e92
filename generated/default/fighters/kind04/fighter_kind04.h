// FighterKind04, the class of fighter kind 4, the second of the five principal characters. The
// class adds seventeen handles for its projectiles, two direction records and ten input-sequence
// windows after the Fighter base, a command dispatch to its own handlers (slots 257 to 271), the
// follow-ups its windows fire (slots 272 to 286), twenty-two action starts (four paid from gauge
// B), ten movement updates, three volleys and two strikes. Its computer player is
// ControllerKind33 (controller_kind33.h). Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"

namespace qf {

using rex::ppc::Fixed16;

// 3,516 bytes.
struct FighterKind04 {
  static constexpr uint32_t kShots = 17;
  static constexpr uint32_t kTimers = 10;

  Fighter base;
  Handle shots[kShots];           // +1884 .. +2019: the arc burst's projectiles
  MultiPressRecord directionD0;   // +2020: SequenceInit with 8 (right) and 4
  MultiPressRecord directionD1;   // +2088: SequenceInit with 4 (left) and 4
  SequenceTimer timers[kTimers];  // +2156 + 136 i: T0 .. T9

  static constexpr GuestAddr kVTable = 0x820CE890;
  // The kind's record (+168) and its frame-box table (+992): image data.
  static constexpr GuestAddr kKindRecord = 0x82015900;
  static constexpr GuestAddr kAnimationTable = 0x820E02C0;
  // The ratio floats of the gauge-paid starts under the rule option, by cost (image data); the
  // controller tests the gauge with the same floats.
  static constexpr GuestAddr kRatio32 = 0x820CE844;
  static constexpr GuestAddr kRatio64 = 0x820CE848;
  static constexpr GuestAddr kRatio128 = 0x820CE84C;
  static constexpr GuestAddr kRatio192 = 0x820CE850;
  static constexpr int32_t kScale = 256;  // 1.0

  // The base slot the late check calls on the extra button, before the option selector appears.
  static constexpr uint32_t kSlotOptionEntry = 88;
  // The handlers of the class's own commands 35 .. 49 (the dispatch's table).
  static constexpr uint32_t kSlotCommand36 = 257;
  static constexpr uint32_t kSlotCommand37 = 258;
  static constexpr uint32_t kSlotCommand39 = 259;
  static constexpr uint32_t kSlotCommand38 = 260;
  static constexpr uint32_t kSlotCommand42 = 261;
  static constexpr uint32_t kSlotCommand40 = 262;
  static constexpr uint32_t kSlotCommand41 = 263;
  static constexpr uint32_t kSlotCommand43 = 264;
  static constexpr uint32_t kSlotCommand44 = 265;
  static constexpr uint32_t kSlotCommand45 = 266;
  static constexpr uint32_t kSlotCommand46 = 267;
  static constexpr uint32_t kSlotCommand49 = 268;
  static constexpr uint32_t kSlotCommand47 = 269;
  static constexpr uint32_t kSlotCommand48 = 270;
  static constexpr uint32_t kSlotCommand35 = 271;
  // The follow-ups the windows fire: the dash (D0, D1), then each window's variants by the
  // button bit it saw (bit 0, bit 1), and the four late windows.
  static constexpr uint32_t kSlotDash = 272;
  static constexpr uint32_t kSlotT0Bit0 = 273;
  static constexpr uint32_t kSlotT0Bit1 = 274;
  static constexpr uint32_t kSlotT1Bit0 = 275;
  static constexpr uint32_t kSlotT1Bit1 = 276;
  static constexpr uint32_t kSlotT2Bit0 = 277;
  static constexpr uint32_t kSlotT2Bit1 = 278;
  static constexpr uint32_t kSlotT3Bit0 = 279;
  static constexpr uint32_t kSlotT3Bit1 = 280;
  static constexpr uint32_t kSlotMiddleBit0 = 281;  // T4, or T5 under the rule option
  static constexpr uint32_t kSlotMiddleBit1 = 282;
  static constexpr uint32_t kSlotLateT6 = 283;  // 283 .. 286: T6 .. T9
  static constexpr uint32_t kSlotLateT7 = 284;
  static constexpr uint32_t kSlotLateT8 = 285;
  static constexpr uint32_t kSlotLateT9 = 286;
  // The late follow-ups' gates, T6 .. T9.
  static constexpr uint32_t kFirstLateGate = 7;

  // Clears the block, builds the Fighter base, stores the class's table, then the seventeen
  // handles empty, the two direction records and the ten windows with their tables. Answers the
  // fighter.
  QF_STATIC_ROUTINE(0x82527360, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the frame-box table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x82523E48, void, Init, GuestAddr fighter);
  // Commands 35 to 49 to the class's handlers, every other to Fighter::DispatchCommand; a tail
  // call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82523E70;
  // Fighter::ResetLinkedControlState, then both direction records and the ten windows.
  QF_STATIC_ROUTINE(0x82525C50, void, Reset, GuestAddr fighter);
  // Fighter::SetSequence4And5Mode8, then kind byte 3 on T6 .. T9.
  QF_STATIC_ROUTINE(0x82525BF0, void, ConfigureTimers, GuestAddr fighter);

  // Special moves by selector (slot 120): the base's restarts, then 100 (the direction record of
  // the facing given), 101 .. 106, 200 .. 203 and 300 .. 303 (the windows).
  QF_STATIC_ROUTINE(0x825266E8, void, ResetSequenceCounter, GuestAddr fighter, int32_t selector,
                    uint32_t facing);
  // Fighter::UpdateTimersOrLinked, then D0, D1 and T0 .. T9 stepped with the input word.
  QF_STATIC_ROUTINE(0x82526930, void, UpdateTimersOrLinked, GuestAddr fighter);
  // The follow-ups of D0, D1, T0, T1 and T2; of T3 and T4 or T5; of T6 .. T9 and the extra
  // button. 1 when one acted, else 0.
  QF_STATIC_ROUTINE(0x82526AE0, uint32_t, CheckDashAndEarlySequences, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82526D78, uint32_t, CheckMiddleSequences, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82527108, uint32_t, CheckLateSequences, GuestAddr fighter);

  // The movement updates: 1 while the action goes on this frame, 0 once it ended or moved on.
  QF_STATIC_ROUTINE(0x82523FC8, uint32_t, UpdateHop, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82524180, uint32_t, UpdateLeapAndRecover, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82524320, uint32_t, UpdateJumpA, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82524470, uint32_t, UpdateJumpB, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825245A8, uint32_t, UpdateLunge, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82524698, uint32_t, UpdateDustInPlace, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825247B8, uint32_t, UpdateDustSlide, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82524940, uint32_t, UpdateDrop, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82524AD8, uint32_t, UpdateTumble, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82524C08, uint32_t, UpdateCountdownChain, GuestAddr fighter);
  // The volleys, on the action latch.
  QF_STATIC_ROUTINE(0x82525D20, uint32_t, UpdateFanVolley, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82525FE8, uint32_t, UpdateSweepBarrage, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82526400, uint32_t, UpdateSpiralBarrage, GuestAddr fighter);
  // The strikes: a script over the sequence's steps, and the burst of up to seventeen shots.
  QF_STATIC_ROUTINE(0x82527500, uint32_t, UpdateLandingStrike, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82527A00, uint32_t, UpdateArcBurst, GuestAddr fighter);
};
static_assert(offsetof(FighterKind04, shots) == 1884);
static_assert(offsetof(FighterKind04, directionD0) == 2020);
static_assert(offsetof(FighterKind04, directionD1) == 2088);
static_assert(offsetof(FighterKind04, timers) == 2156);
static_assert(sizeof(FighterKind04) == 3516);

inline constexpr uint32_t Kind04Timer(uint32_t i) {
  return offsetof(FighterKind04, timers) + i * sizeof(SequenceTimer);
}
// How the constructor builds each sequence member and the reset returns it to its first state;
// the timer mode gives T6 .. T9 kind byte 3 (the arming mask of button 0x400 alone).
// clang-format off
inline constexpr auto kKind04Members = std::to_array<KindMemberRow>({
    {.member = KindMemberRow::kPressRecord, .offset = offsetof(FighterKind04, directionD0), .mask = 8, .count = 4},
    {.member = KindMemberRow::kPressRecord, .offset = offsetof(FighterKind04, directionD1), .mask = 4, .count = 4},
    {.member = KindMemberRow::kTimer, .offset = Kind04Timer(0), .variant = SequenceTimerVariantD::kVTable},
    {.member = KindMemberRow::kTimer, .offset = Kind04Timer(1), .variant = SequenceTimerVariantB::kVTable},
    {.member = KindMemberRow::kTimer, .offset = Kind04Timer(2), .variant = SequenceTimerVariantA::kVTable},
    {.member = KindMemberRow::kTimer, .offset = Kind04Timer(3), .variant = SequenceTimerVariantB::kVTable},
    {.member = KindMemberRow::kTimer, .offset = Kind04Timer(4), .variant = SequenceTimerVariantT4::kVTable},
    {.member = KindMemberRow::kTimer, .offset = Kind04Timer(5), .variant = SequenceTimerVariantA::kVTable},
    {.member = KindMemberRow::kTimer, .offset = Kind04Timer(6), .variant = SequenceTimerVariantA::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = Kind04Timer(7), .variant = SequenceTimerVariantT7::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = Kind04Timer(8), .variant = SequenceTimerVariantD::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = Kind04Timer(9), .variant = SequenceTimerVariantB::kVTable, .kind = 3},
});
// clang-format on
static_assert(kKind04Members.size() == 12);
static_assert([] {
  // Offset order, each member ending where the next begins, the last at the class's end; the
  // timer mode's kind byte 3 on the last four timers, T6 .. T9.
  uint32_t at = offsetof(FighterKind04, directionD0);
  for (size_t i = 0; i < kKind04Members.size(); ++i) {
    const KindMemberRow& m = kKind04Members[i];
    if (m.offset != at || (m.kind == 3) != (m.offset >= Kind04Timer(6))) return false;
    at += KindMemberBytes(m);
  }
  return at == sizeof(FighterKind04);
}());

// The twenty-two starts at their own addresses, in address order.
// clang-format off
inline constexpr auto kKind04Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind04::StartSequence160", .hooks = start::kBeforeStart, .action = 160, .command = 36,
     .stores = {{{start::kVelY, Fixed16(-5)}, {start::kAccY, Fixed16(0.25)}}}, .address = 0x82524DB8},
    {.name = "FighterKind04::StartSequence161", .hooks = start::kAfterOnly, .action = 161, .command = 37,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kVelY, Fixed16(-2)}, {start::kAccY, Fixed16(0.078125)}, {start::kActionParam, 0}}}, .address = 0x82524E58,
     .ruledStore = {start::kVelX, Fixed16(4)}, .ruledStore2 = {start::kVelY, Fixed16(-1.625)}},
    {.name = "FighterKind04::StartSequence171", .hooks = start::kBeforeAndAfter, .action = 171, .command = 25,
     .stores = {{{start::kActionFlag, 1}, {start::kActionTick, 4}, {start::kVelX, Fixed16(6)}, {start::kAccX, Fixed16(-0.1875)}}}, .address = 0x82524F28},
    {.name = "FighterKind04::StartSequence169", .hooks = start::kBeforeAndAfter, .action = 169, .command = 25,
     .stores = {{{start::kActionFlag, 1}, {start::kActionTick, 0}, {start::kVelX, Fixed16(8)}, {start::kAccX, Fixed16(-0.1875)}}}, .address = 0x82524FD8},
    {.name = "FighterKind04::StartSequence178", .clear = false, .action = 178, .command = 39,                                         .address = 0x82525088},
    {.name = "FighterKind04::StartSequence176", .clear = false, .action = 176, .command = 38,                                         .address = 0x825250F0},
    {.name = "FighterKind04::StartSequence220", .action = 220, .command = 42,
     .stores = {{{start::kVelX, Fixed16(6)}, {start::kActionParam, 0}}}, .sound = 912, .sound2 = 913, .address = 0x82525158},
    {.name = "FighterKind04::StartSequence222", .action = 222, .command = 5,
     .stores = {{{start::kJumpAllowance, 3}, {start::kVelX, Fixed16(6)}, {start::kVelY, Fixed16(-5)}, {start::kAccY, Fixed16(0.1875)},
                 {start::kActionParam, 0}}},
     .sound = 911, .address = 0x825251F0},
    {.name = "FighterKind04::StartSequence223", .action = 223, .command = 5,
     .stores = {{{start::kJumpAllowance, 3}, {start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(-10)}, {start::kAccY, Fixed16(0.25)},
                 {start::kActionParam, 0}}},
     .sound = 910, .address = 0x82525290},
    {.name = "FighterKind04::StartSequence216", .action = 216, .command = 36,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(-5)}, {start::kAccY, Fixed16(0.25)}, {start::kActionParam, 0}}}, .address = 0x82525330},
    {.name = "FighterKind04::StartSequence217", .action = 217, .command = 36,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(-8)}, {start::kAccY, Fixed16(0.21875)}, {start::kActionParam, 0}}}, .address = 0x825253C0},
    {.name = "FighterKind04::StartSequence218",                 .action = 218, .command = 40, .stores = {{{start::kActionParam, 0}}}, .address = 0x82525450},
    {.name = "FighterKind04::StartSequence219", .action = 219, .command = 41,
     .stores = {{{start::kVelX, Fixed16(6)}, {start::kActionParam, 0}}}, .address = 0x825254C8},
    {.name = "FighterKind04::StartSequence224", .action = 224, .command = 43,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(6)}, {start::kActionParam, 0}}}, .address = 0x82525548},
    {.name = "FighterKind04::StartSequence225", .action = 225, .command = 44,
     .stores = {{{start::kVelX, Fixed16(2)}, {start::kVelY, Fixed16(10)}, {start::kActionParam, 0}}}, .address = 0x825255D0},
    {.name = "FighterKind04::StartSequence226A", .action = 226, .command = 45,
     .stores = {{{start::kVelX, Fixed16(6)}, {start::kVelY, Fixed16(6)}, {start::kActionTick, 0}, {start::kActionParam, 0}}},
     .sound = 136, .address = 0x82525658},
    {.name = "FighterKind04::StartSequence226B", .action = 226, .command = 45,
     .stores = {{{start::kVelX, Fixed16(10)}, {start::kVelY, Fixed16(4)}, {start::kActionTick, 0}, {start::kActionParam, 0}}},
     .sound = 375, .address = 0x825256E8},
    {.name = "FighterKind04::StartSequence228",
     .action = 228, .command = 46, .sound = 917, .cost = 32, .ratio = FighterKind04::kRatio32, .address = 0x82525780},
    {.name = "FighterKind04::StartSequence231",
     .action = 231, .command = 49, .sound = 367, .cost = 64, .ratio = FighterKind04::kRatio64, .address = 0x82525880},
    {.name = "FighterKind04::StartSequence229",
     .action = 229, .command = 47, .sound = 384, .cost = 128, .ratio = FighterKind04::kRatio128, .address = 0x82525980},
    {.name = "FighterKind04::StartSequence230",
     .action = 230, .command = 48, .sound = 383, .cost = 192, .ratio = FighterKind04::kRatio192, .address = 0x82525A80},
    {.name = "FighterKind04::StartSequence54",                  .action = 54,  .command = 35,                                         .address = 0x82525B80},
});
// clang-format on
static_assert(kKind04Starts.size() == 22);
static_assert([] {
  GuestAddr last = 0;
  for (const KindStartRow& r : kKind04Starts) {
    // Address order inside the class's start range; every start opens at 16; only 176 and 178
    // keep the motion words; a cost has its ratio float.
    if (r.address <= last || r.address < 0x82524DB8 || r.address > 0x82525B80) return false;
    last = r.address;
    if (r.layerBase != 16 || r.clear != (r.action != 176 && r.action != 178)) return false;
    if ((r.cost != 0) != (r.ratio != 0)) return false;
  }
  return true;
}());

// The image's table names every routine at its own address; the slots the class's words are known
// at: the set-up after the factory (16, chosen as kind 1's: no table gives it), the special-move
// request (120) and the command dispatch (256). Which starts and updates fill the own slots 257 and
// up is image data.
inline constexpr rex::SlotRow kFighterKind04Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind04::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind04::ResetSequenceCounterAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind04::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind04Class{
    .name = "FighterKind04", .image = FighterKind04::kVTable, .rows = kFighterKind04Slots};

}  // namespace qf
