// Draw-layer lists and dispatch: the order of lists and of the composition pass among them, the
// stable descending sort of the sorted layers (on the host with the game's comparator, by merge
// sort through any other), registration during a walk, the refused layers, drawables destroyed
// while they are in the lists, and the lists' life from their initialisers to their exit
// routines.
#include "core/drawing/draw_lists.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <random>

#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "platform/crt/crt.h"
#include "platform/crt/crt_exit.h"
#include "tests/core/support/sprite_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class DrawLists : public SpriteTest {
 protected:
  struct Event {
    GuestAddr drawable;
    uint32_t slot;
    bool operator==(const Event&) const = default;
  };
  // A table whose draw slots record the drawable and the slot; slots 3 and 4 answer the pass
  // wishes given.
  GuestAddr RecordingTable(bool first_pass = false, bool second_pass = false) {
    auto record = [this](uint32_t slot) {
      return [this, slot](rex::Guest g) { events_.push_back({g.ctx.r3.u32, slot}); };
    };
    auto answer = [](bool yes) { return [yes](rex::Guest g) { g.ctx.r3.u64 = yes ? 1 : 0; }; };
    return MakeTable({{0, record(0)},
                      {1, record(1)},
                      {2, record(2)},
                      {3, answer(first_pass)},
                      {4, answer(second_pass)}});
  }
  std::vector<GuestAddr> DrawnInLayerSlot() {
    std::vector<GuestAddr> out;
    for (const auto& e : events_) {
      if (e.slot == 0) out.push_back(e.drawable);
    }
    return out;
  }
  std::vector<Event> events_;
};

TEST_F(DrawLists, DispatchDrawsPassesAndLayersInOrderAndEmptiesEverything) {
  uint32_t blocks = heap().live_blocks();
  GuestAddr plain = RecordingTable(), both = RecordingTable(true, true);
  // Registered from the last layer to the first, so only the dispatch order can explain the result.
  std::vector<GuestAddr> by_layer(16);
  for (int layer = 15; layer >= 0; --layer) {
    by_layer[layer] = MakeDrawable(layer == 4 ? both : plain, uint32_t(layer));
    RegisterDrawable(g(), by_layer[layer]);
  }
  EXPECT_EQ(ListCount(gfx::kFirstPassList), 1u);
  EXPECT_EQ(ListCount(gfx::kSecondPassList), 1u);
  DrawDispatch(g());

  std::vector<Event> expected = {{by_layer[4], 1}};
  for (int l : {0, 1, 2}) expected.push_back({by_layer[l], 0});
  expected.push_back({by_layer[4], 2});
  for (int l = 3; l <= 15; ++l) expected.push_back({by_layer[l], 0});
  EXPECT_THAT(events_, ElementsAreArray(expected));
  for (uint32_t l = 0; l < 16; ++l) EXPECT_EQ(ListCount(gfx::kDrawLayerLists + 12 * l), 0u);
  EXPECT_EQ(ListCount(gfx::kFirstPassList), 0u);
  // Every node of the frame is freed; only the tables and drawables of the test remain.
  EXPECT_EQ(heap().live_blocks(), blocks + 2 + 16);

  events_.clear();
  DrawDispatch(g());  // nothing registered: nothing drawn
  EXPECT_TRUE(events_.empty());
}

TEST_F(DrawLists, CompositionRunsBetweenLayersSixAndSevenEveryFrame) {
  // The composition pass (switched on: it copies the picture into target texture 0, then keeps
  // it in texture 5) is the only device user of the frame; each draw notes how many device calls
  // came before it.
  g().ref<GraphicsStateBlock>(gfx::kGraphicsStateBlock).flagB = 1;
  std::vector<std::pair<GuestAddr, size_t>> marks;
  GuestAddr table = MakeTable({{0, [&](rex::Guest g) {
                                  marks.push_back({g.ctx.r3.u32, rec().calls().size()});
                                }}});
  std::vector<GuestAddr> by_layer;
  for (uint32_t layer = 0; layer < 16; ++layer) {
    by_layer.push_back(MakeDrawable(table, layer));
    RegisterDrawable(g(), by_layer.back());
  }
  DrawDispatch(g());
  EXPECT_THAT(Resolves(), ElementsAre(target_texture[0], target_texture[5]));
  const size_t composition = rec().calls().size();
  std::vector<std::pair<GuestAddr, size_t>> expected;
  for (uint32_t layer = 0; layer < 16; ++layer)
    expected.push_back({by_layer[layer], layer <= 6 ? 0 : composition});
  EXPECT_THAT(marks, ElementsAreArray(expected));

  // A frame with nothing registered draws nothing and still composes.
  d3d::Recording().Clear();
  marks.clear();
  DrawDispatch(g());
  EXPECT_TRUE(marks.empty());
  EXPECT_THAT(Resolves(), ElementsAre(target_texture[0], target_texture[5]));
}

