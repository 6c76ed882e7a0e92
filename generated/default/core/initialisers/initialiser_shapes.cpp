/*
 * Carries out the descriptions that the initialisers pass in: it reads source floats or words from
 * guest memory and stores them in tables and records. Cell, pair and frame tables go through Set,
 * which has Read resolve both components, by address or by formula, and then stores the pair. The
 * other routines handle derived floats, scaled records and word copies, or pass on to one
 * constructor or runtime call.
 */
#include "quillfang_pch.h"

#include "core/initialisers/initialiser_shapes.h"

#include <bit>

#include "core/containers/guest_containers.h"
#include "core/initialisers/sprite_cell.h"
#include "core/main_loop/frame_profiler.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"

namespace qf::init {

// Operands come before their operator: Sub(At(p), At(q)) runs as load p, load q, subtract, and
// leaves p - q in stack[0].
float Evaluate(Guest g, const Formula& f) {
  using namespace rex::ppc;
  // A term pushes at most one value, so kMaxTerms slots are enough for any program that fits in a
  // Formula.
  std::array<float, kMaxTerms> stack{};
  uint32_t top = 0;  // the constexpr builders only make well-formed programs
  for (uint32_t i = 0; i < f.size; ++i) {
    const Term& t = f.terms[i];
    switch (t.op) {
      case Op::kLoad:
        stack[top++] = g.f32(t.address);
        break;
      case Op::kNegate:
        stack[top - 1] = -stack[top - 1];
        break;
      case Op::kFusedMulAdd: {
        // With a, b and c on the stack, top goes from 3 to 1; b and c then lie just above top,
        // still intact, and the result replaces a.
        top -= 2;
        float& a = stack[top - 1];
        a = RoundSingle(Fmadd(a, stack[top], stack[top + 1]));
        break;
      }
      default: {
        // The right operand was pushed last and is popped first, which keeps kSub as a - b.
        float b = stack[--top];
        float& a = stack[top - 1];
        a = t.op == Op::kAdd ? AddS(a, b) : t.op == Op::kSub ? SubS(a, b) : MulS(a, b);
        break;
      }
    }
  }
  return stack[0];
}

namespace {

// The split at kFormulaLimit is sound because image addresses lie far above it. Callers that pass
// an empty span must use addresses only.
float Read(Guest g, Source s, std::span<const Formula> formulas) {
  return s < kFormulaLimit ? Evaluate(g, formulas[s]) : g.f32(s);
}

void Set(Guest g, GuestAddr at, const Pair& p, std::span<const Formula> formulas) {
  Set2Floats(g, at, Read(g, p.x, formulas), Read(g, p.y, formulas));
}

}  // namespace

void FillCells(Guest g, GuestAddr table, std::span<const Cell> cells,
               std::span<const Formula> formulas) {
  for (rex::GuestPtr<SpriteCell> at(table); const Cell& c : cells) {
    Set(g, at.field(&SpriteCell::uvTopLeft).addr(), c.uvTopLeft, formulas);
    Set(g, at.field(&SpriteCell::uvBottomRight).addr(), c.uvBottomRight, formulas);
    Set(g, at.field(&SpriteCell::size).addr(), c.size, formulas);
    Set(g, at.field(&SpriteCell::offset).addr(), c.offset, formulas);
    ++at;
  }
}

void FillPairs(Guest g, GuestAddr first, std::span<const Pair> pairs) {
  for (rex::GuestPtr<Vec2> at(first); const Pair& p : pairs) Set(g, at.addr(), p, {}), ++at;
}

void FillFrames(Guest g, GuestAddr table, std::span<const int16_t> cells,
                std::span<const int16_t> durations, std::span<const Pair> offsets) {
  const rex::GuestPtr<AnimationFrame> first(table);
  Set(g, first.field(&AnimationFrame::offset).addr(), offsets[0], {});
  // The offsets set the frame count; the other two lists are one shorter, so frame k reads their
  // entry k - 1.
  for (size_t k = 1; k < offsets.size(); ++k) {
    const auto frame = first + uint32_t(k);
    AnimationFrame& f = frame.ref(g);
    f.cell = cells[k - 1];
    f.duration = durations[k - 1];
    Set(g, frame.field(&AnimationFrame::offset).addr(), offsets[k], {});
  }
}

void SetColour(Guest g, const ColourSources& d) {
  Set4Floats(g, d.target, g.f32(d.rgba[0]), g.f32(d.rgba[1]), g.f32(d.rgba[2]), g.f32(d.rgba[3]));
}

void SetDefaultVec2Run(Guest g, const RecordRun& d) {
  GuestAddr at = d.first;
  // The signed counter makes a count of 0 start at -1, so nothing is written.
  for (int32_t n = int32_t(d.count) - 1; n >= 0; --n, at += d.stride) SetVec2Default(g, at);
}

void ConstructProfilerSections(Guest g, const RecordRun& d) {
  for (uint32_t k = 0; k < d.count; ++k) ProfilerSectionConstruct(g, d.first + d.stride * k);
}

void ConstructIdentityMatrix(Guest g, GuestAddr matrix) {
  MatrixIdentityReturn(g, matrix);
}

void SetPackedColourBytes(Guest g, const PackedColourBytes& d) {
  SetPackedColour(g, d.target, d.red, d.green, d.blue, d.alpha);
}

void StartLatch(Guest g, const LatchStart& d) {
  StateLatchInit(g, d.latch, d.value);
}

void StoreDerivedFloat(Guest g, const DerivedFloat& d) {
  using namespace rex::ppc;
  EnterScalarFp(g.ctx);
  const auto& op = d.operands;
  switch (d.form) {
    case Derived::kCopy:
      g.set_u32(d.target, g.u32(op[0]));
      return;
    case Derived::kNegate:
      g.set_u32(d.target, g.u32(op[0]) ^ 0x80000000u);
      return;
    case Derived::kFusedMulAdd:
      g.set_f32(d.target, RoundSingle(Fmadd(g.f32(op[0]), g.f32(op[1]), g.f32(op[2]))));
      return;
    // The two-operand forms leave the switch here; below, whatever is not kAdd, kSub or kMul is
    // divided.
    default:
      break;
  }
  float a = g.f32(op[0]), b = g.f32(op[1]);
  g.set_f32(d.target, d.form == Derived::kAdd   ? AddS(a, b)
                      : d.form == Derived::kSub ? SubS(a, b)
                      : d.form == Derived::kMul ? MulS(a, b)
                                                : DivS(a, b));
}

void ScaleFloatRecord(Guest g, const ScaledRecordSources& d) {
  using namespace rex::ppc;
  EnterScalarFp(g.ctx);
  const float factor = g.f32(d.factor);
  // The results are collected first, so a record that overlaps its source or factor is still
  // computed from the old contents.
  std::array<uint32_t, 11> words{};
  for (uint32_t i = 0; i < 11; ++i) {
    // o runs from 4 to 44 and so skips the first word of the record; i = 2 gives 12, the first
    // word copied unscaled.
    GuestAddr o = 4 + 4 * i;
    // The fourth float of each group (+12, +28, +44) passes through a float register unchanged.
    words[i] = o % 16 == 12 ? g.u32(d.source + o)
                            : std::bit_cast<uint32_t>(MulS(g.f32(d.source + o), factor));
  }
  for (uint32_t i = 0; i < 11; ++i) g.set_u32(d.record + 4 + 4 * i, words[i]);
}

void FreeVectorStorage(Guest g, GuestAddr vector) {
  VectorFreeStorage(g, vector);
}

int32_t RegisterAtExit(Guest g, GuestAddr exit_routine) {
  return crt::Atexit(g, exit_routine);
}

void CopyWords(Guest g, GuestAddr first, uint32_t stride, std::span<const GuestAddr> sources) {
  // Each word is stored before the next is read, so a source that is also an earlier destination
  // yields the new word.
  for (GuestAddr source : sources) g.set_u32(first, g.u32(source)), first += stride;
}

}  // namespace qf::init
