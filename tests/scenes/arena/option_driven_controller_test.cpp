// The partner's option-driven controller: its construction and class table, every answer of its
// think by the five options (a table of cases worked out by hand, apart
// from the code's rows), the hit reactions it may answer, an absent fighter, and the controller
// reached the way the game reaches it: scene 10's start asks its table's slot 11 for kind 49, and
// the fighter's per-frame step runs the think.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/save_blocks.h"
#include "core/scenes/scene.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/placeholder.h"
#include "scenes/arena/option_driven_controller.h"
#include "tests/scenes/support/arena_fixture.h"

namespace qf::test {
namespace {

constexpr uint32_t kMark = 0x40000000;         // a bit nothing writes: the think only ORs bits in
constexpr uint8_t kChoices[4] = {4, 2, 3, 1};  // the reaction-choice table as planted

class OptionDrivenControllerTest : public ArenaTest {
 protected:
  OptionDrivenControllerTest()
      : ArenaTest(
            {Fighter::kSlotActionNumber, Fighter::kSlotRequestAction, Fighter::kSlotBeforeThink}) {
    for (uint32_t i = 0; i < 4; ++i) image().U8(kReactionChoiceTable + i, kChoices[i]);
  }
  Settings& Options() { return g().ref<Settings>(GetSettings(g())); }
  OptionDrivenController& C(GuestAddr c) { return g().ref<OptionDrivenController>(c); }
  void Action(int32_t action) { AnswerConst(Fighter::kSlotActionNumber, uint32_t(action)); }
  // A controller made by the scene's creation routine, linked to `f` (0: none).
  GuestAddr NewPartnerController(GuestAddr f) {
    const GuestAddr c = CreateOptionDrivenController(g(), scene_, 49);
    EXPECT_NE(c, 0u);
    if (f) HandleRelease(g(), rex::AddrOf(c, &FighterController::fighter), f);
    return c;
  }
};

TEST_F(OptionDrivenControllerTest, ConstructionCopiesTheBaseTableAndSetsTheMembers) {
  std::vector<GuestAddr> base_words;
  for (uint32_t s = 0; s <= FighterController::kSlotNearestFirst; ++s) {
    base_words.push_back(NextFakeAddress());
    image().U32(FighterController::kVTable + 4 * s, base_words.back());
  }
  BindClasses();
  // Built in a block of junk.
  const GuestAddr c = crt::OperatorNew(g(), sizeof(OptionDrivenController));
  std::memset(g().host(c), 0xA5, sizeof(OptionDrivenController));
  EXPECT_EQ(OptionDrivenController::Construct(g(), c), c);
  const OptionDrivenController& o = C(c);
  EXPECT_EQ(o.reactionChoice, 1);
  EXPECT_EQ(uint32_t(o.timer.table), addr::kDefaultCallbackTable);
  EXPECT_EQ(o.timer.count, 0);
  EXPECT_EQ(o.timer.total, 0);
  EXPECT_EQ(o.timer.floor, 0);
  EXPECT_EQ(o.base.dropped, 0);
  EXPECT_EQ(o.pad81[0] | o.pad81[1] | o.pad81[2], 0);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::fighter)), 0u);
  // The class's own table: its destructor and think, then the base's target slots.
  const GuestAddr table = o.base.base.vtable;
  ASSERT_NE(table, FighterController::kVTable);
  EXPECT_EQ(runtime().LookupFunction(g().u32(table)),
            &rex::GuestEntry<&OptionDrivenController::DeletingDestructor>);
  EXPECT_EQ(runtime().LookupFunction(g().u32(table + 4)),
            &rex::GuestEntry<&OptionDrivenController::Think>);
  for (uint32_t s = 2; s <= FighterController::kSlotNearestFirst; ++s) {
    EXPECT_EQ(g().u32(table + 4 * s), base_words[s]) << s;
  }
  // One table for the class.
  EXPECT_EQ(uint32_t(C(NewPartnerController(0)).base.base.vtable), table);
  // Slot 0 tears it down through the base's destructor (flags 0: the block is kept).
  EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), c, FighterController::kSlotDeletingDestructor, 0u), c);
  EXPECT_NE(uint32_t(C(c).base.base.vtable), table);  // the bases' tables stored on the way
  // No memory: no controller.
  heap().FailAll(true);
  EXPECT_EQ(CreateOptionDrivenController(g(), scene_, 49), 0u);
}

