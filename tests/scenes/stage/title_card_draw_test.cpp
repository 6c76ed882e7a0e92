// The stage title card's draw: heading letters, the stage number's digits and the stage's name,
// each at its part's scale and opacity, placed from the card font's width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/packs/text_getter_rows.h"
#include "core/system/platform_services.h"
#include "core/text/font_table.h"
#include "core/text/string_routines.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_fixture.h"
#include "world/display/display_placement.h"
#include "world/display/number_layouts.h"

namespace qf::test {
namespace {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// Four different factors, so a draw that took the wrong one would land at another x. With these,
// the letter advance is 20 * 0.5 = 10 in the narrow layout and 0.75 * 20 = 15 in the wide one.
constexpr float kWidth = 20.0f, kShrink = 0.75f, kGapFactor = 1.25f, kWideFactor = 1.5f;
constexpr float kHeadingY = 40.0f, kNameY = 300.0f;

// Plants the constants, font, strings and tables the draw reads, then constructs a card on them. A
// test picks the stage number and language, calls Draw and reads back the text object's queued
// strings; the queue outlives a Draw, so a test that draws again empties it first.
class TitleCardDrawTest : public StageTest {
 protected:
  TitleCardDrawTest() {
    image().F32(addr::kHalf, 0.5f);
    image().F32(kMirrorShrink, kShrink);
    image().F32(kBannerLabelGapMode1, kGapFactor);
    image().F32(addr::kKernelFactor, kWideFactor);
    image().F32(kTitleCardHeadingY, kHeadingY);
    image().F32(kScaleRecordSceneFloat, kNameY);
    image().WideString(kTitleCardHeading, u"STAGE");
    image().WideString(kGroupedNumberFormat, u"%d");
    // Fonts 2 and 3 (the card's, by language) are one record of width kWidth.
    GuestAddr font = Alloc(sizeof(FontRecord));
    // The expected positions take their width from this field, despite its name.
    g().ref<FontRecord>(font).cellHeight = kWidth;
    image().U32(kFontTable + 4 * 2, font);
    image().U32(kFontTable + 4 * 3, font);
    // Text bank 2, id map 2: id k names "name<k>", for languages 0 and 3.
    GuestAddr strings = Alloc(4 * 256), ids = Alloc(2 * 256);
    for (uint32_t k = 0; k < 256; ++k) {
      std::string s = "name" + std::to_string(k);
      GuestAddr w = Alloc(2 * uint32_t(s.size()) + 2);
      image().WideString(w, std::u16string(s.begin(), s.end()));
      image().U32(strings + 4 * k, w);
      // An identity map, so the digits in a queued name are the id the draw asked for.
      image().U16(ids + 2 * k, uint16_t(k));
    }
    // Only these two languages have names planted; a test in another one must add its row here.
    for (uint32_t language : {0u, 3u}) {
      image().U32(kTextBankTable + kTextBankSize * 2 + 4 * language, strings);
    }
    for (const TextGetter& t : text_getters::kTextGetters) {
      if (t.bank == 2 && t.map == 2) image().Words(t.record, {ids, 256u});
    }
    card_ = Alloc(sizeof(StageTitleCard));
    StageTitleCard::Construct(g(), card_, Alloc(16));
    // Part i gets x = 0.125 * (i + 1) and y half of that, so an opacity shows both which part and
    // which axis it came from.
    for (uint32_t i = 0; i < 8; ++i) {
      C().scales[i].x = 0.125f * float(i + 1);
      C().scales[i].y = 0.0625f * float(i + 1);
    }
  }
  StageTitleCard& C() { return g().ref<StageTitleCard>(card_); }
  GuestAddr Text() const { return rex::AddrOf(card_, &StageTitleCard::text); }
  // The draw reaches the number through the type, so both are set together: the type is the index
  // of the table byte that holds the number.
  void StageNumber(uint8_t type, uint8_t number) {
    GS().stageType = type;
    image().U8(kStageDifficultyTable + type, number);
  }
  void Language(uint32_t index) { g().set_u32(kLanguageIndex, index); }
  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (const Queued& q : Strings(Text())) out.push_back(q.text);
    return out;
  }
  // The x of the first letter and the advance, by the card's own rule.
  std::pair<float, float> Start(bool narrow) {
    // Narrow: a = 10, e = 6.25 - kCentreX, gw = 10, so the first letter is at kCentreX - 6.25.
    // Wide: a = 15, gw = 22.5, giving kCentreX - 13.125. The tests compare floats exactly, so keep
    // the order of these operations.
    float a = narrow ? MulS(kWidth, 0.5f) : MulS(kShrink, kWidth);
    float e = SubS(MulS(MulS(kGapFactor, a), 0.5f), kCentreX);
    float gw = narrow ? a : MulS(kWideFactor, a);
    return {SubS(MulS(0.5f, a), AddS(MulS(gw, 0.5f), e)), a};
  }
  GuestAddr card_ = 0;
};

TEST_F(TitleCardDrawTest, DigitsByStageNumber) {
  struct Case {
    uint8_t number;
    std::vector<std::u16string> texts;
  };
  // The number splits into number / 10 and number % 10, so 123 gives "12" and "3", and below 10
  // there is one digit. The name's id is the number less one; 0 has no name.
  for (const Case& c : {Case{7, {u"S", u"T", u"A", u"G", u"E", u"7", u"name6"}},
                        Case{42, {u"S", u"T", u"A", u"G", u"E", u"4", u"2", u"name41"}},
                        Case{123, {u"S", u"T", u"A", u"G", u"E", u"12", u"3", u"name122"}},
                        Case{0, {u"S", u"T", u"A", u"G", u"E", u"0"}}}) {
    SCOPED_TRACE(int(c.number));
    StageNumber(9, c.number);
    StageTitleCard::Draw(g(), card_);
    EXPECT_EQ(Texts(), c.texts);
    TextObjectDraw(g(), Text());  // empties the queue
  }
}

TEST_F(TitleCardDrawTest, PlacesScalesAndOpacities) {
  // One language from each side of the narrow/wide split at 2.
  for (uint32_t language : {0u, 3u}) {
    SCOPED_TRACE(language);
    Language(language);
    StageNumber(4, 42);
    StageTitleCard::Draw(g(), card_);
    auto [x, a] = Start(language < 2);
    const std::vector<Queued> q = Strings(Text());
    // Five letters, two digits and the name; the fixed indexes below need all eight.
    ASSERT_EQ(q.size(), 8u);
    for (uint32_t i = 0; i < 7; ++i) {
      SCOPED_TRACE(i);
      if (i == 5) x = AddS(x, MulS(0.5f, a));  // the gap before the number
      EXPECT_EQ(q[i].x, x);
      EXPECT_EQ(q[i].y, kHeadingY);
      EXPECT_EQ(q[i].alpha, 0.125f * float(i + 1));  // the x scale
      x = AddS(x, a);
    }
    EXPECT_EQ(q[7].x, kCentreX);
    EXPECT_EQ(q[7].y, kNameY);
    EXPECT_EQ(q[7].alpha, 0.0625f * 8);  // the name's opacity follows its y scale
    // Each node keeps the scale of its part.
    const TextNode& name = g().ref<TextNode>(T(Text()).nodesEnd - sizeof(TextNode));
    // The name is part 7: x = 0.125 * 8 and y = 0.0625 * 8.
    EXPECT_EQ(name.scaleX, 1.0f);
    EXPECT_EQ(name.scaleY, 0.5f);
    EXPECT_EQ(Layer(StageTitleCard::kTextLayer), std::vector<uint32_t>{Text()});
    TextObjectDraw(g(), Text());
    ClearLayers();
  }
}

TEST_F(TitleCardDrawTest, AHiddenCardDrawsAndRegistersNothing) {
  // A valid number is set, so only the cleared flag can explain the empty queue and layer.
  StageNumber(4, 42);
  C().visible = 0;
  StageTitleCard::Draw(g(), card_);
  EXPECT_TRUE(Strings(Text()).empty());
  EXPECT_TRUE(Layer(StageTitleCard::kTextLayer).empty());
}

}  // namespace
}  // namespace qf::test
