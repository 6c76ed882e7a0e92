#include <cstdint>
#include <vector>

#include "core/lists/list_node.h"
#include "core/text/text_object.h"
#include "tests/support/guest_fixture.h"
#include "world/attached_displays/attached_display_system.h"

namespace qf::test {
namespace {

class AttachedDisplaySystemTest : public GuestTest {
 protected:
  AttachedDisplaySystemTest() {
    // Displays of a class whose Destroy unlinks its node and records who went; and of one that
    // does nothing (its class not built).
    destroy_ = NextFakeAddress();
    Fake(destroy_, [this](rex::Guest g) {
      // A virtual call passes the object in r3 and its first argument, here the destroy flags, in
      // r4.
      const GuestAddr d = g.ctx.r3.u32;
      destroyed_.push_back({d, g.ctx.r4.u32});
      // Leaving the list is the display's own job in Destroy; the idle class skips it to test the
      // fallback.
      OrderedListUnlink(g, d + kNode);
    });
    table_ = Alloc(4);
    g().set_u32(table_, destroy_);
    idle_table_ = Alloc(4);
    g().set_u32(idle_table_, NextFakeAddress());
    FakeReturning(g().u32(idle_table_), 0);
  }

  static constexpr uint32_t kNode = 8;  // the display's list node
  AttachedDisplaySystem& System() { return g().ref<AttachedDisplaySystem>(kAttachedDisplaySystem); }
  GuestAddr Listed(bool idle = false) {
    GuestAddr d = Alloc(64);
    g().set_u32(d, idle ? idle_table_ : table_);
    // The walk reaches nodes, not displays, so the owner leads back to the object to destroy.
    g().ref<ListNode>(d + kNode).owner = d;
    // Linking at the back makes list order the order of creation, which the expected vectors rely
    // on.
    ListNodeLinkBack(g(), d + kNode, System().displays);
    return d;
  }

  struct Destroyed {
    GuestAddr display;
    uint32_t flags;
    bool operator==(const Destroyed&) const = default;
  };
  GuestAddr destroy_ = 0, table_ = 0, idle_table_ = 0;
  std::vector<Destroyed> destroyed_;
};

TEST_F(AttachedDisplaySystemTest, InitMakesAnEmptyListAndTwoSharedTexts) {
  // Stale values are planted in the cursor and the active flag so that the zeros below show that
  // the set-up wrote them.
  g().set_f32(kSlotPassVec2, 3.0f);
  System().active = 1;
  AttachedDisplaySystemInit(g());
  ASSERT_NE(System().displays, 0u);
  EXPECT_EQ(g().ref<OrderedListHead>(System().displays).first, 0u);
  EXPECT_EQ(g().ref<OrderedListHead>(System().displays).last, 0u);
  for (GuestAddr text : {GuestAddr(System().textA), GuestAddr(System().textB)}) {
    ASSERT_NE(text, 0u);
    const TextObject& t = g().ref<TextObject>(text);
    EXPECT_EQ(t.layer, 8u);  // both on draw layer 8
    EXPECT_EQ(t.scaleX, 1.0f);
    EXPECT_EQ(t.scaleY, 1.0f);
    EXPECT_EQ(t.shadow, 0);
    EXPECT_EQ(t.outline, 1);
    // The two texts differ in this field alone among those checked.
    EXPECT_EQ(t.fixedPitch, text == System().textB ? 1 : 0);
  }
  EXPECT_EQ(g().f32(kSlotPassVec2), 0.0f);
  EXPECT_EQ(System().active, 0);
}

TEST_F(AttachedDisplaySystemTest, ShutdownDestroysEveryListedDisplayFirstToLast) {
  AttachedDisplaySystemInit(g());
  // The idle display sits between two normal ones, so reaching c proves that the walk got past it.
  const GuestAddr a = Listed(), b = Listed(true), c = Listed();
  System().active = 1;
  AttachedDisplaySystemShutdown(g());
  // The display whose Destroy left it listed is unlinked, so the walk goes on.
  EXPECT_EQ(destroyed_, (std::vector<Destroyed>{{a, 1}, {c, 1}}));
  EXPECT_EQ(CallCount(g().u32(idle_table_)), 1u);
  // A zero list means that the node belongs to no list any more.
  EXPECT_EQ(g().ref<ListNode>(b + kNode).list, 0u);
  EXPECT_TRUE(logs().Contains("still listed"));
  EXPECT_EQ(System().displays, 0u);
  EXPECT_EQ(System().textA, 0u);
  EXPECT_EQ(System().textB, 0u);
  EXPECT_EQ(System().active, 1);  // left as it was
}

TEST_F(AttachedDisplaySystemTest, InitAgainTearsDownWhatIsStillListed) {
  AttachedDisplaySystemInit(g());
  const GuestAddr a = Listed(), b = Listed(), c = Listed();
  AttachedDisplaySystemInit(g());
  // The second set-up does the work of a shutdown first, so the old displays are destroyed and not
  // lost with the old list.
  EXPECT_EQ(destroyed_, (std::vector<Destroyed>{{a, 1}, {b, 1}, {c, 1}}));
  ASSERT_NE(System().displays, 0u);
  EXPECT_EQ(g().ref<OrderedListHead>(System().displays).first, 0u);
  AttachedDisplaySystemShutdown(g());
}

TEST_F(AttachedDisplaySystemTest, WithoutMemoryTheSystemStaysEmptyAndShutsDownCleanly) {
  heap().FailAll(true);
  AttachedDisplaySystemInit(g());
  // Memory is back before the shutdown, so what that call meets is the empty record left by the
  // failed set-up.
  heap().FailAll(false);
  EXPECT_EQ(System().displays, 0u);
  EXPECT_EQ(System().textA, 0u);
  EXPECT_TRUE(logs().Contains("no memory"));
  AttachedDisplaySystemShutdown(g());
  EXPECT_TRUE(destroyed_.empty());
}

}  // namespace
}  // namespace qf::test
