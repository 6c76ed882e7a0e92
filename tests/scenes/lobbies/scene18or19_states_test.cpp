/*
 * Walks Scene18Or19 through its menus, messages, session dialogs, name check and rename keyboard,
 * and checks where each row of a case table ends up. One scene is built in the fixture and reused
 * within a test, so rows have to clear answers and reset fields that an earlier row left behind.
 * Enter names a state and the state it came from, the first Step runs its entry, and a later Step
 * acts on the answer or flow result planted in between. Some moves complete within the frame and
 * others stay pending until the next, which is why several checks accept either.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/drawing/fader.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/system/system_dialogs.h"
#include "core/system/text_verify.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/xam/xsystem_ui.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "platform/xapi/xthread.h"
#include "scenes/lobbies/scene18or19.h"
#include "tests/scenes/support/lobby_fixture.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/message_panel.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using S18 = Scene18Or19;

class LobbyStates : public LobbyStatesTest<Scene18Or19> {
 protected:
  LobbyStates() {
    // The status panels' table in the image starts as the menu's own.
    for (uint32_t slot = 0; slot < 32; ++slot) {
      // Copied before BindClasses, so the panel's table is already filled when the classes are
      // bound.
      image().U32(LobbyStatusPanel::kVTable + 4 * slot, g().u32(MenuWidget::kVTable + 4 * slot));
    }
    BindClasses();
    NewScene();
    Hold(scene_);
    // The profile pages' table is read from the widget itself, so the scene has to exist before
    // this call.
    OpenThroughTheMenusRow({LobbyStatusPanel::kVTable, SessionSetupMenu::kVTable,
                            PlayerCountMenu::kVTable, FlowPanelG::kVTable, WaitingList::kVTable,
                            W(M(&S18::profilePages)).vtable});
  }

  GuestAddr Top() { return M(&S18::topMenu); }
  GuestAddr Panel(uint32_t k) { return S18::MessagePanelAt(scene_, k); }
};

TEST_F(LobbyStates, TheTopMenuCancelFadesOutInTheSameFrameAndPublishesOne) {
  Enter(S18::kTopMenu, S18::kFadeIn);
  Step();
  EXPECT_TRUE(Open(Top()));
  Back(Top());
  // Two or more state calls in one step mean that the fade-out state ran in the frame that took
  // the cancel.
  EXPECT_GE(Step(), 2) << "state 20 entered in the frame";
  EXPECT_EQ(State(), S18::kFadeOut);
  EXPECT_EQ(S().base.exitCode, 1u);
  EXPECT_EQ(ScreenFaderIsIdle(g(), 1), 0) << "the fade-out started";
  FramesUntilIdle();
  // One more frame is needed after the fader goes idle for the scene to notice it and publish.
  Frame();
  EXPECT_EQ(State(), S18::kPublish);
  EXPECT_EQ(HolderResult(), 1u);
}

TEST_F(LobbyStates, TopMenuChoicesPassTheSessionCheck) {
  struct Case {
    int32_t index;
    int16_t state, afterJoin;
  };
  AllReady();
  for (const Case c :
       {Case{0, S18::kSessionFlow2, 0}, Case{1, S18::kSecondMenu, 0},
        Case{2, S18::kJoinPanels, S18::kPlayerMenu}, Case{3, S18::kSessionFlow2, 0}}) {
    // Cleared for each row: item 2 stores kPlayerMenu here, and item 3 after it would otherwise
    // show the old value.
    S().stateAfterJoin = 0;
    Enter(S18::kTopMenu, S18::kFadeIn);
    Step();
    ClearBytes(Top());
    Choose(Top(), c.index);
    Step();
    // Every item passes through the session check first; the second step then finds everything
    // ready and goes on to the state the item asked for.
    EXPECT_EQ(Pending(), S18::kSessionCheck) << c.index;
    ClearBytes(Top());
    Step();
    EXPECT_EQ(State(), c.state) << c.index;
    EXPECT_EQ(S().stateAfterJoin, c.afterJoin) << c.index;
  }
}

TEST_F(LobbyStates, TheTopMenuSendsAPlayerWithoutSignInOrPrivilegeToAMessage) {
  struct Case {
    bool signedIn, privilege;
    int16_t state;
  };
  // The group is ready throughout, so a refusal can only come from the sign-in or the privilege.
  GroupReady(true);
  for (const Case c :
       {Case{false, true, S18::kNotSignedIn}, Case{true, false, S18::kNoMultiplayerPrivilege}}) {
    SignIn(c.signedIn);
    Privileges(c.privilege);
    Enter(S18::kTopMenu, S18::kFadeIn);
    Step();
    Choose(Top(), 1);
    Step();
    EXPECT_EQ(Pending(), c.state);
    EXPECT_FALSE(Open(Top()));
    // The answer is cleared so the next row starts without a choice already made.
    ClearBytes(Top());
  }
}

TEST_F(LobbyStates, MessagePanelsReturnWhereTheyCameFrom) {
  struct Case {
    int16_t state, previous, next;
  };
  const Case cases[] = {
      {S18::kNoMultiplayerPrivilege, S18::kPlayerMenu, S18::kPlayerMenu},
      {S18::kNoContentPrivilege, S18::kPlayerMenu, S18::kPlayerMenu},
      {S18::kNotSignedIn, S18::kSecondMenu, S18::kSecondMenu},
      {S18::kNotSignedIn, S18::kSessionFlow1, S18::kTopMenu},  // not back into the dialog
      {S18::kSessionNotReady, S18::kPlayerMenu, S18::kTopMenu},
  };
  for (const Case& c : cases) {
    // The panels are stored in the order of their states, with kNoMultiplayerPrivilege as panel 0,
    // so the difference between the two state values is the panel's index.
    const GuestAddr panel = Panel(uint32_t(c.state - S18::kNoMultiplayerPrivilege));
    Enter(c.state, c.previous);
    Step();
    EXPECT_TRUE(Open(panel)) << c.state;
    // The entry alone must not leave the state; only the choice made below does.
    EXPECT_EQ(Pending(), c.state) << "waits for the player";
    Choose(panel, 0);
    Step();
    EXPECT_EQ(Pending(), c.next) << c.state << " from " << c.previous;
    ClearBytes(panel);
  }
}

TEST_F(LobbyStates, TheSessionCheckWaitsOnTheSystemUi) {
  SignIn(true);
  GroupReady(false);
  const GuestAddr show = NextFakeAddress();
  Fake(show, [](rex::Guest t) { t.ctx.r3.u64 = 0; });  // the group UI opens
  // Table words are 4 bytes, so offset 16 is the fifth entry.
  image().U32(kOnlineGroupEntryTable + 16, show);
  S().stateAfterCheck = S18::kSecondMenu;
  Enter(S18::kSessionCheck, S18::kTopMenu);
  Step();
  EXPECT_EQ(CallCount(show), 1u);
  EXPECT_EQ(Pending(), S18::kSessionCheck);
  g().set_u8(kSystemUiVisible, 1);
  // The group is made ready while the system UI is still visible, to show that readiness alone
  // does not end the wait.
  GroupReady(true);
  Step();
  EXPECT_EQ(State(), S18::kSessionCheck) << "the system UI is still up";
  g().set_u8(kSystemUiVisible, 0);
  Step();
  EXPECT_EQ(State(), S18::kSecondMenu);
  // Without the group ready once the UI has gone: back to the top menu.
  GroupReady(false);
  Enter(S18::kSessionCheck, S18::kTopMenu);
  Step();
  Step();
  EXPECT_EQ(Pending(), S18::kTopMenu);
  // One further call for the second visit, although that visit took two steps: the UI is requested
  // once per entry and not once per frame.
  EXPECT_EQ(CallCount(show), 2u);
}

TEST_F(LobbyStates, TheSessionDialogsEndByTheFlowsResult) {
  struct Case {
    int16_t state;
    // Result 1 ends in the fade-out and result 2 goes back. On success flow 2 turns argA into the
    // exit code, 1 giving 5 and 0 giving 4, while flow 1 leaves the code alone. Going back, flow 1
    // looks at the request's own argA and flow 0 at the top menu's cursor, so cursor 2 returns to
    // the player menu.
    uint32_t result, argA;
    uint8_t hostFailed, requestArgA, topChoice;
    int16_t next;
    uint32_t exitCode;
  };
  const Case cases[] = {
      {S18::kSessionFlow2, 1, 1, 0, 0, 0, S18::kFadeOut, 5},
      {S18::kSessionFlow2, 1, 0, 0, 0, 0, S18::kFadeOut, 4},
      {S18::kSessionFlow2, 2, 1, 0, 0, 0, S18::kTopMenu, 0},
      {S18::kSessionFlow1, 1, 0, 0, 0, 0, S18::kFadeOut, 0},
      {S18::kSessionFlow1, 2, 0, 1, 1, 0, S18::kNotSignedIn, 0},
      {S18::kSessionFlow1, 2, 0, 0, 1, 0, S18::kPlayerMenu, 0},
      {S18::kSessionFlow1, 2, 0, 0, 0, 0, S18::kSecondMenu, 0},
      {S18::kSessionFlow0, 1, 0, 0, 0, 0, S18::kFadeOut, 5},
      {S18::kSessionFlow0, 2, 0, 0, 0, 1, S18::kSecondMenu, 0},
      {S18::kSessionFlow0, 2, 0, 0, 0, 2, S18::kPlayerMenu, 0},
      {S18::kSessionFlow0, 2, 0, 0, 0, 0, S18::kTopMenu, 0},
  };
  for (const Case& c : cases) {
    S().base.exitCode = 0;
    S().request.argA = c.requestArgA;
    // Set to 1 so that the clearing done by flow 0 can be seen.
    S().request.argE = 1;
    PS().lobbyTopMenuCursor = c.topChoice;
    Enter(c.state, S18::kTopMenu);
    Step();
    EXPECT_EQ(S().request.kind, uint32_t(c.state == S18::kSessionFlow2   ? 2
                                         : c.state == S18::kSessionFlow1 ? 1
                                                                         : 0));
    if (c.state == S18::kSessionFlow0) {
      EXPECT_EQ(S().request.argE, 0) << "cleared once posted";
    }
    EXPECT_EQ(Pending(), c.state) << "waits for the flow";
    // Plays the part of the session flow finishing: the scene has posted its request and now finds
    // these fields filled in.
    S().flow.flowResult = c.result;
    S().flow.flowArgA = c.argA;
    S().flow.flowHostFailed = c.hostFailed;
    Step();
    EXPECT_EQ(State() == c.next || Pending() == c.next, true)
        << c.state << " result " << c.result << " -> " << State() << "/" << Pending();
    EXPECT_EQ(S().base.exitCode, c.exitCode) << c.state << " result " << c.result;
  }
}

TEST_F(LobbyStates, TheStatusPanelsFollowMenuB) {
  AllReady();
  const GuestAddr a = S18::StatusPanelAt(scene_, 0), b = S18::StatusPanelAt(scene_, 1);
  const GuestAddr menu = M(&S18::secondMenu);
  // Counts as a saved run, whereas the 0 written further down means none.
  ProgressDataView(g()).tail.stageType = 4;
  Enter(S18::kSecondMenu, S18::kTopMenu);
  Step();
  EXPECT_TRUE(Open(a));
  EXPECT_TRUE(Open(b));
  // The panels are advanced by the test itself, so that each has begun to open before the
  // highlight moves.
  Update(a);
  Update(b);
  W(menu).selectedIndex = 1;
  Step();
  EXPECT_FALSE(Open(a)) << "moved off the first row";
  EXPECT_FALSE(Open(b));
  // Long enough for the closing to run out, so the checks below do not see what is left of the
  // first opening.
  for (int n = 0; n < 60; ++n) {
    Update(a);
    Update(b);
  }
  // Without a saved run they never open in menu B, but they do on entry to menu C.
  ProgressDataView(g()).tail.stageType = 0;
  W(menu).selectedIndex = 0;
  Step();
  EXPECT_FALSE(Open(a));
  Enter(S18::kProgressEntryMenu, S18::kSecondMenu);
  Step();
  EXPECT_TRUE(Open(a));
  EXPECT_TRUE(Open(b));
}

TEST_F(LobbyStates, EachAnswerOfTheProgressEntryMenuHasItsSound) {
  AllReady();
  const GuestAddr menu = M(&S18::progressMenu);
  struct Case {
    int32_t choice;  // -1: backed out
    uint32_t sound;
  };
  for (const Case& c : {Case{2, 1}, Case{-1, 333}}) {
    SCOPED_TRACE(c.choice);
    Enter(S18::kProgressEntryMenu, S18::kSecondMenu);
    Step();
    ClearSounds();
    ChooseOrBack(menu, c.choice);
    Step();
    // Stops the test here if nothing was played, because front() on an empty vector is undefined.
    // Only the first sound is compared, which leaves room for others after it.
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().front(), c.sound);
    if (c.choice >= 0) {
      EXPECT_EQ(g().ref<PlayerSetup>(GetPlayerSetup(g())).slotNumber, c.choice);
      EXPECT_EQ(S().base.exitCode, uint32_t(S18::kToScene5));
    }
    ClearBytes(menu);
  }
}

TEST_F(LobbyStates, TheNameCheckSkipsTheFixedPagesAndWaitsForTheVerdict) {
  AllReady();
  // A fixed page has no name typed by the player, so the check is passed over and the dialog
  // follows directly.
  SelectProfile(1, 3);  // a fixed page
  Enter(S18::kNameCheck, S18::kPlayerMenu);
  Step();
  EXPECT_EQ(State(), S18::kSessionFlow1) << "in the same frame";

  // The check cannot start: back where the player came from.
  SelectProfile(2, 1);
  SetName(Record(1), u"Quill");
  // With the text check marked busy a new one cannot be started, and the scene goes back without
  // showing a message.
  g().set_u8(kTextVerifyBusy, 1);
  Enter(S18::kNameCheck, S18::kPlayerMenu);
  Step();
  EXPECT_EQ(Pending(), S18::kPlayerMenu);
  g().set_u8(kTextVerifyBusy, 0);

  // What follows the name's field is not part of the name the check is sent.
  g().set_u16(Record(1) + uint32_t(offsetof(ProfileRecord, kinds)), u'R');
  struct Case {
    bool answers;
    uint32_t verdict;
    int16_t next, afterMessage;
  };
  // A verdict of 0 goes on to the dialog. A verdict of 1 shows the message and then the keyboard,
  // so the name can be changed. No answer shows the same message but returns to the player menu,
  // since the name itself was not refused.
  for (const Case c : {Case{true, 0, S18::kSessionFlow1, 0},
                       Case{true, 1, S18::kNameCheckMessage, S18::kRenameKeyboard},
                       Case{false, 0, S18::kNameCheckMessage, S18::kPlayerMenu}}) {
    TextCheck(c.answers, c.verdict);
    SetName(Record(1), u"NameOfSeventeenUn");
    Enter(S18::kNameCheck, S18::kPlayerMenu);
    Step();
    // The check is polled in the frame it starts too; it ends there only if it has already
    // answered.
    if (State() == S18::kNameCheck) {
      EXPECT_TRUE(Open(M(&S18::waitMessage)));
      WaitForTextCheck();
      Step();
    } else {
      release_ = true;
    }
    EXPECT_EQ(checked_, u"NameOfSeventeenUn") << "the 17 units the lobby lists show";
    EXPECT_EQ(State(), c.next) << c.answers << "/" << c.verdict;
    EXPECT_FALSE(Open(M(&S18::waitMessage)));
    // Only the rows that end in the message have a further answer to give.
    if (c.next != S18::kNameCheckMessage) continue;
    const GuestAddr message = M(&S18::nameCheckMessage);
    Back(message);
    Step();
    EXPECT_EQ(Pending(), c.afterMessage);
    ClearBytes(message);
  }
}

TEST_F(LobbyStates, TheKeyboardRenamesTheSelectedProfile) {
  KeyboardHost host;
  xam::SetSystemUiHost(&host);
  // A known format makes a generated name recognisable by its first letter, whatever the date puts
  // after it.
  image().WideString(kProfileNameFormat, u"D%d");
  AllReady();
  SelectProfile(3, 2);  // record 11
  SetName(Record(11), u"Old");
  Enter(S18::kRenameKeyboard, S18::kNameCheckMessage);
  Step();
  ASSERT_TRUE(host.keyboard_done);
  EXPECT_EQ(host.keyboard.default_text, u"Old");
  EXPECT_EQ(host.keyboard.max_length, 17u);
  EXPECT_EQ(Pending(), S18::kRenameKeyboard) << "waits for the keyboard";
  host.keyboard_done({false, u"A name far longer than the field"});
  // The keyboard's answer reaches the scene through a completion, so it has to be released before
  // the next step can act on it.
  xam::ReleaseCompletions();
  Step();
  EXPECT_EQ(State(), S18::kNameCheck);
  // The field has 17 units and the last one is kept for the terminator, so 16 characters remain.
  // It starts 34 bytes into the record, which puts that last unit at 34 + 2 * 16 = 66.
  EXPECT_EQ(Name(Record(11)), u"A name far longe");
  EXPECT_EQ(g().u16(Record(11) + 34 + 32), 0u) << "the last unit is the terminator";

  // A blank name gets the date's.
  Enter(S18::kRenameKeyboard, S18::kNameCheckMessage);
  Step();
  // Three spaces rather than an empty string: a name made of blanks alone counts as no name.
  host.keyboard_done({false, u"   "});
  xam::ReleaseCompletions();
  Step();
  EXPECT_EQ(Name(Record(11)).substr(0, 1), u"D");

  // Cancelled: back to menu D, the name kept.
  Enter(S18::kRenameKeyboard, S18::kNameCheckMessage);
  Step();
  // Copied before the cancel, because the name at this point is the generated one and not a fixed
  // text.
  const std::u16string kept = Name(Record(11));
  host.keyboard_done({true, u""});
  xam::ReleaseCompletions();
  Step();
  EXPECT_EQ(Pending(), S18::kPlayerMenu);
  EXPECT_EQ(Name(Record(11)), kept);
}

TEST_F(LobbyStates, ASelectionThatNamesNoProfileIsNotCheckedOrRenamed) {
  KeyboardHost host;
  xam::SetSystemUiHost(&host);
  AllReady();
  // Neither number belongs to a profile, so the name check has nothing to send and the keyboard no
  // record to write to. Each state must leave without touching a record.
  SelectProfile(11, 200);  // written after the constructor's clamp
  Enter(S18::kNameCheck, S18::kPlayerMenu);
  Step();
  EXPECT_EQ(State(), S18::kSessionFlow1);
  Enter(S18::kRenameKeyboard, S18::kNameCheckMessage);
  Step();
  EXPECT_EQ(Pending(), S18::kPlayerMenu);
  EXPECT_FALSE(host.keyboard_done) << "no keyboard for no profile";
}

TEST_F(LobbyStates, MenuDSendsTheNameCheckOnlyWhenEveryCheckPasses) {
  struct Case {
    int32_t index;
    bool signedIn, ready, multiplayer, content;
    // The page decides whether the content privilege matters: without it, page 3 is refused but
    // page 1 goes on to the name check. Each refused row fails one condition only, so the message
    // it reaches belongs to that condition.
    int8_t page;
    int16_t next;
    uint32_t exitCode;
  };
  const Case cases[] = {
      {0, false, true, true, true, 2, S18::kNotSignedIn, 0},
      {0, true, false, true, true, 2, S18::kSessionNotReady, 0},
      {0, true, true, false, true, 2, S18::kNoMultiplayerPrivilege, 0},
      {0, true, true, true, false, 3, S18::kNoContentPrivilege, 0},
      {0, true, true, true, false, 1, S18::kNameCheck, 5},  // a fixed page asks for no content
      {0, true, true, true, true, 3, S18::kNameCheck, 5},
      {1, true, true, true, true, 3, S18::kProfilePages, 0},
      {2, true, true, true, true, 3, S18::kFadeOut, 5},
  };
  const GuestAddr menu = M(&S18::playerMenu);
  for (const Case& c : cases) {
    SignIn(c.signedIn);
    GroupReady(c.ready);
    Privileges(c.multiplayer, c.content);
    // Only bit 0 is set, so controller 0 is the one active player.
    g().set_u32(kActivePadUserMask, 1);
    Set().profileSource = c.page;
    S().base.exitCode = 0;
    // A value the menu does not use here, so the 2 expected after the name check must have been
    // written by this choice.
    S().request.kind = 7;
    Enter(S18::kPlayerMenu, S18::kProfilePages);
    Step();
    Choose(menu, c.index);
    Step();
    EXPECT_TRUE(State() == c.next || Pending() == c.next)
        << c.index << "/" << int(c.page) << " -> " << State() << "/" << Pending();
    EXPECT_EQ(S().base.exitCode, c.exitCode) << c.index << " to " << c.next;
    if (c.next == S18::kNameCheck) {
      EXPECT_EQ(S().request.kind, 2u);
      EXPECT_EQ(S().request.argA, 1u) << "the dialog returns to menu D";
    }
    ClearBytes(menu);
  }
}

TEST_F(LobbyStates, LeavingDuringASessionTakesOnlyTheValuesItReports) {
  const GuestAddr table = g().u32(Service());
  const GuestAddr state = NextFakeAddress();
  // The session service is made to report state 6, which puts the scene on its in-session path
  // when it leaves.
  Fake(state, [](rex::Guest t) { t.ctx.r3.u64 = 6; });
  g().set_u32(table + 4 * xsession::kServiceState, state);
  const GuestAddr property = Alloc(sizeof(SessionProperty));
  const GuestAddr get = NextFakeAddress();
  Fake(get, [property](rex::Guest t) {
    // Zero is the answer for a property the session does not report. Only kPropertyInt18, asked
    // for in r4, gets the address of a record holding 0x18.
    t.ctx.r3.u64 = 0;
    if (t.ctx.r4.u32 != kPropertyInt18) return;
    t.ref<SessionProperty>(property).value = 0x18;
    t.ctx.r3.u64 = property;
  });
  g().set_u32(table + 4 * xsession::kServiceGetProperty, get);
  // Two different starting values show which words were replaced: the first takes the reported
  // 0x18 and the second stays 8.
  GameStateView(g()).flagWords[0] = 7;
  GameStateView(g()).flagWords[1] = 8;
  Enter(S18::kFadeOut, S18::kSessionFlow0);
  Step();
  EXPECT_EQ(GameStateView(g()).flagWords[0], 0x18u);
  EXPECT_EQ(GameStateView(g()).flagWords[1], 8u) << "property 19 not reported: kept";
  EXPECT_EQ(ScreenFaderIsIdle(g(), 1), 0) << "and the fade-out starts";
}

}  // namespace
}  // namespace qf::test
