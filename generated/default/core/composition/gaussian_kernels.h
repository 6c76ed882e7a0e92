// The seven square Gaussian kernels (3 x 3 up to 15 x 15 taps) of the sprite blur: weight tables
// computed once at start-up, and shader-constant tables {x offset, y offset, weight, -} filled for
// a texture size when a pass needs them. Tables live in the graphics area of the guest globals.
// Guest main thread only.
#pragma once

#include <array>

#include "core/image_constants.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

struct GaussianKernel {
  GuestAddr weights;    // one float per tap, rows y = -h .. h, within a row x = -h .. h
  GuestAddr constants;  // one 16-byte entry per tap, same order
  int32_t taps;         // (2h + 1) squared, h = index + 1
  GuestAddr sigma;      // the image float the weights are built with
};
inline constexpr uint32_t kKernelCount = 7;
inline constexpr std::array<GaussianKernel, kKernelCount> kGaussianKernels = {{
    {.weights = 0x8297B5E4, .constants = 0x8297C0F8, .taps = 9, .sigma = 0x82000B44},
    {.weights = 0x8297BCB0, .constants = 0x8297C188, .taps = 25, .sigma = 0x82000E8C},
    {.weights = 0x8297BBE8, .constants = 0x8297C318, .taps = 49, .sigma = 0x82000E88},
    {.weights = 0x8297BAA0, .constants = 0x8297C628, .taps = 81, .sigma = 0x82000E84},
    {.weights = 0x8297B8B8, .constants = 0x8297CB38, .taps = 121, .sigma = 0x82000DA4},
    {.weights = 0x8297B608, .constants = 0x8297D2C8, .taps = 169, .sigma = 0x82000E80},
    {.weights = 0x8297B260, .constants = 0x8297DD58, .taps = 225, .sigma = 0x82000E7C},
}};

// The weight tables of all seven kernels, scale kCoordHigh (GraphicsInit runs it once).
void BuildGaussianKernels(Guest g);
// Fills `taps` weights exp((x^2 + y^2) addr::kMinusOne / (sigma^2 kKernelFactor)) /
// sqrt(sigma^2 kKernelFactor kWeightNormFactor) over the square of side sqrt(taps), row by row,
// then scales them to sum to kCoordHigh times `scale`.
void BuildGaussianWeights(Guest g, GuestAddr table, int32_t taps, float sigma, float scale);
// Fills the constant table of kernel `index` for a first x second texture; nothing for an index
// of 7 or more.
void PrepareKernelConstants(Guest g, uint32_t index, int32_t first_size, int32_t second_size);
// Entry k = {x / first size, y / second size, weight k}; the fourth float is not written.
void FillKernelConstants(Guest g, GuestAddr constants, GuestAddr weights, int32_t taps,
                         int32_t first_size, int32_t second_size);
// Kernel `index`'s constant table and tap count; kernel 0's for any index outside 1 .. 6.
GuestAddr GetKernelConstantTable(Guest g, int32_t index);
int32_t GetKernelTapCount(Guest g, int32_t index);

}  // namespace qf
