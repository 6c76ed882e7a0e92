// The kind-49 updates: the dashes' moving frames and backward puffs, the leap's still frames and
// flight, and the special's attack sequence on the action latch.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "core/records/save_blocks.h"
#include "core/timing/state_latch.h"
#include "fighters/kind49/fighter_kind49.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind49;
constexpr int32_t U = Fixed16(1);

class Kind49UpdateTest : public KindFighterTest {
 protected:
  Kind49UpdateTest() { ObjectRegistry::Init(g(), 2); }
  GuestAddr Kind49(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind49));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).facing = facing;
    Body(f).scale = 300;
    Body(f).scaleX = 256;
    Body(f).scaleY = 512;
    Body(f).drawLayer = 30;
    Body(f).familyWord = uint32_t(100 * U);
    Place(f, 100 * U, 100 * U, 5 * U);
    return f;
  }
  std::vector<GuestAddr> Attacks(uint8_t number) {
    return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(number)));
  }
};

TEST_F(Kind49UpdateTest, TheDashesMoveOnTheirFramesAndPuffBehind) {
  struct Case {
    uint32_t (*update)(Guest, GuestAddr);
    int32_t last;
    std::vector<int32_t> puffs;
  };
  const Case cases[] = {
      {&K::UpdateDashShort, 7, {1, 5}},
      {&K::UpdateDashLong, 15, {1, 5, 9, 13}},
  };
  for (const Case& c : cases) {
    for (uint8_t facing : {0, 1}) {
      SCOPED_TRACE(c.last * 10 + facing);
      GuestAddr f = Kind49(facing);
      Body(f).velocity[0] = 4 * U;
      int32_t x = 100 * U;
      std::vector<int32_t> puffed;
      for (frame_ = 0; frame_ <= c.last + 2; ++frame_) {
        new_frame_ = true;
        const std::vector<GuestAddr> before = Objects();
        EXPECT_EQ(c.update(g(), f), 1u);
        if (!MadeSince(before).empty()) puffed.push_back(frame_);
        // A later tick of the same frame moves again but throws no puff.
        new_frame_ = false;
        const std::vector<GuestAddr> later = Objects();
        EXPECT_EQ(c.update(g(), f), 1u);
        EXPECT_TRUE(MadeSince(later).empty());
        bool moves = frame_ >= 1 && frame_ <= c.last;
        if (moves) x += 2 * (facing ? -4 * U : 4 * U);
        EXPECT_EQ(Body(f).position[0], x) << frame_;
      }
      EXPECT_EQ(puffed, c.puffs);
    }
  }
  // The end: slot 53, +233 = 7, slot 197; nothing moves.
  GuestAddr f = Kind49();
  frame_ = 3;
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateDashShort(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kEndAction,
                                                kind_slot::kNotFrozen}));
  EXPECT_EQ(F(f).object.actor.byte233, 7);
  EXPECT_EQ(Body(f).position[0], 100 * U);
}

TEST_F(Kind49UpdateTest, TheLeapWaitsTwoFramesThenFliesAndLands) {
  GuestAddr f = Kind49();
  Body(f).velocity[0] = 5 * U;
  Body(f).velocity[1] = -5 * U;
  Body(f).acceleration[0] = Fixed16(-0.25);
  Body(f).acceleration[1] = Fixed16(0.25);
  // Frames 1 and 2: still.
  for (frame_ = 1; frame_ <= 2; ++frame_) {
    EXPECT_EQ(K::UpdateLeap(g(), f), 1u);
    EXPECT_EQ(Body(f).position[0], 100 * U);
    EXPECT_EQ(Body(f).position[1], 100 * U);
  }
  // Rising: braked x, gravity 0.25.
  frame_ = 3;
  EXPECT_EQ(K::UpdateLeap(g(), f), 1u);
  EXPECT_EQ(Body(f).velocity[0], 5 * U - 0x4000);
  EXPECT_EQ(Body(f).position[0], 100 * U + 5 * U - 0x4000);
  EXPECT_EQ(Body(f).velocity[1], -5 * U + 0x4000);
  // Falling: gravity 0.1875 and no x motion.
  Body(f).velocity[1] = 0;
  int32_t x = Body(f).position[0];
  EXPECT_EQ(K::UpdateLeap(g(), f), 1u);
  EXPECT_EQ(Body(f).acceleration[1], 0x3000);
  EXPECT_EQ(Body(f).position[0], x);
  // On the ground while the landing test answers 0: it goes on falling and asks again.
  Body(f).position[1] = 100 * U;
  EXPECT_EQ(K::UpdateLeap(g(), f), 1u);
  EXPECT_EQ(F(f).object.actor.byte242, 0);
  may_land_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateLeap(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kLand,
                                                kind_slot::kAfterLand}));
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  // Landed: only the wait for the sequence's end.
  finished_ = true;
  EXPECT_EQ(K::UpdateLeap(g(), f), 0u);
  // A leap with no upward speed never moves in x.
  GuestAddr s = Kind49();
  Body(s).velocity[0] = 5 * U;
  finished_ = false;
  may_land_ = false;
  frame_ = 5;
  K::UpdateLeap(g(), s);
  EXPECT_EQ(Body(s).position[0], 100 * U);
  // A speed braked past 0 while rising is held at 0.
  GuestAddr r = Kind49();
  Body(r).velocity[0] = Fixed16(0.125);
  Body(r).velocity[1] = -U;
  Body(r).acceleration[0] = Fixed16(-0.25);
  K::UpdateLeap(g(), r);
  EXPECT_EQ(Body(r).velocity[0], -0x2000);
  K::UpdateLeap(g(), r);
  EXPECT_EQ(Body(r).velocity[0], 0);
}

