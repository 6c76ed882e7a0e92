// Stage type 15: the slot commands (the turn once landed, the places, the step beside fighter 0,
// actions 97 and 88, the principal lines, the line-up walks and the run off to the left).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_15_fixture.h"
#include "world/effects/effect_steps.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

// Checks the slot command interpreter of stage type 15 one command at a time. A test places
// fighters, writes a command and its argument for a slot, runs that slot, and compares the answer,
// the command block and the calls recorded on the fighter. The answer is the command now in force:
// the same number while it waits, another once it has moved on. Calls made on fighters are
// recorded and given planted answers, so a walk lasts as long as the test says, and the record is
// cleared between cases that would otherwise see each other's calls.
class Type15CommandTest : public Type15Test {
 protected:
  // A fighter the bolts across it can strike: a kind record, inside the view.
  GuestAddr Struck(uint32_t slot) {
    const GuestAddr f = At(slot, Fixed16(500));
    const GuestAddr kind = Alloc(sizeof(FighterKindRecord));
    g().ref<FighterKindRecord>(kind).width = Fixed16(40);
    g().ref<FighterKindRecord>(kind).height = Fixed16(80);
    O(f).actor.descriptor = kind;
    return f;
  }
  // The bolts one call of slot `slot` makes (count + 1 for each spawn across the fighter).
  size_t BoltsOf(uint32_t slot) {
    // Taken before the call, so that effects already alive are not counted among the new bolts.
    const std::vector<GuestAddr> before = Objects();
    Run(slot);
    return MadeOf(before, EffectC49::kVTable).size();
  }
};

TEST_F(Type15CommandTest, EmptySlotsAndRestValuesDoNothing) {
  ExpectEmptySlotsAndRestValues([this](uint32_t slot) { return Run(slot); });
}

TEST_F(Type15CommandTest, TheTurnWaitsUntilTheFighterHasLanded) {
  const GuestAddr f = At(9, Fixed16(10));
  // The command compares this word with the fighter's height. 4.0 against 5.0 has not landed,
  // while 5.0, an equal value, has.
  O(f).body.familyWord = uint32_t(Fixed16(5));
  O(f).body.position[1] = Fixed16(4);
  Command(9, 2, Fixed16(300));
  EXPECT_EQ(Run(9), 2);
  EXPECT_TRUE(SlotOrder().empty());
  O(f).body.position[1] = Fixed16(5);
  EXPECT_EQ(Run(9), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX),
            (std::vector<SlotCall>{{stage_fighter::kSlotWalkToX, f, uint32_t(Fixed16(300))}}));
}

TEST_F(Type15CommandTest, ThePlacesAtOnceWithTheRole3Companion) {
  struct Case {
    uint32_t slot, role;
    int32_t x, z;
    bool display;
  };
  const GuestAddr companion = At(6, Fixed16(1), Fixed16(1));
  // Slot 5 has no listed place and keeps 33.0 and 44.0, yet with role 3 it still pulls the
  // companion in slot 6 to its own X. Slots 10 and 11 each make one display as well.
  for (const Case& c :
       {Case{0, 3, Fixed16(704), 0, false}, Case{2, 1, Fixed16(704), Fixed16(96), false},
        Case{10, 255, Fixed16(512), Fixed16(96), true},
        Case{11, 255, Fixed16(512), Fixed16(192), true},
        Case{5, 3, Fixed16(33), Fixed16(44), false}}) {
    const GuestAddr f = At(c.slot, Fixed16(33), Fixed16(44));
    // A nonzero value, so that the clearing shows. It happens for the unlisted slot 5 too.
    O(f).actor.areaFlags = 6;
    const size_t before = Displays();
    // Puts the companion back, so a move made in an earlier case cannot pass for one in this case.
    O(companion).body.position[0] = Fixed16(1);
    Command(c.slot, 3);
    EXPECT_EQ(Run(c.slot, c.role), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f), A(c.slot), int(O(f).actor.areaFlags)}),
              (std::tuple{c.x, c.z, 1, 0}))
        << c.slot;
    EXPECT_EQ(X(companion), c.role == 3 ? c.x : Fixed16(1)) << c.slot;
    EXPECT_EQ(Displays() - before, c.display ? 1u : 0u) << c.slot;
  }
  // Role 3 with slot 6 empty moves only the slot's fighter.
  PlaceInSlot(6, 0);
  At(1, Fixed16(9));
  Command(1, 3);
  EXPECT_EQ(Run(1, 3), 1);
  EXPECT_EQ(X(SlotFighter(g(), 1)), Fixed16(704));
}

