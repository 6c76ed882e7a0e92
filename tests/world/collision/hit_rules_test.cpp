/*
 * Checks the rules applied when a hit lands: guard detection, strength, damage, guard loss, score,
 * recoil, contact point and the attack objects left behind. A test writes fields straight into the
 * dealer's and receiver's guest records, calls a rule, and reads the outcome from the return value
 * or from those same records. The rule option, profile flags and owner records persist between the
 * steps of a test, so later expectations often rest on values set earlier. The tests that spawn
 * attack objects set up the registry first.
 */
#include <gtest/gtest.h>

#include <utility>

#include "rex/ppc/guest_ptr.h"
#include "tests/world/collision/collision_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_objects.h"
#include "world/collision/hit_rules.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

class HitRulesTest : public CollisionTest {
 protected:
  HitRulesTest() {
    d_ = NewOwner(0, 1);
    r_ = NewOwner(1, 2);
  }
  // The record starts zeroed, so a case passes just the fields its rule depends on.
  HitBoxRecord Rec(int16_t power, uint8_t strength = 0, uint8_t heavy = 0, uint8_t hit_class = 0) {
    HitBoxRecord r{};
    r.power = power;
    r.strength = strength;
    r.heavyHit = heavy;
    r.hitClass = hit_class;
    return r;
  }
  GuestAddr d_, r_;
};

TEST_F(HitRulesTest, GuardActionsAreTheListedIdsExceptForKindCode85) {
  // The guard actions as listed: 40 to 45, 108 to 110, 60 and 117; every id around them is not.
  const int32_t ranges[][2] = {{40, 45}, {108, 110}, {60, 60}, {117, 117}};
  // The sweep covers 1600 ids, negatives included; ASSERT stops at the first mismatch instead of
  // reporting each one.
  for (int32_t action = -300; action < 1300; ++action) {
    bool listed = false;
    for (const auto& r : ranges) listed = listed || (action >= r[0] && action <= r[1]);
    SetAction(r_, action);
    ASSERT_EQ(IsInGuardAction(g(), r_), listed) << action;
  }
  GuestAddr special = NewOwner(1, 3, 85);
  // Action 41 lies inside 40 to 45, so only the kind code can turn the answer to false.
  SetAction(special, 41);
  EXPECT_FALSE(IsInGuardAction(g(), special));
}

TEST_F(HitRulesTest, HitStrengthFollowsTheStatsOrTheComboAndStopsAt32) {
  EXPECT_EQ(ComputeHitStrength(g(), d_, r_, Rec(0, 20)), 20);  // equal stats: ratio 1.0
  EXPECT_EQ(ComputeHitStrength(g(), d_, r_, Rec(0, 40)), 32);
  // The quotient is 512 in units of 1/256, so strength 10 becomes 20; lowering the dealer's value
  // strengthens the hit.
  Act(d_).stats[ActorRecord::kStatAttack] = 32;  // (64 x 256) / 32: twice
  EXPECT_EQ(ComputeHitStrength(g(), d_, r_, Rec(0, 10)), 20);
  SetRuleOption(true);
  Act(r_).juggle = 9;
  // The dealer's stat is still 32, which doubled the strength before. Getting 12 rather than 20
  // shows that the juggle count has replaced the stat ratio.
  EXPECT_EQ(ComputeHitStrength(g(), d_, r_, Rec(0, 10)), 12);
  Act(r_).juggle = -9;
  // A negative count adds nothing and takes nothing away.
  EXPECT_EQ(ComputeHitStrength(g(), d_, r_, Rec(0, 10)), 10);
}

TEST_F(HitRulesTest, DamageDrawsTwiceUnlessThePowerIsZero) {
  Act(d_).stats[ActorRecord::kStatLuck] = 50;
  Act(r_).stats[ActorRecord::kStatLuck] = 10;
  ScriptDraws({});  // every draw answers n - 1: 49 for the dealer, 9 for the receiver
  EXPECT_EQ(ComputeHitDamage(g(), d_, r_, Rec(0)), 0);
  // Zero power returns before either luck draw, so the random sequence does not advance.
  EXPECT_EQ(DrawsMade(), 0u);
  // Power 10, equal stats, rate 1.0: the value given to the affinity is 11.
  EXPECT_EQ(ComputeHitDamage(g(), d_, r_, Rec(10)), 11);
  EXPECT_EQ(DrawsMade(), 2u);
  // Luck scaling: (49 x 256 + 4096) / (9 + 16) = 665, so 10 becomes 25.
  State().profile.flagWord = kRulesLuckScaling;
  // 10 x 665 / 256 is 25.97, cut to 25, and the final 1 makes 26.
  EXPECT_EQ(ComputeHitDamage(g(), d_, r_, Rec(10)), 26);
  // The receiver's affinity 1 for the hit's class doubles the value (switch on).
  State().profile.flagWord = kRulesAffinity;
  Act(r_).attributeCodes = 1;
  // Assigning the flag word switched luck scaling off again, so this is 11 doubled, not 26
  // doubled.
  EXPECT_EQ(ComputeHitDamage(g(), d_, r_, Rec(10)), 22);
  // The damage rate scales last.
  image().U32(kWordTableB, 128);
  // Affinity is still on: 22 x 128 / 256 = 11.
  EXPECT_EQ(ComputeHitDamage(g(), d_, r_, Rec(10)), 11);
}

