// The kind-51 action routines: the twin strike, the circling, straight, steered and diving moves,
// and the hand-over to a kind-47 fighter.
#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind51/fighter_kind51.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/world/support/whole_records.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::ppc::Fixed16;
using K = FighterKind51;
constexpr int32_t U = Fixed16(1);
constexpr int32_t kFloor = 200 * U;

class Kind51ActionTest : public KindFighterTest {
 protected:
  Kind51ActionTest() {
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
  }
  GuestAddr Kind51(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = 51;
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).familyWord = uint32_t(kFloor);
    Place(f, 100 * U, 150 * U, 10 * U);
    return f;
  }
  size_t Blades() { return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(8))).size(); }
};

TEST_F(Kind51ActionTest, TheTwinStrikeFlashesOnItsFourthTickOnly) {
  GuestAddr f = Kind51();
  for (uint8_t tick = 0; tick < 6; ++tick) {
    SCOPED_TRACE(int(tick));
    QuietCooldowns();
    size_t played = Played().size();
    slot_calls_.clear();
    EXPECT_EQ(K::UpdateTwinStrikeAction(g(), f), 1u);
    EXPECT_EQ(F(f).object.actor.byte242, tick < 4 ? tick + 1 : 4);
    bool flash = tick == 3;
    EXPECT_EQ(PlayedIds(played), flash ? std::vector<int32_t>{38} : std::vector<int32_t>{});
    EXPECT_EQ(CountOf(kind_slot::kAttackEventA), flash ? 1u : 0u);
    if (flash) {
      // 26.0 behind and 88.0 above at size 1.0, half as wide again, one layer up.
      const TransformRecord& t = F(f).spawnParams;
      EXPECT_EQ(t.position[0], 74 * U);
      EXPECT_EQ(t.position[1], 62 * U);
      EXPECT_EQ(t.position[2], 10 * U);
      EXPECT_EQ(t.extent, 384);
      EXPECT_EQ(t.drawLayer, Body(f).drawLayer + 1);
    }
  }
  // A sequence that has run out by the fourth tick: no flash, slot 53 and 0.
  GuestAddr shortened = Kind51();
  F(shortened).object.actor.byte242 = 3;
  finished_ = true;
  QuietCooldowns();
  size_t played = Played().size();
  EXPECT_EQ(K::UpdateTwinStrikeAction(g(), shortened), 0u);
  EXPECT_TRUE(PlayedIds(played).empty());
  EXPECT_EQ(F(shortened).object.actor.byte242, 3);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind51ActionTest, TheFlashsRecordIsWholeOverWhatItsResetKeeps) {
  // Facing 1: the flash 26.0 behind is x + 26.0; 88.0 above, one and a half wide, layer + 1, both
  // display words 1 and the facing; every other field as the record held it, but the four a reset
  // restores.
  image().F32(addr::kCoordHigh, 0.5f);
  GuestAddr f = Kind51(1);
  Body(f).drawLayer = 7;
  F(f).object.actor.byte242 = 3;
  F(f).spawnParams = PlantedTransformRecord();
  QuietCooldowns();
  EXPECT_EQ(K::UpdateTwinStrikeAction(g(), f), 1u);
  TransformRecord want = ResetOf(PlantedTransformRecord(), 0.5f);
  want.position[0] = 126 * U;
  want.position[1] = 62 * U;
  want.position[2] = 10 * U;
  want.extent = 384;
  want.displayParam = 1;
  want.spriteParam = 1;
  want.drawLayer = 8;
  want.facing = 1;
  ExpectWholeTransformRecord(F(f).spawnParams, want);
}

TEST_F(Kind51ActionTest, TheBladesComeOncePerEntryOfFrame3) {
  GuestAddr f = Kind51(1);
  F(f).object.actor.byte242 = 4;
  frame_ = 3;
  size_t blades = Blades();
  new_frame_ = true;
  K::UpdateTwinStrikeAction(g(), f);
  EXPECT_EQ(Blades(), blades + 2);
  ASSERT_EQ(CountOf(kind_slot::kSignalAttack), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 40u);
  // The second blade's block: 32.0 ahead (facing -x) and 60.0 above.
  EXPECT_EQ(F(f).spawnParams.position[0], 68 * U);
  EXPECT_EQ(F(f).spawnParams.position[1], 90 * U);
  new_frame_ = false;
  K::UpdateTwinStrikeAction(g(), f);
  frame_ = 2;
  new_frame_ = true;
  K::UpdateTwinStrikeAction(g(), f);
  EXPECT_EQ(Blades(), blades + 2);
}

