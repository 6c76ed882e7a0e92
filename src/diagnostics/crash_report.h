// The crash report: crash.txt next to the program when the process dies of a fatal signal
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE) or through std::terminate.
#pragma once

#include <csignal>
#include <cstddef>

namespace qf {

// The first line of a crash report written by the fatal-signal handler.
inline constexpr char kCrashReportStart[] = "Quillfang crashed\n";
// The last line of a crash report, after a blank line: a report without it was cut short (its
// handler was ended before it finished). The report of the terminate handler is its one line.
inline constexpr char kCrashReportEnd[] = "(end of the report)\n";
inline constexpr char kTerminationReport[] =
    "Quillfang terminated (std::terminate: uncaught C++ exception or abort)\n";

// Installs the fatal-signal handlers (on an alternate stack for the calling thread) and the
// terminate handler, and takes the tables they need (report path, loaded modules and their
// symbols) now, so that the handlers themselves only make async-signal-safe calls. Called once,
// at start-up, when qf_crash_handler is on; the handlers stay for the life of the process.
void InstallCrashHandler();

// The fatal-signal handler. Only the first crash writes the report: it arms a time limit, writes
// crash.txt without taking a lock or allocating (the fault may have come inside the allocator),
// flushes the log, then writes one line made at installation, "Quillfang crashed. The crash report
// is in <path>", to standard error and at the end of the log file; the signal's default action
// then ends the process (with a core dump where the system keeps them), or the time limit does
// should the flush hang.
void CrashExceptionFilter(int signal, siginfo_t* info, void* ucontext);

// The std::terminate handler: writes the one-line report, the line that says where it is, and
// aborts.
[[noreturn]] void CrashTerminateHandler();

// Writes a readable form of a C++ symbol name into `out` without allocating: namespaces, classes,
// constructors and destructors of plain names; anything it does not read is copied unchanged.
void ReadableSymbolName(const char* mangled, char* out, size_t out_size);

}  // namespace qf
