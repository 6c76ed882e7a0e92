/*
 * Builds the in-game menu overlay and runs it as a machine of numbered states. Update repeats
 * RunMenuStep until a step returns non-zero, and then updates the widgets and the timed callback
 * once. A handler asks for its next state with Go; returning 0 lets that state run within the same
 * update, while returning 1 leaves it for the next one. States 1 to 29 have handlers, many of them
 * table rows run by shared code, 30 to 32 set the Hud's result, and 33 to 44 are debug pages.
 */
#include "quillfang_pch.h"

#include "core/shared/step_until_done.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_steps.h"

#include <array>
#include <span>

#include "core/drawing/fader.h"
#include "core/input/input.h"
#include "core/main_loop/display_flags.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/session/group_entries.h"
#include "core/session/member_queries.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/logging.h"
#include "scenes/hud/debug_page_classes.h"
#include "ui/menu_pages/hud_lists.h"
#include "ui/menus/menu_constants.h"
#include "ui/panels/dialog_lists.h"
#include "ui/panels/lobby_lists.h"
#include "ui/panels/menu_entry_tests.h"
#include "ui/profile_dialog/profile_pages.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

namespace {

using namespace hud_steps;

#define QF_HUD_MEMBER(hud, member) At(hud, offsetof(Hud, member))

// A table address of 0 changes nothing, so the object keeps the table of the base class it was
// constructed as and still answers as a plain widget or menu.
void SetTable(Guest g, GuestAddr widget, GuestAddr table) {
  if (table) g.ref<Widget>(widget).vtable = table;
}

}  // namespace

// --- construction ----------------------------------------------------------------------------

