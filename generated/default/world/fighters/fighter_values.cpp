/*
 * Derives or changes single values of a fighter in guest memory and keeps no state of its own. The
 * two value adjusters take a 2-bit code from FighterAttributeCode and act on it only while a
 * profile flag is set. Spending gauge A charges the tally first, then lowers the gauge.
 */
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::ppc::Fixed16;
namespace {

constexpr int32_t kAccelerationX = Fixed16(48);
constexpr int32_t kAccelerationY = Fixed16(72);
constexpr int32_t kAccelerationBias = 128;
constexpr uint16_t kAdjustmentSwitch = 0x0001;  // profile flag word

bool AdjustmentSwitch(Guest g) {
  return (GameStateView(g).profile.flagWord & kAdjustmentSwitch) != 0;
}

}  // namespace

void ClearActionCounters(Guest g, GuestAddr object) {
  BodyRecord& body = g.ref<GameObject>(object).body;
  for (auto& v : body.velocity) v = 0;
  for (auto& a : body.acceleration) a = 0;
}

void SetAccelerationFromKindRecord(Guest g, GuestAddr fighter) {
  GuestAddr record = g.ref<Fighter>(fighter).object.actor.descriptor;
  // A fighter without a kind record reads a record of zeros.
  int32_t w = record != 0 ? int32_t(g.ref<FighterKindRecord>(record).accelerationBase) : 0;
  if (IsObjectCollidable(g, GameStateProfile()) == 1 && w > kRuledAccelerationBase) {
    w = kRuledAccelerationBase;
  }
  // The bias keeps a base of 0 off a zero divisor: d = 128 gives x = 48.0 / 128 = 0.375, while the
  // capped 250 gives d = 378 and about 0.127.
  int32_t d = w + kAccelerationBias;
  BodyRecord& body = g.ref<Fighter>(fighter).object.body;
  body.acceleration[0] = rex::ppc::CheckedDivS32(g.ctx, g.base, kAccelerationX, d);
  body.acceleration[1] = rex::ppc::CheckedDivS32(g.ctx, g.base, kAccelerationY, d);
}

uint32_t FighterAttributeCode(Guest g, GuestAddr fighter, uint8_t attribute) {
  uint32_t shift;
  if (attribute <= 1) {
    shift = 0;
  } else if (attribute >= 8 && attribute <= 12) {
    // Attribute 8 reads bits 2-3 and attribute 12 bits 10-11; bits 0-1 serve both 0 and 1.
    shift = 2 * (attribute - 7u);
  } else {
    return 0;
  }
  return (uint32_t(g.ref<Fighter>(fighter).object.actor.attributeCodes) >> shift) & 3;
}

int32_t ComputeFighterValueFromState(Guest g, GuestAddr fighter, uint32_t attribute,
                                     uint32_t value) {
  uint32_t code = FighterAttributeCode(g, fighter, uint8_t(attribute));
  int16_t v = int16_t(value);
  if (!AdjustmentSwitch(g)) return v;
  switch (code) {
    case 0:
      return v / 2;
    case 1:
      return int16_t(-int32_t(v));
    case 2:
      return v;
    default:
      return 0;
  }
}

int32_t ComputeHitValueFromState(Guest g, GuestAddr fighter, uint32_t attribute, uint32_t value) {
  uint32_t code = FighterAttributeCode(g, fighter, uint8_t(attribute));
  int16_t v = int16_t(value);
  // Attributes 2 to 7 have no code and read as 0, so they pass unchanged here, whereas
  // ComputeFighterValueFromState halves them while the switch is on.
  if (code == 0 || !AdjustmentSwitch(g)) return v;
  switch (code) {
    case 1:
      return int16_t(2 * int32_t(v));
    case 2:
      return v / 2;
    default:
      return 0;
  }
}

void ScoreAddClamped(Guest g, GuestAddr, GuestAddr fighter, int32_t change) {
  if (fighter == 0 || change >= 0) return;
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  // The loss stops at what the gauge holds: gauge 30 with change -50 costs the tally 30. The gauge
  // itself is the caller's to lower.
  int32_t loss = std::min<int32_t>(a.gaugeA, rex::ppc::SubW(0, change));
  if (loss < 0) loss = 0;
  int32_t tally = rex::ppc::SubW(a.score, loss);
  a.score = std::clamp(tally, -kTallyLimit, kTallyLimit);
}

uint32_t FighterSpendGaugeA(Guest g, GuestAddr fighter, uint32_t cost) {
  int16_t c = int16_t(cost);
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  if (!(a.gaugeA > c / 2)) return 1;
  // Has to run before the gauge is lowered, because the loss is capped by it. Cost 100 with gauge
  // 60 is accepted (60 > 50), takes 60 off the tally and leaves 0; gauge 50 is refused.
  ScoreAddClamped(g, fighter, fighter, -int32_t(c));
  int16_t left = int16_t(a.gaugeA - c);
  a.gaugeA = left < 0 ? int16_t(0) : left;
  return 0;
}

}  // namespace qf
