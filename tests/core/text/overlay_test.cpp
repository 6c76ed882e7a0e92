// The system overlay texts, the debug text overlay and the frame globals' text shortcuts.
#include <bit>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/main_loop/frame_globals.h"
#include "core/main_loop/frame_profiler.h"
#include "core/session/session_service.h"
#include "core/system/platform_services.h"
#include "core/text/overlays.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/text_draw_fixture.h"

namespace qf::test {
namespace {

// Reads the count word at offset 4 of a layer's 12-byte list record. The overlays register in
// layer 15, so tests compare this count before and after a draw.
uint32_t ListCount(rex::Guest g, uint32_t layer) {
  return g.u32(gfx::kDrawLayerLists + 12 * layer + 4);
}

// The layer and pass lists have to exist before an overlay can register a text object, so the
// constructor sets them up and the destructor tears them down around each test.
class OverlayTest : public TextDrawTest {
 protected:
  OverlayTest() {
    InitDrawLayerLists(g());
    InitDrawPassLists(g());
  }
  ~OverlayTest() override {
    TeardownDrawLayerLists(g());
    TeardownDrawPassLists(g());
  }
  // Returns the most recently queued text. An empty queue and a queued empty string both give u"",
  // so tests that care about the difference look at Nodes as well.
  std::u16string LastText(uint32_t object) {
    auto nodes = Nodes(object);
    if (nodes.empty()) return u"";
    // nodesEnd points one past the last node, so the last node starts one node size before it.
    uint32_t last = T(object).nodesEnd - uint32_t(sizeof(TextNode));
    return stl::WString::Read(g(), last + kTextNodeText);
  }
};

// Puts two shadowless text objects, two fake panels and a fake session service where
// SystemOverlayDraw looks for them. With the shadow off each string takes a single node, so node 0
// of b_ is the string itself.
class SystemOverlay : public OverlayTest {
 protected:
  SystemOverlay() {
    a_ = NewText();
    b_ = NewText();
    T(a_).shadow = 0;
    T(b_).shadow = 0;
    rex::StoreU32(base(), kOverlayTextA, a_);
    rex::StoreU32(base(), kOverlayTextB, b_);
    rex::StoreU32(base(), kFrameWaitStatus, 1);
    // The message tables hold guest addresses of texts, so an entry gets a pointer; the dot and
    // time formats below are written in place as characters.
    image().U32(addr::kOverlayMessageATexts, Wide(u"AA"));
    image().U32(addr::kOverlayMessageBTexts, Wide(u"BB"));
    image().WideString(addr::kOverlayDots, u".");
    image().WideString(addr::kOverlayTimeFormat, u"%d.%02d");
    // The layout values differ from each other so that an expected position or size shows which of
    // them went into it.
    image().Floats(addr::kOverlayTextX, {100});
    image().Floats(addr::kOverlayMessageAY, {50});
    image().Floats(addr::kOverlayMessageBY, {80});
    image().Floats(addr::kFloat820011E4, {4});
    image().Floats(addr::kOverlayPanelMarginY, {2});
    image().Floats(addr::kOverlayPanelAExtraWidth, {10});
    image().Floats(addr::kOverlayPanelBExtraWidth, {20});
    image().Floats(addr::kOverlayPanelExtraHeight, {6});
    image().Floats(kFullColour, {1, 1, 1, 1});
    // Two panels whose table answers slot 6 (build vertices) with a recording fake.
    build_ = NextFakeAddress();
    FakeReturning(build_, 0);
    // Seven 4-byte slots, so that slot 6 is the last one. Both panels share the table, and
    // CallCount(build_) therefore counts builds of either panel.
    uint32_t table = Alloc(28);
    image().VTable(table, {0, 0, 0, 0, 0, 0, build_});
    for (int i = 0; i < 2; ++i) {
      panels_[i] = Alloc(304);
      image().U32(panels_[i], table);
      image().U32(panels_[i] + 4, 5);
      image().U32(kOverlayPanels + 4 * i, panels_[i]);
    }
    // A session service in state 6.
    state_ = 6;
    uint32_t service = Alloc(8), stable = Alloc(27 * 4), slot = NextFakeAddress();
    // Reads state_ at call time, so a test can change the session state between frames. The value
    // is sign-extended to fill the register, which matters for the -1 case.
    Fake(slot, [this](rex::Guest g) { g.ctx.r3.u64 = uint64_t(int64_t(state_)); });
    image().U32(stable + 26 * 4, slot);
    image().U32(service, stable);
    image().U32(kSessionService, service);
  }
  float PanelScaleX(int i) { return rex::LoadF32(base(), panels_[i] + 296); }
  // Runs one overlay frame that ends with the timer at timer_after. The draw advances the timer
  // before it picks the dots, hence the value one lower; for 0 the store is 0xFFFFFFFF, which
  // wraps to 0.
  void Frame(uint32_t timer_after) {
    rex::StoreU32(base(), kOverlayAnimTimer, timer_after - 1);
    SystemOverlayDraw(g());
  }
  uint32_t a_ = 0, b_ = 0, build_ = 0, panels_[2] = {};
  int32_t state_ = 6;
};

// The number of dots is timer / 16 modulo 4, plus 1: 47 gives 2 + 1 = 3 dots, and 64 starts again
// at one. The panel is sized from the bare message, so it keeps its width while the dots change.
TEST_F(SystemOverlay, DotsCycleWithTheTimerAndThePanelIgnoresThem) {
  rex::StoreU8(base(), kFrameNotPlayed, 1);
  const std::pair<uint32_t, std::u16string> cases[] = {
      {0, u"AA."},    {15, u"AA."},    {16, u"AA.."},   {31, u"AA.."}, {32, u"AA..."},
      {47, u"AA..."}, {48, u"AA...."}, {63, u"AA...."}, {64, u"AA."}};
  for (const auto& [timer, want] : cases) {
    Frame(timer);
    EXPECT_EQ(LastText(a_), want) << "timer " << timer;
    EXPECT_EQ(PanelScaleX(0), 10.0f + 28.0f) << "timer " << timer;  // "AA" is 28 wide
    // Drawing empties the queue; without it a frame that queued nothing would still pass on the
    // text left by the previous one.
    TextObjectDraw(g(), a_);
  }
  // The text position less the margins: 100 - 4 = 96 across and 50 - 2 = 48 down.
  EXPECT_EQ(rex::LoadF32(base(), panels_[0] + 272), 96.0f);
  EXPECT_EQ(rex::LoadF32(base(), panels_[0] + 276), 48.0f);
  // Line height 30 times the vertical scale 1, plus the extra height 6.
  EXPECT_EQ(rex::LoadF32(base(), panels_[0] + 300), 30.0f * 1.0f + 6.0f);
  EXPECT_EQ(CallCount(build_), std::size(cases));
}

TEST_F(SystemOverlay, PanelHeightIsOneFusedMultiplyAddRoundedOnce) {
  // Line height 2^-24 (1 + 2^-23) times scale 1 - 2^-23 is 2^-24 - 2^-70; plus 1 + 2^-23 that lies
  // just below a halfway point, which a double fma rounded again to single would overshoot.
  rex::StoreU32(base(), font_ + 12, 0x33800001);  // the font's line spacing
  T(a_).scaleY = std::bit_cast<float>(0x3F7FFFFEu);
  image().U32(addr::kOverlayPanelExtraHeight, 0x3F800001);
  rex::StoreU8(base(), kFrameNotPlayed, 1);
  Frame(0);
  // Compared as bits because the wrong answer is the very next float: rounding twice lands on the
  // tie, which goes to the even neighbour 0x3F800002.
  EXPECT_EQ(rex::LoadU32(base(), panels_[0] + 300), 0x3F800001u);
}

// The time is in sixtieths of a second with the hundredths cut off: 149 is 2 s and 29/60, shown as
// 2.48, and 181 is 3 s and 1/60, shown as 3.01. The value 150 hides the message although 149 and
// 181 show it, so this is no plain upper limit. States 5 and -1 hide it too.
TEST_F(SystemOverlay, MessageBDependsOnTheTimeValueAndTheSessionState) {
  rex::StoreU8(base(), kLocalCountdownShown, 1);
  struct Case {
    uint16_t v;
    int32_t state;
    const char16_t* time;  // nullptr: hidden
  } cases[] = {
      {150, 6, nullptr}, {149, 6, u"2.48"}, {0, 6, u"0.00"},
      {181, 6, u"3.01"}, {100, 5, nullptr}, {100, -1, nullptr},
  };
  for (const auto& c : cases) {
    rex::StoreU16(base(), kLocalCountdownMin, c.v);
    state_ = c.state;
    // Earlier cases may have left registrations in the layer, so each case is measured against the
    // count just before its own frame.
    uint32_t before = ListCount(g(), 15);
    Frame(1);
    if (c.time) {
      EXPECT_EQ(LastText(a_), u"BB") << c.v;
      EXPECT_EQ(LastText(b_), c.time) << c.v;
      EXPECT_EQ(Nodes(b_).at(0).anchorX.get(), 100.0f + 26.0f) << "time after the text";  // "BB"
      EXPECT_EQ(ListCount(g(), 15), before + 2) << "both text objects registered";
      // Only a lower bound: the extra width 20 and "BB" at 26 are known, and the time text adds
      // its own width.
      EXPECT_GT(PanelScaleX(1), 20.0f + 26.0f);
    } else {
      EXPECT_TRUE(Nodes(a_).empty()) << c.v << " state " << c.state;
      EXPECT_TRUE(Nodes(b_).empty());
      EXPECT_EQ(ListCount(g(), 15), before) << "empty queues are not registered";
    }
    // Both queues must be empty before the next case, or a hidden message would appear to have
    // queued the previous texts.
    TextObjectDraw(g(), a_);
    TextObjectDraw(g(), b_);
  }
}

TEST_F(SystemOverlay, NothingWithoutBothTextObjects) {
  rex::StoreU8(base(), kFrameNotPlayed, 1);
  // Only the second object is removed; a_ stays valid, which shows that one missing object stops
  // the whole overlay.
  rex::StoreU32(base(), kOverlayTextB, 0);
  rex::StoreU32(base(), kOverlayAnimTimer, 7);
  SystemOverlayDraw(g());
  EXPECT_EQ(rex::LoadU32(base(), kOverlayAnimTimer), 7u) << "the timer does not advance";
  EXPECT_TRUE(Nodes(a_).empty());
}

TEST_F(SystemOverlay, AMissingPanelDropsOnlyThePanel) {
  rex::StoreU8(base(), kFrameNotPlayed, 1);
  // Clears the first pointer, the panel of message A. The text must still come out with its one
  // dot for timer 1.
  rex::StoreU32(base(), kOverlayPanels, 0);
  Frame(1);
  EXPECT_EQ(LastText(a_), u"AA.");
  EXPECT_EQ(CallCount(build_), 0u);
}

// Runs FrameGlobalsInit and keeps the address of the text object it creates, so tests can inspect
// the queue the shortcuts write to.
class FrameGlobals : public OverlayTest {
 protected:
  FrameGlobals() {
    image().F64(addr::kProfilerUnitScale, 1.0);
    FrameGlobalsInit(g());
    text_ = rex::LoadU32(base(), kGlobalTextObject);
  }
  uint32_t text_ = 0;
};

// The mode occupies bits 0 and 1 and is independent of bit 2: 4 + 2 = 6, clearing the mode leaves
// 4, and mode one without bit 2 leaves 1. Font flags of 0 turn the shadow on; other values turn it
// off and become the outline value.
TEST_F(FrameGlobals, InitAndTheFlagSetters) {
  ASSERT_NE(text_, 0u);
  EXPECT_EQ(T(text_).fixedPitch, 1);
  EXPECT_EQ(rex::LoadF32(base(), GetTextScale(g()) + 4), 1.0f);
  EXPECT_EQ(rex::LoadF32(base(), kTextColour + 12), 1.0f);
  SetFrameFlagBit2(g());
  SetFrameModeTwo(g());
  EXPECT_EQ(rex::LoadU32(base(), kFrameTextFlags), 6u);
  ClearFrameModeBits(g());
  EXPECT_EQ(rex::LoadU32(base(), kFrameTextFlags), 4u);
  SetFrameModeOne(g());
  ClearFrameFlagBit2(g());
  EXPECT_EQ(rex::LoadU32(base(), kFrameTextFlags), 1u);
  SetTextFontFlags(g(), 0);
  EXPECT_EQ(T(text_).shadow, 1);
  EXPECT_EQ(T(text_).outline, 0);
  SetTextFontFlags(g(), 3);
  EXPECT_EQ(T(text_).shadow, 0);
  EXPECT_EQ(T(text_).outline, 3);
  rex::StoreF32(base(), kTextScale + 4, 2.0f);
  // Line spacing 30 times the vertical scale 2 just stored; FontGetLineHeight, in contrast, leaves
  // that scale out.
  EXPECT_EQ(GetTextLineHeight(g()), 60.0f);
  SetFrameGlobalsByteA(g(), 9);
  EXPECT_EQ(GetFrameGlobalsByteA(g()), 9);
  EXPECT_EQ(GetFrameGlobalsByteB(g()), 0);
}

// Scale, colour, origin and mode are set as globals first, and PrintTextFormatted copies them into
// the nodes it queues. The shadow node comes first, so nodes[1] is the string.
TEST_F(FrameGlobals, PrintTextFormattedQueuesWithTheDefaults) {
  SetTextFontFlags(g(), 0);
  rex::StoreF32(base(), kTextScale, 3.0f);
  SetTextColour(g(), 1, 0, 0, 1);
  rex::StoreF32(base(), kTextOrigin, 40.0f);
  SetFrameModeOne(g());
  PrintTextFormatted(g(), Wide(u"%d/%.1f"), 7, 0.5);
  auto nodes = Nodes(text_);
  ASSERT_EQ(nodes.size(), 2u);  // shadow and string
  EXPECT_EQ(LastText(text_), u"7/0.5");
  EXPECT_EQ(nodes[1].anchorX.get(), 40.0f);
  EXPECT_EQ(nodes[1].scaleX.get(), 3.0f);
  EXPECT_EQ(nodes[1].colour[1].get(), 0.0f);
  EXPECT_EQ(nodes[1].flags.get(), 1u);
  PrintTextFormatted(g(), Wide(u""));
  EXPECT_EQ(Nodes(text_).size(), 4u) << "an empty result still queues a string";
  PrintTextFormatted(g(), Wide(u"%n"), 0u);
  EXPECT_EQ(Nodes(text_).size(), 4u) << "a rejected format queues nothing";
}

TEST_F(FrameGlobals, WithoutTheGlobalTextObjectTheShortcutsDoNothing) {
  // Allocation fails only during this second init, which leaves the global pointer null. The heap
  // works again for the calls below, so the null pointer alone is what stops them.
  heap().FailAll(true);
  FrameGlobalsInit(g());
  heap().FailAll(false);
  EXPECT_EQ(rex::LoadU32(base(), kGlobalTextObject), 0u);
  PrintTextFormatted(g(), Wide(u"x"));
  SetTextFontFlags(g(), 1);
  EXPECT_EQ(GetTextLineHeight(g()), 0.0f);
  rex::StoreU8(base(), kDebugHookFlag, 1);
  DebugTextOverlay(g());
  EXPECT_EQ(ListCount(g(), 15), 0u);
}

TEST_F(FrameGlobals, DebugOverlayRegistersTheTextObjectOnlyWhenTextIsQueued) {
  DebugTextOverlay(g());
  EXPECT_EQ(ListCount(g(), 15), 0u);
  PrintTextFormatted(g(), Wide(u"hello"));
  DebugTextOverlay(g());
  EXPECT_EQ(ListCount(g(), 15), 1u);
}

// Texts are right-aligned and laid out leftwards, each anchored where the one before it begins.
// One-character formats make nearly every text 12 wide, so anchors can be counted in steps of 12.
TEST_F(FrameGlobals, DebugReadOutRightToLeftWithTheAlertColourAtTheLimit) {
  image().Floats(addr::kDebugScaleX, {1, 1});
  image().Floats(addr::kDebugRowX, {1000, 30});
  image().Floats(addr::kDebugStopwatchY, {70});
  image().Floats(addr::kFloat82000B68, {2});
  image().Floats(addr::kDebugMemoryFactor, {0});
  image().WideString(addr::kDebugPeakFormat, u"A");
  image().WideString(addr::kDebugValueFormat, u"B");
  image().WideString(addr::kDebugLabelFormat, u"%s");
  image().WideString(addr::kDebugLabelUpdate, u"A");
  image().WideString(addr::kDebugLabelDraw, u"A");
  image().WideString(addr::kDebugLabelFrame, u"A");
  image().WideString(addr::kDebugFreeRecordsFormat, u"%u");
  image().WideString(addr::kDebugMemoryFormat, u"M");
  image().WideString(addr::kDebugStopwatchFormat, u"S");
  auto& whole = g().ref<ProfilerSection>(kProfilerSections + 112);
  whole.peak = 2.0f;       // exactly the limit: alert
  whole.scaled = 1.9999f;  // just below: normal
  rex::StoreU8(base(), kDebugHookFlag, 1);
  SetTextFontFlags(g(), 1);  // no shadow node: one node per text
  DebugTextOverlay(g());
  auto nodes = Nodes(text_);
  // peak, value, label for sections 2, 1, 0; the free count; memory; stopwatch.
  ASSERT_EQ(nodes.size(), (9u + 3u) * 5u);
  // Font flags 1 give four outline nodes followed by the string, so text k occupies nodes 5k to 5k
  // + 4.
  auto node = [&](size_t k) { return nodes[5 * k + 4]; };  // the string node of text k
  // Green tells the colours apart: 0 in the alert colour, 1 in the normal one. The limit itself
  // already counts as an alert.
  EXPECT_EQ(node(0).colour[1].get(), 0.0f) << "peak at the limit: alert";
  EXPECT_EQ(node(1).colour[1].get(), 1.0f) << "value below the limit: normal";
  EXPECT_EQ(node(0).anchorX.get(), 1000.0f);
  // The global text is fixed pitch: every character below 128 is 12 wide.
  EXPECT_EQ(node(1).anchorX.get(), 1000.0f - 12.0f);
  EXPECT_EQ(node(2).anchorX.get(), 1000.0f - 24.0f);
  // The free count ("50") sits right left of the update label, the memory text left of it.
  float update_label_x = node(8).anchorX;
  // Eight texts of 12 precede this label, so it is anchored at 1000 - 96 = 904. The free count
  // follows at 892, and the memory text at 868 because "50" takes two cells.
  EXPECT_EQ(node(8).anchorX.get(), 1000.0f - 8 * 12.0f);
  EXPECT_EQ(node(9).anchorX.get(), update_label_x - 12.0f);
  EXPECT_EQ(node(10).anchorX.get(), node(9).anchorX.get() - 24.0f);
  EXPECT_EQ(node(11).anchorX.get(), 1000.0f);
  EXPECT_EQ(node(11).anchorY.get(), 70.0f);
  EXPECT_EQ(node(0).flags.get() & 7u, 1u);
  // All twelve texts sit in one object's queue, so a single registration covers them.
  EXPECT_EQ(ListCount(g(), 15), 1u);
}

}  // namespace
}  // namespace qf::test
