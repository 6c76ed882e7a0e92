// The intermediate stage class's slot command interpreter: the frame, the start places and move
// targets per stage type, the countdowns, the leaving commands, the effects and attack burst,
// the briefing messages, and what a command does without another slot's fighter, without a
// place for its slot, or without a kind record.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "core/records/game_state.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/effects/effect_steps.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Positions are 16.16 fixed point, so 1.0 is 0x10000. The expected places below are literals
// worked out from these three values: 840 is the centre less 160, 1384 is the right edge less 16.
// Changing one of the three breaks those literals across the tests.
constexpr int32_t kCentre = Fixed16(1000);
constexpr int32_t kLeftEdge = Fixed16(600);
constexpr int32_t kRightEdge = Fixed16(1400);

// Drives the interpreter one call at a time against fighters whose virtual slots are answered by
// the fixture. Starting an action is recorded but does not change what the fighter reports as its
// current action, so a test that needs an action to be running must write it into actions_ itself.
class IntermediateCommandsTest : public StageTypeTest {
 protected:
  IntermediateCommandsTest()
      : StageTypeTest(
            {Fighter::kSlotMotionGate, Fighter::kSlotActionDone, Fighter::kSlotStepHook}) {
    MakeStage(IntermediateStage::kVTable,
              {{Stage::kSlotDeletingDestructor, IntermediateStage::DeletingDestructorAddress},
               {Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress}},
              {}, sizeof(IntermediateStage));
    ObjectRegistry::Init(g(), 2);
    // Clears bit 7 of the slot bytes, which commands 35 and 66 look at. Tests that need the bit
    // set it themselves.
    for (auto& e : State().slotEntries) e = 0;
    State().stageType = 18;
    // Drains what is queued so far, so that a test's first TakeMessages returns its own messages
    // and nothing from the setup.
    TakeMessages();
    Window().targetCentre = kCentre;
    View().edgeLeft = kLeftEdge;
    View().edgeRight = kRightEdge;
    // A fighter that is not in the map reports the idle action. Commands that wait for idle
    // therefore go ahead unless a test gives the fighter another action first.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    // 1 means still walking and keeps the move commands pending; 0 means arrived. The default is
    // arrived, so tests that inspect a pending move set moving_ beforehand.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    AnswerWith(Fighter::kSlotMotionGate, [this](GuestAddr) { return phase_; });
    // The answer serves as a travel time: commands 17 and 66 store it less 8 in B, so 10 gives 2
    // and 40 gives 32.
    AnswerWith(Fighter::kSlotDepthMove, [this](GuestAddr) { return uint32_t(travel_); });
  }
  // Writes both words, so leaving out b resets the parameter to 0 instead of keeping what a
  // previous call left there.
  void Set(uint32_t slot, int32_t a, int32_t b = 0) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
  }
  // Steps the command already stored in the slot, which is how the tests continue a countdown. The
  // role matters to commands 3, 6 and 35; 255 gets none of their role-specific extras.
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return IntermediateStage::InterpretSlotCommands(g(), stage_, int32_t(slot), role);
  }
  // Stores a fresh command and parameter, then makes one call. Beware the overloads: two arguments
  // mean slot and role, so a command code has to be passed together with its parameter.
  int32_t Run(uint32_t slot, int32_t a, int32_t b, uint32_t role = 255) {
    Set(slot, a, b);
    return Run(slot, role);
  }
  // A fighter in `slot` at x, z.
  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0) {
    // Puts a fighter in the slot and sets x and z. The height is left alone, so tests that depend
    // on y write position[1] afterwards.
    const GuestAddr f = Put(slot, 0);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  int32_t X(GuestAddr f) { return O(f).body.position[0]; }
  int32_t Y(GuestAddr f) { return O(f).body.position[1]; }
  int32_t Z(GuestAddr f) { return O(f).body.position[2]; }
  std::vector<SlotCall> Calls(uint32_t slot) { return CallsOf(slot); }

  // Keyed by fighter address, not by slot. Loops that replace their fighter clear the map where a
  // leftover action could otherwise make the next case look as if it were already running.
  std::map<GuestAddr, int32_t> actions_;
  bool moving_ = false;
  uint32_t phase_ = 0;
  int32_t travel_ = 0;
};

// --- Frame ----------------------------------------------------------------------------------

TEST_F(IntermediateCommandsTest, CodesWithoutAHandlerAreAnsweredAsTheyStand) {
  At(3, 0);
  // Takes in codes at both ends of the range and a negative one. The answer, the stored code and
  // the parameter must come back unchanged, and no recorded fighter slot may be called.
  for (int32_t a : {0, 1, 58, 70, 71, -5}) {
    SCOPED_TRACE(a);
    EXPECT_EQ(Run(3, a, 9), a);
    EXPECT_EQ(A(3), a);
    EXPECT_EQ(B(3), 9);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(IntermediateCommandsTest, AnEmptySlotAnswersMinusOneAndKeepsItsCommand) {
  // The answer and the stored command differ here: the caller sees -1 while 7 and 3 stay in the
  // block, so the command can still run once a fighter occupies the slot.
  EXPECT_EQ(Run(4, 7, 3), -1);
  EXPECT_EQ(A(4), 7);
  EXPECT_EQ(B(4), 3);
}

TEST_F(IntermediateCommandsTest, AFinishingCommandAnswersItsNewCode) {
  At(3, 0);
  // A finishing command stores its successor and returns that same value in the same call: 7 gives
  // 1, 43 gives 44. 67 ends in 70, which has no handler, so the following call repeats it.
  EXPECT_EQ(Run(3, 7, 0), 1);
  EXPECT_EQ(Run(3, 43, 0), 44);
  EXPECT_EQ(A(3), 44);
  EXPECT_EQ(Run(3, 67, 0), 70);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{114});
  EXPECT_EQ(Run(3), 70);  // and stays there
}

// --- Placement ------------------------------------------------------------------------------

TEST_F(IntermediateCommandsTest, Command3PlacesBySlotAndType) {
  struct Case {
    uint8_t type;
    uint32_t slot;
    int32_t x, z;  // the x and z expected (z 7.0 untouched)
    int facing;    // -1: untouched
    std::vector<uint32_t> started;
  };
  // Type 21 mirrors some places to the other side: slot 12 on type 26 stands 80.0 inside the right
  // edge (1320), slot 11 on type 21 stands 80.0 inside the left one (680). The rows with x 5.0
  // have no place, yet the command still finishes with 1.
  const std::vector<Case> cases = {
      {18, 0, Fixed16(840), 0, -1, {}},
      {18, 2, Fixed16(904), Fixed16(96), -1, {}},
      {18, 5, Fixed16(5), Fixed16(7), -1, {}},  // no place: nothing written
      {24, 8, Fixed16(1000), 0, -1, {}},
      {29, 10, Fixed16(1352), Fixed16(192), -1, {}},
      {26, 12, Fixed16(1320), 0, -1, {}},
      {21, 1, Fixed16(1384), 0, -1, {}},
      {21, 3, Fixed16(1384), Fixed16(96), -1, {}},
      {21, 7, Fixed16(904), 0, 0, {1}},
      {21, 8, Fixed16(1000), 0, 1, {}},
      {21, 11, Fixed16(680), Fixed16(96), -1, {}},
      {24, 2, Fixed16(616), Fixed16(7), -1, {}},
      {29, 7, Fixed16(1032), 0, 1, {1}},
      {29, 8, Fixed16(1064), Fixed16(96), 1, {}},
      {29, 14, Fixed16(1256), 0, 1, {}},
      {18, 14, Fixed16(5), Fixed16(7), -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " slot " << c.slot);
    // Forgets the calls of the previous case, since ActionsStarted would otherwise list its
    // actions too.
    slot_calls_.clear();
    State().stageType = c.type;
    // 5.0 and 7.0 are not among the places, so an axis that still holds them was not written. Slot
    // 2 on type 24 shows this: its x becomes 616.0 while z stays 7.0.
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(7));
    // 2 is neither of the facings the command writes, so an untouched facing can be told from one
    // set to 0 or 1.
    O(f).body.facing = 2;
    O(f).actor.areaFlags = 3;
    EXPECT_EQ(Run(c.slot, 3, 0), 1);
    EXPECT_EQ(A(c.slot), 1);
    EXPECT_EQ(X(f), c.x);
    EXPECT_EQ(Z(f), c.z);
    EXPECT_EQ(O(f).body.facing, c.facing < 0 ? 2 : c.facing);
    EXPECT_EQ(ActionsStarted(), c.started);
    // Slot 2 on type 24 is the one row that also clears areaFlags; the other rows must leave the 3
    // in place.
    EXPECT_EQ(O(f).actor.areaFlags, c.type == 24 && c.slot == 2 ? 0 : 3);
    PlaceInSlot(c.slot, 0);
  }
}

