// The hot paths of translated code against their physical floors, in one run:
// - a guest word load+store against a native scalar loop that byte-swaps each load and store (what
//   any big-endian guest must do on this host), the plain native loop beside it;
// - a walk through guest words against a native walk;
// - a call through the indirect-call table against a native call through a function-pointer table
//   of the code's size, the slow path against it too, a direct call beside them;
// - calls of class-table words outside the code (a host routine's guest address, an image word past
//   the code) against the table call;
// - the typed call of a routine declared once whose owner is not built (its forwarder) against the
//   table call;
// - calls that nothing answers (address 0, an address of the code range that starts no routine)
//   against the table call;
// - the guest heap's small blocks on the per-thread path against the shared, locked one.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratios.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "rex/runtime.h"

namespace {

constexpr uint32_t kWords = 4096;

// Translated code makes single scattered accesses, not array sweeps, so both sides of the
// load/store comparison are kept scalar: the floor is a native scalar load and store.
// (GCC takes it for a whole function, clang for one loop.)
#if defined(__clang__)
#define QF_SCALAR
#define QF_SCALAR_LOOP _Pragma("clang loop vectorize(disable) interleave(disable)")
#else
#define QF_SCALAR __attribute__((optimize("no-tree-vectorize")))
#define QF_SCALAR_LOOP
#endif

QF_SCALAR void BM_NativeLoadStore(benchmark::State& state) {
  std::vector<uint32_t> data(kWords, 1);
  for (auto _ : state) {
    QF_SCALAR_LOOP
    for (uint32_t i = 0; i < kWords; ++i) data[i] = data[i] + 1;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_NativeLoadStore);

// The floor: the same loop with each word byte-swapped on load and on store.
QF_SCALAR void BM_NativeSwappedLoadStore(benchmark::State& state) {
  std::vector<uint32_t> data(kWords, 1);
  for (auto _ : state) {
    for (uint32_t i = 0; i < kWords; ++i) {
      data[i] = __builtin_bswap32(__builtin_bswap32(data[i]) + 1);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_NativeSwappedLoadStore);

QF_SCALAR void BM_GuestLoadStore(benchmark::State& state) {
  rex::Runtime rt;
  uint8_t* base = rt.base();
  uint32_t a = rt.heap().Alloc(kWords * 4);
  for (auto _ : state) {
    QF_SCALAR_LOOP
    for (uint32_t i = 0; i < kWords; ++i) {
      uint32_t at = a + 4 * i;
      rex::StoreU32(base, at, rex::LoadU32(base, at) + 1);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_GuestLoadStore);
QF_BENCH_RATIO("guest 32-bit load+store sweep / native byte-swapping loop", "BM_GuestLoadStore",
               "BM_NativeSwappedLoadStore");
QF_BENCH_RATIO("guest 32-bit load+store sweep / plain native loop", "BM_GuestLoadStore",
               "BM_NativeLoadStore");

__attribute__((noinline)) void Target(rex::PPCContext& ctx, uint8_t*) {
  ctx.r3.u64 += 1;
}

void BM_DirectCall(benchmark::State& state) {
  rex::Runtime rt;
  rex::PPCContext ctx{};
  uint8_t* base = rt.base();
  for (auto _ : state) {
    Target(ctx, base);
    benchmark::DoNotOptimize(ctx.r3.u64);
  }
}
BENCHMARK(BM_DirectCall);

// The floor of a table call: a native call through a table of host function pointers as large as
// the code's part of the indirect-call table, at the slot the guest call uses.
void BM_NativePointerTableCall(benchmark::State& state) {
  rex::Runtime rt;
  rex::PPCContext ctx{};
  uint8_t* base = rt.base();
  std::vector<rex::GuestFunction> table(rex::kCodeSize / 4);
  uint32_t slot = (0x82500000 - rex::kCodeBase) / 4;
  table[slot] = &Target;
  benchmark::DoNotOptimize(slot);
  for (auto _ : state) {
    table[slot](ctx, base);
    benchmark::DoNotOptimize(ctx.r3.u64);
  }
}
BENCHMARK(BM_NativePointerTableCall);

// Indirect calls of `target` on `rt`, after a first one (which logs a target nothing answers).
void IndirectCalls(benchmark::State& state, rex::Runtime& rt, uint32_t target) {
  rex::PPCContext ctx{};
  benchmark::DoNotOptimize(target);
  uint8_t* base = rt.base();
  rex::CallIndirect(ctx, base, target);
  for (auto _ : state) {
    rex::CallIndirect(ctx, base, target);
    benchmark::DoNotOptimize(ctx.r3.u64);
  }
}

void BM_TableCall(benchmark::State& state) {
  rex::Runtime rt;
  rt.RegisterFunction(0x82500000, &Target);
  IndirectCalls(state, rt, 0x82500000);
}
BENCHMARK(BM_TableCall);

// A routine declared once whose owner is not built: its typed call takes the table path.
QF_FORWARDER(0x82500000, void, ForwardedTarget);

void BM_ForwarderCall(benchmark::State& state) {
  rex::Runtime rt;
  rex::PPCContext ctx{};
  rt.RegisterFunction(ForwardedTargetAddress, &Target);
  rex::Guest g{ctx, rt.base()};
  for (auto _ : state) {
    ForwardedTarget(g);
    benchmark::DoNotOptimize(ctx.r3.u64);
  }
}
BENCHMARK(BM_ForwarderCall);
QF_BENCH_RATIO("typed call of a declared routine (forwarder) / table call", "BM_ForwarderCall",
               "BM_TableCall");

// A guest heap address (where tests place stand-ins), which the table does not cover: always the
// slow path.
void BM_SlowPathCall(benchmark::State& state) {
  rex::Runtime rt;
  const uint32_t target = rex::kGuestHeapEnd - 0x1000;
  rt.RegisterFunction(target, &Target);
  IndirectCalls(state, rt, target);
}
BENCHMARK(BM_SlowPathCall);

// Calls of class-table words that are not code addresses, which the table answers as it does code
// addresses: the guest address of a host routine (run-time class tables hold them), and an image
// word past the code (the play image's class tables hold such words).
void BM_HostRoutineAddressCall(benchmark::State& state) {
  rex::Runtime rt;
  IndirectCalls(state, rt, rex::HostRoutineAddress(&Target));
}
BENCHMARK(BM_HostRoutineAddressCall);
void BM_ImageWordCall(benchmark::State& state) {
  rex::Runtime rt;
  rt.RegisterFunction(0x82A00000, &Target);
  IndirectCalls(state, rt, 0x82A00000);
}
BENCHMARK(BM_ImageWordCall);
QF_BENCH_RATIO("call of a host routine's guest address / table call", "BM_HostRoutineAddressCall",
               "BM_TableCall");
QF_BENCH_RATIO("call of an image word past the code / table call", "BM_ImageWordCall",
               "BM_TableCall");

// Calls that nothing answers, after the first (which is logged): through a table's empty slot
// (address 0), and to an address of the code range that starts no routine.
void BM_NullCall(benchmark::State& state) {
  rex::Runtime rt;
  IndirectCalls(state, rt, 0);
}
BENCHMARK(BM_NullCall);
void BM_UnbuiltCall(benchmark::State& state) {
  rex::Runtime rt;
  IndirectCalls(state, rt, 0x82500000);
}
BENCHMARK(BM_UnbuiltCall);
QF_BENCH_RATIO("call to address 0 (nothing answers) / table call", "BM_NullCall", "BM_TableCall");
QF_BENCH_RATIO("call to a code address nothing answers / table call", "BM_UnbuiltCall",
               "BM_TableCall");

QF_BENCH_RATIO("call through the indirect-call table / native pointer-table call", "BM_TableCall",
               "BM_NativePointerTableCall");
QF_BENCH_RATIO("call through the indirect-call table / direct call", "BM_TableCall",
               "BM_DirectCall");
QF_BENCH_RATIO("call to an address outside the table / native pointer-table call",
               "BM_SlowPathCall", "BM_NativePointerTableCall");

}  // namespace

namespace {

// A walk through linked records, the access pattern of translated code (fields of objects reached
// through pointers): each load depends on the one before.
std::vector<uint32_t> ChainOrder() {
  std::vector<uint32_t> order(kWords);
  for (uint32_t i = 0; i < kWords; ++i) order[i] = (i * 2654435761u) % kWords;
  return order;
}

void BM_NativePointerWalk(benchmark::State& state) {
  std::vector<uint32_t> next(kWords);
  auto order = ChainOrder();
  for (uint32_t i = 0; i < kWords; ++i) next[order[i]] = order[(i + 1) % kWords];
  uint32_t at = order[0];
  for (auto _ : state) {
    for (uint32_t i = 0; i < kWords; ++i) at = next[at];
    benchmark::DoNotOptimize(at);
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_NativePointerWalk);

void BM_GuestPointerWalk(benchmark::State& state) {
  rex::Runtime rt;
  uint8_t* base = rt.base();
  uint32_t a = rt.heap().Alloc(kWords * 4);
  auto order = ChainOrder();
  for (uint32_t i = 0; i < kWords; ++i) {
    rex::StoreU32(base, a + 4 * order[i], a + 4 * order[(i + 1) % kWords]);
  }
  uint32_t at = a + 4 * order[0];
  for (auto _ : state) {
    for (uint32_t i = 0; i < kWords; ++i) at = rex::LoadU32(base, at);
    benchmark::DoNotOptimize(at);
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_GuestPointerWalk);
QF_BENCH_RATIO("dependent walk through guest words / native", "BM_GuestPointerWalk",
               "BM_NativePointerWalk");

}  // namespace

namespace {

// The frame loop's pattern of small blocks: 10,000 list nodes allocated one by one, then given back
// in one batch, as a draw layer is filled and emptied.
void HeapNodes(benchmark::State& state, rex::GuestHeap::SmallBlocks small) {
  rex::GuestHeap heap(rex::kGuestHeapBegin, rex::kGuestHeapEnd, small);
  std::vector<uint32_t> nodes(10000);
  for (auto _ : state) {
    for (uint32_t& n : nodes) n = heap.Alloc(12);
    heap.FreeMany(nodes.data(), nodes.size());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(nodes.size()));
}
void BM_GuestHeapNodes10000(benchmark::State& state) {
  HeapNodes(state, rex::GuestHeap::SmallBlocks::kPerThread);
}
BENCHMARK(BM_GuestHeapNodes10000)->Unit(benchmark::kMicrosecond);
void BM_GuestHeapNodes10000Locked(benchmark::State& state) {
  HeapNodes(state, rex::GuestHeap::SmallBlocks::kShared);
}
BENCHMARK(BM_GuestHeapNodes10000Locked)->Unit(benchmark::kMicrosecond);
QF_BENCH_RATIO("guest heap, 10,000 list nodes: per-thread pool / shared locked pool",
               "BM_GuestHeapNodes10000", "BM_GuestHeapNodes10000Locked");

}  // namespace
