/*
 * Checks whether an effect marks a fighter's selected action as unavailable, and how the same
 * effect's update ticks. The fixture gives a fighter a small gauge, fakes the slot that accepts or
 * refuses an action, and binds the fighter to the effect through a handle. A test then fills a
 * table entry with SetEntry, which also selects it, and Check runs the real code and reads two
 * result bytes back. The update test bypasses the entries and works on the timer and sprites
 * instead.
 */
#include <cstdint>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/profile_records.h"
#include "tests/world/effects/member_effect_fixture.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter.h"

namespace qf::test {
namespace {

constexpr uint8_t kKind = 5;

// Gauge B at 6 of a maximum of 60, at a rate of 1 (256 / 256): a cost c is payable when
// 6 > c / 2, and the ratio check with factor p asks for max(1, 60 p).
class SelectionTest : public MemberEffectTest {
 protected:
  SelectionTest() {
    image().F32(kSpanFullFactor, 0.0f);
    // With 256 in word 1 of the table below, this scale gives the rate of 1: 256 * (1 / 256).
    image().F32(addr::kPortionScale, 1.0f / 256);
    State().profile.kinds[kKind].state = 1;
    State().profile.kinds[kKind].valueB = 200;
    image().U32(kWordTableA + 4, 256);
    fighter_ = NewFighter();
    F(fighter_).object.body.kind = kKind;
    F(fighter_).object.actor.gaugeB = 6;
    F(fighter_).object.actor.gaugeBMax = 60;
    // Slot 231 records the action asked and answers by `usable_`.
    GuestAddr slot = NextFakeAddress();
    // The fake reads `usable_` at call time, so a test can change the answer without installing it
    // again. The second guest argument arrives in r4 and the result leaves in r3.
    Fake(slot, [this](Guest g) {
      asked_.push_back(int32_t(g.ctx.r4.u32));
      g.ctx.r3.u64 = usable_;
    });
    g().set_u32(vtable_ + 4 * Fighter::kSlot231, slot);

    o_ = NewEffect(sizeof(EffectC31));
    HandleInit(g(), o_ + 388);
    // Despite its name, this call binds the handle to its last argument; passing 0 leaves it
    // empty.
    HandleRelease(g(), o_ + 388, fighter_);
    // Kind 2's record names a table of four entries.
    table_ = Alloc(4 * sizeof(EffectC31::Entry));
    record_ = Alloc(8);
    g().set_u32(record_, table_);
    E().kind = 2;
    E().kindRecord = record_;
    // Both result bytes start at 1, so a first Check that yields zeros proves they were written.
    E().unavailable = 1;
    E().display.showMark = 1;
  }
  EffectC31& E() { return g().ref<EffectC31>(o_); }
  // The index goes into the effect's own actionTimer, where the check looks for the selection. It
  // must stay within 0 to 3, the size of the table.
  void SetEntry(int16_t index, int16_t action, uint16_t cost_kind, uint16_t cost, float factor) {
    auto& e = g().ref<EffectC31::Entry>(table_ + sizeof(EffectC31::Entry) * uint32_t(index));
    e.action = action, e.costKind = cost_kind, e.cost = cost, e.factor = factor;
    Body(o_).actionTimer = index;
  }
  // Both bytes after the check: {unavailable, the display's mark}.
  std::pair<int, int> Check() {
    EffectC31::CheckSelectedEntry(g(), o_);
    return {E().unavailable, E().display.showMark};
  }

