// The lightning bolt's geometry: EffectC49's first update traces its path (the drift walk with a
// point recorded every few steps into the 12-byte path vector, which keeps its block) and its draw
// projects every point into the display's Vec2 array and registers the display, against the same
// walk on host integers into a host vector that keeps its storage, in the same run. The walk goes
// from the top of the play box to its floor and across its depth with spread 3.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/random/random_generator.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "world/display/vector12.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/element_arrays.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/transform_record.h"
#include "world/objects/object_registry.h"

namespace {

using namespace qf;

constexpr int32_t kUnit = 0x10000;
constexpr uint32_t kSpread = 3;
constexpr uint32_t kLayer = 5;

struct BoltFrame : bench::BenchGuest {
  GuestAddr bolt = 0;
  uint32_t steps = 0;
  RandomGenerator start{};

  BoltFrame() {
    crt::ResetCrtState();
    rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, kDepthScale, 0.001f);
    auto& scale = g.ref<ScaleRecord>(GetScaleRecord(g));
    scale.ratio = 300.0f;
    scale.halfWidth = 512 * kUnit;
    GuestAddr table = rt.heap().Alloc(4);
    g.set_u32(table, RandomGeneratorNextAddress);
    for (GuestAddr gen : {kPrimaryRandomGenerator, kSecondaryRandomGenerator}) {
      g.ref<RandomGenerator>(gen) = {};
      g.ref<RandomGenerator>(gen).vtable = table;
      g.ref<RandomGenerator>(gen).state = 12345;
    }
    InitDrawLayerLists(g);
    InitDrawPassLists(g);
    ObjectRegistry::Init(g, 2);
    bolt = CreateEffectC49(g, 0, -760 * kUnit, -250 * kUnit, 300 * kUnit, -8 * kUnit, 1000 * kUnit,
                           kSpread, 0, 0);
    g.ref<GraphicsObject>(rex::AddrOf(bolt, &EffectC49::display)).layer = kLayer;
    start = g.ref<RandomGenerator>(kPrimaryRandomGenerator);
    Trace();
    steps = g.ref<RandomGenerator>(kPrimaryRandomGenerator).draws - start.draws;
  }
  // The first update again from the same draws, then the draw, the layer emptied.
  void Trace() {
    g.ref<RandomGenerator>(kPrimaryRandomGenerator) = start;
    g.ref<GameObject>(bolt).body.actionTimer = 2;
    EffectC49::Update(g, bolt);
  }
  void Draw() {
    EffectC49::Draw(g, bolt);
    ListClearAndFree(g, gfx::kDrawLayerLists + 12 * kLayer);
  }
  uint32_t Points() { return Vector12Size(g, rex::AddrOf(bolt, &EffectC49::path)); }
};

