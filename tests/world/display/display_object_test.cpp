// The display object base: construction, the rectangle builder and its flips, the two setters,
// the trivial slot answers and the deleting destructors.
#include "world/display/display_object.h"

#include <cmath>

#include "core/drawing/graphics_area.h"
#include "core/sprites/quad_sprite.h"
#include "rex/ppc/numeric.h"
#include "tests/world/display/display_fixture.h"
#include "world/display/display_class_tables.h"
#include "world/display/effect_display_members.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// GoogleTest builds a new instance for each test, so the base constructor plants the image
// constants and sets display mode 0 again before each body.
class DisplayObjects : public DisplayTest {};

TEST_F(DisplayObjects, ConstructionGivesScreenSpaceDefaults) {
  GuestAddr o = Alloc(160);
  // The zero checks on the flips prove a store by Construct only because both bytes start at 7.
  image().U8(o + 156, 7);  // junk where the flips go
  image().U8(o + 157, 7);
  EXPECT_EQ(DisplayObject::Construct(g(), o), o);
  const auto& d = g().ref<DisplayObject>(o);
  EXPECT_EQ(d.base.vtable, DisplayObject::kVTable);
  EXPECT_EQ(d.base.layer, 5u);
  // The planted default is 0.25, so a position or extra pair that was merely zeroed, not loaded
  // from the image, fails here.
  EXPECT_EQ(float(d.position.x), kLow);
  EXPECT_EQ(float(d.position.y), kLow);
  EXPECT_EQ(float(d.extra.x), kLow);
  EXPECT_EQ(float(d.extra.y), kLow);
  EXPECT_EQ(float(d.scale.x), 1.0f);
  EXPECT_EQ(float(d.scale.y), 1.0f);
  EXPECT_EQ(d.flipX, 0);
  EXPECT_EQ(d.flipY, 0);
  EXPECT_EQ(g().u8(o + 120), 0);  // vertices are screen pixels
  EXPECT_EQ(g().u32(o + 124), 3u);
  EXPECT_EQ(g().u32(o + 128), 1u);
}