namespace {

// Phase 1: the members in declaration order.
void ConstructMembers(Guest g, GuestAddr hud) {
  for (uint32_t i = 0; i < Hud::kPads; ++i) {
    InputListener::Construct(g, QF_HUD_MEMBER(hud, padListeners) + i * sizeof(InputListener));
  }
  StateLatchInit(g, QF_HUD_MEMBER(hud, state), 0);
  TimedCallbackSlot::Init(g, QF_HUD_MEMBER(hud, callbackSlot));
  TextObjectConstruct(g, QF_HUD_MEMBER(hud, noticeText));
  QuadSpriteB::Construct(g, QF_HUD_MEMBER(hud, noticePlate));
  UiSpritePair::Construct(g, QF_HUD_MEMBER(hud, spritePair));
  UiTextBoxList::Construct(g, QF_HUD_MEMBER(hud, helpBoxes));

  MenuWidget::Construct(g, QF_HUD_MEMBER(hud, topMenu));
  PagedTextPanel::Construct(g, QF_HUD_MEMBER(hud, state6Panel));
  MenuWidget::Construct(g, QF_HUD_MEMBER(hud, state7Menu));
  HudStatusPage::Construct(g, QF_HUD_MEMBER(hud, state8Panel));
  HudOptionPage::Construct(g, QF_HUD_MEMBER(hud, state9Panel));
  for (size_t offset : {offsetof(Hud, state27Panel), offsetof(Hud, state28Panel)}) {
    // The base is constructed first and the page's own class table set after it, so that the
    // derived table is the one left in place. The same order is kept for the other derived panels
    // below.
    MenuWidget::Construct(g, At(hud, offset));
    SetTable(g, At(hud, offset), rex::ClassTableAddress(g, kHudNoticeChoicePageClass));
  }
  MenuWidget::Construct(g, QF_HUD_MEMBER(hud, state10Menu));
  MenuWidget::Construct(g, QF_HUD_MEMBER(hud, state11Menu));
  FourSpriteMenuWidget::Construct(g, QF_HUD_MEMBER(hud, state12Panel));
  DecoratedMenuWidget::Construct(g, QF_HUD_MEMBER(hud, state13Panel));
  SixSpriteMenuWidget::Construct(g, QF_HUD_MEMBER(hud, state14Panel));
  FramedMenuWidget::Construct(g, QF_HUD_MEMBER(hud, state15Panel));
  SetTable(g, QF_HUD_MEMBER(hud, state15Panel), TextOnlyMenuWidget::kVTable);
  MenuWidget::Construct(g, QF_HUD_MEMBER(hud, state16Menu));
  for (uint32_t i = 0; i < Hud::kPadPages; ++i) {
    // The two arrays hold different classes, so each is stepped by the size of its own element.
    GuestAddr a = QF_HUD_MEMBER(hud, padPanelsA) + i * uint32_t(sizeof(OptionListMap6Panel));
    MenuWidget::Construct(g, a);
    SetTable(g, a, rex::ClassTableAddress(g, kOptionListMap6PanelClass));
    GuestAddr b = QF_HUD_MEMBER(hud, padPanelsB) + i * uint32_t(sizeof(OptionListMap7Panel));
    MenuWidget::Construct(g, b);
    SetTable(g, b, rex::ClassTableAddress(g, kOptionListMap7PanelClass));
  }
  // No operation of the state-19 class is known: it answers as the plain menu.
  MenuWidget::Construct(g, QF_HUD_MEMBER(hud, state19Menu));
  MenuWidget::Construct(g, QF_HUD_MEMBER(hud, state20Panel));
  SetTable(g, QF_HUD_MEMBER(hud, state20Panel), rex::ClassTableAddress(g, kGameOptionsMenuClass));
  MenuWidget::Construct(g, QF_HUD_MEMBER(hud, state21Panel));
  SetTable(g, QF_HUD_MEMBER(hud, state21Panel), rex::ClassTableAddress(g, kLevelSettingsMenuClass));
  Widget::Construct(g, QF_HUD_MEMBER(hud, state22Panel));
  SetTable(g, QF_HUD_MEMBER(hud, state22Panel), rex::ClassTableAddress(g, kTextRollWidgetClass));
  MenuWidget::Construct(g, QF_HUD_MEMBER(hud, state23Menu));
  GuestAddr s24 = QF_HUD_MEMBER(hud, state24Panel);
  Widget::Construct(g, s24);
  // Members that the base class does not know are constructed by hand, before the panel gets its
  // own table. The panels for states 25 and 26 follow the same pattern.
  TextObjectConstruct(g, AddrOf(s24, &LocalRankingPanel::title));
  SetTable(g, s24, LocalRankingPanel::kVTable);
  GuestAddr s25 = QF_HUD_MEMBER(hud, state25Panel);
  Widget::Construct(g, s25);
  StateLatchInit(g, AddrOf(s25, &LeaderboardPanel::state), 0);
  MenuWidget::Construct(g, AddrOf(s25, &LeaderboardPanel::messageMenu));
  TextObjectConstruct(g, AddrOf(s25, &LeaderboardPanel::title));
  SetTable(g, s25, LeaderboardPanel::kVTable);
  GuestAddr s26 = QF_HUD_MEMBER(hud, state26Panel);
  MenuWidget::Construct(g, s26);
  StateLatchInit(g, AddrOf(s26, &SubStateMenuPanel::subState), 0);
  SetTable(g, s26, rex::ClassTableAddress(g, kSubStateMenuPanelClass));
  for (uint32_t i = 0; i < 2; ++i) {
    GuestAddr box = QF_HUD_MEMBER(hud, playerBoxes) + i * uint32_t(sizeof(SlotImagePanel));
    MenuWidget::Construct(g, box);
    SetTable(g, box, rex::ClassTableAddress(g, kSlotImagePanelClass));
  }
  MenuWidget::Construct(g, QF_HUD_MEMBER(hud, state29Panel));

  for (uint32_t k = 0; k < kDebugPageCount; ++k) {
    // The page records differ in place and class but begin with the same DebugPage fields, so one
    // loop can fill them. Offsets and classes are paired by index, so a new page needs its entry
    // at the same position in both arrays.
    auto& page = g.ref<DebugPage>(QF_HUD_MEMBER(hud, debugPages) + kDebugPageOffsets[k]);
    page.vtable = rex::ClassTableAddress(g, kDebugPageClasses[k]);
    page.owner = hud;
    page.cursor = 0;
  }
  DebugPages& pages = H(g, hud).debugPages;
  pages.switches.markA = 0;
  pages.switches.markB = 0;
  // In game mode zero the edit page starts on slot 1 and otherwise on slot 0, while the status
  // page starts on slot 0 in either case.
  pages.fighterEdit.fighterSlot = GameModeZero(g) ? 1u : 0u;
  pages.fighterStatus.fighterSlot = 0u;
  pages.fighterStatus.statusView = 0u;
}

// Phase 2: the Hud's own state.
void SetUpOwnState(Guest g, GuestAddr hud) {
  DisplayFlagsClear(g);
  Hud& h = H(g, hud);
  h.active = 0;
  h.result = 0u;
  constexpr uint32_t kBoundActions = 0xFFF;
  // Only the first four listeners are made active, bound and given a member index; the others stay
  // as ConstructMembers left them.
  for (uint32_t i = 0; i < 4; ++i) {
    GuestAddr listener = QF_HUD_MEMBER(hud, padListeners) + i * sizeof(InputListener);
    InputListener::SetActive(g, listener, 1);
    InputListener::FetchPadState(g, listener);
    g.ref<InputListener>(listener).memberIndex = int8_t(i);
    // 0xFFF covers the twelve lowest action bits; actions above them are not bound here.
    InputListener::BindActions(g, listener, kBoundActions, 16, 2);
  }
  StateLatchInit(g, QF_HUD_MEMBER(hud, state), 0);
  h.callbackSlot.count = 0;
  h.callbackSlot.total = 0;
  h.callbackSlot.floor = 0;
  h.stateAfterFade = 0;
  h.noticeText.layer = 12u;
  h.noticeText.shadow = 1;
  h.noticeText.outline = 1;
  h.noticeText.shadowX = kNoticeTextSpacing;
  h.noticeText.shadowY = kNoticeTextSpacing;
  h.ownerPad = 0;
  h.sessionNotice = 0;

  // The plate's place and size, then its colours (all vertices, top edge, bottom edge); the draw
  // sizes it to the notice later.
  rex::GuestStackFrame frame(g, 24);
  GuestAddr place = frame.addr(), colour = frame.addr() + 8;
  g.set_f32(place, kNoticePlateX);
  g.set_f32(place + 4, kNoticePlateY);
  for (uint32_t i = 0; i < 4; ++i) g.set_f32(colour + 4 * i, kNoticePlateColour[i]);
  GuestAddr plate = QF_HUD_MEMBER(hud, noticePlate);
  QuadSpriteB::Place(g, plate, place, kNoticePlateWidth, kNoticePlateHeight);
  QuadSpriteB::SetColour(g, plate, colour);
  QuadSpriteB::SetTopColour(g, plate, colour);
  QuadSpriteB::SetBottomColour(g, plate, colour);
}

// Phase 3: the pages' set-ups (the routines each set-up of the Hud names are the builders and
// wrappers of the menu family and the panels).
void SetUpPages(Guest g, GuestAddr hud) {
  UiTextBoxList::Clear(g, QF_HUD_MEMBER(hud, helpBoxes));
  BuildHudTopMenuList(g, QF_HUD_MEMBER(hud, topMenu));
  PagedTextPanel::SetUp(g, QF_HUD_MEMBER(hud, state6Panel));
  BuildHudTwoChoiceList(g, QF_HUD_MEMBER(hud, state7Menu));
  BuildHudStatusPageList(g, QF_HUD_MEMBER(hud, state8Panel));
  BuildHudOptionPageList(g, QF_HUD_MEMBER(hud, state9Panel));
  BuildHudNoticeChoiceListA(g, QF_HUD_MEMBER(hud, state27Panel));
  BuildHudNoticeChoiceListB(g, QF_HUD_MEMBER(hud, state28Panel));
  HudBuildMenuListMap4(g, QF_HUD_MEMBER(hud, state10Menu));   // SetUpState10Menu
  HudBuildMenuListMap50(g, QF_HUD_MEMBER(hud, state11Menu));  // SetUpState11Menu
  for (size_t offset : {offsetof(Hud, state12Panel), offsetof(Hud, state13Panel),
                        offsetof(Hud, state14Panel), offsetof(Hud, state15Panel)}) {
    // A virtual call, so each panel fills itself through the class table it got in
    // ConstructMembers; that phase therefore has to run first.
    rex::CallVirtual<void>(g, At(hud, offset), Widget::kSlotSetupContents);
  }
  HudBuildMenuListMap5(g, QF_HUD_MEMBER(hud, state16Menu));  // SetUpState16Menu
  for (uint32_t i = 0; i < Hud::kPadPages; ++i) {
    GuestAddr a = QF_HUD_MEMBER(hud, padPanelsA) + i * uint32_t(sizeof(OptionListMap6Panel));
    HudBuildOptionListMap6(g, a);  // SetUpPadPanelA
    // Page i listens to pad i, which lets several players work their own pages side by side.
    W(g, a).input.memberIndex = int8_t(i);
    GuestAddr b = QF_HUD_MEMBER(hud, padPanelsB) + i * uint32_t(sizeof(OptionListMap7Panel));
    HudBuildOptionListMap7(g, b);  // SetUpPadPanelB
    W(g, b).input.memberIndex = int8_t(i);
  }
  HudBuildMenuListMap8(g, QF_HUD_MEMBER(hud, state19Menu));           // SetUpState19Menu
  HudBuildOptionListMap9(g, QF_HUD_MEMBER(hud, state20Panel));        // SetUpState20Panel
  HudBuildOptionListMap10(g, QF_HUD_MEMBER(hud, state21Panel));       // SetUpState21Panel
  ResetPanelFieldsAcceptAOnly(g, QF_HUD_MEMBER(hud, state22Panel));   // SetUpState22Panel
  HudBuildTwoChoiceMenu(g, QF_HUD_MEMBER(hud, state23Menu));          // SetUpState23Menu
  PanelSetupWithCloseMasks(g, QF_HUD_MEMBER(hud, state24Panel));      // SetUpState24Panel
  ListPanelSetupWithCloseMasks(g, QF_HUD_MEMBER(hud, state25Panel));  // SetUpState25Panel
  SubStateMenuPanel::ClearFirstFlagAcceptAOnly(g, QF_HUD_MEMBER(hud, state26Panel));
  // The two boxes are constructed in every mode, but get their contents only in this one.
  if (GameModeZero(g)) {
    for (uint32_t i = 0; i < 2; ++i) {  // SetUpPlayerBox
      HudBuildStatusTable(g, QF_HUD_MEMBER(hud, playerBoxes) + i * uint32_t(sizeof(SlotImagePanel)),
                          i);
    }
  }
  HudPanelBuildItemsFromTableB(g, QF_HUD_MEMBER(hud, state29Panel));  // SetUpState29Panel
  Hud& h = H(g, hud);
  // The four panels all point at the Hud's single list and own none themselves, so a box cleared
  // through one is gone for the rest.
  GuestAddr boxes = QF_HUD_MEMBER(hud, helpBoxes);
  h.state12Panel.framed.textBoxList = boxes;
  g.ref<FramedMenuWidget>(QF_HUD_MEMBER(hud, state13Panel)).textBoxList = boxes;
  h.state14Panel.framed.textBoxList = boxes;
  h.state15Panel.framed.textBoxList = boxes;
}

}  // namespace

