/*
 * Carries out the guest's C library calls on the host. Blocks come from the current runtime's
 * heap, and memory and text routines work on guest addresses through the Guest handle. The one
 * piece of state kept here is the exit list, guarded by its own mutex: Atexit fills it and
 * RunExitList drains it.
 */
#include "platform/crt/crt.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "platform/guest_string.h"
#include "rex/logging.h"
#include "rex/runtime.h"

namespace qf::crt {
namespace {

rex::GuestHeap& Heap() {
  // Needs a current runtime, as the pointer is used unchecked; no allocation or free may come
  // before one exists.
  return rex::Runtime::current()->heap();
}

struct ExitList {
  std::mutex mutex;
  std::vector<GuestAddr> functions;
};
ExitList& exit_list() {
  static ExitList list;
  return list;
}

}  // namespace

GuestAddr OperatorNew(Guest g, uint32_t size) {
  return Heap().Alloc(size, 16);
}
void OperatorDelete(Guest g, GuestAddr block) {
  Heap().Free(block);
}
void OperatorDeleteMany(Guest g, std::span<const GuestAddr> blocks) {
  Heap().FreeMany(blocks.data(), blocks.size());
}
GuestAddr OperatorNewArray(Guest g, uint32_t size) {
  return OperatorNew(g, size);
}
void OperatorDeleteArray(Guest g, GuestAddr block) {
  OperatorDelete(g, block);
}

GuestAddr Memcpy(Guest g, GuestAddr dst, GuestAddr src, uint32_t n) {
  // A move rather than a plain copy, so overlapping ranges also come out right.
  GuestMemmove(g.base, dst, src, n);
  return dst;
}
GuestAddr Memmove(Guest g, GuestAddr dst, GuestAddr src, uint32_t n) {
  GuestMemmove(g.base, dst, src, n);
  return dst;
}
GuestAddr Memset(Guest g, GuestAddr dst, int32_t value, uint32_t n) {
  // Only the low byte of the value counts: 0x1FF fills with 0xFF.
  GuestMemset(g.base, dst, uint8_t(value), n);
  return dst;
}
int32_t Memcmp(Guest g, GuestAddr a, GuestAddr b, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    // Bytes are compared unsigned, so 0x80 ranks above 0x7F.
    int d = int(g.u8(a + i)) - int(g.u8(b + i));
    if (d) return d < 0 ? -1 : 1;
  }
  return 0;
}
uint32_t Strlen(Guest g, GuestAddr s) {
  uint32_t n = 0;
  while (g.u8(s + n)) ++n;
  return n;
}
int32_t Strcmp(Guest g, GuestAddr a, GuestAddr b) {
  for (uint32_t i = 0;; ++i) {
    int ca = g.u8(a + i), cb = g.u8(b + i);
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both characters are equal at this point, so one zero test ends both texts.
    if (!ca) return 0;
  }
}
GuestAddr Strcpy(Guest g, GuestAddr dst, GuestAddr src) {
  // The added 1 takes the terminator along.
  GuestMemmove(g.base, dst, src, Strlen(g, src) + 1);
  return dst;
}
uint32_t Wcslen(Guest g, GuestAddr s) {
  uint32_t n = 0;
  while (g.u16(s + 2 * n)) ++n;
  return n;
}
int32_t Wcscmp(Guest g, GuestAddr a, GuestAddr b) {
  for (uint32_t i = 0;; ++i) {
    int ca = g.u16(a + 2 * i), cb = g.u16(b + 2 * i);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}
GuestAddr Wcscpy(Guest g, GuestAddr dst, GuestAddr src) {
  // Units become bytes here: a text of 3 units copies 2 * (3 + 1) = 8 bytes, terminator included.
  GuestMemmove(g.base, dst, src, 2 * (Wcslen(g, src) + 1));
  return dst;
}

int32_t Atexit(Guest g, GuestAddr function) {
  if (!function) return -1;
  std::lock_guard lock(exit_list().mutex);
  exit_list().functions.push_back(function);
  return 0;
}

void RunExitList(Guest g) {
  // Takes one function at a time, so one registered during the run is called next, before the
  // older ones.
  for (;;) {
    GuestAddr fn;
    {
      std::lock_guard lock(exit_list().mutex);
      if (exit_list().functions.empty()) return;
      fn = exit_list().functions.back();
      exit_list().functions.pop_back();
    }
    // Called outside the lock: an exit function may register another one.
    rex::CallGuest(g, fn);
  }
}

uint32_t ExitListSize() {
  std::lock_guard lock(exit_list().mutex);
  return uint32_t(exit_list().functions.size());
}

GuestAddr SdkAlloc(Guest g, uint32_t size, uint32_t attributes) {
  bool physical = attributes & 0x80000000u;
  // Attributes 0x8D000000 give 1 << 13 = 8192. A physical request below 4096 is raised to 4096,
  // and other requests get 16 whatever bits 24-27 hold.
  uint32_t alignment = physical ? (1u << ((attributes >> 24) & 0xF)) : 16;
  if (physical && alignment < 4096) alignment = 4096;
  GuestAddr block = Heap().Alloc(size, alignment);
  // Zeroed only on request; otherwise the contents are not set here.
  if (block && (attributes & 0x40000000u)) GuestMemset(g.base, block, 0, size);
  return block;
}

void SdkFree(Guest g, GuestAddr block, uint32_t attributes) {
  Heap().Free(block);
}

void ResetCrtState() {
  std::lock_guard lock(exit_list().mutex);
  // The functions are dropped without being called.
  exit_list().functions.clear();
}

double Sin(Guest, double x) {
  return std::sin(x);
}
double Cos(Guest, double x) {
  return std::cos(x);
}
double Atan2(Guest, double y, double x) {
  return std::atan2(y, x);
}
double Floor(Guest, double x) {
  return std::floor(x);
}

void ClearWordPair(Guest g, GuestAddr pair) {
  g.set_u32(pair, 0u);
  g.set_u32(pair + 4, 0u);
}

}  // namespace qf::crt
