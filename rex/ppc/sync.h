// Critical regions, reserved load/store, the floating-point control word, the GPU register window
// and the time base, as the translated code performs them.
#pragma once

#include <xmmintrin.h>
#include <atomic>
#include <cstdint>

#include "rex/critical_region.h"
#include "rex/guest_clock.h"
#include "rex/mmio.h"
#include "rex/ppc/context.h"
#include "rex/ppc/memory.h"

namespace rex::ppc {

// mfmsr rD: 0x8000 (interrupts enabled) when no region is open anywhere, else 0. Waits while
// another thread holds a region.
inline uint64_t Mfmsr() {
  std::lock_guard lock(thread::global_critical_region::mutex());
  return thread::CriticalRegionDepth.load(std::memory_order_relaxed) == 0 ? 0x8000 : 0;
}
// mtmsrd r13,1: enter a region. The mutex stays held until the matching leave.
inline void MtmsrdEnter(PPCContext& ctx, uint64_t r13) {
  ctx.msr = (ctx.msr & ~0x8020u) | uint32_t(r13 & 0x8020);
  thread::global_critical_region::mutex().lock();
  thread::CriticalRegionDepth.fetch_add(1);
}
// mtmsrd rS,1 with any other source: leave a region.
inline void MtmsrdLeave(PPCContext& ctx, uint64_t rs) {
  ctx.msr = (ctx.msr & ~0x8020u) | uint32_t(rs & 0x8020);
  thread::CriticalRegionDepth.fetch_sub(1);
  thread::global_critical_region::mutex().unlock();
}

// A guest critical region for typed routines: enter on construction, leave on destruction.
class CriticalRegion {
 public:
  explicit CriticalRegion(PPCContext& ctx) : ctx_(ctx), saved_(Mfmsr()) { MtmsrdEnter(ctx_, 0); }
  ~CriticalRegion() { MtmsrdLeave(ctx_, saved_); }
  CriticalRegion(const CriticalRegion&) = delete;
  CriticalRegion& operator=(const CriticalRegion&) = delete;

 private:
  PPCContext& ctx_;
  uint64_t saved_;
};

// lwarx rD, a: remember the raw word, answer it swapped.
inline uint32_t Lwarx(PPCContext& ctx, uint8_t* base, uint32_t a) {
  uint32_t raw = std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(HostPtr(base, a))).load();
  ctx.reserve = (ctx.reserve & ~0xFFFFFFFFull) | raw;
  return ByteSwap(raw);
}
// stwcx. rS, a: compare-exchange against the reserved word; cr0.eq tells success. On failure the
// reservation takes the word found, so the guest's retry loop succeeds on its next pass.
inline bool Stwcx(PPCContext& ctx, uint8_t* base, uint32_t a, uint32_t value) {
  ctx.cr0.lt = 0;
  ctx.cr0.gt = 0;
  uint32_t expected = uint32_t(ctx.reserve);
  bool ok = std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(HostPtr(base, a)))
                .compare_exchange_strong(expected, ByteSwap(value));
  ctx.cr0.eq = ok;
  if (!ok) ctx.reserve = (ctx.reserve & ~0xFFFFFFFFull) | expected;
  return ok;
}
inline uint64_t Ldarx(PPCContext& ctx, uint8_t* base, uint32_t a) {
  uint64_t raw = std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(HostPtr(base, a))).load();
  ctx.reserve = raw;
  return ByteSwap(raw);
}
inline bool Stdcx(PPCContext& ctx, uint8_t* base, uint32_t a, uint64_t value) {
  ctx.cr0.lt = 0;
  ctx.cr0.gt = 0;
  uint64_t expected = ctx.reserve;
  bool ok = std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(HostPtr(base, a)))
                .compare_exchange_strong(expected, ByteSwap(value));
  ctx.cr0.eq = ok;
  if (!ok) ctx.reserve = expected;
  return ok;
}

// Flag bytes in guest memory that threads hand work over with: the store publishes what was
// written before it, the load sees everything written before the store it reads.
inline uint8_t LoadAcquireU8(uint8_t* base, uint32_t a) {
  return std::atomic_ref<uint8_t>(*HostPtr(base, a)).load(std::memory_order_acquire);
}
inline void StoreReleaseU8(uint8_t* base, uint32_t a, uint8_t v) {
  std::atomic_ref<uint8_t>(*HostPtr(base, a)).store(v, std::memory_order_release);
}
// The same for an aligned big-endian word.
inline uint32_t LoadAcquireU32(uint8_t* base, uint32_t a) {
  return ByteSwap(std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(HostPtr(base, a)))
                      .load(std::memory_order_acquire));
}
inline void StoreReleaseU32(uint8_t* base, uint32_t a, uint32_t v) {
  std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(HostPtr(base, a)))
      .store(ByteSwap(v), std::memory_order_release);
}

// An aligned big-endian word that one thread sets bits of while another reads or replaces it:
// the bits land whole, before or after the other thread's store. Answers the word before.
inline uint32_t FetchOrU32(uint8_t* base, uint32_t a, uint32_t bits) {
  return ByteSwap(std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(HostPtr(base, a)))
                      .fetch_or(ByteSwap(bits), std::memory_order_acq_rel));
}

// Vector code runs with flush-to-zero and denormals-are-zero (0x8040), scalar code without. The
// host register is written only when the mode changes.
inline void EnterScalarFp(PPCContext& ctx) {
  if (ctx.fpcr & 0x8040u) {
    ctx.fpcr &= ~0x8040u;
    _mm_setcsr(ctx.fpcr);
  }
}
inline void EnterVectorFp(PPCContext& ctx) {
  if (!(ctx.fpcr & 0x8040u)) {
    ctx.fpcr |= 0x8040u;
    _mm_setcsr(ctx.fpcr);
  }
}

// Device access at an address known to be in the GPU register window.
inline uint32_t MmioLoadU32(uint32_t a) {
  uint32_t v = 0;
  runtime::MMIOHandler::global_handler()->CheckLoad(a, &v);
  return v;
}
inline void MmioStoreU32(uint32_t a, uint32_t v) {
  runtime::MMIOHandler::global_handler()->CheckStore(a, v);
}
// A word access through a register-computed address: the window when the address, read as a
// signed number, is at least 0x7F000000; ordinary memory otherwise.
inline uint32_t LoadU32Checked(uint8_t* base, uint32_t a) {
  return runtime::MMIOHandler::InWindow(a) ? MmioLoadU32(a) : LoadU32(base, a);
}
inline void StoreU32Checked(uint8_t* base, uint32_t a, uint32_t v) {
  if (runtime::MMIOHandler::InWindow(a)) {
    MmioStoreU32(a, v);
  } else {
    StoreU32(base, a, v);
  }
}
// A guest barrier around device accesses.
inline void DeviceFence() {
  std::atomic_thread_fence(std::memory_order_seq_cst);
}

// mftb rD.
inline uint64_t Mftb() {
  return chrono::Clock::QueryGuestTickCount();
}

}  // namespace rex::ppc
