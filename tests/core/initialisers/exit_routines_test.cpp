// The exit routines of the start-up globals and the initialisers that register them: what each
// frees or hands on, and the order the runtime library's exit list runs them in.
#include "core/drawing/draw_lists.h"
#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/handles/handle.h"
#include "core/initialisers/initialisers.h"
#include "core/scenes/scene.h"
#include "platform/crt/crt.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

using ExitRoutines = InitialiserTest;

constexpr uint32_t kGameState = 0x829CBFE8;

TEST_F(ExitRoutines, RegisteredRoutinesRunLastRegisteredFirst) {
  image().Words(kCurrentSceneHandle, {0xFFFFFFFF, 0});
  Run(InitCurrentSceneHandleAddress);  // the empty scene handle, then its exit routine
  EXPECT_EQ(g().u32(kCurrentSceneHandle), 0x8200E040u);
  EXPECT_EQ(g().u32(kCurrentSceneHandle + 4), 0u);
  // The scene handle takes a target, so that its exit routine has a holder to let go of.
  const uint32_t target = Alloc(8);
  HandleTarget::Construct(g(), target);
  HandleRelease(g(), kCurrentSceneHandle, target);
  ASSERT_NE(g().u32(kCurrentSceneHandle + 4), 0u);
  const uint32_t live = heap().live_blocks();
  Run(0x82900B58);
  Run(0x82900B88);
  EXPECT_EQ(ctx().r3.u32, 0u) << "atexit's answer";
  ASSERT_EQ(crt::ExitListSize(), 3u);
  bool handle_held = true;  // while the later-registered routines run
  for (uint32_t a : {0x82904D30u, 0x82904E38u}) {
    Fake(a,
         [&](rex::Guest t) { handle_held = handle_held && t.u32(kCurrentSceneHandle + 4) != 0; });
  }
  crt::RunExitList(g());
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].address, 0x82904E38u);
  EXPECT_EQ(calls()[1].address, 0x82904D30u);
  // The scene handle's routine, registered first, ran last: it destroyed the handle and freed its
  // holder.
  EXPECT_TRUE(handle_held);
  EXPECT_EQ(g().u32(kCurrentSceneHandle), 0x8200E040u);
  EXPECT_EQ(g().u32(kCurrentSceneHandle + 4), 0u);
  EXPECT_EQ(heap().live_blocks(), live - 1);
}

TEST_F(ExitRoutines, VectorTeardownsFreeTheStorageAndClearAllThreeWords) {
  const std::pair<uint32_t, uint32_t> routines[] = {
      {0x829049B8, 0x829916D4}, {0x82904AC0, 0x829916E4}, {0x82904D88, 0x829CC960},
      {0x82904DE0, 0x829CC970}, {0x82904E38, 0x829CC980}, {0x82904D30, 0x829CC950},
      {0x829045B0, 0x8297BEE8}, {0x82904608, 0x8297BEF8}};
  for (auto [routine, vector] : routines) {
    uint32_t block = Alloc(16), live = heap().live_blocks();
    image().Words(vector, {block, block + 8, block + 16});
    Run(routine);
    EXPECT_EQ(heap().live_blocks(), live - 1) << std::hex << routine;
    // No storage: nothing freed, the words cleared all the same.
    image().Words(vector, {0, 0x1234, 0x5678});
    Run(routine);
    for (uint32_t w = 0; w < 3; ++w) EXPECT_EQ(g().u32(vector + 4 * w), 0u) << std::hex << routine;
  }
  EXPECT_FALSE(logs().Contains("not an allocated block"));
}

