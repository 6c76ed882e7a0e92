#include "core/image_constants.h"
#include "platform/guest_addresses.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighters/fighter_progress.h"

namespace qf::test {
namespace {

// Stat factors that leave the period as the band gives it: K1 = 0, K2 = 1.
class GaugeBRegenTest : public SlotFighterTest {
 protected:
  GaugeBRegenTest() : SlotFighterTest({Fighter::kSlotActionNumber}) {
    image().F32(kStatRateFactor, 0.0f);
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kKernelFactor, 1.0f);
    f_ = NewFighter();
    A().gaugeBMax = 100;
  }
  ActorRecord& A() { return F(f_).object.actor; }
  void Regen() { Fighter::RegenerateGaugeB(g(), f_); }

  GuestAddr f_;
};

TEST_F(GaugeBRegenTest, PeriodByBandAndAction) {
  struct Case {
    int16_t max, current;
    int32_t action;
    uint16_t counter;  // before the call
    int16_t after;
    uint16_t counterAfter;
  };
  for (const Case& c : {
           Case{100, 39, 0, 60, 40, 0},      // band 4: period 60, the counter reaches 61
           Case{100, 39, 0, 59, 39, 60},     // 60 is not past it
           Case{100, 39, 100, 30, 40, 0},    // reaction action: halved, 30
           Case{100, 39, 108, 30, 39, 31},   // 108, 109, 110, 117: the full period
           Case{100, 39, 120, 30, 40, 0},    // 120: halved
           Case{100, 5, 0, 30, 6, 0},        // band 1: 30
           Case{100, 40, 0, 99, 40, 100},    // four tenths: no refill, the counter runs on
           Case{100, 39, 0, 100, 40, 0},     // the counter stays at 100
           Case{100, 39, 0, 0xFFFF, 39, 0},  // and wraps from 0xFFFF
           Case{9, 0, 0, 99, 0, 100},        // a tenth of 0: never
           Case{100, 39, 24, 99, 39, 100},   // the actions that stop the refill
           Case{100, 39, 33, 99, 39, 100},
           Case{100, 39, 36, 99, 39, 100},
           Case{100, 39, 40, 99, 39, 100},  // 40 and up outside 96 .. 159
           Case{100, 39, 37, 99, 40, 0},
       }) {
    A().gaugeBMax = c.max;
    A().gaugeB = c.current;
    A().gaugeBRefill = c.counter;
    AnswerConst(Fighter::kSlotActionNumber, uint32_t(c.action));
    Regen();
    EXPECT_EQ(A().gaugeB, c.after) << c.max << " " << c.current << " " << c.action;
    EXPECT_EQ(A().gaugeBRefill, c.counterAfter) << c.max << " " << c.current << " " << c.action;
  }
}

TEST_F(GaugeBRegenTest, NothingWhileOutOrDuringAnEvent) {
  A().gaugeB = 10;
  A().gaugeBRefill = 99;
  A().gaugeA = -1;
  Regen();
  Event(3);
  A().gaugeA = 1;
  Regen();
  EXPECT_EQ(A().gaugeB, 10);
  EXPECT_EQ(A().gaugeBRefill, 99);
}

TEST_F(GaugeBRegenTest, StatStretchesThePeriod) {
  // s = 1, K1 = 0.5, K3 = 0: z = 0.5, the period 60 becomes 120, beyond the counter's 100.
  image().F32(kStatRateFactor, 0.5f);
  image().F32(addr::kKernelFactor, 0.0f);
  A().stats[3] = 1;
  A().gaugeB = 39;
  A().gaugeBRefill = 100;
  Regen();
  EXPECT_EQ(A().gaugeB, 39);
  EXPECT_EQ(A().gaugeBRefill, 100);
}

}  // namespace
}  // namespace qf::test
