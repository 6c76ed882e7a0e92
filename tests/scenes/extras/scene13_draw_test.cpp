/*
 * Draws one frame of scene 13 at a time and checks which quads, sprites and texts were registered,
 * and which strings were queued with their place, colour and flags. The fixture plants constants,
 * strings and tables in the image first, then binds the classes and creates the scene. A test
 * picks its input through the profile record, `Kind` for the viewer or `ItemList` for the gallery,
 * calls `DrawFrame`, and reads the queue back through `Page` or `Body`. Scene and image keep their
 * state between frames of one test, so loops must set again whatever a case depends on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/image_constants.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/profile_records.h"
#include "core/sprites/sprite_object_a.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "scenes/stage/stage_banner.h"
#include "tests/scenes/support/extras_fixture.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

using rex::AddrOf;

// Planted into the image by the fixture and used again in the expected values, so both sides of a
// comparison use the same numbers. `kA`, `kZ` and `kH` serve as colour levels, and `kH` also
// halves widths and line heights.
constexpr float kA = 1.0f, kZ = 0.0f, kH = 0.5f, kXt = 320.0f, kYt = 40.0f, kKa = 2.0f, kX0 = 50.0f,
                kY1 = 100.0f;

// The expected positions follow from the constants planted here and the font's line height.
// Changing a planted value without its twin in the tests, such as the literal 3, 400 and 420,
// breaks the comparisons.
class ExtrasDrawing : public Extras {
 protected:
  ExtrasDrawing() {
    image().F32(addr::kCoordHigh, kA);
    image().F32(addr::kCoordLow, kZ);
    image().F32(addr::kHalf, kH);
    image().F32(0x82000D84, kXt);
    image().F32(0x82018680, kYt);
    image().F32(0x820011E8, kKa);
    image().F32(0x820187EC, kX0);
    image().F32(0x82089280, kY1);
    image().F32(0x82000E78, 3.0f);    // G2
    image().F32(0x8208927C, 400.0f);  // Y4
    image().F32(0x82089278, 420.0f);  // Y5
    image().F32(0x82000E80, 1.0f);    // KR
    image().F32(0x82000E8C, 1.5f);    // KD
    image().F32(0x8200E038, 0.25f);   // PK
    for (auto [a, s] :
         std::initializer_list<std::pair<GuestAddr, std::u16string_view>>{{0x82017384, u"<<"},
                                                                          {0x82017398, u">>"},
                                                                          {0x820186EC, u"<"},
                                                                          {0x820186E8, u">"},
                                                                          {0x82018DE8, u"%d "},
                                                                          {0x82089274, u"["},
                                                                          {0x82089270, u"]"},
                                                                          {0x8201738C, u"Y"},
                                                                          {0x8208926C, u":"},
                                                                          {0x82089284, u" - "},
                                                                          {0x8201320C, u" x"},
                                                                          {0x82018DF0, u"???"},
                                                                          {0x820088C4, u"%d"}}) {
      image().WideString(a, s);
    }
    // A string from a planted map names its own origin: bank 2, map 0, string 7 reads "b2m0#7". A
    // wrong bank, map or index therefore shows in the compared text.
    for (auto [bank, map] : {std::pair<uint8_t, int16_t>{2, 0},
                             {2, 1},
                             {2, 2},
                             {2, 7},
                             {4, 25},
                             {4, 26},
                             {4, 27},
                             {4, 28},
                             {3, 2},
                             {3, 3},
                             {4, 37},
                             {4, 38},
                             {4, 39},
                             {4, 40},
                             {4, 41},
                             {4, 42},
                             {0, 76},
                             {0, 30}}) {
      PlantMap(bank, map, 30);
    }
    // Bank 5 (direct): string n names itself.
    const GuestAddr strings = Alloc(4 * 256);
    // Each table word points to a string carrying its own number, so word 70 reads "item70".
    // `ItemList` relies on this: its name numbers are indexes into this table.
    for (uint32_t n = 0; n < 256; ++n) {
      const std::string s = "item" + std::to_string(n);
      image().U32(strings + 4 * n, Wide(std::u16string(s.begin(), s.end())));
    }
    image().U32(kTextBankTable + kTextBankSize * 5, strings);
    // The movie's and the sprite's per-frame slot.
    image().U32(MovieRecord::kVTable + 4 * MovieRecord::kSlotPrepareDraw, movie_prepare_);
    // The fakes do nothing, so preparing a movie or sprite has no effect beyond the recorded call,
    // which the screen mode test counts for the movie.
    Fake(movie_prepare_, [](rex::Guest) {});
    image().U32(SpriteObjectA::kVTable + 4 * SpriteObjectA::kSlotPrepareDraw, sprite_prepare_);
    Fake(sprite_prepare_, [](rex::Guest) {});
    BindClasses();
    scene_ = NewScene();
    for (uint32_t t = 0; t < Scene13::kTexts; ++t) Txt(t).outline = 0;
  }
  TextObject& Txt(uint32_t t) { return g().ref<TextObject>(Scene13::TextAt(scene_, t)); }
  // Read from text 2, the one the page is written on, so expected rows follow the font's height
  // instead of a fixed number.
  float L() { return FontGetLineHeight(g(), Scene13::TextAt(scene_, 2)); }
  // Layers and all text queues are emptied before drawing, so a later `Registered` or `Page` sees
  // this frame alone. Menus, the drawing phase and the record are left as the test set them.
  void DrawFrame(uint32_t mode) {
    ClearLayers();
    for (uint32_t t = 0; t < Scene13::kTexts; ++t) ClearQueue(Scene13::TextAt(scene_, t));
    S(scene_).screenMode = mode;
    Scene13::Draw(g(), scene_);
  }
  std::vector<Queued> Page(uint32_t t = 2) { return StringsOn(Scene13::TextAt(scene_, t)); }
  // The strings of text 2 after the header's (one title, or five with the arrows).
  std::vector<Queued> Body(bool arrows = false) {
    std::vector<Queued> all = Page();
    // The header is five strings with arrows: the title and two pairs. Clamping the skip to the
    // page's size makes a short page give an empty body instead of an iterator past the end.
    const size_t skip = arrows ? 5 : 1;
    return {all.begin() + std::min(skip, all.size()), all.end()};
  }
  // A kind with id `id` at viewer index `k`, its record's two packed words.
  void Kind(uint8_t k, int16_t id, uint32_t first, uint32_t second) {
    // Two lookups are planted: viewer index `k` to `id`, then `id` to the record. With `Kind(5, 7,
    // ...)` the record goes into row 7, not row 5, so mixing up index and id would miss it.
    Record().extrasKind = k;
    image().U16(kKindIdTable + 2 * k, uint16_t(id));
    const GuestAddr r = Alloc(sizeof(FighterKindRecord));
    g().ref<FighterKindRecord>(r).plain.startValue = first;
    g().ref<FighterKindRecord>(r).ruled.startValue = second;
    image().U32(kFighterKindRecordTable + 4 * uint32_t(id), r);
  }
  // List `n` of the gallery: `count` items, item j with value index `value + j` and name 10n + j.
  void ItemList(uint32_t n, int32_t count, int16_t value = 0) {
    // Sixteen items are written whatever `count` says, so reading past the count still finds valid
    // strings and shows up as extra lines. For `ItemList(7, 3, 20)`, item 1 holds value index 21
    // and name 71.
    const GuestAddr items = Alloc(4 * 16);
    for (int32_t j = 0; j < 16; ++j) {
      image().U16(items + 4 * uint32_t(j), uint16_t(value + j));
      image().U16(items + 4 * uint32_t(j) + 2, uint16_t(10 * n + uint32_t(j)));
    }
    image().Words(kTextListTableA + 8 * n, {items, uint32_t(count)});
  }
  static std::u16string U(const std::string& s) { return std::u16string(s.begin(), s.end()); }

  // These initializers run before the constructor's body, which already writes both addresses into
  // the class tables.
  GuestAddr movie_prepare_ = NextFakeAddress(), sprite_prepare_ = NextFakeAddress();
  GuestAddr scene_ = 0;
};

TEST_F(ExtrasDrawing, EachScreenModeAddsItsPageOrTheMovieAndNothingElse) {
  // Modes 1, 2 and 3 each have something of their own to show. Modes 0, 4 and 7 stand for the
  // rest, where only the shared quad 0 is expected.
  struct Case {
    uint32_t mode;
    bool viewer, pictures, movie, text;
  } cases[] = {{0, false, false, false, false}, {4, false, false, false, false},
               {7, false, false, false, false}, {3, false, false, true, false},
               {1, true, false, false, true},   {2, false, true, false, true}};
  const GuestAddr setup = GetPlayerSetup(g());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const uint32_t pulse = g().u32(setup + kScenePulseCounter);
    // Call counts add up over the whole test, so each case compares the difference across its own
    // frame.
    const size_t movies = CallCount(movie_prepare_);
    DrawFrame(c.mode);
    EXPECT_EQ(g().u32(setup + kScenePulseCounter), pulse + 1) << "the pulse runs in every mode";
    EXPECT_TRUE(Registered(Scene13::QuadAt(scene_, 0)));
    EXPECT_EQ(Registered(AddrOf(scene_, &Scene13::viewerQuad)), c.viewer);
    EXPECT_EQ(Registered(AddrOf(scene_, &Scene13::viewerSprite)), c.viewer);
    EXPECT_EQ(Registered(Scene13::QuadAt(scene_, 3)), c.pictures);
    EXPECT_EQ(Registered(AddrOf(scene_, &Scene13::movie)), c.movie);
    EXPECT_EQ(CallCount(movie_prepare_) - movies, c.movie ? 1u : 0u);
    EXPECT_EQ(Registered(Scene13::TextAt(scene_, 2)), c.text);
    EXPECT_FALSE(Registered(Scene13::TextAt(scene_, 0)));
    EXPECT_EQ(Page().empty(), !c.text);
  }
}

TEST_F(ExtrasDrawing, TheHeaderShowsTheSignedNumberAndTheArrowsOnlyWithTheFlag) {
  ItemList(2, 0);
  // With a width of 40 the outer arrows sit 20 to either side of the title: 300 and 340 around
  // 320. The pulse of 0 gives the inner pair an alpha that differs from the outer pair's 1.
  S(scene_).galleryMenu.valueWidth = 40.0f;
  S(scene_).galleryMenu.menu.widget.pulseTimer = 0.0f;
  const float outer = 40.0f * kH;
  // The number shown is the entry read as a signed byte, plus one: 0x80 is -128 and gives -127.
  // Only the start of the title is compared, so nothing is claimed about what follows that number.
  struct Case {
    uint8_t entry, arrows;
    std::u16string title;
  } cases[] = {{0, 0, u"1 b2m2#0"}, {1, 1, u"2 b2m2#1"}, {0x80, 0, u"-127 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.entry));
    Record().extrasEntry = c.entry;
    S(scene_).manyPicturesUnlocked = c.arrows;
    DrawFrame(Scene13::kShowGallery);
    const auto page = Page();
    ASSERT_GE(page.size(), 1u);
    EXPECT_EQ(page[0].text.substr(0, c.title.size()), c.title);
    EXPECT_EQ(page[0].x, kXt);
    EXPECT_EQ(page[0].y, kYt);
    EXPECT_EQ(page[0].flags, 6u);
    if (c.arrows == 0) {
      for (const Queued& q : page) EXPECT_NE(q.text, u"<<");
      continue;
    }
    ASSERT_GE(page.size(), 5u);
    // The inner pair lies further from the centre than the outer one, by two line heights scaled
    // with the text's own x scale.
    const float inner = L() * Txt(2).scaleX * kKa + outer;
    const std::vector<std::pair<std::u16string, float>> arrows = {
        {u"<<", kXt - outer}, {u">>", kXt + outer}, {u"<", kXt - inner}, {u">", kXt + inner}};
    for (size_t i = 0; i < arrows.size(); ++i) {
      EXPECT_EQ(page[1 + i].text, arrows[i].first);
      EXPECT_FLOAT_EQ(page[1 + i].x, arrows[i].second) << i;
      // Even places in the list are the left-pointing arrows, which carry flags 5; the
      // right-pointing ones carry 4.
      EXPECT_EQ(page[1 + i].flags, i % 2 == 0 ? 5u : 4u);
      EXPECT_EQ(page[1 + i].colour[3], i < 2 ? kA : 0.0f) << "the inner pair takes the pulse";
    }
  }
}

TEST_F(ExtrasDrawing, TheLabelListsShowTheirFieldsOrTheFallbackAndMoveWhatFollows) {
  // Fields 0..5 of the first word: 1, 2, 3, 0, 0, 1 (and junk above bit 12); the second is 0.
  Kind(5, 7, 0xFFFFF000u | 0x439u, 0);
  Record().extrasKind = 5;
  DrawFrame(Scene13::kShowViewer);
  const float l = L(), gap = l * kH;
  const auto body = Body();
  // Stops the test before the fixed indexes up to 9 could run past a short page.
  ASSERT_GE(body.size(), 10u);
  EXPECT_EQ(body[0].text, u"b2m0#7");
  EXPECT_EQ(body[1].text, u"b4m26#0");
  EXPECT_EQ(body[1].y, kY1 + l + gap);
  const float first_sub = body[1].y + l + 3.0f;
  EXPECT_EQ(body[2].text, u"b3m2#0");
  EXPECT_EQ(body[2].x, kX0 + gap);
  EXPECT_EQ(body[2].y, first_sub);
  // Field i picks map 37 + i, and its value less one picks the string: field 1 holds 2 and gives
  // "b4m38#1". The colour goes by the value, so fields 0 and 5, both 1, share one. Fields 3 and 4
  // are 0 and have no label.
  struct Label {
    std::u16string text;
    float red, green, blue;
  } labels[] = {{u"b4m37#0", kA, kZ, kZ},
                {u"b4m38#1", kH, kA, kH},
                {u"b4m39#2", kA, kA, kH},
                {u"b4m42#0", kA, kZ, kZ}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(body[3 + i].text, labels[i].text);
    EXPECT_EQ(body[3 + i].x, kX0 + l);
    // Rows count the labels drawn, not the fields: field 5 takes the fourth row, with no blank
    // lines for the two zero fields before it.
    EXPECT_EQ(body[3 + i].y, first_sub + l * float(i + 1));
    EXPECT_EQ(body[3 + i].colour[0], labels[i].red);
    EXPECT_EQ(body[3 + i].colour[1], labels[i].green);
    EXPECT_EQ(body[3 + i].colour[2], labels[i].blue);
  }
  EXPECT_EQ(body[7].text, u"b3m3#0");
  EXPECT_EQ(body[7].y, first_sub + 5 * l) << "one line below the first list";
  EXPECT_EQ(body[8].text, u"b2m7#0") << "a word of 0 shows the fallback line";
  EXPECT_EQ(body[8].y, body[7].y + l);
  EXPECT_EQ(body[9].text, u"b4m27#0");
  EXPECT_EQ(body[9].y, 400.0f) << "the page row stays where it is";
}

TEST_F(ExtrasDrawing, ThePageRowHighlightsTheShownPageAndKeepsALineAfterTheLast) {
  Kind(2, 2, 1, 1);
  // Page 3 highlights the fourth mark. Page 12 lies one past the last of the twelve, so no mark
  // may be highlighted.
  for (const int32_t page : {3, 12}) {
    SCOPED_TRACE(page);
    S(scene_).viewerPage = page;
    S(scene_).viewerMenu.menu.widget.pulseTimer = 0.25f;
    DrawFrame(Scene13::kShowViewer);
    const auto body = Body();
    const float l = L(), gap = l * kH, xr = kX0 + l, yr = 420.0f + l;
    // Searches for the bracket instead of using a fixed index, since the number of label lines
    // above depends on the kind's words.
    size_t at = 0;
    while (at < body.size() && body[at].text != u"[") ++at;
    // Sixteen strings make up the row: two brackets, two arrows and twelve page marks. The check
    // also fails when no bracket was found, because `at` then equals the size.
    ASSERT_LE(at + 16, body.size());
    EXPECT_EQ(body[at].x, xr - gap);
    EXPECT_EQ(body[at].y, yr);
    EXPECT_EQ(body[at + 1].text, u"<");
    EXPECT_EQ(body[at + 1].colour[3], 0.25f);
    float off = kZ;
    for (int32_t i = 0; i < 12; ++i) {
      const Queued& d = body[at + 2 + size_t(i)];
      EXPECT_EQ(d.text, std::u16string(1, char16_t(0x2460 + i)));
      EXPECT_EQ(d.x, xr + off) << i;
      EXPECT_EQ(d.colour[1], i == page ? kZ : kA) << i;
      // Marks are one and a half lines apart, but the last adds a single line, so the closing
      // bracket's offset is 11 * 1.5 + 1 = 17.5 lines. The sum is built step by step because these
      // comparisons are exact and float addition depends on its order.
      off = i == 11 ? off + l : l * 1.5f + off;
    }
    EXPECT_EQ(body[at + 14].text, u"]");
    EXPECT_EQ(body[at + 14].x, kX0 + ((gap + off) + l));
    EXPECT_EQ(body[at + 15].text, u">");
    EXPECT_EQ(body[at + 15].colour[3], 0.25f);
    EXPECT_EQ(body.size(), at + 16) << "no sound list: no hint line";
  }
}

TEST_F(ExtrasDrawing, AKindWithSoundsShowsTheHint) {
  Kind(4, 4, 1, 1);
  // Writes the second word of row 4 in a table of eight-byte rows. Index and id are both 4 here,
  // so the test does not tell which of them selects the row.
  image().U32(0x82921570 + 8 * 4 + 4, 2);
  DrawFrame(Scene13::kShowViewer);
  const auto body = Body();
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body.back().text, u"Y:b4m28#0");
  EXPECT_EQ(body.back().y, (L() + (420.0f + L())) + L() * kH);
}

TEST_F(ExtrasDrawing, KindThirtyFourPulsesItsSpriteAndOtherKindsKeepTheirScale) {
  Kind(34, 3, 1, 1);
  S(scene_).drawPhase = 1024 + 600;  // entries 600 and 88
  // The scale is a quarter of 256 plus the sine entry divided by 2048, truncated toward zero:
  // -2047 adds 0 and gives 256, -2048 gives 255. Rounding down would already turn -2047 into 255.
  struct Case {
    int16_t s1, s2;
    float fx, fy;
  } cases[] = {{-2047, 2048, 256.0f, 257.0f}, {-2048, -4096, 255.0f, 254.0f}};
  for (const Case& c : cases) {
    // Drawing moves the phase on by 32, so it must be put back for the second case to read the
    // same two sine entries.
    S(scene_).drawPhase = 1024 + 600;
    image().U16(addr::kSineTable + 2 * 600, uint16_t(c.s1));
    image().U16(addr::kSineTable + 2 * 88, uint16_t(c.s2));
    DrawFrame(Scene13::kShowViewer);
    EXPECT_EQ(S(scene_).drawPhase, 1024u + 632u);
    EXPECT_EQ(S(scene_).viewerSprite.scale.x, 0.25f * c.fx);
    EXPECT_EQ(S(scene_).viewerSprite.scale.y, 0.25f * c.fy);
  }
  // Viewer index 33 must leave both the phase and the scale alone; the scale is set to 1 first so
  // that any write would show.
  Kind(33, 4, 1, 1);
  S(scene_).viewerSprite.scale = {1.0f, 1.0f};
  DrawFrame(Scene13::kShowViewer);
  EXPECT_EQ(S(scene_).drawPhase, 1024u + 632u);
  EXPECT_EQ(S(scene_).viewerSprite.scale.x, 1.0f);
}

TEST_F(ExtrasDrawing, GalleryTwelveShowsListSevenWithoutItsLastAndAlignsTheStates) {
  // List 7 has three items but shows two, and list 14 shows both of its own. Their flag bases are
  // 4 and 10, so bit 5 unlocks item 1 of list 7 and bit 10 item 0 of list 14.
  ItemList(7, 3, 20);
  ItemList(14, 2, 30);
  image().U16(kChoiceFlagBase + 2 * 7, 4);
  image().U16(kChoiceFlagBase + 2 * 14, 10);
  ProgressDataView(g()).unlockBits = (1u << 5) | (1u << 10);  // item 1 of list 7, item 0 of 14
  // The unlocked items have value indexes 21 and 30. The byte stored as -3 must come out as "-3",
  // which shows the table is read as signed.
  image().U8(kStageDifficultyTable + 21, uint8_t(-3));
  image().U8(kStageDifficultyTable + 30, 9);
  Record().extrasEntry = 12;
  DrawFrame(Scene13::kShowGallery);
  const auto body = Body();
  const float l = L(), gap = l * kH, y = gap + (kY1 + l);
  // One title, four names and four states; the names of both lists come before the first state.
  ASSERT_EQ(body.size(), 9u);
  EXPECT_EQ(body[0].text, u"b4m25#0");
  EXPECT_EQ(body[0].colour[1], kH);
  const std::vector<std::u16string> names = {u"item70", u"item71", u"item140", u"item141"};
  const std::vector<float> ys = {y, y + l, y + 2 * l + gap, y + 3 * l + gap};
  // All four states line up behind the widest name of both lists together, not of each list on its
  // own.
  float widest = kZ;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(body[1 + i].text, names[i]);
    EXPECT_EQ(body[1 + i].x, kX0);
    EXPECT_EQ(body[1 + i].y, ys[i]);
    widest = std::max(widest, GetTextWidth(g(), Scene13::TextAt(scene_, 2), Wide(names[i])));
  }
  const std::vector<std::u16string> states = {u" - ???", u" - b0m76#0 x", u" - b0m76#0 x",
                                              u" - ???"};
  for (size_t i = 0; i < states.size(); ++i) {
    EXPECT_EQ(body[5 + i].text, states[i]);
    EXPECT_EQ(body[5 + i].x, kX0 + widest) << i;
    EXPECT_EQ(body[5 + i].y, ys[i]);
  }
  const auto counts = Page(1);
  ASSERT_EQ(counts.size(), 2u) << "the counts go to the second text";
  EXPECT_EQ(counts[0].text, u"-3");
  EXPECT_EQ(counts[1].text, u"9");
  EXPECT_EQ(counts[0].x,
            kX0 + widest + GetTextWidth(g(), Scene13::TextAt(scene_, 2), Wide(u" - b0m76#0 x")));
}

TEST_F(ExtrasDrawing, EntriesWithoutListsShowPresentationsOrOneValueLine) {
  // Each planted byte is its index plus one, so the number drawn tells which byte was read: entry
  // 0 shows x4 and thus read index 3, while entries 30 and 0xFF both read index 0.
  for (const uint32_t v : {3u, 63u, 65u, 0u}) image().U8(kStageDifficultyTable + v, uint8_t(v + 1));
  ProgressDataView(g()).bitsB = 1u << 6;
  struct Case {
    uint8_t entry;
    std::vector<std::u16string> lines;
  } cases[] = {{0, {u"b2m7#0 - b0m76#0 x4"}},    {25, {u"b2m7#0 - b0m76#0 x64"}},
               {26, {u"b2m7#0 - b0m76#0 x66"}},  {30, {u"b2m7#0 - b0m76#0 x1"}},
               {0xFF, {u"b2m7#0 - b0m76#0 x1"}}, {27, {u"???", u"b0m30#6"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.entry));
    Record().extrasEntry = c.entry;
    DrawFrame(Scene13::kShowGallery);
    const auto body = Body();
    ASSERT_EQ(body.size(), 1 + c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(body[1 + i].text, c.lines[i]);
      EXPECT_EQ(body[1 + i].y, L() * kH + (kY1 + L()) + L() * float(i));
    }
  }
}

TEST_F(ExtrasDrawing, AnEmptyListDrawsNothingButKeepsItsGap) {
  // Leaving out list 7's last item turns these counts into -1 and -5. Neither may be taken for a
  // large unsigned count, which would draw items that `ItemList` did plant.
  for (const int32_t count : {0, -4}) {
    SCOPED_TRACE(count);
    ItemList(7, count);
    ItemList(14, 1);
    Record().extrasEntry = 12;
    DrawFrame(Scene13::kShowGallery);
    const auto body = Body();
    // The title, then the name and state of list 14's single item.
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body[1].text, u"item140");
    // The item stands one gap below the usual first row: the empty list takes up no lines, yet the
    // gap after it remains.
    EXPECT_EQ(body[1].y, (L() * kH + (kY1 + L())) + L() * kH);
  }
}

}  // namespace
}  // namespace qf::test