TEST_F(IntermediateCommandsTest, TheThirdPrincipalCopiesItsPlaceAndPageToSlot6) {
  const GuestAddr f = At(1, 0), six = At(6, Fixed16(3), Fixed16(4));
  // The copy to slot 6 depends on the role passed in, not on the slot alone. Slot 1 with role 2
  // places its own fighter and leaves slot 6 at 3.0; with role 3 both end up on the same spot.
  EXPECT_EQ(Run(1, 3, 0, 2), 1);  // another index: slot 6 untouched
  EXPECT_EQ(X(six), Fixed16(3));
  EXPECT_EQ(Run(1, 3, 0, 3), 1);
  EXPECT_EQ(X(six), X(f));
  EXPECT_EQ(Z(six), Z(f));
  // Command 6 sets the page of both fighters, but from each one's own spawnValue. The two
  // different numbers prove it: slot 6 gets 22, not the 11 of the fighter in slot 1.
  O(f).body.spawnValue = 11;
  O(six).body.spawnValue = 22;
  EXPECT_EQ(Run(1, 6, 0, 3), 1);
  EXPECT_EQ(O(f).body.spritePage, 11);
  EXPECT_EQ(O(six).body.spritePage, 22);
  // Slot 6 empty: only the copy is skipped.
  PlaceInSlot(6, 0);
  EXPECT_EQ(Run(1, 3, 0, 3), 1);
  EXPECT_EQ(X(f), Fixed16(904));
}

TEST_F(IntermediateCommandsTest, Commands18And21PlaceByTheirRows) {
  struct Case {
    uint32_t code, slot;
    int32_t x, z;
    std::vector<uint32_t> started;
  };
  // Command 18 places its fighters beyond the right edge at 1400.0, by 128, 96 and 224. Command 21
  // lines its three up 32.0 apart, at 1152, 1184 and 1216. Slot 13 has a row for 18 but none for
  // 21, where it finishes without being moved.
  const std::vector<Case> cases = {
      {18, 7, Fixed16(1528), 0, {}},        {18, 12, Fixed16(1496), 0, {}},
      {18, 13, Fixed16(1624), 0, {69}},     {21, 9, Fixed16(1152), Fixed16(96), {1}},
      {21, 12, Fixed16(1184), 0, {}},       {21, 14, Fixed16(1216), 0, {}},
      {21, 13, Fixed16(5), Fixed16(7), {}},  // nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " slot " << c.slot);
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(7));
    // Differs from the 20 that command 21 writes for slot 9, so the check on spawnValue cannot
    // pass by leftover.
    O(f).body.spawnValue = 4;
    EXPECT_EQ(Run(c.slot, int32_t(c.code), 0), 1);
    EXPECT_EQ(X(f), c.x);
    EXPECT_EQ(Z(f), c.z);
    EXPECT_EQ(ActionsStarted(), c.started);
    if (c.code == 18 && c.slot == 12) {
      EXPECT_EQ(O(f).actor.reactionCode, 14);
      EXPECT_EQ(O(f).actor.hitStrength, 24);
      // The cast compares the sixteen bits as a pattern, so the check holds whether the field is
      // signed or not.
      EXPECT_EQ(uint16_t(O(f).actor.gaugeA), 0xFFFF);
    }
    if (c.code == 21 && c.slot == 9) {
      EXPECT_EQ(O(f).body.spawnValue, 20);
      EXPECT_EQ(O(f).body.spritePage, 20);
    }
    PlaceInSlot(c.slot, 0);
  }
}

// --- Movement -------------------------------------------------------------------------------

