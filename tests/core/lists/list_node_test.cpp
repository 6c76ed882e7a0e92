/*
 * Exercises two kinds of doubly linked list in guest memory. An ordered list has a head with a
 * first and a last word, while a plain list has a head with the first word alone. In both, a
 * node's list word holds the address of its head and is 0 while the node is unlinked, so linking a
 * node that is already on a list moves it. The tests apply link and unlink calls, then walk from
 * the head and compare the order, checking the links on the way.
 */
#include "core/lists/list_node.h"

#include <string>
#include <vector>

#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

// Nodes a..e and two ordered heads; each operation runs through its guest entry.
class OrderedListTest : public CoreTest {
 protected:
  OrderedListTest() {
    for (GuestAddr& n : nodes_) {
      n = Alloc(sizeof(ListNode));
      // A different owner value for each node lets the walk notice a link operation that writes
      // over this field.
      Node(n).owner = n + 0x1000;
    }
  }
  ListNode& Node(GuestAddr a) { return g().ref<ListNode>(a); }
  GuestAddr N(char name) { return nodes_[name - 'a']; }
  GuestAddr H(int i) { return heads_[i]; }
  char NameOf(GuestAddr n) {
    for (int k = 0; k < 5; ++k) {
      if (nodes_[k] == n) return char('a' + k);
    }
    // An address that is not one of the five nodes shows up as a question mark in the result
    // instead of ending the walk.
    return '?';
  }

  // The list at head `i` as node names, checking every link, list word, owner and the last word.
  std::string Names(int i) {
    std::string out;
    // Starting from 0 makes the walk demand that the first node has no back link.
    GuestAddr prev = 0;
    // With five nodes a proper list cannot reach ten names, so the limit ends a walk over links
    // that form a loop.
    for (GuestAddr n = g().ref<OrderedListHead>(H(i)).first; n && out.size() < 10;
         n = Node(n).next) {
      EXPECT_EQ(Node(n).prev, prev) << "back link";
      EXPECT_EQ(Node(n).list, H(i)) << "list word";
      EXPECT_EQ(Node(n).owner, n + 0x1000) << "owner untouched";
      out += NameOf(n);
      prev = n;
    }
    // After the loop prev is the final node, or 0 for an empty list, so an empty head must have a
    // zero last word too.
    EXPECT_EQ(g().ref<OrderedListHead>(H(i)).last, prev) << "last word";
    return out;
  }

  GuestAddr nodes_[5];
  // Eight bytes per head: the first word and the last word.
  GuestAddr heads_[2] = {Alloc(8), Alloc(8)};
};

// One step of a case: an operation on a node and a head or a reference node.
struct Op {
  enum Kind { kFront, kBack, kBefore, kAfter, kUnlink } kind;
  char node;
  char other;  // '0' / '1' name a head for kFront and kBack, a letter the reference
};

