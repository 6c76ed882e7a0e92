// FighterKind47, the class of fighter kind 47 (kind 53's class derives from it), and
// ControllerKind36, the computer player of controller kinds 36 and 44 that drives it. The class
// adds an effect handle, a looping sound cue, four sequence timers and a chord record after the
// Fighter base, fifteen command handlers (virtual slots from 257, in the dispatch's order), the
// starts of its actions 160 to 226, the follow-up windows that the special moves 100 to 106, 200
// and 201 open, and the charge shot, giant beam and summon. Main thread only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 2,524 bytes.
struct FighterKind47 {
  Fighter base;
  Handle effectHandle;            // +1884: the aura of the beam and of the summon
  CueSlot loopCue;                // +1892: action 226's looping sound
  SequenceTimer followUpWindowA;  // +1904: variant A, codes 100 and 101
  SequenceTimer sequenceB;        // +2040: variant B, code 102
  ChordRecord counterRecord;      // +2176: InitTripleCallbackRecord with 256, 512 and 0; code 103
  SequenceTimer sequenceC;        // +2252: variant C, kind byte 2; codes 104 to 106
  SequenceTimer followUpWindowB;  // +2388: variant B, codes 200 and 201

  static constexpr GuestAddr kVTable = 0x8209B048;
  static constexpr uint8_t kKind = 47;
  static constexpr int32_t kScale = 384;  // 1.5

  // The handlers of commands 36 to 50, from slot 257 in the class's order (the dispatch's table:
  // 39 the first, 37 the second, ... 50 the fifteenth).
  static constexpr uint32_t kSlotHandler39 = 257;
  static constexpr uint32_t kSlotHandler37 = 258;
  static constexpr uint32_t kSlotHandler40 = 259;
  static constexpr uint32_t kSlotHandler38 = 260;
  static constexpr uint32_t kSlotHandler41 = 261;
  static constexpr uint32_t kSlotHandler43 = 262;
  static constexpr uint32_t kSlotHandler42 = 263;
  static constexpr uint32_t kSlotHandler36 = 264;
  static constexpr uint32_t kSlotHandler46 = 265;
  static constexpr uint32_t kSlotHandler45 = 266;
  static constexpr uint32_t kSlotHandler44 = 267;
  static constexpr uint32_t kSlotHandleFlight = 268;  // command 48, action 218
  static constexpr uint32_t kSlotHandler49 = 269;
  static constexpr uint32_t kSlotHandleLaunch = 270;  // command 47, action 216
  static constexpr uint32_t kSlotHandleRush = 271;    // command 50, action 224
  // The further operations the class's code calls, in their order; no table gives their numbers.
  // Chosen to fit the slots the class's other routines call: the armed-record consumer starts
  // window A's follow-ups through 278 (button bit 2) and 277 (bit 1), the button follow-ups use
  // 275 and 276, the other records 273 and 279 to 282; the charge and chain take the two free
  // slots before 277, window B's follow-ups the two after 282.
  static constexpr uint32_t kSlotChargeFollowUp = 272;
  static constexpr uint32_t kSlotChainAction = 274;
  static constexpr uint32_t kSlotFollowUpA1 = 277;
  static constexpr uint32_t kSlotFollowUpA2 = 278;
  static constexpr uint32_t kSlotFollowUpB1 = 283;
  static constexpr uint32_t kSlotFollowUpB2 = 284;
  // The follow-ups the button check and the armed records start (their numbers hold over the
  // choices above where they meet): record A's, the two buttons', record B's and record C's by
  // button bit (0x02, 0x01, 0x04); record D's are kSlotFollowUpA2 and kSlotFollowUpA1.
  static constexpr uint32_t kSlotFollowUpRecordA = 273;
  static constexpr uint32_t kSlotButtonFollowUp1 = 275;  // input word 2 bit 0x100
  static constexpr uint32_t kSlotButtonFollowUp2 = 276;  // input word 2 bit 0x200
  static constexpr uint32_t kSlotFollowUpRecordB = 279;
  static constexpr uint32_t kSlotFollowUpC0 = 280;
  static constexpr uint32_t kSlotFollowUpC1 = 281;
  static constexpr uint32_t kSlotFollowUpC2 = 282;
  // The end of the target strike in the air (the chain action's slot).
  static constexpr uint32_t kSlotEndInAir = kSlotChainAction;

