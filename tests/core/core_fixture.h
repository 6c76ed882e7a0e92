// The fixture of the core services tests: a fresh guest, the core folder's function-table entries
// registered, and the default callback table of the image planted.
#pragma once

#include "tests/support/guest_fixture.h"

namespace qf::test {

class CoreTest : public GuestTest {
 protected:
  CoreTest();
};

}  // namespace qf::test
