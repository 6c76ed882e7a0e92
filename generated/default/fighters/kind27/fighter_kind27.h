// FighterKind27, the class of fighter kind 27 and the base of kind 28's class, and
// ControllerKind18, the computer player of controller kinds 18 and 46 (stage code builds its own
// 84-byte controller on it). The class adds eight sequence members after the Fighter base, each
// with its own one-operation table, maps the special-move codes 100 to 107, 300 and 301 onto them,
// and has two jumps, a leap with a timed follow-up and the release of its two long-range specials.
// Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "core/shared/table_only_class.h"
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
inline constexpr auto kKind27Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind27::Init", .address = 0x825506C0, .record = 0x820160E0, .data = 0x82254A10},
});
// clang-format on

// Member 0's SequenceTimer variant, kind 27's own one-operation table.
struct SequenceTimerVariantM0 : TableOnlyClass<0x82244D2C> {};

// 2,972 bytes.
struct FighterKind27 {
  static constexpr size_t kMembers = 8;

  Fighter base;
  SequenceTimer members[kMembers];  // +1884 + 136 i

  static constexpr GuestAddr kVTable = 0x82244D30;
  // The gauge ratio the controller's long-range specials are tested with (image data).
  static constexpr GuestAddr kLongRangeRatio = 0x82244D24;

  static constexpr int32_t kLeapAction = 218;
  static constexpr int32_t kFollowUpAction = 219;
  static constexpr uint32_t kFollowUpGate = 2;
  static constexpr uint32_t kFollowUpButton = 0x200;
  static constexpr int32_t kFollowUpTick = 4;  // the action tick the follow-up starts on
  // The two long-range specials: their gates and the class's slots that start them.
  static constexpr uint32_t kGateLongRangeA = 7;
  static constexpr uint32_t kGateLongRangeB = 8;
  static constexpr uint32_t kSlotStartLongRangeA = 273;  // member 6 (code 300)
  static constexpr uint32_t kSlotStartLongRangeB = 274;  // member 7 (code 301)
  // The base operations the option picks between.
  static constexpr uint32_t kSlotUnruled = 11;
  static constexpr uint32_t kSlotRuled = 12;

