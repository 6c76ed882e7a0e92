/*
 * Steps the lobby scene class that serves two scene ids through its menus, join panels, messages,
 * profile picker, name check, keyboard and session flows. A test usually plants settings, sign-in
 * and privileges, enters a state together with the state it came from, and steps once so the state
 * sets itself up. It then plants the player's answer on a widget and steps again. The outcome is
 * read from the current or requested state, the exit code, the request and the shared player and
 * settings records. Loops reuse one scene in many tests, so each round has to reset the fields it
 * checks.
 */
#include "scenes/lobbies/scene15or16.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "platform/guest_addresses.h"
#include "tests/scenes/support/lobby_fixture.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/lobby_lists.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using S16 = Scene15Or16;

// Button bits for ScenePress, which replaces what is held; passing 0 lets go of everything.
constexpr uint32_t kConfirm = 0x00400000, kBack = 0x00800000;

class Scene15Or16Test : public LobbyStatesTest<Scene15Or16> {
 protected:
  Scene15Or16Test() {
    // Presence mode m is sent as 0x100 * m, so a test can read the mode from the value: 0x500 is
    // mode 5.
    for (uint32_t mode = 0; mode < uint32_t(kPresenceModes); ++mode) {
      image().U32(kPresenceModeTable + 4 * mode, 0x100 * mode);
    }
    // These two place the join panels: panel k stands at 100 + 0.5 * k, so panel 2 is at 101. They
    // must be planted before a scene is built, as construction reads them.
    image().F32(addr::kDialogWidgetPositionStart, 100.0f);
    image().F32(addr::kDialogWidgetPositionStep, 0.5f);
    BindClasses();
  }
  // A scene held by the current-scene handle, the widgets' opening slot planted.
  void Make(bool is16 = false) {
    NewScene(is16);
    Hold(scene_);
    std::vector<GuestAddr> tables;
    for (uint32_t offset : kScene15Or16Widgets) tables.push_back(W(scene_ + offset).vtable);
    const GuestAddr open = NextFakeAddress();
    Fake(open, [](rex::Guest t) { Widget::RequestState1(t, t.ctx.r3.u32); });
    for (GuestAddr table : tables) image().U32(table + 4 * Widget::kSlotOpen, open);
  }
  GuestAddr Top() { return M(&S16::topMenu); }
  GuestAddr Session() { return M(&S16::sessionMenu); }
  GuestAddr Settings() { return M(&S16::settingsMenu); }
  GuestAddr Join(uint32_t k) { return S16::JoinPanelAt(scene_, k); }
  GuestAddr Message(uint32_t k) { return S16::MessagePanelAt(scene_, k); }
  // Enters `state` from `previous`, then the player picks `index` in `menu`: the next step's
  // state (or the one it requested).
  int16_t Pick(int16_t state, int16_t previous, GuestAddr menu, int32_t index) {
    // The first step runs the state's entry, which sets up the menu; a choice planted before it
    // could be lost. The second step acts on the choice, and the bytes are cleared so that a later
    // step does not take the same choice again.
    Enter(state, previous);
    Step();
    Choose(menu, index);
    Step();
    ClearBytes(menu);
    return Pending();
  }
  void Slots(std::vector<int8_t> pads) {
    // All twelve slots are written, so nothing remains of an earlier call: Slots({1, 3}) puts pads
    // 1 and 3 in slots 0 and 1, and -1, no pad, in slots 2 to 11.
    for (uint32_t s = 0; s < 12; ++s) {
      PlayerSetup::SetPad(g(), GetPlayerSetup(g()), int32_t(s),
                          uint8_t(s < pads.size() ? pads[s] : -1));
    }
  }
};

