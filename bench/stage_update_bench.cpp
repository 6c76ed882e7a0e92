// One frame of the stage update in the play phase while an event is fast-forwarded at 40 passes,
// over an empty world (the stage class's slots answer at once, no fighter, task, intro or script),
// against its floor: the same world calls of 40 passes made in a plain loop. What the update's
// phase switch, connection gate, fast-forward counting, skip prompt and timers cost on top of the
// passes is the distance to it.
#include <benchmark/benchmark.h>

#include "bench/bench_image.h"
#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/drawing/fader.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "scenes/stage/stage.h"
#include "world/attached_displays/attached_display.h"
#include "world/collision/box_view.h"
#include "world/objects/object_registry.h"

namespace {

using namespace qf;
using qf::bench::kStandInAddress;

constexpr int kPasses = 40;
constexpr uint32_t kClassSlots = 32;

__attribute__((noinline)) void EmptySlot(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 0;
}

struct StageFrame : bench::StartedGame {
  uint32_t stage = 0;

  StageFrame() {
    rex::StoreU32(g.base, addr::kDefaultCallbackTable, CountdownTickAddress);
    rt.RegisterFunction(kStandInAddress, &EmptySlot);
    uint32_t table = rt.heap().Alloc(4 * kClassSlots);
    for (uint32_t s = 0; s < kClassSlots; ++s) g.set_u32(table + 4 * s, kStandInAddress);
    rex::StoreU32(g.base, Stage::kVTable, kStandInAddress);
    stage = crt::OperatorNew(g, sizeof(Stage));
    Stage::Construct(g, stage);
    Stage& s = g.ref<Stage>(stage);
    s.scene.base.base.vtable = table;
    s.intro = 0;
    s.scriptTask = 0;
    s.fastForwardFrames = 180;
    StateLatchInit(g, rex::AddrOf(rex::AddrOf(stage, &Stage::banner), &StageBanner::state),
                   StageBanner::kIdle);
    StateLatchInit(g, rex::AddrOf(rex::AddrOf(stage, &Stage::scene), &GamePlayScene::phase), 5);
    // No pad on any player slot: nothing toggles fast-forward.
    for (int32_t k = 0; k < 12; ++k) PlayerSetup::ClearPad(g, GetPlayerSetup(g), k);
    GameState& gs = GameStateView(g);
    gs.stageEvent = 1;
    gs.effectsMuted = 1;
    gs.scriptByte945 = 0;     // the stage runs
    Stage::Update(g, stage);  // phase 5 entered once
  }
};

void BM_StageUpdateFastForward40(benchmark::State& state) {
  StageFrame f;
  for (auto _ : state) Stage::Update(f.g, f.stage);
  state.SetItemsProcessed(state.iterations() * kPasses);
}
BENCHMARK(BM_StageUpdateFastForward40)->Unit(benchmark::kMicrosecond);

// The floor: the world pass's calls, 40 times, with the message window and the late update once.
void BM_StageWorldCalls40(benchmark::State& state) {
  StageFrame f;
  rex::Guest& g = f.g;
  const uint32_t s = f.stage;
  for (auto _ : state) {
    for (int pass = 0; pass < kPasses; ++pass) {
      rex::CallVirtual<void>(g, s, Stage::kSlotRunSteps);
      ObjectRegistry::UpdatePass(g);
      if (pass == 0) MessageWindow::Update(g, rex::AddrOf(s, &Stage::messageWindow));
      StageBanner::Update(g, rex::AddrOf(s, &Stage::banner));
      UpdateViewTracking(g, GetPlayWork(g));
      ObjectRegistry::PassB(g);
      CollisionUpdate(g);
      ObjectRegistry::ReapPass(g);
      AttachedDisplayUpdatePass(g);
      GamePlayScene::UpdateLayerColourFades(g, s);
      FaderUpdate(g, rex::AddrOf(s, &Stage::stageFader));
    }
    rex::CallVirtual<void>(g, s, GamePlayScene::kSlotLateUpdate);
  }
  state.SetItemsProcessed(state.iterations() * kPasses);
}
BENCHMARK(BM_StageWorldCalls40)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("stage update, 40 fast-forward passes / the passes' calls in a plain loop",
               "BM_StageUpdateFastForward40", "BM_StageWorldCalls40");

}  // namespace
