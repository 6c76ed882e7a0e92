// The fighters a stage's scripts drive: spawns, principal fighters, actions and the first
// principal's upkeep.
#include "stages/shape/stage_fighters.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "rex/ppc/guest_ptr.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;

namespace {

// Gives stage scripts their hold on fighters: spawning them through a record on the guest stack,
// finding them by slot, and starting actions on them through their virtual slots. The principal
// slot words on the stage link the two sides: a word is checked against the slot range before it
// indexes anything, and a word outside it counts as no fighter or no player. The upkeep builds on
// these lookups to refill or reset the first principal.
constexpr int32_t kUpkeepAction = 105;
constexpr uint8_t kUpkeepCommand = 9;
constexpr uint32_t kUpkeepController = 2;

}  // namespace

int32_t CurrentAction(Guest g, GuestAddr fighter) {
  return rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber);
}

bool FighterIdle(Guest g, GuestAddr fighter) {
  return CurrentAction(g, fighter) == stage_fighter::kIdleAction;
}

void StartFighterAction(Guest g, GuestAddr fighter, int32_t action) {
  BeginAction(g, fighter);
  rex::CallVirtual<void>(g, fighter, Fighter::kSlotStartAction, action);
}

void StartFighterActionCleared(Guest g, GuestAddr fighter, int32_t action) {
  BeginAction(g, fighter);
  // The clearing sits between BeginAction and the start, so the new action's own motion is set up
  // after it and is not wiped.
  ClearMotionAndCrouchFlag(g, fighter);
  rex::CallVirtual<void>(g, fighter, Fighter::kSlotStartAction, action);
}

GuestAddr PrincipalFighter(Guest g, GuestAddr stage, uint32_t role_index) {
  const int32_t slot = StageView(g, stage).principalSlots[role_index];
  if (slot < 0 || uint32_t(slot) >= kStageFighterSlots) return 0;
  return SlotFighter(g, uint32_t(slot));
}

// A slot out of range answers -1, the same sign as an unplayed slot, so callers need only test for
// a negative value.
int8_t PlayerByte(Guest g, int32_t slot) {
  if (slot < 0 || uint32_t(slot) >= kStageFighterSlots) return -1;
  return GameStateView(g).slotEntries[slot];
}

void RunPrincipalUpkeep(Guest g, GuestAddr stage, const PrincipalUpkeepRow& row) {
  // The first principal's slot, read once: nothing before its player byte's test writes it.
  const int32_t slot = StageView(g, stage).principalSlots[0];
  if (slot < 0 || uint32_t(slot) >= kStageFighterSlots) return;
  const GuestAddr f = SlotFighter(g, uint32_t(slot));
  if (!f) return;
  GameObject& o = g.ref<GameObject>(f);
  // With a live controller only gauge A is refilled; the full reset below would restart the action
  // on every call.
  if (HandleGet(g, AddrOf(f, &GameObject::controlLink))) {
    o.actor.gaugeA = o.actor.gaugeAMax;
    return;
  }
  if (PlayerByte(g, slot) >= 0) return;
  o.body.spritePage = o.body.spawnValue;
  o.actor.gaugeA = o.actor.gaugeAMax;
  o.actor.gaugeB = o.actor.gaugeBMax;
  o.actor.gaugeC = o.actor.gaugeCMax;
  o.actor.secondRange = 0;
  if (row.leaveArea) o.actor.areaExempt = 1;
  g.ref<GameObject>(f).small.boxLists = 255;
  o.actor.playerIndex = 255;
  BeginAction(g, f);
  rex::CallVirtual<void>(g, f, row.actionSlot, kUpkeepAction);
  // Stored after the action has begun, so the value 9 stands whatever the start writes to this
  // byte.
  g.ref<GameObject>(f).actor.command = kUpkeepCommand;
  ControllerFactory(g, f, kUpkeepController);
}

GuestAddr SpawnStageFighter(Guest g, uint32_t kind, int32_t slot, int32_t x, int32_t z,
                            uint8_t level, uint16_t controller, int16_t value) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  // The record is raw guest stack memory, so it is cleared before the few fields below are set;
  // the rest keep their cleared values.
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.flags = 0;
  r.level = level;
  r.controller = controller;
  r.spawnValue = value;
  return SpawnFighter(g, rec, kind, uint32_t(slot), x, z);
}

GuestAddr SpawnTeamFighter(Guest g, uint32_t kind, int32_t slot, int32_t x, int32_t z,
                           uint8_t level, uint8_t team, uint16_t controller) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  // The team stored below counts only with this flag; without it the fighter takes its kind's
  // team.
  r.flags = SpawnRecord::kFlagKeepTeam;
  r.level = level;
  r.team = team;
  r.controller = controller;
  return SpawnFighter(g, rec, kind, uint32_t(slot), x, z);
}

}  // namespace qf