TEST_F(Scene15Or16Test, ConstructionLaysOutTheMembersAndTheCursorsByTheId) {
  // Saved before Make, because the constructor is what copies them into the two menus.
  PS().firstMenuCursor = 2;
  PS().sessionKind = 3;
  Make();
  EXPECT_EQ(S().base.base.vtable, rex::ClassTableAddress(g(), kScene15Or16Class));
  EXPECT_NE(S().base.base.vtable, 0u);
  EXPECT_EQ(S().state.current, 0);
  EXPECT_EQ(S().timer.table, addr::kDefaultCallbackTable);
  EXPECT_EQ(S().stateAfterFadeIn, S16::kTopMenu) << "no session service";
  EXPECT_EQ(W(Top()).selectedIndex, 2) << "scene 15 restores the saved cursors";
  EXPECT_EQ(W(Session()).selectedIndex, 3);
  for (uint32_t k = 0; k < S16::kPads; ++k) {
    EXPECT_EQ(W(Join(k)).vtable, JoinPanel::kVTable) << k;
    EXPECT_EQ(float(W(Join(k)).position.x), 100.0f + 0.5f * float(k));
    EXPECT_EQ(W(Join(k)).input.memberIndex, int8_t(k));
  }
  // The settings list keeps six widths: its seventh entry's would overwrite the panel after it.
  EXPECT_EQ(SettingsListValueWidth(g(), Settings(), 6), 0.0f);
  // Index 5 is the last width the list stores, so it must still come from the array, while 6 above
  // reads as 0.
  EXPECT_EQ(SettingsListValueWidth(g(), Settings(), 5),
            float(g().ref<SettingsList>(Settings()).valueWidths[5]));
  EXPECT_EQ(W(M(&S16::optionMenu)).vtable, rex::ClassTableAddress(g(), kOptionListClass));

  // The same saved cursors are planted again, so the 1 and 0 expected below can come only from
  // scene 16's own starting values.
  PS().firstMenuCursor = 2;
  PS().sessionKind = 3;
  Make(true);
  EXPECT_EQ(W(Top()).selectedIndex, 1) << "scene 16 starts on fixed items";
  EXPECT_EQ(W(Session()).selectedIndex, 0);
}

TEST_F(Scene15Or16Test, TheSavedProfileSelectionPullsIntoThePagesInUse) {
  struct Case {
    uint32_t inUse;
    int8_t page;
    uint8_t row;
    int8_t pageAfter;
    uint8_t rowAfter;
  };
  // Pages 0 and 1 are fixed and each later page holds nine profiles. Ten in use fill page 2 and
  // put one on page 3, so page 7 becomes 3 and row 5 becomes 0. Ninety need ten pages, 2 to 11, so
  // page 20 becomes 11. A page of -3 becomes 0, and its row 40 is cut to 8, the last of nine.
  const Case cases[] = {
      {0, 5, 3, 1, 3},                      // only the two fixed pages
      {10, 7, 5, 3, 0},                     // the last page holds one profile
      {10, 3, 0, 3, 0},   {9, 2, 8, 2, 8},  // a full last page: no row clamp
      {90, 20, 4, 11, 4},                   // every record in use
      {10, -3, 40, 0, 8},                   // a row from outside data stays on its page
  };
  for (const Case& c : cases) {
    ProfilesInUse(c.inUse);
    Set().profileSource = c.page;
    Set().profileIndex = c.row;
    Make();
    EXPECT_EQ(Set().profileSource, c.pageAfter) << c.inUse << "/" << int(c.page);
    EXPECT_EQ(Set().profileIndex, c.rowAfter) << c.inUse << "/" << int(c.page);
  }
}

TEST_F(Scene15Or16Test, WithASessionServiceTheFadeInLeadsToTheResumedSession) {
  // Sign-in, service and pads must be in place before Make: no step follows, so it is the
  // constructor that picks the state after the fade, sends the presence and fills the request.
  SignIn(true);
  Service();
  Slots({0, 2});
  Make();
  EXPECT_EQ(S().stateAfterFadeIn, S16::kResumeSession);
  EXPECT_EQ(LastPresence(), 0x500u) << "presence 5 for the assigned controllers";
  EXPECT_EQ(S().request.kind, 0u);
  EXPECT_EQ(S().request.argA, 1u);
}