  GuestAddr fighter_ = 0, o_ = 0, table_ = 0, record_ = 0;
  uint32_t usable_ = 1;
  uint8_t finish_in_step_ = 0;
  // Grows across all Check calls of a test, in call order.
  std::vector<int32_t> asked_;
};

const std::pair<int, int> kAvailable{0, 0}, kUnavailable{1, 1};

TEST_F(SelectionTest, KindZeroIsNeverCheckedAndARefusedActionIsUnavailable) {
  E().kind = 0;
  SetEntry(1, 33, 0, 0, 0.0f);
  EXPECT_EQ(Check(), kAvailable);
  EXPECT_TRUE(asked_.empty());

  E().kind = 2;
  usable_ = 0x100;  // only the low byte answers
  EXPECT_EQ(Check(), kUnavailable);
  // One 33 in total: the kind 0 check above returned without asking the slot.
  EXPECT_EQ(asked_, std::vector<int32_t>{33});
}

// The factor is 0, so the ratio check asks for just 1 and the cost decides. Halving drops the
// fraction: 15 / 2 is 7. Cost kind 1 divides the maximum by the cost; kinds 0 and 2 take it as it
// stands.
TEST_F(SelectionTest, TheCostIsAShareOfTheMaximumOrFixedWhileTheRuleIsOff) {
  struct Case {
    uint16_t costKind, cost;
    std::pair<int, int> expected;
  };
  for (const Case& c : {Case{1, 6, kAvailable},          // 60 / 6 = 10: 6 > 5
                        Case{1, 4, kUnavailable},        // 15: 6 > 7 fails
                        Case{0, 10, kAvailable},         // fixed 10
                        Case{2, 40, kUnavailable},       // fixed 40
                        Case{0, 0xFFF6, kAvailable}}) {  // -10 taken as signed: at least 1
    SetEntry(2, 7, c.costKind, c.cost, 0.0f);
    EXPECT_EQ(Check(), c.expected) << c.costKind << " " << c.cost;
  }
}

TEST_F(SelectionTest, ADivisorOfZeroLogsTheTrapAndCostsNothing) {
  SetEntry(3, 7, 1, 0, 0.0f);
  // A cost of 60 would need 1 > 30 and fail; a cost of 1 needs 1 > 0.
  F(fighter_).object.actor.gaugeB = 1;  // pays the least cost (1), not the maximum (60)
  EXPECT_EQ(Check(), kAvailable);
  EXPECT_TRUE(logs().Contains("tw/td trap hit (type 0)"));
}

// The share cost stays at 60 / 6 = 10, which a gauge of 6 can pay, so the differing answers come
// from the factor.
TEST_F(SelectionTest, UnderTheRuleTheEntryFactorDecides) {
  State().profile.flags = ProfileRecord::kCollidable;
  SetEntry(0, 7, 1, 6, 0.5f);  // 30: more than 6
  EXPECT_EQ(Check(), kUnavailable);
  SetEntry(0, 7, 1, 6, 0.05f);  // 3
  EXPECT_EQ(Check(), kAvailable);
}

TEST_F(SelectionTest, AnOwnerThatIsGoneLeavesBothBytesClear) {
  // A fixed cost of 40 would be refused with the owner present, so clear bytes show that the cost
  // was not weighed.
  SetEntry(1, 33, 2, 40, 0.0f);
  HandleRelease(g(), o_ + 388, 0);
  EXPECT_EQ(Check(), kAvailable);
  EXPECT_TRUE(asked_.empty());
}

TEST_F(SelectionTest, TheUpdateStepsThenTicksAndResetsTheSpritesUnlessFinished) {
  TimedCallbackSlot::Init(g(), o_ + 720);
  E().timer.count = 4;
  // Three sprites 528 bytes apart run from 740 to 2324, the end of the object.
  for (uint32_t i = 0; i < 3; ++i) {
    PlantSprite(o_ + 740 + 528 * i);
    GiveSpriteAnimations(o_ + 740 + 528 * i, {6});
    g().ref<SpriteObject>(o_ + 740 + 528 * i).frame = 4;
  }
  AnswerSlot(EffectObject::kSlotStep, [this](GuestAddr) {
    Obj(o_).finished = finish_in_step_;
    return 0u;
  });
  EffectC31::Update(g(), o_);
  EXPECT_EQ(ObjectCallsOf(EffectObject::kSlotStep).size(), 1u);
  EXPECT_EQ(E().timer.count, 3);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_LE(g().ref<SpriteObject>(o_ + 740 + 528 * i).frame, 1);

  // Back to 4, so that a reset in the second update would show.
  for (uint32_t i = 0; i < 3; ++i) g().ref<SpriteObject>(o_ + 740 + 528 * i).frame = 4;
  finish_in_step_ = 1;
  EffectC31::Update(g(), o_);
  EXPECT_EQ(E().timer.count, 3);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(g().ref<SpriteObject>(o_ + 740 + 528 * i).frame, 4);
}

}  // namespace
}  // namespace qf::test
