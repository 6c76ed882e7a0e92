/*
 * Runs the step, draw and helper functions of several shot classes on hand-built objects and
 * checks movement, rotation, boxes, effects and sounds. NewShot builds a zeroed block with planted
 * tables, an owner and default scales, and each test then sets the few fields its case needs.
 * Faked spawners and heard sounds are merged into one ordered log, so a test can tell a sound
 * before a burst from one after it. Hurt boxes are read back by x, which encodes the box frame
 * used. The last test uses real constructors and class tables and reaches the same functions
 * through virtual calls.
 */
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/settings.h"
#include "core/sound/sound_globals.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_b.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_methods.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/shot_steps.h"
#include "world/attacks/sprite_operations.h"
#include "world/attacks/step_blocks.h"
#include "world/display/display_effect_constants.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/transform_record.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

using Step = void (*)(Guest, GuestAddr);
constexpr int32_t kUnit16 = 0x10000;
// Positive y is down, so a shot reaches the floor as its y grows to this value.
constexpr int32_t kGround = Fixed16(256);  // below the origin
// A quarter is exact in binary floating point, so rotations can be compared with EXPECT_EQ: angle
// 512 gives 128.0.
constexpr float kAngleFactor = 0.25f;

// One entry of the ordered log: a spawn ("B05", "B06", "B07") with its block, or a sound
// ("S<id>").
struct LogEntry {
  std::string what;
  // Filled for spawns; a sound entry leaves it zeroed.
  TransformRecord block{};
};

// Shots of 1,400 bytes on the base with a recording class table, a display member whose slot 13
// answers `frame_`, an owner (team 0), sounds heard, the spawners faked into one ordered log
// with the sounds (the bolts are real and read from the registry), and RandomBelow(n) answering n -
// 1 (the scripted draws run out at once), so each answer shows its limit.
class ShotStepsTest : public ObjectFrameTest {
 protected:
  ShotStepsTest() {
    HearSoundEffects();
    ScriptDraws({});
    // Returns a spawner that copies the block it is handed and goes through Push, so sounds played
    // before the spawn are logged ahead of it.
    auto record = [this](const char* what) {
      return [this, what](const TransformRecord& r) {
        LogEntry e{what};
        e.block = r;
        Push(std::move(e));
      };
    };
    FakeBlockSpawner(SpawnEffectB05FromEmitterAddress, record("B05"));
    FakeBlockSpawner(SpawnEffectB06FromEmitterAddress, record("B06"));
    FakeBlockSpawner(SpawnEffectB07FromEmitterAddress, record("B07"));
    // Reads frame_ at each call, so a test changes the frame shown just by assigning the member;
    // -1 stands for no frame.
    AnswerSlot(DisplayObject::kSlotGetFrame, [this](GuestAddr) { return uint32_t(frame_); });
    // The straight shot test repeats this factor and the offset below as its own r and q, so the
    // values must be changed together.
    image().F32(display_effects::kTrailAngleFactor, 162.97466f);
    image().F32(attack_steps::kFlightRotationOffset, 0.1f);
    image().F32(kAttackAngleFactor, kAngleFactor);
  }

