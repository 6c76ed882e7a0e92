// Stage type 3: the slot commands (placements, walks, inputs, action starts, messages, the glow,
// the effects in front and the walks out) and its kind-49 controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/ppc/numeric.h"
#include "stages/types_00_06/stage_type_03.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Runs the stage's slot commands one call at a time and checks what they do to the fighter, the
// stage and the effects. Command writes a number and a parameter for a slot, and Run executes them
// under a role. The answer is both returned and stored as the slot's next command, so repeated
// calls follow a walk, a hold or a glow to its end. Expected positions are measured from a view
// edge at 1000.0 and a centre at 2000.0. A second class builds on this one: it gets a controller
// through command 5 and then steps it by itself.
class Type03Test : public StageTypeTest {
 protected:
  Type03Test() {
    // Puts the two real functions into the stage's table. The empty second list plants no event
    // tasks, because slot commands run without them.
    MakeStage(StageType03::kVTable,
              {{GamePlayScene::kSlotCreateController, StageType03::CreateStageControllerAddress},
               {Stage::kSlotSetSlotValue, StageType03::RunSlotCommandAddress}},
              {}, sizeof(StageType03));
    // Principal k stands in slot k + 1, so the leader that command 12 follows, principal 0, is the
    // fighter in slot 1.
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    ObjectRegistry::Init(g(), 2);
    // The edge and the centre lie 1000.0 apart, so an expected x shows its base: 1512.0 is the
    // edge plus 512.0, and 1968.0 is the centre less 32.0.
    View().edgeRight = Fixed16(1000);
    Window().targetCentre = Fixed16(2000);
    // Both centres start equal because command 24 holds back while they differ.
    Window().currentCentre = Fixed16(2000);
    AttachedDisplaySystemInit(g());
  }
  ~Type03Test() override { AttachedDisplaySystemShutdown(g()); }
  // The displays listed with the display system.
  size_t Displays() {
    // Follows the next words through guest memory until a zero address, so an empty list gives 0.
    size_t n = 0;
    for (GuestAddr d = g().ref<OrderedListHead>(AttachedDisplaySystemView(g()).displays).first; d;
         d = g().ref<ListNode>(d).next) {
      ++n;
    }
    return n;
  }
  StageType03& T() { return g().ref<StageType03>(stage_); }
  // The role is passed apart from the slot number, since some commands choose by role and others
  // by slot. The script's own fighters have role 255.
  int32_t Run(uint32_t slot, uint32_t role) {
    return StageType03::RunSlotCommand(g(), stage_, int32_t(slot), role);
  }
  // Writes both words, as an earlier run may have counted the parameter down or replaced it.
  void Command(uint32_t slot, int32_t a, int32_t b = 0) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
  }
  // A played fighter (bit 7 of its slot byte clear) at x, z.
  GuestAddr Ally(uint32_t slot, int32_t x = 0, int32_t z = 0) {
    const GuestAddr f = Put(slot, 0);
    At(f, x, z);
    return f;
  }
  int32_t X(GuestAddr f) { return O(f).body.position[0]; }
  int32_t Z(GuestAddr f) { return O(f).body.position[2]; }
  void At(GuestAddr f, int32_t x, int32_t z) {
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
  }
  uint32_t Input(GuestAddr f) { return F(f).input.pad.held; }
  std::vector<GuestAddr> Made(const std::vector<GuestAddr>& before, GuestAddr table) {
    return MadeOf(before, table);
  }
};

// --- The frame ----------------------------------------------------------------------------------

