// Typed routines at the guest boundary: the adapter, calls by address and through virtual tables,
// stack arguments, scoped stack frames and the PowerPC numeric helpers.
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

using rex::Guest;
using rex::GuestAddr;

// A routine with mixed integer and floating-point arguments (r3, f1, r5, f2).
float Blend(Guest g, GuestAddr obj, float t, int16_t bias, double scale) {
  return float(g.f32(obj) * t * scale) + bias;
}
// Ten integer arguments: the ninth and tenth come from the caller's stack slots.
uint32_t SumTen(Guest, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f,
                uint32_t h, uint32_t i, uint16_t ninth, uint8_t tenth) {
  return a + b + c + d + e + f + h + i + ninth * 1000u + tenth * 100000u;
}
int32_t Negate(Guest, int32_t v) {
  return -v;
}
bool IsOdd(Guest, uint32_t v) {
  return v & 1;
}

class GuestCall : public GuestTest {};

// One routine declared built, one declared with its owner not built yet.
QF_ROUTINE(0x82800010, float, ScaleBy, GuestAddr obj, float t, int16_t bias);
QF_FORWARDER(0x82800014, uint32_t, NotBuiltYet, GuestAddr obj, float t, uint8_t flag);
float ScaleBy(Guest g, GuestAddr obj, float t, int16_t bias) {
  return g.f32(obj) * t + bias;
}

TEST_F(GuestCall, DeclaredRoutineIsRegisteredAtItsDeclaredAddress) {
  constexpr rex::GuestFunctionRecord kEntry = QF_ROUTINE_ENTRY(ScaleBy);
  static_assert(kEntry.guest == 0x82800010);
  runtime().RegisterFunction(kEntry.guest, kEntry.host);
  uint32_t obj = Alloc(16);
  image().F32(obj, 3.0f);
  EXPECT_FLOAT_EQ(rex::CallGuest<float>(g(), ScaleByAddress, obj, 2.0f, int16_t(-1)), 5.0f);
  EXPECT_FLOAT_EQ(ScaleBy(g(), obj, 2.0f, -1), 5.0f);  // called by name: directly
}

TEST_F(GuestCall, ForwarderTakesTheTablePathWithArgumentsByPosition) {
  // Not built: the resolver's answer, 0, logged once.
  EXPECT_EQ(NotBuiltYet(g(), 0x1000, 1.5f, 7), 0u);
  // A fake at the declared address answers, and reads each argument where its position puts it.
  Fake(NotBuiltYetAddress,
       [](Guest g) { g.ctx.r3.u64 = g.ctx.r3.u32 + uint32_t(g.ctx.f[1].f64 * 10) + g.ctx.r5.u32; });
  EXPECT_EQ(NotBuiltYet(g(), 0x1000, 1.5f, 7), 0x1000u + 15u + 7u);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].address, NotBuiltYetAddress);
}

// Routines whose record argument is typed: the record travels as its address.
struct Span {
  rex::be<uint32_t> first, last;
};
QF_ROUTINE(0x82800018, uint32_t, SpanLength, rex::GuestPtr<Span> span, float scale);
QF_FORWARDER(0x8280001C, uint32_t, SpanNotBuilt, uint32_t tag, rex::GuestPtr<Span> span);
uint32_t SpanLength(Guest g, rex::GuestPtr<Span> span, float scale) {
  const Span& s = span.ref(g);
  return uint32_t(float(s.last - s.first) * scale);
}

TEST_F(GuestCall, ATypedRecordArgumentTravelsAsItsAddress) {
  GuestAddr at = Alloc(sizeof(Span));
  g().ref<Span>(at) = {10, 14};
  const rex::GuestPtr<Span> span(at);
  // Through the table, the adapter reads the address back into the typed argument.
  constexpr rex::GuestFunctionRecord kEntry = QF_ROUTINE_ENTRY(SpanLength);
  runtime().RegisterFunction(kEntry.guest, kEntry.host);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), SpanLengthAddress, span, 2.5f), 10u);
  EXPECT_EQ(ctx().r3.u64, 10u);
  // A forwarder places it by position, as the record's address and nothing else.
  Fake(SpanNotBuiltAddress, [](Guest t) { t.ctx.r3.u64 = t.ctx.r4.u64; });
  EXPECT_EQ(SpanNotBuilt(g(), 7, span), at);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].r3, 7u);
  EXPECT_EQ(calls()[0].r4, at);
  // And a virtual call the same way, after the object.
  GuestAddr vtable = Alloc(8), object = Alloc(8);
  uint32_t slot1 = NextFakeAddress();
  image().VTable(vtable, {0, slot1});
  image().U32(object, vtable);
  Fake(slot1, [](Guest t) { t.ctx.r3.u64 = t.ctx.r4.u64; });
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), object, 1, span), at);
}