  // display_at is the byte offset of the display member, 788 or 948 in the calls below. It must
  // match the class whose step is run, because the step calls through the table planted there.
  GuestAddr NewShot(uint32_t display_at) {
    GuestAddr o = NewAttack(1400);
    // Everything past the common base starts at zero, so counters begin at 0 and a frame data
    // address left unset means no box data.
    std::memset(g().host(o + sizeof(AttackObject)), 0, 1400 - sizeof(AttackObject));
    Obj(o).base.vtable = PlantTable(0, 32);
    g().set_u32(o + display_at, PlantTable(0, 16));
    owner_ = NewOwner(0);
    HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), owner_);
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.scale = 256;
    b.scaleFactorX = 256;
    b.scaleFactorY = 256;
    b.scaleX = 256;
    b.scaleY = 256;
    b.groundLine() = uint32_t(kGround);
    // Long enough that a single step neither ends the shot nor starts the shrinking checked below.
    b.life() = 40;
    Obj(o).actor.team = 0;
    Obj(o).actor.teamB = 0;
    return o;
  }
  // Frame-box data with `frames` frames of `animation`, frame k holding one hurt box at x
  // offset 8 k (so a registered box shows its frame) and `flags` in its slot 0 flag byte.
  GuestAddr BoxData(uint32_t animation, uint32_t frames, uint8_t flags = 0) {
    // One more animation than the index asked for, so that index exists; those before it get no
    // frames.
    FrameBoxData d = NewFrameBoxData(animation + 1, 3);
    AddFrames(d, animation, frames);
    // The box goes in the third of the shape's four lists, the one BoxXs reads back as list3.
    AddShape(d, 0, {{}, {{{}, {}, {{0x81, {4, 4, 4}, {0, 0, 0}}}, {}}}});
    for (uint32_t k = 0; k < frames; ++k) {
      FrameEntry(d, animation, k).flagBytes[0] = flags;
      // With the shot at x 0, frame 2 registers its box at x 16, so the x alone tells which frame
      // was used.
      FrameEntry(d, animation, k).slotOffsets[0][0] = int16_t(8 * k);
    }
    return d.table;
  }
  // The sounds heard since the last spawn go in the log before it.
  void Flush() {
    // Sounds are recorded elsewhere, so they are pulled in at each spawn and at each read.
    // sounds_seen_ marks how far the copy has got and stops a sound from being logged twice.
    for (; sounds_seen_ < Played().size(); ++sounds_seen_) {
      log_.push_back({"S" + std::to_string(Played()[sounds_seen_].id)});
    }
  }
  void Push(LogEntry e) {
    // Must come before the push: a sound played just ahead of the spawn would otherwise appear
    // after it.
    Flush();
    log_.push_back(std::move(e));
  }
  std::vector<std::string> Log() {
    // Picks up sounds played after the last spawn, such as the one that follows a burst.
    Flush();
    std::vector<std::string> out;
    for (const LogEntry& e : log_) out.push_back(e.what);
    return out;
  }
  // The log emptied, and the sound cooldowns the registry would count down between frames.
  void Clear() {
    // Moves sounds_seen_ past what was already heard; without it those sounds would turn up in the
    // next log.
    Flush();
    log_.clear();
    for (uint32_t id : {23u, 273u}) g().set_u8(kSoundCooldownTable + id, 0);
  }
  // Hurt boxes registered since the last call, by their x.
  std::vector<int32_t> BoxXs() {
    std::vector<int32_t> out;
    // TakeBoxes hands over what has gathered since it was last called, in all lists, so boxes
    // outside list3 are dropped here too.
    for (const HurtBoxRecord& r : TakeBoxes().list3) out.push_back(r.box.x);
    return out;
  }
  int32_t Steps(Step step, GuestAddr o, int32_t limit) {
    int32_t n = 0;
    // The step that sets finished is counted as well. A result equal to limit can mean that the
    // shot never ended.
    while (!Obj(o).finished && n < limit) {
      step(g(), o);
      ++n;
    }
    return n;
  }
  float Rotation(GuestAddr at) { return g().f32(at); }

  GuestAddr owner_ = 0;
  int32_t frame_ = 0;
  std::vector<LogEntry> log_;
  size_t sounds_seen_ = 0;
};

// --- Sprite operations ----------------------------------------------------------------------

TEST_F(ShotStepsTest, SpriteOperationsForwardToTheSpriteAndReadItsState) {
  GuestAddr o = NewShot(948);
  GuestAddr sprite = rex::AddrOf(o, &SpriteAttackObject::sprite);
  SpriteObject::Construct(g(), sprite);
  // Two animations, of four and three frames, with the second one current; frame 2 set below is
  // its last.
  GiveSpriteAnimations(sprite, {4, 3}, 1);
  SpriteObjectSetFrame(g(), sprite, 2);
  // The current animation again: its frame is kept; a restart goes back to frame 0.
  sprite_ops::PlayAnimation(g(), o, 1);
  EXPECT_EQ(g().ref<SpriteObject>(sprite).frame, 2);
  sprite_ops::RestartAnimation(g(), o, 1);
  EXPECT_EQ(g().ref<SpriteObject>(sprite).frame, 0);
  sprite_ops::PlayAnimation(g(), o, 0);
  EXPECT_EQ(sprite_ops::GetAnimation(g(), o), 0u);

  SpriteObject& s = g().ref<SpriteObject>(sprite);
  s.page = 7;
  s.finished = 1;
  // Zero among flags set to 1, so an accessor reading a neighbouring field would give the wrong
  // answer.
  s.hold = 0;
  s.entered = 1;
  s.loop = 1;
  EXPECT_EQ(sprite_ops::GetPage(g(), o), 7u);
  EXPECT_EQ(sprite_ops::IsAnimationFinished(g(), o), 1);
  EXPECT_EQ(sprite_ops::IsAnimationHeld(g(), o), 0);
  EXPECT_EQ(sprite_ops::HasFrameAdvanced(g(), o), 1);
  sprite_ops::StopLooping(g(), o);
  EXPECT_EQ(s.loop, 0);

  // Any nonzero facing must come back as exactly 1, including 0x80, which has its low bits clear.
  for (uint8_t facing : {0, 1, 2, 0x80}) {
    Obj(o).body.facing = facing;
    EXPECT_EQ(AttackObject::IsFacingLeft(g(), o), facing ? 1 : 0) << int(facing);
  }
}

