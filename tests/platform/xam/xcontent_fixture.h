// The fixture of the saved-game content tests and fuzz target: a fresh temporary folder as the
// content device, a completion record and the root name "save", and the steps of a save.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/xam/xcontent.h"
#include "platform/xapi/xfile.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/ppc/sync.h"
#include "tests/support/guest_fixture.h"
#include "tests/support/temp_dir.h"

namespace qf::test {

namespace fs = std::filesystem;

// Create, Close and the enumeration in List all report through the one record ov_, so an operation
// must be waited for before the next one starts. A file is reached through the root name "save"
// while a package is open under it, which gives the order Create, OpenFile, Write, CloseHandle,
// Close.
class XContentTest : public GuestTest {
 protected:
  XContentTest() {
    xam::ResetCompletions();
    xam::ResetContent();
    xam::SetContentFolder(dir_ / "content");
    // The tests read the status at offset 0, the item count at 4 and the extended error at 24,
    // whose four bytes end the record at 28.
    ov_ = Alloc(28);
    root_ = Text("save");
  }
  // This body runs before dir_ and the guest of the base class are destroyed, so the content layer
  // is reset while its folder and guest memory still exist.
  ~XContentTest() override {
    xam::ResetContent();
    xam::ResetCompletions();
    xapi::ResetObjects();
  }

  uint32_t Text(const std::string& s) {
    uint32_t a = Alloc(uint32_t(s.size() + 1));
    image().String(a, s);
    return a;
  }
  // A content record naming `name` (cut to the 42-byte field, unterminated when it fills it).
  uint32_t Content(const std::string& name, std::u16string display = u"") {
    uint32_t a = Alloc(sizeof(xam::ContentDescriptor));
    auto& d = g().ref<xam::ContentDescriptor>(a);
    d.device_id = xam::kContentDeviceId;
    d.content_type = xam::kSavedGameContentType;
    std::memcpy(d.file_name, name.data(), std::min<size_t>(name.size(), 42));
    // The title must fit display_name, since the loop copies as many units as it is given.
    for (size_t i = 0; i < display.size(); ++i) d.display_name[i] = display[i];
    return a;
  }
  // Waits for the record's operation; answers its status.
  uint32_t Wait() {
    // The acquire load keeps later reads of the record, such as the count at offset 4, from being
    // taken before the status that ends the wait. Call this after a start that answered pending;
    // otherwise the status of an earlier operation comes back at once.
    while (rex::ppc::LoadAcquireU32(base(), ov_) == rex::kErrorIoPending) {
      xam::WaitContentWork();
      xam::DrainCompletions();
    }
    return g().u32(ov_);
  }
  uint32_t Create(uint32_t content, uint32_t flags) {
    // EXPECT rather than ASSERT, because a fatal check cannot be used in a function that returns a
    // value. After a refused start the test is marked failed, but Wait still runs.
    EXPECT_EQ(xam::XContentCreate(g(), 0, root_, content, flags, 0, 0, ov_), rex::kErrorIoPending);
    return Wait();
  }
  // Saved files are put in place by the close, so a save that failed earlier shows up in this
  // status too.
  uint32_t Close() {
    EXPECT_EQ(xam::XamContentClose(g(), root_, ov_), rex::kErrorIoPending);
    return Wait();
  }
  uint32_t OpenFile(const std::string& name, bool write) {
    // Writing replaces or creates the file; reading needs one that exists, so a missing file gives
    // the invalid handle instead of an empty file.
    return xapi::CreateFileA(g(), Text(name), write ? xapi::kGenericWrite : xapi::kGenericRead, 0,
                             0, write ? xapi::kCreateAlways : xapi::kOpenExisting, 0x80, 0);
  }
  bool Write(uint32_t handle, const std::string& bytes) {
    uint32_t buffer = Alloc(uint32_t(bytes.size() + 1));
    image().String(buffer, bytes);
    return xapi::WriteFile(g(), handle, buffer, uint32_t(bytes.size()), 0, 0) == 1;
  }
  // A whole save: package created or replaced, the file written, the package closed.
  void SaveFile(const std::string& bytes) {
    // A failed ASSERT leaves only SaveFile: the calling test is marked failed but goes on.
    ASSERT_EQ(Create(Content("QFSAVE", u"Quillfang"), xam::kContentCreateAlways), 0u);
    uint32_t h = OpenFile("save:\\QFSAVE", true);
    ASSERT_NE(h, xapi::kInvalidHandleValue);
    ASSERT_TRUE(Write(h, bytes));
    xapi::CloseHandle(g(), h);
    ASSERT_EQ(Close(), 0u);
  }
  // The package folder and the file inside it share the name QFSAVE, hence the repeated part.
  fs::path SavedFile() const { return dir_ / "content" / "QFSAVE" / "QFSAVE"; }
  // The names of the packages an enumeration of `items` a call lists, in order.
  std::vector<std::string> List(uint32_t items = 1) {
    // The buffer holds one full batch: with items = 2 and records of 308 bytes it is 616 bytes.
    const uint32_t bytes = items * uint32_t(sizeof(xam::ContentDescriptor));
    uint32_t handle = Alloc(4), buffer = Alloc(bytes);
    EXPECT_EQ(
        xam::XamContentCreateEnumerator(g(), 0, xam::kContentDeviceId, 1, 0x1000, items, 0, handle),
        0u);
    std::vector<std::string> names;
    // Wait runs only if the call was started, and a status other than 0, such as the one for no
    // more items, ends the loop.
    while (xam::XamEnumerate(g(), g().u32(handle), 0, buffer, bytes, 0, ov_) ==
               rex::kErrorIoPending &&
           Wait() == 0) {
      // The second bound keeps the reads inside the buffer even if the reported count were larger
      // than the batch.
      for (uint32_t i = 0; i < g().u32(ov_ + 4) && i < items; ++i) {
        const auto& d =
            g().ref<xam::ContentDescriptor>(buffer + i * uint32_t(sizeof(xam::ContentDescriptor)));
        // A name that fills the field has no zero after it, so the length is capped at the field's
        // size.
        names.emplace_back(d.file_name, strnlen(d.file_name, sizeof(d.file_name)));
      }
    }
    xapi::CloseHandle(g(), g().u32(handle));
    return names;
  }
  // Reads a whole file of the package open as "save".
  std::string ReadFile(const std::string& name) {
    uint32_t h = OpenFile("save:\\" + name, false);
    // A text of its own, so that a file that cannot be opened is not mistaken for an empty one.
    if (h == xapi::kInvalidHandleValue) return "(cannot open)";
    uint32_t size = xapi::GetFileSize(g(), h, 0), buffer = Alloc(size + 1);
    xapi::ReadFile(g(), h, buffer, size, 0, 0);
    xapi::CloseHandle(g(), h);
    // The explicit size keeps zero bytes in the file from cutting the result short.
    return std::string(reinterpret_cast<char*>(g().host(buffer)), size);
  }

