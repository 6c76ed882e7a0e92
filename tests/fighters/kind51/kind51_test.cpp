// The kind-51 class: its members and their arming, the special-move check, the starts, the
// directional move and the hover, leap and dash steps.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind51/fighter_kind51.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind51;

// Builds kind-51 fighters whose virtual calls are recorded instead of run. The tests steer the
// answers through inherited state such as open_gates_, frame_, finished_ and may_land_, then read
// the calls back with SlotOrder, CallsOf and CountOf. Recorded calls pile up, so a test clears
// slot_calls_ before the step it wants to see alone.
class Kind51Test : public KindFighterTest {
 protected:
  Kind51Test() {
    HearSoundEffects();
    ObjectRegistry::Init(g(), 2);
  }
  // The order matters: Construct writes the class's real table at offset 0, so the recording table
  // has to be stored after it or the slot calls would not reach the fixture.
  GuestAddr Kind51() {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = 51;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    return f;
  }
  K& View(GuestAddr f) { return g().ref<K>(f); }
};

// Uses a raw junk block rather than Kind51(), which would replace the table checked here. Starting
// from junk means a zero count or an empty handle must have been written by Construct, and the
// tail check catches a clear that runs past sizeof(K).
TEST_F(Kind51Test, ConstructBuildsTheMembersInAClearedBlock) {
  GuestAddr f = JunkBlock(sizeof(K));
  EXPECT_EQ(K::Construct(g(), f), f);
  ExpectJunkTailUntouched(f, sizeof(K));
  EXPECT_EQ(g().u32(f), K::kVTable);
  EXPECT_EQ(g().u32(f + 1884), Handle::kVTable);
  EXPECT_EQ(HandleGet(g(), f + 1884), 0u);
  EXPECT_EQ(View(f).timerA.vtable, SequenceTimerVariantA::kVTable);
  // The variant letters don't follow the member letters: timer C is variant D and timer E is
  // variant B.
  EXPECT_EQ(View(f).timerC.vtable, SequenceTimerVariantD::kVTable);
  EXPECT_EQ(View(f).timerE.vtable, SequenceTimerVariantB::kVTable);
  EXPECT_EQ(g().u8(f + 2044), 8);  // record B's count byte
  EXPECT_EQ(View(f).timerA.output.count, 0);
}

TEST_F(Kind51Test, RequestMoveArmsByCodeAndAsksSlot273For500) {
  GuestAddr f = Kind51();
  K::RequestMove(g(), f, 102, 1);
  // Code 102 arms record B, which lies between timer A at 1892 and timer C at 2104. Both of its
  // counters must start at 9.
  EXPECT_EQ(g().s32(f + 2032), 9);
  EXPECT_EQ(g().s32(f + 2036), 9);
  K::RequestMove(g(), f, 101, 1);
  EXPECT_EQ(g().s32(f + 1996), 9);
  EXPECT_EQ(g().u8(f + 1976), 1);
  K::RequestMove(g(), f, 104, 0);
  EXPECT_GT(g().s32(f + 2256), 0);
  // Codes outside the rows change none of the members.
  GuestAddr quiet = Kind51();
  // A byte snapshot shows a change in any field, not just the counts. It runs from the handle at
  // 1884 to 2444, past the start of timer E at 2308. Codes 99 and 107 sit just outside the rows'
  // 100 to 106, and 499 and 501 on either side of 500.
  std::vector<uint8_t> before(g().host(quiet + 1884), g().host(quiet + 1884) + 560);
  for (int32_t code : {0, 99, 107, 300, 499, 501, 1000}) {
    K::RequestMove(g(), quiet, code, 1);
    EXPECT_EQ(std::vector<uint8_t>(g().host(quiet + 1884), g().host(quiet + 1884) + 560), before)
        << code;
  }
  // No calls have been cleared since the test began, so this also covers the row codes asked for
  // earlier.
  EXPECT_TRUE(CallsOf(K::kSlotRequest500).empty());
  K::RequestMove(g(), quiet, 500, 7);
  ASSERT_EQ(CallsOf(K::kSlotRequest500).size(), 1u);
  EXPECT_EQ(CallsOf(K::kSlotRequest500)[0].fighter, quiet);
  EXPECT_EQ(CallsOf(K::kSlotRequest500)[0].r4, 500u);
  EXPECT_EQ(CallsOf(K::kSlotRequest500)[0].r5, 7u);
}

