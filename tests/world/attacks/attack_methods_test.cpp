/*
 * Checks the methods that drive an attack from frame to frame: the sprite and beam updates, the
 * fall, the command entries and the handling of the sprite's frame. The fixture gives the object a
 * class table of recorders and a callback that records into the same list, so SlotOrder shows
 * virtual calls and ticks in the order they happened. Tests set fields by hand, call one method
 * and compare the fields and that list. The list grows across calls, so a test that checks calls
 * round by round has to clear it first.
 */
#include <vector>

#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_b.h"
#include "core/timing/clamped_counter.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_methods.h"
#include "world/attacks/attack_object.h"
#include "world/display/display_object.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// The pseudo-slot under which the callback slot's tick is recorded among the object's calls.
constexpr uint32_t kTick = 1000;

// An attack of 1,400 bytes with a class table of 32 recording slots, a full sprite at +420 and a
// rotated one at +952 (the beams'), and a callback table whose tick is recorded.
class AttackMethodsTest : public ObjectFrameTest {
 protected:
  AttackMethodsTest() {
    o_ = NewAttack(1400);
    Obj(o_).base.vtable = PlantTable(0, 32);
    SpriteObject::Construct(g(), Sprite());
    SpriteObjectB::Construct(g(), o_ + kBeamAttackSprite);
    GuestAddr tick = NextFakeAddress();
    // Pushes into the list the slot recorders use. Without that the tests could tell that the tick
    // happened, but not that it came between the class logic and the slot after it.
    Fake(tick, [this](Guest g) { object_calls_.push_back({kTick, g.ctx.r3.u32}); });
    GuestAddr table = Alloc(4);
    g().set_u32(table, tick);
    Attack(o_).callback.table = table;
    Attack(o_).callback.count = 1;  // above its floor: the next Invoke ticks
  }
  GuestAddr Sprite() { return rex::AddrOf(o_, &SpriteAttackObject::sprite); }
  // Also used for the rotated sprite at +952, so it relies on that sprite having its frame, timer,
  // restart and finished fields at the same offsets as a full one.
  SpriteObject& SpriteOf(GuestAddr sprite) { return g().ref<SpriteObject>(sprite); }
  // A sprite with a pending restart and no pack: a step marks it finished, so `finished` tells
  // whether it was stepped.
  void ArmStepMarker(GuestAddr sprite) {
    SpriteOf(sprite).finished = 0;
    SpriteOf(sprite).restart = 1;
  }

  GuestAddr o_;
};

// The scales are worked out as scale x factor / 256, so 256 x 384 / 256 = 384.
TEST_F(AttackMethodsTest, TheSpriteUpdateWrapsTheClassLogic) {
  AttackBody& b = AttackBody::Of(Obj(o_).body);
  b.scale = 256;
  b.scaleFactorX = 384;
  b.scaleFactorY = -300;
  ArmStepMarker(Sprite());
  UpdateSpriteAttackObject(g(), o_);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{AttackObject::kSlotClassLogic, kTick,
                                                AttackObject::kSlotAfterCallback}));
  EXPECT_EQ(b.scaleX, 384);
  EXPECT_EQ(b.scaleY, -300) << "256 x -300 / 256";
  EXPECT_EQ(SpriteOf(Sprite()).finished, 1) << "stepped";

  // A scale this small shows the rounding: 384 / 256 = 1.5 becomes 1, and -300 / 256 becomes -1,
  // where a shift to the right would give -2.
  b.scale = 1;
  UpdateSpriteAttackObject(g(), o_);
  EXPECT_EQ(b.scaleX, 1);
  EXPECT_EQ(b.scaleY, -1) << "-300 / 256 towards zero";
}

// The finished mark counts at two points: before the class logic, where nothing is called at all,
// and again after it, because the logic may set the mark itself. The factor 384 is there to make a
// scaling step visible, since it would change scaleX from 256.
TEST_F(AttackMethodsTest, TheSpriteUpdateStopsForAFinishedObjectOrOneItsLogicFinishes) {
  ArmStepMarker(Sprite());
  Obj(o_).body.scaleFactorX = 384;
  Obj(o_).finished = 1;
  UpdateSpriteAttackObject(g(), o_);
  EXPECT_TRUE(object_calls_.empty());

  Obj(o_).finished = 0;
  AnswerSlot(AttackObject::kSlotClassLogic, [this](GuestAddr o) {
    Obj(o).finished = 1;
    return 0u;
  });
  UpdateSpriteAttackObject(g(), o_);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{AttackObject::kSlotClassLogic}));
  EXPECT_EQ(Obj(o_).body.scaleX, 256) << "old scales kept";
  EXPECT_EQ(Attack(o_).callback.count, 1);
  EXPECT_EQ(SpriteOf(Sprite()).finished, 0) << "sprite not stepped";
}

