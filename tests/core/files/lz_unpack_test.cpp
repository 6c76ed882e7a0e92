#include "core/files/lz_unpack.h"

#include <random>
#include <string>
#include <vector>

#include "core/files/loaded_extent.h"
#include "core/files/lz_stream.h"
#include "core/files/memory_kinds.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/lz_encoder.h"

namespace qf::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Chars(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes Blob(uint32_t unpacked, const Bytes& stream) {
  Bytes b;
  for (uint32_t w : {unpacked, uint32_t(stream.size())}) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(w >> s));
  }
  b.insert(b.end(), stream.begin(), stream.end());
  return b;
}

class LzUnpackTest : public CoreTest {
 protected:
  // A guest copy of `bytes`, followed by `after` (bytes a decoder must never read).
  GuestAddr Put(const Bytes& bytes, const Bytes& after = {}) {
    GuestAddr a = Alloc(uint32_t(bytes.size() + after.size()) + 1);
    for (size_t i = 0; i < bytes.size(); ++i) g().set_u8(a + uint32_t(i), bytes[i]);
    for (size_t i = 0; i < after.size(); ++i) g().set_u8(a + uint32_t(bytes.size() + i), after[i]);
    return a;
  }
  Bytes Read(GuestAddr a, uint32_t n) {
    Bytes out(n);
    for (uint32_t i = 0; i < n; ++i) out[i] = g().u8(a + i);
    return out;
  }
};

TEST_F(LzUnpackTest, TheWorkedExampleUnpacksIntoGpuMemory) {
  Bytes blob = {0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x0B, 0x04, 0x61,
                0x62, 0x63, 0x64, 0x8F, 0x20, 0x04, 0x40, 0x94, 0x00};
  GuestAddr b = Put(blob);
  uint32_t blocks = heap().live_blocks();
  GuestAddr out = UnpackToGpuMemory(g(), b);
  ASSERT_NE(out, 0u);
  EXPECT_EQ(out % 4096, 0u);  // GPU memory
  EXPECT_EQ(heap().BlockSize(out), 20u);
  EXPECT_EQ(Read(out, 20), Chars("abcdabcdddddddabcddd"));
  EXPECT_EQ(Read(b, uint32_t(blob.size())), blob);  // the blob is neither changed nor freed
  FreeMemoryOfKind(g(), out, kMemoryKindGpu);
  EXPECT_EQ(heap().live_blocks(), blocks);

  // The game's own entry, through its address, on the same blob.
  GuestAddr dst = Alloc(20);
  g().ctx.r3.u64 = b + 8;
  g().ctx.r4.u64 = dst;
  g().ctx.r5.u64 = 11;
  runtime().LookupFunction(LzUnpackAddress)(g().ctx, base());
  EXPECT_EQ(Read(dst, 20), Chars("abcdabcdddddddabcddd"));
}

TEST_F(LzUnpackTest, CodesOfEveryKindAndTheirOverlapRule) {
  struct Case {
    const char* what;
    Bytes stream;
    std::string window;
  } cases[] = {
      {"empty stream", {}, ""},
      {"one literal", {0x01, 'q', 0x00}, "q"},
      {"0x80 copies the previous byte once", {0x01, 'q', 0x80, 0x00}, "qq"},
      {"n > d repeats the pattern", {0x02, 'x', 'y', 0x22, 0x03, 0x00}, "xyxyxyx"},
      {"d = 1, n = 513", {0x01, 'z', 0x21, 0xFF, 0x00}, std::string(514, 'z')},
      {"long distance, d = 1024",
       [] {
         Bytes s;
         for (int i = 0; i < 33; ++i) {  // 33 runs of 31 literals: 1023 bytes
           s.push_back(31);
           for (int k = 0; k < 31; ++k) s.push_back(uint8_t('A' + (i * 31 + k) % 26));
         }
         s.insert(s.end(), {0x01, '!', 0x7F, 0xF0, 0x00});  // d = 1024, n = 2
         return s;
       }(),
       [] {
         std::string w;
         for (int i = 0; i < 1023; ++i) w.push_back(char('A' + i % 26));
         return w + "!AB";
       }()},
      {"an empty block writes nothing", {0x00, 0x01, 'k', 0x00}, "k"},
  };
  for (const auto& c : cases) {
    GuestAddr s = Put(c.stream);
    uint32_t capacity = uint32_t(lz::OutputSize(uint32_t(c.window.size())));
    GuestAddr dst = Alloc(capacity + 8);
    for (uint32_t i = 0; i < capacity + 8; ++i) g().set_u8(dst + i, 0xEE);
    EXPECT_TRUE(LzUnpackInto(g(), s, uint32_t(c.stream.size()), dst, capacity)) << c.what;
    EXPECT_EQ(Read(dst, uint32_t(c.window.size())), Chars(c.window)) << c.what;
    for (uint32_t i = uint32_t(c.window.size()); i < capacity; ++i) {
      EXPECT_EQ(g().u8(dst + i), 0) << c.what << ": filler";
    }
    EXPECT_EQ(g().u8(dst + capacity), 0xEE) << c.what;
  }
}

