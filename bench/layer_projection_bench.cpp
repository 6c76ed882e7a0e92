// A game-play scene's background layers for one frame, three layers on: the layer update (view
// halfwords, projection, the first two layers' windows, the ground's rows and each layer's vertex
// update) and the scene's draw, with the ground 200 units deep so that about 200 rows are built;
// against its floor, a host loop building the same rows (the same single-precision operations,
// checked equal at set-up) into a host vector.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/graphics/graphics_object.h"
#include "core/input/input_globals.h"
#include "core/lists/list_node.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"

namespace {

using namespace qf;
using rex::ppc::AddS;
using rex::ppc::AddW;
using rex::ppc::DivS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using rex::ppc::SubW;

// One world unit in 16.16 fixed point.
constexpr int32_t kUnit = 65536;
constexpr uint16_t kGroundDepth = 200;
constexpr int32_t kCameraHeight = -60 * kUnit;
constexpr uint32_t kAnswerZero = bench::kStandInAddress + 0x9000;

// Returns 0 in r3 for the table slots that have no routine of their own here.
void AnswerZero(rex::PPCContext& ctx, uint8_t*) {
  ctx.r3.u64 = 0;
}

// The comparison is exact, with no tolerance, so one operation rounded differently on the host is
// enough to fail the set-up check.
struct HostRow {
  float y, u_left, u_right, v;
  bool operator==(const HostRow&) const = default;
};

// The ground's loop on host values: what building the rows costs with nothing of the guest around.
struct HostGround {
  float scale = 0, fixed = 0, full = 0, rest = 0;
  int32_t depth = 0, height = 0, camera_z = 0, start = 0;
  float cx = 0, w = 0, half_width = 0, ground_scale = 0, inverse_s2 = 0, dv = 0;

  // Scales n by the ratio at depth + m; a zero divisor becomes 1. The order of the multiplications
  // decides the rounding, so regrouping them can break the equality with the guest's rows.
  float Ratio(int32_t n, int32_t m) const {
    int32_t d = AddW(depth, m);
    if (d == 0) d = 1;
    return DivS(MulS(MulS(float(n), fixed), scale), MulS(float(d), fixed));
  }
  // Walks from the far edge towards the camera one unit a step, and keeps a row only where the
  // projected y has moved far enough. It ends past kStripEndY or after kGroundStripMaxSteps.
  void Build(std::vector<HostRow>& rows) const {
    rows.clear();
    float v = rest, last_y = kStripStartY;
    int32_t z = start;
    for (uint32_t step = 0; step < kGroundStripMaxSteps; ++step) {
      const int32_t at = AddW(z, camera_z);
      const float y = FmaddS(Ratio(height, at), kStripScale, kStripBiasY);
      // last_y moves only when a row is kept, so small steps add up. With full at 1, a last row at
      // 100 skips y = 100.4 and keeps y = 101. The negated test also lets a NaN through as a row.
      if (!(std::fabs(SubS(y, last_y)) < full)) {
        // t compares the ratio at the start depth with the ratio here: about 1 at the first step,
        // and 0.5 where the ratio has doubled, which halves the texture span shown across the row.
        const float t = DivS(full, MulS(Ratio(kUnit, at), inverse_s2));
        const float half = MulS(MulS(t, ground_scale), half_width);
        // w turns texels into texture coordinates: with w = 1/512, cx = 256 and half = 128 the row
        // runs from 0.25 to 0.75.
        rows.push_back({y, MulS(w, SubS(cx, half)), MulS(w, AddS(cx, half)), v});
        last_y = y;
      }
      // Tested after the push, so a row that crosses the end is still kept.
      if (y > kStripEndY) break;
      // v advances on skipped steps too, so it follows depth and not the number of rows.
      v = AddS(v, dv);
      z = SubW(z, kUnit);
    }
  }
};

// Builds the scene, runs one real frame, then copies that frame's projection values into the host
// loop and compares the rows of both. Both benchmarks start from this same state.
struct LayerFrame : bench::BenchGuest {
  GuestAddr scene = 0;
  HostGround host;
  std::vector<HostRow> host_rows;
  size_t rows = 0;
  bool same = false;

