// FighterKind33, the class of fighter kind 33 (its computer player is ControllerKind17). The class
// adds a cue slot, its started byte and two sequence members after the Fighter base, its own
// commands 35 to 38, the pulses and squashes that swing its two scale words in opposite phase while
// its actions run, its starts, the spray and the single shot, the hover and the pull that draws
// opponents in, and the release of the commands its members hold. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/image_constants.h"
#include "core/input/sequence_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// One pulse: the scale words +64 = base64 + sin(p) / d and +68 = base68 + sin(p - 512) / d
// (truncating), p the phase word +44 (1024 a turn), which then moves on by `step`.
struct Kind33PulseRow {
  const char* name;
  GuestAddr address;
  int32_t divisor;
  int32_t base64;
  int32_t base68;
  int32_t step;
};
void RunKind33Pulse(Guest g, GuestAddr fighter, const Kind33PulseRow& row);
template <const auto& Rows, size_t I>
struct Kind33Pulse {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr fighter) { RunKind33Pulse(g, fighter, Rows[I]); }
};
inline constexpr auto kKind33Pulses = std::to_array<Kind33PulseRow>({
    {"FighterKind33::PulseScaleFast", 0x82547480, 128, 256, 256, 64},
    {"FighterKind33::PulseScaleMedium", 0x825474F8, 128, 256, 256, 32},
    {"FighterKind33::PulseScaleSlow", 0x82547570, 2048, 384, 128, 16},
});
static_assert([] {
  // Each speed comes round in a whole number of calls (16, 32 and 64).
  for (const Kind33PulseRow& r : kKind33Pulses) {
    if (1024 % r.step != 0 || r.divisor <= 0) return false;
  }
  return RowNamed(kKind33Pulses, "FighterKind33::PulseScaleFast").step ==
             2 * RowNamed(kKind33Pulses, "FighterKind33::PulseScaleMedium").step &&
         RowNamed(kKind33Pulses, "FighterKind33::PulseScaleMedium").step ==
             2 * RowNamed(kKind33Pulses, "FighterKind33::PulseScaleSlow").step;
}());

// clang-format off
inline constexpr auto kKind33Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind33::Construct", .address = 0x825477E8, .table = 0x82212FE0, .bytes = 2172, .base = &Fighter::Construct, .cueSlot = 1884,
     .members = {{{KindMemberRow::kTimer, 1900, SequenceTimerVariantA::kVTable}, {KindMemberRow::kTimer, 2036, SequenceTimerVariantD::kVTable}, {}, {}}}},
});
// The image's float at 0x82000E58 goes to +1856; the scale is 2.0.
inline constexpr auto kKind33Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind33::Init", .address = 0x82547370, .record = 0x82016620, .data = 0x8221CEB8, .scale = 512, .viewScaleAt = 0x82000E58},
});
// clang-format on

// 2,172 bytes.
struct FighterKind33 {
  Fighter base;
  CueSlot cue;         // +1884
  uint8_t cueStarted;  // +1896: 1 while the pull's cue was started; 0 after construction
  uint8_t unused1897[3];
  SequenceTimer memberA;  // +1900: variant A
  SequenceTimer memberB;  // +2036: variant D

  static constexpr GuestAddr kVTable = 0x82212FE0;

  // The class's slots the held commands start.
  static constexpr uint32_t kSlotMemberABit0 = 261;
  static constexpr uint32_t kSlotMemberABit1 = 262;
  static constexpr uint32_t kSlotMemberB = 263;

  // The actions the pull's cue plays through.
  static constexpr int32_t kPullWindUp = 220;
  static constexpr int32_t kPull = 221;