TEST_F(Kind51ActionTest, TheCircleMovesOnlyInFrames0To3AndRestoresItsDepthAtFrame4) {
  GuestAddr f = Kind51();
  K::StartCommand40(g(), f);
  const int32_t cx = Body(f).velocity[0], cz = Body(f).velocity[2];
  frame_ = 1;
  K::UpdateCircleAction(g(), f);
  const int32_t s = int16_t(SinFromTable(g(), -256)), c = int16_t(CosFromTable(g(), -256));
  EXPECT_EQ(Body(f).position[0], cx + 320 * s);
  EXPECT_EQ(Body(f).position[2], cz + 320 * c);
  EXPECT_EQ(Body(f).actionTimer, -240);
  // The facing turns on the entry of frame 2 only.
  frame_ = 2;
  K::UpdateCircleAction(g(), f);
  EXPECT_EQ(Body(f).facing, 0);
  new_frame_ = true;
  K::UpdateCircleAction(g(), f);
  EXPECT_EQ(Body(f).facing, 1);
  // Frame 4: z back to the start depth, x kept; frame 5 touches neither.
  const int32_t x = Body(f).position[0];
  for (int32_t frame : {4, 5}) {
    frame_ = frame;
    Body(f).position[2] = 77;
    K::UpdateCircleAction(g(), f);
    EXPECT_EQ(Body(f).position[0], x);
    EXPECT_EQ(Body(f).position[2], frame == 4 ? 10 * U : 77) << frame;
  }
  // The angle keeps to 16 bits.
  Body(f).actionTimer = 0x7FF8;
  frame_ = 0;
  K::UpdateCircleAction(g(), f);
  EXPECT_EQ(Body(f).actionTimer, int16_t(0x7FF8 + 16));
}

TEST_F(Kind51ActionTest, TheCircleAndTheLineEndOnTheLandingTest) {
  for (auto update : {&K::UpdateCircleAction, &K::UpdateLineMoveAction}) {
    for (int32_t y : {kFloor - 1, kFloor + 5}) {
      GuestAddr f = Kind51();
      Body(f).position[1] = y;
      finished_ = true;
      slot_calls_.clear();
      EXPECT_EQ(update(g(), f), 0u);
      bool above = y < kFloor;
      EXPECT_EQ(Body(f).position[1], above ? y : kFloor);
      EXPECT_EQ(CountOf(kind_slot::kFinishActionAirborne), above ? 1u : 0u);
      EXPECT_EQ(CountOf(kind_slot::kFinishAction), above ? 0u : 1u);
    }
  }
  finished_ = false;
  GuestAddr f = Kind51(1);
  Body(f).velocity[0] = 8 * U;
  Body(f).velocity[1] = -2 * U;
  EXPECT_EQ(K::UpdateLineMoveAction(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], 92 * U);
  EXPECT_EQ(Body(f).position[1], 148 * U);
}

TEST_F(Kind51ActionTest, TheSteeredAirStepsInHalvesWithinFour) {
  struct Case {
    int32_t vx;
    uint32_t held;
    int32_t after;
  };
  const Case cases[] = {
      {-4 * U, Fighter::kInputLeft | Fighter::kInputRight, -0x38000},  // left holds, right -3.5
      {-0x3C000, Fighter::kInputLeft, -0x44000},
      {4 * U, Fighter::kInputRight, 4 * U},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    GuestAddr f = Kind51(1);
    Body(f).velocity[0] = c.vx;
    Body(f).velocity[1] = -U;
    Body(f).acceleration[1] = Fixed16(0.25);
    F(f).input.pad.held = c.held;
    EXPECT_EQ(K::UpdateSteeredAirAction(g(), f), 1u);
    EXPECT_EQ(Body(f).velocity[0], c.after) << c.vx;
    // x moves by the signed speed whatever the facing.
    EXPECT_EQ(Body(f).position[0], 100 * U + c.after);
    EXPECT_EQ(Body(f).position[1], 150 * U - U + 0x4000);
  }
}

TEST_F(Kind51ActionTest, TheSteeredAirFollowsUpAboveMinus7AndLandsOnTheFloor) {
  for (int32_t vy : {-7 * U, -7 * U + 1}) {
    GuestAddr f = Kind51();
    Body(f).velocity[1] = vy;
    F(f).input.pad.pressed = 0x100;
    slot_calls_.clear();
    bool follow = vy > -7 * U;
    EXPECT_EQ(K::UpdateSteeredAirAction(g(), f), follow ? 0u : 1u) << vy;
    EXPECT_EQ(CountOf(K::kSlotAirFollowUp), follow ? 1u : 0u);
    EXPECT_EQ(Body(f).position[1], follow ? 150 * U : 150 * U + vy);
  }
  GuestAddr f = Kind51();
  Body(f).velocity[1] = 50 * U;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateSteeredAirAction(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], kFloor);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
}