  TempDir dir_;
  uint32_t ov_ = 0, root_ = 0;
};

TEST_F(XContentTest, FileIsInPlaceOnlyOnceThePackageClosed) {
  SaveFile("old save");
  ASSERT_EQ(Create(Content("QFSAVE"), xam::kContentCreateAlways), 0u);
  uint32_t h = OpenFile("save:\\QFSAVE", true);
  ASSERT_TRUE(Write(h, "the new save"));
  xapi::CloseHandle(g(), h);
  EXPECT_EQ(TempDir::Read(SavedFile()), "old save");  // replacing deletes nothing before the close
  EXPECT_EQ(Close(), 0u);
  EXPECT_EQ(TempDir::Read(SavedFile()), "the new save");
  // Closed: the device is gone with it.
  EXPECT_EQ(OpenFile("save:\\QFSAVE", false), xapi::kInvalidHandleValue);
  // The two entries are the saved file and the .package record; a third would be a temporary left
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(SavedFile().parent_path()), {}), 2);
}

TEST_F(XContentTest, FailedWriteIsDroppedAtTheClose) {
  SaveFile("old save");
  ASSERT_EQ(Create(Content("QFSAVE"), xam::kContentCreateAlways), 0u);
  uint32_t h = OpenFile("save:\\QFSAVE", true);
  xam::FailContentWrites(1);
  EXPECT_FALSE(Write(h, "the new save"));
  EXPECT_EQ(xapi::LastError(), 112u);
  // The close must fail as well, or a caller that looks only at its status would believe the game
  // was saved.
  EXPECT_NE(Close(), 0u);
  EXPECT_EQ(TempDir::Read(SavedFile()), "old save");
  // The log says which save failed, and why.
  EXPECT_EQ(logs().Count("could not save " + SavedFile().string() +
                         ": No space left on device; the file there is left as it was"),
            1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(SavedFile().parent_path()), {}), 2);
}

