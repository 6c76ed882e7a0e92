#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "core/timing/state_latch.h"
#include "platform/xapi/xfile.h"
#include "tests/core/storage/content_fixture.h"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFirst = 0, kSecond = 1;

std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::string n = e.path().filename().string();
    if (n.find(".tmp.") != std::string::npos) out.push_back(n);
  }
  return out;
}

TEST_F(ContentTest, SaveCreatesAskingOnceThenReplacesSilentlyOnTheChosenDevice) {
  Save(300, 1);  // no saved game yet: the room check, message 5, created
  EXPECT_EQ(host.shown, (std::vector<int>{kTextCreateNew}));
  EXPECT_EQ(TempDir::Read(SavedFile()), Expected(300, 1));
  host.shown.clear();
  Save(200, 9);  // the package exists and the device was chosen before: no message
  EXPECT_TRUE(host.shown.empty());
  EXPECT_EQ(TempDir::Read(SavedFile()), Expected(200, 9));
  EXPECT_EQ(g().u8(kSaveInProgressFlag), 0);
  EXPECT_EQ(g().u32(kStorageDeviceId), xam::kContentDeviceId);
  EXPECT_TRUE(Leftovers(SavedFile().parent_path()).empty());
}

TEST_F(ContentTest, SaveStarterRefusesWithoutDeviceNameOrWhileBusy) {
  uint32_t data = Data(16, 0);
  EXPECT_EQ(RequestContentSave(g(), name_, display_, data, 16), 0u);  // no device
  ChooseDevice();
  EXPECT_EQ(RequestContentSave(g(), 0, display_, data, 16), 0u);
  image().U32(kPlatformRequestKind, kRequestContentLoad);
  EXPECT_EQ(RequestContentSave(g(), name_, display_, data, 16), 0u);
  EXPECT_EQ(g().u8(kSaveInProgressFlag), 0);
  image().U32(kPlatformRequestKind, 0);
  image().U32(kSaveFileOffset, 1234);
  ASSERT_EQ(RequestContentSave(g(), name_, 0, data, 16), 1u);
  EXPECT_EQ(g().u32(kSaveFileOffset), 0u);  // the load reads from the start
  EXPECT_EQ(g().s32(kStorageIndicatorHold), 60);
  for (uint32_t i = 0; i < kSaveDisplayNameLength; ++i)
    ASSERT_EQ(g().u16(kSaveDisplayName + 2 * i), 0);
}

TEST_F(ContentTest, DevicePulledThenChosenAgainAsksBeforeOverwriting) {
  Save(64, 1);
  host.shown.clear();
  PullDevice();
  host.on_show = [this](int id) {
    if (id == kTextDeviceGone) ReturnDevice();
  };
  ASSERT_EQ(RequestContentSave(g(), name_, display_, Data(64, 50), 64), 1u);
  RunRequest();
  // Message 9 (first: choose a device), then the device holds the save: message 13 (overwrite).
  EXPECT_EQ(host.shown, (std::vector<int>{kTextDeviceGone, kTextOverwrite}));
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_EQ(g().u8(kDeviceChosenInSave), 1);
  EXPECT_EQ(TempDir::Read(SavedFile()), Expected(64, 50));
}

TEST_F(ContentTest, NoRoomReopensTheSelectorForWhatTheSaveNeedsUntilThePlayerGivesUp) {
  xam::SetContentFreeBytes(1000);
  ChooseDevice();
  host.buttons = {kFirst, kSecond, kFirst};  // 11: choose again; 11: other; 4: give up
  ASSERT_EQ(RequestContentSave(g(), name_, display_, Data(5000, 0), 5000), 1u);
  RunRequest();
  EXPECT_EQ(host.shown, (std::vector<int>{kTextNoRoom, kTextNoRoom, kTextNoDevice}));
  EXPECT_EQ(rex::LoadU64(base(), kSelectorBytes), xam::XContentCalculateSize(5000, 0));
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_EQ(g().u32(kStorageDeviceId), 0u);
  EXPECT_EQ(g().u8(kStorageDeviceChosen), 0);
  EXPECT_FALSE(fs::exists(SavedFile().parent_path()));
}

TEST_F(ContentTest, BackingOutOfTheSelectorEndsWithResultZero) {
  ChooseDevice();
  PullDevice();  // message 9, the selector finds nothing: the player backed out
  ASSERT_EQ(RequestContentSave(g(), name_, display_, Data(8, 0), 8), 1u);
  RunRequest();
  EXPECT_EQ(host.shown, (std::vector<int>{kTextDeviceGone, kTextNoDevice}));
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_EQ(g().u32(kStorageDeviceId), 0u);
  EXPECT_EQ(g().u8(kStorageDeviceChosen), 0);
  EXPECT_EQ(g().u32(kPlatformRequestKind), 0u);
}

