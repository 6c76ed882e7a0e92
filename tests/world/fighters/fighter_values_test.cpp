/*
 * Checks the arithmetic on a fighter's numbers: accelerations derived from its kind record, values
 * adjusted by attribute codes, the clamped score and the spending of gauge A. Most tests run a
 * table of cases, writing the inputs into the actor record, kind record or game state, calling the
 * routine and reading the fields back. The routines keep their results in shared records, so each
 * round sets again the fields it depends on.
 */
#include "world/fighters/fighter_values.h"

#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

class FighterValuesTest : public SlotFighterTest {
 protected:
  FighterValuesTest() {
    f_ = NewFighter();
    record_ = Alloc(sizeof(FighterKindRecord));
    // Points the fighter at a kind record the test owns, so a case can change the kind's values
    // directly.
    A().descriptor = record_;
  }
  ActorRecord& A() { return F(f_).object.actor; }
  BodyRecord& B() { return F(f_).object.body; }
  int32_t Tally() { return A().score; }
  void SetTally(int32_t v) { A().score = v; }
  // Replaces the whole flag word, so no other flag survives a call. With it off, both adjusters
  // return the value unchanged.
  void Switch(bool on) { State().profile.flagWord = on ? 1 : 0; }

  GuestAddr f_ = 0;
  GuestAddr record_ = 0;
};

TEST_F(FighterValuesTest, ClearActionCountersClearsVelocityAndAcceleration) {
  for (uint32_t i = 0; i < 3; ++i) {
    B().velocity[i] = int32_t(i + 1);
    B().acceleration[i] = -int32_t(i + 1);
  }
  // Scale sits in the same record and must survive: only the three velocity and three acceleration
  // components are cleared.
  B().scale = 7;
  ClearActionCounters(g(), f_);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(B().velocity[i], 0);
    EXPECT_EQ(B().acceleration[i], 0);
  }
  EXPECT_EQ(B().scale, 7);
}

TEST_F(FighterValuesTest, AccelerationsFollowTheKindValue) {
  struct Case {
    int16_t w;
    bool rule;
    uint8_t event;
    int32_t x;
    int32_t y;
  };
  // The results match 24576 * 128 / (128 + w) and 36864 * 128 / (128 + w), truncated: w = 300
  // gives 3145728 / 428 = 7349. With the rule on and no stage event, 300 acts like 250, giving
  // 3145728 / 378 = 8322; a stage event lifts the rule.
  for (const Case& c : {Case{0, false, 0, 24576, 36864}, Case{300, true, 0, 8322, 12483},
                        Case{300, false, 0, 7349, 11024}, Case{300, true, 1, 7349, 11024}}) {
    g().ref<FighterKindRecord>(record_).accelerationBase = c.w;
    State().profile.flags = c.rule ? ProfileRecord::kCollidable : 0;
    State().stageEvent = c.event;
    rex::CallGuest<uint32_t>(g(), SetAccelerationFromKindRecordAddress, f_);
    EXPECT_EQ(B().acceleration[0], c.x) << c.w;
    EXPECT_EQ(B().acceleration[1], c.y) << c.w;
  }
  EXPECT_EQ(logs().Count("trap"), 0u);
  // Here 128 + w is zero. Each of the two divisions logs a trap and yields 0, while the third
  // component isn't touched.
  g().ref<FighterKindRecord>(record_).accelerationBase = -128;
  B().acceleration[2] = 5;
  rex::CallGuest<uint32_t>(g(), SetAccelerationFromKindRecordAddress, f_);
  EXPECT_EQ(B().acceleration[0], 0);
  EXPECT_EQ(B().acceleration[1], 0);
  EXPECT_EQ(B().acceleration[2], 5);
  EXPECT_EQ(logs().Count("trap"), 2u);
}