TEST_F(LzUnpackTest, BlocksStartEmptyAndEachIsWrittenInWholeWords) {
  // A full block of 2048 bytes, then a block of 1001: the second starts 2048 bytes on and gets
  // three filler bytes.
  std::vector<uint8_t> data(2048 + 1001);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + (i >> 8));
  Bytes blob = LzEncoder::Blob(data);
  GuestAddr out = UnpackToGpuMemory(g(), Put(blob));
  ASSERT_NE(out, 0u);
  EXPECT_EQ(heap().BlockSize(out), 2048u + 1004u);
  EXPECT_EQ(Read(out, uint32_t(data.size())), data);

  // A second block may not reach into the first.
  Bytes stream = {0x01, 'a', 0x00, 0x80, 0x00};
  GuestAddr dst = Alloc(8);
  EXPECT_FALSE(LzUnpackInto(g(), Put(stream), 5, dst, 8));
  EXPECT_EQ(Read(dst, 1), Chars("a"));  // the first block was written
  EXPECT_TRUE(logs().Contains("reaches before the start of its block"));
}

TEST_F(LzUnpackTest, RoundTripOfEncodedStreams) {
  std::mt19937 rng(15);
  for (size_t size : {1u, 3u, 4u, 2047u, 2048u, 2049u, 40000u}) {
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) {
      // Runs, repeats at many distances and noise.
      uint32_t r = rng();
      data[i] = i >= 64 && (r & 3) ? data[i - 1 - (r >> 8) % 64] : uint8_t(r >> 16);
    }
    GuestAddr out = UnpackToGpuMemory(g(), Put(LzEncoder::Blob(data)));
    ASSERT_NE(out, 0u) << size;
    EXPECT_EQ(Read(out, uint32_t(size)), data) << size;
    FreeMemoryOfKind(g(), out, kMemoryKindGpu);
  }
}

TEST_F(LzUnpackTest, MalformedStreamsAreRefusedWithoutReadingOrWritingOutside) {
  // Each stream lies in front of bytes that would complete it, so a decoder that read past the
  // end would not refuse it.
  struct Case {
    const char* what;
    Bytes stream, after;
    uint32_t capacity;
    const char* reason;
  } cases[] = {
      {"ends inside a literal run", {0x03, 'a', 'b'}, {'c', 0x00}, 4, "ends inside a block"},
      {"no final zero byte", {0x01, 'a'}, {0x00}, 4, "ends inside a block"},
      {"two-byte code cut", {0x01, 'a', 0x21}, {0x00, 0x00}, 8, "ends inside a block"},
      {"copy before the block", {0x01, 'a', 0x84, 0x00}, {}, 8, "reaches before the start"},
      {"copy in an empty block", {0x80, 0x00}, {}, 8, "reaches before the start"},
      {"block longer than the window",
       {0x01, 'a', 0x21, 0xFF, 0x21, 0xFF, 0x21, 0xFF, 0x21, 0xFF, 0x00},
       {},
       4096,
       "longer than 2048"},
      {"output longer than the destination",
       {0x05, 'a', 'b', 'c', 'd', 'e', 0x00},
       {},
       4,
       "longer than its destination"},
      {"second block past the destination",
       {0x01, 'a', 0x00, 0x01, 'b', 0x00},
       {},
       4,
       "longer than its destination"},
  };
  for (const auto& c : cases) {
    logs().Clear();
    GuestAddr s = Put(c.stream, c.after);
    GuestAddr dst = Alloc(c.capacity + 16);
    for (uint32_t i = 0; i < c.capacity + 16; ++i) g().set_u8(dst + i, 0xEE);
    EXPECT_FALSE(LzUnpackInto(g(), s, uint32_t(c.stream.size()), dst, c.capacity)) << c.what;
    EXPECT_TRUE(logs().Contains(c.reason)) << c.what;
    for (uint32_t i = c.capacity; i < c.capacity + 16; ++i) {
      ASSERT_EQ(g().u8(dst + i), 0xEE) << c.what << ": written past the destination";
    }
  }
}