TEST_F(OptionDrivenControllerTest, WithAnEventRunningOrNoFighterNothingIsWritten) {
  const GuestAddr f = NewFighter();
  Action(16);
  Options().stanceOption = 1;
  Options().extraOption = 1;
  Options().recoveryOption = 1;
  F(f).input.pad.held = kMark;
  F(f).input.pad.pressed = kMark;
  const GuestAddr c = NewPartnerController(f);
  ScriptDraws({0});
  Event(3);
  const unsigned placeholders = rex::PlaceholdersReached();
  OptionDrivenController::Think(g(), c);
  EXPECT_EQ(uint32_t(F(f).input.pad.held), kMark);
  EXPECT_EQ(uint32_t(F(f).input.pad.pressed), kMark);
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(C(c).reactionChoice, 1);
  EXPECT_EQ(C(c).base.dropped, 0);
  EXPECT_TRUE(slot_calls_.empty());
  EXPECT_EQ(rex::PlaceholdersReached(), placeholders);  // the control sync is not reached either
  // The fighter gone: the controller marks itself done and writes nothing, event or not.
  for (uint8_t event : {3, 0}) {
    Event(event);
    const GuestAddr orphan = NewPartnerController(0);
    OptionDrivenController::Think(g(), orphan);
    EXPECT_EQ(C(orphan).base.dropped, 1) << int(event);
  }
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_TRUE(slot_calls_.empty());
}

// One frame of the think. The options, the fighter's action, facing and gauge A, the rule option
// and the reaction choice held; what the two words gain (over kMark, which stays), and the choice
// after the frame (drawn outside reactions from kChoices by the draw `pick`).
struct ThinkCase {
  const char* what;
  int32_t action;
  bool ruled = false;
  uint8_t stance = 3, a = 0, b = 0, extra = 0, recovery = 0;
  uint8_t facing = 0;
  int16_t gauge = 100;
  int8_t choice = 1;
  uint32_t word1 = 0, word2 = 0;  // the bits added
  bool word1Whole = false;        // word 1 is exactly `word1` (stance 2)
};

