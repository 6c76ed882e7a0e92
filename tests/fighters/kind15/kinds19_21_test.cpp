// Kinds 19 to 21: the idle gesture in front of the guard step, kind 19's choice by the rule
// option and its forwarder, and kind 20's EffectC13 (its spawn record prepared) on the first tick
// of frame 0 of action 12.
#include <gtest/gtest.h>

#include <vector>

#include "core/shared/step_until_done.h"
#include "fighters/kind15/fighter_kinds19_21.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"
#include "world/effects_c/hit_and_stage_effects.h"

namespace qf::test {
namespace {

constexpr uint32_t kNo = 0xFFFFFFFF;  // a draw that answers n - 1

class Kinds19To21Test : public KindFighterTest {
 protected:
  GuestAddr Fighter20() { return NewKind(sizeof(FighterKind20)); }
};

TEST_F(Kinds19To21Test, TheIdleGestureWinsOnlyWhenIdleOutsideEventsAndSkipsTheGuardStep) {
  // The guard step (the base's follow-up step) shows as its reads of +235: a won gesture calls
  // slot 261 alone.
  struct Case {
    GuestAddr step;
    int32_t action;
    bool reacting, event;
    bool gesture;
    size_t draws;    // RandomBelow calls made
    size_t queries;  // slot 7 asked
  };
  const Case cases[] = {
      {FighterKind19::IdleStepAddress, 22, false, false, true, 1, 1},
      {FighterKind20::IdleStepAddress, 23, false, false, true, 1, 2},
      {FighterKind21::IdleStepAddress, 24, false, false, false, 0, 2},
      {FighterKind21::IdleStepAddress, 22, true, false, false, 0, 0},
      {FighterKind19::IdleStepAddress, 22, false, true, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    GuestAddr f = Fighter20();
    action_ = c.action;
    F(f).object.actor.reactionCode = c.reacting ? 1 : 0;
    Event(c.event ? 2 : 0);
    slot_calls_.clear();
    ScriptDraws({0});
    RunAt(c.step, f);
    EXPECT_EQ(DrawsMade(), c.draws);
    EXPECT_EQ(CountOf(kind_slot::kCurrentAction), c.queries);
    EXPECT_EQ(CountOf(IdleGestureRow::kGestureSlot), c.gesture ? 1u : 0u);
  }
  // A lost draw: no gesture.
  GuestAddr f = Fighter20();
  action_ = 22;
  Event(0);
  slot_calls_.clear();
  ScriptDraws({kNo});
  FighterKind21::IdleStep(g(), f);
  EXPECT_EQ(CountOf(IdleGestureRow::kGestureSlot), 0u);
}

TEST_F(Kinds19To21Test, TheOddsAreEachKindsOwn) {
  // RandomBelow(n) answers 0 for a raw draw below 2^32 / n: 5,000,000 wins only one in 511,
  // 3,000,000 one in 511 or 1023, neither one in 2047.
  const GuestAddr steps[] = {FighterKind19::IdleStepAddress, FighterKind20::IdleStepAddress,
                             FighterKind21::IdleStepAddress};
  struct Case {
    uint32_t raw;
    bool wins[3];
  };
  for (const Case& c : {Case{5000000, {false, false, true}}, Case{3000000, {false, true, true}}}) {
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(c.raw + i);
      GuestAddr f = Fighter20();
      action_ = 22;
      slot_calls_.clear();
      ScriptDraws({c.raw});
      RunAt(steps[i], f);
      EXPECT_EQ(CountOf(IdleGestureRow::kGestureSlot), c.wins[i] ? 1u : 0u);
    }
  }
}

TEST_F(Kinds19To21Test, Kind19ChoosesSlot16UnderTheRuleOptionAndForwardsSlot79) {
  GuestAddr f = Fighter20();
  AnswerConst(15, 0x15);
  AnswerConst(16, 0x16);
  RuleOption(true);
  EXPECT_EQ(FighterKind19::ChooseByOption(g(), f), 0x16u);
  RuleOption(false);
  EXPECT_EQ(FighterKind19::ChooseByOption(g(), f), 0x15u);
  // A stage event turns the option off.
  RuleOption(true);
  Event(1);
  EXPECT_EQ(FighterKind19::ChooseByOption(g(), f), 0x15u);

  // The forwarder keeps every argument register.
  AnswerConst(FighterKind19::kSlotForwarded, 0x79);
  g().ctx.r3.u64 = f;
  rex::CallGuest<uint32_t>(g(), FighterKind19::ForwardSlot79Address, f, 0x4000u, 0x5000u, 0x6000u);
  ASSERT_EQ(CountOf(FighterKind19::kSlotForwarded), 1u);
  EXPECT_EQ(g().ctx.r3.u32, 0x79u);
  const SlotCall c = CallsOf(FighterKind19::kSlotForwarded)[0];
  EXPECT_EQ(c.r4, 0x4000u);
  EXPECT_EQ(c.r5, 0x5000u);
  EXPECT_EQ(c.r6, 0x6000u);
}

TEST_F(Kinds19To21Test, Kind20MakesTheEffectOnceOnFrame0OfAction12) {
  GuestAddr f = Fighter20();
  // The dispatch answers done on its third call.
  int calls = 0;
  AnswerWith(kind_slot::kDispatchCommand, [&](GuestAddr) { return ++calls >= 3 ? 1u : 0u; });
  struct Case {
    int32_t action, frame;
    bool newFrame;
    size_t effects;
  };
  const Case cases[] = {{12, 0, true, 1}, {12, 0, false, 0}, {12, 1, true, 0}, {11, 0, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action * 10 + c.frame);
    calls = 0;
    action_ = c.action;
    frame_ = c.frame;
    new_frame_ = c.newFrame;
    // The spawn record is prepared only for the effect.
    F(f).spawnParams.drawLayer = 7;
    FighterKind20::StartActionEffect(g(), f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(F(f).spawnParams.drawLayer, c.effects ? -20 : 7);
    if (c.effects) {
      const TransformRecord& e = F(f).spawnParams;
      EXPECT_EQ(e.extent, 256);
      EXPECT_EQ(e.halves108[0], 64);
      EXPECT_EQ(e.defaultSound, 1);
      EXPECT_EQ(e.offset[1], 0);
    }
  }
  // A dispatch that never answers done stops at the repeat cap.
  slot_calls_.clear();
  AnswerConst(kind_slot::kDispatchCommand, 0);
  action_ = 11;
  FighterKind20::StartActionEffect(g(), f);
  EXPECT_EQ(CountOf(kind_slot::kDispatchCommand), size_t(kMaxStepPasses));
}

// The constructors, whole: kind 15's constructor (its timer at +1884), the class's table, no
// members of their own.
TEST(Kinds19To21Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind19::FighterKind19", .address = 0x8253ED48, .table = 0x821A2358, .bytes = 2020, .base = &FighterKind15::Construct,
       .cueSlot = 0, .members = kNoMembers},
      {.name = "FighterKind20::FighterKind20", .address = 0x8253F720, .table = 0x821AE7C8, .bytes = 2020, .base = &FighterKind15::Construct,
       .cueSlot = 0, .members = kNoMembers},
      {.name = "FighterKind21::FighterKind21", .address = 0x8253FFD8, .table = 0x821BAAD0, .bytes = 2020, .base = &FighterKind15::Construct,
       .cueSlot = 0, .members = kNoMembers},
  };
  // clang-format on
  ExpectRowsWhole(kKinds19To21Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
