// Stage type 14: the three event scripts (the entrance and its fades, the formation and the
// hand-overs, the closing with the growth sequence, the banner and the progress mark).
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "core/records/global_startup.h"
#include "core/sound/sound_globals.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "tests/stages/types_14_20/stage_type_14_fixture.h"

namespace qf::test {
namespace {

// Runs the three event tasks of stage type 14 one step at a time and checks what each state leaves
// behind: slot commands, window targets, countdown, messages, music, sounds and the state asked
// for next. A test can enter a script midway by handing WithTask a state, and then has to plant
// the countdown, fighters and commands which that state reads. StepOnly runs one step, while
// StepsIn counts how many steps a state holds. The records of sounds, music levels and messages
// grow across steps, so tests clear them, take them or remember a start index before checking the
// next stretch.
class Type14ScriptTest : public Type14Test {
 protected:
  Type14ScriptTest() {
    State().difficulty = 1;
    // The table holds 16-bit words, so the entry for type 14 lies 28 bytes in. Event 3's last
    // state is checked against this planted code through Marked(14).
    image().U16(kKindProgressCodes + 2 * 14, 14);
  }
  // Resolves the fighter's control link through the handle table. The event 2 test relies on it
  // answering 0 once the controller has been unlinked.
  GuestAddr Controller(GuestAddr f) {
    return HandleGet(g(), rex::AddrOf(f, &GameObject::controlLink));
  }
};

// --- Event 1 ------------------------------------------------------------------------------------

TEST_F(Type14ScriptTest, Event1SpawnsSlot7AndThreeOrSixEscortsAndWalksThemIn) {
  for (bool six : {false, true}) {
    spawned_.clear();
    // 0xEF sets each bit of the low byte except 0x10, so the pass with three escorts shows that
    // the other low bits do not bring the extra ones.
    State().words[4] = six ? 0x10 : 0xEF;
    WithTask<StageType14Task1>(0);
    StepOnly<StageType14Task1>();
    std::vector<uint32_t> kinds{14, 15, 15, 15};
    if (six) kinds.insert(kinds.end(), {15, 15, 15});
    EXPECT_EQ(Kinds(), kinds);
    const GuestAddr f7 = SlotFighter(g(), 7);
    ASSERT_NE(f7, 0u);
    EXPECT_EQ((std::tuple{X(f7), int(O(f7).actor.gaugeFloorOn)}), (std::tuple{Fixed16(1280), 1}));
    EXPECT_EQ(X(SlotFighter(g(), 9)), Fixed16(1152));
    EXPECT_EQ(SlotFighter(g(), 13) != 0, six);
    // Slot 11 keeps command 0 even when it has been filled. The extra escorts get their command 6
    // in the next state, not here.
    EXPECT_EQ(As({7, 8, 9, 10, 11}), (std::vector<int32_t>{5, 5, 5, 5, 0}));
    EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{38, int16_t(1)}));
    // The second pass must find these slots empty, or fighters left from the first would hide what
    // it spawns.
    for (uint32_t slot = 7; slot <= 13; ++slot) PlaceInSlot(slot, 0);
  }
}

TEST_F(Type14ScriptTest, Sound1052PlaysOnlyWhenSlot7HasNotArrivedBy38Frames) {
  HearSoundEffects();
  // The countdown starts at 38. Arriving at step 37 leaves the state before it runs out, so 1052
  // stays silent. Arriving at step 38 is already too late, and at step 50 the sound has still
  // played just once.
  for (int arrive : {38, 37, 50}) {
    // Cooldowns left by the previous pass could otherwise keep a sound of this pass from playing.
    std::memset(g().host(kSoundCooldownTable), 0, kSoundEffectIds);
    // The record of sounds is not cleared between passes. The index marks where this pass begins
    // and assumes that Sounds lists as many entries as Played.
    const size_t start = Played().size();
    const GuestAddr f7 = At(7, Fixed16(1280));
    WithTask<StageType14Task1>(1);
    Block().tickCountdown = 38;
    Window().targetCentre = Fixed16(900);
    int frames = 0;
    // The cap of 100 turns a state that never moves on into a failed expectation instead of an
    // endless loop.
    while (Requested() == 1 && frames < 100) {
      ++frames;
      if (frames == arrive) O(f7).body.position[0] = Fixed16(768);
      StepOnly<StageType14Task1>();
    }
    EXPECT_EQ(frames, arrive);
    const std::vector<int32_t> all = Sounds();
    const std::vector<int32_t> heard(all.begin() + long(start), all.end());
    std::vector<int32_t> expected;
    if (arrive >= 38) expected.push_back(1052);
    expected.push_back(1001);
    EXPECT_EQ(heard, expected) << arrive;
    EXPECT_EQ((std::tuple{N(), int32_t(Window().targetCentre)}), (std::tuple{112, Fixed16(772)}));
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{1});
  }
}

