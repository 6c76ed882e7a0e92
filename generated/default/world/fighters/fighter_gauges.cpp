/*
 * Sets, derives, spends and refills a fighter's gauges. A spend first asks whether costs are
 * waived, then prices the request with the kind's rate, takes it from gauge B and turns the cost
 * into experience, which may raise the level and with it the gauge maxima. The afford queries use
 * the same pricing without changing the gauge. Spending answers 0 for success, whereas the queries
 * answer 1 for yes. Gauge B also refills slowly while it is low.
 */
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/records/save_blocks.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"

namespace qf {
namespace {

constexpr uint8_t kCostWaived = 2;
constexpr uint8_t kWaivingGameMode = 2;
constexpr uint16_t kExperienceBonus = 0x0002;  // profile flag word: payments earn a bonus

// The rule flag as the spending routines ask it (off while a stage event runs) is
// GameRuleFlagActive.

// The kind's rate in 1/256 units.
int32_t KindRate(Guest g, GuestAddr f) {
  uint8_t kind = g.ref<Fighter>(f).object.body.kind;
  return int32_t(LookupWordByByte2(g, ProfileRecord::GetKindEntry(g, GameStateProfile(), kind)));
}

int16_t AtLeastOne(int16_t cost) {
  return cost < 1 ? int16_t(1) : cost;
}

int16_t IntegerCost(Guest g, GuestAddr f, uint32_t cost, uint8_t exact) {
  // An exact cost skips both the rate and the minimum of 1, so 0 stays 0. Otherwise a cost of 20
  // at rate 192 becomes 15.
  if (exact != 0) return int16_t(cost);
  int32_t scaled = rex::ppc::DivS32(rex::ppc::MulW(int16_t(cost), KindRate(g, f)), 256);
  return AtLeastOne(int16_t(scaled));
}

int16_t PortionCost(Guest g, GuestAddr f, float ratio) {
  float p = rex::ppc::MulS(float(KindRate(g, f)), ratio);
  p = rex::ppc::MulS(p, g.f32(addr::kPortionScale));
  float high = g.f32(addr::kCoordHigh);
  float low = g.f32(kSpanFullFactor);
  // The share is held between two image constants; the upper one is 1.0, so a portion costs no
  // more than the whole maximum.
  if (p > high) {
    p = high;
  } else if (p < low) {
    p = low;
  }
  float c = rex::ppc::MulS(float(int16_t(g.ref<Fighter>(f).object.actor.gaugeBMax)), p);
  return AtLeastOne(int16_t(rex::ppc::ToInt32(c)));
}

// More than half the cost is enough, so a payment can leave the gauge negative: 11 pays a cost of
// 20 and ends at -9, while 10 is refused.
bool Payable(int16_t current, int16_t cost) {
  return current > cost / 2;
}

// The experience a paid cost earns, unless the rule flag is asked and set. The draw is made
// whether or not the bonus uses it.
void PaymentExperience(Guest g, GuestAddr f, int16_t cost) {
  if (GameRuleFlagActive(g)) return;
  const ActorRecord& a = g.ref<Fighter>(f).object.actor;
  // Drawing only when the bonus is on would shift the random numbers that later callers get.
  int32_t r = RandomBelow(g, a.stats[5]);
  // Cost 20 with a stat of 16 earns 20 * 32 * 16 / 256 = 40. With the bonus, a draw of 16 makes
  // that 40 * 48 * 8 / 256 = 60, and a draw of 0 leaves it at 40.
  int32_t amount = int16_t(rex::ppc::DivS32(rex::ppc::MulW(cost * (a.stats[2] + 16), 16), 256));
  if ((GameStateView(g).profile.flagWord & kExperienceBonus) != 0) {
    amount = int16_t(rex::ppc::DivS32(rex::ppc::MulW(amount * (r + 32), 8), 256));
  }
  Fighter::AddExperience(g, f, amount);
}

}  // namespace

void Fighter::SetGaugeA(Guest g, GuestAddr fighter, uint32_t value) {
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  a.gaugeA = int16_t(value);
  a.gaugeAMax = int16_t(value);
}

void Fighter::SetGaugeB(Guest g, GuestAddr fighter, uint32_t value) {
  int16_t v = int16_t(value);
  if (GameRuleFlagBit(g) && v > kRuledGaugeB) v = kRuledGaugeB;
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  a.gaugeB = v;
  a.gaugeBMax = v;
}

void Fighter::SetGaugeC(Guest g, GuestAddr fighter, uint32_t value) {
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  a.gaugeC = int16_t(value);
  a.gaugeCMax = int16_t(value);
}

void Fighter::SetGaugesAB(Guest g, GuestAddr fighter, uint32_t a, uint32_t b) {
  SetGaugeA(g, fighter, a);
  SetGaugeB(g, fighter, b);
}

uint32_t ComputeGaugeAMax(Guest, GuestAddr, uint32_t level, uint32_t stat) {
  return (uint8_t(level) + 2 * uint8_t(stat)) * 10;
}

uint32_t ComputeGaugeBMax(Guest g, GuestAddr, uint32_t level, uint32_t stat) {
  if (GameRuleFlagBit(g)) return uint32_t(kRuledGaugeB);
  return (uint8_t(level) + 2 * uint8_t(stat)) * 10;
}

uint32_t ComputeGaugeCMax(Guest, GuestAddr, uint32_t level, uint32_t a, uint32_t b) {
  return uint32_t(uint8_t(level)) + uint8_t(a) + uint8_t(b);
}

void Fighter::ComputeStat288(Guest g, GuestAddr fighter) {
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  int16_t v = int16_t(4 * a.stats[2] + a.level);
  const GameState& gs = GameStateView(g);
  if (GameRuleFlagActive(g) && gs.gameMode == 0) {
    // Team 0 gets a flat 256. For the others a value of 23 (stat 5, level 3) is halved to 11 and
    // raised to the floor of 20; difficulty 2 skips the halving but not the floor.
    if (a.teamB == 0) {
      v = 256;
    } else {
      if (gs.difficulty != 2) v = int16_t(v >> 1);
      if (v < 20) v = 20;
    }
  }
  a.decisionThreshold = v;
}

uint32_t FighterCostWaivedSetting(Guest g, GuestAddr fighter) {
  if (GameStateView(g).gameMode != kWaivingGameMode) return 0;
  const auto& settings = g.ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings));
  uint8_t option = g.ref<Fighter>(fighter).object.actor.slot == 0 ? settings.costOptionSlot0
                                                                  : settings.costOptionOthers;
  return option == kCostWaived ? 1 : 0;
}

