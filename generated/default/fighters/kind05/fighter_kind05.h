// FighterKind05, the class of fighter kind 5, the third of the five principal characters. The
// class adds its looping sound cue, seven input-sequence timers and a chord record after the
// Fighter base, a command dispatch to its own handlers (slots 257 to 273), the follow-ups its
// members fire (slots 274 to 283), fifteen action starts (five paid from a gauge) and twenty-one
// action updates: shots, a spin, a leap, an after-image, eight specials, the air steering and a
// countdown. Its computer player is ControllerKind40 (controller_kind40.h). Main thread only; no
// locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"

namespace qf {

using rex::ppc::Fixed16;

// 2,924 bytes.
struct FighterKind05 {
  Fighter base;
  CueSlot loopCue;          // +1884: the looped strike's sound
  SequenceTimer timerA;     // +1896: variant D
  SequenceTimer timerB;     // +2032: variant A
  SequenceTimer timerC;     // +2168: variant B
  ChordRecord chordRecord;  // +2304: InitTripleCallbackRecord with 256, 512 and 0
  SequenceTimer timerD;     // +2380: variant A (kind byte 3 from here on)
  SequenceTimer timerE;     // +2516: variant B
  SequenceTimer timerF;     // +2652: variant D
  SequenceTimer timerG;     // +2788: variant C

  static constexpr GuestAddr kVTable = 0x8210D7A8;
  // The kind's record (+168) and its frame-box table (+992): image data.
  static constexpr GuestAddr kKindRecord = 0x82015960;
  static constexpr GuestAddr kAnimationTable = 0x8211BD60;
  // The ratio floats of the gauge-paid starts under the rule option (image data); the controller
  // tests gauge B with the same four. kRatio32 is also the gauge specials' flash green.
  static constexpr GuestAddr kRatio32 = 0x8210D764;
  static constexpr GuestAddr kRatio64A = 0x8210D768;
  static constexpr GuestAddr kRatioPortion = 0x8210D76C;
  static constexpr GuestAddr kRatio64B = 0x8210D770;
  static constexpr int32_t kScale = 256;  // 1.0

  // The base slots the class calls beyond the kinds' shared ones.
  static constexpr uint32_t kSlotOptionEntry = 88;  // the extra button of the late check
  // The handlers of the class's own commands (the dispatch's table).
  static constexpr uint32_t kSlotCommand35 = 257;
  static constexpr uint32_t kSlotCommand36 = 258;
  static constexpr uint32_t kSlotCommand37 = 259;
  static constexpr uint32_t kSlotCommand38 = 260;
  static constexpr uint32_t kSlotCommand42 = 261;
  static constexpr uint32_t kSlotCommand43 = 262;
  static constexpr uint32_t kSlotCommand39 = 263;
  static constexpr uint32_t kSlotCommand41 = 264;
  static constexpr uint32_t kSlotCommand44 = 265;
  static constexpr uint32_t kSlotCommand48 = 266;
  static constexpr uint32_t kSlotCommand45 = 267;
  static constexpr uint32_t kSlotCommand46 = 268;
  static constexpr uint32_t kSlotCommand47 = 269;
  static constexpr uint32_t kSlotCommand49 = 270;
  static constexpr uint32_t kSlotCommand50 = 271;
  static constexpr uint32_t kSlotCommand51 = 272;
  static constexpr uint32_t kSlotCommand54 = 273;
  // The follow-ups the members fire: A's variants (bit 0, bit 1), B's (also the idle variant of
  // actions 22 and 23), C's, the chord's, then D .. G.
  static constexpr uint32_t kSlotABit0 = 274;
  static constexpr uint32_t kSlotABit1 = 275;
  static constexpr uint32_t kSlotB = 276;
  static constexpr uint32_t kSlotCBit0 = 277;
  static constexpr uint32_t kSlotCBit1 = 278;
  static constexpr uint32_t kSlotChord = 279;
  static constexpr uint32_t kSlotD = 280;
  static constexpr uint32_t kSlotE = 281;
  static constexpr uint32_t kSlotF = 282;
  static constexpr uint32_t kSlotG = 283;
  // The gates (slot 231) of the members: the chord 2, B 0, C 1, A 5, D .. G 6 .. 9.
  static constexpr uint32_t kGateChord = 2;
  static constexpr uint32_t kGateB = 0;
  static constexpr uint32_t kGateC = 1;
  static constexpr uint32_t kGateA = 5;
  static constexpr uint32_t kGateD = 6;

