// Fonts from the glyph-data format (version 5), found in the font bundle, with every table checked
// against the size that was loaded.
#include "core/text/font_table.h"
#include "core/files/xpr2_bundle.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {
namespace {

class FontTableTest : public TextTest {
 protected:
  // Glyph data of version `version` with highest code `h`, `count` glyphs; answers its address.
  uint32_t GlyphData(uint32_t version, uint16_t h, uint32_t count, uint32_t* size = nullptr) {
    uint32_t n = 28 + 2 * h + 16 * count;
    uint32_t a = Alloc(n);
    image().U32(a, version);
    image().Floats(a + 4, {24.0f, 20.0f, 3.0f, 30.0f});
    image().U16(a + 20, h);
    for (uint32_t c = 0; c <= h; ++c)
      image().U16(a + 22 + 2 * c, uint16_t(c % (count ? count : 1)));
    image().U32(a + 24 + 2 * h, count);
    for (uint32_t i = 0; i < count; ++i)
      image().U16(a + 28 + 2 * h + 16 * i + 10, uint16_t(10 + i));
    if (size) *size = n;
    return a;
  }
  uint32_t Record() { return Alloc(sizeof(FontRecord)); }
  FontRecord& F(uint32_t r) { return g().ref<FontRecord>(r); }
};

TEST_F(FontTableTest, VersionFiveWithHighestCodeThree) {
  uint32_t size = 0;
  uint32_t data = GlyphData(5, 3, 2, &size);
  uint32_t r = Record(), tex = 0x12345678;
  EXPECT_EQ(FontSetup(g(), r, tex, data, size), 0u);
  EXPECT_EQ(F(r).cellHeight.get(), 24.0f);
  EXPECT_EQ(F(r).baseline.get(), 20.0f);
  EXPECT_EQ(F(r).lineSpacing.get(), 30.0f);
  EXPECT_EQ(F(r).highestCode.get(), 3u);
  EXPECT_EQ(F(r).charMap.get(), data + 22);
  EXPECT_EQ(rex::LoadU32(base(), data + 30), 2u) << "the glyph count sits at +30";
  EXPECT_EQ(F(r).glyphCount.get(), 2u);
  EXPECT_EQ(F(r).glyphs.get().addr(), data + 34) << "the first glyph record at +34";
  EXPECT_EQ(F(r).texture.get(), tex);
}

TEST_F(FontTableTest, OtherVersionsAndDataThatDoesNotFitAreRefused) {
  struct Case {
    const char* what;
    uint32_t version;
    uint16_t h;
    uint32_t count;
    int shrink;  // bytes taken off the loaded size
    const char* log;
  };
  const Case cases[] = {
      {"version 4", 4, 3, 2, 0, "version 4 is not 5"},
      {"map past the end", 5, 200, 1, 28 + 16 + 2 * 200 - 30, "character map"},
      {"glyphs past the end", 5, 3, 4, 1, "glyph records do not fit"},
      {"huge glyph count", 5, 3, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    uint32_t size = 0;
    uint32_t data = GlyphData(c.version, c.h, c.count, &size);
    if (!c.log) image().U32(data + 24 + 2 * c.h, 0x10000000);  // count far beyond the data
    uint32_t r = Record();
    FontInit(g(), r, 0, 0);  // the cleared state
    logs().Clear();
    EXPECT_EQ(FontSetup(g(), r, 0xAB, data, size - c.shrink), kFontSetupFailed) << c.what;
    EXPECT_EQ(F(r).highestCode.get(), 0u) << c.what;
    EXPECT_EQ(F(r).charMap.get(), 0u) << c.what;
    EXPECT_EQ(F(r).glyphs.get().addr(), 0u) << c.what;
    EXPECT_EQ(F(r).texture.get(), 0xABu) << c.what;
    EXPECT_TRUE(logs().Contains(c.log ? c.log : "glyph records do not fit")) << c.what;
    EXPECT_EQ(FontGlyph(g(), r, 'A'), 0u) << c.what << ": no glyph, nothing to draw";
  }
  uint32_t r = Record();
  EXPECT_EQ(FontSetup(g(), r, 0, 0, 0), kFontSetupFailed) << "missing glyph data";
}

TEST_F(FontTableTest, GlyphLookupClampsCodesAndRefusesIndicesPastTheCount) {
  uint32_t size = 0;
  uint32_t data = GlyphData(5, 3, 2, &size);
  image().U16(data + 22 + 2 * 2, 7);  // code 2 maps to glyph 7 of 2
  uint32_t r = Record();
  ASSERT_EQ(FontSetup(g(), r, 0, data, size), 0u);
  EXPECT_EQ(FontGlyph(g(), r, 1), data + 34 + 16);
  EXPECT_EQ(FontGlyph(g(), r, 99), data + 34) << "above the highest code: glyph 0";
  EXPECT_EQ(FontGlyph(g(), r, 2), 0u) << "index outside the glyph table";
  EXPECT_EQ(FontGlyph(g(), 0, 1), 0u);
  rex::StoreU32(base(), kFontTable + 4, r);
  EXPECT_EQ(FontTableEntry(g(), 1), r);
  EXPECT_EQ(FontTableEntry(g(), 5), 0u);
  EXPECT_EQ(FontTableEntry(g(), 0xFFFFFFFF), 0u);
}

// A font bundle as the bundle loader leaves it: a header-block copy with entries and names.
class FontBundleTest : public FontTableTest {
 protected:
  static constexpr uint32_t kUserType = 0x55534552, kTextureType = 0x54583244;  // "USER", "TX2D"
  uint32_t AddEntry(uint32_t offset, uint32_t size, std::string_view name,
                    uint32_t type = kUserType) {
    uint32_t e = table_ + 16 * count_++;
    image().Words(e, {type, offset, size, Narrow(name)});
    auto& b = g().ref<Xpr2Bundle>(kFontBundle);
    b.count = count_;
    return e;
  }
  void SetUp() override {
    copy_ = Alloc(4096);
    table_ = Alloc(16 * 8);
    auto& b = g().ref<Xpr2Bundle>(kFontBundle);
    b.copy = copy_;
    b.headerSize = 4096u;
    b.table = table_;
    b.count = 0u;
  }
  uint32_t copy_ = 0, table_ = 0, count_ = 0;
};

TEST_F(FontBundleTest, FindResourceTakesTheFirstMatchWithCaseFolded) {
  AddEntry(100, 16, "Font0_Tex");
  AddEntry(200, 16, "font0_tex");
  EXPECT_EQ(Xpr2Bundle::FindResource(g(), kFontBundle, Narrow("FONT0_TEX")), copy_ + 100);
  EXPECT_EQ(Xpr2Bundle::FindResource(g(), kFontBundle, Narrow("font1")), 0u);
  EXPECT_EQ(Xpr2Bundle::FindResource(g(), kFontBundle, 0), 0u);
  g().ref<Xpr2Bundle>(kFontBundle).count = 0u;
  EXPECT_EQ(Xpr2Bundle::FindResource(g(), kFontBundle, Narrow("Font0_Tex")), 0u);
}

TEST_F(FontBundleTest, FontInitUsesBothResourcesAndRefusesEntriesOutsideTheLoadedBlock) {
  // Glyph data placed inside the copy at offset 512.
  uint32_t size = 0;
  uint32_t src = GlyphData(5, 3, 2, &size);
  for (uint32_t i = 0; i < size; ++i) image().U8(copy_ + 512 + i, rex::LoadU8(base(), src + i));
  AddEntry(64, 52, "tex", kTextureType);
  AddEntry(512, size, "glyphs");
  AddEntry(4000, 200, "spill");  // runs past the 4096 loaded bytes
  uint32_t r = Record();
  EXPECT_EQ(FontInit(g(), r, Narrow("tex"), Narrow("glyphs")), r);
  EXPECT_EQ(F(r).texture.get(), copy_ + 64);
  EXPECT_EQ(F(r).glyphs.get().addr(), copy_ + 512 + 34);

  uint32_t r2 = Record();
  FontInit(g(), r2, Narrow("missing"), Narrow("spill"));
  EXPECT_EQ(F(r2).texture.get(), 0u);
  EXPECT_EQ(F(r2).glyphs.get().addr(), 0u);
  EXPECT_TRUE(logs().Contains("lies outside the loaded bundle"));
}

// The texture's name may give a resource of another type, whose header the bundle never made a
// texture record (and which may sit in the header block's last bytes): the font has no texture.
TEST_F(FontBundleTest, FontInitTakesOnlyATextureForTheTexture) {
  uint32_t size = 0;
  uint32_t src = GlyphData(5, 3, 2, &size);
  for (uint32_t i = 0; i < size; ++i) image().U8(copy_ + 512 + i, rex::LoadU8(base(), src + i));
  AddEntry(4090, 4, "not_tex");
  AddEntry(512, size, "glyphs");
  uint32_t r = Record();
  logs().Clear();
  FontInit(g(), r, Narrow("not_tex"), Narrow("glyphs"));
  EXPECT_EQ(F(r).texture.get(), 0u);
  EXPECT_EQ(F(r).glyphs.get().addr(), copy_ + 512 + 34);  // the glyphs are the font's still
  EXPECT_TRUE(logs().Contains("\"not_tex\" is a resource of type 0x55534552, not a texture"));
}

// A bundle places glyph data on any byte: its header is read off a word boundary as well as on
// one, and the glyph records after it are found and measured from there.
TEST_F(FontTableTest, GlyphDataOffAWordBoundaryIsReadAsOnOne) {
  uint32_t size = 0;
  const uint32_t src = GlyphData(5, 3, 2, &size);
  for (uint32_t shift : {1u, 2u, 3u}) {
    SCOPED_TRACE(shift);
    const uint32_t data = Alloc(size + 4) + shift;
    for (uint32_t i = 0; i < size; ++i) image().U8(data + i, rex::LoadU8(base(), src + i));
    uint32_t r = Record();
    ASSERT_EQ(FontSetup(g(), r, 0, data, size), 0u);
    EXPECT_EQ(F(r).cellHeight.get(), 24.0f);
    EXPECT_EQ(F(r).lineSpacing.get(), 30.0f);
    EXPECT_EQ(F(r).highestCode.get(), 3u);
    EXPECT_EQ(F(r).glyphCount.get(), 2u);
    EXPECT_EQ(FontGlyph(g(), r, 1), data + 34 + 16);
  }
}

}  // namespace
}  // namespace qf::test
