/*
 * Pairs the boxes of list 1, the dealers, with those of list 3, the receivers, and plays out each
 * hit. The pass finds an overlapping pair that the owners' state allows, copies both box records,
 * then takes the guarded path or the full one. Both paths set the receiver's reaction and freeze
 * and flip its bit in the dealer's hitMask, which DealerMayHit tests. A full hit settles gauges
 * and score first, because the reaction and the follow-ups read the results.
 */
#include "quillfang_pch.h"

#include <algorithm>
#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "rex/ppc/numeric.h"
#include "world/collision/box_owner.h"
#include "world/collision/box_passes.h"
#include "world/collision/hit_effects.h"
#include "world/collision/hit_rules.h"
#include "world/collision/pass_support.h"
#include "world/effects/effect_creators.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace {

using namespace collision_detail;

// Receiver actions, asked anew at every test.
constexpr std::array<int32_t, 8> kGuardActions = {40, 42, 44, 60, 108, 109, 110, 117};
constexpr std::array<int32_t, 3> kGaugeCRefillActions = {5, 115, 116};
// A full hit on a receiver in one of these actions continues a combo; otherwise juggle goes back
// to 0. The ruled set below adds 101, 112, 115 and 116.
constexpr std::array<int32_t, 10> kComboActions = {96, 97, 98, 99, 100, 102, 103, 104, 111, 113};
constexpr std::array<int32_t, 14> kComboActionsRuled = {96,  97,  98,  99,  100, 101, 102,
                                                        103, 104, 111, 112, 113, 115, 116};
template <size_t N>
bool In(const std::array<int32_t, N>& set, int32_t v) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

constexpr int32_t kComboHitsLimit = 99999;
// Also the floor of gauge C while the rule option is off.
constexpr int32_t kGaugeALowest = -9999;
constexpr int32_t kKnockOutBonusCap = 3000;
constexpr int32_t kNumberRise = rex::ppc::Fixed16(18);
// The number effects' style, by combo hits modulo 5: image data that no table places, so chosen
// here.
constexpr std::array<int32_t, 5> kNumberStyles = {0, 1, 2, 3, 4};

// A smaller position[1] is higher up; familyWord serves as the ground level it is compared with.
bool InAir(Guest g, GuestAddr object) {
  const BodyRecord& b = Owner(g, object).body;
  return b.position[1] < int32_t(b.familyWord);
}

int32_t X(Guest g, GuestAddr object) {
  return Owner(g, object).body.position[0];
}

// Picks the code by how far the box centre lies above the dealer's position, in sixths of the
// receiver's height. With a height of 96 units h is 16: a box 90 up gives 64, 50 up gives 65, 20
// up gives 66.
uint8_t GuardedReaction(Guest g, GuestAddr d, GuestAddr r, const HitBoxRecord& rd) {
  if (InAir(g, r)) return 67;
  int32_t h = rex::ppc::DivS32(OwnerKindHeight(g, r), 6);
  int32_t rel = Owner(g, d).body.position[1] - int32_t(uint32_t(int32_t(rd.box.y)) << 16);
  if (rel > 5 * h) return 64;
  if (rel > 2 * h) return 65;
  return 66;
}

void GuardedHit(Guest g, GuestAddr d, GuestAddr r, uint32_t i, const HitBoxRecord& rd,
                const HurtBoxRecord& rr) {
  SetPartner(g, r, d);
  ApplyGuardDamage(g, d, r, rd);
  ActorRecord& ad = Actor(g, d);
  ActorRecord& ar = Actor(g, r);
  ad.actionFlags = ad.actionFlags | 2;
  // The mask equals kNoHitYet only until a first hit lands, so the first receiver sets the
  // dealer's pause and later ones copy what is left of it. The mask must change after this test.
  if (ad.hitMask == kNoHitYet) ad.freezeTimer = ad.eventCleared = rd.pause;
  ar.freezeTimer = ad.freezeTimer.get();
  ad.hitMask = ad.hitMask ^ HitSlotBit(g, r);
  Owner(g, r).body.facing = X(g, d) < X(g, r) ? 1 : 0;
  // ApplyRecoilPush reads hitStrength back from the receiver, so it has to be stored first.
  ar.hitStrength = ComputeHitStrength(g, d, r, rd);
  ar.shakeAmplitude = Weight(ar.hitStrength);
  ApplyRecoilPush(g, d, r);
  ar.repelWindow = 16;
  Owner(g, r).body.drawLayer = -16;
  ar.reactionCode = GuardedReaction(g, d, r, rd);
  Point p = ClampIntoBox(Midpoint(rd.box, rr.box), rr.box);
  SpawnAt(g, 20, p, d, r, BoxListRecord(g, 1, i));
}

