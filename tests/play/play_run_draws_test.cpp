// The draw check's tests: a freed drawable (an address the guest heap holds in no live block),
// where a draw puts what it draws, what a call's digest holds and what it leaves out, a texture's
// texels digested again once they may have changed, a call's listed line, and the report of a
// stretch whose draws differ from the record.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/files/memory_kinds.h"
#include "core/files/xpr2_bundle.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "platform/guest_string.h"
#include "rex/guest_heap.h"
#include "rex/ppc/guest.h"
#include "tests/core/support/xpr2_writer.h"
#include "tests/play/play_run_draws.h"
#include "tests/support/temp_dir.h"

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

// A device made on the play game, and vertices to draw with it (x, y, u, v; the first three a 16
// by 16 rectangle).
struct DeviceRectangle {
  static constexpr uint32_t kVertices = 8, kStride = 16;
  explicit DeviceRectangle(PlayGame& game) : g(game.g()), heap(game.heap()) {
    d3d::Reset();
    rex::GuestStackFrame frame(g, sizeof(d3d::DeviceParams) + 16);
    const rex::GuestAddr params = frame.addr(), out = frame.addr(sizeof(d3d::DeviceParams));
    EXPECT_EQ(d3d::Direct3D_CreateDevice(g, 0, 1, 0, 0, params, out), 0);
    device = g.u32(out);
    vertices = heap.Alloc(kVertices * kStride);
    EXPECT_NE(vertices, 0u);
    for (uint32_t v = 0; v < kVertices; ++v) {
      Vertex(v, float(16 * (v & 1)), float(16 * (v >> 1 & 1)), 0.25f * float(v), 0.5f);
    }
  }
  ~DeviceRectangle() { heap.Free(vertices); }
  DeviceRectangle(const DeviceRectangle&) = delete;
  DeviceRectangle& operator=(const DeviceRectangle&) = delete;
  void Vertex(uint32_t v, float x, float y, float u, float vv) const {
    for (uint32_t w = 0; const float f : {x, y, u, vv})
      g.set_f32(vertices + kStride * v + 4 * w++, f);
  }
  // Three vertices of 12 bytes in their place, of the rectangle's x and y and a colour each.
  void Coloured(uint32_t colour) const {
    for (uint32_t v = 0; v < 3; ++v) {
      g.set_f32(vertices + 12 * v, float(16 * (v & 1)));
      g.set_f32(vertices + 12 * v + 4, float(16 * (v >> 1)));
      g.set_u32(vertices + 12 * v + 8, colour);
    }
  }
  // Binds `texture` to sampler 0 and draws `count` vertices of `stride` bytes.
  void Draw(rex::GuestAddr texture, uint32_t count = 3, uint32_t stride = kStride) const {
    d3d::D3DDevice_SetTexture(g, device, 0, texture, d3d::SamplerPendingBit(0));
    d3d::D3DDevice_DrawVerticesUP(g, device, d3d::kPrimRectList, count, vertices, stride);
  }
  rex::Guest g;
  rex::GuestHeap& heap;
  rex::GuestAddr device = 0, vertices = 0;
};

// The digest a listed call's line ends in.
std::string CallDigest(const std::string& line) {
  return line.substr(line.rfind(' ') + 1);
}

// The lines of the calls `draw` makes on a device of its own, in one frame.
std::vector<std::string> ListedCalls(PlayGame& game,
                                     const std::function<void(const DeviceRectangle&)>& draw) {
  const DeviceRectangle rectangle(game);
  Draws out;
  {
    DrawWatch watch(game, {1});
    draw(rectangle);
    watch.EndFrame(1, out);
    watch.Finish(out);
  }
  return out.listings[1];
}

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

