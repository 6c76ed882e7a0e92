#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/drawing/fader.h"
#include "core/drawing/graphics_area.h"
#include "core/files/resource_set.h"
#include "core/handles/handle.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/hud/hud.h"
#include "tests/scenes/support/picture_files.h"
#include "tests/ui/option_pages/option_pages_fixture.h"
#include "ui/elements/text_box_list.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/option_pages/paged_menus.h"
#include "ui/option_pages/text_roll.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

constexpr uint32_t kA = 0x1000, kB = 0x2000, kX = 0x4000, kStart = 0x400000;
constexpr uint32_t kUp = 0x01, kDown = 0x20, kLB = 0x10000;

// A framed menu with its table (the widget's words, its polls, a recording OnShoulderStep) and
// screen fader 0 to dim.
class PagedMenuTest : public OptionPagesTest {
 protected:
  PagedMenuTest() {
    ScreenFadersCreate(g());
    menu_ = NewObject(sizeof(FramedMenuWidget) + 256, FramedMenuWidget::kSlots);
    F().dimOnPaging = 0;
    F().textBoxList = 0;
    on_step_ = FakeSlot(menu_, Widget::kSlotOnShoulderStep);
    W(menu_).state.current = W(menu_).state.pending = kWidgetActive;
  }
  FramedMenuWidget& F() { return g().ref<FramedMenuWidget>(menu_); }
  const Fader& DimFader() { return g().ref<Fader>(g().u32(gfx::kScreenFaderTable)); }
  uint32_t Accept(uint32_t pressed) {
    Press(menu_, pressed);
    ClearSounds();
    return rex::CallVirtual<uint32_t>(g(), menu_, Widget::kSlotPollAccept);
  }
  uint32_t Back(uint32_t pressed) {
    Press(menu_, pressed);
    ClearSounds();
    return rex::CallVirtual<uint32_t>(g(), menu_, Widget::kSlotPollBack);
  }
  GuestAddr menu_ = 0, on_step_ = 0;
};

TEST_F(PagedMenuTest, EnterAndLeaveThePagedView) {
  for (bool dim : {false, true}) {
    F().dimOnPaging = dim;
    W(menu_).cursorVisible = 1;
    EXPECT_EQ(Accept(kB), 1u);  // not accept: nothing
    EXPECT_EQ(W(menu_).closedByAccept, 0);
    EXPECT_EQ(Accept(kA), 1u);
    EXPECT_EQ(W(menu_).closedByAccept, 1);
    EXPECT_EQ(W(menu_).cursorVisible, 0);
    EXPECT_EQ(W(menu_).state.pending, kWidgetActive);
    EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69}));
    EXPECT_EQ(CallCount(on_step_), dim ? 2u : 1u);
    if (dim) {
      EXPECT_EQ(DimFader().target[3], ui::kPagedViewDimAlpha);
    }
    // Accept in the paged view is ignored.
    EXPECT_EQ(Accept(kA), 1u);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Back(kLB), 1u);

    // Back reopens the list with its opening animation.
    W(menu_).pulseTimer = 0.5f;
    W(menu_).closedFlag = 1;
    EXPECT_EQ(Back(kB), 0u);
    EXPECT_EQ(W(menu_).closedByAccept, 0);
    EXPECT_EQ(W(menu_).closedByBack, 0);
    EXPECT_EQ(W(menu_).closedFlag, 0);
    EXPECT_EQ(W(menu_).cursorVisible, 1);
    EXPECT_EQ(W(menu_).state.pending, kWidgetOpeningFromPreset);
    EXPECT_EQ(W(menu_).pulseTimer, 1.0f);
    EXPECT_EQ(Sounds(), (std::vector<uint32_t>{333}));
    if (dim) {
      EXPECT_EQ(DimFader().target[3], ui::kListViewDimAlpha);
    }
    W(menu_).state.pending = kWidgetActive;
  }
}

