// The closing events 13 to 17: their construction, each script run through the stage tick to the
// stage's end (and its task freed by the shared finished test), and the waits that decide them.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "tests/stages/intermediate_stage/closing_fixture.h"

namespace qf::test {
namespace {

// Replaces the fighters' side of the scripts: slots 8 and 11 answer from the command and parameter
// words the script itself writes, so a run through the stage tick reaches its end without real
// fighter behaviour. Slots without an entry in script_ fall back to the base fixture's
// interpreter.
class ClosingEventsTest : public ClosingTest {
 protected:
  ClosingEventsTest() {
    S().principalSlots[0] = 3;  // s0
    View().edgeRight = Fixed16(1000);
    Fake(kFighterKindClasses[19].constructor, [this](Guest t) {
      t.set_u32(t.ctx.r3.u32, vtable_);
      newcomers_.push_back(t.ctx.r3.u32);
    });
    // Slot 8's fighter leaves once told to (command 67); with command 41 it answers 1 once its
    // parameter is 1; slot 11 finishes command 4.
    Answer(8, [this]() -> int32_t {
      // The slot is emptied inside the same interpreter call, so the next line already answers -1
      // for it.
      if (A(8) == 67) PlaceInSlot(8, 0);
      if (!SlotFighter(g(), 8)) return -1;
      return A(8) == 41 && B(8) == 1 ? 1 : A(8);
    });
    Answer(11, [this]() -> int32_t { return A(11) == 4 ? 1 : A(11); });
    State().difficulty = 1;
    // Each kind's code is its own number, which lets Marked look a bit up by kind.
    for (uint32_t kind : {8u, 19u}) image().U16(kKindProgressCodes + 2 * kind, uint16_t(kind));
  }
  // The stage's ticks until the event task is gone, with the window emptied each tick; the
  // messages seen in order.
  std::vector<uint32_t> RunToEnd(int limit = 2000) {
    // The limit keeps a script that never ends from hanging the test; the caller sees that case by
    // Task() still being set.
    std::vector<uint32_t> seen;
    for (int i = 0; i < limit && Task(); ++i) {
      Tick();
      for (uint32_t id : TakeMessages()) seen.push_back(id);
    }
    return seen;
  }
  // Kind k marks progress code k (difficulty 1).
  bool Marked(uint32_t kind) {
    // Codes are packed 32 to a word: kind 19 is bit 19 of word 0.
    return (uint32_t(ProgressDataView(g()).kindBits[kind >> 5]) >> (kind & 31)) & 1;
  }
  std::vector<GuestAddr> newcomers_;
};

TEST_F(ClosingEventsTest, ConstructionClearsTheBlockAndSetsTheFadeOfEvents13And14) {
  struct Case {
    GuestAddr (*construct)(Guest, GuestAddr, GuestAddr);
    uint32_t size;
    GuestAddr table;
    int32_t timer;
  };
  for (const Case& c :
       {Case{IntermediateStageEventTask13::Construct, 76, IntermediateStageEventTask13::kVTable,
             112},
        Case{IntermediateStageEventTask14::Construct, 88, IntermediateStageEventTask14::kVTable,
             112},
        Case{IntermediateStageEventTask15::Construct, 76, IntermediateStageEventTask15::kVTable, 0},
        Case{IntermediateStageEventTask16::Construct, 76, IntermediateStageEventTask16::kVTable, 0},
        Case{IntermediateStageEventTask17::Construct, 76, IntermediateStageEventTask17::kVTable,
             0}}) {
    // Values no constructor would leave behind, so that the clear of the command and the new
    // timer, 112 or 0, both show.
    Block().commands[5] = 9;
    Block().tickCountdown = 77;
    // The 8 spare bytes and the 0xA5 fill reveal a missed clear inside the task as well as a write
    // past its end.
    const GuestAddr t = Alloc(c.size + 8);
    std::memset(g().host(t), 0xA5, c.size + 8);
    EXPECT_EQ(c.construct(g(), t, stage_), t);
    EXPECT_EQ((std::tuple{g().u32(t), A(5), N()}), (std::tuple{c.table, 0, c.timer}));
    for (uint32_t off = 48; off < c.size; off += 4) EXPECT_EQ(g().u32(t + off), 0u) << off;
    EXPECT_EQ(g().u32(t + c.size), 0xA5A5A5A5u);  // nothing written past the task
  }
}

TEST_F(ClosingEventsTest, EachEventRunsToTheStagesEndWithItsResult) {
  struct Case {
    int16_t state;
    std::vector<uint32_t> messages;
    int8_t result;
    uint8_t exitFade;
    int32_t track;
  };
  for (const Case& c :
       {Case{102, {26, 27}, -2, 1, 4}, Case{103, {30}, -1, 0, 7}, Case{104, {33}, -1, 0, -1},
        Case{105, {}, -1, 0, -1}, Case{106, {39}, -2, 1, -1}}) {
    // The cases share one stage, so what the last one left is reset first. Track -1 lets an event
    // that requests no music read back as -1, and slot 8 is filled again because command 67
    // empties it.
    DropTask();
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
    State().scriptByte945 = 0;
    S().exitFadeAlternate = 0;
    At(8, 700);
    Enter(c.state);
    Tick();
    ASSERT_NE(Task(), 0u);
    EXPECT_EQ(RunToEnd(), c.messages) << c.state;
    EXPECT_EQ(Task(), 0u) << c.state;  // its finished test answered
    EXPECT_EQ((std::tuple{int(State().scriptByte945), int(S().exitFadeAlternate), Track()}),
              (std::tuple{int(c.result), int(c.exitFade), c.track}))
        << c.state;
  }
  // Counted over all five cases, since the list is not cleared between them.
  EXPECT_EQ(newcomers_.size(), 3u);
  EXPECT_TRUE(Marked(8));
  EXPECT_TRUE(Marked(19));
}

TEST_F(ClosingEventsTest, Event13FadesTheMusicCentresOnSlot8AndCountsOnlyOnceItIsEmpty) {
  HearMusicLevels(kLevelStep);
  const GuestAddr f8 = At(8, 900);
  // With its entry gone the interpreter echoes slot 8's command word, and command 67 no longer
  // empties the slot.
  script_.erase(8);  // slot 8's fighter stays until the test takes it away
  WithTask<IntermediateStageEventTask13>(0);
  Block().tickCountdown = 112;
  EXPECT_EQ(RunsIn(0), 112);
  EXPECT_EQ(music_levels_, MusicLevels(112, 1, kLevelStep));
  EXPECT_EQ((std::tuple{Track(), int32_t(Window().targetCentre), int32_t(View().scrollRight)}),
            (std::tuple{4, Fixed16(900), 0x70000000}));
  EXPECT_EQ((std::vector<int32_t>{A(0), A(1), A(2), A(3)}), (std::vector<int32_t>{4, 4, 4, 4}));
  (void)f8;
  GoTo(3);
  // Command 67 with two ticks left: while slot 8 is filled the timer stays at 2, and once it is
  // empty two steps take it to 0, which ends the state and pushes message 27.
  Block().commands[8] = 67;
  Block().tickCountdown = 2;
  Step();
  Step();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(3), 2}));  // slot 8 held
  PlaceInSlot(8, 0);
  Step();
  EXPECT_EQ(Requested(), 3);
  Step();
  EXPECT_EQ((std::tuple{Requested(), TakeMessages()}),
            (std::tuple{int16_t(4), std::vector<uint32_t>{27}}));
  // Entered at 0 the countdown passes 0 and never ends the state.
  GoTo(3);
  Block().tickCountdown = 0;
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(Requested(), 3);
}

