/*
 * Drives single updates of shot and beam objects on a small faked world and checks what they leave
 * behind: position, velocity, boxes, sounds and spawned effects. A fixture builds the shot, its
 * owner and its display member; a test sets timers, flags and geometry, steps the object, then
 * reads the object and the recorded spawns. Blocks handed to the spawners are copied at once,
 * while EffectC01 objects are gathered from the object registry after an update. Positions are
 * 16.16 fixed point with y growing downwards, so a negative y is above the origin. Spawns, sounds
 * and the last owner are shared by the cases of one test, which is why loops clear the spawns,
 * compare sound counts with a starting count and reset the cooldowns.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/lists/list_node.h"
#include "core/records/game_state.h"
#include "core/sound/sound_globals.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/step_blocks.h"
#include "world/display/display_effect_constants.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

using Update = void (*)(Guest, GuestAddr);
// One row for tests that run the same checks over several shot classes. The member is the byte
// offset of the display object inside the shot; NewShot needs it to plant a slot table where the
// update will look for one.
struct ShotClass {
  Update update;
  uint32_t member;
  int pieces = 0;  // EffectB06 of its burst
};

// What a spawner or creator was handed: its block, copied at the call.
struct Spawn {
  char kind;  // '5', '6', '7' for EffectB05 .. B07, 'C' for EffectC01
  TransformRecord block;
};

// A shot of 1,400 bytes built on the base, with a recording class table, a display member at the
// class's offset whose slot 13 answers `frame_`, an owner fighter (team 0) at the origin, sounds
// heard, the spawners faked, and the EffectC01s the shots make read back as spawns of their own.
class ShotUpdatesTest : public ObjectFrameTest {
 protected:
  // The watched slots go straight to the base fixture. The spawner fakes must be in place before
  // the first update, since the tests count on spawns landing in the recorded list.
  explicit ShotUpdatesTest(std::initializer_list<uint32_t> watched = {})
      : ObjectFrameTest(watched) {
    HearSoundEffects();
    // Builds one recorder for each spawner. The kind is captured by value because the outer call
    // has returned by the time a spawner fires; the block is copied because the update may reuse
    // its own record for the next piece.
    auto record = [this](char kind) {
      return [this, kind](const TransformRecord& r) { spawns_.push_back({kind, r}); };
    };
    FakeBlockSpawner(SpawnEffectB05FromEmitterAddress, record('5'));
    FakeBlockSpawner(SpawnEffectB06FromEmitterAddress, record('6'));
    FakeBlockSpawner(SpawnEffectB07FromEmitterAddress, record('7'));
    // The answer is read at call time, so a test can change frame_ between two updates and the
    // next one sees the new animation frame.
    AnswerSlot(DisplayObject::kSlotGetFrame, [this](GuestAddr) { return uint32_t(frame_); });
    // The rotation tests compute their expected angle from the same two literals, so a change here
    // must be made there as well.
    image().F32(display_effects::kTrailAngleFactor, 162.97466f);
    image().F32(attack_steps::kFlightRotationOffset, 0.1f);
  }

  // Builds a shot that would live through an update if left alone: no contact flags, full size,
  // and ground far under it. Each call also makes a new owner and overwrites owner_, so a test
  // must place or size the owner after this call, and earlier shots keep their earlier owners.
  GuestAddr NewShot(uint32_t member_at) {
    GuestAddr o = NewAttack(1400);
    // Clears what lies behind the common base, so class fields such as the homing switch start at
    // 0 unless a test sets them.
    std::memset(g().host(o + sizeof(AttackObject)), 0, 1400 - sizeof(AttackObject));
    Obj(o).base.vtable = PlantTable(0, 32);
    g().set_u32(o + member_at, PlantTable(0, 16));
    owner_ = NewOwner(0);
    // The owner is set through its handle rather than by a plain store. The ownerless tests use
    // the same call with 0 to take the owner away again.
    HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), owner_);
    Obj(o).actor.teamB = 0;
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.scale = 256;
    b.scaleFactorX = 256;
    b.scaleFactorY = 256;
    b.groundLine() = uint32_t(0x1000000);  // ground 256.0 below the origin
    return o;
  }
  // The owner's kind record with a height.
  void OwnerHeight(int32_t h) { Kind(NewKindRecord(owner_)).height = h; }
  // A frame-box data record whose frame `frame` of animation `animation` has one hurt box in its
  // slot 0 and `flags` in that slot's flag byte.
  GuestAddr BoxData(uint32_t animation, uint32_t frame, uint8_t flags = 0) {
    // The counts are one more than the indexes so that the wanted entry exists: animation 4, frame
    // 1 needs five animations and two frames.
    FrameBoxData d = NewFrameBoxData(animation + 1, 3);
    AddFrames(d, animation, frame + 1);
    AddShape(d, 0, {{}, {{{}, {}, {{0x81, {4, 4, 4}, {0, 0, 0}}}, {}}}});
    FrameEntry(d, animation, frame).flagBytes[0] = flags;
    return d.table;
  }
  // The EffectC01s made since the last call, in the order they were made, taken as spawns of
  // kind 'C' with what each took from its block (new objects come first on the all-objects list).
  void TakeEffectC01s() {
    // Collects this round's finds separately, because the registry is walked from newest to oldest
    // while the spawn list has to run in creation order.
    std::vector<GuestAddr> made;
    // A registry without a list gives a null head; the walk then starts at 0 and finds nothing.
    GuestAddr head = g().ref<ObjectRegistryBlock>(kObjectRegistryBlock).allObjects;
    for (GuestAddr n = head ? GuestAddr(g().ref<PlainListHead>(head).first) : 0; n;
         n = g().ref<ListNode>(n).next) {
      GuestAddr o = g().ref<ListNode>(n).owner;
      // The list holds shots, fighters and other effects too, so the class is told by its table
      // address.
      if (Obj(o).base.vtable != EffectC01::kVTable) continue;
      // Objects stay on the list after the update that made them. Without this check a second Run
      // would report the same effect again.
      if (std::find(c01_made_.begin(), c01_made_.end(), o) != c01_made_.end()) continue;
      // Inserting at the front turns the order round: a list that reads C, B, A yields A, B, C.
      made.insert(made.begin(), o);
    }
    for (GuestAddr o : made) {
      // The fields are read back from the finished object, so they show what the effect kept and
      // not the block it was given. Fields not copied here stay at zero in the record.
      Spawn s{'C', {}};
      const AttackBody& b = AttackBody::Of(Obj(o).body);
      for (int i = 0; i < 3; ++i) s.block.position[i] = b.position[i].get();
      s.block.extent = b.scale.get();
      s.block.drawLayer = b.drawLayer.get();
      s.block.facing = b.facing;
      s.block.spriteParam = g().ref<EffectObject>(o).parameter.get();
      spawns_.push_back(s);
      c01_made_.push_back(o);
    }
  }
  // One update, then the effects it made.
  void Run(Update update, GuestAddr o) {
    // The effects are taken right after the update, before a later one could add more. Tests that
    // call an update directly do not see EffectC01s in the spawn list, only what passed through
    // the faked spawners.
    update(g(), o);
    TakeEffectC01s();
  }
  std::vector<char> Kinds() const {
    std::vector<char> out;
    for (const Spawn& s : spawns_) out.push_back(s.kind);
    return out;
  }
  // The sound cooldowns the registry would count down between frames.
  void CoolSounds() {
    // Nothing counts these down during a test, so a sound played in one case could still be held
    // back in the next one. Clearing both bytes lets the next burst or hum be heard.
    for (uint32_t id : {23u, 33u}) g().set_u8(kSoundCooldownTable + id, 0);
  }
  // Counts the update that ends the shot as well, so a shot ending on its first update gives 1.
  // The limit keeps a shot that does not end from looping for good; the result is then the limit
  // itself.
  int32_t Frames(Update update, GuestAddr o, int32_t limit) {
    int32_t n = 0;
    while (!Obj(o).finished && n < limit) {
      Run(update, o);
      ++n;
    }
    return n;
  }

  // The owner of the shot made last, not of all the shots in a test.
  GuestAddr owner_ = 0;
  int32_t frame_ = 0;
  std::vector<Spawn> spawns_;
  // Kept apart from the spawn list on purpose: tests clear the spawns between cases, but effects
  // made earlier are still registered and must stay known.
  std::vector<GuestAddr> c01_made_;
};

// The timer is counted down first and the new value decides. Life 0 becomes -1 and ends the shot,
// life 16 becomes 15 and shrinks it, life 17 becomes 16 and leaves its size alone.
TEST_F(ShotUpdatesTest, LifeTimersEndQuietlyBelowZeroAndShrinkInTheLastSixteenFrames) {
  struct Case {
    Update update;
    uint32_t member;
    int16_t life;
    int32_t extent;
    bool finished;
    int32_t newExtent;
  };
  // The shrink takes off a sixteenth, with the division cutting towards zero: 256 loses 16 and
  // becomes 240, while 15 loses 0. Extent -3 also stays as it is; an arithmetic shift in place of
  // the division would give -1 and turn it into -2.
  for (const Case& c : {
           Case{AttackObject01::Update, AttackObject01::kDisplayMember, 0, 256, true, 256},
           Case{AttackObject01::Update, AttackObject01::kDisplayMember, 16, 256, false, 240},
           Case{AttackObject01::Update, AttackObject01::kDisplayMember, 17, 256, false, 256},
           Case{AttackObject01::Update, AttackObject01::kDisplayMember, 16, 15, false, 15},
           Case{AttackObject36::Update, AttackObject36::kDisplayMember, 0, 256, true, 256},
           Case{AttackObject36::Update, AttackObject36::kDisplayMember, 16, 256, false, 240},
           Case{AttackObject20::Update, AttackObject20::kDisplayMember, 0, 256, true, 256},
           Case{AttackObject23::Update, AttackObject23::kDisplayMember, 16, -3, false, -3},
       }) {
    GuestAddr o = NewShot(c.member);
    AttackBody::Of(Obj(o).body).life() = c.life;
    Obj(o).body.scale = c.extent;
    spawns_.clear();
    Run(c.update, o);
    EXPECT_EQ(Obj(o).finished, c.finished ? 1 : 0) << c.life;
    // The timer is stored on the ending frame too, so a shot that has run out is left holding -1.
    EXPECT_EQ(AttackBody::Of(Obj(o).body).life(), c.life - 1);
    EXPECT_EQ(Obj(o).body.scale, c.newExtent) << c.life << " " << c.extent;
    if (c.finished) {
      EXPECT_TRUE(spawns_.empty());
      EXPECT_TRUE(Played().empty());
      EXPECT_EQ(Obj(o).body.position[0], 0) << "no move";
    }
  }
}

// The life of 100 rules out the timer as the cause of the end, and the velocity of 1.0 would show
// up in x if the owner check came after the move.
TEST_F(ShotUpdatesTest, AnOwnerlessShotEndsBeforeItMoves) {
  for (const ShotClass& k : {ShotClass{AttackObject01::Update, AttackObject01::kDisplayMember},
                             ShotClass{AttackObject18::Update, AttackObject18::kDisplayMember},
                             ShotClass{AttackObject20::Update, AttackObject20::kDisplayMember},
                             ShotClass{AttackObject23::Update, AttackObject23::kDisplayMember}}) {
    GuestAddr o = NewShot(k.member);
    HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
    AttackBody::Of(Obj(o).body).life() = 100;
    Obj(o).body.velocity[0] = kUnit;
    k.update(g(), o);
    EXPECT_EQ(Obj(o).finished, 1);
    EXPECT_EQ(Obj(o).body.position[0], 0);
  }
}

// A shot 800.0 to the right of its target, which is 96.0 tall, aims 48.0 + 100.0 above the
// target's y: the y velocity moves it to just above or onto that point.
TEST_F(ShotUpdatesTest, HomingAimsAboveTheTargetByHalfItsHeightAndAnEighthOfTheDistance) {
  struct Case {
    const char* what;
    Update update;
    uint32_t member;
    bool opponent;
  };
  for (const Case& c : {Case{"01, no opponent: the owner", AttackObject01::Update,
                             AttackObject01::kDisplayMember, false},
                        Case{"23 homing, an opponent", AttackObject23::Update,
                             AttackObject23::kDisplayMember, true}}) {
    // The offset is a single raw unit, 1/65536. With the target at y 10.0 the aim lies at 10.0 -
    // 148.0 = -138.0; the shot starts at 10.0 and its velocity brings it either exactly there or
    // one unit above.
    for (int32_t below : {1, 0}) {
      GuestAddr o = NewShot(c.member);
      g().set_u8(o + AttackObject23::kHoming, 1);  // read by 23 only
      GuestAddr target = owner_;
      if (c.opponent) {
        target = NewFighter(1);
        // An opponent is found through its fighter slot. With no fighter placed there the shot
        // falls back to its owner, which the first case relies on.
        PlaceInSlot(0, target);
      }
      Kind(NewKindRecord(target)).height = 96 * kUnit;
      Obj(target).body.position[1] = 10 * kUnit;
      AttackBody& b = AttackBody::Of(Obj(o).body);
      b.life() = 100;
      b.position[0] = 800 * kUnit;
      b.position[1] = 10 * kUnit;
      // Homing classes move with the old velocity and steer afterwards from the new position.
      // Steering first would compare y 10.0 with the aim and give a different result for the pair
      // tested here.
      b.velocity[1] = -148 * kUnit - below;
      b.acceleration[0] = b.acceleration[1] = 0x100;
      c.update(g(), o);
      EXPECT_EQ(b.position[1], 10 * kUnit - 148 * kUnit - below) << c.what;
      // Below the aim: up to it (+0x100); on it: -148.0 is not above -6.0, so kept.
      EXPECT_EQ(b.velocity[1], -148 * kUnit - below + (below ? 0x100 : 0)) << c.what;
      EXPECT_EQ(b.velocity[0], -0x100) << c.what << ": x at the aim, steered back";
      EXPECT_EQ(b.facing, 1) << c.what << ": vx <= 0";
    }
  }
}

TEST_F(ShotUpdatesTest, SteeringPassesTheSpeedCapByOneStepAtMost) {
  struct Case {
    int32_t vx, aimX;  // the owner's x: ahead or behind
    int32_t after1, after2;
  };
  for (const Case& c : {Case{0x5C000, 1000 * kUnit, 0x64000, 0x64000},
                        Case{0x60000, 1000 * kUnit, 0x60000, 0x60000},
                        Case{-0x60000, -1000 * kUnit, -0x60000, -0x60000},
                        Case{-0x5C000, -1000 * kUnit, -0x64000, -0x64000}}) {
    GuestAddr o = NewShot(AttackObject20::kDisplayMember);
    // The aim is 1000.0 away so that two updates cannot carry the shot past it and turn the
    // steering round.
    Obj(owner_).body.position[0] = c.aimX;
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.life() = 100;
    b.velocity[0] = c.vx;
    b.acceleration[0] = Fixed16(0.5);
    AttackObject20::Update(g(), o);
    EXPECT_EQ(b.velocity[0], c.after1) << c.vx;
    AttackObject20::Update(g(), o);
    EXPECT_EQ(b.velocity[0], c.after2) << c.vx;
    // Facing follows the sign of the steered velocity: 0 for a positive one and 1 otherwise.
    EXPECT_EQ(b.facing, c.vx > 0 ? 0 : 1);
  }
}

// A control frame comes first to show that the box data is good, then one frame with the event on
// and one with it off again. The last frame matters most: switching the event off does not bring
// the box lists back.
TEST_F(ShotUpdatesTest, AStageEventAimsAtZeroAndLeavesTheShotWithoutBoxesForGood) {
  struct Case {
    Update update;
    uint32_t member, dataAt;
    int32_t animation;
  };
  for (const Case& c : {Case{AttackObject01::Update, AttackObject01::kDisplayMember,
                             AttackObject01::kFrameData, AttackObject01::kBoxAnimation},
                        Case{AttackObject20::Update, AttackObject20::kDisplayMember,
                             AttackObject20::kFrameData, AttackObject20::kBoxAnimation},
                        Case{AttackObject23::Update, AttackObject23::kDisplayMember,
                             AttackObject23::kFrameData, AttackObject23::kBoxAnimation}}) {
    GuestAddr o = NewShot(c.member);
    g().set_u8(o + AttackObject23::kHoming, 1);
    g().set_u32(o + c.dataAt, BoxData(uint32_t(c.animation), 0));
    // Equal to the frame the display answers, so the returning shot does not take this for an
    // animation starting over.
    g().set_u32(o + AttackObject20::kLastFrame, 0);
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.life() = 100;
    // From 500.0 away the normal aim lies an eighth of that, 62.5, above the owner, so a shot at y
    // -50.0 is first steered up by 0x100. Under the event the aim is y 0, below the shot, and the
    // next step of 0x100 cancels the first.
    b.position[0] = 500 * kUnit;
    b.position[1] = -50 * kUnit;
    b.acceleration[1] = 0x100;
    c.update(g(), o);
    EXPECT_EQ(TakeBoxes().list3.size(), 1u) << "boxes before the event";
    Event(1);
    c.update(g(), o);
    EXPECT_EQ(Obj(o).small.boxLists, 0);
    EXPECT_TRUE(TakeBoxes().list3.empty());
    if (c.update != AttackObject20::Update) {
      EXPECT_EQ(b.velocity[1], 0) << "-0x100 after the first frame, then up towards y 0";
    }
    Event(0);
    c.update(g(), o);
    EXPECT_EQ(Obj(o).small.boxLists, 0);
    EXPECT_TRUE(TakeBoxes().list3.empty());
  }
}

// A contact ends the shot when the result byte minus the strength is below 4, taken at full
// integer width. 13 - 10 = 3 ends it, 14 - 10 = 4 does not, and 9 - 10 = -1 does; cut to a byte,
// that -1 would be 255 and the shot would live on. Flags 2 and 4 and reaction 255 end it without a
// look at the difference.
TEST_F(ShotUpdatesTest, CollisionResultsEndTheShotByTheUnsignedDifference) {
  struct Case {
    uint8_t flags, strength, result317, reaction;
    bool ends;
  };
  const Case cases[] = {
      {1, 10, 13, 0, true},    // difference 3
      {1, 10, 14, 0, false},   // difference 4
      {1, 10, 9, 0, true},     // +317 below +236
      {0, 10, 9, 0, false},    // no contact
      {1, 250, 253, 0, true},  // 253 - 250 = 3, no byte wrap
      {2, 0, 0, 0, true},      // stopped
      {4, 0, 0, 0, true},     {0, 0, 0, 255, true}, {0, 0, 0, 254, false},
  };
  for (const Case& c : cases) {
    // The last number is the count of burst pieces for that class: the first makes four, the next
    // two make three, and the other two end without a piece of this kind.
    for (const ShotClass& k :
         {ShotClass{AttackObject01::Update, AttackObject01::kDisplayMember, 4},
          ShotClass{AttackObject03::Update, AttackObject03::kDisplayMember, 3},
          ShotClass{AttackObject18::Update, AttackObject18::kDisplayMember, 3},
          ShotClass{AttackObject36::Update, AttackObject36::kDisplayMember, 0},
          ShotClass{AttackObject23::Update, AttackObject23::kDisplayMember, 0}}) {
      GuestAddr o = NewShot(k.member);
      AttackBody::Of(Obj(o).body).life() = 100;
      Obj(o).actor.actionFlags = c.flags;
      Obj(o).actor.hitStrength = c.strength;
      Obj(o).small.bytes312[5] = c.result317;
      Obj(o).actor.reactionCode = c.reaction;
      spawns_.clear();
      k.update(g(), o);
      EXPECT_EQ(Obj(o).finished, c.ends ? 1 : 0)
          << int(c.flags) << " " << int(c.strength) << " " << int(c.result317);
      // Only kind '6' is counted, because some classes also drop a '7' puff during the same update
      // and that must not be taken for a piece of the burst.
      size_t b06 = 0;
      for (const Spawn& s : spawns_) b06 += s.kind == '6';
      EXPECT_EQ(b06, c.ends ? size_t(k.pieces) : 0u);
      CoolSounds();
    }
  }
}

// Here the ground ends the shot: it starts 2.0 below the line. Piece size is extent x 3 / 2, so
// 256 gives 384, or extent x 6 when the owner answers action 11 and the kind byte is set, giving
// 1536. For -3 the product -9 halves to -4, cut towards zero.
TEST_F(ShotUpdatesTest, TheBurstSoundsOnceSpraysFromTheGroundAndSizesItsPieces) {
  struct Case {
    const char* what;
    Update update;
    uint32_t member;
    int32_t extent;
    uint8_t kind;
    uint32_t slot7;
    int32_t pieceExtent;
    uint32_t param76;
    bool groundedY;  // the burst starts on the ground line
  };
  for (const Case& c : {
           Case{"18 plain", AttackObject18::Update, AttackObject18::kDisplayMember, 256, 1, 0, 384,
                0, true},
           Case{"18 big", AttackObject18::Update, AttackObject18::kDisplayMember, 256, 1, 11, 1536,
                0, true},
           Case{"18 no +84", AttackObject18::Update, AttackObject18::kDisplayMember, 256, 0, 11,
                384, 0, true},
           Case{"18 extent -3", AttackObject18::Update, AttackObject18::kDisplayMember, -3, 1, 0,
                -4, 0, true},
           Case{"01 big", AttackObject01::Update, AttackObject01::kDisplayMember, 256, 1, 11, 1536,
                0, true},
           Case{"03 never big", AttackObject03::Update, AttackObject03::kDisplayMember, 256, 1, 11,
                384, 1, false},
       }) {
    GuestAddr o = NewShot(c.member);
    // The answer refers to this loop's case and is replaced at the start of the next one, so it
    // must not be asked for after the loop.
    AnswerSlot(GameObject::kSlotCurrentAction, [&c](GuestAddr) { return c.slot7; });
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.life() = 100;
    b.scale = c.extent;
    b.kind = c.kind;
    // Facing, layer and sprite page get values that differ from their defaults, so a piece that
    // lost one of them on the way would show it.
    b.facing = 1;
    b.drawLayer = 7;
    b.groundLine() = 0;
    b.position[1] = 2 * kUnit;  // below the ground line 0
    Attack(o).spritePage = 0x1234;
    spawns_.clear();
    // The list of sounds grows through the whole test. Comparing with the count taken here proves
    // one sound for the entire burst, though it has three or four pieces.
    size_t heard = Played().size();
    c.update(g(), o);
    EXPECT_EQ(Obj(o).finished, 1) << c.what;
    ASSERT_EQ(Played().size(), heard + 1) << c.what;
    EXPECT_EQ(Played().back().id, 23);
    ASSERT_FALSE(spawns_.empty()) << c.what;
    const TransformRecord& r = spawns_[0].block;
    EXPECT_EQ(r.extent, c.pieceExtent) << c.what;
    EXPECT_EQ(r.velocity[0], 0xC000);
    EXPECT_EQ(r.velocity[1], 0xC000);
    EXPECT_EQ(r.displayParam, c.param76);
    EXPECT_EQ(r.spriteParam, 0x1234u);
    EXPECT_EQ(r.drawLayer, 7);
    EXPECT_EQ(r.facing, 1);
    // Two of the classes lift the shot onto the ground line before bursting and take the pieces'
    // start from there; the free shot bursts where it is.
    int32_t y = c.groundedY ? 0 : 2 * kUnit;
    EXPECT_EQ(r.position[1], y) << c.what;
    EXPECT_EQ(b.position[1], y) << c.what;
    CoolSounds();
  }
}

// The stretch is what runs out here: it loses 2 a frame, so after 96 frames it is 256 - 192 = 64,
// and the 97th makes it 62 and ends the shot. Frame 96 would be due a puff, but the end comes
// first, which leaves 32 puffs.
TEST_F(ShotUpdatesTest, TheFreeShotLivesNinetySevenFramesWithAPuffEveryThird) {
  GuestAddr o = NewShot(AttackObject03::kDisplayMember);
  AttackBody& b = AttackBody::Of(Obj(o).body);
  b.groundLine() = 0;
  std::vector<int32_t> puffs;
  int32_t frame = 0;
  // The bound of 200 only stops the loop if the shot fails to end; the frame count checked below
  // would then be wrong and report it.
  while (!Obj(o).finished && frame < 200) {
    size_t before = spawns_.size();
    AttackObject03::Update(g(), o);
    if (spawns_.size() > before) puffs.push_back(frame);
    ++frame;
    if (frame == 96) {
      EXPECT_EQ(b.scaleFactorX, 64);
    }
  }
  EXPECT_EQ(frame, 97);
  EXPECT_EQ(b.scaleFactorX, 62);
  ASSERT_GE(puffs.size(), 3u);
  EXPECT_EQ((std::vector<int32_t>(puffs.begin(), puffs.begin() + 3)),
            (std::vector<int32_t>{0, 3, 6}));
  EXPECT_EQ(puffs.size(), 32u) << "frames 0, 3, ... 93; the 97th ends first";
  EXPECT_TRUE(Played().empty()) << "no burst";
  const TransformRecord& r = spawns_[0].block;
  EXPECT_EQ(spawns_[0].kind, '7');
  // Puffs use the same half-again size as burst pieces, 256 x 3 / 2, and lie one layer behind the
  // shot's layer 0.
  EXPECT_EQ(r.extent, 384);
  EXPECT_EQ(r.displayParam, 1u);
  EXPECT_EQ(r.drawLayer, -1);
}

// Both rounds land in the same way, and only the animation frame differs. At frame 3 the shot is
// put on the ground and bursts with three pieces and a sound; at frame 6 it ends where it fell,
// half a unit under the line, with neither.
TEST_F(ShotUpdatesTest, TheThrownShotShattersOnLandingEarlyAndVanishesLate) {
  for (int32_t frame : {3, 6}) {
    GuestAddr o = NewShot(AttackObject18::kDisplayMember);
    frame_ = frame;
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.groundLine() = 0;
    b.position[1] = -kUnit;
    b.velocity[1] = Fixed16(0.5);
    // This class adds its acceleration before it moves. Moving first would give -1.0 + 0.5 = -0.5,
    // still above the ground, and the shot would not land in this update.
    b.acceleration[1] = Fixed16(1);  // vy 0x18000: y -1.0 -> +0.5
    spawns_.clear();
    size_t heard = Played().size();
    AttackObject18::Update(g(), o);
    EXPECT_EQ(b.position[1], frame == 3 ? 0 : 0x8000) << "a shattering shot lies on the ground";
    EXPECT_EQ(Obj(o).finished, 1);
    EXPECT_EQ(spawns_.size(), frame == 3 ? 3u : 0u) << frame;
    EXPECT_EQ(Played().size(), heard + (frame == 3 ? 1 : 0)) << frame;
    CoolSounds();
  }
  // The member's done byte ends it at the start of the next frame, quietly.
  GuestAddr o = NewShot(AttackObject18::kDisplayMember);
  g().set_u8(o + AttackObject18::kDisplayMember + kLoopedFlagAt240, 1);
  // The velocity would carry x to 1.0 if the done byte were looked at after the move.
  Obj(o).body.velocity[0] = kUnit;
  AttackObject18::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(Obj(o).body.position[0], 0);
}

// Facing 1 flips the x movement, and the angle is taken from the flipped value. For facing 0 that
// is atan2(2, 3) = 0.588, x 162.97 = 95.83, less 0.1 = 95.73. For facing 1 it is about -95.93: the
// small offset keeps its sign and is not mirrored.
TEST_F(ShotUpdatesTest, TheThrownShotTurnsAlongItsMirroredFlight) {
  for (uint8_t facing : {0, 1}) {
    GuestAddr o = NewShot(AttackObject18::kDisplayMember);
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.facing = facing;
    b.velocity[0] = Fixed16(2);
    b.velocity[1] = Fixed16(-3);
    AttackObject18::Update(g(), o);
    EXPECT_EQ(b.position[0], facing ? -0x20000 : 0x20000);
    float rx = facing ? -float(0x20000) : float(0x20000);
    float a = float(std::atan2(double(rx), double(0x30000)));
    // The multiply and subtract are fused, with a single rounding. The comparison is exact, so a
    // separate multiply and subtract could differ in the last bit and fail.
    float want = std::fmaf(a, 162.97466f, -0.1f);
    EXPECT_EQ(g().f32(o + AttackObject18::kRotation), want) << int(facing);
  }
}

// Bit 0x10 of the frame's flags refills the hit mask, but not while the freeze timer runs: guard 3
// leaves 0x5 in place. Flags 0x0F have other bits set and refill nothing. The value 0xF7 is 0xFF
// without bit 3, the bit of the fourth list.
TEST_F(ShotUpdatesTest, TheFrameBoxStepReArmsOnlyWhileTheGuardIsClearAndDropsListFour) {
  struct Case {
    uint8_t flags;
    int16_t guard;
    uint32_t mask;
  };
  for (const Case& c : {Case{0x10, 0, 0xFFFFFFFFu}, Case{0x10, 3, 0x5u}, Case{0x0F, 0, 0x5u}}) {
    GuestAddr o = NewShot(AttackObject36::kDisplayMember);
    g().set_u32(o + AttackObject36::kFrameData, BoxData(AttackObject36::kBoxAnimation, 0, c.flags));
    AttackBody::Of(Obj(o).body).life() = 100;
    Obj(o).actor.hitMask = 0x5;
    Obj(o).actor.freezeTimer = c.guard;
    // The data holds frame 0 alone, so an update that used the display's answer would look past
    // the frames planted for it.
    frame_ = 3;  // not asked: frame 0 always
    AttackObject36::Update(g(), o);
    EXPECT_EQ(Obj(o).actor.hitMask, c.mask) << int(c.flags) << " " << c.guard;
    EXPECT_EQ(Obj(o).small.boxLists, 0xF7);
    EXPECT_EQ(TakeBoxes().list3.size(), 1u);
  }
}

// Two ways to end. A life of 256 reaches 0 on the 256th update and -1 on the 257th, and that last
// one is counted too. The other is arrival at the owner, which leaves three sparks.
TEST_F(ShotUpdatesTest, TheReturningShotEndsAfter256UpdatesOrInItsOwnersBox) {
  GuestAddr o = NewShot(AttackObject20::kDisplayMember);
  AttackBody::Of(Obj(o).body).life() = 256;
  // Far from the owner and with no acceleration given, the shot does not get home, so the timer
  // alone decides.
  Obj(o).body.position[0] = 1000 * kUnit;
  g().set_u32(o + AttackObject20::kLastFrame, 0);
  EXPECT_EQ(Frames(AttackObject20::Update, o, 300), 257);
  EXPECT_TRUE(spawns_.empty());

  struct Case {
    int32_t y;  // relative to the owner
    bool home;
  };
  // Both edges are open: 32.0 and 96.0 above the owner are outside, 33.0 and 95.0 inside. The x
  // distance of 31.0 is kept within reach so that y alone decides.
  for (const Case& c : {Case{-32 * kUnit, false}, Case{-33 * kUnit, true}, Case{-95 * kUnit, true},
                        Case{-96 * kUnit, false}}) {
    o = NewShot(AttackObject20::kDisplayMember);
    g().set_u32(o + AttackObject20::kLastFrame, 0);
    AttackBody::Of(Obj(o).body).life() = 100;
    Obj(o).body.position[0] = 31 * kUnit;
    Obj(o).body.position[1] = c.y;
    spawns_.clear();
    Run(AttackObject20::Update, o);
    EXPECT_EQ(Obj(o).finished, c.home ? 1 : 0) << c.y;
    EXPECT_EQ(spawns_.size(), c.home ? 3u : 0u) << c.y;
  }
}

TEST_F(ShotUpdatesTest, TheHomeBurstGivesEachSparkTwoDrawsInOrder) {
  GuestAddr o = NewShot(AttackObject20::kDisplayMember);
  AttackBody& b = AttackBody::Of(Obj(o).body);
  b.life() = 100;
  // The middle of the owner's box, so the shot is home on its first update.
  b.position[1] = -64 * kUnit;
  b.scale = 3;
  b.drawLayer = 5;
  b.facing = 1;
  // A copy of the generator's state, taken before the update draws from it. Putting it back below
  // lets the test repeat the very draws the update made.
  RandomGenerator saved = Generator(kPrimaryRandomGenerator);
  Run(AttackObject20::Update, o);
  ASSERT_EQ(c01_made_.size(), 3u);
  Generator(kPrimaryRandomGenerator) = saved;
  // The order is part of what is checked: x then y for one spark, then the next spark. Each draw
  // is centred and multiplied by the extent of 3, so 0 gives -1536 and 1023 gives 1533. An extra
  // or swapped draw in the update would shift the later values.
  for (GuestAddr e : c01_made_) {
    int32_t vx = (RandomBelow(g(), 1024) - 512) * 3;
    int32_t vy = (RandomBelow(g(), 1024) - 512) * 3;
    EXPECT_EQ(Obj(e).body.velocity[0], vx);
    EXPECT_EQ(Obj(e).body.velocity[1], vy);
  }
  const TransformRecord& r = spawns_[0].block;
  EXPECT_EQ(r.extent, 3);
  EXPECT_EQ(r.spriteParam, 1u);
  EXPECT_EQ(r.drawLayer, 4);
  EXPECT_EQ(r.position[1], b.position[1].get());
}

TEST_F(ShotUpdatesTest, TheReturningShotSparksWhenItsAnimationStartsOver) {
  GuestAddr o = NewShot(AttackObject20::kDisplayMember);
  // No real frame has this number, so the first update at frame 0 already counts as a start.
  g().set_u32(o + AttackObject20::kLastFrame, uint32_t(-1));
  AttackBody::Of(Obj(o).body).life() = 100;
  Obj(o).body.position[0] = 1000 * kUnit;
  std::vector<size_t> sparks;
  // A spark needs frame 0 now and another frame before. The first 0 follows -1 and the fifth entry
  // follows 2, so both spark; a repeated 0 does not. The last frame is stored on every update,
  // spark or not.
  for (int32_t k : {0, 0, 1, 2, 0, 0}) {
    frame_ = k;
    size_t before = spawns_.size();
    Run(AttackObject20::Update, o);
    sparks.push_back(spawns_.size() - before);
    EXPECT_EQ(g().s32(o + AttackObject20::kLastFrame), k);
  }
  EXPECT_EQ(sparks, (std::vector<size_t>{1, 0, 0, 0, 1, 0}));
}

// The two modes differ in order as well as in aim. Homing moves by the old 2.0, from -100.0 to
// -98.0, and then steers; free flight first speeds up to 2.0625 and then moves by that, to the
// left because facing is 1.
TEST_F(ShotUpdatesTest, TheSwitchChoosesHomingOrFreeFlight) {
  for (uint8_t homing : {0, 1}) {
    GuestAddr o = NewShot(AttackObject23::kDisplayMember);
    g().set_u8(o + AttackObject23::kHoming, homing);
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.life() = 100;
    b.facing = 1;
    b.position[0] = -100 * kUnit;
    b.velocity[0] = Fixed16(2);
    b.acceleration[0] = Fixed16(0.0625);
    Event(1);  // not read in free flight
    AttackObject23::Update(g(), o);
    if (homing) {
      EXPECT_EQ(b.position[0], -100 * kUnit + 0x20000) << "old vx, not mirrored";
      EXPECT_EQ(b.velocity[0], 0x21000) << "towards the owner at 0";
      EXPECT_EQ(b.facing, 0);
      EXPECT_EQ(Obj(o).small.boxLists, 0);
    } else {
      EXPECT_EQ(b.velocity[0], 0x21000);
      EXPECT_EQ(b.position[0], -100 * kUnit - 0x21000) << "new vx, mirrored";
      EXPECT_EQ(b.facing, 1);
      EXPECT_EQ(Obj(o).small.boxLists, 0xFF);
    }
  }
}

// The re-arm compares the display member's current and previous frame counters, and only
// afterwards is the previous one brought up to date. Doing that first would make them equal each
// time, and the mask would stay at 0x5 in the first case too.
TEST_F(ShotUpdatesTest, TheSteeredShotReArmsOncePerFrameChangeAndStepsAfterItsBoxes) {
  struct Case {
    int32_t current, previous;
    uint32_t mask;
  };
  for (const Case& c : {Case{2, 1, 0xFFFFFFFFu}, Case{2, 2, 0x5u}}) {
    GuestAddr o = NewShot(AttackObject23::kDisplayMember);
    // Picks frame 1 of the box data through the display's answer; the counters planted below serve
    // the re-arm check and do not choose the boxes.
    frame_ = 1;
    g().set_u32(o + AttackObject23::kFrameData, BoxData(AttackObject23::kBoxAnimation, 1, 0x10));
    g().set_u32(o + AttackObject23::kMemberFrame, uint32_t(c.current));
    g().set_u32(o + AttackObject23::kMemberPreviousFrame, uint32_t(c.previous));
    AttackBody::Of(Obj(o).body).life() = 100;
    Obj(o).actor.hitMask = 0x5;
    AttackObject23::Update(g(), o);
    EXPECT_EQ(Obj(o).actor.hitMask, c.mask) << c.current << " " << c.previous;
    EXPECT_EQ(Obj(o).small.boxLists, 0xFF) << "list 4 left on";
    EXPECT_EQ(TakeBoxes().list3.size(), 1u);
    EXPECT_EQ(g().s32(o + AttackObject23::kMemberPreviousFrame), c.current)
        << "the counter stepped after the boxes";
  }
}

TEST_F(ShotUpdatesTest, TheFreeShotVanishesMoreThan768AboveItsGround) {
  // 0x3000000 is 768.0. Exactly that height is still allowed, and one raw unit more ends the shot.
  for (int32_t above : {0x3000000, 0x3000001}) {
    GuestAddr o = NewShot(AttackObject03::kDisplayMember);
    AttackBody::Of(Obj(o).body).groundLine() = 0;
    Obj(o).body.position[1] = -above;
    spawns_.clear();
    AttackObject03::Update(g(), o);
    EXPECT_EQ(Obj(o).finished, above > 0x3000000 ? 1 : 0) << above;
    EXPECT_TRUE(Played().empty()) << "no burst";
  }
}

// The planted timer is odd in the first round and even in the second, and only the odd one gives a
// puff. The puff is 100 x 3 / 2 = 150 in size and one layer behind the shot.
TEST_F(ShotUpdatesTest, TheHomingShotDropsAPuffOnOddTimersAndTurnsWithoutMirroring) {
  for (int32_t timer : {3, 4}) {
    GuestAddr o = NewShot(AttackObject01::kDisplayMember);
    g().ref<DisplayAnimator>(o + AttackObject01::kDisplayMember + kAnimatorAt224).timer = timer;
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.life() = 100;
    b.facing = 1;
    b.drawLayer = 3;
    b.scale = 100;
    b.velocity[0] = Fixed16(2);  // steered towards the owner at 0: vx - 0
    spawns_.clear();
    AttackObject01::Update(g(), o);
    ASSERT_EQ(spawns_.size(), timer == 3 ? 1u : 0u) << timer;
    EXPECT_EQ(b.facing, 0) << "vx > 0";
    // The steered velocity goes into the angle as it is, without a flip for facing, and y is
    // negated because it grows downwards. It is read after the update, since steering may have
    // changed it.
    float a = float(std::atan2(double(0x20000), -double(b.velocity[1].get())));
    EXPECT_EQ(g().f32(o + AttackObject01::kRotation), std::fmaf(a, 162.97466f, -0.1f));
    if (timer == 3) {
      const TransformRecord& r = spawns_[0].block;
      EXPECT_EQ(spawns_[0].kind, '7');
      EXPECT_EQ(r.extent, 150);
      EXPECT_EQ(r.displayParam, 0u);
      EXPECT_EQ(r.drawLayer, 2);
      EXPECT_EQ(r.facing, 0) << "the facing this frame's steering wrote";
    }
  }
}

// A beam (AttackObject09's layout) held 10.0 right of its owner, whose slots 7 and 10 answer the
// values it was fired with; extent 256, stretch 256, the angle `angle`, the ground far below.
class BeamUpdatesTest : public ShotUpdatesTest {
 protected:
  // The values a beam stores when fired and the owner's usual answers. While they match the beam
  // is held; a test breaks the hold by changing one answer.
  static constexpr uint32_t kAction = 40, kValue = 2;
  BeamUpdatesTest() : ShotUpdatesTest({GameObject::kSlotCurrentAction, 10}) {
    AnswerConst(GameObject::kSlotCurrentAction, kAction);
    AnswerConst(AttackObject09::kOwnerSlotActionValue, kValue);
  }
  // The root ends up at (10.0, -20.0), the owner's place plus the stored offset. Angle 256 points
  // along +x and 512 straight down; a life of 100 keeps the fade away unless a test asks for a
  // shorter one.
  GuestAddr NewBeam(int16_t angle, int16_t life = 100) {
    GuestAddr o = NewShot(offsetof(AttackObject09, display));
    AttackObject09& b = Beam(o);
    b.firedValues[0] = kAction;
    b.firedValues[1] = kValue;
    b.ownerOffset[0] = 10 * kUnit;
    Obj(owner_).body.position[1] = -20 * kUnit;
    AttackBody& body = AttackBody::Of(Obj(o).body);
    body.angle() = angle;
    body.actionTimer = life;
    // 4096.0 below the origin, out of the way of the beams that are meant to stay open.
    body.groundLine() = uint32_t(0x10000000);
    b.boxSize = {8, 8, 8};
    b.attributes.power = 5;
    return o;
  }
  AttackObject09& Beam(GuestAddr o) { return g().ref<AttackObject09>(o); }
  size_t Count(char kind) const {
    size_t n = 0;
    for (const Spawn& s : spawns_) n += s.kind == kind;
    return n;
  }
  // Counts over the whole test so far, so callers that want one update's sounds take the
  // difference of two calls.
  size_t Heard(int32_t id) const {
    size_t n = 0;
    for (const PlayedEffect& p : Played()) n += p.id == id;
    return n;
  }
};

// Once the owner's answer no longer matches, the timer drops from 9 to 7 in one update and then
// falls by one a frame, giving eight updates with the last at 0. A beam that has lost its owner
// ends at once instead and leaves its timer at 50.
TEST_F(BeamUpdatesTest, TheBeamHoldsWhileItsOwnerDoesAndFadesOverEightFrames) {
  GuestAddr o = NewBeam(256, 10);
  AttackObject09::Update(g(), o);
  EXPECT_EQ(Obj(o).body.actionTimer, 9);
  AnswerConst(AttackObject09::kOwnerSlotActionValue, kValue + 1);
  std::vector<int16_t> lives;
  while (!Obj(o).finished && lives.size() < 20) {
    AttackObject09::Update(g(), o);
    lives.push_back(Obj(o).body.actionTimer);
  }
  EXPECT_EQ(lives, (std::vector<int16_t>{7, 6, 5, 4, 3, 2, 1, 0}));

  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  // The same beam is used again, so its end mark has to be cleared for the check below to mean
  // something.
  Obj(o).finished = 0;
  Obj(o).body.actionTimer = 50;
  AttackObject09::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(Obj(o).body.actionTimer, 50);
}

// The parities differ because the hum looks at the frame count before it is raised and the re-arm
// after. Hums fall on counts 0, 4 and 8; frame 1 raises the count to 2, which is even and re-arms.
// A used cue silences the hum but changes neither of the others.
TEST_F(BeamUpdatesTest, HumReArmAndStretchFollowTheFrameCount) {
  for (uint8_t cue : {0, 1}) {
    GuestAddr o = NewBeam(256);
    Beam(o).cueUsed = cue;
    Obj(o).body.scaleFactorX = Obj(o).body.scaleFactorY = 32;
    std::vector<int32_t> hums, rearms, widths;
    for (int32_t frame = 0; frame < 10; ++frame) {
      size_t heard = Heard(33);
      // Emptied before each update, so a full mask afterwards can only come from this frame.
      Obj(o).actor.hitMask = 0;
      AttackObject09::Update(g(), o);
      if (Heard(33) > heard) hums.push_back(frame);
      if (Obj(o).actor.hitMask == 0xFFFFFFFFu) rearms.push_back(frame);
      widths.push_back(Obj(o).body.scaleFactorX);
      EXPECT_EQ(Obj(o).body.scaleFactorY, Obj(o).body.scaleFactorX);
      CoolSounds();
    }
    EXPECT_EQ(hums, cue ? std::vector<int32_t>{} : (std::vector<int32_t>{0, 4, 8}));
    EXPECT_EQ(rearms, (std::vector<int32_t>{1, 3, 5, 7, 9}));
    // The stretch starts at 32, gains 32 a frame and stops at 256, which it reaches on the seventh
    // update.
    EXPECT_EQ(widths, (std::vector<int32_t>{64, 96, 128, 160, 192, 224, 256, 256, 256, 256}));
  }
  // Near its end the beam narrows by the same step: 256 - 32 = 224.
  GuestAddr o = NewBeam(256, 7);
  Beam(o).steps.count = 20;
  AttackObject09::Update(g(), o);
  EXPECT_EQ(Obj(o).body.scaleFactorX, 224) << "life 6: narrowing";
}

// Points lie 32.0 apart, the first 20.0 from the root. Each gives one box to both lists, and every
// second one a spark of random size from half the extent up to just under the full one.
TEST_F(BeamUpdatesTest, AnOpenBeamLaysFortyEightBoxPairsAndSparksOnEveryOtherPoint) {
  GuestAddr o = NewBeam(256, 21);  // pointing to +x, life 20 after this frame's step: no pulse
  AttackObject09::Update(g(), o);
  FrameBoxes boxes = TakeBoxes();
  EXPECT_EQ(boxes.list1.size(), 48u);
  EXPECT_EQ(boxes.list2.size(), 48u);
  EXPECT_EQ(Count('5'), 24u);
  EXPECT_EQ(Count('6'), 0u);
  AttackBody& b = AttackBody::Of(Obj(o).body);
  // The update walks the body along the beam to place its boxes. Leaving it at the far end would
  // move the root that the next steps start from.
  EXPECT_EQ(b.position[0], 10 * kUnit) << "the root put back";
  EXPECT_EQ(b.position[1], -20 * kUnit);
  // ax = 16384 x 256 / 256: the loop ends 80 + 48 x 128 steps of 0.25 out.
  int32_t length = (80 + 48 * 128) * 16384;
  // The length is 6224 x 16384 = 101974016; divided by 256 and then by 16 it gives 24896. The two
  // divisions are kept apart in the expected value.
  EXPECT_EQ(b.scaleY, (length / 256) / 16);
  const TransformRecord& spark = spawns_[0].block;
  EXPECT_EQ(spark.displayParam, 1u);
  EXPECT_EQ(spark.drawLayer, 1);
  EXPECT_GE(spark.extent, 128);
  EXPECT_LT(spark.extent, 256);
}

// Pointing down, the points lie 20.0, 52.0, 84.0 and 116.0 below the root. Ground at 10.0 stops
// the first, so no boxes; ground at 117.0 lets four through. The puff falls only on an even count.
// Limit 0 lets the count run on, while a count that has reached its limit stays there: 5 stays odd
// and gives none, 6 stays even and gives one.
TEST_F(BeamUpdatesTest, TheGroundEndsTheBeamWithAPuffOnEvenCounts) {
  struct Case {
    const char* what;
    int16_t angle;
    int32_t ground;  // relative to the root y -20.0
    int32_t count, limit;
    size_t boxes;
    bool puff;
    int32_t puffX;
  };
  for (const Case& c : {
           // The count is even or odd after this frame's increment.
           Case{"down, first point below", 512, 10 * kUnit, 1, 0, 0, true, 10 * kUnit},
           Case{"down, odd count", 512, 10 * kUnit, 0, 0, 0, false, 0},
           Case{"sideways, root below", 256, -kUnit, 1, 0, 0, true, 10 * kUnit},
           Case{"down, fourth point", 512, 20 * kUnit + 3 * 32 * kUnit + kUnit, 1, 0, 4, true,
                10 * kUnit},
           Case{"odd limit", 512, 10 * kUnit, 5, 5, 0, false, 0},
           Case{"even limit", 512, 10 * kUnit, 6, 6, 0, true, 10 * kUnit},
       }) {
    GuestAddr o = NewBeam(c.angle, 21);
    Beam(o).steps.count = c.count;
    Beam(o).steps.limit = c.limit;
    AttackBody::Of(Obj(o).body).groundLine() = uint32_t(-20 * kUnit + c.ground);
    spawns_.clear();
    size_t heard = Heard(23);
    AttackObject09::Update(g(), o);
    EXPECT_EQ(TakeBoxes().list1.size(), c.boxes) << c.what;
    EXPECT_EQ(Count('6'), c.puff ? 1u : 0u) << c.what;
    EXPECT_EQ(Heard(23), heard + (c.puff ? 1 : 0)) << c.what;
    if (c.puff) {
      // The walk stops at the ground, so the puff comes after any sparks and is the last spawn. It
      // lies at the root's x even for the sideways beam, whose first point would be 20.0 further
      // on.
      const TransformRecord& p = spawns_.back().block;
      EXPECT_EQ(p.position[0], c.puffX) << c.what;
      EXPECT_EQ(p.position[1], -20 * kUnit + c.ground) << c.what;
      EXPECT_EQ(p.velocity[0], 0x10000);
      EXPECT_EQ(p.extent, 256);
      EXPECT_EQ(p.displayParam, 1u);
    }
    if (c.limit == 5) {
      EXPECT_EQ(Obj(o).actor.hitMask, 0xFFFFFFFFu) << "re-armed every frame";
    }
    CoolSounds();
  }
}

// Integer division by zero is undefined in C++, so extent 0 needs an answer of its own. The length
// scale must read 0 there, and extent 0x100000 must give the same.
TEST_F(BeamUpdatesTest, TheLengthScaleIsZeroForAZeroDivisor) {
  for (int32_t extent : {0, 0x100000}) {
    GuestAddr o = NewBeam(256, 20);
    Obj(o).body.scale = extent;
    AttackObject09::Update(g(), o);
    EXPECT_EQ(Obj(o).body.scaleY, 0) << extent;
  }
}

// AttackObject07 changes its reaction from 1 to 20 once the raised count passes 32: 31 becomes 32
// and keeps it, 33 becomes 34 and changes it. AttackObject09 keeps 1 even at 42. Its puff also
// takes the beam's own extent and sprite page, where the other uses a fixed 256 and page 0.
TEST_F(BeamUpdatesTest, TheFirstClassRaisesItsReactionAfter32FramesAndSizesItsPuff) {
  struct Case {
    Update update;
    int32_t count;
    uint8_t reaction;
  };
  // Counts even after the increment, so that the ground puff falls.
  for (const Case& c : {Case{AttackObject07::Update, 31, 1}, Case{AttackObject07::Update, 33, 20},
                        Case{AttackObject09::Update, 41, 1}}) {
    GuestAddr o = NewBeam(512, 21);
    Beam(o).attributes.hitReaction = 1;
    Beam(o).steps.count = c.count;
    Obj(o).body.scale = 100;
    Attack(o).spritePage = 0x55;
    AttackBody::Of(Obj(o).body).groundLine() = uint32_t(-10 * kUnit);
    spawns_.clear();
    c.update(g(), o);
    EXPECT_EQ(Beam(o).attributes.hitReaction, c.reaction) << c.count;
    ASSERT_EQ(Count('6'), 1u);
    const TransformRecord& p = spawns_.back().block;
    bool first = c.update == AttackObject07::Update;
    EXPECT_EQ(p.extent, first ? 256 : 100);
    EXPECT_EQ(p.spriteParam, first ? 0u : 0x55u);
    EXPECT_EQ(p.displayParam, first ? 0u : 1u);
    CoolSounds();
  }
}

// --- The segmented beam -------------------------------------------------------------------------

// An AttackObject11 at its origin (0, -20.0), extent 256, stretch 256, the ground far below; its
// owner's slot 7 answers `action_`.
class SegmentedBeamTest : public ShotUpdatesTest {
 protected:
  // The action is looked up at each call, so a test can change action_ between steps without
  // planting a new answer.
  SegmentedBeamTest() : ShotUpdatesTest({GameObject::kSlotCurrentAction}) {
    AnswerWith(GameObject::kSlotCurrentAction, [this](GuestAddr) { return uint32_t(action_); });
  }
  // Unlike the other beam this one is placed by its own position; no offset from the owner is set.
  GuestAddr NewBeam(int16_t angle, int16_t life) {
    GuestAddr o = NewShot(offsetof(AttackObject11, display));
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.position[1] = -20 * kUnit;
    b.angle() = angle;
    b.actionTimer = life;
    b.groundLine() = uint32_t(0x10000000);
    g().ref<AttackObject11>(o).box.boxSize = {8, 8, 8};
    g().ref<AttackObject11>(o).box.attributes.hitReaction = 1;
    return o;
  }
  size_t Count(char kind) const {
    size_t n = 0;
    for (const Spawn& s : spawns_) n += s.kind == kind;
    return n;
  }
  int32_t action_ = 0;
};

// The timer is lowered before the boxes are laid, and 0 ends the beam first: life 1 registers
// nothing, while life 2 registers once and ends on the next step.
TEST_F(SegmentedBeamTest, TickOneEndsWithoutBoxesTwoRegistersThenEndsAndAReactionCutsItToSeven) {
  GuestAddr o = NewBeam(256, 1);
  AttackObject11::Step(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(TakeBoxes().list1.size(), 0u);
  o = NewBeam(256, 2);
  AttackObject11::Step(g(), o);
  EXPECT_EQ(Obj(o).finished, 0);
  EXPECT_EQ(TakeBoxes().list1.size(), 48u);
  AttackObject11::Step(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);

  // The cut applies to owner actions 96 to 159, both ends included, so the neighbours 95 and 160
  // are tried as well. Inside the range the timer goes from 30 to 7 instead of 29.
  for (int32_t action : {95, 96, 159, 160}) {
    action_ = action;
    o = NewBeam(256, 30);
    AttackObject11::Step(g(), o);
    bool cut = action >= 96 && action <= 159;
    EXPECT_EQ(Obj(o).body.actionTimer, cut ? 7 : 29) << action;
  }
  action_ = 0;
  o = NewBeam(256, 30);
  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  AttackObject11::Step(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(Obj(o).body.actionTimer, 30);
}

TEST_F(SegmentedBeamTest, AnOpenBeamLaysNinetySixBoxesSparksByParityAndSizesItsPicture) {
  // After the decrement these are 20, 19 and 8: an even life, an odd one, and one too low for
  // sparks.
  for (int16_t life : {21, 20, 9}) {
    spawns_.clear();
    GuestAddr o = NewBeam(256, life);  // pointing to +x
    AttackObject11::Step(g(), o);
    FrameBoxes boxes = TakeBoxes();
    EXPECT_EQ(boxes.list1.size(), 48u);
    EXPECT_EQ(boxes.list2.size(), 48u);
    // Life 20 (even, no pulse) sparks on segments 0, 2, ..; 19 on 1, 3, ..; 8 none.
    EXPECT_EQ(Count('5'), life > 9 ? 24u : 0u) << life;
    if (life == 21) {
      EXPECT_EQ(spawns_[0].block.displayParam, 11u);
      EXPECT_EQ(spawns_[0].block.drawLayer, 1);
    }
    const AttackBody& b = AttackBody::Of(Obj(o).body);
    EXPECT_EQ(b.position[0], 0) << "the origin put back";
    EXPECT_EQ(b.position[1], -20 * kUnit);
  }
  // scale_x = 256 x stretch 32 / 256 on the first frame (life 20: no pulse); the reach is the
  // last segment's, d = 80 + 128 x 47.
  GuestAddr o = NewBeam(256, 21);
  // The picture is sized from the stretch before this frame's growth, so width 32 is expected
  // although the stretch reads 64 afterwards. The reach is 2048 x 6096 = 12484608, and divided by
  // 4096 that is 3048.
  Obj(o).body.scaleFactorX = Obj(o).body.scaleFactorY = 32;
  AttackObject11::Step(g(), o);
  const AttackBody& b = AttackBody::Of(Obj(o).body);
  EXPECT_EQ(b.scaleX, 32);
  int32_t reach = (32 * 16384 / 256) * (80 + 128 * 47);
  EXPECT_EQ(b.scaleY, reach / 4096);
  EXPECT_EQ(b.scaleFactorX, 64);

  o = NewBeam(256, 20);
  Obj(o).body.scale = 0;
  AttackObject11::Step(g(), o);
  EXPECT_EQ(Obj(o).body.scaleY, 0) << "a divisor of 0";
}

TEST_F(SegmentedBeamTest, TheFloorClampsTheFirstSegmentBelowItUnregisteredWithDebrisOnEvenCounts) {
  // Pointing down (angle 512: cosine -16384): segment i lies 64 x (80 + 128 i) / 256 units lower.
  for (int32_t count : {1, 0}) {
    GuestAddr o = NewBeam(512, 21);
    g().ref<AttackObject11>(o).steps.count = count;
    // The ground between segments 2 and 3.
    int32_t ground = -20 * kUnit + 16384 * (80 + 128 * 2) + kUnit;
    AttackBody::Of(Obj(o).body).groundLine() = uint32_t(ground);
    spawns_.clear();
    AttackObject11::Step(g(), o);
    FrameBoxes boxes = TakeBoxes();
    EXPECT_EQ(boxes.list1.size(), 3u) << count;
    EXPECT_EQ(boxes.list2.size(), 3u);
    EXPECT_EQ(Count('6'), count == 1 ? 1u : 0u) << "the count after its increment is even";
    if (count == 1) {
      const TransformRecord& d = spawns_.back().block;
      EXPECT_EQ(d.position[1], ground);
      EXPECT_EQ(d.velocity[0], 0x10000);
      EXPECT_EQ(d.displayParam, 11u);
      EXPECT_EQ(d.extent, 256);
    }
    EXPECT_EQ(Obj(o).body.position[1], -20 * kUnit);
  }
}

// Growth and fade are separate steps and both apply when a young beam is also near its end: 100 +
// 32 - 32 = 100. The y stretch starts at 256 and must come out as 100 too, which shows that it is
// copied from x.
TEST_F(SegmentedBeamTest, EnvelopeGainsAndLosesInOneFrameAndTheReactionTurnsTwelveFromCount33) {
  GuestAddr o = NewBeam(256, 6);  // 5 after the decrement
  g().ref<AttackObject11>(o).steps.count = 3;
  Obj(o).body.scaleFactorX = 100;
  AttackObject11::Step(g(), o);
  EXPECT_EQ(Obj(o).body.scaleFactorX, 100);
  EXPECT_EQ(Obj(o).body.scaleFactorY, 100);
  // The reaction goes by the count before it is raised: 32 keeps 1, and 33 gives 12.
  for (auto [count, reaction] : {std::pair{32, 1}, {33, 12}}) {
    o = NewBeam(256, 30);
    g().ref<AttackObject11>(o).steps.count = count;
    AttackObject11::Step(g(), o);
    EXPECT_EQ(g().ref<AttackObject11>(o).box.attributes.hitReaction, reaction) << count;
    EXPECT_EQ(g().ref<AttackObject11>(o).steps.count, count + 1);
  }
}

}  // namespace
}  // namespace qf::test
