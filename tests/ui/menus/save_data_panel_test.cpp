#include "ui/menus/save_data_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/ui/support/save_panel_fixture.h"

namespace qf::test {
namespace {

TEST_F(SaveDataPanelTest, NotSignedInShowsTheNoticeUntilDismissedWithOneSound) {
  SignedIn(false);
  Open(1);
  EXPECT_EQ(Frame(), 0u);  // the notice asks for the widget to open again
  EXPECT_EQ(State(), S::kNotice);
  EXPECT_EQ(W(panel).state.pending, kWidgetOpeningFromZero);
  auto items = Items(panel);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, Named(4, 4, 0));
  EXPECT_EQ(items[1].kind, kTextItemSpacer);
  EXPECT_EQ(items[3].text, Named(4, 4, 2));
  for (const auto& item : items) EXPECT_NE(item.kind, kTextItemSelectable);
  EXPECT_TRUE(Ids(panel).empty());
  // The re-opening keeps the machine where it is.
  SubStateMenuPanel::ResetSubState(g(), panel);
  Activate();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), 1u);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Request(), kRequestNone);
  Press(kA);
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  EXPECT_EQ(W(panel).state.pending, kWidgetClosing);
  EXPECT_EQ(W(panel).closedByAccept, 1);
  EXPECT_EQ(W(panel).closedByBack, 1);
  EXPECT_TRUE(Items(panel).empty());
  EXPECT_EQ(g().ref<SubStateMenuPanel>(panel).keepSubState, 0);
  Press(kA);
  Frame();
  EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(SaveDataPanelTest, CancelledSelectorAndFirstButtonGoOnWithoutADevice) {
  xam::SetContentFolder({});  // the selector is cancelled
  Open(0);
  RunTo(S::kNoDeviceQuestion);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], Named(8, 2, 0) + u"|");
  EXPECT_EQ(host.buttons, (std::vector<std::u16string>{Named(0, 32, 0), Named(0, 32, 1)}));
  EXPECT_EQ(Frame(), 1u);  // waits for the answer
  Answer(0);
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(GetStorageDeviceChosenFlag(g()), 0);
  EXPECT_EQ(W(panel).state.pending, kWidgetClosing);
  EXPECT_EQ(Request(), kRequestNone);  // nothing read or written
}

TEST_F(SaveDataPanelTest, LoadModeAppliesASoundSave) {
  SettingsView(g()).profileSource = int8_t(kMarkedSource);
  Open(1);
  RunTo(S::kRead);
  EXPECT_EQ(Request(), kRequestContentLoad);
  EXPECT_EQ(g().u32(kLoadDestination), rex::AddrOf(panel, &SaveDataPanel::probe));
  EXPECT_EQ(Frame(), 1u);  // still reading
  Complete(0);
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(State(), S::kFinish);
  EXPECT_NE(uint8_t(SettingsView(g()).profileSource), kMarkedSource);  // the save's records
  EXPECT_TRUE(host.shown.empty());
  EXPECT_EQ(Request(), kRequestNone);
}

TEST_F(SaveDataPanelTest, OverwriteQuestionWritesWithForceOrChoosesAgain) {
  Open(0);
  RunTo(S::kRead);
  EXPECT_EQ(g().u32(kLoadDestination), rex::AddrOf(panel, &SaveDataPanel::probe));
  Complete(0);
  EXPECT_EQ(Frame(), 1u);  // the question waits for the next frame
  EXPECT_EQ(State(), S::kRead);
  Frame();
  EXPECT_EQ(State(), S::kOverwriteQuestion);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], Named(8, 7, 0) + Named(8, 7, 1));
  // Another answer: the device selector again.
  Answer(1);
  RunTo(S::kRead);
  Complete(0);
  RunTo(S::kOverwriteQuestion);
  Answer(0);
  Frame();
  // The records are unchanged since the last save, yet the confirmed overwrite writes them.
  EXPECT_EQ(Request(), kRequestContentSave);
  EXPECT_EQ(g().ref<SubStateMenuPanel>(panel).overwriteConfirmed, 1);
  EXPECT_EQ(Frame(), 1u);
  Complete(0);
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(W(panel).state.pending, kWidgetClosing);
}

