// The C runtime and system allocator of the game image, as the translated code calls them. All
// allocations come from the runtime's guest heap; operator new answers 0 when it is exhausted
// (it never throws), and every creator of the game copes with that.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "rex/ppc/guest.h"

namespace qf::crt {

using rex::Guest;
using rex::GuestAddr;

GuestAddr OperatorNew(Guest g, uint32_t size);
void OperatorDelete(Guest g, GuestAddr block);
// operator delete on each block in order, taking the heap's lock once.
void OperatorDeleteMany(Guest g, std::span<const GuestAddr> blocks);
GuestAddr OperatorNewArray(Guest g, uint32_t size);
void OperatorDeleteArray(Guest g, GuestAddr block);

GuestAddr Memcpy(Guest g, GuestAddr dst, GuestAddr src, uint32_t n);
GuestAddr Memmove(Guest g, GuestAddr dst, GuestAddr src, uint32_t n);
GuestAddr Memset(Guest g, GuestAddr dst, int32_t value, uint32_t n);
int32_t Memcmp(Guest g, GuestAddr a, GuestAddr b, uint32_t n);
uint32_t Strlen(Guest g, GuestAddr s);
int32_t Strcmp(Guest g, GuestAddr a, GuestAddr b);
GuestAddr Strcpy(Guest g, GuestAddr dst, GuestAddr src);
uint32_t Wcslen(Guest g, GuestAddr s);
int32_t Wcscmp(Guest g, GuestAddr a, GuestAddr b);
GuestAddr Wcscpy(Guest g, GuestAddr dst, GuestAddr src);

// The math library: computed in double with the host's libm; callers round as the game does.
double Sin(Guest g, double x);
double Cos(Guest g, double x);
// atan2(y, x): the angle of (x, y), y in f1 and x in f2.
double Atan2(Guest g, double y, double x);
// floor(x): the largest whole number not above x; -0, infinities and NaN pass through (for a
// single-precision argument this is rex::ppc::FloorS).
double Floor(Guest g, double x);

// Stores 0 into the two words at `pair`.
void ClearWordPair(Guest g, GuestAddr pair);

// Adds a guest function to the exit list; 0 on success, -1 when the function address is 0.
int32_t Atexit(Guest g, GuestAddr function);
// Calls the exit list, last registered first, and empties it.
void RunExitList(Guest g);
uint32_t ExitListSize();

// The system allocator. Attribute word: bit 31 physical memory (aligned to 1 << bits 24-27),
// bit 30 fill with zeros; bits 16-23 allocator id; bits 28-29 protection index.
GuestAddr SdkAlloc(Guest g, uint32_t size, uint32_t attributes);
void SdkFree(Guest g, GuestAddr block, uint32_t attributes);

// Forgets the exit list (a fresh runtime in tests).
void ResetCrtState();

// --- Wide-character formatting (the printf family over guest arguments) ------------------------
//
// The arguments of a guest variadic call, one 8-byte slot each in call order: an integer or a
// pointer in the slot's low word (sign- or zero-extended), a floating-point value as the bits of a
// double (the guest widens float arguments of variadic calls to double).
class VarArgs {
 public:
  // Slots held by the host (a translated routine formatting with arguments it computed).
  explicit VarArgs(std::span<const uint64_t> slots) : slots_(slots) {}
  // Slots in guest memory from `at` on (a guest va_list), read as they are consumed.
  VarArgs(Guest g, GuestAddr at) : base_(g.base), at_(at) {}

  uint64_t Next() {
    if (base_) {
      uint64_t v = rex::LoadU64(base_, at_);
      at_ += 8;
      return v;
    }
    // Reading past the slots the caller gave answers 0, as an unset register would not crash.
    return next_ < slots_.size() ? slots_[next_++] : 0;
  }

 private:
  std::span<const uint64_t> slots_;
  size_t next_ = 0;
  uint8_t* base_ = nullptr;
  GuestAddr at_ = 0;
};

// One argument slot from a typed value, as a guest caller would pass it.
template <class T>
constexpr uint64_t ArgSlot(T v) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::bit_cast<uint64_t>(double(v));
  } else if constexpr (std::is_signed_v<T>) {
    return uint64_t(int64_t(v));
  } else {
    return uint64_t(v);
  }
}
template <class... A>
constexpr std::array<uint64_t, sizeof...(A)> ArgSlots(A... args) {
  return {ArgSlot(args)...};
}

// _vscwprintf: the number of UTF-16 units the formatted text needs, without the terminator; -1 for
// a format the formatter rejects. `format` is a zero-ended big-endian UTF-16 text in guest memory.
// Conversions: d i u o x X c C s S p e E f F g G a A and %%, with flags, width, precision, `*`, and
// the size prefixes h l ll L I I32 I64 w. In a wide format %s and %ls take a wide text, %hs and %S
// a narrow one; a null text prints "(null)". %n is refused (the format is rejected), so a format
// can never write to memory.
int32_t FormatWideCount(Guest g, GuestAddr format, VarArgs args);
// _vsnwprintf_s with _TRUNCATE: formats into `dst` (room for `capacity` units, terminator
// included), always terminated when capacity > 0. Answers the units written without the terminator,
// or -1 when the text did not fit (it is cut and terminated) or the format is rejected (dst gets
// "").
int32_t FormatWide(Guest g, GuestAddr dst, uint32_t capacity, GuestAddr format, VarArgs args);
// The formatted text itself, for host callers and tests; false for a rejected format.
bool FormatWideText(Guest g, GuestAddr format, VarArgs args, std::u16string* out);
// The narrow form: `format` is a zero-ended narrow text; %s and %hs take a narrow text, %S, %ls and
// %ws a wide one (its units above 0xFF become '?'), and %c, %C likewise.
bool FormatNarrowText(Guest g, GuestAddr format, VarArgs args, std::string* out);

// The variadic argument slots of the calling guest routine from argument position `first`
// (1-based) on, into `slots`: positions 1 to 8 from r3 to r10, later ones from the caller's
// outgoing area (r1 + 80, 8 bytes a position).
void ReadVariadicSlots(Guest g, int first, std::span<uint64_t> slots);

}  // namespace qf::crt
