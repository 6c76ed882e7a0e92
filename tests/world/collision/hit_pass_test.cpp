/*
 * Sends one dealer box in list 1 against one receiver box in list 3 and checks what the hit does
 * to both owners: gauges, score, experience, reaction code, combo counters and the number effects
 * shown. Run() rebuilds the boxes and refills the dealer's mask for each hit, but the owners keep
 * their gauges, counters and codes, so tests either reset those fields between rows or rely on
 * them to follow a series of hits. Most expectations build on the default power 9, which takes 10
 * from gauge A.
 */
#include <gtest/gtest.h>

#include "core/records/profile_records.h"
#include "tests/world/collision/collision_fixture.h"
#include "world/attacks/attack_objects.h"
#include "world/collision/box_passes.h"
#include "world/collision/hit_rules.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"

namespace qf::test {
namespace {

// The dealer d_ has side 0 and slot 1, the receiver r_ side 1 and slot 2. Run() reads r_ each
// time, so a test can aim at another receiver by assigning it.
class HitPassTest : public CollisionTest {
 protected:
  HitPassTest() {
    WatchPointCreator(CreateEffectImpactSetAddress);
    for (GuestAddr c : {CreateEffectC25Address, CreateEffectC26Address, CreateEffectC27Address}) {
      WatchBlockCreator(c);
    }
    d_ = NewOwner(0, 1, 1);
    r_ = NewOwner(1, 2, 2, 60 << 16);
    Act(d_).level = 10;
  }
  // The defaults are a plain hit: reaction 1 on hurt kind 5 stays 1, and hit mode 0 goes by the
  // owners' positions to tell a hit from behind.
  struct Hit {
    int16_t power = 9;
    uint8_t reaction = 1;
    uint8_t hurtKind = 5;
    uint8_t hitMode = 0;
    uint8_t pause = 0;
    int16_t dealerY = 0;  // the centre of the dealer's box
  };
  // One pass with one dealer box and one receiver box, the dealer's mask fresh.
  void Run(const Hit& h) {
    // Old boxes would strike again beside the new ones, and a mask with the receiver's bit already
    // spent would refuse the hit.
    ClearAllBoxLists(g());
    ClearMade();
    Act(d_).hitMask = ~0u;
    AddBox<HitBoxRecord>(1, d_, {0, h.dealerY, 0}, [&](HitBoxRecord& r) {
      r.power = h.power;
      r.hitReaction = h.reaction;
      r.hitMode = h.hitMode;
      r.pause = h.pause;
    });
    AddBox<HurtBoxRecord>(3, r_, {3, 0, 0}, [&](HurtBoxRecord& r) { r.hurtKind = h.hurtKind; });
    BoxPassList1List3(g());
  }
  // Drops the impact set, which is a point effect, and keeps the number effects in the order they
  // were made.
  std::vector<GuestAddr> BlockCreators() {
    std::vector<GuestAddr> out;
    for (const Made& m : MadeNow()) {
      if (m.creator != CreateEffectImpactSetAddress) out.push_back(m.creator);
    }
    return out;
  }
  GuestAddr d_, r_;
};

// Only 40, 42, 44, 60, 108 .. 110 and 117 guard here; 41, 43 and 45 take the full hit.
TEST_F(HitPassTest, TheGuardActionsOfThisPass) {
  for (int32_t action : {40, 41, 42, 43, 44, 45, 60, 108, 110, 117}) {
    // The guard set differs from that of the list 1 and list 2 pass, where 41 and 43 do guard.
    bool guards = action != 41 && action != 43 && action != 45;
    SetAction(r_, action);
    Act(r_).gaugeA = 100;
    // The owners live through the whole loop, so a window or flag left by the previous action
    // would hide a missing one.
    Act(r_).repelWindow = 0;
    Act(d_).actionFlags = 0;
    Run({});
    EXPECT_EQ(Act(r_).repelWindow, guards ? 16 : 0) << action;
    EXPECT_EQ(Act(r_).gaugeA, guards ? 100 : 90) << action;
    // Of the two bits in 6, the 2 marks a guarded hit and the 4 a full one.
    EXPECT_EQ(Act(d_).actionFlags & 6, guards ? 2 : 4) << action;
    EXPECT_EQ(Body(r_).drawLayer, -16);
  }
}

TEST_F(HitPassTest, AGuardedHitsReactionFollowsTheHeightOfTheBlow) {
  // The receiver's height 60 gives h = 10 units: above 50 is high, above 20 middle, else low.
  struct Case {
    int32_t dealerY;
    int16_t boxY;
    bool airborne;
    uint8_t reaction;
  };
  SetAction(r_, 40);
  // The box centre is taken off the dealer's height: 24 - 4 = 20 is not above 20, so that row is
  // low, while 21 - 0 is middle. The action stays 40 throughout, so the code comes from the height
  // and not from the guard action. In the air the result is 67 even for a blow that would be high
  // on the ground.
  for (const Case& c :
       {Case{51 << 16, 0, false, 64}, Case{50 << 16, 0, false, 65}, Case{24 << 16, 4, false, 66},
        Case{21 << 16, 0, false, 65}, Case{0, 0, false, 66}, Case{51 << 16, 0, true, 67}}) {
    Body(d_).position[1] = c.dealerY;
    Body(r_).familyWord = c.airborne ? 1 << 16 : 0;
    Hit h;
    h.dealerY = c.boxY;
    Run(h);
    EXPECT_EQ(Act(r_).reactionCode, c.reaction) << (c.dealerY >> 16) << " " << c.boxY;
    ASSERT_EQ(MadeNow().size(), 1u);
    EXPECT_EQ(MadeNow()[0].creator, CreateEffectImpactSetAddress);
  }
}

TEST_F(HitPassTest, TheKnockOutIsScoredOnceWithItsBonus) {
  State().gameMode = 1;
  image().U8(kLevelSelectorTable, 3);  // bonus 50 x 3
  Act(r_).gaugeA = 5;
  Run({});  // 10 damage
  EXPECT_EQ(Act(r_).gaugeA, -5);
  EXPECT_EQ(Act(r_).koScorePaid, 1);
  // The dealer scores the 5 the receiver had left, not the full 10 damage, plus the bonus. The
  // receiver loses the same 5.
  EXPECT_EQ(Act(d_).score, 5 + 150);
  EXPECT_EQ(Act(r_).score, -5);
  // koScorePaid is now set, so a further hit on the knocked-out receiver lowers its gauge but pays
  // no score.
  Run({});
  EXPECT_EQ(Act(d_).score, 155);
  EXPECT_EQ(Act(r_).gaugeA, -15);
  // Before the knock-out, the damage itself is scored.
  GuestAddr other = NewOwner(1, 3, 2);
  Act(other).gaugeA = 50;
  r_ = other;
  Run({});
  EXPECT_EQ(Act(d_).score, 165);
}

TEST_F(HitPassTest, TheKnockOutBonusIsFiftyPerTableStepCappedAt3000) {
  State().gameMode = 1;
  struct Case {
    uint8_t table;  // the level selector table's byte
    int32_t bonus;
  };
  for (const Case& c :
       {Case{0, 0}, Case{59, 2950}, Case{60, 3000}, Case{61, 3000}, Case{255, 3000}}) {
    SCOPED_TRACE(int(c.table));
    image().U8(kLevelSelectorTable, c.table);
    Act(r_).gaugeA = 5;
    // Without this reset the rows after the first would pay nothing.
    Act(r_).koScorePaid = 0;
    Act(d_).score = 0;
    Run({});  // 10 damage: a knock-out from 5
    EXPECT_EQ(Act(d_).score, 5 + c.bonus);
  }
}

TEST_F(HitPassTest, GaugeAStopsAtItsFloorAndAtMinus9999) {
  Hit big;
  big.power = 20000;
  Run(big);
  EXPECT_EQ(Act(r_).gaugeA, -9999);
  // 10 - 10 would be 0, but the floor of 3 is switched on and stops the loss earlier.
  Act(r_).gaugeA = 10;
  Act(r_).gaugeFloorOn = 1;
  Act(r_).gaugeFloor = 3;
  Run({});
  EXPECT_EQ(Act(r_).gaugeA, 3);
}

TEST_F(HitPassTest, AKnockOutGivesFourExperiencePerLevelPlusTheOverkill) {
  Act(r_).level = 5;
  Act(r_).gaugeA = 5;
  // The overkill is how far the gauge fell below 0, here 5. 9 x 225 / 256 is 7.9 and is cut to 7,
  // so the sum is 20 + 5 + 7 = 32.
  Run({});  // gauge A -5: 20 + 5, then the hit's own experience (9 x 225 / 256 = 7)
  EXPECT_EQ(Act(d_).experience, 32);
  Run({});  // no second knock-out: 7 more
  EXPECT_EQ(Act(d_).experience, 39);
}

TEST_F(HitPassTest, ASharedGaugeTakesTheSameDamage) {
  GuestAddr body = NewOwner(1, 4, 2);
  HandleRelease(g(), OwnerHandle(r_, ActorRecord::kSharedGauge), body);
  struct Case {
    uint8_t mode;
    int16_t before, after;
  };
  // A shared gauge does not follow the damage far below zero: 3 - 10 ends at -1 in mode 0 and at 0
  // in mode 2.
  for (const Case& c : {Case{0, 50, 40}, Case{0, 3, -1}, Case{2, 3, 0}}) {
    State().gameMode = c.mode;
    Act(body).gaugeA = c.before;
    // Refilled so that the receiver itself is not knocked out while its body's gauge is tested.
    Act(r_).gaugeA = 100;
    Run({});
    EXPECT_EQ(Act(body).gaugeA, c.after) << int(c.mode) << " " << c.before;
  }
  // With this event set the shared gauge takes no damage at all.
  State().stageEvent = 1;
  Act(body).gaugeA = 50;
  Run({});
  EXPECT_EQ(Act(body).gaugeA, 50);
}

TEST_F(HitPassTest, GaugeCIsDrainedAndRefilled) {
  State().profile.flagWord = kRulesGaugeCDamage;
  struct Case {
    int32_t action;
    int16_t gaugeA;
    uint8_t command;
    int16_t actionTimer;
    int16_t gaugeC;
  };
  // power2 20 at equal stats drains 20 from 10: -10, unless something refills it to 30.
  for (const Case& c : {Case{0, 100, 0, 0, -10}, Case{115, 100, 0, 0, 30}, Case{0, 5, 0, 0, 30},
                        Case{0, 100, 10, 17, 30}, Case{0, 100, 10, 16, -10}}) {
    SetAction(r_, c.action);
    Act(r_).gaugeA = c.gaugeA;
    Act(r_).gaugeC = 10;
    Act(r_).gaugeCMax = 30;
    Act(r_).command = c.command;
    Body(r_).actionTimer = c.actionTimer;
    // Hit has no power2, so the boxes are built here, and the clearing and the fresh mask that
    // Run() gives have to be repeated.
    ClearAllBoxLists(g());
    Act(d_).hitMask = ~0u;
    AddBox<HitBoxRecord>(1, d_, {0, 0, 0}, [](HitBoxRecord& r) {
      r.power = 9;
      r.power2 = 20;
    });
    AddBox<HurtBoxRecord>(3, r_, {3, 0, 0}, [](auto&) {});
    BoxPassList1List3(g());
    EXPECT_EQ(Act(r_).gaugeC, c.gaugeC) << c.action << " " << c.gaugeA << " " << int(c.command);
  }
}

TEST_F(HitPassTest, ReactionCodes) {
  struct Case {
    const char* what;
    uint8_t start, hurtKind;
    bool rule = false, airborne = false, behind = false;
    uint8_t common = 0;
    int32_t action = 0;
    int16_t gaugeA = 100, gaugeC = 0;
    uint8_t reaction = 0;
  };
  // A hit from behind raises the code by one, and this comes after the knock-out: 30 becomes 12
  // and then 13. A knock-out leaves 13 as it is. A spent gauge C gives the knock-out code 12 even
  // with gauge A at 100. Under the rule, 18 on the ground gives 4 on kind 1, just as code 1 does.
  const Case cases[] = {
      {"1 on kind 0", 1, 0, false, false, false, 0, 0, 100, 0, 2},
      {"1 on kind 1", 1, 1, false, false, false, 0, 0, 100, 0, 4},
      {"1 on kind 5", 1, 5, false, false, false, 0, 0, 100, 0, 1},
      {"1 in a common action", 1, 0, false, false, false, 1, 0, 100, 0, 6},
      {"1 in the air", 1, 0, false, true, false, 0, 0, 100, 0, 8},
      {"1 in action 112", 1, 0, false, false, false, 0, 112, 100, 0, 8},
      {"32 on kind 0", 32, 0, false, false, false, 0, 0, 100, 0, 34},
      {"32 on kind 1 in the air", 32, 1, false, true, false, 0, 0, 100, 0, 8},
      {"18 without the rule", 18, 0, false, false, false, 0, 0, 100, 0, 18},
      {"18 ruled on the ground", 18, 1, true, false, false, 0, 0, 100, 0, 4},
      {"18 ruled in the air", 18, 1, true, true, false, 0, 0, 100, 0, 18},
      {"26 in the air", 26, 0, false, true, false, 0, 0, 100, 0, 8},
      {"26 on the ground", 26, 0, false, false, false, 0, 0, 100, 0, 26},
      {"30 knocked out", 30, 0, false, false, false, 0, 0, 5, 0, 12},
      {"30 knocked out from behind", 30, 0, false, false, true, 0, 0, 5, 0, 13},
      {"13 knocked out", 13, 0, false, false, false, 0, 0, 5, 0, 13},
      {"13 from behind", 13, 0, false, false, true, 0, 0, 100, 0, 14},
      // The ends of the range that gives the receiver the dealer's side: 14 above, 19 below.
      {"18 from behind", 18, 0, false, false, true, 0, 0, 100, 0, 19},
      {"19 from behind", 19, 0, false, false, true, 0, 0, 100, 0, 20},
      {"gauge C spent", 30, 0, false, false, false, 0, 0, 100, -1, 12},
  };
  for (const Case& c : cases) {
    SetRuleOption(c.rule);
    SetAction(r_, c.action);
    Body(r_).familyWord = c.airborne ? 1 << 16 : 0;
    // At x 1 the receiver, facing 0, has the dealer at its back; at the same x it does not count
    // as behind.
    Body(r_).position[0] = c.behind ? 1 << 16 : 0;  // the dealer at 0, the receiver facing 0
    Act(r_).actionStarted = c.common;
    Act(r_).gaugeA = c.gaugeA;
    Act(r_).gaugeC = c.gaugeC;
    // A row that ends in 14 to 19 changes the team to the dealer's side 0, so it is put back for
    // each row.
    Act(r_).team = 1;
    Hit h;
    h.reaction = c.start;
    h.hurtKind = c.hurtKind;
    Run(h);
    EXPECT_EQ(Act(r_).reactionCode, c.reaction) << c.what;
    EXPECT_EQ(Act(r_).team, c.reaction >= 14 && c.reaction <= 19 ? 0 : 1) << c.what;
  }
  // The receiver is told of each hit once, whatever code it ends with.
  EXPECT_EQ(CallsOf(GameObject::kSlotOnHit).size(), std::size(cases));
}

TEST_F(HitPassTest, HitModesDecideWhatIsBehindUnderTheRule) {
  SetRuleOption(true);
  struct Case {
    uint8_t mode, dealerFacing, receiverFacing;
    int32_t receiverX;
    bool behind;
  };
  // With the receiver facing 0, mode 1 goes by the dealer's facing: 0 is behind, 1 is not. Mode 2
  // takes a receiver at -1 as behind and at 1 as not, the reverse of mode 4, which calls 1 behind
  // and 0 not.
  for (const Case& c : {Case{1, 0, 0, 0, true}, Case{1, 1, 0, 0, false}, Case{2, 0, 0, -1, true},
                        Case{2, 0, 0, 1, false}, Case{3, 1, 0, 0, true}, Case{4, 0, 0, 1, true},
                        Case{4, 0, 0, 0, false}}) {
    Body(d_).facing = c.dealerFacing;
    Body(r_).facing = c.receiverFacing;
    Body(r_).position[0] = c.receiverX << 16;
    Act(r_).team = 1;
    Act(r_).gaugeA = 100;
    Hit h;
    h.reaction = 40;
    h.hitMode = c.mode;
    Run(h);
    EXPECT_EQ(Act(r_).reactionCode, c.behind ? 41 : 40) << int(c.mode) << " " << c.receiverX;
  }
}

TEST_F(HitPassTest, ComboHitsFeedTheDealersSecondGaugeWithoutTheRule) {
  SetAction(r_, 96);
  Act(d_).gaugeBMax = 100;
  struct Case {
    int32_t hitsBefore;
    int16_t gain;
  };
  // The gain comes on multiples of four and equals a quarter of the hits: 3 + 1 = 4 gives 1, 7 + 1
  // = 8 gives 2, while 2 and 5 give nothing. At 99999 the count stands still.
  for (const Case& c : {Case{1, 0}, Case{3, 1}, Case{4, 0}, Case{7, 2}, Case{99999, 0}}) {
    Act(d_).gaugeB = 0;
    // A knock-out would replace both number effects with the marker, so the gauge is refilled for
    // each row.
    Act(r_).gaugeA = 100;
    Act(r_).juggle = c.hitsBefore;
    Run({});
    int32_t hits = std::min(c.hitsBefore + 1, 99999);
    EXPECT_EQ(Act(r_).juggle, hits);
    EXPECT_EQ(Act(d_).gaugeB, c.gain) << c.hitsBefore;
    // The counter shows hits + 1; the damage number takes the style of hits modulo 5.
    ASSERT_EQ(BlockCreators(),
              (std::vector<GuestAddr>{CreateEffectC25Address, CreateEffectC26Address}));
    EXPECT_EQ(MadeNow()[0].extent, std::min(hits + 1, 99999));  // the display keeps 0 .. 99999
    EXPECT_EQ(MadeNow()[1].extent, 10);
    EXPECT_EQ(last_block_value_a_, hits % 5);
    EXPECT_EQ(last_block_value_b_, 18 << 16);
  }
}

TEST_F(HitPassTest, UnderTheRuleTheCounterShowsFromTheSecondCountedHit) {
  SetRuleOption(true);
  SetAction(r_, 101);  // a combo action only under the rule
  // The handle needs a constructed target. This one stands for the counter of an earlier hit,
  // which must be marked finished once a new counter takes its place.
  GuestAddr old_counter = Alloc(sizeof(GameObject));
  HandleTarget::Construct(g(), old_counter);
  HandleRelease(g(), OwnerHandle(r_, ActorRecord::kComboEffect), old_counter);
  Act(r_).gaugeA = 100;
  Run({});
  EXPECT_EQ(BlockCreators(), std::vector<GuestAddr>{CreateEffectC26Address});
  EXPECT_EQ(Act(r_).comboCount, 1);
  Run({});
  EXPECT_EQ(BlockCreators(),
            (std::vector<GuestAddr>{CreateEffectC25Address, CreateEffectC26Address}));
  // Under the rule the counter shows the combo count itself, 2 for the second hit, without the
  // extra one added when the rule is off.
  EXPECT_EQ(MadeNow()[0].extent, 2);
  EXPECT_EQ(g().ref<GameObject>(old_counter).finished, 1);
  // The handle holds the new counter.
  GuestAddr counter = HandleGet(g(), OwnerHandle(r_, ActorRecord::kComboEffect));
  ASSERT_NE(counter, 0u);
  EXPECT_EQ(g().ref<GameObject>(counter).base.vtable.get(), number_rows::kNumberRows[0].table);
  // A hit outside the combo actions clears only the hits in a row.
  SetAction(r_, 0);
  Run({});
  EXPECT_EQ(Act(r_).juggle, 0);
  EXPECT_EQ(Act(r_).comboCount, 3);
  // Three hits of 10 each: the hit outside the combo actions still counts towards the total.
  EXPECT_EQ(Act(r_).comboDamage, 30);
}

TEST_F(HitPassTest, AKnockedOutReceiverGetsTheMarkerAndNoCombo) {
  SetAction(r_, 96);
  // The counters start from values other than 0 so that the restart can be told from fields that
  // were never touched.
  Act(r_).juggle = 4;
  Act(r_).comboDamage = 7;
  Act(r_).statusHits = 3;
  Act(r_).gaugeA = 4;
  Run({});
  EXPECT_EQ(BlockCreators(), std::vector<GuestAddr>{CreateEffectC27Address});
  EXPECT_EQ(MadeNow()[0].facing, 0u);  // an ordinary kind: flag 0
  EXPECT_EQ(Act(r_).juggle, 0);
  EXPECT_EQ(Act(r_).statusHits, 0);
  // The counters restart, then count the damage the receiver had left: 4 of 10.
  EXPECT_EQ(Act(r_).comboDamage, 4);
  EXPECT_EQ(Act(r_).comboCount, 1);
  // An owner of kind 51 gets the marker with flag 1 instead of 0.
  GuestAddr big = NewOwner(1, 3, 51);
  Act(big).gaugeA = 1;
  r_ = big;
  Run({});
  EXPECT_EQ(MadeNow().back().facing, 1u);
}

}  // namespace
}  // namespace qf::test
