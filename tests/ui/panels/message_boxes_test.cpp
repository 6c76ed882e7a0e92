/*
 * Checks the message boxes raised for connection trouble and for fixed notices. A recording host
 * takes the place of the system's box display: it keeps each request and either answers at once or
 * holds the answer back so that a box stays up. Tests set the sign-in mask, link status, session
 * mode and countdown words, call a box function, and compare its answer and the recorded text. The
 * countdown is state carried from call to call, so tests set it before they rely on it.
 */
#include "ui/panels/message_boxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/flow/dialog_pages.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/session/session_service.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "platform/net/xnet.h"
#include "platform/xam/xsystem_ui.h"
#include "platform/xapi/xoverlapped.h"
#include "tests/ui/support/menu_fixture.h"

namespace qf::test {
namespace {

// Keeps the texts of each box and answers it at once, unless told to keep it open.
class NoticeHost : public xam::SystemUiHost {
 public:
  void ShowMessageBox(xam::MessageBoxRequest request,
                      std::function<void(xam::MessageBoxAnswer)> done) override {
    // Recorded before any answer, so a box counts as shown even while it is held open.
    boxes.push_back(request);
    if (keepOpen) {
      open = std::move(done);
    } else {
      done({false, 0});
    }
  }
  void ShowKeyboard(xam::KeyboardRequest, std::function<void(xam::KeyboardAnswer)> done) override {
    done({true, {}});
  }
  std::vector<xam::MessageBoxRequest> boxes;
  bool keepOpen = false;
  std::function<void(xam::MessageBoxAnswer)> open;
};

class MessageBoxesTest : public MenuTest {
 protected:
  MessageBoxesTest() : qos(g()) {
    // The boxes' completions are held (and dropped at the end): none is written after the test.
    xam::ResetCompletions();
    xam::HoldCompletions(true);
    xam::ResetSystemUi();
    xam::SetSystemUiHost(&host);
    PlantMap(8, 0, 1);
    PlantMap(0, 32, 1);
    PlantMap(4, 5, 3);
    PlantMap(4, 24, 2);
    // The string table of text bank 4. Each id used here is replaced by "t" and its number, so an
    // expected text such as "t109t111" names the strings that were joined.
    GuestAddr strings = g().u32(kTextBankTable + kTextBankSize * 4);
    for (uint32_t id : {109u, 111u, 124u, 125u, 255u, 262u, 263u}) {
      image().U32(strings + 4 * id, Wide(u"t" + std::u16string(Ascii(id))));
    }
    // A visible mark, so the tests can see where it is put between and after the joined entries.
    image().WideString(kSessionLegendLead, u"|");
    image().U32(kActivePadWord, 0);
    qos.link_status = 0;
  }
  ~MessageBoxesTest() override {
    // A box still held open gets its answer while the host is still installed, before the system's
    // box state is reset.
    if (host.open) host.open({false, 0});
    xam::SetSystemUiHost(nullptr);
    xam::ResetSystemUi();
    xam::ResetCompletions();
  }
  static std::u16string Ascii(uint32_t n) {
    std::string s = std::to_string(n);
    return {s.begin(), s.end()};
  }
  void Online(bool signed_in, bool link, bool mode_one) {
    image().U32(kOnlineSignedInMask, signed_in ? 1u : 0u);
    qos.link_status = link ? 1 : 0;
    image().U32(kSessionModeWord, mode_one ? 1u : 0u);
  }
  std::u16string LastText() { return host.boxes.empty() ? u"" : host.boxes.back().text; }

