// The start rows as the kinds' tables run them: the kind-2 starts reached through the class
// table the class installs, with their hooks, sequence, command, stores and the gauge test.
#include <gtest/gtest.h>

#include <cstring>

#include "core/input/sequence_records.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind02;

// Each test puts a fighter into a known state, runs a start by its slot number, then checks the
// answer, the recorded slot calls and the fighter's own words. The fighter itself stays on the
// fixture's table, so the start under test is real while the slots it calls on the fighter land in
// recording fakes.
class KindStartTest : public KindFighterTest {
 protected:
  // The routine is looked up in kind 2's class table, four bytes per slot, not through the table
  // word at the start of `f`.
  uint32_t RunClassSlot(uint32_t slot, GuestAddr f) {
    return rex::CallGuest<uint32_t>(
        g(), g().u32(rex::ClassTableAddress(g(), kFighterKind02Class) + 4 * slot), f);
  }
  // The motion words and push speed hold 0x5A5A and actionStarted is 1, so a field that still
  // reads 0x5A5A after a start was not stored.
  GuestAddr Primed() {
    GuestAddr f = NewKind(sizeof(FighterKind02));
    F(f).object.actor.slot = 1;
    SetMidAction(f);
    Body(f).familyWord = Fixed16(100);
    return f;
  }
};

TEST_F(KindStartTest, Kind2StartsRunTheirRows) {
  struct Case {
    uint32_t slot;
    bool before;
    int32_t action;
    uint8_t command;
    int32_t vx, vy, ay, param;
  };
  // Speeds are raw 16.16 words: 327680 is 5.0, -393216 is -6.0 and 16384 is 0.25. A `param` of
  // 0x5A5A means the start keeps the push speed, 0 that it clears it.
  const Case cases[] = {
      {K::kSlotStartDashB, false, 219, 36, 327680, 0, 0, 0},
      {K::kSlotStartLowJump, true, 216, 35, 0, -393216, 16384, 0x5A5A},
      {K::kSlotStartHighJump, true, 217, 35, 0, -655360, 14336, 0x5A5A},
      {K::kSlotStartDive, false, 222, 38, 196608, 393216, 0, 0},
      {K::kSlotStartFastDive, false, 223, 39, 524288, 524288, 0, 0},
      {K::kSlotStartAction54, false, 54, 48, 0, 0, 0, 0x5A5A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // The call record spans the whole test, so without this the previous row's calls would fail
    // the exact order check below.
    slot_calls_.clear();
    GuestAddr f = Primed();
    EXPECT_EQ(RunClassSlot(c.slot, f), 1u);
    ExpectStartSlots(c.before, c.action, false);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(Body(f).acceleration[2], 0);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.param);
    EXPECT_NE(Body(f).drawLayer, 0);  // 16 moved by slot 1
  }
}

