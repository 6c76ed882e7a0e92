// FighterKind09, the class of fighter kinds 9 and 56, and ControllerKind34, their computer player.
// The class adds five sequence timers after the Fighter base, its own commands 36 to 50, eighteen
// starts, the per-frame routine with its ambient particles, the action routines of its shots,
// launchers, dashes, hover, fan, pillar, flashes and sparks, the timers' triggers and the
// double-tap dash. Main thread only; no locks.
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
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

// 2,564 bytes.
struct FighterKind09 {
  static constexpr size_t kTimers = 5;

  Fighter base;
  SequenceTimer sequenceTimers[kTimers];  // +1884 + 136 i

  static constexpr GuestAddr kVTable = 0x822BB898;
  static constexpr GuestAddr kKind9Record = 0x82015D20;
  static constexpr GuestAddr kKind56Record = 0x82015D80;
  static constexpr GuestAddr kFrameTable = 0x822C9498;
  // The ratio float of the gauge-paid start under the rule option (image data); the controller
  // tests the gauge with it too.
  static constexpr GuestAddr kGaugeRatio = 0x822BB85C;
  static constexpr uint8_t kLauncherKind = 56;

  // The slots the command dispatch runs for commands 37 to 50 (36 runs base slot 35, the common
  // dispatch's command 29).
  static constexpr uint32_t kSlotCommand36 = 35;
  static constexpr uint32_t kSlotCommand37 = 258;
  static constexpr uint32_t kSlotCommand38 = 259;
  static constexpr uint32_t kSlotCommand39 = 257;
  static constexpr uint32_t kSlotCommand40 = 261;
  static constexpr uint32_t kSlotCommand41 = 262;
  static constexpr uint32_t kSlotCommand42 = 260;
  static constexpr uint32_t kSlotCommand43 = 263;
  static constexpr uint32_t kSlotCommand44 = 265;
  static constexpr uint32_t kSlotCommand45 = 266;
  static constexpr uint32_t kSlotCommand46 = 267;
  static constexpr uint32_t kSlotCommand47 = 268;
  static constexpr uint32_t kSlotCommand48 = 264;
  static constexpr uint32_t kSlotCommand49 = 269;
  static constexpr uint32_t kSlotCommand50 = 270;
  // The special moves the triggers start: timer 0's two, timer 1's, timer 2's and timer 3's
  // three, and timer 4's one.
  static constexpr uint32_t kSlotAir0A = 271;  // timer 0, bit 0x01
  static constexpr uint32_t kSlotAir0B = 272;  // timer 0, bit 0x02
  static constexpr uint32_t kSlotMove1A = 273;
  static constexpr uint32_t kSlotMove1B = 274;
  static constexpr uint32_t kSlotMove2A = 275;
  static constexpr uint32_t kSlotMove2B = 276;
  static constexpr uint32_t kSlotMove3A = 277;
  static constexpr uint32_t kSlotMove3B = 278;
  static constexpr uint32_t kSlotMove3C = 279;  // bit 0x04
  static constexpr uint32_t kSlotMove4 = 280;
  // The base slots this class calls by number.
  static constexpr uint32_t kSlotStartDash = Fighter::kSlotCountdownOver;  // 96
  static constexpr uint32_t kSlotSlideOver = Fighter::kSlotStepOver;       // 98
  static constexpr uint32_t kSlotMoveAllowed = Fighter::kSlot230;          // (a, b): byte

