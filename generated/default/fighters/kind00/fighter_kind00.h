// FighterKind00, the class of fighter kind 0 and the base of kind 24's class, and ControllerKind01,
// the computer player of controller kinds 1 and 22 defined beside it. The class adds a handle (the
// glow of its charge move) and four special-input windows after the Fighter base, its own commands
// 35 to 38, six starts and four action updates, a charge-and-release move and the six special
// moves the windows release. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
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

// Kind 0's own SequenceTimer variant (window 4).
struct SequenceTimerVariantW4 : TableOnlyClass<0x8213E740> {};

// 2,436 bytes.
struct FighterKind00 {
  Fighter base;
  Handle glow;            // +1884: the glow effect of the charge move's release
  SequenceTimer window1;  // +1892: variant A; codes 100 and 101
  SequenceTimer window2;  // +2028: kind 4's variant T4; code 102
  SequenceTimer window3;  // +2164: variant D; codes 103 and 104
  SequenceTimer window4;  // +2300: the class's own variant; code 105

  static constexpr GuestAddr kVTable = 0x8213E748;
  static constexpr KindInitRow kInit = {.record = 0x82015A20, .data = 0x8214EEE8};
  // The ratio floats of the gauge-paid starts under the rule option (image data); the controller
  // tests the gauge with them too.
  static constexpr GuestAddr kShotRatio = 0x8213E674;
  static constexpr GuestAddr kFullGaugeRatio = 0x8213E678;
  // The offsets of the shot's emitter (three s16 a frame, frames 0 .. 14) and of the burst's
  // thirteen shards (two s16 each): image data.
  // One emitter offset of the shot (whole units at scale 1.0: ahead, down, in depth) and one
  // shard offset of the burst (ahead, down).
  struct ShotOffset {
    be<int16_t> ahead, down, depth;
  };
  struct ShardOffset {
    be<int16_t> ahead, down;
  };
  static constexpr GuestAddr kShotOffsets = 0x8213E6B0;
  static constexpr uint32_t kShotFrames = 15;
  static constexpr GuestAddr kBurstOffsets = 0x8213E67C;
  static constexpr uint32_t kBurstShards = 13;
  // The alpha of the charge's release colour (image data).
  static constexpr GuestAddr kReleaseAlpha = 0x8209B4C0;

  // The class's own slots: the step its command run repeats, the updates of commands 37, 36, 35
  // and 38, and the six special moves the windows release.
  static constexpr uint32_t kSlotStep = kind_slot::kDispatchCommand;  // 256
  static constexpr uint32_t kSlotCommand37 = 257;
  static constexpr uint32_t kSlotCommand36 = 258;
  static constexpr uint32_t kSlotCommand35 = 259;
  static constexpr uint32_t kSlotCommand38 = 260;
  static constexpr uint32_t kSlotSpecial1A = 261;  // window 1, flag 0x01
  static constexpr uint32_t kSlotSpecial1B = 262;  // window 1, flag 0x02
  static constexpr uint32_t kSlotSpecial2 = 263;
  static constexpr uint32_t kSlotSpecial3A = 264;
  static constexpr uint32_t kSlotSpecial3B = 265;
  static constexpr uint32_t kSlotSpecial4 = 266;

  // Builds the Fighter base, stores the class's table, empties the handle and builds the four
  // windows, each with its own table. Answers the fighter.
  QF_STATIC_ROUTINE(0x825387A0, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the data table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x825376E0, void, Init, GuestAddr fighter);
  // Commands 35 to 38 to the class's updates, every other to Fighter::DispatchCommand; a tail call
  // on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82537750;
  // Slot 120: the base's restarts, then codes 100 to 105 arm their window with `side`.
  QF_STATIC_ROUTINE(0x82538310, void, ArmSpecialWindow, GuestAddr fighter, int32_t code,
                    uint32_t side);
  // Fighter::SetSequence4And5Mode8, then kind byte 1 on windows 2 and 4.
  QF_STATIC_ROUTINE(0x825383E8, void, ConfigureWindows, GuestAddr fighter);
  // Fighter::ResetLinkedControlState, then the four windows closed in offset order.
  QF_STATIC_ROUTINE(0x82538430, void, ResetLinkedControlState, GuestAddr fighter);
  // Fighter::UpdateTimersOrLinked, then the four windows stepped with the input word.
  QF_STATIC_ROUTINE(0x825384C0, void, UpdateTimersOrLinked, GuestAddr fighter);
  // The first open window (4, 1, 2, 3) whose gate is open releases its special move and closes:
  // 1; 0 when none did.
  QF_STATIC_ROUTINE(0x82538570, uint32_t, ReleaseSpecialMove, GuestAddr fighter);
  // Slot 256 again and again until its answer's low byte is set: that answer.
  QF_STATIC_ROUTINE(0x82537708, uint32_t, RunStepUntilDone, GuestAddr fighter);

