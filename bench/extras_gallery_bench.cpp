// The extras screen's gallery page for entry 12, whose two item lists (8 and 8 items, every other
// one unlocked) are measured for their widest name every frame, with the header's arrows on,
// against its floor: the same five pictures prepared and registered and the same strings,
// positions and colours queued on the same text objects by direct TextObjectDrawString calls.
// Text objects keep no shadow or outline copies; the queues and the draw lists are emptied
// between frames, outside the measured time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/bench_texts.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/graphics/graphics_object.h"
#include "core/packs/text_lookup.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/extras/scene13.h"
#include "scenes/stage/stage_banner.h"
#include "ui/menus/menu_widget.h"

namespace {

using namespace qf;

constexpr uint32_t kLayers = 16, kItems = 8;

struct GalleryPage : bench::BenchGuest {
  uint32_t scene = 0, position = 0, colour = 0;
  std::vector<uint32_t> pictures;
  std::vector<bench::QueuedText> queued;

  GalleryPage() {
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kHalf, 0.5f);
    bench::PlantOneWordTexts(*this, u"Picture");
    for (uint32_t a = 0x82017380; a < 0x820173B0; a += 4) WriteGuestWideString(g.base, a, u"#");
    for (uint32_t a : {0x820186E8u, 0x820186ECu, 0x8201320Cu, 0x82089284u, 0x82018DF0u}) {
      WriteGuestWideString(g.base, a, u"#");
    }
    WriteGuestWideString(g.base, 0x820088C4, u"%d");
    WriteGuestWideString(g.base, 0x82018DE8, u"%d ");
    InitDrawLayerLists(g);
    // Lists 7 and 14 of entry 12, their unlock bits from 0 and 8; every other item unlocked.
    for (const uint32_t n : {7u, 14u}) {
      const uint32_t items = rt.heap().Alloc(4 * kItems);
      for (uint32_t j = 0; j < kItems; ++j) {
        rex::StoreU16(g.base, items + 4 * j, uint16_t(j));
        rex::StoreU16(g.base, items + 4 * j + 2, uint16_t(j));
      }
      rex::StoreU32(g.base, kTextListTableA + 8 * n, items);
      rex::StoreU32(g.base, kTextListTableA + 8 * n + 4, kItems);
      rex::StoreU16(g.base, kChoiceFlagBase + 2 * n, uint16_t(n == 7 ? 0 : 8));
    }
    ProgressDataView(g).unlockBits = 0x5555;
    g.ref<PlayerSetup>(GetPlayerSetup(g)).extrasEntry = 12;

    scene = rt.heap().Alloc(sizeof(Scene13));
    std::memset(g.host(scene), 0, sizeof(Scene13));
    for (uint32_t i = 0; i < Scene13::kQuads; ++i) {
      GraphicsObjectQuad::Construct(g, Scene13::QuadAt(scene, i));
      if (i > 0) pictures.push_back(Scene13::QuadAt(scene, i));
    }
    for (uint32_t t = 0; t < Scene13::kTexts; ++t) {
      TextObjectConstruct(g, Scene13::TextAt(scene, t));
      TextObject& text = g.ref<TextObject>(Scene13::TextAt(scene, t));
      text.shadow = 0;
      text.outline = 0;
    }
    MenuWidget::Construct(g, rex::AddrOf(scene, &Scene13::galleryMenu));
    Scene13& s = g.ref<Scene13>(scene);
    s.galleryMenu.valueWidth = 40.0f;
    s.manyPicturesUnlocked = 1;
    position = rt.heap().Alloc(8);
    colour = rt.heap().Alloc(16);
  }

  void Reset() {
    for (uint32_t t = 0; t < Scene13::kTexts; ++t) {
      bench::ReleaseQueuedTexts(*this, Scene13::TextAt(scene, t));
    }
    for (uint32_t l = 0; l < kLayers; ++l) ListClearAndFree(g, gfx::kDrawLayerLists + 12 * l);
  }
  void Capture() {
    Reset();
    Scene13::DrawGallery(g, scene);
    for (uint32_t t = 0; t < Scene13::kTexts; ++t) {
      bench::CaptureQueuedTexts(*this, Scene13::TextAt(scene, t), queued);
    }
    Reset();
  }
};

void BM_ExtrasGalleryPage(benchmark::State& state) {
  GalleryPage p;
  p.Reset();
  for (auto _ : state) {
    Scene13::DrawGallery(p.g, p.scene);
    state.PauseTiming();
    p.Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExtrasGalleryPage)->Unit(benchmark::kMicrosecond);

void BM_ExtrasGalleryDirectCalls(benchmark::State& state) {
  GalleryPage p;
  p.Capture();
  state.counters["strings"] = double(p.queued.size());
  for (auto _ : state) {
    for (const uint32_t q : p.pictures) {
      rex::CallVirtual<void>(p.g, q, GraphicsObject::kSlotUpdateVertices);
      RegisterDrawable(p.g, q);
    }
    bench::DrawQueuedTexts(p, p.queued, p.position, p.colour);
    state.PauseTiming();
    p.Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExtrasGalleryDirectCalls)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "the extras gallery page of entry 12 (two lists of 8 items, arrows on) / its pictures and "
    "strings registered and queued directly",
    "BM_ExtrasGalleryPage", "BM_ExtrasGalleryDirectCalls");

}  // namespace
