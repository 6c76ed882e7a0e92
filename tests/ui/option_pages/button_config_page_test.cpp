#include <array>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/input/input_globals.h"
#include "core/records/game_state.h"
#include "core/records/settings.h"
#include "tests/ui/option_pages/option_pages_fixture.h"
#include "ui/option_pages/button_config_page.h"
#include "ui/option_pages/option_pages_constants.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using Page = ButtonConfigPage;

constexpr uint32_t kPad = 1;
constexpr uint32_t kA = 0x1000, kB = 0x2000, kStart = 0x400000;
constexpr uint32_t kUp = 0x01, kDown = 0x02, kLeft = 0x04, kRight = 0x08;

// Pages of pad 1 on a connected controller; the settings hold the default configuration; the
// scheme actions bind words 0 to 7 (A) and 5 to 14 (B), binding word c being 100 + c.
class ButtonConfigPageTest : public OptionPagesTest {
 protected:
  ButtonConfigPageTest() {
    for (uint32_t i = 0; i < 8; ++i) g().set_u16(kGroupAActions + 2 * i, uint16_t(i));
    for (uint32_t i = 0; i < 10; ++i) g().set_u16(kGroupBActions + 2 * i, uint16_t(5 + i));
    for (uint32_t c = 0; c < 10; ++c) g().set_u32(kBindingWords + 4 * c, 100 + c);
    ControllerConfig& saved = Saved();
    saved.pad = kPad;
    saved.outputFlag = 0;
    std::copy(kDefaultChoicesA.begin(), kDefaultChoicesA.end(), saved.choicesA);
    std::copy(kDefaultChoicesB.begin(), kDefaultChoicesB.end(), saved.choicesB);
    SetConnected(true);
    a_ = NewPage<kButtonConfigPageA>();
    b_ = NewPage<kButtonConfigPageB>();
  }

  template <const ButtonConfigVariant& V>
  GuestAddr NewPage() {
    GuestAddr page = NewObject(sizeof(Page::View<V>), Page::kSlots<V>);
    W(page).input.memberIndex = int8_t(kPad);
    auto& p = g().ref<Page::View<V>>(page);
    p.assigning = 0;
    Page::Reload<V>(g(), page);
    p.menu.widget.selectedIndex = 0;
    return page;
  }
  ButtonConfigPageA& A() { return g().ref<ButtonConfigPageA>(a_); }
  ButtonConfigPageB& B() { return g().ref<ButtonConfigPageB>(b_); }
  ControllerConfig& Saved() { return SettingsView(g()).controllers[kPad]; }
  void SetConnected(bool on) { g().set_u32(kPadStatusWords + 4 * kPad, on ? 1 : 0); }
  void SetRuleOption(bool on) {
    GameStateView(g()).profile.flags = on ? ProfileRecord::kCollidable : 0;
  }
  uint32_t BoundWord(uint32_t action) { return g().u32(LocalButtonConfigAt(kPad) + 4 * action); }

  template <const ButtonConfigVariant& V>
  uint32_t Frame(GuestAddr page, uint32_t pressed) {
    Press(page, pressed);
    return Page::UpdateActive<V>(g(), page);
  }
  uint32_t FrameA(uint32_t pressed) { return Frame<kButtonConfigPageA>(a_, pressed); }
  float BarScale(GuestAddr page) { return W(page).cursorBar.rectangle.scale.y; }

  GuestAddr a_ = 0, b_ = 0;
};