TEST_F(Scene15Or16Test, TheDestructorKeepsTheCursorsAndOnlyTheSessionExitSetsPresence) {
  struct Case {
    uint32_t exitCode;
    std::vector<int8_t> pads;
    std::vector<uint32_t> presences;  // user 0's, set by the teardown
  };
  // Only exit code 2 sends a presence: mode 7 (0x700) for one assigned pad, mode 8 (0x800) for
  // two. Codes 1 and 3 send none.
  const Case cases[] = {
      {2, {0}, {0x700}},     // one player
      {2, {0, 1}, {0x800}},  // more than one: the session's
      {1, {0}, {}},
      {3, {0}, {}},
  };
  SignIn(true);
  for (const Case& c : cases) {
    Slots(c.pads);
    Make();
    W(Top()).selectedIndex = 1;
    W(Session()).selectedIndex = 2;
    g().ref<SystemDialogView>(M(&S16::profilePages)).page = 4;
    W(M(&S16::profilePages)).selectedIndex = 6;
    S().base.exitCode = c.exitCode;
    // Counted after Make, so presences sent during construction are not taken for the teardown's.
    const size_t before = xam::ContextCalls().size();
    // The test destroys this scene itself, so it is first taken off the fixture's list and
    // released from the current-scene handle; neither may refer to it afterwards.
    scenes_.pop_back();
    HandleRelease(g(), kCurrentSceneHandle, 0);
    S16::DeletingDestructor(g(), scene_, 1);
    EXPECT_EQ(PS().firstMenuCursor, 1);
    EXPECT_EQ(PS().sessionKind, 2);
    EXPECT_EQ(Set().profileSource, 4);
    EXPECT_EQ(Set().profileIndex, 6);
    std::vector<uint32_t> presences;
    const auto& calls = xam::ContextCalls();
    // The teardown may set other contexts or other users too; only user 0's presence is compared.
    for (size_t i = before; i < calls.size(); ++i) {
      if (calls[i].user == 0 && calls[i].context == kPresenceContext) {
        presences.push_back(calls[i].value);
      }
    }
    EXPECT_EQ(presences, c.presences) << "exit " << c.exitCode;
  }
}

TEST_F(Scene15Or16Test, TheFirstMenuLeavesOrOpensTheJoinPanels) {
  Make();
  EXPECT_EQ(Pick(S16::kTopMenu, S16::kFadeIn, Top(), 2), S16::kFadeOut);
  EXPECT_EQ(S().base.exitCode, 3u) << "text entry";
  // The exit code stays as the previous pick left it, so it is cleared before the next path.
  S().base.exitCode = 0;
  EXPECT_EQ(Pick(S16::kTopMenu, S16::kFadeIn, Top(), 0), S16::kJoinPanels);
  EXPECT_EQ(W(Top()).state.pending, kWidgetClosed);
  // Done by hand instead of with Pick, because the fade-out becomes current in the very step that
  // sees Back, and State rather than Pending has to show it.
  Enter(S16::kTopMenu, S16::kFadeIn);
  Step();
  Back(Top());
  Step();
  EXPECT_EQ(State(), S16::kFadeOut) << "entered in the same frame";
  EXPECT_EQ(S().base.exitCode, 1u);
  ClearBytes(Top());
  // The fade has to run out before the scene moves on; the next frame then publishes, and the exit
  // code 1 reaches the holder as its result.
  FramesUntilIdle();
  Frame();
  EXPECT_EQ(State(), S16::kPublish);
  EXPECT_EQ(HolderResult(), 1u);
}

