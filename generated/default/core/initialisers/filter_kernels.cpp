/*
 * Sets the default two-component value in each record of two filter kernel tables, taking address
 * and record count from the shared kernel list so that they are not kept twice.
 */
#include "quillfang_pch.h"

#include "core/composition/gaussian_kernels.h"
#include "core/initialisers/initialiser_shapes.h"
#include "core/initialisers/initialisers.h"

namespace qf {
namespace {

using namespace init;

// The constant tables of kernels 2 (7 x 7) and 6 (15 x 15): one 16-byte record per tap.
constexpr RecordRun KernelRecords(const GaussianKernel& k) {
  return {k.constants, 16, uint32_t(k.taps)};
}
constexpr RecordRun k7x7 = KernelRecords(kGaussianKernels[2]);
constexpr RecordRun k15x15 = KernelRecords(kGaussianKernels[6]);
constexpr bool Same(const RecordRun& a, const RecordRun& b) {
  return a.first == b.first && a.stride == b.stride && a.count == b.count;
}
// 7 x 7 gives 49 records of 16 bytes, 784 in all. If the kernel list is reordered, index 2 no
// longer matches and the build stops.
static_assert(Same(k7x7, {0x8297C318, 16, 49}));
static_assert(Same(k15x15, {0x8297DD58, 16, 225}));

}  // namespace

void InitFilterKernelTable7x7(Guest g) {
  SetDefaultVec2Run(g, k7x7);
}

void InitFilterKernelTable15x15(Guest g) {
  SetDefaultVec2Run(g, k15x15);
}

}  // namespace qf