TEST_F(Type14ScriptTest, Event1StopsTheWalkInAndMovesTheExtraEscortsOnlyWithTheBit) {
  for (bool six : {false, true}) {
    State().words[4] = six ? 0x10 : 0;
    At(7, Fixed16(768));
    // Slot 11 starts at 1.0 so that a move to 128.0 can be told from no move at all.
    const GuestAddr e11 = At(11, Fixed16(1));
    WithTask<StageType14Task1>(1);
    StepOnly<StageType14Task1>();
    // The commands are the same in both passes, and slots 11 to 13 get command 6 even while empty.
    // Just the new position of slot 11 depends on the bit.
    EXPECT_EQ(As({0, 1, 2, 7, 8, 9, 10, 11, 12, 13}),
              (std::vector<int32_t>{4, 4, 4, 1, 1, 1, 1, 6, 6, 6}));
    EXPECT_EQ(X(e11), six ? Fixed16(128) : Fixed16(1));
    TakeMessages();
  }
  // Slot 7 empty: the wait does not hold.
  PlaceInSlot(7, 0);
  WithTask<StageType14Task1>(1);
  StepOnly<StageType14Task1>();
  EXPECT_EQ(Requested(), 1);
}

TEST_F(Type14ScriptTest, Event1FadesTheMusicOutAndInOver112FramesEach) {
  HearMusicLevels(kLevelStep);
  const GuestAddr f7 = At(7, Fixed16(700));
  WithTask<StageType14Task1>(2);
  Block().tickCountdown = 112;
  Busy();
  StepOnly<StageType14Task1>();
  EXPECT_TRUE(music_levels_.empty());  // the window holds the fade
  // Taking the messages frees the window, so the same state can now begin its fade.
  TakeMessages();
  EXPECT_EQ(StepsIn<StageType14Task1>(2), 112);
  // One level per step, from 112/128 = 0.875 down to 1/128. The 0.0 itself is set by the next
  // state.
  EXPECT_EQ(music_levels_, MusicLevels(112, 1, kLevelStep));
  EXPECT_EQ((std::tuple{TakeMessages(), A(7)}), (std::tuple{std::vector<uint32_t>{2}, 9}));

  music_levels_.clear();
  StepOnly<StageType14Task1>();
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ((std::tuple{Track(), N(), A(7)}), (std::tuple{5, 0, 7}));
  ASSERT_EQ(music_levels_.size(), 1u);  // the start level, the image's 0.0
  music_levels_.clear();
  // The limit of 112 is needed because this state does not end with its fade. It stays in state 4
  // until slot 7's command is done, as the steps below show.
  EXPECT_EQ(StepsIn<StageType14Task1>(4, 112), 112);
  EXPECT_EQ(music_levels_, MusicLevels(0, 111, kLevelStep));
  // Then the walk out: the hand-over once slot 7's command is done.
  StepOnly<StageType14Task1>();
  EXPECT_EQ(Requested(), 4);
  SetSlotCommand(g(), stage_, 7, 1);
  // Planted as nonzero so that the reset to 0 at the hand-over can be seen.
  State().stageEvent = 1;
  StepOnly<StageType14Task1>();
  EXPECT_EQ(Requested(), StageType14Task1::kFinished);
  const GuestAddr c = Controller(f7);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(g().u32(c), kStageType14ControllerKind49Table);
  const GameObject& o = O(f7);
  EXPECT_EQ((std::tuple{int(o.actor.bytes249[1]), int(o.actor.teamB), int(o.actor.team),
                        int(o.small.boxLists), int(o.actor.areaExempt)}),
            (std::tuple{0, 255, 255, 0, 1}));
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(State().scriptByte947)}),
            (std::tuple{0, 255}));
}