  // Fighter::Construct, the class's table and the five timers, each with its table, in a block
  // cleared first. Answers the fighter.
  QF_STATIC_ROUTINE(0x82568DB0, GuestAddr, Construct, GuestAddr fighter);
  // Kind 56's record or kind 9's, the frame table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x825669A0, void, Init, GuestAddr fighter);
  // Commands 36 to 50 to their slots, every other to Fighter::DispatchCommand; a tail call on the
  // context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82566BC0;
  // -4.0 under the rule option, else -9.0 (16.16).
  QF_STATIC_ROUTINE(0x82568B18, int32_t, GetRiseSpeed, GuestAddr fighter);
  // Slot 120: the base's restarts, then events 100 to 108 and 300 arm their timer with `side`.
  QF_STATIC_ROUTINE(0x82568B58, void, OnSequenceEvent, GuestAddr fighter, int32_t event,
                    uint32_t side);
  // Fighter::SetSequence4And5Mode8, then kind bytes 2 and 3 on timers 3 and 4.
  QF_STATIC_ROUTINE(0x82568CD0, void, SetSequenceKinds, GuestAddr fighter);
  // Fighter::ResetLinkedControlState, then the five timers reset in order.
  QF_STATIC_ROUTINE(0x82568D18, void, ResetControlAndSequences, GuestAddr fighter);
  // The option-switched start of command 36: the action tick cleared, then under the rule option
  // Fighter::StartAction294's answer, else the short start.
  QF_STATIC_ROUTINE(0x82569AF0, uint32_t, StartCommand36, GuestAddr fighter);

  // The per-frame routine: slot 256 until it answers, then the character's ambient effects.
  QF_STATIC_ROUTINE(0x825669E0, void, RunFrame, GuestAddr fighter);
  // The action routines: 1 while the action goes on, 0 on the tick it hands over.
  QF_STATIC_ROUTINE(0x82566D18, uint32_t, ExitBurstFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82567420, uint32_t, ShotFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82568030, uint32_t, LauncherFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82568EB8, uint32_t, BurstAndLandFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825692A8, uint32_t, FanShotFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82569508, uint32_t, SlideTrailFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82569700, uint32_t, SteamAndFallFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825698C0, uint32_t, PillarFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82567BF8, uint32_t, DashTrailFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82567D50, uint32_t, PhasedDashFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82567EF8, uint32_t, TrailJumpFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82567700, uint32_t, AirFlashFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82567990, uint32_t, HoverTrailFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82566F90, uint32_t, FlashHighFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82567288, uint32_t, FlashLowFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82567110, uint32_t, SparkPairFrameA, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82567580, uint32_t, SparkPairFrameB, GuestAddr fighter);

