// The benchmark program's stops: a set-up whose planted slot the class pass leaves unbound ends
// the program with its message, the text frame's check counts only the font's draws, and a run
// that stops with an error, or a benchmark that leaves its runtime alive, ends the program with
// status 1.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/bench_guest.h"
#include "bench/bench_program.h"
#include "bench/game_setup.h"
#include "core/drawing/graphics_init.h"
#include "core/main_loop/frame_globals.h"
#include "core/program/game_main.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_string.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/runtime.h"

namespace qf::bench {
namespace {

TEST(BenchSetupDeathTest, ASlotTheClassPassLeavesUnboundStopsTheSetUpWithItsMessage) {
  // A word of the benchmark's own that names an address no routine answers.
  constexpr uint32_t kSlot = kStandInAddress + 0x100;
  EXPECT_EXIT(
      {
        BenchGuest b;
        rex::StoreU32(b.g.base, kSlot, kStandInAddress + 4);
        b.BindClasses({kSlot});
        std::exit(0);
      },
      testing::ExitedWithCode(1),
      "qf_bench: the class pass left the image's slot at 0x82880100 \\(0x82880004\\) unbound");
}

// The program's run on one benchmark of the test's, which stops with an error or runs once.
void BM_StoppedRun(benchmark::State& state) {
  state.SkipWithError("its set-up's check failed");
  for (auto _ : state) {
  }
}
void BM_WholeRun(benchmark::State& state) {
  for (auto _ : state) std::fputs("BM_WholeRun ran\n", stderr);
}
// Leaves its runtime alive: the next benchmark's would find it current.
void BM_RuntimeLeftAlive(benchmark::State& state) {
  for (auto _ : state) {
  }
  static rex::Runtime* left = new rex::Runtime();
  (void)left;
}
int RunOnly(const std::filesystem::path& folder, const char* name) {
  benchmark::RegisterBenchmark("BM_StoppedRun", BM_StoppedRun)->Iterations(1);
  benchmark::RegisterBenchmark("BM_WholeRun", BM_WholeRun)->Iterations(1);
  benchmark::RegisterBenchmark("BM_RuntimeLeftAlive", BM_RuntimeLeftAlive)->Iterations(1);
  std::string program = (folder / "bench_tests").string();
  std::string filter = std::string("--benchmark_filter=^") + name + "/";
  char* argv[] = {program.data(), filter.data(), nullptr};
  return RunBenchmarkProgram(2, argv);
}

TEST(BenchProgramDeathTest, ARunThatStopsWithAnErrorEndsTheProgramWithStatus1AndAWholeOne0) {
  // The program's log goes beside it, in a folder of this test's own.
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("qf_bench_program." + std::to_string(getpid()));
  EXPECT_EXIT(
      std::exit(RunOnly(folder, "BM_StoppedRun")), testing::ExitedWithCode(1),
      "qf_bench: 1 runs stopped with an error:\n  BM_StoppedRun/iterations:1: its set-up's check "
      "failed");
  EXPECT_EXIT(std::exit(RunOnly(folder, "BM_WholeRun")), testing::ExitedWithCode(0),
              "BM_WholeRun ran");
  std::filesystem::remove_all(folder);
}

// A benchmark that leaves its runtime alive ends the program with status 1 after its runs, with a
// line that names it, before the next benchmark runs on it.
TEST(BenchProgramDeathTest, ABenchmarkThatLeavesItsRuntimeAliveEndsTheProgramWithStatus1) {
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("qf_bench_program." + std::to_string(getpid()));
  EXPECT_EXIT(std::exit(RunOnly(folder, "BM_RuntimeLeftAlive")), testing::ExitedWithCode(1),
              "qf_bench: BM_RuntimeLeftAlive/iterations:1 left behind its runtime alive; it must "
              "stop what it started");
  std::filesystem::remove_all(folder);
}

// The started game with strings queued on the global text object.
struct TextGame : StartedGame {
  GuestAddr format = 0;
  TextGame() {
    format = rt.heap().Alloc(32);
    WriteGuestWideString(g.base, format, u"HP %d");
  }
  void Queue(int strings) {
    for (int i = 0; i < strings; ++i) {
      rex::StoreF32(g.base, kTextOrigin, 20.0f);
      rex::StoreF32(g.base, kTextOrigin + 4, float(10 + 14 * i));
      PrintTextFormatted(g, format, i);
    }
  }
};

TEST(BenchTextFrameTest, TheCheckCountsTheFontsDrawsOnly) {
  TextGame game;
  // Beside the text, the frame draws one quad with a texture of its own before the dispatch, as a
  // frame of play draws its sprites.
  const GuestAddr device = GetD3DDevice(game.g);
  const GuestAddr other = d3d::D3DDevice_CreateTexture(game.g, 64, 64, 1, 0, 0x18280186);
  const GuestAddr quad = game.rt.heap().Alloc(4 * 16);
  SetGameMainStepObserver([&](std::string_view step) {
    if (step != "DrawDispatch") return;
    d3d::D3DDevice_SetTexture(game.g, device, 0, other, 0);
    d3d::D3DDevice_DrawVerticesUP(game.g, device, d3d::kPrimQuadList, 4, quad, 16);
  });
  EXPECT_EQ(game.CheckTextFrame(3, true, [&] { game.Queue(3); }), "");
  EXPECT_EQ(game.CheckTextFrame(3, false, [&] { game.Queue(3); }),
            "a frame of 3 strings drew 6 with the font's texture, not 3, and left 0 on the global "
            "text object's queue");
  SetGameMainStepObserver({});
}

}  // namespace
}  // namespace qf::bench