  LayerFrame() {
    rt.RegisterFunction(kAnswerZero, &AnswerZero);
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
    rex::StoreF32(g.base, kDepthScale, 1.0f / 65536.0f);
    rex::StoreF32(g.base, kScaleRecordSceneFloat, 400.0f);
    rex::StoreF32(g.base, addr::kScreenCentreX, 640.0f);
    rex::StoreF32(g.base, addr::kScreenCentreY, 360.0f);
    rex::StoreF32(g.base, addr::kFloat82000E7C, 1.5f);
    rex::StoreU32(g.base, addr::kDefaultCallbackTable, CountdownTickAddress);
    rex::StoreU32(g.base, kActiveListenerList, rt.heap().Alloc(sizeof(ListNode)));
    // The layers' image tables: the vertex updates built, the pass queries answering 0.
    for (GuestAddr table : {GraphicsObjectFixedRect::kVTable, GraphicsObjectBandStrip::kVTable}) {
      for (uint32_t slot = 0; slot < 10; ++slot)
        rex::StoreU32(g.base, table + 4 * slot, kAnswerZero);
    }
    // These two stores must follow the loop above, which fills every slot with the zero answer and
    // would overwrite them.
    rex::StoreU32(g.base,
                  GraphicsObjectFixedRect::kVTable + 4 * GraphicsObject::kSlotUpdateVertices,
                  GraphicsObjectFixedRect::UpdateVerticesAddress);
    rex::StoreU32(g.base,
                  GraphicsObjectBandStrip::kVTable + 4 * GraphicsObject::kSlotUpdateVertices,
                  GraphicsObjectBandStrip::UpdateVerticesAddress);
    InitDrawLayerLists(g);
    InitDrawPassLists(g);

    scene = rt.heap().Alloc(sizeof(GamePlayScene));
    GamePlayScene::Construct(g, scene);
    g.ref<SystemSwitches>(GetSystemSwitches(g)).displaySwitches = 992u;
    for (uint32_t k = 0; k < 3; ++k) {
      auto& layer = g.ref<GraphicsObject>(GamePlaySceneLayerGraphic(scene, k));
      // The host's w divides by this same 512; change both together.
      layer.width = 512;
      layer.height = 256;
      layer.layer = k == 0 ? 0u : k == 1 ? 3u : 2u;
    }
    // The third depth is the ground's, and host.start is derived from the same constant.
    const uint16_t depths[3] = {600, 300, kGroundDepth};
    const GuestAddr record = rt.heap().Alloc(sizeof(StageParameterRecord));
    auto& r = g.ref<StageParameterRecord>(record);
    for (uint32_t k = 0; k < 3; ++k) {
      r.depthRecords[k] = rt.heap().Alloc(sizeof(LayerDepthRecord));
      g.ref<LayerDepthRecord>(r.depthRecords[k]).depth = depths[k];
    }
    r.screenBaseY = 240;
    r.stripStartDepth = 0;
    r.stripSpan = 1.0f;
    const GuestAddr projection = rex::AddrOf(scene, &GamePlayScene::layerProjection);
    // The depth records, base and span are filled in before the projection takes them, and this
    // comes before the first frame.
    LayerProjection::ApplyStageParameters(g, projection, record);
    auto& work = g.ref<PlayWork>(GetPlayWork(g));
    work.centreX = 37 * kUnit;
    work.heightY = kCameraHeight;
    work.depthZ = 0;

    // The rows, the scale record and the projection are read below only after this frame has run.
    Frame();
    const auto& strip = g.ref<GraphicsObjectBandStrip>(GamePlaySceneLayerGraphic(scene, 2));
    rows = (strip.rowsLast - strip.rowsFirst) / sizeof(BandRow);

    // The host loop from the values of this frame.
    const auto& scale = g.ref<ScaleRecord>(GetScaleRecord(g));
    const auto& p = g.ref<LayerProjection>(projection);
    host.scale = scale.ratio;
    host.depth = int32_t(uint32_t(scale.halfWidth));
    host.fixed = g.f32(kDepthScale);
    host.full = g.f32(addr::kCoordHigh);
    host.rest = g.f32(addr::kCoordLow);
    // The camera stands at -60 units, so the height handed to Ratio is +60 units.
    host.height = SubW(0, kCameraHeight);
    host.camera_z = 0;
    const int32_t ground = int32_t(uint32_t(kGroundDepth) << 16);
    host.start = ground;
    host.cx = MulS(p.offsets[2].x, kStripScale);
    host.w = DivS(host.full, 512.0f);
    host.half_width = kStripHalfWidth;
    host.ground_scale = p.scales[2];
    // Calls Ratio, so scale, depth and fixed must already be set.
    host.inverse_s2 = DivS(host.full, host.Ratio(kUnit, ground));
    // The v step for one unit of depth. (200 + 256) units times 1/65536 gives 456, so a span of 1
    // advances v by 1/456 a step.
    host.dv = DivS(p.stripSpan, MulS(float(AddW(ground, 256 * kUnit)), host.fixed));
    host.Build(host_rows);
    // The counts are compared first, so the loop never reads past the end of host_rows, and it
    // stops at the first row that differs.
    same = host_rows.size() == rows;
    for (size_t i = 0; same && i < rows; ++i) {
      const auto& row = g.ref<BandRow>(strip.rowsFirst + uint32_t(sizeof(BandRow) * i));
      same = host_rows[i] == HostRow{row.y, row.uLeft, row.uRight, row.v};
    }
  }

  // The layers' frame: their update, the scene's draw, and the lists emptied as the frame's
  // dispatch empties them.
  void Frame() {
    GamePlayScene::UpdateLayers(g, scene);
    GamePlayScene::DrawScene(g, scene);
    for (uint32_t l = 0; l < 16; ++l) {
      ListClearAndFree(g, gfx::kDrawLayerLists + uint32_t(sizeof(ListObject)) * l);
    }
  }
};

void BM_LayerUpdateAndDraw(benchmark::State& state) {
  LayerFrame f;
  // After SkipWithError the timed loop does not run, so no time is reported against rows that do
  // not match.
  if (!f.same) state.SkipWithError("the host loop's rows differ from the ground's");
  for (auto _ : state) {
    f.Frame();
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = double(f.rows);
}
BENCHMARK(BM_LayerUpdateAndDraw);

void BM_LayerUpdateAndDrawFloor(benchmark::State& state) {
  LayerFrame f;
  for (auto _ : state) {
    // Build clears the vector but keeps its capacity, and the constructor has already built these
    // rows once, so the timed loop does not pay for growing it.
    f.host.Build(f.host_rows);
    benchmark::DoNotOptimize(f.host_rows.data());
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = double(f.host_rows.size());
}
BENCHMARK(BM_LayerUpdateAndDrawFloor);

QF_BENCH_RATIO("Background layers: update and draw, ~200 ground rows / the rows built on the host",
               "BM_LayerUpdateAndDraw", "BM_LayerUpdateAndDrawFloor");

}  // namespace
