// The guest vector and ordered map the sound front-end keeps its banks in.
#include <algorithm>
#include <random>

#include "core/containers/guest_containers.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class GuestContainers : public CoreTest {
 protected:
  const OrderedMapNode& Node(GuestAddr n) { return g().ref<OrderedMapNode>(n); }

  // Checks the red-black rules below `n`; answers its black height, or -1.
  int BlackHeight(GuestAddr n, GuestAddr head, uint32_t low, uint32_t high) {
    // The head stands in for every missing child and counts as one black level, which ends the
    // recursion.
    if (n == head) return 1;
    const auto& node = Node(n);
    // Each step down narrows the range: the node's key becomes the upper limit on its left and the
    // lower limit on its right. The limits are inclusive, so duplicates are left to the walk in
    // the test.
    EXPECT_GE(node.key.get(), low);
    EXPECT_LE(node.key.get(), high);
    // Colour 0 is red and 1 is black. A missing child is the head, so the head itself has to be
    // black for this to hold.
    if (node.colour == 0) {
      EXPECT_EQ(Node(node.left).colour, 1) << "a red node with a red child";
      EXPECT_EQ(Node(node.right).colour, 1) << "a red node with a red child";
    }
    for (GuestAddr child : {node.left.get(), node.right.get()}) {
      // The head is shared by all the leaves and its parent link names the root, so it cannot
      // point back to `n`.
      if (child != head) {
        EXPECT_EQ(Node(child).parent, n);
      }
    }
    int left = BlackHeight(node.left, head, low, node.key);
    int right = BlackHeight(node.right, head, node.key, high);
    EXPECT_EQ(left, right) << "unequal black heights under key " << node.key.get();
    return left + (node.colour == 1 ? 1 : 0);
  }
};

TEST_F(GuestContainers, TheMapKeepsUniqueKeysInOrderAsABalancedRedBlackTree) {
  GuestAddr map = Alloc(sizeof(OrderedMap));
  // Counted before the map has its head, which is why the last check expects one block more.
  uint32_t blocks = heap().live_blocks();
  ASSERT_TRUE(OrderedMapReset(g(), map));  // a map without a head gets one
  std::vector<uint32_t> keys(300);
  for (uint32_t i = 0; i < keys.size(); ++i) keys[i] = i * 7;
  std::shuffle(keys.begin(), keys.end(), std::mt19937(11));
  for (uint32_t k : keys) EXPECT_TRUE(OrderedMapInsert(g(), map, k, k + 1));
  // 14 is already in as 2 * 7. The walk below would also notice if the refused 99 had replaced its
  // value 15.
  EXPECT_FALSE(OrderedMapInsert(g(), map, 14, 99)) << "a key is inserted once";
  EXPECT_EQ(g().ref<OrderedMap>(map).size, 300u);

  std::vector<uint32_t> walked;
  for (GuestAddr n = OrderedMapFirst(g(), map); n; n = OrderedMapNext(g(), n)) {
    walked.push_back(Node(n).key);
    EXPECT_EQ(Node(n).value, Node(n).key + 1);
  }
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(walked, keys);

  GuestAddr head = g().ref<OrderedMap>(map).head;
  const auto& h = Node(head);
  EXPECT_EQ(h.isNil, 1);
  // The head links to the smallest key on its left, the largest on its right and the root as its
  // parent.
  EXPECT_EQ(Node(h.left).key, 0u);
  EXPECT_EQ(Node(h.right).key, 299u * 7);
  EXPECT_EQ(Node(h.parent).colour, 1) << "a black root";
  EXPECT_EQ(Node(h.parent).parent, head);
  int height = BlackHeight(h.parent, head, 0, 0xFFFFFFFF);
  // Height 10, with the head counted, would need at least 2^9 - 1 = 511 black nodes, so a valid
  // tree of 300 stays below it.
  EXPECT_LE(height, 10) << "balanced";

  ASSERT_TRUE(OrderedMapReset(g(), map));
  EXPECT_EQ(OrderedMapFirst(g(), map), 0u);
  EXPECT_EQ(g().ref<OrderedMap>(map).head, head);
  EXPECT_EQ(heap().live_blocks(), blocks + 1) << "every node freed, the head kept";
}

TEST_F(GuestContainers, AMapWithoutMemoryRefusesQuietly) {
  GuestAddr map = Alloc(sizeof(OrderedMap));
  heap().FailAll(true);
  EXPECT_FALSE(OrderedMapReset(g(), map));
  EXPECT_FALSE(OrderedMapInsert(g(), map, 1, 1));
  EXPECT_EQ(OrderedMapFirst(g(), map), 0u);
  heap().FailAll(false);
  // Now the head exists and only the node allocation fails; the insert must leave the size and the
  // links as they were.
  ASSERT_TRUE(OrderedMapReset(g(), map));
  heap().FailAll(true);
  EXPECT_FALSE(OrderedMapInsert(g(), map, 1, 1));
  heap().FailAll(false);
  EXPECT_EQ(OrderedMapFirst(g(), map), 0u);
  EXPECT_EQ(g().ref<OrderedMap>(map).size, 0u);
}

TEST_F(GuestContainers, AVectorGrowsByHalfKeepsItsElementsAndDropsOneWithoutMemory) {
  GuestAddr v = Alloc(sizeof(GuestVector));
  GuestAddr element = Alloc(12);
  for (uint32_t i = 0; i < 20; ++i) {
    // The same 12 bytes are rewritten for each push, so the earlier elements survive only because
    // the push copies them.
    image().Words(element, {i, i * 2, i * 3});
    ASSERT_TRUE(GuestVectorPush(g(), v, element, 12));
  }
  EXPECT_EQ(GuestVectorCount(g(), v, 12), 20u);
  // Refers to the vector's header, which stays in place while the storage moves, so its fields
  // remain current through every growth.
  const auto& vec = g().ref<GuestVector>(v);
  for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(g().u32(vec.first + 12 * i + 8), i * 3);
  // An element of the vector itself, appended while the storage moves.
  while (vec.last != vec.end) GuestVectorPushWord(g(), v, 0);
  // The vector is full, so this push has to move the storage while its source, element 1, lies in
  // the old block. The copy's second word must still be 1 * 2.
  ASSERT_TRUE(GuestVectorPush(g(), v, vec.first + 12, 12));
  EXPECT_EQ(g().u32(vec.last - 12 + 4), 2u);

  while (vec.last != vec.end) GuestVectorPushWord(g(), v, 0);
  uint32_t count = GuestVectorCount(g(), v, 4);
  heap().FailAll(true);
  // With no spare room the push needs a new block; when that fails, the old storage and count must
  // stay.
  EXPECT_FALSE(GuestVectorPushWord(g(), v, 5));
  heap().FailAll(false);
  EXPECT_EQ(GuestVectorCount(g(), v, 4), count);
  EXPECT_TRUE(logs().Contains("the element is dropped"));

  GuestVectorClear(g(), v);
  EXPECT_EQ(GuestVectorCount(g(), v, 4), 0u);
  EXPECT_NE(vec.first, 0u) << "the storage stays";
  uint32_t blocks = heap().live_blocks();
  VectorFreeStorage(g(), v);
  EXPECT_EQ(heap().live_blocks(), blocks - 1);
  EXPECT_EQ(vec.first, 0u);
  EXPECT_EQ(vec.end, 0u);
  VectorFreeStorage(g(), v);  // an empty vector frees nothing
}

}  // namespace
}  // namespace qf::test
