// Hud::Update of an active Hud idle in state 1 (nobody presses START), its real members each
// given their per-frame update, against its floor: as many virtual calls, through the same call
// path, to an empty slot. The image tables of the member classes hold a code address in every
// slot, as the game's do: the routines built answer theirs, an empty routine the others.
#include <benchmark/benchmark.h>

#include <vector>
#include "bench/bench_guest.h"
#include "bench/ratios.h"

#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/lists/list_node.h"
#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "scenes/hud/hud.h"
#include "ui/elements/element_constants.h"
#include "ui/menus/menu_constants.h"
#include "ui/widgets/widget_constants.h"

namespace {

using namespace qf;

// The update's virtual calls: the sprite pair, the help boxes, 14 pages, 8 per-pad pages, 8 more
// pages and the message page (the player boxes only run in game mode 0).
constexpr int kVirtualCalls = 2 + 14 + 8 + 8 + 1;

void NoOp(rex::PPCContext&, uint8_t*) {}

struct IdleHud : bench::BenchGuest {
  uint32_t hud = 0, object = 0;

  IdleHud() {
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    rex::StoreU32(g.base, kActiveListenerList, rt.heap().Alloc(sizeof(ListNode)));
    GameStateView(g).gameMode = 1;
    // Every slot of the member classes' image tables gets a code address of its own.
    constexpr uint32_t kTables[] = {Widget::kVTable,
                                    MenuWidget::kVTable,
                                    FramedMenuWidget::kVTable,
                                    FourSpriteMenuWidget::kVTable,
                                    SixSpriteMenuWidget::kVTable,
                                    TextOnlyMenuWidget::kVTable,
                                    DecoratedMenuWidget::kVTable,
                                    LocalRankingPanel::kVTable,
                                    LeaderboardPanel::kVTable,
                                    UiTextBoxList::kVTable,
                                    UiSpritePair::kVTable};
    std::vector<uint32_t> code;
    uint32_t next = bench::kStandInAddress + 0x8000;
    for (uint32_t table : kTables) {
      for (uint32_t slot = 0; slot < 32; ++slot, next += 4) {
        rex::StoreU32(g.base, table + 4 * slot, next);
        code.push_back(next);
      }
    }
    hud = rt.heap().Alloc(sizeof(Hud));
    Hud::Construct(g, hud);
    for (uint32_t a : code) {
      if (!rt.LookupFunction(a)) rt.RegisterFunction(a, &NoOp);
    }
    Hud::Show(g, hud);
    Hud::Update(g, hud);  // states 0 and 1
    // The floor's object: a table whose update slot answers nothing.
    uint32_t table = rt.heap().Alloc(4 * 32);
    rt.RegisterFunction(bench::kStandInAddress + 0x7800, &NoOp);
    for (uint32_t slot = 0; slot < 32; ++slot) {
      rex::StoreU32(g.base, table + 4 * slot, bench::kStandInAddress + 0x7800);
    }
    object = rt.heap().Alloc(16);
    rex::StoreU32(g.base, object, table);
  }
};

void BM_HudIdleUpdate(benchmark::State& state) {
  IdleHud b;
  for (auto _ : state) {
    Hud::Update(b.g, b.hud);
    benchmark::ClobberMemory();
  }
  if (b.g.ref<Hud>(b.hud).state.current != 1) state.SkipWithError("the Hud left state 1");
}
BENCHMARK(BM_HudIdleUpdate);

void BM_HudIdleUpdateFloor(benchmark::State& state) {
  IdleHud b;
  for (auto _ : state) {
    for (int i = 0; i < kVirtualCalls; ++i) {
      rex::CallVirtual<void>(b.g, b.object, Widget::kSlotUpdate);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HudIdleUpdateFloor);

QF_BENCH_RATIO("Hud update, idle in state 1 / as many empty virtual calls", "BM_HudIdleUpdate",
               "BM_HudIdleUpdateFloor");

}  // namespace
