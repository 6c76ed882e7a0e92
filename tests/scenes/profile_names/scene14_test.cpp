/*
 * Drives the screen that creates, renames, deletes and browses the records of a 90-entry profile
 * table. A test puts the scene into a state with Enter, naming the state it came from, and lets
 * one Step run the entry work. It then answers the open widget or keyboard, steps again, and reads
 * the pending state and the records. Keyboard answers take a longer way: the host keeps the
 * request and its callback, and the completion is held until Answer releases it, so the scene sees
 * the result only in the following step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/sprites/quad_sprite.h"
#include "platform/xam/xsystem_ui.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xoverlapped.h"
#include "scenes/profile_names/scene14.h"
#include "tests/scenes/support/lobby_fixture.h"
#include "ui/elements/element_constants.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using S14 = Scene14;

// A host that keeps the keyboard request for the test to answer.
class KeyboardHost : public xam::SystemUiHost {
 public:
  // The callback is dropped, so a message box opened in these tests gets no answer.
  void ShowMessageBox(xam::MessageBoxRequest, std::function<void(xam::MessageBoxAnswer)>) override {
  }
  void ShowKeyboard(xam::KeyboardRequest request,
                    std::function<void(xam::KeyboardAnswer)> done) override {
    // Only the latest request is kept; another one would replace both the request and its
    // callback.
    keyboard = std::move(request);
    keyboard_done = std::move(done);
  }
  xam::KeyboardRequest keyboard;
  std::function<void(xam::KeyboardAnswer)> keyboard_done;
};

class ProfileNames : public LobbySceneTest<Scene14> {
 protected:
  ProfileNames() {
    // Held completions let a test step the scene between the opening of the keyboard and its
    // answer.
    xam::HoldCompletions(true);
    xam::SetSystemUiHost(&host_);
    // The leading D lets a test recognise a name that was made from this format.
    image().WideString(kProfileNameFormat, u"D%d");
    for (uint32_t slot = 0; slot < 14; ++slot) {
      image().U32(UiTextBoxList::kVTable + 4 * slot, NextFakeAddress());
    }
    BindClasses();
    open_ = NextFakeAddress();
    // One fake serves as the open method of three widget classes. It only requests the widget's
    // next state, and its call count shows when something was opened.
    Fake(open_, [](rex::Guest t) { Widget::RequestState1(t, t.ctx.r3.u32); });
    for (GuestAddr table :
         {MenuWidget::kVTable, ProfileConfirmPage::kVTable, SystemDialogView::kVTable}) {
      // Written after BindClasses, so that the fake is in the slot whatever the binding put there,
      // and before NewScene, whose widgets use these tables.
      image().U32(table + 4 * Widget::kSlotOpen, open_);
    }
    NewScene();
    Hold(scene_);
  }
  ~ProfileNames() override {
    // The host is a member of this fixture, so the pointer to it must be withdrawn before the
    // member goes away.
    xam::SetSystemUiHost(nullptr);
    xam::ResetCompletions();
    xam::ResetUsers();
  }
  GuestAddr Record(uint32_t index) { return GetProfileTable(g()) + 524 * index; }
  ProfileRecord& R(uint32_t index) { return g().ref<ProfileRecord>(Record(index)); }
  // The first `n` records in use, record i marked by its option byte.
  void InUse(uint32_t n) {
    // Goes over the whole table, so a second call in the same test also clears records that an
    // earlier one left in use.
    for (uint32_t i = 0; i < 90; ++i) {
      R(i).flags = i < n ? 1 : 0;
      R(i).option0 = uint8_t(i);
    }
  }
  // The name starts 34 bytes into the record.
  std::u16string Name(uint32_t index) { return xam::ReadGuestWideText(g(), Record(index) + 34); }
  GuestAddr Menu() { return M(&S14::menu); }
  GuestAddr Pages() { return M(&S14::view); }
  SystemDialogView& V() { return g().ref<SystemDialogView>(Pages()); }
  void Answer(bool cancelled, std::u16string text) {
    ASSERT_TRUE(host_.keyboard_done);
    // The answer is delivered first and the completion released last. Clearing the callback in
    // between makes a later Answer fail unless a new keyboard has opened.
    host_.keyboard_done({cancelled, std::move(text)});
    host_.keyboard_done = nullptr;
    xam::ReleaseCompletions();
  }
  KeyboardHost host_;
  GuestAddr open_ = 0;
};

TEST_F(ProfileNames, TheFirstFrameRunsTheStartAndTheFadeAndTheMenuWaitsForIt) {
  EXPECT_EQ(Step(), 2);
  // The start state costs no frame of its own: after a single step the scene is already fading in.
  EXPECT_EQ(State(), S14::kFadeIn);
  for (int n = 0; n < 20 && State() == S14::kFadeIn; ++n) Frame();
  EXPECT_EQ(State(), S14::kMenu);
  EXPECT_EQ(CallCount(open_), 1u) << "the menu opened after the fade";
}

TEST_F(ProfileNames, TheMenuSendsEachItemToItsPageAndLeavesOnCancelOrALargerIndex) {
  InUse(3);
  struct Case {
    int32_t item;
    bool cancel;
    // A chosen page is only requested in this step, so the current state is still the menu.
    // Leaving goes on into the fade-out within the same step, so both values agree.
    int16_t state, pending;
    uint32_t exit;
  } cases[] = {{0, false, S14::kMenu, S14::kNewProfilePage, 0},
               {1, false, S14::kMenu, S14::kRenameListPage, 0},
               {2, false, S14::kMenu, S14::kDeleteListPage, 0},
               {3, false, S14::kMenu, S14::kBrowsePage, 0},
               {4, false, S14::kFadeOut, S14::kFadeOut, 0},
               {0, true, S14::kFadeOut, S14::kFadeOut, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << c.cancel);
    S().base.exitCode = 0;
    Enter(S14::kMenu, S14::kBrowsePage);
    Step();
    if (c.cancel) {
      Back(Menu());
    } else {
      Choose(Menu(), c.item);
    }
    Step();
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(Pending(), c.pending);
    EXPECT_EQ(S().base.exitCode, c.exit) << "set before the fade only by the cancel";
    // Wipes the answer from the menu, or the next case would start with it.
    ClearBytes(Menu());
  }
  // Carries on from the last case above, so that case has to be one that leaves; its cancel gives
  // the result 1.
  for (int n = 0; n < 20 && State() == S14::kFadeOut; ++n) Frame();
  EXPECT_EQ(State(), S14::kFinish);
  EXPECT_EQ(HolderResult(), 1u);
}

TEST_F(ProfileNames, ComingBackFromTheRenameListPutsTheCursorOnRenameAndAFullTableRefusesANewOne) {
  InUse(90);
  Enter(S14::kMenu, S14::kRenameListPage);
  Step();
  // Item 1 is the one that leads to the rename list.
  EXPECT_EQ(W(Menu()).selectedIndex, 1);
  Enter(S14::kNewProfilePage, S14::kMenu);
  Step();
  EXPECT_EQ(Pending(), S14::kMenu);
  // All 90 records are taken, so no index is found and the scene turns back to the menu.
  EXPECT_EQ(S().newIndex, -1);
}

TEST_F(ProfileNames, ANewProfileTakesItsTemplateTheTypedNameAndOnlyTheUnlockedKinds) {
  InUse(2);
  // One bit a kind, 32 kinds a word: clearing bit 4 locks kind 4, and kind 40 is bit 8 of the
  // second word.
  GameStateView(g()).flagWords[0] = 0xFFFFFFFFu & ~(1u << 4);  // kind 4 locked
  GameStateView(g()).flagWords[1] = 0;                         // kinds 32 to 44 locked
  Enter(S14::kNewProfilePage, S14::kMenu);
  Step();
  // Records 0 and 1 are in use, so 2 is the first free one.
  EXPECT_EQ(S().newIndex, 2);
  EXPECT_EQ(V().purpose, S14::kPageNew);
  // Kind id i is kind i; the template is the table's record 1, on the first table page.
  for (uint32_t id = 0; id < 45; ++id) image().U16(kKindIdTable + 2 * id, uint16_t(id));
  const auto kind = [&](uint32_t record, int32_t id) -> KindEntry& {
    return g().ref<KindEntry>(ProfileRecord::GetKindEntryById(g(), Record(record), id));
  };
  // Kind 3 is unlocked, kind 4 is locked in the first word and kind 40 in the second, so both
  // words are tested.
  for (int32_t id : {3, 4, 40}) kind(1, id).flags = 1;
  V().page = 2;
  Choose(Pages(), 1);
  Step();
  EXPECT_EQ(Pending(), S14::kNewNameKeyboard);
  // The choice only made the keyboard state pending; this step enters it and opens the keyboard.
  Step();
  ASSERT_TRUE(host_.keyboard_done) << "the keyboard opened";
  EXPECT_EQ(host_.keyboard.max_length, 17u);
  Answer(false, u"Anna");
  Step();
  EXPECT_EQ(State(), S14::kStoreName) << "stored in the frame the keyboard answered";
  EXPECT_EQ(Pending(), S14::kRenameListPage);
  EXPECT_EQ(R(2).flags & 1, 1);
  EXPECT_EQ(R(2).option0, 1) << "a copy of the template";
  EXPECT_EQ(Name(2), u"Anna");
  EXPECT_EQ(kind(2, 3).flags & 1, 1) << "unlocked kinds keep their bit";
  EXPECT_EQ(kind(2, 4).flags & 1, 0);
  EXPECT_EQ(kind(2, 40).flags & 1, 0);
  EXPECT_EQ(kind(1, 4).flags & 1, 1) << "the template itself is untouched";
}

TEST_F(ProfileNames, ABlankNameGetsTheDateAndACancelGoesBackToThePage) {
  InUse(1);
  S().renameIndex = 0;
  Enter(S14::kRenameKeyboard, S14::kRenameListPage);
  Step();
  Answer(false, u"  ");
  Step();
  // Only the first letter is compared, because the rest depends on the current date.
  EXPECT_EQ(Name(0).substr(0, 1), u"D");
  Enter(S14::kRenameKeyboard, S14::kRenameListPage);
  Step();
  Answer(true, u"");
  Step();
  EXPECT_EQ(Pending(), S14::kRenameListPage);
  // A keyboard already open: the next one does not start, and the screen goes back to its menu.
  Enter(S14::kRenameKeyboard, S14::kRenameListPage);
  Step();
  Enter(S14::kNewNameKeyboard, S14::kNewProfilePage);
  Step();
  EXPECT_EQ(Pending(), S14::kMenu);
  // Closes the first keyboard, which was left open on purpose.
  Answer(true, u"");
}

// The rename keyboard starts from the stored name, as far as a name is kept (16 characters): a name
// of the field's full 17 units has no terminator, and what follows the field is not read.
TEST_F(ProfileNames, AFullLengthNameOpensTheKeyboardWithoutAReadPastItsField) {
  InUse(1);
  S().renameIndex = 0;
  std::u16string full;
  for (uint32_t i = 0; i < ProfileRecord::kNameUnits; ++i) {
    R(0).name[i] = uint16_t(u'A' + i);
    full.push_back(char16_t(u'A' + i));
  }
  // The field holds A to Q, and 16 characters end at P. A read that ran on would show up as Q and
  // Z in the default text.
  g().set_u16(rex::AddrOf(Record(0), &ProfileRecord::kinds), u'Z');  // what follows the name
  Enter(S14::kRenameKeyboard, S14::kRenameListPage);
  Step();
  ASSERT_TRUE(host_.keyboard_done);
  EXPECT_EQ(host_.keyboard.default_text, full.substr(0, 16));
  Answer(true, u"");
  Step();
}

TEST_F(ProfileNames, ARenameIsRefusedOnAPresetPageOrPastTheProfilesInUse) {
  InUse(3);
  struct Case {
    int32_t page, cursor;
    bool accepted;
  } cases[] = {{0, 0, false}, {2, 5, false}, {2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << "/" << c.cursor);
    Enter(S14::kRenameListPage, S14::kMenu);
    Step();
    V().page = c.page;
    V().menu.widget.selectedIndex = c.cursor;
    V().menu.widget.closedByAccept = 1;
    V().closedByX = 1;
    Step();
    EXPECT_EQ(S().renameRefused, c.accepted ? 0 : 1);
    EXPECT_EQ(Pending(), c.accepted ? S14::kRenameKeyboard : S14::kRenameListPage);
    if (c.accepted) {
      EXPECT_EQ(S().renameIndex, 2);
    }
    // Cleared so that the next case does not enter its page with an accept already given.
    V().menu.widget.closedByAccept = 0;
  }
}

TEST_F(ProfileNames, ADeletionCompactsTheTableAndTheLastOneReturnsToTheMenu) {
  InUse(3);
  S().deleteIndex = 1;
  Enter(S14::kDeleteConfirm, S14::kDeleteListPage);
  Step();
  Choose(M(&S14::confirm), 0);
  Step();
  // InUse marked record i with i, so a 2 in record 1 is the old record 2, and the freed place is
  // at the end.
  EXPECT_EQ(R(1).option0, 2) << "the records above moved down";
  EXPECT_EQ(R(2).flags & 1, 0);
  EXPECT_EQ(Pending(), S14::kDeleteListPage);

  InUse(1);
  S().deleteIndex = 0;
  Enter(S14::kDeleteConfirm, S14::kDeleteListPage);
  Step();
  Choose(M(&S14::confirm), 0);
  Step();
  // With no record left there is nothing to list, so the pages close as well.
  EXPECT_EQ(Pending(), S14::kMenu);
  EXPECT_EQ(W(Pages()).state.pending, kWidgetClosing);

  InUse(2);
  S().deleteIndex = -1;  // no profile under the cursor
  Enter(S14::kDeleteConfirm, S14::kDeleteListPage);
  Step();
  Choose(M(&S14::confirm), 0);
  Step();
  EXPECT_EQ(R(1).flags & 1, 1) << "nothing removed";
  EXPECT_EQ(Pending(), S14::kDeleteListPage);
}

TEST_F(ProfileNames, EachAnswerOfTheDeleteConfirmationHasItsSound) {
  struct Case {
    const char* answer;
    int32_t choice;  // -1: backed out
    uint32_t sound;
    uint8_t option0;  // of record 1: 2 once the record under the cursor is removed
  };
  for (const Case& c :
       {Case{"delete", 0, 334, 2}, Case{"keep", 1, 333, 1}, Case{"back", -1, 333, 1}}) {
    SCOPED_TRACE(c.answer);
    // Refilled for every case, since the first one removes a record.
    InUse(3);
    S().deleteIndex = 1;
    Enter(S14::kDeleteConfirm, S14::kDeleteListPage);
    Step();
    // Drops the sounds made while the confirmation opened, leaving only that of the answer.
    ClearSounds();
    ChooseOrBack(M(&S14::confirm), c.choice);
    Step();
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{c.sound});
    EXPECT_EQ(R(1).option0, c.option0);
    EXPECT_EQ(Pending(), S14::kDeleteListPage);
  }
}

TEST_F(ProfileNames, TheTeardownKeepsTheThreeCursors) {
  W(Menu()).selectedIndex = 3;
  V().page = 4;
  V().menu.widget.selectedIndex = 7;
  S14::DeletingDestructor(g(), scene_, 1);
  // The scene is already destroyed, so it leaves the list before the fixture could destroy it
  // again.
  scenes_.pop_back();
  HandleRelease(g(), kCurrentSceneHandle, 0);
  EXPECT_EQ(PS().profileMenuCursor, 3);
  EXPECT_EQ(Set().textEntryProfilePage, 4);
  EXPECT_EQ(Set().textEntryProfileCursor, 7);
}

TEST_F(ProfileNames, TheShadeFadesInOnlyBehindTheConfirmation) {
  image().F32(addr::kOne, 1.0f);
  image().F32(addr::kCoordLow, 0.0f);
  image().F32(addr::kFloat82008814, 0.5f);
  image().F32(0x82000DC0, 0.5f);
  for (const auto& [state, alpha] :
       {std::pair<int16_t, float>{S14::kDeleteConfirm, 0.75f}, {S14::kDeleteListPage, 0.25f}}) {
    // Both expected values lie halfway from this 0.5 to a limit: 0.75 towards 1 and 0.25 towards
    // 0.
    g().ref<QuadSpriteA>(M(&S14::shade)).header.colour[3] = 0.5f;
    // Sets the current state directly, as Draw is tested without an update before it.
    S().latch.current = state;
    S14::Draw(g(), scene_);
    EXPECT_EQ(g().ref<QuadSpriteA>(M(&S14::shade)).header.colour[3], alpha) << state;
  }
}

}  // namespace
}  // namespace qf::test
