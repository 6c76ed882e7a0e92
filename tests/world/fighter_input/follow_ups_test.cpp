/*
 * Tests how a fighter's follow-up requests turn into slot calls. The fixture fakes the answer of
 * each watched slot, a test sets request bits, windows and counters on the fighter, and the
 * recorded calls show which slots were asked and where the asking stopped. The last test covers
 * the counters and flags that the sequence and request helpers restart or clear.
 */
#include <set>

#include "tests/world/fighter_input/watched_slots.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighter_input/fighter_input_slots.h"

namespace qf::test {
namespace {

constexpr uint32_t kFollowUpSlots[] = {85,  198, 199, 200, 201, 203, 204,
                                       208, 209, 210, 211, 212, 220};

class FollowUpTest : public SlotFighterTest {
 protected:
  FollowUpTest() : SlotFighterTest(WatchedWithAction({kFollowUpSlots})) {
    f_ = NewFighter();
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr) { return action_; });
    for (uint32_t slot : kFollowUpSlots) {
      // Both answers are non-zero words that differ in the low byte alone, 1 for yes and 0 for no.
      // A routine testing the whole word would take 0x100 for a yes and break the expected orders.
      AnswerWith(slot, [this, slot](GuestAddr) { return yes_.count(slot) ? 0x101u : 0x100u; });
    }
  }
  std::vector<uint32_t> Order() const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : slot_calls_) {
      if (c.slot != Fighter::kSlotActionNumber) out.push_back(c.slot);
    }
    return out;
  }
  ActorRecord& A() { return F(f_).object.actor; }

  GuestAddr f_;
  uint32_t action_ = 0;
  std::set<uint32_t> yes_;  // slots answering a non-zero low byte (the others 0x100)
};

TEST_F(FollowUpTest, RequestsCallTheirSlotsInPriorityUpToTheFirstTaker) {
  struct Case {
    uint8_t bits;
    bool rule;
    int32_t counter;  // +1368
    std::set<uint32_t> yes;
    std::vector<uint32_t> order;
  };
  // Bit 0x01 asks 198 and bit 0x04 asks 220, 199 and 201. A yes from 198 does not end the pass:
  // with {198, 199} it runs on through 220 and stops at 199. A yes from 220 leads to 85 when the
  // counter is 1, but with counter 0 the pass goes on to 199. The rule option adds 211, 212, 208,
  // 209 and 210, asked even with no bit set, unless 203 has already taken the request.
  const Case cases[] = {
      {0x05, false, 0, {220}, {198, 220, 199, 201}},
      {0x05, false, 0, {198, 199}, {198, 220, 199}},
      {0x04, false, 1, {220}, {220, 85}},
      {0x04, false, 1, {}, {220, 199, 201}},
      {0x18, false, 0, {}, {200, 204}},
      {0x18, false, 0, {200}, {200}},
      {0x1F, false, 0, {}, {198, 220, 199, 201, 200, 203, 204}},
      {0x00, true, 0, {209}, {211, 212, 208, 209}},
      {0x02, true, 0, {}, {203, 211, 212, 208, 209, 210}},
      {0x02, true, 0, {203}, {203}},
  };
  for (const Case& c : cases) {
    RuleOption(c.rule);
    yes_ = c.yes;
    A().byte233 = c.bits;
    F(f_).sequences[0].output.count = c.counter;
    F(f_).sequences[0].output.total = 9;
    slot_calls_.clear();
    Fighter::ProcessFollowUpRequests(g(), f_);
    EXPECT_EQ(Order(), c.order) << int(c.bits);
    // The bits are dropped whether or not a slot took the request, so an unanswered one does not
    // carry over.
    EXPECT_EQ(A().byte233, 0);
    bool restarted = c.order.size() == 2 && c.order[1] == 85;
    EXPECT_EQ(F(f_).sequences[0].output.total, restarted ? 0 : 9) << int(c.bits);
  }
}

TEST_F(FollowUpTest, APendingReactionHoldsTheRequests) {
  A().reactionCode = 3;
  A().byte233 = 0x1F;
  A().trackedAction = 40;
  Fighter::ProcessFollowUpRequests(g(), f_);
  // Tested directly, because Order() would hide a query for the action number; a pending reaction
  // stops even that.
  EXPECT_TRUE(slot_calls_.empty());
  EXPECT_EQ(A().byte233, 0x1F);
  EXPECT_EQ(A().trackedAction, 40);
}