TEST_F(Type15CommandTest, TheStepBesideFighter0WaitsForItAndEndsOnItsX) {
  const GuestAddr f1 = At(1, Fixed16(10));
  Command(1, 4, 7);
  EXPECT_EQ(Run(1), 4);  // no fighter 0: the command waits
  EXPECT_TRUE(SlotOrder().empty());
  const GuestAddr f0 = At(0, Fixed16(400), Fixed16(96));
  // Answer 1 means the walk is still under way, so command 4 stays. The target is 112.0 left of
  // fighter 0, 400.0 - 112.0 = 288.0, at the same depth.
  AnswerConst(stage_fighter::kSlotMoveTo, 1);
  EXPECT_EQ(Run(1), 4);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo),
            (std::vector<SlotCall>{
                {stage_fighter::kSlotMoveTo, f1, uint32_t(Fixed16(288)), uint32_t(Fixed16(96))}}));
  AnswerConst(stage_fighter::kSlotMoveTo, 0);
  // Fighter 0 moves before the last call. B becomes 410.0 and not 400.0, so its X is read again
  // when the walk ends.
  O(f0).body.position[0] = Fixed16(410);
  EXPECT_EQ(Run(1), 2);
  EXPECT_EQ(B(1), Fixed16(410));
  // Another slot walks to where it stands.
  slot_calls_.clear();
  const GuestAddr f5 = At(5, Fixed16(55), Fixed16(66));
  Command(5, 4);
  EXPECT_EQ(Run(5), 2);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo),
            (std::vector<SlotCall>{
                {stage_fighter::kSlotMoveTo, f5, uint32_t(Fixed16(55)), uint32_t(Fixed16(66))}}));
  EXPECT_EQ((std::tuple{X(f5), B(5)}), (std::tuple{Fixed16(55), Fixed16(55)}));
}

TEST_F(Type15CommandTest, Action97HoldsWithItsFallAndItsBolts) {
  const GuestAddr f = Struck(0);
  Command(0, 5);
  // Across the two frames the action starts twice but the fall just once.
  for (uint32_t frame : {1u, 2u}) {
    AnswerConst(Fighter::kSlotShownFrame, frame);
    EXPECT_EQ(BoltsOf(0), 4u);  // count 3
    EXPECT_EQ(A(0), 5);
  }
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{97, 97}));  // action 16 each time
  EXPECT_EQ(CallsOf(Fighter::kSlotFallStarted),
            (std::vector<SlotCall>{{Fighter::kSlotFallStarted, f, 2}}));
  // Once the fighter really is in action 97, the command no longer starts it, so the count stays
  // at 2.
  actions_[f] = 97;
  Run(0);
  EXPECT_EQ(ActionsStarted().size(), 2u);
}