// The hit comes from behind the receiver.
bool FromBehind(Guest g, GuestAddr d, GuestAddr r, uint8_t hit_mode) {
  uint8_t rf = Owner(g, r).body.facing, df = Owner(g, d).body.facing;
  int32_t dx = X(g, d), rx = X(g, r);
  // Hit modes count only under the rule option: 1 and 3 compare the facings and ignore positions,
  // 2 is the position test below reversed. Other modes fall through to that test.
  if (RuleOption(g)) {
    if (hit_mode == 1) return rf == df;
    if (hit_mode == 2) return (dx > rx && rf == 0) || (dx < rx && rf == 1);
    if (hit_mode == 3) return rf != df;
  }
  return (dx < rx && rf == 0) || (dx > rx && rf == 1);
}

// The reaction code a full hit gives, from the dealer box's code.
uint8_t FullHitReaction(Guest g, GuestAddr d, GuestAddr r, const HitBoxRecord& rd,
                        const HurtBoxRecord& rr) {
  int32_t v = rd.hitReaction;
  bool air = InAir(g, r);
  const ActorRecord& ar = Actor(g, r);
  auto by_hurt_kind = [&](int32_t on0, int32_t on1) {
    if (rr.hurtKind == 0) v = on0;
    if (rr.hurtKind == 1) v = on1;
  };
  // Where the decision list goes on: the airborne step, the forced-action step or the last steps.
  enum { kAir, kForced, kLast } next = kLast;
  // Hurt kind 0 gives 2 and kind 1 gives 4, actionStarted turns either into 6, and an airborne
  // receiver then overrides them all with 8.
  if (v == 1) {
    by_hurt_kind(2, 4);
    if (ar.actionStarted == 1) v = 6;
    next = kAir;
  } else if (v == 32) {
    by_hurt_kind(34, 36);
    next = kAir;
  } else if (v == 18) {
    // Without the rule option, or in the air, code 18 stays 18 and skips the forced-action step.
    if (RuleOption(g) && !air) {
      by_hurt_kind(2, 4);
      if (ar.actionStarted == 1) v = 6;
      next = kForced;
    }
  } else if (v == 26) {
    if (air) v = 8;
  }
  if (next == kAir) {
    if (air) v = 8;
    next = kForced;
  }
  if (next == kForced) {
    int32_t action = CurrentAction(g, r);
    if (action == 101 || action == 112) v = 8;
  }
  // FullHit has already lowered the gauges, so this sees the state after the hit. Codes 12 to 23
  // are kept; the others become 12.
  if ((ar.gaugeA < 0 || ar.gaugeC < 0) && !(v >= 12 && v <= 23)) v = 12;
  // The from-behind form is the next code up: 2 becomes 3, 12 becomes 13.
  if (FromBehind(g, d, r, rd.hitMode)) v = v + 1;
  return uint8_t(v);
}

void ShowComboCounter(Guest g, GuestAddr r, int32_t number, GuestAddr block_at,
                      const HitBoxRecord& rd, const HurtBoxRecord& rr) {
  InitTransformRecordMember(g, block_at);
  g.ref<TransformRecord>(block_at).param100 = uint32_t(number);
  ComputeContactPoint(g, block_at, rd.box, rr.box);
  // The handle still names the previous counter here, so that one is finished before the new
  // effect is handed over.
  GuestAddr old = ResolveOwnerHandle(g, r, ActorRecord::kComboEffect);
  if (old) Owner(g, old).finished = 1;
  GuestAddr made = CreateEffectC25(g, block_at);
  HandleRelease(g, OwnerHandle(r, ActorRecord::kComboEffect), made);
}

