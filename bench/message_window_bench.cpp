// One frame of the message window showing a full page of nine lines at speed 2 (its update: the
// text machine's page-end wait, the timers, the portrait and the page marker; its draw: the
// backdrop, the portrait, the nine lines and the marker), against its floor: the same nine lines
// queued by direct TextObjectDrawString calls on the same text object.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/graphics/graphics_object.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/game_state.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/message_window.h"

namespace {

using namespace qf;

constexpr uint32_t kLines = 9;

struct Window : bench::StartedGame {
  uint32_t window = 0, block = 0, position = 0;
  std::vector<std::u16string> lines;

  Window() {
    rex::StoreU32(g.base, addr::kDefaultCallbackTable, CountdownTickAddress);
    bench::LayOutQuadSpriteTables(*this, 0x82880000);
    // The portrait's per-frame operation, as the image's quad table names it.
    rex::StoreU32(g.base, GraphicsObjectQuad::kVTable + 4 * GraphicsObject::kSlotUpdateVertices,
                  GraphicsObjectQuad::UpdateVerticesAddress);
    // Message 1: nine lines of 30 characters, at speed 2.
    std::vector<uint16_t> text{0xF302};
    for (uint32_t k = 0; k < kLines; ++k) {
      std::u16string line =
          u"Line " + std::u16string(1, char16_t(u'1' + k)) + u" of the message window text";
      lines.push_back(line);
      if (k) text.push_back(0xF700);
      text.insert(text.end(), line.begin(), line.end());
    }
    text.push_back(0xFFFF);
    block = rt.heap().Alloc(8 + 2 * uint32_t(text.size()));
    rex::StoreU32(g.base, block + 4, 8);
    for (uint32_t i = 0; i < text.size(); ++i) rex::StoreU16(g.base, block + 8 + 2 * i, text[i]);
    position = rt.heap().Alloc(8);

    window = rt.heap().Alloc(sizeof(MessageWindow));
    MessageWindow::Construct(g, window);
    MessageWindow::Reset(g, window);  // as the text binding does
    auto& w = g.ref<MessageWindow>(window);
    w.textBlock = block;
    w.useBackdrop = 0;
    // The queue holds message 1, as a push leaves it.
    stl::VectorAppendWord(g, rex::AddrOf(window, &MessageWindow::messageIds), 1);
    GameStateView(g).stageEvent = 1;  // inside an event: the page waits for its advance
    for (int f = 0; f < 400 && w.state.current != 6; ++f) Frame();
  }

  uint32_t Text() const { return rex::AddrOf(window, &MessageWindow::text); }
  // What the frame's draw dispatch would do with the queued strings and the registrations.
  void Settle() {
    TextObjectDestruct(g, Text());
    TextObjectConstruct(g, Text());
    for (uint32_t layer : {kBackdropLayer, kMessageLayer}) {
      ListClearAndFree(g, gfx::kDrawLayerLists + 12 * layer);
    }
  }
  void Frame() {
    MessageWindow::Update(g, window);
    MessageWindow::Draw(g, window);
    Settle();
  }

  // The lines as the window holds them, and whether the whole page is shown.
  bool PageShown() {
    for (uint32_t k = 0; k < kLines; ++k) {
      uint32_t line = rex::AddrOf(window, &MessageWindow::visibleLines) + sizeof(stl::WString) * k;
      if (stl::WString::Read(g, line) != lines[k]) return false;
    }
    return g.ref<MessageWindow>(window).pageComplete != 0;
  }
};

void BM_MessageWindowFullPage(benchmark::State& state) {
  Window w;
  if (!w.PageShown()) state.SkipWithError("the page was not typed out");
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_MessageWindowFullPage)->Unit(benchmark::kMicrosecond);

// The floor: the nine lines queued one by one where the window draws them, with the same settling
// of the text object and the lists.
void BM_MessageWindowLinesDirect(benchmark::State& state) {
  Window w;
  std::vector<uint32_t> texts;
  for (const auto& line : w.lines) {
    uint32_t t = w.rt.heap().Alloc(2 * uint32_t(line.size()) + 2);
    for (uint32_t i = 0; i <= line.size(); ++i) {
      rex::StoreU16(w.g.base, t + 2 * i, i < line.size() ? uint16_t(line[i]) : 0);
    }
    texts.push_back(t);
  }
  float x = w.g.f32(kMessageLeftX), y0 = w.g.f32(kMessageBaseLineY);
  float spacing = MessageLineSpacing(w.g, w.window);
  for (auto _ : state) {
    for (uint32_t k = 0; k < kLines; ++k) {
      rex::StoreF32(w.g.base, w.position, x);
      rex::StoreF32(w.g.base, w.position + 4, y0 + float(k) * spacing);
      TextObjectDrawString(w.g, w.Text(), w.position, kTextColour, texts[k], 0);
    }
    w.Settle();
  }
}
BENCHMARK(BM_MessageWindowLinesDirect)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Message window frame, a full page of nine lines / the nine lines queued directly",
               "BM_MessageWindowFullPage", "BM_MessageWindowLinesDirect");

}  // namespace
