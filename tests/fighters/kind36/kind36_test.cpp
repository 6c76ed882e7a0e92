// Kind 36: its dispatch, the two jumps and their unclamped landing, the cue of action 16 and the
// deleting destructor; controller kind 6's twin decisions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/xact3.h"

#include "core/sound/cue_slot.h"
#include "fighters/kind36/controller_kind06.h"
#include "fighters/kind36/fighter_kind36.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind36;
constexpr int32_t U = Fixed16(1);
constexpr uint32_t kFloor = 200;

class Kind36Test : public KindFighterTest {
 protected:
  GuestAddr Kind36() {
    GuestAddr f = NewKind(sizeof(FighterKind36));
    Body(f).familyWord = kFloor * U;
    return f;
  }
  // A cue whose stop and destroy record themselves ("stop", "destroy").
  GuestAddr NewCue() {
    GuestAddr table = Alloc(4 * (xact3::kCueDestroy + xact3::kCueStop + 1));
    GuestAddr stop = NextFakeAddress(), destroy = NextFakeAddress();
    Fake(stop, [this](Guest g) {
      cue_calls_.push_back("stop");
      g.ctx.r3.u64 = 0;
    });
    Fake(destroy, [this](Guest g) {
      cue_calls_.push_back("destroy");
      g.ctx.r3.u64 = 0;
    });
    g().set_u32(table + 4 * xact3::kCueStop, stop);
    g().set_u32(table + 4 * xact3::kCueDestroy, destroy);
    GuestAddr cue = Alloc(16);
    g().set_u32(cue, table);
    return cue;
  }
  std::vector<std::string> cue_calls_;
};

TEST_F(Kind36Test, Command35GoesToSlot257AndTheOthersToTheBase) {
  GuestAddr f = Kind36();
  F(f).object.actor.command = 35;
  AnswerConst(K::kSlotJump, 0x123);
  g().ctx.r4.u64 = 0x4444;
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), K::DispatchCommandAddress, f), 0x123u);
  ASSERT_EQ(CountOf(K::kSlotJump), 1u);
  // A command the base knows (0) never reaches slot 257.
  F(f).object.actor.command = 0;
  rex::CallGuest<uint32_t>(g(), K::DispatchCommandAddress, f);
  EXPECT_EQ(CountOf(K::kSlotJump), 1u);
}

TEST_F(Kind36Test, TheJumpsStoreTheirArcAndLandOnlyPastTheGround) {
  struct Case {
    GuestAddr start;
    uint32_t action;
    int32_t speed;
  };
  for (const Case& c : {Case{0x825402E8, 163, 3}, Case{0x82540390, 161, 4}}) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Kind36();
    SetMidAction(f);
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.start, f), 1u);
    ExpectStartSlots(true, int32_t(c.action), true);
    const SlotCall arc = CallsOf(kind_slot::kAfterStart)[0];
    EXPECT_EQ(int32_t(arc.r4), -c.speed * U);
    EXPECT_EQ(int32_t(arc.r5), c.speed * U);
    EXPECT_EQ(arc.r6, 0u);
    EXPECT_EQ(Body(f).velocity[0], c.speed * U);
    EXPECT_EQ(Body(f).velocity[1], -c.speed * U);
    EXPECT_EQ(Body(f).acceleration[1], 0x4000);
    EXPECT_EQ(Body(f).acceleration[2], kMidAction);  // the motion words are not cleared
    EXPECT_EQ(F(f).object.actor.command, 35);
  }
  // The tick: y reaching the ground exactly is still in the air; past it, landed, unclamped.
  GuestAddr f = Kind36();
  Place(f, 50 * U, (kFloor - 1) * U, 0);
  Body(f).velocity[0] = 2 * U;
  Body(f).velocity[1] = 0;
  Body(f).acceleration[1] = U;
  Body(f).facing = 0;
  EXPECT_EQ(K::JumpTick(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], int32_t(kFloor * U));
  EXPECT_EQ(Body(f).position[0], 52 * U);
  EXPECT_EQ(K::JumpTick(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], int32_t((kFloor + 2) * U));
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
  EXPECT_EQ(CountOf(kind_slot::kStepAnimation), 2u);
}

