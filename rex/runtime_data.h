// Guest data the runtime lays out for the game where no word of the image holds it: the class
// tables laid out at run time, the guest addresses of host routines those tables hold, and the
// declared data blocks. It lives in guest memory of its own, between the heap and the GPU register
// window, so laying it out never moves a heap block; a new runtime (new guest memory) starts it
// afresh, so nothing of an earlier one is ever handed out.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "rex/log_once.h"
#include "rex/ppc/context.h"
#include "rex/ppc/image.h"

namespace rex {

struct ClassTable;
struct DataBlock;

// Thread-safe: guest threads may construct objects while another lays out a data block.
class RuntimeData {
 public:
  // `bytes` of guest memory aligned to `alignment` (a power of two), or 0 when none is left.
  // Never given back: the data lives as long as the runtime.
  uint32_t Allocate(uint32_t bytes, uint32_t alignment);

  // The address a run-time table was laid out at, or 0.
  uint32_t Table(const ClassTable* table) const;
  void SetTable(const ClassTable* table, uint32_t address);

  // The guest address of a host routine (made by HostRoutineAddress), or 0.
  uint32_t RoutineAddress(GuestFunction fn) const;
  void SetRoutineAddress(GuestFunction fn, uint32_t address);

  // The block of a declared data block, or 0 before it is laid out.
  uint32_t Block(const DataBlock* block) const;
  void SetBlock(const DataBlock* block, uint32_t address);
  // Held while a block or a routine address is laid out, so that two threads lay it out once (a
  // block's fill may ask for routine addresses).
  std::recursive_mutex& layout_mutex() { return layout_mutex_; }
  // True the first time a problem with `key` is reported on this runtime.
  bool FirstReport(uint64_t key) { return reported_.First(key); }

 private:
  mutable std::mutex mutex_;
  std::recursive_mutex layout_mutex_;
  uint32_t next_ = kRuntimeDataBegin;
  std::unordered_map<const ClassTable*, uint32_t> tables_;
  std::unordered_map<GuestFunction, uint32_t> routines_;
  std::unordered_map<const DataBlock*, uint32_t> blocks_;
  OnceKeys<uint64_t> reported_;
};

}  // namespace rex