TEST_F(Type03Test, EmptySlotsAndRestValuesDoNothing) {
  // With no fighter in the slot the answer is -1, but that is not stored: the command stays 4 and
  // the parameter 9.
  Command(3, 4, 9);
  EXPECT_EQ(Run(3, 1), -1);
  EXPECT_EQ((std::tuple{A(3), B(3)}), (std::tuple{4, 9}));
  Ally(3);
  // These numbers answer themselves and leave the parameter alone. -1 and 34 lie outside the
  // commands on either side and are treated the same way.
  for (int32_t a : {0, 1, 25, 26, 33, -1, 34}) {
    Command(3, a, 9);
    EXPECT_EQ(Run(3, 1), a);
    EXPECT_EQ(B(3), 9);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

// These walks look up their point by slot and have none for slot 9. The command then ends at 1 and
// not at the turn of command 2, and the parameter keeps its 300.0, where 7 and 30 would otherwise
// put the centre.
TEST_F(Type03Test, AWalkForASlotWithoutAPlaceLeavesTheFighterAndEnds) {
  for (int32_t a : {7, 8, 30}) {
    const GuestAddr f = Ally(9, Fixed16(5), Fixed16(6));
    Command(9, a, Fixed16(300));
    EXPECT_EQ(Run(9, 255), 1) << a;
    EXPECT_EQ((std::tuple{X(f), Z(f), B(9)}), (std::tuple{Fixed16(5), Fixed16(6), Fixed16(300)}));
  }
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  // Three refused walks leave one log entry, so the notice is not repeated for each.
  EXPECT_EQ(logs().Count("has no place for"), 1u);
}

// --- Placement ----------------------------------------------------------------------------------

TEST_F(Type03Test, TheSetUpPlacesByRole) {
  // stageByte is the value expected in boxLists. The byte starts at 7, so a row with 7 means it
  // was left alone and 232 means it was written.
  struct Case {
    uint32_t role;
    int32_t x, z;
    uint8_t stageByte;
  };
  const Case cases[] = {{0, Fixed16(736), Fixed16(96), 232},
                        {1, Fixed16(560), Fixed16(96), 232},
                        {2, Fixed16(560), 0, 7},
                        {3, Fixed16(560), Fixed16(192), 7},
                        {4, Fixed16(480), 0, 7},
                        {5, Fixed16(480), Fixed16(96), 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    // Every row uses slot 2, so the role alone decides the place.
    const GuestAddr f = Ally(2, 1, 1);
    const GuestAddr companion = Ally(6, 1, 1);
    O(f).small.boxLists = 7;
    Command(2, 4);
    EXPECT_EQ(Run(2, c.role), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f), O(f).small.boxLists}), (std::tuple{c.x, c.z, c.stageByte}));
    // Role 0 gets facing 1 and both team bytes 1; the other roles get 0 in all three.
    const bool leader = c.role == 0;
    EXPECT_EQ((std::tuple{O(f).body.facing, O(f).actor.team, O(f).actor.teamB}),
              (std::tuple{uint8_t(leader), uint8_t(leader), uint8_t(leader)}));
    // The companion in slot 6 is moved along with role 3 and stays at raw 1 for the others.
    EXPECT_EQ(X(companion), c.role == 3 ? Fixed16(560) : 1);
  }
  // Role 3 without a companion still places its own fighter.
  PlaceInSlot(6, 0);
  Command(2, 4);
  EXPECT_EQ(Run(2, 3), 1);
}

// For role 3 a fighter with bit 7 of its slot byte set is not put in place: the answer is 6, the
// walk in, and x stays 1. Roles 1 and 255 pass over that choice and are placed at once.
TEST_F(Type03Test, AnUnplayedSlotWalksInUnlessItIsRole1OrTheScripts) {
  const GuestAddr f = Put(2);  // bit 7 set
  At(f, 1, 1);
  Command(2, 4);
  EXPECT_EQ(Run(2, 3), 6);
  EXPECT_EQ(X(f), 1);
  Command(2, 4);
  EXPECT_EQ(Run(2, 1), 1);
  EXPECT_EQ(X(f), Fixed16(560));
  const GuestAddr s = Put(7);
  Command(7, 4);
  EXPECT_EQ(Run(7, 255), 1);
  EXPECT_EQ((std::tuple{X(s), Z(s)}), (std::tuple{Fixed16(1512), Fixed16(96)}));
}

// Slots 7, 9, 10 and 11 are measured from the view edge and 16 to 18 from the centre: slot 10
// gives 1000 + 384 = 1384, slot 17 gives 2000 + 128 = 2128. Slot 12 has no place here and keeps
// its raw 5 and 6, yet it still gets facing 1, boxLists 255 and a display.
TEST_F(Type03Test, TheScriptsSlotsArePlacedFromTheViewEdgeOrTheCentre) {
  struct Case {
    uint32_t slot;
    int32_t x, z;
    bool acts;
  };
  const Case cases[] = {
      {7, Fixed16(1512), Fixed16(96), false},  {9, Fixed16(1336), Fixed16(96), false},
      {10, Fixed16(1384), 0, false},           {11, Fixed16(1384), Fixed16(192), false},
      {16, Fixed16(1968), Fixed16(96), true},  {17, Fixed16(2128), 0, true},
      {18, Fixed16(2032), Fixed16(192), true}, {12, 5, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // Cleared for each row, so the actions read below belong to this slot. Slots 16 to 18 start
    // action 0, the others none.
    slot_calls_.clear();
    const size_t displays = Displays();
    const GuestAddr f = Ally(c.slot, 5, 6);
    Command(c.slot, 4);
    EXPECT_EQ(Run(c.slot, 255), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f), O(f).body.facing, O(f).small.boxLists}),
              (std::tuple{c.x, c.z, uint8_t(1), uint8_t(255)}));
    EXPECT_EQ(ActionsStarted(), c.acts ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    EXPECT_EQ(Displays(), displays + 1) << "its attached display";
  }
}

