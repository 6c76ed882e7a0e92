/*
 * Drives Scene17's lobby states frame by frame over faked guest memory and checks which state an
 * input leads to. The fixture plants and binds the class tables and sets up a signed-in player
 * with the multiplayer privilege and no saved run. A test then builds a scene, adjusts globals or
 * widgets, calls Choose or Back, and runs Step. When State() names the target, it was entered
 * within that frame; when only Pending() does, it waits for the next one. Exit codes, sounds and
 * the shared records show what else the choice did.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/random/primary_random.h"
#include "core/records/game_state.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xoverlapped.h"
#include "scenes/lobbies/scene17.h"
#include "tests/scenes/support/lobby_fixture.h"
#include "ui/elements/element_constants.h"
#include "ui/menus/menu_widget.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using S17 = Scene17;

class Lobby17 : public LobbySceneTest<Scene17> {
 protected:
  // The order matters: the tables have to be filled before BindClasses works on them, and the
  // opening slot is replaced last so that the fake is the entry left in place.
  Lobby17() {
    xam::HoldCompletions(true);
    for (uint32_t slot = 0; slot < 32; ++slot) {
      // Guest table entries are 4 bytes wide, so slot 3, for example, is copied from offset 12 to
      // offset 12.
      image().U32(LobbyStatusPanel::kVTable + 4 * slot, g().u32(MenuWidget::kVTable + 4 * slot));
    }
    // The text boxes' table words, answered by the class pass.
    for (uint32_t slot = 0; slot < 14; ++slot) {
      image().U32(UiTextBoxList::kVTable + 4 * slot, NextFakeAddress());
    }
    BindClasses();
    // The widgets' opening slot is the image's: here it requests the opening state.
    open_ = NextFakeAddress();
    // r3 carries the first argument, here the widget itself, so one fake can serve all five tables
    // and CallCount(open_) counts their openings together.
    Fake(open_, [](rex::Guest t) { Widget::RequestState1(t, t.ctx.r3.u32); });
    for (GuestAddr table :
         {MenuWidget::kVTable, LobbyStatusPanel::kVTable, SessionSetupMenuLong::kVTable,
          LobbyGameOptionsMenu::kVTable, FlowPanelG::kVTable}) {
      image().U32(table + 4 * Widget::kSlotOpen, open_);
    }
    PlantMap(0, 62);
    PlantMap(1, 70);
    // Both progress entries absent, no run saved, signed in with the privilege.
    Entries(0);
    Saved(false);
    SignIn(true);
    xam::SetPrivilegeAnswer(0, kPrivilegeMultiplayer, 0, true);
  }
  // Held completions and planted users live outside the fixture object and would otherwise carry
  // over into the next test.
  ~Lobby17() override {
    xam::ResetCompletions();
    xam::ResetUsers();
  }
  // n is the number of entries present, filled from index 1: 0x80 marks an absent entry and 0 a
  // present one. Entries(1) writes 0 then 0x80, Entries(2) writes 0 twice.
  void Entries(int n) {
    auto& t = ProgressDataView(g()).tail;
    t.slotEntries[1] = n >= 1 ? 0 : 0x80;
    t.slotEntries[2] = n >= 2 ? 0 : 0x80;
  }
  void Saved(bool on) { ProgressDataView(g()).tail.stageType = on ? 5 : 0; }
  GuestAddr Lobby() { return M(&S17::lobbyMenu); }
  // Accepts the whole range up to kWidgetActive, so the answer does not depend on which opening
  // step was requested. It relies on the closing and closed values lying outside that range.
  bool Opening(GuestAddr widget) {
    const int16_t s = W(widget).state.pending;
    return s >= kWidgetOpeningFromZero && s <= kWidgetActive;
  }
  // The scene in the lobby menu, its entry run.
  void AtLobby() {
    // Each call builds a new scene, so anything written through S() or W() must be set after it,
    // while the progress, setup and sign-in values live outside the scene and can be set before.
    NewScene();
    Hold(scene_);
    Enter(S17::kLobbyMenu, S17::kFadeIn);
    Step();
  }
  uint32_t Exit() { return S().base.exitCode; }
  int32_t Boxes() { return S().textBoxes.count; }
  GuestAddr open_ = 0;
};

TEST_F(Lobby17, TheLobbyPositionIsKeptAndAGameStartedHereComesBackOnTheSavedRun) {
  struct Case {
    // The cursor is restored as a signed byte, so 0xFF comes back as -1. A game started from here
    // overrides it only on a saved run: cursor 1 with started 1 gives row 0 when saved and row 1
    // when not.
    uint8_t cursor, started;
    bool saved;
    int32_t selected;
  } cases[] = {
      {0, 0, false, 0}, {3, 0, true, 3}, {1, 1, true, 0}, {1, 1, false, 1}, {0xFF, 0, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.cursor) << int(c.started) << c.saved);
    PS().lobbyMenuCursor = c.cursor;
    Set().lobbyGameStarted = c.started;
    Saved(c.saved);
    NewScene();
    EXPECT_EQ(W(Lobby()).selectedIndex, c.selected);
    EXPECT_EQ(Set().lobbyGameStarted, 0);
  }
  for (const uint32_t code : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(code);
    // Cleared first, so a 1 found after the destructor can only have been written for this exit
    // code; of the four codes, 2 alone sets it.
    Set().lobbyGameStarted = 0;
    NewScene();
    W(Lobby()).selectedIndex = 5;
    S().base.exitCode = code;
    S17::DeletingDestructor(g(), scene_, 1);
    // The scene has just been destroyed by hand, so the fixture's list must drop it too.
    scenes_.pop_back();
    EXPECT_EQ(PS().lobbyMenuCursor, 5);
    EXPECT_EQ(Set().lobbyGameStarted, code == 2 ? 1 : 0);
  }
}

TEST_F(Lobby17, TheFirstEntryOpensTheMenuAndALaterOneResumesIt) {
  AtLobby();
  EXPECT_EQ(CallCount(open_), 1u) << "the lobby menu's opening slot";
  EXPECT_EQ(W(Lobby()).inputEnabled, 1);
  Enter(S17::kLobbyMenu, S17::kEntryChoice);
  // Counted before the step, so the comparison covers the second entry alone.
  const size_t opens = CallCount(open_);
  Step();
  EXPECT_EQ(CallCount(open_), opens) << "resumed, not opened";
  EXPECT_EQ(W(Lobby()).state.pending, kWidgetOpeningFromPreset);
}

TEST_F(Lobby17, ItemZeroLeavesForTheSetupOrChoosesAnEntry) {
  struct Case {
    int entries;
    uint8_t setUp;
    bool signedIn;
    // The first two rows need no online step and differ by the entries present: one entry leaves
    // at once, two ask which to use. With setUp 1 the sign-in decides between the dialog and the
    // sign-in choice.
    int16_t state, pending;
  } cases[] = {
      {1, 0, true, S17::kLeave, S17::kLeave},              // leaves in the same frame
      {2, 0, true, S17::kEntryChoice, S17::kEntryChoice},  // the entry choice, same frame
      {0, 1, true, S17::kDialogKind1, S17::kDialogKind1},
      {0, 1, false, S17::kLobbyMenu, S17::kSignInChoice},  // next frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << int(c.setUp) << c.signedIn);
    Entries(c.entries);
    Set().slotsMode = c.setUp;
    SignIn(c.signedIn);
    // A value other than 0, so the check below proves that choosing item 0 writes the slot number.
    PS().slotNumber = 7;
    AtLobby();
    Choose(Lobby(), 0);
    Step();
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(Pending(), c.pending);
    EXPECT_EQ(PS().slotNumber, 0);
    // With two entries the scene still has a question to ask, so the exit code is not checked
    // there.
    if (c.entries < 2) {
      EXPECT_EQ(Exit(), S17::kToScene5);
    }
    EXPECT_EQ(W(Lobby()).state.pending == kWidgetClosed, c.setUp != 0)
        << "the menu closes only on the way to the online step";
  }
}

TEST_F(Lobby17, TheOnlineItemsCheckSignInAndPrivilegeAndShowTheNoticeOncePerVisit) {
  struct Case {
    int32_t item;
    bool signedIn, privilege, saved;
    uint8_t shown;
    int16_t state, pending;
  } cases[] = {
      {6, false, true, false, 0, S17::kSignInNotice, S17::kSignInNotice},
      {7, true, false, false, 0, S17::kLobbyMenu, S17::kPrivilegeNotice},
      {6, true, true, true, 0, S17::kOnlineNotice, S17::kOnlineNotice},
      {6, true, true, true, 1, S17::kDialogKind0, S17::kDialogKind0},
      {7, true, true, false, 0, S17::kConnectChoice, S17::kConnectChoice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << c.signedIn << c.privilege << c.saved);
    SignIn(c.signedIn);
    xam::SetPrivilegeAnswer(0, kPrivilegeMultiplayer, 0, c.privilege);
    Saved(c.saved);
    AtLobby();
    // The flag is a field of the scene, which is why it is set after AtLobby and why a new visit
    // starts with the notice unseen.
    S().onlineNoticeShown = c.shown;
    const int32_t boxes = Boxes();
    Choose(Lobby(), c.item);
    Step();
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(Pending(), c.pending);
    if (c.state == S17::kConnectChoice) {
      EXPECT_EQ(Boxes(), boxes + 1) << "the item's label handed on";
      EXPECT_EQ(Exit(), S17::kToScene5);
    }
    // argC records that the request came from item 6, and only once sign-in and privilege have
    // passed. A failed dialog later uses it to choose between the lobby menu and the connect
    // choice.
    EXPECT_EQ(S().dialogRequest.argC, c.item == 6 && c.signedIn && c.privilege ? 1 : 0);
  }
}

TEST_F(Lobby17, TheGameItemsLeaveForLoadingOrConfirmFirstAndACancelLeavesForTheMenu) {
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved);
    Saved(saved);
    AtLobby();
    Choose(Lobby(), 3);
    // Both answers are given in one frame; had the back won, the exit code would be kToMainMenu
    // instead of kToScene4.
    Back(Lobby());  // the confirm wins
    Step();
    EXPECT_EQ(Exit(), S17::kToScene4);
    EXPECT_EQ(State(), saved ? S17::kLeaveConfirm : S17::kLeave);
  }
  // The saved run is still set from the loop's last pass, yet backing out leaves without the
  // confirmation.
  AtLobby();
  Back(Lobby());
  Step();
  EXPECT_EQ(Exit(), S17::kToMainMenu);
  EXPECT_EQ(State(), S17::kLeave);
}

TEST_F(Lobby17, TheStatusPanelsFollowTheHighlightOnTheSavedRun) {
  Saved(true);
  AtLobby();
  const GuestAddr p0 = S17::StatusPanelAt(scene_, 0), p1 = S17::StatusPanelAt(scene_, 1);
  W(Lobby()).selectedIndex = 0;
  Step();
  EXPECT_TRUE(Opening(p0));
  EXPECT_TRUE(Opening(p1));
  // Set by hand so that both panels count as fully open when the highlight moves off row 0.
  W(p0).state.current = kWidgetActive;
  W(p1).state.current = kWidgetActive;
  W(Lobby()).selectedIndex = 2;
  Step();
  EXPECT_EQ(W(p0).state.pending, kWidgetClosing);
  EXPECT_EQ(W(p1).state.pending, kWidgetClosing);
}

TEST_F(Lobby17, TheEntryChoiceIgnoresAConfirmOnEntryAndThenLeavesOrChecks) {
  AtLobby();
  Set().slotsMode = 0;
  Enter(S17::kEntryChoice, S17::kLobbyMenu);
  Choose(M(&S17::entryMenu), 1);
  Step();
  EXPECT_EQ(State(), S17::kEntryChoice) << "the entry call reads no input";
  Choose(M(&S17::entryMenu), 1);
  Step();
  EXPECT_EQ(State(), S17::kLeave);
  EXPECT_EQ(Exit(), S17::kToScene5);
  EXPECT_EQ(PS().slotNumber, 1);
}

TEST_F(Lobby17, TheConnectChoiceSendsANotSignedInPlayerToTheNoticeAndBack) {
  AtLobby();
  Enter(S17::kConnectChoice, S17::kLobbyMenu);
  Step();
  // Signed out only after the menu is open, so the check made at the moment of choosing is the one
  // that fails.
  SignIn(false);
  Choose(M(&S17::connectMenu), 0);
  Step();
  EXPECT_EQ(Pending(), S17::kSignInNotice);
  Step();
  Choose(M(&S17::signInNoticeMenu), 0);
  Step();
  EXPECT_EQ(Pending(), S17::kConnectChoice) << "the notice goes back";
  // Clears the answer given earlier, which the resumed menu could otherwise take as a new one.
  ClearBytes(M(&S17::connectMenu));
  Step();
  EXPECT_EQ(State(), S17::kConnectChoice);
  EXPECT_EQ(W(M(&S17::connectMenu)).state.pending, kWidgetOpeningFromPreset) << "resumed";
}

TEST_F(Lobby17, FailedDialogsGoBackWhereTheyCameFrom) {
  struct Case {
    int16_t dialog;
    uint8_t fromItem6, hostFailed;
    // Dialog 0 goes back by argC: 1 to the lobby menu, 0 to the connect choice. Dialog 1 goes back
    // by flowHostFailed: 1 to the sign-in choice, 0 to the lobby menu.
    int16_t back;
  } cases[] = {{S17::kDialogKind0, 1, 0, S17::kLobbyMenu},
               {S17::kDialogKind0, 0, 0, S17::kConnectChoice},
               {S17::kDialogKind1, 0, 1, S17::kSignInChoice},
               {S17::kDialogKind1, 0, 0, S17::kLobbyMenu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    AtLobby();
    S().dialogRequest.argC = c.fromItem6;
    S().systemFlow.flowHostFailed = c.hostFailed;
    Enter(c.dialog, S17::kLobbyMenu);
    Step();
    EXPECT_EQ(S().dialogRequest.kind, c.dialog == S17::kDialogKind0 ? 0u : 1u);
    // Result 2 is the failed ending and 1, used at the end of this test, the successful one. It is
    // written after the step that posts the request.
    S().systemFlow.flowResult = 2;
    Step();
    EXPECT_EQ(Pending(), c.back);
  }
  AtLobby();
  Enter(S17::kDialogKind0, S17::kPause);
  Step();
  S().systemFlow.flowResult = 1;
  Step();
  EXPECT_EQ(Exit(), S17::kToScene6);
  EXPECT_EQ(State(), S17::kLeave);
}

TEST_F(Lobby17, TheTwoChoiceMessagesGoOnWithoutTheOnlineStepOrBack) {
  struct Case {
    int16_t state, previous;
    uint32_t exit;
    bool saved;
    int32_t choice;
    // Choice 0 goes on: the first row reaches the confirmation in the same frame, the second
    // leaves in the next. Choice 1 goes back, but a message that followed the dialog returns to
    // the lobby menu rather than into the dialog again.
    int16_t current, pending;
  } cases[] = {
      {S17::kSignInChoice, S17::kLobbyMenu, 2, true, 0, S17::kLeaveConfirm, S17::kLeaveConfirm},
      {S17::kPrivilegeChoice, S17::kLobbyMenu, 3, true, 0, S17::kPrivilegeChoice, S17::kLeave},
      {S17::kSignInChoice, S17::kDialogKind1, 3, false, 1, S17::kSignInChoice, S17::kLobbyMenu},
      {S17::kPrivilegeChoice, S17::kEntryChoice, 3, false, 1, S17::kPrivilegeChoice,
       S17::kEntryChoice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " after " << c.previous);
    Saved(c.saved);
    AtLobby();
    // Starts at 1 so that both outcomes show: going on clears it, going back leaves it set.
    Set().slotsMode = 1;
    S().base.exitCode = c.exit;
    Enter(c.state, c.previous);
    Step();
    const GuestAddr menu =
        c.state == S17::kSignInChoice ? M(&S17::signInChoiceMenu) : M(&S17::privilegeChoiceMenu);
    ClearSounds();
    Choose(menu, c.choice);
    Step();
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{69}) << "the decide sound for either answer";
    EXPECT_EQ(State(), c.current);
    EXPECT_EQ(Pending(), c.pending);
    EXPECT_EQ(Set().slotsMode, c.choice == 0 ? 0 : 1);
  }
}

TEST_F(Lobby17, EachAnswerToTheOnlineNoticeHasItsSound) {
  struct Case {
    const char* answer;
    int32_t choice;  // -1: backed out
    uint32_t sound;
    int16_t pending;
  } cases[] = {{"the other item", 1, 69, S17::kLobbyMenu},
               {"the first item, asked from item 6", 0, 69, S17::kPause},
               {"back", -1, 333, S17::kLobbyMenu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    AtLobby();
    // Marks the notice as asked from item 6, the case in which the first answer leads to the
    // pause.
    S().dialogRequest.argC = 1;
    Enter(S17::kOnlineNotice, S17::kLobbyMenu);
    Step();
    ClearSounds();
    ChooseOrBack(M(&S17::onlineNoticeMenu), c.choice);
    Step();
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{c.sound});
    EXPECT_EQ(Pending(), c.pending);
  }
}

TEST_F(Lobby17, ThePausePostsTheDialogInItsTwelfthFrame) {
  AtLobby();
  Enter(S17::kPause, S17::kOnlineNotice);
  int frames = 0;
  // The limit of 30 makes a dialog that never comes fail the count below instead of looping
  // forever.
  while (State() != S17::kDialogKind0 && frames < 30) {
    S17::Update(g(), scene_);
    ++frames;
  }
  EXPECT_EQ(frames, 13) << "entered in the first frame, the dialog twelve frames later";
  EXPECT_EQ(S().dialogRequest.kind, 0u);
}

TEST_F(Lobby17, LeavingOutsideASessionTouchesNoSharedValueAndPublishesOne) {
  AtLobby();
  GameStateView(g()).flagWords[0] = 77;
  Enter(S17::kLeave, S17::kLobbyMenu);
  Step();
  // The fade takes several frames, so the loop runs until the state changes, with 40 as its bound.
  for (int n = 0; n < 40 && State() == S17::kLeave; ++n) Frame();
  EXPECT_EQ(State(), S17::kPublish);
  EXPECT_EQ(GameStateView(g()).flagWords[0], 77u);
  EXPECT_EQ(HolderResult(), S17::kToMainMenu) << "no exit code set: the main menu";
}

}  // namespace
}  // namespace qf::test
