/*
 * Binds fighter kind 9 to the shared kind machinery, mostly by handing constant rows to common
 * helpers. Sequence events arm one of five timers, StepSequenceTimers advances them, and the Fire
 * routines match them against window rows to start a move through a class slot. The timers sit
 * directly after the Fighter base and are addressed by byte offset, so the rows here and the
 * construct row in the header depend on the same layout. The dash reader is the one routine with
 * its own control flow, and it falls back to the base class when no dash starts.
 */
#include "quillfang_pch.h"

#include "fighters/kind09/fighter_kind09.h"

#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

using K = FighterKind09;
using W = WindowRow;

// Gives the offset from the start of the fighter, so Timer(3) is 1884 + 3 * 136 = 2292. The index
// is not checked and must stay below kTimers.
constexpr uint32_t Timer(size_t i) {
  return offsetof(K, sequenceTimers) + uint32_t(sizeof(SequenceTimer) * i);
}

// Slots do not rise with the command numbers (39 goes to 257, 37 to 258), so each pair has to be
// written out.
constexpr CommandRoute kKind09Routes[] = {
    {36, K::kSlotCommand36}, {37, K::kSlotCommand37}, {38, K::kSlotCommand38},
    {39, K::kSlotCommand39}, {40, K::kSlotCommand40}, {41, K::kSlotCommand41},
    {42, K::kSlotCommand42}, {43, K::kSlotCommand43}, {44, K::kSlotCommand44},
    {45, K::kSlotCommand45}, {46, K::kSlotCommand46}, {47, K::kSlotCommand47},
    {48, K::kSlotCommand48}, {49, K::kSlotCommand49}, {50, K::kSlotCommand50},
};
// Stops the build if the common table's entry 29 no longer names the slot that command 36 shares.
static_assert(std::size(kKind09Routes) == 15 && kCommandSlots[29] == K::kSlotCommand36);

// Events 100 to 108 and 300: timer and bits (the timer's kind byte masks them).
// clang-format off
constexpr auto kKind09Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kTimer, .offset = Timer(0), .mask = 256},
    {.code = 101, .member = ArmingRow::kTimer, .offset = Timer(0), .mask = 512},
    {.code = 102, .member = ArmingRow::kTimer, .offset = Timer(1), .mask = 256},
    {.code = 103, .member = ArmingRow::kTimer, .offset = Timer(1), .mask = 512},
    {.code = 104, .member = ArmingRow::kTimer, .offset = Timer(2), .mask = 256},
    {.code = 105, .member = ArmingRow::kTimer, .offset = Timer(2), .mask = 512},
    {.code = 106, .member = ArmingRow::kTimer, .offset = Timer(3), .mask = 256},
    {.code = 107, .member = ArmingRow::kTimer, .offset = Timer(3), .mask = 512},
    {.code = 108, .member = ArmingRow::kTimer, .offset = Timer(3), .mask = 4096},
    {.code = 300, .member = ArmingRow::kTimer, .offset = Timer(4), .mask = 1024},
});
// clang-format on
static_assert(kKind09Arming.size() == 10);

// The triggers' windows. Timers 0, 2, 1, 3 in that order (the first ready one wins); timer 2's two
// moves are permitted apart and it stays armed when neither may start; timer 3 keeps the facing.
// clang-format off
constexpr auto kReadyTimers = std::to_array<WindowRow>({
    {.gate = 4, .member = Timer(0), .startBit1 = K::kSlotAir0B,  .startBit0 = K::kSlotAir0A,  .restoreFacing = true, .pairGate = true, .gate2 = 4},
    {.gate = 0, .member = Timer(2), .startBit1 = K::kSlotMove2B, .startBit0 = K::kSlotMove2A, .restoreFacing = true, .perBitGates = true, .gateBit1 = {2, 2},
     .gateBit0 = {1, 1}},
    {.gate = 0, .member = Timer(1), .startBit1 = K::kSlotMove1B, .startBit0 = K::kSlotMove1A, .restoreFacing = true, .pairGate = true, .gate2 = 0},
    {.gate = 3, .member = Timer(3), .startBit1 = K::kSlotMove3B, .startBit0 = K::kSlotMove3A, .startBit2 = K::kSlotMove3C, .pairGate = true, .gate2 = 3},
});
// clang-format on
// Timer 0 in the air: each move sets its once-flag (bit 1 for 0x02, bit 0 for 0x01) untested; a
// timer without a move is consumed and answers 0.
// clang-format off
constexpr WindowRow kAirTimer0[] = {
    {.gate = 4, .member = Timer(0), .startBit1 = K::kSlotAir0B, .startBit0 = K::kSlotAir0A, .restoreFacing = true, .flagBit1 = 1, .flagBit0 = 0,
     .failUnstarted = true, .pairGate = true, .gate2 = 4, .flagsUntested = true},
};
// clang-format on
// clang-format off
constexpr WindowRow kTimer4[] = {
    {.gate = 6, .member = Timer(4), .startBit1 = K::kSlotMove4, .startBit0 = K::kSlotMove4, .startNone = K::kSlotMove4, .startBit2 = K::kSlotMove4,
     .pairGate = true, .gate2 = 5},
};
// clang-format on

}  // namespace

