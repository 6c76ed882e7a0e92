// One frame of the fighter selection screen's choosing phase: the scene's update (twelve panels
// choosing with idle pads, the 47 grid cells, the banner) and its draw (phase 1), against its
// floor: the same drawables given their vertex slot and registered, and the same strings queued
// on the same text objects, by direct calls in a loop. Text objects keep no shadow or outline
// copies, so each string is one queued entry; the queues and the draw lists are emptied between
// frames, outside the measured time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/bench_texts.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/graphics/graphics_object.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_select/fighter_selection.h"

namespace {

using namespace qf;

constexpr uint32_t kLayers = 16;

struct SelectionFrame : bench::BenchGuest {
  uint32_t scene = 0, position = 0, colour = 0;
  std::vector<uint32_t> texts;      // every text object the frame queues on
  std::vector<uint32_t> drawables;  // what one frame registers, in order
  std::vector<bench::QueuedText> queued;

  SelectionFrame() {
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreF32(g.base, addr::kHalf, 0.5f);
    bench::PlantOneWordTexts(*this, u"Fighter");
    for (uint32_t a : {0x820186E8u, 0x820186ECu, 0x82088770u, 0x82054020u, 0x8208164Cu}) {
      WriteGuestWideString(g.base, a, u"#");
    }
    WriteGuestWideString(g.base, kGroupedNumberFormat, u"%d");
    // The classes' image tables: a word of their own per slot, answered by the class pass.
    uint32_t word = bench::kStandInAddress + 0x7000;
    for (uint32_t table : {SelectionPanel::kVTable, FighterGridCell::kVTable, ReadyBanner::kVTable,
                           CursorMarker::kVTable}) {
      for (uint32_t slot : {0u, 1u}) {
        rex::StoreU32(g.base, table + 4 * slot, word);
        word += 4;
      }
    }
    BindClasses();
    InitDrawLayerLists(g);

    GameState& gs = GameStateView(g);
    gs.gameMode = 1;
    for (uint32_t id = 0; id < kFighterIds; ++id) {
      gs.flagWords[id >> 5] = uint32_t(gs.flagWords[id >> 5]) | (1u << (id & 31));
      KindEntry& kind = g.ref<KindEntry>(ProfileRecord::GetKindEntryById(
          g, rex::AddrOf(GetGameState(g), &GameState::profile), id));
      kind.flags = KindEntry::kEnabled;
      kind.valueA = 10;
      kind.valueB = 20;
    }
    scene = Scene7::Create(g);
    Scene7& s = g.ref<Scene7>(scene);
    s.state.current = Scene7::kSelectFighters;
    s.state.pending = Scene7::kSelectFighters;
    s.state.changed = 0;
    s.state.first = 0;
    s.phase = 1;
    for (uint32_t slot = 0; slot < Scene7::kSlots; ++slot) {
      PlayerSetup::SetPad(g, GetPlayerSetup(g), int32_t(slot), uint8_t(slot % 4));
      const uint32_t panel = rt.heap().Alloc(sizeof(SelectionPanel));
      SelectionPanel::Construct(g, panel, scene, int32_t(slot));
      SelectionPanel& p = g.ref<SelectionPanel>(panel);
      p.state.current = SelectionPanel::kChooseFighter;
      p.state.pending = SelectionPanel::kChooseFighter;
      p.state.changed = 0;
      p.state.first = 0;
      p.drivingPad = int32_t(slot);
      p.fighterId = int32_t(slot);
      g.ref<Scene7>(scene).panels[slot] = panel;
      for (uint32_t t = 0; t < 4; ++t)
        texts.push_back(rex::AddrOf(panel, &SelectionPanel::texts) +
                        uint32_t(sizeof(TextObject)) * t);
    }
    for (uint32_t id = 0; id < kFighterIds; ++id) {
      const uint32_t cell = rt.heap().Alloc(sizeof(FighterGridCell));
      FighterGridCell::Construct(g, cell, scene, int32_t(id));
      g.ref<Scene7>(scene).cells[id] = cell;
    }
    const uint32_t banner = rt.heap().Alloc(sizeof(ReadyBanner));
    ReadyBanner::Construct(g, banner, scene);
    g.ref<Scene7>(scene).banner = banner;
    texts.push_back(rex::AddrOf(scene, &Scene7::captionA));
    texts.push_back(rex::AddrOf(scene, &Scene7::captionB));
    for (uint32_t t : texts) {
      g.ref<TextObject>(t).shadow = 0;
      g.ref<TextObject>(t).outline = 0;
    }
    position = rt.heap().Alloc(8);
    colour = rt.heap().Alloc(16);
  }

  void Run() {
    Scene7::Update(g, scene);
    Scene7::Draw(g, scene);
  }
  // What the frame's draw does with its lists: the queues and the layer lists emptied.
  void Reset() {
    for (uint32_t t : texts) bench::ReleaseQueuedTexts(*this, t);
    for (uint32_t l = 0; l < kLayers; ++l) ListClearAndFree(g, gfx::kDrawLayerLists + 12 * l);
  }
  // One frame's drawables and strings, for the floor.
  void Capture() {
    Reset();
    Run();
    for (uint32_t l = 0; l < kLayers; ++l) {
      const uint32_t s = g.u32(gfx::kDrawLayerLists + 12 * l);
      for (uint32_t n = s ? g.u32(s) : 0; n && n != s; n = g.u32(n))
        drawables.push_back(g.u32(n + 8));
    }
    for (uint32_t t : texts) bench::CaptureQueuedTexts(*this, t, queued);
    Reset();
  }
};

void BM_FighterSelectionFrame(benchmark::State& state) {
  SelectionFrame f;
  f.Reset();
  for (auto _ : state) {
    f.Run();
    state.PauseTiming();
    f.Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FighterSelectionFrame)->Unit(benchmark::kMicrosecond);

// The floor: the frame's drawables (the graphics given their vertex slot first) and strings, by
// direct calls.
void BM_FighterSelectionDirectCalls(benchmark::State& state) {
  SelectionFrame f;
  f.Capture();
  state.counters["drawables"] = double(f.drawables.size());
  state.counters["strings"] = double(f.queued.size());
  for (auto _ : state) {
    for (uint32_t d : f.drawables) {
      if (f.g.u32(d) != TextObject::kVTable) {
        rex::CallVirtual<void>(f.g, d, GraphicsObject::kSlotUpdateVertices);
      }
      RegisterDrawable(f.g, d);
    }
    bench::DrawQueuedTexts(f, f.queued, f.position, f.colour);
    state.PauseTiming();
    f.Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FighterSelectionDirectCalls)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "a fighter selection frame (12 choosing panels, 47 cells, the banner; update and draw) / "
    "its drawables and strings registered and queued directly",
    "BM_FighterSelectionFrame", "BM_FighterSelectionDirectCalls");

}  // namespace
