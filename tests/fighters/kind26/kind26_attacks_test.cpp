// The kind-26 attack steps: the stream's sound and object rhythm, its sinking target and its
// airborne form, the twin burst's renewed pair, the launch once per entry into frame 1, and the
// charge's four states (its buttons, its saturated strength, its drain, the division by a zero
// size).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/kind26/kind26_fixture.h"
#include "world/attacks/attack_tables.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {

using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using K = FighterKind26;

class Kind26AttacksTest : public Kind26FightTest {
 protected:
  Kind26AttacksTest() {
    HearSoundEffects();
    f_ = Kind26();
    Place(f_, Fixed16(400), Fixed16(200), Fixed16(100));
    Body(f_).familyWord = Fixed16(200);
  }
  size_t Heard(int32_t id) const {
    size_t n = 0;
    for (const PlayedEffect& e : Played()) n += e.id == id;
    return n;
  }
  // The action latch entering `state` at the next commit.
  void Enter(int16_t state) {
    F(f_).actionState.current = int16_t(state + 100);
    F(f_).actionState.pending = state;
  }
  GuestAddr f_ = 0;
};

TEST_F(Kind26AttacksTest, TheStreamSoundsEverySixthAndStrikesOnEvenCountsAsItsTargetSinks) {
  ScaleRecord& s = g().ref<ScaleRecord>(GetScaleRecord(g()));
  s.lowBound = 0;
  s.highBound = 300;
  Body(f_).velocity[0] = Fixed16(500);
  Body(f_).velocity[1] = Fixed16(200);
  Body(f_).velocity[2] = Fixed16(18);
  F(f_).object.actor.command = 41;
  frame_ = 1;
  std::vector<uint32_t> strikes;
  std::vector<int32_t> depths;
  for (int n = 0; n <= 12; ++n) {
    new_frame_ = n == 0;
    QuietCooldowns();
    slot_calls_.clear();
    const std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(K::StepStreamAttack(g(), f_), 1u);
    strikes.push_back(uint32_t(CountOf(kind_slot::kAttackEventB)));
    if (n == 0) {
      // The strike at the target point before it sinks, three quarters of the size (1.0) wide.
      const std::vector<GuestAddr> strike =
          MadeOf(before, rex::ClassTableAddress(g(), DeclaredAttackClass(17)));
      ASSERT_EQ(strike.size(), 1u);
      const BodyRecord& o = g().ref<GameObject>(strike[0]).body;
      EXPECT_EQ((std::tuple{o.position[0].get(), o.position[1].get(), o.position[2].get(),
                            o.scale.get()}),
                (std::tuple{Fixed16(500), Fixed16(200), Fixed16(18), 192}));
    }
    depths.push_back(Body(f_).velocity[2]);
    StepCounters(f_);
  }
  EXPECT_EQ(Heard(33), 3u);  // 0, 6 and 12
  EXPECT_EQ(strikes, (std::vector<uint32_t>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
  // 18.0 less 1.5 a frame (not 24.0, which the clamp would hide), held at the range's 0 after 12.
  EXPECT_EQ(depths[0], Fixed16(16.5));
  EXPECT_EQ(depths[10], Fixed16(1.5));
  EXPECT_EQ(depths[11], 0);
  EXPECT_EQ(depths[12], 0);
  // Standing still on the ground, the fall of the airborne form does not run.
  EXPECT_EQ(Body(f_).position[1], Fixed16(200));

  // The end frame spawns nothing: slot 53 on the ground, 63 in the air, 262 under option 0x80.
  finished_ = true;
  for (auto [y, options, slot] : {std::tuple{200, 0, kind_slot::kEndAction},
                                  std::tuple{150, 0, kind_slot::kFinishActionAirborne},
                                  std::tuple{150, 0x80, K::kSlotOptionAction}}) {
    Body(f_).position[1] = Fixed16(y);
    Options(uint16_t(options));
    auto before = Objects();
    slot_calls_.clear();
    EXPECT_EQ(K::StepStreamAttack(g(), f_), 0u);
    EXPECT_TRUE(MadeSince(before).empty());
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, slot}));
  }
}

