// A small program for the crash-report tests: installs the crash handler, then dies in the way
// its argument names. It lives only in the test tree; the game has no switch that crashes.
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

#include "rex/logging.h"
#include "src/diagnostics/crash_report.h"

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

// (clang's function-type check would read the target's first bytes before the call, and fault
// reading instead of executing.)
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
__attribute__((noinline)) void
JumpOutsideEveryModule() {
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

// The fault inside the allocator: the program's own malloc wraps the C library's under one lock,
// so that a fault raised while holding it leaves the allocator locked, as a fault inside malloc
// does. Anything the crash handler allocated would then wait forever. (A sanitizer build brings
// its own allocator and cannot take this one: GCC says so with its macros, clang with
// __has_feature.)
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VICTIM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VICTIM_SANITIZED 1
#endif
#endif
#ifndef VICTIM_SANITIZED
#define VICTIM_OWN_ALLOCATOR 1
pthread_mutex_t g_allocator_lock = PTHREAD_MUTEX_INITIALIZER;

struct AllocatorLock {
  AllocatorLock() { pthread_mutex_lock(&g_allocator_lock); }
  ~AllocatorLock() { pthread_mutex_unlock(&g_allocator_lock); }
};

__attribute__((noinline)) void FaultInsideTheAllocator() {
  AllocatorLock held;
  ReadNull();
}

// A log sink whose flush allocates: the log flush after the report then hangs too.
class AllocatingSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg&) override {}
  void flush_() override { std::free(std::malloc(64)); }
};
#endif

}  // namespace victim

#ifdef VICTIM_OWN_ALLOCATOR
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
  victim::AllocatorLock held;
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  victim::AllocatorLock held;
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  victim::AllocatorLock held;
  return __libc_realloc(p, n);
}
void free(void* p) {
  victim::AllocatorLock held;
  __libc_free(p);
}
}
#endif

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (!std::strcmp(mode, "logged")) {
    // A log file next to the program, as the program has: logs/crash_victim.log.
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = '\0';
    rex::LogConfig config;
    config.app_name = "crash_victim";
    config.log_folder = std::filesystem::path(self).parent_path() / "logs";
    rex::InitLogging(config);
    rex::CoreLog().info("victim running");
  }
  qf::InstallCrashHandler();
  if (!std::strcmp(mode, "wait") || !std::strcmp(mode, "logged")) {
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
  } else if (!std::strcmp(mode, "in-allocator")) {
#ifdef VICTIM_OWN_ALLOCATOR
    rex::InitLoggingEarly();
    rex::AddSink(std::make_shared<victim::AllocatingSink>());
    std::puts("faulting");
    std::fflush(stdout);
    victim::FaultInsideTheAllocator();
#else
    return 77;  // not available in this build
#endif
  } else if (!std::strcmp(mode, "terminate")) {
    throw std::runtime_error("nobody catches this");
  }
  return 0;
}