TEST_F(Type15CommandTest, Action88CountsItsBoltsFlashesAt89AndEndsInAction16) {
  HearSoundEffects();
  const GuestAddr f = Struck(0);
  Command(0, 6, 50);
  // Not in action 88: restarted with B = 128.
  EXPECT_EQ(BoltsOf(0), 4u);
  // The planted 50 is dropped. B is set to 128 and counted down in the same call, which leaves
  // 127.
  EXPECT_EQ((std::tuple{B(0), ActionsStarted()}), (std::tuple{127, std::vector<uint32_t>{88}}));
  actions_[f] = 88;
  struct Case {
    int32_t b;
    size_t bolts;
  };
  // The bolt counts are 3, 1 and 0, each making one bolt more than its number. 32 and 31 sit on
  // the two sides of the last change.
  for (const Case& c : {Case{100, 4}, Case{32, 2}, Case{31, 1}}) {
    Command(0, 6, c.b);
    EXPECT_EQ(BoltsOf(0), c.bolts) << c.b;
  }
  AnswerConst(Fighter::kSlotShownFrame, 4);  // no bolts from frame 4 on
  Command(0, 6, 90);
  EXPECT_EQ(BoltsOf(0), 0u);
  EXPECT_TRUE(Sounds().empty());
  const std::vector<GuestAddr> before = Objects();
  // The call before took B from 90 to 89 in silence. This one finds 89 and makes the flash and the
  // sound.
  EXPECT_EQ(Run(0), 6);
  const auto flashes = MadeOf(before, EffectC38::kVTable);
  ASSERT_EQ(flashes.size(), 1u);
  const EffectC38& e = g().ref<EffectC38>(flashes[0]);
  EXPECT_EQ((std::tuple{int32_t(e.hold), int32_t(e.fadeIn), int32_t(e.fadeOut)}),
            (std::tuple{10, 4, 60}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{1004});
  // From 1 the count reaches 0 in this call, which starts action 16 and leaves command 1.
  Command(0, 6, 1);
  EXPECT_EQ(Run(0), 1);
  EXPECT_EQ((std::tuple{B(0), A(0), ActionsStarted().back()}), (std::tuple{0, 1, 16u}));
}

TEST_F(Type15CommandTest, ThePrincipalLinesNeedAnIdleWindow) {
  struct Case {
    uint32_t role;
    bool busy;
    std::vector<uint32_t> lines;
  };
  for (const Case& c : {Case{1, false, {6, 1}}, Case{5, false, {6, 5}}, Case{255, false, {6}},
                        Case{0, false, {6}}, Case{3, true, {99}}}) {
    Put(3);  // no player: the lines do not ask
    Command(3, 7);
    if (c.busy) Busy();
    // The command is used up even when the window is busy, so the lines are skipped and not put
    // off.
    EXPECT_EQ(Run(3, c.role), 1);
    EXPECT_EQ(A(3), 1);
    EXPECT_EQ(TakeMessages(), c.lines) << c.role;
  }
}

TEST_F(Type15CommandTest, TheLineUpAfterADelayCountsIdleFramesThenWalks) {
  Window().targetCentre = Fixed16(600);
  const GuestAddr f0 = At(0, Fixed16(50), Fixed16(96));
  Command(0, 8, 2);
  actions_[f0] = 22;
  EXPECT_EQ(Run(0), 8);
  EXPECT_EQ(B(0), 2);  // not idle: no count
  actions_[f0] = stage_fighter::kIdleAction;
  // Two idle frames take B from 2 to 0. The frame that reaches 0 does not walk yet; the walk
  // belongs to the next call.
  EXPECT_EQ(Run(0), 8);
  EXPECT_EQ(Run(0), 8);
  EXPECT_EQ(B(0), 0);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  struct Case {
    uint32_t slot;
    int32_t x, z;
    bool leavesArea;
  };
  // The centre is 600.0, so the offsets are -160 for slot 0, -96 for slots 1 and 2, +96 for slot
  // 7, +64 for slot 4 and +224 for slot 14. Slot 2 avoids fighter 0's depth: it takes 0 while
  // fighter 0 stands at 96.0, and 96.0 otherwise.
  for (const Case& c :
       {Case{0, Fixed16(440), Fixed16(96), false}, Case{1, Fixed16(504), Fixed16(96), false},
        Case{2, Fixed16(504), 0, false}, Case{7, Fixed16(696), Fixed16(96), true},
        Case{4, Fixed16(664), Fixed16(96), true}, Case{14, Fixed16(824), Fixed16(192), true}}) {
    slot_calls_.clear();
    const GuestAddr f = c.slot == 0 ? f0 : At(c.slot, Fixed16(1), Fixed16(1));
    AnswerConst(stage_fighter::kSlotMoveTo, 1);
    Command(c.slot, 8, 0);
    EXPECT_EQ(Run(c.slot), 8);
    EXPECT_EQ(
        CallsOf(stage_fighter::kSlotMoveTo),
        (std::vector<SlotCall>{{stage_fighter::kSlotMoveTo, f, uint32_t(c.x), uint32_t(c.z)}}))
        << c.slot;
    EXPECT_EQ(O(f).actor.areaExempt, c.leavesArea ? 1 : 0) << c.slot;
    // Answer 0 ends the walk. The command becomes 2, the turn, with the window's centre as the X
    // to face.
    AnswerConst(stage_fighter::kSlotMoveTo, 0);
    EXPECT_EQ(Run(c.slot), 2);
    EXPECT_EQ(B(c.slot), Fixed16(600));
  }
  // Fighter 0 at another depth: slot 2 goes to 96.0. Without fighter 0, slots 1, 2 and 7 wait.
  slot_calls_.clear();
  O(f0).body.position[2] = Fixed16(10);
  Command(2, 8, 0);
  Run(2);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).at(0).r5, uint32_t(Fixed16(96)));
  PlaceInSlot(0, 0);
  for (uint32_t slot : {1u, 2u, 7u}) {
    slot_calls_.clear();
    Command(slot, 8, 0);
    EXPECT_EQ(Run(slot), 8);
    EXPECT_TRUE(SlotOrder().empty()) << slot;
  }
}

