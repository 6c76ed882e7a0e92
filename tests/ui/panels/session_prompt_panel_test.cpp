/*
 * Exercises the session prompt panel frame by frame against planted guest memory: its items, its
 * reaction to the back button, its timeout and its link-quality glyph. The fixture plants texts
 * and a class table, builds the items and opens the panel, so each test starts on a freshly opened
 * prompt. Tests then advance it one update at a time and read back either widget state or the
 * header strings it queued.
 */
#include "ui/panels/session_prompt_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flow/dialog_pages.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/panels/lobby_panels_fixture.h"
#include "ui/panels/panel_values.h"

namespace qf::test {
namespace {

constexpr uint32_t kB = 0x2000;

class SessionPromptTest : public LobbyPanelsTest {
 protected:
  SessionPromptTest() {
    PlantMap(4, 71, 2);
    PlantMap(4, 73, 1);
    PlantMap(0, 32, 2);
    image().WideString(panel_values::kUnavailableValue, u"--");
    image().WideString(kLegendTrailer, u" ");
    image().WideString(kPromptSecondsFormat, u"%d");
    // Each icon string is one digit plus its terminator, two 16-bit units, hence the stride of 4
    // bytes. A glyph seen in the header therefore names its own index: u'5' is icon 5.
    for (uint32_t i = 0; i < 8; ++i) {
      image().WideString(kIndexedIconsA + 4 * i, std::u16string(1, char16_t(u'0' + i)));
    }
    panel = NewMenu(sizeof(SessionPromptPanel));  // as the system flow constructs it
    stl::WString::Construct(g(), rex::AddrOf(panel, &SessionPromptPanel::name));
    W(panel).primaryText.shadow = 0;
    W(panel).secondaryText.shadow = 0;
    // The panel's table: the menu's, with its own slots bound by the class pass.
    for (uint32_t slot = 0; slot < kTableSlots; ++slot) {
      image().U32(SessionPromptPanel::kVTable + 4 * slot, g().u32(MenuWidget::kVTable + 4 * slot));
    }
    // These four slots get addresses of their own after the copy and before BindClasses; left as
    // copied, they would still share the menu's addresses.
    for (uint32_t slot : {Widget::kSlotPollBack, Widget::kSlotOnActivated,
                          Widget::kSlotUpdateActive, Widget::kSlotDrawHeaderAt}) {
      image().U32(SessionPromptPanel::kVTable + 4 * slot, NextFakeAddress());
    }
    BindClasses();
    W(panel).vtable = SessionPromptPanel::kVTable;
    BuildSessionPromptItems(g(), panel);
    Open();
  }
  void Open() {
    SessionPromptPanel::OnOpen(g(), panel);
    // Setting both states to active by hand lets the next Step run the active update without
    // playing through an opening.
    W(panel).state.current = kWidgetActive;
    W(panel).state.pending = kWidgetActive;
    W(panel).inputEnabled = 1;
  }
  SessionPromptPanel& P() { return g().ref<SessionPromptPanel>(panel); }
  uint32_t Step(uint32_t pressed = 0) {
    Press(panel, pressed);
    return SessionPromptPanel::UpdateActive(g(), panel);
  }
  // The header's texts: the name line, the waiting line and the seconds.
  std::vector<std::u16string> Header() {
    SessionPromptPanel::DrawHeader(g(), panel, 100, 200);
    return Drawn(panel);
  }
  GuestAddr panel = 0;
};

TEST_F(SessionPromptTest, BuiltOnceWithTwoLinesASpacerAndTwoChoices) {
  auto items = Items(panel);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].text, Named(4, 71, 0));
  EXPECT_EQ(items[2].kind, kTextItemSpacer);
  EXPECT_EQ(items[4].text, Named(0, 32, 1));
  EXPECT_EQ(Ids(panel), (std::vector<uint32_t>{3, 4}));
  EXPECT_EQ(W(panel).primaryText.layer, 12u);
  EXPECT_EQ(stl::WString::Read(g(), rex::AddrOf(panel, &SessionPromptPanel::name)), u"--");
}

TEST_F(SessionPromptTest, BackOnTheFirstChoiceMovesThenCloses) {
  ClearSounds();
  // The first press only moves the selection from 0 to 1 and the update still returns 1; the
  // second finds it already on 1 and closes.
  EXPECT_EQ(Step(kB), 1u);
  EXPECT_EQ(W(panel).selectedIndex, 1);
  EXPECT_EQ(Sounds().front(), 0u);
  EXPECT_EQ(W(panel).state.pending, kWidgetActive);
  EXPECT_EQ(Step(kB), 0u);
  EXPECT_EQ(W(panel).closedByBack, 1);
  EXPECT_EQ(W(panel).state.pending, kWidgetClosing);
}

TEST_F(SessionPromptTest, NobodyAnsweringBacksOutAfter1800Frames) {
  // Nobody answering for 1800 frames closes the prompt as backed out.
  constexpr int kFrames = 1800;
  std::vector<std::u16string> seconds;
  // Stops after 1799 steps so that the expiring one is checked separately below. The seconds round
  // up: 1799 frames left reads 30, 60 left reads 1, and 1 left still reads 1.
  for (int frame = 1; frame < kFrames; ++frame) {
    ASSERT_EQ(Step(), 1u) << frame;
    if (frame == 1 || frame == kFrames - 60 || frame == kFrames - 1) {
      seconds.push_back(Header().back());
    }
  }
  EXPECT_EQ(seconds, (std::vector<std::u16string>{u"30", u"1", u"1"}));
  EXPECT_EQ(W(panel).selectedIndex, 0);
  // Unlike a back press on the first choice, expiry moves the selection and closes in the same
  // update.
  EXPECT_EQ(Step(), 0u);  // frame 1800
  EXPECT_EQ(W(panel).selectedIndex, 1);
  EXPECT_EQ(W(panel).closedByBack, 1);
  // Each opening starts again on the first choice.
  Open();
  EXPECT_EQ(P().countdown, kFrames);
  EXPECT_EQ(W(panel).selectedIndex, 0);
}

TEST_F(SessionPromptTest, GlyphsFollowTheQualityAndWaitWithoutOne) {
  SessionPromptPanel::SetName(g(), panel, Wide(u"A sixteen-letter"));
  struct Case {
    uint32_t quality;
    char16_t glyph;
  };
  // Qualities 1 to 4 pick icons 0 to 3, one below the value; 9 lies outside that range and falls
  // back to icon 0.
  for (Case c : {Case{1, u'0'}, Case{2, u'1'}, Case{3, u'2'}, Case{4, u'3'}, Case{9, u'0'}}) {
    SessionPromptPanel::SetLinkQuality(g(), panel, c.quality);
    EXPECT_EQ(Header().front(), u"A sixteen-letter " + std::u16string(1, c.glyph)) << c.quality;
  }
  SessionPromptPanel::SetLinkQuality(g(), panel, 0);
  std::u16string glyphs;
  // Samples before stepping, so the readings fall at 0, 10, 20 and 30 updates. Each waiting icon
  // holds for ten updates in the order 7, 4, 5, 6, and the fortieth wraps back to 7.
  for (int frame = 0; frame < 40; frame += 10) {
    glyphs += Header().front().back();
    for (int i = 0; i < 10; ++i) Step();
  }
  EXPECT_EQ(glyphs, u"7456");  // frames 0, 1, 2, 3 of the waiting glyph
  EXPECT_EQ(Header().front().back(), u'7');
}

}  // namespace
}  // namespace qf::test
