// Stage type 16: the event scripts of events 2 (the group, the approach, the fight's opening and
// slot 7's hand-over) and 3 (slot 8's return and exit, the banner and the stage's end).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/records/global_startup.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "tests/stages/types_14_20/stage_type_16_fixture.h"

namespace qf::test {
namespace {

// A power of two, so that the multiples taken over a fade of 112 frames are exact in a float and
// the lists of levels can be compared for equality.
constexpr float kStep = 1.0f / 128;

// --- Event 2 ------------------------------------------------------------------------------------

TEST_F(Type16Test, Event2SpawnsItsGroupAroundTheNewCentre) {
  // The right limit goes from this 1000.0 to 2280.0 in the same step that sets the new centre of
  // 2816.0. The x values in the rows lie around that centre: slot 7 at +256.0, slot 8 at +32.0,
  // slots 16 and 17 at +96.0, slots 18 and 19 at +416.0.
  View().scrollRight = Fixed16(1000);
  WithTask<StageType16Task2>(0);
  StepOnly<StageType16Task2>();
  const auto spawns = Spawns();
  struct Row {
    uint32_t kind, slot;
    int32_t x, z;
    int level, value, facing;
  };
  const std::vector<Row> rows{{26, 7, Fixed16(3072), Fixed16(96), 35, 1, 1},
                              {14, 8, Fixed16(2848), 0, 1, 0, 1},
                              {23, 16, Fixed16(2912), Fixed16(96), 1, 0, 0},
                              {23, 17, Fixed16(2912), Fixed16(192), 1, 0, 0},
                              {23, 18, Fixed16(3232), Fixed16(96), 1, 0, 1},
                              {23, 19, Fixed16(3232), Fixed16(192), 1, 0, 1}};
  ASSERT_EQ(spawns.size(), rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    EXPECT_EQ(
        (std::tuple{spawns[k].kind, spawns[k].slot, spawns[k].x, spawns[k].z, int(spawns[k].level),
                    int(spawns[k].value), int(O(spawns[k].fighter).body.facing)}),
        (std::tuple{r.kind, r.slot, r.x, r.z, r.level, r.value, r.facing}))
        << k;
  }
  // Of the six fighters, the first one, slot 7's, is the one given a starting action.
  EXPECT_EQ(CallsOf(Fighter::kSlotStartAction),
            (std::vector<SlotCall>{{Fighter::kSlotStartAction, spawns[0].fighter, 1}}));
  EXPECT_EQ((std::tuple{int32_t(View().scrollRight), int32_t(Window().targetCentre), Requested()}),
            (std::tuple{Fixed16(2280), Fixed16(2816), int16_t(1)}));
}

// State 1 compares the view's current centre with its target and gives no commands until they
// agree. The places of command 4 are counted from the target centre, here 900.0.
TEST_F(Type16Test, Event2ApproachesOnceTheViewArrivesThenSpeaks) {
  WithTask<StageType16Task2>(1);
  Window().targetCentre = Fixed16(900);
  StepOnly<StageType16Task2>();
  EXPECT_EQ(Requested(), 1);
  Window().currentCentre = Fixed16(900);
  StepOnly<StageType16Task2>();
  // Slots 0 to 2, 9 and 10 walk to their places, while 12 to 15 get command 11 with a B of 1,
  // which runs out on its first run. Slot 11 gets nothing.
  EXPECT_EQ(As({0, 1, 2, 9, 10, 12, 13, 14, 15}),
            (std::vector<int32_t>{4, 4, 4, 4, 4, 11, 11, 11, 11}));
  EXPECT_EQ(Bs({12, 13, 14, 15}), (std::vector<int32_t>(4, 1)));
  EXPECT_EQ(A(11), 0);
  // State 2: message 1 once all stand idle.
  const GuestAddr busy = Put(3);
  actions_[busy] = 5;
  StepOnly<StageType16Task2>();
  EXPECT_TRUE(TakeMessages().empty());
  actions_[busy] = stage_fighter::kIdleAction;
  StepOnly<StageType16Task2>();
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{1});
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{112, int16_t(3)}));
}

