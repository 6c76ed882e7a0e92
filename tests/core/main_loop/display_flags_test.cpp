#include "core/main_loop/display_flags.h"

#include <string>

#include "core/input/input_globals.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class DisplayFlags : public CoreTest {
 protected:
  DisplayFlags() {
    image().F32(addr::kCoordLow, 0.25f);
    DisplayFlagsInit(g());
  }
  uint16_t word() { return g().u16(kDisplayFlagsWord); }
  uint32_t frames() { return g().u32(kDisplayFrameCounter); }
  uint32_t running() { return g().u32(kDisplayRunningFrameCounter); }
  void DirtyPads() {
    for (uint32_t a = kPadVibrationRecords; a < kPadVibrationRecords + 48; a += 4)
      image().U32(a, 0x99);
  }
  bool PadsReset() {
    for (uint32_t pad = 0; pad < 4; ++pad) {
      uint32_t r = kPadVibrationRecords + 12 * pad;
      if (g().u32(r) != 0x99 || g().f32(r + 4) != 0.25f || g().f32(r + 8) != 0.25f) return false;
    }
    return true;
  }
};

TEST_F(DisplayFlags, RequestsApplyAtTheNextFrameStepAndTheLaterOneWins) {
  // Each case: the word before, the requests of one frame ("1" freeze, "2" release), the word
  // after the next frame step, and whether the pads' outputs were reset.
  struct Case {
    uint16_t before;
    std::string requests;
    uint16_t after;
    bool pads;
  } cases[] = {
      {0x0000, "1", 0x0001, true},    // freeze
      {0x0000, "12", 0x0000, false},  // freeze and release in one frame: the release
      {0x0000, "21", 0x0001, true},
      {0x0001, "1", 0x0001, true},   // freeze while frozen: pads reset again
      {0x0000, "2", 0x0000, false},  // release while running: the request goes
      {0x0001, "2", 0x0000, false},
      {0xF0F1, "2", 0xF0F0, false},  // bits 4-15 stay
      {0x0006, "", 0x0005, true},    // field 3: freeze now, keep bit 2 ...
      {0x0005, "", 0x0000, false},   // ... and release at the next step
      {0x0008, "", 0x0008, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.before << " " << c.requests);
    g().set_u16(kDisplayFlagsWord, c.before);
    DirtyPads();
    for (char r : c.requests) r == '1' ? DisplayFlagsSetModeOne(g()) : DisplayFlagsSetModeTwo(g());
    EXPECT_EQ(word() & 1, c.before & 1);  // nothing changes before the step
    DisplayFlagsFrameStep(g());
    EXPECT_EQ(word(), c.after);
    EXPECT_EQ(PadsReset(), c.pads);
    EXPECT_EQ(DisplayFlagsAnyOf0And3(g()), (c.after & 9) ? 1u : 0u);
    EXPECT_EQ(DisplayFlagsNoneOf0And3(g()), (c.after & 9) ? 0u : 1u);
  }
}

TEST_F(DisplayFlags, CountersCountEveryFrameAndTheUnfrozenOnes) {
  DisplayFlagsFrameStep(g());
  DisplayFlagsSetModeOne(g());
  DisplayFlagsFrameStep(g());  // the frame that applies the freeze is not a running frame
  DisplayFlagsFrameStep(g());
  DisplayFlagsSetModeTwo(g());
  DisplayFlagsFrameStep(g());
  EXPECT_EQ(frames(), 4u);
  EXPECT_EQ(running(), 2u);

  g().set_u16(kDisplayFlagsWord, 0x0008);
  DisplayFlagsFrameStep(g());
  EXPECT_EQ(running(), 2u);

  g().set_u32(kDisplayFrameCounter, 0xFFFFFFFF);
  g().set_u32(kDisplayRunningFrameCounter, 0xFFFFFFFF);
  DisplayFlagsClear(g());
  EXPECT_EQ(word(), 0u);
  DisplayFlagsFrameStep(g());
  EXPECT_EQ(frames(), 0u);
  EXPECT_EQ(running(), 0u);
  DisplayFlagsSetModeOne(g());
  DisplayFlagsInit(g());
  EXPECT_EQ(word(), 0u);
  EXPECT_EQ(frames(), 0u);
}

}  // namespace
}  // namespace qf::test