  // The Fighter base, the class's table, then the eight members, each built and given its own
  // table. Answers the fighter.
  QF_STATIC_ROUTINE(0x825519B8, GuestAddr, Construct, GuestAddr fighter);
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind27Inits, "FighterKind27::Init");
  // Slot 120: the base's restarts (codes 1 to 4), then the member of `code`'s row armed for 9
  // frames with `value`.
  QF_STATIC_ROUTINE(0x825516E0, void, ArmSequenceForEvent, GuestAddr fighter, int32_t code,
                    uint32_t value);
  // Fighter::SetSequence4And5Mode8, then the kind bytes of members 0, 5, 6 and 7.
  QF_STATIC_ROUTINE(0x82551848, void, InitSequenceKinds, GuestAddr fighter);
  // Fighter::ResetLinkedControlState, then the eight members closed in order.
  QF_STATIC_ROUTINE(0x825518A8, void, ResetSequences, GuestAddr fighter);
  // Slot 12 under the rule option, else slot 11: its answer.
  QF_STATIC_ROUTINE(0x82551958, uint32_t, ChooseByOption, GuestAddr fighter);
  // The tick of actions 218 and 219: the follow-up window of 218 and the ballistic move until
  // the first landing. 0 when the action ended this tick, else 1.
  QF_STATIC_ROUTINE(0x82551A98, uint32_t, LeapStep, GuestAddr fighter);
  // An open member 6 (gate 7) or else member 7 (gate 8) starts its special and is consumed; only
  // member 7 gives back the facing it recorded. 1 when one started.
  QF_STATIC_ROUTINE(0x82552910, uint32_t, ReleaseSpecialMove, GuestAddr fighter);

  // Commands 35 to 43 to the class's slots 257 to 265, every other to Fighter::DispatchCommand; a
  // tail call on the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x825506E8;
  // The action steps: 1 while the action goes on, 0 once it ended.
  // The leap: forward and down until the floor, there the dust and sound, then the landed end.
  QF_STATIC_ROUTINE(0x825507B8, uint32_t, StepLeapWithLandingDust, GuestAddr fighter);
  // 10.0 forward in frames below 2, 10.0 back in frame 3.
  QF_STATIC_ROUTINE(0x82550920, uint32_t, StepLungeAndReturn, GuestAddr fighter);
  // Forward by the speed in frames below 3.
  QF_STATIC_ROUTINE(0x82550A10, uint32_t, StepSlideFirstFrames, GuestAddr fighter);
  // From frame 1: forward and down until the landing test lands it, then the landed end.
  QF_STATIC_ROUTINE(0x82550AE0, uint32_t, StepArcWithLanding, GuestAddr fighter);
  // From frame 3: braked while rising, fixed gravity once falling, until the landing.
  QF_STATIC_ROUTINE(0x82550C68, uint32_t, StepBrakingArc, GuestAddr fighter);
  // Forward by the speed in frames 1 to 4.
  QF_STATIC_ROUTINE(0x82550DF0, uint32_t, StepSlideMidFrames, GuestAddr fighter);

  // The charged attacks on the action latch: start, charge (gauge B spent, the charge grown,
  // sparks gathering), wind-up, firing and recovery, a trailing glow ending every update that
  // stays. The shot fires one AttackObject30, the beam one AttackObject07 held in +384 with its
  // three-part beam while the countdown +78 runs. 1 while the state goes on, 0 once it asked for
  // the next or handed the fighter on.
  QF_STATIC_ROUTINE(0x82551DC8, uint32_t, StepChargeShot, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82552A08, uint32_t, StepChargeBeam, GuestAddr fighter);

  // Control update, then one step of each member with the inputs read anew.
  QF_STATIC_ROUTINE(0x82552430, void, UpdateFrame, GuestAddr fighter);
  // The first armed member whose move group is ready starts its move and is consumed: 1.
  QF_STATIC_ROUTINE(0x82552560, uint32_t, TryStartSpecialMove, GuestAddr fighter);

  // The slots the steps call.
  static constexpr uint32_t kSlotLandedEnd = kind_slot::kNotFrozen;        // 197
  static constexpr uint32_t kSlotLandingCue = kind_slot::kLandWithImpact;  // 248: (fighter, n)
  static constexpr int32_t kLandingCue = 12;
  static constexpr uint8_t kLandedEndBits = 7;
  static constexpr int32_t kLandingSound = 28;
  // The special-move starts of the check.
  static constexpr uint32_t kSlotSpecialT1 = 266;
  static constexpr uint32_t kSlotSpecialT2Bit0 = 267;
  static constexpr uint32_t kSlotSpecialT2Bit1 = 268;
  static constexpr uint32_t kSlotSpecialT3 = 269;
  static constexpr uint32_t kSlotSpecialT4Bit0 = 270;
  static constexpr uint32_t kSlotSpecialT4Bit1 = 271;
  static constexpr uint32_t kSlotSpecialT5 = 272;
};
static_assert(offsetof(FighterKind27, members) == 1884);
static_assert(sizeof(FighterKind27) == 2972);
static_assert(kFighterKindClasses[27].bytes == sizeof(FighterKind27) &&
              kFighterKindClasses[27].constructor == FighterKind27::ConstructAddress);

