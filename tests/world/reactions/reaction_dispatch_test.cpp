/*
 * Tests the routine that turns a pending reaction code into a call of one reaction method,
 * together with the upkeep done around that call. Refusal slots are asked first and can stop
 * everything else. Past them, the tint fade, down flag, flag word and box byte are updated
 * according to the code, gauge A and the current action. The fixture answers the slots itself, so
 * the tests read the calls from slot_calls_, the side effects from the fighter, and choose the
 * action through the answer of slot 7.
 */
#include <map>
#include <set>

#include "tests/world/reactions/reaction_fixture.h"

namespace qf::test {
namespace {

using namespace reaction_slot;

// The reaction dispatch's code table as the game holds it, written out apart from the code's rows.
const std::map<uint32_t, uint32_t>& ExpectedSlots() {
  // Codes without a row, such as 0, 1 and 30, must call no method; some neighbours, such as 26 and
  // 27, share one.
  static const std::map<uint32_t, uint32_t> slots = {
      {2, 143},  {3, 146},  {4, 145},  {5, 144},  {6, 147},  {7, 148},  {8, 149},
      {9, 150},  {10, 151}, {11, 152}, {12, 153}, {13, 154}, {14, 155}, {15, 156},
      {16, 158}, {17, 159}, {18, 161}, {19, 162}, {20, 163}, {21, 164}, {22, 165},
      {23, 166}, {24, 168}, {25, 169}, {26, 170}, {27, 170}, {28, 171}, {29, 171},
      {34, 172}, {35, 172}, {36, 173}, {37, 173}, {53, 174}, {54, 92},  {64, 175},
      {65, 176}, {66, 177}, {67, 178}, {184, 91}, {186, 94}, {220, 93}, {255, 53}};
  return slots;
}

class ReactionDispatch : public ReactionTest {
 protected:
  ReactionDispatch() {
    InAction(50);  // outside the reactions
    V().tintFade.count = 0;
  }
  void Dispatch() { Fighter::DispatchReactionCode(g(), f_); }
  // The reaction methods called, in order.
  std::vector<uint32_t> Methods() const {
    // Leaves out the refusal tests and the action number, which are recorded in the same list.
    // Code 255 leads to a slot outside both ranges, so kSlotEndStanding is matched by itself.
    std::vector<uint32_t> out;
    for (const SlotCall& c : slot_calls_) {
      if ((c.slot >= 91 && c.slot <= 94) || (c.slot >= 143 && c.slot <= 178) ||
          c.slot == Fighter::kSlotEndStanding) {
        out.push_back(c.slot);
      }
    }
    return out;
  }
};

TEST_F(ReactionDispatch, EveryCodeCallsTheMethodOfItsTable) {
  for (uint32_t code = 0; code < 256; ++code) {
    Reset();
    Actor().reactionCode = uint8_t(code);
    Dispatch();
    auto it = ExpectedSlots().find(code);
    std::vector<uint32_t> expected;
    if (it != ExpectedSlots().end()) expected.push_back(it->second);
    EXPECT_EQ(Methods(), expected) << code;
    EXPECT_EQ(Actor().reactionCode, code) << "the code stays pending";
  }
}

// The method's answer changes the action from 50 to 160 in the middle of the dispatch. Codes 184
// and 186 must ask for the action after that call and store 160; code 220 leaves trackedAction at
// -1.
TEST_F(ReactionDispatch, Codes184And186KeepTheActionTheirMethodStarted) {
  for (uint8_t code : {uint8_t(184), uint8_t(186), uint8_t(220)}) {
    Actor().trackedAction = -1;
    Actor().reactionCode = code;
    int32_t action = 50;
    AnswerWith(Fighter::kSlotActionNumber, [&action](GuestAddr) { return uint32_t(action); });
    AnswerWith(code == 184   ? 91
               : code == 186 ? 94
                             : 93,
               [&action](GuestAddr) {
                 action = 160;
                 return 0u;
               });
    Dispatch();
    EXPECT_EQ(Actor().trackedAction, code == 220 ? -1 : 160) << int(code);
  }
}

// The tests form a chain. A non-zero low byte from slot 142 refuses at once; otherwise the guard
// slot is asked, and its refusing partner follows only if the guard answered non-zero. The rule
// option picks which pair of guard slots is used.
TEST_F(ReactionDispatch, RefusalTests) {
  struct Case {
    bool option;
    uint32_t refuse, guard, guardRefuse;  // answers of 142, 223/224, 205/206
    bool dispatched;
    std::vector<uint32_t> tests;  // the refusal slots asked
  } cases[] = {
      {false, 1, 1, 1, false, {kRefuse}},
      {false, 0x100, 1, 1, false, {kRefuse, kGuard, kGuardRefuse}},  // low byte of 142 is 0
      {false, 0, 1, 0, true, {kRefuse, kGuard, kGuardRefuse}},
      {false, 0, 0, 1, true, {kRefuse, kGuard}},
      {true, 0, 1, 1, false, {kRefuse, kGuardRuled, kGuardRefuseRuled}},
      {true, 0, 1, 0, true, {kRefuse, kGuardRuled, kGuardRefuseRuled}},
  };
  for (const Case& c : cases) {
    Reset();
    RuleOption(c.option);
    for (uint32_t slot : {kGuard, kGuardRuled}) AnswerConst(slot, c.guard);
    for (uint32_t slot : {kGuardRefuse, kGuardRefuseRuled}) AnswerConst(slot, c.guardRefuse);
    AnswerConst(kRefuse, c.refuse);
    Actor().reactionCode = 2;
    Actor().gaugeA = -1;
    // A dispatch that goes through leaves 0 or 1 in the down flag, so 7 survives only if the
    // refusal comes before that write.
    V().down = 7;
    V().tintFade.count = 0;
    Dispatch();
    std::vector<uint32_t> tests;
    for (const SlotCall& call : slot_calls_) {
      if (call.slot == kRefuse || call.slot == kGuard || call.slot == kGuardRuled ||
          call.slot == kGuardRefuse || call.slot == kGuardRefuseRuled) {
        tests.push_back(call.slot);
      }
    }
    SCOPED_TRACE(testing::Message() << c.option << " " << c.refuse << c.guard << c.guardRefuse);
    EXPECT_EQ(tests, c.tests);
    EXPECT_EQ(Methods(), c.dispatched ? std::vector<uint32_t>{143} : std::vector<uint32_t>{});
    if (!c.dispatched) {
      EXPECT_EQ(V().down, 7) << "a refusal keeps the hurt state as it was";
      EXPECT_EQ(V().tintFade.count, 0);
      // The action number is not asked for either, so the upkeep that depends on it is skipped
      // too.
      EXPECT_TRUE(CallsOf(Fighter::kSlotActionNumber).empty());
    }
  }
}

TEST_F(ReactionDispatch, PendingCodeFadesAndSetsTheDownFlagFromGaugeA) {
  InAction(100);  // a reaction: the down flag stays as step 3 left it
  struct Case {
    uint8_t code;
    int16_t gaugeA;
    uint8_t downBefore, down;
    bool faded;
  } cases[] = {{2, -1, 0, 1, true},
               {2, 0, 1, 0, true},
               {30, -5, 0, 1, true},
               {0, -1, 0, 0, false},
               {0, 5, 1, 1, false}};
  // Code 30 has no method, yet it fades and sets the flag as code 2 does: a non-zero code is what
  // matters. Gauge A at 0 is not negative and clears the flag.
  for (const Case& c : cases) {
    V().tintFade.count = 0;
    Actor().reactionCode = c.code;
    Actor().gaugeA = c.gaugeA;
    V().down = c.downBefore;
    Dispatch();
    EXPECT_EQ(V().down, c.down) << int(c.code) << " " << c.gaugeA;
    EXPECT_EQ(V().tintFade.count != 0, c.faded) << int(c.code) << " " << c.gaugeA;
  }
}

// Clearing needs both a pending code and a reaction action. Actions 108 and 117 keep the word and
// the countdown even with a code pending, and code 0 clears nothing in action 100.
TEST_F(ReactionDispatch, FlagWordClearedInReactionsBut108To110And117) {
  struct Case {
    int32_t action;
    uint8_t code;
    bool cleared;
  } cases[] = {{100, 2, true},  {159, 30, true}, {108, 2, false},
               {117, 2, false}, {50, 2, false},  {100, 0, false}};
  for (const Case& c : cases) {
    InAction(c.action);
    Actor().reactionCode = c.code;
    V().flagWord = 0x1234;
    V().countdown1864 = 9;
    Dispatch();
    EXPECT_EQ(V().flagWord, c.cleared ? 0u : 0x1234u) << c.action << " " << int(c.code);
    EXPECT_EQ(V().countdown1864, c.cleared ? 0 : 9) << c.action << " " << int(c.code);
  }
}

// The first row meets all the conditions: event 0, a negative gauge A, an action outside the
// reactions and a byte still 0. The rows after it break one condition each; 0x40 shows that a
// value already there is kept.
TEST_F(ReactionDispatch, HurtOutsideAReactionSetsTheBoxByteOnce) {
  struct Case {
    uint8_t event;
    int16_t gaugeA;
    uint8_t before;
    int32_t action;
    uint8_t after;
  } cases[] = {{0, -1, 0, 50, 255},
               {0, -1, 0x40, 50, 0x40},
               {2, -1, 0, 50, 0},
               {0, 0, 0, 50, 0},
               {0, -1, 0, 100, 0}};
  for (const Case& c : cases) {
    Event(c.event);
    InAction(c.action);
    Actor().gaugeA = c.gaugeA;
    Actor().reactionCode = 0;  // code 0 runs it too
    F(f_).object.small.boxLists = c.before;
    Dispatch();
    EXPECT_EQ(F(f_).object.small.boxLists, c.after) << int(c.event) << " " << c.gaugeA;
  }
}

TEST_F(ReactionDispatch, DownFlagUpkeepByTheAction) {
  struct Case {
    int32_t action;
    int16_t gaugeA;
    uint8_t downBefore;
    uint8_t down;
  } cases[] = {
      {114, 5, 0, 1},                   // down whatever gauge A holds
      {101, -1, 0, 1},                  // only with a negative gauge
      {101, 0, 0, 0},  {100, 0, 1, 1},  // kept in a reaction
      {50, -1, 1, 0},                   // cleared outside the reactions
  };
  for (const Case& c : cases) {
    InAction(c.action);
    // With no code pending, the flag is left to the upkeep by action alone.
    Actor().reactionCode = 0;
    Actor().gaugeA = c.gaugeA;
    // Follows the flag: 9 survives in the rows that end with the fighter down and is cleared in
    // the others.
    Actor().koScorePaid = 9;
    V().down = c.downBefore;
    Dispatch();
    EXPECT_EQ(V().down, c.down) << c.action << " " << c.gaugeA;
    EXPECT_EQ(Actor().koScorePaid, c.down ? 9 : 0) << c.action << " " << c.gaugeA;
  }
}

}  // namespace
}  // namespace qf::test
