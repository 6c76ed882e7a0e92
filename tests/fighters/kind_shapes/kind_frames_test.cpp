// The frames the kinds' updates share: the action latch's state machine, the members' step
// arguments and the airborne tail.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

constexpr int32_t U = Fixed16(1);

class KindFrameTest : public KindFighterTest {};

TEST_F(KindFrameTest, TheLatchCommitsReadsItsStateUnsignedAndAdvancesByOne) {
  GuestAddr f = NewKind(sizeof(Fighter));
  StateLatchInit(g(), rex::AddrOf(f, &Fighter::actionState), 0);
  struct Seen {
    uint16_t state;
    bool entered;
  };
  auto commit = [&](bool advance) {
    ActionLatch l = CommitActionLatch(g(), f);
    if (advance) {
      EXPECT_EQ(l.Advance(), 0u);
    }
    return Seen{l.state, l.entered};
  };
  Seen s = commit(true);
  EXPECT_EQ(s.state, 0);
  EXPECT_TRUE(s.entered);  // the first commit
  s = commit(false);
  EXPECT_EQ(s.state, 1);
  EXPECT_TRUE(s.entered);
  s = commit(false);
  EXPECT_EQ(s.state, 1);
  EXPECT_FALSE(s.entered);
  // A negative state reads as a large one, past every case of a machine.
  F(f).actionState.pending = -1;
  EXPECT_EQ(commit(false).state, 0xFFFF);
}

// The members get the source byte sign-extended, as the base input step hands it to its own.
TEST_F(KindFrameTest, TheMembersGetTheSourceByteSignExtendedAndTheHitPauseAsAFlag) {
  GuestAddr f = NewKind(sizeof(Fighter));
  F(f).input.pad.held = 0x1234;
  struct Case {
    uint8_t source;
    int16_t pause;
    uint32_t step;
  } cases[] = {
      {0, 0, 0}, {1, 5, 1}, {0x7F, -1, 0x7F}, {0x80, 0, 0xFFFFFF80}, {0xFF, 1, 0xFFFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.source));
    F(f).input.source = c.source;
    F(f).object.actor.freezeTimer = c.pause;
    MemberStep s = MemberStepOf(g(), f);
    EXPECT_EQ(s.input, 0x1234u);
    EXPECT_EQ(s.step, c.step);
    EXPECT_EQ(s.gate, c.pause != 0 ? 1u : 0u);
  }
}

TEST_F(KindFrameTest, TheAirborneTailMovesThenTakesTheAirButtonOrTheFloor) {
  struct Case {
    uint8_t facing;
    uint32_t button;
    uint8_t jumps;
    int32_t y;
    uint32_t ends;  // the slot it ends in, 0: goes on
  };
  const Case cases[] = {
      {0, 0, 0, 50 * U, 0},
      {1, 0, 0, 50 * U, 0},
      {0, 0x01, 1, 50 * U, kind_slot::kAirFollowUp},
      {0, 0x01, 0, 50 * U, 0},                        // no air jump left
      {0, 0x01, 1, 97 * U, kind_slot::kAirFollowUp},  // the button before the floor
      {0, 0, 0, 97 * U, kind_slot::kFinishAction},    // reaches the ground line
      {0, 0x02, 1, 50 * U, 0},                        // another button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y / U);
    slot_calls_.clear();
    GuestAddr f = NewKind(sizeof(Fighter));
    Body(f).familyWord = uint32_t(100 * U);
    Body(f).facing = c.facing;
    Place(f, 200 * U, c.y, 0);
    Body(f).velocity[0] = 2 * U;
    Body(f).velocity[1] = 2 * U;
    Body(f).acceleration[1] = U;
    F(f).input.pad.pressed = c.button;
    F(f).object.actor.jumpAllowance = c.jumps;
    EXPECT_EQ(RunAirborneTail(g(), f), c.ends == 0 ? 1u : 0u);
    EXPECT_EQ(Body(f).position[0], c.facing ? 198 * U : 202 * U);
    EXPECT_EQ(Body(f).velocity[1], 3 * U);
    EXPECT_EQ(Body(f).position[1], c.y + 3 * U);
    if (c.ends == 0) {
      EXPECT_TRUE(SlotOrder().empty());
    } else {
      EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{c.ends});
    }
  }
}

