// The stage banner: showing and its refusals, the cursor and the confirm, the timing of one prompt
// and the blink, the layout of the choices, the picture, the pads it reads, and the page-set
// lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "core/flow/flow_state_steps.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/stage_fixture.h"
#include "world/display/display_class_tables.h"
#include "world/display/number_layouts.h"

namespace qf::test {
namespace {

class StageBannerTest : public StageTest {
 protected:
  StageBannerTest() {
    OnePlayer();
    // The picture's table as the program lays it out: its slot 9 builds the picture's rectangles.
    EXPECT_EQ(kDisplayClassSlots[53].number, 53);
    std::map<rex::GuestAddr, rex::GuestAddr> words;
    constexpr const rex::ClassTable* kPicture[] = {&kDisplayClasses[53]};
    PlantClassTableWords(image(), kPicture, words);
    BindClasses();
    strings_ = Alloc(4 * 64);
    image().U32(kTextBankTable + kTextBankSize * 5, strings_);
  }

  // The choices of `kind`: {value, text}; choice i's text id is 10 + i, its text "c<i>".
  void Kind(int32_t kind, std::vector<uint16_t> values, int16_t flag_base = 0) {
    rex::GuestAddr list = values.empty() ? 0 : Alloc(4 * uint32_t(values.size()));
    for (uint32_t i = 0; i < values.size(); ++i) {
      image().U16(list + 4 * i, values[i]);
      image().U16(list + 4 * i + 2, uint16_t(10 + i));
      image().U32(strings_ + 4 * (10 + i), Wide(u"c" + std::u16string(1, char16_t(u'0' + i))));
    }
    image().Words(kTextListTableA + 8 * uint32_t(kind), {list, uint32_t(values.size())});
    image().U16(kChoiceFlagBase + 2 * uint32_t(kind), uint16_t(flag_base));
  }
  rex::GuestAddr NewBanner() {
    rex::GuestAddr b = Alloc(sizeof(StageBanner));
    for (uint32_t i = 0; i < sizeof(StageBanner); ++i) g().set_u8(b + i, 0xA5);
    EXPECT_EQ(StageBanner::Construct(g(), b), b);
    return b;
  }
  StageBanner& B(rex::GuestAddr b) { return g().ref<StageBanner>(b); }
  int16_t State(rex::GuestAddr b) { return B(b).state.current; }
  void Steps(rex::GuestAddr b, int n) {
    for (int i = 0; i < n; ++i) StageBanner::Update(g(), b);
  }
  // One step with `bits` newly pressed on pad `pad`.
  void Press(rex::GuestAddr b, uint32_t bits, uint32_t pad = 0) {
    auto& l = B(b).listeners[pad];
    l.pad.pressed = bits;
    StageBanner::Update(g(), b);
    l.pad.pressed = 0;
  }
  // A banner of `kind` waiting for input (state 2).
  rex::GuestAddr Waiting(int32_t kind) {
    rex::GuestAddr b = NewBanner();
    Steps(b, 1);
    StageBanner::Show(g(), b, kind);
    Steps(b, 22);
    EXPECT_EQ(State(b), 2);
    return b;
  }
  rex::GuestAddr TextOf(rex::GuestAddr b) { return rex::AddrOf(b, &StageBanner::text); }
  rex::GuestAddr Picture(rex::GuestAddr b) { return rex::AddrOf(b, &StageBanner::picture); }