TEST_F(Scene15Or16Test, TheJoinPanelsWaitForTheFirstPanelThenFollowTheFirstMenu) {
  Make();
  // 0xEE is neither of the pads assigned below, so a slot that reads 1 or 3 later was written by
  // the join step.
  for (uint32_t i = 0; i < 4; ++i) g().set_u32(kLocalPlayerSlots + 4 * i, 0xEE);
  // The first menu's cursor decides where the join panels lead: item 1 goes to the session menu
  // and requires sign-in, item 0 leaves the scene with exit code 2.
  W(Top()).selectedIndex = 1;
  Enter(S16::kJoinPanels, S16::kTopMenu);
  Step();
  for (uint32_t k = 0; k < S16::kPads; ++k) {
    EXPECT_EQ(g().ref<JoinPanel>(Join(k)).signInRequired, 1) << "the session path needs sign-in";
  }
  Slots({1, 3});
  ScenePress(kConfirm);
  // Confirm is already held, but it has no effect until panel 0 is active, so the state stays
  // where it is.
  Step();
  EXPECT_EQ(Pending(), S16::kJoinPanels) << "panel 0 not yet active";
  W(Join(0)).state.current = kWidgetActive;
  Step();
  EXPECT_EQ(Pending(), S16::kSessionMenu);
  // Pads 1 and 3 set bits 1 and 3: 2 + 8 = 10, or 0b1010. The local player slots list the same
  // pads in slot order.
  EXPECT_EQ(g().u32(kActivePadUserMask), 0b1010u);
  EXPECT_EQ(g().u32(kLocalPlayerSlots + 0), 1u);
  EXPECT_EQ(g().u32(kLocalPlayerSlots + 4), 3u);

  // The other path leaves for the session player list.
  W(Top()).selectedIndex = 0;
  Enter(S16::kJoinPanels, S16::kTopMenu);
  Step();
  EXPECT_EQ(g().ref<JoinPanel>(Join(0)).signInRequired, 0);
  W(Join(0)).state.current = kWidgetActive;
  Step();
  EXPECT_EQ(State(), S16::kFadeOut);
  EXPECT_EQ(S().base.exitCode, 2u);

  // Back empties the slots and returns to the first menu.
  S().base.exitCode = 0;
  // Confirm has been held since the first path and also ended the second; it is let go so that
  // Back alone decides here.
  ScenePress(0);
  Enter(S16::kJoinPanels, S16::kTopMenu);
  Step();
  W(Join(0)).state.current = kWidgetActive;
  ScenePress(kBack);
  Step();
  EXPECT_EQ(Pending(), S16::kTopMenu);
  EXPECT_EQ(PlayerSetup::GetPad(g(), GetPlayerSetup(g()), 1), -1);
}

TEST_F(Scene15Or16Test, TheSessionMenuChecksOnlyTheItemsThatGoOnline) {
  struct Case {
    int32_t item;
    bool signedIn, multiplayer;
    int16_t next;
    uint32_t mode;
    uint8_t argC;
  };
  // Items 0 and 1 are refused without sign-in or the multiplayer privilege; items 2 and 3 pass
  // with neither. Item 0 sets argC and item 2 sets mode, which later tells the session flow which
  // menu to return to.
  const Case cases[] = {
      {0, false, true, S16::kNotSignedIn, 0, 0},
      {1, true, false, S16::kNoMultiplayerPrivilege, 0, 0},
      {0, true, true, S16::kSessionFlow0, 0, 1},
      {1, true, true, S16::kOptionMenu, 0, 0},
      {2, false, false, S16::kSessionFlow0, 1, 0},  // no sign-in needed
      {3, false, false, S16::kSettingsMenu, 0, 0},
  };
  Make();
  for (const Case& c : cases) {
    SignIn(c.signedIn);
    Privileges(c.multiplayer);
    g().set_u32(kActivePadUserMask, 1);
    // No case expects 7, so a field the menu fails to write shows up.
    S().request.mode = 7;
    S().request.argC = 7;
    EXPECT_EQ(Pick(S16::kSessionMenu, S16::kJoinPanels, Session(), c.item), c.next) << c.item;
    // A refused item ends in a message, and the request is not checked for it.
    if (c.next == S16::kNotSignedIn || c.next == S16::kNoMultiplayerPrivilege) continue;
    EXPECT_EQ(S().request.mode, c.mode) << c.item;
    EXPECT_EQ(S().request.argC, c.argC) << c.item;
  }
}

TEST_F(Scene15Or16Test, MessagesReturnToTheMenuThatRaisedThem) {
  Make();
  for (int16_t from : {S16::kTopMenu, S16::kSessionMenu, S16::kSettingsMenu}) {
    for (uint32_t k = 0; k < S16::kMessagePanels; ++k) {
      // The message states follow one another in panel order, so state kNoMultiplayerPrivilege + k
      // belongs to message panel k.
      const int16_t state = int16_t(S16::kNoMultiplayerPrivilege + k);
      // The state entered from is what the message goes back to, so each message is tried from all
      // three menus.
      Enter(state, from);
      Step();
      EXPECT_TRUE(Open(Message(k)));
      Step();
      EXPECT_EQ(Pending(), state) << "waits for the player";
      Back(Message(k));
      Step();
      ClearBytes(Message(k));
      EXPECT_EQ(Pending(), from);
      // Closing the message only requests the menu; this step makes it current and runs its entry,
      // which reactivates the widget checked below.
      Step();
      EXPECT_EQ(State(), from);
      const GuestAddr menu = scene_ + (from == S16::kTopMenu       ? offsetof(S16, topMenu)
                                       : from == S16::kSessionMenu ? offsetof(S16, sessionMenu)
                                                                   : offsetof(S16, settingsMenu));
      EXPECT_EQ(W(menu).state.pending, kWidgetOpeningFromPreset)
          << "reactivated, not opened afresh";
    }
  }
}