TEST_F(DrawLists, SortedLayersAreStableAndDescending) {
  GuestAddr t = RecordingTable();
  struct Case {
    uint32_t layer;
    std::vector<int32_t> keys;
    std::vector<int> drawn;  // indices into keys
  } cases[] = {
      {5, {1, -1, 0}, {0, 2, 1}},
      {7, {3, 10}, {1, 0}},
      {8, {4, 4, 4}, {0, 1, 2}},
      {11, {2, 5, 2, 5}, {1, 3, 0, 2}},
      {12, {7}, {0}},
      {6, {1, -1, 0}, {0, 1, 2}},  // unsorted layer: registration order
  };
  for (const auto& c : cases) {
    events_.clear();
    std::vector<GuestAddr> d;
    for (int32_t k : c.keys) {
      d.push_back(MakeDrawable(t, c.layer, k));
      RegisterDrawable(g(), d.back());
    }
    uint64_t host_sorts = DrawLayerSortPaths().byKey;
    DrawDispatch(g());
    std::vector<GuestAddr> expected;
    for (int i : c.drawn) expected.push_back(d[i]);
    EXPECT_EQ(DrawnInLayerSlot(), expected) << "layer " << c.layer;
    // The dispatch sorts with the game's comparator, on the host.
    EXPECT_EQ(DrawLayerSortPaths().byKey - host_sorts, c.layer != 6 && c.keys.size() > 1 ? 1u : 0u)
        << "layer " << c.layer;
  }
}

TEST_F(DrawLists, HostSortAndGuestComparatorMergeSortAgree) {
  // 700 drawables with few distinct keys run every bin merge and the stability rule. The same
  // registrations are sorted twice: once through a comparator of the test's own (the merge sort,
  // which must call it for every comparison) and once with the game's comparator (sorted on the
  // host by key). The path counters show which way each sort went; both orders must equal a
  // stable descending sort, equal keys in registration order.
  GuestAddr t = RecordingTable();
  GuestAddr list = gfx::kDrawLayerLists + 12 * 5;
  auto key = [this](GuestAddr d) { return g().s32(d + 8); };
  GuestAddr greater = NextFakeAddress(), less = NextFakeAddress();
  Fake(greater, [&](rex::Guest g) { g.ctx.r3.u64 = key(g.ctx.r3.u32) > key(g.ctx.r4.u32); });
  Fake(less, [&](rex::Guest g) { g.ctx.r3.u64 = key(g.ctx.r3.u32) < key(g.ctx.r4.u32); });
  // Keys either few and small, or drawn from a pool of 40 spread over the whole signed range
  // (every byte of the key differs somewhere; the extremes included).
  std::mt19937 pool_rng(11);
  std::vector<int32_t> pool = {INT32_MIN, INT32_MAX, -1, 0};
  while (pool.size() < 40) pool.push_back(int32_t(pool_rng()));
  for (bool wide : {false, true}) {
    std::mt19937 rng(7);
    std::vector<std::pair<int32_t, GuestAddr>> reg;
    for (int i = 0; i < 700; ++i) {
      int32_t k = wide ? pool[rng() % pool.size()] : int32_t(rng() % 9) - 4;
      reg.push_back({k, MakeDrawable(t, 5, k)});
    }
    struct Run {
      GuestAddr comparator;
      bool onHost;
    };
    std::vector<std::vector<uint32_t>> orders;
    for (Run run :
         {Run{greater, false}, Run{CompareSortKeyGreaterAddress, true}, Run{less, false}}) {
      for (const auto& r : reg) RegisterDrawable(g(), r.second);
      uint32_t blocks = heap().live_blocks();
      DrawLayerSortCounts before = DrawLayerSortPaths();
      size_t guest_calls = CallCount(run.comparator);
      DrawLayerSort(g(), list, run.comparator);
      DrawLayerSortCounts after = DrawLayerSortPaths();
      guest_calls = CallCount(run.comparator) - guest_calls;
      EXPECT_EQ(after.byKey - before.byKey, run.onHost ? 1u : 0u);
      EXPECT_EQ(after.throughComparator - before.throughComparator, run.onHost ? 0u : 1u);
      if (!run.onHost) {
        // A merge sort of n elements compares at least n - 1 and at most n log2 n times.
        EXPECT_GE(guest_calls, 699u);
        EXPECT_LE(guest_calls, 700u * 10u);
      }
      EXPECT_EQ(heap().live_blocks(), blocks);  // the temporary lists are gone again
      EXPECT_EQ(ListCount(list), 700u);
      // The links run both ways.
      GuestAddr sentinel = g().u32(list), n = sentinel;
      do {
        ASSERT_EQ(g().u32(g().u32(n) + 4), n);
        n = g().u32(n);
      } while (n != sentinel);
      orders.push_back(ListValues(list));
      ListClearAndFree(g(), list);
    }
    auto stable = [&](auto before) {
      auto sorted = reg;
      std::stable_sort(sorted.begin(), sorted.end(),
                       [&](auto& a, auto& b) { return before(a.first, b.first); });
      std::vector<uint32_t> out;
      for (auto& r : sorted) out.push_back(r.second);
      return out;
    };
    std::vector<uint32_t> descending = stable(std::greater<int32_t>());
    EXPECT_EQ(orders[0], descending) << "merge sort, wide keys " << wide;
    EXPECT_EQ(orders[1], descending) << "host sort, wide keys " << wide;
    // Another comparator is followed as it answers, not replaced by the key order.
    EXPECT_EQ(orders[2], stable(std::less<int32_t>())) << "wide keys " << wide;
  }
}