// Texels written in place, which no device call tells of, keep their digest through their stretch
// and are digested anew in the next.
TEST(PlayRunDraws, TexelsWrittenInPlaceAreDigestedAnewInTheNextStretch) {
  PlayGame game;
  rex::Guest g = game.g();
  const DeviceRectangle rectangle(game);
  const rex::GuestAddr texture = d3d::D3DDevice_CreateTexture(g, 8, 8, 1, 0, d3d::kFormatArgb8);
  ASSERT_NE(texture, 0u);
  const auto fill = [&](uint8_t value) {
    GuestMemset(g.base, g.ref<d3d::TextureRecord>(texture).base, value, 8 * 8 * 4);
  };
  Draws out;
  {
    DrawWatch watch(game, {1, 1 + kDrawStretchFrames});
    fill(1);
    rectangle.Draw(texture);
    watch.EndFrame(1, out);
    fill(2);
    rectangle.Draw(texture);
    for (int frame = 2; frame <= kDrawStretchFrames; ++frame) watch.EndFrame(frame, out);
    rectangle.Draw(texture);
    watch.EndFrame(1 + kDrawStretchFrames, out);
    watch.Finish(out);
  }
  d3d::D3DResource_Release(g, texture);
  ASSERT_EQ(out.listings[1].size(), 2u);
  ASSERT_EQ(out.listings[1 + kDrawStretchFrames].size(), 1u);
  const std::string first = SamplerZeroTexels(out.listings[1][0]);
  EXPECT_EQ(SamplerZeroTexels(out.listings[1][1]), first) << "within the stretch";
  EXPECT_NE(SamplerZeroTexels(out.listings[1 + kDrawStretchFrames][0]), first)
      << "in the next stretch";
  EXPECT_NE(out.stretches.at(1).Figure(), out.stretches.at(0).Figure());
}

// A texture bundle made again over the image loaded where the one before it lay, its texture in
// the same place in the same header copy, is digested anew.
TEST(PlayRunDraws, ATextureBundleMadeAgainOverTheSameBlocksIsDigestedAnew) {
  PlayGame game;
  rex::Guest g = game.g();
  const DeviceRectangle rectangle(game);
  constexpr uint32_t kSide = 8, kTexels = 4 * kSide * kSide;
  Xpr2Image image = BuildXpr2Image(
      {{0x54583244, "picture", Xpr2TextureHeader(0, 0, d3d::kFormatArgb8, kSide, kSide)}}, kTexels);
  const rex::GuestAddr bundle = game.heap().Alloc(sizeof(Xpr2Bundle));
  ASSERT_NE(bundle, 0u);
  // The image loaded as the loaders leave it, and the bundle made over it.
  const auto open = [&]() {
    const rex::GuestAddr source =
        AllocMemoryOfKind(g, uint32_t(image.bytes.size()), kMemoryKindGpu);
    for (size_t i = 0; i < image.bytes.size(); ++i) g.set_u8(source + uint32_t(i), image.bytes[i]);
    EXPECT_EQ(Xpr2Bundle::CreateFromMemory(g, bundle, source), 0u);
    return std::pair{source, g.ref<Xpr2Bundle>(bundle).copy + image.offsets[0]};
  };
  Draws out;
  {
    DrawWatch watch(game, {1});
    const auto [source, texture] = open();
    rectangle.Draw(texture);
    watch.EndFrame(1, out);
    Xpr2Bundle::Destroy(g, bundle);
    for (size_t i = image.bytes.size() - kTexels; i < image.bytes.size(); ++i) ++image.bytes[i];
    const auto [again, made_again] = open();
    ASSERT_EQ(again, source) << "loaded where the image before it lay";
    ASSERT_EQ(made_again, texture) << "the texture in the same place of the header's copy";
    rectangle.Draw(made_again);
    watch.EndFrame(2, out);
    watch.Finish(out);
    Xpr2Bundle::Destroy(g, bundle);
  }
  game.heap().Free(bundle);
  ASSERT_EQ(out.listings[1].size(), 2u);
  EXPECT_NE(SamplerZeroTexels(out.listings[1][1]), SamplerZeroTexels(out.listings[1][0]));
}