TEST_F(ContentTest, DamagedPackageIsDeletedAndSavedAnew) {
  dir_.Write("content/QFSAVE/.package", "garbage");
  dir_.Write("content/QFSAVE/QFSAVE", "old");
  ChooseDevice();
  PullDevice();
  host.on_show = [this](int id) {
    if (id == kTextDeviceGone) ReturnDevice();
  };
  ASSERT_EQ(RequestContentSave(g(), name_, display_, Data(40, 3), 40), 1u);
  RunRequest();
  EXPECT_EQ(host.shown, (std::vector<int>{kTextDeviceGone, kTextDamaged, kTextCreateNew}));
  EXPECT_EQ(g().u8(kContentDamaged), 1);
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_EQ(TempDir::Read(SavedFile()), Expected(40, 3));
}

TEST_F(ContentTest, FailedWriteKeepsThePreviousSaveAndReportsUnlessARetrySucceeds) {
  struct Case {
    uint32_t answer;  // to message 12
    uint32_t result;
    uint8_t seed;  // of the file afterwards
  };
  for (Case c : {Case{kSecond, 2, 1}, Case{kFirst, 0, 77}}) {
    Save(128, 1);
    host.shown.clear();
    host.buttons = {c.answer};
    xam::FailContentWrites(1);
    ASSERT_EQ(RequestContentSave(g(), name_, display_, Data(128, 77), 128), 1u);
    RunRequest();
    EXPECT_EQ(host.shown.front(), kTextSaveFailed);
    EXPECT_EQ(g().u32(kPlatformResult), c.result);
    EXPECT_EQ(TempDir::Read(SavedFile()), Expected(128, c.seed));
    EXPECT_TRUE(Leftovers(SavedFile().parent_path()).empty());
  }
}

// A save that ends without its file in place (a failed write given up at message 12; no device
// and the player giving up at message 4) leaves its data unwritten; a written one, or one still
// running, does not, and nor does any other data.
TEST_F(ContentTest, ASaveEndedWithoutItsFileLeavesItsDataUnwritten) {
  const uint32_t data = Data(64, 5);
  EXPECT_FALSE(SaveEndedUnwritten(g(), data));  // no save yet
  struct Case {
    const char* what;
    bool fail_write, pull_device;
    std::deque<uint32_t> buttons;
    bool unwritten;
  } cases[] = {{"written", false, false, {}, false},
               {"write failed, given up", true, false, {kSecond}, true},
               {"written again", false, false, {}, false},
               {"no device, given up", false, true, {}, true}};
  for (const Case& c : cases) {
    ChooseDevice();
    if (c.pull_device) PullDevice();
    if (c.fail_write) xam::FailContentWrites(1);
    host.buttons = c.buttons;
    ASSERT_EQ(RequestContentSave(g(), name_, display_, data, 64), 1u) << c.what;
    EXPECT_FALSE(SaveEndedUnwritten(g(), data)) << c.what << ": still running";
    RunRequest();
    ReturnDevice();
    EXPECT_EQ(g().u32(kPlatformRequestKind), 0u) << c.what;
    EXPECT_EQ(SaveEndedUnwritten(g(), data), c.unwritten) << c.what;
    EXPECT_FALSE(SaveEndedUnwritten(g(), data + 1)) << c.what << ": other data";
  }
}

TEST_F(ContentTest, EndingWhenCreationCannotStartIsAFailure) {
  ChooseDevice();
  image().String(kContentRootName, "no/root");  // a root name the platform refuses at once
  host.buttons = {kFirst, kSecond};             // 5: create; 12: end
  ASSERT_EQ(RequestContentSave(g(), name_, display_, Data(8, 0), 8), 1u);
  RunRequest();
  EXPECT_EQ(host.shown, (std::vector<int>{kTextCreateNew, kTextSaveFailed}));
  EXPECT_EQ(g().u32(kPlatformResult), 2u);
  EXPECT_EQ(g().u8(kSaveInProgressFlag), 0);
}

