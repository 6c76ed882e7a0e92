/*
 * Exercises two passes over the box lists: list 4, where overlapping owners push each other apart,
 * and lists 3 and 5, where a grab box meeting a hurt box places and turns the target. Tests create
 * owners, add boxes for them, run the pass and read positions, flags and reaction codes from the
 * owners. Boxes stay listed until cleared, so loops and repeated runs clear the lists first.
 * Positions are 16.16 fixed point, while box coordinates are whole units.
 */
#include <gtest/gtest.h>

#include "tests/world/collision/collision_fixture.h"
#include "world/collision/box_passes.h"

namespace qf::test {
namespace {

class PushPassTest : public CollisionTest {
 protected:
  // Only x varies, so it alone decides the overlap. Centres at 10 and 14 overlap by 6, and equal
  // centres by 10.
  void AddPush(GuestAddr owner, int16_t x) {
    AddBox<BoxRecord>(4, owner, {x, 0, 0}, [](auto&) {});
  }
  int32_t X(GuestAddr f) { return Body(f).position[0]; }
};

TEST_F(PushPassTest, OverlappingOwnersOfTwoSidesMoveApartByHalfTheOverlapEach) {
  GuestAddr a = NewOwner(0, 1), b = NewOwner(1, 2);
  AddPush(a, 10);
  AddPush(b, 14);  // x overlap 6
  BoxPassList4(g());
  EXPECT_EQ(X(a), -3 * 65536);
  EXPECT_EQ(X(b), 3 * 65536);
  // Both owners get 0x08; the one moved toward lower x also gets 0x20 and the one moved toward
  // higher x gets 0x10.
  EXPECT_EQ(Act(a).actionFlags, 0x08 | 0x20);
  EXPECT_EQ(Act(b).actionFlags, 0x08 | 0x10);
  auto pushed = CallsOf(GameObject::kSlotOnPushed);
  ASSERT_EQ(pushed.size(), 2u);
  EXPECT_EQ(pushed[0].fighter, a);
  EXPECT_EQ(pushed[1].fighter, b);
  EXPECT_EQ(pushed[0].r4, 0u);
}

TEST_F(PushPassTest, EqualCentresRaiseTheLaterBoxAndPartTheOwners) {
  GuestAddr a = NewOwner(0, 1), b = NewOwner(1, 2);
  AddPush(a, 10);
  AddPush(b, 10);
  BoxPassList4(g());
  EXPECT_EQ(g().ref<BoxRecord>(BoxListRecord(g(), 4, 1)).x, 11);
  EXPECT_EQ(X(a), -5 * 65536);       // overlap 10 measured before the raise
  // The pair is visited once from each side. After the raise the centres are 11 and 10, so the
  // second visit finds 9, and its half, 4.5, keeps the fraction.
  EXPECT_EQ(X(b), (9 * 65536) / 2);  // the reverse visit measures 9
}

TEST_F(PushPassTest, OnlyOwnersOfTwoRealSidesPushAndAPausedOwnerStays) {
  struct Case {
    const char* what;
    uint8_t sideA, sideB;
    int16_t pauseA;
    bool aMoves, bMoves;
  };
  for (const Case& c :
       {Case{"same side", 0, 0, 0, false, false}, Case{"no side", 255, 1, 0, false, false},
        Case{"a paused", 0, 1, 1, false, true}}) {
    // Without this the boxes of earlier rows would take part in the pass as well.
    ClearAllBoxLists(g());
    GuestAddr a = NewOwner(c.sideA, 1), b = NewOwner(c.sideB, 2);
    // A nonzero freeze timer holds its owner in place, but the other owner still takes its own
    // half.
    Act(a).freezeTimer = c.pauseA;
    AddPush(a, 10);
    AddPush(b, 14);
    BoxPassList4(g());
    EXPECT_EQ(X(a) != 0, c.aMoves) << c.what;
    EXPECT_EQ(X(b) != 0, c.bMoves) << c.what;
  }
}

TEST_F(PushPassTest, APushByKindCode88IsMarked) {
  GuestAddr a = NewOwner(0, 1), wall = NewOwner(1, 2, 88);
  AddPush(a, 10);
  AddPush(wall, 14);
  BoxPassList4(g());
  // The 0x80 mark goes to the owner that was pushed by kind 88, not to the kind 88 owner itself.
  EXPECT_EQ(Act(a).actionFlags, 0x08 | 0x20 | 0x80);
  EXPECT_EQ(Act(wall).actionFlags, 0x08 | 0x10);
}

class GrabPassTest : public CollisionTest {
 protected:
  GrabPassTest() {
    grabber_ = NewOwner(0, 1);
    target_ = NewOwner(1, 2);
    Act(target_).grabbable = 1;
    // A nonzero start shows that the target's new place is measured from the grabber and not from
    // the origin.
    Body(grabber_).position[0] = 100 << 16;
    Body(grabber_).position[1] = 50 << 16;
  }
  // Each call adds another pair of boxes, so a test that runs it twice must clear the lists in
  // between.
  void Run() {
    AddBox<GrabBoxRecord>(5, grabber_, {0, 0, 0}, [](GrabBoxRecord& r) {
      r.grabberReaction = 70;
      r.grabbedReaction = 71;
      r.holdOffset[0] = 20;
      r.holdOffset[1] = -4;
    });
    AddBox<HurtBoxRecord>(3, target_, {3, 0, 0}, [](auto&) {});
    BoxPassList3List5(g());
  }
  GuestAddr grabber_, target_;
};

TEST_F(GrabPassTest, TheGrabbedOwnerFacesTheGrabberAtItsHoldOffset) {
  struct Case {
    uint8_t facing;
    int32_t x;
  };
  // Facing mirrors only the x offset: 100 + 20 = 120 or 100 - 20 = 80, while y is 50 - 4 = 46 both
  // ways.
  for (const Case& c : {Case{0, 120}, Case{1, 80}}) {
    ClearAllBoxLists(g());
    // The rows share one grabber, so the bit and reaction left by the first grab are undone here.
    Act(grabber_).hitMask = ~0u;
    Act(grabber_).reactionCode = 0;
    Body(grabber_).facing = c.facing;
    Run();
    EXPECT_EQ(Act(grabber_).hitMask, ~(1u << 2));
    EXPECT_EQ(Act(grabber_).reactionCode, 70);
    EXPECT_EQ(Act(target_).reactionCode, 71);
    EXPECT_EQ(Body(target_).facing, 1 - c.facing);
    EXPECT_EQ(Body(target_).position[0], c.x << 16);
    EXPECT_EQ(Body(target_).position[1], 46 << 16);
    EXPECT_EQ(Act(target_).releaseWindow, 12);
  }
}

TEST_F(GrabPassTest, AnOwnerBelowZeroOrInAReactionKeepsNoHoldTime) {
  // The leftover 5 shows that the pass writes 0 rather than just skipping the usual 12.
  Act(target_).releaseWindow = 5;
  Act(target_).gaugeC = -1;
  Run();
  EXPECT_EQ(Act(target_).reactionCode, 71);
  EXPECT_EQ(Act(target_).releaseWindow, 0);
}

// The tests in their order: each case fails one and grabs nothing.
TEST_F(GrabPassTest, WhatCannotBeGrabbed) {
  struct Case {
    const char* what;
    bool rule;
    uint8_t grabbable, sideT, teamT;
    uint8_t grabberReaction;
    int32_t actionG, actionT;
    int16_t kindT;
    int16_t tx;
    bool grabs;
  };
  // The rows that do grab sit beside refused ones to mark the edges: reaction 40 passes where 5
  // fails, and actions 95 and 160 pass where 100 fails. Under the rule option the target's team is
  // compared with the grabber's side, and its own side no longer blocks the grab.
  for (const Case& c : {
           Case{"not grabbable", false, 0, 1, 1, 0, 0, 0, 0, 3, false},
           Case{"no side", false, 1, 255, 1, 0, 0, 0, 0, 3, false},
           Case{"same side", false, 1, 0, 1, 0, 0, 0, 0, 3, false},
           Case{"ruled: team is the grabber's side", true, 1, 1, 0, 0, 0, 0, 0, 3, false},
           Case{"ruled: same side, other team", true, 1, 0, 1, 0, 0, 0, 0, 3, true},
           Case{"grabber reacting 5", false, 1, 1, 1, 5, 0, 0, 0, 3, false},
           Case{"grabber reacting 40", false, 1, 1, 1, 40, 0, 0, 0, 3, true},
           Case{"grabber in action 100", false, 1, 1, 1, 0, 100, 0, 0, 3, false},
           Case{"grabber in action 95", false, 1, 1, 1, 0, 95, 0, 0, 3, true},
           Case{"grabber in action 160", false, 1, 1, 1, 0, 160, 0, 0, 3, true},
           Case{"target in action 159", false, 1, 1, 1, 0, 0, 159, 0, 3, false},
           Case{"kind code 85", false, 1, 1, 1, 0, 0, 0, 85, 3, false},
           Case{"apart", false, 1, 1, 1, 0, 0, 0, 0, 10, false},
       }) {
    ClearAllBoxLists(g());
    SetRuleOption(c.rule);
    GuestAddr gr = NewOwner(0, 1), t = NewOwner(c.sideT, 2, c.kindT);
    // Set after creation so that team and side can differ, which the ruled rows depend on.
    Act(t).teamB = c.teamT;
    Act(t).grabbable = c.grabbable;
    Act(gr).reactionCode = c.grabberReaction;
    SetAction(gr, c.actionG);
    SetAction(t, c.actionT);
    AddBox<GrabBoxRecord>(5, gr, {0, 0, 0}, [](GrabBoxRecord& r) { r.grabberReaction = 70; });
    AddBox<HurtBoxRecord>(3, t, {c.tx, 0, 0}, [](auto&) {});
    BoxPassList3List5(g());
    EXPECT_EQ(Act(gr).reactionCode == 70, c.grabs) << c.what;
  }
}

TEST_F(GrabPassTest, KindCode88OnlyTogglesTheGrabbersBitAndReaction) {
  GuestAddr fixture = NewOwner(1, 2, 88);
  // Run reads target_, so the swap puts the hurt box on the kind 88 owner.
  target_ = fixture;
  Act(fixture).grabbable = 1;
  Run();
  ClearAllBoxLists(g());
  Run();  // a second grab toggles the bit back
  // Two toggles restore the full mask; clearing the bit each time would have left it off.
  EXPECT_EQ(Act(grabber_).hitMask, ~0u);
  EXPECT_EQ(Act(grabber_).reactionCode, 70);
  EXPECT_EQ(Act(fixture).reactionCode, 0);
  EXPECT_EQ(Body(fixture).position[0], 0);
}

}  // namespace
}  // namespace qf::test