TEST_F(ShotStepsTest, FrameRearmsHitsOnBit0x10OfAnyOfTheThreeFlagBytes) {
  GuestAddr o = NewShot(948);
  GuestAddr sprite = rex::AddrOf(o, &SpriteAttackObject::sprite);
  FrameBoxData d = NewFrameBoxData(3, 3);
  AddFrames(d, 2, 2);
  SpriteObject& s = g().ref<SpriteObject>(sprite);
  s.animation = 2;
  s.frame = 1;
  for (int byte = 0; byte < 3; ++byte) {
    // 0x1F has bit 0x10 among others and 0xEF has every bit but that one, so a test for a nonzero
    // byte would fail here.
    for (uint8_t flags : {0x10, 0x1F, 0xEF, 0x00}) {
      std::memset(FrameEntry(d, 2, 1).flagBytes, 0, 3);
      FrameEntry(d, 2, 1).flagBytes[byte] = flags;
      EXPECT_EQ(AttackObject::FrameRearmsHits(g(), d.table, sprite), (flags & 0x10) ? 1 : 0)
          << byte << " " << int(flags);
    }
  }
  // The flag is set again, so the two zero answers below come from the absent data and the absent
  // frame and not from a cleared bit.
  FrameEntry(d, 2, 1).flagBytes[0] = 0x10;
  EXPECT_EQ(AttackObject::FrameRearmsHits(g(), 0, sprite), 0) << "no data";
  s.frame = -1;
  EXPECT_EQ(AttackObject::FrameRearmsHits(g(), d.table, sprite), 0) << "no frame shown";
}

// --- Step blocks ----------------------------------------------------------------------------

TEST_F(ShotStepsTest, LifeShrinkAndEndTestsOfTheFrameBoxShot) {
  struct Case {
    int16_t life;
    uint8_t contact;
    uint8_t ownLevel, contactLevel, hitResult;
    bool ends;
    int32_t extent;
  };
  // The life drops first: 0 becomes -1 and ends the shot, 16 becomes 15 and takes 16 off the
  // scale, 17 becomes 16 and leaves it alone. Contact 1 ends the shot when its own level is below
  // the other's plus 4, contact 2 whatever the levels. A hit result of 255 ends it too, while 254
  // does not.
  for (const Case& c : {
           Case{0, 0, 0, 0, 0, true, 256},    // life runs out: no burst
           Case{16, 0, 0, 0, 0, false, 240},  // 15 left: shrinks
           Case{17, 0, 0, 0, 0, false, 256},
           Case{40, 1, 10, 7, 0, true, 256},  // 10 < 7 + 4
           Case{40, 1, 11, 7, 0, false, 256},
           Case{40, 2, 50, 0, 0, true, 256},  // a hit connected
           Case{40, 0, 0, 0, 254, false, 256},
           Case{40, 0, 0, 0, 255, true, 256},
       }) {
    Clear();
    GuestAddr o = NewShot(948);
    GameObject& a = Obj(o);
    AttackBody::Of(a.body).life() = c.life;
    a.actor.actionFlags = c.contact;
    a.small.bytes312[5] = c.ownLevel;
    a.actor.hitStrength = c.contactLevel;
    a.actor.reactionCode = c.hitResult;
    AttackObject05Step(g(), o);
    EXPECT_EQ(a.finished, c.ends ? 1 : 0) << c.life << " " << int(c.ownLevel);
    EXPECT_EQ(a.body.scale, c.extent);
    std::vector<std::string> burst = {"B06", "B06", "B06", "S273"};
    // The burst belongs to an end by contact or hit result; running out of life leaves the log
    // empty.
    EXPECT_EQ(Log(), c.ends && c.life > 0 ? burst : std::vector<std::string>{});
  }
}

TEST_F(ShotStepsTest, RearmWaitsForTheHitPauseAndAbsentFramesRegisterNothing) {
  GuestAddr o = NewShot(948);
  GuestAddr data = BoxData(11, 1, 0x10);
  g().set_u32(o + kAttackObject05Layout.frameData, data);
  GameObject& a = Obj(o);
  a.actor.hitMask = 0x5;
  // The pause holds back the re-arm but not the boxes: one hurt box is still registered in this
  // step.
  a.actor.freezeTimer = 3;
  AttackObject05Step(g(), o);
  EXPECT_EQ(a.actor.hitMask, 0x5u) << "a hit pause runs";
  EXPECT_EQ(BoxXs().size(), 1u);
  a.actor.freezeTimer = 0;
  AttackObject05Step(g(), o);
  EXPECT_EQ(a.actor.hitMask, 0xFFFFFFFFu);
  EXPECT_EQ(a.small.boxLists & 0x08, 0) << "list 4 off";
  // Discards the boxes of the step above, so the empty list at the end speaks for the two steps
  // that follow.
  TakeBoxes();

  // No data: no re-arm, no boxes; a member showing no frame: the same.
  a.actor.hitMask = 0x5;
  // The pause is already over here, so the unchanged mask is due to the absent data alone.
  g().set_u32(o + kAttackObject05Layout.frameData, 0);
  AttackObject05Step(g(), o);
  EXPECT_EQ(a.actor.hitMask, 0x5u);
  GuestAddr o14 = NewShot(948);
  Obj(o14).actor.hitMask = 0;
  g().set_u32(o14 + kAttackObject14Layout.frameData, BoxData(17, 1, 0x10));
  // The data is present and carries the re-arm flag; only the display member's answer of -1 keeps
  // it from being used.
  frame_ = -1;
  AttackObject14Step(g(), o14);
  EXPECT_NE(Obj(o14).actor.hitMask, 0xFFFFFFFFu);
  EXPECT_TRUE(BoxXs().empty());
}