// Unflipped x starts at 100 + 2 x 4 = 108 and ends at 108 + 2 x 10 = 128. Flipped, both terms are
// subtracted: 100 - 8 = 92, then 92 - 20 = 72. Texture coordinates stay with their vertex, which
// is what mirrors the picture.
TEST_F(DisplayObjects, FlipOffset2DMirrorsAboutTheOriginByTheScale) {
  // 208 bytes leave room for exactly one rectangle at +160: three vertices of 16 bytes.
  GuestAddr o = MakeObject(208), cell = Alloc(32), scale = Alloc(8), anchor = Alloc(8);
  PlantCell(cell, 10, 20, 0, 0);
  image().Floats(scale, {2, 3});
  struct Case {
    const char* what;
    uint8_t fx, fy;
    float ax, ay;
    V v0, v1, v2;
  };
  // Position (100, 50), cell 10 x 20, scale (2, 3).
  const Case cases[] = {
      {"no flip", 0, 0, 4, 8, {108, 74, 1, 2}, {128, 74, 3, 2}, {108, 134, 1, 4}},
      {"flip x", 1, 0, 4, 8, {92, 74, 1, 2}, {72, 74, 3, 2}, {92, 134, 1, 4}},
      {"flip y", 0, 1, 4, 8, {108, 26, 1, 2}, {128, 26, 3, 2}, {108, -34, 1, 4}},
      {"both flips, no anchor", 1, 1, 0, 0, {100, 50, 1, 2}, {80, 50, 3, 2}, {100, -10, 1, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Place leaves the object's own scale at 1, so the expected values hold only if the builder
    // uses the scale passed by address: with the object's scale, the first x would be 104, not
    // 108.
    Place(o, 100, 50);
    g().ref<DisplayObject>(o).flipX = c.fx;
    g().ref<DisplayObject>(o).flipY = c.fy;
    image().Floats(anchor, {c.ax, c.ay});
    FlipOffset2D(g(), o, o + 160, cell, scale, anchor);
    for (uint32_t i = 0; i < 3; ++i) {
      const V& want = i == 0 ? c.v0 : i == 1 ? c.v1 : c.v2;
      V got = Vertex(o + 160, i);
      EXPECT_EQ(got.x, want.x) << i;
      EXPECT_EQ(got.y, want.y) << i;
      EXPECT_EQ(got.u, want.u) << i;
      EXPECT_EQ(got.v, want.v) << i;
    }
  }
}

TEST_F(DisplayObjects, FlipOffset2DFusesTheFarCorner) {
  GuestAddr o = MakeObject(208), cell = Alloc(32), scale = Alloc(8), anchor = Alloc(8);
  // The exact product is 1 + 2^-11 + 2^-24, and its last term is half a unit in the last place of
  // a float. Rounding the product first drops it and leaves 2^-12 after the addition; the fused
  // form keeps it and gives 2^-12 + 2^-24.
  const float s = 1.0f + 0x1p-12f, w = 1.0f + 0x1p-12f;
  PlantCell(cell, w, w, -1, -1);
  image().Floats(scale, {s, s});
  image().Floats(anchor, {-1, -1});
  Place(o, 0, 0);
  // The near corner is position 0 plus anchor -1 times s, on both axes, so one expected value
  // serves x and y.
  float ax = -s;
  float fused = std::fmaf(w, s, ax), apart = rex::ppc::AddS(rex::ppc::MulS(w, s), ax);
  // Were the two results equal, the checks below would pass for either way of rounding, so the
  // test stops here.
  ASSERT_NE(fused, apart);  // operands on which the two roundings differ
  FlipOffset2D(g(), o, o + 160, cell, scale, anchor);
  EXPECT_EQ(Vertex(o + 160, 1).x, fused);
  EXPECT_EQ(Vertex(o + 160, 2).y, fused);
}

TEST_F(DisplayObjects, SettersClampAndRestartOnANewMode) {
  GuestAddr o = MakeObject(400);
  auto words = [&] {
    return std::array<uint32_t, 3>{g().u32(o + 208), g().u32(o + 212), g().u32(o + 216)};
  };
  // Non-zero words tell a restart, which zeroes all three, from a call that leaves them alone;
  // they are planted again after each restart that has to be told apart.
  image().Words(o + 208, {5, 6, 7});
  SetAnimationSetClamped(g(), o, 7);
  EXPECT_EQ(g().u32(o + 220), 3u);
  EXPECT_EQ(words(), (std::array<uint32_t, 3>{0, 0, 0}));
  image().Words(o + 208, {5, 6, 7});
  // The comparison is with the stored, clamped mode: the earlier 7 was kept as 3, so asking for 3
  // changes nothing.
  SetAnimationSetClamped(g(), o, 3);  // the same mode: the animator runs on
  EXPECT_EQ(words(), (std::array<uint32_t, 3>{5, 6, 7}));
  // Negative input clamps to 0, which differs from the stored 3 and therefore restarts the
  // animator.
  SetAnimationSetClamped(g(), o, -2);
  EXPECT_EQ(g().u32(o + 220), 0u);
  EXPECT_EQ(words(), (std::array<uint32_t, 3>{0, 0, 0}));

  for (auto [in, out] : {std::pair{100, 99}, {-1, 0}, {42, 42}, {99, 99}}) {
    SetValueClamped99(g(), o, in);
    EXPECT_EQ(int32_t(g().u32(o + 356)), out) << in;
  }
}

TEST_F(DisplayObjects, TrivialSlotsAnswerThroughTheirAddresses) {
  GuestAddr o = MakeObject(1400);
  // The count comes from the distance between begin and end: 240 bytes / 48 per rectangle = 5.
  image().Words(o + 160, {0x1000, 0x1000 + 48 * 5});  // a vector of five rectangles
  // Each planted word spells its own offset, so a getter that reads a neighbouring field returns a
  // recognisable wrong value.
  image().U32(o + 208, 0xA208);
  image().U32(o + 212, 0xA212);
  image().U32(o + 976, 0xA976);
  // The answer is read from r3, which carries both the first argument and the result; a routine
  // that does nothing therefore appears to return the object.
  auto call = [&](GuestAddr a) {
    ctx().r3.u64 = o;
    rex::CallGuest<uint32_t>(g(), a, o);
    return uint32_t(ctx().r3.u64);
  };
  EXPECT_EQ(call(GetPrimitiveCount58Address), 58u);
  EXPECT_EQ(call(GetPrimitiveTypeQuadListAddress), 13u);
  EXPECT_EQ(call(GetVerticesAt160Address), o + 160);
  EXPECT_EQ(call(GetVectorBegin160Address), 0x1000u);
  EXPECT_EQ(call(GetFrameAt212Address), 0xA212u);
  EXPECT_EQ(call(GetWordAt208Address), 0xA208u);
  EXPECT_EQ(call(GetWordAt976Address), 0xA976u);
  EXPECT_EQ(call(GetRectCountFromVectorAddress), 5u);
  // The same 240 bytes hold 15 vertices of 16 bytes, and a strip of n vertices draws n - 2
  // triangles: 13.
  EXPECT_EQ(call(GetStripCountFromVectorAddress), 13u);  // 15 vertices
  EXPECT_EQ(call(EmptyVirtualAddress), o);               // r3 untouched
  EXPECT_EQ(call(GetStripCountByDisplayModeAddress), 16u);
  SetDisplayMode(1);
  EXPECT_EQ(call(GetStripCountByDisplayModeAddress), 14u);
  image().Words(o + 160, {0x1000, 0x1000});
  EXPECT_EQ(call(GetRectCountFromVectorAddress), 0u);
}

TEST_F(DisplayObjects, DeletingDestructorsFreeOnlyWhenAsked) {
  for (uint32_t flags : {0u, 1u}) {
    GuestAddr o = MakeObject(208, false);
    EXPECT_EQ(DisplayObjectDeletingDtorA(g(), o, flags), o);
    // A block size of 0 means the heap no longer holds the block, so this demands a free for flag
    // 1 and none for flag 0.
    EXPECT_EQ(heap().BlockSize(o) == 0, flags == 1) << flags;
    // The object's table word may be read only while its block is still allocated.
    if (flags == 0) {
      EXPECT_EQ(g().u32(o), GraphicsObject::kVTable);
    }
  }
}

TEST_F(DisplayObjects, DestructorsTearDownMembersAndVectors) {
  // Flags of 0 run the teardown without freeing the object, so its members can still be inspected
  // afterwards.
  auto run = [&](GuestAddr address, GuestAddr o) { rex::CallGuest<uint32_t>(g(), address, o, 0u); };
  // Members restored to the graphics object's table along with the object.
  struct Case {
    uint32_t row;
    std::vector<uint32_t> members;
  };
  for (const Case& c :
       {Case{1, {1264}}, Case{2, {220, 1484}}, Case{3, {224, 1488}}, Case{4, {436}}}) {
    GuestAddr o = MakeObject(1800, false);
    // The junk word makes the later table check prove that the destructor wrote to the member.
    for (uint32_t m : c.members) image().U32(o + m, 0xDEAD);
    run(kDisplayDeletingDestructors[c.row].address, o);
    EXPECT_EQ(g().u32(o), GraphicsObject::kVTable) << c.row;
    for (uint32_t m : c.members) EXPECT_EQ(g().u32(o + m), GraphicsObject::kVTable) << m;
  }
  // The member quad of the transition panel gets its base table back.
  GuestAddr panel = MakeObject(400, false);
  run(kDisplayDeletingDestructors[5].address, panel);
  EXPECT_EQ(g().u32(panel + 208), QuadSprite::kVTable);
  // Dot list (+184) and glyph vector (+160): freed and zeroed; an empty one frees nothing.
  for (auto [row, at] : {std::pair{6u, 184u}, {7u, 160u}}) {
    GuestAddr o = MakeObject(400, false), block = Alloc(48);
    // Begin, end and capacity end: the block is half used, and the whole of it must still be
    // released.
    image().Words(o + at, {block, block + 24, block + 48});
    run(kDisplayDeletingDestructors[row].address, o);
    EXPECT_EQ(heap().BlockSize(block), 0u);
    // The OR is zero only if all three words are.
    EXPECT_EQ(g().u32(o + at) | g().u32(o + at + 4) | g().u32(o + at + 8), 0u);
    GuestAddr empty = MakeObject(400, false);
    run(kDisplayDeletingDestructors[row].address, empty);
    EXPECT_EQ(g().u32(empty), GraphicsObject::kVTable);
  }
}

TEST_F(DisplayObjects, EffectMembersFreeTheirArraysInOrder) {
  GuestAddr o = MakeObject(400, false);
  GuestAddr a = Alloc(16), b = Alloc(16), c = Alloc(16);
  // The three arrays are full, empty with storage, and half full. The second shows that freeing
  // depends on the storage, not on the number of elements.
  image().Words(o + 160, {a, a + 16, a + 16});
  image().Words(o + 176, {b, b, b + 16});
  image().Words(o + 192, {c, c + 8, c + 16});
  DestroyThreeArrayDisplayMember(g(), o);
  for (GuestAddr blk : {a, b, c}) EXPECT_EQ(heap().BlockSize(blk), 0u);
  for (uint32_t at : {160u, 176u, 192u}) EXPECT_EQ(g().u32(o + at), 0u);
  EXPECT_EQ(g().u32(o), GraphicsObject::kVTable);
  // Never grown: nothing to free, the teardown still runs.
  GuestAddr fresh = MakeObject(400, false);
  DestroyTwoArrayDisplayMember(g(), fresh);
  EXPECT_EQ(g().u32(fresh), GraphicsObject::kVTable);
}

TEST_F(DisplayObjects, ClassSlotWordsNobodyAnswersAreBoundByTheClassPass) {
  // Class 27 (a four-vertex class with its animator at +224) and class 30, whose tables share
  // an unanswered type word: the first class's answer holds and the clash is logged.
  const auto& quad = kDisplayClassSlots[27];
  const auto& rect = kDisplayClassSlots[30];
  GuestAddr words[4] = {0x82887000, 0x82887004, 0x82887008, 0x8288700C};
  // Slots 10 to 13 get words that the class pass has to bind, so they must be planted before
  // BindClasses runs.
  for (uint32_t s = 0; s < 4; ++s) image().U32(quad.table + 4 * (10 + s), words[s]);
  // Slot 12 of both tables now holds the same word, which can have only one routine behind it.
  image().U32(rect.table + 4 * 12, words[2]);
  image().U32(rect.table + 4 * 11, GetWordAt976Address);  // answered already: left alone
  BindClasses();
  GuestAddr o = MakeObject(400);
  image().U32(o, quad.table);
  // The animator starts at +224 and its frame is the second word, hence +228.
  image().U32(o + 228, 3);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), o, DisplayObject::kSlotGetVertices), o + 160);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), o, DisplayObject::kSlotGetPrimitiveCount), 1u);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), o, DisplayObject::kSlotGetPrimitiveType), 13u);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), o, DisplayObject::kSlotGetFrame), 3u);
  // The word planted in slot 11 of the second table must still lead to its earlier routine after
  // the pass.
  EXPECT_EQ(runtime().LookupFunction(GetWordAt976Address), &rex::GuestEntry<&GetWordAt976>);
  EXPECT_TRUE(logs().Contains("answered by another routine"));
}

}  // namespace
}  // namespace qf::test