// The low leap from the ground on the fighter's updates, as the game runs it: its start, then
// each frame the base's update and the dispatch (slot 256) on the class's table until it answers
// the frame done. Rising at 0.25 and falling at 0.1875 it is 0.0625 above the ground after 42
// frames and lands on the 43rd.
TEST_F(Kind49UpdateTest, TheLowLeapLandsOnItsFortyThirdFrameOfTheUpdates) {
  BindClassOverTheFixture(kFighterKind49Class);
  GuestAddr f = NewKind(sizeof(FighterKind49));
  K::Construct(g(), f);
  Body(f).familyWord = uint32_t(100 * U);
  Place(f, 100 * U, 100 * U, 0);
  F(f).sprite.base.timer = 1000;  // the sprite's frame outlasts the test
  EXPECT_EQ(RunAt(RowNamed(kKind49Starts, "FighterKind49::StartLeapLow").address, f), 1u);
  frame_ = 3;
  may_land_ = true;
  slot_calls_.clear();
  auto frame = [&] {
    Fighter::FrameUpdate(g(), f);
    for (int i = 0; i < 10 && rex::CallVirtual<uint32_t>(g(), f, kind_slot::kDispatchCommand) == 0;
         ++i) {
    }
  };
  for (int n = 1; n <= 42; ++n) frame();
  EXPECT_EQ(CountOf(kind_slot::kLand), 0u);
  EXPECT_EQ(Body(f).position[1], 100 * U - Fixed16(0.0625));
  frame();
  EXPECT_EQ(CountOf(kind_slot::kLand), 1u);
  EXPECT_EQ(F(f).object.actor.byte242, 1);
}

class Kind49SequenceTest : public Kind49UpdateTest {
 protected:
  Kind49SequenceTest() {
    HearSoundEffects();
    f_ = Kind49();
    F(f_).object.actor.stats[2] = 4;  // extent 300 + 32
    F(f_).object.actor.slotCopy = 3;
    F(f_).object.actor.team = 1;
  }
  uint32_t Run() { return K::UpdateAttackObjectSequence(g(), f_); }
  int16_t State() { return F(f_).actionState.current; }
  // Runs the frame as the run loop does: again while the update answers 0 and the latch moved.
  void Frame() {
    for (int i = 0; i < 4 && Run() == 0; ++i) {
      if (F(f_).actionState.pending == F(f_).actionState.current) break;
    }
  }

  // The emit block as the last AttackObject08 took it: x, y, z, extent, +64, +76, +80, +108.
  std::vector<uint32_t> Block() {
    const TransformRecord& e = F(f_).spawnParams;
    return {uint32_t(e.position[0]), uint32_t(e.position[1]),
            uint32_t(e.position[2]), uint32_t(e.extent),
            uint32_t(e.param64),     e.displayParam,
            e.spriteParam,           uint32_t(uint16_t(e.halves108[0]))};
  }
  // The objects made since `before` that are not attack objects 08 or 34 (the puffs).
  size_t Puffs(const std::vector<GuestAddr>& before) {
    size_t n = 0;
    GuestAddr a8 = rex::ClassTableAddress(g(), DeclaredAttackClass(8));
    GuestAddr a34 = rex::ClassTableAddress(g(), DeclaredAttackClass(34));
    for (GuestAddr o : MadeSince(before)) {
      GuestAddr t = g().u32(o);
      if (t != a8 && t != a34) ++n;
    }
    return n;
  }

  GuestAddr f_ = 0;
};

TEST_F(Kind49SequenceTest, TheFirstFramesMakeTheHeadShotAndHoldTheAttackObject34) {
  BeginAction(g(), f_);
  frame_ = 1;
  EXPECT_EQ(Run(), 0u);  // state 0: one animation step
  EXPECT_EQ(Run(), 1u);  // state 1 below frame 2: waits
  EXPECT_TRUE(Attacks(8).empty());
  frame_ = 2;
  slot_calls_.clear();
  EXPECT_EQ(Run(), 0u);
  // The head shot: y - 106.0 x the y scale 2.0, extent 300 + 8 x 4, +64 0.
  ASSERT_EQ(Attacks(8).size(), 1u);
  EXPECT_EQ(Block(), (std::vector<uint32_t>{uint32_t(100 * U), uint32_t(100 * U - 212 * U),
                                            uint32_t(5 * U), 332, 0, 1, 1, 16}));
  bool shot_sound = false;
  for (const auto& p : Played()) shot_sound = shot_sound || p.id == 32;
  EXPECT_TRUE(shot_sound);
  std::vector<GuestAddr> held = Attacks(34);
  ASSERT_EQ(held.size(), 1u);
  const GameObject& o = g().ref<GameObject>(held[0]);
  EXPECT_EQ(o.actor.slotCopy, 3);
  EXPECT_EQ(o.actor.team, 1);
  EXPECT_EQ(o.actor.teamB, 1);
  EXPECT_EQ(o.word340, 0u);
  EXPECT_EQ(HandleGet(g(), f_ + 88), held[0]);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kAttackEventA});
  EXPECT_EQ(F(f_).actionState.pending, 2);
}

