// FighterKind26, the class of fighter kind 26, and ControllerKind31, the computer player that
// drives it. The class adds a looping sound's cue slot, the sprite-page counters and one input
// sequence timer after the Fighter base; its commands 37, 41, 43, 44, 45 and 48 reach its own
// slots. Built here: construction and init, the dispatch, the move request, the sprite-page step,
// the starts (the stream's three, the launch, the twin burst's and the charge's, some paid from
// gauge B), the emitter, stream, launch, twin-burst and charge steps, the looping sound, the jump
// that the profile option replaces by the kind's own action, the per-frame update and the two
// special-move checks. The controller's think plays the entrance and the exit walk, and hands the
// fight to its decision routines. Main thread only; no locks.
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
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

// clang-format off
inline constexpr auto kKind26Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind26::Construct", .address = 0x8254C308, .table = 0x822249A0, .bytes = 2040, .base = &Fighter::Construct, .cueSlot = 1884,
     .members = {{{KindMemberRow::kTimer, 1904, SequenceTimerVariantF::kVTable}, {}, {}, {}}}},
    {.name = "ControllerKind31::Construct", .address = 0x8254C2C8, .table = 0x82224964, .bytes = 80, .base = &FighterController::Construct},
});
// clang-format on
// clang-format off
inline constexpr auto kKind26Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind26::Initialise", .address = 0x8254B888, .record = 0x82016500, .data = 0x8222CA78},
});
// clang-format on
inline constexpr auto kKind26Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind26::ConstantValue", .address = 0x8254C378, .value = 0x2000},
    {.name = "FighterKind26::ReturnMinusEight", .address = 0x8254C370, .value = Fixed16(-8)},
});

// 2,040 bytes.
struct FighterKind26 {
  Fighter base;
  CueSlot loopCue;           // +1884: the looping sound
  be<uint32_t> spriteStep;   // +1896: 0 or 1 between two sprite-page steps
  be<uint32_t> spriteFrame;  // +1900: 0 .. 13
  SequenceTimer timer;       // +1904: variant F, kind byte 3 once configured

  static constexpr GuestAddr kVTable =
      RowNamed(kKind26Constructors, "FighterKind26::Construct").table;
  // The ratio factors of the paid starts under the rule option (image data): the charge's, the
  // stream's two twins', the launch's. The controller's gauge test takes the first too.
  static constexpr GuestAddr kRatioCharge = 0x82224954;
  static constexpr GuestAddr kRatioStream = 0x82224958;
  static constexpr GuestAddr kRatioLaunch = 0x82224960;
  static constexpr uint32_t kChargeCost = 64;
  static constexpr uint32_t kTimerKind = 3;
  static constexpr uint32_t kArmMask = 1024;
  static constexpr int32_t kArmCode = 300;

