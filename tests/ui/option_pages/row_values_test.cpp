/*
 * Draws row values into a menu built in guest memory and compares the queued text nodes with
 * positions worked out by hand. The constructor plants the texts, margins and colours in the
 * image, then sets up the menu, row position and row colour the tests share. Expect empties the
 * menu's two texts, runs one draw and compares both node lists in order. Numbers, pairs and glyphs
 * are drawn by direct calls, level rows through the menu's virtual slot.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/composition/composition_area.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/settings.h"
#include "core/text/overlays.h"
#include "core/text/string_routines.h"
#include "tests/ui/option_pages/option_pages_fixture.h"
#include "ui/option_pages/option_menus.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/option_pages/row_values.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// A level settings menu 400 wide whose row sits at (600, 100), its value column 60 wide; the
// value area ends 16 inside the frame, the glyph box is one 20-unit line: the value centre is
// 600 + 200 - 16 - 20 - 30 = 734, the glyph centre 774. Markers are "<" and ">", the row
// centring factor -0.5, so a span of 40 puts them at 714 and 754.
class RowValuesTest : public OptionPagesTest {
 public:
  struct Text {
    std::u16string text;
    float x;
    uint32_t flags;
    float alpha = 1.0f;  // markers: the pulse timer
  };

 protected:
  static constexpr float kCentre = 734.0f, kGlyph = 774.0f, kSpan = 40.0f;
  static constexpr float kPulse = 0.375f;

  RowValuesTest() {
    image().F32(comp::kRectOrigin, -0.5f);
    image().F32(addr::kValueColumnMargin, 16.0f);
    image().WideString(ui::kLeftMarkerText, u"<");
    image().WideString(ui::kRightMarkerText, u">");
    image().WideString(kGroupedNumberFormat, u"%d");
    image().Floats(kFullColour, {0.9f, 0.8f, 0.7f, 0.6f});
    menu_ = NewObject(sizeof(LevelSettingsMenu), LevelSettingsMenu::kSlots);
    auto& m = g().ref<LevelSettingsMenu>(menu_);
    m.menu.widget.panelQuad.rectangle.size.x = 400.0f;
    m.menu.valueColumnWidth = 60.0f;
    m.menu.widget.pulseTimer = kPulse;
    // Level rows are drawn without a span argument; with 40 here their markers land where those of
    // the direct calls do.
    for (uint32_t r = 0; r < 3; ++r) m.markerSpans[r] = kSpan;
    row_ = Alloc(sizeof(Vec2));
    Set2Floats(g(), row_, 600.0f, 100.0f);
    colour_ = Alloc(sizeof(Vec4));
    // The alpha of 1 equals the default of Text::alpha, so expected values need not name it.
    Set4Floats(g(), colour_, 0.1f, 0.2f, 0.3f, 1.0f);
  }

  // What one draw queued on the primary and the secondary text, in order.
  void Expect(const std::function<void()>& draw, const std::vector<Text>& primary,
              const std::vector<Text>& secondary, const char* what) {
    ClearNodes(PrimaryText(menu_));
    ClearNodes(SecondaryText(menu_));
    draw();
    for (auto [object, expected] :
         {std::pair{PrimaryText(menu_), &primary}, std::pair{SecondaryText(menu_), &secondary}}) {
      auto nodes = Nodes(object);
      // A wrong count must stop here, because the loop below indexes the expected list by node
      // position. The assertion leaves only Expect; the calling test goes on.
      ASSERT_EQ(nodes.size(), expected->size()) << what;
      for (size_t i = 0; i < nodes.size(); ++i) {
        const Text& e = (*expected)[i];
        EXPECT_EQ(nodes[i].text, e.text) << what << " " << i;
        EXPECT_FLOAT_EQ(nodes[i].x, e.x) << what << " " << i;
        EXPECT_EQ(nodes[i].y, 100.0f) << what;
        EXPECT_EQ(nodes[i].flags, e.flags) << what << " " << i;
        // Markers pulse; values keep the row colour.
        bool marker = e.text == u"<" || e.text == u">";
        EXPECT_EQ(nodes[i].colour[3], marker ? kPulse : e.alpha) << what << " " << i;
      }
    }
  }
  void Number(int32_t value, uint8_t markers) {
    DrawRowValueNumber(g(), menu_, row_, colour_, 0, value, markers, kSpan);
  }
  void Pair(uint8_t current, uint8_t base) {
    DrawRowValuePair(g(), menu_, row_, colour_, 0, current, base, kSpan);
  }

  GuestAddr menu_ = 0, row_ = 0, colour_ = 0;
};

// Alpha stays at its default because Expect checks a marker against kPulse instead.
const RowValuesTest::Text kLeft = {u"<", 714.0f, 5}, kRight = {u">", 754.0f, 4};

// The value goes to the secondary text, its markers to the primary. At 0 only the right marker is
// drawn, at 200 only the left; -3 is printed as it is, with the right marker alone.
TEST_F(RowValuesTest, NumbersAndTheirMarkers) {
  const auto at = [](std::u16string s) { return RowValuesTest::Text{s, kCentre, 6}; };
  Expect([&] { Number(0, 1); }, {kRight}, {at(u"0")}, "0");
  Expect([&] { Number(200, 1); }, {kLeft}, {at(u"200")}, "200");
  Expect([&] { Number(-3, 1); }, {kRight}, {at(u"-3")}, "negative");
  Expect([&] { Number(50, 0); }, {}, {at(u"50")}, "markers off");
  Expect([&] { Number(50, 1); }, {kLeft, kRight}, {at(u"50")}, "50");
  // The colour handed in is the caller's: its alpha is not touched.
  EXPECT_EQ(g().ref<Vec4>(colour_).a, 1.0f);
}

TEST_F(RowValuesTest, PairsOfBaseAndGain) {
  const Text sep = {u"/", kCentre, 6};
  // The second number is the current value less the base: 32 over a base of 10 reads 10 and 22.
  // They are centred 20 either side of the separator.
  auto numbers = [](std::u16string base, std::u16string gain) {
    return std::vector<Text>{{base, kCentre - 20.0f, 6}, {gain, kCentre + 20.0f, 6}};
  };
  Expect([&] { Pair(10, 10); }, {sep, kRight}, numbers(u"10", u"0"), "at base");
  Expect([&] { Pair(32, 10); }, {sep, kLeft}, numbers(u"10", u"22"), "32 without the flag");
  // Set only after the first two cases, since the flag moves the upper end: without it 32 has
  // already lost the right marker, with it 41 keeps the marker and 42 does not.
  GameStateView(g()).profile.flags = ProfileRecord::kCollidable;
  GameStateView(g()).stageEvent = 1;  // read directly: an event does not hide the flag
  Expect([&] { Pair(41, 10); }, {sep, kLeft, kRight}, numbers(u"10", u"31"), "41 with the flag");
  Expect([&] { Pair(42, 10); }, {sep, kLeft}, numbers(u"10", u"32"), "42 with the flag");
}

TEST_F(RowValuesTest, LevelRowsGlyphsAndAnEmptyColumn) {
  auto& levels = SettingsView(g()).soundLevels;
  levels[0] = 5;
  levels[1] = 0;
  // Rows 0 and 1 show the sound level of the same index. Here the value is queued in the primary
  // text, ahead of its marker.
  auto row = [&](int32_t r) {
    rex::CallVirtual<void>(g(), menu_, Widget::kSlotDrawRowValue, row_, colour_, r);
  };
  Expect([&] { row(0); }, {{u"5", kCentre, 6}, kLeft}, {}, "level 5");
  Expect([&] { row(1); }, {{u"0", kCentre, 6}, kRight}, {}, "level 0");
  Expect([&] { row(3); }, {}, {}, "row 3");
  Expect([&] { row(-1); }, {}, {}, "row -1");

  Expect([&] { DrawRowButtonGlyph(g(), menu_, row_, 0, 3); }, {{u"\uE003", kGlyph, 6, 0.6f}}, {},
         "glyph 3");
  Expect([&] { DrawRowButtonGlyph(g(), menu_, row_, 0, 10); }, {{u"", kGlyph, 6, 0.6f}}, {},
         "glyph 10");
  // Expect clears before a draw and not after it, so the last glyph's node is still there to read.
  auto glyph = Nodes(PrimaryText(menu_))[0];
  EXPECT_EQ(glyph.colour[0], 0.9f);  // the UI text colour

  // Without a column width the half-width of 30 drops out: 600 + 200 - 16 - 20 = 764.
  g().ref<MenuWidget>(menu_).valueColumnWidth = 0.0f;
  Expect([&] { Number(7, 0); }, {}, {{u"7", 764.0f, 6}}, "no value width");
}

}  // namespace
}  // namespace qf::test
