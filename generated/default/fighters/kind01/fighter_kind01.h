// FighterKind01, the class of fighter kind 1, the first of the five principal characters, and
// FighterKind13, kind 13's class on it with its own table and data. The class adds ten
// input-sequence windows, a chord record and three press records after the Fighter base, a command
// dispatch to its own handlers (slots 257 to 269), twenty action starts, five of them paid from
// gauge B, eight action updates, the arming and releases of its special moves (slots 270 to 286)
// and the updates of its five specials: two fans, a spiral, a double and a charged blast. Its
// computer player is ControllerKind02 (controller_kind02.h). Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

// 3,524 bytes.
struct FighterKind01 {
  Fighter base;
  SequenceTimer windowW1;     // +1884: variant A
  SequenceTimer windowW2;     // +2020: variant D
  SequenceTimer windowW3;     // +2156: variant B
  SequenceTimer windowW4;     // +2292: variant H (timer_variants.h)
  ChordRecord recordE;        // +2428: InitTripleCallbackRecord with 256, 512 and 0
  SequenceTimer windowW5;     // +2504: variant B
  MultiPressRecord recordS1;  // +2640: SequenceInit with 512 and 4
  MultiPressRecord recordS2;  // +2708: SequenceInit with 256 and 2
  MultiPressRecord recordS3;  // +2776: SequenceInit with 256 and 3
  SequenceTimer windowW6;     // +2844: variant A (kind byte 3 from here on)
  SequenceTimer windowW7;     // +2980: variant D
  SequenceTimer windowW8;     // +3116: variant B
  SequenceTimer windowW9;     // +3252: variant E
  SequenceTimer windowW10;    // +3388: variant F

  static constexpr GuestAddr kVTable = 0x8211BDB8;
  // The kind's record (+168) and its frame-box table (+992): image data.
  static constexpr GuestAddr kKindRecord = 0x820159C0;
  static constexpr GuestAddr kAnimationTable = 0x8212E658;
  // The ratio floats of the gauge-paid starts under the rule option, the controller's price
  // factors too (image data).
  static constexpr GuestAddr kRatio228A = 0x8211BD6C;
  static constexpr GuestAddr kRatio229And228B = 0x8211BD70;
  static constexpr GuestAddr kRatio230 = 0x8211BD78;
  static constexpr GuestAddr kRatio232 = 0x8211BD7C;  // command 41's start
  static constexpr uint8_t kKind = 1;
  static constexpr int32_t kScale = 256;  // 1.0

  // The handlers of the class's own commands, from slot 257 (the dispatch's table).
  static constexpr uint32_t kSlotCommand48 = 257;
  static constexpr uint32_t kSlotCommand39 = 258;
  static constexpr uint32_t kSlotCommand35 = 259;
  static constexpr uint32_t kSlotCommand37 = 260;
  static constexpr uint32_t kSlotCommand40 = 261;
  static constexpr uint32_t kSlotCommand36 = 262;
  static constexpr uint32_t kSlotCommand38 = 263;
  static constexpr uint32_t kSlotCommand43 = 264;
  static constexpr uint32_t kSlotCommand44 = 265;
  static constexpr uint32_t kSlotCommand42 = 266;
  static constexpr uint32_t kSlotCommand45 = 267;
  static constexpr uint32_t kSlotCommand41 = 268;
  static constexpr uint32_t kSlotCommand47 = 269;
  // The five follow-ups the countdown chains by its step counter (0 .. 4), through gates 7 .. 11.
  static constexpr uint32_t kSlotFollowUp0 = 282;
  static constexpr uint32_t kFollowUps = 5;
  static constexpr uint32_t kFirstFollowUpGate = 7;

