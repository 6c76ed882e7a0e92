// Inline access to the guest memory image: address arithmetic and a byte swap, never a call.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace rex {

// The image is one mapping of 4 GiB + 4 KiB; guest addresses from 0xE0000000 up live 4 KiB
// further on, as on the console. One more page follows the last guest byte, so that an access of
// up to 16 bytes that starts in the last bytes of the address space (an address from outside data
// may land there) stays in the mapping instead of faulting the host.
inline constexpr uint64_t kGuestMappingSize = (1ull << 32) + 0x1000 + 0x1000;
inline constexpr uint32_t kGuestShiftedBase = 0xE0000000u;

constexpr uint64_t HostOffset(uint32_t a) {
  return uint64_t(a) + (a >= kGuestShiftedBase ? 0x1000u : 0u);
}
// Written as a choice between two bases rather than an added 0 or 4096: compilers turn it into a
// conditional move of a loop-invariant pointer, where the added form becomes a flag-to-register
// sequence (setcc) that waits on the previous access's flags.
inline uint8_t* HostPtr(uint8_t* base, uint32_t a) {
  return (a >= kGuestShiftedBase ? base + 0x1000 : base) + a;
}

template <class T>
constexpr T ByteSwap(T v) {
  static_assert(std::is_trivially_copyable_v<T>);
  if constexpr (sizeof(T) == 1) {
    return v;
  } else {
    using U = std::conditional_t<sizeof(T) == 2, uint16_t,
                                 std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
    U u = std::bit_cast<U>(v);
    if constexpr (sizeof(T) == 2) u = __builtin_bswap16(u);
    if constexpr (sizeof(T) == 4) u = __builtin_bswap32(u);
    if constexpr (sizeof(T) == 8) u = __builtin_bswap64(u);
    return std::bit_cast<T>(u);
  }
}

// Big-endian scalar load/store of any arithmetic type (integers, float, double).
template <class T>
inline T Load(uint8_t* base, uint32_t a) {
  T v;
  std::memcpy(&v, HostPtr(base, a), sizeof(T));
  return ByteSwap(v);
}
template <class T>
inline void Store(uint8_t* base, uint32_t a, T v) {
  v = ByteSwap(v);
  std::memcpy(HostPtr(base, a), &v, sizeof(T));
}

inline uint8_t LoadU8(uint8_t* base, uint32_t a) {
  return *HostPtr(base, a);
}
inline uint16_t LoadU16(uint8_t* base, uint32_t a) {
  return Load<uint16_t>(base, a);
}
inline uint32_t LoadU32(uint8_t* base, uint32_t a) {
  return Load<uint32_t>(base, a);
}
inline uint64_t LoadU64(uint8_t* base, uint32_t a) {
  return Load<uint64_t>(base, a);
}
inline float LoadF32(uint8_t* base, uint32_t a) {
  return Load<float>(base, a);
}
inline double LoadF64(uint8_t* base, uint32_t a) {
  return Load<double>(base, a);
}
inline void StoreU8(uint8_t* base, uint32_t a, uint8_t v) {
  *HostPtr(base, a) = v;
}
inline void StoreU16(uint8_t* base, uint32_t a, uint16_t v) {
  Store<uint16_t>(base, a, v);
}
inline void StoreU32(uint8_t* base, uint32_t a, uint32_t v) {
  Store<uint32_t>(base, a, v);
}
inline void StoreU64(uint8_t* base, uint32_t a, uint64_t v) {
  Store<uint64_t>(base, a, v);
}
inline void StoreF32(uint8_t* base, uint32_t a, float v) {
  Store<float>(base, a, v);
}
inline void StoreF64(uint8_t* base, uint32_t a, double v) {
  Store<double>(base, a, v);
}

// 128-bit vectors: the address is aligned down to 16 and the 16 bytes are reversed between memory
// and register, so element 0 of the guest vector sits in the register's highest bytes.
struct V128 {
  uint8_t b[16];
};
inline V128 LoadV128(uint8_t* base, uint32_t a) {
  const uint8_t* p = HostPtr(base, a & ~15u);
  V128 v;
  for (int i = 0; i < 16; ++i) v.b[i] = p[15 - i];
  return v;
}
inline void StoreV128(uint8_t* base, uint32_t a, const V128& v) {
  uint8_t* p = HostPtr(base, a & ~15u);
  for (int i = 0; i < 16; ++i) p[15 - i] = v.b[i];
}
// lvlx: the bytes from `a` to the end of its 16-byte block, placed at the start of the guest
// vector; the rest is zero.
inline V128 LoadV128Left(uint8_t* base, uint32_t a) {
  uint8_t guest[16] = {};
  uint32_t n = 16 - (a & 15u);
  std::memcpy(guest, HostPtr(base, a), n);
  V128 v;
  for (int i = 0; i < 16; ++i) v.b[i] = guest[15 - i];
  return v;
}
// lvrx: the bytes of the 16-byte block before `a`, placed at the end of the guest vector; the rest
// is zero (an aligned address gives all zeros).
inline V128 LoadV128Right(uint8_t* base, uint32_t a) {
  uint8_t guest[16] = {};
  uint32_t n = a & 15u;
  std::memcpy(guest + 16 - n, HostPtr(base, a & ~15u), n);
  V128 v;
  for (int i = 0; i < 16; ++i) v.b[i] = guest[15 - i];
  return v;
}
// stvlx / stvrx: the partial stores matching the two loads above.
inline void StoreV128Left(uint8_t* base, uint32_t a, const V128& v) {
  uint8_t guest[16];
  for (int i = 0; i < 16; ++i) guest[i] = v.b[15 - i];
  std::memcpy(HostPtr(base, a), guest, 16 - (a & 15u));
}
inline void StoreV128Right(uint8_t* base, uint32_t a, const V128& v) {
  uint8_t guest[16];
  for (int i = 0; i < 16; ++i) guest[i] = v.b[15 - i];
  uint32_t n = a & 15u;
  std::memcpy(HostPtr(base, a & ~15u), guest + 16 - n, n);
}

// A big-endian value inside a guest record view. Naturally aligned, so a view laid out with these
// fields follows the guest compiler's layout; each view states its offsets with static_asserts.
template <class T>
struct be {
  static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
  T raw;
  be() = default;
  be(T v) : raw(ByteSwap(v)) {}
  operator T() const { return ByteSwap(raw); }
  T get() const { return ByteSwap(raw); }
  be& operator=(T v) {
    raw = ByteSwap(v);
    return *this;
  }
  be& operator+=(T v) { return *this = T(get() + v); }
  be& operator-=(T v) { return *this = T(get() - v); }
  be& operator|=(T v) { return *this = T(get() | v); }
  be& operator&=(T v) { return *this = T(get() & v); }
};
static_assert(sizeof(be<uint32_t>) == 4 && alignof(be<uint32_t>) == 4);

}  // namespace rex
