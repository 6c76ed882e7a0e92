/*
 * Checks how five popup classes live, rise, fade and draw, against figures written out by hand in
 * kClasses. The update tests run a popup through its guest address or its class table and follow
 * its height, the rise kept in acceleration[1], the display's alpha and the countdown until the
 * object is finished. The draw tests compare positions, scales, sort keys and registrations under
 * the display modes, two options and a stage event. Popups come from the creators where start
 * values matter, and from NewPopup where a test sets its own state.
 */
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "rex/ppc/class_table.h"
#include "rex/ppc/numeric.h"
#include "tests/support/class_table_words.h"
#include "tests/world/effects/member_effect_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects/rising_popups.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/player_displays.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

using rex::ppc::AddS;
using rex::ppc::Fixed16;
using rex::ppc::FmaddS;
using rex::ppc::MulAddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// The popups as the game lays them out, written out apart from the code's rows.
struct PopupClass {
  const char* name;
  // Guest address of the class's update; it also tells the classes apart in Created and in the
  // class-table test.
  GuestAddr update;
  uint32_t size, latch, timer, display;
  // lives counts the updates up to and including the one that finishes the popup. startVelocity is
  // in 16.16, so -0x30000 is -3.0 a frame.
  int32_t lives, startVelocity;
  // Each move is 0.375 smaller than the one before until that would pass the limit: after -0.75
  // comes -0.5, not -0.375, and for C53 -0.25 follows -0.5, not -0.125.
  std::vector<double> firstMoves;  // then the limit every frame
  double limit;
  uint32_t count;   // the row's count word, 0: none
  uint32_t offset;  // the two offset words, 0: none
};
// clang-format off
const PopupClass kClasses[] = {
    {"C24", EffectC24::UpdateAddress, 1152, 1124, 1136, 916, 66, -0x30000, {-3.0, -2.625, -2.25, -1.875, -1.5, -1.125, -0.75}, -0.5, 0, 0},
    {"C25", EffectC25::UpdateAddress, 4120, 916, 928, 388, 34, -0x30000, {-3.0, -2.625, -2.25, -1.875, -1.5, -1.125, -0.75}, -0.5, 4112, 0},
    {"C26", EffectC26::UpdateAddress, 3540, 856, 868, 388, 34, -0x30000, {-3.0, -2.625, -2.25, -1.875, -1.5, -1.125, -0.75}, -0.5, 3532, 884},
    {"C27", EffectC27::UpdateAddress, 1164, 1128, 1140, 916, 34, -0x30000, {-3.0, -2.625, -2.25, -1.875, -1.5, -1.125, -0.75}, -0.5, 0, 1156},
    {"C53", EffectC53::UpdateAddress, 1200, 1164, 1176, 388, 92, -0x20000, {-2.0, -1.625, -1.25, -0.875, -0.5}, -0.25, 0, 1192},
};
// clang-format on

class RisingPopupTest : public MemberEffectTest {
 protected:
  // Builds a popup by hand, without its constructor, for tests that do not depend on the rise's
  // start value. The alpha of 0.25 is a marker that shows whether an update wrote it.
  GuestAddr NewPopup(const PopupClass& c) {
    GuestAddr o = NewEffect(c.size);
    PlantDisplay(o + c.display, 208);
    PlantLatchAndTimer(o + c.latch, o + c.timer);
    Body(o).position[1] = 0;
    // An offset of 0 stands for no such word and has to be skipped, since writing there would
    // overwrite the object's first word.
    if (c.count) g().set_u32(o + c.count, 0);
    if (c.offset) {
      g().set_u32(o + c.offset, 0);
      g().set_u32(o + c.offset + 4, 0);
    }
    Alpha(o, c) = 0.25f;
    return o;
  }
  // A popup of class `c` as its creator builds it (the block and the owner at the origin), its
  // alpha set apart so that the hold can be seen to leave it.
  GuestAddr Created(const PopupClass& c) {
    GuestAddr block = Alloc(sizeof(TransformRecord));
    std::memset(g().host(block), 0, sizeof(TransformRecord));
    GuestAddr o = 0;
    switch (c.update) {
      case EffectC24::UpdateAddress:
        o = CreateEffectC24(g(), 0, 0, 0);
        break;
      case EffectC25::UpdateAddress:
        o = CreateEffectC25(g(), block);
        break;
      case EffectC26::UpdateAddress:
        o = CreateEffectC26(g(), block);
        break;
      case EffectC27::UpdateAddress:
        o = CreateEffectC27(g(), block);
        break;
      case EffectC53::UpdateAddress:
        o = CreateEffectC53(g(), NewOwner(0));
        break;
    }
    EXPECT_NE(o, 0u);
    EXPECT_EQ(Body(o).acceleration[1], c.startVelocity) << "the constructor's start value";
    Alpha(o, c) = 0.25f;
    return o;
  }
  be<float>& Alpha(GuestAddr o, const PopupClass& c) {
    return g().ref<DisplayObject>(o + c.display).base.colourA[3];
  }
  void Update(const PopupClass& c, GuestAddr o) { rex::CallGuest<void>(g(), c.update, o); }
};

