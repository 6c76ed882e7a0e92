// The kind-48 powered move: its wind-up, the charging and what ends it, the release's countdown
// and attack object, the recovery's end by gauge, and the glow renewed at steps 2 and 3.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind48/fighter_kind48.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::ppc::Fixed16;
using K = FighterKind48;
constexpr int32_t U = Fixed16(1);

class Kind48PoweredTest : public KindFighterTest {
 protected:
  Kind48PoweredTest() {
    HearSoundEffects();
    ObjectRegistry::Init(g(), 2);
  }
  GuestAddr Kind48(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Place(f, 100 * U, 150 * U, 10 * U);
    Body(f).acceleration[2] = 128 * U;
    F(f).object.actor.gaugeB = 1000;
    return f;
  }
  // Runs the step in `state`, entering it when `entry`.
  uint32_t Step(GuestAddr f, int16_t state, bool entry) {
    F(f).actionState.current = entry ? int16_t(state - 1) : state;
    F(f).actionState.pending = state;
    F(f).actionState.first = 0;
    return K::StepPoweredMove(g(), f);
  }
  int16_t Pending(GuestAddr f) { return F(f).actionState.pending; }
  GuestAddr Beam(GuestAddr f) { return HandleGet(g(), AddrOf(f, &Fighter::handle384)); }
  GuestAddr Glow(GuestAddr f) { return HandleGet(g(), AddrOf(f, &Fighter::handle392)); }
};

TEST_F(Kind48PoweredTest, TheWindUpAdvancesAtStep2) {
  GuestAddr f = Kind48();
  frame_ = 1;
  EXPECT_EQ(Step(f, 0, true), 1u);
  EXPECT_EQ(CountOf(kind_slot::kStepAnimation), 1u);
  slot_calls_.clear();
  EXPECT_EQ(Step(f, 0, false), 1u);
  EXPECT_EQ(CountOf(kind_slot::kStepAnimation), 0u);
  frame_ = 2;
  EXPECT_EQ(Step(f, 0, false), 0u);
  EXPECT_EQ(Pending(f), 1);
  EXPECT_EQ(Glow(f), 0u);  // the frame ended with the request
}

TEST_F(Kind48PoweredTest, ChargingGrowsThePowerAndPaysOutsideTheRuleOption) {
  GuestAddr f = Kind48();
  ScriptDraws({});
  QuietCooldowns();
  size_t played = Played().size();
  EXPECT_EQ(Step(f, 1, true), 1u);
  EXPECT_EQ(Played().size(), played + 1);
  EXPECT_EQ(Played().back().id, 46);
  EXPECT_EQ(Body(f).acceleration[2], 128 * U + 21845);
  EXPECT_EQ(Body(f).actionTimer, 1);
  EXPECT_LT(F(f).object.actor.gaugeB, 1000);
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 1u);
  // Under the option the gauge is neither spent nor tested, and the stat byte speeds it.
  RuleOption(true);
  GuestAddr ruled = Kind48();
  F(ruled).object.actor.gaugeB = -5;
  F(ruled).object.actor.stats[2] = 2;
  EXPECT_EQ(Step(ruled, 1, true), 1u);
  EXPECT_EQ(F(ruled).object.actor.gaugeB, -5);
  EXPECT_EQ(Body(ruled).acceleration[2], 128 * U + 3 * 0x80000 / 24);
}