TEST_F(SaveDataPanelTest, NotFoundWritesTheRecordsInCheckModeAndDefaultsInLoadMode) {
  for (uint8_t load_mode : {0, 1}) {
    SCOPED_TRACE(load_mode);
    SettingsView(g()).profileSource = int8_t(kMarkedSource);
    Open(load_mode);
    RunTo(S::kRead);
    Complete(kNotFound);
    Frame();
    EXPECT_EQ(State(), S::kWrite);
    EXPECT_EQ(Request(), kRequestContentSave);
    EXPECT_EQ(g().ref<SubStateMenuPanel>(panel).loadMode, load_mode);
    bool kept = uint8_t(SettingsView(g()).profileSource) == kMarkedSource;
    EXPECT_EQ(kept, load_mode == 0);
    Complete(0);
    Frame();
    EXPECT_EQ(State(), S::kFinish);
  }
}

TEST_F(SaveDataPanelTest, RefusedReadIsAskedForAgain) {
  Open(1);
  RunTo(S::kDevice);
  image().U32(kPlatformRequestKind, kRequestContentSave);  // another request runs
  image().U32(kPlatformResult, 0);
  RunTo(S::kRead);
  Frame();
  Frame();
  EXPECT_EQ(State(), S::kRead);
  EXPECT_EQ(Request(), kRequestContentSave);  // nothing judged, nothing read yet
  Complete(0);
  Frame();
  EXPECT_EQ(Request(), kRequestContentLoad);
  EXPECT_EQ(State(), S::kRead);
}

TEST_F(SaveDataPanelTest, FailedReadAsksAboutTheDeviceAndWritesNothing) {
  Open(1);
  RunTo(S::kRead);
  Complete(7);
  Frame();
  EXPECT_EQ(State(), S::kNoDeviceQuestion);
  EXPECT_EQ(Request(), kRequestNone);
}

TEST_F(SaveDataPanelTest, DamagedSaveRechecksThenWritesOrAsksAboutTheDevice) {
  Open(0);
  RunTo(S::kRead);
  Complete(0, true);  // the probe is damaged, the game's image is sound
  Frame();
  EXPECT_EQ(State(), S::kDamagedQuestion);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], Named(8, 3, 0) + u"|");
  Answer(xam::kNoButton);  // cancelled: the no-device question
  Frame();
  EXPECT_EQ(State(), S::kNoDeviceQuestion);
  Answer(1);  // choose again
  RunTo(S::kRead);
  Complete(0, true);
  Frame();
  Answer(0);
  Frame();
  EXPECT_EQ(State(), S::kRecheck);
  EXPECT_EQ(Request(), kRequestContentDelete);
  Complete(0);
  Frame();
  EXPECT_EQ(State(), S::kWrite);
}