  // The ratio floats of the gauge gates under the profile option (image data): the cost-32 and
  // cost-16 starts and the spacing think's close attack, the target strike and the middle
  // attack, the charged attack.
  static constexpr GuestAddr kRatioA = 0x8209B01C;
  static constexpr GuestAddr kRatioB = 0x8209B024;
  static constexpr GuestAddr kRatioCharged = 0x8209B028;

  // The ratio floats of the cost-gated starts under the rule option, the aura colour and the
  // summon's ratio with no reload: image data at no known address (the values stand in).
  static constexpr float kRatio162 = 0.125f;
  static constexpr float kRatio161 = 0.25f;
  static constexpr float kRatio178 = 0.03125f;
  static constexpr float kRatio177And222 = 0.125f;  // shared by the two
  static constexpr float kRatio220 = 1.0f;
  static constexpr float kAuraLevel = 1.0f;
  static constexpr float kAuraAlpha = 1.0f;
  static constexpr float kNoReloadRatio = 0.0f;

  // Builds the Fighter base, stores the class table (its words answered by the class's routines)
  // and builds the seven members. Answers the fighter.
  QF_STATIC_ROUTINE(0x82518D60, GuestAddr, Construct, GuestAddr fighter);
  // The set-up: the factor, the kind record, scale 1.5 and the second record, InitFighterBase,
  // then additive blending under display mode 1.
  QF_STATIC_ROUTINE(0x82515B60, void, Init, GuestAddr fighter);
  // The per-frame work: the command dispatch until a handler answers non-zero, the aura particle
  // every fourth tick while gauge A holds, and the loop cue stopped outside action 226.
  QF_STATIC_ROUTINE(0x82515BD0, void, Update, GuestAddr fighter);
  // Commands 36 to 50 to the class's fifteen handlers, every other to Fighter::DispatchCommand.
  QF_STATIC_ROUTINE(0x82515D30, uint32_t, DispatchCommand, GuestAddr fighter);
  // The class handler's slot of a command, 0 for the commands the base dispatches.
  static uint32_t HandlerSlot(uint8_t command);
  // The destructor chain (the cue stopped, the handle destroyed, Fighter::Destruct); bit 0 of
  // `flags` frees the object.
  QF_STATIC_ROUTINE(0x82518E38, GuestAddr, DeletingDestructor, GuestAddr fighter, uint32_t flags);
  static void Destruct(Guest g, GuestAddr fighter);
  // Sequence 34 back to 33 below the speed 4.0, 33 on to 34 at or above it.
  QF_STATIC_ROUTINE(0x82517430, void, SwapSequence33And34BySpeed, GuestAddr fighter);
  // Input word 2's buttons 0x100 and 0x200 to their follow-ups: 1 when the command left 26.
  QF_STATIC_ROUTINE(0x82517618, uint32_t, TryButtonFollowUps, GuestAddr fighter);
  // The armed records A, B, C and D to their follow-ups: 1 when one fired.
  QF_STATIC_ROUTINE(0x825188A8, uint32_t, TriggerArmedFollowUps, GuestAddr fighter);
  // Action updates: 1 while the action goes on, 0 once it ended.
  QF_STATIC_ROUTINE(0x82515FE0, uint32_t, UpdateAirborneShot, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82517CD0, uint32_t, UpdateTargetStrike, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82517F90, uint32_t, UpdateGaugeCharge, GuestAddr fighter);  // action 226
  QF_STATIC_ROUTINE(0x82519578, uint32_t, UpdateChargedAttack07, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82519930, uint32_t, UpdateAirborneAttack09, GuestAddr fighter);

