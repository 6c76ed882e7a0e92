/*
 * Picks a target for a fighter by walking the game state's fighter slots and dropping the empty,
 * the unsuitable and those out of play. Two searches share one nearest-candidate loop and differ
 * in the slots they walk and the skip test they pass; the third gathers all candidates in view and
 * draws one at random. A zero searcher, or no candidate, gives 0.
 */
#include "world/fighter_services/opponent_search.h"
#include "quillfang_pch.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_queries.h"

namespace qf {
namespace {

constexpr uint32_t kPlayerFighterSlots = 3;
constexpr uint8_t kPlayerSlotExcluded = 0x80;

uint8_t TeamOf(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).object.actor.teamB;
}

bool OutOfPlay(Guest g, GuestAddr f) {
  // Both conditions must hold: a fighter with gauge A at exactly 0, or below 0 but outside those
  // actions, is still in play.
  return g.ref<Fighter>(f).object.actor.gaugeA < 0 && FighterActionIn96To159(g, f) != 0;
}

bool Inside(int32_t x, int32_t low, int32_t high) {
  return low <= x && x <= high;
}

// The candidate of slots 0 .. slots - 1 nearest to the searcher (strictly nearer than every earlier
// one and than the limit), among those `skip` keeps and that are still in play.
template <class Skip>
GuestAddr Nearest(Guest g, GuestAddr searcher, uint32_t slots, Skip skip) {
  int32_t best_distance = kSearchDistanceLimit;
  GuestAddr best = 0;
  for (uint32_t slot = 0; slot < slots; ++slot) {
    GuestAddr f = SlotFighter(g, slot);
    if (!f || skip(slot, f) || OutOfPlay(g, f)) continue;
    int32_t d = FighterDistance(g, f, searcher);
    // On a tie the lower slot stays, and a fighter at exactly the limit is not chosen.
    if (d < best_distance) {
      best_distance = d;
      best = f;
    }
  }
  return best;
}

}  // namespace

int32_t FighterDistance(Guest g, GuestAddr a, GuestAddr b) {
  uint32_t sum = 0;
  for (uint32_t axis = 0; axis < 3; ++axis) {
    int32_t d = int32_t(uint32_t(g.ref<GameObject>(a).body.position[axis]) -
                        uint32_t(g.ref<GameObject>(b).body.position[axis]));
    // Adds up the axis distances rather than measuring a straight line: differences of 3, -4 and 0
    // give 7. The unsigned sum wraps on overflow.
    sum += uint32_t(rex::ppc::AbsW(d));
  }
  return int32_t(sum);
}

GuestAddr FindNearestOpponent(Guest g, GuestAddr searcher) {
  if (!searcher) return 0;
  uint8_t own_team = TeamOf(g, searcher);
  return Nearest(g, searcher, GameState::kFighterSlots, [&](uint32_t, GuestAddr f) {
    uint8_t team = TeamOf(g, f);
    return team == Fighter::kNoTeam || team == own_team;
  });
}

GuestAddr PickRandomOpponentInView(Guest g, GuestAddr searcher) {
  if (!searcher) return 0;
  const auto& work = g.ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
  const Fighter& own = g.ref<Fighter>(searcher);
  bool window_tested = own.object.actor.areaExempt == 0;
  std::array<GuestAddr, GameState::kFighterSlots> candidates{};
  int32_t n = 0;
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    int32_t x = g.ref<GameObject>(f).body.position[0];
    if (!Inside(x, work.scrollLeft, work.scrollRight)) continue;
    // Being inside the scroll range is not enough for most searchers; only a non-zero areaExempt
    // lifts this second, inclusive test.
    if (window_tested && !Inside(x, work.edgeLeft, work.edgeRight)) continue;
    uint8_t team = TeamOf(g, f);
    if (team == own.object.actor.teamB || team == Fighter::kNoTeam) continue;
    if (OutOfPlay(g, f)) continue;
    candidates[size_t(n++)] = f;
  }
  if (n == 0) return 0;
  // The bound is at least 1 here, and a lone candidate still takes a draw from the generator.
  return candidates[size_t(RandomBelow(g, n))];
}

GuestAddr FindNearestPlayerFighter(Guest g, GuestAddr searcher) {
  if (!searcher) return 0;
  const GameState& gs = GameStateView(g);
  return Nearest(g, searcher, kPlayerFighterSlots, [&](uint32_t slot, GuestAddr f) {
    // Teams are not compared with the searcher's here, so it has to be excluded by address or it
    // would find itself at distance 0.
    return (uint8_t(gs.slotEntries[slot]) & kPlayerSlotExcluded) != 0 || f == searcher ||
           TeamOf(g, f) == Fighter::kNoTeam;
  });
}

}  // namespace qf
