/*
 * Adds what kinds 19 to 21 do beyond kind 15: a shared idle gesture whose odds come from a row per
 * kind, a slot choice and a forwarder for kind 19, and an action effect for kind 20. Each routine
 * works by calling slots of the fighter, so the table of the actual class decides what runs.
 */
#include "quillfang_pch.h"

#include "fighters/kind15/fighter_kinds19_21.h"

#include "core/records/game_state.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {

namespace {

constexpr int32_t kIdleActionA = 22;
constexpr int32_t kIdleActionB = 23;

}  // namespace

void RunIdleGesture(Guest g, GuestAddr fighter, const IdleGestureRow& row) {
  if (g.ref<Fighter>(fighter).object.actor.reactionCode == 0) {
    // The slot is asked a second time when its first answer is not 22.
    bool idle = int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == kIdleActionA ||
                int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == kIdleActionB;
    // The draw comes last, so no random number is taken outside idle or during a stage event.
    if (idle && GameStateView(g).stageEvent == 0 && RandomBelow(g, row.odds) == 0) {
      Slot(g, fighter, IdleGestureRow::kGestureSlot);
      return;
    }
  }
  Fighter::ProcessFollowUpRequests(g, fighter);
}

uint32_t FighterKind19::ChooseByOption(Guest g, GuestAddr fighter) {
  return Slot(g, fighter, GameRuleFlagActive(g) ? Fighter::kSlotSpawned : Fighter::kSlotLastHook);
}

void FighterKind19::ForwardSlot79(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlotForwarded);
}

void FighterKind20::StartActionEffect(Guest g, GuestAddr fighter) {
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand, "FighterKind20's step");
  // Read after the dispatch loop, since the dispatch may have changed the action.
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) != kEffectAction) return;
  if (!FirstTickOf(g, fighter, 0)) return;
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  // The block belongs to the fighter and is reused, so it is reset first; fields not set below
  // keep their reset values.
  ResetTransformRecord(g, block);
  TransformRecord& e = g.ref<Fighter>(fighter).spawnParams;
  e.offset[0] = 0;
  e.offset[1] = 0;
  e.offset[2] = 0;
  e.extent = 256;
  e.halves108[0] = 64;
  e.drawLayer = -20;
  e.defaultSound = 1;
  CreateEffectC13(g, fighter, block);
}

}  // namespace qf