TEST_F(Scene15Or16Test, TheSettingsListSendsTheNameCheckWhenTheChecksPass) {
  struct Case {
    uint8_t option223;
    bool signedIn, multiplayer, content;
    int8_t page;
    int16_t next;
    uint32_t mode;
  };
  // A nonzero option223 skips the checks and sends mode 1; zero runs them and sends mode 0. Each
  // refusal here has a single check failing. Content matters only for a player profile, that is
  // from page 2 on, so page 1 passes without that privilege.
  const Case cases[] = {
      {1, false, false, false, 3, S16::kNameCheck, 1},  // the check switched off: no checks
      {0, false, true, true, 3, S16::kNotSignedIn, 0},
      {0, true, false, true, 3, S16::kNoMultiplayerPrivilege, 0},
      {0, true, true, false, 3, S16::kNoContentPrivilege, 0},
      {0, true, true, false, 1, S16::kNameCheck, 0},  // no player profile
      {0, true, true, true, 3, S16::kNameCheck, 0},
  };
  Make();
  for (const Case& c : cases) {
    Set().option223 = c.option223;
    SignIn(c.signedIn);
    Privileges(c.multiplayer, c.content);
    g().set_u32(kActivePadUserMask, 1);
    Set().profileSource = c.page;
    S().request.mode = 7;
    EXPECT_EQ(Pick(S16::kSettingsMenu, S16::kSessionMenu, Settings(), 0), c.next)
        << int(c.option223) << "/" << int(c.page);
    if (c.next == S16::kNameCheck) {
      EXPECT_EQ(S().request.mode, c.mode) << int(c.option223);
    }
  }
  Set().option223 = 0;
  EXPECT_EQ(Pick(S16::kSettingsMenu, S16::kSessionMenu, Settings(), 1), S16::kProfilePicker);
  EXPECT_EQ(Pick(S16::kSettingsMenu, S16::kSessionMenu, Settings(), 2), S16::kFadeOut);
  EXPECT_EQ(S().base.exitCode, 2u);
}

TEST_F(Scene15Or16Test, TheProfilePickerStoresTheSelectionOnEitherButton) {
  InstallVoiceBank();
  ProfilesInUse(30);
  Make();
  const GuestAddr view = M(&S16::profilePages);
  // Both ways out must store the selection and play the same sound, so the two rounds differ only
  // in how the picker is closed.
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "decided" : "backed out");
    ClearSounds();
    Set().profileSource = 2;
    Set().profileIndex = 4;
    Enter(S16::kProfilePicker, S16::kSettingsMenu);
    Step();
    // Entering copies the saved page 2, row 4 into the view. The test then moves the view to page
    // 3, row 1, as a player would, and those are the values to be stored.
    EXPECT_EQ(g().ref<SystemDialogView>(view).page, 2);
    EXPECT_EQ(W(view).selectedIndex, 4);
    g().ref<SystemDialogView>(view).page = 3;
    W(view).selectedIndex = 1;
    if (accept) {
      Choose(view, 1);
    } else {
      Back(view);
    }
    Step();
    ClearBytes(view);
    EXPECT_EQ(Pending(), S16::kSettingsMenu);
    EXPECT_EQ(Set().profileSource, 3);
    EXPECT_EQ(Set().profileIndex, 1);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
    EXPECT_EQ(W(view).state.pending, kWidgetClosed);
  }
}