GuestAddr Hud::Construct(Guest g, GuestAddr hud) {
  // The phases below write only chosen fields, and whatever they skip relies on starting at zero.
  // The order is fixed: members must be constructed before their state is set, and the pages are
  // built last.
  GuestMemset(g.base, hud, 0, sizeof(Hud));
  ConstructMembers(g, hud);
  SetUpOwnState(g, hud);
  SetUpPages(g, hud);
  return hud;
}

// --- update, show and hide ------------------------------------------------------------------

namespace {

void UpdateWidget(Guest g, GuestAddr widget) {
  rex::CallVirtual<void>(g, widget, Widget::kSlotUpdate);
}

void UpdateMembers(Guest g, GuestAddr hud) {
  rex::CallVirtual<void>(g, QF_HUD_MEMBER(hud, spritePair), UiSpritePair::kSlotUpdate);
  rex::CallVirtual<void>(g, QF_HUD_MEMBER(hud, helpBoxes), UiTextBoxList::kSlotUpdateAll);
  ForEachMenuWidget(g, hud, &UpdateWidget);
}

}  // namespace

void Hud::Update(Guest g, GuestAddr hud) {
  if (H(g, hud).active == 0) return;
  // Cleared on each update, since UpdateState5 sets it again as long as its condition holds. The
  // notice therefore goes away by itself once the top menu is left.
  H(g, hud).sessionNotice = 0;
  StepUntilDone(rex::UiLog(), "the Hud's menu steps", [&] { return RunMenuStep(g, hud) != 0; });
  // Widgets are updated after the steps, so a page opened in this update gets its first widget
  // update at once, while the close flags a handler reads date from an earlier one.
  UpdateMembers(g, hud);
  TimedCallbackSlot::Invoke(g, QF_HUD_MEMBER(hud, callbackSlot));
}

