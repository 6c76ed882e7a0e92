// The directional blur kernel, the square Gaussian kernels, the sprite blur texture and the
// graphics slots.
#include "core/composition/gaussian_kernels.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "core/composition/composition_area.h"
#include "core/composition/composition_context.h"
#include "core/composition/composition_subpass.h"
#include "core/composition/sprite_blur.h"
#include "core/drawing/graphics_area.h"
#include "core/graphics/graphics_object.h"
#include "platform/d3d/d3d_device.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/sprite_fixture.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;
using ::testing::ElementsAre;

class Kernels : public SpriteTest {
 protected:
  // One kernel tap as it lies in guest memory: four floats, 16 bytes in all, with the sample
  // offset first.
  struct Entry {
    float x, y, weight, fourth;
  };
  // Copies `n` consecutive taps out through the guest accessors, so a test can keep one kernel
  // while the same guest buffer is rebuilt.
  std::vector<Entry> Read(GuestAddr at, uint32_t n) {
    std::vector<Entry> out;
    for (uint32_t i = 0; i < n; ++i, at += 16) {
      out.push_back({g().f32(at), g().f32(at + 4), g().f32(at + 8), g().f32(at + 12)});
    }
    return out;
  }
};

TEST_F(Kernels, BlurKernelAlongTheAxisWithMirroredTaps) {
  GuestAddr c = MakeContext();
  auto& p = g().ref<CompositionContext>(c).params;
  p.tapSpacing = 2.0f;
  p.blurAngle = 0.0f;
  GuestAddr kernel = Alloc(15 * 16);
  // Tap 12 mirrors tap 5, so the check of k[7 + 5].fourth below would read 99 if the builder left
  // that float alone.
  image().F32(kernel + 12 * 16 + 12, 99.0f);  // the fourth float of every tap is written
  BuildBlurKernel(g(), c, 320, 180, kernel, 0.0f, 1.5f, 1.0f);
  auto k = Read(kernel, 15);
  float sigma2 = 1.5f * 1.5f;
  // The centre weight is the one-dimensional Gaussian density at zero: with sigma 1.5 it is 1 /
  // sqrt(2 * pi * 2.25), about 0.266.
  EXPECT_FLOAT_EQ(k[0].weight, 1.0f / std::sqrt(2 * std::numbers::pi_v<float> * sigma2));
  EXPECT_EQ(k[0].x, 0.0f);
  // Tap 0 is the centre, taps 1 to 7 lie on the positive side and taps 8 to 14 are their mirrors,
  // so tap i pairs with 7 + i. Offsets are in texture coordinates: tap 3 at a spacing of 2 sits at
  // 6 / 320.
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(k[i].x, float(i) * (2.0f / 320.0f));
    EXPECT_EQ(k[i].y, 0.0f);
    // The falloff follows the tap index, not the spaced distance: tap 2 weighs exp(-4 / 4.5),
    // about 0.41 of the centre, although it lies four texels away.
    EXPECT_NEAR(k[i].weight, std::exp(-i * i / (2 * sigma2)) * k[0].weight, 1e-6);
    EXPECT_EQ(k[7 + i].x, -k[i].x);
    EXPECT_EQ(k[7 + i].y, -k[i].y);
    EXPECT_EQ(k[7 + i].weight, k[i].weight);
    EXPECT_EQ(k[7 + i].fourth, 0.0f);
  }
  // The gain scales every weight.
  BuildBlurKernel(g(), c, 320, 180, kernel, 0.0f, 1.5f, 3.0f);
  auto k3 = Read(kernel, 15);
  for (int i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(k3[i].weight, 3.0f * k[i].weight) << i;
}

