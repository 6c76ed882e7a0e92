// The wave fight's slot command interpreter (on type 11's stage): the commands left alone, the
// starts, the placing of the players, the formation and its 640.0 stride, the gathering order, the
// refill and the lines pushed into the message window.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/event_tasks.h"
#include "stages/types_07_13/stage_type_11.h"
#include "tests/stages/support/stage_type_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class Type11CommandsTest : public StageTypeTest {
 protected:
  Type11CommandsTest() {
    MakeStage(StageType11::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType11::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType11::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType11::InterpretSlotCommandsAddress}},
              {}, sizeof(StageType11));
    for (auto& e : State().slotEntries) e = -1;
    TakeMessages();  // the window rests idle
    Window().targetCentre = Fixed16(1000);
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
  }
  int32_t Run(uint32_t slot, int32_t command) {
    Block().commands[slot] = command;
    return StageType11::InterpretSlotCommands(g(), stage_, int32_t(slot), 99);
  }
  std::vector<SlotCall> MovesTo() { return CallsOf(stage_fighter::kSlotMoveTo); }

  std::map<GuestAddr, int32_t> actions_;
  bool moving_ = false;
};

TEST_F(Type11CommandsTest, CommandsOutsideTwoToElevenAreAnsweredAndDoNothing) {
  Put(3);
  for (int32_t a : {0, 1, 12, -1, 400}) {
    SCOPED_TRACE(a);
    EXPECT_EQ(Run(3, a), a);
  }
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(Run(4, 5), -1);  // no fighter in slot 4
  EXPECT_EQ(A(4), 5);
}

TEST_F(Type11CommandsTest, TheStartCommands) {
  const GuestAddr f = Put(8);
  // Command 2: once idle, slot 115 with B, then done.
  actions_[f] = 1;
  Block().parameters[8] = Fixed16(300);
  EXPECT_EQ(Run(8, 2), 2);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(8, 2), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(int32_t(CallsOf(stage_fighter::kSlotWalkToX)[0].r4), Fixed16(300));
  // Command 3: action 3 only from action 1, with command byte 2; done either way.
  EXPECT_EQ(Run(8, 3), 1);
  EXPECT_TRUE(ActionsStarted().empty());
  actions_[f] = 1;
  EXPECT_EQ(Run(8, 3), 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{3});
  EXPECT_EQ(O(f).actor.command, 2);
  // Command 4: action 16.
  EXPECT_EQ(Run(8, 4), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{3, 16}));
}

TEST_F(Type11CommandsTest, Command5PlacesOnlyThePlayerSlots) {
  struct Case {
    uint32_t slot;
    bool placed;
    int32_t z;
  };
  for (const Case& c : {Case{1, true, 0}, Case{2, true, Fixed16(192)}, Case{3, false, 0}}) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = Put(c.slot);
    O(f).body.position[0] = Fixed16(5);
    O(f).body.position[2] = Fixed16(7);
    O(f).body.facing = 1;
    EXPECT_EQ(Run(c.slot, 5), 1);
    EXPECT_EQ(ActionsStarted().back(), 1u);
    EXPECT_EQ(int32_t(O(f).body.position[0]), c.placed ? Fixed16(936) : Fixed16(5));
    EXPECT_EQ(int32_t(O(f).body.position[2]), c.placed ? c.z : Fixed16(7));
    EXPECT_EQ(O(f).body.facing, c.placed ? 0 : 1);
  }
}