  // The base's control, then the charge follow-up while gate 3 is open, gauge B below its maximum
  // and input bit 0x200 held: 1 when the frame was handled.
  static uint32_t FrameControl(Guest g, GuestAddr fighter);
  // Special moves by code (slot 120): the base's restarts, then the members of the arming rows.
  static void RequestInputSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value);
  // The per-frame step: Fighter::UpdateTimersOrLinked, then the five members with the input word.
  static void StepSequences(Guest g, GuestAddr fighter);
  // The follow-up windows at gates 4 and 5: 1 when a follow-up started.
  static uint32_t TryFollowUps(Guest g, GuestAddr fighter);
  static void ResetSequences(Guest g, GuestAddr fighter);
  static void ConfigureSequences(Guest g, GuestAddr fighter);
  // -4.0 under the rule option, else -8.0 (16.16).
  static int32_t OptionStepValue(Guest g, GuestAddr fighter);
  // 0.375 (16.16).
  static int32_t FixedValueA(Guest g, GuestAddr fighter);

  // Command handlers: 1 while the action goes on, 0 once it ended.
  static uint32_t HandleStrikeSpark(Guest g, GuestAddr fighter);
  static uint32_t HandleLaunch(Guest g, GuestAddr fighter);
  static uint32_t HandleRush(Guest g, GuestAddr fighter);
  static uint32_t HandleFanShot(Guest g, GuestAddr fighter);
  static uint32_t HandlePillarStrike(Guest g, GuestAddr fighter);
  static uint32_t HandleHopBack(Guest g, GuestAddr fighter);
  static uint32_t HandleSweepShot(Guest g, GuestAddr fighter);
  static uint32_t HandleFlight(Guest g, GuestAddr fighter);
  static uint32_t HandleChargeShot(Guest g, GuestAddr fighter);
  static uint32_t HandleGiantBeam(Guest g, GuestAddr fighter);
  static uint32_t HandleSummon(Guest g, GuestAddr fighter);
};
static_assert(offsetof(FighterKind47, effectHandle) == 1884);
static_assert(offsetof(FighterKind47, loopCue) == 1892);
static_assert(offsetof(FighterKind47, followUpWindowA) == 1904);
static_assert(offsetof(FighterKind47, sequenceB) == 2040);
static_assert(offsetof(FighterKind47, counterRecord) == 2176);
static_assert(offsetof(FighterKind47, sequenceC) == 2252);
static_assert(offsetof(FighterKind47, followUpWindowB) == 2388);
static_assert(sizeof(FighterKind47) == 2524);