inline constexpr uint32_t Kind27Member(size_t i) {
  return offsetof(FighterKind27, members) + i * sizeof(SequenceTimer);
}
// Member i at +1884 + 136 i: a timer with its table, and the kind byte InitSequenceKinds gives it
// (0: left as constructed).
// clang-format off
inline constexpr auto kKind27Members = std::to_array<KindMemberRow>({
    {.member = KindMemberRow::kTimer, .offset = Kind27Member(0), .variant = SequenceTimerVariantM0::kVTable, .kind = 1},
    {.member = KindMemberRow::kTimer, .offset = Kind27Member(1), .variant = SequenceTimerVariantA::kVTable},
    {.member = KindMemberRow::kTimer, .offset = Kind27Member(2), .variant = SequenceTimerVariantD::kVTable},
    {.member = KindMemberRow::kTimer, .offset = Kind27Member(3), .variant = SequenceTimerVariantT4::kVTable},
    {.member = KindMemberRow::kTimer, .offset = Kind27Member(4), .variant = SequenceTimerVariantC::kVTable},
    {.member = KindMemberRow::kTimer, .offset = Kind27Member(5), .variant = SequenceTimerVariantKind15::kVTable, .kind = 1},
    {.member = KindMemberRow::kTimer, .offset = Kind27Member(6), .variant = SequenceTimerVariantD::kVTable, .kind = 3},
    {.member = KindMemberRow::kTimer, .offset = Kind27Member(7), .variant = SequenceTimerVariantF::kVTable, .kind = 3},
});
// clang-format on
static_assert(kKind27Members.size() == FighterKind27::kMembers);
static_assert(kKind27Members[2].variant == kKind27Members[6].variant);

// The family's grab box in box list 5 (reactions 186 and 26): offset (24, -56, 0) and size
// (24, 8, 16), or (24, -32, 0) and (24, 32, 16) under the rule option; third record (32, 0, 0).
void RegisterKind27GrabBox(Guest g, GuestAddr fighter);

// clang-format off
inline constexpr auto kKind27Arming = std::to_array<ArmingRow>({
    {100, ArmingRow::kTimer, Kind27Member(0), 768, 0},
    {101, ArmingRow::kTimer, Kind27Member(1), 256, 0},
    {102, ArmingRow::kTimer, Kind27Member(2), 256, 0},
    {103, ArmingRow::kTimer, Kind27Member(2), 512, 0},
    {104, ArmingRow::kTimer, Kind27Member(3), 512, 0},
    {105, ArmingRow::kTimer, Kind27Member(4), 256, 0},
    {106, ArmingRow::kTimer, Kind27Member(4), 512, 0},
    {107, ArmingRow::kTimer, Kind27Member(5), 768, 0},
    {300, ArmingRow::kTimer, Kind27Member(6), 1024, 0},
    {301, ArmingRow::kTimer, Kind27Member(7), 1024, 0},
});
// The two jumps at their own addresses.
inline constexpr auto kKind27Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind27::StartAction216", .hooks = start::kBeforeStart, .action = 216, .command = 36,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(-5)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.25)}}},
     .address = 0x82551310},
    {.name = "FighterKind27::StartAction217", .hooks = start::kBeforeStart, .action = 217, .command = 36,
     .stores = {{{start::kVelX, Fixed16(8)}, {start::kVelY, Fixed16(-8)}, {start::kAccX, Fixed16(-0.25)}, {start::kAccY, Fixed16(0.21875)}}},
     .address = 0x825513B8},
    {.name = "FighterKind27::StartMove161", .hooks = start::kBeforeAndAfter, .action = 161, .command = 21,
     .stores = {{{start::kVelX, Fixed16(3)}, {start::kVelY, Fixed16(-2)}, {start::kAccY, Fixed16(0.078125)}, {start::kJumpAllowance, 0}}},
     .address = 0x82550ED8, .ruledCommand = 43, .ruledStore = {start::kAccY, 0x1600}},
    {.name = "FighterKind27::StartMove169", .hooks = start::kBeforeAndAfter, .action = 169, .command = 20,
     .stores = {{{start::kVelX, Fixed16(6)}}}, .address = 0x82550FB8},
    {.name = "FighterKind27::StartMove186", .action = 186, .command = 35,
     .stores = {{{start::kActionParam, 0}, {start::kYAtGround, 0}}}, .address = 0x82551058},
    {.name = "FighterKind27::StartMove226", .hooks = start::kBeforeStart, .action = 226, .command = 38,
     .stores = {{{start::kVelX, Fixed16(14)}}}, .address = 0x825510D8},
    {.name = "FighterKind27::StartMove222", .action = 222, .command = 40,
     .stores = {{{start::kVelX, Fixed16(6)}, {start::kVelY, Fixed16(-3)}, {start::kAccY, Fixed16(0.1875)}}}, .address = 0x82551168},
    {.name = "FighterKind27::StartMove223", .action = 223, .command = 40,
     .stores = {{{start::kVelX, Fixed16(12)}, {start::kVelY, Fixed16(-3)}, {start::kAccY, Fixed16(0.1875)}}}, .address = 0x825511F0},
    // +172 is cleared before the reset: the reset and the sequence start leave it alone.
    {.name = "FighterKind27::StartMove218", .action = 218, .command = 37,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(-4)}, {start::kAccY, Fixed16(0.25)}, {start::kAccX, Fixed16(-0.0625)},
                 {start::kActionTimer, 0}}},
     .address = 0x82551278, .paramFirst = true},
    {.name = "FighterKind27::StartMove227", .hooks = start::kBeforeStart, .action = 227, .command = 39,
     .stores = {{{start::kVelX, Fixed16(10)}}}, .address = 0x82551460},
    {.name = "FighterKind27::StartMove225IfAffordable", .action = 225, .command = 42,
     .stores = {{{start::kAccZ, Fixed16(64)}}}, .cost = 256, .ratio = FighterKind27::kLongRangeRatio, .address = 0x825514F0},
    {.name = "FighterKind27::StartMove224IfAffordable", .action = 224, .command = 41,
     .stores = {{{start::kAccZ, Fixed16(128)}}}, .cost = 256, .ratio = FighterKind27::kLongRangeRatio, .address = 0x825515E8},
});
// clang-format on
static_assert(kKind27Arming.size() == 10);
// 102 and 103 share member 2, 105 and 106 member 4; the extra button's codes 300 and 301 arm the
// two members of kind 3.
static_assert(kKind27Arming[2].offset == kKind27Arming[3].offset &&
              kKind27Arming[5].offset == kKind27Arming[6].offset);