TEST_F(OrderedListTest, LinkFormsAtBothEndsMovesAndUnlinks) {
  using O = Op;
  // The operations of a case run in order, and list0 and list1 are the expected names from first
  // to last. For example, a, b and c linked at the back give abc, and c linked before a then gives
  // cab. Linking before or after a node also puts the moved node on that node's list, as the case
  // with another list shows.
  struct Case {
    const char* what;
    std::vector<Op> ops;
    const char* list0;
    const char* list1;
  } cases[] = {
      {"front into an empty list", {{O::kFront, 'a', '0'}}, "a", ""},
      {"back into an empty list", {{O::kBack, 'a', '0'}}, "a", ""},
      {"front twice", {{O::kFront, 'a', '0'}, {O::kFront, 'b', '0'}}, "ba", ""},
      {"back twice", {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}}, "ab", ""},
      {"before the first",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kBefore, 'c', 'a'}},
       "cab",
       ""},
      {"before the last",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kBefore, 'c', 'b'}},
       "acb",
       ""},
      {"after the last",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kAfter, 'c', 'b'}},
       "abc",
       ""},
      {"after the first",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kAfter, 'c', 'a'}},
       "acb",
       ""},
      {"the last moved to the front",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kBack, 'c', '0'}, {O::kFront, 'c', '0'}},
       "cab",
       ""},
      {"the first moved to the back",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kBack, 'c', '0'}, {O::kBack, 'a', '0'}},
       "bca",
       ""},
      {"the first moved after its neighbour",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kBack, 'c', '0'}, {O::kAfter, 'a', 'b'}},
       "bac",
       ""},
      {"the last moved before the first",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kBack, 'c', '0'}, {O::kBefore, 'c', 'a'}},
       "cab",
       ""},
      {"the only node moved to its own front",
       {{O::kBack, 'a', '0'}, {O::kFront, 'a', '0'}},
       "a",
       ""},
      {"to another list",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kBack, 'a', '1'}, {O::kAfter, 'b', 'a'}},
       "",
       "ab"},
      {"unlinking the last",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kBack, 'c', '0'}, {O::kUnlink, 'c', 0}},
       "ab",
       ""},
      {"unlinking the middle",
       {{O::kBack, 'a', '0'}, {O::kBack, 'b', '0'}, {O::kBack, 'c', '0'}, {O::kUnlink, 'b', 0}},
       "ac",
       ""},
      {"unlinking the only node", {{O::kFront, 'a', '0'}, {O::kUnlink, 'a', 0}}, "", ""},
      {"unlinking an unlinked node", {{O::kBack, 'a', '0'}, {O::kUnlink, 'b', 0}}, "a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Heads start empty in each case, since the nodes and heads are shared by the whole table.
    for (GuestAddr h : heads_) g().ref<OrderedListHead>(h) = {};
    // Clearing the list word is enough to make a node unlinked. Its prev and next still hold
    // values from the case before, and the link calls must not follow them.
    for (GuestAddr n : nodes_) Node(n).list = 0;
    for (const Op& op : c.ops) {
      switch (op.kind) {
        case O::kFront:
          // The digit character becomes an index, so '1' selects the second head.
          rex::CallGuest(g(), ListNodeLinkFrontAddress, N(op.node), H(op.other - '0'));
          break;
        case O::kBack:
          rex::CallGuest(g(), ListNodeLinkBackAddress, N(op.node), H(op.other - '0'));
          break;
        case O::kBefore:
          rex::CallGuest(g(), ListNodeLinkBeforeAddress, N(op.node), N(op.other));
          break;
        case O::kAfter:
          rex::CallGuest(g(), ListNodeLinkAfterAddress, N(op.node), N(op.other));
          break;
        case O::kUnlink:
          // Unlink is called directly, unlike the four link operations, which go through their
          // guest addresses.
          OrderedListUnlink(g(), N(op.node));
          break;
      }
    }
    EXPECT_EQ(Names(0), c.list0);
    EXPECT_EQ(Names(1), c.list1);
    // Looks at all five nodes, including those the case never touched: the list word must be set
    // exactly for the nodes that appear in one of the expected lists.
    for (char name = 'a'; name <= 'e'; ++name) {
      bool listed = std::string(c.list0).find(name) != std::string::npos ||
                    std::string(c.list1).find(name) != std::string::npos;
      EXPECT_EQ(Node(N(name)).list != 0u, listed) << name;
    }
  }
}

TEST_F(OrderedListTest, TheOnlyNodeHasNoLinksAndAnUnlinkKeepsTheStaleOnes) {
  ListNodeLinkBack(g(), N('a'), H(0));
  EXPECT_EQ(Node(N('a')).prev, 0u);
  EXPECT_EQ(Node(N('a')).next, 0u);
  EXPECT_EQ(g().ref<OrderedListHead>(H(0)).first, N('a'));
  ListNodeLinkBack(g(), N('b'), H(0));
  ListNodeLinkBack(g(), N('c'), H(0));
  // Taking b out of abc joins a and c and clears b's list word, but b's own prev and next go on
  // naming a and c.
  OrderedListUnlink(g(), N('b'));
  EXPECT_EQ(Node(N('b')).list, 0u);
  EXPECT_EQ(Node(N('b')).prev, N('a'));
  EXPECT_EQ(Node(N('b')).next, N('c'));
  // Relinking does not follow the stale links.
  ListNodeLinkFront(g(), N('b'), H(1));
  // Had the relink used b's old links, it would have written into a and c, which are still on the
  // first list.
  EXPECT_EQ(Names(0), "ac");
  EXPECT_EQ(Names(1), "b");
}

TEST_F(OrderedListTest, RequestsThatWouldWriteAtZeroOrLinkANodeToItselfChangeNothing) {
  ListNodeLinkBack(g(), N('a'), H(0));
  ListNodeLinkBack(g(), N('b'), H(0));
  rex::CallGuest(g(), ListNodeLinkFrontAddress, N('c'), 0u);
  // Here b is on a list already. The refusal has to come before the unlink, or b would drop out of
  // the first list.
  rex::CallGuest(g(), ListNodeLinkBackAddress, N('b'), 0u);
  // With d unlinked, its list word is 0, so there is no head for c to join.
  rex::CallGuest(g(), ListNodeLinkAfterAddress, N('c'), N('d'));   // reference not linked
  rex::CallGuest(g(), ListNodeLinkBeforeAddress, N('a'), N('a'));  // itself
  rex::CallGuest(g(), ListNodeLinkAfterAddress, N('a'), 0u);
  EXPECT_EQ(Names(0), "ab");
  EXPECT_EQ(Node(N('c')).list, 0u);
  // A node is four words long, so a field written through a zero node or head address would land
  // in these 16 bytes.
  for (GuestAddr a = 0; a < 16; a += 4) EXPECT_EQ(g().u32(a), 0u);
  EXPECT_TRUE(logs().Contains("refused"));
}