  // Clears the block, builds the Fighter base, stores the class's table and builds the fourteen
  // members in offset order. Answers the fighter.
  QF_STATIC_ROUTINE(0x82533EE0, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the frame-box table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x82532208, void, Init, GuestAddr fighter);
  // Commands 35 to 45, 47 and 48 to the class's handlers, 54 answered 1 with no call, every other
  // to Fighter::DispatchCommand; a tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82532230;
  // Fighter::ResetLinkedControlState, then the fourteen members reset in offset order.
  QF_STATIC_ROUTINE(0x82533D58, void, Reset, GuestAddr fighter);
  // Fighter::SetSequence4And5Mode8, then kind byte 3 on windows W6 to W10.
  QF_STATIC_ROUTINE(0x82533CF0, void, ConfigureTimers, GuestAddr fighter);
  // Fighter::StartAction170 as a tail call.
  static void StartSequence170(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr StartSequence170Address = 0x825330E8;
  // Slot 74 on a kind-1 fighter, slot 76 on any other kind byte (kind 13), every register as the
  // caller left it.
  static void ForwardSlot74Or76(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot74Or76Address = 0x82533190;

  // The action updates: 1 while the action goes on this frame, 0 once it ended or moved on.
  QF_STATIC_ROUTINE(0x82532388, uint32_t, UpdateDropAndLand, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825324F0, uint32_t, UpdateAttack22AtFrame3, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82532630, uint32_t, UpdateBurstAtFrame18, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825327F0, uint32_t, UpdateArcToLanding, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82532978, uint32_t, UpdateFallUntilGround, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82532AB0, uint32_t, UpdateUntilContact, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82532B98, uint32_t, UpdateDiveAndRebound, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82532E08, uint32_t, UpdateCountdownFollowUp, GuestAddr fighter);

  // The special moves the windows and records release (slots 270 .. 286, the fighter alone), and
  // the move of the second input word's button.
  static constexpr uint32_t kSlotSpecialW1A = 270;  // W1, flag 0x01
  static constexpr uint32_t kSlotSpecialW1B = 271;  // W1, flag 0x02
  static constexpr uint32_t kSlotSpecialW2A = 272;
  static constexpr uint32_t kSlotSpecialW2B = 273;
  static constexpr uint32_t kSlotSpecialW3A = 274;
  static constexpr uint32_t kSlotSpecialW3B = 275;
  static constexpr uint32_t kSlotSpecialW4 = 276;
  static constexpr uint32_t kSlotSpecialE = 277;
  static constexpr uint32_t kSlotSpecialW5A = 278;
  static constexpr uint32_t kSlotSpecialW5B = 279;
  static constexpr uint32_t kSlotSpecialS23 = 280;  // S2, or S3 under the rule option
  static constexpr uint32_t kSlotSpecialS1 = 281;
  static constexpr uint32_t kSlotSpecialW6 = 282;                   // W6 .. W10: 282 .. 286
  static constexpr uint32_t kSlotButtonMove = input_slot::kEffect;  // 88
  // The once-flags of +1860 of the moves of gates 5 and 6.
  static constexpr uint8_t kOnceS23 = 0, kOnceS1 = 1, kOnceW5A = 2, kOnceW5B = 3;

  // Slot 120: the base's restarts, then codes 100 .. 106, 200, 201 and 300 .. 304 arm their
  // window for 9 frames (106 with the direction inverted), 12 and 13 restart a press record.
  QF_STATIC_ROUTINE(0x82534960, void, ArmSpecialWindow, GuestAddr fighter, int32_t code,
                    uint8_t direction);
  // Fighter::UpdateTimersOrLinked, then the fourteen members stepped in offset order.
  QF_STATIC_ROUTINE(0x82534BC8, void, UpdateTimersOrLinked, GuestAddr fighter);
  // The releases: W1 .. W4 and record E; W5 and the press records with their once-flags; W9, W10,
  // W7, W6, W8 and then the button move. 1 when one was consumed or started, else 0.
  QF_STATIC_ROUTINE(0x82534DB8, uint32_t, ReleaseSpecialMove, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82535080, uint32_t, ReleaseSpecialMoveB, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82535348, uint32_t, ReleaseSpecialMoveC, GuestAddr fighter);

  // The specials on the action latch: 0 on a frame that requests the next state or ends the
  // action, else 1.
  QF_STATIC_ROUTINE(0x82533FF8, uint32_t, UpdateFanVolley, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825342C0, uint32_t, UpdateNarrowFanVolley, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82534530, uint32_t, UpdateSpiralVolley, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82535608, uint32_t, UpdateDoubleBlast, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82535AE8, uint32_t, UpdateChargedBlast, GuestAddr fighter);
};
static_assert(offsetof(FighterKind01, windowW1) == 1884);
static_assert(offsetof(FighterKind01, windowW2) == 2020);
static_assert(offsetof(FighterKind01, windowW3) == 2156);
static_assert(offsetof(FighterKind01, windowW4) == 2292);
static_assert(offsetof(FighterKind01, recordE) == 2428);
static_assert(offsetof(FighterKind01, windowW5) == 2504);
static_assert(offsetof(FighterKind01, recordS1) == 2640);
static_assert(offsetof(FighterKind01, recordS2) == 2708);
static_assert(offsetof(FighterKind01, recordS3) == 2776);
static_assert(offsetof(FighterKind01, windowW6) == 2844);
static_assert(offsetof(FighterKind01, windowW7) == 2980);
static_assert(offsetof(FighterKind01, windowW8) == 3116);
static_assert(offsetof(FighterKind01, windowW9) == 3252);
static_assert(offsetof(FighterKind01, windowW10) == 3388);
static_assert(sizeof(FighterKind01) == 3524);

// How the constructor builds each member and the reset returns it to its first state; the timer
// mode gives the last five windows kind byte 3 (the arming mask of button 0x400 alone).
// clang-format off
inline constexpr auto kKind01Members = std::to_array<KindMemberRow>({
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind01, windowW1), .variant = SequenceTimerVariantA::kVTable},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind01, windowW2), .variant = SequenceTimerVariantD::kVTable},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind01, windowW3), .variant = SequenceTimerVariantB::kVTable},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind01, windowW4), .variant = SequenceTimerVariantH::kVTable},
    {.member = KindMemberRow::kChordRecord, .offset = offsetof(FighterKind01, recordE), .mask = 256, .maskB = 512},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind01, windowW5), .variant = SequenceTimerVariantB::kVTable},
    {.member = KindMemberRow::kPressRecord, .offset = offsetof(FighterKind01, recordS1), .mask = 512, .count = 4},
    {.member = KindMemberRow::kPressRecord, .offset = offsetof(FighterKind01, recordS2), .mask = 256, .count = 2},
    {.member = KindMemberRow::kPressRecord, .offset = offsetof(FighterKind01, recordS3), .mask = 256, .count = 3},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind01, windowW6), .variant = SequenceTimerVariantA::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind01, windowW7), .variant = SequenceTimerVariantD::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind01, windowW8), .variant = SequenceTimerVariantB::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind01, windowW9), .variant = SequenceTimerVariantE::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind01, windowW10), .variant = SequenceTimerVariantF::kVTable, .kind = 3},
});
// clang-format on
static_assert(kKind01Members.size() == 14);
static_assert([] {
  // Offset order, each member ending where the next begins, the last at the class's end; the
  // timer mode's kind byte 3 on the last five, all windows.
  uint32_t at = sizeof(Fighter);
  for (size_t i = 0; i < kKind01Members.size(); ++i) {
    const KindMemberRow& m = kKind01Members[i];
    if (m.offset != at) return false;
    bool last5 = i >= kKind01Members.size() - 5;
    if ((m.kind == 3) != last5 || (m.kind != 0 && m.member != KindMemberRow::kTimer)) return false;
    at += KindMemberBytes(m);
  }
  return at == sizeof(FighterKind01);
}());

