// The benchmark program's run, apart from its entry so that a test runs it on benchmarks of its
// own: every registered benchmark the arguments select, then the figures against their floors.
#pragma once

namespace qf::bench {

// Runs the benchmarks as the program does with `argc` and `argv` (Google Benchmark's flags; the
// log goes to logs/ beside argv[0]). Answers the program's status: 1 when an argument is not
// understood or a run stopped with an error (listed on stderr), else 0.
int RunBenchmarkProgram(int argc, char** argv);

}  // namespace qf::bench
