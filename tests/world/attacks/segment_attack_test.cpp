/*
 * Steps an AttackObject08 made by its real creator and compares its boxes, spawned effects, depth
 * and display values with hand-worked numbers. The fixture plants the scale bounds and image
 * constants, and two faked spawners copy their blocks into one list in call order. New fills a
 * shared block, creates the object and puts it on its ground line, so a test that wants no floor
 * effects lifts it first. The last test goes through a planted class table and whole frames until
 * the object is reaped; the others call Step directly.
 */
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/attack_objects.h"
#include "world/display/frame_animators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

// The draw that makes RandomBelow(n) answer k.
uint32_t DrawFor(int32_t k, int32_t n) {
  // Rounds k * 2^32 / n up, the smallest draw whose product with n has k in its high word.
  // DrawFor(20, 32) is 0xA0000000. k must be below n, or the quotient no longer fits 32 bits.
  return uint32_t(((uint64_t(uint32_t(k)) << 32) + uint32_t(n) - 1) / uint32_t(n));
}

constexpr int32_t kX = 0x1000000, kY = 0x800000, kZ = 0x100000;
constexpr int32_t kSegment = 192 * 0x10000;  // 3 x 16384 x 256 at scale 1.0

// AttackObject08 from its creator for an owner fighter, at (256.0, 128.0, 16.0) on its ground
// line, scale 1.0, page 7; the dust and debris spawners record their blocks, the depth range runs
// from -256.0 to 255.0.
class SegmentAttackTest : public ObjectFrameTest {
 protected:
  struct Spawn {
    char kind;  // 'D' dust (EffectB20), 'R' debris (EffectB03)
    TransformRecord block;
  };

  SegmentAttackTest() {
    auto record = [this](char kind) {
      // The block is copied here because the assertions read it after the spawner has returned.
      return [this, kind](const TransformRecord& r) { spawns_.push_back({kind, r}); };
    };
    FakeBlockSpawner(SpawnEffectB20FromEmitterAddress, record('D'));
    FakeBlockSpawner(SpawnEffectB03FromEmitterAddress, record('R'));
    image().F32(addr::kFloat82008814, 2.0f);
    image().U32(kDriftCounterLimit, 100);
    auto& scale = g().ref<ScaleRecord>(GlobalRecordAddress(GlobalRecord::kScaleRecord));
    // The bounds are whole units while body positions are 16.16, so the clamp test expects 255 *
    // 0x10000 and -256 * 0x10000.
    scale.lowBound = -256;
    scale.highBound = 255;
    owner_ = NewOwner(0);
    Obj(owner_).body.drawLayer = 10;
    block_ = Alloc(sizeof(TransformRecord));
    InitTransformRecordMember(g(), block_);
  }

  GuestAddr New(int16_t life, uint32_t direction = 0, uint8_t facing = 0) {
    // The facing is given to the owner, not to the block or the new object; the mirrored cases
    // rely on it arriving from there. Setting it on each call keeps one case's facing out of the
    // next.
    Obj(owner_).body.facing = facing;
    TransformRecord& b = g().ref<TransformRecord>(block_);
    b.position[0] = kX;
    b.position[1] = kY;
    b.position[2] = kZ;
    b.extent = 256;
    b.halves108[0] = life;
    b.param64 = int32_t(direction);
    b.spriteParam = 7;
    GuestAddr o = CreateAttackObject08(g(), owner_, block_);
    EXPECT_NE(o, 0u);
    AttackBody& body = AttackBody::Of(Obj(o).body);
    // The ground line equals the object's own y, so it starts exactly on the floor and its first
    // step raises dust and debris unless a test moves it up.
    body.groundLine() = uint32_t(kY);
    body.scaleX = 256;
    body.scaleY = 256;
    return o;
  }
  AttackObject08& D(GuestAddr o) { return g().ref<AttackObject08>(o); }
  std::vector<char> Kinds() const {
    std::vector<char> out;
    for (const Spawn& s : spawns_) out.push_back(s.kind);
    return out;
  }

  GuestAddr owner_ = 0, block_ = 0;
  std::vector<Spawn> spawns_;
};

