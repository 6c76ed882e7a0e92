/*
 * Checks blocking file loads, the building of their paths and the opening of files for streaming.
 * A load turns the name into a path, opens the file, allocates a block of the asked kind, reads
 * everything at once and closes the file. A missing file or lack of memory just answers 0, while a
 * failed or short read returns to the dashboard and ends the process. The fixture replaces both of
 * those exits with recorders, so the fatal path comes back to the test and can be checked.
 */
#include "core/files/file_loading.h"

#include "core/files/memory_kinds.h"
#include "platform/crt/crt_exit.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/xapi/xfile.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

using xapi::ScriptedFiles;

class FileLoading : public CoreTest {
 protected:
  FileLoading() {
    // Registered with a forward slash but loaded with a backslash; the scripted files match either
    // one.
    files().AddPatternFile("data/five.bin", 5000);
    Fake(addr::kReturnToDashboard, [this](rex::Guest) { ++dashboard_; });
    // Records the status and returns, so the code after the process end still runs and the load
    // answers 0.
    crt::SetProcessEnd([this](int32_t status) { exits_.push_back(status); });
  }
  bool MatchesPattern(GuestAddr buffer, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      if (g().u8(buffer + i) != ScriptedFiles::PatternByte(i)) return false;
    }
    return true;
  }
  int dashboard_ = 0;
  std::vector<int32_t> exits_;
};

TEST_F(FileLoading, PathsArePrefixSeparatorAndName) {
  // The string object takes 24 bytes, with its length at offset 16 and its capacity at 20. A
  // capacity of 15 means the text is held inline.
  GuestAddr s = Alloc(24);
  struct Case {
    std::string name, path;
  } cases[] = {{"a", "game:\\a"},
               {"", "game:\\"},
               {"data\\stage\\a_rather_long_file_name.bin",
                "game:\\data\\stage\\a_rather_long_file_name.bin"}};
  for (const auto& c : cases) {
    GuestAddr name = Text(c.name);
    uint32_t blocks = heap().live_blocks();
    MakeFilePath(g(), s, name);
    EXPECT_EQ(stl::String::Read(g(), s), c.path);
    EXPECT_EQ(g().u32(s + 16), c.path.size());
    // `game:\a` has 7 characters and stays inline; the long path has 44 and needs a heap block,
    // which shows as a capacity above 15.
    EXPECT_EQ(g().u32(s + 20) > 15, c.path.size() > 15) << c.path;
    stl::String::Destruct(g(), s);
    EXPECT_EQ(g().u32(s + 20), 15u);
    EXPECT_EQ(heap().live_blocks(), blocks);  // a heap text is freed with the string
  }
}

TEST_F(FileLoading, LoadsTheWholeFileInOneBlockOfTheKind) {
  uint32_t blocks = heap().live_blocks();
  GuestAddr size = Alloc(4);
  // A marker value, so that the 5000 below is known to have been written by the load.
  image().U32(size, 0xDEADBEEF);
  GuestAddr buffer = LoadFileSync(g(), Text("data\\five.bin"), size, 1);
  ASSERT_NE(buffer, 0u);
  EXPECT_EQ(buffer % 4096, 0u);
  // Exactly the file's size, unlike the asynchronous loader's buffers, which are rounded up to
  // whole sectors.
  EXPECT_EQ(heap().BlockSize(buffer), 5000u);
  EXPECT_EQ(g().u32(size), 5000u);
  EXPECT_TRUE(MatchesPattern(buffer, 5000));
  auto reads = files().reads();
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_FALSE(reads[0].overlapped);
  EXPECT_EQ(reads[0].count, 5000u);
  EXPECT_EQ(xapi::OpenHandleCount(), 0u);
  FreeMemoryOfKind(g(), buffer, 1);

  // The size pointer may be null, and the block must be freed with the kind it was loaded with,
  // here 0.
  buffer = LoadFileSync(g(), Text("data\\five.bin"), 0, 0);  // no size word
  ASSERT_NE(buffer, 0u);
  FreeMemoryOfKind(g(), buffer, 0);
  EXPECT_EQ(heap().live_blocks(), blocks + 3);  // the size word and the two names
}