static_assert(kKind27Members[6].kind == 3 && kKind27Members[7].kind == 3 &&
              kKind27Arming[8].offset == Kind27Member(6) &&
              kKind27Arming[9].offset == Kind27Member(7));
static_assert(RowNamed(kKind27Starts, "FighterKind27::StartAction216").action + 1 ==
              RowNamed(kKind27Starts, "FighterKind27::StartAction217").action);
// The ten action starts after the jumps; only 161 switches by the option, and only the charged
// attacks (224, 225) pay.
static_assert(kKind27Starts.size() == 12 &&
              RowNamed(kKind27Starts, "FighterKind27::StartMove161").ruledCommand == 43 &&
              RowNamed(kKind27Starts, "FighterKind27::StartMove225IfAffordable").cost == 256 &&
              RowNamed(kKind27Starts, "FighterKind27::StartMove224IfAffordable").cost == 256);

// The image's table names every routine at its own address; the slots its words are known at:
// the init after the factory (16) and the special-move request (120).
inline constexpr rex::SlotRow kFighterKind27Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind27::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind27::ArmSequenceForEventAddress),
};
inline constexpr rex::ClassTable kFighterKind27Class{
    .name = "FighterKind27", .image = FighterKind27::kVTable, .rows = kFighterKind27Slots};
inline constexpr rex::ClassTable kTimerVariantM0Class{.name = "SequenceTimerVariantM0",
                                                      .image = SequenceTimerVariantM0::kVTable};

// clang-format off
inline constexpr auto kKind28Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind28::Initialise", .address = 0x82553FA8, .record = 0x82016140, .data = 0x822641D0},
});
// clang-format on

// Kind 28: kind 27's body with members of its own from +2972, which only kind 28's own routines
// set up, step, arm and reset; the eight kind-27 members stay idle. 3,940 bytes.
struct FighterKind28 {
  static constexpr size_t kTimersA = 4;

  FighterKind27 base;
  ChordRecord chordA;               // +2972
  SequenceTimer timersK[kTimersA];  // +3048 + 136 i: K0 .. K3
  ChordRecord chordB;               // +3592
  SequenceTimer k4;                 // +3668
  SequenceTimer k5;                 // +3804

  static constexpr GuestAddr kVTable = 0x82254A20;
  static constexpr uint32_t kTimerKind = 3;  // K4 and K5 after the set-up