TEST_F(RisingPopupTest, EachPopupLivesItsPhasesPlusTwoFramesRisingEverSlowerToItsLimit) {
  for (const PopupClass& c : kClasses) {
    SCOPED_TRACE(c.name);
    GuestAddr o = Created(c);
    int32_t frames = 0;
    std::vector<double> moves;
    while (frames < 200) {
      // Read before the update, so that the difference is one frame's move and the finishing
      // update can be shown to add none.
      const int32_t y = Body(o).position[1];
      Update(c, o);
      ++frames;
      if (Obj(o).finished) {
        EXPECT_EQ(Body(o).position[1], y) << "the last update moves nothing";
        break;
      }
      moves.push_back((Body(o).position[1] - y) / 65536.0);
      if (frames == 1) {
        EXPECT_EQ(Timer(o + c.timer).total, Timer(o + c.timer).count + 1) << "counted down once";
        EXPECT_EQ(Alpha(o, c), 0.25f) << "the hold leaves the alpha";
      }
    }
    EXPECT_EQ(frames, c.lives);
    EXPECT_EQ(Body(o).acceleration[1], int32_t(c.limit * 65536))
        << "the rise's word ends at the limit";
    // Makes sure that the limit is compared at least once; C24 records 65 moves against seven
    // listed ones.
    ASSERT_GT(moves.size(), c.firstMoves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
      EXPECT_EQ(moves[i], i < c.firstMoves.size() ? c.firstMoves[i] : c.limit) << "frame " << i;
    }
  }
}

// The number rows made by the hits and the level-up and knock-out popups reach their popup
// through their class's table (the registry's update slot) and finish in as many updates as the
// popup lives, so they do not pile up.
TEST_F(RisingPopupTest, TheHitPopupsClassTablesRunTheirPopupToItsEnd) {
  std::map<GuestAddr, GuestAddr> words;
  // The tables have to be in the image before the loop, because CallVirtual finds the update
  // through the object's class table.
  PlantClassTableWords(image(), number_rows::Classes::kList, words);
  PlantClassTableWords(image(), effect_c::Classes::kList, words);
  for (const PopupClass& c : kClasses) {
    if (c.update == EffectC53::UpdateAddress) continue;
    SCOPED_TRACE(c.name);
    GuestAddr o = Created(c);
    int32_t frames = 0;
    // The flag is tested before each call, so the finishing update is counted too; C27 leaves the
    // loop with 34.
    while (frames < 200 && !Obj(o).finished) {
      rex::CallVirtual<void>(g(), o, GameObject::kSlotUpdate);
      ++frames;
    }
    EXPECT_EQ(frames, c.lives);
  }
}

