// InputUpdate with 256 active listeners that bind all 25 actions, every button held (so every
// key-repeat countdown ticks through the image's callback table), against the same derivations in
// a plain host loop over host arrays: what the guest layout, the virtual slots and the indirect
// countdown ticks cost per frame.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/input/input.h"
#include "core/input/input_globals.h"
#include "core/input/input_listener.h"
#include "rex/runtime.h"

namespace {

using namespace qf;

constexpr uint32_t kListeners = 256;
constexpr uint32_t kEmptySlot = 0x82880100;

void EmptySlot(rex::PPCContext&, uint8_t*) {}

// The callback table, the listener's virtual slots and the action masks are planted before
// InputInit, so each listener is built and bound over filled tables. Listener i reads pad i % 4,
// the same spread the host listeners use.
struct Game : bench::BenchGuest {
  Game() : BenchGuest(bench::WithHeldPad()) {
    rt.RegisterFunction(kEmptySlot, &EmptySlot);
    g.set_u32(addr::kDefaultCallbackTable, 0x8243B0F8);  // the countdown tick
    g.set_u32(InputListener::kVTable, kEmptySlot);
    g.set_u32(InputListener::kVTable + 4, kEmptySlot);
    // Action i owns bit i alone, the same mask the host loop gives its action i.
    for (uint32_t i = 0; i < kActions; ++i) g.set_u32(kActionTable + 4 * i, 1u << i);
    InputInit(g);
    for (uint32_t i = 0; i < kListeners; ++i) {
      uint32_t l = rt.heap().Alloc(sizeof(InputListener));
      InputListener::Construct(g, l);
      g.ref<InputListener>(l).memberIndex = int8_t(i % 4);
      InputListener::SetActive(g, l, 1);
      InputListener::FetchPadState(g, l);
      // 32 and 2 must stay equal to the delay and interval in BM_HostLoop256Listeners, or the two
      // sides run different countdowns.
      InputListener::BindActions(g, l, 0xFFFFFFFF, 32, 2);
    }
  }
};

void BM_InputUpdate256Listeners(benchmark::State& state) {
  Game game;
  for (auto _ : state) InputUpdate(game.g);
  state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_InputUpdate256Listeners)->Unit(benchmark::kMicrosecond);

// The same per-frame work on host structures: poll, twelve pad records, and per listener the word,
// 25 key-repeat steps with their countdowns, the five words and the vibration countdown.
struct HostAction {
  // State 0 is up, 1 waits out the first delay, 2 repeats; total keeps the value that count last
  // started from.
  uint32_t mask;
  int32_t delay, interval, count = 0, total = 0, floor = 0;
  uint8_t state = 0;
};
struct HostListener {
  int member;
  uint32_t held = 0, pressed = 0, released = 0, changed = 0, previous = 0, input = 0;
  std::array<HostAction, kActions> actions;
  int32_t vibration_count = 0, vibration_floor = 0;
};

__attribute__((noinline)) void HostFrame(std::vector<HostListener>& listeners,
                                         std::array<uint32_t, 12>& words,
                                         std::array<std::array<uint32_t, 5>, 12>& pads) {
  // With 0x00FFF3FF, bits 10, 11 and 24 are clear, so three of the 25 actions stay in state 0 and
  // the other 22 repeat.
  for (uint32_t i = 0; i < 12; ++i) words[i] = i < 4 ? 0x00FFF3FFu : 0;
  for (uint32_t i = 0; i < 12; ++i) {
    auto& p = pads[i];
    // p[4] is last frame's word and must be read before the record is replaced. From zeroed pads
    // the first frame reports the whole word as pressed, and later ones report no change.
    uint32_t changed = words[i] ^ p[4];
    p = {words[i], words[i] & changed, changed & ~words[i], changed, words[i]};
  }
  for (auto& l : listeners) {
    l.input = words[l.member];
    for (auto& a : l.actions) {
      // The tick comes before the state test. A delay of 32 set in frame 1 reaches 0 in frame 33,
      // where state 2 begins with count 2; frame 34 hides the bit and frame 35 lets it through
      // again.
      if (a.count > a.floor) {
        --a.count;
        if (a.count < a.floor) a.count = a.floor;
      }
      bool on = (l.input & a.mask) != 0;
      switch (a.state) {
        case 0:
          if (on) a.count = a.total = a.delay, a.state = 1;
          break;
        case 1:
          if (!on) {
            a.state = 0;
          } else if (a.count <= 0) {
            a.count = a.total = a.interval, a.state = 2;
          }
          break;
        case 2:
          if (!on) {
            a.state = 0;
          } else if (a.count > 0) {
            // Hiding the bit for a frame makes its return count as a new press below.
            l.input &= ~a.mask;
          } else {
            a.count = a.total = a.interval;
          }
          break;
      }
    }
    // Taken after the repeat loop, so all five words describe the filtered input, and previous
    // holds that too.
    uint32_t changed = l.input ^ l.previous;
    l.changed = changed;
    l.pressed = l.input & changed;
    l.released = changed & ~l.input;
    l.held = l.previous = l.input;
    if (l.vibration_count > l.vibration_floor) --l.vibration_count;
  }
}

void BM_HostLoop256Listeners(benchmark::State& state) {
  std::vector<HostListener> listeners(kListeners);
  for (uint32_t i = 0; i < kListeners; ++i) {
    listeners[i].member = int(i % 4);
    for (uint32_t a = 0; a < kActions; ++a) listeners[i].actions[a] = {1u << a, 32, 2};
  }
  std::array<uint32_t, 12> words{};
  std::array<std::array<uint32_t, 5>, 12> pads{};
  for (auto _ : state) {
    HostFrame(listeners, words, pads);
    benchmark::DoNotOptimize(listeners.data());
  }
  state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_HostLoop256Listeners)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("InputUpdate, 256 listeners / the same work in a host loop",
               "BM_InputUpdate256Listeners", "BM_HostLoop256Listeners");

}  // namespace
