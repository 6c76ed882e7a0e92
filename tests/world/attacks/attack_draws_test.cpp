/*
 * Draws attack and launcher objects with recording tables in place of their members' own, then
 * checks what each draw wrote and which members it prepared and registered. A test sets the
 * display mode, builds and places an object, calls one draw, and reads the recorded calls back by
 * slot. Expected positions and scales come from the same view functions, applied to the object
 * after the draw, so the cases test how a draw combines those results and not the projection
 * itself. The call record is shared across passes, so loops clear it before each draw.
 */
#include <vector>

#include "core/composition/composition_area.h"
#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_draws.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/launcher_objects.h"
#include "world/display/display_construction.h"
#include "world/display/display_object.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using rex::ppc::MulS;

// Planted in the image as the factors the draws load. The values all differ, so using the wrong
// constant changes the result.
constexpr float kK1 = 0.5f, kK2 = 0.75f, kK3 = 0.25f, kK5 = 1.5f, kK6 = 2.0f, kAngle = 0.125f;

// Attack objects whose members' tables record their calls: slot 6 prepares a sprite, slot 9 a
// display member, slot 3 is the first question RegisterDrawable asks of what it registers.
class AttackDrawsTest : public ObjectFrameTest {
 protected:
  AttackDrawsTest() {
    image().F32(addr::kPortionScale, kK1);
    image().F32(addr::kFloat82000E7C, kK2);
    image().F32(display_build::kHalfScale, kK3);
    image().F32(comp::kStartCompositeX, kK5);
    image().F32(kLauncher03DisplayScale, kK6);
    image().F32(kAttackAngleFactor, kAngle);
    // The view is set up before any object exists, since both the draws and the expected values
    // project through it.
    ProjectingView();
    member_table_ = PlantTable(0, 12);
    owner_ = NewOwner(1);
    block_ = Alloc(sizeof(TransformRecord));
    InitTransformRecordMember(g(), block_);
  }
  void Mode(uint8_t m) { g().ref<Settings>(GetSettings(g())).displayMode = m; }
  // A sprite attack object with a display member at +948 (an AttackObject04).
  GuestAddr TwoMembers() {
    // Asks for 1180 bytes, more than the 1172 the creators' table gives this class, because the
    // same block is also handed to launcher draws, one of which finds its display at +960 instead
    // of +948.
    GuestAddr o = crt::OperatorNew(g(), 1180);
    AttackObject04::Construct(g(), o, owner_, block_);
    // Written after construction, so the recording table replaces whatever the constructor
    // installed; before it, the constructor could overwrite the table.
    Member(o + 420);
    Member(o + 948);
    Member(o + 960);
    Place(o);
    return o;
  }
  GuestAddr Beam() {
    GuestAddr o = crt::OperatorNew(g(), sizeof(AttackObject09));
    AttackObject09::Construct(g(), o, owner_, block_);
    Member(rex::AddrOf(o, &AttackObject09::display));
    Member(rex::AddrOf(o, &AttackObject09::sprite));
    Place(o);
    return o;
  }
  void Member(GuestAddr m) { g().set_u32(m, member_table_); }
  // Gives the body known numbers after construction. X and Y differ in position and in scale, so a
  // draw that mixed up the axes would fail. Facing 2 is nonzero without being 1, which shows that
  // flips are reduced to 0 or 1.
  void Place(GuestAddr o) {
    GameObject& a = Obj(o);
    a.body.position[0] = Fixed16(32);
    a.body.position[1] = Fixed16(16);
    a.body.position[2] = Fixed16(64);
    a.body.drawLayer = 16;
    a.body.facing = 2;
    a.body.scale = 256;
    a.body.scaleX = 200;
    a.body.scaleY = 300;
    a.body.scaleFactorX = 256;
    a.body.scaleFactorY = 64;
  }
  // Returns the object's two view scales as they are at the moment of the call, so a test may
  // alter the body first to ask what a temporary size would have produced.
  std::array<float, 2> ViewScale(GuestAddr o) {
    GuestAddr out = Alloc(8);
    ComputeObjectViewPositionB(g(), o, out);
    return {g().f32(out), g().f32(out + 4)};
  }
  std::array<float, 2> ViewPosition(GuestAddr o) {
    GuestAddr out = Alloc(8);
    ComputeObjectViewPosition(g(), o, out, 0, 0);
    return {g().f32(out), g().f32(out + 4)};
  }
  std::array<float, 2> Pair(GuestAddr at) { return {g().f32(at), g().f32(at + 4)}; }
  // The members asked about by RegisterDrawable, then those prepared, in order.
  std::vector<GuestAddr> Registered() {
    // Registration is seen through its first question, slot 3, and the list keeps call order.
    // Tests compare it whole, so an extra, missing or reordered member fails.
    std::vector<GuestAddr> out;
    for (const ObjectCall& c : ObjectCallsOf(Drawable::kSlotInFirstPass)) out.push_back(c.object);
    return out;
  }
  std::vector<GuestAddr> Prepared(uint32_t slot) {
    std::vector<GuestAddr> out;
    for (const ObjectCall& c : ObjectCallsOf(slot)) out.push_back(c.object);
    return out;
  }

