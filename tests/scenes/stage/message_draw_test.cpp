// The message window's update beyond the text machine (timers, the page marker) and its drawing:
// what reaches the draw lists and the text object, where and how opaque.
#include <gtest/gtest.h>

#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/stage_fixture.h"

namespace qf::test {
namespace {

// The portrait, the text and the page marker draw in layer 9.
constexpr uint32_t kWindowLayer = 9;

class MessageDrawTest : public StageTest {
 protected:
  rex::GuestAddr TextOf(rex::GuestAddr w) { return rex::AddrOf(w, &MessageWindow::text); }
  rex::GuestAddr Marker(rex::GuestAddr w, uint32_t i) {
    return rex::AddrOf(w, &MessageWindow::markerQuads) + sizeof(QuadSpriteE) * i;
  }
  float Width(rex::GuestAddr w, std::u16string_view s) {
    return GetTextWidth(g(), TextOf(w), Wide(s));
  }
  float Spacing(rex::GuestAddr w) {
    return FontGetLineHeight(g(), TextOf(w)) * float(W(w).text.scaleY) +
           (GetLanguageIndex(g()) == 0 ? kExtraSpacing : 0.0f);
  }
};

// Idle, with the screen dimmed: the update still counts pageFrames and moves the marker, and the
// draw hands over the backdrop alone.
TEST_F(MessageDrawTest, AnIdleWindowDrawsOnlyItsBackdrop) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  FaderFadeToColour(g(), rex::AddrOf(w, &MessageWindow::backdrop), 0, 0, 0, 0, kBackdropAlpha);
  Frames(w, 5);
  EXPECT_EQ(State(w), 8);
  EXPECT_EQ(W(w).pageFrames, 5u);
  // Quad i started at phase 3 i and moves by 0.5 a frame; quad 2 passed 8 and started over.
  EXPECT_FLOAT_EQ(W(w).markerPhases[0], 2.5f);
  EXPECT_FLOAT_EQ(W(w).markerPhases[1], 5.5f);
  EXPECT_FLOAT_EQ(W(w).markerPhases[2], 0.0f);
  EXPECT_EQ(W(w).markerFirst, 0u);
  ClearLayers();
  MessageWindow::Draw(g(), w);
  EXPECT_EQ(
      Layer(kBackdropLayer),
      (std::vector<uint32_t>{rex::AddrOf(rex::AddrOf(w, &MessageWindow::backdrop), &Fader::quad)}));
  EXPECT_TRUE(Layer(kWindowLayer).empty());
  EXPECT_TRUE(Strings(TextOf(w)).empty());
}

// Each marker quad slides down from one line below the page while it fades and shrinks.
TEST_F(MessageDrawTest, TheMarkerSlidesFadesAndShrinks) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  W(w).lineIndex = 2;
  W(w).textOffset.y = 10;
  Frames(w, 3);
  for (uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    float phase = W(w).markerPhases[i];
    EXPECT_FLOAT_EQ(phase, 1.5f + 3.0f * float(i));
    float a = 1.0f - phase * kFadeRate, s = a + (1.0f - a) * 0.5f;
    const auto& q = g().ref<QuadSpriteE>(Marker(w, i));
    EXPECT_FLOAT_EQ(q.size.x, s);
    EXPECT_FLOAT_EQ(q.size.y, s * kMarkerRatio);
    EXPECT_FLOAT_EQ(q.header.colour[3], a);
    EXPECT_FLOAT_EQ(q.position.y, 3.0f * Spacing(w) + 10.0f + kBaseY + phase);
    EXPECT_FLOAT_EQ(q.position.x, kCentreX);
    EXPECT_EQ(uint32_t(q.vertex[0].colour), 0xFF1010DAu);  // the first vertex colour
    EXPECT_EQ(uint32_t(q.vertex[1].colour), 0xFF8080E0u);  // the second
    EXPECT_EQ(uint32_t(q.vertex[2].colour), 0xFFFFFFFFu);
  }
}

// A centred line is placed where it will be once complete, from the first character on; the next
// character fades in behind the typed part.
TEST_F(MessageDrawTest, ACentredLineKeepsItsFinalPlace) {
  rex::GuestAddr w = NewWindow(Block({Units(u"AB", {0xF305, 0xF900})}));
  W(w).textOffset.x = 7;
  Push(w, 1);
  float x = kCentreX - Width(w, u"AB") * 0.5f + 7.0f;
  Frames(w, 2);  // 'A' typed, 'B' one frame into its delay
  MessageWindow::Draw(g(), w);
  auto strings = Strings(TextOf(w));
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].text, u"A");
  EXPECT_FLOAT_EQ(strings[0].x, x);
  EXPECT_FLOAT_EQ(strings[0].y, kBaseY);
  EXPECT_EQ(strings[1].text, u"B");
  EXPECT_FLOAT_EQ(strings[1].x, x + Width(w, u"A"));
  EXPECT_FLOAT_EQ(strings[1].alpha, W(w).pendingCharAlpha);
  EXPECT_GT(strings[1].alpha, 0.0f);
  TextObjectDraw(g(), TextOf(w));  // empties the queue
  Frames(w, 4);
  MessageWindow::Draw(g(), w);
  strings = Strings(TextOf(w));
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].text, u"AB");
  EXPECT_FLOAT_EQ(strings[0].x, x);
  EXPECT_EQ(strings[1].text, u"");  // no character follows the last: the pending one is empty
}

