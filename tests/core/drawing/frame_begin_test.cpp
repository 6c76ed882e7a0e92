// Frame begin, present and the deferred releases: what is handed over in frame N is freed by the
// frame begin of frame N + 1, by kind, and the frame begin prepares the device in its order.
#include "core/drawing/frame_begin.h"

#include <gmock/gmock.h>

#include "core/drawing/graphics_area.h"
#include "core/files/memory_kinds.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/draw_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using ::testing::ElementsAre;

// Runs the release, frame-begin and present functions on guest memory built by hand, then checks
// the guest lists, the heap and the recorded device calls. Releasing a node or a slot appends to a
// deferred list and resets the source; FrameBegin is the step that empties the lists and frees
// what they name. A test about freeing therefore needs a FrameBegin after the release, while a
// test about listing must not run one. The constructor supplies the present hook and the four
// sampler indices that these calls read.
class FrameBeginTest : public DrawTest {
 protected:
  FrameBeginTest() {
    runtime().RegisterFunction(addr::kD3DFrameHook, &d3d::PresentFrame);
    image().Words(gfx::kFrameSamplers, {0, 1, 2, 3});
  }
  GuestAddr Node(GuestAddr resource, GuestAddr data, uint8_t kind) {
    GuestAddr n = Alloc(sizeof(ResourceNode));
    auto& node = g().ref<ResourceNode>(n);
    node.resource = resource;
    node.data = data;
    node.kind = kind;
    return n;
  }
  // A released node looks the same whatever kind it had, with both pointers null and the kind back
  // at 1. The null resource is what makes a second release harmless.
  void ExpectFresh(GuestAddr node) {
    EXPECT_EQ(g().ref<ResourceNode>(node).resource.get(), 0u);
    EXPECT_EQ(g().ref<ResourceNode>(node).data.get(), 0u);
    EXPECT_EQ(g().ref<ResourceNode>(node).kind, 1u);
  }
  uint32_t Listed(GuestAddr list) { return GuestWordVectorSize(g(), list); }
};

TEST_F(FrameBeginTest, ReleasingANodeListsItsResourceByKindOnce) {
  GuestAddr empty = Node(0, 0, 1);
  ReleaseResourceNode(g(), empty);
  ExpectFresh(empty);
  EXPECT_EQ(Listed(gfx::kDeferredReleaseList) + Listed(gfx::kDeferredDeleteList), 0u);

  // The resource addresses here are mere values: no FrameBegin runs in this test, so nothing tries
  // to free them.
  GuestAddr descriptor = Node(0x40001000, 0x40002000, 0);
  ReleaseResourceNode(g(), descriptor);
  ExpectFresh(descriptor);  // kind 1 afterwards
  EXPECT_EQ(Listed(gfx::kDeferredDeleteList), 1u);
  ReleaseResourceNodeThunk(g(), descriptor);  // a second release lists nothing more
  EXPECT_EQ(Listed(gfx::kDeferredDeleteList), 1u);

  // Resource and data name the same address, yet the resource is listed once.
  GuestAddr device_made = Node(0x40003000, 0x40003000, 1);
  ReleaseResourceNode(g(), device_made);
  EXPECT_EQ(Listed(gfx::kDeferredReleaseList), 1u);
  // The list's first word points to its storage, so the inner read fetches the storage address and
  // the outer one the first element.
  EXPECT_EQ(g().u32(g().u32(gfx::kDeferredReleaseList)), 0x40003000u);

  GuestAddr slot = Alloc(4);
  image().U32(slot, 0x40004000);
  // The function takes the slot's address, not the block's, and zeroes the slot. The second call
  // finds 0 there and lists nothing.
  DeferFreeGpuBlock(g(), slot);
  DeferFreeGpuBlock(g(), slot);
  EXPECT_EQ(g().u32(slot), 0u);
  EXPECT_EQ(Listed(gfx::kDeferredGpuFreeList), 1u);
}