// The row names the base constructor, the class table and the five timers.
// ResetControlAndSequences works from the same row, so a member changed there affects both.
GuestAddr FighterKind09::Construct(Guest g, GuestAddr fighter) {
  return RunKindConstruct(g, fighter, kFighterKind09Construct);
}

void FighterKind09::Init(Guest g, GuestAddr fighter) {
  RunKindInit(g, fighter, kFighterKind09Init);
}

// Works on the raw context because a command without a route is passed on to the base dispatch
// with its registers.
void FighterKind09::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind09Routes);
}

// Negative is upward, so the rise is slower while the rule flag is active.
int32_t FighterKind09::GetRiseSpeed(Guest g, GuestAddr) {
  return GameRuleFlagActive(g) ? Fixed16(-4) : Fixed16(-9);
}

// Event 105, for example, selects timer 2 with mask 512.
void FighterKind09::OnSequenceEvent(Guest g, GuestAddr fighter, int32_t event, uint32_t side) {
  ArmByCode(g, fighter, kKind09Arming, event, side);
}

void FighterKind09::SetSequenceKinds(Guest g, GuestAddr fighter) {
  // The base call goes first, so the two kind bytes set after it are the ones that remain. Timers
  // 0 to 2 are not touched here.
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, fighter + Timer(3), 2);
  SetSequenceKindByte(g, fighter + Timer(4), 3);
}

void FighterKind09::ResetControlAndSequences(Guest g, GuestAddr fighter) {
  ResetKindMembers(g, fighter, kFighterKind09Construct);
}

uint32_t FighterKind09::StartCommand36(Guest g, GuestAddr fighter) {
  // Cleared ahead of the branch so that both starts begin from it; the short row's own stores
  // cover only the action parameter and the x speed.
  ClearStepCounter(g, fighter);
  if (GameRuleFlagActive(g)) return Fighter::StartAction294(g, fighter);
  return RunKindStart(g, fighter, kKind09Start36Short);
}

void FighterKind09::StepSequenceTimers(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  for (size_t i = 0; i < kTimers; ++i) {
    // Fetched again for each timer, so a change made while stepping one is seen by the next.
    auto [input, step, gate] = MemberStepOf(g, fighter);
    StepSequenceRecordA(g, fighter + Timer(i), input, step, gate);
  }
}

void FighterKind09::ReadDashInputs(PPCContext& ctx, uint8_t* base) {
  constexpr int32_t kDashGate = 5;
  constexpr int32_t kNoDashAction = 23;
  constexpr uint32_t kDashFlag = 2;
  Guest g{ctx, base};
  GuestAddr fighter = ctx.r3.u32;
  // The tests run left to right and stop at the first failure: with the rule flag active, neither
  // the gate nor the current action is asked.
  bool open = !GameRuleFlagActive(g) && GateOpen(g, fighter, kDashGate) &&
              int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) != kNoDashAction;
  if (open) {
    // Right, then left: a tap recognised while the flag is set is swallowed.
    for (uint8_t side : {uint8_t(0), uint8_t(1)}) {
      // Record 0 is skipped: side 0 reads record 1 and side 1 reads record 2. If both hold a tap,
      // side 0 dashes and the other record is left for a later call.
      GuestAddr record =
          AddrOf(fighter, &Fighter::sequences) + (1 + side) * sizeof(MultiPressRecord);
      if (g.ref<MultiPressRecord>(record).output.count <= 0) continue;
      if (Fighter::TestFlag1860(g, fighter, kDashFlag) == 0) {
        // The facing is set before the start slot runs, so the dash begins already turned to the
        // tapped side.
        g.ref<Fighter>(fighter).object.body.facing = side;
        Slot(g, fighter, kSlotStartDash);
        Fighter::SetFlag1860(g, fighter, kDashFlag, 1);
        // Resets the record so that the same tap cannot start or swallow anything on the next
        // call.
        LatchRecordInit(g, record);
        ctx.r3.u64 = 1;
        return;
      }
      // With the flag set, the tap is used up without a dash, and the loop still looks at the
      // other side before the base routine runs.
      LatchRecordInit(g, record);
    }
  }
  // The calls above may have changed r3, so the fighter is put back as the first argument.
  // Whatever the base routine leaves in r3 is the answer.
  ctx.r3.u64 = fighter;
  rex::GuestEntry<&Fighter::ChooseAirActionFromInput>(ctx, base);
}

// Row order is priority: if timers 0 and 2 are both ready and permitted, timer 0's move starts.
uint32_t FighterKind09::FireReadyTimers(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kReadyTimers) ? 1 : 0;
}

uint32_t FighterKind09::FireAirTimer0(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kAirTimer0) ? 1 : 0;
}

// Each start field of the kTimer4 row names kSlotMove4, so the same move starts whichever bits
// were armed.
uint32_t FighterKind09::FireTimer4(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kTimer4) ? 1 : 0;
}

GuestAddr ControllerKind34::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  // Written after the base constructor, so this class's table is the one left in the first word.
  g.set_u32(controller, kVTable);
  return controller;
}

}  // namespace qf