TEST_F(ButtonConfigPageTest, CursorSkipsTheBindingRowsAndWraps) {
  struct Case {
    GuestAddr* page;
    int32_t start;
    uint32_t pressed;
    int32_t expected;
  };
  const Case cases[] = {
      {&a_, 10, kDown, 0}, {&a_, 0, kUp, 10},   {&a_, 10, kUp, 9},
      {&a_, 0, kDown, 9},  {&b_, 12, kDown, 0}, {&b_, 0, 0x10, 12},  // the stick moves too
  };
  for (const Case& c : cases) {
    GuestAddr page = *c.page;
    W(page).selectedIndex = c.start;
    W(page).cursorBar.rectangle.scale.y = 1.0f;
    ClearSounds();
    uint32_t r = page == a_ ? FrameA(c.pressed) : Frame<kButtonConfigPageB>(page, c.pressed);
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(W(page).selectedIndex, c.expected) << c.start;
    EXPECT_EQ(Sounds(), (std::vector<uint32_t>{0})) << c.start;
    EXPECT_EQ(BarScale(page), 0.0f);
  }
}

TEST_F(ButtonConfigPageTest, AnAssignmentRun) {
  // Accept on the start row starts the run on the first binding row.
  EXPECT_EQ(FrameA(kA), 1u);
  EXPECT_EQ(A().assigning, 1);
  EXPECT_EQ(W(a_).selectedIndex, 1);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69}));

  // B for action 0 (X) while action 3 has B: the two swap. Back is not polled.
  const std::array<uint8_t, 8> before = {2, 3, 5, 1, 7, 4, 6, 0};
  std::copy(before.begin(), before.end(), A().workRecord.choicesA);
  ClearSounds();
  EXPECT_EQ(FrameA(kB), 1u);
  EXPECT_EQ(A().workRecord.choicesA[0], 1);
  EXPECT_EQ(A().workRecord.choicesA[3], 2);
  EXPECT_EQ(W(a_).selectedIndex, 2);
  EXPECT_EQ(W(a_).state.pending, W(a_).state.current);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69}));

  // A and B together assign A (the lowest index); a direction or START assigns nothing and the
  // bar only grows.
  EXPECT_EQ(FrameA(kA | kB), 1u);
  EXPECT_EQ(A().workRecord.choicesA[1], 0);
  EXPECT_EQ(A().workRecord.choicesA[7], 3);
  for (uint32_t pressed : {kDown, kRight, kStart}) {
    W(a_).cursorBar.rectangle.scale.y = 0.5f;
    ClearSounds();
    FrameA(pressed);
    EXPECT_EQ(W(a_).selectedIndex, 3) << pressed;
    EXPECT_TRUE(Sounds().empty()) << pressed;
    EXPECT_FLOAT_EQ(BarScale(a_), 0.5f * kPanelAlphaValue + kGrowthAddend) << pressed;
  }
  // The controller lost during the run: the page stays open.
  SetConnected(false);
  EXPECT_EQ(FrameA(0), 1u);
  SetConnected(true);

  // Nothing reaches the settings until the run passes the last binding row, which commits all
  // 20 bytes and applies scheme A (the rule option is off).
  EXPECT_EQ(Saved().choicesA[0], 2);
  W(a_).selectedIndex = 8;
  A().workRecord.outputFlag = 1;
  EXPECT_EQ(FrameA(0x80000), 1u);  // the right trigger, index 7, for action 7
  EXPECT_EQ(A().assigning, 0);
  EXPECT_EQ(W(a_).selectedIndex, 9);
  EXPECT_EQ(0, std::memcmp(&Saved(), &A().workRecord, sizeof(ControllerConfig)));
  EXPECT_EQ(BoundWord(0), 101u);  // action 0 has B
  EXPECT_EQ(BoundWord(7), 107u);

  // Reload in the middle of a run starts again from the saved record on the start row.
  A().assigning = 1;
  W(a_).selectedIndex = 4;
  A().workRecord.choicesA[0] = 9;
  W(a_).cursorBar.rectangle.scale.y = 0.0f;
  Page::Reload<kButtonConfigPageA>(g(), a_);
  EXPECT_EQ(A().workRecord.choicesA[0], 1);
  EXPECT_EQ(W(a_).selectedIndex, 0);
  EXPECT_EQ(A().assigning, 0);
  EXPECT_EQ(BarScale(a_), 1.0f);
  // On the vibration row it keeps its cursor.
  W(a_).selectedIndex = 9;
  Page::Reload<kButtonConfigPageA>(g(), a_);
  EXPECT_EQ(W(a_).selectedIndex, 9);
}

