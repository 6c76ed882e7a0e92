// One frame of the game's main loop with 200 text strings queued on the global text object, on
// the recording device, against the 16.67 ms frame budget: the translated code's share of a frame.
// Beside it, the floor: the same strings' quads written by a plain host loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/files/named_buffer_cache.h"
#include "core/main_loop/frame_globals.h"
#include "core/main_loop/game_main.h"
#include "core/text/font_table.h"
#include "core/text/text_object.h"
#include "generated/default/core/image_constants.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/platform_functions.h"
#include "platform/xapi/xobject.h"
#include "rex/ppc/image.h"
#include "rex/ppc/sync.h"
#include "rex/runtime.h"

namespace {

using namespace qf;

constexpr int kStrings = 200;
constexpr double kFrameBudget = 1.0 / 60.0;

// A guest with the game's functions, the image constants the text code reads, a font of 128
// glyphs and the start-up sequence run.
struct Game : bench::BenchGuest {
  uint32_t format = 0, short_format = 0;

  Game() {
    rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kHalf, 0.5f);
    rex::StoreF32(g.base, addr::kFloat820011E4, 12.0f);
    rex::StoreF32(g.base, addr::kFixedPitchWide, 24.0f);
    // The image's text virtual table names the draw routine, and the host answers the present
    // routine's frame hook (its limiter is off here: the bench measures the translated code).
    rex::StoreU32(g.base, kTextObjectVTable, 0x82900000);
    rt.RegisterFunction(addr::kD3DFrameHook, &d3d::PresentFrame);
    InitDrawLayerLists(g);
    InitDrawPassLists(g);
    GameMainStartup(g);
    BuildFont();
    format = rt.heap().Alloc(128);
    WriteGuestWideString(g.base, format, u"Player %d: score %06u  time %.2f");  // 36 characters
    short_format = rt.heap().Alloc(64);
    WriteGuestWideString(g.base, short_format, u"HP %d/%u");  // 9 to 12 characters
  }

  // The start-up starts the unpack workers and the sound thread: both end before the memory.
  ~Game() {
    for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) {
      rex::ppc::StoreReleaseU8(g.base, UnpackJobAt(j) + offsetof(UnpackJob, running), 0);
    }
    xapi::ResetObjects();
  }

  void BuildFont() {
    constexpr uint32_t kH = 255, kCount = 128;
    uint32_t size = 28 + 2 * kH + 16 * kCount;
    uint32_t data = rt.heap().Alloc(size);
    rex::StoreU32(g.base, data, 5);
    for (uint32_t i = 0; i < 4; ++i) rex::StoreF32(g.base, data + 4 + 4 * i, 24.0f);
    rex::StoreU16(g.base, data + 20, uint16_t(kH));
    for (uint32_t c = 0; c <= kH; ++c)
      rex::StoreU16(g.base, data + 22 + 2 * c, uint16_t(c % kCount));
    rex::StoreU32(g.base, data + 24 + 2 * kH, kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
      uint32_t gl = data + 28 + 2 * kH + 16 * i;
      rex::StoreU16(g.base, gl + 4, 16);
      rex::StoreU16(g.base, gl + 6, 24);
      rex::StoreU16(g.base, gl + 10, 12);
      rex::StoreU16(g.base, gl + 14, 0xF000);
    }
    uint32_t texture = d3d::D3DDevice_CreateTexture(g, 256, 256, 1, 0, 0x18280186);
    uint32_t font = rt.heap().Alloc(sizeof(FontRecord));
    FontSetup(g, font, texture, data, size);
    rex::StoreU32(g.base, kFontTable, font);
  }

  void QueueStrings(bool long_strings) {
    for (int i = 0; i < kStrings; ++i) {
      rex::StoreF32(g.base, kTextOrigin, float(20 + (i % 4) * 300));
      rex::StoreF32(g.base, kTextOrigin + 4, float(10 + (i / 4) * 14));
      if (long_strings) {
        PrintTextFormatted(g, format, i, unsigned(i * 1234), i * 0.25);
      } else {
        PrintTextFormatted(g, short_format, i, unsigned(i * 7));
      }
    }
  }
};

void BM_GameMainFrameWith200Strings(benchmark::State& state) {
  Game game;
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    game.QueueStrings(state.range(0) != 0);
    GameMainFrame(game.g);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double per_frame = seconds / double(state.iterations());
  state.counters["frame_us"] = per_frame * 1e6;
  state.counters["share_of_16.67ms_%"] = per_frame / kFrameBudget * 100.0;
}
// Argument 0: HUD-like strings of 9 to 12 characters; 1: lines of 36 characters. Every string
// also draws its drop shadow (the global text object's default), so 400 strings reach the device.
BENCHMARK(BM_GameMainFrameWith200Strings)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor: the same number of glyph vertices written by a plain host loop.
void BM_HostGlyphVertexFloor(benchmark::State& state) {
  std::vector<float> out(size_t(kStrings) * 40 * 2 * 16);
  for (auto _ : state) {
    size_t k = 0;
    for (int s = 0; s < kStrings * 2; ++s) {
      for (int c = 0; c < 32; ++c) {
        for (int v = 0; v < 4; ++v) {
          out[k++] = float(c * 12 + v);
          out[k++] = float(s + v);
          out[k++] = 0;
          out[k++] = 0;
        }
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_HostGlyphVertexFloor)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("GameMain frame, 200 strings of 9-12 characters", "BM_GameMainFrameWith200Strings/0",
               kFrameBudget * 1e9);
QF_BENCH_RATIO("GameMain frame, 200 strings of 36 characters", "BM_GameMainFrameWith200Strings/1",
               kFrameBudget * 1e9);
QF_BENCH_RATIO("GameMain frame, 200 strings of 36 characters / host glyph-vertex loop",
               "BM_GameMainFrameWith200Strings/1", "BM_HostGlyphVertexFloor");

}  // namespace