TEST_F(XContentTest, NamesNeverLeaveTheFolder) {
  for (std::string name :
       {std::string(), std::string(".."), std::string(".package"), std::string("a/b"),
        std::string("a\\b"), std::string("c:d"), std::string(42, 'x')}) {
    EXPECT_EQ(Create(Content(name), xam::kContentCreateAlways), 2u) << name;
  }
  // The refused names must not leave even an empty folder behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "content"), {}), 0);
  ASSERT_EQ(Create(Content("QFSAVE"), xam::kContentCreateAlways), 0u);
  for (const std::string& path :
       std::vector<std::string>{"save:\\..\\x", "save:\\a\\b", "save:\\a/b", "save:\\.package",
                                "save:\\", "other:\\QFSAVE", "save:\\" + std::string(65, 'y')}) {
    // Tried for writing first, which would create the file if the path were accepted.
    EXPECT_EQ(OpenFile(path, true), xapi::kInvalidHandleValue) << path;
    EXPECT_EQ(OpenFile(path, false), xapi::kInvalidHandleValue) << path;
  }
  // Root names that are not plain device names are refused at once.
  for (std::string root : {"game", "a:b", "x/y", ""}) {
    // The refusal is the call's own result and nothing is started, so there is no Wait here.
    EXPECT_EQ(xam::XContentCreate(g(), 0, Text(root), Content("QFSAVE"), 2, 0, 0, ov_),
              rex::kErrorInvalidParameter);
  }
  EXPECT_EQ(Close(), 0u);
  EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(XContentTest, OpeningReportsMissingAndDamagedPackages) {
  EXPECT_EQ(Create(Content("NONE"), xam::kContentOpenExisting), 2u);
  // The package folder exists but its record is unreadable, which must be told apart from the
  // missing package above.
  dir_.Write("content/BAD/.package", "not a record");
  EXPECT_EQ(Create(Content("BAD"), xam::kContentOpenExisting), rex::kErrorContentDamaged);
  EXPECT_EQ(g().u32(ov_ + 24) & 0xFFFF, rex::kErrorContentDamaged);
  SaveFile("x");
  EXPECT_EQ(Create(Content("QFSAVE"), xam::kContentOpenExisting), 0u);
  uint32_t h = OpenFile("save:\\QFSAVE", false);
  ASSERT_NE(h, xapi::kInvalidHandleValue);
  EXPECT_EQ(xapi::GetFileSize(g(), h, 0), 1u);
}

TEST_F(XContentTest, EnumerationListsPackagesByNameAndSkipsWhatCannotBeOpened) {
  SaveFile("x");
  dir_.Write("content/BAD/.package", "");                    // damaged: listed
  dir_.Write("content/" + std::string(42, 'L') + "/f", "");  // name too long: skipped
  dir_.Write("content/FILE", "");                            // in a package's place: damaged
  // Room for two records although the enumerator is made for one: the count checked below must
  // stay 1 whatever the room.
  uint32_t handle = Alloc(4), size = Alloc(4), buffer = Alloc(2 * 308);
  ASSERT_EQ(
      xam::XamContentCreateEnumerator(g(), 0, xam::kContentDeviceId, 1, 0x1000, 1, size, handle),
      0u);
  EXPECT_EQ(g().u32(size), 308u);
  std::vector<std::string> names;
  for (;;) {
    ASSERT_EQ(xam::XamEnumerate(g(), g().u32(handle), 0, buffer, 2 * 308, 0, ov_),
              rex::kErrorIoPending);
    if (Wait() != 0) break;
    ASSERT_EQ(g().u32(ov_ + 4), 1u);
    auto& d = g().ref<xam::ContentDescriptor>(buffer);
    names.emplace_back(d.file_name);
    // The title written by SaveFile has to come back from the stored record, so its first letter
    // is checked.
    if (names.back() == "QFSAVE") {
      EXPECT_EQ(d.display_name[0], u'Q');
    }
  }
  EXPECT_EQ(g().u32(ov_), rex::kErrorNoMoreItems);
  EXPECT_EQ(g().u32(ov_ + 24) & 0xFFFF, rex::kErrorNoMoreItems);
  // Sorted by name and not by age, as QFSAVE was made first; the name of 42 letters L would stand
  // before it.
  EXPECT_EQ(names, (std::vector<std::string>{"BAD", "FILE", "QFSAVE"}));
  xapi::CloseHandle(g(), g().u32(handle));
}

TEST_F(XContentTest, DeviceIsMissingWhenItsFolderCannotBeUsed) {
  uint32_t data = Alloc(sizeof(xam::DeviceData)), id = Alloc(4);
  // Nothing has been saved yet, and the device must already count as connected.
  EXPECT_EQ(xam::XamContentGetDeviceState(g(), xam::kContentDeviceId, 0), 0u);
  EXPECT_EQ(xam::XamContentGetDeviceData(g(), xam::kContentDeviceId, data), 0u);
  EXPECT_GT(uint64_t(g().ref<xam::DeviceData>(data).total_bytes), 0u);
  EXPECT_EQ(g().ref<xam::DeviceData>(data).name[0], u'S');
  EXPECT_EQ(xam::XamShowDeviceSelectorUI(g(), 0, 1, 0, 0, id, ov_), rex::kErrorIoPending);
  Wait();
  EXPECT_EQ(g().u32(id), xam::kContentDeviceId);
  EXPECT_EQ(xam::XamContentGetDeviceState(g(), 2, 0), rex::kErrorDeviceNotConnected);

  // A plain file stands where a parent folder is needed, so the content folder below it cannot be
  // created.
  dir_.Write("file", "");
  xam::SetContentFolder(dir_ / "file" / "content");
  // Cleared because the first selection left the device's id here, which would hide whether the
  // second one wrote anything.
  image().U32(id, 0);
  EXPECT_EQ(xam::XamContentGetDeviceState(g(), xam::kContentDeviceId, 0),
            rex::kErrorDeviceNotConnected);
  EXPECT_EQ(xam::XamContentGetDeviceData(g(), xam::kContentDeviceId, data),
            rex::kErrorDeviceNotConnected);
  // The selector still starts as usual; the missing device shows in the id left at 0.
  EXPECT_EQ(xam::XamShowDeviceSelectorUI(g(), 0, 1, 0, 0, id, ov_), rex::kErrorIoPending);
  Wait();
  EXPECT_EQ(g().u32(id), 0u);  // as when the player backs out
}

}  // namespace qf::test