// Unlike the sprite update, this one calls the class logic even for a finished object and only
// then stops, so frame 2 stays and no tick is recorded. When it goes on, it puts the frame back to
// 0 before the step, and it calls no slot after the tick.
TEST_F(AttackMethodsTest, TheBeamUpdateRunsItsLogicAnywayAndStepsItsSpriteFromFrameZero) {
  GuestAddr beam = o_ + kBeamAttackSprite;
  GiveSpriteAnimations(beam, {4});
  SpriteOf(beam).frame = 2;
  Obj(o_).finished = 1;
  UpdateBeamAttackObject(g(), o_);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{AttackObject::kSlotClassLogic}));
  EXPECT_EQ(SpriteOf(beam).frame, 2);

  Obj(o_).finished = 0;
  // Drops the call from the finished round, which would otherwise stand first in the order checked
  // below.
  object_calls_.clear();
  ArmStepMarker(Sprite());
  UpdateBeamAttackObject(g(), o_);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{AttackObject::kSlotClassLogic, kTick}));
  EXPECT_EQ(SpriteOf(beam).frame, 0);
  EXPECT_EQ(SpriteOf(beam).timer, 1) << "the step loaded frame 0";
  EXPECT_EQ(SpriteOf(Sprite()).finished, 0) << "the sprite at +420 is not the beam's";
}

// The x position moves by the speed before its acceleration is added, the y position by the speed
// after. In the exact landing, 0x10000 + 0x3000 = 0x13000 is added to 0x70000 and gives 0x83000,
// the ground line itself, which already counts as landing. In the last case the same sum passes
// 0x78000 and y is set back to the line, while the speed stays 0x13000.
TEST_F(AttackMethodsTest, TheFallMovesByTheOldSpeedAndLandsOnceOnTheGroundLine) {
  struct Case {
    const char* what;
    int32_t vx, vy, y, ground;
    int32_t ax, ay;          // after
    int32_t x, newVy, newY;  // after
    size_t landings;
  };
  constexpr int32_t kAx = 0x800, kAy = 0x100;
  for (const Case& c : {
           Case{"vy -1.0 keeps gravity", 0x20000, -0x10000, 0, 0x100000, kAx, kAy, 0x20000,
                -0x10000 + kAy, -0x10000 + kAy, 0},
           Case{"vy one unit above", 0x20000, -0xFFFF, 0, 0x100000, kAx, 0x3000, 0x20000,
                -0xFFFF + 0x3000, -0xFFFF + 0x3000, 0},
           Case{"|vx| 0xFFFF: no deceleration, still moves", -0xFFFF, -0x20000, 0, 0x100000, 0, kAy,
                -0xFFFF, -0x20000 + kAy, -0x20000 + kAy, 0},
           Case{"lands exactly", 0, 0x10000, 0x70000, 0x80000 + 0x3000, 0, 0x3000, 0, 0x13000,
                0x80000 + 0x3000, 1},
           Case{"lands past the line", 0, 0x10000, 0x70000, 0x78000, 0, 0x3000, 0, 0x13000, 0x78000,
                1},
       }) {
    object_calls_.clear();
    AttackBody& b = AttackBody::Of(Obj(o_).body);
    b.position[0] = 0;
    b.position[1] = c.y;
    b.position[2] = Fixed16(5);
    b.velocity[0] = c.vx;
    b.velocity[1] = c.vy;
    b.acceleration[0] = kAx;
    b.acceleration[1] = kAy;
    b.groundLine() = uint32_t(c.ground);
    // The result is 1 in every case, so it does not tell a landing from a step in the air; the
    // landing slot does.
    EXPECT_EQ(AttackObject::StepFall(g(), o_), 1u);
    EXPECT_EQ(b.acceleration[0], c.ax) << c.what;
    EXPECT_EQ(b.acceleration[1], c.ay) << c.what;
    EXPECT_EQ(b.position[0], c.x) << c.what;
    EXPECT_EQ(b.velocity[0], c.vx + c.ax) << c.what;
    EXPECT_EQ(b.velocity[1], c.newVy) << c.what;
    EXPECT_EQ(b.position[1], c.newY) << c.what;
    EXPECT_EQ(b.position[2], 0x50000) << c.what;
    EXPECT_EQ(ObjectCallsOf(AttackObject::kSlotLanding).size(), c.landings) << c.what;
  }
}