TEST_F(ShotStepsTest, ViewTrackEntryPushesOnlyInsideTheViewDuringAnEvent) {
  PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
  struct Case {
    int32_t left, right, x;
    bool event;
    int pushed;  // -1: nothing
    int32_t want;
  };
  // In 16.16 the view runs from 64.0 to 640.0 and M is a margin of 16.0. Both edges count as
  // outside, and a position within a margin is pulled in: R - 1 becomes R - M and L + 1 becomes L
  // + M.
  constexpr int32_t L = 0x100000 * 4, R = 0x100000 * 40, M = 0x100000;
  for (const Case& c : {
           Case{L, R, L + 5 * M, false, -1, 0}, Case{L, R, L, true, -1, 0},
           Case{L, R, R, true, -1, 0}, Case{L, R, L + 5 * M, true, 1, L + 5 * M},
           Case{L, R, R - 1, true, 1, R - M}, Case{L, R, L + 1, true, 1, L + M},
           Case{L, L + M, L + M - 1, true, 1, L + M},  // narrower than 32.0: left wins
       }) {
    // Each case starts with an empty track, so the count afterwards is what this one call pushed.
    w.count = 0;
    w.edgeLeft = c.left;
    w.edgeRight = c.right;
    Event(c.event ? 3 : 0);
    GuestAddr o = NewShot(948);
    Obj(o).body.position[0] = c.x;
    Obj(o).body.position[2] = Fixed16(3);
    attack_steps::ViewTrackEntry(g(), o);
    ASSERT_EQ(w.count, c.pushed < 0 ? 0 : 1) << c.x;
    if (c.pushed > 0) {
      EXPECT_EQ(w.x[0], c.want) << c.x;
      // The depth of 3.0 is passed on unchanged; the clamping applies to x.
      EXPECT_EQ(w.z[0], 0x30000);
    }
  }
}

// --- The draw -------------------------------------------------------------------------------

TEST_F(ShotStepsTest, SpriteBDrawRegistersOneMemberByModeWithTheClassesFlipsAndRotation) {
  image().F32(addr::kFloat82000E7C, 0.75f);
  ProjectingView();
  GuestAddr rotation = NextFakeAddress();
  // The fake leaves its answer in floating point register 1, where the caller looks for a float
  // result.
  Fake(rotation, [](Guest g) { g.ctx.f[1].f64 = 1.25; });
  // Mode 1 registers the sprite at 420, while 0 and 2 both register the display member at 788.
  // Both members are filled in whichever is chosen.
  for (uint8_t mode : {1, 0, 2}) {
    object_calls_.clear();
    g().ref<Settings>(GetSettings(g())).displayMode = mode;
    GuestAddr o = NewShot(788);
    Obj(o).base.vtable = PlantTable(0, 32, {{AttackObject::kSlotSpriteRotation, rotation}});
    GuestAddr member_table = PlantTable(0, 16);
    g().set_u32(o + 788, member_table);
    g().set_u32(o + 420, member_table);
    AnswerSlot(AttackObject::kSlotDisplayMember, [](GuestAddr obj) { return obj + 788; });
    // The two flip slots answer differently, so a member that took the other's flip would show.
    AnswerSlot(AttackObject::kSlotDisplayFlip, [](GuestAddr) { return 0; });
    AnswerSlot(AttackObject::kSlotSpriteFlip, [](GuestAddr) { return 1; });
    Obj(o).body.position[2] = Fixed16(4);
    Obj(o).body.drawLayer = -3;
    SpriteBAttackObject::Draw(g(), o);
    const DisplayObject& d = g().ref<DisplayObject>(o + 788);
    const SpriteObjectB& s = g().ref<SpriteObjectB>(o + 420);
    // The key is the depth less the layer: 0x40000 - (-3) is 0x40003. Reading the 16-bit layer as
    // unsigned would give 0x30003.
    EXPECT_EQ(d.base.sortKey, 0x40003) << "the layer sign-extended";
    EXPECT_EQ(s.base.sortKey, 0x40003);
    EXPECT_EQ(d.flipX, 0);
    EXPECT_EQ(s.flipX, 1);
    EXPECT_EQ(s.angle, 1.25f);
    // Multiplied in single precision, as the draw does it, so the comparison can be exact.
    EXPECT_EQ(s.scale.x, rex::ppc::MulS(d.scale.x, 0.75f));
    EXPECT_EQ(s.position.x, d.position.x.get());
    std::vector<GuestAddr> registered;
    for (const ObjectCall& c : ObjectCallsOf(Drawable::kSlotInFirstPass))
      registered.push_back(c.object);
    EXPECT_EQ(registered, std::vector<GuestAddr>{mode == 1 ? o + 420 : o + 788}) << int(mode);
  }
}

