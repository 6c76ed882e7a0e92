// The LZ unpacker against its physical floor, in one run: unpacking a 16 MiB stream into guest
// memory against memcpy of the unpacked size; and the unpack workers' throughput on many buffers
// with all three workers against one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/files/files_functions.h"
#include "core/files/lz_stream.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/unpack_workers.h"
#include "platform/guest_string.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xobject.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/sync.h"
#include "rex/runtime.h"
#include "tests/core/support/lz_encoder.h"

namespace {

constexpr size_t kStreamBytes = 16u << 20;

// Game-like data: stretches of noise, runs, and repeats of recent bytes at near and far
// distances, so that every code kind occurs.
std::vector<uint8_t> GameLikeData(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> d;
  d.reserve(size);
  while (d.size() < size) {
    uint32_t r = rng(), n = 4 + r % 60;
    switch ((r >> 8) % 4) {
      case 0:  // noise
        for (uint32_t i = 0; i < n; ++i) d.push_back(uint8_t(rng()));
        break;
      case 1:  // a run
        d.insert(d.end(), n, uint8_t(r >> 16));
        break;
      default: {  // a repeat
        size_t reach = std::min<size_t>(d.size(), 1024);
        size_t dist = reach ? 1 + (r >> 12) % reach : 0;
        for (uint32_t i = 0; i < n; ++i) d.push_back(dist ? d[d.size() - dist] : 0);
      }
    }
  }
  d.resize(size);
  return d;
}

// A stream of about 16 MiB and its unpacked bytes, made once.
struct Stream {
  std::vector<uint8_t> data, blob;
  static const Stream& Get() {
    static Stream s = [] {
      Stream st;
      size_t size = kStreamBytes;
      for (;;) {
        st.data = GameLikeData(size, 7);
        st.blob = qf::test::LzEncoder::Blob(st.data);
        if (st.blob.size() >= kStreamBytes) return st;
        size = size * kStreamBytes / st.blob.size() + 4096;
      }
    }();
    return s;
  }
};

struct Guest : qf::bench::BenchContext {
  Guest() {
    for (const auto& r : qf::kFilesFunctions) rt.RegisterFunction(uint32_t(r.guest), r.host);
  }
  rex::Guest g() { return {ctx, rt.base()}; }
  uint32_t Put(const std::vector<uint8_t>& bytes) {
    uint32_t a = rt.heap().Alloc(uint32_t(bytes.size()));
    std::memcpy(g().host(a), bytes.data(), bytes.size());
    return a;
  }
};

void BM_MemcpyUnpackedSize(benchmark::State& state) {
  const Stream& s = Stream::Get();
  Guest guest;
  uint32_t size = uint32_t(s.data.size());
  uint32_t src = guest.Put(s.data), dst = guest.rt.heap().Alloc(size);
  for (auto _ : state) {
    std::memcpy(guest.g().host(dst), guest.g().host(src), size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
  state.counters["packed_MiB"] = double(s.blob.size()) / (1 << 20);
  state.counters["unpacked_MiB"] = double(size) / (1 << 20);
}
BENCHMARK(BM_MemcpyUnpackedSize)->Unit(benchmark::kMillisecond);

void BM_LzUnpack16MiBStream(benchmark::State& state) {
  const Stream& s = Stream::Get();
  Guest guest;
  uint32_t blob = guest.Put(s.blob);
  uint32_t capacity = uint32_t(qf::lz::OutputSize(uint32_t(s.data.size())));
  uint32_t dst = guest.rt.heap().Alloc(capacity);
  for (auto _ : state) {
    bool ok = qf::LzUnpackInto(guest.g(), blob + 8, uint32_t(s.blob.size() - 8), dst, capacity);
    if (!ok) state.SkipWithError("stream refused");
    benchmark::ClobberMemory();
  }
  if (std::memcmp(guest.g().host(dst), s.data.data(), s.data.size()) != 0) {
    state.SkipWithError("wrong output");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.data.size()));
}
BENCHMARK(BM_LzUnpack16MiBStream)->Unit(benchmark::kMillisecond);

// 48 files of 1 MiB unpacked through the cache: all on worker 0 (argument 1) or spread over the
// three workers (argument 3); each iteration loads them, waits until all are unpacked, then pauses
// the workers and frees the cache.
void BM_UnpackWorkers(benchmark::State& state) {
  constexpr int kFiles = 48;
  constexpr size_t kFileBytes = 1u << 20;
  Guest guest;
  rex::Guest g = guest.g();
  qf::InitNamedBufferNames(g);
  qf::StartUnpackWorkers(g);
  std::vector<uint32_t> blobs, names;
  for (int i = 0; i < kFiles; ++i) {
    blobs.push_back(guest.Put(qf::test::LzEncoder::Blob(GameLikeData(kFileBytes, 100 + i))));
    names.push_back(guest.rt.heap().Alloc(16));
    qf::WriteGuestString(g.base, names.back(), "f" + std::to_string(i));
  }
  int32_t worker = state.range(0) == 1 ? 0 : -1;
  for (auto _ : state) {
    for (int i = 0; i < kFiles; ++i) qf::NamedBufferCacheLoad(g, blobs[i], worker, names[i]);
    while (!qf::NamedBufferCacheAllLoaded(g)) std::this_thread::yield();
    state.PauseTiming();
    qf::NamedBufferCacheSetBusy(g);
    while (!qf::UnpackWorkersIdle(g)) std::this_thread::yield();
    qf::NamedBufferCacheFreeAll(g);
    qf::NamedBufferCacheClearBusy(g);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFiles * int64_t(kFileBytes));
  for (uint32_t j = 0; j < qf::kUnpackWorkerCount; ++j) {
    uint32_t job = qf::UnpackJobAt(j);
    rex::ppc::StoreReleaseU8(g.base, rex::AddrOf(job, &qf::UnpackJob::running), 0);
    qf::xapi::WaitForSingleObject(g, g.ref<qf::UnpackJob>(job).thread, 5000);
  }
  qf::xapi::ResetObjects();
}
BENCHMARK(BM_UnpackWorkers)->Arg(1)->Arg(3)->UseRealTime()->Unit(benchmark::kMillisecond);

QF_BENCH_RATIO("LZ unpack, 16 MiB stream / memcpy of the unpacked size", "BM_LzUnpack16MiBStream",
               "BM_MemcpyUnpackedSize");
QF_BENCH_RATIO("unpack workers, 48 MiB on three workers / on one", "BM_UnpackWorkers/3",
               "BM_UnpackWorkers/1");

}  // namespace
