// The shapes that the initialisers and exit routines of the game's globals are made of. Each
// initialiser stays one routine at its own guest address; its body hands a constexpr description,
// written in the form of its table (cells listed one by one, a grid of column and row sources, a
// run whose sources step with the cell number), to one of the shapes below. Every float comes from
// the game image and is read when the initialiser runs.
//
// All of it runs on the guest main thread before GameMain (the exit routines at exit), so nothing
// here locks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "rex/ppc/guest.h"
#include "rex/ppc/sync.h"

namespace qf::init {

using rex::Guest;
using rex::GuestAddr;

// Where one float comes from: the guest address of a float of the image, or, below
// kFormulaLimit, the number of a formula of the description (see Formula).
using Source = uint32_t;
inline constexpr Source kFormulaLimit = 0x10000;
constexpr Source Computed(uint32_t formula) {
  return formula;
}

// The sources of a Vec2 (x, y) and of the four Vec2 of a SpriteCell.
struct Pair {
  Source x, y;
};
struct Cell {
  Pair uvTopLeft, uvBottomRight, size, offset;
};

// --- Formulas ------------------------------------------------------------------------------
//
// A float computed from floats of the image, kept as a short postfix program. Every sum,
// difference, product and negation is rounded to single before it is used further; a fused
// multiply-add is computed in double without rounding the product and its result rounded to
// single.
enum class Op : uint8_t { kLoad, kAdd, kSub, kMul, kNegate, kFusedMulAdd };
struct Term {
  Op op = Op::kLoad;
  GuestAddr address = 0;  // kLoad only
};
inline constexpr size_t kMaxTerms = 12;
struct Formula {
  std::array<Term, kMaxTerms> terms{};
  uint32_t size = 0;
};

namespace detail {
void FormulaTooLong();  // never defined: reaching it in a constant expression fails the build
constexpr Formula Join(Op op, std::initializer_list<Formula> operands) {
  Formula f;
  for (const Formula& o : operands) {
    for (uint32_t i = 0; i < o.size; ++i) {
      if (f.size == kMaxTerms) FormulaTooLong();
      f.terms[f.size++] = o.terms[i];
    }
  }
  if (f.size == kMaxTerms) FormulaTooLong();
  f.terms[f.size++] = {op, 0};
  return f;
}
}  // namespace detail

// The float at `a`.
constexpr Formula At(GuestAddr a) {
  Formula f;
  f.terms[0] = {Op::kLoad, a};
  f.size = 1;
  return f;
}
constexpr Formula Add(const Formula& a, const Formula& b) {
  return detail::Join(Op::kAdd, {a, b});
}
constexpr Formula Sub(const Formula& a, const Formula& b) {
  return detail::Join(Op::kSub, {a, b});
}
constexpr Formula Mul(const Formula& a, const Formula& b) {
  return detail::Join(Op::kMul, {a, b});
}
// The sign bit inverted, nothing else: -(+0) is -0, a NaN keeps its payload.
constexpr Formula Negate(const Formula& a) {
  return detail::Join(Op::kNegate, {a});
}
// a * b + c, fused.
constexpr Formula Fma(const Formula& a, const Formula& b, const Formula& c) {
  return detail::Join(Op::kFusedMulAdd, {a, b, c});
}

// Runs a formula over the current contents of guest memory. The caller is in scalar float mode.
float Evaluate(Guest g, const Formula& f);

// --- Cell, pair and frame tables -----------------------------------------------------------

// A cell table of N cells at `table`, whose computed components name one of F formulas.
template <size_t N, size_t F = 0>
struct CellTable {
  GuestAddr table;
  std::array<Cell, N> cells;
  std::array<Formula, F> formulas{};

  static constexpr size_t kCells = N;
  constexpr GuestAddr end() const { return table + 32 * uint32_t(N); }
};

// A plain array of N Vec2 at `first`.
template <size_t N>
struct PairTable {
  GuestAddr first;
  std::array<Pair, N> pairs;

  constexpr GuestAddr end() const { return first + 8 * uint32_t(N); }
};

// A frame list of N frames at `table`. Frame 0's cell and duration come with the image and are
// never written; the lists give frames 1 to N - 1.
template <size_t N>
struct FrameTable {
  static_assert(N >= 1);
  GuestAddr table;
  std::array<int16_t, N - 1> cells;
  std::array<int16_t, N - 1> durations;
  std::array<Pair, N> offsets;