TEST_F(Type16Test, Event2OpensTheFightAfterTheFadeOrAtOnceWithACountOfZero) {
  HearMusicLevels(kStep);
  // The starts cover a full fade, a count already at zero and one below zero. The last two must
  // open the fight in a single step and send no music level.
  for (int32_t start : {112, 0, -2}) {
    // The heard levels pile up from pass to pass, and each list must match its own fade exactly.
    music_levels_.clear();
    const GuestAddr f7 = At(7, Fixed16(1500));
    WithTask<StageType16Task2>(3);
    Block().tickCountdown = start;
    // A busy window stops the countdown as well as the change of state: after this held step the
    // fade from 112 still takes all of its 112 steps.
    Busy();
    StepOnly<StageType16Task2>();
    EXPECT_EQ(Requested(), 3);  // the window holds it
    // Taking the messages also frees the window, which lets the countdown begin.
    TakeMessages();
    EXPECT_EQ(StepsIn<StageType16Task2>(3), start > 0 ? start : 1);
    EXPECT_EQ(music_levels_, start > 0 ? MusicLevels(start, 1, kStep) : std::vector<float>{});
    EXPECT_EQ(Track(), 10);
    // The last step of the fade already opens the fight: slot 7 waits 128 frames in command 7,
    // slot 8 walks out to the right with command 5, and slots 16 to 19 get command 6 with a B of
    // 0, which loads its own 64 frames once they are idle.
    EXPECT_EQ((std::tuple{A(7), B(7), A(8)}), (std::tuple{7, 128, 5}));
    EXPECT_EQ(As({16, 17, 18, 19}), (std::vector<int32_t>(4, 6)));
    EXPECT_EQ(Bs({16, 17, 18, 19}), (std::vector<int32_t>(4, 0)));
    // The view is aimed at slot 7's own x, 1500.0, and the count of 64 is for the next state.
    EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), N()}), (std::tuple{X(f7), 64}));
  }
  // Slot 7 empty: the view keeps its target.
  PlaceInSlot(7, 0);
  WithTask<StageType16Task2>(3);
  Window().targetCentre = Fixed16(42);
  StepOnly<StageType16Task2>();
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), Requested()}),
            (std::tuple{Fixed16(42), int16_t(4)}));
}

// The steps run here without the slots' commands, so the answer of slot 7 is written into the
// result word by hand. While it is 7 the count stands still at 64; an answer of 1 starts it.
TEST_F(Type16Test, Event2Counts64FramesAfterSlot7IsDoneThenHandsItOver) {
  At(0, Fixed16(300));
  WithTask<StageType16Task2>(4);
  Block().tickCountdown = 64;
  TaskAs<StageType16Task2>().results[StageType16Task2::kSlot7] = 7;
  for (int i = 0; i < 10; ++i) StepOnly<StageType16Task2>();
  EXPECT_EQ(N(), 64);
  TaskAs<StageType16Task2>().results[StageType16Task2::kSlot7] = 1;
  EXPECT_EQ(StepsIn<StageType16Task2>(4), 64);
  // The new centre is slot 0's x plus 96.0: 300.0 + 96.0 = 396.0.
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(396));
  // State 5: once the view arrives, slot 7 goes to controller kind 31 and the range is set.
  const GuestAddr f7 = At(7, Fixed16(900));
  O(f7).actor.areaFlags = 3;
  StepOnly<StageType16Task2>();
  EXPECT_EQ(Requested(), 5);
  Window().currentCentre = Fixed16(396);
  // Set to a number other than 0 so that the check below can see the hand-over clear it. The area
  // flags of 3 above serve the same end.
  State().stageEvent = 2;
  const size_t displays = Displays();
  StepOnly<StageType16Task2>();
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(O(f7).actor.areaFlags),
                        int(O(f7).actor.secondRange), Displays() - displays, Requested()}),
            (std::tuple{0, 0, 1, size_t(1), int16_t(6)}));
  // The limits are opened on both sides: the left goes to 100.0 - 1152.0 = -1052.0, the right to
  // 1000.0 + 384.0 = 1384.0.
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(100 - 1152), Fixed16(1000 + 384)}));
}

// Each missing fighter drops only its own part of the script. Without slot 0 the target centre
// keeps its 77.0, and without slot 7 no display is made, but the states still go on to 5 and 6, so
// the event cannot stall on an empty slot.
TEST_F(Type16Test, Event2WithoutSlot0Or7KeepsTheViewAndSkipsTheHandOver) {
  WithTask<StageType16Task2>(4);
  Block().tickCountdown = 1;
  Window().targetCentre = Fixed16(77);
  TaskAs<StageType16Task2>().results[StageType16Task2::kSlot7] = 1;
  StepOnly<StageType16Task2>();
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), Requested()}),
            (std::tuple{Fixed16(77), int16_t(5)}));
  Window().currentCentre = Fixed16(77);
  const size_t displays = Displays();
  StepOnly<StageType16Task2>();
  EXPECT_EQ((std::tuple{Displays(), Requested()}), (std::tuple{displays, int16_t(6)}));
}

// --- Event 3 ------------------------------------------------------------------------------------

TEST_F(Type16Test, Event3FadesThenBringsSlot8BackAndTheClosingCommands) {
  HearMusicLevels(kStep);
  View().scrollRight = Fixed16(3000);
  WithTask<StageType16Task3>(0);
  // The count of 112 comes from the task's construction, not from a state, so the fade can begin
  // with the first step.
  EXPECT_EQ(N(), 112);
  Window().targetCentre = Fixed16(2000);
  // The spawn, the new limit and the new centre all belong to the step that ends the count. The
  // right limit goes from 3000.0 to 4024.0 and the centre from 2000.0 to 2256.0, with slot 8
  // standing 16.0 to the right of it.
  EXPECT_EQ(StepsIn<StageType16Task3>(0), 112);
  EXPECT_EQ(music_levels_, MusicLevels(112, 1, kStep));
  EXPECT_EQ(Track(), 21);
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].z,
                        int(O(spawns[0].fighter).body.facing)}),
            (std::tuple{14u, 8u, Fixed16(2272), 0, 1}));
  EXPECT_EQ((std::tuple{int32_t(View().scrollRight), int32_t(Window().targetCentre)}),
            (std::tuple{Fixed16(4024), Fixed16(2256)}));
  // State 1: the closing walks once the view arrives (principal slot 0 is slot 1).
  StepOnly<StageType16Task3>();
  EXPECT_EQ(Requested(), 1);
  Window().currentCentre = Fixed16(2256);
  StepOnly<StageType16Task3>();
  EXPECT_EQ(As({0, 1, 2, 9, 10}), (std::vector<int32_t>(5, 4)));
  StepOnly<StageType16Task3>();
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{2});
}