TEST_F(IntermediateCommandsTest, Command4WalksToItsTargetThenCommand2TurnsToTheCentre) {
  struct Case {
    uint8_t type;
    uint32_t slot;
    int32_t x, z;
  };
  for (const Case& c :
       {Case{18, 0, Fixed16(840), 0}, Case{24, 7, Fixed16(1096), 0}, Case{21, 1, Fixed16(1096), 0},
        Case{21, 10, Fixed16(952), Fixed16(192)}, Case{26, 7, Fixed16(1064), 0},
        Case{29, 12, Fixed16(1112), 0}, Case{26, 3, Fixed16(968), Fixed16(96)}}) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " slot " << c.slot);
    slot_calls_.clear();
    State().stageType = c.type;
    At(c.slot, 0);
    // Keeps the walk unfinished. The command then has to stay at 4 and its target can be read from
    // the arguments of the move call, x in r4 and z in r5.
    moving_ = true;
    EXPECT_EQ(Run(c.slot, 4, 0), 4);
    ASSERT_EQ(Calls(stage_fighter::kSlotMoveTo).size(), 1u);
    EXPECT_EQ(int32_t(Calls(stage_fighter::kSlotMoveTo)[0].r4), c.x);
    EXPECT_EQ(int32_t(Calls(stage_fighter::kSlotMoveTo)[0].r5), c.z);
    PlaceInSlot(c.slot, 0);
  }
  // Arrival: A = 2, B = c; command 2 waits for action 16, then slot 115 with B.
  State().stageType = 21;
  const GuestAddr f = At(1, 0);
  moving_ = false;
  // The arrival call only hands over: it stores code 2 and the centre as its parameter. The turn
  // itself belongs to the following calls, because command 2 first has to find the fighter idle.
  EXPECT_EQ(Run(1, 4, 0), 2);
  EXPECT_EQ(A(1), 2);
  EXPECT_EQ(B(1), kCentre);
  // Any code other than idle would do here; while it is reported, command 2 must neither turn nor
  // finish.
  actions_[f] = 3;
  EXPECT_EQ(Run(1), 2);
  EXPECT_TRUE(Calls(stage_fighter::kSlotWalkToX).empty());
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(1), 1);
  ASSERT_EQ(Calls(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(int32_t(Calls(stage_fighter::kSlotWalkToX)[0].r4), kCentre);
}

// Command 4's whole target table: every slot with a target on every stage type (types 18 and 24
// share a column). The slots without one are NoPlaceForTheSlotLeavesTheFighterAndFinishes's.
TEST_F(IntermediateCommandsTest, Command4TargetsEverySlotOnEveryType) {
  constexpr int32_t c = kCentre;
  // dx is measured from the stage centre, while z is an absolute depth.
  struct Target {
    int32_t dx, z;
  };
  // By slot: the columns of types 18/24, 21, 26 and 29.
  const std::map<uint32_t, std::array<Target, 4>> rows = {
      {0, {{{-Fixed16(160), 0}, {Fixed16(160), 0}, {-Fixed16(160), 0}, {-Fixed16(160), 0}}}},
      {1, {{{-Fixed16(96), 0}, {Fixed16(96), 0}, {-Fixed16(96), 0}, {-Fixed16(96), 0}}}},
      {2,
       {{{-Fixed16(96), Fixed16(96)},
         {Fixed16(96), Fixed16(96)},
         {-Fixed16(96), Fixed16(96)},
         {-Fixed16(96), Fixed16(96)}}}},
      {3,
       {{{-Fixed16(32), Fixed16(96)},
         {Fixed16(32), Fixed16(96)},
         {-Fixed16(32), Fixed16(96)},
         {-Fixed16(32), Fixed16(96)}}}},
      {7, {{{Fixed16(96), 0}, {-Fixed16(96), 0}, {Fixed16(64), 0}, {Fixed16(96), 0}}}},
      {10,
       {{{Fixed16(48), Fixed16(192)},
         {-Fixed16(48), Fixed16(192)},
         {Fixed16(48), Fixed16(192)},
         {Fixed16(48), Fixed16(192)}}}},
      {11,
       {{{Fixed16(16), Fixed16(96)},
         {-Fixed16(16), Fixed16(96)},
         {Fixed16(16), Fixed16(96)},
         {Fixed16(16), Fixed16(96)}}}},
      {12, {{{Fixed16(112), 0}, {-Fixed16(112), 0}, {Fixed16(112), 0}, {Fixed16(112), 0}}}},
  };
  // Pairs a stage type with its column. Column 1, type 21, is column 0 with dx negated: slot 0
  // goes to 1160.0 instead of 840.0. Types 26 and 29 match column 0 except for slot 7 on type 26,
  // which stops at 1064.0 rather than 1096.0.
  const std::pair<uint8_t, size_t> types[] = {{18, 0}, {24, 0}, {21, 1}, {26, 2}, {29, 3}};
  for (auto [type, column] : types) {
    for (const auto& [slot, targets] : rows) {
      SCOPED_TRACE(testing::Message() << "type " << int(type) << " slot " << slot);
      slot_calls_.clear();
      State().stageType = type;
      At(slot, Fixed16(5), Fixed16(7));
      moving_ = true;
      EXPECT_EQ(Run(slot, 4, 0), 4);
      const auto to = Calls(stage_fighter::kSlotMoveTo);
      ASSERT_EQ(to.size(), 1u);
      EXPECT_EQ(int32_t(to[0].r4), c + targets[column].dx);
      EXPECT_EQ(int32_t(to[0].r5), targets[column].z);
      // Empties the slot so that the next row runs with its own fighter as the only one on the
      // stage.
      PlaceInSlot(slot, 0);
    }
  }
}

TEST_F(IntermediateCommandsTest, Command4Slot14FollowsTheSlot7FighterOnTypes26And29) {
  State().stageType = 29;
  At(14, 0);
  moving_ = true;
  EXPECT_EQ(Run(14, 4, 0), 4);  // slot 7 empty: pending
  EXPECT_TRUE(Calls(stage_fighter::kSlotMoveTo).empty());
  // The target is taken from the other fighter at the time of the call: 64.0 to the right of its
  // x, 500 + 64 = 564, and at its z. The pending command needs no restart once slot 7 is filled.
  At(7, Fixed16(500), Fixed16(96));
  EXPECT_EQ(Run(14), 4);
  ASSERT_EQ(Calls(stage_fighter::kSlotMoveTo).size(), 1u);
  EXPECT_EQ(int32_t(Calls(stage_fighter::kSlotMoveTo)[0].r4), Fixed16(564));
  EXPECT_EQ(int32_t(Calls(stage_fighter::kSlotMoveTo)[0].r5), Fixed16(96));
}

TEST_F(IntermediateCommandsTest, Command22WaitsForIdleThenMovesInTheSameCall) {
  const GuestAddr f = At(11, 0);
  actions_[f] = 5;
  moving_ = true;
  EXPECT_EQ(Run(11, 22, 0), 22);
  EXPECT_EQ(B(11), 0);
  EXPECT_TRUE(Calls(stage_fighter::kSlotMoveTo).empty());
  actions_[f] = stage_fighter::kIdleAction;
  // B records that the wait is over. It turns 1 in the same call that issues the first move, to
  // 1112.0, which is 112.0 right of the centre. Command 4 would send this same slot to 1016.0.
  EXPECT_EQ(Run(11), 22);
  EXPECT_EQ(B(11), 1);
  ASSERT_EQ(Calls(stage_fighter::kSlotMoveTo).size(), 1u);
  EXPECT_EQ(int32_t(Calls(stage_fighter::kSlotMoveTo)[0].r4), Fixed16(1112));
  EXPECT_EQ(int32_t(Calls(stage_fighter::kSlotMoveTo)[0].r5), Fixed16(96));
  // On arrival the marker in B is overwritten with the centre, which command 2 needs as the x to
  // turn toward.
  moving_ = false;
  EXPECT_EQ(Run(11), 2);
  EXPECT_EQ(B(11), kCentre);
}

TEST_F(IntermediateCommandsTest, Command65WalksBesideTheSlot0FighterMirroredOnType21) {
  At(0, Fixed16(500));
  moving_ = true;
  // The offsets are 48.0 for slots 1 and 2 and 112.0 for slot 3, added to the x of the slot 0
  // fighter, or subtracted on type 21: 500 + 112 = 612 against 500 - 112 = 388.
  for (auto [type, slot, x, z] :
       {std::tuple{18, 2u, Fixed16(548), Fixed16(96)},
        std::tuple{29, 3u, Fixed16(612), Fixed16(96)}, std::tuple{21, 1u, Fixed16(452), 0},
        std::tuple{21, 3u, Fixed16(388), Fixed16(96)}}) {
    SCOPED_TRACE(testing::Message() << "type " << type << " slot " << slot);
    slot_calls_.clear();
    State().stageType = uint8_t(type);
    At(slot, 0);
    EXPECT_EQ(Run(slot, 65, 0), 65);
    ASSERT_EQ(Calls(stage_fighter::kSlotMoveTo).size(), 1u);
    EXPECT_EQ(int32_t(Calls(stage_fighter::kSlotMoveTo)[0].r4), x);
    EXPECT_EQ(int32_t(Calls(stage_fighter::kSlotMoveTo)[0].r5), z);
    PlaceInSlot(slot, 0);
  }
}

// --- Countdowns -----------------------------------------------------------------------------

TEST_F(IntermediateCommandsTest, Command28CountsDownFirstThenWalksToTheBackLine) {
  HearSoundEffects();
  const GuestAddr f = At(10, Fixed16(900), 0);
  // Three calls use up the count, 3 to 2 to 1 to 0, without touching the fighter. The call that
  // lands on 0 does not act yet; the fourth one does.
  EXPECT_EQ(Run(10, 28, 3), 28);
  EXPECT_EQ(B(10), 2);
  EXPECT_EQ(Run(10), 28);
  EXPECT_EQ(Run(10), 28);
  EXPECT_EQ(B(10), 0);
  EXPECT_TRUE(SlotOrder().empty());
  // Off the back line and idle: sent to it.
  EXPECT_EQ(Run(10), 28);
  ASSERT_EQ(Calls(Fighter::kSlotDepthMove).size(), 1u);
  // The walk goes 128.0 to the left while moving back: 900 - 128 = 772, at depth 192.0.
  EXPECT_EQ(int32_t(Calls(Fighter::kSlotDepthMove)[0].r4), Fixed16(772));
  EXPECT_EQ(int32_t(Calls(Fighter::kSlotDepthMove)[0].r5), Fixed16(192));
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{740, 990}));
  // On it: the run left, then gone once past the left edge - 128.0.
  O(f).body.position[2] = Fixed16(192);
  EXPECT_EQ(Run(10), 28);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), Fixed16(4));
  EXPECT_EQ(O(f).body.facing, 1);
  // Reports the run as under way; without it the fighter would still read as idle.
  actions_[f] = 23;
  // 472 is the left edge 600 less 128 exactly, so this also pins the limit as inclusive.
  O(f).body.position[0] = Fixed16(472);
  EXPECT_EQ(Run(10), 70);
  EXPECT_EQ(O(f).finished, 1);
}