TEST_F(ButtonConfigPageTest, DefaultsChangeOnlyThePagesScheme) {
  struct Case {
    bool bPage, rule;
    bool applied;
  };
  for (const Case& c : {Case{false, false, true}, Case{false, true, false}, Case{true, true, true},
                        Case{true, false, false}}) {
    SetRuleOption(c.rule);
    for (uint32_t w = 0; w < 15; ++w) g().set_u32(LocalButtonConfigAt(kPad) + 4 * w, 0);
    GuestAddr page = c.bPage ? b_ : a_;
    ControllerConfig& work = c.bPage ? B().workRecord : A().workRecord;
    std::fill(std::begin(work.choicesA), std::end(work.choicesA), uint8_t(9));
    std::fill(std::begin(work.choicesB), std::end(work.choicesB), uint8_t(9));
    work.outputFlag = 1;
    W(page).selectedIndex = c.bPage ? 12 : 10;
    ClearSounds();
    uint32_t r = c.bPage ? Frame<kButtonConfigPageB>(page, kA) : FrameA(kA);
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69}));
    const auto& defaults_a = kDefaultChoicesA;
    const auto& defaults_b = kDefaultChoicesB;
    EXPECT_EQ(work.choicesA[0], c.bPage ? 9 : defaults_a[0]) << c.bPage;
    EXPECT_EQ(work.choicesB[0], c.bPage ? defaults_b[0] : 9) << c.bPage;
    EXPECT_EQ(work.outputFlag, 1);
    EXPECT_EQ(0, std::memcmp(&Saved(), &work, sizeof(ControllerConfig)));
    // Scheme A binds word 0, scheme B word 14.
    uint32_t word = c.bPage ? BoundWord(14) : BoundWord(0);
    EXPECT_EQ(word, c.applied ? 100u + (c.bPage ? defaults_b[9] : defaults_a[0]) : 0u)
        << c.bPage << c.rule;
  }
}

TEST_F(ButtonConfigPageTest, VibrationRow) {
  auto enabled = [&] { return g().ref<PadVibrationRecord>(PadVibrationRecordAt(kPad)).enabled; };
  W(a_).selectedIndex = 9;
  // Right switches it on with a feedback pulse, in the working copy and the settings at once.
  FrameA(kRight);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(A().workRecord.outputFlag, 1);
  EXPECT_EQ(Saved().outputFlag, 1);
  EXPECT_EQ(enabled(), 1);
  EXPECT_EQ(W(a_).input.vibrationActive, 1);
  EXPECT_EQ(W(a_).input.vibrationTimer.count, 20);
  // Right again changes nothing; left and right together count as right.
  ClearSounds();
  FrameA(kRight);
  FrameA(kLeft | kRight);
  EXPECT_TRUE(Sounds().empty());
  // Left switches it off and stops the pulse.
  FrameA(0x40);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(A().workRecord.outputFlag, 0);
  EXPECT_EQ(Saved().outputFlag, 0);
  EXPECT_EQ(enabled(), 0);
  EXPECT_EQ(W(a_).input.vibrationTimer.count, 0);
  // Other rows ignore left and right; down and right together on the start row move the cursor
  // onto the vibration row and switch it on in the same frame, where accept does nothing.
  W(a_).selectedIndex = 10;
  ClearSounds();
  FrameA(kRight);
  EXPECT_TRUE(Sounds().empty());
  W(a_).selectedIndex = 0;
  FrameA(kDown | kRight | kA);
  EXPECT_EQ(W(a_).selectedIndex, 9);
  EXPECT_EQ(A().assigning, 0);
  EXPECT_EQ(Saved().outputFlag, 1);
}