GuestAddr GetKindRateRecordField(Guest g, GuestAddr fighter) {
  GuestAddr record = g.ref<Fighter>(fighter).object.actor.descriptor;
  if (record == 0) return 0;
  return record + (GameRuleFlagActive(g) ? offsetof(FighterKindRecord, ruled)
                                         : offsetof(FighterKindRecord, plain));
}

uint32_t FighterSpendGaugeB(Guest g, GuestAddr fighter, uint32_t cost, uint8_t exact) {
  if (FighterCostWaivedSetting(g, fighter) != 0) return 0;
  int16_t c = IntegerCost(g, fighter, cost, exact);
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  if (!Payable(a.gaugeB, c)) return 1;
  a.gaugeB = int16_t(a.gaugeB - c);
  // Comes after the deduction, because a level gained here adds the rise of the maximum to what is
  // left in the gauge.
  PaymentExperience(g, fighter, c);
  return 0;
}

uint32_t FighterCanAffordGaugeB(Guest g, GuestAddr fighter, uint32_t cost, uint8_t exact) {
  if (FighterCostWaivedSetting(g, fighter) != 0) return 1;
  return Payable(g.ref<Fighter>(fighter).object.actor.gaugeB, IntegerCost(g, fighter, cost, exact))
             ? 1
             : 0;
}

