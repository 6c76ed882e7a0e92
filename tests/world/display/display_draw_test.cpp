// The draws against the recording device: what is drawn (type, vertex count, stride, the vertex
// bytes), the colours in pixel-shader constants 0 and 1 with their pending bits, the blend states,
// and the cases that draw nothing.
#include <algorithm>
#include <cstring>

#include "core/text/overlays.h"
#include "platform/d3d/d3d_device.h"
#include "tests/world/display/display_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// Builds display objects in guest memory with a class table and vertex bytes chosen by the test,
// runs a draw on them and compares the device's records with those same bytes. A test makes a
// table, then an object that points to it, then calls Draw and reads the records. Records add up
// until Recording().Clear(), so a test clears them before it counts a new round of draws.
class DisplayDraws : public DisplayTest {
 protected:
  // A display class table whose slots 10 to 12 answer `vertices`, `count`, `type`.
  GuestAddr Table(uint32_t count, uint32_t type,
                  GuestAddr vertices_slot = GetVerticesAt160Address) {
    // The table has 14 words but only slots 10 to 12 are filled. The fakes behind slots 11 and 12
    // answer the same value for whatever object they are called with.
    GuestAddr t = Alloc(14 * 4), c = NextFakeAddress();
    FakeReturning(c, count);
    GuestAddr p = NextFakeAddress();
    FakeReturning(p, type);
    image().U32(t + 4 * 10, vertices_slot);
    image().U32(t + 4 * 11, c);
    image().U32(t + 4 * 12, p);
    return t;
  }
  // `size` has to be at least 160: it is unsigned, so a smaller one would wrap in `size - 160` and
  // the fill would write 320 bytes beyond the object.
  GuestAddr Object(uint32_t size, GuestAddr table, bool textured = true) {
    GuestAddr o = MakeObject(size, textured);
    image().U32(o, table);
    // The two colours lie at +40 and +56, four floats each. Eight different values make a swapped
    // colour or component visible in constants 256 and 257.
    image().Floats(o + 40, {0.1f, 0.2f, 0.3f, 0.4f});
    image().Floats(o + 56, {0.5f, 0.6f, 0.7f, 0.8f});
    // At most 320 bytes are filled from +160. The pattern repeats only after 256 bytes, so blocks
    // at different offsets differ: the one at +160 starts with 1, the one at +208 with 48 * 7 + 1
    // = 337, stored as 81.
    for (uint32_t i = 0; i < std::min(size - 160, 4u * 80); ++i) {
      image().U8(o + 160 + i, uint8_t(i * 7 + 1));
    }
    return o;
  }
  std::vector<uint8_t> Bytes(GuestAddr a, uint32_t n) {
    std::vector<uint8_t> b(n);
    std::memcpy(b.data(), base() + a, n);
    return b;
  }
  const std::vector<d3d::DrawRecord>& draws() { return rec().draws(); }
  static constexpr uint64_t kPending256 = d3d::ConstantPendingBit(256);
};