void Hud::Show(Guest g, GuestAddr hud) {
  // Showing an already active Hud must not reset its state, or an open menu would be thrown back
  // to the start.
  if (H(g, hud).active != 0) return;
  H(g, hud).active = 1;
  StateLatchInit(g, QF_HUD_MEMBER(hud, state), 0);
}

void Hud::Hide(Guest g, GuestAddr hud, uint8_t resetState) {
  H(g, hud).active = 0;
  // Without a reset, state and display flags stay as they are for anyone who still reads them; the
  // next Show starts the latch from 0 all the same.
  if (resetState == 0) return;
  StateLatchInit(g, QF_HUD_MEMBER(hud, state), 0);
  DisplayFlagsSetModeTwo(g);
}

uint8_t Hud::IsInPlayState(Guest g, GuestAddr hud) {
  return H(g, hud).state.current == 1 ? 1 : 0;
}

uint32_t Hud::OwnerPressedBits(Guest g, GuestAddr hud) {
  int8_t pad = H(g, hud).ownerPad;
  // An owner index outside the listeners reads as no buttons, which also keeps the array access
  // below in range.
  if (pad < 0 || pad >= int8_t(kPads)) return 0;
  return H(g, hud).padListeners[pad].pad.pressed;
}

void Hud::CloseMenuAndResume(Guest g, GuestAddr hud) {
  Sound(g, kSoundMenuOpenClose);
  HidePair(g, hud);
  // Closing takes two states: 4 clears the fade and then moves on to whatever stateAfterFade
  // holds, here state 1, the in-play state.
  H(g, hud).stateAfterFade = 1;
  Go(g, hud, 4);
}

// Returns 0 when it closed the menu and 1 when START was not pressed. Unlike CloseMenuAndResume it
// leaves the sprite pair alone.
uint32_t Hud::CloseMenuOnStart(Guest g, GuestAddr hud) {
  if ((OwnerPressedBits(g, hud) & kHudStartBit) == 0) return 1;
  Sound(g, kSoundMenuOpenClose);
  H(g, hud).stateAfterFade = 1;
  Go(g, hud, 4);
  return 0;
}

// --- opening and closing ----------------------------------------------------------------------

uint32_t Hud::StepMenuState1(Guest g, GuestAddr hud) {
  if (Entered(g, hud)) {
    DisplayFlagsSetModeTwo(g);
    ResumeSoundCategory(g);
  }
  // While the session service is in its state 6, neither of the two ways to open the menu below is
  // tried.
  if (SessionServiceIsState6(g)) return 1;
  GuestAddr setup = GetPlayerSetup(g);
  // A slot's pad outside the Hud's twelve listeners counts as no pad.
  auto pad_of = [&](int32_t slot) -> int32_t {
    if (!PlayerSetup::HasPad(g, setup, slot)) return -1;
    int32_t pad = PlayerSetup::GetPad(g, setup, slot);
    return pad >= 0 && pad < int32_t(kPads) ? pad : -1;
  };
  // Makes the pad the menu's owner before state 2 is asked for, since later states read their
  // buttons through ownerPad. The 0 it returns lets state 2 run in the same update.
  auto open_for = [&](int32_t pad) -> uint32_t {
    H(g, hud).ownerPad = int8_t(pad);
    SetUiPad(g, uint32_t(pad));
    Go(g, hud, 2);
    return 0;
  };
  // Slots are searched from 0 upwards, so when two players press START in the same frame the lower
  // slot gets the menu.
  for (int32_t slot = 0; slot < int32_t(kPads); ++slot) {
    int32_t pad = pad_of(slot);
    if (pad >= 0 && (H(g, hud).padListeners[pad].pad.pressed & kHudStartBit) != 0) {
      return open_for(pad);
    }
  }
  // A busy system UI opens the menu without any button press, for the first slot that has a usable
  // pad. With no such slot the game goes on.
  if (!IsSystemUiBusy(g)) return 1;
  for (int32_t slot = 0; slot < int32_t(kPads); ++slot) {
    int32_t pad = pad_of(slot);
    if (pad >= 0) return open_for(pad);
  }
  return 1;
}

