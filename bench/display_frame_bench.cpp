// 2,000 animated effect sprites (DisplayObject22) a frame on the stand-in device with nothing
// recorded, against the 16.67 ms frame budget: the animation step, the placement through slot 9
// and the draw through slot 0, as an owner and the draw dispatch call them. Beside it, the step
// and placement alone against a plain host loop of the same arithmetic (timer, frame lookup, three
// corners in single precision).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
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
    // class pass binds, and its frame.
    const auto& slots = kDisplayClassSlots[22];
    rex::StoreU32(g.base, slots.table, DisplayObject::DrawAddress);
    rex::StoreU32(g.base, slots.table + 4 * 9, kFrameOffsetPlacements[0].address);
    rex::StoreU32(g.base, slots.table + 4 * 10, GetVerticesAt160Address);
    rex::StoreU32(g.base, slots.table + 4 * 11, 0x82887100);
    rex::StoreU32(g.base, slots.table + 4 * 12, 0x82887104);
    rex::StoreU32(g.base, slots.table + 4 * 13, GetFrameAt212Address);
    BindClasses();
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
        rex::StoreF32(g.base, kFrameOffsetPlacements[0].cellTable + 32 * i + 4 * k, cell[k]);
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
      d.flipX = uint8_t(i & 1);
      g.ref<DisplayAnimator>(o + kAnimatorAt208).timer = 1 + i % 2;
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

void BM_DisplayObjectsPerFrame2000(benchmark::State& state) {
  RunFrames<true>(state);
}
BENCHMARK(BM_DisplayObjectsPerFrame2000)->Unit(benchmark::kMicrosecond);

void BM_DisplayStepAndPlace2000(benchmark::State& state) {
  RunFrames<false>(state);
}
BENCHMARK(BM_DisplayStepAndPlace2000)->Unit(benchmark::kMicrosecond);

// The floor: the same arithmetic on host records in host order, with no virtual call: the timer
// step with the animation's frame count and the new frame's duration read from its tables and the
// looped flag set on a wrap, the frame and its cell looked up, the cell's anchor plus the frame's
// offset, the object's own scale with its flips, the far corner fused, three corners written into
// the object beside the texture words. The fused corners take the host's instructions the way the
// placement does: a clone built for them when the host has them. What the measured side does
// beyond it is what the figure weighs: the guest records' byte order and address checks, the call
// through the object's slot 9 and the function table.
struct HostCell {
  float u0, v0, u1, v1, w, h, ax, ay;
};
struct HostFrame {
  int16_t cell, duration;
  float ox, oy;
};
struct HostAnimation {
  const HostFrame* frames;
  int32_t count;
};
struct HostDisplay {
  int32_t animation, frame, timer;
  uint8_t looped;
  bool flip_x, flip_y;
  float x, y, sx, sy;
  float vertices[12];
};

[[gnu::always_inline]] inline void HostStepAndPlaceIn(std::vector<HostDisplay>& objects,
                                                      const HostAnimation* animations,
                                                      const HostCell* cells) {
  for (auto& o : objects) {
    const HostAnimation& a = animations[o.animation];
    if (--o.timer <= 0) {
      if (++o.frame >= a.count) {
        o.frame = 0;
        o.looped = 1;
      }
      o.timer = a.frames[o.frame].duration;
    }
    const HostFrame& f = a.frames[o.frame];
    const HostCell& c = cells[f.cell];
    float ax = c.ax + f.ox, ay = f.oy + c.ay;
    float sx = o.flip_x ? -o.sx : o.sx, sy = o.flip_y ? -o.sy : o.sy;
    float x0 = ax * sx, y0 = ay * sy;
    float x1 = std::fmaf(c.w, sx, x0), y1 = std::fmaf(c.h, sy, y0);
    float q[12] = {o.x + x0, o.y + y0, c.u0,     c.v0,     o.x + x1, o.y + y0,
                   c.u1,     c.v0,     o.x + x0, o.y + y1, c.u0,     c.v1};
    std::memcpy(o.vertices, q, sizeof q);
  }
}
[[gnu::noinline]] void HostStepAndPlace(std::vector<HostDisplay>& objects,
                                        const HostAnimation* animations, const HostCell* cells) {
  HostStepAndPlaceIn(objects, animations, cells);
}
#if QF_FMA_CLONES
[[gnu::noinline]] QF_FMA_TARGET void HostStepAndPlaceFma(std::vector<HostDisplay>& objects,
                                                         const HostAnimation* animations,
                                                         const HostCell* cells) {
  HostStepAndPlaceIn(objects, animations, cells);
}
#endif

void BM_HostDisplayStepAndPlaceFloor2000(benchmark::State& state) {
  HostFrame frames[kFrames];
  HostCell cells[kFrames];
  for (int i = 0; i < kFrames; ++i) {
    frames[i] = {int16_t(i), 2, 0.5f, -0.5f};
    cells[i] = {float(i) / 4, 0, float(i) / 4 + 0.25f, 1, 32, 32, -16, -16};
  }
  const HostAnimation animations[1] = {{frames, kFrames}};
  std::vector<HostDisplay> objects(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    objects[size_t(i)] = {
        0,    0,    1 + i % 2, 0, (i & 1) != 0, false, float(i % 40) * 32.0f, float(i / 40) * 14.0f,
        1.0f, 1.0f, {}};
  }
  for (auto _ : state) {
#if QF_FMA_CLONES
    if (rex::ppc::HostHasFma()) {
      HostStepAndPlaceFma(objects, animations, cells);
    } else {
      HostStepAndPlace(objects, animations, cells);
    }
#else
    HostStepAndPlace(objects, animations, cells);
#endif
    benchmark::DoNotOptimize(objects.data());
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_HostDisplayStepAndPlaceFloor2000)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("2,000 display objects, step, placement and draw", "BM_DisplayObjectsPerFrame2000",
               kFrameBudget * 1e9);
QF_BENCH_RATIO("2,000 display objects, step and placement / host loop",
               "BM_DisplayStepAndPlace2000", "BM_HostDisplayStepAndPlaceFloor2000");

}  // namespace
