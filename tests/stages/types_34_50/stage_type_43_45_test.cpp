// Stage types 43 and 45: the one class for both and its getters, the spawner that never moves the
// state and ends the stage once slots 8 to 31 are empty, the task's build and finished test, and
// the event script's view, fades and routes.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/types_34_50/stage_type_43_46_fixture.h"

namespace qf::test {
namespace {

TEST_F(Type43Test, BothTypesBuildTheOneClassWhoseTypeIdAnswers43) {
  for (uint32_t type : {43u, 45u}) {
    SCOPED_TRACE(type);
    ExpectCreatedOverUsedBlock(
        g(), type, kStageSize, StageType43And45::kVTable,
        StageType43And45::DeletingDestructorAddress, [this](GuestAddr s) {
          EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), s, GamePlayScene::kSlotGetStageType), 43u);
        });
  }
  ExpectListedGetters(g(), image(),
                      {{0x825B6958, 0x82339AF0, false},
                       {0x825B6968, 0x82339B00, false},
                       {0x825B6978, 0x82339B18, false},
                       {0x825B6988, 0x8233D328, false},
                       {0x825B6998, 0x82339FF8, false}});
}

TEST_F(Type43Test, TheFirstTickMakesTheTaskThenSlots8To31HoldTheEndAndTheEmptyingTickEndsIt) {
  S().stepTimer.count = 5;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType43And45Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(S().stepTimer.count, 4);
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Window().currentCentre.get(),
                        Window().targetHalfWidth.get(), View().scrollLeft.get(),
                        View().scrollRight.get()}),
            (std::tuple{Fixed16(128), Fixed16(128), 0, 0, 0x70000000}));
  EXPECT_EQ(Kinds(), std::vector<uint32_t>{10});
  // While the task lives nothing ends, even with slots 8 to 31 empty.
  PlaceInSlot(7, 0);
  Advance();
  EXPECT_EQ((std::tuple{Kind25Marked(), State().scriptByte945}), (std::tuple{false, int8_t(0)}));
  DropTask();
  Put(31);
  Put(7);  // slot 7 does not count
  for (int i = 0; i < 3; ++i) Advance();
  EXPECT_EQ((std::tuple{Kind25Marked(), State().scriptByte945, Phase()}),
            (std::tuple{false, int8_t(0), int16_t(0)}));
  PlaceInSlot(31, 0);
  Advance();
  EXPECT_EQ((std::tuple{Kind25Marked(), State().scriptByte945, Phase()}),
            (std::tuple{true, int8_t(-1), int16_t(0)}));
  // The state never moves: every later tick writes the result again.
  State().scriptByte945 = 0;
  Advance();
  EXPECT_EQ((std::tuple{State().scriptByte945, Phase(), Task()}),
            (std::tuple{int8_t(-1), int16_t(0), 0u}));
}

TEST_F(Type43Test, WithoutMemoryTheEventIsTriedAgainWithNoEventNumberAndNoEnd) {
  heap().FailAll(true);
  Advance();
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent), Kind25Marked(), State().scriptByte945}),
            (std::tuple{0u, 0, false, int8_t(0)}));
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType43And45Task1::kVTable, 1}));
}

TEST_F(Type43Test, TheTaskIsBuiltOverJunkFinishesIn21OnlyAndRunsSlots7To10IntoItsWords) {
  ExpectTasksBuiltOverJunk({{sizeof(StageType43And45Task1), StageType43And45Task1::Construct, 0}});
  InState(0);
  ExpectFinishedIn(Task(), {{StageType43And45Task1::kVTable, StageType43And45Task1::kFinished}});
  GoTo(StageType43And45Task1::kResultState);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), 0u);
  for (uint32_t slot : {0u, 7u, 9u}) {
    Put(slot);
    Command(slot, int32_t(100 + slot));  // rest values answer themselves
  }
  Step();
  EXPECT_EQ(Results<StageType43And45Task1>(),
            (std::vector<int32_t>{100, -1, -1, -1, -1, -1, 107, -1, 109, -1}));
}

class Type43ScriptTest : public Type43Test {
 protected:
  // Runs the script with the window taken idle, the banner done, the view arrived and the fader
  // idle before each step, slot 7 to 10 answering 1 until their fighters are to be gone, then
  // -1; the states it passes through until it rests (20 or 21).
  std::vector<int16_t> Trace() {
    std::vector<int16_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const int16_t state = Requested();
      if (seen.empty() || seen.back() != state) seen.push_back(state);
      if (state >= StageType43And45Task1::kResultState) break;
      TakeMessages();
      S().banner.state.current = StageBanner::kIdle;
      S().stageFader.idle = 1;
      Window().currentCentre = Window().targetCentre.get();
      Answer(7, state >= 19 ? -1 : 1);
      Answer(8, state >= 11 ? -1 : 1);
      Answer(9, 1);
      Answer(10, 1);
      Step43();
    }
    return seen;
  }
};

TEST_F(Type43ScriptTest, State1FollowsSlot0UntilTheTargetReaches1152ThenJumpsTo1408) {
  InState(1);
  const GuestAddr f = At(0, Fixed16(1000));
  Step43();
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(1096), int16_t(1)}));
  O(f).body.position[0] = Fixed16(1056);
  Step43();
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(1408), int16_t(2)}));
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{7, 7, 7, 8}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{991});
  // With slot 0 empty the target is tested as it stands.
  InState(1);
  PlaceInSlot(0, 0);
  Window().targetCentre = Fixed16(500);
  Step43();
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(500), int16_t(1)}));
}