  // The class's own slots: the option action (262, in place of the jump and the fall under the
  // profile's option 0x80), the button specials and the motion special.
  static constexpr uint32_t kSlotOptionAction = 262;
  static constexpr uint32_t kSlotButtonA = 263;
  static constexpr uint32_t kSlotButtonB = 264;
  static constexpr uint32_t kSlotButtonC = 265;
  static constexpr uint32_t kSlotMotionSpecial = 266;
  // The command byte of the neutral action from which the second check starts specials.
  static constexpr uint8_t kNeutralCommand = 26;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind26Constructors, "FighterKind26::Construct");
  QF_STATIC_NAMED_ROW(Initialise, KindInit, kKind26Inits, "FighterKind26::Initialise");
  // Commands 37, 41, 43, 44, 45 and 48 to slots 257 to 261 (41 and 45 share 258), every other to
  // Fighter::DispatchCommand; a tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x8254B8B0;
  // The base's restarts, then code 300 arms the timer (mask 1024, `value` as its facing).
  QF_STATIC_ROUTINE(0x8254C1B0, void, RequestMove, GuestAddr fighter, int32_t code, uint32_t value);
  // Every second call the next of the 14 sprite frames: page v (+50) for frame 0, else
  // 14 v + 15 + frame (also called StepSpriteAnimation).
  QF_STATIC_ROUTINE(0x8254C1F0, void, StepSpritePage, GuestAddr fighter);
  // An override that returns at once, every register as it was.
  static void DoNothing(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DoNothingAddress = 0x8254C250;
  // Fighter::SetSequence4And5Mode8, then kind byte 3 on the timer.
  QF_STATIC_ROUTINE(0x8254C258, void, ConfigureSequences, GuestAddr fighter);
  // Fighter::ResetLinkedControlState, then the timer reset.
  QF_STATIC_ROUTINE(0x8254C290, void, ResetMembers, GuestAddr fighter);

  // Two bursts of effects around the fighter on frame 0, the attack object on frame 1's first
  // tick; always 1 (the end shows in the finished byte only).
  QF_STATIC_ROUTINE(0x8254B960, uint32_t, StepEmitterAttack, GuestAddr fighter);
  // The mirrored pair on frame 1's first tick, then the sprite page's step. 0 when the action
  // ended, else 1.
  QF_STATIC_ROUTINE(0x8254C440, uint32_t, EmitterActionStep, GuestAddr fighter);

  // The command step (slot 256) until settled, then the looping sound (811) held in its cue slot
  // while the fighter is up and outside actions 1, 101, 107 and 114, stopped otherwise.
  QF_STATIC_ROUTINE(0x8254C380, void, UpdateLoopSound, GuestAddr fighter);
  // Under option 0x80 the update counter cleared and the option action (262); otherwise the
  // common jump.
  QF_STATIC_ROUTINE(0x8254C8F0, uint32_t, HandleJumpCommand, GuestAddr fighter);
  // Fighter::UpdateTimersOrLinked, then the timer stepped with the input word.
  QF_STATIC_ROUTINE(0x8254C970, void, UpdateFrame, GuestAddr fighter);
  // The motion special from an armed timer, then the button specials by layout: 1 when one
  // started. The first refuses under option 0x80 and starts the motion special once per flag; the
  // second serves the neutral action (command 26).
  QF_STATIC_ROUTINE(0x8254C9C0, uint32_t, TryStartSpecialMove, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8254CC00, uint32_t, TryStartSpecialMoveFromCommand26, GuestAddr fighter);

  // The attack steps: 1 while the action goes on, 0 once it ended or (the charge) moved on.
  QF_STATIC_ROUTINE(0x8254C5A8, uint32_t, StepStreamAttack, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8254CDF0, uint32_t, StepLaunchAttack, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8254CF68, uint32_t, StepTwinBurstAttack, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8254D328, uint32_t, StepChargeAttack, GuestAddr fighter);
};
static_assert(offsetof(FighterKind26, loopCue) == 1884);
static_assert(offsetof(FighterKind26, spriteStep) == 1896);
static_assert(offsetof(FighterKind26, spriteFrame) == 1900);
static_assert(offsetof(FighterKind26, timer) == 1904);
static_assert(sizeof(FighterKind26) == 2040);
static_assert(RowNamed(kKind26Constructors, "FighterKind26::Construct").cueSlot ==
                  offsetof(FighterKind26, loopCue) &&
              RowNamed(kKind26Constructors, "FighterKind26::Construct").members[0].offset ==
                  offsetof(FighterKind26, timer));
static_assert(kFighterKindClasses[26].bytes == sizeof(FighterKind26) &&
              kFighterKindClasses[26].constructor == FighterKind26::ConstructAddress);

// The starts at their own addresses. The stream's three aim at a point ahead (128.0, 160.0 or
// 384.0), on the ground and 192.0 further in depth within the scale record's range; the twins,
// the launch (176) and the charge (217) pay under the rule option, and the charge pays 64 of
// gauge B without it.
// clang-format off
inline constexpr auto kKind26Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind26::StartDash162", .clear = false, .action = 162, .command = 41,
     .stores = {{{start::kVelXAhead, Fixed16(256)}, {start::kVelYAtGround, 0}, {start::kVelZBeyondZ, Fixed16(192)}}}, .sound = 1179, .address = 0x8254BCA0},
    {.name = "FighterKind26::StartMove162", .clear = false, .action = 162, .command = 41,
     .stores = {{{start::kVelXAhead, Fixed16(128)}, {start::kVelYAtGround, 0}, {start::kVelZBeyondZ, Fixed16(192)}}}, .sound = 1178, .address = 0x8254BBE0},
    {.name = "FighterKind26::StartMove170", .clear = false, .action = 170, .command = 43, .address = 0x8254BD60},
    {.name = "FighterKind26::StartMove162MidIfAffordable", .clear = false, .action = 162, .command = 45,
     .stores = {{{start::kVelXAhead, Fixed16(160)}, {start::kVelYAtGround, 0}, {start::kVelZBeyondZ, Fixed16(192)}}}, .sound = 1178,
     .ratio = FighterKind26::kRatioStream, .ratioOnly = true, .address = 0x8254BDC8},
    {.name = "FighterKind26::StartMove162FarIfAffordable", .clear = false, .action = 162, .command = 45,
     .stores = {{{start::kVelXAhead, Fixed16(384)}, {start::kVelYAtGround, 0}, {start::kVelZBeyondZ, Fixed16(192)}}}, .sound = 1179,
     .ratio = FighterKind26::kRatioStream, .ratioOnly = true, .address = 0x8254BEC8},
    {.name = "FighterKind26::StartMove176IfAffordable", .action = 176, .command = 44,
     .stores = {{{start::kActionParam, 0}}}, .sound = 1180, .ratio = FighterKind26::kRatioLaunch, .ratioOnly = true, .address = 0x8254BFC8},
    {.name = "FighterKind26::StartMove217IfAffordable", .action = 217, .command = 48, .stores = {{{start::kAccZ, Fixed16(128)}}}, .sound = 969,
     .cost = FighterKind26::kChargeCost, .ratio = FighterKind26::kRatioCharge, .sound2 = 1181, .address = 0x8254C0A0},
});
// clang-format on
static_assert([] {
  // Every start opens at 16; the stream's starts keep the action words and aim their target
  // point, the twins one ratio and command 45; only the charge pays without the rule option.
  for (const KindStartRow& r : kKind26Starts) {
    if (r.layerBase != 16) return false;
    bool stream = r.action == 162;
    if (stream && (r.clear || r.stores[2].field != KindStartRow::kVelZBeyondZ)) return false;
    if ((r.command == 45) != (stream && r.ratio == FighterKind26::kRatioStream)) return false;
    if ((r.cost != 0) != (r.action == 217) || (r.cost != 0 && r.ratioOnly)) return false;
  }
  return RowNamed(kKind26Starts, "FighterKind26::StartMove162MidIfAffordable").sound !=
         RowNamed(kKind26Starts, "FighterKind26::StartMove162FarIfAffordable").sound;
}());

