// A frame of virtual calls of which a few hundred go through slots that read 0, against the same
// frame with every slot filled by a routine that answers 1 at once (a frame's sum counts the calls
// that reached a routine, so the empty slots are seen answered 0): what the runtime's answer to an
// empty slot costs beside a call that does nothing. The frame is shaped on the heaviest play run's
// (scene 11's survival: about 325 empty-slot calls a frame over 137 table slots): 120 objects of
// 40 classes each call slots 0 to 9 of their class's table, and in the frame with empty slots
// every slot whose number and class add up to a multiple of 3 reads 0, 134 table slots called 402
// times of the frame's 1,200 calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/bench_image.h"
#include "bench/ratios.h"
#include "rex/ppc/guest.h"
#include "rex/runtime.h"

namespace {

constexpr uint32_t kClasses = 40;
constexpr uint32_t kObjectsPerClass = 3;
constexpr uint32_t kSlotsCalled = 10;
constexpr uint32_t kTableSlots = 16;
using qf::bench::kStandInAddress;

__attribute__((noinline)) void AnswerOneAtOnce(rex::PPCContext& ctx, uint8_t*) {
  ctx.r3.u64 = 1;
}

bool SlotReadsZero(uint32_t cls, uint32_t slot) {
  return (cls + slot) % 3 == 0;
}

struct Frame : qf::bench::BenchContext {
  std::vector<uint32_t> objects;
  uint32_t empty_calls = 0;

  explicit Frame(bool empty_slots) {
    rt.RegisterFunction(kStandInAddress, &AnswerOneAtOnce);
    uint8_t* base = rt.base();
    for (uint32_t c = 0; c < kClasses; ++c) {
      const uint32_t table = rt.heap().Alloc(4 * kTableSlots, 16);
      for (uint32_t s = 0; s < kTableSlots; ++s) {
        const bool empty = empty_slots && SlotReadsZero(c, s);
        rex::StoreU32(base, table + 4 * s, empty ? 0 : kStandInAddress);
        if (empty && s < kSlotsCalled) empty_calls += kObjectsPerClass;
      }
      for (uint32_t o = 0; o < kObjectsPerClass; ++o) {
        const uint32_t object = rt.heap().Alloc(64, 16);
        rex::StoreU32(base, object, table);
        objects.push_back(object);
      }
    }
    Run();  // each empty slot's first call, which logs it
  }

  uint32_t Run() {
    rex::Guest g{ctx, rt.base()};
    uint32_t sum = 0;
    for (uint32_t object : objects) {
      for (uint32_t s = 0; s < kSlotsCalled; ++s) sum += rex::CallVirtual<uint32_t>(g, object, s);
    }
    return sum;
  }
};

void FrameOfCalls(benchmark::State& state, bool empty_slots) {
  Frame frame(empty_slots);
  const uint32_t calls = uint32_t(frame.objects.size()) * kSlotsCalled;
  if (frame.Run() != calls - frame.empty_calls) {
    state.SkipWithError("the filled slots were not all called, or an empty one answered");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(frame.Run());
  state.counters["empty_slot_calls"] = frame.empty_calls;
  state.SetItemsProcessed(state.iterations() * frame.objects.size() * kSlotsCalled);
}

void BM_FrameWithEmptySlotCalls(benchmark::State& state) {
  FrameOfCalls(state, true);
}
BENCHMARK(BM_FrameWithEmptySlotCalls)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNoEmptySlotCalls(benchmark::State& state) {
  FrameOfCalls(state, false);
}
BENCHMARK(BM_FrameWithNoEmptySlotCalls)->Unit(benchmark::kMicrosecond);
QF_BENCH_RATIO("frame of 1,200 virtual calls, 402 through empty slots / none",
               "BM_FrameWithEmptySlotCalls", "BM_FrameWithNoEmptySlotCalls");

}  // namespace
