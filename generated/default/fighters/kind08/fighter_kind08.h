// FighterKind08, the class of fighter kind 8: a sound cue, a blocking byte, five sequence timers
// and a chord record after the Fighter base, the sequence set-up, the command-48 forwarder, the
// cue stop, the depleted-on-the-floor check, six action starts (four paid) and six action steps
// (the floor snap, the bursts, the released attack, the air shot, the overhead effect); and
// ControllerKind24, its computer player's class. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

// clang-format off
inline constexpr auto kKind08Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind08::Init", .address = 0x82561518, .record = 0x82015AE0, .data = 0x822BB850},
});
// clang-format on
// The two constant leaves.
inline constexpr auto kKind08Leaves = std::to_array<KindLeafRow>({
    {"FighterKind08::GetKindValueA", 0x82563B78, Fixed16(6)},
    {"FighterKind08::GetKindValueB", 0x82563B80, -60},
});

// 2,656 bytes. The gauge charge's looping sound is also called the hold cue; the timers and the
// chord record are also called sequenceTimers[0 .. 4] and tripleRecord.
struct FighterKind08 {
  Fighter base;
  CueSlot cue;            // +1884: the kind's sound cue
  uint8_t blockDepleted;  // +1896: non-zero: CheckDepletedOnFloor does nothing
  uint8_t unused1897[3];
  SequenceTimer timerA;     // +1900: variant B; keeps its kind byte
  ChordRecord chordRecord;  // +2036: InitTripleCallbackRecord with 256, 512 and 0
  SequenceTimer timers[4];  // +2112 + 136 i: B, C, D, E

  static constexpr GuestAddr kVTable = 0x822ACCF8;
  static constexpr GuestAddr kVariants[4] = {
      SequenceTimerVariantD::kVTable, SequenceTimerVariantC::kVTable,
      SequenceTimerVariantE::kVTable, SequenceTimerVariantE::kVTable};
  static constexpr uint32_t kTimerKind = 3;

  // The class's own slots.
  static constexpr uint32_t kSlotSettle = kind_slot::kDispatchCommand;  // 256: until done
  static constexpr uint32_t kSlotCommand48 = 272;
  static constexpr uint32_t kSlotDepleted = 278;
  static constexpr int32_t kCueAction = 227;  // the action whose cue survives

  // The ratio floats of the paid starts and of the release's forced payment (image data).
  static constexpr GuestAddr kRatio53 = 0x822ACC94;
  static constexpr GuestAddr kRatio54 = 0x822ACCB4;
  static constexpr GuestAddr kRatioCost4 = 0x822ACC84;
  static constexpr GuestAddr kRatioRelease = 0x822ACC88;  // also the tests of starts 40 and 41
  static constexpr GuestAddr kRatio43 = 0x822ACC8C;
  static constexpr GuestAddr kRatio45 = 0x822ACC98;  // also the charge's start

  // The class's own slots beyond the command dispatch's: the extra button's move, the end of
  // several actions, the specials the triggers and the input bits start.
  static constexpr uint32_t kSlotExtraButton = 279;
  static constexpr uint32_t kSlotEnd = 281;
  static constexpr uint32_t kSlotSpecialT1 = 280;
  static constexpr uint32_t kSlotSpecialBit100 = 282;
  static constexpr uint32_t kSlotSpecialBit200 = 283;
  static constexpr uint32_t kSlotSpecialT0 = 284;
  static constexpr uint32_t kSlotSpecialT3 = 285;
  static constexpr uint32_t kSlotSpecialT4 = 286;
  static constexpr uint32_t kSlotSpecialT5 = 287;
  static constexpr uint32_t kSlotSpecialT6 = 288;
  static constexpr int32_t kMove49Action = 225;  // the action of StartMove49
  static constexpr uint8_t kChargeCommand = 55;
  // The three depth lanes (16.16).
  static constexpr int32_t kLaneNear = 0, kLaneMid = Fixed16(96), kLaneFar = Fixed16(192);

