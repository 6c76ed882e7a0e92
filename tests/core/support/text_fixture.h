// The fixture of the text, overlay, profiler, audio, movie and start-up tests: a fresh guest with
// the platform's and the core folder's function-table entries registered and the platform
// stand-ins reset.
#pragma once

#include <string>

#include "tests/support/guest_fixture.h"

namespace qf::test {

class TextTest : public GuestTest {
 protected:
  TextTest();
  ~TextTest() override;

  // A zero-ended UTF-16 text in fresh guest memory.
  uint32_t Wide(std::u16string_view s);
  // A zero-ended narrow text in fresh guest memory.
  uint32_t Narrow(std::string_view s);
};

}  // namespace qf::test
