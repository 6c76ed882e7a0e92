/*
 * Exercises attack objects that hold a place, follow their owner, fall or release other objects,
 * by calling one class's Update or Step directly and reading the result back from guest memory. A
 * shared fixture supplies the owner, bare objects and planted box data, and the derived fixtures
 * add builders for patches, auras, guards, emitters and bombs. New effects and attacks are found
 * by comparing the registry with a snapshot, so Objects() has to be taken before the update under
 * test. Boxes pile up until TakeBoxes() collects them and heard sounds stay on record, so loops
 * drain the first and compare against an earlier count of the second.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <vector>

#include "core/initialisers/sprite_cell.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sound/sound_globals.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/attack_objects.h"
#include "world/display/frame_animators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/transform_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

using Update = void (*)(Guest, GuestAddr);

// A lightning bolt as its creator left it: start, end and step spread.
struct Bolt {
  // Start x, y, z in the first three entries, end x, y, z in the last three, as 16.16 fixed point.
  // BoltsSince fills them from the body's velocity and acceleration fields, which hold the two end
  // points in a bolt.
  std::array<int32_t, 6> points;
  uint8_t spread;
  bool operator==(const Bolt&) const = default;
};

// The draw that makes RandomBelow(n) answer k.
uint32_t DrawFor(int32_t k, int32_t n) {
  // The quotient is rounded up so that the draw times n reaches k x 2^32. For k = 2 and n = 6 it
  // is 1431655766, whose product with 6 is just past 2 x 2^32, while the rounded-down 1431655765
  // falls short and would answer 1. k has to be below n, or the result no longer fits in 32 bits.
  return uint32_t(((uint64_t(uint32_t(k)) << 32) + uint32_t(n) - 1) / uint32_t(n));
}

constexpr int32_t kOwnerX = 0x1000000, kOwnerY = 0x800000, kOwnerZ = 0x400000;

// Attack objects built on the base with a recording table, an owner fighter (team 0, in slot 0,
// with a kind record) at (256.0, 128.0, 64.0), sounds heard, the emit-block spark spawner faked
// (recording its blocks), and display members whose slot 13 answers `frame_`. The effects and
// attacks the objects make are found in the registry.
class StayingAttacksTest : public ObjectFrameTest {
 protected:
  // The owner has to exist before it is put in slot 0, positioned and given its kind record, and
  // NewObject relies on owner_ being set, so all of this is done before a test body runs.
  StayingAttacksTest() : ObjectFrameTest({GameObject::kSlotCurrentAction}) {
    HearSoundEffects();
    // push_back copies each emitter block, so a test can read its fields after the update that
    // built it has returned.
    FakeBlockSpawner(SpawnEffectB05FromEmitterAddress,
                     [this](const TransformRecord& r) { trails_.push_back(r); });
    // The lambda reads frame_ at call time, not when it is registered. No test here moves it from
    // 0, which is why objects with a display member get box data at frame 0.
    AnswerSlot(DisplayObject::kSlotGetFrame, [this](GuestAddr) { return uint32_t(frame_); });
    owner_ = NewOwner(0);
    PlaceInSlot(0, owner_);
    SetPosition(owner_, kOwnerX, kOwnerY, kOwnerZ);
    kind_ = NewKindRecord(owner_);
  }

  // A bare attack object of `size` bytes (zeroed past the base) held by the owner, scale 1.0.
  GuestAddr NewObject(uint32_t size) {
    GuestAddr o = NewAttack(size);
    // Clears the part that belongs to the particular class, since no constructor runs here. `size`
    // must be at least sizeof(AttackObject), otherwise the unsigned subtraction wraps and the
    // memset runs far past the object.
    std::memset(g().host(o + sizeof(AttackObject)), 0, size - sizeof(AttackObject));
    // The object carries a planted table instead of its class's own, so tests name the Update or
    // Step function themselves and do not go through the object's table.
    Obj(o).base.vtable = PlantTable(0, 32);
    // HandleRelease also serves as assignment: given an object it points the handle there, and
    // given 0 it leaves the handle empty. Tests use the second form to play the loss of the owner.
    HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), owner_);
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.scale = 256;
    b.scaleFactorX = 256;
    b.scaleFactorY = 256;
    return o;
  }
  // The display member at `at`: a table whose slot 13 answers `frame_`.
  void GiveMember(GuestAddr o, uint32_t at) { g().set_u32(o + at, PlantTable(0, 16)); }
  // Writes the position only. Objects that ride on their owner overwrite it in their next update,
  // so tests that need a place of their own choosing for an aura also empty its owner handle.
  void SetPosition(GuestAddr o, int32_t x, int32_t y, int32_t z) {
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.position[0] = x;
    b.position[1] = y;
    b.position[2] = z;
  }
  // Frame-box data whose frame `frame` of animation `animation` has one list-1 hit box with
  // attribute block `attributes` in slot 0 and `flags` in that slot's flag byte.
  GuestAddr BoxData(uint32_t animation, uint32_t frame, uint8_t flags = 0) {
    // Indexes start at 0, so animation + 1 animations and frame + 1 frames are the fewest that
    // make the wanted entry exist. An object showing another frame or animation does not find this
    // box, which lets a test check the frame choice as well as the box.
    FrameBoxData d = NewFrameBoxData(animation + 1, 3);
    AddFrames(d, animation, frame + 1);
    std::array<uint8_t, 12> attributes{0, 9, 0, 7, 1, 20, 0, 0, 1, 16, 8, 0};  // list 1 on
    AddShape(d, 0, {attributes, {{{{0x81, {4, 4, 4}, {0, 0, 0}}}, {}, {}, {}}}});
    // Set last, once the frame entry exists. The blast test passes 0x10 here and expects the
    // object's hit mask to be re-armed.
    FrameEntry(d, animation, frame).flagBytes[0] = flags;
    return d.table;
  }
  // A sound still cooling down would not be heard again, so loops that expect the same sound on
  // each pass clear these entries before the update that plays it.
  void CoolSounds() {
    for (uint32_t id : {23u, 24u, 40u}) g().set_u8(kSoundCooldownTable + id, 0);
  }
  // `before` is a snapshot from Objects(). Bolts already in it are left out, so the result covers
  // just the updates made since.
  std::vector<Bolt> BoltsSince(const std::vector<GuestAddr>& before) {
    std::vector<Bolt> out;
    for (GuestAddr o : MadeOf(before, EffectC49::kVTable)) {
      const AttackBody& b = AttackBody::Of(Obj(o).body);
      // A bolt keeps its start in velocity and its end in acceleration. The spread sits in the
      // actor's byte242.
      out.push_back({{b.velocity[0], b.velocity[1], b.velocity[2], b.acceleration[0],
                      b.acceleration[1], b.acceleration[2]},
                     Obj(o).actor.byte242});
    }
    return out;
  }
  // Returns a copy, so the value stays as it was when the object moves or is reaped later.
  std::array<int32_t, 3> Position(GuestAddr o) {
    const AttackBody& b = AttackBody::Of(Obj(o).body);
    return {b.position[0], b.position[1], b.position[2]};
  }

  GuestAddr owner_ = 0;
  int32_t frame_ = 0;
  GuestAddr kind_ = 0;
  // One record for each call of the faked spark spawner, in call order. The bomb tests count these
  // to tell whether a frame left a trail.
  std::vector<TransformRecord> trails_;
};

// --- The one-shot blast ------------------------------------------------------------------------

TEST_F(StayingAttacksTest, BlastOfOneFrameRegistersItsBoxesThenFinishesOnTheNextUpdate) {
  // StepFrameAnimationD's table: animation 0 of one frame lasting 4 steps.
  GuestAddr frames = Alloc(sizeof(AnimationFrame));
  g().ref<AnimationFrame>(frames).duration = 4;
  image().U32(kTableAnimators[10].table, frames);
  // The entry after the table address is the frame count. With one frame, the end of that frame is
  // also the end of the animation.
  image().U32(kTableAnimators[10].table + 4, 1);

  GuestAddr o = NewObject(1176);
  GiveMember(o, AttackObject15::kDisplayMember);
  // With a single step left, the first update already runs the frame out and raises the looped
  // flag. That flag ends the object on the second update, not on the one that raises it.
  g().ref<DisplayAnimator>(o + AttackObject15::kDisplayMember + kAnimatorAt208).timer = 1;
  // Flag 0x10 asks for the re-arm. The hit mask is cleared below so that the change to all ones
  // can be seen.
  g().set_u32(o + AttackObject15::kFrameData, BoxData(71, 0, 0x10));
  AttackBody& b = AttackBody::Of(Obj(o).body);
  b.facing = 1;
  b.velocity[0] = Fixed16(1);
  b.acceleration[0] = Fixed16(0.0625);
  // The two factors start at 100 and 300 to show that they are handled differently: the width is
  // set to 384 whatever it was, while the height gains 8 an update, 300 to 308.
  b.scaleFactorX = 100;
  b.scaleFactorY = 300;
  Obj(o).actor.hitMask = 0;

  AttackObject15::Update(g(), o);
  FrameBoxes boxes = TakeBoxes();
  EXPECT_EQ(Obj(o).finished, 0);
  EXPECT_EQ(boxes.list1.size(), 1u) << "the last frame still hits";
  EXPECT_EQ(Obj(o).actor.hitMask, 0xFFFFFFFFu) << "the frame asks for a re-arm";
  // 1.0 + 0.0625 is 0x10000 + 0x1000 = 0x11000, taken off the position because facing is 1.
  EXPECT_EQ(b.position[0], -0x11000) << "facing set: backwards by v + a";
  EXPECT_EQ(b.scaleFactorX, 384);
  EXPECT_EQ(b.scaleFactorY, 308);
  EXPECT_EQ(b.scaleX, 384);
  EXPECT_EQ(b.scaleY, 308);
  EXPECT_EQ(g().u8(o + AttackObject15::kDisplayMember + kLoopedFlagAt220), 1);

  // The looped flag is tested before movement, stretching and boxes, so the finishing update
  // leaves position and height as they were and registers nothing.
  AttackObject15::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(TakeBoxes().list1.size(), 0u);
  EXPECT_EQ(b.position[0], -0x11000) << "the ending frame does not move";
  EXPECT_EQ(b.scaleFactorY, 308);
}

// --- The ground patches --------------------------------------------------------------------------

class GroundPatchTest : public StayingAttacksTest {
 protected:
  // A gauge patch from its creator at the owner's feet, extent 1.0, no growth, life `life`.
  GuestAddr NewPatch(int16_t life) {
    // The life is stored in the patch and drops by one in each update before it is compared, so a
    // test passes one more than the value it wants the update to act on.
    GuestAddr p = CreateAttackObject39(g(), owner_, kOwnerX, kOwnerY, kOwnerZ, 256, 0, life, 0);
    // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and do not
    // compile in a function that returns one.
    EXPECT_NE(p, 0u);
    return p;
  }
  // A fighter in slot `slot` at the patch's height, `dx` from its centre, gauge A `gauge` of 100.
  GuestAddr FighterAt(uint32_t slot, int32_t dx, int16_t gauge) {
    // Height and depth match the patch exactly and dx moves the fighter in x only, so a test can
    // break one condition at a time. PlaceInSlot puts the new fighter in the slot, so a loop may
    // call this again with the same slot.
    GuestAddr f = NewFighter(1);
    PlaceInSlot(slot, f);
    SetPosition(f, kOwnerX + dx, kOwnerY, kOwnerZ);
    Obj(f).actor.gaugeA = gauge;
    Obj(f).actor.gaugeAMax = 100;
    return f;
  }
  int16_t Gauge(GuestAddr f) { return Obj(f).actor.gaugeA; }
};

TEST_F(GroundPatchTest, SixteenOnlyShrinksSeventeenChangesTheGaugeAndSparkles) {
  GuestAddr f = FighterAt(1, 0, 50);
  // Life 16 becomes 15, which is below the limit, so the patch only loses a sixteenth, 256 - 16 =
  // 240. Life 17 becomes 16 and still does its full work at unchanged scale.
  GuestAddr p = NewPatch(16);
  // Taken after the patch is made, so that the patch itself does not count as something the update
  // created.
  std::vector<GuestAddr> before = Objects();
  AttackObject39::Update(g(), p);
  EXPECT_EQ(AttackBody::Of(Obj(p).body).life(), 15);
  EXPECT_EQ(Obj(p).body.scale, 240);
  EXPECT_EQ(Gauge(f), 50);
  EXPECT_TRUE(MadeSince(before).empty());
  EXPECT_TRUE(Played().empty());

  p = NewPatch(17);
  // Two scripted draws are used by the single sparkle, one for the angle and one for the distance.
  // Both zero put it 0x10000, or 1.0, from the centre towards smaller z.
  ScriptDraws({0, 0});  // angle 0, r 0: k = 16384, the point one unit nearer in depth
  before = Objects();
  AttackObject39::Update(g(), p);
  EXPECT_EQ(Obj(p).body.scale, 256);
  EXPECT_EQ(Gauge(f), 60) << "V = 10 without the adjustment switch";
  std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(Position(made[0]), (std::array<int32_t, 3>{kOwnerX, kOwnerY, kOwnerZ - 0x10000}));
  EXPECT_EQ(Obj(made[0]).body.acceleration[1], -4096) << "the sparkle rises";
  EXPECT_EQ(Obj(made[0]).body.scale, 256);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{40}));
  // The patch acts on gauges directly, so it leaves all five box lists empty.
  EXPECT_EQ(TakeBoxes().Counts(), (std::array<size_t, 5>{}));
}

TEST_F(GroundPatchTest, OnlyFightersStrictlyWithinReachAndOnTheGroundAreChanged) {
  // 256 x 7168 = 0x1C0000, which is 28.0 in 16.16, for a patch of scale 256. The fighters at
  // exactly this distance, one in x and one in z, stay unchanged, and the one a single unit nearer
  // is reached.
  constexpr int32_t kReach = 256 * 7168;
  GuestAddr inside = FighterAt(1, kReach - 1, 0);
  GuestAddr edge = FighterAt(2, -kReach, 0);
  GuestAddr air = FighterAt(3, 0, 0);
  // A single unit of height is enough to count as off the ground, so a fighter must match the
  // patch's y.
  Obj(air).body.position[1] = kOwnerY - 1;
  GuestAddr deep = FighterAt(4, 0, 0);
  Obj(deep).body.position[2] = kOwnerZ + kReach;
  GuestAddr untied = FighterAt(5, 0, 0);
  // Placed at the very centre, this fighter differs from a reachable one only in teamB, so the
  // value 255 alone keeps its gauge at 0.
  Obj(untied).actor.teamB = 255;
  // The new gauge is clamped to the maximum, so the owner needs one with room for the 10 it is
  // about to gain.
  Obj(owner_).actor.gaugeAMax = 100;
  AttackObject39::Update(g(), NewPatch(17));
  EXPECT_EQ(Gauge(inside), 10);
  EXPECT_EQ(Gauge(edge), 0);
  EXPECT_EQ(Gauge(air), 0);
  EXPECT_EQ(Gauge(deep), 0);
  EXPECT_EQ(Gauge(untied), 0);
  EXPECT_EQ(Gauge(owner_), 10) << "the owner stands on its own patch";
}

TEST_F(GroundPatchTest, GaugeBelowZeroIsLeftOutDuringActions96To159AndClampedToItsRange) {
  struct Case {
    int16_t gauge;
    uint32_t action;
    bool lowered;  // V = -10 through the adjustment switch and attribute code 1
    int16_t expected;
  };
  // The change is 10, or -10 when lowered. -5 stays at -5 for actions 96 and 159, the ends of the
  // excluded range, and becomes 5 at 95. At 160, -30 + 10 = -20 is raised to 0; 95 + 10 = 105 is
  // cut to 100; 5 - 10 is raised to 0; 50 - 10 gives 40.
  for (const Case& c : {Case{-5, 96, false, -5}, Case{-5, 159, false, -5}, Case{-5, 95, false, 5},
                        Case{-30, 160, false, 0}, Case{95, 0, false, 100}, Case{5, 0, true, 0},
                        Case{50, 0, true, 40}}) {
    // The switch alone is not enough to lower the gauge: the fighter also needs attribute code 1,
    // which is written in the high byte of attributeCodes.
    Options(c.lowered ? 1 : 0);
    GuestAddr f = FighterAt(1, 0, c.gauge);
    Obj(f).actor.attributeCodes = c.lowered ? uint16_t(1 << 8) : uint16_t(0);
    AnswerConst(GameObject::kSlotCurrentAction, c.action);
    AttackObject39::Update(g(), NewPatch(17));
    EXPECT_EQ(Gauge(f), c.expected) << c.gauge << " " << c.action << " " << c.lowered;
  }
}

TEST_F(GroundPatchTest, HitPatchRearmsEveryThirtyTwoFramesAndRegistersThreeBoxPairs) {
  // The object is made as a gauge patch but stepped with AttackObject40::Update, which works on
  // the same layout. The life of 0 does not matter, as each pass sets its own start.
  GuestAddr p = NewPatch(0);
  AttackObject39& patch = g().ref<AttackObject39>(p);
  patch.segments[0] = {{20, 2, 12}};
  patch.segments[1] = {{12, 2, 20}};
  patch.segments[2] = {{16, 2, 16}};
  // Each start drops by one first. 65 and 33 become 64 and 32, multiples of 32, and re-arm. 49 and
  // 17 become 48 and 16 and only register boxes. 16 becomes 15, below the limit, and registers
  // none.
  for (int16_t start : {65, 33, 49, 17, 16}) {
    AttackBody::Of(patch.attack.object.body).life() = start;
    patch.attack.object.actor.hitMask = 0;
    AttackObject40::Update(g(), p);
    FrameBoxes boxes = TakeBoxes();
    bool rearm = start == 65 || start == 33;
    EXPECT_EQ(patch.attack.object.actor.hitMask, rearm ? 0xFFFFFFFFu : 0u) << start;
    size_t n = start == 16 ? 0 : 3;
    EXPECT_EQ(boxes.list1.size(), n) << start;
    EXPECT_EQ(boxes.list2.size(), n) << start;
  }
}

TEST_F(GroundPatchTest, PatchGrowsByTheLowHalfOfItsStepAndEndsWithoutItsOwner) {
  // The low half of 0x1FFF8 is 0xFFF8, which is -8 as a signed 16-bit number. The last argument
  // gives two growth frames, so three updates take 256 to 240 and the third leaves the scale
  // alone.
  GuestAddr p = CreateAttackObject39(g(), owner_, kOwnerX, kOwnerY, kOwnerZ, 256, 0x1FFF8, 40, 2);
  for (int i = 0; i < 3; ++i) AttackObject39::Update(g(), p);
  EXPECT_EQ(Obj(p).body.scale, 256 - 16) << "-8 for each of the two growth frames";
  EXPECT_EQ(Obj(p).body.actionTimer, 0);
  HandleRelease(g(), rex::AddrOf(p, &AttackObject::owner), 0);
  AttackObject39::Update(g(), p);
  EXPECT_EQ(Obj(p).finished, 1);
  // Three updates brought the life from 40 to 37. The update without an owner returns before
  // lowering it again.
  EXPECT_EQ(AttackBody::Of(Obj(p).body).life(), 37) << "the owner is tested before the timer";
}

// --- The flash, the aura, the pillar and the shock box -------------------------------------

TEST_F(StayingAttacksTest, FlashCarriesAttributeFiveWhileTheOptionHoldsOutsideEvents) {
  // Option, event and expected power. The option puts 5 in place of the 9 that comes through
  // otherwise, but event 3 suspends it, so both have to be checked.
  for (auto [option, event, value] : {std::tuple{true, 0, 5}, {true, 3, 9}, {false, 0, 9}}) {
    RuleOption(option);
    Event(uint8_t(event));
    GuestAddr o = NewObject(1172);
    g().set_u32(o + AttackObject24::kFrameData, BoxData(20, 1));
    // The flash keeps its own frame counter here instead of asking a display member. Starting it
    // at 1 selects the frame for which the box was planted.
    g().set_u32(o + AttackObject24::kDisplayMember + kAnimatorAt208, 1);
    // acceleration[0] serves as an offset from the owner and not as a rate: the flash ends up at
    // the owner's x plus 1.0.
    Obj(o).body.acceleration[0] = Fixed16(1);
    AttackObject24::Update(g(), o);
    FrameBoxes boxes = TakeBoxes();
    ASSERT_EQ(boxes.list1.size(), 1u);
    EXPECT_EQ(boxes.list1[0].power, value) << option << " " << event;
    EXPECT_EQ(Position(o), (std::array<int32_t, 3>{kOwnerX + 0x10000, kOwnerY, kOwnerZ}));
  }
}

TEST_F(StayingAttacksTest, FlashEndsWhenItsCounterWrapsOrItsOwnerIsGone) {
  GuestAddr o = NewObject(1172);
  int updates = 0;
  // The limit of 10 only keeps a flash that does not finish from hanging the run; the count below
  // is the real check.
  while (!Obj(o).finished && updates < 10) {
    AttackObject24::Update(g(), o);
    ++updates;
  }
  EXPECT_EQ(updates, 3) << "frames 0 and 1, then the done byte";
  o = NewObject(1172);
  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  AttackObject24::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
}

// Builds auras with the growth switched off and lets a test choose sine values, so that the bolt
// end points come out as exact numbers.
class AuraTest : public StayingAttacksTest {
 protected:
  GuestAddr NewAura(int16_t life) {
    GuestAddr o = NewObject(1172);
    AttackBody::Of(Obj(o).body).life() = life;
    // velocity[2] is the amount added to the scale per frame, not a speed in depth.
    Obj(o).body.velocity[2] = 0;  // no growth
    return o;
  }
  void SetSine(int32_t angle, int16_t v) {
    // The table holds 16-bit entries and the angle wraps at 1024, so angle 1024 reads the same
    // entry as angle 0.
    image().U16(addr::kSineTable + 2 * (uint32_t(angle) & 1023), uint16_t(v));
  }
};

TEST_F(AuraTest, BoltsLieAcrossTheAuraInDepthWithTruncatedSteps) {
  // Three bolts at angles 1024 (sine 0, cosine 16384), 768 (sine -16384) and 768, each angle
  // followed by its colour's draw.
  SetSine(768, -16384);
  // An angle is 768 plus a draw below 512. DrawFor(256, 512) therefore gives 1024 and DrawFor(0,
  // 512) gives 768. The colour draws between them have to be scripted too, or the later angles
  // would take the wrong values.
  ScriptDraws({DrawFor(256, 512), 0, DrawFor(0, 512), 0xFFFFFFFFu, DrawFor(0, 512), DrawFor(2, 6)});
  GuestAddr o = NewAura(40);
  std::vector<GuestAddr> before = Objects();
  AttackObject26::Update(g(), o);
  EXPECT_EQ(DrawsMade(), 6u);
  const int32_t x = kOwnerX, y = kOwnerY, z = kOwnerZ;
  // A bolt is shifted by the sine in x and runs from minus to plus the cosine in z. At angle 1024
  // only the depth part is left, 0x200000 or 32.0 each way. At 768 only the shift is left, so
  // start and end coincide at x - 32.0.
  const Bolt down{{x, y, z - 0x200000, x, y, z + 0x200000}, 4};
  const Bolt left{{x - 0x200000, y, z, x - 0x200000, y, z}, 4};
  EXPECT_EQ(BoltsSince(before), (std::vector<Bolt>{down, left, left}));

  // A sine of -100 is 0 after its truncating shift: no offset.
  SetSine(768, -100);
  ScriptDraws({0, 0, 0, 0, 0, 0});
  before = Objects();
  AttackObject26::Update(g(), NewAura(40));
  const Bolt none{{x, y, z, x, y, z}, 4};
  EXPECT_EQ(BoltsSince(before), (std::vector<Bolt>{none, none, none}));
}

TEST_F(AuraTest, LastFifteenFramesShrinkWithoutBoltsAndALostOwnerLeavesItInPlace) {
  // Life 16 drops to 15 in the first update, the first value that shrinks the aura and stops its
  // bolts. 256 - 256 / 16 = 240.
  GuestAddr o = NewAura(16);
  g().set_u32(o + AttackObject24::kFrameData, BoxData(12, 0));
  AttackObject26::Update(g(), o);
  EXPECT_EQ(Obj(o).body.scale, 240);
  // The empty snapshot makes this look through the whole registry for bolts.
  EXPECT_TRUE(MadeOf({}, EffectC49::kVTable).empty());
  EXPECT_EQ(TakeBoxes().list1.size(), 1u) << "frame 0 of animation 12 hits throughout";

  o = NewAura(30);
  // Life 30 drops to 29, still in the growing part, so the scale goes from 256 to 272.
  Obj(o).body.velocity[2] = 16;
  AttackObject26::Update(g(), o);
  EXPECT_EQ(Obj(o).body.scale, 272);
  // Moving the owner to zero before cutting the link would show up in the last check if the aura
  // still read it. The aura stays where its first update put it.
  SetPosition(owner_, 0, 0, 0);
  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  int updates = 1;
  while (!Obj(o).finished && updates < 100) {
    AttackObject26::Update(g(), o);
    ++updates;
  }
  // Thirty updates bring the life from 30 to 0 and the next one finishes it. The count starts at 1
  // for the update already made above.
  EXPECT_EQ(updates, 31) << "it lives out its timer";
  EXPECT_EQ(Position(o), (std::array<int32_t, 3>{kOwnerX, kOwnerY, kOwnerZ}));
}

TEST_F(AuraTest, StageEventMarkIsHeldSixteenInsideThePlayAreaAndNeedsAStrictInside) {
  PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
  w.edgeLeft = 0;
  w.edgeRight = 512 << 16;
  Event(2);
  struct Case {
    int32_t x;
    int expected;  // -1: nothing pushed
  };
  // The mark is held between left + 16 and right - 16. With edges 0 and 512, 500 becomes 496, 0.5
  // becomes 16, and 100 passes unchanged. Standing exactly on 0 or 512 is not inside, so nothing
  // is pushed.
  for (const Case& c : {Case{500 << 16, 496 << 16}, Case{0x8000, 16 << 16}, Case{0, -1},
                        Case{512 << 16, -1}, Case{100 << 16, 100 << 16}}) {
    w.count = 0;
    GuestAddr o = NewAura(40);
    // With an owner the update would put the aura back at the owner's position and lose the x
    // chosen here.
    HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
    SetPosition(o, c.x, kOwnerY, kOwnerZ);
    AttackObject26::Update(g(), o);
    if (c.expected < 0) {
      EXPECT_EQ(w.count, 0) << c.x;
    } else {
      ASSERT_EQ(w.count, 1) << c.x;
      EXPECT_EQ(w.x[0], c.expected) << c.x;
    }
  }
  // Bounds that cross: the left one wins.
  w.count = 0;
  // The bounds become 0 + 16 = 16 and 20 - 16 = 4. An x of 10 lies beyond both, and the result of
  // 16 shows that the left bound is applied last or given priority.
  w.edgeRight = 20 << 16;
  GuestAddr o = NewAura(40);
  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  SetPosition(o, 10 << 16, kOwnerY, kOwnerZ);
  AttackObject26::Update(g(), o);
  ASSERT_EQ(w.count, 1);
  EXPECT_EQ(w.x[0], 16 << 16);
}

TEST_F(StayingAttacksTest, PillarStretchesAndHitsOnEveryFrameButTheLast) {
  image().U32(kCounterLimitB, 2);
  GuestAddr o = NewObject(1192);
  GiveMember(o, AttackObject28::kDisplayMember);
  g().set_u32(o + AttackObject28::kFrameData, BoxData(66, 0));
  SetPosition(o, 5, 6, 7);
  std::vector<size_t> hits;
  while (!Obj(o).finished && hits.size() < 20) {
    AttackObject28::Update(g(), o);
    hits.push_back(TakeBoxes().list1.size());
  }
  // Frame 1 from the first step, frame 2 (the limit) three steps later: the cycle completes on
  // the fourth update.
  EXPECT_EQ(hits, (std::vector<size_t>{1, 1, 1, 0}));
  // All four updates add 8, including the one that registers no box.
  EXPECT_EQ(Obj(o).body.scaleFactorY, 256 + 8 * 4);
  EXPECT_EQ(Obj(o).body.scaleFactorX, 384);
  EXPECT_EQ(Position(o), (std::array<int32_t, 3>{5, 6, 7})) << "it stays where it was made";
}

TEST_F(StayingAttacksTest, ShockBoxGrowsOnItsBoxFramesThenStaysPinnedUntilItsLifeEnds) {
  GuestAddr o = NewObject(448);
  BoxAttackObject& box = g().ref<BoxAttackObject>(o);
  // Two counters run here: actionTimer is the life of the object, and life() is the number of
  // frames in which it registers a box and grows.
  box.attack.object.body.actionTimer = 30;
  AttackBody::Of(box.attack.object.body).life() = 8;
  box.boxSize = {{10, 20, 30}};
  std::vector<int16_t> widths;
  int updates = 0;
  while (!box.attack.object.finished && updates < 40) {
    // The owner moves 1.0 each pass. The box has to follow it on every frame before it finishes,
    // also after it has stopped growing.
    SetPosition(owner_, updates << 16, kOwnerY, kOwnerZ);
    // Read before the update, because the box is registered at its present size and grown
    // afterwards. That gives 10, 26 and so on up to 10 + 7 x 16 = 122, while the stored height
    // ends eight steps up at 148.
    int16_t width = box.boxSize.v[0];
    AttackObject38::Update(g(), o);
    if (!TakeBoxes().list1.empty()) widths.push_back(width);
    if (!box.attack.object.finished) {
      EXPECT_EQ(Position(o)[0], updates << 16);
    }
    ++updates;
  }
  EXPECT_EQ(updates, 31) << "30 frames of life, finished on the 31st update";
  EXPECT_EQ(widths, (std::vector<int16_t>{10, 26, 42, 58, 74, 90, 106, 122}));
  EXPECT_EQ(box.boxSize.v[1], 20 + 8 * 16);
  EXPECT_EQ(box.boxSize.v[2], 30);
}

// --- The guards ----------------------------------------------------------------------------------

class GuardTest : public StayingAttacksTest {
 protected:
  // A guard built by its constructor, designated by the owner's first handle.
  GuestAddr NewGuard(Update update, int32_t duration) {
    // Just two guards are told apart: any update other than AttackObject33's gets an
    // AttackObject35.
    GuestAddr o = update == &AttackObject33::Update
                      ? AttackObject33::Construct(g(), NewAttack(448), owner_)
                      : AttackObject35::Construct(g(), NewAttack(448), owner_);
    Attack(o).callback.count = duration;
    Attack(o).callback.total = duration;
    // A guard keeps working only while the owner's first handle designates it. Pointing the handle
    // elsewhere is one of the ways the tests end it.
    HandleRelease(g(), FirstHandle(), o);
    // The two values differ so that the outcome can be read off the team: 3 means it was not
    // touched, 7 means it was restored from teamB, and a value of 252 or more is the one the guard
    // lent.
    Obj(owner_).actor.team = 3;
    Obj(owner_).actor.teamB = 7;
    return o;
  }
  GuestAddr FirstHandle() const {
    return rex::AddrOf(rex::AddrOf(owner_, &GameObject::actor), &ActorRecord::handles);
  }
  // What one update left behind: the word lent to the owner, the hit boxes registered and the
  // spark effects made.
  struct HeldFrame {
    uint32_t word340;
    size_t boxes;
    size_t sparks;
  };
  // Takes a fresh registry snapshot and drains the boxes on each pass, so every entry holds one
  // frame's work and not a running total.
  std::vector<HeldFrame> Hold(Update update, GuestAddr o, int frames, GuestAddr spark_table) {
    std::vector<HeldFrame> out;
    for (int i = 0; i < frames; ++i) {
      std::vector<GuestAddr> before = Objects();
      update(g(), o);
      out.push_back(
          {Obj(owner_).word340, TakeBoxes().list1.size(), MadeOf(before, spark_table).size()});
    }
    return out;
  }
};

TEST_F(GuardTest, DurationGuardLendsItsWordAndBoxAndSparksByItsDuration) {
  GuestAddr o = NewGuard(&AttackObject33::Update, 20);
  std::vector<HeldFrame> f = Hold(&AttackObject33::Update, o, 6, EffectC15::kVTable);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(f[i].word340, 1u) << i;
    EXPECT_EQ(f[i].boxes, i >= 4 ? 1u : 0u) << "from the fifth held frame: " << i;
    EXPECT_EQ(f[i].sparks, 1u) << i;
  }
  EXPECT_EQ(Obj(owner_).actor.team, 252);
  EXPECT_EQ(Position(o), (std::array<int32_t, 3>{kOwnerX, kOwnerY, kOwnerZ}));
  EXPECT_EQ(Attack(o).callback.count, 20) << "nothing lowers the duration";

  // 16 and 17 lie on either side of the limit. At 16 the word is 0 and there is no box, at 17 the
  // word and the box are there, and at neither are there sparks, unlike at 20 above.
  for (int32_t d : {16, 17}) {
    GuestAddr q = NewGuard(&AttackObject33::Update, d);
    // Starting from 9 shows that the guard writes 0 at a duration of 16, instead of just leaving
    // the word alone.
    Obj(owner_).word340 = 9;
    f = Hold(&AttackObject33::Update, q, 6, EffectC15::kVTable);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(f[i].word340, d == 16 ? 0u : 1u) << d;
      EXPECT_EQ(f[i].boxes, d == 17 && i >= 4 ? 1u : 0u) << d;
      EXPECT_EQ(f[i].sparks, 0u) << d;
    }
    EXPECT_EQ(Obj(owner_).actor.team, 252) << "the team is lent all the same";
  }
}

TEST_F(GuardTest, CommandGuardBurstsAtEightSixteenAndTwentyFour) {
  // The duration of 0 does not end this guard. It is held by the owner's command being 12.
  GuestAddr o = NewGuard(&AttackObject35::Update, 0);
  Obj(owner_).actor.command = 12;
  std::vector<HeldFrame> f = Hold(&AttackObject35::Update, o, 40, EffectC17::kVTable);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(f[i].word340, 3u) << i;
    EXPECT_EQ(f[i].boxes, i >= 8 ? 1u : 0u) << i;
    EXPECT_EQ(f[i].sparks, (i == 8 || i == 16 || i == 24) ? 1u : 0u) << i;
  }
  EXPECT_EQ(Obj(owner_).actor.team, 254);
  // The burst is sized by the owner's kind record: without one it makes nothing.
  Obj(owner_).actor.descriptor = 0;
  // Puts the counter back to the first burst frame, so the missing kind record is the only reason
  // for no burst. The counter still goes on to 9.
  Obj(o).body.actionTimer = 8;
  std::vector<GuestAddr> before = Objects();
  AttackObject35::Update(g(), o);
  EXPECT_TRUE(MadeOf(before, EffectC17::kVTable).empty());
  EXPECT_EQ(Obj(o).body.actionTimer, 9);
}

TEST_F(GuardTest, ReleaseRestoresTheSavedTeamUnlessTheOptionHolds) {
  struct Case {
    Update update;
    bool option;
    int how;  // 0: the handle elsewhere, 1: duration 0 / command left
  };
  for (const Case& c :
       {Case{&AttackObject33::Update, false, 0}, Case{&AttackObject33::Update, true, 0},
        Case{&AttackObject33::Update, false, 1}, Case{&AttackObject35::Update, false, 0},
        Case{&AttackObject35::Update, true, 1}, Case{&AttackObject35::Update, false, 1}}) {
    RuleOption(c.option);
    GuestAddr o = NewGuard(c.update, 40);
    // Only the command guard depends on this; the duration guard is released through its count or
    // the handle.
    Obj(owner_).actor.command = 12;
    // The first update lends the team, unless the option holds, in which case it stays 3. The
    // second update then has something to give back.
    c.update(g(), o);
    EXPECT_EQ(Obj(owner_).actor.team,
              c.option ? 3 : (c.update == &AttackObject33::Update ? 252 : 254));
    if (c.how == 0) {
      HandleRelease(g(), FirstHandle(), NewAttack());
    } else if (c.update == &AttackObject33::Update) {
      Attack(o).callback.count = 0;
    } else {
      Obj(owner_).actor.command = 11;
    }
    // Throws away the boxes of the holding frame so that the last check sees the finishing update
    // alone.
    TakeBoxes();
    c.update(g(), o);
    EXPECT_EQ(Obj(o).finished, 1);
    EXPECT_EQ(Obj(owner_).word340, 0u);
    // The value put back is teamB's 7, not the 3 that team held before the guard lent its own.
    // With the option on, team was not lent and stays 3.
    EXPECT_EQ(Obj(owner_).actor.team, c.option ? 3 : 7) << c.option << " " << c.how;
    EXPECT_EQ(TakeBoxes().list1.size(), 0u);
  }
  // With the owner gone the guard finishes and touches nothing.
  RuleOption(false);
  GuestAddr o = NewGuard(&AttackObject33::Update, 40);
  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  // A value the guard would neither lend nor clear to, so finding it again proves that nothing was
  // written through the lost owner.
  Obj(owner_).word340 = 5;
  AttackObject33::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(Obj(owner_).word340, 5u);
  EXPECT_EQ(Obj(owner_).actor.team, 3);
}

TEST_F(GuardTest, TimedGuardHitsOnlyAboveThirtyTwoAndSparksOnMultiplesOfSix) {
  // Uses the same setup as NewGuard for the third guard class, whose remaining time is also kept
  // in callback.count.
  auto timed = [this](int32_t timer) {
    GuestAddr o = AttackObject34::Construct(g(), NewAttack(448), owner_);
    Attack(o).callback.count = timer;
    HandleRelease(g(), FirstHandle(), o);
    Obj(owner_).actor.team = 3;
    Obj(owner_).actor.teamB = 7;
    return o;
  };
  // 32 gives the word but no box. 33 gives a box without sparks, because it is not a multiple of
  // six. 36 and 42 give both. 17 still lends the word and 16 does not.
  for (int32_t timer : {32, 33, 36, 42, 16, 17}) {
    GuestAddr o = timed(timer);
    // Skips the first two frames, in which no box is registered whatever the timer says.
    Obj(o).body.actionTimer = 2;
    std::vector<HeldFrame> f = Hold(&AttackObject34::Step, o, 1, EffectC16::kVTable);
    EXPECT_EQ(f[0].boxes, timer >= 33 ? 1u : 0u) << timer;
    EXPECT_EQ(f[0].sparks, timer >= 33 && timer % 6 == 0 ? 1u : 0u) << timer;
    EXPECT_EQ(f[0].word340, timer >= 17 ? 2u : 0u) << timer;
    EXPECT_EQ(Obj(owner_).actor.team, 253);
    EXPECT_EQ(Attack(o).callback.count, timer) << "read, never lowered";
  }
  // No box in its first two frames.
  GuestAddr o = timed(40);
  std::vector<HeldFrame> f = Hold(&AttackObject34::Step, o, 3, EffectC16::kVTable);
  EXPECT_EQ(f[0].boxes + f[1].boxes, 0u);
  EXPECT_EQ(f[2].boxes, 1u);

  // The end of its time, the option, the handle let go or taken by a newer attack.
  struct Case {
    bool option;
    int how;  // 0: timer 0, 1: handle empty, 2: handle elsewhere
    int team;
    uint32_t word;
  };
  // When the handle is taken by another attack, this guard leaves 253 and the word 2 in place,
  // unlike the other two guards, which give the team back. In the remaining cases the word is
  // cleared, and the team returns to 7, or stays 3 with the option on.
  for (const Case& c : {Case{false, 0, 7, 0}, Case{true, 0, 3, 0}, Case{false, 1, 7, 0},
                        Case{true, 1, 3, 0}, Case{false, 2, 253, 2}}) {
    RuleOption(c.option);
    o = timed(40);
    AttackObject34::Step(g(), o);
    EXPECT_EQ(Obj(owner_).actor.team, c.option ? 3 : 253);
    if (c.how == 0) Attack(o).callback.count = 0;
    if (c.how == 1) HandleRelease(g(), FirstHandle(), 0);
    if (c.how == 2) HandleRelease(g(), FirstHandle(), NewAttack());
    TakeBoxes();
    AttackObject34::Step(g(), o);
    EXPECT_EQ(Obj(o).finished, 1);
    EXPECT_EQ(Obj(owner_).actor.team, c.option && c.how != 2 ? 3 : c.team) << c.option << c.how;
    EXPECT_EQ(Obj(owner_).word340, c.word) << c.how;
    EXPECT_EQ(TakeBoxes().list1.size(), 0u);
  }
}

TEST_F(StayingAttacksTest, FlameStreamOfLifeZeroEndsSilentlyOneLivesAFrameWithItsEffect) {
  for (int16_t life : {0, 1}) {
    CoolSounds();
    // The list of heard sounds grows through the whole test, so each pass compares with the length
    // at its start.
    size_t heard = Played().size();
    GuestAddr o =
        AttackObject37::Construct(g(), NewAttack(448), owner_, Alloc(sizeof(TransformRecord)));
    AttackBody& b = AttackBody::Of(Obj(o).body);
    // Set after Construct, together with speed and scale, since the object was built from a plain
    // transform block and not from chosen values.
    b.life() = life;
    b.velocity[0] = Fixed16(1);
    b.scale = 256;
    Obj(o).actor.hitMask = 0;
    std::vector<GuestAddr> before = Objects();
    AttackObject37::Step(g(), o);
    EXPECT_EQ(Obj(o).finished, life == 0 ? 1 : 0);
    EXPECT_EQ(Played().size(), heard + (life == 0 ? 0u : 1u));
    EXPECT_EQ(trails_.size(), 0u);
    FrameBoxes boxes = TakeBoxes();
    EXPECT_EQ(boxes.list1.size(), life == 0 ? 0u : 1u);
    EXPECT_EQ(boxes.list2.size(), life == 0 ? 0u : 1u);
    if (life == 1) {
      EXPECT_EQ(Obj(o).actor.hitMask, 0xFFFFFFFFu) << "tick 0 re-arms";
      EXPECT_EQ(b.actionTimer, 1);
      EXPECT_EQ(b.scale, 256 - 16) << "a sixteenth off below 16 frames left";
      EXPECT_EQ(MadeSince(before).size(), 1u) << "one EffectB06";
      // Clears the mask and gives the stream more life, because the first step used up its one
      // frame. The second step can then show that tick 1 leaves the mask at 0.
      Obj(o).actor.hitMask = 0;
      b.life() = 5;
      AttackObject37::Step(g(), o);
      EXPECT_EQ(Obj(o).actor.hitMask, 0u) << "tick 1 does not";
    }
  }
}

TEST_F(StayingAttacksTest, DelayReleasesItsBlastWhenItRunsOutAndEndsWithoutAnOwnerToo) {
  // 2 still waits, 1 runs out in this update, and 0, already run out, is treated the same as 1.
  for (int16_t delay : {2, 1, 0}) {
    CoolSounds();
    GuestAddr o = NewObject(420);
    SetPosition(o, 0x10000, 0x20000, 0x30000);
    Obj(o).body.actionTimer = delay;
    std::vector<GuestAddr> before = Objects();
    AttackObject17::Step(g(), o);
    std::vector<GuestAddr> made = MadeSince(before);
    EXPECT_EQ(Obj(o).finished, delay <= 1 ? 1 : 0) << delay;
    ASSERT_EQ(made.size(), delay <= 1 ? 1u : 0u);
    if (!made.empty()) {
      EXPECT_EQ(Position(made[0]), (std::array<int32_t, 3>{0x10000, 0x20000, 0x30000}));
      EXPECT_EQ(Obj(made[0]).body.velocity[0], 0);
    }
  }
  CoolSounds();
  size_t heard = Played().size();
  GuestAddr o = NewObject(420);
  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  Obj(o).body.actionTimer = 1;
  std::vector<GuestAddr> before = Objects();
  AttackObject17::Step(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_TRUE(MadeSince(before).empty());
  // The sound does not depend on the owner: it is heard although no blast is made.
  EXPECT_EQ(Played().size(), heard + 1);
}

// --- The emitters --------------------------------------------------------------------------------

class EmitterTest : public StayingAttacksTest {
 protected:
  EmitterTest() {
    // Two distinctive values, so that when they turn up in a released beam it is clear which slot
    // filled which field.
    AnswerSlot(GameObject::kSlotCurrentAction, [](GuestAddr) { return 0x777u; });
    AnswerSlot(GameObject::kSlotOnHit, [](GuestAddr) { return 0x555u; });
  }
  // Reads the handle where AttackObject13 keeps it. AttackObject10 objects are read through the
  // same member.
  GuestAddr Held(GuestAddr o) { return HandleGet(g(), rex::AddrOf(o, &AttackObject13::held)); }
  static constexpr GuestAddr kPieceTable =
      attack_build::kAttackClasses[attack_build::ClassRow(32)].vtable;
};

TEST_F(EmitterTest, BeamRootReleasesWhenItsCountReachesZeroThenEndsWithItsBeam) {
  GuestAddr o = NewObject(428);
  // The memory is only zeroed, so the handle has to be initialised before the update uses it.
  HandleInit(g(), rex::AddrOf(o, &AttackObject13::held));
  Obj(o).body.actionTimer = 1;
  Attack(o).spritePage = 0x1234;
  std::vector<GuestAddr> before = Objects();
  AttackObject10::Update(g(), o);
  GuestAddr beam = Held(o);
  ASSERT_NE(beam, 0u);
  EXPECT_EQ(MadeSince(before), (std::vector<GuestAddr>{beam}));
  const AttackObject09& b = g().ref<AttackObject09>(beam);
  EXPECT_EQ(b.firedValues[0], 0x777u);
  EXPECT_EQ(b.firedValues[1], 0x555u);
  EXPECT_EQ(b.attack.object.body.actionTimer, 64) << "the block's life";
  EXPECT_EQ(AttackBody::Of(b.attack.object.body).angle(), 512) << "pointing down";
  EXPECT_EQ(b.attack.spritePage, 0x1234u);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{684}));
  EXPECT_EQ(Obj(o).finished, 0);
  AttackObject10::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 0) << "held while the beam lives";
  Obj(beam).finished = 1;
  // The beam was only marked finished above. The reap pass takes it out of the registry, and the
  // root's next update then finds nothing held and ends.
  ObjectRegistry::ReapPass(g());
  AttackObject10::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);

  GuestAddr idle = NewObject(428);
  HandleInit(g(), rex::AddrOf(idle, &AttackObject13::held));
  // The release happens when the count arrives at zero, not while it is there. A root that starts
  // at 0 therefore passes the moment without a beam and ends at once.
  Obj(idle).body.actionTimer = 0;
  before = Objects();
  AttackObject10::Update(g(), idle);
  EXPECT_EQ(Obj(idle).finished, 1) << "nothing to release, nothing held";
  EXPECT_TRUE(MadeSince(before).empty());
}

TEST_F(EmitterTest, CarrierHandsItsCountToItsShotAndCarriesItUntilTheCountRunsOut) {
  // Plants a value at the constant's address so that its arrival in the shot's display phase can
  // be recognised.
  image().F32(0x82000B48, 2.5f);
  GuestAddr o = NewObject(428);
  HandleInit(g(), rex::AddrOf(o, &AttackObject13::held));
  // The shot receives 3, the count before this update lowers it. Two updates move the carrier and
  // the third ends it without a move, which is why the shot stays at 0x120000.
  Obj(o).body.actionTimer = 3;
  // Facing 1 reverses the sign, so -1.0 moves the carrier by +0x10000, from 0x100000 to 0x110000.
  Obj(o).body.velocity[0] = Fixed16(-1);
  Obj(o).body.facing = 1;
  SetPosition(o, 0x100000, 0, 0);
  AttackObject13::Update(g(), o);
  GuestAddr shot = Held(o);
  ASSERT_NE(shot, 0u);
  const AttackObject08& s = g().ref<AttackObject08>(shot);
  EXPECT_EQ(s.display.phase, 2.5f);
  EXPECT_EQ(s.attack.object.body.actionTimer, 3) << "the count at the release";
  EXPECT_EQ(AttackBody::Of(s.attack.object.body).angle(), 0);
  EXPECT_EQ(Position(o)[0], 0x110000) << "facing set and vx negative: towards +x";
  EXPECT_EQ(Position(shot), Position(o));
  AttackObject13::Update(g(), o);
  EXPECT_EQ(Position(shot)[0], 0x120000);
  EXPECT_EQ(Held(o), shot) << "released once";
  AttackObject13::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1) << "the count ran out";
  EXPECT_EQ(Position(shot)[0], 0x120000);
}

TEST_F(EmitterTest, CarrierEndsOutsideItsBounds) {
  struct Case {
    int32_t y, z;
    bool ends;
  };
  for (const Case& c :
       {Case{-0x3000000, 0, false}, Case{-0x3000001, 0, true}, Case{0, 0x10000000, false},
        Case{0, 0x10000001, true}, Case{0, -0x3000001, true}}) {
    GuestAddr o = NewObject(428);
    HandleInit(g(), rex::AddrOf(o, &AttackObject13::held));
    // Long enough that the count cannot end the carrier in this single update, so only the
    // position decides.
    Obj(o).body.actionTimer = 5;
    SetPosition(o, 0, c.y, c.z);
    AttackObject13::Update(g(), o);
    EXPECT_EQ(Obj(o).finished, c.ends ? 1 : 0) << c.y << " " << c.z;
  }
}

TEST_F(EmitterTest, DroppersDropOnTheirFirstUpdateAndEveryFrameWithPeriodZero) {
  struct Case {
    Update update;
    int16_t period;
    int drops;
  };
  // With a period of 5, only the first of the four updates drops. A period of 0 or below drops on
  // all four.
  for (const Case& c : {Case{AttackObject16::Update, 5, 1}, Case{AttackObject29::Update, 5, 1},
                        Case{AttackObject16::Update, 0, 4}, Case{AttackObject29::Update, -1, 4}}) {
    GuestAddr o = NewObject(420);
    AttackBody::Of(Obj(o).body).life() = 20;
    Obj(o).body.actionTimer = c.period;
    Obj(o).body.velocity[0] = Fixed16(1);
    std::vector<GuestAddr> before = Objects();
    size_t heard = Played().size();
    for (int i = 0; i < 4; ++i) {
      CoolSounds();
      c.update(g(), o);
    }
    std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(int(made.size()), c.drops) << c.period;
    // The dropper moves by 1.0 before it drops, so the first piece lies at 0x10000 and not at the
    // starting point.
    EXPECT_EQ(Position(made[0]), (std::array<int32_t, 3>{0x10000, 0, 0})) << "after the move";
    EXPECT_EQ(Attack(o).callback.count, c.period);
    EXPECT_EQ(Attack(o).callback.total, c.period);
    uint8_t dropped = c.update == AttackObject16::Update ? 15 : 28;
    EXPECT_EQ(Obj(made[0]).base.vtable,
              attack_build::kAttackClasses[attack_build::ClassRow(dropped)].vtable);
    std::vector<int32_t> ids = PlayedIds();
    // Only entries after `heard` are counted, as the list still holds the sounds of earlier
    // passes.
    EXPECT_EQ(std::count(ids.begin() + std::ptrdiff_t(heard), ids.end(), 23), c.drops);
  }
}

TEST_F(EmitterTest, DropperShrinksBelowSixteenAndDropsNothingForALostOwner) {
  GuestAddr o = NewObject(420);
  AttackBody::Of(Obj(o).body).life() = 16;
  AttackObject16::Update(g(), o);
  EXPECT_EQ(Obj(o).body.scale, 240);
  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  // With the count at 0, a running countdown cannot be what holds the drop back, which leaves the
  // lost owner as the reason.
  Attack(o).callback.count = 0;
  std::vector<GuestAddr> before = Objects();
  AttackObject16::Update(g(), o);
  EXPECT_TRUE(MadeSince(before).empty());
  EXPECT_EQ(Obj(o).finished, 0) << "the dropper carries on";
  AttackBody::Of(Obj(o).body).life() = 0;
  AttackObject16::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
}

TEST_F(EmitterTest, ThrowerReleasesPiecesAtMultiplesOfItsPeriodBelowThirtyTwo) {
  struct Case {
    int16_t period;
    std::vector<int16_t> at;
  };
  // Period 8 stops after 24 because 32 is outside the window. Period 40 has only frame 0 inside
  // it, and period 0 also releases on frame 0 alone.
  for (const Case& c : {Case{8, {0, 8, 16, 24}}, Case{40, {0}}, Case{0, {0}}}) {
    GuestAddr o = CreateAttackObject31(g(), owner_, 0, 0, 0, 256, c.period);
    ASSERT_NE(o, 0u);
    std::vector<int16_t> at;
    std::vector<int16_t> flashes;
    int updates = 0;
    while (!Obj(o).finished && updates < 100) {
      std::vector<GuestAddr> before = Objects();
      // In this class life() counts up, and it is read before the update to get the frame the
      // update works on. Frames 0 to 64 take 65 updates and the 66th finishes.
      int16_t frame = AttackBody::Of(Obj(o).body).life();
      AttackObject31::Update(g(), o);
      if (!MadeOf(before, kPieceTable).empty()) at.push_back(frame);
      if (!MadeOf(before, EffectC12::kVTable).empty()) flashes.push_back(frame);
      ++updates;
    }
    EXPECT_EQ(at, c.at) << c.period;
    EXPECT_EQ(flashes, (std::vector<int16_t>{0, 20})) << c.period;
    EXPECT_EQ(updates, 66) << "frames 0 .. 64, finished at the 66th update";
  }
}

TEST_F(EmitterTest, ThrowerSlowsEveryEighthFrameAndAimsItsPieces) {
  ScriptDraws({DrawFor(256, 1023)});  // the first piece at angle 256: sine 16384, cosine 0
  GuestAddr o = CreateAttackObject31(g(), owner_, 1, 2, 3, 512, 8);
  Obj(o).body.drawLayer = 9;
  Obj(o).body.facing = 1;
  std::vector<GuestAddr> before = Objects();
  AttackObject31::Update(g(), o);
  std::vector<GuestAddr> flash = MadeOf(before, EffectC12::kVTable);
  ASSERT_EQ(flash.size(), 1u);
  EXPECT_EQ(Position(flash[0]), (std::array<int32_t, 3>{1, 2, 3})) << "no owner: absolute";
  // 512 x 1.5 = 768, so the flash is half as large again as the thrower.
  EXPECT_EQ(Obj(flash[0]).body.scale, 768);
  EXPECT_EQ(Obj(flash[0]).body.acceleration[2], 9) << "the layer";
  EXPECT_EQ(Obj(flash[0]).body.facing, 1);
  std::vector<GuestAddr> made = MadeOf(before, kPieceTable);
  ASSERT_EQ(made.size(), 1u);
  const BodyRecord& piece = Obj(made[0]).body;
  // vx = (16384 / 682 = 24) x 512 x 256; vy' = (-16.0 / 256) x 512; vz 0.
  EXPECT_EQ(piece.velocity[0], 24 * 512 * 256);
  // 0xFFF00000 is -16.0 as a signed value. Divided by 256 it is -4096, and times 512 it is
  // -2097152, or -32.0.
  EXPECT_EQ(piece.velocity[1], (int32_t(0xFFF00000) / 256) * 512);
  EXPECT_EQ(piece.velocity[2], 0);
  // Seven more updates make eight in all, frames 0 to 7. Only the last slows the thrower: -16.0 -
  // 1.5 = -17.5, and an eighth comes off the scale, 512 - 64 = 448.
  for (int i = 0; i < 7; ++i) AttackObject31::Update(g(), o);
  EXPECT_EQ(Obj(o).body.velocity[1], int32_t(0xFFF00000) - 0x18000) << "c = 7: lowered by 1.5";
  EXPECT_EQ(Obj(o).body.scale, 448);
  EXPECT_EQ(Position(o), (std::array<int32_t, 3>{1, 2, 3})) << "it does not move";
}

TEST_F(EmitterTest, ThrowerWithPeriodZeroLogsTheTrap) {
  GuestAddr o = CreateAttackObject31(g(), owner_, 0, 0, 0, 256, 0);
  // A period of zero shows up as one logged trap while the update still returns. The test with
  // several periods shows that the piece of frame 0 is released all the same.
  AttackObject31::Update(g(), o);
  EXPECT_EQ(logs().Count("trap"), 1u);
}

// --- The falling bomb ----------------------------------------------------------------------------

class BombTest : public StayingAttacksTest {
 protected:
  GuestAddr NewBomb() {
    GuestAddr o = NewObject(1172);
    // Far enough from zero that the bomb's time does not run out in tests of landing and contact.
    // The test for a spent bomb sets it to 0 itself.
    AttackBody::Of(Obj(o).body).life() = 100;
    AttackBody::Of(Obj(o).body).groundLine() = uint32_t(0x1000000);  // ground at 256.0
    g().set_u32(o + AttackObject30::kFrameData, BoxData(11, 0));
    return o;
  }
  // What the bomb made beside its bolts: its blast.
  std::vector<GuestAddr> Blasts(const std::vector<GuestAddr>& before) {
    // The final true turns the match round and returns the new objects that are not bolts.
    return MadeOf(before, EffectC49::kVTable, true);
  }
};

TEST_F(BombTest, BelowTheGroundItBurstsAtOnceWithAGroundBlastAtTheGroundLine) {
  GuestAddr o = NewBomb();
  // y grows downwards. The move of -1.0 leaves the bomb at 0x1000001, one unit below the ground,
  // which is the smallest depth that counts.
  SetPosition(o, 7, 0x1000001 + 0x10000, 9);
  Obj(o).body.velocity[1] = Fixed16(-1);  // rising: only the ground test applies
  std::vector<GuestAddr> before = Objects();
  AttackObject30::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  std::vector<GuestAddr> made = Blasts(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(Obj(made[0]).base.vtable,
            attack_build::kAttackClasses[attack_build::ClassRow(26)].vtable);
  // x and z come from the bomb, but y is the ground line and not the bomb's own slightly lower
  // position.
  EXPECT_EQ(Position(made[0]), (std::array<int32_t, 3>{7, 0x1000000, 9}));
  EXPECT_EQ(AttackBody::Of(Obj(made[0]).body).life(), 64);
  EXPECT_EQ(Obj(made[0]).body.velocity[2], 32) << "scale / 8";
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{24}));
  EXPECT_EQ(trails_.size(), 1u) << "the bursting frame trails too";
  EXPECT_EQ(BoltsSince(before).size(), 3u);
  EXPECT_EQ(TakeBoxes().list1.size(), 0u);
}

TEST_F(BombTest, BlastWithoutMemoryStillSoundsAndEndsTheBomb) {
  GuestAddr o = NewBomb();
  SetPosition(o, 0, 0x2000000, 0);
  std::vector<GuestAddr> before = Objects();
  // While this is on, neither the blast nor the bolts can be allocated. It is switched off again
  // before the checks.
  heap().FailAll(true);
  AttackObject30::Update(g(), o);
  heap().FailAll(false);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_TRUE(MadeSince(before).empty());
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{24}));
}

TEST_F(BombTest, LandingUsesTheBombsBottomTwentyNineTimesItsScale) {
  struct Case {
    int32_t scale;
    int32_t vy;
    int32_t y;  // before this frame's move
    bool bursts;
  };
  const int32_t ground = 0x1000000;
  // At scale 256 the bottom lies 29.0 below the centre. Exactly on the ground it does not burst,
  // one unit lower it does. At scale 512 it lies 58.0 below, so a centre 40.0 above the ground
  // bursts. With a vertical speed of zero or upwards this test does not apply, even when the
  // bottom is under the ground.
  for (const Case& c :
       {Case{256, 0x10000, ground - 0x10000 - 29 * 0x10000, false},
        Case{256, 0x10000, ground - 0x10000 - 29 * 0x10000 + 1, true},
        Case{512, 0x10000, ground - 0x10000 - 40 * 0x10000, true}, Case{256, 0, ground - 1, false},
        Case{256, -0x10000, ground - 4 * 0x10000, false}}) {
    GuestAddr o = NewBomb();
    Obj(o).body.scale = c.scale;
    Obj(o).body.velocity[1] = c.vy;
    SetPosition(o, 0, c.y, 0);
    std::vector<GuestAddr> before = Objects();
    AttackObject30::Update(g(), o);
    EXPECT_EQ(Obj(o).finished, c.bursts ? 1 : 0) << c.scale << " " << c.vy << " " << c.y;
    if (c.bursts) {
      // The burst sets the bomb's own y to the ground line as well, not just the blast's.
      EXPECT_EQ(Position(o)[1], ground);
      ASSERT_EQ(Blasts(before).size(), 1u);
      EXPECT_EQ(Obj(Blasts(before)[0]).base.vtable,
                attack_build::kAttackClasses[attack_build::ClassRow(26)].vtable);
    } else {
      EXPECT_EQ(TakeBoxes().list1.size(), 1u) << "airborne: animation 11's boxes";
    }
    TakeBoxes();
  }
}

TEST_F(BombTest, ContactsBurstIntoAnAirBlastAboveTheGround) {
  struct Case {
    uint8_t flags;
    uint8_t strength, result317, reaction;
    bool bursts;
  };
  // Flags 0x02 and 0x04 and reaction code 255 burst on their own. Flag 0x01 also compares two
  // values: with a strength of 10, results 9 and 13 burst and 14 does not.
  for (const Case& c :
       {Case{0x02, 0, 0, 0, true}, Case{0x04, 0, 0, 0, true}, Case{0x01, 10, 13, 0, true},
        Case{0x01, 10, 14, 0, false}, Case{0x01, 10, 9, 0, true}, Case{0, 0, 0, 255, true},
        Case{0, 0, 0, 254, false}}) {
    GuestAddr o = NewBomb();
    GameObject& b = Obj(o);
    b.actor.actionFlags = c.flags;
    b.actor.hitStrength = c.strength;
    // Entry 5 of the bytes starting at 312 is byte 317, hence the name result317.
    b.small.bytes312[5] = c.result317;
    b.actor.reactionCode = c.reaction;
    std::vector<GuestAddr> before = Objects();
    CoolSounds();
    AttackObject30::Update(g(), o);
    EXPECT_EQ(b.finished, c.bursts ? 1 : 0) << int(c.flags) << " " << int(c.result317);
    if (c.bursts) {
      ASSERT_EQ(Blasts(before).size(), 1u);
      EXPECT_NE(Obj(Blasts(before)[0]).base.vtable,
                attack_build::kAttackClasses[attack_build::ClassRow(26)].vtable)
          << "the air blast";
    }
    TakeBoxes();
  }
}

TEST_F(BombTest, TrailAndBoltsEveryFrameAndTheMarkDuringAnEvent) {
  ScriptDraws({DrawFor(256, 1023)});  // the spark at angle 256: sine 16384, cosine 0
  GuestAddr o = NewBomb();
  Obj(o).body.drawLayer = 4;
  Obj(o).body.facing = 1;
  Attack(o).spritePage = 0x99;
  SetPosition(o, 0x100000, 0, 0x30000);
  PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
  w.count = 0;
  w.edgeLeft = 0;
  w.edgeRight = 512 << 16;
  Event(1);
  std::vector<GuestAddr> before = Objects();
  AttackObject30::Update(g(), o);
  ASSERT_EQ(trails_.size(), 1u);
  const TransformRecord& t = trails_[0];
  // The spark is displaced sideways by the sine at angle 256, 32 x 256 x 256 = 0x200000 or 32.0 at
  // this scale. The zero cosine leaves z as it was.
  EXPECT_EQ(t.position[0], 0x100000 + 32 * 256 * 256);
  EXPECT_EQ(t.position[1], 0);
  EXPECT_EQ(t.position[2], 0x30000);
  EXPECT_EQ(t.extent, 256);
  // One layer above the bomb's own 4.
  EXPECT_EQ(t.drawLayer, 5);
  EXPECT_EQ(t.facing, 1);
  EXPECT_EQ(t.spriteParam, 0x99u);
  EXPECT_EQ(t.displayParam, 0u);
  std::vector<Bolt> bolts = BoltsSince(before);
  ASSERT_EQ(bolts.size(), 3u);
  for (const Bolt& b : bolts) {
    EXPECT_EQ(b.spread, 6);
    EXPECT_EQ(b.points[0], b.points[3]) << "across in depth";
    EXPECT_EQ(b.points[1], b.points[4]);
  }
  EXPECT_EQ(DrawsMade(), 7u) << "the spark's angle, then an angle and a colour a bolt";
  ASSERT_EQ(w.count, 1);
  // The bomb stands at x = 16.0, exactly on the left bound of edge + 16, so the mark comes out at
  // 16.
  EXPECT_EQ(w.x[0], 16 << 16);
}

TEST_F(BombTest, EndsWithoutABlastWhenItsLifeRunsOutOrItsOwnerIsGone) {
  GuestAddr spent = NewBomb();
  AttackBody::Of(Obj(spent).body).life() = 0;
  GuestAddr orphan = NewBomb();
  HandleRelease(g(), rex::AddrOf(orphan, &AttackObject::owner), 0);
  // Taken after both bombs are made. The checks then cover both updates together: neither may
  // leave a blast, a bolt, a trail or a sound.
  std::vector<GuestAddr> before = Objects();
  AttackObject30::Update(g(), spent);
  AttackObject30::Update(g(), orphan);
  EXPECT_EQ(Obj(spent).finished, 1);
  EXPECT_EQ(Obj(orphan).finished, 1);
  EXPECT_TRUE(MadeSince(before).empty());
  EXPECT_TRUE(Played().empty());
  EXPECT_TRUE(trails_.empty());
}

// --- The swelling flash, the held and the growing aura, the riding zone ----------------------

TEST_F(StayingAttacksTest, SwellingFlashHoldsItsWidthGrowsTallerAndEndsAfterItsLastFrame) {
  GuestAddr frames = Alloc(sizeof(AnimationFrame));
  // The duration and the timer below are both 100, so the animation cannot end during the 32
  // updates of the loop.
  g().ref<AnimationFrame>(frames).duration = 100;
  image().U32(kTableAnimators[10].table, frames);
  image().U32(kTableAnimators[10].table + 4, 1);
  GuestAddr o = NewObject(1176);
  GiveMember(o, AttackObject12::kDisplayMember);
  g().ref<DisplayAnimator>(o + AttackObject12::kDisplayMember + kAnimatorAt208).timer = 100;
  g().set_u32(o + AttackObject12::kFrameData, BoxData(72, 0));
  AttackBody& b = AttackBody::Of(Obj(o).body);
  b.scaleFactorX = 100;
  for (int i = 0; i < 32; ++i) {
    AttackObject12::Step(g(), o);
    EXPECT_EQ(TakeBoxes().list1.size(), 1u);
  }
  EXPECT_EQ(b.scaleFactorX, 384);
  // 256 + 32 x 8 = 512, while the width goes from 100 to 384 and is held there.
  EXPECT_EQ(b.scaleFactorY, 512);
  EXPECT_EQ(b.scaleY, 512);
  EXPECT_EQ(Position(o), (std::array<int32_t, 3>{0, 0, 0})) << "it does not move";
  // Raises the looped flag by hand to stand for the end of the animation. The next step finishes
  // before it stretches, so the height stays 512.
  g().set_u8(o + AttackObject12::kDisplayMember + kLoopedFlagAt220, 1);
  AttackObject12::Step(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(TakeBoxes().list1.size(), 0u);
  EXPECT_EQ(b.scaleFactorY, 512);
}

TEST_F(StayingAttacksTest, HeldAuraSurvivesExactly768AboveTheGroundAndCarriesTheOptionsAttribute) {
  // y grows downwards, so this line lies 768.0 below the owner. The aura takes the owner's height,
  // and one more unit of distance is enough to end it.
  const int32_t ground = kOwnerY + 0x3000000;
  for (auto [lift, ends] : {std::pair{0, false}, {1, true}}) {
    GuestAddr o = NewObject(1172);
    g().set_u32(o + AttackObject25::kFrameData, BoxData(12, 0));
    AttackBody::Of(Obj(o).body).groundLine() = uint32_t(ground + lift);
    AttackObject25::Step(g(), o);
    EXPECT_EQ(Obj(o).finished, ends ? 1 : 0) << lift;
    EXPECT_EQ(TakeBoxes().list1.size(), ends ? 0u : 1u);
  }
  for (auto [option, event, value] : {std::tuple{true, 0, 3}, {true, 3, 9}, {false, 0, 9}}) {
    RuleOption(option);
    Event(uint8_t(event));
    GuestAddr o = NewObject(1172);
    g().set_u32(o + AttackObject25::kFrameData, BoxData(12, 0));
    // Puts the ground at the owner's height, so the distance test cannot end the aura while the
    // power is being checked.
    AttackBody::Of(Obj(o).body).groundLine() = uint32_t(kOwnerY);
    // Works as an offset from the owner: the aura sits 1.0 above it.
    Obj(o).body.acceleration[1] = Fixed16(-1);
    AttackObject25::Step(g(), o);
    FrameBoxes boxes = TakeBoxes();
    ASSERT_EQ(boxes.list1.size(), 1u);
    EXPECT_EQ(boxes.list1[0].power, value) << option << " " << event;
    EXPECT_EQ(Position(o), (std::array<int32_t, 3>{kOwnerX, kOwnerY - 0x10000, kOwnerZ}));
  }
  GuestAddr o = NewObject(1172);
  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  AttackObject25::Step(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
}

TEST_F(StayingAttacksTest, GrowingAuraOfLifeTwentySparksFourFramesThenShrinksSixteen) {
  GuestAddr o = NewObject(1172);
  g().set_u32(o + AttackObject27::kFrameData, BoxData(11, 0));
  AttackBody& b = AttackBody::Of(Obj(o).body);
  b.life() = 20;
  // The scale gained per frame during the growing part.
  b.velocity[2] = 64;
  std::vector<int> sparks;
  int updates = 0;
  while (!Obj(o).finished && updates < 40) {
    std::vector<GuestAddr> before = Objects();
    AttackObject27::Step(g(), o);
    sparks.push_back(int(BoltsSince(before).size()));
    ++updates;
  }
  EXPECT_EQ(updates, 21) << "life 19 .. 0, then the end";
  std::vector<int> want(21, 0);
  // Life values 19 to 16 each give three bolts. From 15 down to 0 the aura shrinks without any.
  for (int i = 0; i < 4; ++i) want[size_t(i)] = 3;
  EXPECT_EQ(sparks, want);
  // Grown four times (256 + 4 x 64 = 512), then sixteen sixteenths off.
  int32_t scale = 512;
  // Each step truncates on its own, 512 to 480 to 450 to 422, so a single combined factor would
  // not give the same number.
  for (int i = 0; i < 16; ++i) scale -= scale / 16;
  EXPECT_EQ(b.scale, scale);

  // The sparks' angles lie in 768 .. 1279 and their jitter is a 64th of the grown extent.
  ScriptDraws({DrawFor(0, 512), 0, DrawFor(511, 512), 0, DrawFor(256, 512), 0});
  GuestAddr p = NewObject(1172);
  AttackBody::Of(Obj(p).body).life() = 30;
  Obj(p).body.velocity[2] = 64;
  std::vector<GuestAddr> before = Objects();
  AttackObject27::Step(g(), p);
  std::vector<Bolt> bolts = BoltsSince(before);
  ASSERT_EQ(bolts.size(), 3u);
  // The bolts are made after the growth: 256 + 64 = 320, and 320 / 64 = 5. Using the old scale
  // would give 4.
  EXPECT_EQ(bolts[0].spread, 320 / 64);
}

TEST_F(StayingAttacksTest, RidingZoneFollowsItsOwnersTeamAndLeavesOneFallingEffectWhenItGoes) {
  GuestAddr o = NewObject(1172);
  GiveMember(o, AttackObject32::kDisplayMember);
  g().set_u32(o + AttackObject32::kFrameData, BoxData(70, 0));
  // An offset of 2.0 from the owner, not a speed: after one step the zone is at the owner's x plus
  // 0x20000.
  Obj(o).body.velocity[0] = Fixed16(2);
  // Differs from the owner's team, so the equality below shows that the step copies it.
  Obj(o).actor.team = 7;
  AttackObject32::Step(g(), o);
  EXPECT_EQ(Position(o), (std::array<int32_t, 3>{kOwnerX + 0x20000, kOwnerY, kOwnerZ}));
  EXPECT_EQ(Obj(o).actor.team, Obj(owner_).actor.team);
  EXPECT_EQ(TakeBoxes().list1.size(), 1u);

  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  std::vector<GuestAddr> before = Objects();
  // Losing the owner ends the zone in the same step that leaves the effect, and the zone's last
  // position is kept for it.
  AttackObject32::Step(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(Position(made[0]), Position(o));
  EXPECT_EQ(Obj(made[0]).body.acceleration[1], 14336);
}

}  // namespace
}  // namespace qf::test