TEST_F(Kind51Test, TheSpecialMoveCheckConsumesTheFirstReadyMember) {
  open_gates_ = {0, 1, 2, 3, 4};
  // Timer A without bits: no move, the facing copied, consumed, 1.
  GuestAddr f = Kind51();
  // With no button bits the row has no start to choose, yet the member is still spent and the
  // result is 1. A result of 1 therefore doesn't prove that a move began.
  View(f).timerA.output.count = 5;
  View(f).timerA.outputSide = 1;
  EXPECT_EQ(K::TryStartSpecialMove(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(View(f).timerA.output.count, 0);
  // Everything armed: only A goes, by its bit 1.
  GuestAddr all = Kind51();
  // These offsets are timers A, C and E. Flags of 3 set both bits, so the A1 start expected below
  // also shows that bit 1 is tried before bit 0.
  for (GuestAddr t : {all + 1892, all + 2104, all + 2308}) {
    g().ref<SequenceTimer>(t).output.count = 5;
    g().ref<SequenceTimer>(t).buttonFlags = 3;
  }
  K::RequestMove(g(), all, 102, 0);
  K::RequestMove(g(), all, 104, 0);
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartSpecialMove(g(), all), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMoveA1});
  EXPECT_GT(View(all).timerC.output.count, 0);
  EXPECT_GT(g().s32(all + 2032), 0);
  // Then B, C, D and E in turn.
  std::vector<uint32_t> moves;
  while (K::TryStartSpecialMove(g(), all)) moves.push_back(SlotOrder().back());
  // Each successful call spends one member, which is what ends the loop above. With all the gates
  // open, the order comes from the rows, so E is last despite its gate 2.
  EXPECT_EQ(moves,
            (std::vector<uint32_t>{K::kSlotMoveB, K::kSlotMoveC, K::kSlotMoveD, K::kSlotMoveE1}));
  // Timer C without bit 1 stays armed while D and E go.
  GuestAddr c = Kind51();
  View(c).timerC.output.count = 5;
  // Flags of 1 lack bit 1, and timer C's row needs 2, so C is passed over without being spent.
  // Timer A has no such need and is consumed even without bits.
  View(c).timerC.buttonFlags = 1;
  View(c).timerE.output.count = 5;
  View(c).timerE.buttonFlags = 1;
  Body(c).facing = 1;
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartSpecialMove(g(), c), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMoveE0});
  EXPECT_EQ(View(c).timerC.output.count, 5);
  // Timer E's row doesn't restore the facing, unlike timer A's, so the 1 set above has to survive
  // the move.
  EXPECT_EQ(Body(c).facing, 1);
  EXPECT_EQ(K::TryStartSpecialMove(g(), c), 0u);
  // A closed group keeps its member.
  open_gates_ = {1, 2, 3, 4};
  GuestAddr shut = Kind51();
  View(shut).timerA.output.count = 5;
  EXPECT_EQ(K::TryStartSpecialMove(g(), shut), 0u);
  EXPECT_EQ(View(shut).timerA.output.count, 5);
}