TEST_F(ExitRoutines, DrawLayerListsFreeEveryNodeAndSentinelAndKeepNone) {
  const uint32_t live = heap().live_blocks();
  Run(InitDrawLayerListsAddress);
  ASSERT_EQ(heap().live_blocks(), live + 16);
  const uint32_t drawable = Alloc(sizeof(Drawable));
  for (uint32_t n = 0; n < 3; ++n) {  // three nodes in layer 4, the other layers empty
    image().Words(drawable, {0, 4, 0});
    RegisterDrawable(g(), drawable);
  }
  const uint32_t with_drawable = heap().live_blocks();
  ASSERT_EQ(with_drawable, live + 16 + 3 + 1);
  crt::RunExitList(g());  // 0x82904710
  EXPECT_EQ(heap().live_blocks(), live + 1) << "3 nodes and 16 sentinels";
  for (uint32_t n = 0; n < 16; ++n) {
    EXPECT_EQ(g().u32(gfx::kDrawLayerLists + 12 * n), 0u) << "no freed sentinel left behind";
    EXPECT_EQ(g().u32(gfx::kDrawLayerLists + 12 * n + 4), 0u);
  }
  RegisterDrawable(g(), drawable);  // a late caller: refused, nothing allocated
  EXPECT_EQ(heap().live_blocks(), live + 1);
  EXPECT_EQ(g().u32(gfx::kDrawLayerLists + 12 * 4 + 4), 0u);
  EXPECT_FALSE(logs().Contains("not an allocated block"));
}

TEST_F(ExitRoutines, GraphicsNodesGoToTheirKindsListLastNodeFirst) {
  // {resource, data, kind} for nodes 0 to 5.
  const std::array<uint32_t, 3> nodes[] = {{0x1000, 7, 1}, {0x2000, 7, 0}, {0, 9, 1},
                                           {0x4000, 7, 1}, {0, 9, 0},      {0x6000, 7, 0}};
  for (uint32_t n = 0; n < 6; ++n) {
    image().Words(gfx::kTargetTextureTable + 12 * n, {nodes[n][0], nodes[n][1], 0});
    g().set_u8(gfx::kTargetTextureTable + 12 * n + 8, uint8_t(nodes[n][2]));
  }
  image().Words(gfx::kDeferredReleaseList, {0, 0, 0, 0});
  image().Words(gfx::kDeferredDeleteList, {0, 0, 0, 0});
  Run(ReleaseGraphicsNodesAtExitAddress);
  auto listed = [&](uint32_t list) {
    std::vector<uint32_t> v;
    for (uint32_t a = g().u32(list); a < g().u32(list + 4); a += 4) v.push_back(g().u32(a));
    return v;
  };
  EXPECT_EQ(listed(gfx::kDeferredReleaseList), (std::vector<uint32_t>{0x4000, 0x1000}));
  EXPECT_EQ(listed(gfx::kDeferredDeleteList), (std::vector<uint32_t>{0x6000, 0x2000}));
  for (uint32_t n = 0; n < 6; ++n) {
    uint32_t node = gfx::kTargetTextureTable + 12 * n;
    EXPECT_EQ(g().u32(node), 0u) << n;
    EXPECT_EQ(g().u32(node + 4), 0u) << n;
    EXPECT_EQ(g().u8(node + 8), 1u) << n;
  }
}

TEST_F(ExitRoutines, SlotHandlesAreAllDestroyed) {
  const uint32_t live = heap().live_blocks();
  for (uint32_t s = 0; s < 32; ++s) {
    uint32_t handle = kGameState + 1672 + 8 * s, target = Alloc(8);
    HandleTarget::Construct(g(), target);
    HandleInit(g(), handle);
    HandleRelease(g(), handle, target);
  }
  ASSERT_EQ(heap().live_blocks(), live + 64);  // 32 targets, 32 holders
  Run(DestroyGameStateSlotHandlesAtExitAddress);
  EXPECT_EQ(heap().live_blocks(), live + 32) << "every holder let go";
  for (uint32_t s = 0; s < 32; ++s) {
    EXPECT_EQ(g().u32(kGameState + 1672 + 8 * s), 0x8200E040u) << s;
    EXPECT_EQ(g().u32(kGameState + 1676 + 8 * s), 0u) << s;
  }
}

}  // namespace
}  // namespace qf::test