// The life is counted down before any other work: 1 becomes 0 and the step stops there, so a life
// of n gives n - 1 working steps.
TEST_F(SegmentAttackTest, ALifeOfOneEndsInTheFirstStepWithoutEffectsOrBoxes) {
  GuestAddr o = New(1);
  AttackObject08::Step(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(TakeBoxes().Counts(), (std::array<size_t, 5>{}));
  EXPECT_TRUE(spawns_.empty());
  EXPECT_EQ(D(o).steps.count, 0);
  EXPECT_EQ(D(o).display.style, 0u) << "the display's cycle does not advance";
}

TEST_F(SegmentAttackTest, EveryFourthCountReArmsAndOnTheFloorRaisesDustAndDebris) {
  GuestAddr o = New(100);
  std::vector<int> rearmed, effects;
  for (int n = 0; n < 9; ++n) {
    // One 65536th above the ground line is enough to count as airborne. The ninth step starts at
    // count 8, so it still re-arms but spawns nothing.
    if (n == 8) Obj(o).body.position[1] = kY - 1;  // in the air
    // Cleared before each step, so a mask of all ones afterwards can come only from this step's
    // re-arm.
    Obj(o).actor.hitMask = 0;
    size_t before = spawns_.size();
    AttackObject08::Step(g(), o);
    rearmed.push_back(Obj(o).actor.hitMask == 0xFFFFFFFFu);
    effects.push_back(int(spawns_.size() - before));
  }
  EXPECT_EQ(rearmed, (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(effects, (std::vector<int>{2, 0, 0, 0, 2, 0, 0, 0, 0})) << "none in the air";
  EXPECT_EQ(Kinds(), (std::vector<char>{'D', 'R', 'D', 'R'}));
  EXPECT_EQ(D(o).steps.count, 9);
  EXPECT_EQ(D(o).display.style, 9u) << "the display's cycle, once a step";
  EXPECT_EQ(Obj(o).body.actionTimer, 91);
}

TEST_F(SegmentAttackTest, DustAndDebrisTakeTheirDrawsInOrderAndTheirCaps) {
  struct Case {
    int32_t extent, dust, debris;
  };
  // Dust is one and a half times the extent, capped at 512: 341 gives 511 after truncation, 342
  // gives 513 and is cut. Debris takes the extent itself, capped at 384, so only 385 is cut.
  for (const Case& c :
       {Case{256, 384, 256}, Case{341, 511, 341}, Case{342, 512, 342}, Case{385, 512, 384}}) {
    spawns_.clear();
    GuestAddr o = New(10);
    BodyRecord& b = Obj(o).body;
    b.scale = c.extent;
    // A width scale unlike the extent shows which of the two each debris value uses: x goes by
    // scaleX, depth by the extent.
    b.scaleX = 128;
    b.facing = 1;
    // x: 20 - 16, z: 10 - 16, speed across 3, in depth 31 - 16, facing 1.
    ScriptDraws({DrawFor(20, 32), DrawFor(10, 32), DrawFor(3, 16), DrawFor(31, 32), DrawFor(1, 2)});
    AttackObject08::Step(g(), o);
    ASSERT_EQ(spawns_.size(), 2u) << c.extent;
    EXPECT_EQ(DrawsMade(), 5u);
    const TransformRecord& dust = spawns_[0].block;
    EXPECT_EQ(dust.extent, c.dust) << c.extent;
    EXPECT_EQ((std::array<int32_t, 3>{dust.position[0], dust.position[1], dust.position[2]}),
              (std::array<int32_t, 3>{kX, kY, kZ}));
    EXPECT_EQ(dust.displayParam, 1u);
    EXPECT_EQ(dust.spriteParam, 7u);
    EXPECT_EQ(dust.drawLayer, 15) << "the owner's 10, 4 more at construction, 1 more";
    EXPECT_EQ(dust.facing, 0);
    const TransformRecord& debris = spawns_[1].block;
    EXPECT_EQ(debris.extent, c.debris) << c.extent;
    // The draw of 20 less 16 gives 4, and 4 * 128 * 256 is 2.0 in 16.16. Facing 1 does not mirror
    // it.
    EXPECT_EQ(debris.position[0], kX + 4 * 128 * 256);
    EXPECT_EQ(debris.position[1], kY);
    // Depth uses the uncapped extent, so the 385 case moves by 6 * 385 * 256 although its debris
    // extent is 384.
    EXPECT_EQ(debris.position[2], kZ - 6 * c.extent * 256);
    EXPECT_EQ(debris.velocity[0], 3 * 128 * 16);
    EXPECT_EQ(debris.velocity[1], 0);
    EXPECT_EQ(debris.velocity[2], 15 * c.extent * 16);
    EXPECT_EQ(debris.facing, 1);
    EXPECT_EQ(debris.drawLayer, 16);
    EXPECT_EQ(debris.displayParam, 1u);
    EXPECT_EQ(debris.spriteParam, 7u);
  }
}

TEST_F(SegmentAttackTest, TheBoxLiesAtBothSegmentsAlongTheMirroredDirection) {
  struct Case {
    uint32_t direction;
    uint8_t facing;
    int32_t scaleX;
    int32_t dx, dy;  // from the first segment to the second, 16.16
  };
  // Direction 0 points up, towards smaller y, and 256 is a quarter turn to the side. Facing
  // therefore changes only the sideways cases, and a scaleX of 128 halves their 192 units to 96.
  for (const Case& c : {Case{0, 0, 256, 0, -kSegment}, Case{0, 1, 256, 0, -kSegment},
                        Case{256, 0, 256, kSegment, 0}, Case{256, 1, 256, -kSegment, 0},
                        Case{256, 0, 128, kSegment / 2, 0}}) {
    GuestAddr o = New(10, c.direction, c.facing);
    Obj(o).body.scaleX = c.scaleX;
    Obj(o).body.position[1] = kY - 0x10000;  // no floor effects
    AttackObject08::Step(g(), o);
    FrameBoxes boxes = TakeBoxes();
    ASSERT_EQ(boxes.list1.size(), 2u) << c.direction;
    EXPECT_EQ(boxes.list2.size(), 0u);
    const BoxRecord& a = boxes.list1[0].box;
    const BoxRecord& b = boxes.list1[1].box;
    EXPECT_EQ(b.x - a.x, c.dx >> 16) << c.direction << " " << int(c.facing);
    EXPECT_EQ(b.y - a.y, c.dy >> 16) << c.direction << " " << int(c.facing);
    EXPECT_EQ(b.z, a.z);
    // The first box sits half a segment along x: 96 units at scale 256, 48 at 128, and none when
    // the direction is straight up.
    int32_t offset = c.direction == 256 ? 96 * c.scaleX / 256 : 0;
    EXPECT_EQ(a.x, (kX >> 16) + (c.facing ? -offset : offset))
        << "segment 0 is the object's own, the box offset mirrored by the facing";
    EXPECT_EQ(Obj(o).body.position[0], kX) << "x and y are put back";
    EXPECT_EQ(Obj(o).body.position[1], kY - 0x10000);
  }
}

TEST_F(SegmentAttackTest, DepthIsClampedAndInFrontOfZeroSetsTheZoom) {
  struct Case {
    int32_t z, clamped;
  };
  for (const Case& c : {Case{0x7FFFFFFF, 255 * 0x10000}, Case{0, 0}, Case{-0x800000, -0x800000},
                        Case{-0x7FFFFFFF, -256 * 0x10000}}) {
    GuestAddr o = New(10);
    Obj(o).body.position[1] = kY - 0x10000;
    Obj(o).body.position[2] = c.z;
    ASSERT_EQ(D(o).display.base.base.colourA[3], 2.0f) << "the constructor's zoom";
    AttackObject08::Step(g(), o);
    EXPECT_EQ(Obj(o).body.position[2], c.clamped);
    // Below zero the zoom blends 2.0 and kSegmentZoomNear by depth, worked in double and then
    // narrowed to float. At zero or above the constructor's 2.0 stays untouched.
    double t = double(c.clamped) * double(kSegmentZoomPerDepth);
    float zoom = c.clamped < 0 ? float((kSegmentZoomBase - t) * 2.0 + t * kSegmentZoomNear) : 2.0f;
    EXPECT_FLOAT_EQ(D(o).display.base.base.colourA[3], zoom) << c.z;
  }
}

TEST_F(SegmentAttackTest, InPlayItsTableRunsTheStepTheBlinkAndTheDrawAndReapsIt) {
  std::map<uint32_t, GuestAddr> words;
  for (uint32_t slot : {0u, 1u, 2u, 16u}) words[slot] = NextFakeAddress();
  // The table words must be planted before BindClasses, since that call puts the class's methods
  // behind them.
  PlantTable(AttackObject08::kVTable, 32, words);
  BindClasses();
  GuestAddr o = New(7);
  Obj(o).body.position[1] = kY - 0x10000;
  for (int i = 0; i < 2; ++i) {
    GiveSpriteAnimations(
        rex::AddrOf(o, &AttackObject08::sprites) + uint32_t(sizeof(SpriteObjectB)) * uint32_t(i),
        {4});
  }
  std::vector<int> frames, list1;
  for (int n = 0; n < 6; ++n) {
    list1.push_back(int(Frame().list1.size()));
    frames.push_back(D(o).sprites[0].base.frame);
    EXPECT_EQ(D(o).sprites[1].base.frame, D(o).sprites[0].base.frame);
  }
  EXPECT_EQ(list1, (std::vector<int>{2, 2, 2, 2, 2, 2}));
  // The sprite frame follows bit 1 of the count: counts 1 to 6 give 0, 1, 1, 0, 0, 1. Just two of
  // the four frames given above are shown.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 0, 0, 1})) << "by the count after each step";
  EXPECT_EQ(Obj(o).finished, 0);
  uint32_t live = heap().live_blocks();
  // This frame may release the object, so the checks after it use the boxes and the heap count and
  // no longer read o.
  FrameBoxes last = Frame();
  EXPECT_EQ(last.list1.size(), 0u) << "the seventh step ends it";
  EXPECT_LT(heap().live_blocks(), live) << "reaped through its slot 0";
}

}  // namespace
}  // namespace qf::test