  rex::GuestAddr strings_ = 0;
};

TEST_F(StageBannerTest, IdleAfterItsFirstUpdateAndDrawsNothingThen) {
  Kind(2, {5, 6});
  rex::GuestAddr b = NewBanner();
  EXPECT_EQ(B(b).state.pending, kBannerIdle);
  Steps(b, 1);
  EXPECT_EQ(State(b), kBannerIdle);
  StageBanner::Draw(g(), b);
  for (uint32_t layer : {kBackdropLayer, kMessageLayer}) EXPECT_TRUE(Layer(layer).empty());
  EXPECT_TRUE(Strings(TextOf(b)).empty());
}

// Show restarts from any state with the cursor at 0; the backdrop fades from its current colour.
TEST_F(StageBannerTest, ShowWhileRunningRestarts) {
  Kind(4, {1, 2, 3});
  rex::GuestAddr b = Waiting(4);
  Press(b, 0x02);
  EXPECT_EQ(B(b).cursor, 1);
  float alpha = B(b).backdrop.colour[3];
  EXPECT_FLOAT_EQ(alpha, kBackdropAlpha);
  StageBanner::Show(g(), b, 4);
  EXPECT_EQ(B(b).cursor, 0);
  Steps(b, 1);
  EXPECT_EQ(State(b), 1);
  EXPECT_FLOAT_EQ(B(b).backdrop.start[3], alpha);
  Steps(b, 21);
  EXPECT_EQ(State(b), 2);
}

TEST_F(StageBannerTest, CursorMovesAndWraps) {
  struct Case {
    std::vector<uint16_t> choices;
    int32_t from;
    uint32_t buttons;
    int32_t to;
  };
  const Case cases[] = {
      {{1, 2, 3}, 2, 0x02, 0},                           // down on the last wraps to the first
      {{1, 2, 3}, 0, 0x01, 2},                           // up on the first wraps to the last
      {{1, 2, 3}, 0, 0x20, 1},                           // the left stick's down
      {{1, 2, 3}, 1, 0x10, 0},                           // and up
      {{7}, 0, 0x02, 0},                                 // one choice: down and up keep it
      {{7}, 0, 0x01, 0},       {{1, 2, 3}, 1, 0x04, 1},  // left is not a move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.choices.size() << " from " << c.from << " " << c.buttons);
    Kind(5, c.choices);
    rex::GuestAddr b = Waiting(5);
    B(b).cursor = c.from;
    ClearSounds();
    Press(b, c.buttons);
    EXPECT_EQ(B(b).cursor, c.to);
    EXPECT_EQ(Sounds(), c.buttons & 0x33 ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    EXPECT_EQ(State(b), 2);
  }
}

// Down and A in one step confirm the choice below: its value's low byte is the choice result, its
// flag is set, and the prompt runs 30 blinking steps, 60 steady ones and a 20-frame fade.
TEST_F(StageBannerTest, DownAndAConfirmTheChoiceBelow) {
  Kind(6, {0x0111, 0x1234, 0x0133}, 33);
  rex::GuestAddr b = Waiting(6);
  ClearSounds();
  GS().flagWords[1] = 0x1;
  Press(b, 0x1002);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(GS().nextStageType, 0x34);
  EXPECT_EQ(uint32_t(GS().flagWords[1]), 0x1u | 0x4u);  // flag 34
  EXPECT_EQ(uint32_t(GS().flagWords[0]), 0u);
  std::vector<int16_t> states;
  int16_t last = -1;
  std::vector<int> lengths;
  for (int n = 0; n < 200 && State(b) != kBannerIdle; ++n) {
    Steps(b, 1);
    if (State(b) != last) {
      states.push_back(last = State(b));
      lengths.push_back(0);
    }
    ++lengths.back();
  }
  EXPECT_EQ(states, (std::vector<int16_t>{3, 4, 5, 6}));
  // Each hold runs out after 30 (60) invokes and the fade after 20 frames; the step after sees it.
  EXPECT_EQ(lengths, (std::vector<int>{31, 61, 21, 1}));
  EXPECT_FLOAT_EQ(B(b).dimLevel, 0.0f);
}

// Input counts only while the banner waits for it (state 2).
TEST_F(StageBannerTest, InputOnlyWhileWaiting) {
  Kind(2, {1, 2});
  rex::GuestAddr b = NewBanner();
  Steps(b, 1);
  Press(b, 0x1002);  // idle
  StageBanner::Show(g(), b, 2);
  Steps(b, 3);
  Press(b, 0x1002);  // fading in
  EXPECT_EQ(State(b), 1);
  EXPECT_EQ(B(b).cursor, 0);
  Steps(b, 20);
  Press(b, 0x1000);
  EXPECT_EQ(B(b).state.pending, 3);
  Steps(b, 1);
  ClearSounds();
  Press(b, 0x1002);  // blinking
  EXPECT_EQ(B(b).cursor, 0);
  EXPECT_TRUE(Sounds().empty());
}

// The choices are listed around the centre; the highlighted one in the highlight colour, the
// others grey by dimLevel; in state 3 the highlight blinks on bit 1 of the hold count.
TEST_F(StageBannerTest, ChoicesLayoutColoursAndBlink) {
  Kind(3, {1, 2, 3});
  rex::GuestAddr b = Waiting(3);
  B(b).cursor = 1;
  StageBanner::Draw(g(), b);
  auto lines = Strings(TextOf(b));
  ASSERT_EQ(lines.size(), 3u);
  float step = kBannerSpacing * FontGetLineHeight(g(), TextOf(b));
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i].text, u"c" + std::u16string(1, char16_t(u'0' + i)));
    EXPECT_FLOAT_EQ(lines[i].x, kCentreX);
    EXPECT_FLOAT_EQ(lines[i].y, kCentreY - 0.5f * 3 * step + float(i) * step);
  }
  EXPECT_FLOAT_EQ(lines[1].alpha, 0.9f);
  std::vector<TextNode> nodes = Nodes(TextOf(b));
  auto main_colour = [&](uint32_t line) {
    uint32_t seen = 0;
    for (const TextNode& n : nodes) {
      if (n.offsetX == 0.0f && n.offsetY == 0.0f && seen++ == line) {
        return std::array<float, 4>{n.colour[0], n.colour[1], n.colour[2], n.colour[3]};
      }
    }
    return std::array<float, 4>{};
  };
  EXPECT_FLOAT_EQ(main_colour(1)[1], 0.2f);
  EXPECT_FLOAT_EQ(main_colour(0)[0], 1.0f);  // dimLevel 1: white

