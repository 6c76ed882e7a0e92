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
constexpr std::array<int32_t, 10> kComboActions = {96, 97, 98, 99, 100, 102, 103, 104, 111, 113};
constexpr std::array<int32_t, 14> kComboActionsRuled = {96,  97,  98,  99,  100, 101, 102,
                                                        103, 104, 111, 112, 113, 115, 116};
template <size_t N>
bool In(const std::array<int32_t, N>& set, int32_t v) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

constexpr int32_t kComboHitsLimit = 99999;
constexpr int32_t kGaugeALowest = -9999;
constexpr int32_t kKnockOutBonusCap = 3000;
constexpr int32_t kNumberRise = 18 << 16;
// The number effects' style, by combo hits modulo 5: image data that no table places, so chosen
// here.
constexpr std::array<int32_t, 5> kNumberStyles = {0, 1, 2, 3, 4};

bool InAir(Guest g, GuestAddr object) {
  const BodyRecord& b = Owner(g, object).body;
  return b.position[1] < int32_t(b.family_word);
}

int32_t X(Guest g, GuestAddr object) { return Owner(g, object).body.position[0]; }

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
  ad.action_flags = ad.action_flags | 2;
  if (ad.hit_mask == kNoHitYet) ad.freeze_timer = ad.event_cleared = rd.pause;
  ar.freeze_timer = ad.freeze_timer.get();
  ad.hit_mask = ad.hit_mask ^ HitSlotBit(g, r);
  Owner(g, r).body.facing = X(g, d) < X(g, r) ? 1 : 0;
  ar.hit_strength = ComputeHitStrength(g, d, r, rd);
  ar.shake_amplitude = Weight(ar.hit_strength);
  ApplyRecoilPush(g, d, r);
  ar.repel_window = 16;
  Owner(g, r).body.draw_layer = -16;
  ar.reaction_code = GuardedReaction(g, d, r, rd);
  Point p = ClampIntoBox(Midpoint(rd.box, rr.box), rr.box);
  SpawnAt(g, 20, p, d, r, BoxListRecord(g, 1, i));
}