TEST_F(Kind51Test, TheStartsSetTheirMotion) {
  // The param44 column is checked against acceleration[2], and a sound of -1 means that none may
  // play. A push of kMidAction means the start leaves that speed alone, while 0 means it clears
  // it.
  struct Case {
    GuestAddr address;
    int32_t sequence;
    uint8_t command;
    int32_t vx, vy, ay, param44, push;
    int32_t sound;
  };
  // Speeds and accelerations are 16.16 fixed point, so 0x4000 is 0.25 and 0x3000 is 0.1875.
  // Negative vertical speed is upward, since y grows toward the floor.
  const Case cases[] = {
      {0x82558BC8, 216, 38, 0, Fixed16(-6), 0x4000, 0x180, kMidAction, -1},
      {0x825588C8, 219, 39, Fixed16(8), 0, 0, 17, 0, -1},
      {0x82558A18, 224, 42, 0, Fixed16(-8), 0x3000, 0, 0, 885},
      {0x82558AB0, 225, 43, Fixed16(4), Fixed16(8), 0, 0, 0, 845},
      {K::StartMove226Address, 226, 36, Fixed16(6), 0, 0, 0, 0, 886},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    QuietCooldowns();
    GuestAddr f = Kind51();
    // Starting in mid-action keeps an expected zero from passing merely because a new fighter
    // already held it.
    SetMidAction(f);
    Body(f).actionTimer = 9;
    F(f).stepCounter.count = 4;
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(false, c.sequence, false);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(Body(f).acceleration[2], c.param44);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.push);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
    EXPECT_EQ(Played().size(), played + (c.sound >= 0 ? 1 : 0));
    if (c.sound >= 0 && !Played().empty()) {
      EXPECT_EQ(Played().back().id, c.sound);
    }
  }
}

TEST_F(Kind51Test, Move226UnderTheRuleOptionHandsOverAfterItsSound) {
  RuleOption(true);
  GuestAddr f = Kind51();
  GuestAddr common = Kind51();
  for (GuestAddr v : {f, common}) SetMidAction(v);
  F(f).stepCounter.count = 5;
  F(f).stepCounter.limit = 7;
  // The twin supplies the expected result, so the test doesn't repeat the common action's rules.
  // It runs before the sound count is taken, which keeps its sounds out of the check below.
  uint32_t expected = Fighter::StartAction294(g(), common);
  QuietCooldowns();
  size_t played = Played().size();
  EXPECT_EQ(K::StartMove226(g(), f), expected);
  EXPECT_EQ(F(f).stepCounter.count, 0);
  EXPECT_EQ(F(f).stepCounter.limit, 0);
  EXPECT_EQ(F(f).object.actor.command, 29);
  // More than one new sound is allowed, because the common action may play its own. The entry at
  // the old size is the first new one, so 886 has to come before the hand-over.
  ASSERT_GT(Played().size(), played);
  EXPECT_EQ(Played()[played].id, 886);
}

TEST_F(Kind51Test, TheDirectionalMoveGoesOnceThenDropsTheTaps) {
  open_gates_ = {5};
  GuestAddr f = Kind51();
  Body(f).facing = 1;
  // Both tap members are armed, but one call spends just the first and turns the fighter from 1 to
  // 0. The second stays at 3 so that the next call can show it being dropped.
  F(f).sequences[1].output.count = 3;
  F(f).sequences[2].output.count = 3;
  EXPECT_EQ(K::TryStartDirectionalMove(g(), f), 1u);
  EXPECT_EQ(Body(f).facing, 0);
  EXPECT_EQ(CountOf(K::kSlotDirectionalMove), 1u);
  EXPECT_EQ(F(f).sequences[1].output.count, 0);
  EXPECT_EQ(F(f).sequences[2].output.count, 3);
  // The flag is set: member 3 is dropped and the common check answers.
  GuestAddr twin = Kind51();
  Fighter::SetFlag1860(g(), twin, K::kDirectionalFlag, 1);
  uint32_t common = Fighter::ChooseAirActionFromInput(g(), twin);
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartDirectionalMove(g(), f), common);
  EXPECT_EQ(CountOf(K::kSlotDirectionalMove), 0u);
  EXPECT_EQ(F(f).sequences[2].output.count, 0);
  // Under the rule option the members are not looked at.
  RuleOption(true);
  // A new fighter is needed because the first one already has its directional flag set, which
  // would block the move even without the option.
  GuestAddr ruled = Kind51();
  F(ruled).sequences[1].output.count = 3;
  K::TryStartDirectionalMove(g(), ruled);
  EXPECT_EQ(F(ruled).sequences[1].output.count, 3);
  EXPECT_EQ(CountOf(K::kSlotDirectionalMove), 0u);
}

