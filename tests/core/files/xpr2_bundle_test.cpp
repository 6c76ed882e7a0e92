// Resource bundles: a two-entry image created and found by name, the header copy rounded to
// words, textures relocated to the data block, images that do not fit refused and left to the
// caller, destruction, and the font loader giving back a refused image.
#include "core/files/xpr2_bundle.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/files/memory_kinds.h"
#include "core/files/xpr2_format.h"
#include "core/text/font_table.h"
#include "platform/crt/crt.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/lz_encoder.h"
#include "tests/core/support/xpr2_writer.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// Holds one bundle record in guest memory for the static calls of Xpr2Bundle. The constructor
// reserves the storage without running Construct, so a test that needs a known starting state has
// to set it itself.
class Xpr2Bundles : public CoreTest {
 protected:
  Xpr2Bundles() { bundle_ = Alloc(sizeof(Xpr2Bundle)); }
  // The image in GPU memory, as the loader leaves it.
  GuestAddr Load(const std::vector<uint8_t>& bytes) {
    // The block comes from the GPU kind, so whoever ends up owning it must release it with the
    // same kind. Ownership passes to the bundle only when CreateFromMemory returns 0.
    GuestAddr a = AllocMemoryOfKind(g(), uint32_t(bytes.size()), kMemoryKindGpu);
    for (size_t i = 0; i < bytes.size(); ++i) g().set_u8(a + uint32_t(i), bytes[i]);
    return a;
  }
  Xpr2Bundle& B() { return g().ref<Xpr2Bundle>(bundle_); }
  // Reads the record as eight raw words, so a field left behind after a refusal or a Destroy shows
  // up whatever its name.
  std::vector<uint32_t> Words() {
    std::vector<uint32_t> w;
    for (uint32_t i = 0; i < 8; ++i) w.push_back(g().u32(bundle_ + 4 * i));
    return w;
  }
  GuestAddr bundle_ = 0;
};

TEST_F(Xpr2Bundles, TwoEntriesFoundByNameWithTheTextureRelocated) {
  Xpr2Image built = BuildXpr2Image({{0x54583244, "FontTex", Xpr2TextureHeader(0x10, 0x20)},
                                    {0x55534552, "glyphs", {1, 2, 3, 4, 5, 6, 7, 8}}},
                                   64);
  GuestAddr source = Load(built.bytes);
  Xpr2Bundle::Construct(g(), bundle_);
  ASSERT_EQ(Xpr2Bundle::CreateFromMemory(g(), bundle_, source), 0u);
  uint32_t h = built.headerSize;
  // The image starts with 12 bytes of its own header, then the header block of h bytes, then the
  // data, so the data address is source + 12 + h.
  GuestAddr copy = B().copy, data = source + 12 + h;
  EXPECT_NE(copy, 0u);
  EXPECT_NE(copy, source + 12) << "a copy of the header block";
  EXPECT_EQ(B().headerSize.get(), h);
  EXPECT_EQ(B().data.get(), data);
  EXPECT_EQ(B().dataSize.get(), 64u);
  EXPECT_EQ(B().table.get(), copy + 4);
  EXPECT_EQ(B().count.get(), 2u);
  EXPECT_EQ(B().created.get(), 1u);
  EXPECT_EQ(B().source.get(), source);

  // Lookup ignores letter case but compares whole names: "fonttex" finds "FontTex", while the
  // prefix "glyph" does not find "glyphs".
  EXPECT_EQ(Xpr2Bundle::FindResource(g(), bundle_, Text("fonttex")), copy + built.offsets[0]);
  EXPECT_EQ(Xpr2Bundle::FindResource(g(), bundle_, Text("GLYPHS")), copy + built.offsets[1]);
  EXPECT_EQ(Xpr2Bundle::FindResource(g(), bundle_, Text("glyph")), 0u);
  EXPECT_EQ(Xpr2Bundle::FindResource(g(), bundle_, 0), 0u);
  // The table follows the count word and its entries are 16 bytes with the name in the last word.
  // Entry 0 therefore keeps its name at copy + 4 + 12, turned from an offset into an address.
  EXPECT_EQ(ReadGuestString(base(), g().u32(copy + 4 + 12)), "FontTex") << "names are addresses";
  const auto& t = g().ref<d3d::TextureRecord>(copy + built.offsets[0]);
  EXPECT_EQ(t.base.get(), data + 0x10);
  EXPECT_EQ(t.mip_base.get(), data + 0x20);
  // Guest words are big-endian, so the bytes 1, 2, 3, 4 read back as 0x01020304. Relocating this
  // entry as if it were a texture would change them.
  EXPECT_EQ(g().u32(copy + built.offsets[1]), 0x01020304u) << "other resources stay as they are";
  EXPECT_EQ(g().u32(source + 12 + built.offsets[0] + 32), 0x10u) << "the image is not touched";
}

