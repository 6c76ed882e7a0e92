// The vector of 12-byte elements: growth one element at a time, an element of its own appended
// while full, erasing, and growth that finds no memory or passes the bound (the vector keeps its
// block and elements and drops the element with one log line).
#include "world/display/vector12.h"

#include <vector>

#include "tests/world/display/display_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

class Vector12Test : public DisplayTest {
 protected:
  GuestAddr v_ = Alloc(sizeof(Vector12));
  GuestAddr element_ = Alloc(12);
  Vector12& V() { return g().ref<Vector12>(v_); }
  uint32_t Capacity() { return (V().end - V().first) / 12; }
  void Push(uint32_t tag) {
    image().Words(element_, {tag, tag + 1, tag + 2});
    Vector12PushBack(g(), v_, element_);
  }
  uint32_t Word(uint32_t i, uint32_t k) { return g().u32(V().first + 12 * i + 4 * k); }
};

TEST_F(Vector12Test, GrowsByHalfAtLeastOneAndKeepsEveryElement) {
  std::vector<uint32_t> capacities;
  for (uint32_t i = 0; i < 19; ++i) {
    Push(100 * i);
    if (capacities.empty() || capacities.back() != Capacity()) capacities.push_back(Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 3, 4, 6, 9, 13, 19}));
  ASSERT_EQ(Vector12Size(g(), v_), 19u);
  for (uint32_t i = 0; i < 19; ++i) {
    EXPECT_EQ(Word(i, 0), 100 * i);
    EXPECT_EQ(Word(i, 2), 100 * i + 2);
  }
}

TEST_F(Vector12Test, AppendsItsOwnElementWhileFull) {
  for (uint32_t i = 0; i < 4; ++i) Push(10 * i);
  ASSERT_EQ(V().last, V().end);
  GuestAddr old_block = V().first;
  Vector12PushBack(g(), v_, old_block + 12);  // element 1, in the block that is released
  EXPECT_NE(V().first, old_block);
  ASSERT_EQ(Vector12Size(g(), v_), 5u);
  EXPECT_EQ(Word(4, 0), 10u);
  EXPECT_EQ(Word(4, 2), 12u);
}

TEST_F(Vector12Test, EraseMovesTheTailAndKeepsTheBlock) {
  for (uint32_t i = 0; i < 5; ++i) Push(10 * i);
  GuestAddr result = Alloc(4), first = V().first, end = V().end;
  Vector12Erase(g(), result, v_, first + 12, first + 36);  // elements 1 and 2
  EXPECT_EQ(g().u32(result), first + 12);
  ASSERT_EQ(Vector12Size(g(), v_), 3u);
  EXPECT_EQ(Word(1, 0), 30u);
  EXPECT_EQ(Word(2, 0), 40u);
  Vector12Erase(g(), result, v_, first + 12, first + 12);  // empty: only the result
  EXPECT_EQ(Vector12Size(g(), v_), 3u);
  Vector12Erase(g(), result, v_, V().first, V().last);
  EXPECT_EQ(V().first, first);
  EXPECT_EQ(V().last, first);
  EXPECT_EQ(V().end, end);
}

TEST_F(Vector12Test, GrowthWithoutMemoryKeepsTheBlockAndDropsTheElement) {
  // An empty vector gets no block; a full one keeps its own.
  heap().FailAll(true);
  Push(1);
  EXPECT_EQ(V().first, 0u);
  EXPECT_EQ(V().last, 0u);
  EXPECT_EQ(V().end, 0u);
  heap().FailAll(false);
  for (uint32_t i = 0; i < 3; ++i) Push(10 * i);
  GuestAddr first = V().first;
  heap().FailAfter(0);
  logs().Clear();
  Push(99);
  EXPECT_EQ(V().first, first);
  EXPECT_EQ(Vector12Size(g(), v_), 3u);
  EXPECT_EQ(V().last, V().end);
  EXPECT_EQ(Word(2, 0), 20u);
  EXPECT_EQ(logs().lines().size(), 1u);
  // Growing by a count directly finds no block either.
  logs().Clear();
  Vector12Grow(g(), v_, 5);
  EXPECT_EQ(V().first, first);
  EXPECT_EQ(Capacity(), 3u);
  EXPECT_EQ(logs().lines().size(), 1u);
}

TEST_F(Vector12Test, CountsPastTheBoundChangeNothing) {
  for (uint32_t i = 0; i < 2; ++i) Push(i);
  Vector12 before = V();
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"grow past the bound", [&] { Vector12Grow(g(), v_, kVector12MaxElements - 1); }},
      {"reallocate past the bound", [&] { Vector12Reallocate(g(), v_, kVector12MaxElements + 1); }},
      {"reallocate below the size", [&] { Vector12Reallocate(g(), v_, 1); }},
  };
  for (const Case& c : cases) {
    logs().Clear();
    c.run();
    EXPECT_EQ(V().first, before.first) << c.what;
    EXPECT_EQ(V().last, before.last) << c.what;
    EXPECT_EQ(V().end, before.end) << c.what;
    EXPECT_EQ(logs().lines().size(), 1u) << c.what;
  }
  EXPECT_EQ(Vector12Allocate(g(), v_ + 12, kVector12MaxElements + 1), 0u);
  EXPECT_EQ(Vector12Allocate(g(), v_ + 12, 0), 0u);

  // Words that claim more elements than any block of the heap holds: the append drops the
  // element without asking for memory.
  V().first = 0x40000000u;
  V().last = 0x40000000u + 12u * 0x05000000u;
  V().end = V().last;
  logs().Clear();
  Push(7);
  EXPECT_EQ(V().last, 0x40000000u + 12u * 0x05000000u);
  EXPECT_EQ(logs().lines().size(), 1u);
}

}  // namespace
}  // namespace qf::test