TEST_F(IntermediateCommandsTest, Command36CountsTo127ThenRuns) {
  for (uint8_t type : {18, 21}) {
    SCOPED_TRACE(int(type));
    slot_calls_.clear();
    State().stageType = type;
    const GuestAddr f = At(8, 0);
    // Entering with B at 0 does the one-time work: action 88, actor command 2, and B becomes 1.
    // The fighter goes on reading as idle during the count, yet 88 is not started again, so the
    // start hangs on B and not on the current action.
    EXPECT_EQ(Run(8, 36, 0), 36);
    EXPECT_EQ(B(8), 1);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{88});
    EXPECT_EQ(O(f).actor.command, 2);
    // 126 calls take B from 1 to 127. The next one makes it 128, starts action 23 and finishes.
    for (int k = 0; k < 126; ++k) EXPECT_EQ(Run(8), 36);
    EXPECT_EQ(B(8), 127);
    // 5 is a value the command does not write, so the check after the last call shows that the
    // facing really was set: 1 on type 21, 0 on type 18.
    O(f).body.facing = 5;
    EXPECT_EQ(Run(8), 1);
    EXPECT_EQ(B(8), 128);
    EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{88, 23}));
    EXPECT_EQ(int32_t(O(f).body.velocity[0]), Fixed16(4));
    EXPECT_EQ(O(f).body.facing, type == 21 ? 1 : 0);
    PlaceInSlot(8, 0);
  }
}

TEST_F(IntermediateCommandsTest, Command38CountsTo192AndHandsOverTo9InAction97Only) {
  HearSoundEffects();
  const GuestAddr f = At(9, 0);
  EXPECT_EQ(Run(9, 38, 0), 38);
  EXPECT_EQ(O(f).actor.reactionCode, 14);
  EXPECT_EQ(O(f).actor.hitStrength, 30);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{386});
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{97});  // it stood idle
  actions_[f] = 3;
  // The first call left B at 1, so 190 more bring it to 191. The fighter is kept in another action
  // to separate the end of the count from the hand-over.
  for (int k = 1; k < 191; ++k) EXPECT_EQ(Run(9), 38);
  EXPECT_EQ(B(9), 191);
  EXPECT_EQ(Run(9), 38);  // at the end but not in action 97
  EXPECT_EQ(B(9), 192);
  // The count stops at 192 and does not run past it while the hand-over waits for action 97.
  EXPECT_EQ(Run(9), 38);
  EXPECT_EQ(B(9), 192);
  actions_[f] = 97;
  EXPECT_EQ(Run(9), 9);
  EXPECT_EQ(B(9), 192);
  // Command 9 repeats until replaced; it starts action 97 only when it is not running.
  EXPECT_EQ(Run(9), 9);
  EXPECT_EQ(Run(9), 9);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{97});
}

TEST_F(IntermediateCommandsTest, Command42EnteredAtZeroCountsOnBelowZero) {
  At(9, 0);
  // The count is lowered first and then compared with exactly zero. Starting from 0 it goes to -1
  // and -2 and does not finish; starting from 2, the second call lands on zero, starts action 0
  // and ends with 1.
  EXPECT_EQ(Run(9, 42, 0), 42);
  EXPECT_EQ(B(9), -1);
  EXPECT_EQ(Run(9), 42);
  EXPECT_EQ(B(9), -2);
  EXPECT_EQ(Run(9, 42, 2), 42);
  EXPECT_EQ(Run(9), 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{0});
}

TEST_F(IntermediateCommandsTest, Commands51And54GrowTheScaleAndEndOnCall64) {
  for (auto [code, action] : {std::pair{51, 5u}, std::pair{54, 11u}}) {
    SCOPED_TRACE(code);
    slot_calls_.clear();
    const GuestAddr f = At(9, 0);
    // A leftover scale that must not carry over into the result. The command ends on 256 after 64
    // calls, which is 4 for each call.
    O(f).body.scaleFactorX = 999;
    Set(9, code);
    int calls = 0;
    // The cap ends the loop if the command does not finish, so a regression shows up as a wrong
    // call count instead of a hang.
    while (calls < 100) {
      ++calls;
      if (Run(9) == 1) break;
      // From the second call on the action reads as running, which is why a single start is
      // expected.
      actions_[f] = int32_t(action);
    }
    EXPECT_EQ(calls, 64);
    EXPECT_EQ(int32_t(O(f).body.scaleFactorX), 256);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{action});
    actions_.clear();
    PlaceInSlot(9, 0);
  }
}

