/*
 * Routes a fighter's command byte to a virtual slot and prepares the state that an action starts
 * from. OpenAction chains the steps: draw bias, per-action reset, then the virtual start. The
 * reset must come before the start, or it would wipe what the start writes.
 */
#include "world/actions/command_dispatch.h"
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/placeholder.h"
#include "world/fighters/fighter_values.h"

namespace qf {

QF_PLACEHOLDER(void, FighterAirContact, Guest g, GuestAddr fighter)

namespace {

int32_t SlotBiasOffset(uint8_t mode, uint8_t slot) {
  switch (mode) {
    case 0:
      return slot == 0 ? 0 : slot == 1 ? 2 : slot == 2 ? 1 : -1;
    case 3:
      return slot == 0 ? 2 : -1;
    default:
      return 0;
  }
}

}  // namespace

void Fighter::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  // On entry r3 holds the fighter. It is only read here, so the slot receives it and the other
  // argument registers as the caller set them.
  const uint8_t command = rex::Guest{ctx, base}.ref<GameObject>(ctx.r3.u32).actor.command;
  if (command >= kCommandSlots.size()) {
    ctx.r3.u64 = kCommandsPastTable;
    return;
  }
  ForwardToSlot(ctx, base, kCommandSlots[command]);
}

GuestAddr Fighter::InputWordAddress(Guest, GuestAddr fighter) {
  return AddrOf(AddrOf(fighter, &Fighter::input), &InputListener::pad);
}
GuestAddr Fighter::InputWord2Address(Guest, GuestAddr fighter) {
  return AddrOf(AddrOf(AddrOf(fighter, &Fighter::input), &InputListener::pad), &PadRecord::pressed);
}
uint32_t Fighter::GetInputWord(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).input.pad.held;
}

void BeginAction(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  ActorRecord& a = f.object.actor;
  a.hitMask = 0;
  a.byte241 = 0;
  a.byte242 = 0;
  a.actionFlags = 0;
  for (auto& w : a.actionWindows) w = 0;
  f.actionByte1870 = 0;
  f.sprite.base.loop = 1;
  StateLatchInit(g, AddrOf(fighter, &Fighter::actionState), 0);
}

int32_t AdjustDrawBias(Guest g, GuestAddr fighter, int32_t n) {
  int32_t d = SlotBiasOffset(GameStateView(g).gameMode, g.ref<Fighter>(fighter).object.actor.slot);
  // Adding as unsigned makes the wrap well defined: n = 32767 with a shift of 2 gives 0x8001,
  // which is returned as -32767.
  return int16_t(uint16_t(uint32_t(n) + uint32_t(d)));
}

void SetDrawBias(Guest g, GuestAddr fighter, int32_t n) {
  g.ref<Fighter>(fighter).object.body.drawLayer = int16_t(AdjustDrawBias(g, fighter, n));
}

void ResetForAction(Guest g, GuestAddr fighter, bool clear_motion) {
  BeginAction(g, fighter);
  // With false, the motion words carry over into the new action.
  if (clear_motion) ClearActionCounters(g, fighter);
}

void StartActionSlot(Guest g, GuestAddr fighter, int32_t action) {
  rex::CallVirtual(g, fighter, Fighter::kSlotStartAction, action);
}

Fighter& OpenAction(Guest g, GuestAddr fighter, int32_t n, bool clear_motion, int32_t action) {
  SetDrawBias(g, fighter, n);
  ResetForAction(g, fighter, clear_motion);
  StartActionSlot(g, fighter, action);
  return g.ref<Fighter>(fighter);
}

void ResetJuggle(Guest g, GuestAddr fighter) {
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  // The combo pair below is cleared whatever the rule flag says; only these three depend on it.
  if (GameRuleFlagActive(g)) {
    a.juggle = 0;
    a.statusHits = 0;
    a.juggleCount = 0;
  }
  a.comboDamage = 0;
  a.comboCount = 0;
}

}  // namespace qf