TEST_F(ContentTest, LoadReadsTheWholeFileIntoTheCallersBufferOrOneItAllocates) {
  Save(51676, 4);
  uint32_t dest = Alloc(51676);
  ASSERT_EQ(RequestContentLoad(g(), name_, dest, 51676), 1u);
  EXPECT_EQ(g().u8(kLoadInProgressFlag), 1);
  RunRequest();
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_EQ(g().u32(kLoadCapacity), 51676u);
  EXPECT_EQ(g().u32(kBytesRead), 51676u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g().host(dest)), 51676), Expected(51676, 4));
  EXPECT_EQ(g().u8(kLoadInProgressFlag), 0);

  ASSERT_EQ(RequestContentLoad(g(), name_, 0, 0), 1u);
  RunRequest();
  GuestAddr allocated = g().u32(kLoadDestination);
  ASSERT_NE(allocated, 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g().host(allocated)), 51676), Expected(51676, 4));
  EXPECT_TRUE(host.shown.size() == 1);  // only the save's message 5
}

TEST_F(ContentTest, LoadFindsNothingWithoutAMessage) {
  ChooseDevice();
  ASSERT_EQ(RequestContentLoad(g(), name_, Alloc(16), 16), 1u);  // no saved game at all
  RunRequest();
  EXPECT_EQ(g().u32(kPlatformResult), 1u);
  dir_.Write("content/OTHER/.package", "");  // damaged, another name
  Save(8, 0);
  image().String(name_, "QFSAV");  // a prefix of the saved name
  ASSERT_EQ(RequestContentLoad(g(), name_, Alloc(16), 16), 1u);
  RunRequest();
  EXPECT_EQ(g().u32(kPlatformResult), 1u);
  EXPECT_EQ(host.shown, (std::vector<int>{kTextCreateNew}));
}

// A saved file of a size no saved game has (none, one byte more than the caller's buffer, 1 MiB,
// 4 GiB + 16 whose low word alone would fit) is never read: the saved game is told to the player
// as damaged, and it stays on the device unless the player chooses to delete it there.
TEST_F(ContentTest, ASavedFileOfTheWrongSizeIsToldAsDamaged) {
  for (uint64_t size :
       {uint64_t(0), uint64_t(51677), uint64_t(1) << 20, (uint64_t(1) << 32) + 16}) {
    SCOPED_TRACE(size);
    Save(16, 1);
    fs::resize_file(SavedFile(), size);  // sparse: nothing is written
    host.shown.clear();
    host.buttons = {kFirst};  // delete it
    uint32_t dest = Alloc(51676);
    ASSERT_EQ(RequestContentLoad(g(), name_, dest, 51676), 1u);
    RunRequest();
    EXPECT_EQ(host.shown, std::vector<int>{kTextDamaged});
    EXPECT_EQ(g().u32(kBytesRead), 0u);
    for (uint32_t i = 0; i < 51676; i += 97) ASSERT_EQ(g().u8(dest + i), 0) << i;
    EXPECT_EQ(g().u32(kLoadCapacity), 51676u);
    EXPECT_EQ(g().u32(kPlatformResult), 1u);  // no saved game
    EXPECT_FALSE(fs::exists(SavedFile()));
  }
  // Kept: the player answers the other button; the file is asked about again and stays.
  Save(16, 1);
  fs::resize_file(SavedFile(), 51677);
  host.shown.clear();
  host.buttons = std::deque<uint32_t>(20, kSecond);
  ASSERT_EQ(RequestContentLoad(g(), name_, Alloc(51676), 51676), 1u);
  RunRequest(20);
  ASSERT_GE(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[0], kTextDamaged);
  EXPECT_EQ(host.shown[1], kTextDamaged);
  EXPECT_EQ(fs::file_size(SavedFile()), 51677u);
}

// However many packages come before the game's own, in batches of 100 it is found: loaded, and
// replaced by the next save without a new one being made.
TEST_F(ContentTest, TheSaveIsFoundBehind300OtherPackages) {
  Save(32, 5);
  host.shown.clear();
  for (int i = 0; i < 300; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "A%03d", i);
    // A package record of saved-game content: tag, type 1, no display name.
    std::string record(8 + 256, '\0');
    record.replace(0, 8, std::string("QFCP\0\0\0\1", 8));
    dir_.Write(std::string("content/") + name + "/.package", record);
  }
  uint32_t dest = Alloc(32);
  ASSERT_EQ(RequestContentLoad(g(), name_, dest, 32), 1u);
  RunRequest();
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g().host(dest)), 32), Expected(32, 5));
  Save(24, 6);
  EXPECT_TRUE(host.shown.empty());  // replaced silently: no "create a new saved game?"
  EXPECT_EQ(TempDir::Read(SavedFile()), Expected(24, 6));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "content"), {}), 301);
  ASSERT_EQ(RequestContentDelete(g(), name_), 1u);
  RunRequest();
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_FALSE(fs::exists(SavedFile()));
}

