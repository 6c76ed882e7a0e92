/*
 * Calls SpawnHitEffects directly, without a pass, and checks the effects, sounds and feedback that
 * come from a code, the power in a hit box record and the second owner's kind and attributes.
 * Spawn() starts each call with empty effect and feedback lists, while the played sounds pile up
 * over a whole test, so sound checks look at the last entry or at what came after a remembered
 * count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/collision/collision_fixture.h"
#include "world/collision/hit_effects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

// The first owner a_ faces 1 and the point has x 7, values that can be recognised in the effects
// made. The point's x is its first 32-bit word, in 16.16.
class HitEffectsTest : public CollisionTest {
 protected:
  HitEffectsTest() {
    for (GuestAddr c : kCreators) WatchPointCreator(c);
    HearSoundEffects();
    a_ = NewOwner(0, 1);
    b_ = NewOwner(1, 2);
    Body(a_).facing = 1;
    point_ = Alloc(12);
    g().set_u32(point_, 7 << 16);
    record_ = Alloc(sizeof(HitBoxRecord));
  }
  // A second owner of 0 stands for b_. The one record is reused, so its power is written anew
  // before each call.
  void Spawn(int32_t code, int16_t power, GuestAddr second = 0) {
    ClearMade();
    feedback_.clear();
    // Each spawn stands for another world step: no sound is still cooling down.
    QuietCooldowns();
    g().ref<HitBoxRecord>(record_).power = power;
    SpawnHitEffects(g(), code, point_, a_, second ? second : b_, record_);
  }
  // Keeps the order of creation, so comparisons against a list also fix which effect comes first.
  std::vector<GuestAddr> Creators() {
    std::vector<GuestAddr> out;
    for (const Made& m : MadeNow()) out.push_back(m.creator);
    return out;
  }

  static constexpr GuestAddr kCreators[] = {CreateEffectC08Address,
                                            CreateEffectC09Address,
                                            CreateEffectC10Address,
                                            CreateEffectC11Address,
                                            CreateEffectC35Address,
                                            CreateEffectC36Address,
                                            CreateEffectC37Address,
                                            CreateEffectImpactSetAddress,
                                            SpawnEffectB28Variant0AtPointAddress,
                                            SpawnEffectB28Variant3AtPointAddress,
                                            SpawnEffectB28Variant6AtPointAddress,
                                            SpawnEffectB10AtPointAddress,
                                            SpawnEffectB11AtPointAddress};
  GuestAddr a_, b_, point_, record_;
};

// Every code with power 11 (tier 1) against an ordinary second owner.
TEST_F(HitEffectsTest, EachCodeMakesItsEffectAndSound) {
  struct Case {
    int32_t code;
    std::vector<GuestAddr> made;
    std::vector<int32_t> sounds;
  };
  // Codes 0, 8, 15, 22, 24 and -1 lie at the edges of the used ranges and make neither effect nor
  // sound. Codes 2 to 7 add a B10 effect after their own, and code 23 makes the B10 alone.
  const std::vector<Case> cases = {
      {0, {}, {}},
      {1, {CreateEffectC35Address}, {8}},
      {2, {CreateEffectC36Address, SpawnEffectB10AtPointAddress}, {11}},
      {3, {CreateEffectC08Address, SpawnEffectB10AtPointAddress}, {11}},
      {4, {CreateEffectC09Address, SpawnEffectB10AtPointAddress}, {11}},
      {5, {CreateEffectC37Address, SpawnEffectB10AtPointAddress}, {11}},
      {6, {CreateEffectC10Address, SpawnEffectB10AtPointAddress}, {11}},
      {7, {CreateEffectC11Address, SpawnEffectB10AtPointAddress}, {11}},
      {8, {}, {}},
      {15, {}, {}},
      {16, {SpawnEffectB28Variant3AtPointAddress}, {17}},
      {17, {SpawnEffectB28Variant3AtPointAddress}, {17}},
      {18, {SpawnEffectB28Variant0AtPointAddress}, {20}},
      {19, {SpawnEffectB28Variant6AtPointAddress}, {17}},
      {20, {CreateEffectImpactSetAddress}, {14}},
      {21, {SpawnEffectB11AtPointAddress}, {14}},
      {22, {}, {}},
      {23, {SpawnEffectB10AtPointAddress}, {11}},
      {24, {}, {}},
      {-1, {}, {}},
  };
  size_t heard = 0;
  for (const Case& c : cases) {
    Spawn(c.code, 11);
    EXPECT_EQ(Creators(), c.made) << c.code;
    std::vector<int32_t> all = PlayedIds();
    // Cuts off the sounds of earlier rows, since PlayedIds() is not emptied between spawns.
    std::vector<int32_t> sounds(all.begin() + long(heard), all.end());
    heard = all.size();
    EXPECT_EQ(sounds, c.sounds) << c.code;
    EXPECT_EQ(feedback_.size(), 2u) << c.code;  // the feedback comes whatever the code
    for (const Made& m : MadeNow()) {
      EXPECT_EQ(m.x, 7 << 16);
      if (m.creator != CreateEffectImpactSetAddress) {
        EXPECT_EQ(m.facing, 1u) << c.code;
      }
    }
  }
}

TEST_F(HitEffectsTest, PowerSetsTheTierAndTheExtentUpToItsCap) {
  struct Case {
    int16_t power;
    int32_t sound, extent;
  };
  // The extents fit 128 + 16 x power: 10 gives 288, and 14 gives exactly the cap of 352. Power 21
  // would give 464 and is held at 352, yet its sound still moves up a tier. The sound changes
  // between 10 and 11, not between 11 and 14.
  for (const Case& c : {Case{10, 10, 288}, Case{11, 11, 304}, Case{13, 11, 336}, Case{14, 11, 352},
                        Case{21, 12, 352}}) {
    size_t heard = PlayedIds().size();
    Spawn(3, c.power);
    ASSERT_EQ(PlayedIds().size(), heard + 1);
    EXPECT_EQ(PlayedIds().back(), c.sound) << c.power;
    EXPECT_EQ(MadeNow()[0].extent, c.extent) << c.power;
  }
  // The second owner's kind changes the sound as well: code 1 plays 8 against an ordinary owner at
  // power 11, but 61 and 1067 for these two.
  Spawn(1, 41, NewOwner(1, 3, 51));
  EXPECT_EQ(PlayedIds().back(), 61);
  Spawn(1, 21, NewOwner(1, 3, 57));
  EXPECT_EQ(PlayedIds().back(), 1067);
}

TEST_F(HitEffectsTest, ASecondOwnerThatResistsSparksGetsNone) {
  GuestAddr resisting = NewOwner(1, 3);
  Act(resisting).attributeCodes = 0x200;
  // Code 4 loses its B10 effect and keeps its own, so one creator is left of the usual two.
  Spawn(4, 0, resisting);
  EXPECT_EQ(Creators(), std::vector<GuestAddr>{CreateEffectC09Address});
  Act(resisting).attributeCodes = 0x002;  // the other bit of the same byte does not resist
  Spawn(4, 0, resisting);
  EXPECT_EQ(Creators().size(), 2u);
  // Code 23 has nothing but the B10 effect, so a resisting owner gets C35 in its place, with sound
  // 7. An owner of kind 88 gets the same exchange without the attribute being set.
  Act(resisting).attributeCodes = 0x200;
  Spawn(23, 0, resisting);
  EXPECT_EQ(Creators(), std::vector<GuestAddr>{CreateEffectC35Address});
  EXPECT_EQ(PlayedIds().back(), 7);
  Spawn(23, 0, NewOwner(1, 4, 88));
  EXPECT_EQ(Creators(), std::vector<GuestAddr>{CreateEffectC35Address});
}

TEST_F(HitEffectsTest, FeedbackGrowsWithTheExtentAndSkipsExemptOwners) {
  Spawn(3, 14);  // extent 352: full strength
  ASSERT_EQ(feedback_.size(), 2u);
  EXPECT_EQ(feedback_[0], (Feedback{a_, 1.0f, 1.0f, 2}));
  EXPECT_EQ(feedback_[1].owner, b_);
  Spawn(20, 14);
  EXPECT_EQ(feedback_[0], (Feedback{a_, kFeedbackGuardScale, kFeedbackGuardScale, 4}));
  // Code 21 hands one and a half extents to its effect and to the feedback.
  Spawn(21, 0);
  EXPECT_EQ(MadeNow()[0].extent, 192);
  EXPECT_EQ(feedback_[0].sx, 192.0f * kFeedbackStrengthX);
  // Kinds 85 and 88 are exempt as second owners; the first owner's feedback still comes, which is
  // why one entry remains.
  for (int16_t kind : {85, 88}) {
    Spawn(3, 14, NewOwner(1, 3, kind));
    ASSERT_EQ(feedback_.size(), 1u) << kind;
    EXPECT_EQ(feedback_[0].owner, a_);
  }
}

}  // namespace
}  // namespace qf::test