TEST_F(DisplayDraws, DrawHandsSlotDataToTheDevice) {
  struct Case {
    uint32_t count, type, vertices;
  };
  // The vertex count depends on the type: type 8 takes three per primitive (2 give 6), type 13
  // takes four (1 gives 4), and type 6 takes the count plus two (14 give 16).
  for (const Case& c : {Case{2, 8, 6}, Case{1, 13, 4}, Case{14, 6, 16}}) {
    d3d::Recording().Clear();
    GuestAddr o = Object(480, Table(c.count, c.type));
    DisplayObject::Draw(g(), o);
    ASSERT_EQ(draws().size(), 1u) << c.type;
    const auto& d = draws()[0];
    EXPECT_EQ(d.primitive, c.type);
    EXPECT_EQ(d.vertex_count, c.vertices);
    EXPECT_EQ(d.stride, 16u);
    EXPECT_EQ(d.vertices, Bytes(o + 160, 16 * c.vertices));
    EXPECT_EQ(d.Constant(256), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(d.Constant(257), (std::array<float, 4>{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_TRUE(d.constant_pending[1] & kPending256);
    EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u);
  }
}

TEST_F(DisplayDraws, NothingWithoutTextureOrPrimitives) {
  struct Case {
    const char* what;
    bool textured;
    uint32_t count;
  };
  // uint32_t(-1) is 0xFFFFFFFF, which the draw must read as signed; taken as unsigned it would be
  // a huge count instead of none.
  for (const Case& c : {Case{"no texture", false, 3}, Case{"count 0", true, 0},
                        Case{"negative count", true, uint32_t(-1)}}) {
    GuestAddr o = Object(1480, Table(c.count, 8), c.textured);
    // Cleared only once the object exists, so the check below sees just what the draws record,
    // state calls included.
    d3d::Recording().Clear();
    DisplayObject::Draw(g(), o);  // stops before any render state
    if (!c.textured) {
      DisplayObject19::Draw(g(), o);  // nor are the members drawn
      DisplayObject50::Draw(g(), o);
    }
    EXPECT_TRUE(rec().calls().empty()) << c.what;
  }
}

TEST_F(DisplayDraws, BurstDrawsVisibleParticlesWithTheirAlpha) {
  GuestAddr member_table = Alloc(14 * 4), member_draw = NextFakeAddress();
  Fake(member_draw, [](rex::Guest) {});
  image().U32(member_table, member_draw);
  // A count of 0 makes the shared draw record nothing, so the two records below must come from the
  // particles.
  GuestAddr o = Object(1480, Table(0, 13));
  image().U32(o + DisplayObject19::kMember, member_table);
  for (auto [i, alpha] : {std::pair{0u, 0.25f}, {2u, 0.75f}}) {
    GuestAddr p = o + DisplayObject19::kParticles + 28 * i;
    image().U8(p + 2, 1);
    image().F32(p + 4, alpha);
  }
  image().F32(o + DisplayObject19::kParticles + 28 * 1 + 4, 0.5f);  // invisible: never drawn
  DisplayObject19::Draw(g(), o);
  EXPECT_EQ(CallCount(member_draw), 1u);
  ASSERT_EQ(draws().size(), 2u);
  EXPECT_EQ(draws()[0].vertices, Bytes(o + 160, 64));
  // A particle's quad is found by its index, not by how many were drawn before it: 160 + 2 * 64 =
  // 288, with the quad of particle 1 skipped.
  EXPECT_EQ(draws()[1].vertices, Bytes(o + 288, 64));
  for (const auto& d : draws()) {
    EXPECT_EQ(d.primitive, 13u);
    EXPECT_EQ(d.vertex_count, 4u);
  }
  EXPECT_EQ(draws()[0].Constant(256)[3], 0.25f);
  EXPECT_EQ(draws()[1].Constant(256)[3], 0.75f);
  // +52 is the fourth float of the colour at +40. The draw writes each alpha there and does not
  // put back the 0.4 that Object planted.
  EXPECT_EQ(g().f32(o + 52), 0.75f);  // the last visible particle's value stays
}

TEST_F(DisplayDraws, ItemFrameDrawsTwoRectanglesWithoutItsAdditivePass) {
  image().Floats(kFullColour, {0.9f, 0.8f, 0.7f, 0.6f});
  GuestAddr member_table = Alloc(14 * 4), member_draw = NextFakeAddress();
  Fake(member_draw, [](rex::Guest) {});
  image().U32(member_table, member_draw);
  GuestAddr o = Object(684, Table(0, 8));
  image().U32(o + DisplayObject50::kMember, member_table);
  image().U8(o + 100, 1);
  image().Words(o + 104, {6, 7, 0});  // alpha blending in its material
  image().F32(o + DisplayObject50::kAdditiveAlpha, 0.125f);

  DisplayObject50::Draw(g(), o);
  ASSERT_EQ(draws().size(), 2u);
  EXPECT_EQ(draws()[0].vertices, Bytes(o + 160, 48));
  // A rectangle is three vertices of 16 bytes, so the blocks follow each other at +160, +208, +256
  // and +304.
  EXPECT_EQ(draws()[1].vertices, Bytes(o + 208, 48));
  EXPECT_EQ(draws()[1].Constant(256), (std::array<float, 4>{0.9f, 0.8f, 0.7f, 0.6f}));
  EXPECT_EQ(draws()[1].State(d3d::RS::kDestBlend), 7u);
  EXPECT_EQ(CallCount(member_draw), 1u);

  d3d::Recording().Clear();
  image().U8(o + DisplayObject50::kAdditivePass, 1);
  DisplayObject50::Draw(g(), o);
  ASSERT_EQ(draws().size(), 4u);
  EXPECT_EQ(draws()[2].vertices, Bytes(o + 256, 48));
  const auto& add = draws()[3];
  EXPECT_EQ(add.vertex_count, 6u);
  // The additive draw sends two rectangles at once: 6 vertices * 16 = 96 bytes.
  EXPECT_EQ(add.vertices, Bytes(o + 304, 96));
  // Red, green and blue still come from kFullColour; only the fourth component is replaced by the
  // value at kAdditiveAlpha.
  EXPECT_EQ(add.Constant(256), (std::array<float, 4>{0.9f, 0.8f, 0.7f, 0.125f}));
  EXPECT_EQ(add.State(d3d::RS::kSrcBlend), 6u);
  // The destination factor goes from the material's 7 to 1, while source 6 and operation 0 match
  // what the material holds.
  EXPECT_EQ(add.State(d3d::RS::kDestBlend), 1u);
  EXPECT_EQ(add.State(d3d::RS::kBlendOp), 0u);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kDestBlend), 1u);  // left additive
}

TEST_F(DisplayDraws, DotsAndLinesInDisplayMode1) {
  // Planted so that the point size can be recognised: 0x40000000 is the bit pattern of 2.0f.
  image().F32(addr::kFloat82000E7C, 2.0f);
  GuestAddr o = Object(400, Table(3, 6));
  GuestAddr dots = Alloc(36);
  for (uint32_t i = 0; i < 3; ++i) image().Words(dots + 12 * i, {i, i + 10, 0xFFFFFFFF});

  // Modes 0 and 2: the strip, as the shared draw.
  for (uint8_t mode : {0, 2}) {
    SetDisplayMode(mode);
    d3d::Recording().Clear();
    DisplayObject57::Draw(g(), o);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].primitive, 6u);
    EXPECT_EQ(draws()[0].vertex_count, 5u);
  }
  SetDisplayMode(1);
  d3d::Recording().Clear();
  // The three words are the list's start, its end and the end of its storage. Start equal to end
  // means empty, even with room for three dots.
  image().Words(o + DisplayObject57::kDots, {dots, dots, dots + 36});
  DisplayObject57::Draw(g(), o);  // an empty dot list draws nothing
  EXPECT_TRUE(draws().empty());
  image().Words(o + DisplayObject57::kDots, {dots, dots + 36, dots + 36});
  DisplayObject57::Draw(g(), o);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].primitive, 1u);
  EXPECT_EQ(draws()[0].vertex_count, 3u);
  EXPECT_EQ(draws()[0].stride, 12u);
  EXPECT_EQ(draws()[0].vertices, Bytes(dots, 36));
  EXPECT_EQ(draws()[0].State(d3d::RS::kPointSize), 0x40000000u);

  // DisplayObject58: the dot list at +184 in mode 1, its line otherwise.
  GuestAddr line = Object(400, Table(0, 0));
  // The end lies 24 bytes after the start, so two 12-byte dots are drawn although the storage
  // holds three.
  image().Words(line + DisplayObject58::kDots, {dots, dots + 24, dots + 36});
  d3d::Recording().Clear();
  DisplayObject58::Draw(g(), line);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].vertex_count, 2u);
  EXPECT_EQ(draws()[0].primitive, 1u);
  SetDisplayMode(0);
  d3d::Recording().Clear();
  DisplayObject58::Draw(g(), line);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].primitive, 2u);
  EXPECT_EQ(draws()[0].vertex_count, 2u);
  EXPECT_EQ(draws()[0].stride, 12u);
  // The two 12-byte vertices fill +160 up to +184, where the dot list begins. The table answers
  // count 0 and type 0, so this draw does not depend on the slots.
  EXPECT_EQ(draws()[0].vertices, Bytes(line + 160, 24));
  EXPECT_EQ(draws()[0].State(d3d::RS::kLineWidth), 0x3F800000u);
  EXPECT_TRUE(draws()[0].constant_pending[1] & kPending256);
}

}  // namespace
}  // namespace qf::test
