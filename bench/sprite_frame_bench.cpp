// 2,000 full sprites a frame on the stand-in device with nothing recorded, against the 16.67 ms
// frame budget: the vertex update (tint jitter and shadow) and the layer draw through the tint
// path (argument 1), with the shadow pass (3), and with the animation step and the frame begin
// that frees the cell views it replaced (7). Beside it, the floor: the same number of rect
// vertices written by a plain host loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/image_constants.h"
#include "core/random/random_generator.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"

namespace {

using namespace qf;
using qf::bench::BuildSpritePack;
using qf::bench::SetSpriteImageWords;

constexpr int kSprites = 2000;
constexpr double kFrameBudget = 1.0 / 60.0;

struct Frame : bench::BenchGuest {
  std::vector<rex::GuestAddr> sprites;

  Frame() {
    d3d::Reset();
    d3d::StopRecording();
    SetSpriteImageWords(*this);
    MakeDevice();
    uint32_t pack = BuildSpritePack(*this);
    for (int i = 0; i < kSprites; ++i) {
      uint32_t s = rt.heap().Alloc(sizeof(SpriteObjectA));
      SpriteObject::Construct(g, s);
      SpriteObjectAttachData(g, s, pack, i % 2, 0, 1, 0, 1, 0);
      auto& a = g.ref<SpriteObjectA>(s);
      a.position = {float(i % 40) * 32.0f, float(i / 40) * 14.0f};
      a.flipX = uint8_t(i & 1);
      sprites.push_back(s);
    }
  }

  void MakeDevice() {
    bench::MakeDrawDevice(*this);
    for (uint32_t i = 0; i < gfx::kPresetCountB; ++i)
      rex::StoreU32(g.base, gfx::kPresetTableB + 4 * i, 0x7000 + 4 * i);
  }

  // Bits of `parts`: 1 vertex update and layer draw (what every shown sprite costs), 2 the
  // shadow pass, 4 the animation step with the frame begin that frees the cell views it
  // replaced.
  void Run(int parts) {
    if (parts & 4) {
      FrameBegin(g);
      for (uint32_t s : sprites) SpriteObjectStepAnimation(g, s, 0);
    }
    if (parts & 1) {
      for (uint32_t s : sprites) SpriteObjectA::UpdateVertices(g, s);
    }
    if (parts & 2) {
      for (uint32_t s : sprites) SpriteObjectA::DrawPass1(g, s);
    }
    if (parts & 1) {
      for (uint32_t s : sprites) SpriteObjectA::Draw(g, s);
    }
  }
};

void BM_FullSpritesPerFrame2000(benchmark::State& state) {
  Frame frame;
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame.Run(int(state.range(0)));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double per_frame = seconds / double(state.iterations());
  state.counters["frame_us"] = per_frame * 1e6;
  state.counters["share_of_16.67ms_%"] = per_frame / kFrameBudget * 100.0;
  state.SetItemsProcessed(state.iterations() * kSprites);
  d3d::Reset();
}
BENCHMARK(BM_FullSpritesPerFrame2000)->Arg(1)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond);

// The floor: three rects of three vertices per sprite written by a plain host loop.
void BM_HostSpriteVertexFloor2000(benchmark::State& state) {
  std::vector<float> out(size_t(kSprites) * 3 * 3 * 4);
  for (auto _ : state) {
    size_t k = 0;
    for (int s = 0; s < kSprites; ++s) {
      for (int r = 0; r < 3; ++r) {
        for (int v = 0; v < 3; ++v) {
          out[k++] = float(s + v);
          out[k++] = float(r * 48 + v);
          out[k++] = 0;
          out[k++] = 1;
        }
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_HostSpriteVertexFloor2000)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("2,000 full sprites, vertex update and layer draw", "BM_FullSpritesPerFrame2000/1",
               kFrameBudget * 1e9);
QF_BENCH_RATIO("2,000 full sprites, with the shadow pass", "BM_FullSpritesPerFrame2000/3",
               kFrameBudget * 1e9);
QF_BENCH_RATIO("2,000 full sprites, with the animation step and the frame begin",
               "BM_FullSpritesPerFrame2000/7", kFrameBudget * 1e9);
QF_BENCH_RATIO("2,000 full sprites, vertex update and layer draw / host rect-vertex loop",
               "BM_FullSpritesPerFrame2000/1", "BM_HostSpriteVertexFloor2000");

}  // namespace