// Replacing a damaged save while the records are as they were last saved: the damaged file is
// removed and a sound save of those records takes its place, not skipped as already up to date.
TEST_F(SaveDataPanelTest, ReplacingADamagedSaveWritesTheUnchangedRecords) {
  UseStorageFlows();
  const GuestAddr image = GetSaveImage(g());
  SettingsView(g()).profileSource = int8_t(kMarkedSource);
  UpdateSaveImage(g(), image, false);  // the last save: the image holds the records as they stand
  std::string file(reinterpret_cast<const char*>(g().host(image)), sizeof(SaveImage));
  file[offsetof(SaveImage, settings) + 1] ^= 0x40;  // no longer the block its checksum was of
  PutSaveFile(file);
  Open(0);
  for (int i = 0; i < 30 && !host.answer; ++i) StorageFrame();
  ASSERT_EQ(State(), S::kDamagedQuestion);
  Answer(0);
  // The save flow finds no saved game left on the device and asks to create one: yes.
  for (int i = 0; i < 120 && State() != S::kFinish; ++i) {
    StorageFrame();
    if (host.answer) Answer(0);
  }
  ASSERT_EQ(State(), S::kFinish);
  EXPECT_EQ(host.shown.size(), 2u);
  const std::string saved = TempDir::Read(dir_ / "QFSAVE/QFSAVE");
  ASSERT_EQ(saved.size(), sizeof(SaveImage)) << "no save on the device";
  const SaveImageVerdict v =
      CheckSaveImage(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
  EXPECT_TRUE(v.ok()) << SaveImageFaultText(v.fault);
  EXPECT_EQ(uint8_t(saved[offsetof(SaveImage, settings) + offsetof(Settings, profileSource)]),
            kMarkedSource);
}

// The storage takes a save whose write then fails, and the player gives up at "save failed" (the
// content flow's message 12): the records it carried are still not on the device, so the next save
// writes them even when they have not changed since. Both ways to that failure: the ordinary save
// of changed records over an older save, and the replacing of a damaged save, whose records are
// the last saved ones and whose file is gone by the time the write fails.
class FailedSaveTest : public SaveDataPanelTest {
 protected:
  FailedSaveTest() { UseStorageFlows(); }
  static constexpr char16_t kSaveFailedText[] = u"M12";
  // The settings byte of the save file on the device, or -1 when it holds no sound save.
  int SavedMark() {
    const std::filesystem::path file = dir_ / "QFSAVE/QFSAVE";
    if (!std::filesystem::exists(file)) return -1;
    const std::string saved = TempDir::Read(file);
    if (!CheckSaveImage(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()).ok()) {
      return -1;
    }
    return uint8_t(saved[offsetof(SaveImage, settings) + offsetof(Settings, profileSource)]);
  }
  // Every question answered with its first button, but "save failed" with its other one (the end).
  void AnswerAny() {
    if (host.answer) Answer(host.shown.back() == kSaveFailedText ? 1 : 0);
  }
  // Frames of the platform alone until its request ends.
  void RunStorage() {
    for (int i = 0; i < 120 && (Request() != kRequestNone || host.answer); ++i) {
      PlatformStep(g());
      for (int k = 0; k < 4; ++k) {
        xam::WaitContentWork();
        xam::ReleaseCompletions();
      }
      AnswerAny();
    }
    ASSERT_EQ(Request(), kRequestNone);
  }
  // The save every arrival at the main menu makes.
  uint32_t SaveWhatChanged() { return WriteSaveImage(g(), GetSaveImage(g()), 0, 0); }
  void Mark(uint8_t mark) { SettingsView(g()).profileSource = int8_t(mark); }
};

TEST_F(FailedSaveTest, AFailedOrdinarySaveIsWrittenByTheNextSave) {
  image().U32(kStorageDeviceId, xam::kContentDeviceId);
  Mark(kMarkedSource - 1);
  ASSERT_EQ(SaveWhatChanged(), 1u);
  RunStorage();
  ASSERT_EQ(SavedMark(), kMarkedSource - 1);

  Mark(kMarkedSource);
  xam::FailContentWrites(1);
  ASSERT_EQ(SaveWhatChanged(), 1u);
  RunStorage();
  EXPECT_EQ(host.shown.back(), kSaveFailedText);
  EXPECT_EQ(SavedMark(), kMarkedSource - 1);  // the device keeps the older records

  EXPECT_EQ(SaveWhatChanged(), 1u) << "the records that failed are not written again";
  RunStorage();
  EXPECT_EQ(SavedMark(), kMarkedSource);
  // Written now: the save after that finds nothing to write.
  EXPECT_EQ(SaveWhatChanged(), 0u);
}

TEST_F(FailedSaveTest, AFailedReplacingOfADamagedSaveIsWrittenByTheNextSave) {
  const GuestAddr image = GetSaveImage(g());
  Mark(kMarkedSource);
  UpdateSaveImage(g(), image, false);  // the last save: the image holds the records as they stand
  std::string file(reinterpret_cast<const char*>(g().host(image)), sizeof(SaveImage));
  file[offsetof(SaveImage, settings) + 1] ^= 0x40;  // no longer the block its checksum was of
  PutSaveFile(file);
  xam::FailContentWrites(1);
  Open(0);
  for (int i = 0; i < 30 && !host.answer; ++i) StorageFrame();
  ASSERT_EQ(State(), S::kDamagedQuestion);
  Answer(0);  // replace it
  for (int i = 0; i < 120 && State() != S::kFinish; ++i) {
    StorageFrame();
    AnswerAny();
  }
  ASSERT_EQ(State(), S::kFinish);
  EXPECT_EQ(host.shown.back(), kSaveFailedText);
  EXPECT_EQ(SavedMark(), -1);  // the damaged save is gone and nothing took its place

  EXPECT_EQ(SaveWhatChanged(), 1u) << "the records that failed are not written again";
  RunStorage();
  EXPECT_EQ(SavedMark(), kMarkedSource);
}

// A save file cut short (one byte, a hundred, all but its checksums and tag) fills only the start
// of the buffer it is read into, whose rest still holds a sound image (an earlier read): read by
// the real flows, it is a damaged save in both modes, and the whole file is not.
TEST_F(SaveDataPanelTest, ACutSaveFileIsADamagedSaveInBothModes) {
  UseStorageFlows();
  for (uint8_t load_mode : {0, 1}) {
    for (size_t size : {size_t(1), size_t(100), sizeof(SaveImage) - 10, sizeof(SaveImage)}) {
      SCOPED_TRACE(testing::Message()
                   << "load mode " << int(load_mode) << ", " << size << " bytes");
      // The buffer holds the save the file is cut from.
      const GuestAddr probe = rex::AddrOf(panel, &SaveDataPanel::probe);
      const std::string sound = SoundSave(probe);
      PutSaveFile(std::string_view(sound).substr(0, size));
      host.shown.clear();
      host.answer = nullptr;
      xam::ResetSystemUi();  // the last case's question is left unanswered
      Open(load_mode);
      for (int i = 0; i < 30 && !host.answer && State() != S::kFinish; ++i) StorageFrame();
      const bool whole = size == sound.size();
      if (whole && load_mode) {
        EXPECT_EQ(State(), S::kFinish);
        EXPECT_TRUE(host.shown.empty());
        continue;
      }
      ASSERT_EQ(host.shown.size(), 1u);
      EXPECT_EQ(host.shown[0], whole ? Named(8, 7, 0) + Named(8, 7, 1) : Named(8, 3, 0) + u"|");
      EXPECT_EQ(State(), whole ? S::kOverwriteQuestion : S::kDamagedQuestion);
      EXPECT_EQ(g().u32(kBytesRead), size);
    }
  }
}

// A file the panel refuses in load mode (cut short by a byte, or whole with a block that does not
// match its checksum) leaves the game's image as it was: nothing of the file, not even its pad
// bytes, which a later save carries as they stand, reaches what that save writes.
TEST_F(SaveDataPanelTest, ARefusedSaveFileChangesNothingALaterSaveWrites) {
  UseStorageFlows();
  const GuestAddr image = GetSaveImage(g());
  auto image_bytes = [&] {
    return std::string(reinterpret_cast<const char*>(g().host(image)), sizeof(SaveImage));
  };
  const std::string before = image_bytes();
  std::string file = SoundSave();
  file[offsetof(SaveImage, pad4505)] = file[offsetof(SaveImage, pad51669)] = '\xA5';
  file[offsetof(SaveImage, settings) + 1] ^= 0x40;  // no longer the block its checksum was of
  for (size_t size : {sizeof(SaveImage) - 1, sizeof(SaveImage)}) {
    SCOPED_TRACE(size);
    PutSaveFile(std::string_view(file).substr(0, size));
    host.shown.clear();
    host.answer = nullptr;
    xam::ResetSystemUi();
    Open(1);
    for (int i = 0; i < 30 && !host.answer && State() != S::kFinish; ++i) StorageFrame();
    EXPECT_EQ(State(), S::kDamagedQuestion);
    EXPECT_TRUE(image_bytes() == before) << "the game's image holds bytes of the refused file";
  }
  // What the next save of the game's records hands to the storage.
  ASSERT_EQ(WriteSaveImage(g(), image, 0, 1), 1u);
  EXPECT_EQ(g().u8(image + offsetof(SaveImage, pad4505)),
            uint8_t(before[offsetof(SaveImage, pad4505)]));
  EXPECT_EQ(g().u8(image + offsetof(SaveImage, pad51669)),
            uint8_t(before[offsetof(SaveImage, pad51669)]));
}

TEST_F(SaveDataPanelTest, RefusedRequestsAreRetriedEveryFrame) {
  Open(0);
  RunTo(S::kRead);
  Complete(0);
  Frame();
  // A box already up makes the platform refuse the next one.
  GuestAddr list = Alloc(8);
  image().Words(list, {0, 0});
  ASSERT_EQ(ShowMessageBox(g(), Wide(u"T"), Wide(u"busy"), list, 0, 2), 1u);
  for (int i = 0; i < 4; ++i) {
    S::Update(g(), panel);
    EXPECT_EQ(State(), S::kOverwriteQuestion);
  }
  EXPECT_EQ(host.shown.size(), 1u);  // only the blocking box
  Answer(0);
  Frame();
  EXPECT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[1], Named(8, 7, 0) + Named(8, 7, 1));
}