TEST_F(Kind36Test, TheCueSoundsOnStep1OfAction16AndStopsOutsideIt) {
  HearSoundEffects();
  GuestAddr f = Kind36();
  K::Construct(g(), f);
  g().set_u32(f, vtable_);
  AnswerConst(kind_slot::kDispatchCommand, 1);
  GuestAddr cue = rex::AddrOf(f, &K::cue);
  action_ = 16;
  frame_ = 1;
  new_frame_ = true;
  K::RunStepWithCue(g(), f);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0], (PlayedEffect{456, cue}));
  // Step 1 on a later tick, or step 2: no new sound.
  new_frame_ = false;
  K::RunStepWithCue(g(), f);
  new_frame_ = true;
  frame_ = 2;
  K::RunStepWithCue(g(), f);
  EXPECT_EQ(Played().size(), 1u);
  // Out of action 16: the cue stopped and released.
  g().ref<K>(f).cue.cue = NewCue();
  action_ = 17;
  K::RunStepWithCue(g(), f);
  EXPECT_EQ(g().ref<K>(f).cue.cue, 0u);
  EXPECT_EQ(cue_calls_, (std::vector<std::string>{"stop", "destroy"}));
}

TEST_F(Kind36Test, TheDestructorStopsTheCueThenTearsDownTheBase) {
  GuestAddr f = NewKind(sizeof(FighterKind36));
  K::Construct(g(), f);
  g().ref<K>(f).cue.cue = NewCue();
  EXPECT_EQ(K::DeletingDestructor(g(), f, 0), f);
  EXPECT_EQ(cue_calls_, (std::vector<std::string>{"stop", "destroy"}));
}

// --- Controller kind 6 ---------------------------------------------------------------------------

class Controller06Test : public KindDuelTest {
 protected:
  Controller06Test() : KindDuelTest(sizeof(FighterKind36)) { Difficulty(2); }
};

TEST_F(Controller06Test, TheTwinsDifferOnlyInTheFarLeaves) {
  struct Case {
    int32_t dx, ownY, targetY;  // whole units
    uint32_t word, a2, b2;
  };
  const uint32_t T = 8;
  const Case cases[] = {
      {20, 200, 200, 0, 0x100, 0x100},   // C
      {40, 200, 200, 0, 0x200, 0x200},   // D
      {70, 200, 200, T, 0x100, 0x400},   // N1
      {90, 200, 200, T, 0x200, 0x400},   // N2
      {60, 200, 160, 0, 0x200, 0x200},   // target in the air: D
      {70, 160, 200, 0, 0x100, 0x100},   // own above: C
      {90, 150, 100, 0, 0x200, 0x400},   // both in the air, own lower: U
      {96, 200, 200, 0x5A, 0xA5, 0xA5},  // 96.0 on the ground: neither dash nor N2
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.dx << (b ? " B" : " A"));
      Reset();
      Place(own_, 100 * U, c.ownY * U, 0);
      Place(target_, (100 + c.dx) * U, c.targetY * U, 0);
      ScriptDraws({0, kNo});
      (b ? ControllerKind06::ChooseAttackB : ControllerKind06::ChooseAttackA)(g(), controller_);
      EXPECT_EQ(F(own_).input.pad.held, c.word);
      EXPECT_EQ(F(own_).input.pad.pressed, b ? c.b2 : c.a2);
    }
  }
  // The dash: strictly between 96.0 and 128.0, the input word alone.
  Reset();
  Place(own_, 100 * U, 200 * U, 0);
  Place(target_, 200 * U, 200 * U, 0);
  ScriptDraws({0, 0});
  ControllerKind06::ChooseAttackA(g(), controller_);
  EXPECT_EQ(F(own_).input.pad.held, T | 1u);
  EXPECT_EQ(F(own_).input.pad.pressed, 0xA5u);
}

TEST_F(Controller06Test, TheConstructorStoresItsTable) {
  GuestAddr c = Alloc(80);
  EXPECT_EQ(ControllerKind06::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), 0x821C7280u);
}

// The class's table: the base's view-target step walks toward the opponent in view and takes the
// nearest for the decisions.
TEST_F(Controller06Test, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind06Class, ControllerKind06::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

// The constructors, whole: the base's constructor, the class's table, its cue slot at +1884, no
// sequence members.
TEST(Kind36Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind36::FighterKind36", .address = 0x825400A8, .table = 0x821C6E78, .bytes = 1896, .base = &Fighter::Construct,
       .cueSlot = 1884, .members = kNoMembers},
  };
  // clang-format on
  ExpectRowsWhole(kKind36Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
