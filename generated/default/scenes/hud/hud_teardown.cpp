/*
 * Hud::Destruct finds each embedded member by its offset and calls the destructor that fits its
 * type, from the state 29 panel back to the pad listeners. Where a panel owns extra parts by name,
 * those go before its menu or widget base. A new owning member needs its own call here, at the
 * place mirroring its construction.
 */
#include "quillfang_pch.h"

#include <cstddef>

#include "core/flow/system_flow.h"
#include "core/main_loop/display_flags.h"
#include "core/text/text_object.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_steps.h"

// `Hud::~Hud`: the game-play scene's destructor tears its Hud down with it. Every member that owns
// something goes, in the reverse order of construction; the pages, the latch and the plain fields
// own nothing. The Hud's own memory is its scene's.

namespace qf {

namespace {

using namespace hud_steps;

void DestroyMenu(Guest g, GuestAddr hud, size_t offset) {
  MenuWidgetDestruct(g, At(hud, offset));
}

}  // namespace

void Hud::Destruct(Guest g, GuestAddr hud) {
  DisplayFlagsClear(g);

  DestroyMenu(g, hud, offsetof(Hud, state29Panel));
  // The test decrements first, so the body sees 1, then 0, without unsigned wrap. The loop does
  // not use PlayerBoxes, which would skip both widgets outside game mode 0.
  for (uint32_t i = 2; i-- > 0;) {
    MenuWidgetDestruct(g, At(hud, offsetof(Hud, playerBoxes) + i * sizeof(SlotImagePanel)));
  }
  DestroyMenu(g, hud, offsetof(Hud, state26Panel));
  // The leaderboard (state 25): its title, its message menu, its widget.
  GuestAddr s25 = At(hud, offsetof(Hud, state25Panel));
  // Both parts live inside the panel, so they must go while its widget base still stands.
  TextObjectDestruct(g, AddrOf(s25, &LeaderboardPanel::title));
  MenuWidgetDestruct(g, AddrOf(s25, &LeaderboardPanel::messageMenu));
  Widget::Destruct(g, s25);
  GuestAddr s24 = At(hud, offsetof(Hud, state24Panel));
  TextObjectDestruct(g, AddrOf(s24, &LocalRankingPanel::title));
  Widget::Destruct(g, s24);
  DestroyMenu(g, hud, offsetof(Hud, state23Menu));
  Widget::Destruct(g, At(hud, offsetof(Hud, state22Panel)));
  DestroyMenu(g, hud, offsetof(Hud, state21Panel));
  DestroyMenu(g, hud, offsetof(Hud, state20Panel));
  DestroyMenu(g, hud, offsetof(Hud, state19Menu));
  // All B pages go before all A pages, unlike the interleaved order of ForEachMenuWidget.
  for (uint32_t i = kPadPages; i-- > 0;) MenuWidgetDestruct(g, PadPageB(hud, i));
  for (uint32_t i = kPadPages; i-- > 0;) MenuWidgetDestruct(g, PadPageA(hud, i));

  DestroyMenu(g, hud, offsetof(Hud, state16Menu));
  GuestAddr s15 = At(hud, offsetof(Hud, state15Panel));
  // The frame quad is the derived part, so it precedes the menu beneath it.
  QuadSprite::Destruct(g, AddrOf(s15, &FramedMenuWidget::frameQuad));
  MenuWidgetDestruct(g, s15);
  SixSpriteMenuWidget::Destruct(g, At(hud, offsetof(Hud, state14Panel)));
  PanelDestroyGraphicsMembers(g, At(hud, offsetof(Hud, state13Panel)));
  FourSpriteMenuWidget::Destruct(g, At(hud, offsetof(Hud, state12Panel)));

  for (size_t offset :
       {offsetof(Hud, state11Menu), offsetof(Hud, state10Menu), offsetof(Hud, state28Panel),
        offsetof(Hud, state27Panel), offsetof(Hud, state9Panel), offsetof(Hud, state8Panel),
        offsetof(Hud, state7Menu)}) {
    DestroyMenu(g, hud, offset);
  }
  Widget::Destruct(g, At(hud, offsetof(Hud, state6Panel)));
  DestroyMenu(g, hud, offsetof(Hud, topMenu));

  UiTextBoxList::Destruct(g, At(hud, offsetof(Hud, helpBoxes)));
  UiSpritePair::Destruct(g, At(hud, offsetof(Hud, spritePair)));
  QuadSprite::Destruct(g, At(hud, offsetof(Hud, noticePlate)));
  TextObjectDestruct(g, At(hud, offsetof(Hud, noticeText)));
  for (uint32_t i = kPads; i-- > 0;) {
    InputListener::Destruct(g, At(hud, offsetof(Hud, padListeners) + i * sizeof(InputListener)));
  }
}

}  // namespace qf