TEST_F(GuestCall, TypedRoutineThroughItsRegisteredAddress) {
  constexpr uint32_t kBlend = 0x82800000, kNegate = 0x82800004, kOdd = 0x82800008;
  runtime().RegisterFunction(kBlend, &rex::GuestEntry<&Blend>);
  runtime().RegisterFunction(kNegate, &rex::GuestEntry<&Negate>);
  runtime().RegisterFunction(kOdd, &rex::GuestEntry<&IsOdd>);
  uint32_t obj = Alloc(16);
  image().F32(obj, 2.0f);

  EXPECT_FLOAT_EQ(rex::CallGuest<float>(g(), kBlend, obj, 0.5f, int16_t(-3), 4.0), 1.0f);
  EXPECT_EQ(rex::CallGuest<int32_t>(g(), kNegate, 5), -5);
  EXPECT_EQ(ctx().r3.u64, uint64_t(-5));  // sign-extended into the full register
  EXPECT_TRUE(rex::CallGuest<bool>(g(), kOdd, 7u));
  EXPECT_FALSE(rex::CallGuest<bool>(g(), kOdd, 8u));
}

TEST_F(GuestCall, StackArgumentsPastTheEighth) {
  constexpr uint32_t kSum = 0x8280000C;
  runtime().RegisterFunction(kSum, &rex::GuestEntry<&SumTen>);
  uint64_t r1 = ctx().r1.u64;
  uint32_t r =
      rex::CallGuest<uint32_t>(g(), kSum, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, uint16_t(9), uint8_t(3));
  EXPECT_EQ(r, 36u + 9000u + 300000u);
  EXPECT_EQ(ctx().r1.u64, r1);
}

TEST_F(GuestCall, VirtualCallThroughAFakeTable) {
  uint32_t vtable = Alloc(16), obj = Alloc(16);
  uint32_t slot2 = NextFakeAddress();
  image().VTable(vtable, {0, 0, slot2});
  image().U32(obj, vtable);
  FakeReturning(slot2, 77);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), obj, 2, 5u), 77u);
  ASSERT_EQ(CallCount(slot2), 1u);
  EXPECT_EQ(calls()[0].r3, obj);  // the object is the first argument
  EXPECT_EQ(calls()[0].r4, 5u);

  // A slot whose routine is not built answers 0 instead of crashing.
  image().VTable(vtable, {0, 0, 0x82600000});
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), obj, 2), 0u);
}

// Where an argument travels: general register rN, floating-point register fN, or slot N of the
// caller's outgoing area (r1 + 80 + 8N).
struct At {
  char bank;
  int n;
};
constexpr At R(int n) {
  return {'r', n};
}
constexpr At F(int n) {
  return {'f', n};
}
constexpr At S(int n) {
  return {'s', n};
}

template <class... A>
struct Probe {
  static inline std::tuple<A...> got{};
  static void Routine(Guest, A... a) { got = std::tuple<A...>(a...); }
};

// A full register as the caller leaves it: signed values sign-extended, the rest zero-extended.
template <class T>
uint64_t Raw(T v) {
  if constexpr (std::is_signed_v<T>) return uint64_t(int64_t(v));
  return uint64_t(v);
}

constexpr uint8_t kPoisonByte = 0xA5;
constexpr uint64_t kPoisonWord = 0xA5A5A5A5A5A5A5A5;
constexpr uint64_t kPoisonGpr = 0x5A5A5A5A5A5A5A00;
constexpr double kPoisonFpr = -7777.0;
constexpr int kSlotsChecked = 4;

// Each row: the arguments and the registers or slots the position rule gives them. The adapter must
// find every argument there (and nowhere else: everything else holds poison), and CallGuest and
// CallVirtual must put it there, leave every other register and slot alone, and not touch the
// caller's own outgoing area.
class ArgumentPositions : public GuestTest {
 protected:
  struct Seen {
    rex::PPCContext ctx;
    std::array<uint64_t, kSlotsChecked> slots;
  };

  uint32_t Slot(uint32_t r1, int n) { return r1 + 80 + 8 * uint32_t(n); }

  void Poison() {
    for (int r = 3; r <= 10; ++r) ctx().gpr(r).u64 = kPoisonGpr + uint64_t(r);
    for (int f = 1; f <= 13; ++f) ctx().f[f].f64 = kPoisonFpr - f;
    // Below r1 (where a caller's own frame goes) and the caller's outgoing area above it.
    std::memset(base() + ctx().r1.u32 - 256, kPoisonByte, 256 + 80 + 8 * kSlotsChecked);
  }

