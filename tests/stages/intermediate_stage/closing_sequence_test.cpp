// The closing sequence: the special event's spawn and its branches, the wait for slot 8's signal
// with the role-0 refill, the closing events' spawns and their retry without memory.
#include <gtest/gtest.h>

#include <tuple>

#include "tests/stages/intermediate_stage/closing_fixture.h"

namespace qf::test {
namespace {

// Lets a test choose which fighter gives the signal and what it is: signaller_ answers signal_
// when asked for its action number, and every other fighter answers the idle action. Both are read
// at each call, so a test may change them between passes.
class ClosingSequenceTest : public ClosingTest {
 protected:
  ClosingSequenceTest() {
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      return uint32_t(f == signaller_ ? signal_ : stage_fighter::kIdleAction);
    });
  }
  GuestAddr signaller_ = 0;
  // The action number that lets state 101 go on.
  int32_t signal_ = 114;
};

TEST_F(ClosingSequenceTest, TheSpecialEventWaitsOnItsCreationPassThenBranches) {
  struct Case {
    uint8_t branch;
    int16_t next;
    GuestAddr table;  // the task the next state makes in the same pass (0: none)
    uint8_t event;
  };
  // Branches 35 and 37 skip the wait in state 101 and go straight to their event, whose task is
  // made in the same pass, so the event number is already 16 or 17. The others stop in 101 with no
  // task and the number still 8.
  for (const Case& c : {Case{35, 105, IntermediateStageEventTask16::kVTable, 16},
                        Case{37, 106, IntermediateStageEventTask17::kVTable, 17},
                        Case{31, 101, 0, 8}, Case{32, 101, 0, 8}, Case{0, 101, 0, 8}}) {
    DropTask();
    State().nextStageType = c.branch;
    Enter(100);
    Advance();
    EXPECT_EQ(TaskTable(), IntermediateStageSpecialEventTask::kVTable);
    EXPECT_EQ((std::tuple{Phase(), int(State().stageEvent)}), (std::tuple{int16_t(100), 8}));
    Advance();  // the task still runs
    EXPECT_EQ(Phase(), 100);
    DropTask();
    Advance();
    EXPECT_EQ((std::tuple{Phase(), TaskTable(), int(State().stageEvent)}),
              (std::tuple{c.next, c.table, int(c.event)}))
        << int(c.branch);
  }
}

TEST_F(ClosingSequenceTest, Slot8sSignalStartsAction101AndChoosesTheClosingEvent) {
  struct Case {
    uint8_t branch;
    int16_t next;
    GuestAddr table;
  };
  for (const Case& c : {Case{31, 103, IntermediateStageEventTask14::kVTable},
                        Case{32, 104, IntermediateStageEventTask15::kVTable},
                        Case{35, 102, IntermediateStageEventTask13::kVTable}}) {
    DropTask();
    // ActionsStarted would otherwise still list the action of the case before.
    slot_calls_.clear();
    signaller_ = Put(8);
    // Any value other than -1 will do, so that the write of -1 shows.
    O(signaller_).actor.gaugeA = 40;
    State().nextStageType = c.branch;
    Enter(101);
    Advance();
    EXPECT_EQ((std::tuple{Phase(), TaskTable()}), (std::tuple{c.next, c.table})) << int(c.branch);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{101});
    EXPECT_EQ((std::tuple{int(O(signaller_).actor.gaugeA), int(O(signaller_).actor.command)}),
              (std::tuple{-1, 1}));
  }
}

// The refill depends on a controller being linked, not on slot 8: the gauge stays at 5 before the
// link and returns to its maximum of 50 after it.
TEST_F(ClosingSequenceTest, State101WaitsForTheSignalAndKeepsTheControlledRole0FighterFull) {
  const GuestAddr p = Put(1);
  O(p).actor.gaugeAMax = 50;
  Enter(101);
  // No fighter in slot 8: the state waits, and without a controller nothing is refilled.
  O(p).actor.gaugeA = 5;
  Advance();
  EXPECT_EQ((std::tuple{Phase(), int(O(p).actor.gaugeA)}), (std::tuple{int16_t(101), 5}));
  HandleRelease(g(), rex::AddrOf(p, &GameObject::controlLink), NewController(p, 0));
  signaller_ = Put(8);
  // A fighter in slot 8 with another action number does not release the state, and action 101 is
  // not started.
  signal_ = 16;
  // The gauge is lowered again before each pass, which shows that the refill is repeated and not
  // done once on entry.
  for (int pass = 0; pass < 3; ++pass) {
    O(p).actor.gaugeA = 5;
    Advance();
    EXPECT_EQ((std::tuple{Phase(), int(O(p).actor.gaugeA)}), (std::tuple{int16_t(101), 50}));
  }
  EXPECT_TRUE(ActionsStarted().empty());
}

TEST_F(ClosingSequenceTest, EachClosingEventSpawnsOnceAndHandsOnWhenItsTaskIsGone) {
  struct Case {
    int16_t state;
    GuestAddr table;
    uint8_t event;
    uint32_t size;
  };
  for (const Case& c : {Case{102, IntermediateStageEventTask13::kVTable, 13, 76},
                        Case{103, IntermediateStageEventTask14::kVTable, 14, 88},
                        Case{104, IntermediateStageEventTask15::kVTable, 15, 76},
                        Case{105, IntermediateStageEventTask16::kVTable, 16, 76},
                        Case{106, IntermediateStageEventTask17::kVTable, 17, 76}}) {
    DropTask();
    Enter(c.state);
    Advance();
    // The heap's block size shows that each event asks for its own task size: 88 bytes for event
    // 14 and 76 for the others.
    EXPECT_EQ((std::tuple{TaskTable(), heap().BlockSize(Task()), int(State().stageEvent)}),
              (std::tuple{c.table, c.size, int(c.event)}));
    // A second pass with the task alive must keep the state; only the task's removal hands on to
    // the next number.
    Advance();
    EXPECT_EQ(Phase(), c.state);
    DropTask();
    Advance();
    EXPECT_EQ(Phase(), c.state + 1);
  }
  // 107 is idle.
  Advance();
  // The last case leaves the stage in 107, and a further pass there changes no state and makes no
  // task.
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(107), GuestAddr(0)}));
}

TEST_F(ClosingSequenceTest, AClosingEventWithoutMemoryIsTriedAgainWritingNoEventNumber) {
  // Starts at 0 so that a number written in spite of the failed allocation would show. The state
  // does not move on either, which is what lets a later pass try again.
  State().stageEvent = 0;
  Enter(102);
  heap().FailAll(true);
  Advance();
  Advance();
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent), Phase()}),
            (std::tuple{GuestAddr(0), 0, int16_t(102)}));
  heap().FailAll(false);
  Advance();
  EXPECT_EQ((std::tuple{TaskTable(), int(State().stageEvent), Phase()}),
            (std::tuple{IntermediateStageEventTask13::kVTable, 13, int16_t(102)}));
}

}  // namespace
}  // namespace qf::test