TEST_F(IntermediateCommandsTest, Command59SpawnsEveryFourthCallAndEndsAt256) {
  const GuestAddr f = At(9, Fixed16(500), Fixed16(96));
  O(f).body.position[1] = Fixed16(-20);
  EXPECT_EQ(Run(9, 59, 0), 59);  // B = 0: waits
  EXPECT_TRUE(SlotOrder().empty());
  // Command 59 does nothing until B is nonzero, so a parameter of 1 is what sets it going.
  Set(9, 59, 1);
  // Entered outside the idle action, so the first call has to start action 16. Later calls see it
  // running and leave it alone.
  actions_[f] = 3;
  std::vector<int> spawned_on;
  int calls = 0;
  int32_t result = 59;
  while (result == 59 && calls < 100) {
    const std::vector<GuestAddr> before = Objects();
    result = Run(9);
    ++calls;
    actions_[f] = stage_fighter::kIdleAction;  // the first call started it
    if (!MadeSince(before).empty()) spawned_on.push_back(calls);
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(calls, 64);
  // 64 calls with a spawn on every fourth make 16, the first on call 4 and the last on call 64,
  // the same call that finishes the command.
  ASSERT_EQ(spawned_on.size(), 16u);
  EXPECT_EQ(spawned_on.front(), 4);
  EXPECT_EQ(spawned_on.back(), 64);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  // The command also moves the fighter from 500.0 to the centre and from height -20.0 to -64.0.
  EXPECT_EQ(X(f), kCentre);
  EXPECT_EQ(Y(f), Fixed16(-64));
}

// --- Leaving --------------------------------------------------------------------------------

TEST_F(IntermediateCommandsTest, Command17LeavesThrough69To70) {
  HearSoundEffects();
  const GuestAddr f = At(7, Fixed16(900), Fixed16(96));
  // A travel time of 10 leaves 10 - 8 = 2 in B. Command 69 counts that down in two calls, and the
  // second marks the fighter finished and turns into 70.
  travel_ = 10;
  EXPECT_EQ(Run(7, 17, 0), 69);
  ASSERT_EQ(Calls(Fighter::kSlotDepthMove).size(), 1u);
  // The destination is 256.0 beyond the right edge, 1400 + 256 = 1656, at the fighter's own depth.
  EXPECT_EQ(int32_t(Calls(Fighter::kSlotDepthMove)[0].r4), Fixed16(1656));
  EXPECT_EQ(int32_t(Calls(Fighter::kSlotDepthMove)[0].r5), Fixed16(96));
  EXPECT_EQ(Calls(Fighter::kSlotDepthMove)[0].r6, 0u);
  EXPECT_EQ(B(7), 2);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{543, 445}));
  EXPECT_EQ(Run(7), 69);
  EXPECT_EQ(O(f).finished, 0);
  EXPECT_EQ(Run(7), 70);
  EXPECT_EQ(O(f).finished, 1);
  EXPECT_EQ(Run(7), 70);
}

TEST_F(IntermediateCommandsTest, TheRunOffsStartOnceAndLeaveAtTheirLimit) {
  struct Case {
    int32_t code;
    uint32_t action;
    int32_t vx, limit, next;
  };
  for (const Case& c :
       {Case{19, 23, Fixed16(3), Fixed16(1464), 1}, Case{23, 68, Fixed16(1), Fixed16(1256), 70},
        Case{31, 23, Fixed16(2), Fixed16(1496), 70}}) {
    SCOPED_TRACE(c.code);
    slot_calls_.clear();
    // One raw unit, 1/65536, short of the limit. The fighter must start its run here but not leave
    // yet.
    const GuestAddr f = At(11, c.limit - 1);
    EXPECT_EQ(Run(11, c.code, 0), c.code);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{c.action});
    EXPECT_EQ(int32_t(O(f).body.velocity[0]), c.vx);
    actions_[f] = int32_t(c.action);
    O(f).body.velocity[0] = 0;
    EXPECT_EQ(Run(11), c.code);  // running: no second start
    EXPECT_EQ(ActionsStarted().size(), 1u);
    EXPECT_EQ(O(f).finished, 0);
    // Exactly on the limit counts as past it. Commands 23 and 31 then end in 70 and 19 in 1, but
    // the fighter is marked finished in all three cases.
    O(f).body.position[0] = c.limit;
    EXPECT_EQ(Run(11), c.next);
    EXPECT_EQ(O(f).finished, 1);
    actions_.clear();
    PlaceInSlot(11, 0);
  }
}

TEST_F(IntermediateCommandsTest, Command66TurnsBackOnlyForAnUnplayedSlot) {
  const GuestAddr f = At(10, Fixed16(900), Fixed16(96));
  EXPECT_EQ(Run(10, 66, 5), 1);  // bit 7 clear: consumed
  EXPECT_EQ(B(10), 5);
  EXPECT_TRUE(SlotOrder().empty());
  // Bit 7 of the slot's byte is what lets command 66 act. With it clear, the call above finished
  // with 1 and left B at 5.
  State().slotEntries[10] = int8_t(0x80);
  travel_ = 40;
  struct Case {
    uint8_t type;
    int32_t to;
    int32_t b;
  };
  // The exits lie 256.0 outside the edges: 600 - 256 = 344 on type 18, 1400 + 256 = 1656 on type
  // 21. B becomes the travel time less 8, 40 - 8 = 32. Type 5 has no exit, so no move is requested
  // and the subtraction runs on the old B, 5 - 8 = -3.
  for (const Case& c :
       {Case{18, Fixed16(344), 32}, Case{21, Fixed16(1656), 32}, Case{5, 0, 5 - 8}}) {
    SCOPED_TRACE(int(c.type));
    slot_calls_.clear();
    State().stageType = c.type;
    // The same fighter serves all three cases, and each run flips its facing and negates its
    // velocity, so both are set again here.
    O(f).body.facing = 1;
    O(f).body.velocity[0] = Fixed16(2);
    EXPECT_EQ(Run(10, 66, 5), 69);
    const std::vector<SlotCall> travel = Calls(Fighter::kSlotDepthMove);
    ASSERT_EQ(travel.size(), c.type == 5 ? 0u : 1u);
    if (!travel.empty()) {
      EXPECT_EQ(int32_t(travel[0].r4), c.to);
    }
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{29});
    EXPECT_EQ(O(f).body.facing, 0);
    EXPECT_EQ(int32_t(O(f).body.velocity[0]), Fixed16(-2));
    EXPECT_EQ(B(10), c.b);
  }
}

TEST_F(IntermediateCommandsTest, Command63MarksTheHitAndLeavesPastTheEdge) {
  HearSoundEffects();
  const GuestAddr f = At(12, Fixed16(1000));
  EXPECT_EQ(Run(12, 63, 1), 63);  // B = 1 with byte +236 clear: silent
  EXPECT_EQ(B(12), 1);
  EXPECT_TRUE(PlayedIds().empty());
  EXPECT_EQ(g().u32(Fighter::InputWordAddress(g(), f)), 0x1000u);
  // A nonzero hitStrength is what sets off the sound. The same call raises it to 4, moves B from 1
  // to 2 and stops the acceleration, so a later call does not repeat the sound.
  O(f).actor.hitStrength = 3;
  O(f).body.acceleration[0] = Fixed16(1);
  EXPECT_EQ(Run(12), 63);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{552});
  EXPECT_EQ(B(12), 2);
  EXPECT_EQ(O(f).actor.hitStrength, 4);
  EXPECT_EQ(int32_t(O(f).body.acceleration[0]), 0);
  // The way out is 48.0 past the right edge, 1400 + 48 = 1448, and being exactly there is enough.
  O(f).body.position[0] = Fixed16(1448);
  EXPECT_EQ(Run(12), 70);
  EXPECT_EQ(O(f).finished, 1);
  EXPECT_EQ(O(f).body.facing, 1);
}

// --- Effects --------------------------------------------------------------------------------