TEST_F(DrawLists, RegistrationDuringAWalk) {
  GuestAddr plain = RecordingTable();
  GuestAddr late_same = MakeDrawable(plain, 3), late_earlier = MakeDrawable(plain, 1);
  GuestAddr late_front = MakeDrawable(plain, 3);
  bool once = true;
  GuestAddr registering = MakeTable({{0, [&](rex::Guest g) {
                                        events_.push_back({g.ctx.r3.u32, 0});
                                        if (!once) return;
                                        once = false;
                                        RegisterDrawable(g, late_same);
                                        RegisterDrawableFront(g, late_front);
                                        RegisterDrawable(g, late_earlier);
                                      }}});
  GuestAddr first = MakeDrawable(registering, 3);
  uint32_t blocks = heap().live_blocks();
  RegisterDrawable(g(), first);
  DrawDispatch(g());
  // The one registered at the back of the list being walked is drawn in the same walk; the one
  // registered at its front is behind the walk and goes with the list; the one registered into a
  // list already drawn waits for the next frame.
  EXPECT_THAT(DrawnInLayerSlot(), ElementsAre(first, late_same));
  EXPECT_EQ(ListCount(gfx::kDrawLayerLists + 12 * 3), 0u);
  EXPECT_EQ(ListCount(gfx::kDrawLayerLists + 12 * 1), 1u);
  EXPECT_EQ(heap().live_blocks(), blocks + 1);  // every node of the walked list was freed
  events_.clear();
  DrawDispatch(g());
  EXPECT_THAT(DrawnInLayerSlot(), ElementsAre(late_earlier));
}

// A layer of many drawables takes its nodes in several runs: each frame draws them all in order
// and gives every node back.
TEST_F(DrawLists, ALongLayerIsDrawnInOrderAndGivesEveryNodeBackEachFrame) {
  GuestAddr t = RecordingTable();
  std::vector<GuestAddr> drawables;
  for (int i = 0; i < 600; ++i) drawables.push_back(MakeDrawable(t, 2));
  uint32_t blocks = heap().live_blocks();
  for (int frame = 0; frame < 2; ++frame) {
    events_.clear();
    for (GuestAddr d : drawables) RegisterDrawable(g(), d);
    EXPECT_EQ(ListCount(gfx::kDrawLayerLists + 12 * 2), 600u);
    DrawDispatch(g());
    EXPECT_THAT(DrawnInLayerSlot(), ElementsAreArray(drawables)) << "frame " << frame;
    EXPECT_EQ(heap().live_blocks(), blocks) << "frame " << frame;
  }
}