  // The action updates: 1 while the action goes on, 0 once it ended.
  QF_STATIC_ROUTINE(0x82537C28, uint32_t, JumpTick, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82537918, uint32_t, ShotTick, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x825377B8, uint32_t, PieceBurstTick, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82537D00, uint32_t, PulseTick, GuestAddr fighter);
  // The three phases of the charge move: 1 while a phase runs, 0 on the tick that hands over.
  QF_STATIC_ROUTINE(0x82538858, uint32_t, RunChargeRelease, GuestAddr fighter);
};
static_assert(offsetof(FighterKind00, glow) == 1884);
static_assert(offsetof(FighterKind00, window1) == 1892);
static_assert(offsetof(FighterKind00, window2) == 2028);
static_assert(offsetof(FighterKind00, window3) == 2164);
static_assert(offsetof(FighterKind00, window4) == 2300);
static_assert(sizeof(FighterKind00) == 2436);
static_assert(sizeof(FighterKind00::ShotOffset) == 6 && sizeof(FighterKind00::ShardOffset) == 4);
static_assert(kFighterKindClasses[0].bytes == sizeof(FighterKind00) &&
              kFighterKindClasses[0].constructor == FighterKind00::ConstructAddress);

// The four windows in offset order, each with its table.
struct Kind00WindowRow {
  uint32_t offset;
  GuestAddr variant;
};
inline constexpr auto kKind00Windows = std::to_array<Kind00WindowRow>({
    {offsetof(FighterKind00, window1), SequenceTimerVariantA::kVTable},
    {offsetof(FighterKind00, window2), SequenceTimerVariantT4::kVTable},
    {offsetof(FighterKind00, window3), SequenceTimerVariantD::kVTable},
    {offsetof(FighterKind00, window4), SequenceTimerVariantW4::kVTable},
});
static_assert([] {
  uint32_t at = offsetof(FighterKind00, window1);
  for (const Kind00WindowRow& w : kKind00Windows) {
    if (w.offset != at) return false;
    at += sizeof(SequenceTimer);
  }
  return at == sizeof(FighterKind00);
}());

// The six starts at their own addresses; kind 24 (its kind byte not 0) plays the second sound.
// clang-format off
inline constexpr auto kKind00Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind00::StartJump", .action = 218, .command = 36,
     .stores = {{{start::kAccY, Fixed16(0.1875)}, {start::kVelX, Fixed16(6)}, {start::kVelY, Fixed16(-6)}, {start::kAccX, Fixed16(-0.125)}}},
     .sound = 1106, .soundElse = 1148, .address = 0x82538010},
    {.name = "FighterKind00::StartSequence216", .hooks = start::kBeforeStart, .action = 216, .command = 35,
     .stores = {{{start::kVelX, 0}, {start::kVelY, 0}}}, .sound = 1107, .soundElse = 1149, .address = 0x825380C0},
    {.name = "FighterKind00::StartSequence217", .hooks = start::kBeforeStart, .action = 217, .command = 35,
     .stores = {{{start::kVelX, 0}, {start::kVelY, 0}}}, .sound = 1109, .soundElse = 1146, .address = 0x82538168},
    {.name = "FighterKind00::StartShot", .hooks = start::kBeforeStart, .action = 219, .command = 37,
     .stores = {{{start::kVelX, 0}, {start::kVelY, 0}, {start::kAccX, 0}}}, .cost = 32, .ratio = FighterKind00::kShotRatio, .address = 0x82537DE8},
    {.name = "FighterKind00::StartShotFast", .hooks = start::kBeforeStart, .action = 219, .command = 37,
     .stores = {{{start::kVelX, 0}, {start::kVelY, 0}, {start::kAccX, 1}}}, .cost = 32, .ratio = FighterKind00::kShotRatio, .address = 0x82537EF8},
    {.name = "FighterKind00::StartFullGaugeMove", .action = 220, .command = 38,
     .stores = {{{start::kActionTick, 0}}}, .cost = start::kCostGaugeMax, .ratio = FighterKind00::kFullGaugeRatio, .exact = true, .address = 0x82538210},
});
// clang-format on
static_assert(kKind00Starts.size() == 6);
static_assert([] {
  for (const KindStartRow& r : kKind00Starts) {
    // Every start opens at 16 and clears the counters; the paid ones play nothing, the others
    // have a sound for each kind byte; the full gauge is paid unscaled.
    if (r.layerBase != 16 || !r.clear || r.address == 0) return false;
    if ((r.cost != 0) != (r.sound == KindStartRow::kNoSound)) return false;
    if ((r.cost != 0) == (r.soundElse != KindStartRow::kNoSound)) return false;
    if (r.exact != (r.cost == KindStartRow::kCostGaugeMax)) return false;
  }
  return true;
}());

