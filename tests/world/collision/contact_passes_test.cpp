/*
 * Puts boxes into numbered lists, runs a pass over them and checks what it wrote into the owners'
 * records and which effects it made. Two passes are covered in detail: boxes of list 2 meeting
 * each other, and a dealer's box in list 1 meeting a guarding owner's box in list 2. Hit masks
 * link the steps of a test: a pass spends the bit of the owner it met, so a loop that reuses its
 * owners has to refill the mask and clear the lists before the next run.
 */
#include <gtest/gtest.h>

#include "tests/world/collision/collision_fixture.h"
#include "world/collision/box_passes.h"
#include "world/collision/hit_rules.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"

namespace qf::test {
namespace {

// Contacts are counted by the effects in MadeNow(), so the creators are watched before any pass
// runs. a_ has side 0 and hit slot 1, b_ side 1 and hit slot 2: a meeting clears bit 2 in a's mask
// and bit 1 in b's.
class ContactPassTest : public CollisionTest {
 protected:
  ContactPassTest() {
    for (GuestAddr c : {SpawnEffectB28Variant3AtPointAddress, SpawnEffectB28Variant0AtPointAddress,
                        SpawnEffectB28Variant6AtPointAddress, CreateEffectImpactSetAddress}) {
      WatchPointCreator(c);
    }
    a_ = NewOwner(0, 1);
    b_ = NewOwner(1, 2);
  }
  GuestAddr Partner(GuestAddr f) {
    return HandleGet(g(), OwnerHandle(f, ActorRecord::kContactPartner));
  }
  GuestAddr a_, b_;
};

TEST_F(ContactPassTest, OverlappingBoxesOfTwoSidesMakeContactOncePerPass) {
  AddHitBox(2, a_, {0, 0, 0}, 0, 3);
  AddHitBox(2, b_, {9, 0, 0}, 0, 4);
  // This box overlaps b's as well, but whichever of a's boxes meets b first spends the bits, so
  // the count below stays at one.
  AddHitBox(2, a_, {1, 0, 0});    // a second box of the same owner
  Body(a_).familyWord = 1 << 16;  // a is off the ground, b on it
  BoxPassContacts(g());

  ASSERT_EQ(MadeNow().size(), 1u);
  EXPECT_EQ(MadeNow()[0].creator,
            SpawnEffectB28Variant3AtPointAddress);  // classes 0 and 0: code 16
  // Centres 0 and 9 meet at 4.5, which in 16.16 fixed point is 4.5 x 65536 = 9 x 32768.
  EXPECT_EQ(MadeNow()[0].x, 9 * 32768);             // the midpoint keeps its half unit
  EXPECT_EQ(Partner(a_), b_);
  EXPECT_EQ(Partner(b_), a_);
  EXPECT_EQ(Act(a_).actionFlags, 1);
  EXPECT_EQ(Act(a_).hitMask, ~(1u << 2));
  EXPECT_EQ(Act(b_).hitMask, ~(1u << 1));
  EXPECT_EQ(Act(a_).freezeTimer, 7);  // both had hit nothing: the sum of the pauses
  EXPECT_EQ(Act(b_).eventCleared, 7);
  EXPECT_EQ(Act(a_).reaction, 24);
  EXPECT_EQ(Act(b_).reaction, 6);
}

// A list that received nothing feeds no pass: a lone box finds no partner either.
TEST_F(ContactPassTest, EmptyListsFeedNoPass) {
  BoxPassContacts(g());
  BoxPassList1List2(g());
  BoxPassList1List3(g());
  BoxPassList4(g());
  BoxPassList3List5(g());
  // Lists 1, 4 and 5 now hold one box each while 2 and 3 stay empty, so each two-list pass still
  // lacks a side and the list 4 pass has a single box.
  AddHitBox(1, a_, {0, 0, 0});
  AddBox<BoxRecord>(4, b_, {0, 0, 0}, [](auto&) {});
  AddBox<GrabBoxRecord>(5, b_, {0, 0, 0}, [](auto&) {});
  BoxPassList1List2(g());
  BoxPassList1List3(g());
  BoxPassList4(g());
  BoxPassList3List5(g());
  EXPECT_TRUE(slot_calls_.empty());
  EXPECT_TRUE(MadeNow().empty());
  EXPECT_EQ(Act(a_).hitMask, ~0u);
  EXPECT_EQ(Act(b_).actionFlags, 0);
}

TEST_F(ContactPassTest, PairsThatMayNotTouchMakeNoContact) {
  struct Case {
    const char* what;
    uint8_t sideB;
    int16_t bx;
    int32_t actionB;
    uint32_t maskA;
    size_t contacts;
  };
  // Default boxes with centres 10 apart share only an edge, which is no contact; at 9 they
  // overlap. The other refused rows keep 9 so that the side, the action or the mask is the one
  // reason for the refusal.
  for (const Case& c : {
           Case{"touching", 1, 10, 0, ~0u, 0},
           Case{"same side", 0, 9, 0, ~0u, 0},
           Case{"b guarding", 1, 9, 43, ~0u, 0},
           Case{"a's bit for b spent", 1, 9, 0, ~(1u << 2), 0},
           Case{"side 255 outside still meets", 255, 9, 0, ~0u, 1},
       }) {
    ClearMade();
    ClearAllBoxLists(g());
    // Fresh owners for each row keep spent mask bits and actions from leaking into the next one;
    // the slots 1 and 2 are reused.
    GuestAddr a = NewOwner(0, 1), b = NewOwner(c.sideB, 2);
    Act(a).hitMask = c.maskA;
    SetAction(b, c.actionB);
    AddHitBox(2, a, {0, 0, 0});
    AddHitBox(2, b, {c.bx, 0, 0});
    BoxPassContacts(g());
    EXPECT_EQ(MadeNow().size(), c.contacts) << c.what;
  }
}

// A hit slot past 31 has no bit in any mask (the guest's shift gives 0): nobody admits it.
TEST_F(ContactPassTest, AHitSlotPast31IsAdmittedByNobody) {
  // b's mask still has the bit for a's slot 1, so the refusal by a alone is enough to stop the
  // contact for both.
  Act(b_).slotCopy = 40;
  AddHitBox(2, a_, {0, 0, 0});
  AddHitBox(2, b_, {9, 0, 0});
  BoxPassContacts(g());
  EXPECT_TRUE(MadeNow().empty());
  EXPECT_EQ(Act(a_).hitMask, ~0u);
  EXPECT_EQ(Act(b_).hitMask, ~0u);
}

TEST_F(ContactPassTest, AnOwnerThatHitBeforeTakesThePartnersPause) {
  // A mask that is not all ones marks an owner that has already hit. The box pauses 3 and 4 are
  // then not summed to 7: a copies the 5 that b still has to wait, and b's own timer is left as it
  // was.
  Act(b_).hitMask = ~(1u << 9);  // has hit someone, still admits a
  Act(b_).freezeTimer = 5;
  AddHitBox(2, a_, {0, 0, 0}, 0, 3);
  AddHitBox(2, b_, {9, 0, 0}, 0, 4);
  BoxPassContacts(g());
  EXPECT_EQ(Act(a_).freezeTimer, 5);
  EXPECT_EQ(Act(a_).eventCleared, 5);
  EXPECT_EQ(Act(b_).freezeTimer, 5);
  EXPECT_EQ(Act(b_).eventCleared, 0);
}

// The owner that received the smaller strength is the effect's first owner, with its partner's
// box; on a tie the inner owner b. Each is pushed away from the other by its strength / 3.
TEST_F(ContactPassTest, TheWeakerSideLeadsTheEffectAndBothArePushedApart) {
  struct Case {
    uint8_t strengthA, strengthB;
    uint32_t facing;
    int32_t extent;
  };
  // a's box has power 2 (extent 160), b's power 6 (extent 224); a faces 0, b faces 1.
  for (const Case& c : {Case{9, 9, 1, 224}, Case{6, 9, 1, 224}, Case{9, 6, 0, 160}}) {
    ClearMade();
    ClearAllBoxLists(g());
    GuestAddr a = NewOwner(0, 1), b = NewOwner(1, 2);
    Body(b).facing = 1;
    Body(b).position[0] = 9 << 16;
    AddBox<HitBoxRecord>(2, a, {0, 0, 0}, [&](HitBoxRecord& r) {
      r.power = 2;
      r.strength = c.strengthA;
    });
    AddBox<HitBoxRecord>(2, b, {9, 0, 0}, [&](HitBoxRecord& r) {
      r.power = 6;
      r.strength = c.strengthB;
    });
    BoxPassContacts(g());
    ASSERT_EQ(MadeNow().size(), 1u);
    EXPECT_EQ(MadeNow()[0].facing, c.facing) << int(c.strengthA) << " " << int(c.strengthB);
    EXPECT_EQ(MadeNow()[0].extent, c.extent);
    // Each owner stores the strength of the other's box. With 6 against 9, a receives 9: amplitude
    // (9 >> 3) + 2 = 3 and a push of -3 units, while b receives 6 and is pushed +2, away from a
    // because b stands at x 9.
    EXPECT_EQ(Act(a).hitStrength, c.strengthB);
    EXPECT_EQ(Act(a).shakeAmplitude, (c.strengthB >> 3) + 2);
    EXPECT_EQ(Act(a).pushVelocityX, -((c.strengthB / 3) << 16));
    EXPECT_EQ(Act(b).pushVelocityX, (c.strengthA / 3) << 16);
  }
}

TEST_F(ContactPassTest, ContactsStartTheLinkedObjectsTimers) {
  // Despite its name the call points the handle at its last argument. Here a becomes its own
  // linked object, so the started timers can be read from a's own record.
  HandleRelease(g(), OwnerHandle(a_, ActorRecord::kLinkedObject), a_);
  AddBox<HitBoxRecord>(2, a_, {0, 0, 0}, [](HitBoxRecord& r) {
    r.heavyHit = 1;
    r.timerFlags[1] = 1;
  });
  AddHitBox(2, b_, {9, 0, 0});  // b has no link: nothing to start
  BoxPassContacts(g());
  const auto& t = Act(a_).actionWindows;
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1], 16);
  EXPECT_EQ(t[4], 0);  // a's box hits heavily: no fifth timer
}

