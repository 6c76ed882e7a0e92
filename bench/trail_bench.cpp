// DisplayObject57's trail in display mode 1: a 64-point polyline of about 5,000 dots rebuilt each
// frame (the dot list emptied, then every segment stepped into it), against pushing the same
// 12-byte records into a host std::vector that keeps its storage, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/composition/composition_area.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "platform/guest_addresses.h"
#include "world/display/display_effect_constants.h"
#include "world/display/display_object.h"
#include "world/display/trail_displays.h"
#include "world/display/vector12.h"

namespace {

using namespace qf;

constexpr uint32_t kPoints = 64;

struct Dot {
  float x, y;
  uint32_t colour;
};

struct TrailFrame : bench::BenchGuest {
  uint32_t trail = 0;

  TrailFrame() {
    rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kFloat82000E7C, 1.0f);
    rex::StoreF32(g.base, display_effects::kDotStepBack, -1.0f);
    rex::StoreF32(g.base, comp::kTintStep, 1.3f);  // 78 dots a segment
    g.ref<Settings>(GetSettings(g)).displayMode = 1;
    trail = rt.heap().Alloc(212);
    for (uint32_t w = 0; w < 212; w += 4) rex::StoreU32(g.base, trail + w, 0);
    uint32_t points = rt.heap().Alloc(8 * kPoints);
    for (uint32_t i = 0; i < kPoints; ++i) {
      rex::StoreF32(g.base, points + 8 * i, 100.0f + 60.0f * float(i));
      rex::StoreF32(g.base, points + 8 * i + 4, 100.0f + 50.0f * float(i % 2));
    }
    uint32_t v = trail + DisplayObject57::kPoints;
    rex::StoreU32(g.base, v, points);
    rex::StoreU32(g.base, v + 4, points + 8 * kPoints);
    rex::StoreU32(g.base, v + 8, points + 8 * kPoints);
    Rebuild();
  }
  void Rebuild() { DisplayObject57::RebuildTrail(g, trail); }
  std::vector<Dot> Dots() {
    std::vector<Dot> out;
    const auto& v = g.ref<Vector12>(trail + DisplayObject57::kDots);
    for (uint32_t p = v.first; p < v.last; p += 12) {
      const auto& d = g.ref<PointVertex>(p);
      out.push_back({d.x, d.y, d.colour});
    }
    return out;
  }
};

void BM_TrailDotsMode1(benchmark::State& state) {
  TrailFrame frame;
  size_t dots = frame.Dots().size();
  for (auto _ : state) {
    frame.Rebuild();
    benchmark::ClobberMemory();
  }
  state.counters["dots"] = double(dots);
  state.SetItemsProcessed(state.iterations() * int64_t(dots));
}
BENCHMARK(BM_TrailDotsMode1)->Unit(benchmark::kMicrosecond);

// The floor: the same records pushed one by one into a host vector that keeps its storage.
void BM_HostTrailDotsPushFloor(benchmark::State& state) {
  TrailFrame frame;
  const std::vector<Dot> records = frame.Dots();
  std::vector<Dot> out;
  for (auto _ : state) {
    out.clear();
    for (const Dot& d : records) out.push_back(d);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["dots"] = double(records.size());
  state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
}
BENCHMARK(BM_HostTrailDotsPushFloor)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("trail of 64 points in display mode 1, dots / host vector pushes",
               "BM_TrailDotsMode1", "BM_HostTrailDotsPushFloor");

}  // namespace
