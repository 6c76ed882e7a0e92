/*
 * Constant or empty bodies that ignore the guest state altogether.
 */
#include "quillfang_pch.h"

#include "core/shared/shared_bodies.h"

namespace qf {

uint32_t ReturnConstant7(Guest) {
  return 7;
}

uint32_t ReturnZero(Guest) {
  return 0;
}

void EmptyFunction(Guest) {}

}  // namespace qf