TEST_F(Type43ScriptTest, Variant53TakesTheType34MarkToKind52AndMessage17ElseKind11AndMessage2) {
  const struct {
    bool marked;
    uint32_t kind;
    uint32_t message;
    std::vector<int16_t> trace;
  } cases[] = {
      {true, 52, 17, {4, 5, 6, 9, 10, 11, 20}},
      {false, 11, 2, {4, 5, 6, 7, 8, 9, 10, 11, 20}},
  };
  State().nextStageType = 53;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marked);
    spawned_.clear();
    State().words[4] = c.marked ? 0x20u : 0xFFFFFFDFu;  // only bit 0x20 decides
    State().scriptByte945 = 0;
    InState(6, 1);
    const GuestAddr f = Put(8);
    Step43();
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{c.message});
    EXPECT_EQ(Alpha(f), kFull);
    PlaceInSlot(8, 0);
    InState(4);
    EXPECT_EQ(Trace(), c.trace);
    EXPECT_EQ(Kinds(), std::vector<uint32_t>{c.kind});
    EXPECT_EQ(State().scriptByte945, -1);
  }
}

TEST_F(Type43ScriptTest, State6FadesTheNewcomerFrom63To1WithOneRoundingThenFull) {
  InState(6, 63);
  const GuestAddr f = Put(8);
  std::vector<float> seen, want;
  bool telling = false;
  // t = 1's value is written too, then replaced by full in the same tick.
  for (int32_t t = 63; t >= 2; --t) {
    Step43();
    seen.push_back(Alpha(f));
    want.push_back(OneRounding(t));
    telling = telling || OneRounding(t) != TwoRoundings(t);
  }
  EXPECT_TRUE(telling);
  EXPECT_EQ(seen, want);
  EXPECT_EQ(Requested(), 6);
  Step43();
  EXPECT_EQ((std::tuple{Alpha(f), A(8), Requested()}), (std::tuple{kFull, 12, int16_t(7)}));
  // With slot 8 empty the fade passes it over and the state still counts out.
  InState(6, 2);
  PlaceInSlot(8, 0);
  Step43();
  Step43();
  EXPECT_EQ(Requested(), 7);
}

TEST_F(Type43ScriptTest, Variants55And57TakeTheirRoutesAndOnly57Finishes) {
  const struct {
    uint8_t variant;
    std::vector<int16_t> trace;
    int8_t result;
    uint32_t finished;
    std::vector<int32_t> sounds;  // the route's, in order
  } cases[] = {
      {55, {4, 12, 13, 14, 20}, -1, 0, {545, 445}},
      {57, {4, 15, 16, 17, 18, 19, 21}, 0, 1, {582, 550, 990, 545, 445}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.variant));
    State().nextStageType = c.variant;
    State().scriptByte945 = 0;
    State().stageEvent = 1;
    InState(4);
    EXPECT_EQ(SoundsHeardIn([&] { EXPECT_EQ(Trace(), c.trace); }), c.sounds);
    Step43();  // the final state taken
    EXPECT_EQ(State().scriptByte945, c.result);
    EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), c.finished);
  }
  // 57's end gives the stage back to play.
  EXPECT_EQ(
      (std::tuple{int(State().stageEvent), View().scrollLeft.get(), View().scrollRight.get()}),
      (std::tuple{0, Fixed16(256), View().edgeRight + Fixed16(128)}));
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{25, 25}));
}

TEST_F(Type43ScriptTest, Variant57FadesBothKind25FightersInAndPassesAnEmptySlotOver) {
  State().nextStageType = 57;
  InState(15);
  Step43();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 2u);
  EXPECT_EQ((std::tuple{spawns[0].slot, spawns[0].x, spawns[0].z, spawns[0].level}),
            (std::tuple{9u, Fixed16(1504), 0, uint8_t(35)}));
  EXPECT_EQ((std::tuple{spawns[1].slot, spawns[1].z}), (std::tuple{10u, Fixed16(192)}));
  EXPECT_EQ(Alpha(spawns[1].fighter), kClear);
  EXPECT_EQ(O(spawns[0].fighter).body.facing, 1);
  EXPECT_EQ((std::tuple{N(), Sounds()}), (std::tuple{64, std::vector<int32_t>{582}}));
  PlaceInSlot(10, 0);
  Step43();
  EXPECT_EQ(Alpha(spawns[0].fighter), OneRounding(64));
  Block().tickCountdown = 1;
  Step43();
  EXPECT_EQ((std::tuple{Alpha(spawns[0].fighter), A(7), B(7), A(9), A(10), Requested()}),
            (std::tuple{kFull, 9, View().scrollRight.get(), 12, 12, int16_t(17)}));
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{582, 550, 990}));
}

TEST_F(Type43ScriptTest, AnotherVariantStaysInState4AskingAgainEachTick) {
  State().nextStageType = 54;
  InState(4);
  S().banner.state.current = StageBanner::kIdle;
  for (int i = 0; i < 5; ++i) Step43();
  EXPECT_EQ(Requested(), 4);
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace qf::test