  constexpr GuestAddr end() const { return table + 12 * uint32_t(N); }
};

// Set2Floats on the four fields of each cell, cell 0 first: the destinations rise in steps of 8
// from the table's first byte to its last.
void FillCells(Guest g, GuestAddr table, std::span<const Cell> cells,
               std::span<const Formula> formulas);
// Set2Floats on each pair, at `first`, first + 8, ...
void FillPairs(Guest g, GuestAddr first, std::span<const Pair> pairs);
// Frame 0's offset; then per frame k from 1: the cell and duration halfwords and the offset.
void FillFrames(Guest g, GuestAddr table, std::span<const int16_t> cells,
                std::span<const int16_t> durations, std::span<const Pair> offsets);

template <size_t N, size_t F>
void FillCellTable(Guest g, const CellTable<N, F>& d) {
  if constexpr (F > 0) rex::ppc::EnterScalarFp(g.ctx);
  FillCells(g, d.table, d.cells, d.formulas);
}
template <size_t N>
void FillPairTable(Guest g, const PairTable<N>& d) {
  FillPairs(g, d.first, d.pairs);
}
template <size_t N>
void FillFrameTable(Guest g, const FrameTable<N>& d) {
  FillFrames(g, d.table, d.cells, d.durations, d.offsets);
}

// --- Writing descriptions in the form of their tables --------------------------------------

// Cell k = rule(k), k = 0 .. N - 1: a run whose sources step with the cell number.
template <size_t N, class Rule>
constexpr std::array<Cell, N> CellsByRule(Rule rule) {
  std::array<Cell, N> cells{};
  for (size_t k = 0; k < N; ++k) cells[k] = rule(uint32_t(k));
  return cells;
}

// Cells whose columns share their u sources and whose rows share their v sources.
template <size_t C, size_t R>
struct Grid {
  std::array<Source, C> u0, u1;  // uvTopLeft.x, uvBottomRight.x by column
  std::array<Source, R> v0, v1;  // uvTopLeft.y, uvBottomRight.y by row
};
// Cell k = column + C * row, one size and offset for all; N may stop short of C * R.
template <size_t N, size_t C, size_t R>
constexpr std::array<Cell, N> GridCells(const Grid<C, R>& grid, Pair size, Pair offset) {
  static_assert(N <= C * R);
  return CellsByRule<N>([&](uint32_t k) {
    size_t c = k % C, r = k / C;
    return Cell{{grid.u0[c], grid.v0[r]}, {grid.u1[c], grid.v1[r]}, size, offset};
  });
}

// Cells whose texture corners are listed one by one and whose size and offset are shared.
struct UvRow {
  Pair uvTopLeft, uvBottomRight;
};
template <size_t N>
constexpr std::array<Cell, N> UvRows(const std::array<UvRow, N>& rows, Pair size, Pair offset) {
  return CellsByRule<N>([&](uint32_t k) {
    return Cell{rows[k].uvTopLeft, rows[k].uvBottomRight, size, offset};
  });
}

// A strip of cells that share their edges: cell k spans from edges[first + k] to the next edge.
template <size_t N, size_t E>
constexpr std::array<Cell, N> StripCells(const std::array<Source, E>& edges, size_t first,
                                         Source v0, Source v1, Pair size, Pair offset) {
  static_assert(N < E);
  return CellsByRule<N>([&](uint32_t k) {
    return Cell{{edges[first + k], v0}, {edges[first + k + 1], v1}, size, offset};
  });
}

// Sources that step with the index: base + step * i, i = 0 .. N - 1.
template <size_t N>
constexpr std::array<Source, N> Steps(Source base, int32_t step) {
  std::array<Source, N> s{};
  for (size_t i = 0; i < N; ++i) s[i] = Source(int64_t(base) + int64_t(step) * int64_t(i));
  return s;
}

namespace detail {
void DescriptionFault();  // never defined: reaching it in a constant expression fails the build
}  // namespace detail

// The four x sources of a cell (uvTopLeft, uvBottomRight, size, offset), or its four y sources.
using Sources4 = std::array<Source, 4>;
// Cells first .. last share their y sources.
struct RowRange {
  uint32_t first, last;
  Sources4 y;
};
// Cells whose x sources are listed cell by cell and whose y sources are shared by ranges of cells;
// every cell must lie in exactly one range.
template <size_t N>
constexpr std::array<Cell, N> XByCellYByRange(const std::array<Sources4, N>& x,
                                              std::initializer_list<RowRange> rows) {
  std::array<Cell, N> cells{};
  std::array<bool, N> seen{};
  for (const RowRange& r : rows) {
    for (uint32_t k = r.first; k <= r.last; ++k) {
      if (k >= N || seen[k]) detail::DescriptionFault();
      seen[k] = true;
      cells[k] = Cell{{x[k][0], r.y[0]}, {x[k][1], r.y[1]}, {x[k][2], r.y[2]}, {x[k][3], r.y[3]}};
    }
  }
  for (bool s : seen) {
    if (!s) detail::DescriptionFault();
  }
  return cells;
}

// Cells first .. last take `pair` in one field (&Cell::size, &Cell::offset, ...).
struct PairRange {
  uint32_t first, last;
  Pair pair;
};
template <size_t N>
constexpr std::array<Cell, N> WithRanges(std::array<Cell, N> cells, Pair Cell::*field,
                                         std::initializer_list<PairRange> ranges) {
  for (const PairRange& r : ranges) {
    for (uint32_t k = r.first; k <= r.last; ++k) {
      if (k >= N) detail::DescriptionFault();
      cells[k].*field = r.pair;
    }
  }
  return cells;
}

// The parts of a table one after the other.
template <size_t... N>
constexpr std::array<Cell, (0 + ... + N)> Concat(const std::array<Cell, N>&... parts) {
  std::array<Cell, (0 + ... + N)> cells{};
  size_t i = 0;
  ((std::copy(parts.begin(), parts.end(), cells.begin() + i), i += N), ...);
  return cells;
}

// A cell, duration or other value of frames 1 to N - 1 from a rule over the frame number.
template <size_t N, class Rule>
constexpr std::array<int16_t, N - 1> ByFrame(Rule rule) {
  std::array<int16_t, N - 1> v{};
  for (size_t k = 1; k < N; ++k) v[k - 1] = int16_t(rule(uint32_t(k)));
  return v;
}

// `cells` with the listed cells replaced.
template <size_t N>
constexpr std::array<Cell, N> WithCells(std::array<Cell, N> cells,
                                        std::initializer_list<std::pair<size_t, Cell>> overrides) {
  for (const auto& [k, cell] : overrides) cells[k] = cell;
  return cells;
}

// Pair k = rule(k), k = 0 .. N - 1.
template <size_t N, class Rule>
constexpr std::array<Pair, N> PairsByRule(Rule rule) {
  std::array<Pair, N> pairs{};
  for (size_t k = 0; k < N; ++k) pairs[k] = rule(uint32_t(k));
  return pairs;
}

// The same pair N times.
template <size_t N>
constexpr std::array<Pair, N> Repeat(Pair p) {
  std::array<Pair, N> pairs{};
  pairs.fill(p);
  return pairs;
}

// True when every source is a float of the image or a formula the description has, and every
// formula loads only floats of the image.
template <size_t N, size_t F>
constexpr bool SourcesValid(const CellTable<N, F>& d) {
  auto ok = [&](Source s) { return s < kFormulaLimit ? s < F : s >= 0x82000000u; };
  for (const Cell& c : d.cells) {
    for (const Pair& p : {c.uvTopLeft, c.uvBottomRight, c.size, c.offset}) {
      if (!ok(p.x) || !ok(p.y)) return false;
    }
  }
  for (const Formula& f : d.formulas) {
    if (f.size == 0) return false;
    for (uint32_t i = 0; i < f.size; ++i) {
      if (f.terms[i].op == Op::kLoad && f.terms[i].address < 0x82000000u) return false;
    }
  }
  return true;
}

// --- Colours, runs of records, derived floats ----------------------------------------------

// `count` records from `first` on, `stride` bytes apart.
struct RecordRun {
  GuestAddr first;
  uint32_t stride;
  uint32_t count;
};

// Set4Floats(target, the four floats).
struct ColourSources {
  GuestAddr target;
  std::array<Source, 4> rgba;
};
void SetColour(Guest g, const ColourSources& d);

// SetVec2Default on each record, the first record first.
void SetDefaultVec2Run(Guest g, const RecordRun& d);

// --- Records with a constructor of their own ----------------------------------------------

// SetVec2Default on the leading Vec2 of each record of the run.
struct DefaultVec2s {
  RecordRun run;
};
// The profiler section constructor on each section of the run, the first first.
struct ProfilerSections {
  RecordRun run;
};
// The identity matrix constructor on one Matrix4x4.
struct IdentityMatrix {
  GuestAddr matrix;
};
// SetPackedColour(target, red, green, blue, alpha).
struct PackedColourBytes {
  GuestAddr target;
  uint8_t red, green, blue, alpha;
};
// StateLatchInit(latch, value).
struct LatchStart {
  GuestAddr latch;
  int16_t value;
};
void ConstructProfilerSections(Guest g, const RecordRun& d);
void ConstructIdentityMatrix(Guest g, GuestAddr matrix);
void SetPackedColourBytes(Guest g, const PackedColourBytes& d);
void StartLatch(Guest g, const LatchStart& d);

// --- Derived float constants --------------------------------------------------------------
//
// A float global computed once at start-up from floats at fixed addresses: a copy of a word, a
// negation, one single-precision operation, or a multiply-add fused in double and then rounded to
// single. Each is its own initialiser; a family of them is a table of rows.
enum class Derived : uint8_t { kCopy, kNegate, kAdd, kSub, kMul, kDiv, kFusedMulAdd };
constexpr uint32_t OperandCount(Derived form) {
  return form == Derived::kCopy || form == Derived::kNegate ? 1
         : form == Derived::kFusedMulAdd                    ? 3
                                                            : 2;
}
struct DerivedFloat {
  GuestAddr initialiser;
  GuestAddr target;
  Derived form;
  std::array<GuestAddr, 3> operands;  // in the order the formula is written; the rest 0
};
// Scalar float mode first; a copy moves the word and a negation flips its sign bit, both without
// a float conversion; the operations round to single once (the fused form: once to double, then to
// single); the result stored at the target.
void StoreDerivedFloat(Guest g, const DerivedFloat& d);

// --- Word copies ----------------------------------------------------------------------------

// Word k of the destinations, first + stride * k, gets the word at sources[k], moved unchanged.
template <size_t N>
struct WordCopies {
  GuestAddr first;
  uint32_t stride;
  std::array<GuestAddr, N> sources;
};
void CopyWords(Guest g, GuestAddr first, uint32_t stride, std::span<const GuestAddr> sources);

// `count` sources from `first` on, `step` bytes apart (0: the same word each time).
struct WordRun {
  uint32_t count;
  GuestAddr first;
  uint32_t step;
};
// The runs one after the other; together they give exactly N sources.
template <size_t N>
constexpr std::array<GuestAddr, N> WordRuns(std::initializer_list<WordRun> runs) {
  std::array<GuestAddr, N> sources{};
  size_t k = 0;
  for (const WordRun& r : runs) {
    for (uint32_t i = 0; i < r.count; ++i) {
      if (k == N) detail::DescriptionFault();
      sources[k++] = r.first + r.step * i;
    }
  }
  if (k != N) detail::DescriptionFault();
  return sources;
}

// Set4Floats on each, in the order listed, in scalar float mode (a subnormal source stays one).
template <size_t N>
struct Vec4Table {
  std::array<ColourSources, N> vec4s;
};

// --- Scaled float records -----------------------------------------------------------------
//
// A 48-byte record of three groups of four floats whose first word is left to the image
// (ScaledFloatRecord): of each group the first three floats are the source record's times the
// factor, rounded once to single, and the fourth is the source's float moved unchanged. All
// eleven are computed before the first is stored, in scalar float mode.
struct ScaledRecordSources {
  GuestAddr record;
  GuestAddr source;
  GuestAddr factor;
};
void ScaleFloatRecord(Guest g, const ScaledRecordSources& d);

// --- Exit routines of globals -------------------------------------------------------------
//
// Families of one-line routines, each row its own routine at its own guest address:
// Member<Rows, I>::Run is the routine of row I, Member<Rows, I>::kAddress its address.

// An exit routine that frees the storage of one global vector and leaves it {0, 0, 0}.
struct VectorTeardown {
  GuestAddr exitRoutine;
  GuestAddr vector;
};
template <const auto& Rows, size_t I>
struct TeardownVectorAtExit {
  static constexpr GuestAddr kAddress = Rows[I].exitRoutine;
  static void Run(Guest g);
};

// An initialiser that only registers an exit routine; it answers what atexit answers.
struct ExitRegistration {
  GuestAddr initialiser;
  GuestAddr exitRoutine;
};
template <const auto& Rows, size_t I>
struct RegisterExitRoutine {
  static constexpr GuestAddr kAddress = Rows[I].initialiser;
  static int32_t Run(Guest g);
};

void FreeVectorStorage(Guest g, GuestAddr vector);
int32_t RegisterAtExit(Guest g, GuestAddr exit_routine);

template <const auto& Rows, size_t I>
void TeardownVectorAtExit<Rows, I>::Run(Guest g) {
  FreeVectorStorage(g, Rows[I].vector);
}
template <const auto& Rows, size_t I>
int32_t RegisterExitRoutine<Rows, I>::Run(Guest g) {
  return RegisterAtExit(g, Rows[I].exitRoutine);
}

}  // namespace qf::init
