// 2,000 animated effect sprites (DisplayObject22) a frame on the stand-in device with nothing
// recorded, against the 16.67 ms frame budget: the animation step, the placement through slot 9
// and the draw through slot 0, as an owner and the draw dispatch call them. Beside it, the step
// and placement alone against a plain host loop of the same arithmetic (timer, frame lookup, three
// corners in single precision).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/graphics/graphics_object.h"
#include "generated/default/core/image_constants.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "world/display/display_class_tables.h"
#include "world/display/display_object.h"
#include "world/display/display_placement.h"
#include "world/display/frame_animators.h"

namespace {

using namespace qf;

constexpr int kObjects = 2000;
constexpr int kFrames = 4;
constexpr double kFrameBudget = 1.0 / 60.0;

struct DisplayFrame : bench::BenchGuest {
  std::vector<rex::GuestAddr> objects;

  DisplayFrame() {
    d3d::Reset();
    d3d::StopRecording();
    bench::MakeDrawDevice(*this);
    rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreU32(g.base, kPrimitiveVertexCounts + 8 * 8, 3);
    // DisplayObject22's table: draw, placement, vertices, then a count and a type word that the
    // first construction binds, and its frame.
    const auto& slots = kDisplayClassSlots[22];
    rex::StoreU32(g.base, slots.table, DisplayObject::DrawAddress);
    rex::StoreU32(g.base, slots.table + 4 * 9, kFrameOffsetPlacements[0].address);
    rex::StoreU32(g.base, slots.table + 4 * 10, GetVerticesAt160Address);
    rex::StoreU32(g.base, slots.table + 4 * 11, 0x82887100);
    rex::StoreU32(g.base, slots.table + 4 * 12, 0x82887104);
    rex::StoreU32(g.base, slots.table + 4 * 13, GetFrameAt212Address);
    // One looping animation of four frames of two steps over four cells.
    uint32_t frames = rt.heap().Alloc(12 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
      rex::StoreU16(g.base, frames + 12 * i, uint16_t(i));
      rex::StoreU16(g.base, frames + 12 * i + 2, 2);
      rex::StoreF32(g.base, frames + 12 * i + 4, 0.5f);
      rex::StoreF32(g.base, frames + 12 * i + 8, -0.5f);
      float f = float(i);
      float cell[8] = {f / 4, 0, f / 4 + 0.25f, 1, 32, 32, -16, -16};
      for (int k = 0; k < 8; ++k) {
        rex::StoreF32(g.base, kFrameOffsetPlacements[0].cell_table + 32 * i + 4 * k, cell[k]);
      }
    }
    rex::StoreU32(g.base, kTableAnimators[0].table, frames);
    rex::StoreU32(g.base, kTableAnimators[0].table + 4, kFrames);
    uint32_t texture = d3d::D3DDevice_CreateTexture(g, 64, 64, 1, 0, 0x18280186);
    for (int i = 0; i < kObjects; ++i) {
      uint32_t o = rt.heap().Alloc(224);
      DisplayObject::Construct(g, o);
      auto& d = g.ref<DisplayObject>(o);
      d.base.vtable = slots.table;
      d.base.texture.resource = texture;
      d.position = {float(i % 40) * 32.0f, float(i / 40) * 14.0f};
      d.flip_x = uint8_t(i & 1);
      rex::StoreU32(g.base, o + 216, uint32_t(1 + i % 2));
      objects.push_back(o);
    }
  }

  void Run(bool draw) {
    for (uint32_t o : objects) {
      StepFrameAnimationA(g, o);
      rex::CallVirtual(g, o, GraphicsObject::kSlotUpdateVertices);
      if (draw) rex::CallVirtual(g, o, GraphicsObject::kSlotDraw);
    }
  }
};

template <bool kDraw>
void RunFrames(benchmark::State& state) {
  DisplayFrame frame;
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame.Run(kDraw);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double per_frame = seconds / double(state.iterations());
  state.counters["frame_us"] = per_frame * 1e6;
  state.counters["share_of_16.67ms_%"] = per_frame / kFrameBudget * 100.0;
  state.SetItemsProcessed(state.iterations() * kObjects);
  d3d::Reset();
}

void BM_DisplayObjectsPerFrame2000(benchmark::State& state) { RunFrames<true>(state); }
BENCHMARK(BM_DisplayObjectsPerFrame2000)->Unit(benchmark::kMicrosecond);

void BM_DisplayStepAndPlace2000(benchmark::State& state) { RunFrames<false>(state); }
BENCHMARK(BM_DisplayStepAndPlace2000)->Unit(benchmark::kMicrosecond);

// The floor: the timer step, the frame and cell lookup and the three corners, on host arrays.
void BM_HostDisplayStepAndPlaceFloor2000(benchmark::State& state) {
  struct Host {
    int frame, timer;
    float x, y;
    bool flip;
  };
  struct Cell {
    float u0, v0, u1, v1, w, h, ax, ay;
  };
  std::vector<Host> objects(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    objects[size_t(i)] = {0, 1 + i % 2, float(i % 40) * 32.0f, float(i / 40) * 14.0f, (i & 1) != 0};
  }
  Cell cells[kFrames];
  for (int i = 0; i < kFrames; ++i) {
    cells[i] = {float(i) / 4, 0, float(i) / 4 + 0.25f, 1, 32, 32, -16, -16};
  }
  std::vector<float> out(size_t(kObjects) * 12);
  for (auto _ : state) {
    float* v = out.data();
    for (auto& o : objects) {
      if (--o.timer <= 0) {
        if (++o.frame >= kFrames) o.frame = 0;
        o.timer = 2;
      }
      const Cell& c = cells[o.frame];
      float sx = o.flip ? -1.0f : 1.0f, sy = 1.0f;
      float ax = (c.ax + 0.5f) * sx, ay = (c.ay - 0.5f) * sy;
      float bx = std::fmaf(c.w, sx, ax), by = std::fmaf(c.h, sy, ay);
      float q[12] = {o.x + ax, o.y + ay, c.u0, c.v0, o.x + bx, o.y + ay,
                     c.u1,     c.v0,     o.x + ax, o.y + by, c.u0, c.v1};
      for (float f : q) *v++ = f;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_HostDisplayStepAndPlaceFloor2000)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("2,000 display objects, step, placement and draw", "BM_DisplayObjectsPerFrame2000",
               kFrameBudget * 1e9);
QF_BENCH_RATIO("2,000 display objects, step and placement / host loop",
               "BM_DisplayStepAndPlace2000", "BM_HostDisplayStepAndPlaceFloor2000");

}  // namespace