TEST_F(Scene15Or16Test, TheNameCheckPassesRefusesOrIsNotCarriedOut) {
  Make();
  AllReady();
  // No player profile: straight on, in the same frame.
  Set().profileSource = 1;
  Enter(S16::kNameCheck, S16::kSettingsMenu);
  Step();
  EXPECT_EQ(State(), S16::kSessionFlow1);

  struct Case {
    bool answers;
    uint32_t verdict;
    int16_t next, afterMessage;
  };
  // Page 2 is the first with player profiles, so its row 1 is record 1, the record named below.
  Set().profileSource = 2;
  Set().profileIndex = 1;
  ProfilesInUse(5);
  // Verdict 0 passes; verdict 1 is refused and its message leads to the keyboard for a new name. A
  // check that gives no answer shows the same message state, but goes back to the settings.
  for (const Case c :
       {Case{true, 0, S16::kSessionFlow1, 0}, Case{true, 1, S16::kNameRejected, S16::kNameEntry},
        Case{false, 0, S16::kNameRejected, S16::kSettingsMenu}}) {
    TextCheck(c.answers, c.verdict);
    SetName(Record(1), u"Quill");
    Enter(S16::kNameCheck, S16::kSettingsMenu);
    Step();
    // A check may already be over after the entering step; only one still running has a wait
    // message to look at and needs another step.
    if (State() == S16::kNameCheck) {
      EXPECT_TRUE(Open(M(&S16::waitMessage)));
      WaitForTextCheck();
      Step();
    }
    EXPECT_EQ(checked_, u"Quill");
    EXPECT_EQ(State(), c.next) << c.answers << "/" << c.verdict;
    EXPECT_FALSE(Open(M(&S16::waitMessage))) << "closed in the frame the check ends";
    if (c.next != S16::kNameRejected) continue;
    Back(M(&S16::nameCheckMessage));
    Step();
    ClearBytes(M(&S16::nameCheckMessage));
    EXPECT_EQ(Pending(), c.afterMessage);
  }
}

TEST_F(Scene15Or16Test, TheKeyboardStoresANewNameAndChecksItAgain) {
  // The host keeps the keyboard request and its callback, so the test can read the default text
  // and answer as the player.
  KeyboardHost host;
  xam::SetSystemUiHost(&host);
  image().WideString(kProfileNameFormat, u"D%d");
  Make();
  ProfilesInUse(20);
  // Page 3 is the second page of nine profiles, so row 2 is record (3 - 2) * 9 + 2 = 11.
  Set().profileSource = 3;
  Set().profileIndex = 2;  // record 11
  SetName(Record(11), u"Old");
  Enter(S16::kNameEntry, S16::kNameRejected);
  Step();
  ASSERT_TRUE(host.keyboard_done);
  EXPECT_EQ(host.keyboard.default_text, u"Old");
  // The first value says whether the player cancelled. The answer is only a completion at this
  // point: it has to be released before the step that reads it.
  host.keyboard_done({false, u"   "});
  xam::ReleaseCompletions();
  Step();
  EXPECT_EQ(State(), S16::kNameCheck);
  // Only the leading letter is compared, since the rest depends on the day the test runs.
  EXPECT_EQ(Name(Record(11)).substr(0, 1), u"D") << "a blank name takes the date's";

  // A name of the field's full width has no terminator: the default text ends with the field,
  // as far as a name is kept (16 characters), not in the record after it.
  ProfileRecord& full = g().ref<ProfileRecord>(Record(11));
  for (uint32_t i = 0; i < ProfileRecord::kNameUnits; ++i) full.name[i] = uint16_t(u'a' + i);
  // Were the read to run past the name, this letter would appear at the end of the default text.
  g().set_u16(rex::AddrOf(Record(11), &ProfileRecord::kinds), u'Z');  // what follows the name
  Enter(S16::kNameEntry, S16::kNameRejected);
  Step();
  ASSERT_TRUE(host.keyboard_done);
  EXPECT_EQ(host.keyboard.default_text, u"abcdefghijklmnop");
  host.keyboard_done({false, u"Kept"});
  xam::ReleaseCompletions();
  Step();

  // Cancelled: back to the settings, the name kept.
  const std::u16string kept = Name(Record(11));
  Enter(S16::kNameEntry, S16::kNameRejected);
  Step();
  host.keyboard_done({true, u""});
  xam::ReleaseCompletions();
  Step();
  EXPECT_EQ(Pending(), S16::kSettingsMenu);
  EXPECT_EQ(Name(Record(11)), kept);

  // A selection that names no profile opens no keyboard.
  host.keyboard_done = nullptr;
  // (11 - 2) * 9 + 200 = 281, far beyond the 90 records there are.
  Set().profileSource = 11;
  Set().profileIndex = 200;
  Enter(S16::kNameEntry, S16::kNameRejected);
  Step();
  EXPECT_EQ(Pending(), S16::kSettingsMenu);
  EXPECT_FALSE(host.keyboard_done);
}