  // Clears the block, builds the Fighter base, stores the class's table, then the cue slot, the
  // seven timers with their tables and the chord record in offset order. Answers the fighter.
  QF_STATIC_ROUTINE(0x8252DD40, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the frame-box table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x8252CC30, void, Init, GuestAddr fighter);
  // Fighter::ResetLinkedControlState, then A, B, C reset, the chord's words cleared, D .. G reset.
  QF_STATIC_ROUTINE(0x8252DBD8, void, Reset, GuestAddr fighter);
  // Commands 35 to 39, 41 to 51 and 54 to the class's handlers, every other to
  // Fighter::DispatchCommand; a tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x8252CCC8;
  // The command dispatch (slot 256) until it answers non-zero, then the looping cue stopped
  // unless the action is 223.
  QF_STATIC_ROUTINE(0x8252CC58, void, RunCommandLoop, GuestAddr fighter);
  // The guard step, or in actions 22 and 23 outside stage events one time in 1024 slot 276.
  QF_STATIC_ROUTINE(0x8252DC48, void, StepGuardOrIdleVariant, GuestAddr fighter);
  // Fighter::SetSequence4And5Mode8, then kind byte 3 on D .. G.
  QF_STATIC_ROUTINE(0x8252DB78, void, ConfigureTimers, GuestAddr fighter);
  // Fighter::StartAction169 under the rule option, else slot 78; its answer.
  QF_STATIC_ROUTINE(0x8252D2B0, uint32_t, StartCommand2OrSlot78, GuestAddr fighter);
  // The starts that are more than a row: +40 from the kind's rate record, the gauge-A cost, the
  // commands chosen by the stat byte and by a draw.
  QF_STATIC_ROUTINE(0x8252D320, uint32_t, StartCommand37, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252D6D0, uint32_t, StartCommand41, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252D888, uint32_t, StartCommand45To47, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252D9E0, uint32_t, StartCommand49To51, GuestAddr fighter);
  // Gauge B paid (64, or the ratio under the rule option), sequence 223 as command 48, the frame
  // counter cleared and the looping cue stopped.
  QF_STATIC_ROUTINE(0x825301D8, uint32_t, StartCommand48, GuestAddr fighter);

  // Special moves by selector (slot 120): the base's restarts, then 100 .. 105 (A, B, C), 106
  // (the chord record) and 300 .. 303 (D .. G).
  QF_STATIC_ROUTINE(0x825302D8, void, ResetSequenceCounter, GuestAddr fighter, int32_t selector,
                    uint32_t facing);
  // Fighter::UpdateTimersOrLinked, then every member stepped with the input word.
  QF_STATIC_ROUTINE(0x82530440, void, UpdateTimersOrLinked, GuestAddr fighter);
  // The follow-ups of the chord, B, C and A; of A once per variant; of G, D, F, E and the extra
  // button. 1 when one acted, else 0.
  QF_STATIC_ROUTINE(0x82530570, uint32_t, CheckEarlySequences, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82530798, uint32_t, CheckFirstSequenceOnce, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825308D0, uint32_t, CheckLateSequences, GuestAddr fighter);

