/*
 * Follows effects from construction to the freeing of their memory, then checks the sprite
 * effects' updates and the small routines that pass a call on to the sprite. Effects are built on
 * junk with a table whose slots record their calls; a test gives a slot an answer or a real
 * routine where the outcome depends on it. The tests run the registry's passes or call a routine
 * directly, then read the object's fields and the order of the recorded calls.
 */
#include <cstdint>
#include <vector>

#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/sprites/sprite_object_b.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/effects/effect_object.h"

namespace qf::test {
namespace {

class EffectObjectTest : public EffectTest {
 protected:
  // The array is reached through a pointer in guest memory, and its heads lie 8 bytes apart.
  GuestAddr CategoryHead(uint32_t c) { return g().u32(kCategoryArrayAddress) + 8 * c; }
};

TEST_F(EffectObjectTest, FreshEffectIsRegisteredLastInCategoryZeroWithItsDefaults) {
  // An effect already in the list is needed to tell appending from prepending: the new node must
  // be both the head's last and this one's next.
  GuestAddr first = NewEffect();
  GuestAddr o = crt::OperatorNew(g(), sizeof(EffectObject));
  std::memset(g().host(o), 0xCD, sizeof(EffectObject));
  EXPECT_EQ(EffectObject::Construct(g(), o), o);
  const EffectObject& e = Effect(o);
  EXPECT_EQ(e.object.base.vtable, EffectObject::kVTable);
  EXPECT_EQ(e.fixedScale, 1);
  EXPECT_EQ(e.parameter, 0u);
  const EffectBody& b = EffectBody::Of(e.object.body);
  EXPECT_EQ(b.floorHeight(), 0u);
  EXPECT_EQ(b.shakeOffset, 0);
  EXPECT_EQ(b.drawOffsetB, 0);
  // Scales are 8.8 fixed point, so 256 is 1.0.
  EXPECT_EQ(b.scale, 256);
  EXPECT_EQ(b.scaleFactorY, 256);
  EXPECT_EQ(e.pad381[0], 0) << "what nothing writes reads 0 in a block that held junk";
  EXPECT_EQ(e.object.finished, 0);
  EXPECT_EQ(e.object.freezeExemption, 1);
  EXPECT_EQ(e.object.category, kCategoryFightersAndEffects);
  EXPECT_EQ(g().ref<OrderedListHead>(CategoryHead(0)).last,
            rex::AddrOf(o, &GameObject::categoryNode));
  EXPECT_EQ(Obj(first).categoryNode.next, rex::AddrOf(o, &GameObject::categoryNode));
}

TEST_F(EffectObjectTest, AnEffectMadeDuringTheUpdateWalkIsUpdatedInThatPass) {
  GuestAddr parent = NewEffect(), child = 0;
  // The child's own update comes through this answer as well; the test on parent and child keeps
  // the number of new effects at one.
  AnswerSlot(GameObject::kSlotUpdate, [&](GuestAddr o) {
    if (o == parent && !child) child = NewEffect();
    return 0u;
  });
  ObjectRegistry::UpdatePass(g());
  ASSERT_NE(child, 0u);
  std::vector<GuestAddr> updated;
  for (const ObjectCall& c : ObjectCallsOf(GameObject::kSlotUpdate)) updated.push_back(c.object);
  // The child is linked behind the parent while the parent's update is still running, so the walk
  // must not settle its end, or the next node, before that update returns.
  EXPECT_EQ(updated, (std::vector<GuestAddr>{parent, child}));
}

TEST_F(EffectObjectTest, FinishedInItsUpdateItIsReapedThatFrameAndFreed) {
  // The real deleting destructor has to be in the table, since a recording slot would free
  // nothing.
  GuestAddr o =
      NewEffect(sizeof(EffectObject),
                {{GameObject::kSlotDeletingDestructor, EffectObject::kDeletingDestructorAddress}});
  AnswerSlot(GameObject::kSlotUpdate, [this](GuestAddr x) {
    Obj(x).finished = 1;
    return 0u;
  });
  Frame();
  // The second step still runs in the frame in which the update finished the effect; reaping comes
  // after it.
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{GameObject::kSlotUpdate, GameObject::kSlotSecondStep}));
  EXPECT_EQ(heap().BlockSize(o), 0u);
  // An empty category list, and no calls in the next frame, show that the effect was unlinked as
  // well as freed.
  EXPECT_EQ(g().u32(CategoryHead(0)), 0u);
  object_calls_.clear();
  Frame();
  EXPECT_TRUE(object_calls_.empty());
}

// The destructors written out by hand: the sprite member each tears down
// ('A' the full sprite, 'B' the rotated one) and the resource nodes handed to the deferred
// releases, in order (the sprite's own palette and cell last).
struct Destructor {
  const char* name;
  GuestAddr address;
  // 0 means that no sprite is built.
  char sprite;
  std::vector<uint32_t> nodes;  // object offsets
};