// What no picture tells apart digests alike: a float's -0.0 and 0.0 in a constant, a vertex's
// position or its texture coordinates; a register an earlier draw wrote beside the one a draw
// writes; the primitive and the state a draw of no vertices would have drawn with. What a picture
// shows does not, and what was written for a draw of no vertices counts with the next draw.
TEST(PlayRunDraws, ACallsDigestHoldsWhatItDrawsAndNothingElse) {
  PlayGame game;
  using Draw = std::function<void(const DeviceRectangle&)>;
  const auto constant = [](float x) {
    return [x](const DeviceRectangle& r) {
      d3d::WriteFloatConstant(r.g, r.device, 256, {x, 1.0f, 0.0f, -0.0f});
      r.Draw(0);
    };
  };
  const auto vertex = [](float x, float u) {
    return [x, u](const DeviceRectangle& r) {
      r.Vertex(1, x, 0.0f, u, 0.5f);
      r.Draw(0);
    };
  };
  // Three vertices of x, y and a colour.
  const auto coloured = [](uint32_t colour) {
    return [colour](const DeviceRectangle& r) {
      r.Coloured(colour);
      r.Draw(0, 3, 12);
    };
  };
  // An earlier draw writes c256 to c259, a later one c257 alone.
  const auto beside = [](float c258) {
    return [c258](const DeviceRectangle& r) {
      for (uint32_t reg = 256; reg < 260; ++reg) {
        d3d::WriteFloatConstant(r.g, r.device, reg, {reg == 258 ? c258 : 1.0f, 0, 0, 1});
      }
      r.Draw(0);
      d3d::WriteFloatConstant(r.g, r.device, 257, {0.5f, 0, 0, 1});
      r.Draw(0);
    };
  };
  // A constant written before a draw of no vertices, and the draw after it.
  const auto after = [](float x) {
    return [x](const DeviceRectangle& r) {
      d3d::WriteFloatConstant(r.g, r.device, 256, {x, 0, 0, 1});
      r.Draw(0, 0);
      r.Draw(0);
    };
  };
  const auto nothing = [](bool state) {
    return [state](const DeviceRectangle& r) {
      if (state) {
        d3d::WriteFloatConstant(r.g, r.device, 256, {0.5f, 0, 0, 1});
        d3d::D3DDevice_SetZEnable(r.g, r.device, 0);
        r.Draw(d3d::D3DDevice_CreateTexture(r.g, 4, 4, 1, 0, d3d::kFormatArgb8), 0);
      } else {
        r.Draw(0, 0);
      }
    };
  };
  // Three vertices, or none, drawn as `primitive`.
  const auto drawnAs = [](uint32_t primitive, uint32_t count) {
    return [primitive, count](const DeviceRectangle& r) {
      d3d::D3DDevice_DrawVerticesUP(r.g, r.device, primitive, count, r.vertices,
                                    DeviceRectangle::kStride);
    };
  };
  struct Case {
    const char* what;
    Draw a, b;
    bool alike;
  } cases[] = {
      {"-0.0 and 0.0 in a constant", constant(-0.0f), constant(0.0f), true},
      {"-0.0 and 0.0 in a vertex's position", vertex(-0.0f, 0.25f), vertex(0.0f, 0.25f), true},
      {"-0.0 and 0.0 in a texture coordinate", vertex(16, -0.0f), vertex(16, 0.0f), true},
      {"a register an earlier draw wrote beside", beside(2.0f), beside(3.0f), true},
      {"the state of a draw of no vertices", nothing(true), nothing(false), true},
      {"the primitive of a draw of no vertices", drawnAs(d3d::kPrimRectList, 0),
       drawnAs(d3d::kPrimQuadList, 0), true},
      {"the primitive of a draw of vertices", drawnAs(d3d::kPrimRectList, 3),
       drawnAs(d3d::kPrimTriangleList, 3), false},
      {"1.0 and -1.0 in a constant", constant(1.0f), constant(-1.0f), false},
      {"1.0 and 0.0 in a constant", constant(1.0f), constant(0.0f), false},
      {"a texture coordinate moved", vertex(16, 0.25f), vertex(16, 0.5f), false},
      {"half-transparent and transparent black", coloured(0x80000000), coloured(0), false},
      {"a constant written for the draw after one of no vertices", after(0.5f), after(0.25f),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> a = ListedCalls(game, c.a), b = ListedCalls(game, c.b);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(CallDigest(a.back()) == CallDigest(b.back()), c.alike) << a.back() << "\n"
                                                                     << b.back();
  }
}

// A listed call shows its first four vertices with their texture coordinates (a glyph quad's texel
// corner, or their colour) and a digest of the others.
TEST(PlayRunDraws, AListedCallShowsItsTextureCoordinatesAndTheVerticesPastTheFourth) {
  PlayGame game;
  const auto listed = [&](float u5) {
    return ListedCalls(game, [u5](const DeviceRectangle& r) {
      r.Vertex(5, 16, 16, u5, 0.5f);
      r.Draw(0, 6);
      r.Coloured(0x80000000);
      r.Draw(0, 3, 12);
      // A text's glyph quad in the device's vertex space: x, y, the texel corner, the mask.
      const rex::GuestAddr quad = d3d::D3DDevice_BeginVertices(r.g, r.device, 13, 4, 16);
      for (uint32_t v = 0; v < 4; ++v) {
        r.g.set_f32(quad + 16 * v, float(100 + v));
        r.g.set_f32(quad + 16 * v + 4, 50.0f);
        r.g.set_u32(quad + 16 * v + 8, (3 + v) << 16 | 5);
        r.g.set_u32(quad + 16 * v + 12, 0xff000000);
      }
      d3d::D3DDevice_EndVertices(r.g, r.device);
    });
  };
  const std::vector<std::string> lines = listed(0.75f);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[2], testing::HasSubstr(": primitive 13, 4 vertices (100, 50; 3, 5) (101, 50; "
                                           "4, 5) (102, 50; 5, 5) (103, 50; 6, 5);"));
  EXPECT_THAT(lines[0], testing::HasSubstr(
                            ": primitive 8, 6 vertices (0, 0; 0, 0.5) (16, 0; 0.25, 0.5) (0, 16; "
                            "0.5, 0.5) (16, 16; 0.75, 0.5) and 2 more "));
  EXPECT_THAT(lines[1], testing::HasSubstr(": primitive 8, 3 vertices (0, 0; colour 80000000) "
                                           "(16, 0; colour 80000000) (0, 16; colour 80000000);"));
  // Vertex 5's texture coordinate moved: the same first four, another digest of the others.
  const std::string moved = listed(0.5f)[0];
  const size_t more = lines[0].find(" more ") + 6;
  ASSERT_EQ(moved.find(" more ") + 6, more);
  EXPECT_EQ(moved.substr(0, more), lines[0].substr(0, more));
  EXPECT_NE(moved.substr(more, 8), lines[0].substr(more, 8));
}

