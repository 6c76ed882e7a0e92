// Building the constant function table from the entry lists of each layer (platform stand-ins,
// the translated game, host overrides): concatenated, sorted by guest address at compile time,
// checked for duplicate addresses, and ended by a zero record.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "rex/ppc/context.h"
#include "rex/ppc/guest.h"

namespace rex {

// An entry for a typed routine: QF_ENTRY(0x8243B0F8, CountdownTick).
#define QF_ENTRY(address, routine)          \
  ::rex::GuestFunctionRecord {              \
    (address), &::rex::GuestEntry<&routine> \
  }
// An entry for a routine that already is a GuestFunction (host overrides, raw stand-ins).
#define QF_RAW_ENTRY(address, function) \
  ::rex::GuestFunctionRecord {          \
    (address), &function                \
  }

// One entry per row of a family of alike routines (rows in a constexpr table, one shape): row I is
// the routine Member<Rows, I>::Run, registered at Member<Rows, I>::kAddress. A family writes its
// shape once as such a member template, and its entry list is RowEntries<Member, kRows>().
template <template <const auto&, size_t> class Member, const auto& Rows>
constexpr auto RowEntries() {
  return []<size_t... I>(std::index_sequence<I...>) {
    return std::array<GuestFunctionRecord, sizeof...(I)>{
        GuestFunctionRecord{Member<Rows, I>::kAddress, &GuestEntry<&Member<Rows, I>::Run>}...};
  }
  (std::make_index_sequence<std::size(Rows)>());
}

namespace detail {
// The places of the rows of `Rows` whose Member<Rows, I> has an address, in row order.
template <template <const auto&, size_t> class Member, const auto& Rows, size_t... I>
constexpr auto PlacedRows(std::index_sequence<I...>) {
  constexpr std::array<bool, sizeof...(I)> kPlaced{(Member<Rows, I>::kAddress != 0)...};
  std::array<size_t, std::count(kPlaced.begin(), kPlaced.end(), true)> places{};
  size_t n = 0;
  for (size_t i = 0; i < kPlaced.size(); ++i) {
    if (kPlaced[i]) places[n++] = i;
  }
  return places;
}
template <template <const auto&, size_t> class Member, const auto& Rows>
inline constexpr auto kPlacedRows =
    PlacedRows<Member, Rows>(std::make_index_sequence<std::size(Rows)>());
}  // namespace detail

// The same for a family whose rows have a routine at an address or not: one entry per row whose
// Member<Rows, I>::kAddress is not 0, in row order. A row without one (the image does not place it,
// or a routine of its class runs it) has no entry.
template <template <const auto&, size_t> class Member, const auto& Rows>
constexpr auto PlacedRowEntries() {
  return []<size_t... J>(std::index_sequence<J...>) {
    return std::array<GuestFunctionRecord, sizeof...(J)>{GuestFunctionRecord{
        Member<Rows, detail::kPlacedRows<Member, Rows>[J]>::kAddress,
        &GuestEntry<&Member<Rows, detail::kPlacedRows<Member, Rows>[J]>::Run>}...};
  }
  (std::make_index_sequence<detail::kPlacedRows<Member, Rows>.size()>());
}

// One entry list made of several (the per-folder lists of a layer), in the order given.
template <size_t... N>
constexpr auto JoinFunctionLists(const std::array<GuestFunctionRecord, N>&... lists) {
  std::array<GuestFunctionRecord, (0 + ... + N)> joined{};
  size_t i = 0;
  ((std::copy(lists.begin(), lists.end(), joined.begin() + i), i += N), ...);
  return joined;
}

template <size_t... N>
constexpr auto BuildFunctionTable(const std::array<GuestFunctionRecord, N>&... lists) {
  constexpr size_t kTotal = (0 + ... + N);
  std::array<GuestFunctionRecord, kTotal + 1> table{};
  size_t i = 0;
  ((std::copy(lists.begin(), lists.end(), table.begin() + i), i += N), ...);
  std::sort(
      table.begin(), table.begin() + kTotal,
      [](const GuestFunctionRecord& a, const GuestFunctionRecord& b) { return a.guest < b.guest; });
  table[kTotal] = GuestFunctionRecord{0, nullptr};
  return table;
}

// True when the records before the zero record have non-zero, strictly ascending addresses.
// (Host pointers are checked by a test: comparing function addresses is not a constant expression
// in every build.)
template <size_t N>
constexpr bool IsValidFunctionTable(const std::array<GuestFunctionRecord, N>& table) {
  for (size_t i = 0; i + 1 < N; ++i) {
    if (table[i].guest == 0) return false;
    if (i + 2 < N && !(table[i].guest < table[i + 1].guest)) return false;
  }
  return table[N - 1].guest == 0;
}

}  // namespace rex