TEST_F(EffectObjectTest, EachDestructorTearsItsSpriteDownThenTheBaseAndFreesOnlyWithBitZero) {
  const std::vector<Destructor> rows = {
      {"~EffectObject", EffectObject::kDeletingDestructorAddress, 0, {}},
      {"~SpriteEffectObject",
       SpriteEffectObject::kDeletingDestructorAddress,
       'A',
       {868, 856, 844, 712, 648, 412, 400}},
      {"~SpriteEffectObjectB",
       SpriteEffectObjectB::kDeletingDestructorAddress,
       'B',
       {664, 412, 400}},
  };
  for (const Destructor& d : rows) {
    // Flags of 2 show that a set bit other than bit 0 does not free the block.
    for (uint32_t flags : {0u, 1u, 2u}) {
      // The large size is used for all three classes because the node offsets reach 868.
      GuestAddr o = NewEffect(kSpriteEffectSize);
      if (d.sprite == 'A') SpriteObject::Construct(g(), o + 388);
      if (d.sprite == 'B') SpriteObjectB::Construct(g(), o + 388);
      // A node holds its own address as its resource, so a released word less o gives the node's
      // offset and the order can be compared directly. The device mark sends it to the deferred
      // list.
      for (uint32_t n : d.nodes) g().ref<ResourceNode>(o + n) = {o + n, 0, kResourceFromDevice, {}};
      auto& released = g().ref<GuestWordVector>(gfx::kDeferredReleaseList);
      // Empties the list but keeps its storage; otherwise the entries of earlier rounds would be
      // counted again.
      released.last = released.first.get();
      EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), d.address, o, flags), o) << d.name;
      std::vector<uint32_t> got;
      for (GuestAddr w = released.first; w < released.last; w += 4) got.push_back(g().u32(w) - o);
      EXPECT_EQ(got, d.nodes) << d.name;
      if (flags & 1) {
        EXPECT_EQ(heap().BlockSize(o), 0u) << d.name;
        // The block is gone, so the object's nodes may no longer be read.
        continue;
      }
      EXPECT_NE(heap().BlockSize(o), 0u) << d.name << ": flags " << flags << " keep the memory";
      // The destructor leaves both registry lists even when the memory is kept.
      EXPECT_EQ(Obj(o).categoryNode.list, 0u) << d.name;
      EXPECT_EQ(Obj(o).allObjectsNode.list, 0u) << d.name;
    }
  }
}

class SpriteEffectTest : public EffectTest {
 protected:
  SpriteEffectTest() {
    // The sync slot gets the real routine; a recording slot would leave the sprite's frame
    // untouched.
    o_ = NewSpriteEffect(
        {{EffectObject::kSlotFrameSync, SpriteEffectObject::SyncSpriteFrameAddress}});
    // The three animations have 4, 3 and 0 frames, the last one for the empty case.
    GiveSpriteAnimations(o_ + 388, {4, 3, 0});
    Sprite(o_).base.timer = 5;
    Sprite(o_).base.restart = 0;
    Body(o_).scale = 300;
    Body(o_).scaleFactorY = -256;
    // The member is read when the slot is called, so a test can change the display's frame between
    // calls.
    AnswerSlot(DisplayObject::kSlotGetFrame,
               [this](GuestAddr) { return uint32_t(display_frame_); });
  }
  void Finishing() {
    AnswerSlot(EffectObject::kSlotStep, [this](GuestAddr x) {
      Obj(x).finished = 1;
      return 0u;
    });
  }
  GuestAddr o_;
  int32_t display_frame_ = 2;
};

// This update does not look at the finished flag after the step: the timer still goes from 5 to 4
// and the scales are written. The y scale is 300 * -256 / 256 = -300.
TEST_F(SpriteEffectTest, UpdateStepsTheSpriteEvenAfterItsStepFinishedIt) {
  Finishing();
  Sprite(o_).base.entered = 1;
  SpriteEffectObject::Update(g(), o_);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{EffectObject::kSlotStep});
  EXPECT_EQ(Sprite(o_).base.timer, 4) << "the sprite ran on its own timer";
  EXPECT_EQ(Sprite(o_).base.entered, 0);
  EXPECT_EQ(Body(o_).scaleX, 300);
  EXPECT_EQ(Body(o_).scaleY, -300);
}

TEST_F(SpriteEffectTest, UpdateFrameSyncedStopsWhenFinishedElseSyncsAndHoldsTheFrame) {
  Finishing();
  Sprite(o_).base.entered = 1;
  // The update returns straight after the step here: timer and entered keep the values they were
  // given, and the x scale is not yet the body's 300.
  SpriteEffectObject::UpdateFrameSynced(g(), o_);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{EffectObject::kSlotStep});
  EXPECT_EQ(Sprite(o_).base.timer, 5);
  EXPECT_EQ(Sprite(o_).base.entered, 1);
  EXPECT_EQ(Body(o_).scaleX, 256) << "no scales in the finishing frame";

  AnswerSlot(EffectObject::kSlotStep, [](GuestAddr) { return 0u; });
  Obj(o_).finished = 0;
  // The product is -300, and -300 / 256 is about -1.17. Division gives -1, whereas an arithmetic
  // shift by 8 would give -2, so the two are not interchangeable.
  Body(o_).scaleFactorY = -1;
  object_calls_.clear();
  SpriteEffectObject::UpdateFrameSynced(g(), o_);
  EXPECT_EQ(ObjectCallsOf(EffectObject::kSlotStep).size(), 1u);
  EXPECT_EQ(ObjectCallsOf(DisplayObject::kSlotGetFrame).size(), 1u) << "slot 18 synced";
  EXPECT_EQ(Sprite(o_).base.frame, 2);
  EXPECT_EQ(Sprite(o_).base.entered, 1) << "a set frame reads as entered";
  EXPECT_EQ(Body(o_).scaleX, 300);
  EXPECT_EQ(Body(o_).scaleY, -1) << "-300 / 256 rounded toward zero";
}

