// The kind-28 class: construction on kind 27's body in a used block, the init, the set-up and
// reset of its own members only, and the release of K4 and K5.
#include <gtest/gtest.h>

#include <cstddef>

#include "fighters/kind27/fighter_kind27.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {
namespace {

using K = FighterKind28;

class Kind28Test : public KindFighterTest {
 protected:
  GuestAddr Kind28() {
    GuestAddr f = NewKind(sizeof(FighterKind28));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  K& View(GuestAddr f) { return g().ref<FighterKind28>(f); }
  // The six timers of the kind, K0 .. K5.
  std::vector<SequenceTimer*> OwnTimers(GuestAddr f) {
    K& k = View(f);
    return {&k.timersK[0], &k.timersK[1], &k.timersK[2], &k.timersK[3], &k.k4, &k.k5};
  }
};

TEST_F(Kind28Test, ConstructionBuildsTheOwnMembersInAUsedBlock) {
  GuestAddr f = JunkBlock(sizeof(FighterKind28));
  EXPECT_EQ(K::Construct(g(), f), f);
  ExpectJunkTailUntouched(f, sizeof(FighterKind28));
  EXPECT_EQ(g().u32(f), 0x82254A20u);
  const GuestAddr tables[] = {0x82089A90, 0x820A9218, 0x82089A90,
                              0x82089A94, 0x82089A90, 0x82089A94};
  std::vector<SequenceTimer*> own = OwnTimers(f);
  for (size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(own[i]->vtable, tables[i]) << i;
    EXPECT_EQ(own[i]->kind, 0) << i;
    EXPECT_EQ(own[i]->padding87, 0) << i;  // never written: read as zero
  }
  for (const ChordRecord* c : {&View(f).chordA, &View(f).chordB}) {
    EXPECT_EQ(c->maskA, 256u);
    EXPECT_EQ(c->maskB, 512u);
    EXPECT_EQ(c->mode, 0);
    EXPECT_EQ(c->padding73[0], 0);
  }
  EXPECT_EQ(View(f).base.members[0].vtable, FighterKind27::kTimerVariantM0);  // kind 27's body
}

TEST_F(Kind28Test, InitialiseStoresTheKindFieldsBeforeTheBaseInit) {
  GuestAddr f = Kind28();
  F(f).object.actor.slot = 3;
  Body(f).scale = 99;
  K::Initialise(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82016140u);
  EXPECT_EQ(F(f).animations, 0x822641D0u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 3);  // InitFighterBase ran
}

TEST_F(Kind28Test, SetUpAndResetTouchOnlyTheKindsOwnMembers) {
  GuestAddr f = Kind28();
  K::SetupSequenceModes(g(), f);
  std::vector<SequenceTimer*> own = OwnTimers(f);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i]->kind, i >= 4 ? 3 : 0) << i;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(View(f).base.members[i].kind, 0) << i;
  EXPECT_EQ(F(f).sequences[3].outputLength, 8);  // the base's sequences 4 and 5 in mode 8
  // Every member armed, then the reset: kind 27's stay armed (+1988 .. +2940), the own close.
  for (int i = 0; i < 8; ++i) View(f).base.members[i].output.count = 9;
  for (SequenceTimer* t : own) t->output.count = 9;
  View(f).chordA.output.count = 5;
  View(f).chordB.output.count = 5;
  K::ResetMembers(g(), f);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g().s32(f + 1988 + 136 * uint32_t(i)), 9) << i;
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i]->output.count, 0) << i;
  EXPECT_EQ(View(f).chordA.output.count, 0);
  EXPECT_EQ(View(f).chordB.output.count, 0);
}

TEST_F(Kind28Test, K4GoesFirstWithItsFacingAndK5KeepsTheFacing) {
  GuestAddr f = Kind28();
  View(f).k4.output.count = 9;
  View(f).k4.outputSide = 1;
  View(f).k5.output.count = 9;
  View(f).k5.outputSide = 1;
  open_gates_ = {7, 8};
  EXPECT_EQ(K::TryStartSpecialMoveB(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{273});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(View(f).k4.output.count, 0);
  EXPECT_EQ(View(f).k5.output.count, 9);
  // Group 7 ready with K4 closed falls through to K5, whose move leaves the facing.
  Body(f).facing = 0;
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartSpecialMoveB(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{274});
  EXPECT_EQ(Body(f).facing, 0);
  EXPECT_EQ(View(f).k5.output.count, 0);
  // Nothing armed: 0, nothing called.
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartSpecialMoveB(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  // Kind 27's members of the same moves are not kind 28's.
  View(f).base.members[6].output.count = 9;
  EXPECT_EQ(K::TryStartSpecialMoveB(g(), f), 0u);
}

TEST_F(Kind28Test, TheUpdateStepsOnlyTheOwnMembersInOrderEachWithTheInputReadAgain) {
  GuestAddr f = Kind28();
  std::vector<SequenceTimer*> own = OwnTimers(f);
  std::vector<GuestAddr> expected;
  for (uint32_t i = 0; i < K::kTimersA; ++i) {
    expected.push_back(f + offsetof(K, timersK) + i * sizeof(SequenceTimer));
  }
  expected.push_back(f + offsetof(K, k4));
  expected.push_back(f + offsetof(K, k5));
  for (size_t i = 0; i < own.size(); ++i) {
    WatchTimer(expected[i], [this, f, i] { F(f).input.pad.held = uint32_t(0x2000 + i + 1); });
  }
  // Kind 27's eight members stay idle.
  for (size_t i = 0; i < FighterKind27::kMembers; ++i) WatchTimer(f + Kind27Member(i));
  // During a stage event the control step only calls its hook: the words stay as set here.
  Event(1);
  F(f).input.source = 1;
  F(f).input.pad.held = 0x2000;
  K::UpdateFrame(g(), f);
  EXPECT_EQ(stepped_, expected);
  // Chord A before K0, chord B after K3 (their steps leave the input alone).
  EXPECT_EQ(View(f).chordA.current, 0x2000u);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i]->current, 0x2000 + i) << i;
  EXPECT_EQ(View(f).chordB.current, 0x2004u);
}

}  // namespace
}  // namespace qf::test