uint32_t Hud::UpdateState2(Guest g, GuestAddr hud) {
  if (Entered(g, hud)) DisplayFlagsSetModeOne(g);
  // Waits here, one update after another, until one of these display flags is set. The sound
  // category is paused only then, not at the button press.
  if (DisplayFlagsAnyOf0And3(g) == 0) return 1;
  PauseSoundCategory(g);
  Go(g, hud, 3);
  return 0;
}

uint32_t Hud::UpdateState3(Guest g, GuestAddr hud) {
  if (Entered(g, hud)) {
    ScreenFadeToColourDefault(g, 12, 0, kShadeFactor);
    Sound(g, kSoundMenuOpenClose);
    UiTextBoxList::Clear(g, QF_HUD_MEMBER(hud, helpBoxes));
  }
  // Asked for at once, so the menu does not wait for the fade to finish. Returning 1 puts the
  // start of state 5 in the next update.
  Go(g, hud, 5);
  return 1;
}

uint32_t Hud::UpdateState4(Guest g, GuestAddr hud) {
  if (Entered(g, hud)) {
    ScreenFadeToClear(g, 12, 0);
    HelpBoxes(g, hud, kOnMenuClose);
  }
  // The fade is started on entry before this test, and the state stays until the fader reports
  // idle. Whoever asks for state 4 must have set stateAfterFade by then.
  if (ScreenFaderIsIdle(g, 0) != 0) Go(g, hud, H(g, hud).stateAfterFade);
  return 1;
}

// --- the top menu -----------------------------------------------------------------------------

namespace {

// The items after resume, in the order they are tested, by their entry tests (the entries'
// positions per game mode are the tests' own).
struct TopMenuRow {
  int32_t (*selected)(Guest, GuestAddr);
  int16_t target;
  bool hidesPair;  // the outcome pages hide the sprite pair themselves
};
// Targets do not simply rise with the entry: entry 6 leads to state 28 and entry 7 to state 27.
constexpr TopMenuRow kTopMenuRows[] = {
    {&MenuEntry1Selected, 6, false},  {&MenuEntry2Selected, 7, false},
    {&MenuEntry3Selected, 10, false}, {&MenuEntry4Selected, 23, false},
    {&MenuEntry5Selected, 26, false}, {&MenuEntry6Selected, 28, true},
    {&MenuEntry7Selected, 27, true}};
static_assert(std::size(kTopMenuRows) == 7);

// The common end of choosing resume and of going back. Its callers have already played the sound
// and hidden the sprite pair.
void ResumeTail(Guest g, GuestAddr hud) {
  PlayerBoxes(g, hud, &Widget::RequestState4);
  H(g, hud).stateAfterFade = 1;
  Go(g, hud, 4);
}

}  // namespace

uint32_t Hud::UpdateState5(Guest g, GuestAddr hud) {
  GuestAddr top = QF_HUD_MEMBER(hud, topMenu);
  if (Entered(g, hud)) {
    int16_t previous = Previous(g, hud);
    // From state 3 or a debug page (33 to 44) the menu opens afresh together with its sprite pair.
    // From any other page it is only brought back, and the pair is left alone: states 26 and 27,
    // which hide it, show it again before they return here.
    if (previous == 3 || (previous >= 33 && previous <= 44)) {
      Open(g, top);
      ShowPair(g, hud);
      PlayerBoxes(g, hud, &Open);
      HelpBoxes(g, hud, kOnMenuOpen);
    } else {
      Widget::RequestState2(g, top);
      HelpBoxes(g, hud, kOnMenuReturn);
      PlayerBoxes(g, hud, &Open);
    }
  }
  if (W(g, top).closedByAccept) {
    // Resume is tested first because it closes the menu with its own sound, whereas the other
    // entries share the item sound and ItemChosen.
    if (MenuEntry0Selected(g, top)) {
      Sound(g, kSoundMenuOpenClose);
      HidePair(g, hud);
      ResumeTail(g, hud);
      return 0;
    }
    Sound(g, kSoundItemChosen);
    ItemChosen(g, hud, top);
    // The first matching row wins. If none matches, control falls through to the back and session
    // checks below.
    for (const TopMenuRow& row : kTopMenuRows) {
      if (!row.selected(g, top)) continue;
      Widget::ForceState5(g, top);
      if (row.hidesPair) HidePair(g, hud);
      PlayerBoxes(g, hud, &Widget::ForceState5);
      Go(g, hud, row.target);
      return 0;
    }
  }
  if (W(g, top).closedByBack) {
    Sound(g, kSoundMenuOpenClose);
    HidePair(g, hud);
    ResumeTail(g, hud);
    return 0;
  }
  if (SessionServiceExists(g)) {
    int32_t n = SessionServiceGetMemberCount(g);       // SessionServiceCallSlot13
    int32_t m = int32_t(CountLocalSessionMembers(g));  // SessionServiceQueryRecord
    // True when every session member is local: 2 members with 2 local ones pass, 3 members with 2
    // local ones do not. Only then does LB open the friends or session UI, and only then is the
    // notice raised.
    if (m >= n) {
      if (OwnerPressedBits(g, hud) & kHudLbBit) ShowFriendsOrSessionUi(g);
      H(g, hud).sessionNotice = 1;
    }
  }
  return 1;
}