// Command 5 measures from the view edge with smaller offsets than command 4: slot 7 gives 1000 +
// 256 = 1256 and slot 9 gives 1000 + 128 = 1128. Slot 7 gets neither display nor controller; slot
// 8 is not moved but does get a display.
TEST_F(Type03Test, TheEnemiesComeInWithTheStagesControllerOnSlots9To11) {
  Mode(0);
  struct Case {
    uint32_t slot;
    int32_t x, z;
    size_t displays;
    bool controller;
  };
  const Case cases[] = {{7, Fixed16(1256), Fixed16(96), 0, false},
                        {8, 5, 6, 1, false},
                        {9, Fixed16(1128), Fixed16(96), 1, true},
                        {11, Fixed16(1192), Fixed16(192), 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const size_t displays = Displays();
    const GuestAddr f = Ally(c.slot, 5, 6);
    Command(c.slot, 5);
    EXPECT_EQ(Run(c.slot, 255), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f), O(f).body.facing, O(f).small.boxLists}),
              (std::tuple{c.x, c.z, uint8_t(1), uint8_t(255)}));
    EXPECT_EQ(Displays(), displays + c.displays);
    // The link is a handle, and 0 read through it means that no controller was attached.
    const GuestAddr ctl = HandleGet(g(), rex::AddrOf(f, &GameObject::controlLink));
    ASSERT_EQ(ctl != 0, c.controller);
    if (ctl) {
      EXPECT_EQ(g().u32(ctl), StageType03Controller49::kVTable);
      // The controller keeps the centre, 2000.0, and not the fighter's own x. This is the point
      // from which it later measures how far the fighter has strayed.
      EXPECT_EQ(int32_t(g().ref<FighterController>(ctl).words68[0]), Fixed16(2000));
    }
  }
  // Without memory for the controller nothing is written through it.
  Ally(10);
  Command(10, 5);
  // The controller is the stage's to allocate, so a failed allocation must leave the command
  // answering 1 as usual.
  heap().FailAll(true);
  EXPECT_EQ(Run(10, 255), 1);
  heap().FailAll(false);
}

// --- Walking into place -------------------------------------------------------------------------

TEST_F(Type03Test, TheWalkInWaitsForTheFaderThenWalksByRole) {
  const GuestAddr f = Ally(3);
  const GuestAddr companion = Ally(6, 1, 1);
  // While the fader is busy the command answers 6 again and touches nothing, neither the fighter
  // nor the companion. The walk, the companion's move and the new parameter all come on the first
  // call after it goes idle.
  S().stageFader.idle = 0;
  Command(3, 6, 7);
  EXPECT_EQ(Run(3, 3), 6);
  EXPECT_EQ(Run(3, 3), 6);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(X(companion), 1);
  S().stageFader.idle = 1;
  EXPECT_EQ(Run(3, 3), 2);
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove),
            (std::vector<SlotCall>{
                {Fighter::kSlotDepthMove, f, uint32_t(Fixed16(1920)), uint32_t(Fixed16(192)), 0}}));
  EXPECT_EQ((std::tuple{X(companion), Z(companion)}), (std::tuple{Fixed16(1744), Fixed16(192)}));
  EXPECT_EQ(B(3), Fixed16(2000));
  // Other roles.
  for (auto [role, x, z] : {std::tuple{2u, Fixed16(1920), 0},
                            {4u, Fixed16(1840), 0},
                            {5u, Fixed16(1840), Fixed16(96)},
                            {1u, Fixed16(2000), 0},
                            {255u, Fixed16(2000), 0}}) {
    // Cleared so that at(0) is this role's own call. Role 2 aims at the centre less 80.0, roles 4
    // and 5 at the centre less 160.0, and roles 1 and 255 at the centre itself.
    slot_calls_.clear();
    Command(3, 6);
    EXPECT_EQ(Run(3, role), 2);
    const SlotCall call = CallsOf(Fighter::kSlotDepthMove).at(0);
    EXPECT_EQ((std::tuple{int32_t(call.r4), int32_t(call.r5)}), (std::tuple{x, z})) << role;
  }
}

// The point is chosen by slot; the role is 1 throughout. Commands 7 and 30 measure from the centre
// and 8 from its parameter: slot 1 gives 2000 - 96 = 1904 under 7 and 500 - 32 = 468 under 8.
TEST_F(Type03Test, TheWalksToTheirPointsHandOverToTheTurn) {
  struct Case {
    int32_t a;
    uint32_t slot;
    int32_t b;
    int32_t x, z;
    int32_t bAfter;
  };
  const Case cases[] = {
      {7, 0, 0, Fixed16(2000), 0, Fixed16(2000)},
      {7, 1, 0, Fixed16(1904), 0, Fixed16(2000)},
      {7, 2, 0, Fixed16(2096), 0, Fixed16(2000)},
      {7, 3, 0, Fixed16(2064), Fixed16(96), Fixed16(2000)},
      {7, 4, 0, Fixed16(1968), Fixed16(192), Fixed16(2000)},
      {7, 5, 0, Fixed16(1936), Fixed16(96), Fixed16(2000)},
      {8, 0, Fixed16(500), Fixed16(404), 0, Fixed16(500)},
      {8, 1, Fixed16(500), Fixed16(468), 0, Fixed16(500)},
      {8, 2, Fixed16(500), Fixed16(436), Fixed16(96), Fixed16(500)},
      {30, 0, 0, Fixed16(1888), 0, Fixed16(2000)},
      {30, 1, 0, Fixed16(1936), 0, Fixed16(2000)},
      {30, 2, 0, Fixed16(1936), Fixed16(96), Fixed16(2000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "/" << c.slot);
    slot_calls_.clear();
    const GuestAddr f = Ally(c.slot);
    // A non-zero answer means the fighter is still walking, and the command stays as it is. 0
    // means arrived: the command becomes 2, with the x to turn to in the parameter.
    AnswerConst(stage_fighter::kSlotMoveTo, 3);
    Command(c.slot, c.a, c.b);
    EXPECT_EQ(Run(c.slot, 1), c.a);
    AnswerConst(stage_fighter::kSlotMoveTo, 0);
    EXPECT_EQ(Run(c.slot, 1), 2);
    EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).back(),
              (SlotCall{stage_fighter::kSlotMoveTo, f, uint32_t(c.x), uint32_t(c.z)}));
    EXPECT_EQ(B(c.slot), c.bAfter);
  }
  // The turn of command 2 waits for idle.
  const GuestAddr f = Ally(1);
  Command(1, 2, Fixed16(77));
  // Action 3 keeps the turn waiting. Action 16 is idle, and then one call with the parameter as
  // its x ends the command.
  AnswerConst(Fighter::kSlotActionNumber, 3);
  EXPECT_EQ(Run(1, 1), 2);
  AnswerConst(Fighter::kSlotActionNumber, 16);
  slot_calls_.clear();
  EXPECT_EQ(Run(1, 1), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].fighter, f);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(Fixed16(77)));
}

