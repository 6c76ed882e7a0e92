// The runtime stand-in: guest memory, the function and indirect-call tables, the guest heap and
// guest thread contexts. One Runtime is current at a time (the program's, or a test's).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "rex/guest_heap.h"
#include "rex/ppc/context.h"
#include "rex/ppc/image.h"

namespace rex {

// The reserved 4 GiB + 4 KiB mapping of the guest address space. Pages are committed by the host
// kernel on first touch.
class GuestMemory {
 public:
  GuestMemory();
  ~GuestMemory();
  GuestMemory(const GuestMemory&) = delete;
  GuestMemory& operator=(const GuestMemory&) = delete;
  uint8_t* base() const { return base_; }

 private:
  uint8_t* base_ = nullptr;
};

// Where the stand-in places guest data it owns. The heap sits below the GPU register window
// (0x7F000000) and clear of the image and its indirect-call table.
inline constexpr uint32_t kGuestHeapBegin = 0x40000000u;
inline constexpr uint32_t kGuestHeapEnd = 0x7E000000u;
inline constexpr uint32_t kDefaultGuestStackSize = 256 * 1024;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime in use (set by construction, cleared by destruction), or nullptr.
  static Runtime* current();

  uint8_t* base() const { return memory_.base(); }
  GuestHeap& heap() { return heap_; }
  const PPCImageInfo* image_info() const { return image_info_; }

  // Reads the image description and fills the indirect-call table from its function table.
  // Returns false (and logs why) when the description does not fit this program's layout.
  bool Setup(const PPCImageInfo& info);

  // Answers `guest` with `fn` from now on: writes the indirect-call slot when the address lies in
  // the code range, and keeps it for ResolveIndirectFunction otherwise.
  void RegisterFunction(uint32_t guest, GuestFunction fn);
  GuestFunction LookupFunction(uint32_t guest) const;

  // Gives a fresh context a guest stack, r13 and the initial floating-point control word.
  // Returns false when no stack could be allocated.
  bool InitContext(PPCContext& ctx, uint32_t stack_size = kDefaultGuestStackSize);
  void FreeContextStack(const PPCContext& ctx);

  // The slow path of an indirect call. Never returns something uncallable.
  GuestFunction ResolveIndirectFunction(uint32_t guest);

 private:
  GuestMemory memory_;
  GuestHeap heap_;
  const PPCImageInfo* image_info_ = nullptr;
  mutable std::mutex functions_mutex_;
  std::unordered_map<uint32_t, GuestFunction> extra_functions_;
  std::unordered_set<uint32_t> reported_missing_;
  std::unordered_map<uintptr_t, uint32_t> stacks_;  // context address -> stack block
};

namespace runtime {
// Resolves an indirect call that the table could not answer. An address that nothing answers
// gets a function that returns 0 in r3; the address is logged once.
GuestFunction ResolveIndirectFunction(uint32_t guest);
}  // namespace runtime

namespace chrono {
struct Clock {
  // The guest time base (mftb): 50 MHz ticks since the process started.
  static uint64_t QueryGuestTickCount();
  static constexpr uint64_t kGuestTickFrequency = 50'000'000;
};
}  // namespace chrono

}  // namespace rex
