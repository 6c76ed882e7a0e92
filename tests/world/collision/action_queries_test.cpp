// The current-action queries the pair passes make: a virtual slot that each class answers as it
// likes, so every pass asks it as often, and at the point, that the game does. Each case records
// every slot call one pair makes.
#include <gtest/gtest.h>

#include <string>

#include "tests/world/collision/collision_fixture.h"
#include "world/collision/box_passes.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"

namespace qf::test {
namespace {

class ActionQueryTest : public CollisionTest {
 protected:
  ActionQueryTest() {
    for (GuestAddr c : {SpawnEffectB28Variant3AtPointAddress, SpawnEffectB28Variant0AtPointAddress,
                        SpawnEffectB28Variant6AtPointAddress, CreateEffectImpactSetAddress}) {
      WatchPointCreator(c);
    }
  }
  // A fresh pair for the next case: empty lists, no calls recorded, a of side 0 (slot 1) and b
  // of side 1 (slot 2) in the given actions.
  void Owners(int16_t kind_a = 0, int16_t kind_b = 0, int32_t action_a = 0, int32_t action_b = 0) {
    ClearAllBoxLists(g());
    slot_calls_.clear();
    a_ = NewOwner(0, 1, kind_a);
    b_ = NewOwner(1, 2, kind_b);
    SetAction(a_, action_a);
    SetAction(b_, action_b);
  }
  // Every slot call made, in order: "a" or "b" for a current-action query of that owner, the
  // slot number and the owner for any other slot.
  std::string Calls() const {
    std::string out;
    for (const SlotCall& c : slot_calls_) {
      const char owner = c.fighter == a_ ? 'a' : c.fighter == b_ ? 'b' : '?';
      if (c.slot != GameObject::kSlotCurrentAction) out += "[" + std::to_string(c.slot) + "]";
      out += owner;
    }
    return out;
  }
  GuestAddr a_ = 0, b_ = 0;
};

// Both owners' boxes in list 2; a pair that passes the side and mask tests asks each owner's
// action once per guard test (40-45, 108-110, 60, 117) before the boxes are looked at.
TEST_F(ActionQueryTest, TheContactPassAsksBothOwnersBeforeTheGeometry) {
  struct Case {
    const char* what;
    int32_t actionA, actionB;
    int16_t bx;  // b's box: 9 meets a's, 40 does not
    int16_t kindA;
    std::string calls;
  };
  for (const Case& c : {
           Case{"boxes meet: one contact, the reverse visit stopped by the masks", 0, 0, 9, 0,
                "aaaabbbb"},
           Case{"boxes apart: both visits ask eight times", 0, 0, 40, 0, "aaaabbbbbbbbaaaa"},
           Case{"a guards (42): its first test answers", 42, 0, 9, 0, "abbbba"},
           Case{"b guards (109): its second test answers", 0, 109, 9, 0, "aaaabbbb"},
           Case{"b guards (60)", 0, 60, 40, 0, "aaaabbbbbb"},
           Case{"b guards (117)", 0, 117, 40, 0, "aaaabbbbbbbb"},
           Case{"an owner of kind 85 is asked nothing", 0, 0, 40, 85, "bbbbbbbb"},
       }) {
    SCOPED_TRACE(c.what);
    Owners(c.kindA, 0, c.actionA, c.actionB);
    AddHitBox(2, a_, {0, 0, 0});
    AddHitBox(2, b_, {c.bx, 0, 0});
    BoxPassContacts(g());
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(ActionQueryTest, TheContactPassAsksNothingOfPairsTheSideAndMaskTestsStop) {
  Owners();
  Act(a_).hitMask = ~(1u << 2);  // a has spent its hit on b; b's own mask stops nothing
  AddHitBox(2, a_, {0, 0, 0});
  AddHitBox(2, b_, {9, 0, 0});
  AddHitBox(2, NewOwner(0, 3), {9, 0, 0});  // a's side: never paired with a
  BoxPassContacts(g());
  EXPECT_EQ(Calls(), "bbbb????") << "only b's pair with the third owner passes the masks";
}

// A dealer's box in list 1, the guarding owner's in list 2: the guard test before the geometry,
// then the guard reaction's own query.
TEST_F(ActionQueryTest, TheGuardPassAsksTheGuardBeforeTheGeometryAndOnceMoreForItsReaction) {
  struct Case {
    const char* what;
    int32_t actionB;
    int16_t bx;
    uint32_t maskA;
    std::string calls;
  };
  for (const Case& c : {
           Case{"guarding (41), boxes meet", 41, 6, ~0u, "bb"},
           Case{"guarding (41), boxes apart", 41, 40, ~0u, "b"},
           Case{"guarding (117), boxes meet", 117, 6, ~0u, "bbbbb"},
           Case{"not guarding, boxes meet", 50, 6, ~0u, "bbbb"},
           Case{"not guarding, boxes apart", 50, 40, ~0u, "bbbb"},
           Case{"the dealer's hit on b spent", 41, 6, ~(1u << 2), ""},
       }) {
    SCOPED_TRACE(c.what);
    Owners(0, 0, 0, c.actionB);
    Act(a_).hitMask = c.maskA;
    AddHitBox(1, a_, {0, 0, 0});
    AddHitBox(2, b_, {c.bx, 0, 0});
    BoxPassList1List2(g());
    EXPECT_EQ(Calls(), c.calls);
  }
}

// A dealer's box in list 1, the receiver's in list 3: nothing is asked before the geometry; a
// pair that meets asks the receiver's action for the guard test, then (full hit) for the gauge-C
// refill, for the forced reaction where the reaction list reaches it, the hit notification, and
// for the combo test while the receiver's first gauge is not below zero.
TEST_F(ActionQueryTest, TheHitPassAsksTheReceiverAtEachTestPointAfterTheGeometry) {
  const std::string on_hit = "[" + std::to_string(GameObject::kSlotOnHit) + "]b";
  struct Case {
    const char* what;
    int32_t actionB;
    int16_t bx;
    uint8_t reaction;  // the dealer box's starting reaction code
    int16_t kindB;
    int16_t gaugeB;
    std::string calls;
  };
  for (const Case& c : {
           Case{"boxes apart", 40, 40, 0, 0, 100, ""},
           Case{"guarding (40): the guard test only", 40, 6, 0, 0, 100, "b"},
           Case{"41 does not guard here: a full hit", 41, 6, 0, 0, 100, "bb" + on_hit + "b"},
           Case{"reaction 1 reaches the forced-reaction test", 0, 6, 1, 0, 100,
                "bbb" + on_hit + "b"},
           Case{"reaction 18 off the rule option skips it", 0, 6, 18, 0, 100, "bb" + on_hit + "b"},
           Case{"kind 88 has no gauge-C work", 0, 6, 1, 88, 100, "bb" + on_hit + "b"},
           Case{"a receiver already below zero is never in a combo", 0, 6, 0, 0, -1, "bb" + on_hit},
       }) {
    SCOPED_TRACE(c.what);
    Owners(0, c.kindB, 0, c.actionB);
    Act(b_).gaugeA = c.gaugeB;
    AddBox<HitBoxRecord>(1, a_, {0, 0, 0}, [&](HitBoxRecord& r) { r.hitReaction = c.reaction; });
    AddBox<HurtBoxRecord>(3, b_, {c.bx, 0, 0}, [](HurtBoxRecord&) {});
    BoxPassList1List3(g());
    EXPECT_EQ(Calls(), c.calls);
  }
}

// A grab box of a in list 5, b's box in list 3: the owner tests, then the grabber's action (asked
// again when above 95), then the candidate's, then its kind and the geometry, and after a grab one
// more query of the candidate for its hold time.
TEST_F(ActionQueryTest, TheGrabPassAsksInTheOrderOfItsRules) {
  struct Case {
    const char* what;
    uint8_t grabbable, sideB, reactionA;
    bool sameObject;
    int32_t actionA, actionB;
    int16_t kindB;
    int16_t bx;
    int16_t gaugeA;
    std::string calls;
  };
  for (const Case& c : {
           Case{"not grabbable", 0, 1, 0, false, 0, 0, 0, 3, 0, ""},
           Case{"no side", 1, 255, 0, false, 0, 0, 0, 3, 0, ""},
           Case{"same side", 1, 0, 0, false, 0, 0, 0, 3, 0, ""},
           Case{"its own box", 1, 1, 0, true, 0, 0, 0, 3, 0, ""},
           Case{"grabber reacting 5", 1, 1, 5, false, 0, 0, 0, 3, 0, ""},
           Case{"grabber in action 100", 1, 1, 0, false, 100, 0, 0, 3, 0, "aa"},
           Case{"grabber in action 160 may grab", 1, 1, 0, false, 160, 0, 0, 3, 0, "aabb"},
           Case{"candidate in action 100", 1, 1, 0, false, 0, 100, 0, 3, 0, "abb"},
           Case{"candidate of kind 85, asked first", 1, 1, 0, false, 0, 0, 85, 3, 0, "ab"},
           Case{"boxes apart, asked first", 1, 1, 0, false, 0, 0, 0, 40, 0, "ab"},
           Case{"a grab, then the hold time's query", 1, 1, 0, false, 0, 0, 0, 3, 0, "abb"},
           Case{"a grab of a candidate below zero", 1, 1, 0, false, 0, 0, 0, 3, -1, "ab"},
           Case{"a grab of kind 88 ends before the hold", 1, 1, 0, false, 0, 0, 88, 3, 0, "ab"},
       }) {
    SCOPED_TRACE(c.what);
    Owners(0, c.kindB, c.actionA, c.actionB);
    Act(b_).grabbable = c.grabbable;
    Act(b_).team = c.sideB;
    Act(a_).reactionCode = c.reactionA;
    Act(b_).gaugeA = c.gaugeA;
    AddBox<GrabBoxRecord>(5, a_, {0, 0, 0}, [](GrabBoxRecord&) {});
    AddBox<HurtBoxRecord>(3, c.sameObject ? a_ : b_, {c.bx, 0, 0}, [](auto&) {});
    // Its own box passes the side test only under the rule option, with a team of its own.
    SetRuleOption(c.sameObject);
    if (c.sameObject) Act(a_).grabbable = 1, Act(a_).teamB = 5;
    BoxPassList3List5(g());
    EXPECT_EQ(Calls(), c.calls);
  }
}

}  // namespace
}  // namespace qf::test
