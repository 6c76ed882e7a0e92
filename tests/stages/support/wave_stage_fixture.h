// The wave stages (types 5, 11 and 28) on StageTypeTest: one stage made from its class rows, player
// 1 playing, the field's range, the window idle, a wave table of entries of one kind whose
// constructor stamps its fighters with the given stats, and the shared helpers of their tests (a
// wave entry, the event task, the fighters spawned, ticks until something holds).
#pragma once

#include <array>
#include <cstring>
#include <vector>

#include "rex/ppc/numeric.h"
#include "stages/shape/wave_stage.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {

using rex::ppc::Fixed16;

class WaveStageTest : public StageTypeTest {
 protected:
  static constexpr uint32_t kKind = 15;

  // After MakeStage: the wave table `waves` of `entries` entries (each of kind 15, controller
  // 0x0308, base 0), the kind's fighters with `stats`. No player fighter stands in slots 1 and 2,
  // so the level roll gives 40 without the rule option (no draw) and 40 + a draw below 10 with it.
  void SetUpWaves(GuestAddr waves, uint32_t entries, const std::array<uint8_t, 6>& stats) {
    waves_ = waves;
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // player 1 plays (character 0): the busy query answers 0
    View().scrollLeft = WaveStage::kRangeLow;
    View().scrollRight = WaveStage::kRangeHigh;
    View().edgeRight = Fixed16(1000);
    TakeMessages();  // the window rests idle
    for (uint32_t k = 0; k < entries; ++k) Entry(k, int16_t(kKind), 0x0308, 0);
    Fake(kFighterKindClasses[kKind].constructor, [this, stats](Guest t) {
      const GuestAddr f = t.ctx.r3.u32;
      t.set_u32(f, vtable_);
      std::memcpy(t.ref<GameObject>(f).actor.stats, stats.data(), stats.size());
    });
  }
  void Entry(uint32_t k, int16_t kind, uint16_t controller, uint16_t base) {
    WaveEntry& e = g().ref<WaveEntry>(waves_ + sizeof(WaveEntry) * k);
    e.kind = kind;
    e.controller = controller;
    e.variantBase = base;
  }
  GuestAddr Task() { return S().eventTask; }
  WaveStageTask& T() { return g().ref<WaveStageTask>(Task()); }
  std::vector<uint32_t> Spawned() {
    std::vector<uint32_t> out;
    for (uint32_t s = 8; s <= 16; ++s) {
      if (SlotFighter(g(), s)) out.push_back(s);
    }
    return out;
  }
  // Runs ticks until `done` holds (at most `limit`); the number of ticks run.
  template <class F>
  int TicksUntil(F done, int limit = 400) {
    int n = 0;
    while (!done() && n < limit) {
      Tick();
      ++n;
    }
    return n;
  }
  void BannerRests() { S().banner.state.current = StageBanner::kIdle; }

  GuestAddr waves_ = 0;
};

}  // namespace qf::test
