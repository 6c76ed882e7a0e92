// Twelve status plates with twelve-character names, rebuilt as the attached displays rebuild them
// each frame (DisplayObject61::UpdateGeometry: seventeen pictures, the value line and the name),
// in display mode 1 (glyph strings) and in mode 0 (queued texts), against the 16.67 ms frame
// budget. The queued texts are let go between frames, outside the measured time, as their draw
// would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/bench_texts.h"
#include "core/flow/dialog_pages.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "world/display/display_construction.h"
#include "world/display/status_plate.h"

namespace {

using namespace qf;

constexpr int kPlates = 12;
// In seconds, the unit of the double durations summed in RunPlates, so the two divide without
// conversion.
constexpr double kFrameBudget = 1.0 / 60.0;

struct PlateFrame : bench::BenchGuest {
  std::vector<rex::GuestAddr> plates;

  // Writes the text and a closing zero unit, so the room at a must be 2 * (length + 1) bytes;
  // nothing here checks it.
  void Wide(rex::GuestAddr a, std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) rex::StoreU16(g.base, a + 2 * uint32_t(i), s[i]);
    rex::StoreU16(g.base, a + 2 * uint32_t(s.size()), 0);
  }

  explicit PlateFrame(uint8_t mode) {
    rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    // All 415 rows of 32 bytes get the same eight floats, so whichever row a glyph picks, it reads
    // the same cell.
    for (uint32_t i = 0; i < 135 + 280; ++i) {
      float cell[8] = {0, 0, 1, 1, 8, 12, 0, 0};
      for (uint32_t k = 0; k < 8; ++k)
        rex::StoreF32(g.base, kTextQuadTable + 32 * i + 4 * k, cell[k]);
    }
    for (rex::GuestAddr f : {kPlateValueDFormat, kPlateValueCFormat, kPlateValueEFormat,
                             kPlateZeroEFormat, kPlateFallbackFormat}) {
      Wide(f, u"%d");
    }
    for (rex::GuestAddr l : {kPlateLineLead, kLegendTrailer, kPlateLineBeforeEB, kPlateLineBeforeDA,
                             kPlateLineBeforeDB}) {
      Wide(l, u" ");
    }
    // Set once, before any plate is constructed, and left alone afterwards: one PlateFrame stands
    // for one mode.
    g.ref<Settings>(GetSettings(g)).displayMode = mode;
    // Twelve characters and the terminator take 26 of the 32 bytes. The one buffer is the source
    // for every plate's name.
    rex::GuestAddr name = rt.heap().Alloc(32);
    Wide(name, u"PlayerNumber");
    for (int i = 0; i < kPlates; ++i) {
      rex::GuestAddr p = rt.heap().Alloc(sizeof(DisplayObject61));
      ConstructDisplayClass<61>(g, p);
      auto& plate = g.ref<DisplayObject61>(p);
      // Four columns by three rows: plate 5 lands at (100, 120), plate 11 at (300, 240).
      plate.base.position = {float(100 * (i % 4)), float(120 * (i / 4))};
      // Kind cycles through 0 to 3 and badge through 0 to 2. As 4 and 3 share no factor, the
      // twelve plates cover each pairing once; plate 5 has kind 1 and badge 2.
      plate.kind = uint32_t(i % 4);
      plate.badge = uint32_t(i % 3);
      plate.numberA = 1234;
      plate.numberB = -987;
      plate.valueC = 42;
      plate.valueD = 7;
      // Must follow ConstructDisplayClass, since the assignment works on a string object already
      // inside the plate.
      stl::WString::AssignText(g, rex::AddrOf(p, &DisplayObject61::name), name);
      plates.push_back(p);
    }
  }

  void Run() {
    for (rex::GuestAddr p : plates) DisplayObject61::UpdateGeometry(g, p);
  }
  // What the texts' draw does with their queues: the strings let go, the queue emptied.
  void ReleaseTexts() {
    // Two text objects per plate, so 24 releases a frame, made in both modes.
    for (rex::GuestAddr p : plates) {
      bench::ReleaseQueuedTexts(*this, rex::AddrOf(p, &DisplayObject61::nameText));
      bench::ReleaseQueuedTexts(*this, rex::AddrOf(p, &DisplayObject61::valueText));
    }
  }
};

// Building the plates stays outside the loop. The library's own time covers the whole loop body,
// ReleaseTexts included, while the two counters below rest on seconds, which spans Run alone.
void RunPlates(benchmark::State& state, uint8_t mode) {
  PlateFrame frame(mode);
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame.Run();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    frame.ReleaseTexts();
  }
  double per_frame = seconds / double(state.iterations());
  // Both counters are for all twelve plates together: 0.0005 s a frame gives 500 here and a share
  // of 3 percent.
  state.counters["frame_us"] = per_frame * 1e6;
  state.counters["share_of_16.67ms_%"] = per_frame / kFrameBudget * 100.0;
  state.SetItemsProcessed(state.iterations() * kPlates);
}

void BM_StatusPlates12GlyphMode1(benchmark::State& state) {
  RunPlates(state, 1);
}
BENCHMARK(BM_StatusPlates12GlyphMode1)->Unit(benchmark::kMicrosecond);

void BM_StatusPlates12TextMode0(benchmark::State& state) {
  RunPlates(state, 0);
}
BENCHMARK(BM_StatusPlates12TextMode0)->Unit(benchmark::kMicrosecond);

}  // namespace
