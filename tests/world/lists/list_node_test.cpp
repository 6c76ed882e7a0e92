#include "world/lists/list_node.h"

#include <vector>

#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class ListNodeTest : public CoreTest {
 protected:
  ListNodeTest() {
    for (auto& n : nodes_) {
      n = Alloc(sizeof(ObjectListNode));
      node(n).owner = n + 0x1000;
    }
  }
  ObjectListNode& node(GuestAddr a) { return g().ref<ObjectListNode>(a); }
  void MoveToFront(GuestAddr n, GuestAddr head) {
    rex::CallGuest(g(), kListNodeMoveToFrontEntry, n, head);
  }
  // The list from its head along the next links, checking every back link and list word.
  std::vector<GuestAddr> Walk(GuestAddr head) {
    std::vector<GuestAddr> out;
    GuestAddr prev = 0;
    for (GuestAddr n = g().u32(head); n && out.size() < 10; n = node(n).next) {
      EXPECT_EQ(node(n).prev, prev) << "back link of " << std::hex << n;
      EXPECT_EQ(node(n).list, head);
      EXPECT_EQ(node(n).owner, n + 0x1000) << "owner untouched";
      out.push_back(n);
      prev = n;
    }
    return out;
  }

  GuestAddr head_a_ = Alloc(4), head_b_ = Alloc(4);
  GuestAddr nodes_[3];
};

TEST_F(ListNodeTest, NewestNodeComesFirstAndMovingTheFirstKeepsTheList) {
  auto [a, b, c] = nodes_;
  MoveToFront(a, head_a_);
  MoveToFront(b, head_a_);
  MoveToFront(c, head_a_);
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{c, b, a}));
  MoveToFront(c, head_a_);
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{c, b, a}));
}

TEST_F(ListNodeTest, MovingUnlinksFromTheMiddleEndOrAnotherList) {
  auto [a, b, c] = nodes_;
  for (GuestAddr n : {a, b, c}) MoveToFront(n, head_a_);  // c b a
  MoveToFront(b, head_a_);                                // from the middle
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{b, c, a}));
  MoveToFront(a, head_a_);  // from the end
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{a, b, c}));
  MoveToFront(a, head_b_);  // to another list, from the front of this one
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{b, c}));
  EXPECT_EQ(Walk(head_b_), (std::vector<GuestAddr>{a}));
  MoveToFront(c, head_b_);  // the last of one list to the front of another
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{b}));
  EXPECT_EQ(Walk(head_b_), (std::vector<GuestAddr>{c, a}));
}

TEST_F(ListNodeTest, UnlinkKeepsTheNodesOwnLinksAndIgnoresAnUnlinkedNode) {
  auto [a, b, c] = nodes_;
  for (GuestAddr n : {a, b, c}) MoveToFront(n, head_a_);  // c b a
  PlainListUnlink(g(), b);
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{c, a}));
  EXPECT_EQ(node(b).list, 0u);
  EXPECT_EQ(node(b).prev, c);
  EXPECT_EQ(node(b).next, a);
  PlainListUnlink(g(), b);  // not linked: nothing changes
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{c, a}));
  // An unlinked node's stale links are not followed when it joins again.
  MoveToFront(b, head_b_);
  EXPECT_EQ(Walk(head_b_), (std::vector<GuestAddr>{b}));
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{c, a}));
}

}  // namespace
}  // namespace qf::test