TEST_F(ButtonConfigPageTest, BackAndPadLossCloseWhileBrowsing) {
  for (bool lost : {false, true}) {
    W(a_).state.pending = kWidgetActive;
    W(a_).closedByBack = 0;
    SetConnected(!lost);
    ClearSounds();
    EXPECT_EQ(FrameA(lost ? 0 : kB), 0u) << lost;
    EXPECT_EQ(W(a_).closedByBack, 1) << lost;
    EXPECT_EQ(W(a_).state.pending, kWidgetClosing) << lost;
    EXPECT_EQ(Sounds(), (std::vector<uint32_t>{333})) << lost;
  }
}

TEST_F(ButtonConfigPageTest, SavedRecordOnlyForTheFourPads) {
  // A page driven by a session member index past the four pads edits its working copy only.
  W(a_).input.memberIndex = 6;
  g().set_u32(kPadStatusWords + 4 * 6, 1);
  ControllerConfig saved_before = Saved();
  A().workRecord.choicesA[0] = 9;
  W(a_).selectedIndex = 10;
  FrameA(kA);
  EXPECT_EQ(A().workRecord.choicesA[0], kDefaultChoicesA[0]);
  EXPECT_EQ(0, std::memcmp(&Saved(), &saved_before, sizeof(ControllerConfig)));
  EXPECT_EQ(SettingsView(g()).runDifficulty, 0);
}

TEST_F(ButtonConfigPageTest, ARunMovedOffTheBindingRowsEndsWithoutAssigning) {
  A().assigning = 1;
  W(a_).selectedIndex = 9;
  ControllerConfig before = A().workRecord;
  EXPECT_EQ(FrameA(kA), 1u);
  EXPECT_EQ(A().assigning, 0);
  EXPECT_EQ(0, std::memcmp(&A().workRecord, &before, sizeof(ControllerConfig)));
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(ButtonConfigPageTest, RowHooks) {
  A().labelWidth = 77.0f;
  for (uint32_t r = 0; r < 9; ++r) A().rowY[r] = 10.0f * float(r);
  B().labelWidth = 88.0f;
  B().rowY[9] = 90.0f;
  EXPECT_EQ(Page::GetRowFloat<kButtonConfigPageA>(g(), a_, 9), 77.0f);
  EXPECT_EQ(Page::GetRowFloat<kButtonConfigPageA>(g(), a_, 3), 30.0f);
  EXPECT_EQ(Page::GetRowFloat<kButtonConfigPageB>(g(), b_, 11), 88.0f);
  EXPECT_EQ(Page::GetRowFloat<kButtonConfigPageB>(g(), b_, 9), 90.0f);
  EXPECT_FLOAT_EQ(Page::GetRowY(g(), a_, 2), 20.0f + kLineHeight * ui::kRowTextFactor);

  // While assigning, the start, vibration and defaults rows are grey.
  GuestAddr colour = Alloc(sizeof(Vec4));
  auto grey = [&](GuestAddr page, int32_t row) {
    Set4Floats(g(), colour, 1.0f, 1.0f, 1.0f, 0.25f);
    rex::CallVirtual<void>(g(), page, Widget::kSlotAdjustRowColour, row, colour);
    const Vec4& c = g().ref<Vec4>(colour);
    EXPECT_EQ(c.a, 0.25f);
    return c.r == 0.5f && c.g == 0.5f && c.b == 0.5f;
  };
  A().assigning = 1;
  B().assigning = 1;
  for (int32_t row = -2; row <= 13; ++row) {
    bool expect_a = row == 0 || row == 9 || row == 10;
    bool expect_b = row == 0 || row == 11 || row == 12;
    EXPECT_EQ(grey(a_, row), expect_a) << row;
    EXPECT_EQ(grey(b_, row), expect_b) << row;
  }
  A().assigning = 0;
  EXPECT_FALSE(grey(a_, 0));
}

}  // namespace
}  // namespace qf::test