TEST_F(HitRulesTest, GuardDamageChipsBySixthsAndNeverEmptiesBelowZero) {
  struct Case {
    bool chip, rule;
    uint8_t heavy;
    int16_t power, gauge;
    int16_t left;
  };
  // Power 4 deals 5 (power + 1); power 23 deals 24.
  for (const Case& c : {Case{false, false, 0, 4, 100, 100}, Case{true, false, 0, 4, 100, 100},
                        Case{true, true, 0, 4, 100, 99}, Case{false, false, 1, 23, 100, 94},
                        Case{true, false, 0, 23, 3, 0}, Case{true, true, 0, -1, 100, 100}}) {
    SetRuleOption(c.rule);
    State().profile.flags =
        uint8_t((c.chip ? kProfileChipOption : 0) | (c.rule ? ProfileRecord::kCollidable : 0));
    // The call lowers this gauge in the shared receiver, so each row has to refill it.
    Act(r_).gaugeA = c.gauge;
    ApplyGuardDamage(g(), d_, r_, Rec(c.power, 0, c.heavy));
    EXPECT_EQ(Act(r_).gaugeA, c.left) << c.chip << c.rule << int(c.heavy) << " " << c.power;
  }
}

TEST_F(HitRulesTest, ScoresStayWithinTheirLimitsAndSkipExemptReceivers) {
  Act(d_).score = 9999990;
  Act(r_).score = -9999990;
  // The dealer would gain 25 but has room for only 9 before the limit.
  TransferScore(g(), d_, r_, 20, 5);
  EXPECT_EQ(Act(d_).score, 9999999);
  EXPECT_EQ(Act(r_).score, -9999999);
  for (int16_t kind : {85, 88}) {
    GuestAddr exempt = NewOwner(1, 4, kind);
    Act(d_).score = 0;
    // The dealer gains nothing either: an exempt receiver cancels the whole transfer.
    TransferScore(g(), d_, exempt, 20, 5);
    EXPECT_EQ(Act(d_).score, 0) << kind;
    EXPECT_EQ(Act(exempt).score, 0) << kind;
  }
  TransferScore(g(), 0, r_, -10, 0);  // no dealer: only the receiver changes
  // The receiver loses the amount, so -10 raises it by ten from the lower limit.
  EXPECT_EQ(Act(r_).score, -9999989);
  // Under the rule option the dealer's root owner takes its place.
  SetRuleOption(true);
  GuestAddr root = NewOwner(0, 5);
  // Makes the dealer's root handle name root, which is how the 7 + 1 points reach it below.
  HandleRelease(g(), OwnerHandle(d_, ActorRecord::kRootOwner), root);
  TransferScore(g(), d_, 0, 7, 1);
  EXPECT_EQ(Act(root).score, 8);
}

TEST_F(HitRulesTest, RecoilFollowsTheReceiversPushBits) {
  struct Case {
    bool rule;
    uint8_t bits;
    int32_t push;
  };
  // Bit 2 pushes forward, bit 1 backward, and 2 wins when both are set. Strength 11 is halved to a
  // whole 5 before the shift to 16.16, while the ruled third is taken after it and keeps its
  // fraction.
  for (const Case& c : {Case{false, 0, 77}, Case{false, 2, 5 << 16}, Case{false, 1, -(5 << 16)},
                        Case{false, 3, 5 << 16}, Case{true, 2, (11 << 16) / 3}}) {
    SetRuleOption(c.rule);
    Act(r_).hitStrength = 11;
    Act(r_).areaFlags = c.bits;
    // The 77 marks an untouched field: with no bits set it must survive.
    Act(d_).pushVelocityX = 77;
    ApplyRecoilPush(g(), d_, r_);
    EXPECT_EQ(Act(d_).pushVelocityX, c.push) << c.rule << int(c.bits);
  }
}