// State 3 waits for the window, then fills the principal slot if it is empty, with sound 1005.
// When the state is run again with the fighter in place, the number of spawns stays at 1 and the
// script still moves on to state 4.
TEST_F(Type16Test, Event3RefillsAnEmptyPrincipalSlotAndTurnsSlot8ToIt) {
  HearSoundEffects();
  WithTask<StageType16Task3>(3);
  Busy();
  StepOnly<StageType16Task3>();
  EXPECT_TRUE(spawned_.empty());
  TakeMessages();
  StepOnly<StageType16Task3>();
  auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].z}),
            (std::tuple{1u, 1u, Fixed16(-28), Fixed16(96)}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{1005});
  // A principal fighter already there is kept.
  WithTask<StageType16Task3>(3);
  StepOnly<StageType16Task3>();
  EXPECT_EQ((std::tuple{spawned_.size(), Requested()}), (std::tuple{size_t(1), int16_t(4)}));
  // State 4: the principal fighter's command done.
  O(spawns[0].fighter).body.position[0] = Fixed16(640);
  GoTo(4);
  StepOnly<StageType16Task3>();
  EXPECT_EQ(Requested(), 4);
  // Result word 1 belongs to the first principal slot; word 0 is slot 0's. State 4 holds until
  // this answer is 1.
  TaskAs<StageType16Task3>().results[1] = 1;
  StepOnly<StageType16Task3>();
  // Slots 1 and 2 get the lines of command 8, and slot 8 turns with command 2 to the x the
  // principal fighter has at that moment, 640.0.
  EXPECT_EQ((std::tuple{A(1), A(2), A(8), B(8)}), (std::tuple{8, 8, 2, Fixed16(640)}));
  // State 5: the growth for slot 8 once the window is idle.
  StepOnly<StageType16Task3>();
  EXPECT_EQ((std::tuple{A(8), B(8), N()}), (std::tuple{10, 0, 112}));
}

TEST_F(Type16Test, Event3EndsWithTheFadeTheBannerAndTheMarks) {
  HearMusicLevels(kStep);
  State().difficulty = 1;
  // Gives the two kinds codes of their own, 14 and 26, in a table of 16-bit entries, so their
  // marks can be told apart at the end. They are the kinds that event 2 puts in slots 8 and 7.
  for (uint32_t kind : {14u, 26u}) image().U16(kKindProgressCodes + 2 * kind, uint16_t(kind));
  WithTask<StageType16Task3>(6);
  Block().tickCountdown = 0;
  // An answer of 10 means slot 8 is still in its growth sequence. State 6 waits for -1, the answer
  // of an empty slot, so the fighter must be gone before the script goes on.
  TaskAs<StageType16Task3>().results[StageType16Task3::kSlot8] = 10;
  StepOnly<StageType16Task3>();
  EXPECT_EQ(Requested(), 6);  // slot 8 still there
  TaskAs<StageType16Task3>().results[StageType16Task3::kSlot8] = -1;
  StepOnly<StageType16Task3>();  // a count of 0 skips the fade
  EXPECT_TRUE(music_levels_.empty());
  // The new track, command 9 for slots 1 and 2 and the change to state 7 come in the same step
  // that finds slot 8 empty.
  EXPECT_EQ((std::tuple{Track(), A(1), A(2), Requested()}), (std::tuple{4, 9, 9, int16_t(7)}));
  StepOnly<StageType16Task3>();  // banner 5 (the image holds its choices)
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{32, int16_t(8)}));
  // The countdown runs only while the banner is idle.
  StepOnly<StageType16Task3>();
  EXPECT_EQ(N(), 32);
  S().banner.state.current = StageBanner::kIdle;
  State().nextStageType = uint8_t(-3);  // a negative index requests nothing
  // The count of 32 starts to fall once the banner is idle, so the wait is a full 32 steps however
  // long the banner was up.
  EXPECT_EQ(StepsIn<StageType16Task3>(8), 32);
  EXPECT_TRUE(Marked(14));
  EXPECT_TRUE(Marked(26));
  EXPECT_EQ((std::tuple{int(State().scriptByte945), Requested()}),
            (std::tuple{-1, StageType16Task3::kFinished}));
}

}  // namespace
}  // namespace qf::test