// The nineteen starts at their own addresses, in address order.
// clang-format off
inline constexpr auto kKind01Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind01::StartSequence161", .hooks = start::kBeforeAndAfter, .action = 161, .command = 21,
     .stores = {{{start::kJumpAllowance, 0}, {start::kVelX, Fixed16(2.5)}, {start::kAccY, Fixed16(0.078125)}, {start::kVelY, Fixed16(-2)}}},
     .address = 0x82533008, .ruledCommand = 48, .ruledStore = {start::kAccY, Fixed16(0.09375)}},
    {.name = "FighterKind01::StartSequence169", .hooks = start::kBeforeAndAfter, .action = 169, .command = 20,
     .stores = {{{start::kActionFlag, 1}, {start::kVelX, Fixed16(4)}}}, .address = 0x825330F0},
    {.name = "FighterKind01::StartSequence234A", .action = 234, .command = 39,
     .stores = {{{start::kVelX, Fixed16(2.5)}}}, .address = 0x825331B8, .paramFirst = true},
    {.name = "FighterKind01::StartSequence234B", .action = 234, .command = 39,
     .stores = {{{start::kVelX, Fixed16(4.5)}}}, .address = 0x82533240, .paramFirst = true},
    {.name = "FighterKind01::StartSequence216",  .hooks = start::kBeforeAndAfter, .action = 216, .command = 2, .address = 0x825332C8},
    {.name = "FighterKind01::StartSequence217",  .hooks = start::kBeforeAndAfter, .action = 217, .command = 35, .address = 0x82533360},
    {.name = "FighterKind01::StartSequence226", .hooks = start::kBeforeStart, .action = 226, .command = 37,
     .stores = {{{start::kAccX, Fixed16(-0.25)}, {start::kVelX, Fixed16(5)}, {start::kVelY, Fixed16(-5)}, {start::kAccY, Fixed16(0.25)}}},
     .address = 0x825333F8},
    {.name = "FighterKind01::StartSequence227", .hooks = start::kBeforeStart, .action = 227, .command = 37,
     .stores = {{{start::kAccX, Fixed16(-0.25)}, {start::kVelX, Fixed16(8)}, {start::kVelY, Fixed16(-8)}, {start::kAccY, Fixed16(0.21875)}}},
     .address = 0x825334A0},
    {.name = "FighterKind01::StartSequence237", .action = 237, .command = 40,
     .stores = {{{start::kVelX, Fixed16(1)}, {start::kVelY, Fixed16(-6)}, {start::kAccY, Fixed16(0.25)}}}, .address = 0x82533548, .paramFirst = true},
    {.name = "FighterKind01::StartSequence218",  .hooks = start::kBeforeStart, .action = 218, .command = 36, .address = 0x825335E0},
    {.name = "FighterKind01::StartSequence220", .action = 220, .command = 38,
     .stores = {{{start::kVelX, Fixed16(3)}, {start::kVelY, Fixed16(6)}, {start::kActionParam, 0}}}, .address = 0x82533668},
    {.name = "FighterKind01::StartSequence222", .action = 222, .command = 38,
     .stores = {{{start::kVelX, Fixed16(6)}, {start::kVelY, Fixed16(6)}, {start::kAccX, 1}, {start::kActionParam, 0}, {start::kAccYAtY, 0}}},
     .address = 0x825336F0},
    {.name = "FighterKind01::StartSequence225",  .clear = false, .action = 225, .command = 5, .address = 0x82533780},
    {.name = "FighterKind01::StartSequence224",  .clear = false, .action = 224, .command = 5, .address = 0x825337E8},
    {.name = "FighterKind01::StartSequence228A", .action = 228, .command = 43, .stores = {{{start::kActionParam, 0}}}, .sound = 908, .cost = 32,
     .ratio = FighterKind01::kRatio228A, .soundKind = FighterKind01::kKind, .soundElse = 924, .address = 0x82533850},
    {.name = "FighterKind01::StartSequence229", .action = 229, .command = 44,
     .stores = {{{start::kActionParam, 0}}}, .cost = 64, .ratio = FighterKind01::kRatio229And228B, .address = 0x82533960},
    {.name = "FighterKind01::StartSequence228B", .action = 228, .command = 42, .stores = {{{start::kActionParam, 0}}}, .sound = 909, .cost = 96,
     .ratio = FighterKind01::kRatio229And228B, .soundKind = FighterKind01::kKind, .soundElse = 925, .address = 0x82533A58},
    {.name = "FighterKind01::StartSequence230", .action = 230, .command = 45, .stores = {{{start::kActionParam, 0}}}, .sound = 907, .cost = 192,
     .ratio = FighterKind01::kRatio230, .soundKind = FighterKind01::kKind, .soundElse = 927, .address = 0x82533B68},
    {.name = "FighterKind01::StartSequence54",   .action = 54, .command = 47, .stores = {{{start::kActionParam, 0}}}, .address = 0x82533C78},
});
// clang-format on
static_assert(kKind01Starts.size() == 19);
static_assert([] {
  GuestAddr last = 0;
  for (const KindStartRow& r : kKind01Starts) {
    // Address order inside the class's start range; every start opens at 16; only 224 and 225
    // keep the motion words; a cost has its ratio float and the four gauge starts clear +172.
    if (r.address <= last || r.address < 0x82533008 || r.address > 0x82533C78) return false;
    last = r.address;
    if (r.layerBase != 16 || r.clear != (r.action != 224 && r.action != 225)) return false;
    if ((r.cost != 0) != (r.ratio != 0)) return false;
  }
  return true;
}());

