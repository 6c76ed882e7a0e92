/*
 * Runs the behaviour of fighter kind 15, most of it centred on the sequence timer armedInput.
 * Construct builds the timer and ConfigureTimers gives it its kind byte; ResetSequenceCounter then
 * arms it from a request code, and FireArmedInput turns an armed timer into a facing and an action
 * before disarming it. StepGuardWithIdleRoll and DrainContactPartner do not touch the timer and
 * look at the reaction code and the current action instead. All state lives in guest memory and is
 * reached through guest addresses.
 */
#include "quillfang_pch.h"

#include "fighters/kind15/fighter_kind15.h"

#include <cstring>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_init.h"

namespace qf {

namespace {

using K = FighterKind15;

// The request codes that arm the timer, with the side each stores.
// clang-format off
constexpr ArmingRow kKind15Arming[] = {
    {.code = 8,   .member = ArmingRow::kTimer, .offset = offsetof(K, armedInput), .mask = 768, .value = ArmingRow::kFixed0},
    {.code = 9,   .member = ArmingRow::kTimer, .offset = offsetof(K, armedInput), .mask = 768, .value = ArmingRow::kFixed1},
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, armedInput), .mask = 768},
};
// clang-format on

constexpr int32_t kIdleActionA = 22;
constexpr int32_t kIdleActionB = 23;
constexpr int32_t kIdleOdds = 511;
constexpr int32_t kIdleTurns = 3;
constexpr int32_t kFirstDrainedAction = 64;
// Both ends are included: 64, 65 and 66 drain, 63 and 67 do not.
constexpr int32_t kLastDrainedAction = 66;
constexpr uint16_t kDrain = 4;

}  // namespace

GuestAddr FighterKind15::Construct(Guest g, GuestAddr fighter) {
  // The clear spans the whole class, timer included, so it has to come before the base and the
  // timer are built; later it would wipe them.
  std::memset(g.host(fighter), 0, sizeof(FighterKind15));
  Fighter::Construct(g, fighter);
  // Stored after the base constructor so that this class's table is the one that stays.
  g.set_u32(fighter, kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::armedInput), SequenceTimerVariantKind15::kVTable);
  return fighter;
}

void FighterKind15::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = kKindRecord;
  f.animations = kAnimationTable;
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

void FighterKind15::ConfigureTimers(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &K::armedInput), kArmedKind);
}

void FighterKind15::Reset(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, AddrOf(fighter, &K::armedInput));
}

void FighterKind15::ResetSequenceCounter(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  // A row with no fixed side, as for code 100, passes on the caller's value, which FireArmedInput
  // later turns into the facing.
  ArmByCode(g, fighter, kKind15Arming, code, value);
}

uint32_t FighterKind15::StepGuardWithIdleRoll(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  bool idle = false;
  if (f.object.actor.reactionCode == 0) {
    int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
    if ((action == kIdleActionA || action == kIdleActionB) && GameStateView(g).stageEvent == 0) {
      const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
      int32_t x = g.ref<Fighter>(fighter).object.body.position[0];
      // Both edges are excluded: with a view from 0 to 320, x = 0 and x = 320 fail while 1 and 319
      // pass.
      idle = w.scrollLeft < x && x < w.scrollRight;
    }
  }
  // The && skips the draw on ticks that are not idle, so this routine takes no random number then.
  if (idle && RandomBelow(g, kIdleOdds) == 0) {
    int32_t turn = RandomBelow(g, kIdleTurns);
    uint32_t slot = turn == 1 ? kSlotIdleTurn1 : turn == 2 ? kSlotIdleTurn2 : kSlotIdleTurn0;
    return Slot(g, fighter, slot);
  }
  Fighter::ProcessFollowUpRequests(g, fighter);
  return 0;
}

int32_t FighterKind15::GetValueMinus30(Guest, GuestAddr) {
  return -30;
}

uint32_t FighterKind15::FireArmedInput(Guest g, GuestAddr fighter) {
  if (!GateOpen(g, fighter, kArmedGate)) return 0;
  GuestAddr timer = AddrOf(fighter, &K::armedInput);
  const SequenceTimer& t = g.ref<SequenceTimer>(timer);
  if (t.output.count <= 0) return 0;
  // t refers to the live timer, so the side must be read before the reset below. The facing is
  // also set before the armed action starts.
  g.ref<Fighter>(fighter).object.body.facing = t.outputSide != 0 ? 1 : 0;
  Slot(g, fighter, kSlotArmedAction);
  // Disarming after the action keeps the same request from firing again on the next check.
  SequenceTimerReset(g, timer);
  return 1;
}

uint32_t FighterKind15::DrainContactPartner(Guest g, GuestAddr fighter) {
  if (g.ref<Fighter>(fighter).object.actor.reactionCode == 0) return 0;
  int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
  if (action < kFirstDrainedAction || action > kLastDrainedAction) return 0;
  GuestAddr partner =
      HandleGet(g, AddrOf(AddrOf(fighter, &GameObject::actor), &ActorRecord::handles) +
                       ActorRecord::kContactPartner * sizeof(Handle));
  // An empty partner handle leaves every counter alone.
  if (partner) {
    auto& counter = g.ref<GameObject>(partner).actor.carriedCounter;
    counter = uint16_t(counter - kDrain);
  }
  return 0;
}

}  // namespace qf