// --- The shots ------------------------------------------------------------------------------

TEST_F(ShotStepsTest, StraightShotEndsSilentlyWithoutOwnerAndBurstsOnTheFloor) {
  GuestAddr o = NewShot(788);
  // The owner is checked before the move, so a shot without one ends with its position unchanged
  // and its log empty.
  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  Obj(o).body.velocity[0] = kUnit16;
  StraightShotStep(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(Obj(o).body.position[0], 0) << "before it moves";
  EXPECT_TRUE(Log().empty());

  GuestAddr p = NewShot(788);
  // From 1.0 above the floor, a speed of 4.0 would carry the shot 3.0 below it; the burst is still
  // placed on the ground line.
  Obj(p).body.position[1] = kGround - kUnit16;
  Obj(p).body.velocity[1] = 4 * kUnit16;
  StraightShotStep(g(), p);
  EXPECT_EQ(Obj(p).finished, 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"S23", "B06", "B06", "B06"}));
  // Entry 0 is the sound, which this shot plays ahead of its burst, so entry 1 is the first spawn.
  EXPECT_EQ(log_[1].block.position[1], kGround) << "on the floor";
  EXPECT_EQ(log_[1].block.extent, 384);
  EXPECT_EQ(log_[1].block.velocity[0], 0xC000);
}

TEST_F(ShotStepsTest, StraightShotTurnsAlongItsFlightAndTrailsOnOddTimers) {
  struct Case {
    int32_t vx, vy;
    uint8_t facing;
    float angle;
  };
  const float r = 162.97466f, q = 0.1f;
  // The angle is measured from straight up: (0, -1) gives 0 and (1, 0) a quarter turn. Facing 1
  // negates the sideways speed first, which turns the same flight to minus a quarter.
  for (const Case& c :
       {Case{0, -kUnit16, 0, 0.0f}, Case{kUnit16, 0, 0, float(std::numbers::pi / 2)},
        Case{kUnit16, 0, 1, -float(std::numbers::pi / 2)}}) {
    GuestAddr o = NewShot(788);
    Obj(o).body.velocity[0] = c.vx;
    Obj(o).body.velocity[1] = c.vy;
    Obj(o).body.facing = c.facing;
    StraightShotStep(g(), o);
    float a = float(crt::Atan2(g(), c.facing ? float(-c.vx) : float(c.vx), float(-c.vy)));
    EXPECT_FLOAT_EQ(a, c.angle);
    // The rotation is angle times r less q in one fused single-precision operation, so the
    // expected value must use the same helper. Straight up gives -0.1.
    EXPECT_EQ(Rotation(o + kAttackObject02Rotation), rex::ppc::FmsubS(a, r, q));
  }
  for (int32_t timer : {2, 3}) {
    Clear();
    GuestAddr o = NewShot(788);
    g().ref<DisplayAnimator>(o + 788 + kAnimatorAt224).timer = timer;
    Obj(o).body.position[0] = 5 * kUnit16;
    Obj(o).body.velocity[0] = kUnit16;
    Obj(o).body.drawLayer = 10;
    StraightShotStep(g(), o);
    ASSERT_EQ(Log(), timer & 1 ? std::vector<std::string>{"B07"} : std::vector<std::string>{});
    if (timer & 1) {
      EXPECT_EQ(log_[0].block.position[0], 6 * kUnit16) << "after this frame's move";
      // One layer below the shot's own 10, where the spark trail test expects one above.
      EXPECT_EQ(log_[0].block.drawLayer, 9);
    }
  }
}