// The sum is formed in 32 bits, so it cannot wrap before the cap applies. There is no lower bound.
void AddCapped(be<int16_t>& gauge, int32_t gain, int32_t cap) {
  gauge = int16_t(std::min<int32_t>(gauge + gain, cap));
}

// The follow-ups of a full hit: combo test, attack objects, second gauges, effects, experience,
// combo counters, number or knock-out marker, damage accounting.
void FollowUps(Guest g, GuestAddr d, GuestAddr r, uint32_t i, const HitBoxRecord& rd,
               const HurtBoxRecord& rr, int32_t dmg, int32_t hp0) {
  ActorRecord& ad = Actor(g, d);
  ActorRecord& ar = Actor(g, r);
  bool ruled = RuleOption(g);
  bool combo = false;
  if (ar.gaugeA >= 0) {
    int32_t action = CurrentAction(g, r);
    combo = ruled ? In(kComboActionsRuled, action) : In(kComboActions, action);
  }
  if (!IsExempt(g, r)) {
    // Must precede SpawnHitAttackObject, which shortens a class 10 timer by statusHits.
    if (!combo) ar.statusHits = 0;
    SpawnHitAttackObject(g, d, r, rd);
    // The receiver gains 1 below power 32 and 2 from there on; a weak hit still gives 1.
    if (RuleOption(g)) AddCapped(ar.gaugeB, std::clamp(rd.power >> 4, 1, 2), ar.gaugeBMax);
  }
  SpawnAt(g, rd.effectCode, Midpoint(rd.box, rr.box), d, r, BoxListRecord(g, 1, i));

  if (!RuleOption(g)) {
    if (!IsKind(g, d, kKindCodeUnhittable) && !IsKind(g, r, kKindCodeFixture)) {
      Fighter::AddExperience(g, d, ComputeHitExperience(g, d, r, rd));
    }
  } else {
    GuestAddr root = ResolveOwnerHandle(g, d, ActorRecord::kRootOwner);
    if (root && !IsKind(g, r, kKindCodeFixture) && hp0 >= 0) {
      Fighter::AddExperience(g, root, ComputeHitExperience(g, root, r, rd));
      if (!IsKind(g, d, kKindCodeUnhittable)) {
        AddCapped(ad.gaugeB, std::clamp(rd.power >> 3, 1, 4), ad.gaugeBMax);
      }
    }
  }

  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  GuestAddr block_at = frame.addr();
  // Asked again because RuleOption follows live game state, which the calls above may have
  // changed.
  ruled = RuleOption(g);
  if (!combo) {
    ar.juggle = 0;
    if (!ruled) ar.comboDamage = ar.comboCount = 0;
  } else {
    int32_t hits = std::min(ar.juggle + 1, kComboHitsLimit);
    ar.juggle = hits;
    if (!IsKind(g, d, kKindCodeUnhittable) && !IsKind(g, r, kKindCodeFixture)) {
      int32_t bonus;
      if (!ruled) {
        // Only even hits pay, a quarter of the count rounded down: hit 2 gives 0, hit 6 gives 1,
        // hit 10 gives 2.
        bonus = hits % 2 == 0 ? hits >> 2 : 0;
      } else {
        // The share of gaugeBMax grows with the combo: at 8 hits q is 256 / 8 = 32, so a maximum
        // of 96 pays 3. From 506 hits q is 0, and the test below avoids dividing by it.
        int32_t q = rex::ppc::DivS32(256, hits / 2 + 4);
        bonus = q == 0 ? 0 : rex::ppc::DivS32(ad.gaugeBMax, q);
      }
      AddCapped(ad.gaugeB, bonus, ad.gaugeBMax);
    }
    // comboCount is raised only at the end of this function, so the 1 stands for the current hit.
    // Without the rule option the 1 counts the hit that opened the combo.
    int32_t number = ruled ? ar.comboCount + 1 : hits + 1;
    if (!ruled || number >= 2) ShowComboCounter(g, r, number, block_at, rd, rr);
  }

  // The counter may have filled the same block, so it is set up afresh for the number or marker.
  InitTransformRecordMember(g, block_at);
  ComputeContactPoint(g, block_at, rd.box, rr.box);
  auto& block = g.ref<TransformRecord>(block_at);
  block.offset[0] = kNumberStyles[size_t(rex::ppc::RemS32(ar.juggle, 5))];
  block.offset[1] = kNumberRise;
  if (ar.gaugeA < 0) {
    int16_t kind = OwnerKindCode(g, r);
    bool marked = ar.descriptor != 0 && (kind == 51 || kind == 52 || kind == 55 || kind == 57 ||
                                         kind == kKindCodeUnhittable || kind == kKindCodeFixture);
    block.param104 = marked ? 1 : 0;
    CreateEffectC27(g, block_at);
  } else {
    block.param100 = uint32_t(dmg);
    CreateEffectC26(g, block_at);
  }
  // Damage beyond what was left is not counted: 50 damage on a gauge of 30 adds 30. A receiver
  // already at 0 or below adds nothing.
  if (hp0 > 0) {
    ar.comboDamage = int32_t(uint32_t(ar.comboDamage) + uint32_t(std::min(dmg, hp0)));
    ar.comboCount = int32_t(uint32_t(ar.comboCount) + 1u);
  }
}