  template <class T>
  void Put(At at, T v) {
    if (at.bank == 'r') ctx().gpr(at.n).u64 = Raw(v);
    if (at.bank == 'f') ctx().f[at.n].f64 = double(v);
    if (at.bank == 's') rex::StoreU64(base(), Slot(ctx().r1.u32, at.n), Raw(v));
  }

  // Every argument where `where` says, every other register and slot still poisoned.
  template <class... A>
  void ExpectSeen(Seen s, const std::vector<At>& where, A... args) {
    std::vector<uint64_t> gprs(11, 0), slots(kSlotsChecked, kPoisonWord);
    std::vector<double> fprs(14, 0);
    for (int r = 3; r <= 10; ++r) gprs[size_t(r)] = kPoisonGpr + uint64_t(r);
    for (int f = 1; f <= 13; ++f) fprs[size_t(f)] = kPoisonFpr - f;
    size_t i = 0;
    auto expect = [&](auto v) {
      At at = where[i++];
      if (at.bank == 'r') gprs[size_t(at.n)] = Raw(v);
      if (at.bank == 'f') fprs[size_t(at.n)] = double(v);
      if (at.bank == 's') slots[size_t(at.n)] = Raw(v);
    };
    (expect(args), ...);
    for (int r = 3; r <= 10; ++r) EXPECT_EQ(s.ctx.gpr(r).u64, gprs[size_t(r)]) << "r" << r;
    for (int f = 1; f <= 13; ++f) EXPECT_EQ(s.ctx.f[f].f64, fprs[size_t(f)]) << "f" << f;
    for (int n = 0; n < kSlotsChecked; ++n)
      EXPECT_EQ(s.slots[size_t(n)], slots[size_t(n)]) << "slot " << n;
  }

  void Record(uint32_t address) {
    Fake(address, [this](Guest g) {
      seen_.ctx = g.ctx;
      for (int n = 0; n < kSlotsChecked; ++n)
        seen_.slots[size_t(n)] = rex::LoadU64(g.base, Slot(g.ctx.r1.u32, n));
    });
  }

  // The caller's r1 is back and its own outgoing area untouched.
  void ExpectCallerFrameKept(uint64_t r1) {
    EXPECT_EQ(ctx().r1.u64, r1);
    for (int n = 0; n < kSlotsChecked; ++n)
      EXPECT_EQ(rex::LoadU64(base(), Slot(uint32_t(r1), n)), kPoisonWord);
  }

  template <class... A>
  void ExpectPositions(const std::vector<At>& where, A... args) {
    ASSERT_EQ(where.size(), sizeof...(A));
    {
      SCOPED_TRACE("adapter");
      Poison();
      size_t i = 0;
      (Put(where[i++], args), ...);
      rex::GuestEntry<&Probe<A...>::Routine>(ctx(), base());
      EXPECT_EQ(Probe<A...>::got, std::make_tuple(args...));
    }
    uint32_t target = NextFakeAddress();
    Record(target);
    uint64_t r1 = ctx().r1.u64;
    {
      SCOPED_TRACE("CallGuest");
      Poison();
      rex::CallGuest(g(), target, args...);
      ExpectSeen(seen_, where, args...);
      ExpectCallerFrameKept(r1);
    }
    ExpectVirtual(target, where, args...);
  }

  // Through virtual slot 1 of an object, which takes the first position in place of the row's
  // first argument.
  template <class First, class... Rest>
  void ExpectVirtual(uint32_t target, const std::vector<At>& where, First, Rest... rest) {
    if constexpr (std::is_same_v<First, GuestAddr>) {
      SCOPED_TRACE("CallVirtual");
      uint32_t vtable = Alloc(8), object = Alloc(8);
      image().VTable(vtable, {0, target});
      image().U32(object, vtable);
      uint64_t r1 = ctx().r1.u64;
      Poison();
      rex::CallVirtual(g(), object, 1, rest...);
      ExpectSeen(seen_, where, object, rest...);
      ExpectCallerFrameKept(r1);
    }
  }

  Seen seen_{};
};