TEST_F(Kind48PoweredTest, ChargingEndsOnStep3TheGaugeOrTheButtonsFromItsSixthFrame) {
  struct Case {
    const char* name;
    int32_t frame;
    int16_t gauge;
    int16_t timer;
    uint32_t buttons;
    bool ends;
  };
  const Case cases[] = {
      {"step 2", 2, 1000, 0, 0, false},           {"step 3", 3, 1000, 0, 0, true},
      {"gauge below 0", 0, -1, 0, 0, true},       {"buttons at 4", 0, 1000, 4, 0x0400, false},
      {"buttons at 5", 0, 1000, 5, 0x0100, true}, {"other buttons at 5", 0, 1000, 5, 0x0800, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind48();
    frame_ = c.frame;
    F(f).object.actor.gaugeB = c.gauge;
    Body(f).actionTimer = c.timer;
    F(f).input.pad.pressed = c.buttons;
    EXPECT_EQ(Step(f, 1, false), c.ends ? 0u : 1u);
    EXPECT_EQ(Pending(f), c.ends ? 2 : 1);
    EXPECT_EQ(Body(f).actionTimer, c.ends ? c.timer : c.timer + 1);
  }
}

TEST_F(Kind48PoweredTest, TheReleaseLastsAsLongAsThePowerBought) {
  struct Case {
    int32_t power;
    int16_t frames;  // the countdown after the entry frame's step
    bool ends;
  };
  // Below 4.0 * 65536 / 65536 nothing is bought: one release frame. Very large: 254.
  const Case cases[] = {{0x3FFFF, -1, true}, {0x40000, 0, false}, {0x7FFFFFFF, 253, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    GuestAddr f = Kind48();
    Body(f).acceleration[2] = c.power;
    frame_ = 0;
    slot_calls_.clear();
    EXPECT_EQ(Step(f, 2, true), c.ends ? 0u : 1u);
    EXPECT_EQ(Body(f).actionTimer, c.frames);
    EXPECT_EQ(Pending(f), c.ends ? 3 : 2);
    EXPECT_NE(Beam(f), 0u);
    // The signal slot hears the countdown + 20.
    ASSERT_EQ(CountOf(kind_slot::kSignalAttack), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, uint32_t(c.frames + 1 + 20));
  }
}

TEST_F(Kind48PoweredTest, TheReleaseHoldsThroughStep3AndRecoversFromStep4) {
  GuestAddr f = Kind48();
  Body(f).acceleration[2] = 0x7FFFFFFF;  // a countdown that outlasts the steps
  frame_ = 3;
  EXPECT_EQ(Step(f, 2, true), 1u);
  EXPECT_EQ(Step(f, 2, false), 1u);
  EXPECT_EQ(Pending(f), 2);
  frame_ = 4;
  EXPECT_EQ(Step(f, 2, false), 0u);
  EXPECT_EQ(Pending(f), 3);
}

TEST_F(Kind48PoweredTest, TheReleaseAimsItsAttackObjectInFrontAndHoldsIt) {
  GuestAddr f = Kind48(1);
  Body(f).scale = 512;
  Body(f).acceleration[2] = 512 * U;
  frame_ = 0;
  size_t heard = Played().size();
  Step(f, 2, true);
  EXPECT_EQ(PlayedIds(heard), std::vector<int32_t>{967});
  // The block as the attack object took it (nothing after it writes the block).
  const TransformRecord& t = F(f).spawnParams;
  EXPECT_EQ(t.position[0], 92 * U);  // 8.0 in front, facing -x
  EXPECT_EQ(t.position[1], 102 * U);
  EXPECT_EQ(t.extent, (512 * U / 512) / 256);
  EXPECT_EQ(t.param64, 256);
  EXPECT_EQ(t.halves108[0], 256);
  EXPECT_EQ(t.displayParam, 11u);
  EXPECT_EQ(t.spriteParam, 4u);
  GuestAddr beam = Beam(f);
  ASSERT_NE(beam, 0u);
  // Each later frame the object follows the fighter's point, and +36 rises by 16.0.
  Place(f, 200 * U, 150 * U, 3 * U);
  int32_t before = Body(f).acceleration[0];
  Step(f, 2, false);
  EXPECT_EQ(g().ref<GameObject>(beam).body.position[0], 192 * U);
  EXPECT_EQ(g().ref<GameObject>(beam).body.position[1], 102 * U);
  EXPECT_EQ(g().ref<GameObject>(beam).body.position[2], 3 * U);
  EXPECT_EQ(Body(f).acceleration[0], before + 16 * U);
  // Past step 3 the release ends at once.
  frame_ = 4;
  EXPECT_EQ(Step(f, 2, false), 0u);
  EXPECT_EQ(Pending(f), 3);
}

TEST_F(Kind48PoweredTest, AScaleOfZeroTrapsAndGivesZero) {
  GuestAddr f = Kind48();
  Body(f).scale = 0;
  frame_ = 0;
  const size_t traps = logs().Count("trap");
  Step(f, 2, true);
  EXPECT_EQ(logs().Count("trap"), traps + 1);
  EXPECT_EQ(F(f).spawnParams.extent, 0);
}

TEST_F(Kind48PoweredTest, TheRecoveryEndsByTheGauge) {
  for (int16_t gauge : {int16_t(0), int16_t(-1)}) {
    GuestAddr f = Kind48();
    F(f).object.actor.gaugeB = gauge;
    EXPECT_EQ(Step(f, 3, true), 1u);
    ASSERT_EQ(CountOf(kind_slot::kLandWithImpact), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 4u);
    finished_ = true;
    slot_calls_.clear();
    EXPECT_EQ(Step(f, 3, false), 0u);
    EXPECT_EQ(CountOf(kind_slot::kEndActionNegative), gauge < 0 ? 1u : 0u);
    EXPECT_EQ(CountOf(kind_slot::kEndAction), gauge < 0 ? 0u : 1u);
    finished_ = false;
  }
}

TEST_F(Kind48PoweredTest, TheGlowIsRenewedOnlyAtSteps2And3) {
  GuestAddr f = Kind48();
  GuestAddr old = NewKind(sizeof(GameObject));
  HandleRelease(g(), AddrOf(f, &Fighter::handle392), old);
  Body(f).acceleration[2] = Fixed16(16);
  for (int32_t frame : {0, 1, 4}) {
    frame_ = frame;
    std::vector<GuestAddr> before = Objects();
    Step(f, 5, false);
    EXPECT_TRUE(MadeSince(before).empty()) << frame;
  }
  EXPECT_EQ(Glow(f), old);
  EXPECT_EQ(g().ref<GameObject>(old).finished, 0);
  frame_ = 2;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Step(f, 5, false), 1u);  // a state above 3 goes straight to the glow
  EXPECT_EQ(g().ref<GameObject>(old).finished, 1);
  std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(Glow(f), made[0]);
  frame_ = 3;
  Step(f, 5, false);
  EXPECT_EQ(g().ref<GameObject>(made[0]).finished, 1);
  EXPECT_NE(Glow(f), made[0]);
  // The charging's sparks are no glow: they leave the handle alone at step 1.
  frame_ = 1;
  GuestAddr held = Glow(f);
  Step(f, 1, true);
  EXPECT_EQ(Glow(f), held);
}

}  // namespace
}  // namespace qf::test
