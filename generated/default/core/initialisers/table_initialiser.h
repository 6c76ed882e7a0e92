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

// The routine of row I of an array of such initialisers, and one entry per row.
template <const auto& Rows, size_t I>
void InitTableRow(Guest g) {
  Fill(g, Rows[I].data);
}
template <const auto& Rows>
constexpr auto TableRowEntries() {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    return std::array<rex::GuestFunctionRecord, sizeof...(I)>{
        rex::GuestFunctionRecord{Rows[I].initialiser, &rex::GuestEntry<&InitTableRow<Rows, I>>}...};
  }
  (std::make_index_sequence<Rows.size()>());
}

// One function-table entry per row of a table of derived floats, at the row's initialiser.
template <const auto& Rows>
constexpr auto DerivedFloatEntries() {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    return std::array<rex::GuestFunctionRecord, sizeof...(I)>{rex::GuestFunctionRecord{
        Rows[I].initialiser, &rex::GuestEntry<&InitDerivedFloat<Rows, I>>}...};
  }
  (std::make_index_sequence<Rows.size()>());
}

// One function-table entry per row of a family of one-line routines (see TeardownVectorAtExit).
template <template <const auto&, size_t> class Member, const auto& Rows>
constexpr auto FamilyEntries() {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    return std::array<rex::GuestFunctionRecord, sizeof...(I)>{rex::GuestFunctionRecord{
        Member<Rows, I>::kAddress, &rex::GuestEntry<&Member<Rows, I>::Run>}...};
  }
  (std::make_index_sequence<Rows.size()>());
}

// The number of Set2Floats calls a cell table's initialiser makes.
template <size_t N, size_t F>
constexpr size_t Vec2Count(const CellTable<N, F>&) {
  return 4 * N;
}

}  // namespace qf::init