// State 0 has two separate conditions. A timer already at 0 gives no music level, and the state
// still stays until slot 8 holds a fighter to centre on; one step after that it moves on.
TEST_F(ClosingEventsTest, TheFadeOfATimerAt0IsSkippedAndAnEmptySlot8HoldsTheCentring) {
  HearMusicLevels(kLevelStep);
  WithTask<IntermediateStageEventTask14>(0);
  Block().tickCountdown = 0;
  Step();
  EXPECT_EQ((std::tuple{Requested(), music_levels_.empty()}), (std::tuple{int16_t(0), true}));
  At(8, 640);
  Step();
  EXPECT_EQ((std::tuple{Requested(), int32_t(Window().targetCentre), music_levels_.empty()}),
            (std::tuple{int16_t(1), Fixed16(640), true}));
}

TEST_F(ClosingEventsTest, Event14WaitsOnSlot11AloneAndSpawnsItsNewcomersPastTheRightEdge) {
  At(8, 500);
  WithTask<IntermediateStageEventTask14>(2);
  Step();
  ASSERT_EQ(newcomers_.size(), 3u);
  // The right edge is set to 1000 by the fixture, so all three stand at 1384.
  for (uint32_t slot : {10u, 11u, 12u}) {
    EXPECT_EQ(O(SlotFighter(g(), slot)).body.position[0], Fixed16(1000) + Fixed16(384)) << slot;
  }
  EXPECT_EQ((std::vector<int32_t>{A(10), A(11), A(12), Track()}),
            (std::vector<int32_t>{3, 3, 3, 7}));
  GoTo(4);
  Block().tickCountdown = 1;
  // Slots 10 and 12 keep answering 4 to the end, so the move to state 5 can only come from slot 11
  // changing from 3 to 1.
  Answer(10, 4);
  Answer(12, 4);
  Answer(11, 3);
  Step();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(4), 1}));
  Answer(11, 1);
  Step();
  EXPECT_EQ((std::tuple{Requested(), TakeMessages()}),
            (std::tuple{int16_t(5), std::vector<uint32_t>{30}}));
}

TEST_F(ClosingEventsTest, Event15WaitsForTheCentreToSettleExactly) {
  WithTask<IntermediateStageEventTask15>(1);
  Window().targetCentre = Fixed16(800);
  // One raw unit short of 800, far below a whole unit, still counts as unsettled.
  Window().currentCentre = Fixed16(800) - 1;
  Window().centreSpeed = 0;
  Step();
  EXPECT_EQ(Requested(), 1);
  Window().currentCentre = Fixed16(800);
  Step();
  EXPECT_EQ((std::tuple{Requested(), TakeMessages()}),
            (std::tuple{int16_t(2), std::vector<uint32_t>{33}}));
}

TEST_F(ClosingEventsTest, Events16And17WaitWhileSlot8IsEmpty) {
  for (bool event17 : {false, true}) {
    if (event17) {
      WithTask<IntermediateStageEventTask17>(2);
    } else {
      WithTask<IntermediateStageEventTask16>(2);
    }
    PlaceInSlot(8, 0);
    // One tick from its end, the timer would run out on the first step if an empty slot 8 let it
    // count.
    Block().tickCountdown = 1;
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(2), 1}));
  }
}

}  // namespace
}  // namespace qf::test