  // Kind 27's construction, then the class's table and the kind's own members. Answers the
  // fighter, or 0 (nothing written) when the base answers 0.
  QF_STATIC_ROUTINE(0x82554088, GuestAddr, Construct, GuestAddr fighter);
  QF_STATIC_NAMED_ROW(Initialise, KindInit, kKind28Inits, "FighterKind28::Initialise");
  // Fighter::SetSequence4And5Mode8, then kind byte 3 on K4 and K5.
  QF_STATIC_ROUTINE(0x82553FD0, void, SetupSequenceModes, GuestAddr fighter);
  // Fighter::ResetLinkedControlState, then the kind's own members closed in order.
  QF_STATIC_ROUTINE(0x82554018, void, ResetMembers, GuestAddr fighter);
  // Control update, then one step of each of the kind's own members with the inputs read anew.
  QF_STATIC_ROUTINE(0x825542A8, void, UpdateFrame, GuestAddr fighter);
  // K4 (group 7, with the facing it recorded) or else K5 (group 8) starts its move: 1.
  QF_STATIC_ROUTINE(0x825547A8, uint32_t, TryStartSpecialMoveB, GuestAddr fighter);
  // Slot 120: the base's restarts, then events 100 to 107, 300 and 301 arm or prime the kind's
  // own members.
  QF_STATIC_ROUTINE(0x82554140, void, OnSequenceEvent, GuestAddr fighter, int32_t event,
                    uint32_t argument);
  // The first pending member, in a fixed order of gates, consumed: A's grab box, K3's, B's, K0's,
  // K1's or K2's move. 1 when one was consumed.
  QF_STATIC_ROUTINE(0x825543D8, uint32_t, CheckSpecialInputs, GuestAddr fighter);

  // The own slots of the special moves.
  static constexpr uint32_t kSlotMoveK0 = 266;
  static constexpr uint32_t kSlotMoveK1Bit0 = 267;
  static constexpr uint32_t kSlotMoveK1Bit1 = 268;
  static constexpr uint32_t kSlotMoveK2 = 269;
  static constexpr uint32_t kSlotMoveK3Bit0 = 270;
  static constexpr uint32_t kSlotMoveK3Bit1 = 271;
  static constexpr uint32_t kSlotMoveB = 272;
  // The gates of A's box and B's move.
  static constexpr uint32_t kGateBox = 6;
  static constexpr uint32_t kGateB = 5;
};
static_assert(offsetof(FighterKind28, chordA) == 2972);
static_assert(offsetof(FighterKind28, timersK) == 3048);
static_assert(offsetof(FighterKind28, chordB) == 3592);
static_assert(offsetof(FighterKind28, k4) == 3668);
static_assert(offsetof(FighterKind28, k5) == 3804);
static_assert(sizeof(FighterKind28) == 3940);
static_assert(kFighterKindClasses[28].bytes == sizeof(FighterKind28) &&
              kFighterKindClasses[28].constructor == FighterKind28::ConstructAddress);
// The kind's own members' tables, K0 .. K3, then K4 and K5.
inline constexpr GuestAddr kKind28Timers[] = {
    SequenceTimerVariantA::kVTable, SequenceTimerVariantD::kVTable, SequenceTimerVariantA::kVTable,
    SequenceTimerVariantB::kVTable, SequenceTimerVariantA::kVTable, SequenceTimerVariantB::kVTable};
static_assert(std::size(kKind28Timers) == FighterKind28::kTimersA + 2);

