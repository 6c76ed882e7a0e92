// The benchmark program's run: Google Benchmark's runs and console table as usual, then every
// figure as a ratio to its floor from the same run. With --benchmark_repetitions=N the figures use
// medians. Machine-readable results: --benchmark_out=<file> --benchmark_out_format=json. What the
// code under test logs goes to logs/qf_bench.log next to the program, not between the table's rows.
// A run that stops with an error (its set-up's check of what it is to time) makes the program end
// with status 1 after the table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/ratios.h"
#include "rex/live_guest_threads.h"
#include "rex/logging.h"
#include "rex/runtime.h"

namespace qf::bench {
namespace {

struct Figure {
  std::string label, run, floor;
  double budget_ns = 0;  // a share of a budget when floor is empty
  std::string counter;   // the share of a counter of the run (microseconds) when not empty
};

std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}

// Every benchmark stops and joins the guest threads it started and drops its runtime before the
// next one runs: a thread left behind would go on running on a runtime being torn down (it would
// spin in its waits while another benchmark joins the threads it knows of), and a runtime left
// alive would see the next one's end take away the current runtime. Reported after the runs of
// the benchmark that broke it, and the program ends there with status 1 (CI runs the whole
// program), rather than hanging or crashing in a neighbour. A context whose stack is not given
// back is left behind too: its runtime takes the stack for a running thread's and keeps the whole
// guest memory mapped, once per run, until the program runs out of memory.
void CheckNothingLeftRunning(const std::string& benchmark) {
  std::vector<std::string> left;
  if (uint32_t threads = rex::LiveGuestThreads()) {
    left.push_back(std::to_string(threads) + " guest threads running");
  }
  if (uint32_t stacks = rex::HeldContextStacks()) {
    left.push_back(std::to_string(stacks) + " contexts' stacks not given back (FreeContextStack)");
  }
  if (rex::Runtime::current() != nullptr) left.push_back("its runtime alive");
  if (left.empty()) return;
  std::string what = left[0];
  for (size_t i = 1; i < left.size(); ++i)
    what += (i + 1 == left.size() ? " and " : ", ") + left[i];
  std::fflush(stdout);
  std::fprintf(stderr, "\nqf_bench: %s left behind %s; it must stop what it started\n",
               benchmark.c_str(), what.c_str());
  rex::FlushLogging();
  std::_Exit(1);
}

// The console table, plus each run's time per iteration kept by name: the median when there is
// one, else the last repetition. The time a benchmark takes itself where it does (manual time: the
// timed part of an iteration, never the process's CPU time, which counts what other threads do and
// the waits between the timed parts), real time for those that ask for it, CPU time otherwise.
class Reporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal; machine-readable results go to --benchmark_out.
  Reporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    if (!runs.empty()) CheckNothingLeftRunning(runs.front().benchmark_name());
    for (const Run& r : runs) {
      if (r.error_occurred) {
        failed_.push_back(r.benchmark_name() + ": " + r.error_message);
        continue;
      }
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      // A manual-time run reports its own time as its real time.
      const bool own_or_real =
          r.run_name.time_type == "manual_time" || r.run_name.time_type == "real_time";
      double t = own_or_real ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
      Measure& m = times_[name];
      if (median || !m.median) {
        m = {t * (1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit)), median, {}};
        for (const auto& [counter, value] : r.counters) m.counters[counter] = value.value;
      }
      repetitions_ = std::max<int64_t>(repetitions_, r.repetitions);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    bool any = false;
    for (const Figure& f : Figures()) {
      auto run = times_.find(f.run);
      if (run == times_.end()) continue;
      if (!any) {
        std::string basis = repetitions_ > 1
                                ? "medians of " + std::to_string(repetitions_) + " runs"
                                : std::string("one run each");
        std::printf("\nAgainst the floor (%s):\n", basis.c_str());
        any = true;
      }
      if (!f.counter.empty()) {
        auto counter = run->second.counters.find(f.counter);
        if (counter == run->second.counters.end()) continue;
        std::printf("  %-64s %6.2f%% of %.2f ms (%.1f us)\n", f.label.c_str(),
                    counter->second * 1e3 / f.budget_ns * 100.0, f.budget_ns / 1e6,
                    counter->second);
        continue;
      }
      if (f.floor.empty()) {
        std::printf("  %-64s %6.2f%% of %.2f ms (%.1f us)\n", f.label.c_str(),
                    run->second.ns / f.budget_ns * 100.0, f.budget_ns / 1e6, run->second.ns / 1e3);
        continue;
      }
      auto floor = times_.find(f.floor);
      if (floor == times_.end()) continue;
      std::printf("  %-64s %6.2fx  (%s over %s)\n", f.label.c_str(),
                  run->second.ns / floor->second.ns, Pretty(run->second.ns).c_str(),
                  Pretty(floor->second.ns).c_str());
    }
    std::fflush(stdout);
  }

  // The runs that stopped with an error (a benchmark whose set-up check failed): "name: why".
  const std::vector<std::string>& failed() const { return failed_; }

 private:
  static std::string Pretty(double ns) {
    char buf[32];
    if (ns >= 1e6) {
      std::snprintf(buf, sizeof buf, "%.2f ms", ns / 1e6);
    } else if (ns >= 1e3) {
      std::snprintf(buf, sizeof buf, "%.1f us", ns / 1e3);
    } else {
      std::snprintf(buf, sizeof buf, "%.2f ns", ns);
    }
    return buf;
  }

  struct Measure {
    double ns = 0;
    bool median = false;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Measure> times_;
  int64_t repetitions_ = 1;
  std::vector<std::string> failed_;
};

}  // namespace

void AddRatio(const char* label, const char* run, const char* floor) {
  Figures().push_back({label, run, floor});
}
void AddShare(const char* label, const char* run, double budget_ns) {
  Figures().push_back({label, run, "", budget_ns});
}
void AddCounterShare(const char* label, const char* run, const char* counter, double budget_ns) {
  Figures().push_back({label, run, "", budget_ns, counter});
}

int RunBenchmarkProgram(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rex::LogConfig log;
  log.app_name = "qf_bench";
  log.log_folder = std::filesystem::absolute(argv[0]).parent_path() / "logs";
  log.log_to_console = false;
  rex::InitLogging(log);  // without a file the lines are dropped rather than printed
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  rex::FlushLogging();
  if (auto file = rex::CurrentLogFile(); !file.empty()) {
    std::printf("\nThe program's log: %s\n", file.string().c_str());
  }
  // A run that stopped with an error measured nothing: the program fails (CI runs it whole).
  if (!reporter.failed().empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "\nqf_bench: %zu runs stopped with an error:\n", reporter.failed().size());
    for (const std::string& f : reporter.failed()) std::fprintf(stderr, "  %s\n", f.c_str());
    return 1;
  }
  return 0;
}

}  // namespace qf::bench