TEST_F(FollowUpTest, TheTrackedActionEndsWhenTheActionChanges) {
  A().trackedAction = 40;
  action_ = 40;
  Fighter::ProcessFollowUpRequests(g(), f_);
  EXPECT_EQ(A().trackedAction, 40);
  EXPECT_EQ(A().trackedEndTimer, 0);
  action_ = 41;
  Fighter::ProcessFollowUpRequests(g(), f_);
  EXPECT_EQ(A().trackedAction, 0);
  EXPECT_EQ(A().trackedEndTimer, 6);
}

TEST_F(FollowUpTest, GroundAndAirFollowUpsAreGatedByWindowGaugeActionAndHeight) {
  struct Case {
    bool air;
    int16_t window;
    int16_t gaugeA;
    uint32_t action;
    int32_t y;  // floor at 100
    uint32_t result;
    std::vector<uint32_t> order;
  };
  yes_ = {201, 200};
  for (const Case& c : {Case{false, 1, 0, 0, 100, 1, {220, 199, 201}},
                        Case{false, 1, 0, 0, 99, 0, {}}, Case{false, 0, 0, 0, 100, 0, {}},
                        Case{false, 1, -1, 0, 100, 0, {}}, Case{false, 1, 0, 96, 100, 0, {}},
                        Case{true, 1, 0, 0, 99, 1, {200}}, Case{true, 1, 0, 0, 100, 0, {}},
                        Case{true, 0, 0, 0, 99, 0, {}}, Case{true, 1, 0, 159, 99, 0, {}}}) {
    // Window 2 gates the ground follow-up and window 3 the air one. The other is zeroed so that a
    // routine reading the wrong window fails its case.
    A().actionWindows[2] = c.air ? 0 : c.window;
    A().actionWindows[3] = c.air ? c.window : 0;
    A().gaugeA = c.gaugeA;
    action_ = c.action;
    F(f_).object.body.familyWord = 100;
    F(f_).object.body.position[1] = c.y;
    slot_calls_.clear();
    uint32_t r = c.air ? Fighter::TryAirFollowUp(g(), f_) : Fighter::TryGroundFollowUp(g(), f_);
    EXPECT_EQ(r, c.result) << c.air << " " << c.y;
    EXPECT_EQ(Order(), c.order) << c.air << " " << c.y;
  }
  // The last loop case left action 159 and y 99 behind. With the ground gates open again, the 0
  // can come only from the slots saying no.
  yes_ = {};
  A().actionWindows[2] = 1;
  action_ = 0;
  F(f_).object.body.position[1] = 100;
  EXPECT_EQ(Fighter::TryGroundFollowUp(g(), f_), 0u) << "no taker";
}

TEST_F(FollowUpTest, SequenceRestartsTakeTheRestartBytePlusOne) {
  struct Case {
    uint32_t n;
    int8_t restart;
    int32_t expected;  // -1: unchanged
  };
  // Here n picks the member: 1 to 3 are the first three sequences, 4 is the chord, and 0 or 5
  // touch nothing. The byte is signed, so -1 restarts at 0 and 7 at 8.
  for (const Case& c : {Case{1, 1, 2}, Case{2, -1, 0}, Case{3, 7, 8}, Case{4, 1, 2}, Case{0, 1, -1},
                        Case{5, 1, -1}}) {
    Fighter& v = F(f_);
    for (MultiPressRecord& m : v.sequences) {
      m.outputLength = c.restart;
      m.output.count = m.output.total = 55;
    }
    v.chord.outputLength = c.restart;
    v.chord.output.count = v.chord.output.total = 55;
    Fighter::ResetSequenceCounter(g(), f_, c.n);
    for (uint32_t i = 0; i < 5; ++i) {
      const TimedCallbackSlot& s = v.sequences[i].output;
      // Without the i < 3 test, n = 4 and n = 5 would be matched with the fourth and fifth
      // sequences, which must stay at 55.
      int32_t want = (c.n == i + 1 && i < 3) ? c.expected : 55;
      EXPECT_EQ(s.count, want) << c.n << " member " << i;
      EXPECT_EQ(s.total, want) << c.n << " member " << i;
    }
    int32_t chord = c.n == 4 ? c.expected : 55;
    EXPECT_EQ(v.chord.output.count, chord) << c.n;
    EXPECT_EQ(v.chord.output.total, chord) << c.n;
  }
  Fighter::SetSequence4And5Mode8(g(), f_);
  EXPECT_EQ(F(f_).sequences[3].outputLength, 8);
  EXPECT_EQ(F(f_).sequences[4].outputLength, 8);
  EXPECT_EQ(F(f_).sequences[2].outputLength, 1);
  A().byte233 = 0x1F;
  F(f_).frameFlags = 0x44;
  Fighter::ClearFollowUpRequests(g(), f_);
  EXPECT_EQ(A().byte233, 0);
  EXPECT_EQ(F(f_).frameFlags, 0);
}

}  // namespace
}  // namespace qf::test