  TransformRecord& Block() { return g().ref<TransformRecord>(block_); }

  GuestAddr member_table_ = 0, owner_ = 0, block_ = 0;
};

// Both members are positioned, scaled and prepared in every mode tried; the mode decides just
// which one is registered, the sprite in mode 1 and the display in modes 0 and 2. The rows differ
// in the display's offset and in its scale factor.
TEST_F(AttackDrawsTest, TwoMemberFormPreparesBothAndRegistersOneByMode) {
  struct Row {
    void (*draw)(Guest, GuestAddr);
    uint32_t display;
    float factor;
  };
  for (const Row& r : {Row{DrawAttackSpriteAndDisplay948, 948, kK3},
                       Row{DrawAttackSpriteAndDisplay948Twin, 948, kTwinDisplayScale},
                       Row{LauncherObject03::Draw, 960, kK6}}) {
    for (uint8_t mode : {0, 1, 2}) {
      object_calls_.clear();
      Mode(mode);
      GuestAddr o = TwoMembers();
      GuestAddr sprite = o + 420, display = o + r.display;
      r.draw(g(), o);
      auto view = ViewScale(o);
      const DisplayObject& d = g().ref<DisplayObject>(display);
      const SpriteObjectA& s = g().ref<SpriteObjectA>(sprite);
      EXPECT_EQ(Pair(rex::AddrOf(display, &DisplayObject::position)), ViewPosition(o));
      // MulS multiplies in single precision, so the expected value is rounded like the guest's and
      // can be compared exactly.
      EXPECT_EQ(d.scale.x, MulS(view[0], r.factor));
      EXPECT_EQ(d.scale.y, MulS(view[1], r.factor));
      EXPECT_EQ(Pair(rex::AddrOf(sprite, &SpriteObjectA::position)), ViewPosition(o));
      EXPECT_EQ(s.scale.x, MulS(view[0], kK2)) << "from the scale before the display's factor";
      EXPECT_EQ(s.scale.y, MulS(view[1], kK2));
      // z 0x00400000 less layer 16; facing 2 mirrors both.
      EXPECT_EQ(d.base.sortKey, 0x003FFFF0);
      EXPECT_EQ(s.base.sortKey, 0x003FFFF0);
      EXPECT_EQ(d.flipX, 1);
      EXPECT_EQ(s.flipX, 1);
      EXPECT_EQ(Prepared(GraphicsObject::kSlotUpdateVertices), std::vector<GuestAddr>{display});
      EXPECT_EQ(Prepared(kAttackSpritePrepareSlot), std::vector<GuestAddr>{sprite});
      EXPECT_EQ(Registered(), std::vector<GuestAddr>{mode == 1 ? sprite : display}) << int(mode);
    }
  }
}