TEST_F(Type14ScriptTest, Event1WithoutSlot7SkipsItsFighterAndGoesOn) {
  WithTask<StageType14Task1>(3);
  StepOnly<StageType14Task1>();
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ((std::tuple{Track(), A(7), Requested()}), (std::tuple{5, 7, int16_t(4)}));
  GoTo(4);
  // This state counts upward from 0, so 112 stands for a finished fade-in and a single step can
  // reach the hand-over.
  Block().tickCountdown = 112;
  SetSlotCommand(g(), stage_, 7, 1);
  State().stageEvent = 1;
  StepOnly<StageType14Task1>();
  EXPECT_EQ((std::tuple{Requested(), int(State().stageEvent)}),
            (std::tuple{StageType14Task1::kFinished, 0}));
}

// --- Event 2 ------------------------------------------------------------------------------------

TEST_F(Type14ScriptTest, Event2FormsUpThenHandsSlot7ToKind37OnceTheWindowHasArrived) {
  const GuestAddr f7 = At(7, Fixed16(900));
  // Event 1 leaves a controller of kind 49 on slot 7. Making one here gives state 0 something to
  // unlink.
  ControllerFactory(g(), f7, 49);
  ASSERT_NE(Controller(f7), 0u);
  WithTask<StageType14Task2>(0);
  StepOnly<StageType14Task2>();
  EXPECT_EQ(Controller(f7), 0u);  // unlinked, none in its place
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{8, 8, 8}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{3});
  EXPECT_EQ((std::tuple{int32_t(View().scrollRight), int32_t(Window().targetCentre),
                        int32_t(Window().targetHalfWidth)}),
            (std::tuple{0x70000000, Fixed16(804), 0}));
  EXPECT_EQ(Requested(), 1);

  // One unit short of the target still holds the state. Next the centre has arrived but the window
  // is busy, which holds it too, so both conditions are needed.
  Window().currentCentre = Fixed16(803);
  StepOnly<StageType14Task2>();
  EXPECT_EQ(Requested(), 1);
  Window().currentCentre = Fixed16(804);
  Busy();
  StepOnly<StageType14Task2>();
  EXPECT_EQ(Requested(), 1);
  TakeMessages();
  State().stageEvent = 2;
  StepOnly<StageType14Task2>();
  EXPECT_EQ(Requested(), StageType14Task2::kFinished);
  const GameObject& o = O(f7);
  // This undoes what event 1's hand-over set: both team values go from 255 to 16, the box lists
  // from 0 to 255, and the area exemption is taken back.
  EXPECT_EQ((std::tuple{int(o.actor.teamB), int(o.actor.areaFlags), int(o.actor.secondRange),
                        int(o.actor.areaExempt), int(o.actor.team), int(o.small.boxLists)}),
            (std::tuple{16, 0, 1, 0, 16, 255}));
  ASSERT_NE(Controller(f7), 0u);
  EXPECT_EQ(g().u32(Controller(f7)), ControllerKind37::kVTable);
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(State().scriptByte947)}),
            (std::tuple{0, 255}));
}

// --- Event 3 ------------------------------------------------------------------------------------

