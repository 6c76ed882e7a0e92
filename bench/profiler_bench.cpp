// The sampling profiler's cost to the program it samples: the same CPU-bound work with the
// profiler off and on, in alternating phases of one run, so that drift in the machine's speed
// (other jobs, frequency changes) touches both settings alike. The work calls a few levels deep
// so that every sample walks a stack of realistic depth.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "src/diagnostics/sampling_profiler.h"

namespace {

__attribute__((noinline)) uint64_t Leaf(uint64_t x) {
  for (int i = 0; i < 64; ++i) x = x * 6364136223846793005ull + 1442695040888963407ull;
  return x;
}

__attribute__((noinline)) uint64_t Nest(int depth, uint64_t x) {
  if (depth == 0) return Leaf(x);
  uint64_t r = Nest(depth - 1, x ^ static_cast<uint64_t>(depth));
  benchmark::DoNotOptimize(r);
  return r + 1;
}

double ThreadCpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Rates {
  double wall;  // items per second of elapsed time
  double cpu;   // items per second of the thread's own CPU time (blind to other processes)
};

Rates Phase(uint64_t& x, int items) {
  auto start = std::chrono::steady_clock::now();
  double cpu_start = ThreadCpuSeconds();
  for (int i = 0; i < items; ++i) x = Nest(10, x);
  benchmark::DoNotOptimize(x);
  double cpu = ThreadCpuSeconds() - cpu_start;
  return {items / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          items / cpu};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_ProfilerCost(benchmark::State& state) {
  constexpr int kPhases = 30;
  constexpr int kItems = 200'000;  // about 25 ms of work
  qf::SamplingProfilerOptions options;
  options.output_path = "/dev/null";
  std::vector<double> off, on, off_cpu, on_cpu;
  uint64_t x = 1;
  for (auto _ : state) {
    for (int p = 0; p < kPhases; ++p) {
      Rates r = Phase(x, kItems);
      off.push_back(r.wall);
      off_cpu.push_back(r.cpu);
      qf::SamplingProfiler profiler(options);
      profiler.Start();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // its first look at the threads
      r = Phase(x, kItems);
      on.push_back(r.wall);
      on_cpu.push_back(r.cpu);
    }
  }
  double off_rate = Median(off), on_rate = Median(on);
  state.counters["off_items_per_s"] = off_rate;
  state.counters["on_items_per_s"] = on_rate;
  state.counters["slowdown_pct"] = (1.0 - on_rate / off_rate) * 100.0;
  state.counters["cpu_slowdown_pct"] = (1.0 - Median(on_cpu) / Median(off_cpu)) * 100.0;
}
BENCHMARK(BM_ProfilerCost)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