// The fields are filled with junk first, so that each zero must have been written by the command.
// The magnitude goes into all three accelerations, and the calls go through the guest addresses.
TEST_F(AttackMethodsTest, CommandsOneTwoAndFourResetTheObjectWithTheirMagnitude) {
  struct Case {
    GuestAddr entry;
    uint8_t command;
    int32_t magnitude;
  };
  for (const Case& c : {Case{AttackObject::EnterCommand1Address, 1, 0x2000},
                        Case{AttackObject::EnterCommand2Address, 2, 0x2000},
                        Case{AttackObject::EnterCommand4Address, 4, 0x8000}}) {
    GameObject& o = Obj(o_);
    for (int i = 0; i < 3; ++i) {
      o.body.velocity[i] = 77;
      o.body.acceleration[i] = 77;
    }
    o.body.actionTimer = 9;
    o.actor.pushVelocityX = 9;
    o.actor.actionStarted = 9;
    o.actor.byte242 = 9;
    o.actor.team = 4;
    rex::CallGuest<void>(g(), c.entry, o_);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(o.body.velocity[i], 0) << int(c.command);
      EXPECT_EQ(o.body.acceleration[i], c.magnitude) << int(c.command);
    }
    EXPECT_EQ(o.body.actionTimer, 0);
    EXPECT_EQ(o.actor.pushVelocityX, 0);
    EXPECT_EQ(o.actor.command, c.command);
    EXPECT_EQ(o.actor.actionStarted, 0);
    EXPECT_EQ(o.actor.byte242, 0);
    EXPECT_EQ(o.actor.team, 4) << "only command 0 restores the team";
  }
}

// Worked for strength 3 to the right: kAx is 0x4000 and kAy 0x6000, so a 64th of each is 256 and
// 384. With k = 128 the speed is 256 x 128 = 0x8000 in x and -384 x 128 = -0xC000 in y. The x
// acceleration has the opposite sign to the throw and is set even when strength 0 gives no speed.
TEST_F(AttackMethodsTest, CommandFiveThrowsByTheHitStrengthTruncatingTowardsZero) {
  KindDescriptor().accelerationBase = 64;  // d = 192: ax = 48.0 / 192, ay = 72.0 / 192
  constexpr int32_t kAx = 0x300000 / 192, kAy = 0x480000 / 192;
  struct Case {
    uint8_t s;
    int32_t k;  // ((s x 65536) / 6) / 256, each towards zero
  };
  // Strength 5 shows both roundings: 327680 / 6 gives 54613, and that / 256 gives 213.
  for (const Case& c : {Case{0, 0}, Case{3, 128}, Case{5, 213}}) {
    for (bool right : {false, true}) {
      GameObject& o = Obj(o_);
      o.actor.hitStrength = c.s;
      o.actor.actionStarted = 9;
      o.body.velocity[2] = 5;
      o.body.actionTimer = 9;
      rex::CallGuest<void>(
          g(),
          right ? AttackObject::EnterCommand5RightAddress : AttackObject::EnterCommand5LeftAddress,
          o_);
      EXPECT_EQ(o.body.velocity[0], (kAx / 64) * (right ? c.k : -c.k)) << int(c.s) << right;
      EXPECT_EQ(o.body.velocity[1], (kAy / 64) * -c.k) << int(c.s) << right;
      EXPECT_EQ(o.body.velocity[2], 0);
      EXPECT_EQ(o.body.acceleration[0], right ? -kAx : kAx) << int(c.s) << right;
      EXPECT_EQ(o.body.acceleration[1], kAy);
      EXPECT_EQ(o.actor.command, 5);
      EXPECT_EQ(o.actor.actionStarted, 0);
      EXPECT_EQ(o.body.actionTimer, 0);
    }
  }
}