// --- Inputs -------------------------------------------------------------------------------------

TEST_F(Type03Test, TheHeldInputs) {
  const GuestAddr f = Ally(3, Fixed16(100), 0);
  for (auto [a, input] : {std::pair{9, 0x08u}, {27, 0x04u}}) {
    // Filled with ones first, which shows that the command replaces the held word and does not
    // merely add its bit.
    F(f).input.pad.held = 0xFFFF;
    Command(3, a);
    EXPECT_EQ(Run(3, 1), a);
    EXPECT_EQ(Input(f), input);
  }
  // 23: only once the slot-1 fighter is more than 128.0 ahead; without it nothing.
  Command(3, 23);
  F(f).input.pad.held = 0;
  EXPECT_EQ(Run(3, 1), 23);
  // 228.0 - 100.0 is exactly 128.0 and does not count yet; one raw unit more, 1/65536, does.
  const GuestAddr lead = Ally(1, Fixed16(228), 0);
  EXPECT_EQ(Run(3, 1), 23);
  EXPECT_EQ(Input(f), 0u);
  O(lead).body.position[0] = Fixed16(228) + 1;
  EXPECT_EQ(Run(3, 1), 23);
  EXPECT_EQ(Input(f), 0x08u);
  // 10 presses the second word for B frames; B 0 never ends.
  Command(3, 10, 1);
  // The parameter is lowered before it is compared with 0. From 1 it reaches 0 and ends in the
  // same call, while from 0 it goes to -1 and then -2.
  EXPECT_EQ(Run(3, 1), 1);
  EXPECT_EQ(uint32_t(F(f).input.pad.pressed), 0x200u);
  Command(3, 10, 0);
  EXPECT_EQ(Run(3, 1), 10);
  EXPECT_EQ(Run(3, 1), 10);
  EXPECT_EQ(B(3), -2);
}

TEST_F(Type03Test, TheHoldAndThePin) {
  const GuestAddr f = Ally(3, Fixed16(100), 0);
  // Speed to the left is limited to 6.0: 0xFFF90000, which is -7.0, is raised to -6.0, while -6.0
  // itself and 2.0 to the right pass unchanged. With parameter 0 the fighter is not pinned to a
  // place.
  for (auto [vx, after] : {std::pair{int32_t(0xFFFA0000), int32_t(0xFFFA0000)},
                           {int32_t(0xFFF90000), int32_t(0xFFFA0000)},
                           {Fixed16(2), Fixed16(2)}}) {
    O(f).body.velocity[0] = vx;
    Command(3, 11, 0);
    EXPECT_EQ(Run(3, 1), 11);
    EXPECT_EQ(Input(f), 0x1001u);
    EXPECT_EQ(int32_t(O(f).body.velocity[0]), after);
  }
  // Pinned at B: a push moving the fighter goes to the slot-0 fighter as half its speed.
  const GuestAddr lead = Ally(0);
  // A speed of -3.0 becomes a push of +1.5, raw 0x18000, on the slot-0 fighter: halved and turned
  // round. The pinned fighter goes to 640.0 and loses both speed and acceleration.
  O(f).body.velocity[0] = Fixed16(-3);
  O(f).body.acceleration[0] = 5;
  Command(3, 11, Fixed16(640));
  EXPECT_EQ(Run(3, 1), 11);
  EXPECT_EQ(Input(f), 0x1000u);
  EXPECT_EQ(X(f), Fixed16(640));
  EXPECT_EQ(int32_t(O(lead).actor.pushVelocityX2), 0x18000);
  EXPECT_EQ((std::tuple{int32_t(O(f).body.velocity[0]), int32_t(O(f).body.acceleration[0])}),
            (std::tuple{0, 0}));
  // Without the slot-0 fighter the speed is still stopped.
  PlaceInSlot(0, 0);
  // Set again because the run before cleared them. The stop must not depend on there being someone
  // to take the push.
  O(f).body.velocity[0] = Fixed16(-3);
  O(f).body.acceleration[0] = 5;
  EXPECT_EQ(Run(3, 1), 11);
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), 0);
}

