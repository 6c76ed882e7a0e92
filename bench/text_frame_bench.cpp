// One frame of the game's main loop with 200 text strings queued on the global text object, on
// the recording device, against the 16.67 ms frame budget: the translated code's share of a frame.
// Beside it, the floor: the same strings' quads written by a plain host loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/main_loop/frame_globals.h"
#include "core/program/game_main.h"
#include "platform/guest_string.h"

namespace {

using namespace qf;

constexpr int kStrings = 200;
constexpr double kFrameBudget = 1.0 / 60.0;

// The started game with two format texts.
struct Game : bench::StartedGame {
  uint32_t format = 0, short_format = 0;

  Game() {
    format = rt.heap().Alloc(128);
    WriteGuestWideString(g.base, format, u"Player %d: score %06u  time %.2f");  // 36 characters
    short_format = rt.heap().Alloc(64);
    WriteGuestWideString(g.base, short_format, u"HP %d/%u");  // 9 to 12 characters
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
  const bool long_strings = state.range(0) != 0;
  if (std::string fault =
          game.CheckTextFrame(kStrings, true, [&] { game.QueueStrings(long_strings); });
      !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    game.QueueStrings(long_strings);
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
