// The lobby scenes' ways with their menus and panels: open (slot 16), reactivate, close at once,
// input on, the decide and cancel bytes and the selection that the widget's own input leaves, the
// sounds without a cue, and the two status panels opened or closed each by its own state. Main
// thread only.
#pragma once

#include <cstdint>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/sound/cue_slot.h"
#include "core/system/user_signin.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/option_pages/paged_menus.h"
#include "ui/widgets/widget.h"

namespace qf {

// The lobbies' status panels: SlotImagePanel's draw under the image's own table.
inline constexpr rex::GuestAddr kLobbyStatusPanelVTable = 0x8201D958;
inline constexpr rex::ClassTable kLobbyStatusPanelClass{
    .name = "LobbyStatusPanel", .image = kLobbyStatusPanelVTable, .rows = SlotImagePanel::kSlots};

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

}  // namespace qf::lobby
