/*
 * Checks yes-or-no questions and plain getters on a fighter: action groups, a difficulty chance,
 * profile and flag bits, and animation state. The action number comes from a queue behind one
 * class slot, while the other tests write the fighter or profile record and read it back through
 * the routine. Mode, event, rule option and option bits can change an answer without the fighter
 * changing, so several tests ask the same question again after switching one of them.
 */
#include <deque>

#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighters/fighter_queries.h"

namespace qf::test {
namespace {

class FighterQueryTest : public SlotFighterTest {
 protected:
  FighterQueryTest() : SlotFighterTest({Fighter::kSlotActionNumber}) {
    // Answers are taken in order and the last one repeats, so a single entry serves however many
    // questions follow. The queue must never be empty, because front() has no meaning then; it
    // starts with 0 for that reason.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr) {
      uint32_t a = actions_.front();
      if (actions_.size() > 1) actions_.pop_front();
      return a;
    });
    f_ = NewFighter();
  }
  void Actions(std::deque<uint32_t> answers) { actions_ = std::move(answers); }

  GuestAddr f_;
  std::deque<uint32_t> actions_{0};
};

TEST_F(FighterQueryTest, ActionGroupsAskSlot7AndTestTheirBounds) {
  // Rows sit on both sides of each bound. 108 to 110 plus 117 form one group, 40 to 45 plus 60 the
  // other. -1 reaches the routine as 0xFFFFFFFF and belongs to neither.
  struct Case {
    int32_t action;
    uint32_t in108, in40;
  } cases[] = {{107, 0, 0}, {108, 1, 0}, {110, 1, 0}, {111, 0, 0}, {116, 0, 0},
               {117, 1, 0}, {118, 0, 0}, {39, 0, 0},  {40, 0, 1},  {45, 0, 1},
               {46, 0, 0},  {59, 0, 0},  {60, 0, 1},  {61, 0, 0},  {-1, 0, 0}};
  for (const Case& c : cases) {
    Actions({uint32_t(c.action)});
    slot_calls_.clear();
    EXPECT_EQ(FighterActionIn108To110Or117(g(), f_), c.in108) << c.action;
    EXPECT_EQ(FighterActionIn40To45Or60(g(), f_), c.in40) << c.action;
    EXPECT_EQ(slot_calls_.size(), 2u) << "one question each";
  }
}

TEST_F(FighterQueryTest, DifficultyChanceDrawsOnlyAtMiddleDifficulty) {
  struct Case {
    int8_t difficulty;
    std::vector<uint32_t> draws;
    uint32_t result;
    // Difficulty 0 answers 0 and 2 answers 1 without using a draw. Both 1 and -1 draw once out of
    // 16: a draw of 0 hits, and 0xFFFFFFFF scales to 15 and misses.
    size_t drawsMade;
  } cases[] = {{0, {0}, 0, 0},
               {2, {0xFFFFFFFF}, 1, 0},
               {1, {0}, 1, 1},
               {1, {0xFFFFFFFF}, 0, 1},
               {-1, {0}, 1, 1}};
  for (const Case& c : cases) {
    Difficulty(c.difficulty);
    ScriptDraws(c.draws);
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), DifficultyChanceOneInAddress, 0u, 16), c.result)
        << int(c.difficulty);
    EXPECT_EQ(DrawsMade(), c.drawsMade) << int(c.difficulty);
  }
}

TEST_F(FighterQueryTest, KindProfileBitReadsTheEntryTheRuleOptionChooses) {
  F(f_).object.body.kind = 12;
  KindEntry& e = State().profile.kinds[12];
  // In mode 0 the answer is 1 for each bit tried, although both halfwords are 0, so the entry is
  // not what decides.
  Mode(0);
  e.halfwordA = 0;
  e.halfwordB = 0;
  for (uint32_t bit : {0u, 31u, 32u, 63u, 64u})
    EXPECT_EQ(Fighter::KindProfileBitSet(g(), f_, bit), 1u);
  Mode(1);
  e.halfwordA = KindEntry::kNone;
  e.halfwordB = KindEntry::kNone;
  // The halfword is widened without its sign, so bits 16 to 31 read 0 even when bit 15 is set.
  // Bits 32 to 63 also read 0 instead of wrapping round to the low ones.
  for (uint32_t bit = 0; bit < 64; ++bit) {
    EXPECT_EQ(Fighter::KindProfileBitSet(g(), f_, bit), bit < 16 ? 1u : 0u) << bit;
  }
  EXPECT_EQ(Fighter::KindProfileBitSet(g(), f_, 64 + 3), 1u) << "the bit number is taken mod 64";
  // A holds bit 2 and B holds bit 3, so the pair of answers shows which halfword was read.
  e.halfwordA = 0x0004;
  e.halfwordB = 0x0008;
  RuleOption(false);
  EXPECT_EQ(Fighter::KindProfileBitSet(g(), f_, 2), 1u);
  EXPECT_EQ(Fighter::KindProfileBitSet(g(), f_, 3), 0u);
  RuleOption(true);
  EXPECT_EQ(Fighter::KindProfileBitSet(g(), f_, 2), 0u);
  EXPECT_EQ(Fighter::KindProfileBitSet(g(), f_, 3), 1u);
  Event(4);  // no rule option while a stage event runs
  EXPECT_EQ(Fighter::KindProfileBitSet(g(), f_, 2), 1u);
}