// The move request's one row: code 300 arms the timer.
// clang-format off
inline constexpr auto kKind26Arming = std::to_array<ArmingRow>({
    {.code = FighterKind26::kArmCode, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind26, timer), .mask = FighterKind26::kArmMask},
});
// clang-format on

// The two special-move checks differ in three columns: whether option 0x80 refuses at once,
// whether the motion special needs its slot's yes and flag bit 0 of +1860 (once per flag), and
// whether a start counts when the command byte changed or when it left the neutral action.
struct Kind26SpecialCheckRow {
  bool optionRefuses;
  bool flagGuard;
  bool fromNeutral;
};
inline constexpr Kind26SpecialCheckRow kKind26SpecialCheck{
    .optionRefuses = true, .flagGuard = true, .fromNeutral = false};
inline constexpr Kind26SpecialCheckRow kKind26SpecialCheckFromNeutral{
    .optionRefuses = false, .flagGuard = false, .fromNeutral = true};

inline constexpr rex::SlotRow kFighterKind26Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind26::InitialiseAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind26::RequestMoveAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind26::DispatchCommandAddress),
};
static_assert(DistinctSlots(kFighterKind26Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind26Class{
    .name = "FighterKind26", .image = FighterKind26::kVTable, .rows = kFighterKind26Slots};

// 80 bytes: the base controller.
struct ControllerKind31 {
  FighterController base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind26Constructors, "ControllerKind31::Construct").table;
  // The decision routines the think calls: slot 7 each frame of the fight on the ground (state
  // 16), slot 11 in the air with a target (state 17). Which routine stands in which is image data
  // (chosen: no table of the image gives it): HoverAndChooseMove, whose positioning steers up and
  // down and which serves the charge (command 48) that starts and runs in the air, in 11; in 7,
  // which the think runs with no opponent looked up, the base's view-target step, which walks
  // toward the opponent in view and runs ChooseGroundMove, which acts only for a fighter on its
  // floor (slot 6), and ChooseMove, whose standing rules can run only there (slot 5), against the
  // nearest.
  static constexpr uint32_t kSlotChooseGround = 7;
  static constexpr uint32_t kSlotChooseAirborne = 11;
  // The script's states (+24): the three entries, the fight, the air, the exit walk.
  static constexpr uint16_t kStartInPlace = 0;
  static constexpr uint16_t kDropIn = 1;
  static constexpr uint16_t kExitWalkStart = 2;
  static constexpr uint16_t kFighting = 16;
  static constexpr uint16_t kAirborne = 17;
  static constexpr uint16_t kExitWalk = 18;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind26Constructors, "ControllerKind31::Construct");
  // The script on +24; always 1.
  QF_STATIC_ROUTINE(0x8254DA10, uint32_t, Think, GuestAddr controller);
  // The decisions by distance bands: the input words, or the move request (code 300). Nothing
  // without both fighters or when the difficulty roll fails (the hover keeps its range keeping).
  QF_STATIC_ROUTINE(0x8254DDF8, void, ChooseGroundMove, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8254E088, void, ChooseMove, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8254E3E8, void, HoverAndChooseMove, GuestAddr controller);
};
static_assert(sizeof(ControllerKind31) == 80);
static_assert(ControllerKindRowOf(31).constructor == ControllerKind31::ConstructAddress);
inline constexpr auto kControllerKind31Slots =
    JoinSlotRows(std::to_array<rex::SlotRow>({
                     QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind31::ThinkAddress),
                     QF_SLOT_ADDRESS(ControllerKind31::kSlotChooseAirborne,
                                     ControllerKind31::HoverAndChooseMoveAddress),
                 }),
                 kDecideSlotApproachRows<ControllerKind31::kSlotChooseGround,
                                         ControllerKind31::ChooseGroundMoveAddress,
                                         ControllerKind31::ChooseMoveAddress>);
inline constexpr rex::ClassTable kControllerKind31Class{
    .name = "ControllerKind31", .image = ControllerKind31::kVTable, .rows = kControllerKind31Slots};

}  // namespace qf