TEST_F(IntermediateCommandsTest, Command13WithoutItsReferenceGivesUp) {
  At(11, 0);
  // No other slot is filled, so the fighter it refers to is absent. Unlike the commands that stay
  // pending in that case, this one moves on to 69 with a count of 4.
  EXPECT_EQ(Run(11, 13, 0), 69);
  EXPECT_EQ(B(11), 4);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(IntermediateCommandsTest, Command13AppearsBesideItsReferenceOnPhase2) {
  HearSoundEffects();
  At(0, Fixed16(500), Fixed16(96));
  const GuestAddr f = At(12, Fixed16(5), Fixed16(7));
  O(f).body.position[1] = Fixed16(-10);
  O(f).body.scale = Fixed16(2);
  O(f).body.drawLayer = 6;
  const GuestAddr kind = NewKindRecord(f);
  Kind(kind).width = Fixed16(32);
  Kind(kind).height = Fixed16(64);
  // Phases 0 and 1 hold the command at 13. Action 31 is started on the first of them and reported
  // as running from then on, so it must not be started twice.
  for (uint32_t p : {0u, 1u}) {
    phase_ = p;
    EXPECT_EQ(Run(12, 13, 0), 13);
    actions_[f] = 31;
  }
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{31});
  EXPECT_EQ(X(f), Fixed16(5));
  // Draws per spawn: x's (k / 16 of w / 2), then y's (half of h).
  std::vector<uint32_t> draws;
  // A draw is a fraction of 2^32. The x draws are k / 16 of half the width, 32 / 2 = 16, so effect
  // k lands k units to the right. The y draw is one half of the height 64, which puts them all at
  // -10 - 32 = -42.
  for (uint32_t k = 0; k < 6; ++k) {
    draws.push_back(k * 0x10000000u);
    draws.push_back(0x80000000u);
  }
  ScriptDraws(draws);
  phase_ = 2;
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(12), 14);
  EXPECT_EQ(B(12), 32);
  // The fighter appears 64.0 to the left of its reference, 500 - 64 = 436, and takes over its
  // depth. The effects are placed around this new spot, not around the old x of 5.0.
  EXPECT_EQ(X(f), Fixed16(436));
  EXPECT_EQ(Z(f), Fixed16(96));
  EXPECT_EQ(O(f).body.facing, 0);
  const std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 6u);
  for (uint32_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const BodyRecord& e = O(made[k]).body;
    EXPECT_EQ(int32_t(e.position[0]), Fixed16(436) + Fixed16(int32_t(k)));
    EXPECT_EQ(int32_t(e.position[1]), Fixed16(-42));
    EXPECT_EQ(int32_t(e.position[2]), Fixed16(96));
    EXPECT_EQ(int32_t(e.velocity[1]), Fixed16(-1));
    // The effect takes the fighter's scale plus 1.0 and its draw layer plus 1, hence 3.0 from 2.0
    // and 7 from 6.
    EXPECT_EQ(int32_t(e.scale), Fixed16(3));
    EXPECT_EQ(e.drawLayer, 7);
  }
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{1008});
  // Command 14 then counts its 32 frames down.
  for (int k = 0; k < 31; ++k) EXPECT_EQ(Run(12), 14);
  EXPECT_EQ(Run(12), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{31, 160}));
  EXPECT_EQ(O(f).actor.command, 1);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{1008, 1027}));
}

TEST_F(IntermediateCommandsTest, Command5SpreadsBoltsByItsCountdown) {
  const GuestAddr f = At(9, Fixed16(1000));
  NewKindRecord(f);
  // The number of bolts falls with the count: four at 200, two at 40, one at 1. The last call
  // still makes its bolt before the command ends with 1.
  for (auto [b, bolts, result] :
       {std::tuple{200, 4u, 5}, std::tuple{40, 2u, 5}, std::tuple{1, 1u, 1}}) {
    SCOPED_TRACE(b);
    const std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(Run(9, 5, b), result);
    EXPECT_EQ(MadeOf(before, EffectC49::kVTable).size(), bolts);
    EXPECT_EQ(B(9), b - 1);
  }
}

TEST_F(IntermediateCommandsTest, Command8WaitsOnType26ThenBurstsWithTheFightersTeam) {
  HearSoundEffects();
  State().stageType = 26;
  const GuestAddr f = At(8, Fixed16(900), Fixed16(96));
  O(f).body.kind = 2;
  // slotCopy and teamB get different values, so the checks show where the burst takes its two
  // fields from: slotCopy from slotCopy, team from teamB.
  O(f).actor.slotCopy = 9;
  O(f).actor.teamB = 3;
  O(f).body.position[1] = Fixed16(-40);
  O(f).body.scale = Fixed16(2);
  // On type 26 two calls use up B, 2 to 1 to 0, in silence. The burst comes on the call that finds
  // B already at 0.
  EXPECT_EQ(Run(8, 8, 2), 8);
  EXPECT_EQ(Run(8), 8);
  EXPECT_EQ(B(8), 0);
  EXPECT_TRUE(PlayedIds().empty());
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(8), 1);
  const std::vector<GuestAddr> bursts = MadeOf(before, AttackObject08::kVTable);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(O(bursts[0]).actor.slotCopy, 9);
  EXPECT_EQ(O(bursts[0]).actor.team, 3);
  // At the fighter's x on the ground, one unit in front of it, with its extent.
  EXPECT_EQ(int32_t(O(bursts[0]).body.scale), Fixed16(2));
  EXPECT_EQ(int32_t(O(bursts[0]).body.position[0]), Fixed16(900));
  EXPECT_EQ(int32_t(O(bursts[0]).body.position[1]), 0);
  EXPECT_EQ(int32_t(O(bursts[0]).body.position[2]), Fixed16(96) - 1);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{493, 1009}));
  ASSERT_EQ(Calls(stage_fighter::kSlotPose).size(), 1u);
  EXPECT_EQ(Calls(stage_fighter::kSlotPose)[0].r4, 4u);
  // Type 29 with B = 0 fires at once; kind 6 has no sound, and without memory no object is made.
  State().stageType = 29;
  O(f).body.kind = 6;
  // Makes allocation fail for this one call. The command must still finish with 1 and play its
  // sound, so its result does not depend on the burst having been created.
  heap().FailAll(true);
  EXPECT_EQ(Run(8, 8, 0), 1);
  heap().FailAll(false);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{493, 1009, 542}));
}

TEST_F(IntermediateCommandsTest, Commands60And64MakeTheirFlashOnTheirFrame) {
  HearSoundEffects();
  const GuestAddr eight = At(8, 0), nine = At(9, 0), ten = At(10, 0);
  // Both fighters already report action 88, which lets the commands run on with the B passed in
  // instead of starting over.
  actions_[nine] = actions_[ten] = 88;
  struct Case {
    int32_t code;
    uint32_t slot;
    int32_t b;
    GuestAddr owner;
    int32_t offsetX, offsetY, hold, fadeIn, fadeOut;
  };
  // The flash of command 60 belongs to the slot 8 fighter although slot 10 runs the command; 64
  // uses its own fighter. The offsets are fixed point: 0x00080000 is 8.0, 0xFFBE0000 is -66.0 and
  // 0xFFC30000 is -61.0.
  for (const Case& c : {Case{60, 10, 96, eight, 0x00080000, int32_t(0xFFBE0000), 30, 8, 60},
                        Case{64, 9, 89, nine, 0, int32_t(0xFFC30000), 10, 4, 60}}) {
    SCOPED_TRACE(c.code);
    const std::vector<GuestAddr> before = Objects();
    // The flash is tied to one value of B, read before the count goes down: 96 for command 60 and
    // 89 for command 64.
    EXPECT_EQ(Run(c.slot, c.code, c.b), c.code);
    EXPECT_EQ(B(c.slot), c.b - 1);
    const std::vector<GuestAddr> flash = MadeOf(before, EffectC38::kVTable);
    ASSERT_EQ(flash.size(), 1u);
    const EffectC38& e = g().ref<EffectC38>(flash[0]);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(flash[0], &EffectC38::owner)), c.owner);
    EXPECT_EQ(int32_t(e.offset[0]), c.offsetX);
    EXPECT_EQ(int32_t(e.offset[1]), c.offsetY);
    EXPECT_EQ(int32_t(e.hold), c.hold);
    EXPECT_EQ(int32_t(e.fadeIn), c.fadeIn);
    EXPECT_EQ(int32_t(e.fadeOut), c.fadeOut);
    if (c.code == 60) {
      // Command 47 takes its parameter as the action to start, so this pair makes slot 9 begin
      // action 14 when its own turn comes.
      EXPECT_EQ(A(9), 47);  // slot 9 is handed action 14
      EXPECT_EQ(B(9), 14);
    }
  }
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{1004});
  // Entered in another action: action 88 and B = 128 first; no flash until B is 96.
  actions_[ten] = 3;
  slot_calls_.clear();
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(10, 60, 0), 60);
  // The entry sets 128 and the same call already counts once. The 0 passed in is discarded.
  EXPECT_EQ(B(10), 127);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{88});
  EXPECT_TRUE(MadeOf(before, EffectC38::kVTable).empty());
}

