#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {
namespace {

constexpr int32_t kActionOutOfLane = 101;
constexpr int32_t kLaneDepthFar = 0x600000;  // 96.0
constexpr uint8_t kRandomStepEnable = 0x80;
constexpr uint8_t kRandomStepEnableB = 0x40;

GuestAddr OwnFighter(Guest g, GuestAddr controller) {
  return HandleGet(g, controller + offsetof(FighterController, fighter));
}

uint32_t RandomInputStepWith(Guest g, GuestAddr controller, uint8_t enable) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return 0;
  Fighter& f = g.ref<Fighter>(own);
  if (!(f.object.actor.action_flags & enable)) return 0;
  auto& held = f.input.pad.held;
  if (uint8_t(rex::CallVirtual<uint32_t>(g, own, Fighter::kSlotRandomInputAct)) != 0 &&
      RandomBelow(g, 10) != 0) {
    held |= Fighter::kInputAct;
    return 1;
  }
  int32_t z = f.object.body.position[2];
  uint32_t bit;
  if (z <= 0) {
    bit = Fighter::kInputDepthFar;
  } else if (z <= kLaneDepthFar) {
    bit = RandomBelow(g, 2) != 0 ? Fighter::kInputDepthFar : Fighter::kInputDepthNear;
  } else {
    bit = Fighter::kInputDepthNear;
  }
  held |= bit;
  return 1;
}

}  // namespace

uint32_t FighterController::RollDifficultyChance(Guest g, GuestAddr controller) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return 0;
  int8_t difficulty = GameStateView(g).difficulty;
  int32_t limit = difficulty == 0 ? 1792 : difficulty == 2 ? 512 : 1024;
  const auto& actor = g.ref<Fighter>(own).object.actor;
  int32_t r = RandomBelow(g, limit);
  int32_t threshold =
      GameRuleFlagActive(g) ? int32_t(actor.half288) : 4 * actor.stats[2] + actor.level;
  return r <= threshold ? 1 : 0;
}

uint32_t FighterController::CountTeamOnSameLane(Guest g, GuestAddr controller) {
  GuestAddr own = OwnFighter(g, controller);
  if (!own) return 0;
  const auto& o = g.ref<Fighter>(own);
  int32_t z = o.object.body.position[2];
  uint8_t team = o.object.actor.team_b;
  uint32_t count = 0;
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    GuestAddr f = HandleGet(g, GameStateSlotHandle(slot));
    if (!f) continue;
    const auto& c = g.ref<Fighter>(f);
    if (c.object.body.position[2] != z || c.object.actor.team_b != team ||
        team == Fighter::kNoTeam) {
      continue;
    }
    if (rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber) == kActionOutOfLane) continue;
    ++count;
  }
  return count;
}

uint32_t FighterController::RandomInputStep(Guest g, GuestAddr controller) {
  return RandomInputStepWith(g, controller, kRandomStepEnable);
}

uint32_t FighterController::RandomInputStepB(Guest g, GuestAddr controller) {
  return RandomInputStepWith(g, controller, kRandomStepEnableB);
}

}  // namespace qf