TEST_F(Type15CommandTest, TheLineUpWalksListedSlotsAndEndsEverySlotOnTheCentre) {
  Window().targetCentre = Fixed16(600);
  struct Case {
    uint32_t slot;
    int32_t x, z;
  };
  // Around the centre of 600.0 these are offsets of -128, -32, +128 and +80. Unlike command 8,
  // this one starts the walk and goes on to command 2 in the same call.
  for (const Case& c :
       {Case{0, Fixed16(472), 0}, Case{2, Fixed16(568), Fixed16(96)},
        Case{10, Fixed16(728), Fixed16(96)}, Case{11, Fixed16(680), Fixed16(192)}}) {
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, 0);
    Command(c.slot, 9);
    EXPECT_EQ(Run(c.slot), 2);
    EXPECT_EQ(
        CallsOf(Fighter::kSlotDepthMove),
        (std::vector<SlotCall>{{Fighter::kSlotDepthMove, f, uint32_t(c.x), uint32_t(c.z), 0}}));
    EXPECT_EQ(B(c.slot), Fixed16(600));
  }
  slot_calls_.clear();
  At(7, 0);
  // Slot 7 is not in the list, so it gets no walk, but its argument 5 is still replaced by the
  // centre.
  Command(7, 9, 5);
  EXPECT_EQ(Run(7), 2);
  EXPECT_EQ((std::tuple{B(7), A(7)}), (std::tuple{Fixed16(600), 2}));
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type15CommandTest, TheRunOffCountsItsWalkLessEightButAtLeastOne) {
  const GuestAddr f = At(9, Fixed16(200));
  O(f).body.acceleration[2] = Fixed16(96);
  Command(9, 10);
  EXPECT_EQ(Run(9), 10);  // 200.0 is right of the view's left edge + 64.0
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
  EXPECT_EQ((std::tuple{int(O(f).body.facing), int32_t(O(f).body.velocity[0])}),
            (std::tuple{1, 0x40000}));
  struct Case {
    uint32_t walk;
    int32_t b;
  };
  // The walk's answer less 8 becomes B: 30 gives 22 and 9 gives 1. 8 would give 0 and 3 would give
  // -5, and both are lifted to 1, since a count starting at 0 or below would not end.
  for (const Case& c : {Case{30, 22}, Case{9, 1}, Case{8, 1}, Case{3, 1}}) {
    slot_calls_.clear();
    // The previous case ended with the fighter finished and exempt, so both are reset before they
    // are checked again.
    O(f).finished = 0;
    O(f).actor.areaExempt = 0;
    // 100.0 + 64.0 = 164.0 is exactly the limit, and standing on it already counts as reached.
    O(f).body.position[0] = Fixed16(164);
    AnswerConst(Fighter::kSlotDepthMove, c.walk);
    actions_[f] = 23;  // already running: the depth word (+44) is kept
    O(f).body.acceleration[2] = Fixed16(96);
    Command(9, 10);
    EXPECT_EQ(Run(9), 11);
    EXPECT_EQ((std::tuple{A(9), B(9), int(O(f).actor.areaExempt)}), (std::tuple{11, c.b, 1}));
    const auto walks = CallsOf(Fighter::kSlotDepthMove);
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ((std::tuple{walks[0].fighter, walks[0].r4, walks[0].r5, walks[0].r6}),
              (std::tuple{f, uint32_t(Fixed16(-156)), uint32_t(Fixed16(96)), 0u}));
    // The call that set B did not count it down. With B at 22, 21 calls still answer 11 and the
    // 22nd answers 12 and marks the fighter finished.
    for (int32_t k = 1; k < c.b; ++k) EXPECT_EQ(Run(9), 11);
    EXPECT_EQ(Run(9), 12);
    EXPECT_EQ((std::tuple{A(9), int(O(f).finished)}), (std::tuple{12, 1})) << c.walk;
  }
  // Command 11 entered at 0 or below never ends.
  Command(9, 11, 0);
  // The count goes down before it is compared with 0, so it runs from -1 to -5 and never meets it.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Run(9), 11);
  EXPECT_EQ(B(9), -5);
}

}  // namespace
}  // namespace qf::test