// A stretch whose draws differ from the record names the lists that moved with both figures (and
// one that holds the same calls in another order), the first call that differs, by the frames'
// digits and the places' figures, and the listing of the stretch.
TEST(PlayRunDraws, AStretchWhoseDrawsMovedNamesTheFrameAndTheCallThatChanged) {
  using Place = DrawStretch::Place;
  constexpr uint64_t kNone = DrawStretch::kNoCall;
  // Frames 61 to 64: the first pass draws one call a frame, then layer 8 two (three in frame
  // 62; its first changes every frame), then layer 13 one.
  Draws run;
  DrawStretch& s = run.stretches.emplace_back();
  s.firstFrame = 61;
  s.lastFrame = 64;
  s.groups = {{kFirstPassGroup, {4, 0x77, 0x77, {Place{.first = 0x77, .all = 0x77}}}},
              {8,
               {9,
                0x1234,
                0x50,
                {Place{.first = 0x1, .all = 0x1, .changedAt = 1, .changedTo = 0x7},
                 Place{.first = 0x2, .all = 0x2},
                 Place{.first = kNone, .all = 0x8, .changedAt = 1, .changedTo = 0x8}}}},
              {13, {4, 0x99, 0x60, {Place{.first = 0x3, .all = 0x3}}}}};
  s.frames = {0x10, 0x11, 0x12, 0x13};
  std::vector<std::string>& lines = run.listings[61];
  int calls8 = 0, calls13 = 0;
  for (int frame = 61; frame <= 64; ++frame) {
    const std::string f = "frame " + std::to_string(frame);
    lines.push_back(f + ", first pass, call " + std::to_string(frame - 60) + ": digest 77");
    for (int k = 0; k < (frame == 62 ? 3 : 2); ++k) {
      lines.push_back(f + ", layer 8, call " + std::to_string(++calls8) + ": digest 8");
    }
    lines.push_back(f + ", layer 13, call " + std::to_string(++calls13) + ": digest 13");
  }
  const DrawStretch then = s;
  const auto recordOf = [&](const DrawStretch& held) {
    return PlayRecord{{held.Name(), held.Figure()}};
  };
  EXPECT_EQ(MovedDrawStretches(recordOf(then), {{s.Name(), s.Figure()}}), std::set<int>{});
  EXPECT_TRUE(MovedDrawReports("Row", recordOf(then), run, TempDir().path()).empty());

  // The record's tree drew layer 8's second call otherwise from the first frame on, layer 13's
  // calls in another order, and layer 14.
  DrawStretch moved = then;
  moved.groups[8].digest = 0x1111;
  moved.groups[8].anyOrder = 0x51;
  moved.groups[8].places[1] = {.first = 0x9, .all = 0x9};
  moved.groups[13].digest = 0x98;
  moved.groups[14] = {3, 0x5, 0x5, {Place{.first = 0x5, .all = 0x5}}};
  moved.frames = {0x20, 0x21, 0x22, 0x23};
  EXPECT_EQ(MovedDrawStretches(recordOf(moved), {{s.Name(), s.Figure()}}), std::set<int>{61});
  const TempDir folder;
  const std::string listing = (folder / "Row.frames-61-64.txt").string();
  EXPECT_THAT(MovedDrawReports("Row", recordOf(moved), run, folder.path()),
              testing::ElementsAre(
                  "Row: the draws of frames 61-64 differ from the record in layer 8 (the record "
                  "holds 9 calls 00001111, the run shows 9 calls 00001234); layer 13 (the record "
                  "holds 4 calls 00000098, the run shows 4 calls 00000099), the same calls in "
                  "another order; layer 14 (the record holds 3 calls 00000005, the run shows "
                  "none); the first call whose own line differs: frame 61, layer 8, call 2: "
                  "digest 8 (call 2 of layer 8 in its frame) (scripts/play-draws.sh Row 61 "
                  "compares every call with the tree that wrote the record); every call of the "
                  "stretch is listed in " +
                  listing));
  std::string written;
  for (const std::string& line : lines) written += line + "\n";
  EXPECT_EQ(TempDir::Read(listing), written);

  struct Case {
    const char* what;
    std::function<void(DrawStretch&)> record;
    const char* names;
  } cases[] = {
      {"a call that changes after the stretch's first frame, in the record alone",
       [](DrawStretch& r) {
         r.groups[13].places[0] = {.first = 0x3, .all = 0x4, .changedAt = 2, .changedTo = 0x5};
         r.frames[2] = 0x40;
       },
       "; the first call whose own line differs: frame 63, layer 13, call 3: digest 13 (call 1 "
       "of layer 13 in its frame)"},
      {"before it in its frame, a place that changes every frame, which differs only after its "
       "first change",
       [](DrawStretch& r) {
         r.groups[13].places[0] = {.first = 0x3, .all = 0x4, .changedAt = 2, .changedTo = 0x5};
         r.groups[8].places[0].all = 0x6;
         r.frames[2] = 0x40;
       },
       "; the first call whose own line differs: frame 63, layer 13, call 3: "},
      {"only such a place, which the frames' digits tell differs in the stretch's last frame",
       [](DrawStretch& r) {
         r.groups[8].places[0].all = 0x6;
         r.frames[3] = 0x40;
       },
       "; the first call of frame 64 in a place whose calls differ: frame 64, layer 8, call 8: "
       "digest 8 (call 1 of layer 8 in its frame)"},
      {"a call the run draws where the record's tree drew none (the number of calls changes)",
       [](DrawStretch& r) {
         r.groups[8].places.pop_back();
         r.frames[1] = 0x41;
       },
       "; the first call whose own line differs: frame 62, layer 8, call 5: digest 8 (call 3 of "
       "layer 8 in its frame)"},
      {"a call the record's tree drew where the run draws none",
       [](DrawStretch& r) {
         r.groups[13].places.push_back(
             {.first = kNone, .all = 0x6, .changedAt = 1, .changedTo = 0x6});
         r.frames[1] = 0x41;
       },
       "; the first call that differs is one the run does not draw: frame 62, layer 13 (call 2 "
       "of layer 13 in its frame)"},
      {"a call lost before a later list's call that differs in its frame",
       [](DrawStretch& r) {
         r.groups[8].places.push_back(
             {.first = kNone, .all = 0x6, .changedAt = 1, .changedTo = 0x6});
         r.groups[13].places[0] = {.first = 0x3, .all = 0x4, .changedAt = 1, .changedTo = 0x5};
         r.frames[1] = 0x41;
       },
       "; the first call that differs is one the run does not draw: frame 62, layer 8 (call 4 of "
       "layer 8 in its frame)"},
      {"a frame whose two digits agree with the record's where a place shows its call differs",
       [](DrawStretch& r) {
         r.groups[13].places[0] = {.first = 0x3, .all = 0x4, .changedAt = 2, .changedTo = 0x5};
         r.frames[3] = 0x40;
       },
       "; the first call whose own line differs: frame 63, layer 13, call 3: digest 13 (call 1 "
       "of layer 13 in its frame)"},
      {"a frame whose digits differ before the first change a place shows, the place's first "
       "call another whose two digits agree with the run's",
       [](DrawStretch& r) {
         r.groups[13].places[0] = {.first = 0x103, .all = 0x4, .changedAt = 2, .changedTo = 0x5};
         r.frames[0] = 0x40;
       },
       "; the first call of frame 61 in a place whose calls differ: frame 61, layer 13, call 1: "
       "digest 13 (call 1 of layer 13 in its frame)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawStretch held = then;
    c.record(held);
    EXPECT_THAT(MovedDrawReports("Row", recordOf(held), run, folder.path()),
                testing::ElementsAre(testing::HasSubstr(c.names)));
  }

  // With the listing of the tree that wrote the record, the first call that differs from it.
  const TempDir record_tree;
  record_tree.Write("Row.frames-61-64.txt",
                    lines[0] + "\n" + lines[1] + "\n" + "frame 61, layer 8, call 2: digest 9\n");
  EXPECT_THAT(MovedDrawReports("Row", recordOf(moved), run, folder.path(), record_tree.path()),
              testing::ElementsAre(testing::HasSubstr(
                  "; the first call that differs: frame 61, layer 8, call 2: digest 8; the "
                  "record's tree drew frame 61, layer 8, call 2: digest 9; every call")));
}

// The figure a record holds reads back as the stretch wrote it.
TEST(PlayRunDraws, AStretchsFigureReadsBack) {
  DrawStretch s;
  s.firstFrame = 1;
  s.lastFrame = 2;
  s.groups[8] = {
      3,
      0x1234,
      0x50,
      {DrawStretch::Place{.first = 0x1, .all = 0x2, .changedAt = 1, .changedTo = 0x3},
       DrawStretch::Place{
           .first = DrawStretch::kNoCall, .all = 0x4, .changedAt = 1, .changedTo = 0x23}}};
  s.frames = {0x10, 0x11};
  EXPECT_EQ(s.Figure(),
            "layer 8 3 calls 00001234, any order 00000050, by place 01002+103 --004+123; by "
            "frame 1011");
  const HeldDrawStretch held = ReadDrawFigure(s.Figure());
  EXPECT_EQ(held.frames, "1011");
  ASSERT_EQ(held.groups.size(), 1u);
  const HeldDrawGroup& g = held.groups.at("layer 8");
  EXPECT_EQ(g.calls, "3 calls 00001234");
  EXPECT_EQ(g.anyOrder, "00000050");
  EXPECT_EQ(g.places, (std::vector<HeldPlace>{{"01", "002", 1, "03"}, {"--", "004", 1, "23"}}));
  EXPECT_EQ(DrawStretch{}.Figure(), "none");
  EXPECT_TRUE(ReadDrawFigure("none").groups.empty());
}

}  // namespace
}  // namespace qf::test