TEST_F(Kind49SequenceTest, ANullAttackObject34EmptiesTheHandleAndTheSequenceGoesOn) {
  BeginAction(g(), f_);
  frame_ = 2;
  Frame();
  ASSERT_NE(HandleGet(g(), f_ + 88), 0u);
  heap().FailAll(true);
  BeginAction(g(), f_);
  Frame();
  heap().FailAll(false);
  EXPECT_EQ(HandleGet(g(), f_ + 88), 0u);
  EXPECT_EQ(State(), 2);
}

TEST_F(Kind49SequenceTest, State2PuffsUntilFrame6ThenTheChestShot) {
  BeginAction(g(), f_);
  frame_ = 2;
  std::vector<GuestAddr> before = Objects();
  Frame();  // states 0, 1 and the first tick of 2 in one frame
  ASSERT_EQ(State(), 2);
  frame_ = 3;
  for (int tick = 1; tick < 12; ++tick) EXPECT_EQ(Run(), 1u);
  EXPECT_EQ(Puffs(before), 2u);  // steps 0 and 8
  EXPECT_EQ(F(f_).object.body.actionTimer, 12);
  // Frame 5 is the last of state 2: still no chest shot.
  frame_ = 5;
  EXPECT_EQ(Run(), 1u);
  EXPECT_EQ(Attacks(8).size(), 1u);
  EXPECT_EQ(State(), 2);
  // Frame 6: the chest shot 36.0 ahead, 64.0 x 2.0 up, +64 256; slot 192 with 40.
  frame_ = 6;
  slot_calls_.clear();
  EXPECT_EQ(Run(), 0u);
  ASSERT_EQ(Attacks(8).size(), 2u);
  EXPECT_EQ(Block(), (std::vector<uint32_t>{uint32_t(136 * U), uint32_t(100 * U - 128 * U),
                                            uint32_t(5 * U), 332, 256, 1, 1, 16}));
  ASSERT_EQ(CallsOf(kind_slot::kSignalAttack).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 40u);
}

TEST_F(Kind49SequenceTest, Frame6OnState2sEntryShootsAtOnceFacingLeft) {
  Body(f_).facing = 1;
  BeginAction(g(), f_);
  frame_ = 6;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(Run(), 0u);  // state 2 on entry: the shot at once, no puff
  EXPECT_EQ(Puffs(before), 0u);
  ASSERT_EQ(Attacks(8).size(), 2u);
  EXPECT_EQ(F(f_).spawnParams.position[0], 64 * U);  // 100.0 - 36.0
  EXPECT_EQ(F(f_).actionState.pending, 3);
}

TEST_F(Kind49SequenceTest, State3PuffsAheadAndEndsByGaugeB) {
  for (int16_t gauge : {0, -1}) {
    SCOPED_TRACE(gauge);
    F(f_).object.actor.gaugeB = gauge;
    BeginAction(g(), f_);
    finished_ = false;
    frame_ = 6;
    Frame();
    ASSERT_EQ(State(), 3);
    std::vector<GuestAddr> before = Objects();
    for (int i = 1; i < 40; ++i) EXPECT_EQ(Run(), 1u);
    EXPECT_EQ(Puffs(before), 3u);  // steps 8, 16, 24 (0 in the first frame)
    finished_ = true;
    slot_calls_.clear();
    EXPECT_EQ(Run(), 0u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{gauge == 0 ? kind_slot::kEndAction
                                                            : kind_slot::kEndActionNegative});
  }
  // A state outside 0 .. 3 stays.
  F(f_).actionState.current = 4;
  F(f_).actionState.pending = 4;
  EXPECT_EQ(Run(), 1u);
}

TEST_F(Kind49SequenceTest, TheExtentTakesAThirtySecondOfTheSizeAPointOfStat) {
  struct Case {
    uint8_t stat;
    uint32_t extent;
  };
  for (const Case& c : {Case{0, 300}, Case{32, 556}}) {
    SCOPED_TRACE(c.stat);
    F(f_).object.actor.stats[2] = c.stat;
    BeginAction(g(), f_);
    frame_ = 2;
    Frame();
    EXPECT_EQ(Block()[3], c.extent);
  }
}

}  // namespace
}  // namespace qf::test