// A link where the package goes, or a folder where its file goes, blocked every save: the saved
// game is now damaged, and the player's answers lead to its delete and a new save. Nothing outside
// the content folder is touched.
TEST_F(ContentTest, ALinkOrFolderInTheSavesPlaceGivesWayToTheNextSave) {
  TempDir outside;
  outside.Write("kept/QFSAVE", "outside");
  for (bool link : {true, false}) {
    if (link) {
      fs::create_directories(dir_ / "content");
      fs::create_directory_symlink(outside / "kept", SavedFile().parent_path());
    } else {
      Save(8, 1);
      fs::remove(SavedFile());
      dir_.Write("content/QFSAVE/QFSAVE/inner", "inner");
    }
    host.shown.clear();
    ChooseDevice();
    // 12 save failed: choose the device again; 8 damaged: delete; 5: create.
    ASSERT_EQ(RequestContentSave(g(), name_, display_, Data(40, 3), 40), 1u);
    RunRequest();
    EXPECT_EQ(host.shown, (std::vector<int>{kTextSaveFailed, kTextDamaged, kTextCreateNew}))
        << link;
    EXPECT_EQ(g().u32(kPlatformResult), 0u) << link;
    EXPECT_EQ(TempDir::Read(SavedFile()), Expected(40, 3)) << link;
    EXPECT_EQ(TempDir::Read(outside / "kept" / "QFSAVE"), "outside") << link;
    fs::remove_all(dir_ / "content");
  }
}

// A package file whose reads fail; it remembers where it was asked to read into.
class FailingFiles : public xapi::DeviceFiles {
  class Source : public xapi::FileSource {
   public:
    explicit Source(uint8_t** into) : into_(into) {}
    uint64_t size() const override { return 100; }
    xapi::IoResult Read(uint64_t, uint8_t* dest, uint32_t) override {
      *into_ = dest;
      return {rex::kErrorReadFault, 0};
    }
    uint32_t StartRead(const std::shared_ptr<xapi::IoRequest>&) override {
      return rex::kErrorReadFault;
    }

   private:
    uint8_t** into_;
  };

 public:
  std::shared_ptr<xapi::FileSource> Open(const std::string&, uint32_t& error) override {
    error = 0;
    return std::make_shared<Source>(&into);
  }
  uint8_t* into = nullptr;
  std::shared_ptr<xapi::FileSink> Create(const std::string&, uint32_t& error) override {
    error = 5;
    return nullptr;
  }
};

TEST_F(ContentTest, FailedReadFreesTheBufferTheFlowAllocated) {
  Save(100, 1);
  host.shown.clear();
  host.buttons = {kSecond, kFirst};
  ASSERT_EQ(RequestContentLoad(g(), name_, 0, 0), 1u);
  for (int frame = 0; frame < 20 && Latch(g()).pending != 4; ++frame) {
    PlatformStep(g());
    Settle();
  }
  // The package is open: its file now fails to read.
  auto files = std::make_shared<FailingFiles>();
  xapi::MountDevice("save", files);
  RunRequest();
  ASSERT_NE(files->into, nullptr);
  EXPECT_EQ(heap().BlockSize(uint32_t(files->into - base())), 0u);  // freed
  EXPECT_EQ(g().u32(kLoadDestination), 0u);
  EXPECT_EQ(host.shown.front(), kTextDeviceGone);
  EXPECT_EQ(g().u32(kPlatformRequestKind), 0u);
}

TEST_F(ContentTest, DeleteWaitsForTheListingThenDeletes) {
  Save(10, 0);
  ASSERT_EQ(RequestContentDelete(g(), name_), 1u);
  PlatformStep(g());  // the enumeration is still pending
  EXPECT_EQ(g().u32(kPlatformRequestKind), kRequestContentDelete);
  RunRequest();
  EXPECT_EQ(g().u32(kPlatformResult), 0u);
  EXPECT_FALSE(fs::exists(SavedFile().parent_path()));
}

TEST_F(ContentTest, DeleteThatCompletesWithAnErrorIsReported) {
  Save(10, 0);
  ASSERT_EQ(RequestContentDelete(g(), name_), 1u);
  Settle();
  fs::remove_all(SavedFile().parent_path());  // gone between the listing and the delete
  RunRequest();
  EXPECT_EQ(g().u32(kPlatformResult), 7u);
}

TEST_F(ContentTest, DeletingAMissingSaveEndsInOneCall) {
  ChooseDevice();
  ASSERT_EQ(RequestContentDelete(g(), name_), 1u);
  Settle();
  PlatformStep(g());
  EXPECT_EQ(g().u32(kPlatformRequestKind), 0u);
  EXPECT_EQ(g().u32(kPlatformResult), 1u);
  EXPECT_EQ(g().u8(kDeleteByteB), 0);
}