// --- state 6 ----------------------------------------------------------------------------------

uint32_t Hud::StepMenuState6(Guest g, GuestAddr hud) {
  GuestAddr panel = QF_HUD_MEMBER(hud, state6Panel);
  if (Entered(g, hud)) {
    // The panel is set up again on each entry, so what an earlier visit left behind does not carry
    // over.
    PagedTextPanel::SetUp(g, panel);
    Widget::RequestState1(g, panel);
  }
  const Widget& w = W(g, panel);
  if (!w.closedByAccept && !w.closedByBack) return 1;
  // Looked at only after accept or back has closed the panel. It then closes the whole menu
  // instead of returning to the top menu.
  if (w.closedByAltBack) {
    CloseMenuAndResume(g, hud);
    return 0;
  }
  Sound(g, kSoundBack);
  Widget::ForceState5(g, panel);
  Go(g, hud, 5);
  return 1;
}

// --- choice lists, single pages, two choices, per-pad pages ------------------------------------

namespace {

// Describes one list page by numbers alone. In state 23, for example, item 1 leads to 25 with a
// signed-in pad and to 29 without, any other item leads to 24, and back leads to 5.
struct ChoiceListRow {
  int16_t state;
  size_t list;
  int16_t freshFrom;        // the previous state of a fresh entry
  int16_t index1;           // where item 1 leads
  int16_t index1SignedOut;  // where item 1 leads without a signed-in active pad (-1: index1)
  int16_t other;            // where any other item leads
  int16_t back;
};
// clang-format off
constexpr ChoiceListRow kChoiceLists[] = {
    {.state = 7, .list = offsetof(Hud, state7Menu), .freshFrom = 5, .index1 = 9, .index1SignedOut = -1, .other = 8, .back = 5},
    {.state = 19, .list = offsetof(Hud, state19Menu), .freshFrom = 10, .index1 = 21, .index1SignedOut = -1, .other = 20, .back = 10},
    {.state = 23, .list = offsetof(Hud, state23Menu), .freshFrom = 5, .index1 = 25, .index1SignedOut = 29, .other = 24, .back = 5},
};
// clang-format on

uint32_t RunRow(Guest g, GuestAddr hud, const ChoiceListRow& row) {
  GuestAddr list = At(hud, row.list);
  if (Entered(g, hud)) {
    // Coming from freshFrom means going deeper into the menu, so the list opens anew. Any other
    // previous state, such as 20 or 21 for the list of state 19, counts as a return.
    if (Previous(g, hud) == row.freshFrom) {
      Open(g, list);
    } else {
      Widget::RequestState2(g, list);
      HelpBoxes(g, hud, kOnMenuReturn);
    }
    return 1;
  }
  const Widget& w = W(g, list);
  if (w.closedByAccept) {
    Sound(g, kSoundItemChosen);
    Widget::ForceState5(g, list);
    ItemChosen(g, hud, list);
    int16_t target = row.other;
    if (W(g, list).selectedIndex == 1) {
      // A negative index1SignedOut ends the test early, so rows without a signed-out target never
      // ask about the sign-in.
      target =
          row.index1SignedOut >= 0 && !IsActivePadSignedIn(g) ? row.index1SignedOut : row.index1;
    }
    Go(g, hud, target);
    return 0;
  }
  if (w.closedByBack) {
    if (w.closedByAltBack) {
      Hud::CloseMenuAndResume(g, hud);
      return 0;
    }
    Sound(g, kSoundBack);
    Widget::ForceState5(g, list);
    // Going back returns 1 and the parent page starts in the next update, whereas accepting
    // returns 0 and its target runs in this one.
    Go(g, hud, row.back);
  }
  return 1;
}

enum class PageOpen : uint8_t { kMenu, kWidget };
constexpr int16_t kBackToPrevious = -1;
// A row states only what differs from a plain page: opened as a menu, left on confirm, the back
// sound, no checks.
struct SinglePageRow {
  // RunRow does not read this field. It exists so that the compile-time checks beside the handler
  // table can prove that the row sits at the right state.
  int16_t state;
  size_t page;
  PageOpen open = PageOpen::kMenu;
  bool pairAroundPage = false;  // hidden on entry, shown again after going back
  bool leavesOnConfirm = true;
  int16_t back;
  int32_t backSound = kSoundBack;  // 0: none
  bool checksOnEntry = false;      // the entry step goes on to the checks
};
// clang-format off
constexpr SinglePageRow kSinglePages[] = {
    {.state = 8,  .page = offsetof(Hud, state8Panel),  .back = 7},
    {.state = 21, .page = offsetof(Hud, state21Panel), .back = 19},
    {.state = 12, .page = offsetof(Hud, state12Panel), .leavesOnConfirm = false, .back = 11},
    {.state = 13, .page = offsetof(Hud, state13Panel), .leavesOnConfirm = false, .back = 11},
    {.state = 24, .page = offsetof(Hud, state24Panel), .open = PageOpen::kWidget, .back = 23},
    {.state = 26, .page = offsetof(Hud, state26Panel), .pairAroundPage = true, .back = 5, .backSound = 0},
    {.state = 29, .page = offsetof(Hud, state29Panel), .back = kBackToPrevious, .backSound = kSoundItemChosen, .checksOnEntry = true},
};
// clang-format on

uint32_t RunRow(Guest g, GuestAddr hud, const SinglePageRow& row) {
  GuestAddr page = At(hud, row.page);
  if (Entered(g, hud)) {
    if (row.open == PageOpen::kMenu) {
      Open(g, page);
    } else {
      Widget::RequestState1(g, page);
    }
    if (row.pairAroundPage) HidePair(g, hud);
    // Rows without checksOnEntry stop here, so their close flags are first read one step later.
    // State 29 reads them in its entry step already.
    if (!row.checksOnEntry) return 1;
  }
  const Widget& w = W(g, page);
  // With leavesOnConfirm off, as in states 12 and 13, an accept does not leave the page; only back
  // does.
  if (!w.closedByBack && !(row.leavesOnConfirm && w.closedByAccept)) return 1;
  if (w.closedByAltBack) {
    Hud::CloseMenuAndResume(g, hud);
    return 0;
  }
  if (row.backSound) Sound(g, row.backSound);
  Widget::ForceState5(g, page);
  if (row.pairAroundPage) ShowPair(g, hud);
  // State 29 has no fixed parent and returns to the state it came from, which is 23 when the
  // signed-out choice led to it.
  Go(g, hud, row.back == kBackToPrevious ? Previous(g, hud) : row.back);
  return 1;
}

// The pages of one state lie next to each other, so the first offset and the element size are
// enough to find page i in either array.
struct PadPagesRow {
  int16_t state;
  size_t first;
  uint32_t stride;
};
constexpr PadPagesRow kPadPages[] = {
    {17, offsetof(Hud, padPanelsA), sizeof(OptionListMap6Panel)},
    {18, offsetof(Hud, padPanelsB), sizeof(OptionListMap7Panel)},
};

uint32_t RunRow(Guest g, GuestAddr hud, const PadPagesRow& row) {
  auto page = [&](uint32_t i) { return At(hud, row.first) + i * row.stride; };
  if (Entered(g, hud)) {
    int32_t connected = 0;
    for (uint32_t i = 0; i < Hud::kPadPages; ++i) connected += IsPadConnected(g, i) != 0 ? 1 : 0;
    using rex::ppc::AddS;
    using rex::ppc::MulS;
    using rex::ppc::SubS;
    // The distance from one page to the next, based on page 0's width; the row relies on all its
    // pages being equally wide.
    float step = AddS(W(g, page(0)).width, kPadPageGap);
    // Each connected pad beyond the first moves the starting x left by step times kShadeFactor; a
    // single pad gives connected - 1 = 0 and lands exactly on kPadRowCentreX. The factor is the
    // one the backdrop fade uses, so changing it moves this row as well. With no pad connected x
    // is computed but not used.
    float x = SubS(kPadRowCentreX, MulS(MulS(step, kShadeFactor), float(connected - 1)));
    for (uint32_t i = 0; i < Hud::kPadPages; ++i) {
      // x advances only for connected pads, so pads 0 and 2 stand next to each other without a gap
      // for pad 1.
      if (IsPadConnected(g, i) != 0) {
        Open(g, page(i));
        W(g, page(i)).position.x = x;
        x = AddS(x, step);
      } else {
        Widget::ForceState5(g, page(i));
      }
    }
    return 1;
  }
  // START on the owner's pad ends the state for everybody, even if other players still have their
  // pages open.
  if (Hud::OwnerPressedBits(g, hud) & kHudStartBit) {
    Sound(g, kSoundBack);
    for (uint32_t i = 0; i < Hud::kPadPages; ++i) {
      if (W(g, page(i)).state.current == 3) Widget::ForceState5(g, page(i));
    }
    Go(g, hud, 16);
    return 1;
  }
  for (uint32_t i = 0; i < Hud::kPadPages; ++i) {
    const Widget& w = W(g, page(i));
    // One page that is still open keeps the state. Only when all pages report closed does the loop
    // end and the way to state 16 open, so the first player to finish waits for the others.
    if (!w.closedFlag && !w.closedByBack) return 1;
  }
  for (uint32_t i = 0; i < Hud::kPadPages; ++i) Widget::ForceState5(g, page(i));
  Go(g, hud, 16);
  return 1;
}

// Turns a table row into a plain function with the handler signature: table and index are template
// arguments, so nothing has to be passed at run time, and the row's type selects the RunRow
// overload.
template <const auto& Rows, size_t I>
uint32_t RowHandler(Guest g, GuestAddr hud) {
  return RunRow(g, hud, Rows[I]);
}

}  // namespace