TEST_F(Kernels, SeparableBlurRunsAlongThenAcrossTheAngle) {
  GuestAddr c = MakeContext();
  GuestAddr t = g().ref<CompositionContext>(c).quarterA;
  // Source and destination are the same texture, so the second pass can only sample what the first
  // one resolved into it.
  SeparableBlur(g(), c, t, t);
  EXPECT_THAT(Resolves(), ElementsAre(t, t));
  ASSERT_EQ(rec().draws().size(), 2u);
  for (const auto& d : rec().draws()) {
    EXPECT_EQ(d.pixel_shader, PixelShader(24));
    EXPECT_EQ(d.samplers[0].texture, t);
    EXPECT_EQ(d.X(1), 320.0f);
  }
  // First pass along x (angle 0), second along y (angle + pi / 2): tap 1 moves one texel.
  EXPECT_FLOAT_EQ(rec().draws()[0].Constant(1)[0], 1.0f / 320.0f);
  // A float cannot hold pi / 2 exactly, which leaves a tiny x component; hence a tolerance instead
  // of equality.
  EXPECT_NEAR(rec().draws()[1].Constant(1)[0], 0.0f, 1e-9);
  EXPECT_FLOAT_EQ(rec().draws()[1].Constant(1)[1], 1.0f / 180.0f);
  auto uploads = rec().Named("D3DDevice_SetShaderFloatConstants");
  ASSERT_EQ(uploads.size(), 2u);
  // One constant register for each of the fifteen taps, uploaded once per pass because the two
  // kernels differ in angle.
  EXPECT_EQ(uploads[0].Arg(3), 15u);
}

TEST_F(Kernels, GaussianWeightsOfEveryKernelSumToOne) {
  BuildGaussianKernels(g());
  for (uint32_t i = 0; i < kKernelCount; ++i) {
    SCOPED_TRACE(i);
    const auto& k = kGaussianKernels[i];
    // Kernel i is a square of side 2i + 3: kernel 0 has 3 x 3 = 9 taps, kernel 1 has 25 and kernel
    // 6 has 225.
    int side = 2 * int(i) + 3;
    ASSERT_EQ(k.taps, side * side);
    double sum = 0;
    // The side is odd, so the halved tap count is the centre index: 9 / 2 gives tap 4, at byte 16.
    float centre = g().f32(k.weights + 4 * uint32_t(k.taps / 2));
    for (int t = 0; t < k.taps; ++t) {
      float w = g().f32(k.weights + 4 * uint32_t(t));
      sum += w;
      EXPECT_LE(w, centre);
      // Tap t and tap taps - 1 - t face each other through the centre, as the corners 0 and 8 of
      // kernel 0 do.
      EXPECT_FLOAT_EQ(w, g().f32(k.weights + 4 * uint32_t(k.taps - 1 - t)));  // symmetric
    }
    EXPECT_NEAR(sum, 1.0, 1e-5);
  }
  // Kernel 0 (sigma 1): the corner tap is e^-1 times the centre.
  const auto& k0 = kGaussianKernels[0];
  // The corner is one texel off on both axes, so its exponent is -(1 + 1) / 2 = -1. Dividing by
  // the centre cancels the normalisation.
  EXPECT_FLOAT_EQ(g().f32(k0.weights) / g().f32(k0.weights + 16), std::exp(-1.0f));
}

TEST_F(Kernels, KernelOneConstantsForSixtyFourBySixtyFour) {
  BuildGaussianKernels(g());
  PrepareKernelConstants(g(), 1, 64, 64);
  const auto& k = kGaussianKernels[1];
  auto e = Read(GetKernelConstantTable(g(), 1), 25);
  for (int t = 0; t < 25; ++t) {
    SCOPED_TRACE(t);
    // Taps run row by row: tap 7 is column 2, row 1, which gives the offset (0, -1 / 64).
    EXPECT_EQ(e[t].x, float(t % 5 - 2) / 64.0f);
    EXPECT_EQ(e[t].y, float(t / 5 - 2) / 64.0f);
    EXPECT_EQ(e[t].weight, g().f32(k.weights + 4 * uint32_t(t)));
  }
  EXPECT_EQ(e[12].x, 0.0f);
  EXPECT_EQ(e[12].y, 0.0f);
  EXPECT_EQ(GetKernelTapCount(g(), 1), 25);
}