TEST_F(Type03Test, FollowingTheLeaderClosesInThenActsAtRandom) {
  // The leader stands at 100.0 and the follower 72.0 plus one raw unit to its right, just far
  // enough to walk left with 0x04.
  const GuestAddr lead = Ally(1, Fixed16(100), 0);
  const GuestAddr f = Ally(4, Fixed16(172) + 1, 0);
  Command(4, 12);
  EXPECT_EQ(Run(4, 4), 12);
  EXPECT_EQ(Input(f), 0x04u);
  O(f).body.position[0] = Fixed16(172);  // exactly 72.0: near
  struct Draw {
    uint32_t draw;
    uint32_t input, second;
  };
  // RandomBelow(4) of a draw d is d >> 30.
  for (const Draw& d : {Draw{0, 0, 0x100}, Draw{0x40000000, 0x04, 0x100},
                        Draw{0x80000000, 0x02, 0x200}, Draw{0xC0000000, 0, 0x200}}) {
    // Both words are cleared so that one draw's input cannot pass for the next one's. 0x40000000
    // >> 30 is 1: hold 0x04 and press 0x100. 0x80000000 gives 2: hold 0x02 and press 0x200.
    F(f).input.pad.held = 0;
    F(f).input.pad.pressed = 0;
    ScriptDraws({d.draw});
    EXPECT_EQ(Run(4, 4), 12);
    EXPECT_EQ((std::tuple{Input(f), uint32_t(F(f).input.pad.pressed)}),
              (std::tuple{d.input, d.second}))
        << d.draw;
  }
  // Not idle: nothing drawn. No leader: nothing at all.
  AnswerConst(Fighter::kSlotActionNumber, 3);
  // The number of draws is checked and not just the input, since a draw taken while busy would
  // shift the numbers that later callers get.
  ScriptDraws({});
  EXPECT_EQ(Run(4, 4), 12);
  EXPECT_EQ(DrawsMade(), 0u);
  // Unsetting principal 0 removes the leader although a fighter still stands in slot 1: the
  // command looks him up through the principals.
  S().principalSlots[0] = -1;
  EXPECT_EQ(Run(4, 4), 12);
  (void)lead;
}

// --- Action starts, messages and the walks out ---------------------------------------------------

TEST_F(Type03Test, ActionStarts) {
  HearSoundEffects();
  const GuestAddr f = Ally(3);
  // Command 14 starts action 12 and sets the actor's command byte to 2. Parameter 1 ends it in
  // this call; with 0 it stays at 14.
  Command(3, 14, 1);
  EXPECT_EQ(Run(3, 1), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{12}));
  EXPECT_EQ(O(f).actor.command, 2);
  Command(3, 14, 0);
  EXPECT_EQ(Run(3, 1), 14);
  // A single call both starts the action and ends the command at 1. Commands 15 and 21 share
  // action 66.
  for (auto [a, action] : {std::pair{15, 66u}, {16, 69u}, {21, 66u}, {28, 88u}}) {
    slot_calls_.clear();
    Command(3, a, Fixed16(9));
    EXPECT_EQ(Run(3, 1), 1) << a;
    EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{action})) << a;
  }
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 0u);
  EXPECT_EQ(O(f).small.boxLists, 255) << "28";
  // The sounds are gathered from the start of the test, so all the starts above play just one,
  // 598.
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{598}));
  for (auto [a, pose] : {std::pair{3, 4u}, {29, 101u}}) {
    slot_calls_.clear();
    Command(3, a);
    EXPECT_EQ(Run(3, 1), 1);
    EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).at(0).r4, pose);
  }
  Command(3, 31);
  EXPECT_EQ(Run(3, 1), 1);
  // 13 ends in 1, or walks a fighter without a player out.
  Command(3, 13);
  EXPECT_EQ(Run(3, 1), 1);
  // With -1 in its entry the slot has no player, and 13 turns into 19, the walk out to the left.
  State().slotEntries[3] = -1;
  Command(3, 13);
  EXPECT_EQ(Run(3, 1), 19);
}

// With parameter 0 the first call starts action 72, although the fighter already answers 72, and
// sets the parameter to 1. That 1 records the start: later calls start nothing and wait for action
// 16, then go on to 18, the walk out to the right.
TEST_F(Type03Test, GivenWithB1Command17OnlyWaitsForIdle) {
  Ally(3);
  AnswerConst(Fighter::kSlotActionNumber, 72);
  Command(3, 17, 0);
  EXPECT_EQ(Run(3, 1), 17);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{72}));
  EXPECT_EQ(B(3), 1);
  slot_calls_.clear();
  EXPECT_EQ(Run(3, 1), 17);
  EXPECT_TRUE(ActionsStarted().empty());
  AnswerConst(Fighter::kSlotActionNumber, 16);
  EXPECT_EQ(Run(3, 1), 18);
}