TEST_F(SpriteEffectTest, TheSyncClampsTheDisplayFrameToTheSpritesAnimation) {
  GuestAddr b = NewEffect(kSpriteEffectSize);
  SpriteObjectB::Construct(g(), b + 388);
  GiveSpriteAnimations(b + 388, {4, 3, 0});
  // The sync asks the display for its frame through this table, so the rest of b's display can
  // stay junk.
  g().set_u32(b + kDisplay, display_table_);
  struct Case {
    int32_t animation, display, expected;
  };
  // Past the end: the last frame; a negative display frame: the first (it is taken as 0); an
  // empty animation: SetFrame is given -1 and leaves the sprite as it was (frame 9 here).
  for (const Case& c : {Case{0, 1, 1}, Case{0, 3, 3}, Case{0, 4, 3}, Case{1, 7, 2}, Case{0, -2, 0},
                        Case{2, 1, 9}}) {
    for (GuestAddr o : {o_, b}) {
      auto& s = g().ref<SpriteObject>(o + 388);
      s.animation = c.animation;
      // No animation here has a frame 9, so a 9 afterwards means that nothing was set.
      s.frame = 9;
      display_frame_ = c.display;
      if (o == o_) {
        SpriteEffectObject::SyncSpriteFrame(g(), o);
      } else {
        SpriteEffectObjectB::SyncSpriteFrame(g(), o);
      }
      EXPECT_EQ(s.frame, c.expected) << c.animation << " " << c.display << (o == b ? " B" : "");
    }
  }
}

TEST_F(SpriteEffectTest, TheSpriteOperationsReachTheSpriteWithTheCallersArguments) {
  // Called by guest address, so that the passing of the object and the argument is tested along
  // with the routine.
  rex::CallGuest<void>(g(), SpriteEffectObject::PlayAnimationAddress, o_, 1);
  EXPECT_EQ(Sprite(o_).base.animation, 1);
  rex::CallGuest<void>(g(), SpriteEffectObject::SetFrameAddress, o_, 2);
  EXPECT_EQ(Sprite(o_).base.frame, 2);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), SpriteEffectObject::IsFrameReachedAddress, o_, 2), 1u);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), SpriteEffectObject::IsFrameReachedAddress, o_, 1), 0u);
  Sprite(o_).base.hold = 1;
  rex::CallGuest<void>(g(), SpriteEffectObject::ResumeAnimationAddress, o_);
  EXPECT_EQ(Sprite(o_).base.hold, 0);
  // Animation 1 is already the current one; moving the frame off 0 makes the restart visible.
  Sprite(o_).base.frame = 3;
  rex::CallGuest<void>(g(), SpriteEffectObject::RestartAnimationAddress, o_, 1);
  EXPECT_EQ(Sprite(o_).base.frame, 0) << "restarted although current";

  struct Setter {
    GuestAddr address;
    int32_t frame;
  };
  // Frame 5 lies past the end of the three frames and ends on the last, 2; frames 1 and 0 are
  // taken as they are.
  for (const Setter& s : {Setter{SpriteEffectObject::SetFrame5Address, 2},
                          Setter{SpriteEffectObject::SetFrame1Address, 1},
                          Setter{SpriteEffectObject::SetFrame0Address, 0}}) {
    rex::CallGuest<void>(g(), s.address, o_);
    EXPECT_EQ(Sprite(o_).base.frame, s.frame) << "animation 1 has three frames";
  }

  // The accessors answer the byte zero-extended.
  Sprite(o_).base.finished = 0x80;
  // With the high bit set, a sign-extending load would answer 0xFFFFFF81, and an answer reduced to
  // 0 or 1 would fail too.
  Sprite(o_).base.hold = 0x81;
  Sprite(o_).base.entered = 0x82;
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), SpriteEffectObject::IsAnimationFinishedAddress, o_),
            0x80u);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), SpriteEffectObject::IsAnimationHeldAddress, o_), 0x81u);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), SpriteEffectObject::IsFrameAdvancedAddress, o_), 0x82u);
  rex::CallGuest<void>(g(), SpriteEffectObject::SetPlayOnceAddress, o_);
  EXPECT_EQ(Sprite(o_).base.loop, 0);
  // The whole byte is compared with 0: 0x80 counts as mirrored although its low bit is clear.
  for (uint8_t facing : {0, 1, 0x80}) {
    Body(o_).facing = facing;
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), EffectObject::IsUnmirroredAddress, o_),
              facing == 0 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace qf::test
