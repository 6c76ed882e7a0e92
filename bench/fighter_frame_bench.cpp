// The fighter's base update and two view projections for 32 fighters whose hooks do nothing and
// whose animation enters a frame with motion at every update, against as many calls through the
// fighters' virtual tables as those updates make (twelve per fighter at one step per update: four
// hooks, six per step, the sprite step and the last hook): what the update's own work costs on top
// of the calls it cannot avoid.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_animation.h"

namespace {

using qf::bench::kStandInAddress;

constexpr uint32_t kFighters = 32;
constexpr uint32_t kCallsPerUpdate = 12;

// Every hook answers 1: a new frame is entered at every step.
__attribute__((noinline)) void AnswerOne(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 1;
}

struct Fighters : qf::bench::BenchGuest {
  std::vector<uint32_t> fighters;
  uint32_t out = 0;

  Fighters() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerOne);
    rt.RegisterFunction(qf::SpriteObjectStepAnimationAddress, &AnswerOne);
    uint32_t table = rt.heap().Alloc(4 * 256);
    for (uint32_t slot = 0; slot < 256; ++slot) g.set_u32(table + 4 * slot, kStandInAddress);
    uint32_t frames = rt.heap().Alloc(sizeof(qf::FighterFrameRecord));
    for (uint32_t i = 0; i < sizeof(qf::FighterFrameRecord); ++i) g.set_u8(frames + i, 0);
    g.ref<qf::FighterFrameRecord>(frames).forward_step = 1;
    uint32_t array = rt.heap().Alloc(2 * sizeof(qf::AnimationEntry));
    for (uint32_t i = 0; i < 2; ++i) {
      g.ref<qf::AnimationEntry>(array + 8 * i).frames = frames;
      g.ref<qf::AnimationEntry>(array + 8 * i).word4 = 0;
    }
    uint32_t holder = rt.heap().Alloc(sizeof(qf::FrameBoxTable));
    g.ref<qf::FrameBoxTable>(holder) = {array, 0};  // no shape sets: no boxes
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t f = rt.heap().Alloc(sizeof(qf::Fighter));
      for (uint32_t b = 0; b < sizeof(qf::Fighter); ++b) g.set_u8(f + b, 0);
      g.set_u32(f, table);
      auto& v = g.ref<qf::Fighter>(f);
      v.animations = holder;
      v.object.body.scale = 256;
      v.object.body.scale_factor_x = 256;
      v.object.body.scale_factor_y = 256;
      v.object.body.position[2] = 16 << 16;
      fighters.push_back(f);
    }
    out = rt.heap().Alloc(16);
  }
};

void BM_FighterFrameAndProjections32(benchmark::State& state) {
  Fighters w;
  for (auto _ : state) {
    for (uint32_t f : w.fighters) {
      qf::Fighter::FrameUpdate(w.g, f);
      qf::ComputeObjectViewPosition(w.g, f, w.out, 0, 0);
      qf::ComputeObjectViewPositionB(w.g, f, w.out + 8);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterFrameAndProjections32)->Unit(benchmark::kMicrosecond);

// The floor: the updates' calls alone, through the fighters' tables and the indirect-call table.
void BM_FighterFrameCalls384(benchmark::State& state) {
  Fighters w;
  for (auto _ : state) {
    for (uint32_t f : w.fighters) {
      for (uint32_t k = 0; k < kCallsPerUpdate; ++k) rex::CallVirtual<uint32_t>(w.g, f, 7 + k);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterFrameCalls384)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Fighter frame update and two projections, 32 fighters / their 384 virtual calls",
               "BM_FighterFrameAndProjections32", "BM_FighterFrameCalls384");

}  // namespace