TEST_F(Type03Test, TheWalkOutCountsItsLengthLess8AndAtLeastOneFrame) {
  struct Case {
    int32_t a;
    uint32_t walk;
    int32_t b;
    int32_t x;
  };
  // The move's answer, less 8, becomes the counter: 30 gives 22 and 9 gives 1, while 5 and 0 are
  // raised to 1. Command 18 aims 448.0 to the right, 100 + 448 = 548, and 19 as far to the left,
  // 100 - 448 = -348, both on the fighter's own line.
  for (const Case& c : {Case{18, 9, 1, Fixed16(548)}, Case{19, 30, 22, Fixed16(-348)},
                        Case{18, 5, 1, Fixed16(548)}, Case{19, 0, 1, Fixed16(-348)}}) {
    SCOPED_TRACE(c.walk);
    slot_calls_.clear();
    const GuestAddr f = Ally(9, Fixed16(100), Fixed16(96));
    AnswerConst(Fighter::kSlotDepthMove, c.walk);
    Command(9, c.a);
    EXPECT_EQ(Run(9, 255), 32);
    EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove).at(0),
              (SlotCall{Fighter::kSlotDepthMove, f, uint32_t(c.x), uint32_t(Fixed16(96)), 0}));
    EXPECT_EQ(B(9), c.b);
    // The call that began the walk set the counter, so b - 1 more calls answer 32 and the one
    // after them answers 33 and sets finished. From 22 that is 21 calls and then the end.
    for (int32_t i = 1; i < c.b; ++i) EXPECT_EQ(Run(9, 255), 32);
    EXPECT_EQ(O(f).finished, 0);
    EXPECT_EQ(Run(9, 255), 33);
    EXPECT_EQ(O(f).finished, 1);
    EXPECT_EQ(Run(9, 255), 33);
  }
}

TEST_F(Type03Test, ThePartysLinesByRole) {
  struct Case {
    uint32_t role;
    int8_t player;
    std::vector<uint32_t> lines;
  };
  // In the rows that speak, the message is 10 plus the role: role 3 gives 13. Roles 0 and 255 and
  // a fighter without a player queue nothing, and the command ends at 1 all the same.
  for (const Case& c : {Case{3, 0, {13}}, Case{1, 0, {11}}, Case{5, 0, {15}}, Case{0, 0, {}},
                        Case{255, 0, {}}, Case{3, -1, {}}}) {
    Put(4, c.player);
    Command(4, 20);
    EXPECT_EQ(Run(4, c.role), 1);
    EXPECT_EQ(TakeMessages(), c.lines) << c.role;
  }
}

// --- The glow and the effects in front -----------------------------------------------------------

TEST_F(Type03Test, TheGlowGrowsThenFadesAndEndsTheFighter) {
  HearSoundEffects();
  const GuestAddr f = Ally(9, Fixed16(500), 0);
  // Layer 10 leaves room on both sides: the glow takes 12 on even stage frames and 8 on odd ones,
  // so it flickers before and behind the fighter.
  O(f).body.drawLayer = 10;
  Command(9, 22, 0);
  std::vector<int32_t> steps;
  int32_t result = 0;
  int calls = 0;
  // The parameter is the glow's step. It grows by 4 a call up to 128, by 2 up to 384, and then by
  // (step - 368) >> 3, faster and faster. So 32 calls reach 128, 128 more reach 384 and 34 more
  // reach 1103, where the answer is 33. The bound of 400 keeps an endless glow from hanging the
  // test.
  for (; calls < 400 && result != 33; ++calls) {
    const std::vector<GuestAddr> before = Objects();
    State().stageFrames = uint32_t(calls);
    result = Run(9, 255);
    steps.push_back(B(9));
    const std::vector<GuestAddr> glow = Made(before, EffectC19::kVTable);
    ASSERT_EQ(glow.size(), 1u) << calls;
    const BodyRecord& e = O(glow[0]).body;
    EXPECT_EQ(e.drawLayer, calls % 2 ? 8 : 12);
    const int32_t b = B(9);
    // The two factors grow together to 128, then x alone grows to 384, then x shrinks while y
    // grows: step 432 gives 768 - 432 = 336 and 864 - 640 = 224. Past 768 the x factor is
    // negative.
    const int32_t sx = b <= 128 ? b : b <= 384 ? b : 768 - b;
    const int32_t sy = b <= 128 ? b : b <= 384 ? 128 : 2 * b - 640;
    EXPECT_EQ((std::tuple{int32_t(e.scaleFactorX), int32_t(e.scaleFactorY)}), (std::tuple{sx, sy}));
  }
  EXPECT_EQ(steps[31], 128);
  EXPECT_EQ(steps[159], 384);
  EXPECT_EQ(calls, 194);
  EXPECT_EQ(steps.back(), 1103);
  EXPECT_EQ(O(f).finished, 1);
  EXPECT_EQ(A(9), 33);
  // Action 0 again on every call from b = 768 on, the fighter being in another action.
  const std::vector<uint32_t> actions = ActionsStarted();
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions[0], 70u);
  // A call acts on the step it finds, not the one it leaves. Five calls find 768 or more (778,
  // 829, 886, 950 and 1022); the final 1103 is found by none of the counted calls, so the last
  // entry is left out.
  const size_t late =
      size_t(std::count_if(steps.begin(), steps.end() - 1, [](int32_t b) { return b >= 768; }));
  EXPECT_EQ(actions, [&] {
    std::vector<uint32_t> v{70};
    v.insert(v.end(), late, 0);
    return v;
  }());
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{486, 487}));
}

