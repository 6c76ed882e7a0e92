#include "rex/runtime.h"

#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <xmmintrin.h>

#include "rex/logging.h"
#include "rex/ppc/memory.h"

namespace rex {

GuestMemory::GuestMemory() {
  void* p = mmap(nullptr, kGuestMappingSize, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) throw std::runtime_error("cannot reserve the guest address space");
  base_ = static_cast<uint8_t*>(p);
}

GuestMemory::~GuestMemory() { munmap(base_, kGuestMappingSize); }

namespace {
std::atomic<Runtime*> g_current{nullptr};

// What an indirect call to an address that nothing answers runs: the call returns 0.
void MissingGuestFunction(PPCContext& ctx, uint8_t*) { ctx.r3.u64 = 0; }
}  // namespace

Runtime::Runtime() : heap_(kGuestHeapBegin, kGuestHeapEnd) { g_current.store(this); }

Runtime::~Runtime() {
  Runtime* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

Runtime* Runtime::current() { return g_current.load(std::memory_order_acquire); }

bool Runtime::Setup(const PPCImageInfo& info) {
  if (info.code_base != kCodeBase || info.code_size > kIndirectBound ||
      uint64_t(info.image_base) + info.image_size != kIndirectTableBase) {
    CoreLog().error(
        "image description does not match this program's layout (code 0x{:08X}+0x{:X}, image "
        "0x{:08X}+0x{:X})",
        info.code_base, info.code_size, info.image_base, info.image_size);
    return false;
  }
  image_info_ = &info;
  size_t count = 0;
  for (const GuestFunctionRecord* r = info.function_table; r && (r->guest || r->host); ++r) {
    RegisterFunction(uint32_t(r->guest), r->host);
    ++count;
  }
  CoreLog().debug("indirect-call table filled with {} functions", count);
  return true;
}

void Runtime::RegisterFunction(uint32_t guest, GuestFunction fn) {
  uint32_t d = guest - kCodeBase;
  if (d < kIndirectBound && (d & 3) == 0) {
    std::memcpy(base() + kIndirectTableBase + uint64_t(d) * 2, &fn, sizeof fn);
  }
  std::lock_guard lock(functions_mutex_);
  if (fn) {
    extra_functions_[guest] = fn;
  } else {
    extra_functions_.erase(guest);
  }
}

GuestFunction Runtime::LookupFunction(uint32_t guest) const {
  std::lock_guard lock(functions_mutex_);
  auto it = extra_functions_.find(guest);
  return it == extra_functions_.end() ? nullptr : it->second;
}

GuestFunction Runtime::ResolveIndirectFunction(uint32_t guest) {
  if (GuestFunction fn = LookupFunction(guest)) return fn;
  bool first = false;
  {
    std::lock_guard lock(functions_mutex_);
    first = reported_missing_.insert(guest).second;
  }
  if (first) {
    CoreLog().warn("guest function 0x{:08X} is not built; the call returns 0", guest);
  }
  return &MissingGuestFunction;
}

bool Runtime::InitContext(PPCContext& ctx, uint32_t stack_size) {
  std::memset(&ctx, 0, sizeof ctx);
  uint32_t stack = heap_.Alloc(stack_size, 4096);
  if (!stack) return false;
  {
    std::lock_guard lock(functions_mutex_);
    stacks_[reinterpret_cast<uintptr_t>(&ctx)] = stack;
  }
  // The stack grows down from the top of its block; leave room for the first frame's header.
  ctx.r1.u64 = stack + stack_size - 256;
  ctx.r13.u64 = stack;  // thread block: the bottom of the stack block stands in for it
  ctx.msr = 0x8000;
  ctx.fpcr = _mm_getcsr() & ~0x8040u;
  return true;
}

void Runtime::FreeContextStack(const PPCContext& ctx) {
  uint32_t stack = 0;
  {
    std::lock_guard lock(functions_mutex_);
    auto it = stacks_.find(reinterpret_cast<uintptr_t>(&ctx));
    if (it == stacks_.end()) return;
    stack = it->second;
    stacks_.erase(it);
  }
  heap_.Free(stack);
}

namespace runtime {
GuestFunction ResolveIndirectFunction(uint32_t guest) {
  if (Runtime* rt = Runtime::current()) return rt->ResolveIndirectFunction(guest);
  CoreLog().error("indirect call to 0x{:08X} with no runtime", guest);
  return &MissingGuestFunction;
}
}  // namespace runtime

uint64_t chrono::Clock::QueryGuestTickCount() {
  static const auto start = std::chrono::steady_clock::now();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now() - start)
                .count();
  return uint64_t(ns) / 20;  // 50 MHz
}

}  // namespace rex