  // Fighter::UpdateTimersOrLinked, then the five timers stepped with the input word.
  QF_STATIC_ROUTINE(0x82569BA8, void, StepSequenceTimers, GuestAddr fighter);
  // The double-tap dash, once until the flag is cleared, else Fighter::ChooseAirActionFromInput
  // as a tail call on the context.
  static void ReadDashInputs(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ReadDashInputsAddress = 0x82569C78;
  // The first ready timer of 0, 2, 1, 3 starts its move: 1 when one was consumed.
  QF_STATIC_ROUTINE(0x82569DF0, uint32_t, FireReadyTimers, GuestAddr fighter);
  // Timer 0's air move with its once-flag: 1 when a move started.
  QF_STATIC_ROUTINE(0x8256A0F0, uint32_t, FireAirTimer0, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8256A240, uint32_t, FireTimer4, GuestAddr fighter);
};
static_assert(offsetof(FighterKind09, sequenceTimers) == 1884);
static_assert(sizeof(SequenceTimer) == 136);
static_assert(sizeof(FighterKind09) == 2564);
static_assert(kFighterKindClasses[9].bytes == sizeof(FighterKind09) &&
              kFighterKindClasses[9].constructor == FighterKind09::ConstructAddress &&
              kFighterKindClasses[56].bytes == sizeof(FighterKind09) &&
              kFighterKindClasses[56].constructor == FighterKind09::ConstructAddress);

// Timer 0 takes kind 4's variant T7, the others the shared variants.
inline constexpr KindConstructRow kFighterKind09Construct = {
    .name = "FighterKind09::Construct",
    .address = FighterKind09::ConstructAddress,
    .table = FighterKind09::kVTable,
    .bytes = sizeof(FighterKind09),
    .base = &Fighter::Construct,
    .members = {{
        {KindMemberRow::kTimer, 1884, SequenceTimerVariantT7::kVTable},
        {KindMemberRow::kTimer, 2020, SequenceTimerVariantA::kVTable},
        {KindMemberRow::kTimer, 2156, SequenceTimerVariantC::kVTable},
        {KindMemberRow::kTimer, 2292, SequenceTimerVariantD::kVTable},
        {KindMemberRow::kTimer, 2428, SequenceTimerVariantB::kVTable},
    }},
};
static_assert([] {
  for (size_t i = 0; i < FighterKind09::kTimers; ++i) {
    if (kFighterKind09Construct.members[i].offset != 1884 + 136 * i) return false;
  }
  return true;
}());
inline constexpr KindInitRow kFighterKind09Init = {
    .name = "FighterKind09::Init",
    .address = FighterKind09::InitAddress,
    .record = FighterKind09::kKind9Record,
    .data = FighterKind09::kFrameTable,
    .altKind = FighterKind09::kLauncherKind,
    .altRecord = FighterKind09::kKind56Record,
};

// The seventeen starts of the family at their own addresses, and the short form that
// StartCommand36, the option-switched one, runs after its own steps.
// clang-format off
inline constexpr auto kKind09Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind09::StartCommand39",      .hooks = start::kBeforeAndAfter, .action = 162, .command = 39, .address = 0x82568170},
    {.name = "FighterKind09::StartCommand37", .hooks = start::kBeforeAndAfter, .action = 160, .command = 37,
     .stores = {{{start::kActionTimer, 0}}}, .address = 0x82568208},
    {.name = "FighterKind09::StartCommand38",      .hooks = start::kBeforeAndAfter, .action = 161, .command = 38, .address = 0x825682A8},
    {.name = "FighterKind09::StartCommand42", .hooks = start::kBeforeAndAfter, .action = 170, .command = 42,
     .stores = {{{start::kActionFlag, 1}}}, .address = 0x82568340},
    {.name = "FighterKind09::StartCommand40", .hooks = start::kBeforeAndAfter, .action = 168, .command = 40,
     .stores = {{{start::kActionFlag, 1}}}, .address = 0x825683D8},
    {.name = "FighterKind09::StartCommand41", .hooks = start::kBeforeAndAfter, .action = 169, .command = 41,
     .stores = {{{start::kActionFlag, 1}}}, .address = 0x82568470},
    {.name = "FighterKind09::StartCommand43",      .clear = false, .action = 178, .command = 43, .address = 0x82568508},
    {.name = "FighterKind09::StartCommand48Slow", .action = 221, .command = 48,
     .stores = {{{start::kVelX, Fixed16(6)}, {start::kActionParam, 0}}}, .address = 0x82568570},
    {.name = "FighterKind09::StartCommand48Fast", .action = 221, .command = 48,
     .stores = {{{start::kVelX, Fixed16(12)}, {start::kActionParam, 0}}}, .address = 0x825685F0},
    {.name = "FighterKind09::StartCommand44", .action = 216, .command = 44,
     .stores = {{{start::kActionTimer, 0}, {start::kVelX, Fixed16(8)}, {start::kAccX, Fixed16(-0.25)}, {start::kActionParam, 0}}},
     .sound = 746, .address = 0x82568670},
    {.name = "FighterKind09::StartCommand45",      .action = 217, .command = 45, .stores = {{{start::kActionParam, 0}}}, .sound = 750, .address = 0x82568708},
    {.name = "FighterKind09::StartCommand46", .action = 218, .command = 46,
     .stores = {{{start::kActionTimer, 0}, {start::kVelX, Fixed16(2)}, {start::kVelY, Fixed16(-8)}, {start::kAccY, Fixed16(0.25)}}},
     .sound = 747, .address = 0x82568788},
    {.name = "FighterKind09::StartCommand47", .action = 219, .command = 47,
     .stores = {{{start::kVelX, Fixed16(12)}, {start::kVelY, Fixed16(-3)}, {start::kAccY, Fixed16(0.1875)}}}, .address = 0x82568820},
    {.name = "FighterKind09::StartCommand49Mode0", .action = 222, .command = 49,
     .stores = {{{start::kAccX, 0}, {start::kActionParam, 0}}}, .address = 0x825688A8},
    {.name = "FighterKind09::StartCommand49Mode1", .action = 222, .command = 49,
     .stores = {{{start::kAccX, 1}, {start::kActionParam, 0}}}, .address = 0x82568920},
    {.name = "FighterKind09::StartCommand49Mode2", .action = 222, .command = 49,
     .stores = {{{start::kAccX, 2}, {start::kActionParam, 0}}}, .address = 0x825689A0},
    {.name = "FighterKind09::TryStartCommand50", .action = 223, .command = 50,
     .stores = {{{start::kActionParam, 0}}}, .cost = 64, .ratio = FighterKind09::kGaugeRatio, .address = 0x82568A20},
});
inline constexpr KindStartRow kKind09Start36Short = {
    .name = "FighterKind09::StartCommand36", .action = 220, .command = 36, .stores = {{{start::kActionParam, 0}, {start::kVelX, Fixed16(8)}}}};