TEST_F(Kernels, IndicesOutsideOneToSixFallBackToKernelZero) {
  for (int32_t index : {0, 7, -1, 100}) {
    EXPECT_EQ(GetKernelConstantTable(g(), index), kGaussianKernels[0].constants) << index;
    EXPECT_EQ(GetKernelTapCount(g(), index), 9) << index;
  }
  EXPECT_EQ(GetKernelConstantTable(g(), 6), kGaussianKernels[6].constants);
  // Preparing kernel 7 (or -1, taken unsigned) touches no table.
  for (const auto& k : kGaussianKernels) {
    // Four words per tap cover the whole constant table, so a stray write to any entry shows up as
    // a changed pattern.
    for (int t = 0; t < k.taps * 4; ++t) image().U32(k.constants + 4 * uint32_t(t), 0xA5A5A5A5);
  }
  PrepareKernelConstants(g(), 7, 64, 64);
  PrepareKernelConstants(g(), uint32_t(-1), 64, 64);
  for (const auto& k : kGaussianKernels) {
    for (int t = 0; t < k.taps * 4; ++t)
      ASSERT_EQ(g().u32(k.constants + 4 * uint32_t(t)), 0xA5A5A5A5u);
  }
}

TEST_F(Kernels, SpriteBlurTextureDrawsTwoPassesIntoTextureC) {
  BuildGaussianKernels(g());
  GuestAddr a = Texture(64, 64), b = Texture(64, 64), c = Texture(64, 64);
  image().U32(comp::kBlurWorkSurface, target_surface[5]);
  // Drops the device calls recorded so far, so the counts of clears, resolves and draws below
  // belong to the blur alone.
  d3d::Recording().Clear();
  RenderSpriteBlurTexture(g(), a, b, c);

  // Both passes resolve into c, and the second draw samples c: the first result is the input of
  // the second.
  EXPECT_THAT(Resolves(), ElementsAre(c, c));
  auto clears = rec().Named("D3DDevice_Clear");
  ASSERT_EQ(clears.size(), 2u);
  EXPECT_EQ(clears[0].Arg(3), 63u);
  EXPECT_EQ(clears[0].Arg(4), 0x00010101u);
  EXPECT_EQ(clears[0].F(5), 1.0f);
  ASSERT_EQ(rec().draws().size(), 2u);
  const auto& first = rec().draws()[0];
  EXPECT_EQ(first.render_target, target_surface[5]);
  EXPECT_EQ(first.samplers[0].texture, a);
  EXPECT_EQ(first.samplers[1].texture, b);
  EXPECT_EQ(first.samplers[0].address_u, 2u);
  EXPECT_EQ(first.pixel_shader, 0x7000u + 4 * 4);
  EXPECT_EQ(first.vertex_declaration, 0x7200u + 4 * 1);
  EXPECT_EQ(first.State(d3d::RS::kDestBlend), 7u);
  EXPECT_EQ(first.X(0), -0.5f);
  EXPECT_EQ(first.X(1), 63.5f);
  EXPECT_THAT(first.Constant(0), ElementsAre(1.0f, 1.0f, 1.0f, 1.0f));
  const auto& second = rec().draws()[1];
  EXPECT_EQ(second.samplers[0].texture, c);
  EXPECT_EQ(second.samplers[1].texture, b);
  EXPECT_EQ(second.pixel_shader, 0x7000u + 4 * 6);
  EXPECT_EQ(second.Y(2), 64.0f);
  // Kernel 1 for 64 x 64 in registers 1 to 25.
  EXPECT_EQ(second.Constant(1)[0], -2.0f / 64.0f);
  // Register r holds tap r - 1, so register 13 is the centre tap 12, whose weight is at byte 4 *
  // 12 = 48 of the weight table.
  EXPECT_EQ(second.Constant(13)[0], 0.0f);
  EXPECT_EQ(second.Constant(25)[1], 2.0f / 64.0f);
  EXPECT_EQ(second.Constant(13)[2], g().f32(kGaussianKernels[1].weights + 48));

  // The work surface must not stay bound as render target 0, while texture c is still bound to
  // slot 0 afterwards.
  EXPECT_EQ(d3d::RenderTarget(0), target_surface[0]);
  EXPECT_EQ(g().s32(gfx::kPresetCacheB), 6);
  EXPECT_EQ(d3d::BoundTexture(0), c);
}