// Mode 0 uses the view scale unchanged. Mode 1 multiplies in the object's own scale: for x, 200 x
// 0.5 = 100, times the view scale, times 0.75. The launcher rows take their colour from scene
// vector 3, and LauncherObject05 adds a last factor stored in the object.
TEST_F(AttackDrawsTest, SpriteFormScalesByTheObjectInModeOneAndTheLaunchersTint) {
  auto& scene = g().ref<SceneWork>(GetSceneWork(g())).vectors[3];
  scene[0] = 0.25f, scene[1] = 0.5f, scene[2] = 0.75f, scene[3] = 1.0f;
  struct Row {
    void (*draw)(Guest, GuestAddr);
    bool tint;
    float extra;
  };
  for (const Row& r : {Row{DrawAttackSprite, false, 1.0f}, Row{LauncherObject06::Draw, true, 1.0f},
                       Row{LauncherObject05::Draw, true, 3.0f}}) {
    for (uint8_t mode : {0, 1}) {
      object_calls_.clear();
      Mode(mode);
      GuestAddr o = TwoMembers();
      // Written for every row, so the rows with an extra factor of 1 also prove that their draws
      // ignore this float.
      g().set_f32(o + LauncherObject05::kScaleFloat, 3.0f);
      GuestAddr sprite = o + 420;
      r.draw(g(), o);
      auto view = ViewScale(o);
      std::array<float, 2> want = view;
      if (mode == 1) {
        // The nesting keeps the order of the multiplications, because each MulS rounds and another
        // grouping could differ in the last bit.
        want[0] = MulS(kK2, MulS(MulS(200.0f, kK1), view[0]));
        want[1] = MulS(kK2, MulS(MulS(300.0f, kK1), view[1]));
      }
      if (r.extra != 1.0f) want = {MulS(want[0], r.extra), MulS(want[1], r.extra)};
      const SpriteObjectA& s = g().ref<SpriteObjectA>(sprite);
      EXPECT_EQ(Pair(rex::AddrOf(sprite, &SpriteObjectA::scale)), want) << int(mode);
      EXPECT_EQ(s.shadowBase, ComputeObjectViewPositionC(g(), o));
      EXPECT_EQ(s.shadowFactor, RecordSpanToFloat(g(), o));
      EXPECT_EQ(s.base.sortKey, 0x003FFFF0);
      EXPECT_EQ(s.flipX, 1);
      EXPECT_EQ(s.base.colour[0], r.tint ? 0.25f : 1.0f);
      EXPECT_EQ(Registered(), std::vector<GuestAddr>{sprite});
      EXPECT_TRUE(Prepared(GraphicsObject::kSlotUpdateVertices).empty())
          << "the display is left alone";
    }
  }
}

TEST_F(AttackDrawsTest, MemberFormAsksTheClassForItsMemberAndFlips) {
  GuestAddr o = TwoMembers();
  // The object itself takes the recording table too, so its questions about member and flips get
  // the answers planted below.
  Obj(o).base.vtable = member_table_;
  // Facing is 0 while the display's flip answer is 1, so a mirrored display must come from the
  // class's answer and not from the facing.
  Obj(o).body.facing = 0;
  PlantTable(member_table_, 24);
  AnswerSlot(AttackObject::kSlotDisplayMember, [](GuestAddr obj) { return obj + 948; });
  AnswerSlot(AttackObject::kSlotDisplayFlip, [](GuestAddr) { return 1; });
  AnswerSlot(AttackObject::kSlotSpriteFlip, [](GuestAddr) { return 0; });
  for (uint8_t mode : {1, 2}) {
    object_calls_.clear();
    Mode(mode);
    // Sets the members' tables again before each draw, as the same object serves both modes.
    Member(o + 420);
    Member(o + 948);
    DrawAttackSpriteAndDisplayMember(g(), o);
    const DisplayObject& d = g().ref<DisplayObject>(o + 948);
    const SpriteObjectA& s = g().ref<SpriteObjectA>(o + 420);
    auto view = ViewScale(o);
    EXPECT_EQ(Pair(o + 948 + offsetof(DisplayObject, scale)), view) << "no display factor";
    EXPECT_EQ(s.scale.x, MulS(view[0], kK2));
    EXPECT_EQ(d.flipX, 1);
    EXPECT_EQ(s.flipX, 0);
    EXPECT_EQ(d.base.sortKey, 0x003FFFF0);
    EXPECT_EQ(Registered(), std::vector<GuestAddr>{mode == 1 ? o + 420 : o + 948});
  }
}