TEST_F(ContentTest, PromptAnswersLeadToTheirStates) {
  struct Case {
    uint32_t button;
    int16_t state;
  };
  for (Case c : {Case{kFirst, 30}, Case{kSecond, 40}, Case{xam::kNoButton, 40}}) {
    host.buttons = {c.button};
    image().U32(kContentPrompt, kTextSaveFailed);
    image().U32(kContentPromptFirst, 30);
    image().U32(kContentPromptOther, 40);
    Latch(g()).changed = 1;
    EXPECT_EQ(RunContentPrompt(g()), 1u);
    Settle();
    Latch(g()).changed = 0;
    RunContentPrompt(g());
    EXPECT_EQ(Latch(g()).pending, c.state);
  }
}

TEST_F(ContentTest, PromptThatCannotOpenIsOpenedAgain) {
  // Another dialog holds the system UI.
  class Silent : public xam::SystemUiHost {
    void ShowMessageBox(xam::MessageBoxRequest,
                        std::function<void(xam::MessageBoxAnswer)>) override {}
    void ShowKeyboard(xam::KeyboardRequest, std::function<void(xam::KeyboardAnswer)>) override {}
  } silent;
  xam::SetSystemUiHost(&silent);
  uint32_t other = Alloc(32);
  ASSERT_EQ(xam::XamShowMessageBoxUI(g(), 0, 0, 0, 0, 0, 0, 0, other, other + 4),
            rex::kErrorIoPending);
  Latch(g()).changed = 1;
  Latch(g()).first = 0;
  RunContentPrompt(g());
  EXPECT_EQ(Latch(g()).first, 1);
}

TEST_F(ContentTest, TextsFallBackOutOfRange) {
  EXPECT_EQ(GetContentText(g(), 14, 0), kContentTextFallback);
  EXPECT_EQ(GetContentText(g(), -1, 0), kContentTextFallback);
  EXPECT_EQ(GetContentText(g(), 0, 6), kContentTextFallback);
  EXPECT_EQ(GetContentText(g(), 3, -1), g().u32(kContentTextTables + 12));
  image().U32(kContentTextTables + 56 * 5 + 8, 0x1234);
  EXPECT_EQ(GetContentText(g(), 2, 5), 0x1234u);
}

TEST_F(ContentTest, FindComparesWholeNamesWithinTheField) {
  image().U32(kEnumeratedCount, 0);
  EXPECT_EQ(FindContentByFileName(g(), name_), -1);
  image().U32(kEnumeratedCount, 2);
  image().String(kContentEnumBuffer + 264, "QFSAVE2");
  // A record whose field has no terminator never matches, even a name that fills it.
  std::string full(42, 'x');
  for (uint32_t i = 0; i < 42; ++i) image().U8(kContentEnumBuffer + 308 + 264 + i, 'x');
  uint32_t long_name = Alloc(64);
  image().String(long_name, full);
  EXPECT_EQ(FindContentByFileName(g(), name_), -1);
  EXPECT_EQ(FindContentByFileName(g(), long_name), -1);
  image().String(name_, "QFSAVE2");
  EXPECT_EQ(FindContentByFileName(g(), name_), 0);
  EXPECT_EQ(FindContentByFileName(g(), 0), -1);
}

TEST_F(ContentTest, SpaceCheckAcceptsAnExactFit) {
  uint32_t needed = Alloc(8), free = Alloc(8);
  uint64_t exact = xam::XContentCalculateSize(51676, 0);
  xam::SetContentFreeBytes(exact);
  EXPECT_EQ(CheckDeviceSpace(g(), xam::kContentDeviceId, 51676, needed, free), 1u);
  EXPECT_EQ(rex::LoadU64(base(), needed), exact);
  xam::SetContentFreeBytes(exact - 1);
  EXPECT_EQ(CheckDeviceSpace(g(), xam::kContentDeviceId, 51676, needed, free), 0u);
  EXPECT_EQ(CheckDeviceSpace(g(), 0, 51676, needed, free), 0u);
  PullDevice();
  EXPECT_EQ(CheckDeviceSpace(g(), xam::kContentDeviceId, 1, needed, free), 0u);
  EXPECT_EQ(rex::LoadU64(base(), free), 0u);
  EXPECT_EQ(rex::LoadU64(base(), needed), 0u);
}

}  // namespace
}  // namespace qf::test