TEST_F(Type11CommandsTest, Command6WalksIntoTheFormationAtMost640Away) {
  struct Case {
    uint32_t slot;
    int32_t from;  // the fighter's x
    int32_t x, z;  // the target asked for
  };
  // Every row of the formation (C = 1000.0), then the 640.0 limit both ways.
  const Case cases[] = {
      {2, Fixed16(1000), Fixed16(936), Fixed16(192)},    // C - 64.0
      {8, Fixed16(1000), Fixed16(1064), 0},              // C + 64.0
      {9, Fixed16(1000), Fixed16(1128), Fixed16(96)},    // C + 128.0
      {10, Fixed16(1000), Fixed16(1064), Fixed16(192)},  // C + 64.0
      {11, Fixed16(1000), Fixed16(1128), 0},             // C + 128.0
      {12, Fixed16(1000), Fixed16(1192), Fixed16(96)},   // C + 192.0
      {13, Fixed16(1000), Fixed16(1128), Fixed16(192)},  // C + 128.0
      {14, Fixed16(1000), Fixed16(1192), 0},             // C + 192.0
      {15, Fixed16(1000), Fixed16(1256), Fixed16(96)},   // C + 256.0
      {16, Fixed16(1000), Fixed16(1192), Fixed16(192)},  // C + 192.0
      {1, Fixed16(1000), Fixed16(936), 0},               // no row: C - 64.0, 0
      {5, Fixed16(1000), Fixed16(936), 0},
      {17, Fixed16(1000), Fixed16(936), 0},
      {8, Fixed16(100), Fixed16(740), 0},    // 964.0 is more than 640.0 right: 100.0 + 640.0
      {8, Fixed16(3000), Fixed16(2360), 0},  // and left: 3000.0 - 640.0
      {8, Fixed16(1704), Fixed16(1064), 0},  // exactly 640.0: the real target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " from " << (c.from >> 16));
    slot_calls_.clear();
    const GuestAddr f = Put(c.slot);
    O(f).body.position[0] = c.from;
    moving_ = true;
    EXPECT_EQ(Run(c.slot, 6), 6);
    ASSERT_EQ(MovesTo().size(), 1u);
    EXPECT_EQ(int32_t(MovesTo()[0].r4), c.x);
    EXPECT_EQ(int32_t(MovesTo()[0].r5), c.z);
    PlaceInSlot(c.slot, 0);
  }
  // Arrived: B takes the centre and command 2 follows.
  Put(10);
  moving_ = false;
  EXPECT_EQ(Run(10, 6), 2);
  EXPECT_EQ(B(10), Fixed16(1000));
}

TEST_F(Type11CommandsTest, Command7GathersInTheOrderTheFightersStandIdle) {
  const GuestAddr first = Put(2), second = Put(1), third = Put(8);
  O(first).body.position[0] = Fixed16(700);
  actions_[second] = 1;
  Block().commands[20] = 0;
  moving_ = true;
  EXPECT_EQ(Run(1, 7), 7);  // not idle: no order taken
  EXPECT_EQ(B(1), 0);
  EXPECT_EQ(Run(2, 7), 7);
  EXPECT_EQ(B(2), 1);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(700));  // the first moves the target to itself
  EXPECT_EQ(A(20), 3);
  actions_[second] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(1, 7), 7);
  EXPECT_EQ(B(1), 2);
  Block().commands[20] = 0;
  EXPECT_EQ(Run(8, 7), 7);
  EXPECT_EQ(B(8), 3);
  EXPECT_EQ(A(20), 0);  // only the first gatherer sets slot 20
  ASSERT_EQ(MovesTo().size(), 3u);
  EXPECT_EQ((std::vector<int32_t>{int32_t(MovesTo()[0].r4), int32_t(MovesTo()[0].r5)}),
            (std::vector<int32_t>{Fixed16(700), 0}));
  EXPECT_EQ((std::vector<int32_t>{int32_t(MovesTo()[1].r4), int32_t(MovesTo()[1].r5)}),
            (std::vector<int32_t>{Fixed16(636), Fixed16(16)}));
  EXPECT_EQ((std::vector<int32_t>{int32_t(MovesTo()[2].r4), int32_t(MovesTo()[2].r5)}),
            (std::vector<int32_t>{Fixed16(700), Fixed16(96)}));
  // Arrived: the first is done, the others turn toward the centre.
  moving_ = false;
  EXPECT_EQ(Run(2, 7), 1);
  EXPECT_EQ(Run(1, 7), 2);
  EXPECT_EQ(B(1), Fixed16(700));
  EXPECT_EQ(uint32_t(Block().commandCounter), 3u);  // not reset by the interpreter
  (void)third;
}