  TextObjectDraw(g(), TextOf(b));
  B(b).dimLevel = 0.5f;
  StageBanner::Draw(g(), b);
  nodes = Nodes(TextOf(b));
  EXPECT_FLOAT_EQ(main_colour(2)[0], 0.5f + 0.5f * kGrey);
  EXPECT_FLOAT_EQ(main_colour(2)[3], 1.0f);

  Press(b, 0x1000);
  Steps(b, 1);
  ASSERT_EQ(State(b), 3);
  for (int32_t count : {30, 29, 28, 27, 26, 25, 24, 23}) {
    SCOPED_TRACE(count);
    TextObjectDraw(g(), TextOf(b));
    B(b).holdTimer.count = count;
    StageBanner::Draw(g(), b);
    EXPECT_EQ(Strings(TextOf(b))[1].alpha, (count & 2) ? 1.0f : 0.0f);
  }
}

// The picture of the highlighted choice, when its flag is set in the saved progress: the table's
// signed byte clamped to 0..99; none for kinds 0, 1 and 18; kind 7's last choice shows 0.
TEST_F(StageBannerTest, PictureOfTheHighlightedChoice) {
  struct Case {
    int32_t kind;
    int32_t cursor;
    bool flag;
    uint8_t tableByte;
    int32_t shown;  // -1: no picture
  };
  const Case cases[] = {
      {2, 0, true, 120, 99}, {2, 1, true, 0x80, 0}, {2, 1, true, 42, 42},
      {2, 0, false, 42, -1}, {0, 0, true, 42, -1},  {1, 0, true, 42, -1},
      {18, 0, true, 42, -1}, {7, 2, true, 42, 0},   {7, 1, true, 42, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " choice " << c.cursor);
    Kind(c.kind, {20, 21, 22}, 3);
    image().U8(kStageDifficultyTable + 20 + uint32_t(c.cursor), c.tableByte);
    auto& progress = g().ref<ProgressData>(GetProgressData(g()));
    progress.kindBits[0] = c.flag ? 1u << (3 + c.cursor) : 0u;
    rex::GuestAddr b = Waiting(c.kind);
    B(b).cursor = c.cursor;
    DisplayObject53& picture = g().ref<DisplayObject53>(Picture(b));
    picture.value = 77;
    ClearLayers();
    picture.list.count = 0;
    StageBanner::Draw(g(), b);
    std::vector<uint32_t> layer = Layer(kMessageLayer);
    bool drawn = std::find(layer.begin(), layer.end(), Picture(b)) != layer.end();
    EXPECT_EQ(drawn, c.shown >= 0);
    // A shown picture builds its rectangles for the frame (slot 9), a hidden one none.
    EXPECT_EQ(picture.list.count > 0, c.shown >= 0);
    if (c.shown >= 0) {
      EXPECT_EQ(int32_t(picture.value), c.shown);
    }
  }
}