// clang-format on
static_assert(kKind09Starts.size() == 17);
static_assert([] {
  for (const KindStartRow& r : kKind09Starts) {
    // Every start opens at 16; only the six of commands 37 to 42 call the hooks, only 43 keeps
    // the motion words, only 50 pays.
    bool hooked = r.command >= 37 && r.command <= 42;
    if (r.layerBase != 16 || r.clear != (r.command != 43)) return false;
    if ((r.hooks == KindStartRow::kBeforeAndAfter) != hooked) return false;
    if ((r.cost != 0) != (r.command == 50)) return false;
    if (r.address == 0) return false;
  }
  return true;
}());
static_assert(kKind09Start36Short.address == 0 && kKind09Start36Short.command == 36 &&
              kKind09Start36Short.hooks == KindStartRow::kNoHooks);

// The constant leaves (another class's table may hold them: they read nothing).
inline constexpr auto kKind09Leaves = std::to_array<KindLeafRow>({
    {"FighterKind09::ConstantA", 0x82568E50, Fixed16(9)},
    {"FighterKind09::ConstantB", 0x82568E58, 28},
    {"FighterKind09::ConstantC", 0x82568E60, -64},
});

// The image's table names every routine at its own address; the slots its words are known at:
// the set-up after the factory (16, chosen as the other kinds'), the sequence event (120) and the
// command dispatch (256, the step the per-frame routine repeats).
inline constexpr rex::SlotRow kFighterKind09Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind09::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind09::OnSequenceEventAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind09::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind09Class{
    .name = "FighterKind09", .image = FighterKind09::kVTable, .rows = kFighterKind09Slots};

// 80 bytes: the base controller, no members of its own.
struct ControllerKind34 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x822BB860;

  QF_STATIC_ROUTINE(0x82568D70, GuestAddr, Construct, GuestAddr controller);
  // The two decision routines: one frame's presses or special request; B differs in four buttons
  // and one band.
  QF_STATIC_ROUTINE(0x8256A2D0, void, DecideMoveA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8256AA00, void, DecideMoveB, GuestAddr controller);
};
static_assert(sizeof(ControllerKind34) == 80);
static_assert(ControllerKindRowOf(34).bytes == sizeof(ControllerKind34) &&
              ControllerKindRowOf(34).constructor == ControllerKind34::ConstructAddress);
// The per-frame think is the base's view-target step: the approach toward an opponent in view
// (slot 2), then A (slot 6) and B (slot 5) against the nearest opponent (chosen: no table of the
// image gives these slots).
inline constexpr rex::ClassTable kControllerKind34Class{
    .name = "ControllerKind34",
    .image = ControllerKind34::kVTable,
    .rows = kApproachNearestSlots<ControllerKind34::DecideMoveAAddress,
                                  ControllerKind34::DecideMoveBAddress>};

}  // namespace qf