TEST_F(FileLoading, MissingFileOrNoMemoryAnswersZeroAndLeavesNothingOpen) {
  GuestAddr size = Alloc(4);
  image().U32(size, 0xDEADBEEF);
  EXPECT_EQ(LoadFileSync(g(), Text("data\\missing.bin"), size, 1), 0u);
  EXPECT_EQ(g().u32(size), 0xDEADBEEFu);
  EXPECT_EQ(dashboard_, 0);

  // Made before the heap is told to fail, because the name needs a block of its own.
  GuestAddr name = Text("data\\five.bin");
  heap().FailAfter(1);  // the path gets its text, the file's block fails
  EXPECT_EQ(LoadFileSync(g(), name, size, 1), 0u);
  EXPECT_EQ(g().u32(size), 0xDEADBEEFu);
  // Counts only the open of `five.bin`: the missing file above did not add one. It is still 1
  // after the path fails, so that load stops before the open.
  EXPECT_EQ(files().opens(), 1u);
  EXPECT_EQ(files().open_sources(), 0u);  // the file was closed
  EXPECT_EQ(xapi::OpenHandleCount(), 0u);
  EXPECT_TRUE(files().reads().empty());
  EXPECT_EQ(dashboard_, 0);

  heap().FailAll(true);  // not even the path
  EXPECT_EQ(LoadFileSync(g(), name, size, 1), 0u);
  heap().FailAll(false);
  EXPECT_EQ(files().opens(), 1u);
  EXPECT_EQ(logs().Count("no memory for the path of 'data\\five.bin'"), 1u);
}

TEST_F(FileLoading, AFailedOrShortReadIsFatalNamesTheFileAndHandsOutNothing) {
  struct Case {
    const char* what;
    ScriptedFiles::Read read;
  } cases[] = {{"failed", ScriptedFiles::Read::Refused(23)},
               {"short", ScriptedFiles::Read::Short(4000)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dashboard_ = 0;
    exits_.clear();
    logs().Clear();
    uint32_t blocks = heap().live_blocks();
    // Applies to the next read only, so each case scripts its own failure.
    files().Script("data/five.bin", {c.read});
    GuestAddr size = Alloc(4);
    EXPECT_EQ(LoadFileSync(g(), Text("data\\five.bin"), size, 1), 0u);
    EXPECT_EQ(dashboard_, 1);
    ASSERT_FALSE(calls().empty());
    // The last faked call is the return to the dashboard; its first two arguments are the launch
    // data's address and 0.
    EXPECT_EQ(calls().back().r3, addr::kDashboardLaunchData);
    EXPECT_EQ(calls().back().r4, 0u);
    EXPECT_EQ(exits_, std::vector<int32_t>{0});
    EXPECT_EQ(logs().Count("data\\five.bin"), 1u);
    EXPECT_EQ(g().u32(size), 0u);
    EXPECT_EQ(heap().live_blocks(), blocks + 2);  // the size word and the name: no buffer
    EXPECT_EQ(xapi::OpenHandleCount(), 0u);
  }
}

TEST_F(FileLoading, StreamingOpensForOverlappedReads) {
  uint32_t h = OpenFileForStreaming(g(), Text("data\\five.bin"));
  ASSERT_NE(h, xapi::kInvalidHandleValue);
  EXPECT_TRUE(xapi::LookupObjectAs<xapi::File>(h)->overlapped());
  // An open that fails answers the invalid handle value and not 0, so callers must compare against
  // that.
  EXPECT_EQ(OpenFileForStreaming(g(), Text("data\\missing.bin")), xapi::kInvalidHandleValue);
}

}  // namespace
}  // namespace qf::test