TEST_F(PagedMenuTest, TheTrailHidesAndReopensWithThePagedView) {
  GuestAddr list = Alloc(sizeof(UiTextBoxList));
  UiTextBoxList::Construct(g(), list);
  GuestAddr text = Alloc(8);
  image().WideString(text, u"ab");
  UiTextBoxList::AddShown(g(), list, text);
  F().textBoxList = list;
  const UiTextBox& box = g().ref<UiTextBoxList>(list).boxes[0];
  EXPECT_EQ(Accept(kA), 1u);
  EXPECT_EQ(box.state.pending, kWidgetClosed);
  EXPECT_EQ(Back(kB), 0u);
  EXPECT_EQ(box.state.pending, kWidgetOpeningFromPreset);
  // The alternative back closes the menu and leaves the trail hidden.
  W(menu_).altBackMask = kStart;
  W(menu_).state.pending = kWidgetActive;
  Accept(kA);
  EXPECT_EQ(Back(kStart), 0u);
  EXPECT_EQ(box.state.pending, kWidgetClosed);
}

TEST_F(PagedMenuTest, AlternativeBackClosesAndTheListPollsBack) {
  W(menu_).altBackMask = kStart;
  EXPECT_EQ(Accept(kA), 1u);
  EXPECT_EQ(Back(kStart), 0u);
  EXPECT_EQ(W(menu_).closedByAccept, 0);
  EXPECT_EQ(W(menu_).closedByBack, 1);
  EXPECT_EQ(W(menu_).closedByAltBack, 1);
  EXPECT_EQ(W(menu_).state.pending, kWidgetClosing);
  EXPECT_TRUE(Sounds().empty());
  // In the list, back is the widget's back; with accept in the same frame the paged update polls
  // back first and the menu closes by back.
  W(menu_).state.pending = kWidgetActive;
  W(menu_).closedByBack = 0;
  Press(menu_, kA | kB);
  EXPECT_EQ(MenuWidget::UpdateActivePaged(g(), menu_), 0u);
  EXPECT_EQ(W(menu_).closedByBack, 1);
  EXPECT_EQ(W(menu_).closedByAccept, 0);
}

// A text roll on the plain widget with its update and draw; lines 20 high (the font's), the
// styles of lines 0 to 5 below and every other line empty; line n's text is "n".
class TextRollTest : public OptionPagesTest {
 protected:
  TextRollTest() {
    roll_ = NewObject(sizeof(TextRollWidget), TextRollWidget::kSlots);
    R().firstLine = 0;
    R().holdFrames = 0;
    R().rollEnded = R().rollFinished = 0;
    W(roll_).state.current = W(roll_).state.pending = kWidgetActive;
    for (int32_t n = 0; n < ui::kRollLines; ++n) g().set_u8(ui::kTextRollStyles + n, 5);
    const uint8_t styles[] = {0, 3, 4, 6, 5, 1};
    GuestAddr strings = Alloc(4 * ui::kRollLines);
    for (uint32_t n = 0; n < 6; ++n) {
      g().set_u8(ui::kTextRollStyles + n, styles[n]);
      std::u16string s = std::u16string(1, char16_t(u'0' + n));
      GuestAddr text = Alloc(4);
      image().WideString(text, s);
      g().set_u32(strings + 4 * n, text);
    }
    g().set_u32(kTextBankTable + kTextBankSize * 9, strings);
  }
  TextRollWidget& R() { return g().ref<TextRollWidget>(roll_); }
  std::vector<Queued> Draw(float scroll_y) {
    R().scrollY = scroll_y;
    ClearNodes(PrimaryText(roll_));
    rex::CallVirtual<void>(g(), roll_, Widget::kSlotDraw);
    return Nodes(PrimaryText(roll_));
  }
  uint32_t Step(uint32_t held, uint32_t pressed = 0) {
    Press(roll_, pressed, held);
    return rex::CallVirtual<uint32_t>(g(), roll_, Widget::kSlotUpdateActive);
  }
  GuestAddr roll_ = 0;
};

