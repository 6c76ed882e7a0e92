// The draws of the stage's placed objects against what they cannot avoid:
// - HitObject::Draw of 200 props with the 32 fighter slots filled (every fighter behind the props
//   but beside them, so that the see-through test runs its whole loop) against the floor: for each
//   prop its two projections, slot 8 of its rectangle and RegisterDrawable alone; beside it the
//   same draw with the slots empty, which shows what the see-through loop costs;
// - StripObject::Draw of a 100-point strip against its floor: the three projections of each point,
//   slot 8 of the ribbon and RegisterDrawable alone.
// The layer list is emptied after each frame in both.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_guest.h"
#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sprites/frame_sprite.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter.h"
#include "world/hit_objects/hit_object.h"
#include "world/hit_objects/strip_object.h"
#include "world/objects/object_registry.h"

namespace {

using namespace qf;

constexpr uint32_t kProps = 200, kFighters = 32, kPoints = 100;
constexpr uint32_t kLayer = 5;

struct PlacedObjects : bench::BenchGuest {
  std::vector<GuestAddr> props;
  GuestAddr strip = 0;

  explicit PlacedObjects(bool fighters = true) {
    crt::ResetCrtState();
    rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kScreenWidth, 1280.0f);
    rex::StoreF32(g.base, addr::kScreenCentreX, 640.0f);
    rex::StoreF32(g.base, addr::kScreenCentreY, 360.0f);
    rex::StoreF32(g.base, addr::kFloat82000E7C, 1.0f);
    rex::StoreF32(g.base, addr::kFloat8200F544, 0.875f);
    rex::StoreF32(g.base, addr::kFloat82000D98, 0.125f);
    rex::StoreF32(g.base, kSeeThroughFadeTarget, 0.0625f);
    rex::StoreF32(g.base, kDepthScale, 1.0f);
    auto& scale = g.ref<ScaleRecord>(GetScaleRecord(g));
    scale.ratio = 1.0f;
    scale.halfWidth = 0x10000;  // one screen pixel a world unit at depth 0
    // The frame sprites' image tables, answered by their classes' routines.
    bench::PlantClassWords(*this, kFrameSpriteClasses, bench::kStandInAddress + 0x100);
    InitDrawLayerLists(g);
    InitDrawPassLists(g);
    ObjectRegistry::Init(g, 2);
    InitGameStateSlotHandles(g, GetGameState(g));

    for (uint32_t i = 0; i < kProps; ++i) {
      GuestAddr o = HitObject::Construct(g, crt::OperatorNew(g, HitObject::kSize));
      BodyRecord& b = g.ref<GameObject>(o).body;
      b.position[0] = int32_t((i % 20) * 60 - 600) << 16;
      b.position[1] = int32_t((i / 20) * 30 - 200) << 16;
      g.ref<HitObject>(o).seeThroughMargin = 16 << 16;
      props.push_back(o);
    }
    for (uint32_t slot = 0; fighters && slot < kFighters; ++slot) {
      GuestAddr f = rt.heap().Alloc(sizeof(Fighter));
      auto& fighter = g.ref<Fighter>(f);
      fighter.object.body.position[2] = 32 << 16;
      SpriteVertex* e = fighter.sprite.spriteRect;
      e[0].x = 2000.0f + float(slot), e[1].x = 2040.0f, e[0].y = 100.0f, e[2].y = 200.0f;
      HandleRelease(g, GameStateSlotHandle(slot), f);
    }

    strip = StripObject::Construct(g, crt::OperatorNew(g, StripObject::kSize));
    auto& s = g.ref<StripObject>(strip);
    s.pointCount = kPoints;
    s.depthOffset = 46;
    s.object.body.position[2] = 100 << 16;
    StripObject::Draw(g, strip);  // the spine the floor's slot 8 builds from
    EmptyLayer();
  }

  void EmptyLayer() { ListClearAndFree(g, gfx::kDrawLayerLists + 12 * kLayer); }
};

// Each timed frame is a function of its own, so that an instruction count (callgrind's
// --toggle-collect) takes the frame alone.
[[gnu::noinline]] void DrawFrame(PlacedObjects& p) {
  for (GuestAddr o : p.props) HitObject::Draw(p.g, o);
  p.EmptyLayer();
}

void BM_HitObjectDraw200(benchmark::State& state) {
  PlacedObjects p(state.range(0) != 0);
  for (auto _ : state) DrawFrame(p);
  state.SetItemsProcessed(state.iterations() * kProps);
}
BENCHMARK(BM_HitObjectDraw200)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] void DrawFloorFrame(PlacedObjects& p) {
  for (GuestAddr o : p.props) {
    GuestAddr graphic = rex::AddrOf(o, &HitObject::graphic);
    ComputeObjectViewPosition(p.g, o, rex::AddrOf(graphic, &FrameSpriteRect::position), 0, 0);
    ComputeObjectViewPositionB(p.g, o, rex::AddrOf(graphic, &FrameSpriteRect::scale));
    rex::CallVirtual<void>(p.g, graphic, FrameSprite::kSlotBuildVertices);
    RegisterDrawable(p.g, graphic);
  }
  p.EmptyLayer();
}

void BM_HitObjectDrawFloor200(benchmark::State& state) {
  PlacedObjects p;
  for (auto _ : state) DrawFloorFrame(p);
  state.SetItemsProcessed(state.iterations() * kProps);
}
BENCHMARK(BM_HitObjectDrawFloor200)->Unit(benchmark::kMicrosecond);

void BM_StripObjectDraw100(benchmark::State& state) {
  PlacedObjects p;
  for (auto _ : state) {
    StripObject::Draw(p.g, p.strip);
    p.EmptyLayer();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_StripObjectDraw100)->Unit(benchmark::kMicrosecond);

void BM_StripObjectDrawFloor100(benchmark::State& state) {
  PlacedObjects p;
  const GuestAddr scale = GetScaleRecord(p.g);
  for (auto _ : state) {
    float sum = 0;
    for (int32_t i = 0; i < int32_t(kPoints); ++i) {
      int32_t depth = (100 + 46 - i) << 16;
      sum += RecordValueRatio(p.g, scale, 0, depth) + RecordValueRatio(p.g, scale, 0, depth) +
             RecordValueRatio(p.g, scale, 256 << 8, depth);
    }
    benchmark::DoNotOptimize(sum);
    GuestAddr graphic = rex::AddrOf(p.strip, &StripObject::graphic);
    rex::CallVirtual<void>(p.g, graphic, FrameSprite::kSlotBuildVertices);
    RegisterDrawable(p.g, graphic);
    p.EmptyLayer();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_StripObjectDrawFloor100)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("200 props drawn with 32 fighters placed / projections, slot 8, registration",
               "BM_HitObjectDraw200/1", "BM_HitObjectDrawFloor200");
QF_BENCH_RATIO("200 props drawn with the fighter slots empty / the same floor",
               "BM_HitObjectDraw200/0", "BM_HitObjectDrawFloor200");
QF_BENCH_RATIO("a 100-point strip drawn / projections, slot 8, registration",
               "BM_StripObjectDraw100", "BM_StripObjectDrawFloor100");

}  // namespace