TEST_F(DrawLists, FrontRegistrationTwiceRegisteredAndRefusedDrawables) {
  GuestAddr t = RecordingTable();
  GuestAddr a = MakeDrawable(t, 2), b = MakeDrawable(t, 2), front = MakeDrawable(t, 2);
  GuestAddr low = MakeDrawable(t, 7, 1), high_front = MakeDrawable(t, 7, 9);
  RegisterDrawable(g(), a);
  RegisterDrawable(g(), b);
  RegisterDrawable(g(), a);  // twice in one frame: drawn twice
  RegisterDrawableFront(g(), front);
  RegisterDrawable(g(), high_front);
  RegisterDrawableFront(g(), low);  // on a sorted layer the sort decides
  GuestAddr bad = MakeDrawable(t, 16);
  RegisterDrawable(g(), bad);
  RegisterDrawable(g(), 0);
  DrawDispatch(g());
  EXPECT_THAT(DrawnInLayerSlot(), ElementsAre(front, a, b, a, high_front, low));
  EXPECT_TRUE(logs().Contains("draw layer 16"));
  EXPECT_TRUE(logs().Contains("no address"));
  // Nothing past the sixteen lists was touched: the pass lists right after them are empty.
  EXPECT_EQ(ListCount(gfx::kFirstPassList), 0u);
}

// The game's callers hand the list the address of a word holding the value: the node holds the
// word, read when it is inserted, and the value form inserts the same way.
TEST_F(DrawLists, InsertingByTheAddressOfAWordHoldsTheWord) {
  GuestAddr t = RecordingTable();
  GuestAddr a = MakeDrawable(t, 3), b = MakeDrawable(t, 3), c = MakeDrawable(t, 3);
  const GuestAddr list = gfx::kDrawLayerLists + 12 * 3;
  const GuestAddr sentinel = g().ref<ListObject>(list).sentinel;
  GuestAddr word = heap().Alloc(4);
  g().set_u32(word, a);
  ListInsertBefore(g(), list, sentinel, word);
  g().set_u32(word, b);  // read at the insert, not at the dispatch
  ListInsertBefore(g(), list, g().ref<DrawListNode>(sentinel).next, word);
  ListInsertBefore(g(), list, sentinel, ListValue{c});
  EXPECT_EQ(ListCount(list), 3u);
  DrawDispatch(g());
  EXPECT_THAT(DrawnInLayerSlot(), ElementsAre(b, a, c));
}

TEST_F(DrawLists, ANodeThatCannotBeAllocatedDropsOnlyThatDrawable) {
  GuestAddr t = RecordingTable();
  GuestAddr a = MakeDrawable(t, 0), b = MakeDrawable(t, 0);
  heap().FailAll(true);
  RegisterDrawable(g(), a);
  heap().FailAll(false);
  RegisterDrawable(g(), b);
  DrawDispatch(g());
  EXPECT_THAT(DrawnInLayerSlot(), ElementsAre(b));
  EXPECT_TRUE(logs().Contains("no memory for a list node"));
}

// --- Drawables destroyed while registered
// ---------------------------------------------------------

// A drawable destroyed after it registered and before the dispatch, its block freed and handed out
// again at once to an object that never registered: the dispatch reaches neither, in its layer
// (sorted or not) nor in the pass lists, however often it registered. When the new object
// registers in the same frame, it alone is drawn, once for each list it joined.
TEST_F(DrawLists, ADestroyedDrawableLeavesEveryListItJoined) {
  GuestAddr plain = RecordingTable(), both = RecordingTable(true, true);
  for (uint32_t layer : {2u, 5u}) {
    for (bool new_one_registers : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "layer " << layer << ", new one registers " << new_one_registers);
      events_.clear();
      GuestAddr before = MakeDrawable(plain, layer, 3), after = MakeDrawable(plain, layer, 1);
      GuestAddr doomed = MakeDrawable(both, layer, 2);
      RegisterDrawable(g(), before);
      RegisterDrawable(g(), doomed);
      RegisterDrawableFront(g(), doomed);
      RegisterDrawable(g(), after);
      LeaveDrawLists(g(), doomed);  // what every drawable's base destructor does
      heap().Free(doomed);
      GuestAddr reused = heap().Alloc(12);
      ASSERT_EQ(reused, doomed);
      image().Words(reused, {both, layer, 2});
      if (new_one_registers) RegisterDrawable(g(), reused);
      DrawDispatch(g());
      // The first pass, layers 0 to 2, the second pass, layers 3 to 6: layer 2 in registration
      // order, layer 5 by key (3, then 2, then 1).
      std::vector<Event> expected;
      if (!new_one_registers) {
        expected = {{before, 0}, {after, 0}};
      } else if (layer == 2) {
        expected = {{reused, 1}, {before, 0}, {after, 0}, {reused, 0}, {reused, 2}};
      } else {
        expected = {{reused, 1}, {reused, 2}, {before, 0}, {reused, 0}, {after, 0}};
      }
      EXPECT_THAT(events_, ElementsAreArray(expected));
      for (uint32_t i = 0; i < 18; ++i) EXPECT_EQ(ListCount(gfx::kDrawLayerLists + 12 * i), 0u);
    }
  }
}