TEST_F(RisingPopupTest, TheFadeAlphaIsOneFusedMultiplyAddOfTheCountdownRatio) {
  // Operands on which the fused and the separate forms differ in the second fade frame (7 / 8).
  const float c1 = 1.5f, c2 = 0.9522444605827332f;
  // These replace the fixture's zero for kCoordLow, with which the result would be K itself in
  // either form. With K = 1 the expected alpha is (1.5 - 1) * 0.95224446 + 1, about 1.47612.
  image().F32(addr::kCoordHigh, c1);
  image().F32(addr::kCoordLow, c2);
  const float k = 7.0f / 8.0f;
  // If both forms gave the same float, the test could not tell them apart, so it stops here.
  ASSERT_NE(FmaddS(SubS(c1, k), c2, k), MulAddS(SubS(c1, k), c2, k));
  const PopupClass& c = kClasses[3];
  GuestAddr o = NewPopup(c);
  for (int i = 0; i < 25; ++i) Update(c, o);  // 24 hold frames and the one asking for the fade
  // The fade asked for in update 25 begins in update 26, so the alpha is still the marker. Eight
  // fade frames, with K from 8/8 down to 1/8, and the finishing update then bring the life to 34.
  EXPECT_EQ(Alpha(o, c), 0.25f);
  Update(c, o);
  EXPECT_EQ(Alpha(o, c), FmaddS(SubS(c1, 1.0f), c2, 1.0f)) << "first fade frame: K = 1";
  Update(c, o);
  EXPECT_EQ(Alpha(o, c), FmaddS(SubS(c1, k), c2, k));
}

TEST_F(RisingPopupTest, AnUnknownStateNeverFinishesNorFadesButKeepsCountingAndRising) {
  const PopupClass& c = kClasses[0];
  GuestAddr o = Created(c);
  StateLatch& l = Latch(o + c.latch);
  // With current and pending equal, no change of state is due, so the popup stays in state 5.
  l.current = 5, l.pending = 5, l.first = 0;
  Timer(o + c.timer).count = 3;
  for (int i = 0; i < 300; ++i) Update(c, o);
  EXPECT_EQ(Obj(o).finished, 0);
  EXPECT_EQ(Alpha(o, c), 0.25f);
  EXPECT_EQ(Timer(o + c.timer).count, 0);
  // 300 updates move it by -13.125 in the first seven frames and by 293 * -0.5 after them, about
  // -159.6 in all, well past -100.
  EXPECT_LT(Body(o).position[1], -100 * 0x10000);
}

TEST_F(RisingPopupTest, ANumberRowStepsOnlyTheSpritesInUse) {
  const PopupClass& c = kClasses[1];
  GuestAddr o = NewPopup(c);
  // Six sprites of 528 bytes from 944 end at 4112, where the count word begins. Frame 5 is a
  // marker for a sprite that the update has not touched.
  for (uint32_t i = 0; i < 6; ++i) {
    PlantSprite(o + 944 + 528 * i);
    GiveSpriteAnimations(o + 944 + 528 * i, {8});
    g().ref<SpriteObject>(o + 944 + 528 * i).frame = 5;
  }
  g().set_u32(o + c.count, 3);
  Update(c, o);
  for (uint32_t i = 0; i < 6; ++i) {
    const int32_t frame = g().ref<SpriteObject>(o + 944 + 528 * i).frame;
    if (i < 3) {
      EXPECT_LE(frame, 1) << "sprite " << i << " reset to frame 0 and stepped";
    } else {
      EXPECT_EQ(frame, 5) << "sprite " << i;
    }
  }
}

// --- Draws -----------------------------------------------------------------------------------

class PopupDrawTest : public RisingPopupTest {
 protected:
  static constexpr float kDigitGap = 10.0f, kLastGap = 4.0f, kNarrowGap = 7.0f;
  PopupDrawTest() {
    image().F32(addr::kFixedPitchWide, kDigitGap);
    image().F32(kNumberPopupLastGap, kLastGap);
    image().F32(addr::kFloat820011E4, kNarrowGap);
    // Both options start on, since a number popup whose option is off draws nothing.
    Options(1, 1);
  }
  // Switch a governs EffectC25 and switch b EffectC26.
  void Options(uint8_t a, uint8_t b) {
    auto& s = g().ref<Settings>(GetSettings(g()));
    s.optionSwitchA = a;
    s.optionSwitchB = b;
  }
  // A popup of class `c` with its display, `sprites` sprites from `first_sprite` and C in use.
  GuestAddr NewDrawn(const PopupClass& c, uint32_t first_sprite, uint32_t sprites, int32_t count) {
    GuestAddr o = NewPopup(c);
    for (uint32_t i = 0; i < sprites; ++i) PlantSprite(o + first_sprite + 528 * i);
    if (c.count) g().set_u32(o + c.count, uint32_t(count));
    Place(o, 0x40000, -0x20000, 0x300, 0x20);
    Body(o).scaleX = 512, Body(o).scaleY = 128;
    return o;
  }
  // The depth given to Place less its bias, 0x2E0.
  static constexpr int32_t kKey = 0x300 - 0x20;
};