TEST_F(KindStartTest, TheGaugeSpecialPaysOrRefusesWithNothingChanged) {
  GuestAddr f = Primed();
  F(f).object.actor.command = 9;
  F(f).object.actor.gaugeB = 0;
  // The refusal comes first because the same fighter is then used for the paid start, which needs
  // it still primed.
  EXPECT_EQ(RunClassSlot(K::kSlotStartGaugeSpecial, f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(F(f).object.actor.command, 9);
  EXPECT_EQ(Body(f).velocity[0], 0x5A5A);
  F(f).object.actor.gaugeB = 50;
  EXPECT_EQ(RunClassSlot(K::kSlotStartGaugeSpecial, f), 1u);
  EXPECT_EQ(F(f).object.actor.command, 42);
  // The record is not cleared between the two runs; index 0 is the paid start only because the
  // refused one called no sequence.
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 226u);
  EXPECT_LT(F(f).object.actor.gaugeB, 50);
  // Under the rule option the ratio of the image pays instead.
  image().F32(K::kGaugeRatio, 0.5f);
  RuleOption(true);
  // A fresh fighter has command 0 from its zeroed block, so 0 afterwards means the refused start
  // stored none.
  GuestAddr h = Primed();
  F(h).object.actor.gaugeB = 0;
  EXPECT_EQ(RunClassSlot(K::kSlotStartGaugeSpecial, h), 0u);
  EXPECT_EQ(F(h).object.actor.command, 0);
}

TEST_F(KindStartTest, TheClassTableKeepsTheFighterTableAndIsMadeOncePerRun) {
  // The words must be planted before the classes are bound, since the table is expected to carry
  // them over. Each is distinct, so a shifted copy shows: slot 100 must read 0x82470064.
  for (uint32_t slot : {0u, 7u, 100u, 255u})
    image().U32(Fighter::kVTable + 4 * slot, 0x82470000 + slot);
  BindClasses();
  GuestAddr t = rex::ClassTableAddress(g(), kFighterKind02Class);
  ASSERT_NE(t, 0u);
  BindClasses();
  EXPECT_EQ(rex::ClassTableAddress(g(), kFighterKind02Class), t);
  for (uint32_t slot : {0u, 7u, 100u, 255u}) EXPECT_EQ(g().u32(t + 4 * slot), 0x82470000 + slot);
  // The last slot lies past the 256 of the fighter's table, and nothing was planted for it here.
  EXPECT_EQ(g().u32(t + 4 * (kind_slot::kKindTableSlots - 1)), 0u);
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

// ArmByCode arms the row's member, or its ruled member: under the rule option, or (rows that
// choose by the request's value) when the value byte is non-zero whatever the option; the other
// member is left as it was.
TEST_F(KindStartTest, ArmingTakesTheRuledMemberUnderTheRuleOrByTheValue) {
  constexpr uint32_t kPlain = 1900, kRuled = 2040;
  // Code 100 chooses by the rule and 101 by the value; 102 names no ruled member, so it arms the
  // plain one even with both set.
  const ArmingRow rows[] = {
      {.code = 100,
       .member = ArmingRow::kTimer,
       .offset = kPlain,
       .mask = 256,
       .ruledOffset = kRuled},
      {.code = 101,
       .member = ArmingRow::kTimer,
       .offset = kPlain,
       .mask = 256,
       .ruledOffset = kRuled,
       .alternateByValue = true},
      {.code = 102, .member = ArmingRow::kTimer, .offset = kPlain, .mask = 256},
  };
  struct Case {
    int32_t code;
    bool rule;
    uint32_t value;
    uint32_t armed;
  } cases[] = {
      {100, false, 0, kPlain}, {100, true, 0, kRuled},  {100, false, 1, kPlain},
      {101, true, 0, kPlain},  {101, false, 1, kRuled}, {101, true, 1, kRuled},
      {102, true, 1, kPlain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " rule " << c.rule << " value " << c.value);
    // The block ends exactly where the ruled timer does, as that is the higher of the two offsets.
    GuestAddr f = NewKind(kRuled + sizeof(SequenceTimer));
    SequenceTimer::Construct(g(), f + kPlain);
    SequenceTimer::Construct(g(), f + kRuled);
    // Set for every case, off as well as on, so that no case inherits the option from the one
    // before.
    RuleOption(c.rule);
    // These are copies, not references: they must keep the bytes from before the arming.
    const SequenceTimer plain = g().ref<SequenceTimer>(f + kPlain);
    const SequenceTimer ruled = g().ref<SequenceTimer>(f + kRuled);
    EXPECT_TRUE(ArmByCode(g(), f, rows, c.code, c.value));
    const GuestAddr other = c.armed == kPlain ? kRuled : kPlain;
    // For {100, true, 0} the timer at 2040 must differ from its copy and the one at 1900 must
    // match byte for byte. This shows which member was written, not what was stored in it.
    EXPECT_NE(std::memcmp(g().host(f + c.armed), c.armed == kPlain ? &plain : &ruled,
                          sizeof(SequenceTimer)),
              0);
    EXPECT_EQ(
        std::memcmp(g().host(f + other), other == kPlain ? &plain : &ruled, sizeof(SequenceTimer)),
        0);
  }
}

}  // namespace
}  // namespace qf::test