TEST_F(ArgumentPositions, EachArgumentTravelsWhereItsPositionPutsIt) {
  // (fighter, ratio, byte): the byte is the third position, r5.
  ExpectPositions({R(3), F(1), R(5)}, GuestAddr(0x40001000), 0.25f, uint8_t(0xC7));
  // A float first: r3 is used up and unread, the integer is r4.
  ExpectPositions({F(1), R(4)}, 1.5f, int32_t(-42));
  ExpectPositions({R(3), F(1), F(2), R(6)}, GuestAddr(0x40002000), -3.0f, 0.125, int16_t(-7));
  // Ten positions: integers past the eighth in the outgoing area, a float past the eighth still in
  // the next free f register with its slot left alone.
  ExpectPositions({R(3), F(1), R(5), R(6), F(2), R(8), R(9), R(10), F(3), S(1)},
                  GuestAddr(0x40003000), 2.0f, uint16_t(0xBEEF), 4u, 8.5, int32_t(-6), 7u,
                  uint8_t(0x80), -9.75f, 0xFEDCBA98u);
  ExpectPositions({F(1), R(4), F(2), R(6), R(7), R(8), R(9), R(10), S(0), F(3)}, 0.5,
                  GuestAddr(0x40004000), 1.0f, 3u, 4u, 5u, 6u, 7u, int16_t(-9), 6.25f);
}

uint32_t WithFrame(Guest g, uint32_t early) {
  rex::GuestStackFrame frame(g, 40);
  g.set_u32(frame.addr(), 123);
  if (early) return g.ctx.r1.u32;  // returns the moved stack pointer
  return g.u32(frame.addr());
}

TEST_F(GuestCall, StackFrameIsRestoredOnEveryReturn) {
  uint64_t r1 = ctx().r1.u64;
  uint32_t moved = WithFrame(g(), 1);
  EXPECT_LT(moved, uint32_t(r1));
  EXPECT_EQ(moved % 16, 0u);
  EXPECT_EQ(rex::LoadU32(base(), moved), uint32_t(r1));  // back chain
  EXPECT_EQ(ctx().r1.u64, r1);
  EXPECT_EQ(WithFrame(g(), 0), 123u);
  EXPECT_EQ(ctx().r1.u64, r1);
}

TEST(Numeric, FloatToIntegerSaturatesLikeThePowerPC) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct {
    double in;
    int32_t out;
  } cases[] = {{1.9, 1},
               {-1.9, -1},
               {3e9, INT32_MAX},
               {-3e9, INT32_MIN},
               {nan, INT32_MIN},
               {2147483647.0, INT32_MAX},
               {INFINITY, INT32_MAX},
               {-INFINITY, INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(rex::ppc::ToInt32(c.in), c.out) << c.in;
  EXPECT_EQ(rex::ppc::ToInt64(nan), INT64_MIN);
  EXPECT_EQ(rex::ppc::ToUint32(-5.0), 0u);
  EXPECT_EQ(rex::ppc::ToUint32(5e9), UINT32_MAX);
}

TEST(Numeric, DivisionNeverFaults) {
  struct {
    int32_t a, b, q, r;
  } cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, 0, 0, 7}, {INT32_MIN, -1, 0, INT32_MIN}};
  for (const auto& c : cases) {
    EXPECT_EQ(rex::ppc::DivS32(c.a, c.b), c.q) << c.a << "/" << c.b;
    EXPECT_EQ(rex::ppc::RemS32(c.a, c.b), c.r) << c.a << "%" << c.b;
  }
  EXPECT_EQ(rex::ppc::DivU32(5, 0), 0u);
  EXPECT_EQ(rex::ppc::DivS64(INT64_MIN, -1), 0);
}

TEST(Numeric, ShiftsByThirtyTwoToSixtyThree) {
  EXPECT_EQ(rex::ppc::Slw(1, 31), 0x80000000u);
  EXPECT_EQ(rex::ppc::Slw(1, 32), 0u);
  EXPECT_EQ(rex::ppc::Srw(0x80000000u, 63), 0u);
  EXPECT_EQ(rex::ppc::Sraw(-8, 40), -1);
  EXPECT_EQ(rex::ppc::Sraw(8, 40), 0);
  EXPECT_EQ(rex::ppc::Slw(1, 64), 1u);  // only the low six bits count
}

TEST(Numeric, FusedOnlyWhereAsked) {
  // 1 + 2^-30 squared: the fused form keeps the 2^-60 term that two roundings lose.
  double a = 1.0 + std::ldexp(1.0, -30);
  double c = -(1.0 + std::ldexp(1.0, -29));
  EXPECT_EQ(rex::ppc::Fmadd(a, a, c), std::ldexp(1.0, -60));
  volatile double product = a * a;
  EXPECT_EQ(product + c, 0.0);
}

}  // namespace
}  // namespace qf::test
