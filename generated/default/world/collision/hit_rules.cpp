/*
 * Works out what a hit is worth and applies it to strength, gauges, score and timers. Box values
 * are scaled by an 8.8 ratio of two stats, then by luck if the rules word asks for it, with
 * results narrowed to 16 bits along the way. Luck draws come from the world's random source, so
 * the number and order of draws affect later results. Guard damage reuses the full damage and pays
 * score through TransferScore.
 */
#include "world/collision/hit_rules.h"
#include "quillfang_pch.h"

#include <algorithm>
#include <cstdlib>

#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/collision/box_owner.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_values.h"

namespace qf {
namespace {

using rex::ppc::DivS32;
using rex::ppc::MulW;

uint16_t RulesWord(Guest g) {
  return GameStateView(g).profile.flagWord;
}

// ((p + 32) x 256) / (q + 32): an 8.8 factor.
int32_t StatRatio(uint8_t p, uint8_t q) {
  // Equal stats give 256, which is 1.0; 32 against 0 gives 64 x 256 / 32 = 512, which doubles. The
  // added 32 keeps the divisor above zero.
  return DivS32((p + 32) * 256, q + 32);
}
int32_t Scale(int32_t v, int32_t factor) {
  return DivS32(MulW(v, factor), 256);
}

struct LuckDraws {
  int32_t dealer, receiver;
};
// The dealer draws first, in separate statements that fix the order. Callers draw before ApplyLuck
// tests the rules bit, so the random sequence advances even when luck does not count.
LuckDraws DrawLuck(Guest g, GuestAddr dealer, GuestAddr receiver) {
  int32_t a = RandomBelow(g, Actor(g, dealer).stats[ActorRecord::kStatLuck]);
  int32_t b = RandomBelow(g, Actor(g, receiver).stats[ActorRecord::kStatLuck]);
  return {a, b};
}
int32_t ApplyLuck(Guest g, int32_t v, LuckDraws luck) {
  if (!(RulesWord(g) & kRulesLuckScaling)) return v;
  // Equal draws give 256 and change nothing; 16 against 0 gives 8192 / 16 = 512, which doubles the
  // value.
  int32_t f = DivS32(std::abs(luck.dealer) * 256 + 4096, std::abs(luck.receiver) + 16);
  return Scale(v, f);
}

// The attack and defence stats that meet: the alternate pair for a dealer of kind code 85.
int32_t AttackRatio(Guest g, GuestAddr dealer, GuestAddr receiver) {
  const ActorRecord& d = Actor(g, dealer);
  const ActorRecord& r = Actor(g, receiver);
  if (IsKind(g, dealer, kKindCodeUnhittable)) {
    return StatRatio(d.stats[ActorRecord::kStatAttackAlt], r.stats[ActorRecord::kStatDefenseAlt]);
  }
  return StatRatio(d.stats[ActorRecord::kStatAttack], r.stats[ActorRecord::kStatDefense]);
}

int32_t ClampScore(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, -kScoreLimit, kScoreLimit));
}

}  // namespace

uint8_t ComputeHitStrength(Guest g, GuestAddr dealer, GuestAddr receiver, const HitBoxRecord& rec) {
  int32_t v;
  if (!RuleOption(g)) {
    v = Scale(rec.strength, AttackRatio(g, dealer, receiver));
  } else {
    v = rec.strength;
    int32_t combo = Actor(g, receiver).juggle;
    // Each four combo hits add 1: strength 10 with juggle 9 gives 12.
    if (combo > 0) v += int32_t(uint32_t(combo) >> 2);
  }
  return uint8_t(std::min(v, 32));
}

void ApplyRecoilPush(Guest g, GuestAddr dealer, GuestAddr receiver) {
  const ActorRecord& r = Actor(g, receiver);
  int32_t s = r.hitStrength;
  // A 16.16 speed: strength 12 gives 4.0 under the rule option and 6.0 without it, where an odd
  // strength loses its half.
  int32_t push = RuleOption(g) ? DivS32(s * 65536, 3) : (s >> 1) * 65536;
  // Bit 2 wins when both are set; with neither, the dealer's push velocity is left alone.
  if (r.areaFlags & 2) {
    Actor(g, dealer).pushVelocityX = push;
  } else if (r.areaFlags & 1) {
    Actor(g, dealer).pushVelocityX = -push;
  }
}

int16_t ComputeHitDamage(Guest g, GuestAddr dealer, GuestAddr receiver, const HitBoxRecord& rec) {
  if (rec.power == 0) return 0;
  LuckDraws luck = DrawLuck(g, dealer, receiver);
  int32_t v = int16_t(Scale(rec.power, AttackRatio(g, dealer, receiver)));
  v = int16_t(ApplyLuck(g, v, luck));
  // The added 1 lets a weak hit that scaled down to 0 still count as 1 here.
  v = ComputeHitValueFromState(g, receiver, rec.hitClass, uint32_t(v + 1));
  int32_t rate = int32_t(LookupWordTableBByByte4(g, GameStateProfile()));
  return int16_t(Scale(int16_t(v), rate));
}

