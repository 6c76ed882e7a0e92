/*
 * Checks the float setters, the interpolation routines, the packed colour and the identity matrix
 * on guest memory. Some tests call the C++ functions directly; others load the guest registers and
 * go through the entry wrapper or the address lookup, which also fixes which register carries
 * which argument.
 */
#include "core/maths/vector_setters.h"

#include <cmath>

#include "core/maths/matrix_identity.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

using VectorSetters = CoreTest;

TEST_F(VectorSetters, SettersRoundToSingleAndSet3LeavesTheFourthFloat) {
  GuestAddr v = Alloc(16);
  image().F32(v + 12, 9.0f);
  Set3Floats(g(), v, 1.0f, -2.0f, 3.5f);
  EXPECT_EQ(g().f32(v + 8), 3.5f);
  EXPECT_EQ(g().f32(v + 12), 9.0f);

  // By guest address convention: doubles in f1..f4, stored rounded once.
  g().ctx.r3.u64 = v;
  g().ctx.f[1].f64 = 0.1;
  g().ctx.f[2].f64 = 2.0;
  g().ctx.f[3].f64 = -0.0;
  // Too large for a single, so the store rounds it to infinity; the negative zero before it must
  // keep its sign.
  g().ctx.f[4].f64 = 1e300;
  rex::GuestEntry<&Set4Floats>(g().ctx, base());
  EXPECT_EQ(g().f32(v), 0.1f);
  EXPECT_EQ(g().f32(v + 4), 2.0f);
  EXPECT_TRUE(std::signbit(g().f32(v + 8)));
  EXPECT_TRUE(std::isinf(g().f32(v + 12)));
  EXPECT_EQ(g().ctx.r3.u32, v);
}

TEST_F(VectorSetters, LerpVec4InterpolatesExtrapolatesAndMayWriteOverItsInput) {
  GuestAddr a = Alloc(16), b = Alloc(16), out = Alloc(16);
  image().Floats(a, {2, 0, 1, -4});
  image().Floats(b, {6, 10, 1, 4});
  struct Case {
    float t;
    float expect[4];
  } cases[] = {{0.25f, {3, 2.5f, 1, -2}},
               {0, {2, 0, 1, -4}},
               {1, {6, 10, 1, 4}},
               {0.5f, {4, 5, 1, 0}},
               {1.5f, {8, 15, 1, 8}}};
  // Each float is a * (1 - t) + b * t: at t = 0.25 the first is 2 * 0.75 + 6 * 0.25 = 3. At t =
  // 1.5 the line runs on past b to 8.
  for (const auto& c : cases) {
    LerpVec4(g(), out, a, b, c.t);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g().f32(out + 4 * i), c.expect[i]) << c.t << " " << i;
    // A marker in the fourth float, which LerpVec3 must leave alone.
    image().F32(out + 12, 99);
    LerpVec3(g(), out, a, b, c.t);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g().f32(out + 4 * i), c.expect[i]) << c.t << " " << i;
    EXPECT_EQ(g().f32(out + 12), 99.0f);
  }
  // With the output on top of a, each float has to be read before it is overwritten: (2 + 6) / 2 =
  // 4 and (-4 + 4) / 2 = 0.
  LerpVec4(g(), a, a, b, 0.5f);
  EXPECT_EQ(g().f32(a), 4.0f);
  EXPECT_EQ(g().f32(a + 12), 0.0f);
}

TEST_F(VectorSetters, LerpVec4UsesTheImagesUnitAndOneFusedRounding) {
  GuestAddr a = Alloc(16), b = Alloc(16), out = Alloc(16);
  image().F32(addr::kCoordHigh, 2.0f);  // the unit is read from the image, not assumed
  image().Floats(a, {1, 1, 1, 1});
  image().Floats(b, {0, 0, 0, 0});
  // With a unit of 2 the weight of a is 2 - 0.5 = 1.5; a built-in 1 would give 0.5.
  LerpVec4(g(), out, a, b, 0.5f);
  EXPECT_EQ(g().f32(out), 1.5f);

  // a * k + b * t where a * k alone is not a single: the fused form rounds once.
  image().F32(addr::kCoordHigh, 1.0f);
  float av = 1.0f + 0x1p-23f, tv = 0x1p-24f;
  image().Floats(a, {av, av, av, av});
  image().Floats(b, {-av, -av, -av, -av});
  LerpVec4(g(), out, a, b, tv);
  float k = 1.0f - tv;
  // Scaling by a power of two is exact here, so the only rounding left is that of the fused sum.
  float bt = -av * tv;
  EXPECT_EQ(g().f32(out), std::fmaf(av, k, bt));
}

TEST_F(VectorSetters, LerpFloatStoresThroughTheAddressInR4) {
  GuestAddr out = Alloc(4);
  g().ctx.r3.u64 = 0xBAD;  // the place of a, unread
  g().ctx.r4.u64 = out;
  g().ctx.f[1].f64 = 2.0;
  g().ctx.f[2].f64 = 6.0;
  g().ctx.f[3].f64 = 0.25;
  runtime().LookupFunction(LerpFloatAddress)(g().ctx, base());
  EXPECT_EQ(g().f32(out), 3.0f);
}

TEST_F(VectorSetters, PackedColourIsTheBigEndianWordAlphaRedGreenBlue) {
  GuestAddr c = Alloc(4);
  g().ctx.r3.u64 = c;
  g().ctx.r4.u64 = 0x1FF;  // red: the low byte only
  g().ctx.r5.u64 = 0x80;
  g().ctx.r6.u64 = 0x01;
  g().ctx.r7.u64 = 0xFFFFFF40;  // alpha
  runtime().LookupFunction(SetPackedColourAddress)(g().ctx, base());
  // Only the low byte of each register counts: alpha 0x40, red 0xFF, green 0x80, blue 0x01, from
  // the top byte down.
  EXPECT_EQ(g().u32(c), 0x40FF8001u);
}

TEST_F(VectorSetters, TheSettersAreReachedAtTheirAddresses) {
  for (uint32_t a :
       {Set3FloatsAddress, Set4FloatsAddress, LerpFloatAddress, LerpVec3Address, LerpVec4Address}) {
    EXPECT_NE(runtime().LookupFunction(a), nullptr) << std::hex << a;
  }
}

TEST_F(VectorSetters, MatrixIdentityAtAnUnalignedAddress) {
  // Two bytes off alignment, with room for all 64 bytes of the matrix. Elements 0, 5, 10 and 15
  // are the diagonal.
  GuestAddr m = Alloc(80) + 2;
  MatrixIdentity(g(), m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(g().f32(m + 4 * i), i % 5 == 0 ? 1.0f : 0.0f) << i;
}

}  // namespace
}  // namespace qf::test
