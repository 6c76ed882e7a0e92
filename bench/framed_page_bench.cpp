// The four-cell framed menu's draw in the paged view on row 7 (its selector row, the hint lines
// and the page of headings, status lines and six label-value lines), with its four cells active,
// against its floor: the same strings, positions and colours queued by direct
// TextObjectDrawString calls and the four cells registered.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_guest.h"
#include "bench/bench_texts.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/packs/text_getter_rows.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/ppc/guest_ptr.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menus/framed_menu_widget.h"
#include "ui/option_pages/small_operations.h"

namespace {

using namespace qf;

constexpr uint32_t kSlots = 40, kCellLayer = 11;

void NoOp(rex::PPCContext&, uint8_t*) {}
// The answer goes back in r3, the PowerPC return register. With eight rows, the selected index 7
// set in the constructor is the last one.
void EightRows(rex::PPCContext& ctx, uint8_t*) {
  ctx.r3.u64 = 8;
}

struct Menu : bench::BenchGuest {
  uint32_t menu = 0, position = 0, colour = 0;
  // One captured string with the arguments needed to queue it again. The text is the guest address
  // of a separate copy, because Reset destroys the text object it was read from.
  struct Queued {
    uint32_t text;
    float x, y, rgba[4];
    uint32_t code;
  };
  std::vector<Queued> queued;

  uint32_t Wide(std::u16string_view s) { return bench::WideText(*this, s); }

  Menu() {
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kHalf, 0.5f);
    bench::PlantOneWordTexts(*this, u"Setting");
    // The character and its terminator take two 16-bit units, 4 bytes, which equals the step, so
    // neighbouring strings do not overwrite each other.
    for (uint32_t a = 0x82018700; a < 0x82018900; a += 4) WriteGuestWideString(g.base, a, u"#");
    for (uint32_t a : {0x82017384u, 0x82017398u, 0x823825C8u})
      WriteGuestWideString(g.base, a, u"#");
    InitDrawLayerLists(g);

    menu = rt.heap().Alloc(sizeof(FourSpriteMenuWidget));
    FramedMenuWidget::Construct(g, menu);
    uint32_t table = rt.heap().Alloc(4 * kSlots), cell_table = rt.heap().Alloc(4 * 8);
    auto bind = [&](uint32_t table_at, uint32_t slot, rex::GuestFunction fn) {
      // Both tables number their slots from 0, so the cell table's addresses are moved up by
      // 0x400. The menu's 40 slots span only 0xA0 bytes, so no address is registered for two
      // functions.
      uint32_t at = bench::kStandInAddress + 0x7000 + 4 * slot + (table_at == table ? 0 : 0x400);
      rt.RegisterFunction(at, fn);
      g.set_u32(table_at + 4 * slot, at);
    };
    bind(table, Widget::kSlotDraw, &rex::GuestEntry<&FramedMenuWidget::Draw>);
    bind(table, FramedMenuWidget::kSlotDrawPage, &rex::GuestEntry<&FourSpriteMenuWidget::DrawPage>);
    bind(table, FramedMenuWidget::kSlotDrawStatusLine,
         &rex::GuestEntry<&FramedMenuWidget::DrawStatusLine>);
    bind(table, FramedMenuWidget::kSlotDrawLabelValueLine,
         &rex::GuestEntry<&FramedMenuWidget::DrawLabelValueLine>);
    bind(table, FramedMenuWidget::kSlotGetItemText, &rex::GuestEntry<&GetTextFromMap51>);
    bind(table, FramedMenuWidget::kSlotPreparePageView, &rex::GuestEntry<&IsStateActive>);
    bind(table, Widget::kSlotGetShoulderStepCount, &EightRows);
    bind(cell_table, SpriteObjectA::kSlotPrepareDraw, &NoOp);
    auto& m = g.ref<FourSpriteMenuWidget>(menu);
    for (uint32_t i = 0; i < 4; ++i) {
      StatefulSprite::Construct(g, rex::AddrOf(menu, &FourSpriteMenuWidget::sprites) +
                                       i * uint32_t(sizeof(StatefulSprite)));
      m.sprites[i].sprite.base.vtable = cell_table;
      m.sprites[i].sprite.base.layer = kCellLayer;
      m.sprites[i].state.current = 3;
    }
    Widget& w = m.framed.menu.widget;
    w.vtable = table;
    w.state.current = kWidgetActive;
    w.closedByAccept = 1;
    w.selectedIndex = 7;
    // Without a shadow copy each string is a single queued entry, which keeps the captured list
    // equal to what the page asked for.
    w.primaryText.shadow = 0;
    m.framed.dimOnPaging = 1;  // no frame quad: the page itself is measured
    position = rt.heap().Alloc(8);
    colour = rt.heap().Alloc(16);
  }