uint32_t Hud::UpdateState27(Guest g, GuestAddr hud) {
  GuestAddr page = QF_HUD_MEMBER(hud, state27Panel);
  if (Entered(g, hud)) {
    Open(g, page);
    HidePair(g, hud);
    return 1;
  }
  const Widget& w = W(g, page);
  // Only item 0 confirms. It leads to state 31, which RunMenuStep turns into result 2, so the
  // choice leaves the menu and reaches whoever reads the Hud's result.
  if (w.closedByAccept && w.selectedIndex == 0) {
    Sound(g, kSoundFirstOutcome);
    Widget::ForceState5(g, page);
    HelpBoxes(g, hud, kResetBoxes);
    Go(g, hud, 31);
    return 0;
  }
  if (w.closedByBack && w.closedByAltBack) {
    CloseMenuAndResume(g, hud);
    return 0;
  }
  // Any other accepted item is treated just like back: the sprite pair hidden on entry is shown
  // again and the top menu follows.
  if (w.closedByAccept || w.closedByBack) {
    Sound(g, kSoundBack);
    Widget::ForceState5(g, page);
    ShowPair(g, hud);
    Go(g, hud, 5);
  }
  return 1;
}

// --- the step dispatch -----------------------------------------------------------------------

namespace {

constexpr uint32_t kHandledStates = 30;  // 1 to 29 by handler
// Built at compile time, so that the checks below can look into it. Slot 0 stays null because
// RunMenuStep deals with state 0 before it uses the table.
constexpr std::array<StateHandler, kHandledStates> MakeHandlers() {
  std::array<StateHandler, kHandledStates> h{};
  h[1] = &Hud::StepMenuState1;
  h[2] = &Hud::UpdateState2;
  h[3] = &Hud::UpdateState3;
  h[4] = &Hud::UpdateState4;
  h[5] = &Hud::UpdateState5;
  h[6] = &Hud::StepMenuState6;
  h[7] = &RowHandler<kChoiceLists, 0>;
  h[19] = &RowHandler<kChoiceLists, 1>;
  h[23] = &RowHandler<kChoiceLists, 2>;
  h[8] = &RowHandler<kSinglePages, 0>;
  h[21] = &RowHandler<kSinglePages, 1>;
  h[12] = &RowHandler<kSinglePages, 2>;
  h[13] = &RowHandler<kSinglePages, 3>;
  h[24] = &RowHandler<kSinglePages, 4>;
  h[26] = &RowHandler<kSinglePages, 5>;
  h[29] = &RowHandler<kSinglePages, 6>;
  h[17] = &RowHandler<kPadPages, 0>;
  h[18] = &RowHandler<kPadPages, 1>;
  h[27] = &Hud::UpdateState27;
  // Filled last, so a state listed in kRowStepStates would replace a handler set above.
  for (int16_t state : Hud::kRowStepStates) h[size_t(state)] = &Hud::StepMenuRowState;
  return h;
}
constexpr auto kStateHandlers = MakeHandlers();
// Each row names the state it serves.
static_assert(kChoiceLists[0].state == 7 && kChoiceLists[1].state == 19 &&
              kChoiceLists[2].state == 23);
static_assert(kSinglePages[0].state == 8 && kSinglePages[1].state == 21 &&
              kSinglePages[2].state == 12 && kSinglePages[3].state == 13 &&
              kSinglePages[4].state == 24 && kSinglePages[5].state == 26 &&
              kSinglePages[6].state == 29);
static_assert(kPadPages[0].state == 17 && kPadPages[1].state == 18);

// Every state from 1 to 29 has its step.
constexpr bool EveryStateHandled() {
  for (uint32_t state = 1; state < kHandledStates; ++state) {
    if (kStateHandlers[state] == nullptr) return false;
  }
  return true;
}
// A state below kHandledStates without a handler stops the build here, which is why RunMenuStep
// can call through the table without a null test.
static_assert(EveryStateHandled());

}  // namespace

uint32_t Hud::RunMenuStep(Guest g, GuestAddr hud) {
  // Has to come first: it takes over the state that the previous step asked for, and everything
  // below goes by the current one.
  StateLatchCommit(g, QF_HUD_MEMBER(hud, state));
  Hud& h = H(g, hud);
  // Read as unsigned, so a negative state such as -1 becomes 65535, passes every range below and
  // ends in the final return instead of indexing the table.
  uint16_t state = uint16_t(int16_t(h.state.current));
  if (state == 0) {
    Go(g, hud, 1);
    return 0;
  }
  if (state < kHandledStates) {
    return kStateHandlers[state](g, hud);
  }
  if (state <= 32) {
    // States 30, 31 and 32 give the results 1, 2 and 3. The result is written only while the latch
    // reports a change, so a reader may clear it without having it set again on each update.
    if (h.state.changed) h.result = uint32_t(state - 29);
    return 1;
  }
  // State 33 is debug page 0 and state 44 is page 11.
  if (state <= 44) return RunDebugPage(g, hud, uint32_t(state - 33));
  return 1;
}

#undef QF_HUD_MEMBER

}  // namespace qf
