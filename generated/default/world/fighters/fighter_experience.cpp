/*
 * Adds earned experience to a fighter and turns it into levels. The total is capped and compared
 * with a threshold of 16 times the level squared; a level gained then grows one random stat in
 * game mode 3, or has the decision threshold recomputed in the other modes that get this far. The
 * gauge maxima are derived last, because they read the new level and stats.
 */
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "core/records/save_blocks.h"
#include "platform/crt/std_vector.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_stat_list.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

constexpr uint8_t kLimitedGameMode = 1;  // the kind's level limit holds
constexpr uint8_t kNoExperienceGameMode = 2;
constexpr uint8_t kGrowthGameMode = 3;  // levels grow the stats
constexpr int32_t kEffectDepthLift = Fixed16(8);

// Experience at which this level is left: level 3 leaves at 144, level 10 at 1600, and level 0
// already at 0.
int32_t Threshold(int32_t level) {
  return 16 * level * level;
}

// One point of stat growth: a random stat among those still below base + 32. False when none is
// left (or the list of candidates could not be held), which ends the growth.
bool GrowOneStat(Guest g, GuestAddr f, const FighterKindRecord& record) {
  rex::GuestStackFrame frame(g, sizeof(stl::Vector));
  GuestAddr list = frame.addr();
  bool held = ListFighterStats(g, list, f, [&](uint32_t k, uint8_t value) {
    // With base 10, a stat of 41 is listed (31 above base) and one of 42 is not.
    return int32_t(value) - record.baseStats[k] < int32_t(kStatGrowthRoom);
  });
  if (!held)
    REX_LOG_ONCE(rex::WorldLog(), warn, "no memory for the stat growth list; growth ended");
  const auto& v = g.ref<stl::Vector>(list);
  uint32_t listed = (v.last - v.first) / 4;
  bool grown = false;
  if (held && listed != 0) {
    int32_t i = RandomBelow(g, int32_t(listed));
    GuestAddr stat = g.u32(v.first + 4 * uint32_t(i));
    g.set_u8(stat, uint8_t(g.u8(stat) + 1));
    grown = true;
  }
  // Reached when the listing failed too, so the list is released on both paths.
  ReleaseFighterStatList(g, list);
  return grown;
}

}  // namespace

void Fighter::AddExperience(Guest g, GuestAddr fighter, int32_t amount) {
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  GameState& gs = GameStateView(g);
  GuestAddr record_address = a.descriptor;
  if (record_address == 0) return;
  const auto& record = g.ref<FighterKindRecord>(record_address);
  if (record.kindCode == FighterKindRecord::kNoExperienceCode || a.gaugeA < 0 ||
      gs.gameMode == kNoExperienceGameMode) {
    return;
  }

  int32_t e = rex::ppc::AddW(a.experience, amount);
  if (e > kExperienceCap) e = kExperienceCap;
  a.experience = e;

  uint8_t limit = 0;
  if (gs.gameMode == kLimitedGameMode) {
    limit = g.ref<KindEntry>(ProfileRecord::GetKindEntry(g, GameStateProfile(),
                                                         g.ref<Fighter>(fighter).object.body.kind))
                .valueB;
    // Stopping at the threshold of limit - 1 lets a fighter reach the limit and no further: limit
    // 10 caps experience at 1296, which lifts level 9 to 10, while leaving 10 takes 1600.
    int32_t m = limit != 0 ? limit - 1 : 0;
    if (a.experience > Threshold(m)) a.experience = Threshold(m);
  }

  uint8_t old = a.level;
  // Experience beyond the steps allowed here is kept, so a later call goes on from it.
  for (uint32_t i = 0; i < kLevelStepsPerCall; ++i) {
    if (a.experience < Threshold(a.level)) break;
    a.level = uint8_t(a.level + 1);
  }
  if (gs.gameMode == kLimitedGameMode && a.level > limit) a.level = limit;
  if (a.level == old) return;

  TriggerSoundEffect(g, kLevelUpSound, 0);
  const BodyRecord& body = g.ref<Fighter>(fighter).object.body;
  CreateEffectC24(g, body.position[0],
                  rex::ppc::SubW(body.position[1], rex::ppc::DivS32(record.height, 2)),
                  rex::ppc::SubW(body.position[2], kEffectDepthLift));

  if (gs.gameMode == kGrowthGameMode) {
    for (int32_t point = int32_t(a.level) - old; point > 0; --point) {
      if (!GrowOneStat(g, fighter, record)) break;
    }
  } else {
    ComputeStat288(g, fighter);
  }

  int16_t n = int16_t(ComputeGaugeAMax(g, 0, a.level, a.stats[1]));
  // Adds only the rise of the maximum, so what was lost stays lost: 50 of 100 becomes 70 of 120.
  // The old maximum must be read before the next line replaces it.
  a.gaugeA = int16_t(a.gaugeA + n - a.gaugeAMax);
  a.gaugeAMax = n;
  n = int16_t(ComputeGaugeBMax(g, 0, a.level, a.stats[3]));
  a.gaugeB = int16_t(a.gaugeB + n - a.gaugeBMax);
  a.gaugeBMax = n;
  n = int16_t(ComputeGaugeCMax(g, 0, a.level, a.stats[1], a.stats[3]));
  a.gaugeCMax = n;
  a.gaugeC = n;
}

}  // namespace qf
