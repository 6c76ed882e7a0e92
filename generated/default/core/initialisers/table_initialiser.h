// Initialisers that only fill one cell, frame or pair table and have no name of their own: each is
// its description together with its guest address, and one routine template runs them all. The
// function-table entries come from the descriptions.
#pragma once

#include <array>
#include <utility>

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

template <size_t N>
void Fill(Guest g, const WordCopies<N>& d) {
  CopyWords(g, d.first, d.stride, d.sources);
}
inline void Fill(Guest g, const DefaultVec2s& d) {
  SetDefaultVec2Run(g, d.run);
}
inline void Fill(Guest g, const ProfilerSections& d) {
  ConstructProfilerSections(g, d.run);
}
inline void Fill(Guest g, const IdentityMatrix& d) {
  ConstructIdentityMatrix(g, d.matrix);
}
inline void Fill(Guest g, const PackedColourBytes& d) {
  SetPackedColourBytes(g, d);
}
inline void Fill(Guest g, const LatchStart& d) {
  StartLatch(g, d);
}
template <size_t N>
void Fill(Guest g, const Vec4Table<N>& d) {
  rex::ppc::EnterScalarFp(g.ctx);
  for (const ColourSources& v : d.vec4s) SetColour(g, v);
}
inline void Fill(Guest g, const ScaledRecordSources& d) {
  ScaleFloatRecord(g, d);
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

// Row I of an array of such initialisers (registered with rex::RowEntries<TableRow, kRows>()).
template <const auto& Rows, size_t I>
struct TableRow {
  static constexpr GuestAddr kAddress = Rows[I].initialiser;
  static void Run(Guest g) { Fill(g, Rows[I].data); }
};

// Row I of a table of derived floats (rex::RowEntries<DerivedFloatRow, kRows>()).
template <const auto& Rows, size_t I>
struct DerivedFloatRow {
  static constexpr GuestAddr kAddress = Rows[I].initialiser;
  static void Run(Guest g) { StoreDerivedFloat(g, Rows[I]); }
};

// The number of Set2Floats calls a cell table's initialiser makes.
template <size_t N, size_t F>
constexpr size_t Vec2Count(const CellTable<N, F>&) {
  return 4 * N;
}

}  // namespace qf::init