TEST_F(OptionDrivenControllerTest, EachOptionAddsItsBits) {
  const ThinkCase cases[] = {
      // Reacting to a hit (actions 96 to 159), without the rule option: option A allows 0x100.
      {"A allows the answer", 104, false, 3, 1, 0, 0, 0, 0, 100, 1, 0, 0x100},
      {"A = 0: no answer", 104, false, 3, 0, 4, 0, 0, 0, 100, 1, 0, 0},
      {"action 105 is never answered", 105, false, 3, 1, 0, 0, 0, 0, 100, 1, 0, 0},
      {"below 99 neither", 98, false, 3, 1, 0, 0, 0, 0, 100, 1, 0, 0},
      {"106 is", 106, false, 3, 1, 0, 0, 0, 0, 100, 1, 0, 0x100},
      {"111 to 114 are", 111, false, 3, 1, 0, 0, 0, 0, 100, 1, 0, 0x100},
      {"115 is not", 115, false, 3, 1, 0, 0, 0, 0, 100, 1, 0, 0},
      {"above 117 always", 118, false, 3, 1, 0, 0, 0, 0, 100, 1, 0, 0x100},
      // With the rule option B chooses the answer.
      {"B = 1", 99, true, 3, 0, 1, 0, 0, 0, 100, 1, 0, 0x100},
      {"B = 2 facing left", 99, true, 3, 0, 2, 0, 0, 1, 100, 1, 0x04, 0x100},
      {"B = 2 facing right", 99, true, 3, 0, 2, 0, 0, 0, 100, 1, 0x08, 0x100},
      {"B = 3 facing left", 99, true, 3, 0, 3, 0, 0, 1, 100, 1, 0x08, 0x100},
      {"B = 3 facing right", 99, true, 3, 0, 3, 0, 0, 0, 100, 1, 0x04, 0x100},
      {"B = 4", 99, true, 3, 0, 4, 0, 0, 0, 100, 1, 0x1000, 0x1000},
      {"B = 5 with 3 drawn acts as 3", 99, true, 3, 0, 5, 0, 0, 0, 100, 3, 0x04, 0x100},
      {"B = 5 with 4 drawn acts as 4", 99, true, 3, 0, 5, 0, 0, 0, 100, 4, 0x1000, 0x1000},
      {"B = 6: nothing", 99, true, 3, 0, 6, 0, 0, 0, 100, 1, 0, 0},
      {"B = -1: nothing", 99, true, 3, 0, 0xFF, 0, 0, 0, 100, 1, 0, 0},
      {"B = 0 with A set: nothing", 99, true, 3, 1, 0, 0, 0, 0, 100, 1, 0, 0},
      {"B's answer in action 105 neither", 105, true, 3, 0, 4, 0, 0, 0, 100, 1, 0, 0},
      // The extra option in actions 108 to 110 and 117, answered or not.
      {"extra in 109", 109, false, 3, 0, 0, 1, 0, 0, 100, 1, 0x1000, 0},
      {"extra in 110, no answer", 110, false, 3, 1, 0, 1, 0, 0, 100, 1, 0x1000, 0},
      {"extra in 117", 117, true, 3, 0, 1, 1, 0, 0, 100, 1, 0x1000, 0},
      {"extra in 108", 108, false, 3, 0, 0, 1, 0, 0, 100, 1, 0x1000, 0},
      {"no extra in 111", 111, false, 3, 1, 0, 1, 0, 0, 100, 1, 0, 0x100},
      {"no extra in 118", 118, false, 3, 0, 0, 1, 0, 0, 100, 1, 0, 0},
      {"no extra bit without the option", 109, false, 3, 0, 0, 0, 0, 0, 100, 1, 0, 0},
      // Not reacting: the stance option.
      {"stance 0", 16, false, 0, 1, 1, 0, 0, 0, 100, 1, 0, 0},
      {"stance 0 with extra", 16, false, 0, 0, 0, 1, 0, 0, 100, 1, 0x1000, 0},
      {"stance 1", 16, false, 1, 0, 0, 0, 0, 0, 100, 1, 0x2, 0},
      {"stance 1 with extra", 95, false, 1, 0, 0, 1, 0, 0, 100, 1, 0x1002, 0},
      {"stance 2 clears word 1", 16, false, 2, 0, 0, 0, 0, 0, 100, 1, 0x1, 0, true},
      {"stance 2 with extra", 16, false, 2, 0, 0, 1, 0, 0, 100, 1, 0x1001, 0, true},
      {"stance 2 in action 25: no extra", 25, false, 2, 0, 0, 1, 0, 0, 100, 1, 0x1, 0, true},
      {"stance 2 in action 26: no extra", 26, false, 2, 0, 0, 1, 0, 0, 100, 1, 0x1, 0, true},
      {"stance 1 in action 25 has it", 25, false, 1, 0, 0, 1, 0, 0, 100, 1, 0x1002, 0},
      {"stance 3: nothing", 16, true, 3, 1, 4, 1, 0, 0, 100, 1, 0, 0},
      {"stance 200: nothing", 160, false, 200, 0, 0, 1, 0, 0, 100, 1, 0, 0},
      // The recovery option in actions 5, 9 and 115; the spent gauge in action 101.
      {"recovery in 5", 5, false, 3, 0, 0, 0, 1, 0, 100, 1, 0, 0x2},
      {"recovery in 9", 9, false, 3, 0, 0, 0, 1, 0, 100, 1, 0, 0x2},
      {"recovery in 115", 115, false, 3, 0, 0, 0, 1, 0, 100, 1, 0, 0x2},
      {"no recovery in 6", 6, false, 3, 0, 0, 0, 1, 0, 100, 1, 0, 0},
      {"recovery off", 5, false, 3, 0, 0, 0, 0, 0, 100, 1, 0, 0},
      {"gauge A 0 in 101", 101, false, 3, 0, 0, 0, 0, 0, 0, 1, 0x1000, 0},
      {"gauge A -5 in 101, answered", 101, false, 3, 1, 0, 0, 0, 0, -5, 1, 0x1000, 0x100},
      {"gauge A 1 in 101", 101, false, 3, 0, 0, 0, 0, 0, 1, 1, 0, 0},
      {"gauge A 0 in 100", 100, false, 3, 0, 0, 0, 0, 0, 0, 1, 0, 0},
  };
  for (const ThinkCase& t : cases) {
    for (uint32_t pick = 0; pick < 4; pick += 3) {
      SCOPED_TRACE(testing::Message() << t.what << ", draw " << pick);
      const GuestAddr f = NewFighter();
      F(f).object.body.facing = t.facing;
      F(f).object.actor.gaugeA = t.gauge;
      F(f).input.pad.held = kMark | 0x0FF0000;
      F(f).input.pad.pressed = kMark;
      const GuestAddr c = NewPartnerController(f);
      C(c).reactionChoice = t.choice;
      Action(t.action);
      RuleOption(t.ruled);
      Options().stanceOption = t.stance;
      Options().reactionOptionA = t.a;
      Options().reactionOptionB = t.b;
      Options().extraOption = t.extra;
      Options().recoveryOption = t.recovery;
      ScriptDraws({pick << 30});
      OptionDrivenController::Think(g(), c);
      const uint32_t held = t.word1Whole ? t.word1 : (kMark | 0x0FF0000 | t.word1);
      EXPECT_EQ(uint32_t(F(f).input.pad.held), held);
      EXPECT_EQ(uint32_t(F(f).input.pad.pressed), kMark | t.word2);
      // Outside reactions the choice is drawn every frame; during one it is kept.
      const bool reacting = t.action >= 96 && t.action <= 159;
      EXPECT_EQ(DrawsMade(), reacting ? 0u : 1u);
      EXPECT_EQ(C(c).reactionChoice, reacting ? t.choice : int8_t(kChoices[pick]));
      EXPECT_EQ(C(c).base.dropped, 0);
    }
  }
}

