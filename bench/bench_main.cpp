// The benchmark program's entry.
#include "bench/bench_program.h"

int main(int argc, char** argv) {
  return qf::bench::RunBenchmarkProgram(argc, argv);
}
