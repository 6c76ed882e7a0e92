// The collision driver with the passes switched off over one step's 400 boxes (lists 1 to 5: 80,
// 120, 120, 64, 16): every box registered, handed to the box view as a 276-byte entry and the
// lists emptied, against a host loop that registers the same boxes in host vectors and builds the
// same entries (colours, shades, 18 white vertices, centre and extents) in host vectors whose
// storage is kept from step to step.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "platform/crt/crt.h"
#include "world/collision/box_records.h"
#include "world/collision/box_view.h"

namespace {

// Entry k is the number of boxes for list k + 1. Both worlds register by this table, while kBoxes
// only scales the items count, so a changed size must be changed in both.
constexpr uint32_t kListSizes[5] = {80, 120, 120, 64, 16};
constexpr uint32_t kBoxes = 80 + 120 + 120 + 64 + 16;

// Box i starts at i * 37 and moves 1 to 7 units a step, wrapping within 0 to 399: box 10 at step 2
// lies at 370 + 2 * 4 = 378.
int16_t XOf(uint32_t i, uint32_t step) {
  return int16_t((i * 37 + step * (1 + i % 7)) % 400);
}

struct GuestWorld : qf::bench::BenchGuest {
  uint32_t record = 0;
  uint32_t step = 0;

  GuestWorld() {
    qf::crt::ResetCrtState();
    for (uint32_t k = 0; k < 5; ++k) {
      const uint32_t c = qf::kBoxListColours[k];
      // The components alternate, 0, 1, 0, 1 for list 1 and 1, 0, 1, 0 for list 2. HostWorld fills
      // its colours by the same formula.
      for (uint32_t i = 0; i < 4; ++i) g.set_f32(c + 4 * i, float((k + i) % 2));
    }
    g.ref<qf::SystemSwitches>(qf::GetSystemSwitches(g)).collisionEnabled = 0;
    qf::CollisionBoxView::CreateInstance(g);
    // One record serves all five lists, hence the grab box's size. Clearing it leaves y and z at
    // 0, as in the host's boxes.
    record = rt.heap().Alloc(sizeof(qf::GrabBoxRecord));
    for (uint32_t b = 0; b < sizeof(qf::GrabBoxRecord); ++b) g.set_u8(record + b, 0);
    auto& box = g.ref<qf::BoxRecord>(record);
    box.extentX = box.extentY = box.extentZ = 5;
  }

  // The index i runs on across the lists, so box i has the same x here as in HostWorld::Register
  // at the same step.
  void Register() {
    uint32_t i = 0;
    for (uint32_t list = 0; list < 5; ++list) {
      for (uint32_t n = 0; n < kListSizes[list]; ++n, ++i) {
        g.ref<qf::BoxRecord>(record).x = XOf(i, step);
        qf::AppendToBoxList(g, list + 1, record);
      }
    }
    ++step;
  }
};

void BM_CollisionUpdateToView400(benchmark::State& state) {
  GuestWorld w;
  for (auto _ : state) {
    w.Register();
    qf::CollisionUpdate(w.g);
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_CollisionUpdateToView400)->Unit(benchmark::kMicrosecond);

// ---- The host loop -----------------------------------------------------------------------------

struct HostBox {
  int16_t x, y, z, ex, ey, ez;
};
struct HostVertex {
  float x, y;
  uint32_t colour;
};
struct HostEntry {
  std::array<float, 4> outline, far, edge;
  HostVertex vertices[18];
  int16_t x, y, z, ex, ey, ez;
};
// Three colours of 16 bytes, 18 vertices of 12 and six 2-byte fields: 48 + 216 + 12 = 276, with no
// padding.
static_assert(sizeof(HostEntry) == 276);

struct HostWorld {
  std::vector<HostBox> boxes[5];
  std::vector<HostEntry> entries[5];
  std::array<std::array<float, 4>, 5> colours{};
  uint32_t step = 0;

  HostWorld() {
    for (uint32_t k = 0; k < 5; ++k) {
      for (uint32_t i = 0; i < 4; ++i) colours[k][i] = float((k + i) % 2);
    }
  }
  void Register() {
    uint32_t i = 0;
    for (uint32_t list = 0; list < 5; ++list) {
      for (uint32_t n = 0; n < kListSizes[list]; ++n, ++i) {
        boxes[list].push_back({XOf(i, step), 0, 0, 5, 5, 5});
      }
    }
    ++step;
  }
  // Entries are cleared before building, so one step's stay until the next. Boxes are cleared at
  // the end; otherwise the next Register would add 400 more to the old ones.
  void Update() {
    for (uint32_t k = 0; k < 5; ++k) {
      entries[k].clear();
      const auto& c = colours[k];
      for (const HostBox& b : boxes[k]) {
        HostEntry e;
        e.outline = c;
        // Only the first three components are shaded and the fourth is set to 1, whereas the
        // outline keeps the list's own, which is 0 for lists 2 and 4.
        e.far = {c[0] * qf::kFarOutlineShade, c[1] * qf::kFarOutlineShade,
                 c[2] * qf::kFarOutlineShade, 1.0f};
        e.edge = {c[0] * qf::kEdgeShade, c[1] * qf::kEdgeShade, c[2] * qf::kEdgeShade, 1.0f};
        for (HostVertex& v : e.vertices) v = {0.0f, 0.0f, qf::kBoxViewVertexColour};
        e.x = b.x, e.y = b.y, e.z = b.z, e.ex = b.ex, e.ey = b.ey, e.ez = b.ez;
        entries[k].push_back(e);
      }
    }
    for (auto& l : boxes) l.clear();
  }
};

void BM_CollisionViewHostLoop400(benchmark::State& state) {
  HostWorld w;
  for (auto _ : state) {
    w.Register();
    w.Update();
    // Nothing reads the entries, so this makes the compiler treat their memory as used.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_CollisionViewHostLoop400)->Unit(benchmark::kMicrosecond);

// The strings must match the benchmark function names above.
QF_BENCH_RATIO("collision driver, 400 boxes to the box view / a host loop building the entries",
               "BM_CollisionUpdateToView400", "BM_CollisionViewHostLoop400");

}  // namespace
