/*
 * Checks the strip object in guest memory: its construction, its breakable variant and the
 * textured strip that its draw rebuilds. A test places an object through the fixture, sets its
 * fields directly, runs one guest routine, then reads back the object, the box lists or the spine
 * points. Draw tests first fix the scale record and image constants, because the points are
 * compared as exact floats and depend on both. The last test covers the clear and push operations
 * of the 16-byte-element vector type that holds the spine.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/containers/guest_containers.h"
#include "core/image_constants.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/sprites/vector16.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/world/hit_objects/hit_object_fixture.h"
#include "world/collision/box_records.h"

namespace qf::test {
namespace {

using rex::ppc::DivS;
using rex::ppc::MulAddS;
using rex::ppc::MulS;

// Offset from the start of a strip object to the spine vector inside its embedded graphic, so
// adding it to the object's guest address reaches the points directly.
constexpr uint32_t kSpine = offsetof(StripObject, graphic) + offsetof(FrameSpriteStrip, spine);

class StripTest : public HitObjectTest {
 protected:
  // The block size is that of StripObject whichever constructor is passed, so the breakable
  // variant gets the same allocation. The 3 selects the frame that ShownRecord and Spans address.
  GuestAddr PlaceStrip(GuestAddr constructor, int32_t x, int32_t y, int32_t z) {
    return Place(constructor, StripObject::kSize, 3, x, y, z);
  }
  StripObject& Strip(GuestAddr o) { return g().ref<StripObject>(o); }
  // Copies the spine out of guest memory, stepping 16 bytes from first up to, but not including,
  // last. Because it is a copy, points taken before a later draw keep their values when that draw
  // rebuilds the vector.
  std::vector<SpriteVertex> Points(GuestAddr o) {
    std::vector<SpriteVertex> out;
    const auto& v = g().ref<Vector16>(o + kSpine);
    for (GuestAddr p = v.first; p < v.last; p += 16) out.push_back(g().ref<SpriteVertex>(p));
    return out;
  }
  // The frame record the strip shows (table index 3: frame 3).
  FrameRecord& ShownRecord() {
    const auto& h = g().ref<FrameDataHeader>(frame_data_);
    return g().ref<FrameRecord>(frame_data_ + h.records + 3 * sizeof(FrameRecord));
  }
  // Writes two big-endian 16-bit values at unused8 of frame record 3. The draw divides the first
  // by the record's width to scale u along the spine, and the second by its height to get vSpine.
  void Spans(int16_t u, int16_t v) {
    GuestAddr at = frame_data_ + g().ref<FrameDataHeader>(frame_data_).records +
                   3 * sizeof(FrameRecord) + offsetof(FrameRecord, unused8);
    g().ref<be<int16_t>>(at) = u;
    g().ref<be<int16_t>>(at + 2) = v;
  }
};

TEST_F(StripTest, Defaults) {
  GuestAddr o = PlaceStrip(StripObject::ConstructAddress, 0, 0, 0);
  const StripObject& s = Strip(o);
  EXPECT_EQ(s.object.base.vtable, StripObject::kVTable);
  EXPECT_EQ(s.graphic.base.vtable, FrameSpriteStrip::kVTable);
  EXPECT_EQ(s.pointCount, 0);
  EXPECT_EQ(s.depthOffset, 0);
  EXPECT_EQ(s.width, 256);
  EXPECT_EQ(s.object.actor.team, 31);
  EXPECT_EQ(s.object.actor.teamB, 31);
  EXPECT_EQ(s.object.actor.slotCopy, 31);
  EXPECT_EQ(s.object.actor.descriptor, kHitObjectDescriptor);
  EXPECT_EQ(s.object.small.boxLists, 255);
  EXPECT_EQ(s.object.actor.gaugeA, 0);
  EXPECT_EQ(Category(1), std::vector<GuestAddr>{o});
  rex::CallGuest<void>(g(), StripObject::UpdateAddress, o);  // does nothing
  EXPECT_EQ(s.object.finished, 0);
  // Setting finished is what makes the reap pass free the object; the heap then reports a block
  // size of 0. The reference s points into that freed block, so nothing may read it after the
  // pass.
  Obj(o).finished = 1;
  ObjectRegistry::ReapPass(g());
  EXPECT_EQ(heap().BlockSize(o), 0u);
}

TEST_F(StripTest, TheBreakableStrip) {
  RuleOption(true);
  GuestAddr o = PlaceStrip(HitObjectEmitter22::ConstructAddress, 50 << 16, 0, 20 << 16);
  StripObject& s = Strip(o);
  EXPECT_EQ(s.object.base.vtable, HitObjectEmitter22::kVTable);
  EXPECT_EQ(s.object.actor.gaugeA, 1);
  EXPECT_EQ(s.object.actor.gaugeAMax, 1);
  EXPECT_EQ(s.object.actor.attributeCodes, 132);
  EXPECT_EQ(s.object.actor.stats[1], 5);
  EXPECT_EQ(s.object.actor.grabbable, 0);

  // A hit that leaves 0 points: still whole, and shaking.
  s.object.actor.gaugeA = 0;
  s.object.actor.reactionCode = 64;
  s.object.actor.shakeAmplitude = 6;
  rex::CallGuest<void>(g(), HitObjectEmitter22::UpdateAddress, o);
  EXPECT_EQ(s.object.actor.freezeTimer, 7);
  EXPECT_EQ(GuestVectorCount(g(), kBoxLists[2], sizeof(HurtBoxRecord)), 1u);
  EXPECT_EQ(GuestVectorCount(g(), kBoxLists[3], sizeof(BoxRecord)), 0u);
  const auto& box = g().ref<BoxRecord>(g().ref<GuestVector>(kBoxLists[2]).first.get());
  EXPECT_EQ(box.y, -60);
  EXPECT_EQ(box.extentX, 4);
  EXPECT_EQ(box.extentY, 60);
  EXPECT_EQ(box.extentZ, 40);

  // Broken: eight pieces of frame 10, launched anywhere from 2.0 up to 2.0 down.
  HearSoundEffects();
  s.object.actor.gaugeA = -1;
  std::vector<uint32_t> draws;
  // Each piece consumes seven draws, so eight pieces need 56. Even pieces get zeros, the bottom of
  // each range, and odd pieces get all ones, the top, which pins both ends.
  for (int piece = 0; piece < 8; ++piece) {
    uint32_t v = piece % 2 ? 0xFFFFFFFFu : 0u;
    for (int i = 0; i < 7; ++i) draws.push_back(v);
  }
  ScriptDraws(draws);
  rex::CallGuest<void>(g(), HitObjectEmitter22::UpdateAddress, o);
  EXPECT_EQ(s.object.finished, 1);
  EXPECT_EQ(DrawsMade(), 56u);
  EXPECT_EQ(Played(), (std::vector<PlayedEffect>{{67, 0}}));
  std::vector<GuestAddr> made = Category(1);
  ASSERT_EQ(made.size(), 9u);
  // made[0] is the strip itself, still listed although finished, so the pieces start at index 1
  // and piece n is made[n + 1].
  for (size_t i = 1; i < 9; ++i) {
    SCOPED_TRACE(i);
    const HitObject& p = Hit(made[i]);
    const bool high = i % 2 == 0;  // pieces 1, 3, ... drew the top of every range
    EXPECT_EQ(p.graphic.base.tableIndex, 10u);
    // The top draw gives 0x20000 - 0x3FFFF = -0x1FFFF, one raw unit short of -2.0, so the range
    // includes +2.0 but not -2.0.
    EXPECT_EQ(p.object.body.velocity[1], high ? 0x20000 - 0x3FFFF : 0x20000);
    EXPECT_EQ(p.object.body.facing, high ? 2 : 0);
    // Offsets are whole units from -32 to 31 around the strip's own x and z, while y runs from 0
    // up to 79 units above it.
    EXPECT_EQ(p.object.body.position[0], (50 << 16) + (high ? 31 : -32) * 65536);
    EXPECT_EQ(p.object.body.position[1], -(high ? 79 : 0) * 65536);
    EXPECT_EQ(p.object.body.position[2], (20 << 16) + (high ? 31 : -32) * 65536);
  }
}

TEST_F(StripTest, DrawBuildsOnePointPerUnitOfDepth) {
  auto& record = g().ref<ScaleRecord>(GetScaleRecord(g()));
  image().F32(kDepthScale, 1.0f);
  // The exact square is 1 + 2^-11 + 2^-24. Rounding it to a float drops the last term, a tie that
  // goes to the even neighbour, while a fused multiply-add keeps it. That makes the two ways of
  // computing x give different results.
  const float a = 1.0f + 0x1p-12f;
  record.ratio = a;
  image().F32(addr::kFloat82000E7C, a);
  image().F32(addr::kScreenCentreX, -1.0f);
  image().F32(addr::kScreenCentreY, 3.0f);
  // x 1 raw unit, z 1: the first point's ratio is the record's own, on which one rounding and two
  // differ.
  GuestAddr o = PlaceStrip(StripObject::ConstructAddress, 1, 0, 1);
  StripObject& s = Strip(o);
  s.pointCount = 4;
  s.width = 2;
  s.object.body.drawLayer = 5;
  Spans(12, 6);  // width 19, height 11
  auto& scene = g().ref<SceneWork>(GetSceneWork(g()));
  scene.vectors[2][3] = 0.5f;
  scene.vectors[6][0] = 0.25f;

  StripObject::Draw(g(), o);
  std::vector<SpriteVertex> p = Points(o);
  ASSERT_EQ(p.size(), 4u);
  // Guards the test's inputs: if both ways of rounding agreed, the next check could not tell them
  // apart.
  ASSERT_NE(MulAddS(a, a, -1.0f), std::fmaf(a, a, -1.0f));
  EXPECT_EQ(p[0].x, MulAddS(a, a, -1.0f));
  EXPECT_EQ(p[0].y, 3.0f);
  const float f = DivS(12.0f, float(ShownRecord().width.get()));
  // With four points u runs 0, 1/4, 2/4, 3/4 of f, so the last point stops short of the full span.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i].u, MulS(DivS(float(i), 4.0f), f));
  EXPECT_LT(p[3].u, f);
  // Point i lies one whole unit nearer than point i - 1: depth 1 - 65536 i (raw).
  EXPECT_EQ(p[1].x, MulAddS(DivS(a, -65535.0f), a, -1.0f));
  EXPECT_EQ(p[0].v, DivS(MulS(512.0f, a), 1.0f));
  EXPECT_EQ(s.graphic.vSpine, DivS(6.0f, float(ShownRecord().height.get())));
  EXPECT_EQ(s.graphic.base.colour[3], 0.5f);
  EXPECT_EQ(s.graphic.base.colour2[0], 0.25f);
  // The key is the raw z of 1 less the draw layer of 5, giving -4.
  EXPECT_EQ(s.graphic.base.sortKey, 1 - 5);
  const GuestAddr graphic = o + uint32_t(offsetof(StripObject, graphic));
  EXPECT_EQ(built_, std::vector<GuestAddr>{graphic});
  EXPECT_EQ(registered_, std::vector<GuestAddr>{graphic});

  // Rebuilt every frame: a new count shows at once; none for a count of 0 or less.
  for (int16_t count : {2, 0, -3}) {
    s.pointCount = count;
    StripObject::Draw(g(), o);
    EXPECT_EQ(Points(o).size(), size_t(std::max<int16_t>(count, 0)));
  }

  // Without a frame record the ratio is 0 and the spine's v keeps its value.
  s.graphic.vSpine = 0.75f;
  s.graphic.base.block = 0;
  s.pointCount = 2;
  StripObject::Draw(g(), o);
  EXPECT_EQ(Points(o)[1].u, 0.0f);
  EXPECT_EQ(s.graphic.vSpine, 0.75f);
}

TEST_F(StripTest, TheShakeMovesTheStripWhateverItsHeight) {
  auto& record = g().ref<ScaleRecord>(GetScaleRecord(g()));
  image().F32(kDepthScale, 1.0f);
  record.ratio = 1.0f;
  image().F32(addr::kFloat82000E7C, 1.0f);
  g().ref<Settings>(GetSettings(g())).scaleOption = 2;
  // The same check on both sides of y = 0. Comparing two draws of one strip cancels its height,
  // leaving just the displacement of 3.
  for (int32_t y : {-(4 << 16), 4 << 16}) {
    SCOPED_TRACE(y);
    GuestAddr o = PlaceStrip(StripObject::ConstructAddress, 0, y, 0);
    Strip(o).pointCount = 1;
    // The previous pass leaves 3 here, so it must be cleared before the still position is
    // measured.
    g().ref<CountdownRecord>(GetPlayCounters(g())).displacement = 0;
    StripObject::Draw(g(), o);
    const float still = Points(o)[0].y;
    g().ref<CountdownRecord>(GetPlayCounters(g())).displacement = 3;
    StripObject::Draw(g(), o);
    EXPECT_EQ(Points(o)[0].y, still - 3.0f);
  }
}

TEST_F(StripTest, ClearingAVector) {
  GuestAddr v = Alloc(sizeof(Vector16));
  // Clearing a vector that has had no pushes must leave last at 0.
  Vector16Clear(g(), v);
  EXPECT_EQ(g().ref<Vector16>(v).last, 0u);
  GuestAddr e = Alloc(16);
  Vector16Push(g(), v, e);
  Vector16Push(g(), v, e);
  // Both words are saved before the clear, since emptying means last returns to first while end
  // keeps marking the allocated storage.
  const uint32_t first = g().ref<Vector16>(v).first, end = g().ref<Vector16>(v).end;
  rex::CallGuest<void>(g(), Vector16ClearAddress, v);
  EXPECT_EQ(g().ref<Vector16>(v).last, first);
  EXPECT_EQ(g().ref<Vector16>(v).end, end);  // the storage stays
}

}  // namespace
}  // namespace qf::test