TEST_F(Type11CommandsTest, Command9RefillsAndJoinsTheView) {
  const GuestAddr f = Put(12);
  ActorRecord& a = O(f).actor;
  a.gaugeA = 3;
  a.gaugeAMax = 90;
  a.gaugeB = 4;
  a.gaugeBMax = 50;
  a.areaFlags = 7;
  EXPECT_EQ(Run(12, 9), 1);
  EXPECT_EQ(int16_t(a.gaugeA), 90);
  EXPECT_EQ(int16_t(a.gaugeB), 50);
  EXPECT_EQ(a.secondRange, 1);
  EXPECT_EQ(a.areaFlags, 0);
}

TEST_F(Type11CommandsTest, TheLinesOfCommands8To11) {
  struct Case {
    const char* what;
    int32_t command;
    int8_t player;    // the slot's player byte k
    int32_t b;        // command 8 pushes only for the first gatherer
    bool idle;        // the window
    uint32_t frames;  // GameState +936: its bit 0 picks command 8's line
    std::vector<uint32_t> pushed;
  };
  const Case cases[] = {
      {"8, first gatherer", 8, 2, 1, false, 0, {5}},  // 4k - 3, not waiting for the window
      {"8, odd frame", 8, 2, 1, true, 7, {6}},
      {"8, B 2", 8, 2, 2, true, 0, {}},
      {"8, no player", 8, -1, 1, true, 0, {}},
      {"10, idle", 10, 3, 0, true, 0, {11}},  // 4k - 1
      {"10, busy window", 10, 3, 0, false, 0, {}},
      {"11, idle", 11, 3, 0, true, 0, {12}},  // 4k
      {"11, busy window", 11, 3, 0, false, 0, {}},
      {"11, no player", 11, -1, 0, true, 0, {}},
      {"10, player byte 0", 10, 0, 0, true, 0, {}},  // no id below 1
  };
  const GuestAddr f = Put(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TakeMessages();
    if (!c.idle) S().messageWindow.state.current = kMessageIdle + 1;
    State().slotEntries[1] = c.player;
    State().stageFrames = c.frames;
    Block().parameters[1] = c.b;
    EXPECT_EQ(Run(1, c.command), 1);
    EXPECT_EQ(TakeMessages(), c.pushed);
  }
  std::vector<uint32_t> started;
  for (uint32_t a : ActionsStarted()) started.push_back(a);
  EXPECT_EQ(started, (std::vector<uint32_t>(4, 88)));  // command 8 starts action 88 every time
  EXPECT_EQ(O(f).actor.command, 1);
}

// A task's slot command on a stage whose table leaves slot 13 empty answers 0 for every slot and
// names the table and the slot once; it is not taken for a call of address 0.
using EmptySlotCommandTest = StageTypeTest;
TEST_F(EmptySlotCommandTest, AStageWithoutASlotCommandAnswersZeroAndNamesTheSlot) {
  MakeStage(StageType11::kVTable, {});
  const GuestAddr task = Alloc(sizeof(StageTask));
  g().ref<StageTask>(task).stage = stage_;
  const StageSlotCommand command(g(), task);
  for (int32_t slot : {3, 4, 3}) EXPECT_EQ(command(slot, 99), 0);
  EXPECT_EQ(logs().Count(fmt::format("slot {} of the class table at 0x{:08X} reads 0",
                                     Stage::kSlotSetSlotValue, StageType11::kVTable)),
            1u);
  EXPECT_EQ(logs().Count("is not built"), 0u);
}

}  // namespace
}  // namespace qf::test