  xnet::ScriptedQos qos;
  NoticeHost host;
};

TEST_F(MessageBoxesTest, CountdownOfThreeShowsOnTheThirdCallThenWaitsFifteen) {
  image().U32(kConnectionWarningCountdown, 3);
  // The countdown drops on each call and the box comes when it reaches 0: from 3, two calls answer
  // 0 and the third answers 1.
  EXPECT_EQ(CheckOnlineConnectionAndWarn(g(), 0), 0u);
  EXPECT_EQ(CheckOnlineConnectionAndWarn(g(), 0), 0u);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(CheckOnlineConnectionAndWarn(g(), 0), 1u);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].title, Named(8, 0, 0));
  EXPECT_EQ(host.boxes[0].buttons, std::vector<std::u16string>{Named(0, 32, 0)});
  EXPECT_EQ(host.boxes[0].focus, 0u);
  // A box shown sets the countdown to 15: the next may come 15 calls later.
  EXPECT_EQ(int32_t(g().u32(kConnectionWarningCountdown)), 15);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(CheckOnlineConnectionAndWarn(g(), 0), 0u);
  EXPECT_EQ(CheckOnlineConnectionAndWarn(g(), 0), 1u);
  EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(MessageBoxesTest, MessageNamesTheCause) {
  struct Case {
    bool signedIn, link, modeOne;
    uint8_t gameMode;
    int32_t reason;
    std::u16string text;
  };
  // When signed out or without a link, t109 comes first and the reason picks the second string: 2
  // gives t111, 1 gives t255, and 0 or 7 gives t124. With both present the game mode decides, 3
  // giving t263t124 and 0 giving t262. Session mode one gives t262 even when signed out.
  const Case cases[] = {
      {false, false, false, 0, 2, u"t109t111"}, {false, true, false, 0, 1, u"t109t255"},
      {false, false, false, 0, 7, u"t109t124"}, {false, false, false, 0, 0, u"t109t124"},
      {true, false, false, 0, 1, u"t109t255"},  {true, true, false, 3, 0, u"t263t124"},
      {true, true, false, 0, 0, u"t262"},       {false, false, true, 0, 2, u"t262"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    Online(c.signedIn, c.link, c.modeOne);
    GameStateView(g()).gameMode = c.gameMode;
    // The box of the previous case left 15 here, which would hold back this one; at 0 the box
    // comes at once.
    image().U32(kConnectionWarningCountdown, 0);
    ASSERT_EQ(CheckOnlineConnectionAndWarn(g(), c.reason), 1u);
    EXPECT_EQ(LastText(), c.text);
  }
}

TEST_F(MessageBoxesTest, RefusedBoxIsTriedAgainOnTheNextCall) {
  host.keepOpen = true;
  ASSERT_EQ(ShowFixedNoticeMessageBox(g()), 1u);  // a box is up: the next is refused
  EXPECT_EQ(LastText(), u"t125");
  image().U32(kConnectionWarningCountdown, 1);
  // The countdown goes from 1 to 0 and a box is tried, but the refusal never reaches the host.
  // Since the 15 is set only for a box that was shown, the word stays 0 and the next call tries
  // again.
  EXPECT_EQ(CheckOnlineConnectionAndWarn(g(), 0), 0u);
  EXPECT_EQ(int32_t(g().u32(kConnectionWarningCountdown)), 0);
  EXPECT_EQ(host.boxes.size(), 1u);
  host.keepOpen = false;
  host.open({false, 0});
  // Cleared so that the destructor does not answer the same box a second time.
  host.open = nullptr;
  EXPECT_EQ(CheckOnlineConnectionAndWarn(g(), 0), 1u);
  EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(MessageBoxesTest, NoticesJoinTheirMapsEntries) {
  ASSERT_EQ(ShowLocalizedMessageBox(g()), 1u);
  // The mark follows each entry, the last one included.
  EXPECT_EQ(LastText(), Named(4, 5, 0) + u"|" + Named(4, 5, 1) + u"|" + Named(4, 5, 2) + u"|");
  ASSERT_EQ(ShowSessionNoticeMessageBox(g()), 1u);
  EXPECT_EQ(LastText(), Named(4, 24, 0) + u"|" + Named(4, 24, 1) + u"|");
  // A negative count joins nothing, yet the box is still shown, with an empty text.
  SetMapCount(4, 24, -2);
  ASSERT_EQ(ShowSessionNoticeMessageBox(g()), 1u);
  EXPECT_EQ(LastText(), u"");
}

}  // namespace
}  // namespace qf::test