// The achievements panel: the system view for a signed-in user, else the same notice.
TEST_F(SaveDataPanelTest, AchievementsViewClosesOnTheFirstIdleFrameWithoutASound) {
  GuestAddr a = NewMenu(AchievementsPanel::kSize);
  SubStateMenuPanel::ClearFirstFlagAcceptAOnly(g(), a);
  SubStateMenuPanel::ResetSubState(g(), a);
  std::swap(panel, a);
  Activate();
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 1u);
  EXPECT_EQ(State(), AchievementsPanel::kSystemView);
  image().U8(kSystemUiVisible, 1);  // the view is up
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 1u);
  EXPECT_EQ(State(), AchievementsPanel::kSystemView);
  image().U8(kSystemUiVisible, 0);
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 0u);
  EXPECT_EQ(State(), AchievementsPanel::kFinish);
  EXPECT_EQ(W(panel).state.pending, kWidgetClosing);
  EXPECT_EQ(W(panel).closedByAccept, 1);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SaveDataPanelTest, AchievementsNoticeWithoutSignInUntilDismissed) {
  GuestAddr a = NewMenu(AchievementsPanel::kSize);
  SubStateMenuPanel::ClearFirstFlagAcceptAOnly(g(), a);
  SubStateMenuPanel::ResetSubState(g(), a);
  std::swap(panel, a);
  SignedIn(false);
  Activate();
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 0u);
  EXPECT_EQ(State(), AchievementsPanel::kNotice);
  EXPECT_EQ(Items(panel).size(), 4u);
  SubStateMenuPanel::ResetSubState(g(), panel);  // the re-opening keeps the notice
  Activate();
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 1u);
  EXPECT_EQ(State(), AchievementsPanel::kNotice);
  Press(kA);
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 0u);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  EXPECT_TRUE(Items(panel).empty());
}

}  // namespace
}  // namespace qf::test
