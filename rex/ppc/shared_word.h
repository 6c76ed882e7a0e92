// Whole-word access to guest words that two threads share without a lock, beside the plain access
// of rex/ppc/memory.h.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "rex/ppc/memory.h"

namespace rex {

// Whole-word access to a guest word that two threads read and write without a lock (a mode or
// state word one thread sets and another polls). On the console an aligned load or store is whole;
// the plain access of memory.h is a memcpy, which C++ may split, merge or reorder, so these are
// relaxed atomics: never torn, and no ordering beyond that (a word that publishes other data takes
// the acquire/release pair of rex/ppc/sync.h). Every access to such a word, on every thread, goes
// through these; the hot paths keep the plain access. `a` is aligned to the value's size.
namespace detail {
template <class T>
inline auto SharedWord(uint8_t* host) {
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
  using U = std::conditional_t<
      sizeof(T) == 1, uint8_t,
      std::conditional_t<sizeof(T) == 2, uint16_t,
                         std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
  return std::atomic_ref<U>(*reinterpret_cast<U*>(host));
}
}  // namespace detail

template <class T>
inline T LoadShared(uint8_t* base, uint32_t a) {
  const auto raw = detail::SharedWord<T>(HostPtr(base, a)).load(std::memory_order_relaxed);
  return ByteSwap(std::bit_cast<T>(raw));
}
template <class T>
inline void StoreShared(uint8_t* base, uint32_t a, T v) {
  using U = decltype(detail::SharedWord<T>(nullptr).load());
  detail::SharedWord<T>(HostPtr(base, a))
      .store(std::bit_cast<U>(ByteSwap(v)), std::memory_order_relaxed);
}
inline uint32_t LoadSharedU32(uint8_t* base, uint32_t a) {
  return LoadShared<uint32_t>(base, a);
}
inline void StoreSharedU32(uint8_t* base, uint32_t a, uint32_t v) {
  StoreShared(base, a, v);
}
inline uint64_t LoadSharedU64(uint8_t* base, uint32_t a) {
  return LoadShared<uint64_t>(base, a);
}
inline void StoreSharedU64(uint8_t* base, uint32_t a, uint64_t v) {
  StoreShared(base, a, v);
}

// The same for a field of a record view that two threads share.
template <class T>
inline T LoadShared(const be<T>& field) {
  auto* host = reinterpret_cast<uint8_t*>(const_cast<be<T>*>(&field));
  return ByteSwap(std::bit_cast<T>(detail::SharedWord<T>(host).load(std::memory_order_relaxed)));
}
template <class T>
inline void StoreShared(be<T>& field, std::type_identity_t<T> v) {
  using U = decltype(detail::SharedWord<T>(nullptr).load());
  detail::SharedWord<T>(reinterpret_cast<uint8_t*>(&field))
      .store(std::bit_cast<U>(ByteSwap(v)), std::memory_order_relaxed);
}

}  // namespace rex