TEST_F(Type03Test, TheGlowRestartsAction0PastB768AndGoesOnWithoutItsEffect) {
  const GuestAddr f = Ally(9);
  // At step 800 action 0 is started if the fighter is in action 5 but not if it is already in 0.
  // The step grows by (800 - 368) >> 3 = 54 in both cases.
  for (auto [action, starts] : {std::pair{0u, 0u}, {5u, 1u}}) {
    slot_calls_.clear();
    AnswerConst(Fighter::kSlotActionNumber, action);
    Command(9, 22, 800);
    EXPECT_EQ(Run(9, 255), 22);
    EXPECT_EQ(ActionsStarted().size(), starts);
    EXPECT_EQ(B(9), 800 + (432 >> 3));
  }
  // Without memory for the effect the glow still advances.
  heap().FailAll(true);
  // The step still goes from 10 to 14, so the command's length does not depend on the effect being
  // made.
  Command(9, 22, 10);
  EXPECT_EQ(Run(9, 255), 22);
  EXPECT_EQ(B(9), 14);
  heap().FailAll(false);
  (void)f;
}

TEST_F(Type03Test, TheBoltsAcrossTheFighterFollowTheGlowsStep) {
  const GuestAddr f = Ally(9, Fixed16(500), 0);
  NewKindRecord(f);
  // Below 384 the number of bolts is step / 32 + 1, at most 4: 95 / 32 is 2 and gives 3, 96 gives
  // 4. From 384 on it is 1 again.
  for (auto [b, bolts] :
       {std::pair{0, 1u}, {31, 1u}, {32, 2u}, {95, 3u}, {96, 4u}, {383, 4u}, {384, 1u}}) {
    const std::vector<GuestAddr> before = Objects();
    Command(9, 22, b);
    Run(9, 255);
    EXPECT_EQ(MadeOf(before, EffectC49::kVTable).size(), bolts) << b;
  }
}

TEST_F(Type03Test, TheEffectsInFrontWaitForTheViewAndAreKeptUpToSix) {
  HearSoundEffects();
  const GuestAddr f = Ally(13, Fixed16(500), 0);
  O(f).body.drawLayer = 10;
  // The view is 10.0 short of its target, so the command counts no step and starts no action until
  // the two centres agree.
  Window().currentCentre = Fixed16(1990);
  Command(13, 24, 0);
  EXPECT_EQ(Run(13, 255), 24);
  EXPECT_EQ(B(13), 0);
  EXPECT_TRUE(ActionsStarted().empty());
  Window().currentCentre = Fixed16(2000);
  std::vector<GuestAddr> made;
  int32_t result = 0;
  for (int i = 0; i < 61; ++i) {
    // The list of objects is taken anew before each call, so an effect is gathered once, in the
    // call that made it.
    const std::vector<GuestAddr> before = Objects();
    result = Run(13, 255);
    for (GuestAddr e : Made(before, EffectC13::kVTable)) made.push_back(e);
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{54}));
  // Besides the effect's own sound (its record asks for it).
  const std::vector<int32_t> sounds = PlayedIds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 1026), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 1025), 0);
  ASSERT_EQ(made.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // The effect stands 64.0 ahead of the fighter: 500 + 64 = 564 with facing 0, and 500 - 64 =
    // 436 with facing 1 further down.
    EXPECT_EQ(int32_t(O(made[i]).body.position[0]), Fixed16(564));
    EXPECT_EQ(int32_t(O(made[i]).body.drawLayer), 6);
    // A handle takes 8 bytes, and the effects fill the stage's handles in the order they were
    // made.
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(stage_, &StageType03::effects) + 8 * i), made[i]);
  }
  EXPECT_EQ((std::vector<int32_t>{O(made[0]).body.position[2], O(made[1]).body.position[2],
                                  O(made[2]).body.position[2]}),
            (std::vector<int32_t>{Fixed16(96), Fixed16(192), 0}));
  EXPECT_EQ(T().effectCount, 3);
  // Slot 12's sound; a full set of handles takes no more.
  const GuestAddr g12 = Ally(12, Fixed16(500), 0);
  O(g12).body.facing = 1;
  // The count alone is raised to 6, which is how the command knows the set is full. The next
  // effect is still made and placed, but no handle takes it and the count stays 6.
  T().effectCount = 6;
  Command(12, 24, 0);
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(12, 255), 24);
  const std::vector<GuestAddr> seventh = Made(before, EffectC13::kVTable);
  ASSERT_EQ(seventh.size(), 1u);
  EXPECT_EQ(int32_t(O(seventh[0]).body.position[0]), Fixed16(436));
  EXPECT_EQ(T().effectCount, 6);
  EXPECT_EQ(PlayedIds().back(), 1025);
}

// --- The controller ------------------------------------------------------------------------------