  QF_STATIC_NAMED_ROW(Init, KindInit, kKind08Inits, "FighterKind08::Init");
  // Commands 35 to 55 to the class's slots, every other to Fighter::DispatchCommand; a tail call.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x825615B0;
  // Commands 51 and 52: slots 273 and 274 as tail calls on the context.
  static void ForwardCommand51(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardCommand51Address = 0x8256172C;
  static void ForwardCommand52(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardCommand52Address = 0x8256173C;
  // Fighter::ResetLinkedControlState, then timer A, the chord record and timers B to E closed.
  QF_STATIC_ROUTINE(0x82563950, void, ResetControlAndSequences, GuestAddr fighter);
  // The common update, then the extra button's move (slot 279) while gauge B is not full: 1 when
  // either took the tick.
  QF_STATIC_ROUTINE(0x825639B0, uint32_t, FrameUpdate, GuestAddr fighter);
  // The lane start (command 35): the target lane into +44 from the depth bits and the buttons.
  QF_STATIC_ROUTINE(0x82562700, uint32_t, StartLaneChange, GuestAddr fighter);
  // Command 38's start: the draw order -16 and the down and block bytes set.
  QF_STATIC_ROUTINE(0x82563140, uint32_t, StartCommand38, GuestAddr fighter);
  // Sequences 33 and 34 swapped by whether the fighter moves along x: the last call's answer.
  QF_STATIC_ROUTINE(0x825637D8, uint32_t, SyncWalkAction, GuestAddr fighter);

  // The special moves' members: armed by event id, stepped each tick, fired by three triggers.
  QF_STATIC_ROUTINE(0x82564CA0, void, OnSequenceEvent, GuestAddr fighter, int32_t event,
                    uint32_t value);
  QF_STATIC_ROUTINE(0x82564D60, void, StepSequences, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82564E50, uint32_t, TryTriggers01, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82564F68, uint32_t, TryTriggers345, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825650D0, uint32_t, TryTrigger6OrInputBits, GuestAddr fighter);

  // The key-frame spawns: 1 while the action goes on, 0 on the tick that ends it.
  QF_STATIC_ROUTINE(0x82561AF0, uint32_t, UpdateAttack01Action, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82561E28, uint32_t, UpdateAttack40Action, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82561F50, uint32_t, UpdateAttack16Action, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82562338, uint32_t, UpdateAttack02Action, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825624C8, uint32_t, UpdateAttack08Action, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82562288, uint32_t, UpdateChainToAction114, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82563B88, uint32_t, UpdateSpawnPair, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825651E8, uint32_t, UpdateGroundShot, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82565360, uint32_t, UpdateAirShot, GuestAddr fighter);
  // The state-latch specials: the rings, the charge and release.
  QF_STATIC_ROUTINE(0x825640B8, uint32_t, UpdateOrbitBurst, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825643D0, uint32_t, UpdateSpiralBurst, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82565550, uint32_t, UpdateRingStrike, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825646E0, uint32_t, UpdateChargeRelease, GuestAddr fighter);
  // Gauge B refilled each tick with the looping cue; the lift of frame 16.
  QF_STATIC_ROUTINE(0x82563DA0, uint32_t, UpdateGaugeCharge, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82563F08, uint32_t, UpdateLiftAction, GuestAddr fighter);

  // The cleared block, the Fighter base, the class's table word and the members in order.
  QF_STATIC_ROUTINE(0x82563AB0, GuestAddr, Construct, GuestAddr fighter);
  // Fighter::SetSequence4And5Mode8, then kind byte 3 on timers B to E.
  QF_STATIC_ROUTINE(0x825638F0, void, ConfigureSequences, GuestAddr fighter);
  // Command 48: slot 272 as a tail call on the context.
  static void ForwardCommand48(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardCommand48Address = 0x8256171C;
  // Slot 256 until it answers, then the cue stopped outside action 227.
  QF_STATIC_ROUTINE(0x82561540, void, SettleAndStopCue, GuestAddr fighter);
  // Slot 278 when nothing blocks it, a reaction is pending, gauge A is negative and the fighter
  // stands on its floor: 1 when it was called.
  QF_STATIC_ROUTINE(0x82563868, uint32_t, CheckDepletedOnFloor, GuestAddr fighter);
  // The steps: 1 while the action goes on, 0 on the frame it hands over.
  QF_STATIC_ROUTINE(0x82561780, uint32_t, StepSnapToFloor, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82561850, uint32_t, StepTwinBursts, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82561998, uint32_t, StepFrontBurst, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82561C98, uint32_t, StepReleaseAttack, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82562078, uint32_t, StepAirShot, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82562628, uint32_t, StepOverheadEffect, GuestAddr fighter);
};
static_assert(offsetof(FighterKind08, cue) == 1884);
static_assert(offsetof(FighterKind08, blockDepleted) == 1896);
static_assert(offsetof(FighterKind08, timerA) == 1900);
static_assert(offsetof(FighterKind08, chordRecord) == 2036);
static_assert(offsetof(FighterKind08, timers) == 2112);
static_assert(sizeof(FighterKind08) == 2656);
static_assert(kFighterKindClasses[8].bytes == sizeof(FighterKind08) &&
              kFighterKindClasses[8].constructor == FighterKind08::ConstructAddress);

// clang-format off
inline constexpr auto kKind08Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind08::StartMove53", .action = 221, .command = 53, .cost = 32, .ratio = FighterKind08::kRatio53, .address = 0x825635F8},
    {.name = "FighterKind08::StartMove54", .action = 221, .command = 54, .cost = 32, .ratio = FighterKind08::kRatio54, .address = 0x825636E8},
    {.name = "FighterKind08::StartMove42",
     .clear = false, .action = 162, .command = 42, .sound = 498, .cost = 4, .ratio = FighterKind08::kRatioCost4, .address = 0x82562978},
    {.name = "FighterKind08::StartMove49", .action = 225, .command = 49,
     .stores = {{{start::kActionParam, 0}}}, .sound = 498, .cost = 4, .ratio = FighterKind08::kRatioCost4, .address = 0x825632A0},
    {.name = "FighterKind08::StartMove51", .action = 219, .command = 51,                                               .address = 0x82563498},
    {.name = "FighterKind08::StartMove39", .layerBase = 0, .action = FighterKind08::kCueAction, .command = 39,
     .stores = {{{start::kActionParam, 0}}}, .address = 0x825631B8},
});
// The command starts: the table's rows in its order, 38's and the lane start's beside their
// routines (their address 0), the charge's last.
inline constexpr auto kKind08CommandStarts = std::to_array<KindStartRow>({
    {.name = "FighterKind08::StartLaneChange",   .layerBase = 0, .action = 31, .command = 35},
    {.name = "FighterKind08::StartCommand36", .action = 184, .command = 36,
     .stores = {{{start::kActionParam, 0}, {start::kYAtGround, 0}}}, .address = 0x825628F8},
    {.name = "FighterKind08::StartCommand37",    .action = 192, .command = 37, .stores = {{{start::kActionParam, 0}}}, .address = 0x82562880},
    {.name = "FighterKind08::StartCommand38",    .layerBase = -16, .action = 64, .command = 38, .stores = {{{start::kActionParam, 0}}}, .fixedLayer = true},
    {.name = "FighterKind08::TryStartCommand40",
     .clear = false, .action = 160, .command = 40, .cost = 16, .ratio = FighterKind08::kRatioRelease, .ratioCheck = true, .address = 0x82562A70},
    {.name = "FighterKind08::TryStartCommand41",
     .clear = false, .action = 161, .command = 41, .cost = 16, .ratio = FighterKind08::kRatioRelease, .ratioCheck = true, .address = 0x82562C38},
    {.name = "FighterKind08::TryStartCommand43",
     .clear = false, .action = 163, .command = 43, .sound = 499, .cost = 8, .ratio = FighterKind08::kRatio43, .address = 0x82562B40},
    {.name = "FighterKind08::TryStartCommand44",
     .clear = false, .action = 168, .command = 44, .cost = 16, .ratio = FighterKind08::kRatio53, .address = 0x82562D08},
    {.name = "FighterKind08::TryStartCommand45",
     .clear = false, .action = 169, .command = 45, .cost = 16, .ratio = FighterKind08::kRatio45, .address = 0x82562DF0},
    {.name = "FighterKind08::TryStartCommand46", .clear = false, .action = 176, .command = 46, .cost = 16, .ratio = FighterKind08::kRatioRelease,
     .address = 0x82563010, .divertAction = FighterKind08::kMove49Action, .divertSlot = FighterKind08::kSlotSpecialBit200},
    {.name = "FighterKind08::TryStartCommand47", .clear = false, .action = 178, .command = 47, .sound = 498, .cost = 4, .ratio = FighterKind08::kRatioCost4,
     .address = 0x82562ED8, .divertAction = FighterKind08::kMove49Action, .divertSlot = FighterKind08::kSlotSpecialBit100},
    {.name = "FighterKind08::TryStartCommand48", .action = 224, .command = 48,
     .stores = {{{start::kActionParam, 0}}}, .cost = 16, .ratio = FighterKind08::kRatioRelease, .address = 0x825633A0},
    {.name = "FighterKind08::StartCommand50",    .layerBase = 0, .action = 216, .command = 50, .address = 0x82563230},
    {.name = "FighterKind08::TryStartCommand52", .action = 220, .command = 52, .cost = 32, .ratio = FighterKind08::kRatio53, .address = 0x82563508},
    {.name = "FighterKind08::TryStartCommand55", .action = 226, .command = FighterKind08::kChargeCommand,
     .stores = {{{start::kAccZ, Fixed16(48)}, {start::kClearUpdateCounter, 0}}}, .cost = 64, .ratio = FighterKind08::kRatio45, .address = 0x82564B98},
});
// clang-format on
// Fourteen starts and the charge's; nine of the fourteen pay, 40 and 41 only test under the
// option; the two that divert in action 225 run slots 282 (47) and 283 (46).
static_assert(kKind08CommandStarts.size() == 15);
static_assert(RowNamed(kKind08CommandStarts, "FighterKind08::TryStartCommand40").ratioCheck &&
              RowNamed(kKind08CommandStarts, "FighterKind08::TryStartCommand41").ratioCheck);
static_assert(RowNamed(kKind08CommandStarts, "FighterKind08::TryStartCommand47").divertSlot ==
                  282 &&
              RowNamed(kKind08CommandStarts, "FighterKind08::TryStartCommand46").divertSlot == 283);
// The lane start and 38 run their rows in their routines: those rows have no address.
static_assert(KindStartEntries<kKind08CommandStarts>().size() == kKind08CommandStarts.size() - 2);
static_assert(RowNamed(kKind08Starts, "FighterKind08::StartMove53").action ==
                  RowNamed(kKind08Starts, "FighterKind08::StartMove54").action &&
              RowNamed(kKind08Starts, "FighterKind08::StartMove42").cost ==
                  RowNamed(kKind08Starts, "FighterKind08::StartMove49").cost &&
              RowNamed(kKind08Starts, "FighterKind08::StartMove42").ratio ==
                  RowNamed(kKind08Starts, "FighterKind08::StartMove49").ratio);

// The image's table names every routine at its own address; the slots its words are known at:
// the init after the factory (16) and the special-move request (120).
inline constexpr rex::SlotRow kFighterKind08Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind08::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind08::OnSequenceEventAddress),
};
inline constexpr rex::ClassTable kFighterKind08Class{
    .name = "FighterKind08", .image = FighterKind08::kVTable, .rows = kFighterKind08Slots};

