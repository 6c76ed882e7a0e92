/*
 * Builds, arms, steps and resets the four input timers placed after the Fighter base, and routes
 * the class's own commands to its slots. A request code arms a timer through the arming rows,
 * Update steps it each frame, and the two trigger methods try the window rows to start a
 * follow-up. Construct, Reset and Update walk the same kKind49Timers table, so they agree on
 * offsets and order.
 */
#include "quillfang_pch.h"

#include "fighters/kind49/fighter_kind49.h"

#include <cstring>

#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter_init.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

using K = FighterKind49;

// Command and slot numbers do not run in parallel: 35 goes to slot 259, while 36 goes to 257.
constexpr CommandRoute kKind49Routes[] = {
    {35, K::kSlotCommand35},
    {36, K::kSlotCommand36},
    {37, K::kSlotCommand37},
    {38, K::kSlotCommand38},
};
static_assert([] {
  // Slots 257 to 260, each once.
  uint32_t seen = 0;
  // Slot 259 sets bit 2, for example. With four rows for four bits, a repeated slot leaves a gap
  // and the build stops.
  for (const CommandRoute& r : kKind49Routes) seen |= 1u << (r.slot - kind_slot::kFirstOwn);
  return seen == 0xF;
}());

// The request codes that arm the timers; 104 arms T2 with the side inverted.
// clang-format off
constexpr ArmingRow kKind49Arming[] = {
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, timerT0), .mask = 256},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, timerT0), .mask = 512},
    {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(K, timerT1), .mask = 256},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(K, timerT1), .mask = 512},
    {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(K, timerT2), .mask = 512, .value = ArmingRow::kInverted},
    {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(K, timerT3), .mask = 1024},
};
// clang-format on

// The follow-up triggers: T1 before T0, then T2 on bit 1 only with the facing inverted; T3 alone.
// clang-format off
constexpr WindowRow kTimedFollowUps[] = {
    {.gate = 1, .member = offsetof(K, timerT1), .startBit1 = K::kSlotFollowUpT1Bit1, .startBit0 = K::kSlotFollowUpT1Bit0, .restoreFacing = true},
    {.gate = 0, .member = offsetof(K, timerT0), .startBit1 = K::kSlotFollowUpT0Bit1, .startBit0 = K::kSlotFollowUpT0Bit0, .restoreFacing = true},
    {.gate = 2, .member = offsetof(K, timerT2), .startBit1 = K::kSlotFollowUpT2,     .restoreFacing = true, .needs = 2, .invertFacing = true},
};
// clang-format on
// clang-format off
constexpr WindowRow kTimer4FollowUp[] = {
    {.gate = 3, .member = offsetof(K, timerT3), .startBit1 = K::kSlotFollowUpT3, .startBit0 = K::kSlotFollowUpT3, .startNone = K::kSlotFollowUpT3},
};
// clang-format on

}  // namespace

GuestAddr FighterKind49::Construct(Guest g, GuestAddr fighter) {
  // The clearing must come first, or it would wipe what the base constructor and the timers store.
  std::memset(g.host(fighter), 0, sizeof(FighterKind49));
  Fighter::Construct(g, fighter);
  // Stored after the base constructor, so this class's table is the one that remains.
  g.set_u32(fighter, kVTable);
  for (const Kind49TimerRow& t : kKind49Timers) ConstructTimer(g, fighter + t.offset, t.variant);
  return fighter;
}

void FighterKind49::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = kKindRecord;
  f.animations = kAnimationTable;
  // Record, frame boxes and scale are in place before InitFighterBase runs on the fighter.
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

void FighterKind49::ConfigureTimers(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &K::timerT3), kTimerT3Kind);
}

void FighterKind49::Reset(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  for (const Kind49TimerRow& t : kKind49Timers) SequenceTimerReset(g, fighter + t.offset);
}

void FighterKind49::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind49Routes);
}

// Code 103, for one, selects the T1 row with mask 512.
void FighterKind49::ResetSequenceCounter(Guest g, GuestAddr fighter, int32_t code, uint8_t flag) {
  ArmByCode(g, fighter, kKind49Arming, code, flag);
}

int32_t FighterKind49::GetOptionStep(Guest g, GuestAddr) {
  // In 16.16 these are -262144 with the rule flag active and -131072 without it.
  return GameRuleFlagActive(g) ? Fixed16(-4) : Fixed16(-2);
}

uint32_t FighterKind49::IsOptionClear(Guest g, GuestAddr) {
  return GameRuleFlagActive(g) ? 0 : 1;
}

int32_t FighterKind49::GetValue24(Guest, GuestAddr) {
  return 24;
}

void FighterKind49::Update(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  // Taken once, after the base update, so the four timers step with the same input, step and gate.
  MemberStep s = MemberStepOf(g, fighter);
  for (const Kind49TimerRow& t : kKind49Timers) {
    StepSequenceRecordA(g, fighter + t.offset, s.input, s.step, s.gate);
  }
}

uint32_t FighterKind49::TriggerTimedFollowUps(Guest g, GuestAddr fighter) {
  // Row order is priority: with T1 and T0 both able to start, T1 wins.
  return TryWindowRows(g, fighter, kTimedFollowUps) ? 1 : 0;
}

uint32_t FighterKind49::TriggerTimer4FollowUp(Guest g, GuestAddr fighter) {
  // All three starts of the T3 row name slot 266, so the bits do not change the follow-up.
  return TryWindowRows(g, fighter, kTimer4FollowUp) ? 1 : 0;
}

GuestAddr ControllerKind39::Construct(Guest g, GuestAddr controller) {
  // Unlike the fighter's constructor, nothing is cleared here, since the class adds no members to
  // its base.
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

}  // namespace qf