class Type03ControllerTest : public Type03Test {
 protected:
  Type03ControllerTest() {
    Mode(0);
    f_ = Ally(10, Fixed16(1000), Fixed16(96));
    Command(10, 5);
    Run(10, 255);
    // Command 5 moved the fighter to the view edge, so it is brought back to 1000.0. The
    // controller's point is set to the same x, and the tests start with a distance of 0.
    At(f_, Fixed16(1000), Fixed16(96));
    c_ = HandleGet(g(), rex::AddrOf(f_, &GameObject::controlLink));
    C().words68[0] = Fixed16(1000);
  }
  FighterController& C() { return g().ref<FighterController>(c_); }
  void Think() { StageType03Controller49::Update(g(), c_); }
  GuestAddr f_ = 0, c_ = 0;
};

// Command 5 attached a kind-49 controller that knows its stage. The neighbouring kinds 48 and 50
// get 0 and no object.
TEST_F(Type03ControllerTest, OnlyKind49IsMade) {
  ASSERT_NE(c_, 0u);
  EXPECT_EQ(g().ref<StageType03Controller49>(c_).stage, stage_);
  for (int16_t kind : {48, 50})
    EXPECT_EQ(StageType03::CreateStageController(g(), stage_, kind), 0u);
}

// Input 4 is left and 8 is right. With nobody near on the same line the fighter holds left; one
// 79.0 to its left makes it hold right, away from him, and so does one at the same x. A z that
// differs by one raw unit is another line and does not count.
TEST_F(Type03ControllerTest, ItHoldsAwayFromTheNearestWatchedFighterOnItsLine) {
  struct Case {
    uint32_t slot;
    int32_t x, z;
    uint32_t input;
  };
  const Case cases[] = {
      {0, Fixed16(1080), Fixed16(96), 4},      // exactly 80.0: too far to matter
      {0, Fixed16(921), Fixed16(96), 8},       // 79.0 to the left
      {7, Fixed16(1000), Fixed16(96), 8},      // same x
      {2, Fixed16(1010), Fixed16(96) + 1, 4},  // another line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // Back to state 0, so each row also shows the first call passing to state 1, watching, and
    // setting the input at once.
    C().parameter = 0;
    const GuestAddr o = Ally(c.slot, c.x, c.z);
    Think();
    EXPECT_EQ(Input(f_), c.input);
    EXPECT_EQ(O(f_).actor.bytes249[0], 1);
    EXPECT_EQ(C().parameter, 1);
    PlaceInSlot(c.slot, 0);
    (void)o;
  }
  // A tie: slot 0 comes first.
  C().parameter = 0;
  // Both stand 40.0 away on opposite sides. The one on the right in slot 0 is chosen, so the
  // fighter holds left; choosing slot 7 would give 8.
  Ally(0, Fixed16(1040), Fixed16(96));
  Ally(7, Fixed16(960), Fixed16(96));
  Think();
  EXPECT_EQ(Input(f_), 4u);
}

TEST_F(Type03ControllerTest, FarFromTheTargetAction65TurnsInto66) {
  AnswerConst(Fighter::kSlotActionNumber, 65);
  // 255.0 from the point is still near and leaves action 65 running. 256.0, on the other side, is
  // far: action 66 starts, the input is cleared and the state becomes 2.
  O(f_).body.position[0] = Fixed16(1000) - Fixed16(255);
  Think();
  EXPECT_EQ(C().parameter, 1);
  EXPECT_TRUE(ActionsStarted().empty());
  O(f_).body.position[0] = Fixed16(1256);
  Think();
  EXPECT_EQ(C().parameter, 2);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{66}));
  EXPECT_EQ((std::tuple{Input(f_), O(f_).actor.command}), (std::tuple{0u, uint8_t(1)}));
  // In state 2 it stays while far and in action 66, else back to watching.
  AnswerConst(Fighter::kSlotActionNumber, 66);
  Think();
  EXPECT_EQ(C().parameter, 2);
  // 100.0 from the point is near again, which ends state 2 although the fighter is still in action
  // 66.
  O(f_).body.position[0] = Fixed16(1100);
  Think();
  EXPECT_EQ(C().parameter, 1);
  // Watching in action 66 stands the fighter; action 22 takes it to 65.
  slot_calls_.clear();
  Think();
  AnswerConst(Fighter::kSlotActionNumber, 22);
  Think();
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{16, 65}));
}

TEST_F(Type03ControllerTest, AnEventFreezesItAndALostFighterDropsIt) {
  // An event stops the controller before its first step: the state stays 0 and no input is set.
  Event(3);
  Think();
  EXPECT_EQ(C().parameter, 0);
  EXPECT_EQ(Input(f_), 0u);
  Event(0);
  C().parameter = 3;
  Think();
  EXPECT_EQ(C().dropped, 1);
  C().dropped = 0;
  C().parameter = 1;
  PlaceInSlot(10, 0);
  // The slot and the controller's handle refer to the fighter separately, so both are emptied; it
  // is the empty handle that makes the controller drop itself.
  HandleRelease(g(), rex::AddrOf(c_, &FighterController::fighter), 0);
  Think();
  EXPECT_EQ(C().dropped, 1);
}

}  // namespace
}  // namespace qf::test
