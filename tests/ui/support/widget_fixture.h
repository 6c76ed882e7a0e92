// The fixture of the widget tests: the sprite object fixture (device, drawing tables, the game's
// function entries) plus the plain widget's virtual table at its image address, laid out as the
// tests assume the image has it: the widget's own operations in slots 1 to 9 and 14 (fresh
// addresses that the class pass binds), a recording `OnActivated` (slot 10) and an
// `UpdateActive` (slot 11) that answers `update_active_result_`; the panel alpha and the colour
// byte scale (255) of the image; the
// text tests' font as font 0, which the widgets' text objects use; the UI colour table (white,
// black, red, green, blue, yellow, magenta, cyan).
#pragma once

#include <cstdint>
#include <vector>

#include "core/drawing/graphics_area.h"
#include "core/text/overlays.h"

#include "tests/core/support/sprite_object_fixture.h"
#include "tests/core/support/text_draw_fixture.h"
#include "ui/widgets/widget.h"
#include "ui/widgets/widget_constants.h"

namespace qf::test {

class WidgetTest : public SpriteObjectTest {
 protected:
  static constexpr float kPanelAlphaValue = 0.75f;
  // The game's widgets draw everything on layer 11, ordered inside it by key: -10 the text
  // objects, -8 the frame, -7 the cursor's edge lines, -6 the cursor bar, -4 the panel and the
  // panel image. Every opening and closing animation lasts 12 frames.
  static constexpr uint32_t kWidgetLayer = 11;
  static constexpr int32_t kKeyText = -10, kKeyFrame = -8, kKeyEdge = -7, kKeyBar = -6,
                           kKeyPanel = -4;
  static constexpr int32_t kAnimationFrames = 12;
  static constexpr uint32_t kTableSlots = 32;
  static constexpr float kUiColours[8][4] = {{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 1},
                                             {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1},
                                             {1, 0, 1, 1}, {0, 1, 1, 1}};

  WidgetTest() {
    image().F32(ui::kPanelAlpha, kPanelAlphaValue);
    image().F32(gfx::kColourScale, 255.0f);
    font_ = InstallTestFont(g(), image(), [this](uint32_t n) { return Alloc(n); });
    for (uint32_t i = 0; i < 8; ++i) {
      image().Floats(kFullColour + 16 * i,
                     {kUiColours[i][0], kUiColours[i][1], kUiColours[i][2], kUiColours[i][3]});
    }
    on_activated_ = NextFakeAddress();
    update_active_ = NextFakeAddress();
    Fake(on_activated_, [](rex::Guest) {});
    Fake(update_active_, [this](rex::Guest g) { g.ctx.r3.u64 = update_active_result_; });
    for (uint32_t slot = 0; slot < kTableSlots; ++slot) {
      uint32_t word = 0;
      if ((slot >= Widget::kSlotUpdate && slot <= Widget::kSlotPollBack) ||
          slot == Widget::kSlotSetDrawLayer) {
        word = NextFakeAddress();  // answered by the widget's routine once bound
      } else if (slot == Widget::kSlotOnActivated) {
        word = on_activated_;
      } else if (slot == Widget::kSlotUpdateActive) {
        word = update_active_;
      }
      image().U32(Widget::kVTable + 4 * slot, word);
    }
    BindClasses();
  }

  // A widget built in a block full of junk.
  rex::GuestAddr NewWidget() {
    rex::GuestAddr w = Alloc(sizeof(Widget));
    for (uint32_t i = 0; i < sizeof(Widget); ++i) g().set_u8(w + i, 0xA5);
    EXPECT_EQ(Widget::Construct(g(), w), w);
    return w;
  }
  // A table of a menu's own: a copy of the widget's words, to which a test adds operations.
  rex::GuestAddr CopyWidgetTable() {
    rex::GuestAddr table = Alloc(4 * kTableSlots);
    for (uint32_t slot = 0; slot < kTableSlots; ++slot) {
      g().set_u32(table + 4 * slot, g().u32(Widget::kVTable + 4 * slot));
    }
    return table;
  }
  Widget& W(rex::GuestAddr w) { return g().ref<Widget>(w); }
  // The drawables registered on the UI layer this frame.
  std::vector<uint32_t> Layer11() { return ListValues(gfx::kDrawLayerLists + 12 * 11); }
  void Update(rex::GuestAddr w) { rex::CallVirtual<void>(g(), w, Widget::kSlotUpdate); }

  TestFont font_;
  rex::GuestAddr on_activated_ = 0, update_active_ = 0;
  uint64_t update_active_result_ = 1;
};

}  // namespace qf::test