  // The cleared block, the base, the class's table, the two timers and the cue slot.
  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind33Constructors, "FighterKind33::Construct");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind33Inits, "FighterKind33::Init");
  // Fighter::ResetLinkedControlState, then both timers back to their first state.
  QF_STATIC_ROUTINE(0x82547730, void, ResetMembers, GuestAddr fighter);
  // Slot 120: the base's restarts, then codes 100 and 101 arm member A (256, 512), 102 member B
  // (512), with `value`.
  QF_STATIC_ROUTINE(0x82547408, void, RequestMove, GuestAddr fighter, int32_t code, uint32_t value);
  // The squashes on +44: the slow one (action 107, a turn in 128 calls) and the fast one (action
  // 112, a turn in 16 calls, eight times wider on frame 0).
  QF_STATIC_ROUTINE(0x825475E8, void, StepSquashStretchSlow, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82547668, void, StepSquashStretchFast, GuestAddr fighter);
  // Slot 76 with every register as the caller left it; a tail call on the context.
  static void ForwardSlot76(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot76Address = 0x82547860;
  // Slot 256 until it settles, the scale by action (one pulse at most, then the action's own
  // step), and the pull's cue stopped outside actions 220 and 221.
  QF_STATIC_ROUTINE(0x82547880, void, StepCommandsAndScale, GuestAddr fighter);
  // Fighter::UpdateTimersOrLinked, then both timers stepped, each with the input read again.
  QF_STATIC_ROUTINE(0x825486A0, void, UpdateFrame, GuestAddr fighter);
  // The action steps: 1 while the action goes on, 0 on the update it ends.
  QF_STATIC_ROUTINE(0x82547C48, uint32_t, StepSprayShots, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82547F20, uint32_t, StepSingleShot, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82548178, uint32_t, StepHover, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82548848, uint32_t, StepPull, GuestAddr fighter);
  // Commands 35 to 38 to slots 257 to 260, every other to Fighter::DispatchCommand; a tail call on
  // the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x825473A0;
  // The pulses the update runs in actions 25, 26 and 101.
  QF_STATIC_NAMED_ROW(PulseScaleFast, Kind33Pulse, kKind33Pulses, "FighterKind33::PulseScaleFast");
  QF_STATIC_NAMED_ROW(PulseScaleMedium, Kind33Pulse, kKind33Pulses,
                      "FighterKind33::PulseScaleMedium");
  QF_STATIC_NAMED_ROW(PulseScaleSlow, Kind33Pulse, kKind33Pulses, "FighterKind33::PulseScaleSlow");
  // 1 under the rule option, else 0.
  QF_STATIC_ROUTINE(0x82547770, uint32_t, OptionIsOn, GuestAddr fighter);
  // Member A (gate 0) by its bits, giving back its facing, else member B with bit 0x02 (gate 1):
  // 1 when a held command was carried out.
  QF_STATIC_ROUTINE(0x82548710, uint32_t, RunArmedSequence, GuestAddr fighter);
};
static_assert(offsetof(FighterKind33, cue) == 1884);
static_assert(offsetof(FighterKind33, cueStarted) == 1896);
static_assert(offsetof(FighterKind33, memberA) == 1900);
static_assert(offsetof(FighterKind33, memberB) == 2036);
static_assert(sizeof(FighterKind33) == 2172);
static_assert(kFighterKindClasses[33].bytes == sizeof(FighterKind33) &&
              kFighterKindClasses[33].constructor == FighterKind33::ConstructAddress);
static_assert(RowNamed(kKind33Constructors, "FighterKind33::Construct").members[0].offset ==
                  offsetof(FighterKind33, memberA) &&
              RowNamed(kKind33Constructors, "FighterKind33::Construct").members[1].offset ==
                  offsetof(FighterKind33, memberB) &&
              RowNamed(kKind33Constructors, "FighterKind33::Construct").cueSlot ==
                  offsetof(FighterKind33, cue));

// The starts: the shots (the hooks around the sequence, the count restarted), the hovers and the
// pull (the countdown +78).
// clang-format off
inline constexpr auto kKind33Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind33::StartMove160", .hooks = start::kBeforeAndAfter, .action = 160, .command = 35,
     .stores = {{{start::kClearStepCounter, 0}}}, .sound = 327, .address = 0x825483A0},
    {.name = "FighterKind33::StartMove161", .hooks = start::kBeforeAndAfter, .action = 161, .command = 36,
     .stores = {{{start::kClearStepCounter, 0}}}, .address = 0x82548458},
    {.name = "FighterKind33::StartMove216Short", .action = 216, .command = 37,
     .stores = {{{start::kActionParam, 0}, {start::kActionTimer, 64}, {start::kClearStepCounter, 0}}}, .address = 0x82548508},
    {.name = "FighterKind33::StartMove216Long", .action = 216, .command = 37,
     .stores = {{{start::kActionParam, 0}, {start::kActionTimer, 192}, {start::kClearStepCounter, 0}}}, .address = 0x82548590},
    {.name = "FighterKind33::StartMove220", .action = FighterKind33::kPullWindUp, .command = 38,
     .stores = {{{start::kActionParam, 0}, {start::kActionTimer, 192}, {start::kClearStepCounter, 0}}}, .address = 0x82548618},
});
// The tuning float the class answers (image data, pooled with the dialog's highlight red).
inline constexpr auto kKind33Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind33::GetTuningFloat", .address = 0x82547870, .value = 0, .floatAt = addr::kDialogHighlightRed},
});
// The move request: member A by two masks, member B by one.
inline constexpr auto kKind33Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind33, memberA), .mask = 256},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind33, memberA), .mask = 512},
    {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(FighterKind33, memberB), .mask = 512},
});
// clang-format on

// Member A's bits (0x02 before 0x01; neither starts nothing, the facing comes back either way),
// then member B, which needs bit 0x02.
// clang-format off
inline constexpr auto kKind33Windows = std::to_array<WindowRow>({
    {.gate = 0, .member = offsetof(FighterKind33, memberA), .startBit1 = FighterKind33::kSlotMemberABit1, .startBit0 = FighterKind33::kSlotMemberABit0,
     .restoreFacing = true},
    {.gate = 1, .member = offsetof(FighterKind33, memberB), .startBit1 = FighterKind33::kSlotMemberB, .needs = 0x02},
});
// clang-format on

inline constexpr rex::SlotRow kFighterKind33Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind33::InitAddress),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind33::RequestMoveAddress),
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind33::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind33Class{
    .name = "FighterKind33", .image = FighterKind33::kVTable, .rows = kFighterKind33Slots};

}  // namespace qf
