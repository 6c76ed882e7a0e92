/*
 * Runs the per-frame updates of the sprite menus and checks positions, phases, sequence states and
 * timers after a known number of frames. The fixture's constructor plants the image constants and
 * the easing fake before a menu is updated; NewMenu then builds a menu and Play gives one of its
 * pictures a list to run. The tests set selectedIndex to choose which effect the update applies,
 * and read the result from guest memory.
 */
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "core/containers/guest_containers.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/support/element_fixture.h"
#include "ui/elements/element_constants.h"
#include "ui/elements/sprite_menus.h"
#include "world/display/trig_ease.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// Sprite menus in blocks of junk with their pictures constructed (the menu family builds the
// rest), on a pack whose animation 0 loops over two frames; the eased interpolation answers
// a + (b - a) t (the tests compare with it, whatever answers it).
class SpriteMenusTest : public ElementTest {
 protected:
  // All four differ, so a position tells which constant it came from.
  static constexpr float kWrapTo = 50.0f, kWrapLimit = 10.0f, kSwingA = 100.0f, kSwingB = 300.0f;

  SpriteMenusTest() {
    image().F32(ui::kScrollWrapTo, kWrapTo);
    image().F32(ui::kScrollWrapLimit, kWrapLimit);
    image().F32(ui::kSwingOffsetA, kSwingA);
    image().F32(ui::kSwingOffsetB, kSwingB);
    pack_ = Pack({{4, 4, 0, 0}}, {{{0, 1}, {0, 1}}});
    // The result goes back in f1, which also brings the first argument, so the arguments are read
    // before it is written.
    Fake(TrigEaseLerpAddress, [](rex::Guest t) {
      double a = t.ctx.f[1].f64, b = t.ctx.f[2].f64, s = t.ctx.f[3].f64;
      t.ctx.f[1].f64 = float(a + (b - a) * s);
    });
  }
  template <class Menu>
  GuestAddr NewMenu() {
    GuestAddr m = Alloc(sizeof(Menu));
    // Alloc gives zeroed memory, which would hide a field that nobody sets. After this fill a test
    // must set each plain menu field it relies on, as is done here for selectedIndex.
    for (uint32_t i = 0; i < sizeof(Menu); ++i) g().set_u8(m + i, 0xA5);
    g().ref<Widget>(m).selectedIndex = 0;
    // Taken from the menu type's own array, so one helper serves menus with different numbers of
    // pictures.
    constexpr uint32_t kCount = std::extent_v<decltype(Menu::sprites)>;
    for (uint32_t i = 0; i < kCount; ++i) {
      GuestAddr s = AddrOf(m, &Menu::sprites) + i * sizeof(StatefulSprite);
      StatefulSprite::Construct(g(), s);
      SpriteObjectBindPack(g(), s, pack_, 0, -1);
    }
    return m;
  }
  // A one-step list that plays for ever, started.
  template <class Menu>
  void Play(GuestAddr m, uint32_t i) {
    GuestAddr s = AddrOf(m, &Menu::sprites) + i * sizeof(StatefulSprite);
    GuestAddr rec = Alloc(sizeof(SequenceStep));
    g().ref<SequenceStep>(rec).duration = -1;
    GuestVectorPush(g(), rex::AddrOf(s, &StatefulSprite::steps), rec, sizeof(SequenceStep));
    // This is a request: state.current changes when an update takes it up, which is what the tests
    // look for.
    g().ref<StatefulSprite>(s).state.pending = kSequenceChoose;
    g().ref<StatefulSprite>(s).state.first = 1;
  }
  DecoratedMenuWidget& D(GuestAddr m) { return g().ref<DecoratedMenuWidget>(m); }
  void Decorate(GuestAddr m, int frames = 1) {
    for (int i = 0; i < frames; ++i) DecoratedMenuWidget::UpdateDecorations(g(), m);
  }

  GuestAddr pack_ = 0;
};

