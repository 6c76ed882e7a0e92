/*
 * Builds XEX files in memory with BuildXex, writes them into a temporary game folder and loads
 * them by guest path through rex::Runtime. The outcome is read back from four places: the returned
 * status, the guest memory at the image base, the module record and the captured log. SmallImage
 * supplies the healthy spec; the failure tests change the spec before the file is built or patch
 * the finished bytes. The fixture's runtime is shared within one test, so a test that loads
 * repeatedly sees each load on top of the last.
 */
#include <cstring>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "rex/ppc/image.h"
#include "rex/ppc/memory.h"
#include "rex/runtime.h"
#include "rex/xstatus.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xex_writer.h"

namespace qf::test {
namespace {

// A small image: a marker at the start, data in the third page, zeros between and after.
XexSpec SmallImage() {
  // The image is 5 * 4096 = 20480 (0x5000) bytes, so its addresses run from kImageBase to
  // kImageBase + 0x4FFF. The failure cases rely on this size: an entry at + 0x5000 is the first
  // address outside.
  XexSpec spec;
  spec.image.assign(5 * 4096, 0);
  std::memcpy(spec.image.data(), "IMAGE START", 11);
  // The cast wraps modulo 256. Because 7 is odd, the page runs through 256 different values before
  // repeating (1, 8, 15 and so on), so data copied a few bytes off cannot compare equal.
  for (int i = 0; i < 4096; ++i) spec.image[2 * 4096 + i] = uint8_t(i * 7 + 1);
  spec.entry_point = rex::kImageBase + 0x2000;
  spec.title_id = 0x51460001;
  spec.stack_size = 0x40000;
  spec.imports = {{"xboxkrnl.exe", 0x20000000, {rex::kImageBase + 0x100, rex::kImageBase + 0x104}},
                  {"xam.xex", 0x20010000, {rex::kImageBase + 0x200}}};
  return spec;
}

// Owns one runtime whose game root is a folder inside the temporary directory. Member order
// matters: runtime_ is initialised from dir_.path(), so dir_ must be declared before it, and it is
// destroyed before the directory goes.
class XexLoaderTest : public ::testing::Test {
 protected:
  XexLoaderTest() : runtime_(dir_.path() / "game", {}, {}, {}, {}) {
    std::filesystem::create_directories(dir_.path() / "game");
  }
  // Writes the bytes to game/default.xex whatever guest says, then loads guest. A caller that
  // passes another path must make sure that it still leads to this file. The explicit size in the
  // view keeps the zero bytes of the image from ending it.
  uint32_t Load(const std::vector<uint8_t>& file, const char* guest = "game:\\default.xex") {
    dir_.Write("game/default.xex",
               std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    return runtime_.LoadXexImage(guest);
  }
  uint8_t* At(uint32_t guest) { return rex::HostPtr(runtime_.base(), guest); }

  LogCapture logs_;
  TempDir dir_;
  rex::Runtime runtime_;
};

TEST_F(XexLoaderTest, StoredAndBasicCompressedImagesLoadAtTheirBase) {
  for (uint16_t compression : {0, 1}) {
    XexSpec spec = SmallImage();
    spec.compression = compression;
    // The 0xEE fill makes missing zeros visible. Basic compression stores zero runs as lengths, so
    // a loader that skipped them instead of writing them would leave 0xEE behind and fail the
    // comparison below.
    std::memset(At(rex::kImageBase), 0xEE, 5 * 4096);  // what a previous image left behind
    ASSERT_EQ(Load(BuildXex(spec)), rex::kStatusSuccess) << compression;
    EXPECT_EQ(std::memcmp(At(rex::kImageBase), spec.image.data(), spec.image.size()), 0)
        << compression;

    const rex::xex::XexModule* m = runtime_.executable_module();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->image_base, rex::kImageBase);
    EXPECT_EQ(m->image_size, 5u * 4096);
    EXPECT_EQ(m->entry_point, rex::kImageBase + 0x2000);
    EXPECT_EQ(m->default_stack_size, 0x40000u);
    ASSERT_EQ(m->import_libraries.size(), 2u);
    EXPECT_EQ(m->import_libraries[0].name, "xboxkrnl.exe");
    EXPECT_EQ(m->import_libraries[0].records,
              (std::vector<uint32_t>{rex::kImageBase + 0x100, rex::kImageBase + 0x104}));
    EXPECT_EQ(m->import_libraries[1].name, "xam.xex");
    EXPECT_EQ(m->import_libraries[1].version, 0x20010000u);
    EXPECT_EQ(runtime_.kernel_state()->title_id(), 0x51460001u);
  }
  // The log is not cleared between the two rounds, so one matching line from either is enough
  // here.
  EXPECT_TRUE(
      logs_.Contains("Loaded game:\\default.xex: image 0x82000000 (0x5000 bytes), entry "
                     "0x82002000, title 51460001, 2 import libraries"));
}

TEST_F(XexLoaderTest, ImageBaseFromTheSecurityInfoAndGuestPathForms) {
  XexSpec spec = SmallImage();
  // With the base left out of the optional headers, the loader has to take it from the security
  // info. The missing title id must then read as 0 rather than as an error.
  spec.base_in_header = false;
  spec.title_id.reset();
  spec.imports.clear();
  dir_.Write("game/sub/other.xex", "");
  // Four spellings of one file: the game: device, d: as another name for it, upper case with
  // forward slashes, and a path with no device and a "." component.
  for (const char* guest : {"game:\\sub\\other.xex", "d:\\sub\\other.xex", "GAME:/sub/other.xex",
                            "sub\\.\\other.xex"}) {
    auto file = BuildXex(spec);
    dir_.Write("game/sub/other.xex",
               std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    EXPECT_EQ(runtime_.LoadXexImage(guest), rex::kStatusSuccess) << guest;
  }
  EXPECT_EQ(runtime_.executable_module()->image_base, rex::kImageBase);
  EXPECT_EQ(runtime_.kernel_state()->title_id(), 0u);
}

// Every image the loader cannot take fails with a status above 0x3FFFFFFF and a log line that
// says why, and leaves no module behind.
TEST_F(XexLoaderTest, ImagesItCannotLoadFailWithAReason) {
  using Damage = std::function<void(XexSpec&, std::vector<uint8_t>&)>;
  // Wraps a change to the spec as a Damage: the change is applied and the file built anew, so the
  // file handed in is dropped and the headers agree with the changed spec. The inner lambda copies
  // f because it outlives this call.
  auto spec_only = [](std::function<void(XexSpec&)> f) -> Damage {
    return [f](XexSpec& s, std::vector<uint8_t>& file) {
      f(s);
      file = BuildXex(s);
    };
  };
  auto put32 = [](std::vector<uint8_t>& f, size_t at, uint32_t v) {
    // Stores the value big-endian, as the headers hold it: 0x7FFFFFF0 becomes 7F FF FF F0.
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (24 - 8 * i));
  };
  // One way to spoil the file, with the exact status and a fragment of the log line it must give.
  // The fragment matters because many cases share a status.
  struct Case {
    const char* name;
    Damage damage;
    uint32_t status;
    const char* log;
  };
  const Case cases[] = {
      {"encrypted", spec_only([](XexSpec& s) { s.encryption = 1; }), rex::kStatusNotSupported,
       "the image is encrypted"},
      // Encrypted first, whatever else its headers hold.
      {"encrypted, entry outside", spec_only([](XexSpec& s) {
         s.encryption = 1;
         s.entry_point = rex::kImageBase + 0x5000;
       }),
       rex::kStatusNotSupported, "the image is encrypted"},
      {"encrypted, base inside a page", spec_only([](XexSpec& s) {
         s.encryption = 1;
         s.image_base = rex::kImageBase + 0x10;
       }),
       rex::kStatusNotSupported, "the image is encrypted"},
      {"lzx", spec_only([](XexSpec& s) { s.compression = 2; }), rex::kStatusNotSupported,
       "LZX-compressed"},
      {"delta", spec_only([](XexSpec& s) { s.compression = 3; }), rex::kStatusNotSupported,
       "delta patch"},
      {"unknown compression", spec_only([](XexSpec& s) { s.compression = 9; }),
       rex::kStatusNotSupported, "compression type 9"},
      {"no entry point", spec_only([](XexSpec& s) { s.entry_point.reset(); }),
       rex::kStatusInvalidImageFormat, "no entry point"},
      {"entry outside", spec_only([](XexSpec& s) { s.entry_point = rex::kImageBase + 0x5000; }),
       rex::kStatusInvalidImageFormat, "entry point 0x82005000 lies outside the image"},
      {"outside the image range", spec_only([](XexSpec& s) {
         s.image_base = 0x90000000;
         // The entry moves with the base. Left at 0x82002000 it would lie outside an image at
         // 0x90000000, and the case could fail for that reason instead.
         s.entry_point = 0x90000000;
       }),
       rex::kStatusConflictingAddresses, "lies outside the translated code's image range"},
      {"image base inside a page", spec_only([](XexSpec& s) {
         s.image_base = rex::kImageBase + 0x10;
         s.entry_point = rex::kImageBase + 0x10;
       }),
       rex::kStatusInvalidImageFormat, "the image base 0x82000010 is not page-aligned"},
      {"over the indirect-call table", spec_only([](XexSpec& s) { s.image_size = 0xA51000; }),
       rex::kStatusConflictingAddresses, "lies outside the translated code's image range"},
      {"wrong magic", [&](XexSpec&, std::vector<uint8_t>& f) { f[0] = 'P'; },
       rex::kStatusInvalidImageFormat, "not an XEX2 image"},
      {"too short", [&](XexSpec&, std::vector<uint8_t>& f) { f.resize(10); },
       rex::kStatusInvalidImageFormat, "too short for a header"},
      {"header past the end",
       [&](XexSpec&, std::vector<uint8_t>& f) { put32(f, kXexHeaderSizeOffset, 0x7FFFFFF0); },
       rex::kStatusInvalidImageFormat, "the header claims"},
      {"huge header count",
       [&](XexSpec&, std::vector<uint8_t>& f) { put32(f, kXexHeaderCountOffset, 0x20000000); },
       rex::kStatusInvalidImageFormat, "optional headers do not fit"},
      {"security outside",
       [&](XexSpec&, std::vector<uint8_t>& f) { put32(f, kXexSecurityOffsetOffset, 0xFFFFFFF0); },
       rex::kStatusInvalidImageFormat, "security info lies outside"},
      {"header data outside",
       [&](XexSpec&, std::vector<uint8_t>& f) {
         // The file-format header is the 4th entry (entry, base, stack size, format).
         put32(f, kXexFirstHeaderEntry + 3 * 8 + 4, 0xFFFFFFFC);
       },
       rex::kStatusInvalidImageFormat, "optional header 000003FF lies outside"},
      {"stored data cut short", [&](XexSpec&, std::vector<uint8_t>& f) { f.resize(f.size() - 1); },
       rex::kStatusInvalidImageFormat, "the image data is cut short: 20479 of 20480 bytes"},
      {"basic data cut short",
       [&](XexSpec& s, std::vector<uint8_t>& f) {
         s.compression = 1;
         // The file passed in holds stored data, so it must be rebuilt for compression 1 before it
         // is cut.
         f = BuildXex(s);
         f.resize(f.size() - 100);
       },
       rex::kStatusInvalidImageFormat, "cut short in block"},
      {"basic blocks overflow",
       [&](XexSpec& s, std::vector<uint8_t>& f) {
         s.compression = 1;
         f = BuildXex(s);
         // Raise the first block's zero run far past the image size.
         uint32_t format = uint32_t(f[kXexFirstHeaderEntry + 3 * 8 + 4]) << 24 |
                           uint32_t(f[kXexFirstHeaderEntry + 3 * 8 + 5]) << 16 |
                           uint32_t(f[kXexFirstHeaderEntry + 3 * 8 + 6]) << 8 |
                           f[kXexFirstHeaderEntry + 3 * 8 + 7];
         // The format header's offset is the second word of the 8-byte fourth entry, hence 3 * 8 +
         // 4 above. The run length is close to 2^32: added to 0x100 in 32 bits it would give 0, so
         // a bounds check must not let the sum wrap.
         put32(f, format + 12, 0xFFFFFF00);
       },
       rex::kStatusInvalidImageFormat, "fills past the image"},
      {"import names a missing string", spec_only([](XexSpec& s) {
         // The loop below has emptied the imports, so this grows the list to a single default
         // entry. The expected message has the library ask for string 0 of a table that holds
         // none.
         s.imports.resize(1);
         s.imports[0].name.clear();
       }),
       rex::kStatusInvalidImageFormat, "names string 0 of 0"},
  };
  for (const Case& c : cases) {
    // A new runtime for each case means that the null module checked at the end cannot be affected
    // by an earlier case.
    rex::Runtime runtime(dir_.path() / "game", {}, {}, {}, {});
    // Without this, a line logged by an earlier case could satisfy the checks of this one.
    logs_.Clear();
    XexSpec spec = SmallImage();
    spec.title_id.reset();  // keeps the file-format header 4th
    spec.imports.clear();
    std::vector<uint8_t> file = BuildXex(spec);
    c.damage(spec, file);
    dir_.Write("game/default.xex",
               std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    uint32_t status = runtime.LoadXexImage("game:\\default.xex");
    EXPECT_EQ(status, c.status) << c.name;
    // Tests the status constants themselves: a value up to 0x3FFFFFFF has its top two bits clear,
    // which is the success severity, and would pass the equality check unnoticed.
    EXPECT_GT(status, 0x3FFFFFFFu) << c.name;
    EXPECT_TRUE(logs_.Contains(c.log)) << c.name;
    EXPECT_TRUE(logs_.Contains("Cannot load game:\\default.xex: ")) << c.name;
    EXPECT_EQ(runtime.executable_module(), nullptr) << c.name;
  }
}

TEST_F(XexLoaderTest, PathsThatNameNoImage) {
  // A folder with an image's name must be told apart from a missing file, though both give the
  // same status.
  std::filesystem::create_directories(dir_.path() / "game" / "folder.xex");
  struct Case {
    const char* guest;
    uint32_t status;
    const char* log;
  };
  // The log keeps growing through these cases, so their order counts: "no file" is also part of
  // "names no file" and has to be checked before that case runs.
  for (auto [guest, status, log] :
       {Case{"game:\\default.xex", rex::kStatusObjectNameNotFound, "no file"},
        Case{"game:\\folder.xex", rex::kStatusObjectNameNotFound, "is not a file"},
        Case{"game:\\..\\secret.xex", rex::kStatusObjectNameInvalid, "leaves the game data folder"},
        Case{"cache:\\default.xex", rex::kStatusObjectNameInvalid, "no device 'cache:'"},
        Case{"game:\\", rex::kStatusObjectNameInvalid, "names no file"}}) {
    EXPECT_EQ(runtime_.LoadXexImage(guest), status) << guest;
    EXPECT_TRUE(logs_.Contains(log)) << guest;
  }
  rex::Runtime rootless({}, {}, {}, {}, {});
  EXPECT_EQ(rootless.LoadXexImage("game:\\default.xex"), rex::kStatusObjectNameInvalid);
  EXPECT_TRUE(logs_.Contains("there is no game data folder"));
}

// Outside data: any cut or damaged file is refused or loaded, never read past its end.
TEST_F(XexLoaderTest, DamagedFilesNeverCrashTheLoader) {
  XexSpec spec = SmallImage();
  spec.compression = 1;
  const std::vector<uint8_t> good = BuildXex(spec);
  // The subtraction is unsigned. If the file were smaller than the amount taken off, the result
  // would wrap to a huge number, which the std::min in the loop brings back to the file size.
  size_t header = good.size() - 2 * 4096 - 11;  // roughly where the data starts
  // Steps of 7 make the cuts fall at changing offsets within the 4-byte header words, starting
  // with the empty file.
  for (size_t cut = 0; cut < std::min(header, good.size()); cut += 7) {
    std::vector<uint8_t> f(good.begin(), good.begin() + cut);
    EXPECT_GT(Load(f), 0x3FFFFFFFu) << cut;
  }
  // The fixed seed gives the same 300 files on every run, so a failing round can be repeated.
  std::mt19937 rng(1234);
  for (int round = 0; round < 300; ++round) {
    // Starts from the good file each round, so at most four bytes differ from it; the positions
    // may coincide.
    std::vector<uint8_t> f = good;
    for (int k = 0; k < 4; ++k) {
      // Damage stays within the first 1024 bytes, or the whole file if that is shorter, so the
      // index is in range.
      f[rng() % std::min<size_t>(f.size(), 1024)] = uint8_t(rng());
    }
    Load(f);  // either outcome; under the sanitizers, no stray read or write
  }
}

}  // namespace
}  // namespace qf::test
