// The small operations every step of the Hud's menu is written with: its latch, its sounds, the
// sprite pair and help boxes through their tables, and the widgets' decisions. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records/game_state.h"
#include "core/sound/cue_slot.h"
#include "rex/ppc/guest.h"
#include "scenes/hud/hud.h"
#include "ui/menus/menu_widget.h"

namespace qf::hud_steps {

inline Hud& H(Guest g, GuestAddr hud) {
  return g.ref<Hud>(hud);
}
inline GuestAddr At(GuestAddr hud, size_t offset) {
  return hud + uint32_t(offset);
}
inline Widget& W(Guest g, GuestAddr widget) {
  return g.ref<Widget>(widget);
}

inline bool GameModeZero(Guest g) {
  return GameStateView(g).gameMode == 0;
}
inline void Sound(Guest g, int32_t id) {
  RequestSoundById(g, id, 0);
}
inline void Go(Guest g, GuestAddr hud, int32_t state) {
  H(g, hud).state.pending = int16_t(state);
}
inline bool Entered(Guest g, GuestAddr hud) {
  return H(g, hud).state.changed != 0;
}
inline int16_t Previous(Guest g, GuestAddr hud) {
  return H(g, hud).state.previous;
}

// --- widget operations through their tables ---

// `MenuWidget::Open`: the menu afresh.
inline void Open(Guest g, GuestAddr menu) {
  rex::CallVirtual<void>(g, menu, Widget::kSlotOpen);
}
// The menu backdrop: `UiSpritePair::Show` and `UiSpritePair::Hide`.
inline void ShowPair(Guest g, GuestAddr hud) {
  rex::CallVirtual<void>(g, At(hud, offsetof(Hud, spritePair)), UiSpritePair::kSlotRequestState2);
}
inline void HidePair(Guest g, GuestAddr hud) {
  rex::CallVirtual<void>(g, At(hud, offsetof(Hud, spritePair)), UiSpritePair::kSlotForceState5);
}
// The help boxes (the menu's labels) keep the slots the menu calls them by: a sub-menu entered
// pushes the chosen item's label (OnItemChosen, PushLabel); a menu re-entered from its sub-menu
// (OnMenuReturn, PopLabel), the menu opened or the labels shown again (OnMenuOpen, ShowLabels),
// the menu closing (OnMenuClose) and the labels hidden (ResetBoxes, HideLabels).
inline void HelpBoxes(Guest g, GuestAddr hud, uint32_t slot) {
  rex::CallVirtual<void>(g, At(hud, offsetof(Hud, helpBoxes)), slot);
}
inline void ItemChosen(Guest g, GuestAddr hud, GuestAddr list) {
  rex::CallVirtual<void>(g, At(hud, offsetof(Hud, helpBoxes)), UiTextBoxList::kSlotAdd,
                         ListWidgetGetSelectedValue(g, list));
}
inline constexpr uint32_t kOnMenuReturn = UiTextBoxList::kSlotPrepare;
inline constexpr uint32_t kOnMenuOpen = UiTextBoxList::kSlotOpenAll;
inline constexpr uint32_t kOnMenuClose = UiTextBoxList::kSlotCloseAll;
inline constexpr uint32_t kResetBoxes = UiTextBoxList::kSlotHideAll;

// The two side widgets of the main menu, only in game mode 0.
inline void PlayerBoxes(Guest g, GuestAddr hud, void (*op)(Guest, GuestAddr)) {
  if (!GameModeZero(g)) return;
  for (uint32_t i = 0; i < 2; ++i) {
    op(g, At(hud, offsetof(Hud, playerBoxes)) + i * uint32_t(sizeof(SlotImagePanel)));
  }
}

// The menu widgets in the order the Hud updates and draws them: states 5 to 9, 27, 28, 10 to 16,
// the per-pad pages of states 17 and 18 interleaved (A0, B0 ... A3, B3), states 19 to 26, the
// side widgets (game mode 0 only), then state 29.
inline constexpr size_t kWidgetsBeforePads[] = {
    offsetof(Hud, topMenu),      offsetof(Hud, state6Panel),  offsetof(Hud, state7Menu),
    offsetof(Hud, state8Panel),  offsetof(Hud, state9Panel),  offsetof(Hud, state27Panel),
    offsetof(Hud, state28Panel), offsetof(Hud, state10Menu),  offsetof(Hud, state11Menu),
    offsetof(Hud, state12Panel), offsetof(Hud, state13Panel), offsetof(Hud, state14Panel),
    offsetof(Hud, state15Panel), offsetof(Hud, state16Menu)};
inline constexpr size_t kWidgetsAfterPads[] = {
    offsetof(Hud, state19Menu),  offsetof(Hud, state20Panel), offsetof(Hud, state21Panel),
    offsetof(Hud, state22Panel), offsetof(Hud, state23Menu),  offsetof(Hud, state24Panel),
    offsetof(Hud, state25Panel), offsetof(Hud, state26Panel)};
inline GuestAddr PadPageA(GuestAddr hud, uint32_t i) {
  return At(hud, offsetof(Hud, padPanelsA) + i * sizeof(OptionListMap6Panel));
}
inline GuestAddr PadPageB(GuestAddr hud, uint32_t i) {
  return At(hud, offsetof(Hud, padPanelsB) + i * sizeof(OptionListMap7Panel));
}
inline void ForEachMenuWidget(Guest g, GuestAddr hud, void (*op)(Guest, GuestAddr)) {
  for (size_t offset : kWidgetsBeforePads) op(g, At(hud, offset));
  for (uint32_t i = 0; i < Hud::kPadPages; ++i) {
    op(g, PadPageA(hud, i));
    op(g, PadPageB(hud, i));
  }
  for (size_t offset : kWidgetsAfterPads) op(g, At(hud, offset));
  PlayerBoxes(g, hud, op);
  op(g, At(hud, offsetof(Hud, state29Panel)));
}

}  // namespace qf::hud_steps
