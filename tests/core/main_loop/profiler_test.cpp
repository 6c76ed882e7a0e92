// The frame profiler's sections: elapsed units, the scaled read-out and the peak held for 60 stops.
#include "core/main_loop/frame_profiler.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {
namespace {

uint64_t g_now = 0;
// Time moves only when a test changes g_now, so the measured spans are exact.
uint64_t FakeCounter() {
  return g_now;
}

class Profiler : public TextTest {
 protected:
  Profiler() {
    // The counter has to be in place before the section is set up, because the init takes its
    // start value from it.
    SetProfilerCounter(&FakeCounter);
    g_now = 1000;
    // One unit is one second; the read-out shows units as they are; the resets are 0.
    image().F64(addr::kProfilerUnitScale, 1.0);
    image().F32(addr::kProfilerDisplayScale, 1.0f);
    image().F64(addr::kResetDouble, 0.0);
    section_ = kProfilerSections;
    ProfilerSectionInit(g(), section_);
  }
  ProfilerSection& s() { return g().ref<ProfilerSection>(section_); }
  // One start/stop pair measuring `seconds`.
  void Measure(double seconds) {
    ProfilerSectionStart(g(), section_);
    // Needs the frequency the init stored: at 50,000,000 ticks a second, Measure(5) moves the
    // counter by 250,000,000.
    g_now += uint64_t(seconds * double(s().frequency.get()));
    ProfilerSectionStop(g(), section_);
  }
  uint32_t section_ = 0;
};

TEST_F(Profiler, InitReadsTheImageConstants) {
  image().F64(addr::kProfilerUnitScale, 0.001);
  image().F64(addr::kResetDouble, -2.0);
  image().F32(addr::kCoordLow, 0.5f);
  EXPECT_EQ(ProfilerSectionConstruct(g(), section_), section_);
  EXPECT_EQ(s().frequency.get(), 50'000'000u);
  // 50,000,000 ticks a second times 0.001 seconds a unit.
  EXPECT_DOUBLE_EQ(s().ticksPerUnit.get(), 50'000.0);
  EXPECT_EQ(s().start.get(), g_now);
  EXPECT_EQ(s().hold.get(), 0);
  EXPECT_EQ(s().elapsed.get(), -2.0);
  EXPECT_EQ(s().peakElapsed.get(), -2.0);
  EXPECT_EQ(s().scaled.get(), 0.5f);
  EXPECT_EQ(s().peak.get(), 0.5f);
}

TEST_F(Profiler, PeakIsHeldForSixtyStopsThenReleasedToTheCurrentValue) {
  Measure(5);
  EXPECT_EQ(s().scaled.get(), 5.0f);
  EXPECT_EQ(s().peak.get(), 5.0f);
  EXPECT_EQ(s().hold.get(), 60);
  // Each stop without a new peak takes one from the hold, so 59 of them bring it from 60 to 1 and
  // the 5 still stands.
  for (int i = 0; i < 59; ++i) Measure(3);
  EXPECT_EQ(s().peak.get(), 5.0f);
  EXPECT_EQ(s().peakElapsed.get(), 5.0);
  EXPECT_EQ(s().hold.get(), 1);
  Measure(3);  // the 60th stop after the peak releases it; 3 becomes the peak with a fresh hold
  EXPECT_EQ(s().peak.get(), 3.0f);
  EXPECT_EQ(s().hold.get(), 60);
}

TEST_F(Profiler, EqualValuesDoNotRenewTheHoldAndAZeroValueKeepsReleasing) {
  Measure(2);
  Measure(2);
  EXPECT_EQ(s().hold.get(), 59) << "strictly greater renews the hold";
  // The second Measure(2) left 59, so these stops end the hold at 0 and release the peak. The 0
  // just measured is not greater than the reset value, so no new hold starts.
  for (int i = 0; i < 59; ++i) Measure(0);
  EXPECT_EQ(s().hold.get(), 0);
  EXPECT_EQ(s().peak.get(), 0.0f) << "released to the reset float";
  Measure(0);
  Measure(0);
  EXPECT_EQ(s().hold.get(), -2) << "nothing greater than the reset: the hold goes on down";
  Measure(1);
  EXPECT_EQ(s().peak.get(), 1.0f);
  EXPECT_EQ(s().hold.get(), 60);
}

TEST_F(Profiler, FrameSectionsByIndexAndAStopWithoutStartMeasuresFromInit) {
  // The sections lie 56 bytes apart, and the index given to ProfilerBegin and ProfilerEnd picks
  // one of them.
  for (uint32_t n = 0; n < 3; ++n) ProfilerSectionInit(g(), kProfilerSections + 56 * n);
  g_now += 50'000'000;  // one second
  ProfilerEnd(g(), 1);
  EXPECT_EQ(g().ref<ProfilerSection>(kProfilerSections + 56).elapsed.get(), 1.0);
  // Begin moves the start of section 2 past the second already gone, so it measures 0.5 and not
  // 1.5.
  ProfilerBegin(g(), 2);
  g_now += 25'000'000;
  ProfilerEnd(g(), 2);
  EXPECT_EQ(g().ref<ProfilerSection>(kProfilerSections + 112).elapsed.get(), 0.5);
  EXPECT_EQ(g().ref<ProfilerSection>(kProfilerSections).hold.get(), 0) << "section 0 untouched";
}

}  // namespace
}  // namespace qf::test