TEST_F(OrderedListTest, PlainBookmarkLinksAfterAndUnlinksWithoutALastWord) {
  // A plain head is one word, so there is no last word to keep up to date.
  GuestAddr head = Alloc(4);
  // Plain list a b (built by hand: the first node's prev is 0, the head holds the first).
  Node(N('a')) = {head, N('a') + 0x1000, 0, N('b')};
  // The fields are list, owner, prev and next in that order; b follows a and ends the list.
  Node(N('b')) = {head, N('b') + 0x1000, N('a'), 0};
  g().set_u32(head, N('a'));
  PlainListLinkAfter(g(), N('c'), N('b'));  // after the last
  // The list goes from a b c to a d b c, so b's back link has to change from a to d.
  PlainListLinkAfter(g(), N('d'), N('a'));  // in the middle
  std::string order;
  for (GuestAddr n = g().u32(head); n && order.size() < 10; n = Node(n).next) {
    order += NameOf(n);
    EXPECT_EQ(Node(n).list, head);
  }
  EXPECT_EQ(order, "adbc");
  EXPECT_EQ(Node(N('b')).prev, N('d'));
  // Removing the first node must both move the head to d and clear d's back link, because a first
  // node has prev 0.
  PlainListUnlink(g(), N('a'));  // the first: the head word moves on
  EXPECT_EQ(g().u32(head), N('d'));
  EXPECT_EQ(Node(N('d')).prev, 0u);
  // For the last node the one neighbour to change is b, whose next becomes 0.
  PlainListUnlink(g(), N('c'));  // the last
  EXPECT_EQ(Node(N('b')).next, 0u);
  EXPECT_EQ(Node(N('c')).list, 0u);
}

class ListNodeTest : public CoreTest {
 protected:
  ListNodeTest() {
    for (auto& n : nodes_) {
      n = Alloc(sizeof(ListNode));
      node(n).owner = n + 0x1000;
    }
  }
  ListNode& node(GuestAddr a) { return g().ref<ListNode>(a); }
  // Goes through the guest address, so the argument passing of that entry is tested as well.
  void MoveToFront(GuestAddr n, GuestAddr head) {
    rex::CallGuest(g(), ListNodeMoveToFrontAddress, n, head);
  }
  // The list from its head along the next links, checking every back link and list word.
  std::vector<GuestAddr> Walk(GuestAddr head) {
    std::vector<GuestAddr> out;
    GuestAddr prev = 0;
    // The head is read as a single word, as these are plain lists. The limit of ten stops the walk
    // if three nodes ever form a loop.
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
  // The node is already first. If the old first were taken as its next before the unlink, c would
  // point to itself.
  MoveToFront(c, head_a_);
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{c, b, a}));
}

TEST_F(ListNodeTest, MovingUnlinksFromTheMiddleEndOrAnotherList) {
  auto [a, b, c] = nodes_;
  // Moving a, b and c to the front in turn reverses them, which gives the starting order noted at
  // the end of the line.
  for (GuestAddr n : {a, b, c}) MoveToFront(n, head_a_);  // c b a
  MoveToFront(b, head_a_);                                // from the middle
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{b, c, a}));
  MoveToFront(a, head_a_);  // from the end
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{a, b, c}));
  // The head of the first list must move on to b, and b's back link must become 0.
  MoveToFront(a, head_b_);  // to another list, from the front of this one
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{b, c}));
  EXPECT_EQ(Walk(head_b_), (std::vector<GuestAddr>{a}));
  // Here b becomes the last node of the first list and needs a zero next, while a gets c as its
  // back link.
  MoveToFront(c, head_b_);  // the last of one list to the front of another
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{b}));
  EXPECT_EQ(Walk(head_b_), (std::vector<GuestAddr>{c, a}));
}

TEST_F(ListNodeTest, UnlinkKeepsTheNodesOwnLinksAndIgnoresAnUnlinkedNode) {
  auto [a, b, c] = nodes_;
  for (GuestAddr n : {a, b, c}) MoveToFront(n, head_a_);  // c b a
  // With b gone from the middle, c and a must point to each other; the walk checks both
  // directions.
  PlainListUnlink(g(), b);
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{c, a}));
  EXPECT_EQ(node(b).list, 0u);
  EXPECT_EQ(node(b).prev, c);
  EXPECT_EQ(node(b).next, a);
  PlainListUnlink(g(), b);  // not linked: nothing changes
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{c, a}));
  // An unlinked node's stale links are not followed when it joins again.
  MoveToFront(b, head_b_);
  // The old next of b was a, so a result of b alone shows that the link was overwritten with the
  // end of the empty list.
  EXPECT_EQ(Walk(head_b_), (std::vector<GuestAddr>{b}));
  EXPECT_EQ(Walk(head_a_), (std::vector<GuestAddr>{c, a}));
}

}  // namespace
}  // namespace qf::test