TEST_F(FighterQueryTest, FlagWordBitsAndTheOptionThatHidesThem) {
  Fighter::SetFlag1860(g(), f_, 0, 1);
  // A value of 2 sets the bit just as 1 does; nonzero is what counts.
  Fighter::SetFlag1860(g(), f_, 31, 2);
  Fighter::SetFlag1860(g(), f_, 40, 1);  // no bit
  EXPECT_EQ(F(f_).flagWord, 0x80000001u);
  Fighter::SetFlag1860(g(), f_, 0, 0);
  Fighter::SetFlag1860(g(), f_, 63, 0);  // clears nothing
  EXPECT_EQ(F(f_).flagWord, 0x80000000u);
  // Through the table only the low byte of r5 counts.
  rex::CallGuest(g(), Fighter::SetFlag1860Address, f_, 4u, 0x100u);
  EXPECT_EQ(F(f_).flagWord, 0x80000000u);
  EXPECT_EQ(Fighter::TestFlag1860(g(), f_, 31), 1u);
  EXPECT_EQ(Fighter::TestFlag1860(g(), f_, 30), 0u);
  EXPECT_EQ(Fighter::TestFlag1860(g(), f_, 63), 0u);
  Options(ProfileRecord::kOptionNoFlagTest);
  EXPECT_EQ(Fighter::TestFlag1860(g(), f_, 31), 0u);
  // Turning on the other fifteen-odd option bits must not hide the flag; just this one does.
  Options(0xFFFF & ~ProfileRecord::kOptionNoFlagTest);
  EXPECT_EQ(Fighter::TestFlag1860(g(), f_, 31), 1u);
}

TEST_F(FighterQueryTest, AnimationStateAccessors) {
  SpriteObject& s = F(f_).sprite.base;
  // Numbers from 256 up lose 256, so 300 gives 44. Lower ones, negatives included, come back
  // unchanged.
  for (auto [animation, base_animation] :
       {std::pair{255, 255}, {256, 0}, {300, 44}, {-5, -5}, {511, 255}}) {
    s.animation = animation;
    EXPECT_EQ(Fighter::GetBaseAnimation(g(), f_), base_animation) << animation;
    EXPECT_EQ(Fighter::GetCurrentAnimation(g(), f_), animation);
  }
  // One is 0x10000 here, so 0xFFFF is still below it. The negative words check that the comparison
  // is signed.
  for (auto [word, below] : {std::pair{0xFFFF, 1u}, {0x10000, 0u}, {-1, 1u}, {INT32_MIN, 1u}}) {
    s.cellHeight = word;
    EXPECT_EQ(Fighter::IsWord628BelowOne(g(), f_), below) << word;
  }
  // The values differ from field to field, so a getter reading its neighbour fails. The flags hold
  // 2, 3 and 4 to show that the stored byte comes back as it is, not reduced to 0 or 1.
  s.frame = 7;
  s.finished = 1;
  s.hold = 2;
  s.restart = 3;
  s.entered = 4;
  s.timer = -9;
  s.loops = 11;
  s.loop = 1;
  EXPECT_EQ(Fighter::GetAnimationFrame(g(), f_), 7);
  EXPECT_EQ(Fighter::IsAnimationFinished(g(), f_), 1);
  EXPECT_EQ(Fighter::IsAnimationHeld(g(), f_), 2);
  EXPECT_EQ(Fighter::GetAnimationStartFlag(g(), f_), 3);
  EXPECT_EQ(Fighter::GetFrameChangedFlag(g(), f_), 4);
  EXPECT_EQ(Fighter::GetFrameTimer(g(), f_), -9);
  EXPECT_EQ(Fighter::GetLoopCount(g(), f_), 11);
  Fighter::ClearAnimationLoop(g(), f_);
  EXPECT_EQ(s.loop, 0);
}

}  // namespace
}  // namespace qf::test