TEST_F(LzUnpackTest, UnpackToGpuMemoryAnswersZeroAndKeepsNothingWhenItFails) {
  Bytes good = Blob(4, {0x04, 'a', 'b', 'c', 'd', 0x00});
  Bytes corrupt = Blob(4, {0x04, 'a', 'b', 'c', 'd', 0x01, 'e', 0x00});  // 8 bytes into 4
  GuestAddr g1 = Put(good), g2 = Put(corrupt), huge = Put(Blob(0xFFFFFFFF, {0x00}));
  uint32_t blocks = heap().live_blocks();
  EXPECT_EQ(UnpackToGpuMemory(g(), g2), 0u);
  EXPECT_EQ(UnpackToGpuMemory(g(), huge), 0u);
  EXPECT_EQ(UnpackToGpuMemory(g(), 0), 0u);
  heap().FailAll(true);
  EXPECT_EQ(UnpackToGpuMemory(g(), g1), 0u);
  EXPECT_TRUE(logs().Contains("no GPU memory"));
  heap().FailAll(false);
  EXPECT_EQ(heap().live_blocks(), blocks);
}

// A file's blob that claims more stream than the file holds would be read on from whatever follows
// it in memory: it is refused. Exactly the loaded block is fine.
TEST_F(LzUnpackTest, ABlobClaimingMoreThanItsLoadedFileIsRefused) {
  GuestAddr file = AllocMemoryOfKind(g(), 64, kMemoryKindGpu);
  const uint32_t room = heap().BlockSize(file) - kPackedBlobStream;
  Bytes stream = {0x04, 'a', 'b', 'c', 'd', 0x00};
  stream.resize(room, 0x00);  // empty blocks up to the block's last byte
  for (uint32_t claimed : {room, room + 1, 0xB0B0B0B0u}) {
    Bytes blob = Blob(4, stream);
    for (int s = 0; s < 4; ++s) blob[4 + s] = uint8_t(claimed >> (24 - 8 * s));
    for (size_t i = 0; i < blob.size(); ++i) g().set_u8(file + uint32_t(i), blob[i]);
    logs().Clear();
    GuestAddr out = UnpackToGpuMemory(g(), file);
    EXPECT_EQ(out != 0, claimed == room) << claimed;
    EXPECT_EQ(logs().Contains("more than its loaded file holds; refused"), claimed != room)
        << claimed;
    if (out) FreeMemoryOfKind(g(), out, kMemoryKindGpu);
  }
}

// A file read into whole sectors leaves bytes of its block that are not the file's: a blob whose
// stream runs into them is refused as one that runs past its block is. A blob off a word boundary
// (a directory may point anywhere) is refused before its header is read, loaded or not.
TEST_F(LzUnpackTest, ABlobIsBoundByItsFileNotItsBlockAndMustLieOnAWord) {
  const Bytes blob = Blob(4, {0x04, 'a', 'b', 'c', 'd', 0x00});
  GuestAddr file = AllocMemoryOfKind(g(), 4096, kMemoryKindGpu);
  for (size_t i = 0; i < blob.size(); ++i) g().set_u8(file + uint32_t(i), blob[i]);
  for (uint32_t length : {uint32_t(blob.size()), uint32_t(blob.size()) - 1}) {
    KeepLoadedLength(file, length);
    logs().Clear();
    GuestAddr out = UnpackToGpuMemory(g(), file);
    EXPECT_EQ(out != 0, length == blob.size()) << length;
    EXPECT_EQ(logs().Contains("1 more than its loaded file holds; refused"), length != blob.size());
    if (out) FreeMemoryOfKind(g(), out, kMemoryKindGpu);
  }
  GuestAddr loose = Alloc(64);
  for (GuestAddr at : {file + 2, loose + 1, GuestAddr(0x82000003)}) {
    logs().Clear();
    EXPECT_EQ(UnpackToGpuMemory(g(), at), 0u) << at;
    EXPECT_TRUE(logs().Contains("is off a word boundary; refused")) << at;
  }
}

// An empty file, or one shorter than the blob's 8-byte header, holds no blob, whether its block is
// the file's size (a whole-file read) or whole sectors: the header is never taken from the bytes
// after the file, here a sound blob (as a reused block may hold).
TEST_F(LzUnpackTest, AFileShorterThanTheHeaderHoldsNoBlob) {
  const Bytes blob = Blob(4, {0x04, 'a', 'b', 'c', 'd', 0x00});
  for (uint32_t length = 0; length < kPackedBlobStream; ++length) {
    for (bool exact : {true, false}) {
      SCOPED_TRACE(testing::Message() << length << " bytes, exact block " << exact);
      GuestAddr file = AllocMemoryOfKind(g(), exact ? length : 4096, kMemoryKindGpu);
      ASSERT_NE(file, 0u);
      if (!exact) KeepLoadedLength(file, length);
      for (size_t i = 0; i < blob.size(); ++i) g().set_u8(file + uint32_t(i), blob[i]);
      logs().Clear();
      EXPECT_EQ(UnpackToGpuMemory(g(), file), 0u);
      EXPECT_TRUE(logs().Contains(length == 0 ? "lies in no loaded file; refused"
                                              : "shorter than its 8-byte header; refused"));
      FreeMemoryOfKind(g(), file, kMemoryKindGpu);
    }
  }
}

}  // namespace
}  // namespace qf::test