TEST_F(Scene15Or16Test, TheSessionFlowsEndByTheFlowsResult) {
  struct Case {
    int16_t state;
    uint32_t result;
    uint8_t argC;
    uint32_t mode;
    uint8_t hostFailed, sessionCursor;
    int16_t next;
    uint32_t exitCode;
  };
  // Result 1 leaves the scene with exit code 2 from each state. Result 2 goes back, and where to
  // depends on the state: flow 0 returns to the session menu if argC or mode is set, else to the
  // option menu; flow 1 goes by flowHostFailed; a resumed session goes by the saved session
  // cursor, where 1 is the option menu, 3 the settings and 2 the session menu itself.
  const Case cases[] = {
      {S16::kSessionFlow0, 1, 0, 0, 0, 0, S16::kFadeOut, 2},
      {S16::kSessionFlow0, 2, 1, 0, 0, 0, S16::kSessionMenu, 0},
      {S16::kSessionFlow0, 2, 0, 1, 0, 0, S16::kSessionMenu, 0},
      {S16::kSessionFlow0, 2, 0, 0, 0, 0, S16::kOptionMenu, 0},
      {S16::kSessionFlow1, 1, 0, 0, 0, 0, S16::kFadeOut, 2},
      {S16::kSessionFlow1, 2, 0, 0, 1, 0, S16::kNotSignedIn, 0},
      {S16::kSessionFlow1, 2, 0, 0, 0, 0, S16::kSettingsMenu, 0},
      {S16::kResumeSession, 1, 0, 0, 0, 0, S16::kFadeOut, 2},
      {S16::kResumeSession, 2, 0, 0, 0, 1, S16::kOptionMenu, 0},
      {S16::kResumeSession, 2, 0, 0, 0, 3, S16::kSettingsMenu, 0},
      {S16::kResumeSession, 2, 0, 0, 0, 2, S16::kSessionMenu, 0},
  };
  Make();
  for (const Case& c : cases) {
    S().base.exitCode = 0;
    S().request.argC = c.argC;
    S().request.mode = c.mode;
    PS().sessionKind = c.sessionCursor;
    Enter(c.state, S16::kSessionMenu);
    Step();
    EXPECT_EQ(S().request.kind, c.state == S16::kSessionFlow1 ? 1u : 0u);
    EXPECT_EQ(Pending(), c.state) << "waits while the flow runs";
    // A second step without a result shows that the state really waits and does not just take one
    // step to leave.
    Step();
    EXPECT_EQ(Pending(), c.state);
    S().flow.flowResult = c.result;
    S().flow.flowHostFailed = c.hostFailed;
    Step();
    // Some of these changes take effect in the same step and others are only requested, so either
    // form is accepted.
    EXPECT_TRUE(State() == c.next || Pending() == c.next)
        << c.state << " result " << c.result << " -> " << State() << "/" << Pending();
    EXPECT_EQ(S().base.exitCode, c.exitCode) << c.state << " result " << c.result;
  }
}

TEST_F(Scene15Or16Test, TheUpdateRunsTheSystemFlowSoItsDialogsCanEnd) {
  Make();
  const GuestAddr update = NextFakeAddress();
  Fake(update, [](rex::Guest) {});
  image().U32(SystemFlow::kVTable + 4 * SystemFlow::kSlotUpdate, update);
  Enter(S16::kSessionFlow0, S16::kSessionMenu);
  S16::Update(g(), scene_);
  S16::Update(g(), scene_);
  EXPECT_EQ(CallCount(update), 2u);
}

TEST_F(Scene15Or16Test, CreateIsRegisteredAtTheSwitch) {
  // Called through its guest address rather than as a C++ function, so the test fails if no
  // function is registered there.
  const GuestAddr scene = rex::CallGuest<GuestAddr>(g(), Scene15Or16::CreateAddress, 1u);
  ASSERT_NE(scene, 0u);
  // Added to the fixture's list by hand, as this scene was not made through NewScene.
  scenes_.push_back(scene);
  EXPECT_EQ(g().ref<S16>(scene).stateAfterFadeIn, S16::kTopMenu);
}

}  // namespace
}  // namespace qf::test