  // The action updates: 1 while the action goes on this frame, 0 once it ended or moved on.
  QF_STATIC_ROUTINE(0x8252CE58, uint32_t, UpdateAirborneSteering, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252CFC0, uint32_t, UpdateCountdownFollowUp, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252DE00, uint32_t, UpdateSparkFan, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252E098, uint32_t, UpdateGroundShot, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252E2A0, uint32_t, UpdateAirSpray, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252E4E8, uint32_t, UpdateAirShot, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252E758, uint32_t, UpdateRisingSpin, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252E908, uint32_t, UpdateLeapStrike, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252EEB0, uint32_t, UpdateAfterImageSpecial, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252F2E0, uint32_t, UpdateProjectileFan, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252F5A8, uint32_t, UpdateGaugeARefill, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252F870, uint32_t, UpdateTrailStrike, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252FAB0, uint32_t, UpdateSkyDrops, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252FD30, uint32_t, UpdateGroundDrops, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8252FFA8, uint32_t, UpdateDropLauncher, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82530B28, uint32_t, UpdateLoopedStrike, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82530E00, uint32_t, UpdateGaugeAWave, GuestAddr fighter);
};
static_assert(offsetof(FighterKind05, loopCue) == 1884);
static_assert(offsetof(FighterKind05, timerA) == 1896);
static_assert(offsetof(FighterKind05, timerB) == 2032);
static_assert(offsetof(FighterKind05, timerC) == 2168);
static_assert(offsetof(FighterKind05, chordRecord) == 2304);
static_assert(offsetof(FighterKind05, timerD) == 2380);
static_assert(offsetof(FighterKind05, timerE) == 2516);
static_assert(offsetof(FighterKind05, timerF) == 2652);
static_assert(offsetof(FighterKind05, timerG) == 2788);
static_assert(sizeof(FighterKind05) == 2924);

// How the constructor builds each sequence member and the reset returns it to its first state;
// the timer mode gives D .. G kind byte 3 (the arming mask 1024).
// clang-format off
inline constexpr auto kKind05Members = std::to_array<KindMemberRow>({
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind05, timerA), .variant = SequenceTimerVariantD::kVTable},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind05, timerB), .variant = SequenceTimerVariantA::kVTable},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind05, timerC), .variant = SequenceTimerVariantB::kVTable},
    {.member = KindMemberRow::kChordRecord, .offset = offsetof(FighterKind05, chordRecord), .mask = 256, .maskB = 512},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind05, timerD), .variant = SequenceTimerVariantA::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind05, timerE), .variant = SequenceTimerVariantB::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind05, timerF), .variant = SequenceTimerVariantD::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = offsetof(FighterKind05, timerG), .variant = SequenceTimerVariantC::kVTable, .kind = 3},
});
// clang-format on
static_assert(kKind05Members.size() == 8);
static_assert([] {
  // Offset order from the cue slot's end, each member ending where the next begins, the last at
  // the class's end; the timer mode's kind byte 3 on the last four, all timers, from D on.
  uint32_t at = offsetof(FighterKind05, timerA);
  for (size_t i = 0; i < kKind05Members.size(); ++i) {
    const KindMemberRow& m = kKind05Members[i];
    if (m.offset != at || (m.kind == 3) != (m.offset >= offsetof(FighterKind05, timerD)))
      return false;
    if (m.kind != 0 && m.member != KindMemberRow::kTimer) return false;
    at += KindMemberBytes(m);
  }
  return at == sizeof(FighterKind05);
}());

