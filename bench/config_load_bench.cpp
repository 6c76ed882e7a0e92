// Start-up cost of the configuration file: a file of 1,000,000 lines that are not settings (each
// is named until a bound, then counted), and one of 4,194,288 lines "k=1" (16 MiB less 64 bytes,
// all one setting no flag has), read as the program reads it at start-up (the settings, then the
// log levels). Also the cost of one C++ exception in a program linked as the real one
// (libunwind, which carries an unwinder of its own, is linked for the crash report).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "rex/cvar.h"
#include "rex/logging.h"

namespace {

std::filesystem::path MillionBadLines() {
  static const std::filesystem::path path = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() /
                              ("qf_config_bench_" + std::to_string(::getpid()) + ".toml");
    std::ofstream out(p, std::ios::binary);
    for (int i = 0; i < 1'000'000; ++i) out << "x" << i << " ]\n";
    return p;
  }();
  return path;
}

void BM_StartUpConfigOfAMillionBadLines(benchmark::State& state) {
  const std::filesystem::path path = MillionBadLines();
  rex::CoreLog().set_level(spdlog::level::off);
  for (auto _ : state) {
    rex::cvar::LoadConfig(path);
    benchmark::DoNotOptimize(rex::ParseCategoryLevelsFromConfig(path));
  }
  rex::CoreLog().set_level(spdlog::level::info);
  std::filesystem::remove(path);
}
BENCHMARK(BM_StartUpConfigOfAMillionBadLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartUpConfigOfFourMillionUnknownSettings(benchmark::State& state) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("qf_config_flood_" + std::to_string(::getpid()) + ".toml");
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 4'194'288; ++i) out << "k=1\n";
  }
  rex::CoreLog().set_level(spdlog::level::off);
  for (auto _ : state) {
    rex::cvar::LoadConfig(path);
    benchmark::DoNotOptimize(rex::ParseCategoryLevelsFromConfig(path));
  }
  rex::CoreLog().set_level(spdlog::level::info);
  rex::cvar::ResetForTesting();
  std::filesystem::remove(path);
}
BENCHMARK(BM_StartUpConfigOfFourMillionUnknownSettings)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

__attribute__((noinline)) void Throw() {
  throw std::runtime_error("x");
}

void BM_ThrowAndCatchOneException(benchmark::State& state) {
  int caught = 0;
  for (auto _ : state) {
    try {
      Throw();
    } catch (const std::exception&) {
      ++caught;
    }
  }
  benchmark::DoNotOptimize(caught);
}
BENCHMARK(BM_ThrowAndCatchOneException)->Unit(benchmark::kMicrosecond);

}  // namespace