// An owner's action query may append to the list the pass walks: the list grows (its storage
// moves) and the pass goes on over the new storage, to the new box as well.
TEST_F(ContactPassTest, ABoxAppendedByAnActionQueryIsVisitedAfterTheListMoves) {
  const GuestAddr c = NewOwner(1, 3);
  AddHitBox(2, a_, {0, 0, 0});
  AddHitBox(2, b_, {40, 0, 0});  // apart from a's
  // kBoxLists counts from 0, so index 1 is list 2. The address is kept to prove later that the
  // storage moved.
  const GuestAddr before = g().ref<GuestVector>(kBoxLists[1]).first;
  bool appended = false;
  AnswerWith(GameObject::kSlotCurrentAction, [&](GuestAddr) {
    // Without the flag every action query would append another box. The answer 0 is an action that
    // does not guard, so contacts stay possible.
    if (!appended) {
      appended = true;
      AddHitBox(2, c, {9, 0, 0});  // meets a's
    }
    return 0u;
  });
  BoxPassContacts(g());
  ASSERT_TRUE(appended);
  // If the append had fitted into the old storage, the test would pass without having exercised
  // the move.
  EXPECT_NE(g().ref<GuestVector>(kBoxLists[1]).first, before);
  EXPECT_EQ(BoxListCount(g(), 2), 3u);
  EXPECT_EQ(Partner(a_), c);
  EXPECT_EQ(Partner(c), a_);
  EXPECT_EQ(Partner(b_), 0u);
}