TEST_F(Kind51Test, TheHoverSteersInHalfStepsInsideItsLimit) {
  struct Case {
    int32_t vy;
    uint32_t input;
    int32_t after;
  };
  // The limit is tested before the half step is added: -3.75 is inside 4.0 and goes on to -4.25,
  // while -4.0 stays put. Opposite inputs cancel out.
  const Case cases[] = {
      {-0x3C000, Fighter::kInputAct, -0x44000},  // -3.75 -> -4.25
      {-0x40000, Fighter::kInputAct, -0x40000},  // -4.0 stays
      {0x3C000, Fighter::kInputDown, 0x44000},          {0x40000, Fighter::kInputDown, 0x40000},
      {0, Fighter::kInputAct | Fighter::kInputDown, 0},
  };
  for (const Case& c : cases) {
    GuestAddr f = Kind51();
    frame_ = 1;
    Body(f).acceleration[2] = 5;
    Body(f).velocity[0] = Fixed16(2);
    Body(f).velocity[1] = c.vy;
    // This word is the floor height. At 500.0 it is far below the fighter and can't interfere,
    // while the loop further down uses 50.0 with the fighter at 60.0 to force the clamp.
    Body(f).familyWord = uint32_t(Fixed16(500));
    Place(f, Fixed16(100), Fixed16(100), 0);
    F(f).input.pad.held = c.input;
    EXPECT_EQ(K::StepHover(g(), f), 1u);
    EXPECT_EQ(Body(f).velocity[1], c.after) << c.vy;
    EXPECT_EQ(Body(f).position[0], Fixed16(102));
    EXPECT_EQ(Body(f).position[1], Fixed16(100) + c.after);
  }
  // Frame 0 and frames past +44 neither steer nor move, but clamp to the floor and end.
  for (int32_t frame : {0, 6}) {
    GuestAddr f = Kind51();
    frame_ = frame;
    Body(f).acceleration[2] = 5;
    Body(f).velocity[0] = Fixed16(2);
    Body(f).familyWord = uint32_t(Fixed16(50));
    Place(f, Fixed16(100), Fixed16(60), 0);
    F(f).input.pad.held = Fighter::kInputAct;
    finished_ = true;
    slot_calls_.clear();
    EXPECT_EQ(K::StepHover(g(), f), 0u);
    EXPECT_EQ(Body(f).position[0], Fixed16(100));
    EXPECT_EQ(Body(f).position[1], Fixed16(50));
    EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
    finished_ = false;
  }
}