// Draws that destroy drawables during the dispatch: one later in the list being walked, one of a
// later layer, the drawing one itself, and from the first pass one of the second pass list; each
// block is handed out again at once. None of them is reached afterwards; the walk goes on.
TEST_F(DrawLists, DrawsThatDestroyDrawablesDuringTheDispatch) {
  GuestAddr plain = RecordingTable(), second = RecordingTable(false, true);
  GuestAddr later_here = MakeDrawable(plain, 3), last_here = MakeDrawable(plain, 3);
  GuestAddr later_layer = MakeDrawable(plain, 9), in_second = MakeDrawable(second, 4);
  GuestAddr destroyer = 0;
  auto destroy = [this, plain](rex::Guest g, GuestAddr d) {
    LeaveDrawLists(g, d);
    heap().Free(d);
    GuestAddr reused = heap().Alloc(12);
    EXPECT_EQ(reused, d);
    image().Words(reused, {plain, 3, 0});
  };
  destroyer = MakeDrawable(MakeTable({{0,
                                       [&](rex::Guest g) {
                                         events_.push_back({g.ctx.r3.u32, 0});
                                         destroy(g, later_here);
                                         destroy(g, later_layer);
                                         destroy(g, destroyer);
                                       }}}),
                           3);
  auto yes = [](rex::Guest g) { g.ctx.r3.u64 = 1; };
  GuestAddr first_pass =
      MakeDrawable(MakeTable({{1, [&](rex::Guest g) { destroy(g, in_second); }}, {3, yes}}), 0);
  for (GuestAddr d : {first_pass, destroyer, later_here, last_here, later_layer, in_second}) {
    RegisterDrawable(g(), d);
  }
  DrawDispatch(g());
  EXPECT_THAT(events_, ElementsAre(Event{destroyer, 0}, Event{last_here, 0}));
}

