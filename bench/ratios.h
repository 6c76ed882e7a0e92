// The figures the benchmark program prints after its runs: each hot path as a ratio to its
// physical floor, measured in the same run (medians when the runs are repeated), or as a share of
// a time budget. Benchmarks are named by function and arguments ("BM_Frame/1").
#pragma once

namespace qf::bench {

// Prints `label`: time of `run` / time of `floor`.
void AddRatio(const char* label, const char* run, const char* floor);
// Prints `label`: time of `run` as a percentage of `budget_ns`.
void AddShare(const char* label, const char* run, double budget_ns);
// Prints `label`: the counter `counter` of `run`, a time in microseconds, as a percentage of
// `budget_ns` (a part of a run that the run measures itself, one area of a frame).
void AddCounterShare(const char* label, const char* run, const char* counter, double budget_ns);

struct RatioRegistration {
  RatioRegistration(const char* label, const char* run, const char* floor) {
    AddRatio(label, run, floor);
  }
  RatioRegistration(const char* label, const char* run, double budget_ns) {
    AddShare(label, run, budget_ns);
  }
};

}  // namespace qf::bench

#define QF_BENCH_CONCAT_INNER(a, b) a##b
#define QF_BENCH_CONCAT(a, b) QF_BENCH_CONCAT_INNER(a, b)
// QF_BENCH_RATIO("label", "BM_Run", "BM_Floor") or QF_BENCH_RATIO("label", "BM_Run", budget_ns)
#define QF_BENCH_RATIO(label, run, floor)                                                 \
  static const ::qf::bench::RatioRegistration QF_BENCH_CONCAT(qf_bench_ratio_, __LINE__)( \
      label, run, floor)