TEST_F(FighterValuesTest, AdjustersReadTheAttributeCodes) {
  // Codes: attribute 0/1 -> 1, 8 -> 2, 9 -> 3, 10 -> 0, 11 -> 1, 12 -> 2.
  A().attributeCodes = uint16_t(1 | 2 << 2 | 3 << 4 | 0 << 6 | 1 << 8 | 2 << 10);
  // Codes are two bits each. For the fighter value, 0 halves toward zero, 1 negates, 2 keeps and 3
  // gives 0; for the hit value, 0 keeps, 1 doubles, 2 halves and 3 gives 0. Results wrap to signed
  // 16 bits: 20000 doubled is 40000, which reads as -25536.
  struct Case {
    uint32_t attribute;
    bool on;
    int16_t value;
    int32_t fighter;  // ComputeFighterValueFromState
    int32_t hit;      // ComputeHitValueFromState
  };
  for (const Case& c : {
           Case{5, true, 7, 3, 7},  // no code: 0
           Case{5, true, -7, -3, -7},
           Case{0x105, true, 7, 3, 7},  // the low byte is the attribute
           Case{1, true, -32768, -32768, 0},
           Case{0, true, 100, -100, 200},
           Case{11, true, 20000, -20000, -25536},  // doubled past 16 bits
           Case{8, true, 9, 9, 4},
           Case{12, true, -9, -9, -4},
           Case{9, true, 50, 0, 0},
           Case{10, true, 50, 25, 50},
           Case{9, false, 50, 50, 50},
           Case{5, false, 7, 7, 7},
       }) {
    Switch(c.on);
    // The value travels zero-extended, so -7 arrives as 65529 and the routine must read its low
    // half as signed.
    EXPECT_EQ(rex::CallGuest<int32_t>(g(), ComputeFighterValueFromStateAddress, f_, c.attribute,
                                      uint16_t(c.value)),
              c.fighter)
        << c.attribute << " " << c.value;
    EXPECT_EQ(rex::CallGuest<int32_t>(g(), ComputeHitValueFromStateAddress, f_, c.attribute,
                                      uint16_t(c.value)),
              c.hit)
        << c.attribute << " " << c.value;
  }
}

TEST_F(FighterValuesTest, TheTallyFollowsTheGaugeALost) {
  struct Case {
    int16_t gauge;
    GuestAddr fighter;
    int32_t change;
    int32_t before;
    int32_t after;
  };
  GuestAddr f = f_;
  // Only a loss counts, and no more than the gauge still holds: with 30 left, a change of -50
  // takes 30 from the tally. A null fighter, a gain or a negative gauge changes nothing, and the
  // result is held within plus or minus 9999999.
  for (const Case& c :
       {Case{30, f, -50, 100, 70}, Case{-5, f, -50, 100, 100}, Case{30, f, 50, 100, 100},
        Case{30, 0, -50, 100, 100}, Case{30, f, -10, 100, 90}, Case{30, f, -50, -9999990, -9999999},
        Case{30, f, -50, 10000050, 9999999}}) {
    A().gaugeA = c.gauge;
    SetTally(c.before);
    g().ctx.r3.u64 = 0x1234;
    rex::CallGuest<uint32_t>(g(), ScoreAddClampedAddress, 0x1234u, c.fighter, uint32_t(c.change));
    EXPECT_EQ(g().ctx.r3.u64, 0x1234u) << "r3 is left as the caller set it";
    EXPECT_EQ(Tally(), c.after) << c.gauge << " " << c.change;
  }
}

TEST_F(FighterValuesTest, GaugeAIsSpentWhileAboveHalfTheCost) {
  struct Case {
    int16_t gauge;
    int16_t cost;
    uint32_t result;
    int16_t after;
    int32_t tally;
  };
  // A result of 1 means refused, 0 means spent. A cost of 20 needs more than 10: at 11 it
  // succeeds, the gauge stops at 0 and the tally drops by the 11 really lost. A negative cost
  // refills the gauge without raising the tally.
  for (const Case& c : {Case{10, 20, 1, 10, 0}, Case{11, 20, 0, 0, -11}, Case{11, 21, 0, 0, -11},
                        Case{30, 20, 0, 10, -20}, Case{1, -4, 0, 5, 0}}) {
    A().gaugeA = c.gauge;
    SetTally(0);
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), FighterSpendGaugeAAddress, f_, uint16_t(c.cost)),
              c.result)
        << c.gauge << " " << c.cost;
    EXPECT_EQ(A().gaugeA, c.after) << c.gauge << " " << c.cost;
    EXPECT_EQ(Tally(), c.tally) << c.gauge << " " << c.cost;
  }
}

}  // namespace
}  // namespace qf::test