TEST_F(Kind26AttacksTest, TheAirborneStreamFallsFromFrame2UnlessOption80) {
  F(f_).object.actor.command = 45;
  Body(f_).position[1] = Fixed16(190);
  Body(f_).velocity[1] = Fixed16(4);  // the target y doubles as the fall's speed
  Body(f_).acceleration[1] = Fixed16(1);
  frame_ = 2;
  EXPECT_EQ(K::StepStreamAttack(g(), f_), 1u);
  EXPECT_EQ(Body(f_).velocity[1], Fixed16(5));
  EXPECT_EQ(Body(f_).position[1], Fixed16(195));
  // Frame 2's event takes the fall's acceleration from the rate record (none here: 0).
  frame_events_ = {2};
  slot_calls_.clear();
  EXPECT_EQ(K::StepStreamAttack(g(), f_), 0u);  // 195 + 5 reaches the floor
  EXPECT_EQ(Body(f_).acceleration[1], 0);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
  // Under option 0x80 the same frame does not move.
  Options(ProfileRecord::kOptionAction25Alt);
  Body(f_).position[1] = Fixed16(150);
  EXPECT_EQ(K::StepStreamAttack(g(), f_), 1u);
  EXPECT_EQ(Body(f_).position[1], Fixed16(150));
}

TEST_F(Kind26AttacksTest, TheTwinBurstFinishesItsOldPairBeforeEachRenewal) {
  frame_ = 2;
  new_frame_ = true;
  EXPECT_EQ(K::StepTwinBurstAttack(g(), f_), 1u);
  EXPECT_EQ(Heard(816), 1u);
  GuestAddr h384 = rex::AddrOf(f_, &Fighter::handle384),
            h392 = rex::AddrOf(f_, &Fighter::handle392);
  GuestAddr a = HandleGet(g(), h384), b = HandleGet(g(), h392);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  // 88.0 ahead and 64.0 behind a fighter facing right (d = -1), 128.0 up.
  EXPECT_EQ(GameObject::Body(g(), a).position[0], Fixed16(400 - 88));
  EXPECT_EQ(GameObject::Body(g(), b).position[0], Fixed16(400 + 64));
  EXPECT_EQ(GameObject::Body(g(), a).position[1], Fixed16(200 - 128));
  // An odd count keeps the pair; the next even one finishes it and refills both handles.
  new_frame_ = false;
  StepCounters(f_);
  K::StepTwinBurstAttack(g(), f_);
  EXPECT_EQ(HandleGet(g(), h384), a);
  EXPECT_EQ(g().ref<GameObject>(a).finished, 0);
  StepCounters(f_);
  K::StepTwinBurstAttack(g(), f_);
  EXPECT_EQ(g().ref<GameObject>(a).finished, 1);
  EXPECT_EQ(g().ref<GameObject>(b).finished, 1);
  EXPECT_NE(HandleGet(g(), h384), a);
  EXPECT_NE(HandleGet(g(), h392), b);
  // Frame 3's event: the two strikes, their sounds and slot 192 with 40.
  frame_ = 3;
  frame_events_ = {3};
  slot_calls_.clear();
  K::StepTwinBurstAttack(g(), f_);
  EXPECT_EQ(Heard(32), 1u);
  EXPECT_EQ(Heard(815), 1u);
  ASSERT_EQ(CountOf(kind_slot::kSignalAttack), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 40u);
  EXPECT_EQ(F(f_).spawnParams.position[0], Fixed16(400 - 88));  // the second strike's
  // The end: slot 63, or 262 under option 0x80, which also holds the fall of frame 4.
  finished_ = true;
  Options(ProfileRecord::kOptionAction25Alt);
  slot_calls_.clear();
  EXPECT_EQ(K::StepTwinBurstAttack(g(), f_), 0u);
  EXPECT_EQ(CountOf(K::kSlotOptionAction), 1u);
  finished_ = false;
  frame_ = 4;
  Body(f_).position[1] = Fixed16(150);
  Body(f_).velocity[1] = Fixed16(60);
  EXPECT_EQ(K::StepTwinBurstAttack(g(), f_), 1u);
  EXPECT_EQ(Body(f_).position[1], Fixed16(150));
  Options(0);
  slot_calls_.clear();
  EXPECT_EQ(K::StepTwinBurstAttack(g(), f_), 0u);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
}

TEST_F(Kind26AttacksTest, TheLaunchMakesItsObjectOncePerEntryIntoFrame1) {
  frame_ = 1;
  GuestAddr handle = rex::AddrOf(f_, &Fighter::handle384);
  for (bool first : {true, false, false}) {
    new_frame_ = first;
    auto before = Objects();
    slot_calls_.clear();
    EXPECT_EQ(K::StepLaunchAttack(g(), f_), 1u);
    EXPECT_EQ(CountOf(kind_slot::kAttackEventA), first ? 1u : 0u);
    if (first) {
      EXPECT_NE(HandleGet(g(), handle), 0u);
      const TransformRecord& e = F(f_).spawnParams;
      EXPECT_EQ(e.offset[0], Fixed16(28));  // -(0x1C00 d sx) with d = -1
      EXPECT_EQ(e.offset[1], -Fixed16(98));
      EXPECT_EQ(e.extent, 64);
      EXPECT_EQ(e.param64, 416);
      EXPECT_EQ(e.spriteParam, 3u);
    }
  }
}