// The frame is half the count, taken modulo the three frames, so each frame lasts two calls and
// count 6 is back at frame 0.
TEST_F(AttackMethodsTest, AttackObject21CyclesItsSpriteByTheCountBeforeTheStep) {
  GiveSpriteAnimations(Sprite(), {3});
  auto& counter = g().ref<ClampedCounter>(o_ + AttackObject21::kStepCounter);
  counter.count = 0;
  counter.limit = 0;
  std::vector<int32_t> frames;
  for (int i = 0; i < 7; ++i) {
    AttackObject21::AnimateSprite(g(), o_);
    frames.push_back(SpriteOf(Sprite()).frame);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 0}));
  EXPECT_EQ(counter.count, 7);

  struct Case {
    int32_t count, limit;
    int32_t frame, after;
  };
  // Limit 0 does not hold the count back, while count 5 at limit 5 stays at 5 and still picks
  // frame 2. Negative counts give frame 0 and step up by one.
  for (const Case& c :
       {Case{5, 0, 2, 6}, Case{5, 5, 2, 5}, Case{-1, 0, 0, 0}, Case{-3, 0, 0, -2}}) {
    counter.count = c.count;
    counter.limit = c.limit;
    SpriteOf(Sprite()).frame = 1;
    AttackObject21::AnimateSprite(g(), o_);
    EXPECT_EQ(SpriteOf(Sprite()).frame, c.frame) << c.count;
    EXPECT_EQ(counter.count, c.after) << c.count;
  }
}

// Frames past the end are cut to the last one, and 4 of 4 is the first such value. An animation
// without frames leaves the sprite's frame as it was, here 1.
TEST_F(AttackMethodsTest, TheSpriteFollowsTheDisplayFrameUpToItsLastFrame) {
  GuestAddr display = Alloc(256);
  g().set_u32(display, PlantTable(0, 14));
  AnswerSlot(AttackObject::kSlotDisplayMember, [display](GuestAddr) { return display; });
  int32_t shown = 0;
  AnswerSlot(DisplayObject::kSlotGetFrame, [&shown](GuestAddr) { return uint32_t(shown); });
  struct Case {
    uint16_t count;
    int32_t displayFrame, spriteFrame;
  };
  for (const Case& c : {Case{4, 2, 2}, Case{4, 9, 3}, Case{4, 4, 3}, Case{0, 2, 1}}) {
    // The count under test belongs to animation 1. Animation 0 has a single frame, so measuring
    // against it could not give the expected frames 2 and 3.
    GiveSpriteAnimations(Sprite(), {1, c.count}, 1);
    SpriteOf(Sprite()).frame = 1;
    shown = c.displayFrame;
    object_calls_.clear();
    SyncSpriteFrameToDisplay(g(), o_);
    EXPECT_EQ(SpriteOf(Sprite()).frame, c.spriteFrame) << c.count << " " << c.displayFrame;
    ASSERT_EQ(ObjectCallsOf(DisplayObject::kSlotGetFrame).size(), 1u);
    EXPECT_EQ(ObjectCallsOf(DisplayObject::kSlotGetFrame)[0].object, display);
  }
}

TEST_F(AttackMethodsTest, TheSpriteForwardersReachTheSpriteAt420) {
  GiveSpriteAnimations(Sprite(), {5});
  rex::CallGuest<void>(g(), AttackSpriteSetFrameAddress, o_, 3);
  EXPECT_EQ(rex::CallGuest<int32_t>(g(), AttackSpriteGetFrameAddress, o_), 3);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), AttackSpriteIsFrameStartedAddress, o_, 3), 1u);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), AttackSpriteIsFrameStartedAddress, o_, 2), 0u);
  SpriteOf(Sprite()).hold = 1;
  SpriteOf(Sprite()).timer = 7;
  rex::CallGuest<void>(g(), AttackSpriteResumeAddress, o_);
  EXPECT_EQ(SpriteOf(Sprite()).hold, 0);
  EXPECT_EQ(SpriteOf(Sprite()).timer, 0);
}

}  // namespace
}  // namespace qf::test