void FullHit(Guest g, GuestAddr d, GuestAddr r, uint32_t i, const HitBoxRecord& rd,
             const HurtBoxRecord& rr) {
  ActorRecord& ad = Actor(g, d);
  ActorRecord& ar = Actor(g, r);
  const GameState& gs = GameStateView(g);
  SetPartner(g, r, d);
  int32_t dmg = ComputeHitDamage(g, d, r, rd);
  int32_t hp0 = ar.gaugeA;
  int32_t hp = hp0 - dmg;
  ar.gaugeA = int16_t(hp);

  GuestAddr shared = ResolveOwnerHandle(g, r, ActorRecord::kSharedGauge);
  if (shared && gs.stageEvent == 0) {
    ActorRecord& at = Actor(g, shared);
    // Paid before the shared gauge drops, because the amount is limited to what it still holds: 50
    // damage on 20 left pays 20.
    if (gs.gameMode == 1) {
      TransferScore(g, d, shared, std::max<int32_t>(std::min<int32_t>(at.gaugeA, dmg), 0), 0);
    }
    at.gaugeA = int16_t(std::max<int32_t>(at.gaugeA - dmg, gs.gameMode == 2 ? 0 : -1));
  }

  if (gs.gameMode == 1) {
    int32_t amount = 0, bonus = 0;
    // The hit that takes the gauge below 0 pays only what was left, plus the bonus, and
    // koScorePaid makes later hits pay nothing. With hp0 30, damage 50 and a table value of 4 the
    // receiver loses 30 and the dealer gains 230.
    if (ar.koScorePaid == 0 && hp < 0) {
      amount = std::max(hp0, 0);
      int32_t table = int32_t(MapRecordByte5ThroughTable(g, GameStateProfile()));
      bonus = std::clamp(50 * table, 0, kKnockOutBonusCap);
      ar.koScorePaid = 1;
    } else if (ar.koScorePaid == 0) {
      amount = dmg;
    }
    TransferScore(g, d, r, amount, bonus);
  }

  // The floor comes after scoring, which used the raw result; the experience, gauge C and reaction
  // below use the floored one.
  if (ar.gaugeFloorOn) hp = std::max<int32_t>(hp, ar.gaugeFloor);
  hp = std::max(hp, kGaugeALowest);
  ar.gaugeA = int16_t(hp);

  if (hp0 >= 0 && hp < 0) {
    // Paid only on the hit that crosses below 0, and overkill adds to it: level 10 ending at -20
    // gives 60.
    int32_t exp = 4 * ar.level - hp;
    if (!RuleOption(g)) {
      Fighter::AddExperience(g, d, exp);
    } else if (GuestAddr root = ResolveOwnerHandle(g, d, ActorRecord::kRootOwner)) {
      Fighter::AddExperience(g, root, exp);
    }
  }

  if (!IsExempt(g, r)) {
    int32_t c = ar.gaugeC - ComputeGaugeCDamage(g, d, r, rd);
    c = std::max(c, RuleOption(g) ? -64 : kGaugeALowest);
    ar.gaugeC = int16_t(c);
    // A refilled gauge C is no longer negative, so it cannot by itself force reaction 12 in
    // FullHitReaction.
    if (ar.gaugeA < 0) ar.gaugeC = ar.gaugeCMax.get();
    if (In(kGaugeCRefillActions, CurrentAction(g, r))) ar.gaugeC = ar.gaugeCMax.get();
    if (ar.command >= 9 && ar.command <= 11 && Owner(g, r).body.actionTimer > 16 && ar.gaugeC < 0) {
      ar.gaugeC = ar.gaugeCMax.get();
    }
  }

  uint8_t reaction = FullHitReaction(g, d, r, rd, rr);
  ar.reactionCode = reaction;
  // Joining the dealer's team also makes DealerMayHit refuse this pair while the rule option is
  // off.
  if (reaction >= 14 && reaction <= 19) ar.team = ad.team;
  rex::CallVirtual<void>(g, r, GameObject::kSlotOnHit);
  Owner(g, r).body.drawLayer = -16;
  ad.actionFlags = ad.actionFlags | 4;
  if (ad.hitMask == kNoHitYet) ad.freezeTimer = ad.eventCleared = rd.pause;
  ar.freezeTimer = ad.freezeTimer.get();
  // Under the rule option this reads juggle, which FollowUps changes later, so the strength uses
  // the count before this hit.
  ar.hitStrength = ComputeHitStrength(g, d, r, rd);
  ar.shakeAmplitude = Weight(ar.hitStrength);
  ad.hitMask = ad.hitMask ^ HitSlotBit(g, r);
  ApplyRecoilPush(g, d, r);
  FollowUps(g, d, r, i, rd, rr, dmg, hp0);
}

}  // namespace