// b guards with action 41 and a deals from list 1. Run() neither clears the lists nor refills a's
// mask, so a test that calls it repeatedly has to do both itself.
class GuardPassTest : public ContactPassTest {
 protected:
  GuardPassTest() { SetAction(b_, 41); }
  void Run() {
    AddBox<HitBoxRecord>(1, a_, {0, 0, 0}, [](HitBoxRecord& r) {
      r.power = 3;
      r.pause = 6;
      r.strength = 8;
    });
    AddBox<HitBoxRecord>(2, b_, {6, 0, 0}, [](HitBoxRecord& r) { r.box.extentX = 2; });
    BoxPassList1List2(g());
  }
};

TEST_F(GuardPassTest, AGuardingOwnerTakesTheGuardReactionAndTheEffectOnItsBox) {
  Body(b_).position[0] = 9 << 16;
  Run();
  EXPECT_EQ(Partner(b_), a_);
  EXPECT_EQ(Partner(a_), 0u);
  // A guarded hit leaves 2 here, where a contact leaves 1.
  EXPECT_EQ(Act(a_).actionFlags, 2);
  EXPECT_EQ(Act(a_).freezeTimer, 6);
  EXPECT_EQ(Act(b_).freezeTimer, 6);
  EXPECT_EQ(Act(b_).eventCleared, 0);
  // Only the dealer spends a bit; in a contact both owners do.
  EXPECT_EQ(Act(a_).hitMask, ~(1u << 2));
  EXPECT_EQ(Act(b_).hitMask, ~0u);
  EXPECT_EQ(Body(b_).facing, 1);
  EXPECT_EQ(Act(b_).reactionCode, 65);
  EXPECT_EQ(Act(b_).repelWindow, 16);
  EXPECT_EQ(Body(b_).drawLayer, -16);
  ASSERT_EQ(MadeNow().size(), 1u);
  EXPECT_EQ(MadeNow()[0].creator, CreateEffectImpactSetAddress);
  // The narrowed guard box spans 4 to 8, so the midpoint of the centres 0 and 6 lies outside it
  // and moves to the near edge.
  EXPECT_EQ(MadeNow()[0].x, 4 << 16);  // the midpoint 3 pulled onto the guard box (6 - 2)
}