TEST_F(Kind51ActionTest, TheDiveMovesInFrame2AndShocksOnEveryFloorTick) {
  std::vector<int32_t> trios;
  Fake(SpawnEffectB01TrioAddress, [&](Guest g) { trios.push_back(int32_t(g.ctx.r4.u32)); });
  GuestAddr f = Kind51();
  Body(f).velocity[0] = 2 * U;
  Body(f).velocity[1] = 30 * U;
  frame_ = 1;
  EXPECT_EQ(K::UpdateDiveAction(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], 100 * U);
  frame_ = 2;
  K::UpdateDiveAction(g(), f);  // 180.0: still above
  EXPECT_TRUE(trios.empty());
  for (int tick = 0; tick < 2; ++tick) {
    QuietCooldowns();
    size_t played = Played().size();
    K::UpdateDiveAction(g(), f);
    EXPECT_EQ(Body(f).position[1], kFloor);
    EXPECT_EQ(trios.size(), size_t(tick + 1));
    EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{28});
  }
  EXPECT_EQ(Body(f).position[0], 106 * U);
  ASSERT_EQ(CountOf(kind_slot::kLandWithImpact), 2u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 3u);
  finished_ = true;
  EXPECT_EQ(K::UpdateDiveAction(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind51ActionTest, TheHandOverRisesSparksAndBurstsThroughItsSteps) {
  GuestAddr f = Kind51();
  // Step 0's first tick: the hand-over's opening sound.
  frame_ = 0;
  new_frame_ = true;
  size_t opened = Played().size();
  K::UpdateHandOverToKind47(g(), f);
  EXPECT_EQ(PlayedIds(opened), std::vector<int32_t>{620});
  new_frame_ = false;
  Body(f).position[1] = 150 * U;
  frame_ = 1;
  ScriptDraws({0, 0, 0, 0});  // both draws hit: two pairs of bolts
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::UpdateHandOverToKind47(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 150 * U - 0x4000);
  // Each bolt from 96.0 above the risen fighter down to it, spread 4.
  const std::vector<GuestAddr> bolts = MadeOf(before, EffectC49::kVTable);
  EXPECT_EQ(bolts.size(), 4u);
  const int32_t y = 150 * U - 0x4000;
  for (GuestAddr bolt : bolts) {
    const GameObject& o = g().ref<GameObject>(bolt);
    EXPECT_EQ(
        (std::tuple{o.body.velocity[0].get(), o.body.velocity[1].get(), o.body.velocity[2].get(),
                    o.body.acceleration[0].get(), o.body.acceleration[1].get(),
                    o.body.acceleration[2].get(), o.actor.byte242}),
        (std::tuple{100 * U, y - 96 * U, 10 * U, 100 * U, y, 10 * U, uint8_t(4)}));
  }
  ScriptDraws({0xFFFFFFFFu, 0, 0});
  before = Objects();
  K::UpdateHandOverToKind47(g(), f);
  EXPECT_EQ(MadeOf(before, EffectC49::kVTable).size(), 2u);
  // Step 3's entry: no sparks, the burst once; its aura held by the handle, fading to the image's
  // full level (planted apart from the fixture's 1.0).
  image().F32(addr::kCoordHigh, 0.5f);
  frame_ = 3;
  new_frame_ = true;
  QuietCooldowns();
  size_t played = Played().size();
  ScriptDraws({0, 0, 0, 0});
  before = Objects();
  K::UpdateHandOverToKind47(g(), f);
  EXPECT_TRUE(MadeOf(before, EffectC49::kVTable).empty());
  EXPECT_EQ(PlayedIds(played), (std::vector<int32_t>{38, 621}));
  EXPECT_EQ(HeldAura(AddrOf(f, &K::handle)),
            (std::tuple{EffectC34::kVTable, 120, -1, 120, std::array{0.5f, 0.5f, 0.5f, 0.5f}}));
}

TEST_F(Kind51ActionTest, TheBurstsThreeFillsOfTheRecordAreWhole) {
  // Step 3's entry refills the record for the aura, the pillar and the blast, a reset before each:
  // the pillar takes its place (x, the floor, z), 4 x the scale, 200 frames, layer -20 and no
  // sound of its own; the blast's fill is what the record holds after, over what the aura's and
  // the pillar's left.
  image().F32(addr::kCoordHigh, 0.5f);
  GuestAddr f = Kind51();
  F(f).spawnParams = PlantedTransformRecord();
  frame_ = 3;
  new_frame_ = true;
  QuietCooldowns();
  size_t played = Played().size();
  const std::vector<GuestAddr> before = Objects();
  K::UpdateHandOverToKind47(g(), f);
  EXPECT_EQ(PlayedIds(played), (std::vector<int32_t>{38, 621}));
  EXPECT_EQ(HeldAura(AddrOf(f, &K::handle)),
            (std::tuple{EffectC34::kVTable, 120, -1, 120, std::array{0.5f, 0.5f, 0.5f, 0.5f}}));
  const std::vector<GuestAddr> pillars = MadeOf(before, EffectC13::kVTable);
  ASSERT_EQ(pillars.size(), 1u);
  const EffectC13& c = g().ref<EffectC13>(pillars[0]);
  const BodyRecord& p = c.effect.object.body;
  EXPECT_EQ(
      (std::tuple{p.position[0].get(), p.position[1].get(), p.position[2].get(), p.scale.get(),
                  p.actionTimer.get(), p.drawLayer.get(), c.effect.parameter.get(),
                  HandleGet(g(), AddrOf(pillars[0], &EffectC13::owner))}),
      (std::tuple{100 * U, kFloor, 10 * U, 1024, int16_t(200), int16_t(-20),
                  PlantedTransformRecord().spriteParam.get(), 0u}));
  TransformRecord want = ResetOf(PlantedTransformRecord(), 0.5f);
  want.colour = {0.5f, 0.5f, 0.5f, 0.5f};
  want.drawLayer = -20;
  want.offset[2] = 10 * U;
  want.extent = 1024;
  want.offset[0] = 0;
  want.offset[1] = Fixed16(-64);
  want.halves108[0] = 80;
  want.halves108[1] = 4;
  want.halves108[2] = 120;
  ExpectWholeTransformRecord(F(f).spawnParams, want);
  EXPECT_EQ(MadeOf(before, EffectC38::kVTable).size(), 1u);
}

TEST_F(Kind51ActionTest, TheEndHandsOverToAKind47FighterOnTheFloor) {
  GuestAddr f = Kind51(1);
  F(f).object.actor.slot = 5;
  F(f).object.actor.level = 7;
  F(f).object.actor.team = 9;
  // Kind 47's own team, planted: the successor takes it, not the fighter's.
  g().ref<KindSpawnDefaults>(kKindSpawnDefaults + sizeof(KindSpawnDefaults) * 47).team = 6;
  GuestAddr aura = NewKind(sizeof(GameObject));
  HandleRelease(g(), AddrOf(f, &K::handle), aura);
  finished_ = true;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::UpdateHandOverToKind47(g(), f), 1u);
  EXPECT_EQ(g().ref<GameObject>(aura).actor.command, 1);
  EXPECT_EQ(F(f).object.finished, 1);
  std::vector<GuestAddr> made = MadeOf(before, FighterKind47::kVTable);
  ASSERT_EQ(made.size(), 1u);
  const GameObject& n = g().ref<GameObject>(made[0]);
  EXPECT_EQ(n.body.position[0], 100 * U);
  EXPECT_EQ(n.body.position[1], kFloor);  // the floor, not the risen y
  EXPECT_EQ(n.body.position[2], 10 * U);
  EXPECT_EQ(n.body.facing, 1);
  EXPECT_EQ(n.actor.command, 1);
  EXPECT_EQ(n.actor.actionStarted, 0);
  EXPECT_EQ(n.actor.level, 7);
  EXPECT_EQ(n.actor.slot, 5);
  // The record's spawn value stays the cleared 0.
  EXPECT_EQ((std::tuple{n.body.spawnValue.get(), n.body.spritePage.get(), n.actor.team}),
            (std::tuple{int16_t(0), int16_t(0), uint8_t(6)}));
  GuestAddr controller = HandleGet(g(), AddrOf(made[0], &GameObject::controlLink));
  ASSERT_NE(controller, 0u);
  EXPECT_EQ(g().u32(controller), ControllerKind36::kVTable);
  // No memory for the successor: none comes, and the fighter is finished all the same.
  GuestAddr g2 = Kind51();
  before = Objects();
  heap().FailAll(true);
  EXPECT_EQ(K::UpdateHandOverToKind47(g(), g2), 1u);
  heap().FailAll(false);
  EXPECT_TRUE(MadeOf(before, FighterKind47::kVTable).empty());
  EXPECT_EQ(F(g2).object.finished, 1);
}

}  // namespace
}  // namespace qf::test