TEST_F(HitRulesTest, TheContactPointIsPulledOntoTheSecondBox) {
  BoxRecord p{}, q{};
  p.x = 100;
  p.y = 3;
  p.z = -7;
  q.x = 0;
  q.y = 0;
  q.z = 0;
  q.extentX = 20;
  q.extentY = 5;
  q.extentZ = 2;
  GuestAddr out = Alloc(12);
  // Each axis takes the midpoint of the centres and then clamps it to the second box's extent. The
  // y midpoint 1 is within 5, so it passes unchanged.
  ComputeContactPoint(g(), out, p, q);
  EXPECT_EQ(int32_t(g().u32(out)), 20 << 16);        // 50 pulled onto 20
  EXPECT_EQ(int32_t(g().u32(out + 4)), 1 << 16);     // (3 + 0) >> 1
  EXPECT_EQ(int32_t(g().u32(out + 8)), -2 * 65536);  // -4 pulled onto -2
}

TEST_F(HitRulesTest, AStunLastsPowerTimesFourPlus32Frames) {
  ObjectRegistry::Init(g(), 2);
  SetRuleOption(false);
  for (auto [power, frames] : {std::pair{5, 52}, std::pair{1, 36}, std::pair{0, 32}}) {
    Act(r_).statusHits = 7;
    SpawnHitAttackObject(g(), d_, r_, Rec(int16_t(power), 0, 0, 10));
    EXPECT_EQ(Body(r_).actionTimer, frames) << power;
    EXPECT_EQ(Act(r_).statusHits, 7) << "counted only under the rule option";
  }
  SetRuleOption(true);
  Act(r_).statusHits = 3;
  SpawnHitAttackObject(g(), d_, r_, Rec(5, 0, 0, 10));
  // The count before this hit shortens the stun by two frames a hit: 52 - 6 = 46.
  EXPECT_EQ(Body(r_).actionTimer, 52 - 2 * 3);
}

TEST_F(HitRulesTest, StunHitsShortenUnderTheRuleOptionAndStopCountingAt999) {
  SetRuleOption(true);
  ObjectRegistry::Init(g(), 2);
  GuestAddr stun = 0;
  Act(r_).statusHits = 0;
  for (int16_t expected : {32, 30, 28}) {
    SpawnHitAttackObject(g(), d_, r_, Rec(0, 0, 0, 10));
    EXPECT_EQ(Body(r_).actionTimer, expected);
    stun = HandleGet(g(), OwnerHandle(r_, ActorRecord::kAttachedAttack));
  }
  ASSERT_NE(stun, 0u);
  EXPECT_EQ(g().ref<AttackObject>(stun).object.actor.team, 254) << "an AttackObject35";
  EXPECT_EQ(Act(r_).statusHits, 3);
  EXPECT_EQ(HandleGet(g(), OwnerHandle(r_, ActorRecord::kAttachedAttack)), stun);
  Act(r_).statusHits = 998;
  SpawnHitAttackObject(g(), d_, r_, Rec(0, 0, 0, 10));
  // 32 - 2 x 998 is far below zero, so the timer stops at its floor of 2.
  EXPECT_EQ(Body(r_).actionTimer, 2);
  EXPECT_EQ(Act(r_).statusHits, 999);
  SpawnHitAttackObject(g(), d_, r_, Rec(0, 0, 0, 10));
  EXPECT_EQ(Act(r_).statusHits, 999);
}

TEST_F(HitRulesTest, HitClassesLeaveTheirAttackObjects) {
  ObjectRegistry::Init(g(), 2);
  SpawnHitAttackObject(g(), d_, r_, Rec(5, 0, 0, 8));
  // Class 8: the guard on the receiver, from the dealer, for power + 32 frames.
  GuestAddr guard = HandleGet(g(), OwnerHandle(r_, ActorRecord::kAttachedAttack));
  ASSERT_NE(guard, 0u);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(guard, &AttackObject::owner)), r_);
  EXPECT_EQ(g().ref<AttackObject>(guard).callback.total, 37);
  // Class 9: its box on the receiver for power + 48 frames, in mode 0; class 7 leaves none.
  SpawnHitAttackObject(g(), d_, r_, Rec(5, 0, 0, 9));
  SpawnHitAttackObject(g(), d_, r_, Rec(5, 0, 0, 7));
  // Class 7 ran last, yet the handle still names class 9's box, which shows that class 7 attached
  // nothing.
  GuestAddr box = HandleGet(g(), OwnerHandle(r_, ActorRecord::kAttachedAttack));
  ASSERT_NE(box, 0u);
  ASSERT_NE(box, guard);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(box, &AttackObject::owner)), r_);
  EXPECT_EQ(g().ref<AttackObject>(box).callback.total, 53);
  EXPECT_EQ(g().ref<AttackObject>(box).object.actor.command, 0);
  EXPECT_EQ(g().ref<AttackObject>(box).object.actor.team, 253);
  // Read after all three hits, so it fixes the final value and not which class set it.
  EXPECT_EQ(Act(r_).freezeTimer, 10);
}

}  // namespace
}  // namespace qf::test