TEST_F(Kind51Test, TheLeapReleasesItsOrbitOnEvenTicksAndLands) {
  std::vector<std::vector<int32_t>> trios;
  Fake(SpawnEffectB01TrioAddress, [&](Guest g) {
    trios.push_back({int32_t(g.ctx.r3.u32), int32_t(g.ctx.r4.u32), int32_t(g.ctx.r5.u32),
                     int32_t(g.ctx.r6.u32), int32_t(g.ctx.r7.u32)});
  });
  auto attacks = [&] {
    // Attacks are counted through the registry by class table, so the difference across one step
    // tells whether that step released one.
    return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(21))).size();
  };
  frame_ = 3;
  struct Case {
    int16_t tick;
    bool sound, attack;
  };
  // Tick 2 is even but silent, so the sound follows a stricter rule than the attack. Tick 65 shows
  // that an odd tick gives neither yet still advances the timer.
  for (Case c : {Case{64, true, true}, Case{65, false, false}, Case{2, false, true}}) {
    SCOPED_TRACE(c.tick);
    QuietCooldowns();
    GuestAddr f = Kind51();
    // The leap keeps its orbit radius in the same field that the hover uses as its last steering
    // frame.
    Body(f).acceleration[2] = kKind51OrbitRadius;
    Body(f).actionTimer = c.tick;
    Body(f).velocity[1] = -Fixed16(2);
    Body(f).familyWord = uint32_t(Fixed16(500));
    Place(f, Fixed16(100), Fixed16(100), Fixed16(30));
    size_t before = attacks(), played = Played().size();
    EXPECT_EQ(K::StepLeapWithOrbit(g(), f), 1u);
    EXPECT_EQ(attacks(), before + (c.attack ? 1 : 0));
    EXPECT_EQ(PlayedIds(played), c.sound ? std::vector<int32_t>{945} : std::vector<int32_t>{});
    EXPECT_EQ(Body(f).actionTimer, c.tick + 1);
  }
  // Falling sets the fall acceleration and lands when the landing slot agrees.
  GuestAddr f = Kind51();
  Body(f).acceleration[1] = Fixed16(1);
  Body(f).velocity[0] = Fixed16(3);
  Body(f).familyWord = uint32_t(Fixed16(100));
  // One unit, 1/65536, above the floor, so the slightest fall this tick reaches it. The height
  // must then be exactly 100.0, and x stays at 100.0 despite the speed of 3.0.
  Place(f, Fixed16(100), Fixed16(100) - 1, Fixed16(30));
  Body(f).drawLayer = 7;
  may_land_ = true;
  QuietCooldowns();
  size_t played = Played().size();
  EXPECT_EQ(K::StepLeapWithOrbit(g(), f), 1u);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{28}) << "the landing";
  EXPECT_EQ(Body(f).acceleration[1], 0x3000);
  EXPECT_EQ(Body(f).position[0], Fixed16(100));
  EXPECT_EQ(Body(f).position[1], Fixed16(100));
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  ASSERT_EQ(trios.size(), 1u);
  // The dust where it landed, at its extent and one layer up.
  EXPECT_EQ(trios[0], (std::vector<int32_t>{Fixed16(100), Fixed16(100), Fixed16(30), 256, 8}));
  // Landed: it only waits for the animation's end.
  slot_calls_.clear();
  // A speed of 5.0 would show at once if the landed fighter still moved.
  Body(f).velocity[1] = Fixed16(5);
  EXPECT_EQ(K::StepLeapWithOrbit(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], Fixed16(100));
  finished_ = true;
  EXPECT_EQ(K::StepLeapWithOrbit(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind51Test, TheDashSlowsToItsFloorUnderTheOptionAndEndsOnItsCancel) {
  RuleOption(true);
  GuestAddr f = Kind51();
  // Already at the floor speed of 0.25, or 0x4000, so any further slowing would show in both the
  // speed and the distance moved.
  Body(f).velocity[0] = Fixed16(0.25);
  Body(f).actionTimer = 2;
  Place(f, Fixed16(100), 0, 0);
  F(f).stepCounter.count = 0;
  QuietCooldowns();
  size_t played = Played().size();
  EXPECT_EQ(K::StepDash(g(), f), 1u);
  EXPECT_EQ(Body(f).velocity[0], 0x4000);
  EXPECT_EQ(Body(f).position[0], Fixed16(100) + 0x4000);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{883});  // while the tick counter is 0
  played = Played().size();
  EXPECT_EQ(K::StepDash(g(), f), 0u);
  EXPECT_EQ(CountOf(K::kSlotDashEnd), 1u);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{884});
  // Without the option: action 23 with input bit 0x1000 ends it.
  RuleOption(false);
  GuestAddr n = Kind51();
  action_ = 23;
  F(n).input.pad.pressed = 0x1000;
  slot_calls_.clear();
  QuietCooldowns();
  played = Played().size();
  EXPECT_EQ(K::StepDash(g(), n), 0u);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{884});
  EXPECT_EQ(F(n).object.actor.byte233, 16);
  // The whole order is compared: the animation steps before the cancel ends the dash, and the
  // frozen query comes after that.
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kFinishActionAirborne,
                                   kind_slot::kNotFrozen}));
}

}  // namespace
}  // namespace qf::test
