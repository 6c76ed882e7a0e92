// The online leaderboard panel's draw with 18 rows (rows mode, selector arrows on) over a page of
// 100 rows read from the scripted statistics service, against its floor: the same strings,
// positions and colours queued on the same three text objects by direct TextObjectDrawString
// calls, and the three objects registered.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/bench_texts.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/packs/text_getter_rows.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_request.h"
#include "core/system/user_signin.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/xam/xstats.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/ppc/guest_ptr.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/ranking_panels.h"

namespace {

using namespace qf;
using LP = LeaderboardPanel;

constexpr uint32_t kSlots = 32, kLayers = 16;

struct Board : bench::BenchGuest {
  xam::ScriptedStats stats;
  uint32_t panel = 0, position = 0, colour = 0;
  std::vector<bench::QueuedText> queued;

  uint32_t Wide(std::u16string_view s) { return bench::WideText(*this, s); }

  Board() {
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kHalf, 0.5f);
    bench::PlantOneWordTexts(*this, u"Fighter");
    // Glyphs, markers, the prompt's pieces and the number formats.
    for (uint32_t a = 0x82017380; a < 0x820173B0; a += 4) WriteGuestWideString(g.base, a, u"#");
    for (uint32_t a : {0x820186E8u, 0x820186ECu, 0x8201320Cu})
      WriteGuestWideString(g.base, a, u"#");
    WriteGuestWideString(g.base, 0x820088C4, u"%d");
    WriteGuestWideString(g.base, 0x82018DE8, u"%d ");
    InitDrawLayerLists(g);

    // A page of 100 rows read as the game reads it.
    xam::HoldCompletions(true);
    SetActivePad(g, 0);
    g.set_u32(kOnlineSignedInMask, 1);
    std::vector<xam::LeaderboardRow> rows;
    for (uint32_t r = 1; r <= 100; ++r) {
      rows.push_back({0x1000 + r,
                      r,
                      int64_t(1000 * r),
                      "player" + std::to_string(r),
                      {int32_t(3600 * r), int32_t(r % 45)}});
    }
    stats.SetRows(rows, 300);
    StatsEnumerateByRank(g, 1, 100);
    for (int f = 0; f < 10 && g.u32(kPlatformRequestKind) != 0; ++f) {
      xam::ReleaseCompletions();
      PlatformStep(g);
    }

    panel = rt.heap().Alloc(sizeof(LP));
    Widget::Construct(g, panel);
    MenuWidget::Construct(g, rex::AddrOf(panel, &LP::messageMenu));
    TextObjectConstruct(g, rex::AddrOf(panel, &LP::title));
    PanelSetupWithList(g, panel);
    // The message menu draws as the plain menu does (it is closed: its layers only).
    uint32_t menu_table = rt.heap().Alloc(4 * kSlots);
    rt.RegisterFunction(bench::kStandInAddress + 0x7800, &rex::GuestEntry<&MenuWidget::Draw>);
    g.set_u32(menu_table + 4 * Widget::kSlotDraw, bench::kStandInAddress + 0x7800);
    g.ref<Widget>(rex::AddrOf(panel, &LP::messageMenu)).vtable = menu_table;
    auto& p = g.ref<LP>(panel);
    p.widget.state.current = kWidgetActive;
    p.displayMode = LP::kShowRows;
    p.selectorArrows = 1;
    p.pageRows = 100;
    p.totalRows = 300;
    p.cursor = 3;
    position = rt.heap().Alloc(8);
    colour = rt.heap().Alloc(16);
    Reset();
  }

  uint32_t Object(uint32_t i) const {
    return i == 0   ? rex::AddrOf(panel, &Widget::primaryText)
           : i == 1 ? rex::AddrOf(panel, &Widget::secondaryText)
                    : rex::AddrOf(panel, &LP::title);
  }
  // The three text objects empty (no shadow or outline copies) and the draw lists cleared.
  void Reset() {
    for (uint32_t i = 0; i < 3; ++i) {
      auto& t = g.ref<TextObject>(Object(i));
      uint32_t layer = t.layer, key = uint32_t(int32_t(t.sortKey));
      float sx = t.scaleX, sy = t.scaleY;
      TextObjectDestruct(g, Object(i));
      TextObjectConstruct(g, Object(i));
      t.layer = layer;
      t.sortKey = int32_t(key);
      t.scaleX = sx;
      t.scaleY = sy;
      t.shadow = 0;
      t.outline = 0;
    }
    for (uint32_t l = 0; l < kLayers; ++l) ListClearAndFree(g, gfx::kDrawLayerLists + 12 * l);
  }
  void Capture() {
    Reset();
    LP::Draw(g, panel);
    for (uint32_t i = 0; i < 3; ++i) {
      bench::CaptureQueuedTexts(*this, Object(i), queued);
    }
    Reset();
  }
};

void BM_LeaderboardDrawRows(benchmark::State& state) {
  Board b;
  for (auto _ : state) {
    LP::Draw(b.g, b.panel);
    b.Reset();
  }
}
BENCHMARK(BM_LeaderboardDrawRows)->Unit(benchmark::kMicrosecond);

void BM_LeaderboardDirectStrings(benchmark::State& state) {
  Board b;
  b.Capture();
  state.counters["strings"] = double(b.queued.size());
  for (auto _ : state) {
    bench::DrawQueuedTexts(b, b.queued, b.position, b.colour);
    for (uint32_t i = 0; i < 3; ++i) RegisterQuadListIfAny(b.g, b.Object(i));
    b.Reset();
  }
}
BENCHMARK(BM_LeaderboardDirectStrings)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Leaderboard panel, 18 rows with arrows / the same strings queued directly",
               "BM_LeaderboardDrawRows", "BM_LeaderboardDirectStrings");

}  // namespace