// Runs AttackObject07's draw on an AttackObject09. Direction 0x0500 wraps at 0x400 to 0x100, and
// facing 1 turns that into 0x300; times the planted 0.125 these are angles 32 and 96.
TEST_F(AttackDrawsTest, BeamFollowsItsOwnerTurnsAndSizesItsSpriteForOneCall) {
  struct Case {
    int16_t direction;
    uint8_t facing;
    int units;
  };
  for (const Case& c : {Case{0x0500, 0, 0x100}, Case{0x0500, 1, 0x300}}) {
    for (uint8_t mode : {0, 1}) {
      object_calls_.clear();
      Mode(mode);
      GuestAddr o = Beam();
      AttackObject09& beam = g().ref<AttackObject09>(o);
      GameObject& a = beam.attack.object;
      AttackBody::Of(a.body).angle() = c.direction;
      a.body.facing = c.facing;
      // Offsets of 1, 2 and 3 in 16.16 are added to the owner's new position: x is 80 + 1 = 81
      // (0x510000) and z is 112 + 3 = 115 (0x730000).
      for (int i = 0; i < 3; ++i) beam.ownerOffset[i] = 0x10000 * (i + 1);
      Obj(owner_).body.position[0] = Fixed16(80);
      Obj(owner_).body.position[1] = Fixed16(96);
      Obj(owner_).body.position[2] = Fixed16(112);
      AttackObject07::Draw(g(), o);
      EXPECT_EQ(a.body.position[0], 0x510000);
      EXPECT_EQ(a.body.position[2], 0x730000);
      EXPECT_EQ(beam.angle, MulS(float(c.units), kAngle));
      EXPECT_EQ(beam.sprite.angle, beam.angle.get());
      // The sprite's view scale from +52 x (+64 + 32) / 256 = 288; the object's come back.
      EXPECT_EQ(a.body.scaleX, 200);
      EXPECT_EQ(a.body.scaleY, 300);
      // The draw has already restored 200 and 300, so the test puts 288 in by hand to work out the
      // scale the sprite must have received.
      a.body.scaleX = 288;
      a.body.scaleY = 288;
      auto view = ViewScale(o);
      EXPECT_EQ(beam.sprite.scale.x, MulS(view[0], kK5));
      EXPECT_EQ(beam.sprite.scale.y, MulS(view[1], kK5));
      // The key uses the z taken from the owner, less layer 16, so the move has to happen before
      // the key is computed.
      EXPECT_EQ(beam.display.base.sortKey, int32_t(0x730000 - 16));
      GuestAddr display = rex::AddrOf(o, &AttackObject09::display), sprite = o + kBeamAttackSprite;
      EXPECT_EQ(Prepared(kAttackSpritePrepareSlot), std::vector<GuestAddr>{sprite});
      std::vector<GuestAddr> drawn = {display};
      // Mode 1 adds the sprite after the display here, where the two-member form registers one
      // instead of the other.
      if (mode == 1) drawn.push_back(sprite);
      EXPECT_EQ(Registered(), drawn);
    }
  }
}

// The owner is moved to x 80 after construction, but this beam must stay at its own 32. The sprite
// copies the stored rotation and is mirrored by facing 2. Its temporary scale is 288 on both axes,
// and the object's 200 and 300 are back afterwards.
TEST_F(AttackDrawsTest, SegmentedBeamDrawsWhereItStandsItsSpriteFromItsOwnOffset) {
  for (uint8_t mode : {0, 1, 2}) {
    object_calls_.clear();
    Mode(mode);
    GuestAddr o = crt::OperatorNew(g(), sizeof(AttackObject11));
    AttackObject11::Construct(g(), o, owner_, block_);
    GuestAddr display = rex::AddrOf(o, &AttackObject11::display),
              sprite = rex::AddrOf(o, &AttackObject11::sprite);
    Member(display);
    Member(sprite);
    Place(o);
    AttackObject11& beam = g().ref<AttackObject11>(o);
    beam.rotation = 2.0f;
    Obj(owner_).body.position[0] = Fixed16(80);
    AttackObject11::Draw(g(), o);
    GameObject& a = Obj(o);
    EXPECT_EQ(a.body.position[0], 0x00200000) << "not moved to its owner";
    EXPECT_EQ(a.body.scaleX, 200);
    EXPECT_EQ(a.body.scaleY, 300);
    EXPECT_EQ(beam.sprite.angle, 2.0f);
    EXPECT_EQ(beam.sprite.flipX, 1);
    a.body.scaleX = 288;  // 256 x (256 + 32) / 256, whatever +68 holds
    a.body.scaleY = 288;
    auto view = ViewScale(o);
    EXPECT_EQ(beam.sprite.scale.x, MulS(view[0], kK5));
    EXPECT_EQ(beam.sprite.scale.y, MulS(view[1], kK5));
    std::vector<GuestAddr> drawn = {display};
    if (mode == 1) drawn.push_back(sprite);
    EXPECT_EQ(Registered(), drawn) << int(mode);
  }
}