TEST_F(FrameBeginTest, WhatFrameNReleasesIsFreedByTheBeginOfFrameNPlus1) {
  // A device texture, a descriptor of ours and a block of GPU memory, released during frame N.
  GuestAddr texture = d3d::D3DDevice_CreateTexture(g(), 8, 8, 1, 0, 0x18280186);
  // The descriptor comes from the guest heap so that BlockSize can tell whether it has been freed;
  // 0 means the block is gone.
  GuestAddr descriptor = crt::OperatorNew(g(), 52);
  GuestAddr tex_node = Node(texture, texture, kResourceFromDevice);
  GuestAddr view_node = Node(descriptor, 0, kResourceDescriptor), slot = Alloc(4);
  GuestAddr block = AllocMemoryOfKind(g(), 4096, kMemoryKindGpu);
  image().U32(slot, block);

  // This call must come before the releases. Run after them, it would already free what they
  // listed.
  FrameBegin(g());  // frame N
  ReleaseResourceNode(g(), tex_node);
  ReleaseResourceNode(g(), view_node);
  DeferFreeGpuBlock(g(), slot);
  FramePresent(g());
  // Still valid while frame N is drawn and presented.
  EXPECT_TRUE(d3d::IsLive(texture));
  EXPECT_NE(heap().BlockSize(descriptor), 0u);
  EXPECT_NE(heap().BlockSize(block), 0u);

  // Read before the second frame begin, so that the last check can show that emptying a list
  // leaves its storage pointer unchanged.
  GuestAddr storage = g().u32(gfx::kDeferredReleaseList);
  FrameBegin(g());  // frame N + 1
  EXPECT_FALSE(d3d::IsLive(texture));
  EXPECT_EQ(heap().BlockSize(descriptor), 0u);
  EXPECT_EQ(heap().BlockSize(block), 0u);
  for (GuestAddr list :
       {gfx::kDeferredReleaseList, gfx::kDeferredDeleteList, gfx::kDeferredGpuFreeList}) {
    EXPECT_EQ(Listed(list), 0u);
  }
  // The lists keep their storage.
  EXPECT_EQ(g().u32(gfx::kDeferredReleaseList), storage);
}

TEST_F(FrameBeginTest, PreparesTheDeviceInOrderAndForgetsThePresetCaches) {
  image().U32(gfx::kClearColour, 0xFF204020);
  image().U32(gfx::kPresetCacheA, 1);
  image().U32(gfx::kPresetCacheB, 2);
  image().U32(gfx::kPresetCacheC, 3);
  FrameBegin(g());
  // The whole sequence is matched, so an added, dropped or reordered device call fails the test.
  // There is one SetTexture for each of the four sampler indices.
  EXPECT_THAT(rec().Names(),
              ElementsAre("D3DDevice_SetRenderTarget", "D3DDevice_Clear", "D3DDevice_SetTexture",
                          "D3DDevice_SetTexture", "D3DDevice_SetTexture", "D3DDevice_SetTexture",
                          "D3DDevice_SetStreamSource"));
  const auto& clear = rec().calls()[1];
  // A rectangle count of 0 clears the whole target.
  EXPECT_EQ(clear.Arg(1), 0u);
  EXPECT_EQ(clear.Arg(3), 0x3Fu);
  EXPECT_EQ(clear.Arg(4), 0xFF204020u);
  EXPECT_EQ(clear.F(5), 1.0f);
  EXPECT_EQ(rec().calls()[0].Arg(2), d3d::RenderTarget(0));
  // Call 5 is the fourth SetTexture, after the target, the clear and samplers 0 to 2, so it must
  // carry the bit of sampler 3.
  EXPECT_EQ(rec().calls()[5].Arg(3), d3d::SamplerPendingBit(3));
  for (GuestAddr cache : {gfx::kPresetCacheA, gfx::kPresetCacheB, gfx::kPresetCacheC}) {
    EXPECT_EQ(g().u32(cache), 0xFFFFFFFFu);
  }
}

TEST_F(FrameBeginTest, PresentGoesThroughTheFrameHook) {
  FramePresent(g());
  FramePresent(g());
  EXPECT_EQ(d3d::PresentCount(), 2u);
  EXPECT_EQ(rec().Named("PresentFrame")[0].Arg(0), device());
}

TEST_F(FrameBeginTest, DeleteSlotObjectDestroysThroughSlotFiveAndClears) {
  std::vector<uint64_t> flags;
  // Entry 5 of the object's function table records r4, the second guest argument. It must be 1,
  // and be seen once although the slot is deleted twice.
  GuestAddr table = MakeTable({{5, [&](rex::Guest g) { flags.push_back(g.ctx.r4.u64); }}});
  GuestAddr object = Alloc(8), slot = Alloc(4);
  image().U32(object, table);
  image().U32(slot, object);
  DeleteSlotObject(g(), slot);
  DeleteSlotObject(g(), slot);  // empty now: nothing is called
  EXPECT_THAT(flags, ElementsAre(1u));
  EXPECT_EQ(g().u32(slot), 0u);
}

TEST_F(FrameBeginTest, AListThatCannotGrowKeepsWhatItHasAndSaysSo) {
  GuestAddr n1 = Node(0x40005000, 0, 1), n2 = Node(0x40006000, 0, 1);
  ReleaseResourceNode(g(), n1);
  heap().FailAll(true);
  // The first release left storage for a single element, so this one has to grow the list and the
  // allocation fails. The node is reset all the same, but its resource is not listed.
  ReleaseResourceNode(g(), n2);  // storage for one element is full: no room to grow
  heap().FailAll(false);
  EXPECT_EQ(Listed(gfx::kDeferredReleaseList), 1u);
  ExpectFresh(n2);
  EXPECT_TRUE(logs().Contains("the element is dropped"));
}

}  // namespace
}  // namespace qf::test