TEST_F(ShotStepsTest, SparkTrailMakesOneSparkThreeStreaksAndBurstsOnlyOnTheFloor) {
  GuestAddr o = NewShot(948);
  g().set_u32(o + kAttackObject04Layout.frameData, BoxData(15, 1));
  Obj(o).body.position[0] = 10 * kUnit16;
  Obj(o).body.drawLayer = 4;
  // Taken before the step, so MadeOf can pick out the bolts this step created.
  const std::vector<GuestAddr> before = Objects();
  AttackObject04Step(g(), o);
  EXPECT_EQ(Log(), (std::vector<std::string>{"B05"}));
  // The streaks are real bolts: start point in the velocity words, end point in the acceleration
  // words, the step spread in actor byte +242.
  const std::vector<GuestAddr> bolts = MadeOf(before, EffectC49::kVTable);
  ASSERT_EQ(bolts.size(), 3u);
  EXPECT_EQ(DrawsMade(), 7u) << "limits 1023, 1023, 6, 1023, 6, 1023, 6";
  // Every draw answered its limit less one: angle 1022, colour 6.
  int32_t s = int16_t(SinFromTable(g(), 1022)), c = int16_t(CosFromTable(g(), 1022));
  // The streak ends half a turn from where it starts, hence the 512.
  int32_t c2 = int16_t(CosFromTable(g(), 1022 + 512));
  // The division comes first and drops the fraction, so each offset is a whole number of units: a
  // table value of 1000 gives 1, which is 0x10000 in 16.16.
  auto k = [](int32_t v) { return rex::ppc::DivS32(v, 512) * 256 * 256; };
  EXPECT_EQ(log_[0].block.position[0], 10 * kUnit16 + k(s));
  EXPECT_EQ(log_[0].block.position[1], -k(c));
  EXPECT_EQ(log_[0].block.drawLayer, 5);
  EXPECT_EQ(log_[0].block.displayParam, 1u);
  for (GuestAddr bolt : bolts) {
    const AttackBody& b = AttackBody::Of(Obj(bolt).body);
    EXPECT_EQ(b.velocity[0], 10 * kUnit16 + k(s));
    // In these bolts the start point's y lies in velocity[2] and the end point's y in
    // acceleration[2], not at index 1.
    EXPECT_EQ(b.velocity[2], -k(c));
    EXPECT_EQ(b.acceleration[2], -k(c2));
    EXPECT_EQ(Obj(bolt).actor.byte242, 4u);
  }
  EXPECT_EQ(BoxXs().size(), 1u);

  // A contact does not end it; the floor does: six debris, then the sound.
  Clear();
  Obj(o).actor.actionFlags = 7;
  // One 65536th below the ground line. Contact flags of 7 are set as well, yet the six debris and
  // the sound after them are the floor's ending.
  Obj(o).body.position[1] = kGround + 1;
  AttackObject04Step(g(), o);
  EXPECT_EQ(Log(), (std::vector<std::string>{"B06", "B06", "B06", "B06", "B06", "B06", "S23"}));
  EXPECT_EQ(log_[0].block.extent, 512);

  Clear();
  GuestAddr p = NewShot(948);
  AttackBody::Of(Obj(p).body).life() = 0;
  AttackObject04Step(g(), p);
  EXPECT_EQ(Obj(p).finished, 1);
  EXPECT_TRUE(Log().empty()) << "life ran out: no burst";
}

TEST_F(ShotStepsTest, AimedShotAimsSixteenFramesThenFliesItsLife) {
  GuestAddr o = NewShot(788);
  AttackBody::Of(Obj(o).body).life() = 20;
  // With data in place, the empty box list after aiming shows that the shot registers no boxes
  // while it aims.
  g().set_u32(o + kAttackObject06Layout.frameData, BoxData(11, 1));
  for (int i = 0; i < 16; ++i) AttackObject06Step(g(), o);
  const AttackBody& b = AttackBody::Of(Obj(o).body);
  EXPECT_EQ(b.life(), 20) << "no countdown while aiming";
  EXPECT_EQ(b.position[0], 0);
  // Aiming narrows the shot to a quarter of its width and stretches it to four times its height,
  // from 256 each.
  EXPECT_EQ(b.scaleFactorX, 64);
  EXPECT_EQ(b.scaleFactorY, 1024);
  EXPECT_TRUE(BoxXs().empty());
  // No opponent: half a turn.
  EXPECT_EQ(Rotation(o + kAttackObject06Rotation), 512 * kAngleFactor);
  int32_t s = int16_t(SinFromTable(g(), 512)), c = int16_t(CosFromTable(g(), 512));
  // The sideways and depth speeds share the sine, and the vertical one is the negated cosine
  // because y grows downwards.
  EXPECT_EQ(b.velocity[0], s * 256);
  EXPECT_EQ(b.velocity[1], -(c * 256));
  EXPECT_EQ(b.velocity[2], s * 256);

  // At half a turn the cosine is negative and the shot heads down, so without this the floor would
  // end it before its life did.
  Obj(o).body.velocity[1] = 0;  // it stays above the floor
  int32_t flights = Steps(AttackObject06Step, o, 100);
  EXPECT_EQ(flights, 21) << "20 flight frames, then life -1";
  EXPECT_TRUE(Log().empty()) << "it ends silently";
}