TEST_F(Xpr2Bundles, HeaderCopyIsRoundedToWordsAndTheDataStartsRightAfterTheBlock) {
  Xpr2Image built =
      BuildXpr2Image({{0x55534552, "a", {9, 9, 9, 9}}}, 8, 1);  // H = 4 + 16 + 4 + 2 + 1
  ASSERT_EQ(built.headerSize % 4, 3u);
  GuestAddr source = Load(built.bytes);
  ASSERT_EQ(Xpr2Bundle::CreateFromMemory(g(), bundle_, source), 0u);
  uint32_t h = built.headerSize;
  EXPECT_EQ(B().data.get(), source + 12 + h);
  // H is 27 here, so the copy takes 28 bytes. The data address must still use the unrounded 27, or
  // every data offset would be one byte out.
  EXPECT_EQ(heap().BlockSize(B().copy), h + 1);
  EXPECT_EQ(g().u8(B().copy + h), 0xA0) << "the first byte of the data block comes along";

  // No resources: a bundle whose lookups all fail.
  Xpr2Image empty = BuildXpr2Image({}, 0);
  ASSERT_EQ(Xpr2Bundle::CreateFromMemory(g(), bundle_, Load(empty.bytes)), 0u);
  EXPECT_EQ(B().count.get(), 0u);
  EXPECT_EQ(Xpr2Bundle::FindResource(g(), bundle_, Text("a")), 0u);
}