TEST_F(OptionDrivenControllerTest, TheAnswerToAHitIsTheOneDrawnInTheLastFrameBeforeIt) {
  const GuestAddr f = NewFighter();
  const GuestAddr c = NewPartnerController(f);
  RuleOption(true);
  Options().reactionOptionB = 5;
  Options().stanceOption = 0;
  Action(16);
  ScriptDraws({2u << 30, 3u << 30});
  OptionDrivenController::Think(g(), c);  // draws entry 2: 3
  OptionDrivenController::Think(g(), c);  // draws entry 3: 1
  EXPECT_EQ(C(c).reactionChoice, 1);
  Action(99);
  F(f).object.body.facing = 1;
  OptionDrivenController::Think(g(), c);
  EXPECT_EQ(uint32_t(F(f).input.pad.held), 0u);  // answer 1: no horizontal bit
  EXPECT_EQ(uint32_t(F(f).input.pad.pressed), 0x100u);
  EXPECT_EQ(DrawsMade(), 2u);
}

// The game's own road: scene 10's table has its slot 11 bound to the creation routine, scene 10 is
// constructed, its start asks the current scene for kind 49 for the slot-1 fighter in game mode 2,
// and the fighter's per-frame input step calls the controller's think through its table.
TEST_F(OptionDrivenControllerTest, TheSceneMakesThePartnersControllerAndTheFighterRunsIt) {
  const GuestAddr create_word = NextFakeAddress();
  image().U32(Scene10::kVTable + 4 * GamePlayScene::kSlotCreateControllerMode2, create_word);
  BindClasses();
  Build<Scene10>();
  HandleRelease(g(), kCurrentSceneHandle, scene_);
  Mode(2);
  Participant(0);
  const GuestAddr partner = Participant(1);
  for (uint32_t k = 0; k < 2; ++k) State().slotEntries[k] = -1;  // planted, not spawned
  Options().stanceOption = 1;
  Options().extraOption = 1;
  Scene10::SpawnParticipantsAndStart(g(), scene_);
  const GuestAddr c = HandleGet(g(), rex::AddrOf(partner, &GameObject::controlLink));
  ASSERT_NE(c, 0u);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::fighter)), partner);
  EXPECT_EQ(C(c).reactionChoice, 1);
  EXPECT_EQ(runtime().LookupFunction(g().u32(uint32_t(C(c).base.base.vtable) + 4)),
            &rex::GuestEntry<&OptionDrivenController::Think>);

  Action(16);
  ScriptDraws({1u << 30});
  Fighter::UpdateTimersOrLinked(g(), partner);
  EXPECT_EQ(uint32_t(F(partner).input.pad.held), 0x1002u);
  EXPECT_EQ(C(c).reactionChoice, int8_t(kChoices[1]));
  // The fighter gone, the next think marks the controller done.
  HandleRelease(g(), rex::AddrOf(c, &FighterController::fighter), 0);
  rex::CallVirtual(g(), c, FighterController::kSlotThink);
  EXPECT_EQ(C(c).base.dropped, 1);
}

}  // namespace
}  // namespace qf::test
