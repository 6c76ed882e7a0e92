// The shape most targets share: a fixture of the tests (guest memory, the image, the heap, the
// runtime) made fresh for each input, the input read field by field by the target's Run, and the
// fixture torn down after it. A target derives from FixtureTarget<Fixture>, writes only
// Run(FuzzInput&) and names itself once:
//
//   class LogoFileFuzz : public qf::fuzz::FixtureTarget<qf::test::FrontEndTest> {
//    public:
//     void Run(qf::fuzz::FuzzInput& in) { ... }
//   };
//   QF_FUZZ_FIXTURE_TARGET(LogoFileFuzz)
//
// Targets that check an input on host buffers first derive from FixtureTarget too and call their
// Run from their own entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz/support/fuzz_input.h"

namespace qf::fuzz {

// A fixture outside GoogleTest: its set-up is its constructor, its tear-down its destructor.
template <class Fixture>
class FixtureTarget : public Fixture {
 public:
  void TestBody() override {}
};

// One input on a fresh `Target`.
template <class Target>
int RunOnFreshFixture(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  Target().Run(in);
  return 0;
}

}  // namespace qf::fuzz

// The libFuzzer entry of a target whose whole work is Target::Run.
#define QF_FUZZ_FIXTURE_TARGET(Target)                                      \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    return ::qf::fuzz::RunOnFreshFixture<Target>(data, size);               \
  }