// The image's table names every routine at its own address; the slots its words are known at:
// the set-up after the factory (16, chosen as kind 1's), the special-move request (120) and the
// command dispatch (256, the step the command run repeats).
inline constexpr rex::SlotRow kFighterKind00Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind00::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind00::ArmSpecialWindowAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind00::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind00Class{
    .name = "FighterKind00", .image = FighterKind00::kVTable, .rows = kFighterKind00Slots};
inline constexpr rex::ClassTable kTimerVariantW4Class{.name = "SequenceTimerVariantW4",
                                                      .image = SequenceTimerVariantW4::kVTable};

// Kind 24: kind 0's class with its own table, kind record and data.
struct FighterKind24 {
  FighterKind00 base;

  static constexpr GuestAddr kVTable = 0x8218D658;
  static constexpr KindInitRow kInit = {.record = 0x82015A80, .data = 0x821A2348};

  // FighterKind00's construction, then the class's table; 0 (nothing written past what the base
  // wrote) when the base answers 0.
  QF_STATIC_ROUTINE(0x8253E088, GuestAddr, Construct, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8253E060, void, Init, GuestAddr fighter);
};
static_assert(sizeof(FighterKind24) == 2436);
static_assert(kFighterKindClasses[24].bytes == sizeof(FighterKind24) &&
              kFighterKindClasses[24].constructor == FighterKind24::ConstructAddress);
inline constexpr rex::SlotRow kFighterKind24Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind24::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind24Class{
    .name = "FighterKind24", .image = FighterKind24::kVTable, .rows = kFighterKind24Slots};

// 80 bytes: the base controller, no members of its own. Its state is the base's `parameter`.
struct ControllerKind01 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x8213E70C;

  // The controller's own slots that the state machine runs.
  static constexpr uint32_t kSlotStateA = 2;  // state 18, with a first watched fighter
  static constexpr uint32_t kSlotStateB = 3;  // state 16
  static constexpr uint32_t kSlotStateC = 4;  // state 17
  static constexpr uint32_t kSlotOpponent = 6;
  static constexpr uint32_t kSlotFree = 8;  // state 19

  QF_STATIC_ROUTINE(0x82538480, GuestAddr, Construct, GuestAddr controller);
  // The state machine on +24; answers 1.
  QF_STATIC_ROUTINE(0x82538C98, uint32_t, Think, GuestAddr controller);
  // The attack decisions, with the buttons of column A (0x100, 0x200) or B (also 0x400).
  QF_STATIC_ROUTINE(0x82539268, void, ChooseAttackA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x825397F8, void, ChooseAttackB, GuestAddr controller);
};
static_assert(sizeof(ControllerKind01) == 80);
// Controller kind 22: kind 1's controller under a table of its own, which the factory stores over
// kind 1's.
struct ControllerKind22 : TableOnlyClass<0x82011C54> {};
// Controller kinds 1 and 22 (the factory's rows from kind 1).
static_assert(ControllerKindRowOf(1).bytes == sizeof(ControllerKind01) &&
              ControllerKindRowOf(1).constructor == ControllerKind01::ConstructAddress &&
              ControllerKindRowOf(22).constructor == ControllerKind01::ConstructAddress &&
              ControllerKindRowOf(22).vtable == ControllerKind22::kVTable);

// Both tables name the state machine at its address in the think slot (chosen: no table gives
// it); which slots hold the decisions is image data. Chosen for them: the first attack decision in
// the slot the state machine runs once it has found the nearest opponent (6); in the free state's
// slot (8) the base's view-target step A, as kind 2's computer player's think, which keeps a
// random opponent in view and walks toward it (slot 2, the approach, which is also the slot the
// state machine runs with its first watched fighter), then takes the nearest opponent into +44 and
// runs slots 6 and 5 against it (slot 5 stays empty, so one decision runs a frame).
inline constexpr rex::SlotRow kControllerKind01Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind01::ThinkAddress),
    QF_SLOT_ADDRESS(ControllerKind01::kSlotStateA, FighterController::ThinkApproachAddress),
    QF_SLOT_ADDRESS(ControllerKind01::kSlotOpponent, ControllerKind01::ChooseAttackAAddress),
    QF_SLOT_ADDRESS(ControllerKind01::kSlotFree, FighterController::TargetThinkAAddress),
};
inline constexpr rex::ClassTable kControllerKind01Class{
    .name = "ControllerKind01", .image = ControllerKind01::kVTable, .rows = kControllerKind01Slots};
inline constexpr rex::ClassTable kControllerKind22Class{
    .name = "ControllerKind22", .image = ControllerKind22::kVTable, .rows = kControllerKind01Slots};

}  // namespace qf
