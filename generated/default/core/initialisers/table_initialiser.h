// Initialisers that only fill one cell, frame or pair table and have no name of their own: each is
// its description together with its guest address, and one routine template runs them all. The
// function-table entries come from the descriptions.
#pragma once

#include <array>

#include "core/initialisers/initialiser_shapes.h"
#include "rex/ppc/function_table.h"

namespace qf::init {

template <class Table>
struct TableInitialiser {
  GuestAddr initialiser;
  Table data;
};

template <size_t N, size_t F>
void Fill(Guest g, const CellTable<N, F>& d) {
  FillCellTable(g, d);
}
template <size_t N>
void Fill(Guest g, const FrameTable<N>& d) {
  FillFrameTable(g, d);
}
template <size_t N>
void Fill(Guest g, const PairTable<N>& d) {
  FillPairTable(g, d);
}

// The routine of one such initialiser.
template <const auto& I>
void InitTable(Guest g) {
  Fill(g, I.data);
}

// One function-table entry per description, at its initialiser's address.
template <const auto&... I>
constexpr std::array<rex::GuestFunctionRecord, sizeof...(I)> TableEntries() {
  return {QF_ENTRY(I.initialiser, InitTable<I>)...};
}

// The number of Set2Floats calls a cell table's initialiser makes.
template <size_t N, size_t F>
constexpr size_t Vec2Count(const CellTable<N, F>&) {
  return 4 * N;
}

}  // namespace qf::init