TEST_F(Xpr2Bundles, ImagesThatDoNotFitAreRefusedAndLeftToTheCaller) {
  Xpr2Image good =
      BuildXpr2Image({{0x54580000, "t", Xpr2TextureHeader(0, 0)}, {1, "u", {0, 0, 0, 0}}}, 16);
  struct Case {
    const char* what;
    size_t at;  // byte to change (SIZE_MAX: none)
    uint32_t word;
    size_t cut;  // bytes taken off the loaded image
    const char* log;
  };
  const uint32_t h = good.headerSize;
  // In the image the count is at byte 12 and the entries start at 16, each with its resource
  // offset at +4 and its name offset at +12. The offsets count from the header block. The count
  // 0x10000001 times 16 wraps to 16 in 32 bits, so a wrapped size would look like one entry.
  // Offset 20 falls inside the table, which ends at 4 + 2 x 16 = 36, and h - 20 starts inside the
  // block but leaves too little room for a texture header.
  const Case cases[] = {
      {"wrong magic", 0, 0x58505233, 0, "wrong magic"},
      {"shorter than a header", SIZE_MAX, 0, good.bytes.size() - 8, "shorter than the bundle"},
      {"header block past the end", 4, 0x00100000, 0, "header block"},
      {"data block past the end", SIZE_MAX, 0, 1, "data block"},
      {"count past the block", 12, 0x10000001, 0, "resource table"},
      {"resource past the block", 12 + 4 + 16 + 4, h, 0, "a resource lies outside"},
      {"texture header cut by the block", 12 + 4 + 4, h - 20, 0, "texture header"},
      {"texture header over the table", 12 + 4 + 4, 20, 0, "texture header"},
      {"texture header off a word", 12 + 4 + 4, good.offsets[0] + 2, 0, "off a word boundary"},
      {"name past the block", 12 + 4 + 16 + 12, h + 4, 0, "resource name"},
      {"name not terminated", SIZE_MAX, 0, 0, "resource name"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good.bytes;
    if (c.at != SIZE_MAX) PutBigWord(bytes, c.at, c.word);
    if (std::string(c.what) == "name not terminated") {
      // The last name runs to the end of the block.
      bytes[12 + h - 1] = 'x';
    }
    bytes.resize(bytes.size() - c.cut);
    GuestAddr source = Load(bytes);
    logs().Clear();
    // Counted after Load, so the total includes the image. An equal count after Destroy then shows
    // that the refusal neither leaked a copy nor released the caller's block.
    uint32_t live = heap().live_blocks();
    EXPECT_EQ(Xpr2Bundle::CreateFromMemory(g(), bundle_, source), kXpr2Failed) << c.what;
    EXPECT_THAT(Words(), ::testing::Each(0u)) << c.what << ": the caller keeps the image";
    EXPECT_TRUE(logs().Contains(c.log)) << c.what;
    // Destroying after a refusal has to be harmless, which the zeroed words make possible: there
    // is no pointer left to free.
    Xpr2Bundle::Destroy(g(), bundle_);
    EXPECT_EQ(heap().live_blocks(), live) << c.what << ": nothing allocated, nothing freed";
    EXPECT_NE(heap().BlockSize(source), 0u) << c.what;
    FreeMemoryOfKind(g(), source, kMemoryKindGpu);
  }
  EXPECT_EQ(Xpr2Bundle::CreateFromMemory(g(), bundle_, 0), kXpr2Failed);
  // An image that is in no loaded block (image data) is refused too.
  EXPECT_EQ(Xpr2Bundle::CreateFromMemory(g(), bundle_, 0x82000100), kXpr2Failed);
  // The good image passes.
  EXPECT_EQ(Xpr2Bundle::CreateFromMemory(g(), bundle_, Load(good.bytes)), 0u);
}

TEST_F(Xpr2Bundles, DestroyFreesWhatTheBundleOwns) {
  Xpr2Image built = BuildXpr2Image({{1, "r", {1, 2, 3, 4}}}, 4);
  GuestAddr source = Load(built.bytes);
  ASSERT_EQ(Xpr2Bundle::CreateFromMemory(g(), bundle_, source), 0u);
  GuestAddr copy = B().copy;
  Xpr2Bundle::Destruct(g(), bundle_);
  // A block size of 0 means the address no longer starts a live block. The data needs no free of
  // its own here, because it lies inside the source image.
  EXPECT_EQ(heap().BlockSize(copy), 0u);
  EXPECT_EQ(heap().BlockSize(source), 0u);
  EXPECT_THAT(Words(), ::testing::Each(0u));

  // A bundle never created frees nothing and ends as eight zero words.
  for (uint32_t i = 0; i < 8; ++i) g().set_u32(bundle_ + 4 * i, 0);
  uint32_t live = heap().live_blocks();
  Xpr2Bundle::Destroy(g(), bundle_);
  EXPECT_EQ(heap().live_blocks(), live);

  // Without a source the data block is the system allocator's.
  GuestAddr data = crt::SdkAlloc(g(), 64, kXpr2DataAttributes);
  // Builds by hand the state where the source is zero but data and copy are set. Destroy must then
  // free the data through its own address, and the live count returning to its earlier value shows
  // both blocks went.
  B().data = data;
  B().copy = crt::OperatorNewArray(g(), 16);
  B().created = 1u;
  Xpr2Bundle::Destroy(g(), bundle_);
  EXPECT_EQ(heap().BlockSize(data), 0u);
  EXPECT_EQ(heap().live_blocks(), live);
  EXPECT_THAT(Words(), ::testing::Each(0u));
}

TEST_F(Xpr2Bundles, TheFontLoaderFreesARefusedImageAndKeepsAnOpenedOne) {
  // The font file table names the file; the file is a packed image.
  GuestAddr table = addr::kFontFileTable;
  image().U32(table, Text("font.xpr"));
  for (uint32_t i = 0; i < 10; ++i) image().U32(table + 4 + 4 * i, Text("none"));
  std::vector<uint8_t> bad = BuildXpr2Image({{1, "r", {1, 2, 3, 4}}}, 4).bytes;
  // Only the magic is damaged, so the file still unpacks and the refusal comes from the bundle,
  // after the loader has already allocated the image.
  bad[3] = '3';
  files().AddFile("font.xpr", LzEncoder::Blob(bad));
  uint32_t live = heap().live_blocks();
  LoadFontBundle(g());
  EXPECT_EQ(heap().live_blocks(), live) << "the packed file and the refused image are freed";
  EXPECT_EQ(g().u32(kFontTable), 0u);

  files().AddFile("font.xpr", LzEncoder::Blob(BuildXpr2Image({{1, "r", {1, 2, 3, 4}}}, 4).bytes));
  LoadFontBundle(g());
  EXPECT_NE(g().ref<Xpr2Bundle>(kFontBundle).source.get(), 0u) << "the bundle owns the image";
  EXPECT_NE(g().u32(kFontTable), 0u);
}

}  // namespace
}  // namespace qf::test