// The hit comes from behind the receiver.
bool FromBehind(Guest g, GuestAddr d, GuestAddr r, uint8_t hit_mode) {
  uint8_t rf = Owner(g, r).body.facing, df = Owner(g, d).body.facing;
  int32_t dx = X(g, d), rx = X(g, r);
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
  int32_t v = rd.hit_reaction;
  bool air = InAir(g, r);
  const ActorRecord& ar = Actor(g, r);
  auto by_hurt_kind = [&](int32_t on0, int32_t on1) {
    if (rr.hurt_kind == 0) v = on0;
    if (rr.hurt_kind == 1) v = on1;
  };
  // Where the decision list goes on: the airborne step, the forced-action step or the last steps.
  enum { kAir, kForced, kLast } next = kLast;
  if (v == 1) {
    by_hurt_kind(2, 4);
    if (ar.action_started == 1) v = 6;
    next = kAir;
  } else if (v == 32) {
    by_hurt_kind(34, 36);
    next = kAir;
  } else if (v == 18) {
    if (RuleOption(g) && !air) {
      by_hurt_kind(2, 4);
      if (ar.action_started == 1) v = 6;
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
  if ((ar.gauge_a < 0 || ar.gauge_c < 0) && !(v >= 12 && v <= 23)) v = 12;
  if (FromBehind(g, d, r, rd.hit_mode)) v = v + 1;
  return uint8_t(v);
}

void ShowComboCounter(Guest g, GuestAddr r, int32_t number, GuestAddr block_at,
                      const HitBoxRecord& rd, const HurtBoxRecord& rr) {
  InitTransformRecordMember(g, block_at);
  g.ref<TransformRecord>(block_at).param100 = uint32_t(number);
  ComputeContactPoint(g, block_at, rd.box, rr.box);
  GuestAddr old = ResolveOwnerHandle(g, r, ActorRecord::kComboEffect);
  if (old) Owner(g, old).finished = 1;
  GuestAddr made = CreateEffectC25(g, block_at);
  HandleRelease(g, OwnerHandle(r, ActorRecord::kComboEffect), made);
}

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
  if (ar.gauge_a >= 0) {
    int32_t action = CurrentAction(g, r);
    combo = ruled ? In(kComboActionsRuled, action) : In(kComboActions, action);
  }
  if (!IsExempt(g, r)) {
    if (!combo) ar.status_hits = 0;
    SpawnHitAttackObject(g, d, r, rd);
    if (RuleOption(g)) AddCapped(ar.gauge_b, std::clamp(rd.power >> 4, 1, 2), ar.gauge_b_max);
  }
  SpawnAt(g, rd.effect_code, Midpoint(rd.box, rr.box), d, r, BoxListRecord(g, 1, i));

  if (!RuleOption(g)) {
    if (!IsKind(g, d, kKindCodeUnhittable) && !IsKind(g, r, kKindCodeFixture)) {
      Fighter::AddExperience(g, d, ComputeHitExperience(g, d, r, rd));
    }
  } else {
    GuestAddr root = ResolveOwnerHandle(g, d, ActorRecord::kRootOwner);
    if (root && !IsKind(g, r, kKindCodeFixture) && hp0 >= 0) {
      Fighter::AddExperience(g, root, ComputeHitExperience(g, root, r, rd));
      if (!IsKind(g, d, kKindCodeUnhittable)) {
        AddCapped(ad.gauge_b, std::clamp(rd.power >> 3, 1, 4), ad.gauge_b_max);
      }
    }
  }

  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  GuestAddr block_at = frame.addr();
  ruled = RuleOption(g);
  if (!combo) {
    ar.juggle = 0;
    if (!ruled) ar.combo_damage = ar.combo_count = 0;
  } else {
    int32_t hits = std::min(ar.juggle + 1, kComboHitsLimit);
    ar.juggle = hits;
    if (!IsKind(g, d, kKindCodeUnhittable) && !IsKind(g, r, kKindCodeFixture)) {
      int32_t bonus;
      if (!ruled) {
        bonus = hits % 2 == 0 ? hits >> 2 : 0;
      } else {
        int32_t q = rex::ppc::DivS32(256, hits / 2 + 4);
        bonus = q == 0 ? 0 : rex::ppc::DivS32(ad.gauge_b_max, q);
      }
      AddCapped(ad.gauge_b, bonus, ad.gauge_b_max);
    }
    int32_t number = ruled ? ar.combo_count + 1 : hits + 1;
    if (!ruled || number >= 2) ShowComboCounter(g, r, number, block_at, rd, rr);
  }

  InitTransformRecordMember(g, block_at);
  ComputeContactPoint(g, block_at, rd.box, rr.box);
  auto& block = g.ref<TransformRecord>(block_at);
  block.offset[0] = kNumberStyles[size_t(rex::ppc::RemS32(ar.juggle, 5))];
  block.offset[1] = kNumberRise;
  if (ar.gauge_a < 0) {
    int16_t kind = OwnerKindCode(g, r);
    bool marked = ar.descriptor != 0 && (kind == 51 || kind == 52 || kind == 55 || kind == 57 ||
                                         kind == kKindCodeUnhittable || kind == kKindCodeFixture);
    block.param104 = marked ? 1 : 0;
    CreateEffectC27(g, block_at);
  } else {
    block.param100 = uint32_t(dmg);
    CreateEffectC26(g, block_at);
  }
  if (hp0 > 0) {
    ar.combo_damage = int32_t(uint32_t(ar.combo_damage) + uint32_t(std::min(dmg, hp0)));
    ar.combo_count = int32_t(uint32_t(ar.combo_count) + 1u);
  }
}

void FullHit(Guest g, GuestAddr d, GuestAddr r, uint32_t i, const HitBoxRecord& rd,
             const HurtBoxRecord& rr) {
  ActorRecord& ad = Actor(g, d);
  ActorRecord& ar = Actor(g, r);
  const GameState& gs = GameStateView(g);
  SetPartner(g, r, d);
  int32_t dmg = ComputeHitDamage(g, d, r, rd);
  int32_t hp0 = ar.gauge_a;
  int32_t hp = hp0 - dmg;
  ar.gauge_a = int16_t(hp);

  GuestAddr shared = ResolveOwnerHandle(g, r, ActorRecord::kSharedGauge);
  if (shared && gs.stageEvent == 0) {
    ActorRecord& at = Actor(g, shared);
    if (gs.gameMode == 1) {
      TransferScore(g, d, shared, std::max<int32_t>(std::min<int32_t>(at.gauge_a, dmg), 0), 0);
    }
    at.gauge_a = int16_t(std::max<int32_t>(at.gauge_a - dmg, gs.gameMode == 2 ? 0 : -1));
  }

  if (gs.gameMode == 1) {
    int32_t amount = 0, bonus = 0;
    if (ar.ko_score_paid == 0 && hp < 0) {
      amount = std::max(hp0, 0);
      int32_t table = int32_t(MapRecordByte5ThroughTable(g, GameStateProfile()));
      bonus = std::clamp(50 * table, 0, kKnockOutBonusCap);
      ar.ko_score_paid = 1;
    } else if (ar.ko_score_paid == 0) {
      amount = dmg;
    }
    TransferScore(g, d, r, amount, bonus);
  }

  if (ar.gauge_floor_on) hp = std::max<int32_t>(hp, ar.gauge_floor);
  hp = std::max(hp, kGaugeALowest);
  ar.gauge_a = int16_t(hp);

  if (hp0 >= 0 && hp < 0) {
    int32_t exp = 4 * ar.level - hp;
    if (!RuleOption(g)) {
      Fighter::AddExperience(g, d, exp);
    } else if (GuestAddr root = ResolveOwnerHandle(g, d, ActorRecord::kRootOwner)) {
      Fighter::AddExperience(g, root, exp);
    }
  }

  if (!IsExempt(g, r)) {
    int32_t c = ar.gauge_c - ComputeGaugeCDamage(g, d, r, rd);
    c = std::max(c, RuleOption(g) ? -64 : kGaugeALowest);
    ar.gauge_c = int16_t(c);
    if (ar.gauge_a < 0) ar.gauge_c = ar.gauge_c_max.get();
    if (In(kGaugeCRefillActions, CurrentAction(g, r))) ar.gauge_c = ar.gauge_c_max.get();
    if (ar.command >= 9 && ar.command <= 11 && Owner(g, r).body.action_timer > 16 &&
        ar.gauge_c < 0) {
      ar.gauge_c = ar.gauge_c_max.get();
    }
  }

  uint8_t reaction = FullHitReaction(g, d, r, rd, rr);
  ar.reaction_code = reaction;
  if (reaction >= 14 && reaction <= 19) ar.team = ad.team;
  rex::CallVirtual<void>(g, r, kGameObjectSlotOnHit);
  Owner(g, r).body.draw_layer = -16;
  ad.action_flags = ad.action_flags | 4;
  if (ad.hit_mask == kNoHitYet) ad.freeze_timer = ad.event_cleared = rd.pause;
  ar.freeze_timer = ad.freeze_timer.get();
  ar.hit_strength = ComputeHitStrength(g, d, r, rd);
  ar.shake_amplitude = Weight(ar.hit_strength);
  ad.hit_mask = ad.hit_mask ^ HitSlotBit(g, r);
  ApplyRecoilPush(g, d, r);
  FollowUps(g, d, r, i, rd, rr, dmg, hp0);
}

}  // namespace

void BoxPassList1List3(Guest g) {
  BoxListCursor<1> dealers(g);
  BoxListCursor<3> receivers(g);
  for (uint32_t i = 0; i < dealers.count; ++i) {
    for (uint32_t j = 0;; ++j) {
      const BoxListCursor<1>::Row dr = dealers.At(i);
      const ActorRecord& ad = *dr.actor;
      bool ruled = RuleOption(g);
      j = receivers.Find(j, [&](const BoxListCursor<3>::Row& rr) {
        return DealerMayHit(ruled, dr.owner, ad, rr.owner, *rr.actor) &&
               BoxesOverlap(dr.box, rr.box);
      });
      if (j >= receivers.count) break;
      GuestAddr d = dr.owner, r = receivers.Owner(j);
      HitBoxRecord rd = ReadHitBox(g, 1, i);
      HurtBoxRecord rr = g.ref<HurtBoxRecord>(receivers.Record(j));
      StartContactTimers(g, d, rd);
      if (In(kGuardActions, CurrentAction(g, r))) {
        GuardedHit(g, d, r, i, rd, rr);
      } else {
        FullHit(g, d, r, i, rd, rr);
      }
      dealers.Refresh();
      receivers.Refresh();
    }
  }
}

}  // namespace qf
