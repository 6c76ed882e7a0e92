/*
 * Checks the life of an attack object: its defaults and place in the category list, the fighter it
 * inherits from, its last frame and its destructors. The fixture replaces the base class table
 * with recorders, and a test gives a slot real behaviour through AnswerSlot where it needs some.
 * The destructor test runs from a table of its own: it builds the listed members inside a block,
 * marks their resource nodes, calls the destructor by guest address and compares the deferred
 * releases with the expected order.
 */
#include <vector>

#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/graphics/graphics_object.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_b.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_object.h"

namespace qf::test {
namespace {

// The table has to be planted at the class's fixed address, because a new attack gets that address
// as its vtable. It records for all objects a test makes, so nothing has to be patched per object.
class AttackObjectTest : public ObjectFrameTest {
 protected:
  // The base class table, with every slot recording its calls.
  AttackObjectTest() { PlantTable(AttackObject::kVTable, 18); }

  // The word at the fixed address points to the array of heads, each 8 bytes long. A head whose
  // first word is 0 is read below as an empty list.
  GuestAddr CategoryHead(uint32_t c) { return g().u32(kCategoryArrayAddress) + 8 * c; }
};

TEST_F(AttackObjectTest, FreshBaseHasItsDefaultsAndIsRegisteredLast) {
  GuestAddr first = NewAttack();
  GuestAddr o = NewAttack();
  const AttackObject& a = Attack(o);
  EXPECT_EQ(a.object.base.vtable, AttackObject::kVTable);
  EXPECT_EQ(a.object.small.boxLists, 255);
  EXPECT_EQ(a.object.actor.descriptor, kAttackKindDescriptor);
  EXPECT_EQ(a.callback.table, addr::kDefaultCallbackTable);
  EXPECT_EQ(a.callback.count, 0);
  EXPECT_EQ(a.callback.total, 0);
  EXPECT_EQ(a.callback.floor, 0);
  EXPECT_EQ(a.spritePage, 0u);
  EXPECT_EQ(a.owner.vtable, Handle::kVTable);
  EXPECT_EQ(a.owner.holder, 0u);
  EXPECT_EQ(a.state.current, 0);
  EXPECT_EQ(a.state.first, 1);
  const AttackBody& b = AttackBody::Of(a.object.body);
  for (int32_t s : {b.scale.get(), b.scaleX.get(), b.scaleY.get(), b.scaleFactorX.get(),
                    b.scaleFactorY.get()}) {
    EXPECT_EQ(s, 256);
  }
  // What no step writes reads 0 in a block that held junk.
  EXPECT_EQ(b.groundLine(), 0u);
  EXPECT_EQ(b.shakeOffset, 0);
  EXPECT_EQ(b.drawOffsetB, 0);
  EXPECT_EQ(a.object.actor.command, 0);
  EXPECT_EQ(a.object.actor.stats[0], 0);
  EXPECT_EQ(a.pad398[0], 0);
  EXPECT_EQ(a.object.finished, 0);
  EXPECT_EQ(a.object.freezeExemption, 1);
  // Category 0, after the object made before it.
  EXPECT_EQ(a.object.category, 0u);
  EXPECT_EQ(a.object.categoryNode.list, CategoryHead(0));
  EXPECT_EQ(g().ref<OrderedListHead>(CategoryHead(0)).last,
            rex::AddrOf(o, &GameObject::categoryNode));
  EXPECT_EQ(Obj(first).categoryNode.next, rex::AddrOf(o, &GameObject::categoryNode));
}

TEST_F(AttackObjectTest, AChainInheritsTheFirstFightersRootOwnerAndBytes) {
  GuestAddr fighter = NewOwner(3);
  GuestAddr first = NewAttack();
  AttackObject::InheritOwner(g(), first, fighter);
  GuestAddr second = NewAttack();
  // Has to follow the first call: the second attack takes over the root owner of the first, which
  // would still be empty.
  AttackObject::InheritOwner(g(), second, first);
  for (GuestAddr o : {first, second}) {
    EXPECT_EQ(HandleGet(g(), RootOwnerHandle(o)), fighter) << "not the attack that made it";
    for (uint8_t i = 0; i < 6; ++i) EXPECT_EQ(Obj(o).actor.stats[i], i + 1);
  }

  // An attack made without an owner gets no root owner and keeps its own bytes.
  GuestAddr orphan = NewAttack();
  Obj(orphan).actor.stats[2] = 9;
  AttackObject::InheritOwner(g(), orphan, 0);
  EXPECT_EQ(HandleGet(g(), RootOwnerHandle(orphan)), 0u);
  EXPECT_EQ(Obj(orphan).actor.stats[2], 9);
}

// One Frame call runs the update, the draw and the reaping, so a mark set during the update does
// not stop the draw of that same frame. The boxes registered before the mark are delivered as
// well.
TEST_F(AttackObjectTest, FinishedInItsUpdateItIsDrawnReapedWithOneAndNeverUpdatedAgain) {
  // Slot 0 is the base's deleting destructor, reached through a recorder.
  AnswerSlot(GameObject::kSlotDeletingDestructor, [this](GuestAddr o) {
    // The caller's second argument is passed on as the flags. The reaping sends 1, which is what
    // makes the destructor free the block checked below.
    return AttackObject::DeletingDestructor(g(), o, g().ctx.r4.u32);
  });
  GuestAddr o = NewAttack();
  FrameBoxData data = NewFrameBoxData(1, 3);
  AddFrames(data, 0, 1);
  AddShape(data, 0, {{}, {{{}, {}, {}, {{1, {4, 4, 4}, {0, 0, 0}}}}}});
  // The update registers its boxes, then finishes.
  AnswerSlot(GameObject::kSlotUpdate, [this, data](GuestAddr self) {
    AttackObject::RegisterFrameBoxes(g(), self, data.table, 0, 0, -1, -1);
    Obj(self).finished = 1;
    return 0u;
  });
  FrameBoxes boxes = Frame();
  ASSERT_EQ(boxes.list4.size(), 1u) << "its boxes still meet this frame's collision";
  EXPECT_EQ(boxes.list4[0].owner, o);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{GameObject::kSlotUpdate, AttackObject::kSlotDraw,
                                                GameObject::kSlotDeletingDestructor}));
  EXPECT_EQ(ObjectCallsOf(GameObject::kSlotDeletingDestructor)[0].r4, 1u);
  EXPECT_EQ(heap().BlockSize(o), 0u) << "freed";
  EXPECT_EQ(g().u32(CategoryHead(0)), 0u);

