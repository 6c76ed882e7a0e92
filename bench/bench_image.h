// The image description of the benchmarks' guests: this program's layout and no functions of an
// image (each benchmark registers what it runs).
#pragma once

#include "rex/ppc/function_table.h"
#include "rex/ppc/image.h"

namespace qf::bench {

inline constexpr rex::GuestFunctionRecord kNoFunctions[1] = {{0, nullptr}};
inline const rex::PPCImageInfo kImageInfo{rex::kCodeBase,
                                          rex::kCodeSize,
                                          rex::kImageBase,
                                          rex::kImageSize,
                                          kNoFunctions,
                                          0,
                                          {},
                                          nullptr,
                                          0};
// A code address that no routine of the game holds: the benchmarks answer it with a stand-in
// routine of their own (a draw routine, a virtual slot), the next word with a second one.
inline constexpr uint32_t kStandInAddress = 0x82880000;

}  // namespace qf::bench