TEST_F(GuardPassTest, GuardReactionsFollowTheGuardAction) {
  struct Case {
    int32_t action;
    uint8_t reaction;
  };
  for (const Case& c : {Case{40, 65}, Case{43, 64}, Case{44, 66}, Case{110, 66}, Case{60, 67},
                        Case{117, 67}, Case{46, 0}}) {
    ClearAllBoxLists(g());
    // The previous round spent a's bit for b, and without the refill the next hit would be
    // refused. The reaction code is zeroed too, so that the 0 expected for action 46 cannot be a
    // leftover.
    Act(a_).hitMask = ~0u;
    Act(b_).reactionCode = 0;
    SetAction(b_, c.action);
    Run();
    EXPECT_EQ(Act(b_).reactionCode, c.reaction) << c.action;
  }
}

TEST_F(GuardPassTest, AGuardLeftDuringTheHitStillTakesTheHitButNoReactionOrEffect) {
  int calls = 0;
  // The first query sees a guard and lets the hit in; later ones see action 50, so the guard is
  // gone by the time the reaction and the effect are chosen.
  AnswerWith(GameObject::kSlotCurrentAction, [&](GuestAddr) { return calls++ == 0 ? 41u : 50u; });
  Act(b_).areaFlags = 2;
  Act(b_).gaugeA = 50;
  State().profile.flags = kProfileChipOption;
  Run();
  EXPECT_EQ(Act(b_).gaugeA, 50);  // power 3: 4 / 6 = 0
  EXPECT_EQ(Act(b_).freezeTimer, 6);
  // Strength 8 pushes the dealer by 4 units, more than the third (8 / 3 = 2) a contact would give.
  EXPECT_EQ(Act(a_).pushVelocityX, 4 << 16);
  EXPECT_EQ(Act(b_).reactionCode, 0);
  EXPECT_EQ(Act(b_).repelWindow, 0);
  EXPECT_TRUE(MadeNow().empty());
}

TEST_F(GuardPassTest, WhoMayHitAGuard) {
  struct Case {
    const char* what;
    bool rule;
    uint8_t sideB, teamB;
    bool sameObject;
    uint32_t maskA;
    int32_t actionB;
    bool hits;
  };
  // Without the rule the dealer's side 0 is compared with b's side; with it, with b's team. The
  // pair side 0, team 1 is therefore refused in the third row and hit in the fourth.
  for (const Case& c : {
           Case{"not guarding", false, 1, 1, false, ~0u, 0, false},
           Case{"spent bit", false, 1, 1, false, ~(1u << 2), 41, false},
           Case{"same side", false, 0, 1, false, ~0u, 41, false},
           Case{"ruled: same side, other team", true, 0, 1, false, ~0u, 41, true},
           Case{"ruled: team is the dealer's side", true, 1, 0, false, ~0u, 41, false},
           Case{"ruled: itself", true, 1, 1, true, ~0u, 41, false},
       }) {
    ClearMade();
    ClearAllBoxLists(g());
    SetRuleOption(c.rule);
    GuestAddr a = NewOwner(0, 1);
    GuestAddr b = c.sameObject ? a : NewOwner(c.sideB, 2);
    if (!c.sameObject) Act(b).teamB = c.teamB;
    Act(a).hitMask = c.maskA;
    SetAction(b, c.actionB);
    AddHitBox(1, a, {0, 0, 0});
    AddHitBox(2, b, {9, 0, 0});
    BoxPassList1List2(g());
    EXPECT_EQ(MadeNow().size(), c.hits ? 1u : 0u) << c.what;
  }
}

TEST_F(GuardPassTest, ADealerOfKindCode85LeavesNoPartner) {
  GuestAddr special = NewOwner(0, 3, 85);
  AddHitBox(1, special, {0, 0, 0});
  AddHitBox(2, b_, {9, 0, 0});
  // The handle is filled beforehand so that the 0 below shows the pass emptied it.
  HandleRelease(g(), OwnerHandle(b_, ActorRecord::kContactPartner), a_);
  BoxPassList1List2(g());
  EXPECT_EQ(Partner(b_), 0u);
  EXPECT_EQ(Act(b_).reactionCode, 65);
}

}  // namespace
}  // namespace qf::test
