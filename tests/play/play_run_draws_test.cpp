// The draw check's tests: a freed drawable (an address the guest heap holds in no live block),
// where a draw puts what it draws, and a texture's texels digested again once the device writes it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "platform/guest_string.h"
#include "rex/guest_heap.h"
#include "rex/ppc/guest.h"
#include "tests/play/play_run_draws.h"

namespace qf::test {
namespace {

TEST(PlayRunDraws, ADrawableInAFreedBlockLiesInNoLiveBlock) {
  constexpr uint32_t kBegin = 0x40000000, kEnd = 0x40100000;
  rex::GuestHeap heap(kBegin, kEnd);
  // A small cell, a first-fit block holding a member far into it, and a block freed between them.
  const uint32_t small = heap.Alloc(12);
  const uint32_t freed = heap.Alloc(600);
  const uint32_t large = heap.Alloc(2000);
  ASSERT_TRUE(small != 0 && freed != 0 && large != 0);
  heap.Free(freed);
  struct Case {
    const char* what;
    uint32_t address;
    uint32_t block;  // 0: none
  } cases[] = {
      {"a small block's start", small, small},
      {"a member inside a block", large + 1464, large},
      {"a block's last byte", large + 1999 - (large + 1999) % 4, large},
      {"a freed block's start", freed, 0},
      {"a member of a freed block", freed + 464, 0},
      {"outside the heap", 0x82000000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LiveBlockHolding(heap, c.address), c.block);
  }
}

TEST(PlayRunDraws, ADrawOffTheScreenOrOfNoSizeIsOutOfPlace) {
  struct Case {
    const char* what;
    DrawnRect rect;
    Placement placement;
  } cases[] = {
      {"inside", {100, 50, 164, 114}, Placement::kOnScreen},
      {"over the left edge", {-32, 50, 32, 114}, Placement::kOnScreen},
      {"on the bottom edge, from below", {100, 720, 164, 784}, Placement::kOnScreen},
      {"100,000 units right", {100100, 50, 100164, 114}, Placement::kOffScreen},
      {"100,000 units above, at no size", {100, -100000, 100, -100000}, Placement::kOffScreen},
      {"just left of the screen", {-64, 50, -0.5f, 114}, Placement::kOffScreen},
      {"no width", {100, 50, 100, 114}, Placement::kEmpty},
      {"no height", {0, 0, 1, 0}, Placement::kEmpty},
      {"turned inside out", {164, 50, 100, 114}, Placement::kEmpty},
      {"not a number", {std::nanf(""), 50, 164, 114}, Placement::kEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlacementOf(c.rect, 1280, 720), c.placement);
  }
}

// The digest of sampler 0's texels a listed call names ("textures 0: 8x8 1a2b3c4d; ...").
std::string SamplerZeroTexels(const std::string& line) {
  const size_t at = line.find("textures 0: ");
  if (at == std::string::npos) return "none";
  const size_t digest = line.find(' ', at + 12) + 1;
  return line.substr(digest, 8);
}

// A device made on the play game and three vertices of a 16 by 16 rectangle to draw with it.
struct DeviceRectangle {
  explicit DeviceRectangle(PlayGame& game) : g(game.g()), heap(game.heap()) {
    d3d::Reset();
    rex::GuestStackFrame frame(g, sizeof(d3d::DeviceParams) + 16);
    const rex::GuestAddr params = frame.addr(), out = frame.addr(sizeof(d3d::DeviceParams));
    EXPECT_EQ(d3d::Direct3D_CreateDevice(g, 0, 1, 0, 0, params, out), 0);
    device = g.u32(out);
    vertices = heap.Alloc(3 * 8);
    EXPECT_NE(vertices, 0u);
    for (uint32_t v = 0; v < 3; ++v) {
      g.set_f32(vertices + 8 * v, float(16 * (v & 1)));
      g.set_f32(vertices + 8 * v + 4, float(16 * (v >> 1)));
    }
  }
  ~DeviceRectangle() { heap.Free(vertices); }
  DeviceRectangle(const DeviceRectangle&) = delete;
  DeviceRectangle& operator=(const DeviceRectangle&) = delete;
  // Binds `texture` to sampler 0 and draws.
  void Draw(rex::GuestAddr texture) const {
    d3d::D3DDevice_SetTexture(g, device, 0, texture, d3d::SamplerPendingBit(0));
    d3d::D3DDevice_DrawVerticesUP(g, device, d3d::kPrimRectList, 3, vertices, 8);
  }
  rex::Guest g;
  rex::GuestHeap& heap;
  rex::GuestAddr device = 0, vertices = 0;
};

// A texture's digest holds from frame to frame until it is described anew where its texels may have
// changed: a texture the device makes where a released one was, over the same texels' address, and
// a view made again over a file loaded where the one before it lay, are digested anew.
TEST(PlayRunDraws, ATextureWrittenAnewIsDigestedAnew) {
  PlayGame game;
  rex::Guest g = game.g();
  rex::GuestHeap& heap = game.heap();
  const DeviceRectangle rectangle(game);
  const rex::GuestAddr view = heap.Alloc(sizeof(d3d::TextureRecord));
  ASSERT_NE(view, 0u);
  const auto fill = [&](rex::GuestAddr texture, uint8_t value) {
    const auto& t = g.ref<d3d::TextureRecord>(texture);
    GuestMemset(g.base, t.base, value, d3d::TextureLevelSize(t.format, t.width, t.height));
  };
  constexpr uint32_t kSide = 16, kFileBytes = 4 * kSide * kSide;
  Draws out;
  {
    DrawWatch watch(game, {1});
    const rex::GuestAddr made = d3d::D3DDevice_CreateTexture(g, 8, 8, 1, 0, d3d::kFormatArgb8);
    ASSERT_NE(made, 0u);
    const rex::GuestAddr made_texels = g.ref<d3d::TextureRecord>(made).base;
    fill(made, 1);
    rectangle.Draw(made);
    watch.EndFrame(1, out);
    rectangle.Draw(made);
    watch.EndFrame(2, out);
    d3d::D3DResource_Release(g, made);
    const rex::GuestAddr again = d3d::D3DDevice_CreateTexture(g, 8, 8, 1, 0, d3d::kFormatArgb8);
    ASSERT_EQ(again, made) << "made where the released one was";
    ASSERT_EQ(g.ref<d3d::TextureRecord>(again).base, made_texels);
    fill(again, 2);
    rectangle.Draw(again);
    watch.EndFrame(3, out);
    d3d::D3DResource_Release(g, again);

    // A file of texels loaded into a block of its own, the view made over it and drawn.
    const auto drawFile = [&](uint8_t value, int frame) {
      const rex::GuestAddr file = heap.Alloc(kFileBytes);
      GuestMemset(g.base, file, value, kFileBytes);
      d3d::DescribeTexture(g, kSide, kSide, 1, 0, d3d::kFormatLinearArgb8, 0, view);
      d3d::SetTextureBaseAddress(g, view, file);
      rectangle.Draw(view);
      watch.EndFrame(frame, out);
      return file;
    };
    const rex::GuestAddr file = drawFile(3, 4);
    heap.Free(file);
    const rex::GuestAddr reloaded = drawFile(4, 5);
    ASSERT_EQ(reloaded, file) << "loaded where the file before it lay";
    watch.Finish(out);
    heap.Free(reloaded);
  }
  heap.Free(view);
  ASSERT_EQ(out.listings[1].size(), 5u);
  std::vector<std::string> digests;
  for (const std::string& line : out.listings[1]) digests.push_back(SamplerZeroTexels(line));
  EXPECT_NE(digests[0], "none");
  EXPECT_EQ(digests[1], digests[0]) << "a texture nothing wrote";
  EXPECT_NE(digests[2], digests[1]) << "a texture made again where the released one was";
  EXPECT_NE(digests[4], digests[3]) << "a view made again over a file loaded where one lay";
}

// A float constant's -0.0 is digested as 0.0, which no picture tells apart; another value is not.
TEST(PlayRunDraws, AConstantsNegativeZeroIsDigestedAsZero) {
  PlayGame game;
  const DeviceRectangle rectangle(game);
  const auto figure = [&](float x) {
    Draws out;
    DrawWatch watch(game);
    d3d::WriteFloatConstant(game.g(), rectangle.device, 0, {x, 1.0f, 0.0f, -0.0f});
    rectangle.Draw(0);
    watch.EndFrame(1, out);
    watch.Finish(out);
    return out.stretches.empty() ? std::string("no stretch") : out.stretches[0].Figure();
  };
  const std::string zero = figure(0.0f);
  EXPECT_EQ(figure(-0.0f), zero);
  EXPECT_NE(figure(1.0f), zero);
  EXPECT_NE(figure(-1.0f), figure(1.0f));
}

}  // namespace
}  // namespace qf::test
