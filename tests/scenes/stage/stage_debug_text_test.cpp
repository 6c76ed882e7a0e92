// The stage's developer text: nothing without its switch bits; the stage block's lines with bit 27,
// the task line only while a task runs; the script lines with bit 28; each a line below the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main_loop/frame_globals.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_routine_fixture.h"

namespace qf::test {
namespace {

// Fills the stage's slot block and scroll with known numbers, draws the developer text into the
// global text object and reads back the queued lines. The display switches choose which blocks
// print, and the two task pointers, null at first, decide whether a task or script line joins
// them. A draw adds to the queue, so a test that draws twice empties it in between.
class StageDebugTextTest : public StageRoutineTest {
 protected:
  StageDebugTextTest() {
    image().F32(addr::kCoordHigh, 1.0f);
    FrameGlobalsInit(g());
    text_ = rex::LoadU32(base(), kGlobalTextObject);
    T(text_).shadow = 0;
    Set2Floats(g(), GetTextOrigin(g()), 10.0f, 20.0f);
    // The values differ within each line, so a swapped or missing field changes the expected "slot
    // 1 2 3 4 5" or "scroll 600 500 8".
    SlotCommandBlock& b = S().slotCommandBlock;
    b.flag = 1;
    b.wordA = 2;
    b.wordB = 3;
    b.commandCounter = 4;
    b.tickCountdown = 5;
    b.scroll.targetCentre = 600;
    b.scroll.currentCentre = 500;
    b.scroll.centreSpeed = 8;
    S().eventTask = 0;
    S().scriptTask = 0;
  }
  void Switch(uint32_t bits) {
    g().ref<SystemSwitches>(GetSystemSwitches(g())).displaySwitches = bits;
  }
  std::vector<QueuedLine> Printed() { return QueuedLines(text_); }
  std::vector<std::string> Texts() { return QueuedTexts(text_); }
  uint32_t text_ = 0;
};

TEST_F(StageDebugTextTest, NothingWithoutItsBits) {
  // Every bit except 27 and 28 is set, which also shows that no other switch brings up text.
  Switch(~((1u << 27) | (1u << 28)));
  Stage::DrawDebugText(g(), stage_);
  EXPECT_TRUE(Printed().empty());
}

TEST_F(StageDebugTextTest, TheStageBlockWithBit27AndTheTaskLineOnlyWithATask) {
  Switch(1u << 27);
  Stage::DrawDebugText(g(), stage_);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"slot 1 2 3 4 5", "scroll 600 500 8"}));
  // Moving the end back to the beginning empties the queue, so the next check sees only the second
  // draw.
  T(text_).nodesEnd = T(text_).nodesBegin;

  GuestAddr task = Alloc(sizeof(StageTask) + 16);
  g().ref<StageTask>(task).step.current = 7;
  // The task line prints the step, then the four words directly behind the StageTask, hence the 16
  // extra bytes allocated.
  for (uint32_t i = 0; i < 4; ++i) g().set_u32(task + sizeof(StageTask) + 4 * i, 10 + i);
  S().eventTask = task;
  Set2Floats(g(), GetTextOrigin(g()), 10.0f, 20.0f);  // the block starts at the origin
  Stage::DrawDebugText(g(), stage_);
  const auto lines = Printed();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text, "task 7 10 11 12 13");
  EXPECT_EQ(lines[0].y, 20.0f);
  float h = GetTextLineHeight(g());
  EXPECT_EQ(lines[1].y, 20.0f + h);
  // The comparison is exact, so h is added twice in turn; 20 + 2 * h could round differently.
  EXPECT_EQ(lines[2].y, 20.0f + h + h);  // no gaps
}

TEST_F(StageDebugTextTest, TheScriptLinesWithBit28) {
  Switch(1u << 28);
  Stage::DrawDebugText(g(), stage_);
  // The heading prints even with a null script task; only the counter line needs one.
  EXPECT_EQ(Texts(), std::vector<std::string>{"-- script --"});
  T(text_).nodesEnd = T(text_).nodesBegin;
  GuestAddr script = Alloc(sizeof(StageScriptTask));
  g().ref<StageScriptTask>(script).counter = 42;
  S().scriptTask = script;
  Stage::DrawDebugText(g(), stage_);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"-- script --", "script 42"}));
}

}  // namespace
}  // namespace qf::test