TEST_F(IntermediateCommandsTest, TheCommandsSoundOnTheCallThatActs) {
  struct Case {
    int32_t a, b;
    std::vector<int32_t> sounds;
  };
  HearSoundEffects();
  for (const Case& c :
       {Case{19, 0, {1017}}, Case{20, 0, {1016}}, Case{31, 2, {541}}, Case{31, 0, {}},
        Case{37, 1, {539}}, Case{37, 2, {}}, Case{42, 1, {527, 1064}}, Case{42, 2, {}}}) {
    // A new fighter for each case, so what is heard comes from a first call. Command 42 shows the
    // point of the pairs: from 1 the count lands on zero and sounds at once, from 2 it does not.
    PlaceInSlot(3, 0);
    At(3, 0);
    EXPECT_EQ(SoundsHeardIn([&] { Run(3, c.a, c.b); }), c.sounds) << c.a << " from B " << c.b;
  }
}

TEST_F(IntermediateCommandsTest, Command40PlaysItsSoundOncePerStage) {
  HearSoundEffects();
  const GuestAddr f = At(7, 0);
  At(8, Fixed16(500), Fixed16(96));
  actions_[f] = 51;
  moving_ = true;
  EXPECT_EQ(Run(7, 40, 0), 40);
  // The flag lives in the stage object and not in the slot. That is why restarting the command in
  // slot 7 and then running it in slot 9 adds no second 908.
  EXPECT_EQ(IntermediateStageView(g(), stage_).commandOnce, 1);
  ASSERT_EQ(Calls(stage_fighter::kSlotMoveTo).size(), 1u);
  // The walk ends 80.0 to the left of the slot 8 fighter, 500 - 80 = 420.
  EXPECT_EQ(int32_t(Calls(stage_fighter::kSlotMoveTo)[0].r4), Fixed16(420));
  EXPECT_EQ(Run(7, 40, 0), 40);
  const GuestAddr other = At(9, 0);
  actions_[other] = 51;
  EXPECT_EQ(Run(9, 40, 0), 40);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{908});
  // Arrived and idle: the turn toward the slot-8 fighter, pose 102, B[8] = 1.
  moving_ = false;
  actions_[f] = stage_fighter::kIdleAction;
  // The end takes two calls: the first sets B to 1 and keeps the command, the second finishes it
  // and signals slot 8 through its parameter.
  EXPECT_EQ(Run(7), 40);
  EXPECT_EQ(B(7), 1);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ(B(8), 1);
  EXPECT_EQ(Calls(stage_fighter::kSlotPose).back().r4, 102u);
  EXPECT_EQ(Calls(stage_fighter::kSlotWalkToX).back().r4, uint32_t(Fixed16(500)));
}

TEST_F(IntermediateCommandsTest, TheHandOversBetweenSlots) {
  // 56 grows +68 to 256, counts B down, then hands slots 10 .. 12 command 45 and becomes 57,
  // which ends by setting B[8].
  const GuestAddr f = At(9, 0);
  actions_[f] = 13;
  // Two steps of 4 short of 256: the first two calls give 252 and 256 and leave the countdown
  // untouched. The two after that use up B, and the last one switches to 57 with a new count of
  // 192.
  O(f).body.scaleFactorY = 248;
  EXPECT_EQ(Run(9, 56, 2), 56);
  EXPECT_EQ(int32_t(O(f).body.scaleFactorY), 252);
  EXPECT_EQ(Run(9), 56);
  EXPECT_EQ(Run(9), 56);  // at 256: the countdown, 2 -> 1
  EXPECT_EQ(Run(9), 57);
  EXPECT_EQ(B(9), 192);
  EXPECT_EQ((std::vector<int32_t>{A(10), A(11), A(12)}), (std::vector<int32_t>{45, 45, 45}));
  // Shortens the count of 192 to 1, so that the next call is the ending one.
  Set(9, 57, 1);
  EXPECT_EQ(Run(9), 1);
  EXPECT_EQ(B(8), 1);
  // 47 starts action B and becomes 48, which waits for slot 11 and becomes 45.
  slot_calls_.clear();
  // Only the low byte of the answer counts as the flag, so 0x100 must read as not done although
  // the whole word is nonzero.
  AnswerConst(Fighter::kSlotActionDone, 0x100);  // low byte 0: not ready
  EXPECT_EQ(Run(9, 47, 14), 48);
  EXPECT_EQ(Calls(Fighter::kSlotStepHook).size(), 1u);
  EXPECT_EQ(Run(9), 48);
  AnswerConst(Fighter::kSlotActionDone, 1);
  EXPECT_EQ(Run(9), 45);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{14, 0}));
  // 29 follows the slot-7 fighter 16.0 ahead until A[7] is 1, then command 4.
  slot_calls_.clear();
  const GuestAddr seven = At(7, Fixed16(300));
  O(seven).body.position[1] = Fixed16(-8);
  Set(7, 5);
  EXPECT_EQ(Run(9, 29, 1), 29);
  // The position is copied from the leader on the call itself: 300 + 16 = 316, with its height of
  // -8.0.
  EXPECT_EQ(X(f), Fixed16(316));
  EXPECT_EQ(Y(f), Fixed16(-8));
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{67});
  // The hand-over looks at the command code of slot 7, not at its parameter; 1 is the code that
  // finished commands leave behind.
  Set(7, 1);
  EXPECT_EQ(Run(9), 4);
  EXPECT_EQ(O(f).actor.command, 1);
  // 30 runs at the slot-14 fighter, bursts on reaching it and hands B[14] = 1.
  slot_calls_.clear();
  At(14, Fixed16(400));
  const GuestAddr r = At(10, Fixed16(380));
  actions_[r] = 23;
  EXPECT_EQ(Run(10, 30, 0), 30);
  // 16.0 short of the target at 400.0 counts as reached. The 20.0 left on the previous call did
  // not.
  O(r).body.position[0] = Fixed16(384);
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(10), 2);
  EXPECT_EQ(B(10), kCentre);
  EXPECT_EQ(B(14), 1);
  EXPECT_EQ(MadeOf(before, AttackObject08::kVTable).size(), 1u);
  ASSERT_EQ(Calls(Fighter::kSlotDepthMove).size(), 1u);
  EXPECT_EQ(int32_t(Calls(Fighter::kSlotDepthMove)[0].r4), Fixed16(576));
  EXPECT_EQ(Calls(Fighter::kSlotDepthMove)[0].r6, 48u);
}

