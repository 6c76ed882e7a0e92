/*
 * Constructing the fixture makes each listed host function reachable by its guest address before a
 * test body runs.
 */
#include "tests/core/core_fixture.h"

#include "core/core_functions.h"
#include "platform/guest_addresses.h"

namespace qf::test {

CoreTest::CoreTest() {
  for (const auto& r : kCoreFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  image().U32(addr::kDefaultCallbackTable, 0x8243B0F8);
}

}  // namespace qf::test