TEST_F(ShotStepsTest, AimedShotTurnsTowardsTheOpponentAndBurstsAtTheFloor) {
  GuestAddr o = NewShot(788);
  GuestAddr t = NewFighter(1);
  PlaceInSlot(0, t);
  Obj(t).body.position[0] = 100 * kUnit16;
  Obj(t).body.position[1] = -50 * kUnit16;
  AttackObject06Step(g(), o);
  // The angle comes from whole-unit distances to the opponent: 100 across and 50 up.
  int32_t a1 = int16_t(ComputeShortRatioSteps(g(), 100, -50));
  // The drawn rotation keeps the low ten bits of the angle, so a negative angle wraps into 0 to
  // 1023.
  EXPECT_EQ(Rotation(o + kAttackObject06Rotation), float(a1 & 1023) * kAngleFactor);
  // Sign-extended from bit 27.
  int32_t s = int16_t(SinFromTable(g(), a1));
  // Shifting up and back by 4 drops the top four bits and spreads bit 27 over them: 0x08000000
  // would become 0xF8000000.
  EXPECT_EQ(Obj(o).body.velocity[0], rex::ppc::Sraw(int32_t(uint32_t(s * 256) << 4), 4));

  GuestAddr p = NewShot(788);
  // Sixteen is the count at which aiming is over, so this step flies at once with the speeds set
  // here.
  Obj(p).body.actionTimer = 16;
  Obj(p).body.facing = 1;
  Obj(p).body.velocity[0] = kUnit16;
  Obj(p).body.position[1] = kGround;
  Obj(p).body.velocity[1] = kUnit16;
  AttackObject06Step(g(), p);
  EXPECT_EQ(Obj(p).body.position[0], kUnit16) << "x moves by velX whatever the facing";
  EXPECT_EQ(Log(), (std::vector<std::string>{"B06", "B06", "B06", "S23"}));
  EXPECT_EQ(log_[0].block.position[1], kGround);
  EXPECT_EQ(log_[0].block.extent, 1024);
}

TEST_F(ShotStepsTest, ShotFourteenIsCutToSixteenFramesDuringAnEvent) {
  GuestAddr o = NewShot(948);
  // During an event the 64 is cut to 16, which gives sixteen flying steps and a seventeenth that
  // takes the life to -1.
  AttackBody::Of(Obj(o).body).life() = 64;
  Event(2);
  EXPECT_EQ(Steps(AttackObject14Step, o, 100), 17);
  Event(0);
  GuestAddr p = NewShot(948);
  // A full unit below the ground line, where a shot with a floor test would end; this one goes on
  // until the contact below.
  Obj(p).body.position[1] = kGround + kUnit16;
  AttackObject14Step(g(), p);
  EXPECT_EQ(Obj(p).finished, 0) << "no ground test";
  Obj(p).actor.actionFlags = 2;
  AttackObject14Step(g(), p);
  EXPECT_EQ(Log(), (std::vector<std::string>{"S23", "B06", "B06", "B06"}));
}

TEST_F(ShotStepsTest, ShotNineteenEndsQuietlyOnReachingTheFloor) {
  // At exactly the ground line a still shot ends, while an upward speed of 1.0 lifts it off first
  // and it lives on. The acceleration is set but must leave the speed alone.
  for (int32_t vy : {0, -kUnit16}) {
    GuestAddr o = NewShot(948);
    Obj(o).body.position[1] = kGround;
    Obj(o).body.velocity[1] = vy;
    Obj(o).body.acceleration[1] = kUnit16;
    AttackObject19Step(g(), o);
    EXPECT_EQ(Obj(o).finished, vy == 0 ? 1 : 0);
    EXPECT_EQ(Obj(o).body.velocity[1], vy) << "no acceleration";
  }
  EXPECT_TRUE(Log().empty());
}

TEST_F(ShotStepsTest, ShotTwentyOneCyclesBoxFramesAndItsLayerAroundTheOwner) {
  GuestAddr o = NewShot(948);
  // Three box frames against six display frames: the box frame is the display frame modulo 3, so
  // 3, 4 and 5 use boxes 0, 1 and 2 again.
  g().set_u32(o + kAttackObject21Layout.frameData, BoxData(10, 3));
  Obj(owner_).body.drawLayer = 20;
  AttackBody::Of(Obj(o).body).life() = 32;
  std::vector<int32_t> xs;
  std::vector<int16_t> layers;
  std::vector<bool> rearmed;
  // The loop runs on the fixture's own frame_, which is what the display member answers, and it
  // stays at 6 for the step after the loop.
  for (frame_ = 0; frame_ < 6; ++frame_) {
    Obj(o).actor.hitMask = 0;
    AttackObject21Step(g(), o);
    auto boxes = BoxXs();
    ASSERT_EQ(boxes.size(), 1u);
    xs.push_back(boxes[0]);
    layers.push_back(Obj(o).body.drawLayer);
    rearmed.push_back(Obj(o).actor.hitMask == 0xFFFFFFFFu);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{0, 8, 16, 0, 8, 16}));
  // Two above the owner's 20 for display frames 0 to 2, two below it for 3 to 5, so the shot
  // passes in front of the owner and then behind.
  EXPECT_EQ(layers, (std::vector<int16_t>{22, 22, 22, 18, 18, 18}));
  // The life goes from 32 to 31 in the first step, so steps 1, 3 and 5 leave an odd value and
  // re-arm.
  EXPECT_EQ(rearmed, (std::vector<bool>{true, false, true, false, true, false})) << "odd life";
  EXPECT_NE(Obj(o).small.boxLists & 0x08, 0) << "list 4 left on";

  Obj(o).body.position[1] = kGround + 1;
  AttackObject21Step(g(), o);
  // The floor ends this shot with the sound alone, without debris.
  EXPECT_EQ(Log(), std::vector<std::string>{"S23"});
}