// The kind's own members by event: A and B primed by 100 and 107, K0 .. K3 by 101 to 106, K4
// and K5 by 300 and 301.
// clang-format off
inline constexpr auto kKind28Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kChordRecord, .offset = offsetof(FighterKind28, chordA), .mask = 0},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 0 * sizeof(SequenceTimer), .mask = 0x100},
    {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 1 * sizeof(SequenceTimer), .mask = 0x100},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 1 * sizeof(SequenceTimer), .mask = 0x200},
    {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 2 * sizeof(SequenceTimer), .mask = 0x200},
    {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 3 * sizeof(SequenceTimer), .mask = 0x100},
    {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, timersK) + 3 * sizeof(SequenceTimer), .mask = 0x200},
    {.code = 107, .member = ArmingRow::kChordRecord, .offset = offsetof(FighterKind28, chordB), .mask = 0},
    {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, k4), .mask = 0x400},
    {.code = 301, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind28, k5), .mask = 0x400},
});
// The special check's timer rows: K3 (consumed with or without its bits), then, after B, K0 (bit
// value 1, with its facing), K1 (consumed with or without its bits) and K2 (bit value 2, with its
// facing).
inline constexpr auto kKind28MoveK3 = std::to_array<WindowRow>({
    {.gate = 4, .member = offsetof(FighterKind28, timersK) + 3 * sizeof(SequenceTimer), .startBit1 = FighterKind28::kSlotMoveK3Bit1,
     .startBit0 = FighterKind28::kSlotMoveK3Bit0},
});
inline constexpr auto kKind28MovesK0ToK2 = std::to_array<WindowRow>({
    {.gate = 0, .member = offsetof(FighterKind28, timersK) + 0 * sizeof(SequenceTimer), .startBit1 = FighterKind28::kSlotMoveK0,
     .startBit0 = FighterKind28::kSlotMoveK0, .restoreFacing = true, .needs = 1},
    {.gate = 3, .member = offsetof(FighterKind28, timersK) + 1 * sizeof(SequenceTimer), .startBit1 = FighterKind28::kSlotMoveK1Bit1,
     .startBit0 = FighterKind28::kSlotMoveK1Bit0},
    {.gate = 1, .member = offsetof(FighterKind28, timersK) + 2 * sizeof(SequenceTimer), .startBit1 = FighterKind28::kSlotMoveK2, .restoreFacing = true,
     .needs = 2},
});
// clang-format on

// The image table's slot whose number is known: the move request (120).
inline constexpr rex::SlotRow kFighterKind28Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind28::InitialiseAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind28::OnSequenceEventAddress),
};
inline constexpr rex::ClassTable kFighterKind28Class{
    .name = "FighterKind28", .image = FighterKind28::kVTable, .rows = kFighterKind28Slots};

// 80 bytes: the base controller, no members of its own. Stage code builds an 84-byte controller
// on it and keeps its own word at +80, which the constructor leaves alone.
struct ControllerKind18 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x82011DD4;

  // FighterController's construction, then the class's table. Answers the controller.
  QF_STATIC_ROUTINE(0x82551918, GuestAddr, Construct, GuestAddr controller);
  // The long-range special at any depth, then the duel on the ground and in the air.
  QF_STATIC_ROUTINE(0x82553898, void, ThinkB, GuestAddr controller);
  // ThinkB's list with other buttons on five presses.
  QF_STATIC_ROUTINE(0x825531C0, void, ChooseMoveA, GuestAddr controller);
};
static_assert(sizeof(ControllerKind18) == 80);
// Controller kinds 18 and 46 (the factory's rows from kind 1; kind 46 stores the table again).
static_assert(ControllerKindRowOf(18).bytes == sizeof(ControllerKind18) &&
              ControllerKindRowOf(18).constructor == ControllerKind18::ConstructAddress &&
              ControllerKindRowOf(46).constructor == ControllerKind18::ConstructAddress &&
              ControllerKindRowOf(46).vtable == ControllerKind18::kVTable);
// The class's behaviour routines are its slots 2, 5 and 6, which a step calls as the base's
// view-target step does: slot 2 while a view target is held, slots 6 then 5 against the nearest
// opponent. So its per-frame think is that step: the base's approach toward the view target
// (slot 2), then ChooseMoveA, the first of the pair in the file (slot 6), and ThinkB (slot 5)
// (chosen: no table of the image gives these slots).
inline constexpr rex::ClassTable kControllerKind18Class{
    .name = "ControllerKind18",
    .image = ControllerKind18::kVTable,
    .rows = kApproachNearestSlots<ControllerKind18::ChooseMoveAAddress,
                                  ControllerKind18::ThinkBAddress>};

}  // namespace qf