// The controllers' permission asks: the own fighter's slot 231 with the gate in r4 (slot 230 with
// both words), answered as the slot answers; with the fighter's handle empty, 0 and no call.
TEST_F(KindFrameTest, PermissionAsksGoToTheOwnFightersSlotOrAnswer0WithoutOne) {
  const GuestAddr own = NewKind(sizeof(Fighter));
  const GuestAddr c = NewDuel(own, 0);
  AnswerWith(Fighter::kSlot231, [this](GuestAddr) { return slot_calls_.back().r4 == 7 ? 1u : 0u; });
  AnswerConst(Fighter::kSlot230, 0x100);  // only the low byte counts: refused
  EXPECT_TRUE(Available(g(), c, 7));
  EXPECT_FALSE(Available(g(), c, 8));
  EXPECT_EQ(OwnFighterSlot(g(), c, Fighter::kSlot230, 3u, 4u), 0x100u);
  ASSERT_EQ(slot_calls_.size(), 3u);
  EXPECT_EQ(slot_calls_[2].fighter, own);
  EXPECT_EQ(slot_calls_[2].r5, 4u);

  slot_calls_.clear();
  HandleRelease(g(), rex::AddrOf(c, &FighterController::fighter), 0);
  EXPECT_FALSE(Available(g(), c, 7));
  EXPECT_EQ(OwnFighterSlot(g(), c, Fighter::kSlot230, 3u, 4u), 0u);
  EXPECT_TRUE(slot_calls_.empty());
}

// The repeat of a slot until it answers a non-zero byte, on words of the indirect-call table (the
// image's) and outside it (the guest heap): a built routine is called until it answers; a word
// nothing answers ends the repeat at once, also once a call of it landed on the runtime's not-built
// answer, with one line per caller and no call.
TEST_F(KindFrameTest, TheRepeatCallsABuiltSlotUntilSetAndEndsAtOnceOnOneNotBuilt) {
  const GuestAddr table = Alloc(16);
  const GuestAddr object = Alloc(16);
  g().set_u32(object, table);
  struct Seen {
    bool done;
    uint32_t answer;
  };
  auto repeat = [&](GuestAddr word, const char* what) {
    g().set_u32(table + 8, word);
    Seen s{false, 0xDEAD};
    s.done = RepeatSlotUntilSet(g(), object, 2, what, &s.answer);
    return s;
  };
  for (const GuestAddr built : {NextFakeAddress(), Alloc(4)}) {
    SCOPED_TRACE(built);
    std::vector<uint32_t> answers = {0x100, 0x200, 0x301};
    size_t calls = 0;
    Fake(built, [&](rex::Guest g) { g.ctx.r3.u64 = answers[calls++]; });
    Seen s = repeat(built, "a built slot");
    EXPECT_TRUE(s.done);
    EXPECT_EQ(s.answer, 0x301u);
    EXPECT_EQ(calls, 3u);  // the low byte counts
  }

  const GuestAddr image_word = 0x82700000;
  const GuestAddr heap_word = Alloc(4);
  for (const GuestAddr unbuilt : {image_word, heap_word}) {
    SCOPED_TRACE(unbuilt);
    Seen s = repeat(unbuilt, "an unbuilt slot");
    EXPECT_TRUE(s.done);
    EXPECT_EQ(s.answer, 0u);
  }
  EXPECT_EQ(logs().Count("an unbuilt slot: slot 2 (0x82700000) is not built; the repeat ends"), 1u);
  EXPECT_EQ(logs().Count("is not built; the repeat ends"), 1u);  // once per caller
  EXPECT_FALSE(logs().Contains("guest function"));               // nothing was called

  // A call that landed on the not-built answer leaves it in the word's table slot.
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), image_word), 0u);
  ASSERT_EQ(logs().Count("guest function 0x82700000 is not built"), 1u);
  Seen s = repeat(image_word, "a slot called before");
  EXPECT_TRUE(s.done);
  EXPECT_EQ(s.answer, 0u);
  EXPECT_EQ(logs().Count("a slot called before: slot 2 (0x82700000) is not built"), 1u);
  EXPECT_FALSE(logs().Contains("did not settle"));
}

}  // namespace
}  // namespace qf::test