// The starts that are rows alone, at their own addresses, in address order; the row parts of the
// others follow (no address: the class's routines run them).
// clang-format off
inline constexpr auto kKind05Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind05::StartCommand35", .hooks = start::kBeforeAndAfter, .action = 160, .command = 35,
     .stores = {{{start::kActionTick, 0}}}, .address = 0x8252D170},
    {.name = "FighterKind05::StartCommand36", .hooks = start::kBeforeAndAfter, .action = 161, .command = 36,
     .stores = {{{start::kActionTick, 0}}}, .address = 0x8252D210},
    {.name = "FighterKind05::StartCommand38", .clear = false, .action = 177, .command = 38, .address = 0x8252D3B0},
    {.name = "FighterKind05::StartCommand42A", .action = 224, .command = 42,
     .stores = {{{start::kActionParam, 0}, {start::kActionTick, 0}}}, .address = 0x8252D418},
    {.name = "FighterKind05::StartCommand42B", .action = 225, .command = 42,
     .stores = {{{start::kActionParam, 0}, {start::kActionTick, 0}}}, .address = 0x8252D490},
    {.name = "FighterKind05::StartCommand2", .action = 218, .command = 2, .stores = {{{start::kActionParam, 0}}}, .address = 0x8252D508},
    {.name = "FighterKind05::StartCommand39Short", .hooks = start::kBeforeStart, .action = 216, .command = 39,
     .stores = {{{start::kVelX, Fixed16(5)}, {start::kVelY, Fixed16(-5)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.25)}}},
     .address = 0x8252D580},
    {.name = "FighterKind05::StartCommand39Long", .hooks = start::kBeforeStart, .action = 217, .command = 39,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kVelY, Fixed16(-8)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.21875)}}},
     .address = 0x8252D628},
    {.name = "FighterKind05::StartCommand44", .action = 222, .command = 44, .sound = 357, .cost = 32, .ratio = FighterKind05::kRatio32, .address = 0x8252D788},
    {.name = "FighterKind05::StartCommand54", .action = 54, .command = 54, .address = 0x8252DB08},
    // The row parts of StartCommand37, 41, 45To47 (command 45 until the draw), 49To51 (command 49
    // until the draw) and 48.
    {.name = "FighterKind05::StartCommand37", .action = 176, .command = 37, .stores = {{{start::kVelX, Fixed16(-2)}, {start::kVelY, Fixed16(-2)}}}},
    {.name = "FighterKind05::StartCommand41", .action = 219, .command = 41, .stores = {{{start::kActionParam, 0}}}},
    {.name = "FighterKind05::StartCommand45To47", .action = 221, .command = 45, .stores = {{{start::kActionParam, 0}}}},
    {.name = "FighterKind05::StartCommand49To51", .action = 221, .command = 49,
     .stores = {{{start::kActionParam, 0}, {start::kActionTick, 0}}}, .sound = 126, .cost = 64, .ratio = FighterKind05::kRatio64B},
    {.name = "FighterKind05::StartCommand48", .action = 223, .command = 48,
     .stores = {{{start::kActionParam, 0}}}, .sound = 129, .cost = 64, .ratio = FighterKind05::kRatio64A},
});
// clang-format on
static_assert(kKind05Starts.size() == 15);
static_assert(RowNamed(kKind05Starts, "FighterKind05::StartCommand37").action == 176 &&
              RowNamed(kKind05Starts, "FighterKind05::StartCommand41").action == 219 &&
              RowNamed(kKind05Starts, "FighterKind05::StartCommand45To47").action == 221 &&
              RowNamed(kKind05Starts, "FighterKind05::StartCommand49To51").command == 49 &&
              RowNamed(kKind05Starts, "FighterKind05::StartCommand48").action == 223);
static_assert([] {
  GuestAddr last = 0;
  for (const KindStartRow& r : kKind05Starts) {
    // The rows with an address in address order inside the class's start range, the ten first;
    // every start opens at 16; only 177 keeps the motion words; a cost has its ratio.
    if (r.address != 0) {
      if (r.address <= last || r.address < 0x8252D170 || r.address > 0x8252DB08) return false;
      last = r.address;
    } else {
      last = 0xFFFFFFFF;
    }
    if (r.layerBase != 16 || r.clear != (r.action != 177)) return false;
    if ((r.cost != 0) != (r.ratio != 0)) return false;
  }
  return KindStartEntries<kKind05Starts>().size() == 10;
}());

// The image's table names every routine at its own address; the slots the class's words are known
// at: the set-up after the factory (16, chosen as kind 1's: no table gives it), the special-move
// request (120) and the command dispatch (256). Which starts and updates fill the own slots 257 and
// up is image data.
inline constexpr rex::SlotRow kFighterKind05Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind05::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind05::ResetSequenceCounterAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind05::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind05Class{
    .name = "FighterKind05", .image = FighterKind05::kVTable, .rows = kFighterKind05Slots};

}  // namespace qf