void ApplyGuardDamage(Guest g, GuestAddr dealer, GuestAddr receiver, const HitBoxRecord& rec) {
  bool chip = (GameStateView(g).profile.flags & kProfileChipOption) != 0;
  // Leaves before ComputeHitDamage, so such a guard makes no luck draws.
  if (!chip && rec.heavyHit == 0) return;
  int32_t v = ComputeHitDamage(g, dealer, receiver, rec);
  // Damage 50 chips 8, or 12 when heavy. Under the rule option a positive damage too small to
  // divide, such as 3, still chips 1.
  int32_t divisor = rec.heavyHit == 0 ? 6 : 4;
  if (!RuleOption(g)) {
    v = DivS32(v, divisor);
  } else if (v > 0) {
    v = std::max(DivS32(v, divisor), 1);
  }
  ActorRecord& r = Actor(g, receiver);
  if (GameStateView(g).gameMode == 1) {
    // Transferred before the gauge drops, since the payment is limited to what it still holds.
    TransferScore(g, dealer, receiver, std::max<int32_t>(std::min<int32_t>(r.gaugeA, v), 0), 0);
  }
  r.gaugeA = int16_t(std::max<int32_t>(r.gaugeA - v, 0));
}

int16_t ComputeGaugeCDamage(Guest g, GuestAddr dealer, GuestAddr receiver,
                            const HitBoxRecord& rec) {
  if (!(RulesWord(g) & kRulesGaugeCDamage)) return 0;
  LuckDraws luck = DrawLuck(g, dealer, receiver);
  int32_t ratio = StatRatio(Actor(g, dealer).stats[ActorRecord::kStatAttack],
                            Actor(g, receiver).stats[ActorRecord::kStatDefenseAlt]);
  int32_t v = int16_t(Scale(rec.power2, ratio));
  return int16_t(ApplyLuck(g, v, luck));
}

int16_t ComputeHitExperience(Guest g, GuestAddr dealer, GuestAddr receiver,
                             const HitBoxRecord& rec) {
  LuckDraws luck = DrawLuck(g, dealer, receiver);
  // The receiver's level is set against the dealer's, so stronger opponents pay more: power 40
  // from level 32 on level 0 gives 20.
  int32_t v =
      int16_t(Scale(rec.power, StatRatio(Actor(g, receiver).level, Actor(g, dealer).level)));
  return int16_t(ApplyLuck(g, v, luck));
}

void TransferScore(Guest g, GuestAddr dealer, GuestAddr receiver, int32_t amount, int32_t bonus) {
  if (receiver) {
    // An exempt receiver ends the whole transfer, so the dealer gains neither amount nor bonus.
    if (IsExempt(g, receiver)) return;
    ActorRecord& r = Actor(g, receiver);
    r.score = ClampScore(int64_t(r.score) - amount);
  }
  if (!dealer) return;
  if (RuleOption(g)) {
    GuestAddr root = ResolveOwnerHandle(g, dealer, ActorRecord::kRootOwner);
    // A dealer whose root handle resolves to nothing keeps the score itself.
    if (root) dealer = root;
  }
  ActorRecord& d = Actor(g, dealer);
  d.score = ClampScore(int64_t(d.score) + amount + bonus);
}

void ComputeContactPoint(Guest g, GuestAddr out, const BoxRecord& p, const BoxRecord& q) {
  const int32_t pc[3] = {p.x, p.y, p.z};
  const int32_t qc[3] = {q.x, q.y, q.z};
  const int32_t qe[3] = {q.extentX, q.extentY, q.extentZ};
  for (uint32_t axis = 0; axis < 3; ++axis) {
    int32_t m = (pc[axis] + qc[axis]) >> 1;
    // Centres 100 and 140 meet at 120, and an extent of 10 pulls that to 130. The max keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    m = std::clamp(m, qc[axis] - qe[axis], std::max(qc[axis] - qe[axis], qc[axis] + qe[axis]));
    g.set_u32(out + 4 * axis, uint32_t(m) << 16);
  }
}

void SpawnHitAttackObject(Guest g, GuestAddr dealer, GuestAddr receiver, const HitBoxRecord& rec) {
  int32_t power = rec.power;
  GuestAddr made;
  switch (rec.hitClass) {
    case 8:
      made = CreateAttackObject33(g, receiver, dealer, power + 32);
      break;
    case 9:
      // FullHit copies the dealer's pause into this timer before the follow-ups run, so this value
      // replaces it: power 20 gives 40.
      Actor(g, receiver).freezeTimer = int16_t(power * 2);
      made = CreateAttackObject34(g, receiver, dealer, power + 48, uint8_t(0));
      break;
    case 10:
      Owner(g, receiver).body.actionTimer = int16_t(power * 4 + 32);
      made = CreateAttackObject35(g, receiver, dealer);
      break;
    default:
      // Other hit classes return before the handle is touched, so an attack object already
      // attached stays.
      return;
  }
  HandleRelease(g, OwnerHandle(receiver, ActorRecord::kAttachedAttack), made);
  if (rec.hitClass == 10 && RuleOption(g)) {
    ActorRecord& r = Actor(g, receiver);
    BodyRecord& b = Owner(g, receiver).body;
    // Repeated hits hold for less time: power 20 set 112, and with statusHits at 3 it becomes 106,
    // never below 2. The count rises afterwards, so the first hit keeps its full time.
    b.actionTimer = int16_t(std::max<int32_t>(b.actionTimer - 2 * r.statusHits, 2));
    r.statusHits = int16_t(std::min<int32_t>(r.statusHits + 1, 999));
  }
}

}  // namespace qf
