// The pending reaction code into the class's reaction method, and the hurt state around it: the
// down flag +1852 that the colour fade reads, and the hurt bytes +304 and +320.
//
// The dispatch does not clear +235: a code that stays pending is dispatched again on every call
// until its method or the code that wrote it clears it, as the guest does.
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_queries.h"
#include "world/motion/motion_steps.h"
#include "world/reactions/reaction_slots.h"

namespace qf {
namespace {

constexpr uint8_t kHurtOnce = 255;
constexpr int32_t kDownAction = 114;
constexpr int32_t kFloorAction = 101;

bool InReaction(Guest g, GuestAddr fighter) {
  return FighterActionIn96To159(g, fighter) == 1;
}

}  // namespace

void Fighter::DispatchReactionCode(Guest g, GuestAddr fighter) {
  using namespace reaction_slot;
  if (SlotFlag(g, fighter, kRefuse)) return;
  bool ruled = GameRuleFlagActive(g);
  if (SlotFlag(g, fighter, ruled ? kGuardRuled : kGuard) &&
      SlotFlag(g, fighter, ruled ? kGuardRefuseRuled : kGuardRefuse)) {
    return;
  }
  Fighter& f = g.ref<Fighter>(fighter);
  ActorRecord& a = f.object.actor;
  if (a.reactionCode != 0) {
    FadeColourToDefault(g, fighter);
    f.down = a.gaugeA < 0 ? 1 : 0;
    if (InReaction(g, fighter) && FighterActionIn108To110Or117(g, fighter) == 0) {
      f.flagWord = 0;
      f.countdown1864 = 0;
    }
  }
  if (GameStateView(g).stageEvent == 0 && a.gaugeA < 0 && f.object.small.boxLists == 0 &&
      !InReaction(g, fighter)) {
    f.object.small.boxLists = kHurtOnce;
  }
  const ReactionCodeRow* row = nullptr;
  for (const ReactionCodeRow& r : kReactionCodeRows) {
    if (r.code == a.reactionCode) row = &r;
  }
  if (row != nullptr) {
    rex::CallVirtual(g, fighter, row->slot);
    if (row->tracksAction) {
      a.trackedAction = int16_t(rex::CallVirtual<int32_t>(g, fighter, kSlotActionNumber));
    }
  }
  int32_t action = rex::CallVirtual<int32_t>(g, fighter, kSlotActionNumber);
  if (action == kDownAction || (action == kFloorAction && a.gaugeA < 0)) f.down = 1;
  if (f.down != 0 && !InReaction(g, fighter)) f.down = 0;
  if (f.down == 0) a.koScorePaid = 0;
}

}  // namespace qf
