// One fighter setup panel drawn as the scene draws it each frame in stat allocation: the portrait,
// the backing quad, six full rows of stat pips (576 vertices rewritten in place) and the row and
// points-left texts, against its floor, the same 576 vertices stored with guest stores by a plain
// loop. Every text of the panel's map is a ten-character word. The queued texts are let go between
// frames, outside the measured time, as their draw would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "bench/bench_guest.h"
#include "bench/bench_texts.h"
#include "bench/ratios.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_setup/fighter_setup_panel.h"
#include "scenes/fighter_setup/scene5or6.h"

namespace {

using namespace qf;

struct SetupPanelFrame : bench::BenchGuest {
  rex::GuestAddr panel = 0;

  SetupPanelFrame() {
    rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kFloat820011E4, 4.0f);
    rex::StoreF32(g.base, kSetupRowHeight, 8.0f);
    // Stat names and the points-left line of ten characters each.
    bench::PlantOneWordTexts(*this, u"Resistance");
    const rex::GuestAddr format = rt.heap().Alloc(8);
    rex::StoreU16(g.base, format, u'%');
    rex::StoreU16(g.base, format + 2, u'd');
    rex::StoreU16(g.base, format + 4, 0);
    rex::StoreU32(g.base, kSetupPointsFormat, format);
    rex::StoreU32(g.base, kGroupedNumberFormat, format);
    // Player 1 with a point of every kind in each row.
    SlotRecord& r = GameStateView(g).slotRecords[1];
    r.level = 60;
    for (uint32_t k = 0; k < 6; ++k) {
      r.stats[k] = 8;
      r.bonusA[k] = 6;
      r.bonusB[k] = 4;
    }
    const rex::GuestAddr owner = rt.heap().Alloc(sizeof(Scene5Or6));
    std::memset(g.host(owner), 0, sizeof(Scene5Or6));
    panel = rt.heap().Alloc(sizeof(FighterSetupPanel));
    FighterSetupPanel::Construct(g, panel, owner, 0);
    // Three more points on this screen in every row.
    for (uint32_t k = 0; k < 6; ++k) r.bonusA[k] = 9;
  }

  void Run() { FighterSetupPanel::Draw(g, panel); }
  void ReleaseTexts() {
    bench::ReleaseQueuedTexts(*this, rex::AddrOf(panel, &FighterSetupPanel::labels));
    bench::ReleaseQueuedTexts(*this, rex::AddrOf(panel, &FighterSetupPanel::numbers));
  }
};

void BM_FighterSetupPanelDraw(benchmark::State& state) {
  SetupPanelFrame frame;
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame.Run();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    frame.ReleaseTexts();
  }
  state.counters["draw_us"] = seconds / double(state.iterations()) * 1e6;
}
BENCHMARK(BM_FighterSetupPanelDraw)->Unit(benchmark::kMicrosecond);

// The floor: the 576 pip vertices {x, y, u, v} stored into guest memory by a plain loop.
void BM_GuestStoredPipVerticesFloor(benchmark::State& state) {
  bench::BenchGuest guest;
  const rex::GuestAddr out = guest.rt.heap().Alloc(16 * FighterSetupPanel::kDefaultVertices);
  for (auto _ : state) {
    rex::GuestAddr a = out;
    for (uint32_t row = 0; row < 6; ++row) {
      for (uint32_t j = 0; j < 32; ++j) {
        const float x = float(j) * 4.0f, y = float(row) * 8.0f;
        const float v[3][4] = {{x, y, 0.1f, 0.2f}, {x + 4, y, 0.3f, 0.2f}, {x, y + 8, 0.1f, 0.4f}};
        for (const auto& vertex : v) {
          for (float f : vertex) {
            rex::StoreF32(guest.g.base, a, f);
            a += 4;
          }
        }
      }
    }
    benchmark::DoNotOptimize(guest.g.base + out);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GuestStoredPipVerticesFloor)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "a fighter setup panel's draw (six full rows, 576 pip vertices, the texts) / "
    "the same vertices stored by a plain loop",
    "BM_FighterSetupPanelDraw", "BM_GuestStoredPipVerticesFloor");

}  // namespace