TEST_F(PopupDrawTest, AStageEventHidesTheFourPopupsButNotEffectC53) {
  Event(5);
  const GuestAddr picture = NewDrawn(kClasses[0], 388, 1, 0);
  const GuestAddr number = NewDrawn(kClasses[1], 944, 6, 3);
  const GuestAddr offset_number = NewDrawn(kClasses[2], 892, 5, 2);
  const GuestAddr offset_picture = NewDrawn(kClasses[3], 388, 1, 0);
  object_calls_.clear();
  EffectC24::Draw(g(), picture);
  EffectC25::Draw(g(), number);
  EffectC26::Draw(g(), offset_number);
  EffectC27::Draw(g(), offset_picture);
  EXPECT_TRUE(object_calls_.empty());

  const GuestAddr over_owner = NewDrawn(kClasses[4], 0, 0, 0);
  const Vec2 at = Projected(over_owner, false);
  object_calls_.clear();
  EffectC53::Draw(g(), over_owner);
  const DisplayObject& d = g().ref<DisplayObject>(over_owner + 388);
  EXPECT_EQ(d.position.x, at.x) << "zero offsets: exactly the view position";
  EXPECT_EQ(d.position.y, at.y);
  EXPECT_EQ(d.scale.x, MulS(kK1, 512.0f));
  EXPECT_EQ(d.base.sortKey, kKey);
  EXPECT_EQ(Registered(), std::vector<GuestAddr>{over_owner + 388});
}

TEST_F(PopupDrawTest, EachNumberPopupHasItsOwnOption) {
  const GuestAddr c25 = NewDrawn(kClasses[1], 944, 6, 3);
  const GuestAddr c26 = NewDrawn(kClasses[2], 892, 5, 2);
  // Each popup is tried with its own option off and the other on, and then the reverse, so a draw
  // that read the wrong switch would fail.
  Options(0, 1);
  object_calls_.clear();
  EffectC25::Draw(g(), c25);
  EXPECT_TRUE(object_calls_.empty());
  EffectC26::Draw(g(), c26);
  EXPECT_EQ(Registered(), std::vector<GuestAddr>{c26 + 388});
  Options(1, 0);
  object_calls_.clear();
  EffectC26::Draw(g(), c26);
  EXPECT_TRUE(object_calls_.empty());
  EffectC25::Draw(g(), c25);
  EXPECT_EQ(Registered(), std::vector<GuestAddr>{c25 + 388});
}

TEST_F(PopupDrawTest, APicturePopupIsPlacedByScaleWordsAndMovedByItsOffsetIntegerParts) {
  for (const PopupClass* c : {&kClasses[0], &kClasses[3]}) {
    SCOPED_TRACE(c->name);
    GuestAddr o = NewDrawn(*c, 388, 1, 0);
    const bool offset = c == &kClasses[3];
    if (offset) {
      // The words are 16.16: 2.5 counts as 2 and moves x by 2 * 3 = 6, not 7.5, while 1 in the
      // second word takes 3 from y.
      g().set_u32(o + 1156, Fixed16(2.5));  // the fraction is ignored
      g().set_u32(o + 1160, 0x00010000);
    }
    const Vec2 at = Projected(o, false);
    // One object is drawn three times and has to land in the same place, so the offset must be
    // applied to a fresh projection and not add up from draw to draw.
    for (uint8_t mode : {0, 1, 2}) {
      SetDisplayMode(mode);
      object_calls_.clear();
      rex::CallGuest<void>(g(), c == &kClasses[0] ? EffectC24::DrawAddress : EffectC27::DrawAddress,
                           o);
      const DisplayObject& d = g().ref<DisplayObject>(o + 916);
      const SpriteObjectA& s = g().ref<SpriteObjectA>(o + 388);
      EXPECT_EQ(d.position.x, offset ? AddS(at.x, 6.0f) : float(at.x));
      EXPECT_EQ(d.position.y, offset ? SubS(at.y, 3.0f) : float(at.y));
      EXPECT_EQ(d.scale.x, MulS(kK1, 512.0f));
      EXPECT_EQ(d.scale.y, MulS(kK1, 128.0f));
      EXPECT_EQ(s.position.x, d.position.x);
      EXPECT_EQ(s.scale.y, MulS(d.scale.y, kK2));
      EXPECT_EQ(s.base.sortKey, kKey);
      EXPECT_EQ(d.base.sortKey, kKey);
      EXPECT_EQ(Registered(), std::vector<GuestAddr>{mode == 1 ? o + 388 : o + 916});
    }
  }
}