TEST_F(TextRollTest, LinesByStyleAndTheVisibleBand) {
  // Lines 0 to 5 from y = -40: line 0 lies above the band, line 1 on its top edge; line 3 takes
  // line 2's place and colour with its own flags; line 4 is empty; the heading (line 5, y 60)
  // stops at the heading line.
  auto nodes = Draw(-40.0f);
  ASSERT_EQ(nodes.size(), 4u);
  struct Line {
    std::u16string text;
    float x, y;
    uint32_t flags;
    float blue;
  };
  const Line lines[] = {{u"1", ui::kRollLeftX, -20.0f, 0, ui::kImageGrey},
                        {u"2", ui::kRollRightX, 0.0f, 1, 1.0f},
                        {u"3", ui::kRollRightX, 20.0f, 0, 1.0f},
                        {u"5", ui::kLayoutX, ui::kLayoutY, 2, 1.0f}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(nodes[i].text, lines[i].text) << i;
    EXPECT_EQ(nodes[i].x, lines[i].x) << i;
    EXPECT_EQ(nodes[i].y, lines[i].y) << i;
    EXPECT_EQ(nodes[i].flags, lines[i].flags) << i;
    EXPECT_EQ(nodes[i].colour[2], lines[i].blue) << i;
  }
  EXPECT_EQ(R().rollEnded, 0);
  R().holdFrames = 99;
  // A line exactly on the band's bottom is not drawn; a heading below the heading line is drawn
  // where it is.
  nodes = Draw(ui::kRollBottomY - 20.0f);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].text, u"0");
  EXPECT_EQ(nodes[1].y, ui::kRollBottomY + 80.0f);
  EXPECT_EQ(R().holdFrames, 0);
  // A roll that has not entered the screen draws only its headings and touches no flag.
  R().holdFrames = 99;
  nodes = Draw(ui::kRollBottomY);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(R().holdFrames, 99);
  EXPECT_EQ(R().rollFinished, 0);
  // Not Active: nothing.
  W(roll_).state.current = kWidgetClosing;
  EXPECT_TRUE(Draw(0.0f).empty());
}

TEST_F(TextRollTest, EndAndHeadingFade) {
  struct Case {
    int32_t hold;
    float alpha;
  };
  for (const Case& c :
       {Case{0, 1.0f}, Case{150, 30.0f * ui::kFadeStep}, Case{180, 0.0f}, Case{200, 0.0f}}) {
    R().holdFrames = c.hold;
    R().rollEnded = R().rollFinished = 0;
    auto nodes = Draw(-1000.0f);
    ASSERT_EQ(nodes.size(), 1u) << c.hold;
    EXPECT_EQ(nodes[0].y, ui::kLayoutY);
    EXPECT_FLOAT_EQ(nodes[0].colour[3], c.alpha) << c.hold;
    EXPECT_EQ(R().rollEnded, 1);
    EXPECT_EQ(R().rollFinished, 1);
    EXPECT_EQ(R().holdFrames, c.hold);  // nothing advances it
  }
  // Past the last line: nothing drawn, both flags at once. A negative first line starts at 0.
  R().firstLine = ui::kRollLines;
  R().rollEnded = R().rollFinished = 0;
  EXPECT_TRUE(Draw(100.0f).empty());
  EXPECT_EQ(R().rollFinished, 1);
  R().firstLine = -3;
  auto nodes = Draw(0.0f);
  ASSERT_FALSE(nodes.empty());
  EXPECT_EQ(nodes[0].text, u"0");
  EXPECT_EQ(nodes[0].y, 0.0f);
}

TEST_F(TextRollTest, SpeedPauseAndClosing) {
  struct Case {
    uint32_t held;
    uint8_t ended;
    float start, expected;
  };
  const Case cases[] = {
      {0, 0, 100.0f, 100.0f + ui::kRollStepAuto},
      {kX | kUp, 0, 100.0f, 100.0f},
      {kUp, 0, 100.0f, 100.0f + ui::kRollStepUp},
      {kDown, 0, 100.0f, 100.0f + ui::kRollStepDown},
      {kUp | kDown, 0, 100.0f, 100.0f + ui::kRollStepUp},
      {0, 1, 100.0f, 100.0f},  // the end blocks negative steps
      {kUp, 1, 100.0f, 100.0f + ui::kRollStepUp},
      {kUp, 0, ui::kRollBottomY, ui::kRollBottomY},
  };
  for (const Case& c : cases) {
    R().rollEnded = c.ended;
    R().scrollY = c.start;
    EXPECT_EQ(Step(c.held), 1u);
    EXPECT_EQ(R().scrollY, c.expected) << c.held << " " << +c.ended;
  }
  // Held bits count only while input is enabled.
  W(roll_).inputEnabled = 0;
  R().rollEnded = 0;
  R().scrollY = 100.0f;
  Step(kUp);
  EXPECT_EQ(R().scrollY, 100.0f + ui::kRollStepAuto);
  W(roll_).inputEnabled = 1;

  // Back closes the roll; so does its end, as an accept.
  EXPECT_EQ(Step(0, kB), 0u);
  EXPECT_EQ(W(roll_).closedByBack, 1);
  W(roll_).closedByBack = 0;
  W(roll_).state.pending = kWidgetActive;
  R().rollFinished = 1;
  EXPECT_EQ(Step(0), 0u);
  EXPECT_EQ(W(roll_).closedByAccept, 1);
  EXPECT_EQ(W(roll_).state.pending, kWidgetClosing);
}