// The image table's slots whose numbers are known: the special-move request, the sequence step (the
// per-step input step, 114, which runs Fighter::UpdateTimersOrLinked first), the follow-up check
// (the ground follow-up, 199, which the base's follow-up processing asks on the frames the update
// hands it request 0x04) and the three handlers the dispatch's table fixes (the other handlers,
// overrides and starts have no known slot).
inline constexpr rex::SlotRow kFighterKind47Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotDeletingDestructor, FighterKind47::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind47::InitAddress),
    QF_SLOT(Fighter::kSlotStepFirst, FighterKind47::StepSequences),
    QF_SLOT(input_slot::kFollowUp04Ground, FighterKind47::TryFollowUps),
    QF_SLOT(kind_slot::kRequestInputSequence, FighterKind47::RequestInputSequence),
    QF_SLOT(FighterKind47::kSlotHandleFlight, FighterKind47::HandleFlight),
    QF_SLOT(FighterKind47::kSlotHandleLaunch, FighterKind47::HandleLaunch),
    QF_SLOT(FighterKind47::kSlotHandleRush, FighterKind47::HandleRush),
};
static_assert(DistinctSlots(kFighterKind47Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind47Class{
    .name = "FighterKind47", .image = FighterKind47::kVTable, .rows = kFighterKind47Slots};

// The class of controller kinds 36 and 44.
struct ControllerKind36 {
  static constexpr GuestAddr kVTable = 0x82011E08;
  // The two decision operations the think entry chooses between, first before second; no table
  // gives their numbers (chosen: the two slots after the base controller's).
  static constexpr uint32_t kSlotDecideFirst = 7;
  static constexpr uint32_t kSlotDecideSecond = 8;

  QF_STATIC_ROUTINE(0x825176D0, GuestAddr, Construct, GuestAddr controller);
  // The think entry: the second decision operation under the rule option, else the first.
  static uint32_t Think(Guest g, GuestAddr controller);
  // One frame's move choice from the distances to the opponent: the input words, or a special
  // move. B is A with other codes and buttons in some branches.
  static void ChooseMoveA(Guest g, GuestAddr controller);
  static void ChooseMoveB(Guest g, GuestAddr controller);
  // The state step: the opening pose (sequence 16), then the normal think (slot 7) until the
  // fighter's action is 33, 34 or 225, then the think against the nearest opponent (slot 11)
  // until a reaction or an action of 29 or less. Answers 1.
  QF_STATIC_ROUTINE(0x8251A3D8, uint32_t, StepState, GuestAddr controller);
  // Holds the fighter at its distance from the target, lines it up in depth, keeps gauge B from
  // running dry and presses the two attacks at close and middle range.
  QF_STATIC_ROUTINE(0x8251A598, void, ThinkSpacing, GuestAddr controller);
  // The decision slots StepState calls in states 16 and 17 (the first is kSlotDecideFirst).
  static constexpr uint32_t kSlotThinkNormal = 7;
  static constexpr uint32_t kSlotThinkNearest = 11;
};
static_assert(ControllerKind36::kSlotThinkNormal == ControllerKind36::kSlotDecideFirst);
// The base's view-target step walks toward an opponent in view, then the think entry (slot 6)
// and the reaction button (slot 5) act against the nearest; the think entry's two decisions stand
// in their slots 7 and 8 (chosen: no table of the image gives these slots; the state step, which
// calls slot 7 only once the fighter runs and looks up no opponent before, stays in none).
inline constexpr rex::SlotRow kControllerKind36Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, FighterController::TargetThinkAAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotViewTargetA, FighterController::ThinkApproachAddress),
    QF_SLOT(FighterController::kSlotNearestFirst, ControllerKind36::Think),
    QF_SLOT_ADDRESS(FighterController::kSlotNearestSecond,
                    FighterController::StepReactionButtonAddress),
    QF_SLOT(ControllerKind36::kSlotDecideFirst, ControllerKind36::ChooseMoveA),
    QF_SLOT(ControllerKind36::kSlotDecideSecond, ControllerKind36::ChooseMoveB),
};
inline constexpr rex::ClassTable kControllerKind36Class{
    .name = "ControllerKind36", .image = ControllerKind36::kVTable, .rows = kControllerKind36Slots};