// --- Messages -------------------------------------------------------------------------------

TEST_F(IntermediateCommandsTest, Command35PushesTheBriefingForTheIndex) {
  At(2, 0);
  struct Case {
    uint32_t role;
    std::vector<uint32_t> ids;
  };
  // Messages 1, 2, 3 and 8 go out for every role tried here. Roles 2, 4 and 5 get one more, 4, 6
  // and 7 in that order, inserted before the closing 8.
  for (const Case& c : {Case{1, {1, 2, 3, 8}}, Case{4, {1, 2, 3, 6, 8}}, Case{2, {1, 2, 3, 4, 8}},
                        Case{5, {1, 2, 3, 7, 8}}, Case{0, {1, 2, 3, 8}}, Case{255, {1, 2, 3, 8}}}) {
    SCOPED_TRACE(c.role);
    EXPECT_EQ(Run(2, 35, 0, c.role), 1);
    EXPECT_EQ(TakeMessages(), c.ids);
  }
  // Busy window: consumed, nothing pushed.
  EXPECT_EQ(Run(2, 35, 0, 4), 1);
  EXPECT_EQ(Run(2, 35, 0, 4), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 2, 3, 6, 8}));
  // Bit 7 of the slot's byte: none.
  State().slotEntries[2] = int8_t(0x81);
  EXPECT_EQ(Run(2, 35, 0, 4), 1);
  EXPECT_TRUE(TakeMessages().empty());
}

// --- Absent fighters, places and records ----------------------------------------------------

TEST_F(IntermediateCommandsTest, ACommandNeedingAnEmptySlotsFighterStaysPending) {
  struct Case {
    int32_t code, b;
    uint32_t slot;
  };
  // Slots 0, 7, 8 and 14 are empty.
  for (const Case& c : {Case{12, 0, 3}, Case{29, 1, 3}, Case{30, 0, 3}, Case{39, 0, 3},
                        Case{40, 0, 3}, Case{62, 0, 3}, Case{65, 0, 1}}) {
    SCOPED_TRACE(c.code);
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(7));
    actions_[f] = 3;
    EXPECT_EQ(Run(c.slot, c.code, c.b), c.code);
    EXPECT_EQ(A(c.slot), c.code);
    EXPECT_EQ(B(c.slot), c.b);
    EXPECT_EQ(X(f), Fixed16(5));
    EXPECT_TRUE(Calls(stage_fighter::kSlotMoveTo).empty());
    EXPECT_TRUE(Calls(stage_fighter::kSlotWalkToX).empty());
    EXPECT_TRUE(ActionsStarted().empty());
    PlaceInSlot(c.slot, 0);
  }
}

TEST_F(IntermediateCommandsTest, NoPlaceForTheSlotLeavesTheFighterAndFinishes) {
  struct Case {
    uint8_t type;
    int32_t code;
    uint32_t slot;
    int32_t result;
  };
  // Commands 65 and 13 need this fighter as their reference. With it present, what they lack is
  // just a place for their own slot.
  At(0, Fixed16(500));
  // The walking commands 4, 22 and 65 act as if they had arrived and go on to 2 with the centre in
  // B. 18 finishes with 1 and 13 passes on to 14. None of them moves the fighter.
  for (const Case& c : {Case{18, 4, 5, 2}, Case{18, 18, 1, 1}, Case{18, 22, 3, 2},
                        Case{18, 65, 5, 2}, Case{18, 13, 3, 14}}) {
    SCOPED_TRACE(c.code);
    slot_calls_.clear();
    State().stageType = c.type;
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(7));
    // The second round repeats the same command for the same slot. Ten calls with five log lines
    // in total show that the message is not written on every call.
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(Run(c.slot, c.code, 1), c.result);
    }
    EXPECT_EQ(X(f), Fixed16(5));
    EXPECT_EQ(Z(f), Fixed16(7));
    EXPECT_TRUE(Calls(stage_fighter::kSlotMoveTo).empty());
    if (c.result == 2) {
      EXPECT_EQ(B(c.slot), kCentre);
    }
    PlaceInSlot(c.slot, 0);
  }
  EXPECT_EQ(logs().Count("no place for slot"), 5u);
  // Command 40 on a type outside the five: treated as arrived.
  State().stageType = 5;
  // Fills the slot command 40 refers to; if it were empty the command would stay pending for that
  // reason, and the missing place would go untested.
  At(8, Fixed16(500));
  At(3, Fixed16(5));
  EXPECT_EQ(Run(3, 40, 0), 40);
  EXPECT_EQ(B(3), 1);
  EXPECT_TRUE(Calls(stage_fighter::kSlotMoveTo).empty());
}

TEST_F(IntermediateCommandsTest, AFighterWithoutAKindRecordReadsZeros) {
  // Command 44: the rise from the rate words (0), the ground at -32.0.
  const GuestAddr f = At(9, Fixed16(5));
  // Nonzero on purpose: the command has to overwrite it with the rate of 0 that a missing record
  // yields.
  O(f).body.velocity[1] = Fixed16(9);
  O(f).body.position[1] = Fixed16(-50);
  // Without a record the height is 0 as well, so the limit is -32.0 itself. The fighter at -50.0
  // is already beyond it and the command ends in its first call.
  EXPECT_EQ(Run(9, 44, 0), 1);
  EXPECT_EQ(int32_t(O(f).body.velocity[1]), 0);
  EXPECT_EQ(int32_t(O(f).body.acceleration[1]), 0);
  EXPECT_EQ(int32_t(uint32_t(O(f).body.familyWord)), Fixed16(-32));
  EXPECT_EQ(O(f).actor.command, 5);
  // With a record: vy = -(jump / 8), ay = -(gravity / 8), halved on the way out.
  const GuestAddr kind = NewKindRecord(f);
  // The signs turn over: -(-16 / 8) gives a velocity of 2.0, and -(2 / 8) gives -0.25, which is
  // -0x4000 in fixed point.
  Kind(kind).plain.jumpSpeed = Fixed16(-16);
  Kind(kind).plain.gravity = Fixed16(2);
  Kind(kind).height = Fixed16(20);
  O(f).body.position[1] = 0;
  actions_[f] = 3;
  EXPECT_EQ(Run(9, 44, 0), 44);  // y 0.0 above -32.0 - 10.0
  EXPECT_EQ(int32_t(O(f).body.velocity[1]), Fixed16(2));
  EXPECT_EQ(int32_t(O(f).body.acceleration[1]), -0x4000);
  // Command 41 places its flash half the height up; without a record at the fighter's y.
  const GuestAddr g41 = At(10, Fixed16(5));
  O(g41).body.position[1] = Fixed16(-3);
  const std::vector<GuestAddr> before = Objects();
  // One count from the end, so a single call makes the flash and passes on to command 42 with a
  // new count of 16.
  EXPECT_EQ(Run(10, 41, 1), 42);
  EXPECT_EQ(B(10), 16);
  const std::vector<GuestAddr> made = MadeOf(before, EffectC49::kVTable, true);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(int32_t(O(made[0]).body.position[1]), Fixed16(-3));
}

}  // namespace
}  // namespace qf::test