TEST_F(Kind26AttacksTest, TheChargeTakesButtonsFromItsFifthFrameAndStopsOnAnEmptyGauge) {
  F(f_).object.actor.stats[2] = 2;  // (2 + 1) * 8.0 / 24 = 1.0 a frame
  F(f_).object.actor.gaugeB = 100;
  F(f_).input.pad.pressed = 0x400;
  frame_ = 1;
  Enter(1);
  for (int n = 0; n < 5; ++n) {
    slot_calls_.clear();
    EXPECT_EQ(K::StepChargeAttack(g(), f_), 1u) << n;
    EXPECT_EQ(CountOf(kind_slot::kFrameHold), 1u);
    StepCounters(f_);
  }
  EXPECT_EQ(Heard(46), 1u);
  EXPECT_EQ(Body(f_).acceleration[2], Fixed16(5));
  EXPECT_LT(F(f_).object.actor.gaugeB, 100);
  EXPECT_EQ(K::StepChargeAttack(g(), f_), 0u);  // counter 5 and a button
  EXPECT_EQ(F(f_).actionState.pending, 2);
  // An empty gauge stops the charge, except under the rule option, where charging is free.
  F(f_).input.pad.pressed = 0;
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled);
    RuleOption(ruled);
    Enter(1);
    F(f_).object.actor.gaugeB = -1;
    EXPECT_EQ(K::StepChargeAttack(g(), f_), ruled ? 1u : 0u);
  }
}

TEST_F(Kind26AttacksTest, TheReleaseLastsItsStrengthAndDrainsOnlyFromSeven) {
  const int32_t c = Fixed16(4 * 300);  // strength 300, held at 254
  Body(f_).acceleration[2] = c;
  frame_ = 1;
  Enter(2);
  GuestAddr handle = rex::AddrOf(f_, &Fighter::handle384);
  int calls = 0;
  int32_t turn = 0;  // the object's +74 after the entry
  std::vector<int32_t> drained;
  for (;;) {
    ++calls;
    int32_t before = Body(f_).acceleration[2];
    uint32_t r = K::StepChargeAttack(g(), f_);
    if (calls == 1) {
      EXPECT_EQ(F(f_).spawnParams.extent, DivS32(DivS32(c, 256), 256));
      EXPECT_EQ(Body(f_).acceleration[1], c / 8);
      ASSERT_EQ(CallsOf(kind_slot::kSignalAttack).size(), 1u);
      EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 274u);  // 254 + 20
      ASSERT_NE(HandleGet(g(), handle), 0u);
      turn = GameObject::Body(g(), HandleGet(g(), handle)).halves74[0];
      EXPECT_EQ(Heard(970), 1u);
    }
    if (Body(f_).acceleration[2] != before) drained.push_back(Body(f_).actionTimer + 1);
    if (r == 0 || calls > 400) break;
    StepCounters(f_);
  }
  EXPECT_EQ(calls, 255);
  EXPECT_EQ(Body(f_).actionTimer, -1);
  EXPECT_EQ(F(f_).actionState.pending, 3);
  ASSERT_FALSE(drained.empty());
  EXPECT_EQ(drained.front(), 7);  // the drain starts at strength 7
  EXPECT_EQ(drained.size(), 8u);
  // The object turns by 2 within 0 .. 1023 on each call from counter 8 (247 of them).
  GuestAddr object = HandleGet(g(), handle);
  ASSERT_NE(object, 0u);
  EXPECT_EQ(GameObject::Body(g(), object).halves74[0], int16_t((turn - 2 * 247) & 1023));
  EXPECT_LT(turn, 2 * 247);  // so that the turn wrapped
}

TEST_F(Kind26AttacksTest, AZeroSizeTrapsOnceAndDividesToZero) {
  Body(f_).scale = 0;
  Body(f_).acceleration[2] = Fixed16(64);
  frame_ = 1;
  Enter(2);
  size_t traps = logs().Count("trap");
  EXPECT_EQ(K::StepChargeAttack(g(), f_), 1u);
  EXPECT_EQ(F(f_).spawnParams.extent, 0);
  EXPECT_EQ(logs().Count("trap"), traps + 1);
  // The recovery: on frame 3 slot 248 with 4, then the end through 63.
  frame_ = 3;
  Body(f_).scale = 256;
  Enter(3);
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::StepChargeAttack(g(), f_), 0u);
  ASSERT_EQ(CountOf(kind_slot::kLandWithImpact), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 4u);
  EXPECT_EQ(CountOf(kind_slot::kFinishActionAirborne), 1u);
}

}  // namespace
}  // namespace qf::test
