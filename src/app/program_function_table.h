// The program's function table and image description.
#pragma once

#include <cstddef>

#include "rex/ppc/context.h"

namespace qf {
// Sorted by strictly ascending guest address and ended by a zero record.
extern const rex::GuestFunctionRecord* const kFunctionTable;
extern const size_t kFunctionCount;  // records before the zero record
extern const rex::PPCImageInfo kImageInfo;
}  // namespace qf