TEST_F(AttackDrawsTest, Beam09KeepsItsRotationAndStaysPutWithoutItsOwner) {
  GuestAddr o = Beam();
  AttackObject09& beam = g().ref<AttackObject09>(o);
  beam.angle = 3.0f;
  // A direction that would give 0x123 x 0.125 = 36.375 if the angle were worked out again, so the
  // 3.0 surviving shows the stored rotation was used.
  AttackBody::Of(beam.attack.object.body).angle() = 0x123;
  // Releasing the handle removes the owner from the beam's view, so the draw has no position to
  // follow and the beam stays at x 32 and z 64.
  HandleRelease(g(), rex::AddrOf(o, &AttackObject::owner), 0);
  AttackObject09::Draw(g(), o);
  EXPECT_EQ(beam.angle, 3.0f);
  EXPECT_EQ(beam.sprite.angle, 3.0f);
  EXPECT_EQ(beam.attack.object.body.position[0], 0x00200000);
  EXPECT_EQ(beam.attack.object.body.position[2], 0x00400000);
}

TEST_F(AttackDrawsTest, TwoSegmentsEachSpriteAtItsSegmentTheObjectPutBack) {
  struct Case {
    uint32_t direction;
    uint8_t facing;
    int32_t dx, dy;  // the second segment from the first, 16.16
  };
  // Scales 200 and 300: 3 x (scale x 16384 / 256) x 256 along the sine and cosine.
  for (const Case& c : {Case{0, 0, 0, -3 * 19200 * 256}, Case{256, 1, -3 * 12800 * 256, 0}}) {
    for (uint8_t mode : {0, 1}) {
      object_calls_.clear();
      Mode(mode);
      // Direction and the owner's facing are set before construction, so the constructor finds
      // them in place.
      Block().param64 = int32_t(c.direction);
      Obj(owner_).body.facing = c.facing;
      GuestAddr o = crt::OperatorNew(g(), sizeof(AttackObject08));
      AttackObject08::Construct(g(), o, owner_, block_);
      GuestAddr display = rex::AddrOf(o, &AttackObject08::display);
      const GuestAddr first = o + GuestAddr(offsetof(AttackObject08, sprites));
      const GuestAddr sprites[2] = {first, first + GuestAddr(sizeof(SpriteObjectB))};
      Member(display);
      for (GuestAddr s : sprites) Member(s);
      Place(o);
      // Place left the facing at 2, so the case's own value has to be restored before the draw.
      Obj(o).body.facing = c.facing;
      AttackObject08& d = g().ref<AttackObject08>(o);
      AttackObject08::Draw(g(), o);
      GameObject& a = Obj(o);
      EXPECT_EQ(a.body.position[0], 0x00200000) << "put back";
      EXPECT_EQ(a.body.position[1], 0x00100000);
      EXPECT_EQ(Pair(rex::AddrOf(display, &DisplayObject::position)), ViewPosition(o));
      EXPECT_EQ(d.display.base.flipX, c.facing);
      EXPECT_EQ(d.display.base.base.sortKey, int32_t(0x400000 - 16));
      // Taken once, before the loop below moves the object, because both sprites must share the
      // scale of the object's own position.
      std::array<float, 2> scale = ViewScale(o);
      EXPECT_EQ(Pair(rex::AddrOf(display, &DisplayObject::scale)), scale);
      for (int i = 0; i < 2; ++i) {
        const SpriteObjectB& s = d.sprites[i];
        // Moves the object to where segment i should stand and projects it from there; segment 0
        // is the original place. This is safe to do now because the draw's own restoring was
        // checked above.
        a.body.position[0] = 0x00200000 + i * c.dx;
        a.body.position[1] = 0x00100000 + i * c.dy;
        EXPECT_EQ(Pair(rex::AddrOf(sprites[i], &SpriteObjectB::position)), ViewPosition(o))
            << c.direction << " segment " << i;
        EXPECT_EQ(s.scale.x, MulS(scale[0], kK2));
        EXPECT_EQ(s.scale.y, MulS(scale[1], kK2));
        EXPECT_EQ(s.angle, d.display.angle.get()) << "the display's rotation";
        EXPECT_EQ(s.flipX, c.facing);
        EXPECT_EQ(s.base.sortKey, int32_t(0x400000 - 16));
      }
      // Both sprites are prepared in either mode, first segment first, even in mode 0 where
      // neither is registered.
      EXPECT_EQ(Prepared(kAttackSpritePrepareSlot),
                (std::vector<GuestAddr>{sprites[0], sprites[1]}));
      EXPECT_EQ(Prepared(GraphicsObject::kSlotUpdateVertices), std::vector<GuestAddr>{display});
      std::vector<GuestAddr> drawn = {display};
      // In mode 1 the two sprites replace the display instead of joining it, unlike the beams
      // above.
      if (mode == 1) drawn = {sprites[0], sprites[1]};
      EXPECT_EQ(Registered(), drawn) << int(mode);
    }
  }
}

}  // namespace
}  // namespace qf::test
