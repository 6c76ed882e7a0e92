// The lobby scenes' ways with their menus and panels: open (slot 16), reactivate, close at once,
// input on, the decide and cancel bytes and the selection that the widget's own input leaves, the
// sounds without a cue, and the two status panels opened or closed each by its own state. Main
// thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/shared/table_only_class.h"
#include "core/sound/cue_slot.h"
#include "core/system/user_signin.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/elements/sprite_pair.h"
#include "ui/elements/text_box_list.h"
#include "ui/menus/menu_widget.h"
#include "ui/option_pages/paged_menus.h"
#include "ui/widgets/widget.h"

namespace qf {

// The lobbies' status panels: SlotImagePanel's view and draw under the image's own table.
struct LobbyStatusPanel : TableOnlyClass<0x8201D958> {};
inline constexpr rex::ClassTable kLobbyStatusPanelClass{
    .name = "LobbyStatusPanel", .image = LobbyStatusPanel::kVTable, .rows = SlotImagePanel::kSlots};

}  // namespace qf

namespace qf::lobby {

using rex::Guest;
using rex::GuestAddr;

inline constexpr int32_t kSoundDecide = 69, kSoundBack = 333, kSoundProgressDecide = 1;

inline void Sound(Guest g, int32_t id) {
  RequestSoundById(g, id, 0);
}
inline void Open(Guest g, GuestAddr widget) {
  rex::CallVirtual<void>(g, widget, Widget::kSlotOpen);
}
inline void Reactivate(Guest g, GuestAddr widget) {
  Widget::RequestState2(g, widget);
}
inline void Close(Guest g, GuestAddr widget) {
  Widget::ForceState5(g, widget);
}
inline void EnableInput(Guest g, GuestAddr widget) {
  Widget::SetInputEnabled(g, widget, 1);
}
inline bool Decided(Guest g, GuestAddr widget) {
  return g.ref<Widget>(widget).closedByAccept != 0;
}
inline bool Cancelled(Guest g, GuestAddr widget) {
  return g.ref<Widget>(widget).closedByBack != 0;
}
inline int32_t Selected(Guest g, GuestAddr widget) {
  return g.ref<Widget>(widget).selectedIndex;
}
inline bool SignedIn(Guest g) {
  return IsActivePadSignedIn(g) != 0;
}
// The session switches of the stage set-up (+15 and +20) cleared.
inline void ClearSessionSwitches(Guest g) {
  SystemSwitches& s = g.ref<SystemSwitches>(GetSystemSwitches(g));
  s.stageOverride = 0;
  s.byte20 = 0;
}
// Whether the saved run names a next stage (ProgressData +4119).
inline bool ProgressSaved(Guest g) {
  return ProgressDataView(g).tail.stageType != 0;
}

// A cancelled menu: the back sound, the menu closed at once, `state` requested next frame (the
// scene's latch at +12). Answers 1.
inline uint32_t BackTo(Guest g, GuestAddr scene, GuestAddr menu, int16_t state) {
  Sound(g, kSoundBack);
  Close(g, menu);
  g.ref<LatchedScene>(scene).state.pending = state;
  return 1;
}

// The status panels at `first`, `count` of them `stride` bytes apart: each closed (state 4) while
// it shows, or opened while it does not.
inline void CloseStatusPanels(Guest g, GuestAddr first, uint32_t count, uint32_t stride) {
  for (uint32_t k = 0; k < count; ++k) {
    const GuestAddr panel = first + stride * k;
    if (Widget::IsInStates1To3(g, panel)) Widget::RequestState4(g, panel);
  }
}
inline void OpenStatusPanels(Guest g, GuestAddr first, uint32_t count, uint32_t stride) {
  for (uint32_t k = 0; k < count; ++k) {
    const GuestAddr panel = first + stride * k;
    if (!Widget::IsInStates1To3(g, panel)) Open(g, panel);
  }
}

// The members every lobby scene holds at the same places: the sprite pair shown with the menus
// (slot 1 brings it in, slot 4 puts it away at once) and the help lines under them.
inline constexpr uint32_t kSpritePairOffset = 256, kHelpTextsOffset = 624;
inline void PairIn(Guest g, GuestAddr scene) {
  rex::CallVirtual<void>(g, scene + kSpritePairOffset, UiSpritePair::kSlotRequestState2);
}
inline void PairAway(Guest g, GuestAddr scene) {
  rex::CallVirtual<void>(g, scene + kSpritePairOffset, UiSpritePair::kSlotForceState5);
}
inline void Help(Guest g, GuestAddr scene, uint32_t slot) {
  rex::CallVirtual<void>(g, scene + kHelpTextsOffset, slot);
}
// A help-line call that takes the menu's selected value.
inline void HelpWithSelection(Guest g, GuestAddr scene, uint32_t slot, GuestAddr menu) {
  rex::CallVirtual<void>(g, scene + kHelpTextsOffset, slot, ListWidgetGetSelectedValue(g, menu));
}

// A lobby's state machine as a table: row k is state k's handler; the state after the last
// publishes the exit code.
struct StateRow {
  int16_t state;
  StateHandler handler;
};
template <size_t N>
constexpr bool StatesInOrder(const std::array<StateRow, N>& rows) {
  for (size_t i = 0; i < N; ++i) {
    if (rows[i].state != int16_t(i)) return false;
  }
  return true;
}
// One pass: the latch (+12) committed, then the current state's handler (0: run again at once, 1:
// the frame's work is done); in the publishing state the exit code (0 made `fallback`) goes to
// the scene's holder and the pass answers 1, as it does past it.
uint32_t RunStatesThenPublishExit(Guest g, GuestAddr scene, std::span<const StateRow> rows,
                                  uint32_t fallback, const char* name);

// The four join panels from `first`, a JoinPanel apart: each built with its name text, then set
// up on one row (x from the image's start and step, panel k listening to controller k), and torn
// down from the last to the first.
void ConstructJoinPanels(Guest g, GuestAddr first);
void SetUpJoinPanels(Guest g, GuestAddr first);
void DestructJoinPanels(Guest g, GuestAddr first);
// The joining confirmed: every panel closed at once; each controller that holds a player slot
// gets its panel number as that slot's user word, and the joined panels become the active-user
// mask.
void AssignJoinedPads(Guest g, GuestAddr first);

// The saved profile selection (Settings +219 the page, +220 the row) pulled into what the page
// set shows now: pages 0 and 1, then a page per nine profiles in use; a row stays within its page
// and, on the last page, on a profile.
void ClampSavedProfilePage(Guest g);
// The page set opened on the saved selection, and the selection saved back from it.
void OpenProfilePages(Guest g, GuestAddr view);
void SaveProfileSelection(Guest g, GuestAddr view);

// The scene's latch (+12): whether this is the state's first pass, the state before it, and the
// state requested next.
inline bool Entering(Guest g, GuestAddr scene) {
  return g.ref<LatchedScene>(scene).state.changed != 0;
}
inline int16_t Previous(Guest g, GuestAddr scene) {
  return g.ref<LatchedScene>(scene).state.previous;
}
inline void Request(Guest g, GuestAddr scene, int16_t state) {
  g.ref<LatchedScene>(scene).state.pending = state;
}

// The name check's state. On entry, with `needed`, the system text check starts on the selected
// profile's name and `wait` opens; without it, or without a selected profile, `passed` follows at
// once (0), and a check that cannot start returns to the previous state. Then, once the check has
// finished, `wait` is closed and `passed` or `refused` follows (0); until then 1.
uint32_t RunNameCheck(Guest g, GuestAddr scene, bool needed, GuestAddr wait, int16_t passed,
                      int16_t refused);
// The new name's state: on entry the keyboard opens for `text` (`units` long) on the selected
// profile's name for player slot 0's controller; once it answers, the name is stored and `check`
// follows (0). A keyboard that cannot open, is cancelled or fails, or a selection that names no
// profile, leads to `back` with nothing written (1).
uint32_t RunNameEntry(Guest g, GuestAddr scene, GuestAddr text, uint32_t units, int16_t back,
                      int16_t check);
// The fade-out of a lobby: on entry, when the session is under way, what it shares is taken and
// the name records and the membership reset, with the sprite pair `pair` put away; then the fade
// to the next state.
uint32_t FadeOutTakingSession(Guest g, GuestAddr scene, GuestAddr pair);

// The system text check started on a profile's name (up to its terminator, 16 units at most).
// False when the check could not start.
bool StartNameCheck(Guest g, GuestAddr record);
// The on-screen keyboard opened for a profile name into `text` (`units` long) with the name of
// the profile `record` as its default text (none for 0), read no further than its field: 16 units
// at most, as a name is kept. For player slot 0's controller; false when it cannot open.
bool OpenNameKeyboard(Guest g, GuestAddr text, uint32_t units, GuestAddr record);
// The keyboard's answer made the profile's name: 16 units and the terminator, a blank name
// replaced by the date's.
void StoreKeyboardName(Guest g, GuestAddr record, GuestAddr text);

}  // namespace qf::lobby
