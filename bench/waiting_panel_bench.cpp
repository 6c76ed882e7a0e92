// The lobby's waiting list over 240 frames (one whole cycle of its marks): each frame rebuilds its
// entries for the counter and draws them, against its floor, 240 draws of the same list left as
// the set-up built it: what the per-frame rebuild costs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_guest.h"
#include "bench/bench_texts.h"
#include "bench/ratios.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/system/session_request.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/dialog_lists.h"
#include "ui/panels/message_panel.h"

namespace {

using namespace qf;

// One benchmark iteration runs all of these frames, so a reported time is for 240 frames, not for
// one.
constexpr uint32_t kFrames = 240;
constexpr uint32_t kStrings = 256;
constexpr int32_t kLines = 3;

struct Waiting : bench::BenchGuest {
  uint32_t list = 0;

  uint32_t Wide(std::u16string_view s) { return bench::WideText(*this, s); }

  Waiting() {
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kHalf, 0.5f);
    uint32_t word = Wide(u"Waiting for the other players");
    uint32_t table = rt.heap().Alloc(4 * kStrings);
    // Every index from 0 to 255 leads to the same text, so the ids chosen below need only stay
    // under kStrings.
    for (uint32_t i = 0; i < kStrings; ++i) rex::StoreU32(g.base, table + 4 * i, word);
    // The 4 here has to agree with the bank tested in the getter loop below, or the ids would be
    // looked up in a bank that was not filled.
    rex::StoreU32(g.base, kTextBankTable + kTextBankSize * 4, table);
    uint32_t ids = rt.heap().Alloc(2 * kLines);
    // Three 16-bit ids, all 1, so the three lines show the same words.
    for (int32_t i = 0; i < kLines; ++i) rex::StoreU16(g.base, ids + 2 * uint32_t(i), 1);
    // Points each getter record for bank 4, map 58 at the ids, followed by their count. This and
    // the texts come before WaitingPanelSetUp, which builds the list from them.
    for (const TextGetter& t : text_getters::kTextGetters) {
      if (t.bank == 4 && t.map == 58) {
        rex::StoreU32(g.base, t.record, ids);
        rex::StoreU32(g.base, t.record + 4, uint32_t(kLines));
      }
    }
    WriteGuestWideString(g.base, kStorageItemName, u"Waiting");
    WriteGuestWideString(g.base, addr::kOverlayDots, u".");
    list = rt.heap().Alloc(sizeof(WaitingList));
    MenuWidget::Construct(g, list);
    WaitingPanelSetUp(g, list);
    auto& w = g.ref<Widget>(list);
    // Current and pending get the same value, so the two agree from the first draw on.
    w.state.current = kWidgetActive;
    w.state.pending = kWidgetActive;
  }
  // Moves the end back to the beginning and frees nothing, so the node storage stays for the next
  // frame. Both benchmarks call it after each draw, which puts its cost on both sides of the
  // ratio.
  void EmptyQueues() {
    for (uint32_t at :
         {uint32_t(offsetof(Widget, primaryText)), uint32_t(offsetof(Widget, secondaryText))}) {
      auto& t = g.ref<TextObject>(list + at);
      t.nodesEnd = t.nodesBegin.get();
    }
  }
};

// The list is not reset between iterations; 240 frames being a whole cycle of the marks, each
// iteration covers the same work.
void BM_WaitingListFrames(benchmark::State& state) {
  Waiting w;
  for (auto _ : state) {
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
      WaitingPanelDraw(w.g, w.list);
      w.EmptyQueues();
    }
  }
}
BENCHMARK(BM_WaitingListFrames)->Unit(benchmark::kMicrosecond);

// The floor: the list drawn as it stands, without the rebuild.
void BM_WaitingListDrawsOnly(benchmark::State& state) {
  // A list of its own, which WaitingPanelDraw has never touched.
  Waiting w;
  for (auto _ : state) {
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
      MenuWidget::Draw(w.g, w.list);
      w.EmptyQueues();
    }
  }
}
BENCHMARK(BM_WaitingListDrawsOnly)->Unit(benchmark::kMicrosecond);

// The names are plain strings and must match the registered functions. Both sides run kFrames
// frames, so the ratio holds per frame too.
QF_BENCH_RATIO("Waiting list, 240 frames rebuilt and drawn / the unchanged list drawn 240 times",
               "BM_WaitingListFrames", "BM_WaitingListDrawsOnly");

}  // namespace
