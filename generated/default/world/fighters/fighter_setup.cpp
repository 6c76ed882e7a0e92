#include "world/fighters/fighter_setup.h"

#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_stat_list.h"

namespace qf {
namespace {

constexpr uint8_t kDefaultStatsKind = 7;  // the kind that adds the default stat bytes
constexpr int32_t kStatCeiling = 32;      // point distributions raise no stat past it
constexpr uint32_t kStatRecordSlots = 12;
constexpr uint32_t kDistributionPassLimit = 10000;
constexpr uint32_t kCarryDraws = 16;
constexpr uint8_t kScaledGameMode = 0;  // the random set-up scales the level by difficulty
constexpr uint8_t kRuledLevelBonus = 12;

// Visit order of the random distribution: +226, +228, +230, +231 draw from the whole pool, then
// +229 and +227 from half of it.
constexpr uint32_t kRandomVisits[6] = {0, 2, 4, 5, 3, 1};
constexpr uint32_t kWholePoolVisits = 4;
constexpr uint32_t kStat227 = 1;
constexpr uint32_t kStat229 = 3;

// Adds the kind record's base stats to the six stats and, for kind 7, the default stat bytes. A
// fighter without a kind record adds zeros.
void AddBaseStats(Guest g, GuestAddr f) {
  ActorRecord& a = g.ref<Fighter>(f).object.actor;
  if (a.descriptor != 0) {
    const auto& record = g.ref<FighterKindRecord>(a.descriptor);
    for (uint32_t k = 0; k < FighterKindRecord::kStats; ++k) {
      a.stats[k] = uint8_t(a.stats[k] + uint8_t(record.baseStats[k]));
    }
  }
  if (g.ref<Fighter>(f).object.body.kind != kDefaultStatsKind) return;
  rex::GuestStackFrame frame(g, 8);
  SetDefaultStatBytes(g, frame.addr());
  for (uint32_t k = 0; k < FighterKindRecord::kStats; ++k) {
    a.stats[k] = uint8_t(a.stats[k] + g.u8(frame.addr(k)));
  }
}

void ClearStats(Guest g, GuestAddr f) {
  for (uint8_t& s : g.ref<Fighter>(f).object.actor.stats) s = 0;
}

void SetBaseStats(Guest g, GuestAddr f) {
  ClearStats(g, f);
  AddBaseStats(g, f);
}

// Moves up to `d` points from the pool into stat k, never past 32; a stat above 32 drops to 32
// and gives its excess to the pool.
void Transfer(Guest g, GuestAddr f, uint32_t k, int32_t d, uint8_t& pool) {
  uint8_t& s = g.ref<Fighter>(f).object.actor.stats[k];
  int32_t room = kStatCeiling - int32_t(s);
  int32_t t = d <= room ? d : room;
  s = uint8_t(s + t);
  pool = uint8_t(pool - t);
}

// The end of every set-up: the threshold and the three gauges from the level and stats.
void FinishSetup(Guest g, GuestAddr f) {
  Fighter::ComputeStat288(g, f);
  const ActorRecord& a = g.ref<Fighter>(f).object.actor;
  if (a.gaugeAMax == -1) Fighter::SetGaugeA(g, f, ComputeGaugeAMax(g, 0, a.level, a.stats[1]));
  if (a.gaugeBMax == -1) Fighter::SetGaugeB(g, f, ComputeGaugeBMax(g, 0, a.level, a.stats[3]));
  Fighter::SetGaugeC(g, f, ComputeGaugeCMax(g, 0, a.level, a.stats[1], a.stats[3]));
}

uint8_t ScaledLevel(Guest g, uint8_t level, bool ruled) {
  const GameState& gs = GameStateView(g);
  if (gs.gameMode != kScaledGameMode) return level;
  if (gs.difficulty == 0) return uint8_t(level * 80 / 100);
  if (gs.difficulty == 2) return uint8_t(level * 120 / 100 + (ruled ? kRuledLevelBonus : 0));
  return level;
}

uint8_t RuledStartStat(Guest g) {
  int8_t difficulty = GameStateView(g).difficulty;
  return difficulty == 1 ? 8 : difficulty == 2 ? 16 : 0;
}

// The random spread of `pool` points; ends when the pool is spent, after the split between +229
// and +227 once the four others are at 32, or after 10,000 passes.
void DistributeRandom(Guest g, GuestAddr f, uint8_t pool) {
  if (pool == 0) return;
  ActorRecord& a = g.ref<Fighter>(f).object.actor;
  for (uint32_t pass = 0; pass < kDistributionPassLimit; ++pass) {
    for (uint32_t visit = 0; visit < 6; ++visit) {
      uint32_t k = kRandomVisits[visit];
      int32_t bound = visit < kWholePoolVisits ? pool + 1 : pool / 2 + 1;
      Transfer(g, f, k, RandomBelow(g, bound), pool);
      if (pool == 0) return;
    }
    bool room = false;
    for (uint32_t visit = 0; visit < kWholePoolVisits; ++visit) {
      room = room || a.stats[kRandomVisits[visit]] < kStatCeiling;
    }
    if (!room) {
      uint8_t whole = pool;
      Transfer(g, f, kStat229, (whole + 1) / 2, pool);
      Transfer(g, f, kStat227, whole / 2, pool);
      return;
    }
  }
  REX_LOG_ONCE(rex::WorldLog(), warn,
               "random stat distribution stopped after {} passes with {} points left",
               kDistributionPassLimit, pool);
}

// The even spread: one point to each stat below 32 in turn until the pool is spent or no stat is
// below 32.
void DistributeEven(Guest g, GuestAddr f, uint8_t pool) {
  rex::GuestStackFrame frame(g, sizeof(stl::Vector));
  GuestAddr list = frame.addr();
  while (pool != 0) {
    bool held =
        ListFighterStats(g, list, f, [](uint32_t, uint8_t value) { return value < kStatCeiling; });
    const auto& v = g.ref<stl::Vector>(list);
    if (!held) {
      REX_LOG_ONCE(rex::WorldLog(), warn, "no memory for the even stat list; distribution ended");
      ReleaseFighterStatList(g, list);
      return;
    }
    if (v.first == v.last) return;
    for (GuestAddr p = v.first; p != v.last && pool != 0; p += 4) {
      pool = uint8_t(pool - 1);
      GuestAddr stat = g.u32(p);
      g.set_u8(stat, uint8_t(g.u8(stat) + 1));
    }
    ReleaseFighterStatList(g, list);
  }
}

// Carried current value of one gauge: the fraction of the missing amount added, at most the
// maximum.
int16_t CarriedGauge(int16_t current, int16_t maximum, uint32_t fraction) {
  int32_t refill =
      rex::ppc::DivS32(rex::ppc::MulW(int32_t(fraction), maximum - current), kCarryFractionWhole);
  int32_t v = current + refill;
  return int16_t(v > maximum ? maximum : v);
}

}  // namespace

void Fighter::SetupStatsRandom(Guest g, GuestAddr fighter) {
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  bool ruled = GameRuleFlagBit(g);
  a.level = ScaledLevel(g, a.level, ruled);
  if (ruled) {
    ClearStats(g, fighter);
    uint8_t b = RuledStartStat(g);
    for (uint32_t visit = 0; visit < kWholePoolVisits; ++visit) a.stats[kRandomVisits[visit]] = b;
  } else {
    SetBaseStats(g, fighter);
  }
  DistributeRandom(g, fighter, a.level);
  if (ruled) AddBaseStats(g, fighter);
  FinishSetup(g, fighter);
}

void Fighter::SetupStatsFromStatRecord(Guest g, GuestAddr fighter) {
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  SetBaseStats(g, fighter);
  if (a.slot < kStatRecordSlots) {
    const uint8_t* record = GameStateView(g).statRecords[a.slot];
    for (uint32_t k = 0; k < FighterKindRecord::kStats; ++k) {
      a.stats[k] = uint8_t(a.stats[k] + record[k]);
    }
  } else {
    REX_LOG_ONCE(rex::WorldLog(), warn,
                 "fighter slot {} has no stat record; the base stats are kept", a.slot);
  }
  FinishSetup(g, fighter);
}

void Fighter::SetupStatsEven(Guest g, GuestAddr fighter) {
  bool ruled = GameRuleFlagBit(g);
  if (ruled) {
    ClearStats(g, fighter);
  } else {
    SetBaseStats(g, fighter);
  }
  DistributeEven(g, fighter, g.ref<Fighter>(fighter).object.actor.level);
  if (ruled) AddBaseStats(g, fighter);
  FinishSetup(g, fighter);
}

uint32_t RollGaugeCarryFraction(Guest g, GuestAddr, uint32_t n) {
  int32_t count = 0;
  for (uint32_t draw = 0; draw < kCarryDraws; ++draw) {
    if (RandomBelow(g, uint8_t(n)) == 0) break;
    count += 2;
  }
  switch (GameStateView(g).difficulty) {
    case 0:
      return uint32_t((count + 32) * 64);
    case 2:
      return uint32_t(count * 51 + 416);
    default:
      return uint32_t(count * 51 + 1248);
  }
}

void SaveFighterSlotRecord(Guest g, GuestAddr fighter) {
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  if (a.slot >= GameState::kSlotRecords) {
    REX_LOG_ONCE(rex::WorldLog(), warn, "fighter slot {} has no slot record; nothing is saved",
                 a.slot);
    return;
  }
  SlotRecord& rec = GameStateView(g).slotRecords[a.slot];
  uint16_t c = uint16_t(a.carriedCounter + kCarriedCounterStep);
  a.carriedCounter = c;
  rec.counter = c;
  rec.level = a.level;
  rec.experience = uint32_t(int32_t(a.experience));
  uint32_t n = uint8_t(a.stats[5] + 1);
  uint32_t fa = RollGaugeCarryFraction(g, 0, n);
  uint32_t fb = RollGaugeCarryFraction(g, 0, n);
  rec.gaugeA = uint16_t(CarriedGauge(a.gaugeA, a.gaugeAMax, fa));
  rec.gaugeAMax = uint16_t(int16_t(a.gaugeAMax));
  rec.gaugeB = uint16_t(CarriedGauge(a.gaugeB, a.gaugeBMax, fb));
  rec.gaugeBMax = uint16_t(int16_t(a.gaugeBMax));
}

void Fighter::SetupStatsFromSlot(Guest g, GuestAddr fighter) {
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  // A slot past the records reads a record of zeros that nothing keeps.
  SlotRecord none{};
  SlotRecord* rec = &none;
  if (a.slot < GameState::kSlotRecords) {
    rec = &GameStateView(g).slotRecords[a.slot];
  } else {
    REX_LOG_ONCE(rex::WorldLog(), warn,
                 "fighter slot {} has no slot record; its stats start from zeros", a.slot);
  }
  a.experience = int32_t(rec->experience.get());
  a.level = rec->level;
  for (uint32_t k = 0; k < FighterKindRecord::kStats; ++k) {
    rec->stats[k] = a.descriptor ? uint8_t(g.ref<FighterKindRecord>(a.descriptor).baseStats[k]) : 0;
  }
  for (uint32_t k = 0; k < FighterKindRecord::kStats; ++k) {
    uint32_t sum = uint32_t(rec->stats[k]) + rec->bonusA[k] + rec->bonusB[k];
    a.stats[k] = uint8_t(sum < 255 ? sum : 255);  // a byte sum would wrap
  }
  Fighter::ComputeStat288(g, fighter);
  a.carriedCounter = rec->counter.get();

  uint32_t gauge_a = ComputeGaugeAMax(g, 0, a.level, a.stats[kStat227]);
  if (rec->gaugeAMax != 0) {
    a.gaugeAMax = int16_t(gauge_a);
    a.gaugeA = int16_t(rec->gaugeA.get());  // kept even above the new maximum
  } else {
    rec->gaugeA = uint16_t(gauge_a);
    rec->gaugeAMax = uint16_t(gauge_a);
    Fighter::SetGaugeA(g, fighter, gauge_a);
  }
  uint32_t gauge_b = ComputeGaugeBMax(g, 0, a.level, a.stats[kStat229]);
  if (rec->gaugeBMax != 0) {
    a.gaugeBMax = int16_t(gauge_b);
    a.gaugeB = int16_t(rec->gaugeB.get());
  } else {
    rec->gaugeB = uint16_t(gauge_b);
    rec->gaugeBMax = uint16_t(gauge_b);
    Fighter::SetGaugeB(g, fighter, gauge_b);
  }
  Fighter::SetGaugeC(g, fighter,
                     ComputeGaugeCMax(g, 0, a.level, a.stats[kStat227], a.stats[kStat229]));
  if (GameStateView(g).gameMode != 0) {
    a.experience = 0;
    a.carriedCounter = 0;
  }
}

}  // namespace qf