TEST_F(Type14ScriptTest, Event3WaitsForSlot7IdleAndBringsAKind1FighterForAnEmptyFirstSlot) {
  // Slot 7 absent or busy: the wait holds.
  WithTask<StageType14Task3>(0);
  StepOnly<StageType14Task3>();
  EXPECT_EQ(Requested(), 0);
  const GuestAddr f7 = At(7, Fixed16(640));
  // An action other than the idle one, so having a fighter in slot 7 is not enough.
  actions_[f7] = 22;
  StepOnly<StageType14Task3>();
  EXPECT_EQ(Requested(), 0);
  actions_[f7] = stage_fighter::kIdleAction;
  S().principalSlots[0] = 4;  // the first principal slot is 4 (no player chose kind 1)
  StepOnly<StageType14Task3>();
  EXPECT_EQ(As({0, 1, 2, 4, 7}), (std::vector<int32_t>{8, 8, 8, 8, 8}));
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(View().scrollLeft),
                        int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(640), 0, 0x70000000}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{4});

  HearSoundEffects();
  StepOnly<StageType14Task3>();
  EXPECT_EQ(Kinds(), std::vector<uint32_t>{1});
  const GuestAddr p0 = SlotFighter(g(), 4);
  ASSERT_NE(p0, 0u);
  // 100.0 - 128.0 = -28.0, so the newcomer starts at a negative X.
  EXPECT_EQ(X(p0), Fixed16(100) - Fixed16(128));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{1005});
  EXPECT_EQ(Requested(), 2);

  // State 1 with the slot held spawns nothing.
  GoTo(1);
  StepOnly<StageType14Task3>();
  EXPECT_EQ(Kinds().size(), 1u);

  StepOnly<StageType14Task3>();
  // Slot 7's command 2 takes the X of the first principal fighter as its argument, which is why
  // the state cannot go on while that slot is empty.
  EXPECT_EQ((std::tuple{B(7), A(7)}), (std::tuple{X(p0), 2}));
  EXPECT_EQ(As({1, 2, 4}), (std::vector<int32_t>{10, 10, 10}));
  // Without the first principal fighter the turn waits.
  PlaceInSlot(4, 0);
  GoTo(2);
  StepOnly<StageType14Task3>();
  EXPECT_EQ(Requested(), 2);
}

TEST_F(Type14ScriptTest, Event3EndsWithTheGrowthTheFadeTheBannerAndTheMark) {
  HearMusicLevels(kLevelStep);
  At(7, Fixed16(640));
  WithTask<StageType14Task3>(3);
  StepOnly<StageType14Task3>();
  EXPECT_EQ((std::tuple{B(7), A(7), N()}), (std::tuple{0, 12, 112}));
  // Slot 7 still there: the fade waits.
  TaskAs<StageType14Task3>().results[StageType14Task3::kSlot7] = 12;
  StepOnly<StageType14Task3>();
  EXPECT_EQ(Requested(), 4);
  EXPECT_TRUE(music_levels_.empty());
  // -1 is the answer kept for an empty slot, so the fade starts once slot 7's fighter is gone, not
  // when its command changes.
  TaskAs<StageType14Task3>().results[StageType14Task3::kSlot7] = -1;
  EXPECT_EQ(StepsIn<StageType14Task3>(4), 112);
  EXPECT_EQ(music_levels_, MusicLevels(112, 1, kLevelStep));
  EXPECT_EQ(As({1, 2}), (std::vector<int32_t>{11, 11}));

  StepOnly<StageType14Task3>();
  EXPECT_EQ((std::tuple{Track(), N()}), (std::tuple{4, 47}));
  // The banner appears as the 47 steps run out, and the same step loads the next countdown of 32.
  EXPECT_EQ(StepsIn<StageType14Task3>(5), 47);
  EXPECT_EQ(logs().Count("stage banner of kind 5"), 1u);  // shown (the image's banner data)
  EXPECT_EQ(N(), 32);
  // Until the banner is idle nothing counts; then 32 frames to the mark.
  StepOnly<StageType14Task3>();
  EXPECT_EQ(N(), 32);
  S().banner.state.current = StageBanner::kIdle;
  State().nextStageType = uint8_t(-3);  // a negative index requests nothing
  EXPECT_EQ(StepsIn<StageType14Task3>(6), 32);
  EXPECT_TRUE(Marked(14));
  EXPECT_EQ((std::tuple{int(State().scriptByte945), Requested()}),
            (std::tuple{-1, StageType14Task3::kFinished}));
}

}  // namespace
}  // namespace qf::test