  uint32_t Text() const { return rex::AddrOf(menu, &Widget::primaryText); }
  // Both benchmarks call this inside the timed loop, so its cost is on both sides of the ratio.
  // The text object is destroyed before it is rebuilt in place, and the shadow has to be switched
  // off again because the rebuild starts from the constructor's values.
  void Reset() {
    TextObjectDestruct(g, Text());
    TextObjectConstruct(g, Text());
    g.ref<TextObject>(Text()).shadow = 0;
    ListClearAndFree(g, gfx::kDrawLayerLists + 12 * kCellLayer);
    ListClearAndFree(g, gfx::kDrawLayerLists + 12 * kTextLayer);
  }
  // Draws one frame and keeps its strings for the floor. The first Reset leaves only that frame's
  // entries to read. Entries are appended, so call it once per Menu.
  void Capture() {
    Reset();
    rex::CallVirtual<void>(g, menu, Widget::kSlotDraw);
    const auto& t = g.ref<TextObject>(Text());
    // The nodes lie side by side in guest memory, from nodesBegin up to but not including
    // nodesEnd.
    for (uint32_t n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
      const auto& node = g.ref<TextNode>(n);
      queued.push_back({Wide(stl::WString::Read(g, n + kTextNodeText)),
                        node.anchorX,
                        node.anchorY,
                        {node.colour[0], node.colour[1], node.colour[2], node.colour[3]},
                        node.flags});
    }
    Reset();
  }
};

void BM_FramedPageFourCellRow7(benchmark::State& state) {
  Menu m;
  for (auto _ : state) {
    rex::CallVirtual<void>(m.g, m.menu, Widget::kSlotDraw);
    m.Reset();
  }
}
BENCHMARK(BM_FramedPageFourCellRow7)->Unit(benchmark::kMicrosecond);

void BM_FramedPageDirectStrings(benchmark::State& state) {
  Menu m;
  m.Capture();
  state.counters["strings"] = double(m.queued.size());
  for (auto _ : state) {
    for (const auto& q : m.queued) {
      // One position and one colour buffer serve all the strings, refilled before each call; the
      // queued nodes carry their own anchor and colour.
      rex::StoreF32(m.g.base, m.position, q.x);
      rex::StoreF32(m.g.base, m.position + 4, q.y);
      for (int i = 0; i < 4; ++i) rex::StoreF32(m.g.base, m.colour + 4 * i, q.rgba[i]);
      TextObjectDrawString(m.g, m.Text(), m.position, m.colour, q.text, q.code);
    }
    for (uint32_t i = 0; i < 4; ++i) {
      RegisterDrawable(m.g, rex::AddrOf(m.menu, &FourSpriteMenuWidget::sprites) +
                                i * uint32_t(sizeof(StatefulSprite)));
    }
    // Done once, after all the strings are on the text object, not per string.
    RegisterQuadListIfAny(m.g, m.Text());
    m.Reset();
  }
}
BENCHMARK(BM_FramedPageDirectStrings)->Unit(benchmark::kMicrosecond);

// The two names must match the benchmark functions above exactly, as they are plain strings the
// compiler cannot check.
QF_BENCH_RATIO("Four-cell framed menu, page view of row 7 / the same strings queued directly",
               "BM_FramedPageFourCellRow7", "BM_FramedPageDirectStrings");

}  // namespace
