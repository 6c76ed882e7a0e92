// The kind-33 class: the command dispatch, the three pulses (their truncating division, opposite
// phases and periods), the option query, and the release of the commands its two members hold.
#include <gtest/gtest.h>

#include "fighters/kind33/fighter_kind33.h"
#include "tests/fighters/kind33/kind33_fixture.h"

namespace qf::test {
namespace {

using K = FighterKind33;

TEST_F(Kind33Test, Commands35To38GoToTheClassAndTheRestToTheBase) {
  GuestAddr f = Kind33();
  for (uint8_t command : {34, 35, 36, 37, 38, 39}) {
    SCOPED_TRACE(int(command));
    F(f).object.actor.command = command;
    slot_calls_.clear();
    g().ctx.r3.u64 = f;
    K::DispatchCommand(g().ctx, g().base);
    bool own = command >= 35 && command <= 38;
    if (own) {
      EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{222u + command});
    } else {
      for (const SlotCall& c : slot_calls_) EXPECT_TRUE(c.slot < 257 || c.slot > 260);
    }
  }
}

TEST_F(Kind33Test, ThePulsesSwingTheScalesInOppositePhaseAndComeRound) {
  struct Case {
    void (*pulse)(Guest, GuestAddr);
    int32_t d, base64, base68, step;
  };
  const Case cases[] = {{&K::PulseScaleFast, 128, 256, 256, 64},
                        {&K::PulseScaleMedium, 128, 256, 256, 32},
                        {&K::PulseScaleSlow, 2048, 384, 128, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    GuestAddr f = Kind33();
    // A phase of -100 wraps through the table; the quotient truncates toward zero.
    Body(f).acceleration[2] = -100;
    c.pulse(g(), f);
    EXPECT_EQ(Body(f).scaleFactorX, c.base64 + Sine(-100) / c.d);
    EXPECT_EQ(Body(f).scaleFactorY, c.base68 + Sine(-612) / c.d);
    EXPECT_EQ(Body(f).acceleration[2], -100 + c.step);
    // After 1024 / step calls the phase has come a whole turn round: the same scales again.
    Body(f).acceleration[2] = 128;
    c.pulse(g(), f);
    int32_t x = Body(f).scaleFactorX, y = Body(f).scaleFactorY;
    for (int32_t i = 0; i < 1024 / c.step; ++i) c.pulse(g(), f);
    EXPECT_EQ(Body(f).acceleration[2], 128 + 1024 + c.step);
    EXPECT_EQ(Body(f).scaleFactorX, x);
    EXPECT_EQ(Body(f).scaleFactorY, y);
  }
  // At a quarter turn the first scale peaks while the second is at its trough.
  GuestAddr f = Kind33();
  Body(f).acceleration[2] = 256;
  K::PulseScaleFast(g(), f);
  EXPECT_EQ(Body(f).scaleFactorX, 256 + 32);
  EXPECT_EQ(Body(f).scaleFactorY, 256 - 32);
}

TEST_F(Kind33Test, TheOptionQuery) {
  GuestAddr f = Kind33();
  EXPECT_EQ(K::OptionIsOn(g(), f), 0u);
  RuleOption(true);
  EXPECT_EQ(K::OptionIsOn(g(), f), 1u);
}

TEST_F(Kind33Test, MemberAByItsBitsThenMemberBOnlyWithBit2) {
  open_gates_ = {0, 1};
  struct Case {
    uint8_t bits;
    uint32_t slot;
  };
  for (const Case& c : {Case{0x02, 262}, Case{0x03, 262}, Case{0x01, 261}, Case{0x00, 0}}) {
    SCOPED_TRACE(int(c.bits));
    GuestAddr f = Kind33();
    View(f).memberA.output.count = 4;
    View(f).memberA.buttonFlags = c.bits;
    View(f).memberA.outputSide = 1;
    View(f).memberB.output.count = 4;
    View(f).memberB.buttonFlags = 0x02;
    slot_calls_.clear();
    EXPECT_EQ(K::RunArmedSequence(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), c.slot ? std::vector<uint32_t>{c.slot} : std::vector<uint32_t>{});
    EXPECT_EQ(Body(f).facing, 1);  // given back even with neither bit
    EXPECT_EQ(View(f).memberA.output.count, 0);
    EXPECT_EQ(View(f).memberB.output.count, 4);
    // Gate 0 asked, and 1 only once member A has nothing.
    EXPECT_EQ(CallsOf(kind_slot::kCheckActionGate).size(), 1u);
    slot_calls_.clear();
    EXPECT_EQ(K::RunArmedSequence(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{263});
    EXPECT_EQ(View(f).memberB.output.count, 0);
  }
  // Member B without bit 0x02 stays armed and the routine answers 0.
  GuestAddr f = Kind33();
  View(f).memberB.output.count = 4;
  View(f).memberB.buttonFlags = 0x01;
  slot_calls_.clear();
  EXPECT_EQ(K::RunArmedSequence(g(), f), 0u);
  EXPECT_EQ(View(f).memberB.output.count, 4);
  EXPECT_TRUE(SlotOrder().empty());
}

}  // namespace
}  // namespace qf::test