// The gauge-tested start of command 41: paid first (the ratio form under the rule option), a
// kind-13 fighter plays 929.
// clang-format off
inline constexpr auto kKind01GaugeStarts = std::to_array<KindStartRow>({
    {.name = "FighterKind01::StartCommand41", .action = 232, .command = 41,
     .stores = {{{start::kAccZ, Fixed16(128)}, {start::kActionParam, 0}, {start::kClearUpdateCounter, 0}}}, .cost = 256, .ratio = FighterKind01::kRatio232,
     .soundKind = FighterKind01::kKind, .soundElse = 929, .address = 0x82534858},
});
// clang-format on

// The image's table names every routine at its own address; the slots the class's words are known
// at: the command dispatch (256), the special-move request (120) and the set-up after the factory
// (16, chosen as kind 6's: no table gives it). Which starts, updates and releases fill the own
// slots 257 and up is image data.
inline constexpr rex::SlotRow kFighterKind01Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind01::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind01::ArmSpecialWindowAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind01::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind01Class{
    .name = "FighterKind01", .image = FighterKind01::kVTable, .rows = kFighterKind01Slots};

// Kind 13: kind 1's class with its own table, kind record and data; it adds no members.
// clang-format off
inline constexpr auto kKind13Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind13::FighterKind13", .address = 0x8253DEC8, .table = 0x82168948, .bytes = sizeof(FighterKind01), .base = &FighterKind01::Construct},
});
inline constexpr auto kKind13Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind13::Init", .address = 0x8253DEA0, .record = 0x82015BA0, .data = 0x8217A8B0},
});
// clang-format on

// 3,524 bytes: kind 1's.
struct FighterKind13 {
  FighterKind01 base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind13Constructors, "FighterKind13::FighterKind13").table;
  static constexpr uint8_t kKind = 13;

  // FighterKind01's construction, then the class's table; 0 (nothing written past what the base
  // wrote) when the base answers 0.
  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind13Constructors,
                      "FighterKind13::FighterKind13");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind13Inits, "FighterKind13::Init");
};
static_assert(sizeof(FighterKind13) == 3524);
static_assert(kFighterKindClasses[13].bytes == sizeof(FighterKind13) &&
              kFighterKindClasses[13].constructor == FighterKind13::ConstructAddress);
static_assert(kFighterKindClasses[1].bytes == sizeof(FighterKind01) &&
              kFighterKindClasses[1].constructor == FighterKind01::ConstructAddress);

inline constexpr rex::SlotRow kFighterKind13Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind13::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind13Class{
    .name = "FighterKind13", .image = FighterKind13::kVTable, .rows = kFighterKind13Slots};

}  // namespace qf