// --- Graphics slots ---------------------------------------------------------------------------

class GraphicsSlots : public SpriteTest {
 protected:
  // A stand-in graphics object whose slot 5 is recorded and whose texture is `texture`.
  GuestAddr FakeObject(GuestAddr texture) {
    // The table and its destructor are built once per test and shared by its objects, so
    // CallCount(destroy_) counts the destructions of them all.
    if (!destroy_) {
      destroy_ = NextFakeAddress();
      Fake(destroy_, [](rex::Guest) {});
      table_ = Alloc(7 * 4);
      image().U32(table_ + 4 * GraphicsObject::kSlotDeletingDestructor, destroy_);
    }
    GuestAddr o = Alloc(sizeof(GraphicsObject));
    // The first word of an object is its function table address, through which the destructor is
    // reached.
    image().U32(o, table_);
    image().U32(AddrOf(o, &GraphicsObject::texture), texture);
    return o;
  }
  GuestAddr destroy_ = 0, table_ = 0;
};

TEST_F(GraphicsSlots, TextureOfAnEmptyOrMissingSlotIsZero) {
  for (uint32_t index : {0u, 2u, 3u, 0xFFFFFFFFu}) EXPECT_EQ(GraphicsSlotTexture(g(), index), 0u);
  image().U32(gfx::kGraphicsSlots + 8, FakeObject(0x1234));
  // Index 3 would land on this word. With a usable object there, an answer of zero can only come
  // from the range check.
  image().U32(gfx::kGraphicsSlots + 12, FakeObject(0x5678));  // the word after the slots
  EXPECT_EQ(GraphicsSlotTexture(g(), 2), 0x1234u);
  EXPECT_EQ(GraphicsSlotTexture(g(), 3), 0u);
}

TEST_F(GraphicsSlots, LoadKeepsTheObjectWithoutABlockAndReplacesItWithOne) {
  GuestAddr old = FakeObject(0x1234);
  image().U32(gfx::kGraphicsSlots + 4, old);
  GraphicsSlotLoad(g(), 1, 0);
  EXPECT_EQ(g().u32(gfx::kGraphicsSlots + 4), old);
  EXPECT_EQ(CallCount(destroy_), 0u);

  GraphicsSlotLoad(g(), 1, Alloc(64));
  ASSERT_EQ(CallCount(destroy_), 1u);
  // The destructor gets the object in r3 and the deleting flag 1 in r4, which asks it to release
  // the memory as well.
  EXPECT_EQ(calls().back().r3, old);
  EXPECT_EQ(calls().back().r4, 1u);
  EXPECT_NE(g().u32(gfx::kGraphicsSlots + 4), old);
}

TEST_F(GraphicsSlots, LoadIntoASlotPastTheThirdIsRefused) {
  // The marker occupies the word a fourth slot would use, so a load that skipped the range check
  // would overwrite it.
  image().U32(gfx::kGraphicsSlots + 12, 0xCAFE);
  GraphicsSlotLoad(g(), 3, Alloc(64));
  EXPECT_EQ(g().u32(gfx::kGraphicsSlots + 12), 0xCAFEu);
  EXPECT_TRUE(logs().Contains("graphics slot 3 does not exist"));
}

}  // namespace
}  // namespace qf::test