// A sub-state panel on the plain widget.
using SubStatePanelTest = OptionPagesTest;

TEST_F(SubStatePanelTest, ResetOnActivation) {
  GuestAddr panel = NewObject(sizeof(SubStateMenuPanel), SubStateMenuPanel::kSlots);
  auto& p = g().ref<SubStateMenuPanel>(panel);
  for (uint8_t keep : {0, 1}) {
    p.keepSubState = keep;
    StateLatchInit(g(), AddrOf(panel, &SubStateMenuPanel::subState), 6);
    StateLatchCommit(g(), AddrOf(panel, &SubStateMenuPanel::subState));
    W(panel).cursorBar.rectangle.scale.y = 0.0f;
    rex::CallVirtual<void>(g(), panel, Widget::kSlotOnActivated);
    EXPECT_EQ(p.subState.current, keep ? 6 : 0) << +keep;
    EXPECT_EQ(p.subState.first, keep ? 0 : 1) << +keep;
    EXPECT_EQ(W(panel).cursorBar.rectangle.scale.y, 1.0f);
  }
}

// A slot image panel whose image binds through the program's own slot 6, a main pack whose blocks
// 94 to 98 hold picture files (block 94 a picture of kWide x kHigh texels, block n of the others n
// texels wide, so that the bound texture's width names the block), and the fighter of slot 1 of
// kind 7.
class SlotImageTest : public OptionPagesTest {
 protected:
  static constexpr uint32_t kBlocks = 100, kWidePicture = 94;
  static constexpr int32_t kWide = 256, kHigh = 128;

  SlotImageTest() {
    panel_ = NewObject(sizeof(SlotImagePanel));
    P().slotIndex = 0;
    P().useLiveFighter = 1;
    W(panel_).panelImageEnabled = 0;

    const std::vector<uint8_t> pack = PicturePack(kBlocks, {{94, PictureFile(kWide, kHigh)},
                                                            {95, PictureFile(95)},
                                                            {96, PictureFile(96)},
                                                            {97, PictureFile(97)},
                                                            {98, PictureFile(98)}});
    const uint32_t size = uint32_t(pack.size());
    pack_ = Alloc(size, 4096);
    std::memcpy(g().host(pack_), pack.data(), size);
    GuestAddr request = Alloc(sizeof(LoadRequest));
    g().ref<LoadRequest>(request).data = pack_;
    auto& h = g().ref<ResourcePackHandle>(GetResourcePack(g()));
    h.mainPack = request;
    h.mainPackSize = size;

    fighter_ = Alloc(1024);
    g().ref<GameObject>(fighter_).body.kind = 7;
    HandleRelease(g(), GameStateSlotHandle(1), fighter_);
    GameStateView(g()).slotEntries[1] = 7;
  }
  SlotImagePanel& P() { return g().ref<SlotImagePanel>(panel_); }
  GuestAddr Image() { return AddrOf(panel_, &Widget::panelImage); }
  GuestAddr SavedKind(uint32_t slot) {
    return AddrOf(AddrOf(GetProgressData(g()), &ProgressData::tail), &ProgressTail::slotEntries) +
           slot;
  }
  // The pack block whose picture the panel image holds; 0 for none.
  uint32_t BoundBlock() {
    const int32_t width = BoundTextureWidth(g(), Image());
    return width == kWide ? kWidePicture : uint32_t(width);
  }
  // Binds the slot's picture to an image that holds none, with the image off; answers the block
  // bound (0: none), and that the image is on when one is.
  uint32_t Bind() {
    GraphicsObjectReleaseTextures(g(), Image());
    W(panel_).panelImageEnabled = 0;
    SlotImagePanel::BindKindImage(g(), panel_);
    const uint32_t block = BoundBlock();
    EXPECT_EQ(W(panel_).panelImageEnabled, block != 0 ? 1 : 0) << block;
    return block;
  }

  GuestAddr panel_ = 0, pack_ = 0, fighter_ = 0;
};