TEST_F(ShotStepsTest, ShotTwentyTwoCyclesItsSpriteAndTurnsTheOtherWayMirrored) {
  GuestAddr o = NewShot(788);
  GuestAddr sprite = rex::AddrOf(o, &SpriteBAttackObject::sprite);
  SpriteObject::Construct(g(), sprite);
  GiveSpriteAnimations(sprite, {3});
  std::vector<int32_t> frames;
  for (int i = 0; i < 7; ++i) {
    AttackObject22CycleSpriteFrame(g(), o);
    frames.push_back(g().ref<SpriteObject>(sprite).frame);
  }
  // Each of the three sprite frames is held for two calls, and the seventh call wraps to frame 0.
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 0}));

  AttackBody::Of(Obj(o).body).angle() = 256;
  for (uint8_t facing : {0, 1}) {
    Obj(o).body.facing = facing;
    AttackObject22Step(g(), o);
    // Mirrored, the angle becomes 1024 - 256 = 768, so the rotation is 192.0 instead of 64.0.
    EXPECT_EQ(Rotation(o + AttackObject22::kRotation), (facing ? 768 : 256) * kAngleFactor);
  }
  Obj(o).actor.actionFlags = 4;
  AttackObject22Step(g(), o);
  EXPECT_EQ(Log(), (std::vector<std::string>{"S23", "B06", "B06", "B06"}));
  EXPECT_EQ(log_[1].block.displayParam, 4u);
  EXPECT_EQ(log_[1].block.extent, 384);
}

// --- The classes' rows -----------------------------------------------------------------------

TEST_F(ShotStepsTest, ClassTablesReachTheStepsHooksDrawAndAccessors) {
  GuestAddr block = Alloc(sizeof(TransformRecord));
  InitTransformRecordMember(g(), block);
  g().ref<TransformRecord>(block).halves108[0] = 30;  // the life
  GuestAddr owner = NewOwner(0);
  // Memory filled with 0xCD in place of zeros, so a field the constructor fails to set holds junk
  // and cannot pass for a proper zero.
  auto junk = [&](uint32_t size) {
    GuestAddr o = crt::OperatorNew(g(), size);
    std::memset(g().host(o), 0xCD, size);
    return o;
  };
  // AttackObject22's own table.
  GuestAddr s = AttackObject22::Construct(g(), junk(1192), owner, block);
  g().set_f32(s + AttackObject22::kRotation, 2.5f);
  EXPECT_EQ(rex::CallVirtual<float>(g(), s, AttackObject::kSlotSpriteRotation), 2.5f);
  // A facing of 3 must still be answered as 1, since the flip is a yes or no and not the raw byte.
  for (uint8_t facing : {0, 3}) {
    Obj(s).body.facing = facing;
    EXPECT_EQ(rex::CallVirtual<uint8_t>(g(), s, AttackObject::kSlotDisplayFlip), facing ? 1 : 0);
    EXPECT_EQ(rex::CallVirtual<uint8_t>(g(), s, AttackObject::kSlotSpriteFlip), facing ? 1 : 0);
  }
  GuestAddr counter = s + kAttackObject22Counter;
  rex::CallVirtual<void>(g(), s, AttackObject::kSlotAfterCallback);
  EXPECT_EQ(g().ref<ClampedCounter>(counter).count, 1) << "slot 18 cycles the sprite";
  int16_t life = AttackBody::Of(Obj(s).body).life();
  rex::CallVirtual<void>(g(), s, AttackObject::kSlotClassLogic);
  EXPECT_EQ(AttackBody::Of(Obj(s).body).life(), life - 1) << "slot 16 is the step";

  // AttackObject04's image table: the class pass answers its words with the row where nothing
  // answered.
  constexpr GuestAddr kTable04 = 0x82010788;
  // Each slot needs its own nonzero word in the image before BindClasses runs; slot 16 gets
  // 0x82FF0040.
  for (uint32_t slot : {16u, 19u, 21u}) image().U32(kTable04 + 4 * slot, 0x82FF0000 + 4 * slot);
  BindClasses();
  GuestAddr o = AttackObject04::Construct(g(), junk(1172), owner, block);
  // The constructor sets this table address itself, so the calls below go through the planted
  // words.
  EXPECT_EQ(Obj(o).base.vtable, kTable04);
  Obj(o).body.facing = 2;
  EXPECT_EQ(rex::CallVirtual<uint8_t>(g(), o, AttackObject::kSlotDisplayFlip), 1);
  // Its row answers a rotation of zero, unlike AttackObject22, which returns the stored field.
  EXPECT_EQ(rex::CallVirtual<float>(g(), o, AttackObject::kSlotSpriteRotation), 0.0f);
  life = AttackBody::Of(Obj(o).body).life();
  rex::CallVirtual<void>(g(), o, AttackObject::kSlotClassLogic);
  EXPECT_EQ(AttackBody::Of(Obj(o).body).life(), life - 1);
}

}  // namespace
}  // namespace qf::test
