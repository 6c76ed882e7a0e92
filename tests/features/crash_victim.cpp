// A small program for the crash-report tests: installs the crash handler, then dies in the way
// its argument names. It lives only in the test tree; the game has no switch that crashes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "src/crash_report.h"

namespace victim {

volatile int g_sink = 0;

// The loads and stores are written in assembly: a sanitizer build would stop a C++ null load
// itself before the processor faults.
__attribute__((noinline)) void ReadNull() {
  int v;
  asm volatile("movl (%1), %0" : "=r"(v) : "r"(uintptr_t{0}) : "memory");
  g_sink = v;
}

__attribute__((noinline)) void WriteReadOnly() {
  void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  asm volatile("movl $1, (%0)" : : "r"(page) : "memory");
}

__attribute__((noinline)) void JumpOutsideEveryModule() {
  auto fn = reinterpret_cast<void (*)()>(uintptr_t{0x1000});
  fn();
}

__attribute__((noinline)) int Recurse(int depth) {
  if (depth == 0) {
    ReadNull();
    return 0;
  }
  int r = Recurse(depth - 1);
  g_sink = g_sink + r;  // keeps the call from becoming a jump
  return r + 1;
}

}  // namespace victim

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  qf::InstallCrashHandler();
  if (!std::strcmp(mode, "wait")) {
    std::puts("ready");
    std::fflush(stdout);
    for (;;) ::pause();
  } else if (!std::strcmp(mode, "read-null")) {
    victim::ReadNull();
  } else if (!std::strcmp(mode, "write-read-only")) {
    victim::WriteReadOnly();
  } else if (!std::strcmp(mode, "jump-outside")) {
    victim::JumpOutsideEveryModule();
  } else if (!std::strcmp(mode, "deep")) {
    victim::Recurse(100);
  } else if (!std::strcmp(mode, "two-threads")) {
    std::thread a([] { victim::ReadNull(); });
    std::thread b([] { victim::WriteReadOnly(); });
    a.join();
    b.join();
  } else if (!std::strcmp(mode, "terminate")) {
    throw std::runtime_error("nobody catches this");
  }
  return 0;
}
