// The profile dialog's rule sheet drawn by the view's sheet step in purpose 2 on a table record
// (every group of elements shown, the 45 grid cells), against its floor: the same strings,
// positions and colours queued by direct TextObjectDrawString calls, and the 45 cells prepared
// (UpdateGeometry) and registered.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/bench_texts.h"
#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/packs/text_getter_rows.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/profile_records.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/ppc/guest_ptr.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "world/display/display_object.h"

namespace {

using namespace qf;
using View = SystemDialogView;

// Both benchmarks build this same fixture, so they work on identical guest state: the constructor
// plants texts, sprite tables, unlock flags and a profile record, then a zeroed view with its
// drawables constructed in place. One benchmark runs the whole sheet step. The other first calls
// Capture, which runs that step once and keeps the strings it queued, then replays them without
// the step. Reset ends every iteration of both, because queued texts and layer lists would
// otherwise pile up from one iteration to the next.
struct Sheet : bench::BenchGuest {
  uint32_t view = 0, position = 0, colour = 0;
  std::vector<bench::QueuedText> queued;

  uint32_t Wide(std::u16string_view s) { return bench::WideText(*this, s); }

  Sheet() {
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kHalf, 0.5f);
    bench::PlantOneWordTexts(*this, u"Setting", true);
    bench::LayOutQuadSpriteTables(*this, bench::kStandInAddress + 0x7800);
    InitDrawLayerLists(g);
    // An identity table of 16-bit entries, two bytes apart: id 5 sits at offset 10 and maps to 5.
    for (uint32_t id = 0; id < 47; ++id) rex::StoreU16(g.base, kKindIdTable + 2 * id, uint16_t(id));
    auto& state = GameStateView(g);
    state.flagWords[0] = 0xFFFFFFFFu & ~0x3u;  // two locked kinds, the others unlocked
    // Thirteen more bits after the 32 above cover bits 0 to 44, of which only 0 and 1 are clear,
    // leaving 43 set.
    state.flagWords[1] = 0x1FFFu;

    // Table record 0 in use, every kind enabled but every fifth.
    GuestAddr table = GetProfileTable(g);
    // Every record is initialised before record 0 is changed below; the other way round would wipe
    // its flags.
    for (uint32_t i = 0; i < ProfileTable::kRecords; ++i) {
      InitProfileRecord(g, table + i * uint32_t(sizeof(ProfileRecord)));
    }
    auto& r = g.ref<ProfileRecord>(table);
    r.flags = ProfileRecord::kInUse | 0x04;
    // Clears kinds 0, 5, 10 and so on.
    for (uint32_t k = 0; k < kFighterKinds; k += 5) r.kinds[k].flags = 0;

    view = rt.heap().Alloc(View::kSize);
    // Zeroed before the constructors run, so a field that nothing below sets reads as zero.
    std::memset(g.host(view), 0, View::kSize);
    auto& v = g.ref<View>(view);
    for (uint32_t object : {Text(), view + uint32_t(offsetof(View, sheetText2)), GridText()}) {
      TextObjectConstruct(g, object);
    }
    QuadSpriteA::Construct(g, rex::AddrOf(view, &View::sheetHighlight));
    QuadSpriteA::Construct(g, rex::AddrOf(view, &View::dimOverlay));
    for (uint32_t i = 0; i < 2; ++i) {
      QuadSpriteC::Construct(
          g, rex::AddrOf(view, &View::sheetFrames) + i * uint32_t(sizeof(QuadSpriteC)));
    }
    for (uint32_t i = 0; i < View::kGridCells; ++i) DisplayObject50::Construct(g, Cell(i));
    v.purpose = kProfileRuleSheet;
    v.sourceMode = 1;
    v.page = 2;
    v.menu.widget.closedByAccept = 1;
    v.sheetFocus = 1;
    v.sheetCursor = 50;
    // Guest scratch blocks handed to DrawQueuedTexts; only the direct benchmark uses them.
    position = rt.heap().Alloc(8);
    colour = rt.heap().Alloc(16);
  }

  uint32_t Text() const { return rex::AddrOf(view, &View::sheetText); }
  uint32_t GridText() const { return rex::AddrOf(view, &View::gridText); }
  // Guest addresses are plain integers, so the index is scaled by the element size by hand.
  uint32_t Cell(uint32_t i) const {
    return rex::AddrOf(view, &View::gridCells) + i * View::kElementSize;
  }
  void Reset() {
    for (uint32_t object : {Text(), GridText()}) {
      // Destructing and constructing at the same address empties the object while the view's
      // layout stays as it was.
      TextObjectDestruct(g, object);
      TextObjectConstruct(g, object);
    }
    for (uint32_t layer = 0; layer < 16; ++layer)
      ListClearAndFree(g, gfx::kDrawLayerLists + 12 * layer);
  }
  // Resets first so that only this one step's strings are captured, and again afterwards so the
  // timed loop starts with empty lists.
  void Capture() {
    Reset();
    ProfileDialog::DrawSheetStep(g, view);
    for (uint32_t object : {Text(), GridText()}) {
      bench::CaptureQueuedTexts(*this, object, queued);
    }
    Reset();
  }
};

void BM_RuleSheetStep(benchmark::State& state) {
  Sheet s;
  for (auto _ : state) {
    ProfileDialog::DrawSheetStep(s.g, s.view);
    // Inside the timed loop here and in the direct benchmark, so both sides of the ratio carry its
    // cost.
    s.Reset();
  }
}
BENCHMARK(BM_RuleSheetStep)->Unit(benchmark::kMicrosecond);

void BM_RuleSheetDirect(benchmark::State& state) {
  Sheet s;
  // Runs before the loop, so the capturing step is not timed.
  s.Capture();
  state.counters["strings"] = double(s.queued.size());
  for (auto _ : state) {
    bench::DrawQueuedTexts(s, s.queued, s.position, s.colour);
    // The cells must be registered anew each time, since Reset clears the layer lists.
    for (uint32_t i = 0; i < View::kGridCells; ++i) {
      DisplayObject50::UpdateGeometry(s.g, s.Cell(i));
      RegisterDrawable(s.g, s.Cell(i));
    }
    s.Reset();
  }
}
BENCHMARK(BM_RuleSheetDirect)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Rule sheet step, purpose 2, all groups and 45 cells / the same strings and cells",
               "BM_RuleSheetStep", "BM_RuleSheetDirect");

}  // namespace