// 80 bytes: the base controller and its table.
struct ControllerKind24 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x822ACCBC;

  QF_STATIC_ROUTINE(0x82563A70, GuestAddr, Construct, GuestAddr controller);

  // The controller's own slots its state routine calls: in state 16 and against the nearest
  // opponent in state 17.
  static constexpr uint32_t kSlotDecide = 7;
  static constexpr uint32_t kSlotDecideNearest = 11;
  static constexpr uint16_t kAgainstNearest = 17;

  // The state routine: always 1.
  QF_STATIC_ROUTINE(0x82565830, uint32_t, Think, GuestAddr controller);
  // The duel by distances, gauges and draws; B presses other buttons in six cases.
  QF_STATIC_ROUTINE(0x825659F0, void, DecideMoveA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82566000, void, DecideMoveB, GuestAddr controller);
  // Range keeping, the charge's release and two presses.
  QF_STATIC_ROUTINE(0x82566600, void, DecideSpacing, GuestAddr controller);
};
static_assert(sizeof(ControllerKind24) == 80);
// Which slots hold the think routines is image data (chosen): the per-frame think is the base's
// view-target step, the approach toward an opponent in view (slot 2), then A (slot 6) and B
// (slot 5) against the nearest opponent. The state routine, which calls slot 7 only once the
// fighter runs and looks up no opponent before, stays in none.
inline constexpr rex::ClassTable kControllerKind24Class{
    .name = "ControllerKind24",
    .image = ControllerKind24::kVTable,
    .rows = kApproachNearestSlots<ControllerKind24::DecideMoveAAddress,
                                  ControllerKind24::DecideMoveBAddress>};
static_assert(ControllerKindRowOf(24).constructor == ControllerKind24::ConstructAddress);

}  // namespace qf