uint32_t FighterSpendGaugeBPortion(Guest g, GuestAddr fighter, float ratio, uint8_t force) {
  if (FighterCostWaivedSetting(g, fighter) != 0) return 0;
  int16_t c = PortionCost(g, fighter, ratio);
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  // Without force the full cost must be there, unlike the half that FighterSpendGaugeB accepts.
  // With force the gauge stops at 0, yet the experience is still earned on the full cost.
  if (force == 0) {
    if (a.gaugeB < c) return 1;
    a.gaugeB = int16_t(a.gaugeB - c);
  } else {
    int16_t left = int16_t(a.gaugeB - c);
    a.gaugeB = left < 0 ? int16_t(0) : left;
  }
  PaymentExperience(g, fighter, c);
  return 0;
}

uint32_t FighterCanAffordGaugeBPortion(Guest g, GuestAddr fighter, float ratio) {
  if (FighterCostWaivedSetting(g, fighter) != 0) return 1;
  return g.ref<Fighter>(fighter).object.actor.gaugeB >= PortionCost(g, fighter, ratio) ? 1 : 0;
}

namespace {

// Gauge B refills below four tenths of its maximum, a point each time its counter passes the
// period of the tenth the gauge is in (30, 40, 50, 60 calls; halved in most reaction actions).
constexpr uint16_t kRefillCounterCap = 100;
constexpr int32_t kRefillTenths = 4;
constexpr int32_t kRefillPeriods[kRefillTenths] = {30, 40, 50, 60};
// The stat +229 shortens the period: P / (K2 - s K1 + s K1 K3).
// K1 is kStatRateFactor, K2 the image's 1.0.
constexpr uint32_t kRefillStat = 3;  // +229

bool RefillStopped(int32_t action) {
  return action == 24 || (action >= 33 && action <= 36);
}

}  // namespace

void Fighter::RegenerateGaugeB(Guest g, GuestAddr fighter) {
  if (GameStateView(g).stageEvent != 0) return;
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  if (a.gaugeA < 0) return;
  uint16_t counter = uint16_t(a.gaugeBRefill + 1);
  if (int16_t(counter) > int16_t(kRefillCounterCap)) counter = kRefillCounterCap;
  // Stored before the checks below, so calls spent above the refill limit or in a stopping action
  // still count, up to the cap, and the next point can come at once afterwards.
  a.gaugeBRefill = counter;

  int32_t tenth = int32_t(a.gaugeBMax.get()) / 10;
  int32_t c = a.gaugeB;
  if (c >= kRefillTenths * tenth) return;
  int32_t action = rex::CallVirtual<int32_t>(g, fighter, kSlotActionNumber);
  if (RefillStopped(action)) return;
  bool halve = false;
  // Of the actions from 40 up, only 96 to 159 refill, at half the period except for 108 to 110 and
  // 117, which keep it whole.
  if (action >= 40) {
    if (FighterActionIn96To159(g, fighter) == 0) return;
    halve = FighterActionIn108To110Or117(g, fighter) == 0;
  }
  // With a maximum of 250 the tenth is 25: refilling ends at 100, and a gauge of 60 falls in band
  // 2 with period 50. A gauge left negative by a payment counts as band 0.
  int32_t band = c < tenth ? 0 : c < 2 * tenth ? 1 : c < 3 * tenth ? 2 : 3;
  int32_t period = halve ? kRefillPeriods[band] / 2 : kRefillPeriods[band];

  using namespace rex::ppc;
  float s = float(a.stats[kRefillStat]);
  float x = MulS(s, g.f32(kStatRateFactor));
  float y = SubS(g.f32(addr::kCoordHigh), x);
  float z = FmaddS(x, g.f32(addr::kKernelFactor), y);
  int32_t limit = ToInt32(DivS(float(period), z));
  // The counter must pass the limit, not just reach it: at stat 0 the divisor is 1.0, so a period
  // of 30 yields its point at 31.
  if (int16_t(a.gaugeBRefill.get()) > limit) {
    a.gaugeB = int16_t(c + 1 > a.gaugeBMax ? int32_t(a.gaugeBMax) : c + 1);
    a.gaugeBRefill = 0;
  }
}

}  // namespace qf