  object_calls_.clear();
  Frame();
  EXPECT_TRUE(object_calls_.empty());
}

// The destructor family as the class tables list it, written out apart from the code's rows:
// 'A' a full sprite, 'B' a rotated sprite, 'D' a display member, in the order destroyed.
struct Member {
  char kind;
  uint32_t offset;
};
struct Destructor {
  const char* name;
  GuestAddr address;
  bool deleting;
  std::vector<Member> members;
};
const std::vector<Destructor>& Destructors() {
  // In each row with several members the offsets fall, so the member placed last in the object is
  // destroyed first.
  static const std::vector<Destructor> kRows = {
      {"~SpriteAttackObject", SpriteAttackObject::DestructAddress, false, {{'A', 420}}},
      {"SpriteBAttackObject", SpriteBAttackObject::DeletingDestructorAddress, true, {{'B', 420}}},
      {"~AttackObject08",
       AttackObject08::DestructAddress,
       false,
       {{'B', 1964}, {'B', 1596}, {'D', 448}}},
      {"AttackObject11", AttackObject11::DeletingDestructorAddress, true, {{'B', 916}, {'D', 448}}},
      {"AttackObject18", AttackObject18::DeletingDestructorAddress, true, {{'D', 788}, {'B', 420}}},
      {"AttackObject", AttackObject::DeletingDestructorAddress, true, {}},
      {"AttackObject36", AttackObject36::DeletingDestructorAddress, true, {{'D', 948}, {'A', 420}}},
  };
  return kRows;
}

// The resource nodes a member hands to the deferred releases, in order: a full sprite's five extra
// nodes, then its palette and cell; a rotated sprite's effect texture, then the same; a display
// member's palette, then its texture.
std::vector<uint32_t> ReleasedNodes(const Member& m) {
  // The offsets count from the start of the member, not of the attack. Any kind other than 'A' and
  // 'B' is taken as a display member.
  switch (m.kind) {
    case 'A':
      return {480, 468, 456, 324, 260, 24, 12};
    case 'B':
      return {276, 24, 12};
    default:
      return {28, 16};
  }
}

// Covers each deleting destructor with flags 0 and 1, and the plain ones once, as they take no
// flags. The members are constructed by hand because NewAttack builds only the base part.
TEST_F(AttackObjectTest, EachDestructorTearsItsMembersDownInOrderThenTheBase) {
  constexpr uint32_t kBlock = 2400;
  GuestAddr owner = NewOwner();
  for (const Destructor& d : Destructors()) {
    for (uint32_t flags : {0u, 1u}) {
      if (!d.deleting && flags) continue;
      GuestAddr o = NewAttack(kBlock);
      HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), owner);
      std::vector<uint32_t> expected;
      for (const Member& m : d.members) {
        GuestAddr member = o + m.offset;
        if (m.kind == 'A') SpriteObject::Construct(g(), member);
        if (m.kind == 'B') SpriteObjectB::Construct(g(), member);
        if (m.kind == 'D') GraphicsObject::Construct(g(), member);
        // Each node holds a device resource that names the node.
        for (uint32_t n : ReleasedNodes(m)) {
          // Using the node's own address as the resource makes each entry of the release list say
          // which node it came from.
          g().ref<ResourceNode>(member + n) = {member + n, 0, kResourceFromDevice, {}};
          expected.push_back(member + n);
        }
      }
      // Rewinds the list without giving up its storage, after the members are built and right
      // before the destructor, so that only this destructor's releases are read back.
      auto& released = g().ref<GuestWordVector>(gfx::kDeferredReleaseList);
      released.last = released.first.get();
      if (d.deleting) {
        rex::CallGuest<GuestAddr>(g(), d.address, o, flags);
      } else {
        rex::CallGuest<void>(g(), d.address, o);
      }
      std::vector<uint32_t> got;
      for (GuestAddr w = released.first; w < released.last; w += 4) got.push_back(g().u32(w));
      EXPECT_EQ(got, expected) << d.name;
      if (flags) {
        EXPECT_EQ(heap().BlockSize(o), 0u) << d.name;
        // The block is gone, so its fields must not be read any more; they are checked in the
        // round with flags 0.
        continue;
      }
      EXPECT_NE(heap().BlockSize(o), 0u) << d.name << ": flags 0 keeps the memory";
      EXPECT_EQ(Attack(o).owner.holder, 0u) << d.name;
      EXPECT_EQ(Obj(o).categoryNode.list, 0u) << d.name;
      EXPECT_EQ(Obj(o).allObjectsNode.list, 0u) << d.name;
    }
  }
  EXPECT_EQ(g().u32(CategoryHead(0)), 0u);
}

// The expected result is the given address plus 948, so a made-up address is enough.
TEST_F(AttackObjectTest, TheDisplayMemberOfAttackObject36IsAt948) {
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), AttackObject36::GetDisplayMemberAddress, 0x40001000u),
            0x40001000u + 948);
}

}  // namespace
}  // namespace qf::test
