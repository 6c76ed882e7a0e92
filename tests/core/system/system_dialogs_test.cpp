/*
 * Checks message boxes, the on-screen keyboard and the small invite and session accessors against
 * guest memory. A request goes from the guest call to a recording host, or is answered without
 * one. The test then calls the stored callback, and the guest record changes once the held
 * completions are released; only then do the polling functions report an outcome. Other cases
 * write the status words directly to test the polling rules alone.
 */
#include "core/system/system_dialogs.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/session/session_service.h"
#include "core/system/platform_services.h"
#include "core/system/user_signin.h"
#include "tests/core/system/system_fixture.h"
#include "tests/support/fake_input_driver.h"

namespace qf::test {
namespace {

constexpr uint32_t kBoxStatus = kMessageBoxState + 20;
// The error word lies 24 bytes after the status word, the same distance as in the keyboard record,
// whose status is its first word.
constexpr uint32_t kBoxError = kMessageBoxState + 44;

// A host that keeps the dialogs it is asked for, for the test to answer.
class RecordingHost : public xam::SystemUiHost {
 public:
  void ShowMessageBox(xam::MessageBoxRequest request,
                      std::function<void(xam::MessageBoxAnswer)> done) override {
    // Nothing is answered here: the callback is kept, so the request stays pending until the test
    // calls it. A later request replaces both the stored request and its callback.
    box = std::move(request);
    box_done = std::move(done);
  }
  void ShowKeyboard(xam::KeyboardRequest request,
                    std::function<void(xam::KeyboardAnswer)> done) override {
    keyboard = std::move(request);
    keyboard_done = std::move(done);
  }
  xam::MessageBoxRequest box;
  std::function<void(xam::MessageBoxAnswer)> box_done;
  xam::KeyboardRequest keyboard;
  std::function<void(xam::KeyboardAnswer)> keyboard_done;
};

class SystemDialogsTest : public SystemTest {
 protected:
  // A caption list {first, end} of `n` captions "B0", "B1", ...
  uint32_t Captions(uint32_t n) {
    // The extra word keeps the allocation nonzero when `n` is 0. Captions are built from a single
    // digit, so `n` should not exceed 10.
    uint32_t entries = Alloc(4 * n + 4);
    for (uint32_t i = 0; i < n; ++i)
      image().U32(entries + 4 * i, WideText(u"B" + std::u16string(1, char16_t(u'0' + i))));
    uint32_t list = Alloc(8);
    // The end address is one past the last entry, so five captions span 20 bytes and an empty list
    // has two equal addresses.
    image().Words(list, {entries, entries + 4 * n});
    return list;
  }
  RecordingHost host;
};

TEST_F(SystemDialogsTest, FiveCaptionsShowThreeAndTheAnswerIsPolled) {
  xam::SetSystemUiHost(&host);
  ASSERT_EQ(ShowMessageBox(g(), WideText(u"Title"), WideText(u"Save?"), Captions(5), 1, 0), 1u);
  ASSERT_TRUE(host.box_done);
  EXPECT_EQ(host.box.title, u"Title");
  EXPECT_EQ(host.box.text, u"Save?");
  EXPECT_EQ(host.box.buttons, (std::vector<std::u16string>{u"B0", u"B1", u"B2"}));
  EXPECT_EQ(host.box.focus, 1u);
  EXPECT_EQ(g().u32(kBoxStatus), rex::kErrorIoPending);
  EXPECT_EQ(IsMessageBoxDone(g()), 0u);
  EXPECT_EQ(HasMessageBoxFailed(g()), 0u);

  // The answer holds the cancelled flag and then the button. It reaches the guest record only with
  // the release on the next line, because the fixture holds completions.
  host.box_done({false, 2});
  xam::ReleaseCompletions();
  EXPECT_EQ(GetMessageBoxButton(g()), 2u);
  EXPECT_EQ(HasMessageBoxResult(g()), 1u);
  EXPECT_EQ(IsMessageBoxDone(g()), 1u);
  // The open and closed notifications of the system UI.
  uint32_t id = Alloc(4), parameter = Alloc(4);
  // The listener is created after the box has opened and closed, yet it receives both
  // notifications, in order: parameter 1 for open, then 0 for closed.
  uint32_t listener = xam::XamNotifyCreateListener(g(), 0x83);
  ASSERT_EQ(xam::XNotifyGetNext(g(), listener, 0, id, parameter), 1u);
  EXPECT_EQ(g().u32(id), xam::kNotifySystemUi);
  EXPECT_EQ(g().u32(parameter), 1u);
  ASSERT_EQ(xam::XNotifyGetNext(g(), listener, 0, id, parameter), 1u);
  EXPECT_EQ(g().u32(parameter), 0u);
}

TEST_F(SystemDialogsTest, CancelledBoxFails) {
  xam::SetSystemUiHost(&host);
  ASSERT_EQ(ShowMessageBox(g(), WideText(u"T"), WideText(u"M"), Captions(0), 0, 0), 1u);
  EXPECT_TRUE(host.box.buttons.empty());
  EXPECT_EQ(g().u32(kMessageBoxState), 0u);  // nothing copied
  host.box_done({true, 0});
  xam::ReleaseCompletions();
  // A cancelled box leaves no button index, so the answer is all ones, not 0, which would mean the
  // first button.
  EXPECT_EQ(GetMessageBoxButton(g()), 0xFFFFFFFFu);
  EXPECT_EQ(HasMessageBoxResult(g()), 0u);
  EXPECT_NE(g().u32(kBoxError), 0u);
  EXPECT_EQ(IsMessageBoxDone(g()), 0u);
  EXPECT_EQ(HasMessageBoxFailed(g()), 1u);
}

TEST_F(SystemDialogsTest, StatusTableAndBusyGating) {
  struct Case {
    uint32_t status, error;
    uint8_t ui, signin;
    uint32_t done, failed;
  };
  // Columns are status, error, system UI visible, sign-in requested, then the expected done and
  // failed. 997 is the pending status. The last two rows are finished requests, one good and one
  // failed, whose outcome is withheld while the UI is busy.
  for (Case c : {Case{997, 0, 0, 0, 0, 0}, Case{0, 0, 0, 0, 1, 0}, Case{0, 5, 0, 0, 0, 1},
                 Case{0, 0, 1, 0, 0, 0}, Case{0, 5, 0, 1, 0, 0}}) {
    image().U32(kBoxStatus, c.status);
    image().U32(kBoxError, c.error);
    image().U8(kSystemUiVisible, c.ui);
    image().U8(kSignInUiRequested, c.signin);
    EXPECT_EQ(IsSystemUiBusy(g()), (c.ui || c.signin) ? 1u : 0u);
    EXPECT_EQ(IsMessageBoxDone(g()), c.done) << c.status << " " << c.error;
    EXPECT_EQ(HasMessageBoxFailed(g()), c.failed) << c.status << " " << c.error;
    // The keyboard never looks at the system UI.
    image().U32(kKeyboardRequest, c.status);
    image().U32(kKeyboardRequest + 24, c.error);
    EXPECT_EQ(IsKeyboardDone(g()), c.status != 997 && c.error == 0 ? 1u : 0u);
    EXPECT_EQ(HasKeyboardFailed(g()), c.status != 997 && c.error != 0 ? 1u : 0u);
  }
}

TEST_F(SystemDialogsTest, WithoutAWindowTheFocusButtonAnswers) {
  // No host is set, since the fixture clears it. Focus 1 therefore comes back as button 1, and the
  // message text goes to the log.
  ASSERT_EQ(ShowMessageBox(g(), WideText(u"Title"), WideText(u"No window"), Captions(2), 1, 0), 1u);
  EXPECT_EQ(g().u32(kBoxStatus), rex::kErrorIoPending);  // never completed at once
  xam::ReleaseCompletions();
  EXPECT_EQ(IsMessageBoxDone(g()), 1u);
  EXPECT_EQ(GetMessageBoxButton(g()), 1u);
  EXPECT_TRUE(logs().Contains("No window"));
}

TEST_F(SystemDialogsTest, RefusedBoxAnswersZero) {
  xam::SetSystemUiHost(&host);
  ASSERT_EQ(ShowMessageBox(g(), WideText(u"A"), WideText(u"B"), Captions(1), 0, 0), 1u);
  // The first box is still unanswered, which is why the second request gets 0.
  EXPECT_EQ(ShowMessageBox(g(), WideText(u"A"), WideText(u"B"), Captions(1), 0, 0), 0u);
}

TEST_F(SystemDialogsTest, KeyboardWritesWithinTheCallersLength) {
  xam::SetSystemUiHost(&host);
  uint32_t buffer = Alloc(16);
  // Eight 16-bit units of 0x4141 make every write visible. With length 5 the request clears units
  // 0 to 4, which are bytes 0 to 9.
  image().Words(buffer, {0x41414141, 0x41414141, 0x41414141, 0x41414141});
  image().U32(kLanguageIndex, 0);
  ASSERT_EQ(ShowKeyboardForLanguage(g(), buffer, 5, WideText(u"Def"), WideText(u"Name"),
                                    WideText(u"Enter a name"), 0),
            1u);
  EXPECT_EQ(host.keyboard.flags, kKeyboardStyleFull);
  EXPECT_EQ(host.keyboard.default_text, u"Def");
  EXPECT_EQ(host.keyboard.max_length, 5u);
  EXPECT_EQ(g().u32(buffer), 0u);           // cleared for 5 characters
  // This word holds units 4 and 5 in big-endian order: a cleared 0x0000 followed by the untouched
  // 0x4141.
  EXPECT_EQ(g().u32(buffer + 8), 0x4141u);  // the sixth character is not cleared
  host.keyboard_done({false, u"Quillfang"});
  xam::ReleaseCompletions();
  EXPECT_EQ(IsKeyboardDone(g()), 1u);
  // The length of 5 includes the terminator, so the nine-character answer is cut to four
  // characters and a zero.
  EXPECT_EQ(xam::ReadGuestWideText(g(), buffer), u"Quil");
  EXPECT_EQ(g().u16(buffer + 10), 0x4141u);  // past the length: untouched

  // A default text in a field of the caller's length, without a terminator in it, is read no
  // further than the field.
  ASSERT_EQ(ShowKeyboardForLanguage(g(), buffer, 5, WideText(u"Defaults past the field"),
                                    WideText(u"Name"), WideText(u"Enter a name"), 0),
            1u);
  EXPECT_EQ(host.keyboard.default_text, u"Defau");
  host.keyboard_done({true, u""});
  xam::ReleaseCompletions();
}

TEST_F(SystemDialogsTest, KeyboardFlagsLengthZeroAndNoWindow) {
  uint32_t buffer = Alloc(8);
  image().U32(buffer, 0x41414141);
  // Language index 3 selects the default keyboard style, where index 0 in the test above selects
  // the full one.
  image().U32(kLanguageIndex, 3);
  // With length 0 there is no room even for a terminator, so the buffer keeps its contents, but
  // the request still completes successfully.
  ASSERT_EQ(ShowKeyboardForLanguage(g(), buffer, 0, WideText(u"Def"), 0, 0, 0), 1u);
  xam::ReleaseCompletions();
  EXPECT_EQ(g().u32(buffer), 0x41414141u);
  EXPECT_EQ(IsKeyboardDone(g()), 1u);

  xam::SetSystemUiHost(&host);
  ASSERT_EQ(ShowKeyboardForLanguage(g(), buffer, 2, 0, 0, 0, 0), 1u);
  EXPECT_EQ(host.keyboard.flags, kKeyboardStyleDefault);
  host.keyboard_done({true, u""});
  xam::ReleaseCompletions();
  EXPECT_EQ(HasKeyboardFailed(g()), 1u);

  ResetKeyboardRequest(g());
  EXPECT_EQ(g().u32(kKeyboardRequest), 0u);
}

TEST_F(SystemDialogsTest, KeyboardDrainsTheUsersKeystrokes) {
  FakeDriver& driver = AttachFakeInput(runtime());
  auto& pad = driver.Add(1, "keyboard");
  pad.keys = {1, 2, 3};
  // The last argument is the user, matching the 1 given to the fake device. Its queued keys are
  // gone by the time the call returns, so old typing cannot reach the new keyboard.
  ASSERT_EQ(ShowKeyboard(g(), Alloc(8), 4, 0, 0, 0, 0, 1), 1u);
  EXPECT_TRUE(driver.devices[0].keys.empty());

  // A source that never runs dry stops the drain after 10,000 keystrokes.
  xam::ReleaseCompletions();
  // Five more keys than the limit: 10,005 minus 10,000 leaves the 5 expected below.
  driver.devices[0].keys.assign(10005, 7);
  ASSERT_EQ(ShowKeyboard(g(), Alloc(8), 4, 0, 0, 0, 0, 1), 1u);
  EXPECT_EQ(driver.devices[0].keys.size(), 5u);
  EXPECT_TRUE(logs().Contains("keystroke drain stopped"));
}

TEST_F(SystemDialogsTest, CopyWideTextToStringSubstitutes) {
  // The replacements are read from guest memory, so they must be written before the copy: a
  // backslash becomes the first text and U+00A4 the second.
  image().WideString(kReverseSolidusText, u"/");
  image().WideString(kCurrencySignText, u"$");
  uint32_t s = NewWString();
  struct Case {
    std::u16string source;
    int32_t max;
    std::u16string expected;
  };
  for (const Case& c : {Case{u"ABCDEFGHIJKLMNOPQRST", 17, u"ABCDEFGHIJKLMNOPQ"},
                        Case{u"A\\B", 17, u"A/B"}, Case{u"\u00A4x", 17, u"$x"}, Case{u"", 17, u""},
                        Case{u"AB", 0, u""}, Case{u"AB", -3, u""}}) {
    // Starting from "old" shows that an empty source, or a limit of 0 or below, empties the target
    // instead of leaving it alone. The 20-letter case is cut at 17.
    stl::WString::AssignText(g(), s, WideText(u"old"));
    CopyWideTextToString(g(), WideText(c.source), c.max, s);
    EXPECT_EQ(Text(s), c.expected);
  }
}

TEST_F(SystemDialogsTest, InviteAccessorsAndSessionService) {
  image().U8(kInvitePending, 1);
  image().U32(kInviteUser, 2);
  image().U8(kInviteFetched, 1);
  EXPECT_EQ(GetInviteAcceptedUser(g()), 2u);
  // The accepted request and the fetched info are cleared separately: this call zeroes the pending
  // flag and the user, the later one the fetched flag.
  ClearInviteAcceptedRequest(g());
  EXPECT_EQ(g().u8(kInvitePending), 0u);
  EXPECT_EQ(g().u32(kInviteUser), 0u);
  ClearInviteInfoReady(g());
  EXPECT_EQ(g().u8(kInviteFetched), 0u);
  EXPECT_EQ(SessionServiceExists(g()), 0u);
  // A nonzero pointer is enough for the service to count as existing; no object is built at this
  // address.
  image().U32(kSessionService, 0x40001000);
  EXPECT_EQ(SessionServiceExists(g()), 1u);
}

}  // namespace
}  // namespace qf::test