// Many drawables destroyed in one frame, more than are put off at a time (400 of 600, past the 256
// that wait before they are looked for): what remains is drawn in
// its sorted order, every node goes back to the heap, and the merge sort through another
// comparator is never handed a destroyed drawable.
TEST_F(DrawLists, ManyDestroyedInOneFrame) {
  GuestAddr t = RecordingTable();
  GuestAddr list = gfx::kDrawLayerLists + 12 * 7;
  GuestAddr checked = NextFakeAddress();
  std::vector<GuestAddr> handed;
  Fake(checked, [&](rex::Guest g) {
    handed.push_back(g.ctx.r3.u32);
    handed.push_back(g.ctx.r4.u32);
    g.ctx.r3.u64 = g.s32(g.ctx.r3.u32 + 8) > g.s32(g.ctx.r4.u32 + 8);
  });
  for (bool through_comparator : {false, true}) {
    SCOPED_TRACE(through_comparator);
    events_.clear();
    std::mt19937 rng(5);
    std::vector<std::pair<int32_t, GuestAddr>> all, kept;
    std::vector<GuestAddr> doomed;
    for (int i = 0; i < 600; ++i) {
      int32_t key = int32_t(rng() % 50);
      all.push_back({key, MakeDrawable(t, 7, key)});
      if (i % 3 == 0) {
        kept.push_back(all.back());
      } else {
        doomed.push_back(all.back().second);
      }
    }
    uint32_t blocks = heap().live_blocks();
    for (auto& a : all) RegisterDrawable(g(), a.second);
    for (GuestAddr d : doomed) LeaveDrawLists(g(), d);
    if (through_comparator) {
      DrawLayerSort(g(), list, checked);
      EXPECT_EQ(ListCount(list), kept.size());
      EXPECT_EQ(std::count(handed.begin(), handed.end(), 0u), 0);
      EXPECT_FALSE(handed.empty());
    }
    DrawDispatch(g());
    std::stable_sort(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<GuestAddr> expected;
    for (auto& k : kept) expected.push_back(k.second);
    EXPECT_EQ(DrawnInLayerSlot(), expected);
    EXPECT_EQ(heap().live_blocks(), blocks);  // the nodes of the frame are gone
  }
}

// A drawable registered by a draw into a list already drawn waits in it for the next frame: it can
// still leave. One registered only in an earlier frame is in no list; destroying it changes
// nothing.
TEST_F(DrawLists, ADrawableWaitingForTheNextFrameCanStillLeave) {
  GuestAddr plain = RecordingTable();
  GuestAddr waiting = MakeDrawable(plain, 1), stays = MakeDrawable(plain, 1);
  GuestAddr earlier = MakeDrawable(plain, 6);
  GuestAddr registering = MakeTable({{0, [&](rex::Guest g) {
                                        RegisterDrawable(g, waiting);
                                        RegisterDrawable(g, stays);
                                      }}});
  RegisterDrawable(g(), MakeDrawable(registering, 3));
  RegisterDrawable(g(), earlier);
  DrawDispatch(g());
  EXPECT_THAT(DrawnInLayerSlot(), ElementsAre(earlier));
  EXPECT_EQ(ListCount(gfx::kDrawLayerLists + 12 * 1), 2u);
  events_.clear();
  LeaveDrawLists(g(), waiting);
  LeaveDrawLists(g(), earlier);
  DrawDispatch(g());
  EXPECT_THAT(DrawnInLayerSlot(), ElementsAre(stays));
}

TEST_F(DrawLists, InitialisersAndExitRoutines) {
  // The fixture ran both initialisers: every list is empty with a sentinel of its own.
  std::vector<uint32_t> sentinels;
  for (uint32_t i = 0; i < 18; ++i) {
    GuestAddr head = gfx::kDrawLayerLists + 12 * i;
    GuestAddr s = g().u32(head);
    EXPECT_EQ(g().u32(head + 4), 0u);
    EXPECT_EQ(g().u32(s), s);
    EXPECT_EQ(g().u32(s + 4), s);
    sentinels.push_back(s);
  }
  std::sort(sentinels.begin(), sentinels.end());
  EXPECT_EQ(std::unique(sentinels.begin(), sentinels.end()), sentinels.end());
  EXPECT_EQ(crt::ExitListSize(), 2u);

  GuestAddr t = RecordingTable();
  RegisterDrawable(g(), MakeDrawable(t, 9));
  uint32_t blocks = heap().live_blocks();
  crt::RunExitList(g());  // the pass lists' routine first, then the layer lists'
  EXPECT_EQ(heap().live_blocks(), blocks - 18 - 1);
}

TEST_F(DrawLists, AnInitialiserWithoutMemoryRegistersNoExitRoutine) {
  crt::ResetCrtState();
  std::vector<int32_t> ends;
  crt::SetProcessEnd([&](int32_t status) { ends.push_back(status); });
  heap().FailAfter(3);
  InitDrawLayerLists(g());
  // Before GameMain no memory is fatal: the raise and the stop, no exit routine.
  EXPECT_EQ(ends, std::vector<int32_t>{crt::kFatalStopCode});
  EXPECT_TRUE(logs().Contains("fatal error"));
  EXPECT_EQ(crt::ExitListSize(), 0u);
  EXPECT_EQ(g().u32(gfx::kDrawLayerLists + 12 * 3), 0u);
  heap().FailAll(false);
  // A list left without its sentinel refuses drawables instead of writing through it.
  GuestAddr t = RecordingTable();
  RegisterDrawable(g(), MakeDrawable(t, 3));
  DrawDispatch(g());
  EXPECT_TRUE(DrawnInLayerSlot().empty());
}

}  // namespace
}  // namespace qf::test
