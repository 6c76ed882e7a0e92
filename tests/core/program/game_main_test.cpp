// The main function's start-up sequence and the order of one frame's steps.
#include <optional>
#include <string>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/files/named_buffer_cache.h"
#include "core/input/input_globals.h"
#include "core/main_loop/frame_globals.h"
#include "core/main_loop/frame_profiler.h"
#include "core/program/game_main.h"
#include "platform/guest_addresses.h"
#include "platform/xapi/xobject.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/sync.h"
#include "tests/core/support/text_draw_fixture.h"

namespace qf::test {
namespace {

// Records the name of each step that the main function reports, and can force the first frame gate
// to a chosen value. Tests compare the recorded names with the expected order.
class GameMainTest : public TextDrawTest {
 protected:
  // The draw lists are built for every test, so a frame can run without GameMainStartup before it.
  GameMainTest() {
    InitDrawLayerLists(g());
    InitDrawPassLists(g());
    // The host answers the present routine's frame hook; here it hands the frame straight on.
    runtime().RegisterFunction(addr::kD3DFrameHook, &d3d::PresentFrame);
    // The gate the frame reads is the one the controller update's membership run left.
    SetGameMainStepObserver([this](std::string_view s) {
      steps_.emplace_back(s);
      // Written when the gate step is reported, not before the frame: InputUpdate runs earlier in
      // the same frame and would overwrite a value stored in advance.
      if (s == "IsFrameGateOpen" && gate_) rex::StoreU8(base(), kFrameGate, *gate_);
    });
  }
  ~GameMainTest() override {
    // The start-up starts the unpack workers and the sound thread: both end before the memory.
    for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) {
      // A release store, so a worker that sees the cleared flag also sees the writes made before
      // it.
      rex::ppc::StoreReleaseU8(base(), rex::AddrOf(UnpackJobAt(j), &UnpackJob::running), 0);
    }
    xapi::ResetObjects();
    // The observer captures this fixture, so it has to be removed before steps_ and gate_ are
    // gone.
    SetGameMainStepObserver({});
    TeardownDrawLayerLists(g());
    TeardownDrawPassLists(g());
  }
  std::vector<std::string> steps_;
  // While empty, the gate byte stays as the frame itself left it.
  std::optional<uint8_t> gate_;
};

TEST_F(GameMainTest, StartUpRunsItsFifteenStepsInOrder) {
  GameMainStartup(g());
  // The whole list is compared, so a step that is added, dropped or moved fails the test.
  EXPECT_EQ(steps_, (std::vector<std::string>{"InitStartupFloats", "SelectLanguageFromSystem",
                                              "FileLoaderInit", "DisplayFlagsInit", "GraphicsInit",
                                              "LoadFontBundle", "InputInit", "FrameGlobalsInit",
                                              "SoundInit", "ScreenFadersCreate", "TextVerifyInit",
                                              "SeedJitterRandomFromTime", "AudioDeviceInit",
                                              "StartScenes", "PlatformOverlaysCreate"}));
  EXPECT_EQ(rex::LoadU32(base(), 0x8297ECC4), 0x40000000u);
  EXPECT_NE(rex::LoadU32(base(), 0x8297B190), 0u) << "the global text object exists";
}

TEST_F(GameMainTest, OneFrameWithBothGatesClear) {
  gate_ = 0;
  // The observer sets only the first gate, so the second one's flag is cleared directly.
  rex::StoreU8(base(), kSyncFailedFlag, 0);
  GameMainFrame(g());
  // Profiler section 2 encloses the frame, section 0 runs from FrameBegin to the debug text, and
  // section 1 holds the draw dispatch alone. The present falls in section 2 only. With both gates
  // clear, neither SceneTransition nor ScreenFadersUpdate appears.
  EXPECT_EQ(steps_, (std::vector<std::string>{
                        "ProfilerBegin(2)",      "ProfilerBegin(0)",    "FrameBegin",
                        "DisplayFlagsFrameStep", "InputUpdate",         "SoundFrameUpdate",
                        "PlatformFrameUpdate",   "FileLoaderFrameStep", "IsFrameGateOpen",
                        "IsSyncFailed",          "UpdateCurrentScene",  "PlatformOverlaysDraw",
                        "SystemOverlayDraw",     "ScreenFadersSubmit",  "DebugTextOverlay",
                        "ProfilerEnd(0)",        "ProfilerBegin(1)",    "DrawDispatch",
                        "ProfilerEnd(1)",        "FramePresent",        "ProfilerEnd(2)"}));
}

TEST_F(GameMainTest, TheFirstGateSkipsReadingTheSecondAndRunsTheTransition) {
  gate_ = 1;
  GameMainFrame(g());
  // Gives the index of the first match, or the list's size when the step never ran, which is how
  // the check below proves a step absent.
  auto at = [&](const char* s) {
    return std::find(steps_.begin(), steps_.end(), s) - steps_.begin();
  };
  EXPECT_EQ(at("IsSyncFailed"), std::ptrdiff_t(steps_.size())) << "second gate not read";
  // Each + 1 demands that the steps be direct neighbours, not merely in order.
  EXPECT_EQ(at("SceneTransition"), at("IsFrameGateOpen") + 1);
  EXPECT_EQ(at("ScreenFadersUpdate"), at("SceneTransition") + 1);
  EXPECT_EQ(at("UpdateCurrentScene"), at("ScreenFadersUpdate") + 1);

  // The search finds the first match, so names left from the previous frame would hide this
  // frame's steps.
  steps_.clear();
  gate_ = 0;
  // With the first gate at 0 the second is read, and its flag alone leads to the same transition.
  rex::StoreU8(base(), kSyncFailedFlag, 1);
  GameMainFrame(g());
  EXPECT_EQ(at("SceneTransition"), at("IsSyncFailed") + 1);
}

TEST_F(GameMainTest, FramesDrawQueuedTextAndPresentAndTheWholeFrameCoversItsParts) {
  GameMainStartup(g());
  // Recording starts after the start-up, so only draws made by the three frames are counted.
  d3d::StartRecording();
  for (int frame = 0; frame < 3; ++frame) {
    PrintTextFormatted(g(), Wide(u"frame %d"), frame);
    GameMainFrame(g());
  }
  EXPECT_EQ(d3d::PresentCount(), 3u);
  // Each frame: the shadow and the string of the one text, drawn before that frame's present.
  size_t text_draws = 0;
  for (const auto& d : d3d::Recording().draws()) {
    // Primitive type and vertex stride together pick the text draws out of everything a frame
    // draws.
    if (d.primitive == d3d::kPrimQuadList && d.stride == 16) {
      // Two draws belong to each frame, so draws 0 and 1 must carry frame 0, 2 and 3 frame 1, and
      // 4 and 5 frame 2.
      EXPECT_EQ(d.frame, text_draws / 2) << "drawn in its own frame";
      ++text_draws;
    }
  }
  EXPECT_EQ(text_draws, 6u);
  const auto& s = [&](int n) -> ProfilerSection& {
    return g().ref<ProfilerSection>(kProfilerSections + 56 * n);
  };
  // Section 2 opens before the other two and closes after them, and it also covers the present, so
  // its time can't be less than their sum.
  EXPECT_GE(s(2).elapsed.get(), s(0).elapsed.get() + s(1).elapsed.get());
  // One 12-byte entry per layer; the word at offset 4 must be zero again once the frame has drawn
  // its lists.
  for (int layer = 0; layer < 16; ++layer) {
    EXPECT_EQ(rex::LoadU32(base(), 0x8297BF80 + 12 * layer + 4), 0u) << "lists emptied";
  }
}

}  // namespace
}  // namespace qf::test