void BoxPassList1List3(Guest g) {
  BoxListCursor<1> dealers(g);
  BoxListCursor<3> receivers(g);
  for (uint32_t i = 0; i < dealers.count; ++i) {
    for (uint32_t j = 0;; ++j) {
      // Copied, not referenced: a refresh after a hit may move the cursor's rows. The actor it
      // points to is read in place, so hitMask is current at each search.
      const BoxListCursor<1>::Row dr = dealers.At(i);
      const ActorRecord& ad = *dr.actor;
      bool ruled = RuleOption(g);
      j = receivers.Find(j, [&](const BoxListCursor<3>::Row& rr) {
        return DealerMayHit(ruled, dr.owner, ad, rr.owner, *rr.actor) &&
               BoxesOverlap(dr.box, rr.box);
      });
      if (j >= receivers.count) break;
      GuestAddr d = dr.owner, r = receivers.Owner(j);
      // Both records are copied because the spawns and virtual calls of a hit may append to a list
      // and move its storage.
      HitBoxRecord rd = ReadHitBox(g, 1, i);
      HurtBoxRecord rr = g.ref<HurtBoxRecord>(receivers.Record(j));
      StartContactTimers(g, d, rd);
      if (In(kGuardActions, CurrentAction(g, r))) {
        GuardedHit(g, d, r, i, rd, rr);
      } else {
        FullHit(g, d, r, i, rd, rr);
      }
      // Boxes appended during the hit are counted from here on, so the running loops reach them
      // too.
      dealers.Refresh();
      receivers.Refresh();
    }
  }
}

}  // namespace qf
