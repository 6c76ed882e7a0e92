// Typed routines at the guest boundary: the adapter, calls by address and through virtual tables,
// stack arguments, scoped stack frames and the PowerPC numeric helpers.
#include <cmath>
#include <limits>

#include "rex/ppc/numeric.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

using rex::Guest;
using rex::GuestAddr;

// A routine with mixed integer and floating-point arguments: integers count from r3, floats from f1.
float Blend(Guest g, GuestAddr obj, float t, int16_t bias, double scale) {
  return float(g.f32(obj) * t * scale) + bias;
}
// Ten integer arguments: the ninth and tenth come from the caller's stack slots.
uint32_t SumTen(Guest, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f,
                uint32_t h, uint32_t i, uint16_t ninth, uint8_t tenth) {
  return a + b + c + d + e + f + h + i + ninth * 1000u + tenth * 100000u;
}
int32_t Negate(Guest, int32_t v) { return -v; }
bool IsOdd(Guest, uint32_t v) { return v & 1; }

class GuestCall : public GuestTest {};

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
  uint32_t r = rex::CallGuest<uint32_t>(g(), kSum, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, uint16_t(9),
                                        uint8_t(3));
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
  } cases[] = {{1.9, 1},          {-1.9, -1},          {3e9, INT32_MAX},
               {-3e9, INT32_MIN}, {nan, INT32_MIN},    {2147483647.0, INT32_MAX},
               {INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN}};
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