TEST_F(SlotImageTest, PictureByKind) {
  // The live fighter of kind 7 shows kind 2's picture, block 94.
  EXPECT_EQ(Bind(), 94u);
  // The saved kinds, by slot: 0 and 2 -> 94, 1 -> 98, 3 -> 95, 4 -> 96, 5 -> 97, 6 -> 94.
  P().useLiveFighter = 0;
  const uint32_t expected[] = {94, 98, 94, 95, 96, 97, 94};
  for (uint8_t kind = 0; kind < 7; ++kind) {
    g().set_u8(SavedKind(1), kind);
    EXPECT_EQ(Bind(), expected[kind]) << +kind;
  }
  // A saved -1, an empty live slot, an empty handle: nothing, and the image stays off.
  g().set_u8(SavedKind(1), 0xFF);
  EXPECT_EQ(Bind(), 0u);
  P().useLiveFighter = 1;
  GameStateView(g()).slotEntries[1] = -1;
  EXPECT_EQ(Bind(), 0u);
  GameStateView(g()).slotEntries[1] = 3;
  HandleRelease(g(), GameStateSlotHandle(1), 0);
  EXPECT_EQ(Bind(), 0u);
}

TEST_F(SlotImageTest, BoundEachTimeThePanelBecomesActive) {
  // The Hud's player boxes take the class's table; their activation binds the slot's picture.
  W(panel_).vtable = rex::ClassTableAddress(g(), kSlotImagePanelClass);
  ASSERT_NE(W(panel_).vtable, 0u);
  rex::CallVirtual<void>(g(), panel_, Widget::kSlotOnActivated);
  EXPECT_EQ(BoundBlock(), 94u);
  EXPECT_EQ(W(panel_).panelImageEnabled, 1);
  // The slot's character changed while the panel was closed: the next opening shows the new one.
  g().ref<GameObject>(fighter_).body.kind = 3;
  rex::CallVirtual<void>(g(), panel_, Widget::kSlotOnActivated);
  EXPECT_EQ(BoundBlock(), 95u);
}

// Opened and drawn through the class's table, as the Hud opens and draws its player boxes: a
// 256 x 128 picture in a 100 x 50 panel shows its middle, inset by half a texel.
TEST_F(SlotImageTest, ThePanelShowsAWindowOfItsSizeFromTheMiddleOfThePicture) {
  Widget& w = W(panel_);
  w.vtable = rex::ClassTableAddress(g(), kSlotImagePanelClass);
  w.state.current = kWidgetActive;
  w.visible = 1;
  w.panelQuad.rectangle.size = {100.0f, 50.0f};
  w.panelQuad.rectangle.scale = {1.0f, 1.0f};
  rex::CallVirtual<void>(g(), panel_, Widget::kSlotOnActivated);
  rex::CallVirtual<void>(g(), panel_, Widget::kSlotDraw);
  const GraphicsObjectQuad& image = w.panelImage;
  EXPECT_EQ(image.base.width, 100);
  EXPECT_EQ(image.base.height, 50);
  EXPECT_NEAR(image.uv0.x, 0.3066f, 1e-4f);
  EXPECT_NEAR(image.uv0.y, 0.3086f, 1e-4f);
  EXPECT_NEAR(image.uv1.x, 0.6934f, 1e-4f);
  EXPECT_NEAR(image.uv1.y, 0.6914f, 1e-4f);
  const std::vector<uint32_t> layer = Layer11();
  EXPECT_NE(std::find(layer.begin(), layer.end(), Image()), layer.end());
  EXPECT_EQ(std::find(layer.begin(), layer.end(), AddrOf(panel_, &Widget::panelQuad)), layer.end());
}

TEST_F(SlotImageTest, SlotsPastTheTablesAndNoPack) {
  // Slot index 31 names slot 32, past the 32 slots; an index of -1 wraps to slot 0.
  P().useLiveFighter = 0;
  P().slotIndex = 31;
  EXPECT_EQ(Bind(), 0u);
  P().slotIndex = 0xFFFFFFFFu;
  g().set_u8(SavedKind(0), 3);
  EXPECT_EQ(Bind(), 95u);
  // Without a main pack there is no picture to bind.
  g().ref<ResourcePackHandle>(GetResourcePack(g())).mainPack = 0;
  EXPECT_EQ(Bind(), 0u);
}

}  // namespace
}  // namespace qf::test