TEST_F(StageBannerTest, RefusedKindsAndEmptyLists) {
  Kind(9, {});
  Kind(2, {1});
  rex::GuestAddr b = NewBanner();
  Steps(b, 1);
  B(b).kind = 2;
  for (int32_t kind : {-1, 19, 9}) {
    SCOPED_TRACE(kind);
    StageBanner::Show(g(), b, kind);
    EXPECT_EQ(B(b).state.current, kBannerIdle);
    EXPECT_EQ(B(b).state.first, 0);
    EXPECT_EQ(B(b).kind, 2);
  }
  EXPECT_EQ(logs().Count("stage banner of kind"), 2u);  // once per call site
}

TEST_F(StageBannerTest, AFlagOutsideTheSixtyFourIsNotSet) {
  Kind(3, {5, 6}, 69);
  rex::GuestAddr b = Waiting(3);
  for (uint32_t i = 0; i < 4; ++i) GS().flagWords[i] = 0;
  Press(b, 0x1002);  // choice 1: flag 70
  EXPECT_EQ(GS().nextStageType, 6);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(uint32_t(GS().flagWords[i]), 0u) << i;
  EXPECT_EQ(logs().Count("outside the 64 flags"), 1u);
}

// The pads of the players' slots; a pad index of 12 or more has no listener and is skipped.
TEST_F(StageBannerTest, PressedButtonsOfThePlayersPads) {
  rex::GuestAddr b = NewBanner();
  rex::GuestAddr setup = GetPlayerSetup(g());
  PlayerSetup::SetPad(g(), setup, 0, 12);
  PlayerSetup::SetPad(g(), setup, 4, 3);
  for (uint32_t pad = 0; pad < 12; ++pad) B(b).listeners[pad].pad.pressed = 1u << pad;
  EXPECT_EQ(StageBanner::GetPressedButtons(g(), b), 1u << 3);
  PlayerSetup::SetPad(g(), setup, 5, 3);  // two slots on one pad
  PlayerSetup::SetPad(g(), setup, 0, 1);
  EXPECT_EQ(StageBanner::GetPressedButtons(g(), b), (1u << 3) | (1u << 1));
}

TEST_F(StageBannerTest, PageSetByTheRulesOption) {
  auto& profile = GS().profile;
  profile.flags = 0x1;
  EXPECT_EQ(GetPageSetRecord(g(), 2), kTextListTableB + 16);
  profile.flags = 0x2;
  EXPECT_EQ(GetPageSetRecord(g(), 2), kTextListTableC + 16);
  EXPECT_EQ(GetPageSetRecord(g(), 0), kTextListTableC);
}

}  // namespace
}  // namespace qf::test