TEST_F(SpriteMenusTest, FourPicturesScrollWrapsAndWobble) {
  GuestAddr m = NewMenu<FourSpriteMenuWidget>();
  auto& f = g().ref<FourSpriteMenuWidget>(m);
  Play<FourSpriteMenuWidget>(m, 3);
  g().ref<Widget>(m).selectedIndex = 7;
  // Two steps above the limit of 10. The frames give 11, then 10, then the jump to 50, then 49, so
  // the limit itself is still shown for one frame.
  f.sprites[1].sprite.position.y = 12.0f;
  std::vector<float> ys;
  for (int i = 0; i < 4; ++i) {
    FourSpriteMenuWidget::UpdateSprites(g(), m);
    ys.push_back(f.sprites[1].sprite.position.y);
  }
  EXPECT_EQ(ys, (std::vector<float>{11.0f, 10.0f, kWrapTo, kWrapTo - 1.0f}));
  EXPECT_EQ(f.sprites[3].state.current, kSequenceForever);  // every picture is advanced
  EXPECT_EQ(f.sprites[0].state.current, kSequenceIdle);     // an empty list is not played

  // Another item on the same menu: the wobble has to start from the phases, and the scroll has to
  // stay at the 49 it reached.
  g().ref<Widget>(m).selectedIndex = 4;
  FourSpriteMenuWidget::UpdateSprites(g(), m);
  FourSpriteMenuWidget::UpdateSprites(g(), m);
  EXPECT_EQ(f.sprites[1].phase, 64u);
  EXPECT_EQ(f.sprites[2].phase, 64u);
  EXPECT_EQ(f.sprites[0].phase, 0u);
  EXPECT_EQ(f.sprites[1].sprite.position.y, kWrapTo - 1.0f);  // the scroll stopped
}

TEST_F(SpriteMenusTest, SixPicturesAreOnlyAdvanced) {
  GuestAddr m = NewMenu<SixSpriteMenuWidget>();
  auto& s = g().ref<SixSpriteMenuWidget>(m);
  Play<SixSpriteMenuWidget>(m, 5);
  // Item 4 makes pictures 1 and 2 wobble in the four-picture menu, so a phase of 0 below shows
  // that this menu has no such effect.
  g().ref<Widget>(m).selectedIndex = 4;
  SixSpriteMenuWidget::UpdateSprites(g(), m);
  EXPECT_EQ(s.sprites[5].state.current, kSequenceForever);
  EXPECT_EQ(s.sprites[1].phase, 0u);
}

TEST_F(SpriteMenusTest, TheSwingEasesBothPicturesAndTurnsEveryFortyFrames) {
  GuestAddr m = NewMenu<DecoratedMenuWidget>();
  // The timer lies in the junk block too, so without Init the countdown would start from a junk
  // count.
  TimedCallbackSlot::Init(g(), AddrOf(m, &DecoratedMenuWidget::effectTimer));
  g().ref<Widget>(m).selectedIndex = 2;
  std::vector<float> xs;
  // The timer starts at 0, so the first frame already reloads it. Frames 0 to 39 make one swing
  // and the 41st opens the next.
  for (int i = 0; i < 41; ++i) {
    Decorate(m);
    xs.push_back(D(m).sprites[1].sprite.position.x);
    EXPECT_EQ(D(m).sprites[2].sprite.position.x, xs.back()) << i;
  }
  // The countdown reloads with 40.
  EXPECT_EQ(D(m).effectTimer.total, 40);
  for (int k = 0; k < 40; ++k) {  // phases 1: from B towards A, t = 40/40 ... 1/40
    // With the planted values the first frame has t = 1 and x = 300 + (100 - 300) * 1 = 100; the
    // last has t = 0.025 and x = 295. The next swing then opens at 300, so the picture does not
    // jump when it turns.
    float t = float(40 - k) / 40.0f;
    EXPECT_EQ(xs[size_t(k)], TrigEaseLerp(g(), kSwingB, kSwingA, t)) << k;
  }
  EXPECT_EQ(D(m).sprites[1].phase, 0u);  // the 41st frame turned them round
  EXPECT_EQ(xs[40], TrigEaseLerp(g(), kSwingA, kSwingB, 1.0f));
  EXPECT_NE(xs[40], xs[0]);  // the same progress, the other way
  // Picture 4 takes its place by its frame.
  EXPECT_EQ(D(m).sprites[4].sprite.position.x, D(m).sprites[4].sprite.base.frame == 0
                                                   ? ui::kFrameZeroOffsetX
                                                   : ui::kOtherFrameOffsetX);
  // Forces frame 0, so that the check does not depend on where the animation stood after 41
  // frames.
  D(m).sprites[4].sprite.base.frame = 0;
  Decorate(m);
  EXPECT_EQ(D(m).sprites[4].sprite.position.y, ui::kFrameZeroOffsetY);
}