void BM_BoltUpdateAndDraw(benchmark::State& state) {
  BoltFrame f;
  for (auto _ : state) {
    f.Trace();
    f.Draw();
    benchmark::ClobberMemory();
  }
  state.counters["points"] = double(f.Points());
  state.counters["draws"] = double(f.steps);
}
BENCHMARK(BM_BoltUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The floor: the same walk on host integers (a host generator of the same recurrence, the
// distance as the game takes it: the integer part of the hypotenuse in double, twice), its points
// pushed into a host vector that keeps its storage, then each point projected by one multiply-add
// into a second host vector.
struct HostWalk {
  uint32_t state;
  uint32_t Below(uint32_t n) {
    state = state * 1103515245u + 12345u;
    return uint32_t((uint64_t(state) * n) >> 32);
  }
};
void BM_HostBoltWalkFloor(benchmark::State& state) {
  BoltFrame f;
  const int32_t s[3] = {0, -760 * kUnit, -250 * kUnit};
  const int32_t e[3] = {300 * kUnit, -8 * kUnit, 1000 * kUnit};
  std::vector<std::array<int32_t, 3>> points;
  std::vector<std::array<float, 2>> screen;
  for (auto _ : state) {
    HostWalk r{f.start.state};
    points.clear();
    int32_t p[3] = {s[0], s[1], s[2]}, d[3];
    bool up[3];
    for (int i = 0; i < 3; ++i) d[i] = int32_t(r.Below(0xC0000)) - 0x60000;
    for (int i = 0; i < 3; ++i) up[i] = d[i] > 0;
    int32_t k = int32_t(r.Below(kSpread));
    for (uint32_t step = 0; step < 10000; ++step) {
      double dx = std::abs(p[0] - e[0]), dy = std::abs(p[1] - e[1]), dz = std::abs(p[2] - e[2]);
      int32_t q = int32_t(std::hypot(double(int32_t(std::hypot(dx, dy))), dz)) / 4;
      for (int i = 0; i < 3; ++i) {
        int32_t ref = up[i] ? e[i] + q : e[i] - q;
        p[i] += d[i];
        if (p[i] < ref) {
          if (d[i] < 0x60000) d[i] += 0x8000;
        } else if (d[i] > -0x60000) {
          d[i] -= 0x8000;
        }
      }
      if (std::abs(p[0] - e[0]) < 0x200000 && std::abs(p[1] - e[1]) < 0x200000 &&
          std::abs(p[2] - e[2]) < 0x200000)
        break;
      if (p[1] < -0x3000000 || p[1] > 0 || p[2] > 0x4000000 || p[2] < -0x1000000) break;
      if (--k <= 0) {
        k = int32_t(r.Below(kSpread));
        points.push_back({p[0], p[1], p[2]});
      }
    }
    screen.clear();
    for (const auto& pt : points) {
      screen.push_back({float(pt[0]) * 0.001f + 512.0f, float(pt[1]) * 0.001f});
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.counters["points"] = double(points.size());
}
BENCHMARK(BM_HostBoltWalkFloor)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("lightning bolt, trace and draw / the same walk on host integers",
               "BM_BoltUpdateAndDraw", "BM_HostBoltWalkFloor");

// The flat strip's draw: EffectC52 at both scales 512 (144 rows, each projected at its two edges
// and appended to both row arrays, which keep their blocks), its members' slots answered by a
// stand-in, against the same 288 projections through the same routine with the rows pushed into
// two host vectors that keep their storage, in the same run.
namespace strip {

constexpr int32_t kScale = 512;
constexpr uint32_t kMemberLayer = 2;

__attribute__((noinline)) void AnswerZero(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 0;
}

struct StripFrame : bench::BenchGuest {
  GuestAddr strip = 0;
  GuestAddr stack = 0;

  StripFrame() {
    crt::ResetCrtState();
    rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, kDepthScale, 0.001f);
    rex::StoreF32(g.base, addr::kFloat82000E7C,
                  1.0f);  // the view scale: rows a pixel or more apart
    auto& scale = g.ref<ScaleRecord>(GetScaleRecord(g));
    scale.ratio = 300.0f;
    scale.halfWidth = 512 * kUnit;
    rt.RegisterFunction(bench::kStandInAddress, &AnswerZero);
    GuestAddr table = rt.heap().Alloc(4 * 16);
    for (uint32_t slot = 0; slot < 16; ++slot) g.set_u32(table + 4 * slot, bench::kStandInAddress);
    stack = rt.heap().Alloc(64 * 1024);
    ctx.r1.u64 = stack + 64 * 1024 - 256;
    InitDrawLayerLists(g);
    InitDrawPassLists(g);
    ObjectRegistry::Init(g, 2);
    GuestAddr block = rt.heap().Alloc(sizeof(TransformRecord));
    for (uint32_t i = 0; i < sizeof(TransformRecord); ++i) g.set_u8(block + i, 0);
    auto& b = g.ref<TransformRecord>(block);
    b.position[1] = 2000 * kUnit;  // far below the eye and near: every row advances a pixel
    b.position[2] = 150 * kUnit;
    b.halves108[0] = 16;
    strip = CreateEffectC52(g, block);
    auto& o = g.ref<GameObject>(strip).body;
    o.scaleX = kScale;
    o.scaleY = kScale;
    g.set_u32(rex::AddrOf(strip, &EffectC52::display), table);
    g.set_u32(rex::AddrOf(strip, &EffectC52::sprite), table);
    Draw();  // the arrays grow once
  }
  void Draw() {
    EffectC52::Draw(g, strip);
    ListClearAndFree(g, gfx::kDrawLayerLists + 12 * kMemberLayer);
  }
  uint32_t Rows() {
    const auto& v = g.ref<ElementArray>(strip + EffectC52::kDisplayRows).items;
    return (v.last - v.first) / uint32_t(sizeof(StripRow));
  }
};

void BM_FlatStripDraw(benchmark::State& state) {
  StripFrame f;
  for (auto _ : state) {
    f.Draw();
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = double(f.Rows());
}
BENCHMARK(BM_FlatStripDraw)->Unit(benchmark::kMicrosecond);

// The floor: the same two projections a row through ComputeObjectViewPosition, the row pushed
// into two host vectors.
void BM_FlatStripProjectionFloor(benchmark::State& state) {
  StripFrame f;
  struct Row {
    float lx, ly, rx, ry, v;
  };
  std::vector<Row> a, b;
  a.reserve(256);
  b.reserve(256);
  auto& o = f.g.ref<GameObject>(f.strip).body;
  const int32_t n = 72 * kScale / 256, h = (72 * kScale / 256) / 2 * kUnit;
  const int32_t x0 = o.position[0], z0 = o.position[2];
  const GuestAddr left = f.stack, right = f.stack + 8;
  for (auto _ : state) {
    a.clear();
    b.clear();
    o.position[2] = z0 + (n / 2) * kUnit;
    for (int32_t i = 0; i < n; ++i) {
      o.position[0] = x0 - h;
      ComputeObjectViewPosition(f.g, f.strip, left, 0, 0);
      o.position[0] = x0 + h;
      ComputeObjectViewPosition(f.g, f.strip, right, 0, 0);
      Row r{f.g.f32(left), f.g.f32(left + 4), f.g.f32(right), f.g.f32(right + 4),
            float(i) / float(n)};
      a.push_back(r);
      b.push_back(r);
      o.position[2] = o.position[2] - kUnit;
    }
    o.position[0] = x0;
    o.position[2] = z0;
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = double(a.size());
}
BENCHMARK(BM_FlatStripProjectionFloor)->Unit(benchmark::kMicrosecond);

}  // namespace strip

QF_BENCH_RATIO("flat strip, draw at scale 512 / the same projections into host vectors",
               "BM_FlatStripDraw", "BM_FlatStripProjectionFloor");

}  // namespace