TEST_F(MessageDrawTest, CentringVerticallyMovesEveryLineUp) {
  rex::GuestAddr w =
      NewWindow(Block({Join({Units(u"A"), {0xF700}, Units(u"B"), {0xF700}, Units(u"C")})}));
  W(w).centreVertically = 1;
  Push(w, 1);
  Frames(w, 1);
  MessageWindow::Draw(g(), w);
  auto strings = Strings(TextOf(w));
  ASSERT_EQ(strings.size(), 3u);
  float sp = Spacing(w);
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(strings[k].y, kBaseY + float(k) * sp - 3.0f * sp * 0.5f) << k;
    EXPECT_FLOAT_EQ(strings[k].x, kLeftX) << k;
  }
}

// The pending character's opacity through one delay: 1 - remaining / total; at speeds 0 and 1 it
// stays 0 and nothing is drawn behind the line.
TEST_F(MessageDrawTest, PendingCharacterFadesInOverItsDelay) {
  struct Case {
    uint16_t speedCode;
    std::vector<float> alphas;  // after each of the first frames
  };
  for (const Case& c : {Case{0xF305, {0.0f, 0.25f, 0.5f, 0.75f}}, Case{0xF301, {0, 0, 0, 0}}}) {
    SCOPED_TRACE(c.speedCode);
    rex::GuestAddr w = NewWindow(Block({Units(u"ABBBBB", {c.speedCode})}));
    Push(w, 1);
    std::vector<float> alphas;
    for (size_t f = 0; f < c.alphas.size(); ++f) {
      Frames(w, 1);
      alphas.push_back(W(w).pendingCharAlpha);
    }
    EXPECT_EQ(alphas, c.alphas);
    if (c.alphas.back() == 0.0f) {
      MessageWindow::Draw(g(), w);
      EXPECT_EQ(Strings(TextOf(w)).size(), 1u);
    }
  }
}

// The marker is drawn from the end of a page's typing to its advance, starting with markerFirst,
// and not at all while markerEnabled is clear.
TEST_F(MessageDrawTest, TheMarkerShowsBetweenPageEndAndAdvance) {
  rex::GuestAddr w = NewWindow(Block({Units(u"AB", {0xF305})}));
  uint32_t portrait = w + uint32_t(offsetof(MessageWindow, portrait)), text = TextOf(w);
  Push(w, 1);
  Frames(w, 1);
  ClearLayers();
  MessageWindow::Draw(g(), w);
  EXPECT_EQ(Layer(kWindowLayer), (std::vector<uint32_t>{portrait, text}));  // still typing
  Frames(w, 8);
  ASSERT_EQ(State(w), 6);
  W(w).markerFirst = 2;
  ClearLayers();
  MessageWindow::Draw(g(), w);
  EXPECT_EQ(Layer(kWindowLayer),
            (std::vector<uint32_t>{portrait, text, Marker(w, 2), Marker(w, 0), Marker(w, 1)}));
  W(w).markerEnabled = 0;
  ClearLayers();
  MessageWindow::Draw(g(), w);
  EXPECT_EQ(Layer(kWindowLayer), (std::vector<uint32_t>{portrait, text}));
}

// Language 0 spaces the lines wider and draws at scale 1; other languages at the image's scale.
TEST_F(MessageDrawTest, LineSpacingByLanguage) {
  for (uint32_t language : {0u, 1u}) {
    SCOPED_TRACE(language);
    g().set_u32(kLanguageIndex, language);
    rex::GuestAddr w = NewWindow(Block({Join({Units(u"A"), {0xF700}, Units(u"B")})}));
    float scale = language == 0 ? 1.0f : kTextScale;
    EXPECT_EQ(float(W(w).text.scaleX), scale);
    Push(w, 1);
    Frames(w, 1);
    MessageWindow::Draw(g(), w);
    auto strings = Strings(TextOf(w));
    ASSERT_EQ(strings.size(), 2u);
    float lh = FontGetLineHeight(g(), TextOf(w));
    EXPECT_FLOAT_EQ(strings[1].y - strings[0].y, lh * scale + (language == 0 ? kExtraSpacing : 0));
  }
}

}  // namespace
}  // namespace qf::test
