// The program's loaded modules (the executable and its shared libraries) as a fixed table, taken
// once so that signal handlers and the profiler can map an address to "module+offset" without
// allocating or locking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qf {

struct NativeModule {
  char name[260];  // base file name
  uint64_t base;   // lowest loaded address
  uint64_t end;    // one past the highest loaded address
};

inline constexpr size_t kMaxNativeModules = 512;

// Fills `out` with up to `max` modules in the order the dynamic loader lists them (the executable
// first). Not async-signal-safe: call it before any handler needs the table.
size_t CollectNativeModules(NativeModule* out, size_t max);

// The index of the first module whose range holds `address`, or -1. Async-signal-safe.
int FindNativeModule(const NativeModule* modules, size_t count, uint64_t address);

// The function symbols of the loaded modules, read from their files once (the executable's full
// symbol table where it has one, else the dynamic one), so that a signal handler can name the
// function around an address without allocating, locking or reading a file.
class NativeSymbols {
 public:
  // Reads every module's symbols, replacing what was read before. Not async-signal-safe.
  void Load();
  // The function that holds `address` and the offset into it; false when no symbol holds it.
  // Async-signal-safe once Load has returned.
  bool Find(uint64_t address, const char** name, uint64_t* offset) const;
  size_t size() const { return symbols_.size(); }

  struct Symbol {
    uint64_t start;
    uint64_t size;
    uint32_t name;  // offset into the names
  };

 private:
  std::vector<Symbol> symbols_;  // by start address
  std::string names_;            // zero-ended names
};

// The folder of the running program with a trailing "/", from /proc/self/exe. False, with `out`
// empty, when it cannot be named: the link cannot be read (a path longer than the system names),
// or the name does not fit `out_size` with its terminator. Never a relative name: a caller with
// nothing here writes nothing, rather than into whatever folder the program was started from.
bool ProgramFolder(char* out, size_t out_size);

}  // namespace qf