TEST_F(PopupDrawTest, NumberRowsSpaceTheirDigitsAndSetTheLastSpriteOfEffectC25Apart) {
  struct Case {
    const PopupClass* c;
    uint32_t first, sprites;
    int32_t count;
    std::vector<float> gaps;  // from each sprite to the next
  };
  // For C25 with four sprites the x distances from the first are 0, 10, 20 and 24; for C26 with
  // three they are 0, 7 and 14. Counts of 1 and 0 need no gap.
  for (const Case& k :
       {Case{&kClasses[1], 944, 6, 4, {kDigitGap, kDigitGap, kLastGap}},
        Case{&kClasses[1], 944, 6, 1, {}}, Case{&kClasses[2], 892, 5, 3, {kNarrowGap, kNarrowGap}},
        Case{&kClasses[2], 892, 5, 0, {}}}) {
    SCOPED_TRACE(k.c->name + std::string(" C = ") + std::to_string(k.count));
    GuestAddr o = NewDrawn(*k.c, k.first, k.sprites, k.count);
    // The first sprite's x, relative to the display, is the word after the count.
    const uint32_t first_x = k.c == &kClasses[1] ? 4116 : 3536;
    g().ref<be<float>>(o + first_x) = -12.5f;
    SetDisplayMode(1);
    object_calls_.clear();
    rex::CallGuest<void>(g(), k.c == &kClasses[1] ? EffectC25::DrawAddress : EffectC26::DrawAddress,
                         o);
    const DisplayObject& d = g().ref<DisplayObject>(o + 388);
    // Summed sprite by sprite in single precision, because the comparison is exact and another
    // order of additions could round differently.
    float x = AddS(-12.5f, d.position.x);
    std::vector<GuestAddr> sprites;
    for (int32_t i = 0; i < k.count; ++i) {
      const SpriteObjectA& s = g().ref<SpriteObjectA>(o + k.first + 528 * uint32_t(i));
      EXPECT_EQ(s.position.x, x) << "sprite " << i;
      EXPECT_EQ(s.position.y, d.position.y);
      EXPECT_EQ(s.scale.x, MulS(kK2, d.scale.x));
      EXPECT_EQ(s.base.sortKey, kKey);
      if (i + 1 < k.count) x = AddS(x, k.gaps[size_t(i)]);
      sprites.push_back(o + k.first + 528 * uint32_t(i));
    }
    EXPECT_EQ(ObjectCallsOf(Fighter::kSpriteSlotPrepareDraw).size(), size_t(k.count));
    EXPECT_EQ(Registered(), sprites) << "display mode 1: the sprites in use, or nothing";
    // In display mode 2 the display is registered instead of the sprites, even when the count is
    // 0.
    SetDisplayMode(2);
    object_calls_.clear();
    rex::CallGuest<void>(g(), k.c == &kClasses[1] ? EffectC25::DrawAddress : EffectC26::DrawAddress,
                         o);
    EXPECT_EQ(Registered(), std::vector<GuestAddr>{o + 388});
  }
}

}  // namespace
}  // namespace qf::test