TEST_F(SpriteMenusTest, TheCircleEffectRestartsWhenPictureOneReturnsToItsAnimation) {
  GuestAddr m = NewMenu<DecoratedMenuWidget>();
  // The junk byte 0xA5 would read as an effect already started.
  D(m).circleEffectStarted = 0;
  g().ref<Widget>(m).selectedIndex = 4;
  std::vector<uint8_t> started;
  // The first 377 sets the flag, the second leaves it set, 12 clears it and the last 377 sets it
  // again. Without the 12 a restart could not be told from a flag that was never cleared.
  for (int32_t animation : {377, 377, 12, 377}) {
    D(m).sprites[1].sprite.base.animation = animation;
    Decorate(m);
    started.push_back(D(m).circleEffectStarted);
  }
  EXPECT_EQ(started, (std::vector<uint8_t>{1, 1, 0, 1}));
}

TEST_F(SpriteMenusTest, TheTimedEffectRestartsEvery120Frames) {
  GuestAddr m = NewMenu<DecoratedMenuWidget>();
  TimedCallbackSlot::Init(g(), AddrOf(m, &DecoratedMenuWidget::effectTimer));
  g().ref<Widget>(m).selectedIndex = 5;
  std::vector<int32_t> counts;
  // One frame more than the period, to see the reload. The frame that reloads 120 also counts, so
  // it reads 119; the 120th frame reads 0 and the 121st reads 119 again.
  for (int i = 0; i < 121; ++i) {
    Decorate(m);
    counts.push_back(D(m).effectTimer.count);
  }
  // The countdown reloads with 120 each time it runs out.
  EXPECT_EQ(counts[0], 119);
  EXPECT_EQ(counts[119], 0);
  EXPECT_EQ(counts[120], 119);
  EXPECT_EQ(D(m).effectTimer.total, 120);
}

TEST_F(SpriteMenusTest, ItemsOneAndThreeOnlyAdvanceThePictures) {
  for (int32_t item : {1, 3, 6}) {
    // A new menu for each item, so that no state carries over from the one before.
    GuestAddr m = NewMenu<DecoratedMenuWidget>();
    TimedCallbackSlot::Init(g(), AddrOf(m, &DecoratedMenuWidget::effectTimer));
    D(m).circleEffectStarted = 0;
    Play<DecoratedMenuWidget>(m, 7);
    g().ref<Widget>(m).selectedIndex = item;
    // Bait for the other items: animation 377 sets the circle flag under item 4, and item 2 places
    // picture 4 by its frame.
    D(m).sprites[1].sprite.base.animation = 377;
    D(m).sprites[4].sprite.position.x = 5.0f;
    Decorate(m, 2);
    EXPECT_EQ(D(m).sprites[7].state.current, kSequenceForever) << item;
    EXPECT_EQ(D(m).sprites[1].phase, 0u) << item;
    // Still the 0 that Init left; under item 5 two frames would have brought it to 118.
    EXPECT_EQ(D(m).effectTimer.count, 0) << item;
    EXPECT_EQ(D(m).circleEffectStarted, 0) << item;
    EXPECT_EQ(D(m).sprites[4].sprite.position.x, 5.0f) << item;
  }
}

}  // namespace
}  // namespace qf::test