// The starts of the class, each run by its name: six plain, six that pay gauge B first (the two
// that other code calls, 162 and 220, at their own addresses), then the seven command starts at
// their own addresses. The command starts 37, 40 and 45 pay gauge B (the ratio form under the
// profile option; 40's only checks); 48, 47A/47B and 50 play their second sound for every kind
// byte but 47. Actions 218, 216 and 224 of the plain starts are siblings of those three with
// their own motion; no address or slot of the image is known for them, so they stay unbound.
// clang-format off
inline constexpr auto kKind47Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind47::StartAction168",    .hooks = start::kBeforeAndAfter, .action = 168, .command = 41},
    {.name = "FighterKind47::StartAction226",    .layerBase = 0, .action = 226, .command = 36, .stores = {{{start::kActionParam, 0}}}},
    {.name = "FighterKind47::StartAction225",    .layerBase = 0, .action = 225, .command = 46, .stores = {{{start::kActionParam, 0}}}, .sound = 674},
    {.name = "FighterKind47::StartAction218", .action = 218, .command = 48,
     .stores = {{{start::kVelX, 1048576}, {start::kActionParam, 0}}}, .sound = 1122, .soundKind = FighterKind47::kKind, .soundElse = 1142},
    {.name = "FighterKind47::StartAction216", .action = 216, .command = 47,
     .stores = {{{start::kAccX, 0}, {start::kActionParam, 0}}}, .sound = 1118, .soundKind = FighterKind47::kKind, .soundElse = 1137},
    {.name = "FighterKind47::StartAction224", .action = 224, .command = 50,
     .stores = {{{start::kVelX, 524288}, {start::kVelY, 524288}, {start::kActionParam, 0}}}, .sound = 1120, .soundKind = FighterKind47::kKind,
     .soundElse = 1138},
    {.name = "FighterKind47::TryStartAction162", .hooks = start::kAfterOnly, .action = 162, .command = 39,
     .stores = {{{start::kActionTick, 0}}}, .cost = 16, .ratioValue = FighterKind47::kRatio162, .beforeCost = true, .address = 0x82516530},
    {.name = "FighterKind47::TryStartAction161", .hooks = start::kAfterOnly, .action = 161, .command = 38,
     .stores = {{{start::kActionParam, 0}}}, .cost = 32, .ratioValue = FighterKind47::kRatio161, .ratioCheck = true},
    {.name = "FighterKind47::TryStartAction178", .clear = false, .action = 178, .command = 43, .cost = 4, .ratioValue = FighterKind47::kRatio178},
    {.name = "FighterKind47::TryStartAction177", .clear = false, .action = 177, .command = 42, .cost = 16, .ratioValue = FighterKind47::kRatio177And222},
    {.name = "FighterKind47::TryStartAction222", .action = 222, .command = 44,
     .stores = {{{start::kAccZ, 8388608}, {start::kActionParam, 0}}}, .cost = 16, .ratioValue = FighterKind47::kRatio177And222},
    {.name = "FighterKind47::TryStartAction220", .action = 220, .command = 49,
     .stores = {{{start::kActionTick, 0}}}, .cost = start::kCostGaugeMax, .ratioValue = FighterKind47::kRatio220, .exact = true, .address = 0x82516FE8},
    {.name = "FighterKind47::StartCommand37", .hooks = start::kAfterOnly, .action = 160, .command = 37,
     .stores = {{{start::kActionParam, 0}}}, .cost = 32, .ratio = FighterKind47::kRatioA, .address = 0x82516648},
    {.name = "FighterKind47::StartCommand40", .hooks = start::kAfterOnly, .action = 163, .command = 40,
     .stores = {{{start::kActionParam, 0}, {start::kVelXAhead, Fixed16(32)}, {start::kVelYAtGround, 0}, {start::kVelZAtZ, 0}}}, .cost = 16,
     .ratio = FighterKind47::kRatioB, .ratioCheck = true, .address = 0x82516750},
    {.name = "FighterKind47::StartCommand45", .action = 223, .command = 45,
     .stores = {{{start::kActionParam, 0}, {start::kActionTick, 0}}}, .cost = 16, .ratio = FighterKind47::kRatioA, .address = 0x82516CC0},
    {.name = "FighterKind47::StartCommand48", .action = 218, .command = 48, .stores = {{{start::kVelX, Fixed16(8)}, {start::kActionParam, 0}}}, .sound = 1122,
     .soundKind = FighterKind47::kKind, .soundElse = 1142, .address = 0x82516EB8},
    {.name = "FighterKind47::StartCommand47A", .action = 216, .command = 47,
     .stores = {{{start::kAccX, 1}, {start::kActionParam, 0}}}, .sound = 1118, .soundKind = FighterKind47::kKind, .soundElse = 1137, .address = 0x82517180},
    {.name = "FighterKind47::StartCommand47B", .action = 216, .command = 47,
     .stores = {{{start::kAccX, 2}, {start::kActionParam, 0}}}, .sound = 1118, .soundKind = FighterKind47::kKind, .soundElse = 1137, .address = 0x82517218},
    {.name = "FighterKind47::StartCommand50", .action = 224, .command = 50,
     .stores = {{{start::kVelX, Fixed16(2)}, {start::kVelY, Fixed16(12)}, {start::kActionParam, 0}}}, .sound = 1120, .soundKind = FighterKind47::kKind,
     .soundElse = 1138, .address = 0x825172B0},
});
// clang-format on
static_assert(kKind47Starts.size() == 19);
static_assert([] {
  for (const KindStartRow& r : kKind47Starts) {
    // Every start that pays opens at 16 and has its ratio, and plays no sound by kind; only
    // actions 177 and 178 keep the motion words.
    if (r.cost != 0 && (r.layerBase != 16 || (r.ratioValue == 0.0f && r.ratio == 0))) return false;
    if (r.cost != 0 && r.soundKind != 0) return false;
    if (r.clear == (r.action == 177 || r.action == 178)) return false;
  }
  return true;
}());

// The kind's data record and second record: image data at no known address, zeroed stand-ins
// laid out once per run.
struct Kind47Records {
  GuestAddr record;
  GuestAddr data;
};
Kind47Records GetKind47Records(Guest g);

}  // namespace qf
