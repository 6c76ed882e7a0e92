// Scene 9's update with fast-forward past 600 frames (160 simulation steps a frame) over an empty
// world, against its floor: the same 160 simulation steps called in a plain loop.
#include <benchmark/benchmark.h>

#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/records/game_state.h"
#include "core/sprites/quad_sprite.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/stage/message_window.h"

namespace {

using namespace qf;

constexpr int kSteps = 160;
constexpr int16_t kRestingPhase = 14;  // past the last phase: the machine runs nothing
constexpr int32_t kLongMatch = 0x40000000;

void NoOp(rex::PPCContext&, uint8_t*) {}

struct FastArena : bench::StartedGame {
  uint32_t scene = 0;

  FastArena() {
    rex::StoreU32(g.base, addr::kDefaultCallbackTable, CountdownTickAddress);
    const uint32_t code = bench::LayOutQuadSpriteTables(*this, 0x82880000);
    scene = rt.heap().Alloc(sizeof(Scene9));
    Scene9::Construct(g, scene);
    // The scene's class table: every slot an empty routine (its late update among them).
    const uint32_t table = rt.heap().Alloc(4 * 32);
    rt.RegisterFunction(code, &NoOp);
    for (uint32_t s = 0; s < 32; ++s) rex::StoreU32(g.base, table + 4 * s, code);
    rex::StoreU32(g.base, scene, table);
    Scene9& s = g.ref<Scene9>(scene);
    s.base.phase.current = kRestingPhase;
    s.base.phase.pending = kRestingPhase;
    s.base.phase.first = 0;
  }
  void Ready() {
    Scene9& s = g.ref<Scene9>(scene);
    s.matchClock.count = kLongMatch;
    s.fastForwardFrames = 600;
    GameStateView(g).effectsMuted = 1;
    GameStateView(g).stageEvent = 0;
  }
};

void BM_Scene9FastForwardUpdate(benchmark::State& state) {
  FastArena b;
  b.Ready();
  const uint32_t before = GameStateView(b.g).stageFrames;
  uint64_t frames = 0;
  for (auto _ : state) {
    Scene9::Update(b.g, b.scene);
    benchmark::ClobberMemory();
    ++frames;
  }
  if (GameStateView(b.g).stageFrames - before != uint32_t(frames * kSteps)) {
    state.SkipWithError("the update did not run 160 steps a frame");
  }
}
BENCHMARK(BM_Scene9FastForwardUpdate);

void BM_Scene9FastForwardFloor(benchmark::State& state) {
  FastArena b;
  b.Ready();
  for (auto _ : state) {
    for (int i = 0; i < kSteps; ++i) Scene9::RunSimulationStep(b.g, b.scene);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Scene9FastForwardFloor);

QF_BENCH_RATIO("Scene 9 update at 160 steps / the 160 steps in a plain loop",
               "BM_Scene9FastForwardUpdate", "BM_Scene9FastForwardFloor");

}  // namespace
