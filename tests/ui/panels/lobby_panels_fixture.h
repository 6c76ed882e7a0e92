// The lobby panels' tests: the menu fixture with sounds recorded, the players' pads, the image's
// number formats and value markers, and the texts queued on a menu's two text objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/settings.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "tests/core/support/session_services.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/option_pages/option_pages_constants.h"

namespace qf::test {

class LobbyPanelsTest : public SessionServices<MenuTest> {
 protected:
  static constexpr uint32_t kLeft = 0x04, kRight = 0x08, kStickRight = 0x80, kA = 0x1000;

  LobbyPanelsTest() {
    InstallVoiceBank();
    image().WideString(kGroupedNumberFormat, u"%d");
    image().WideString(ui::kLeftMarkerText, u"<");
    image().WideString(ui::kRightMarkerText, u">");
    for (int32_t slot = 0; slot < 12; ++slot) SetPad(slot, false);
  }

  Settings& S() { return SettingsView(g()); }
  void SetPad(int32_t slot, bool held) {
    if (held) {
      PlayerSetup::SetPad(g(), GetPlayerSetup(g()), slot, uint8_t(slot));
    } else {
      PlayerSetup::ClearPad(g(), GetPlayerSetup(g()), slot);
    }
  }
  void Press(rex::GuestAddr w, uint32_t pressed) {
    W(w).input.pad.pressed = pressed;
    W(w).input.pad.held = 0;
  }
  // One frame of a side-input operation on a list position; answers the sounds it requested.
  template <class F>
  std::vector<uint32_t> Side(F step, rex::GuestAddr menu, int32_t position, uint32_t pressed) {
    W(menu).selectedIndex = position;
    Press(menu, pressed);
    ClearSounds();
    step(g(), menu);
    return Sounds();
  }
  // The texts queued on the primary (then the secondary) text object since the last call.
  std::vector<std::u16string> Drawn(rex::GuestAddr menu) {
    std::vector<std::u16string> out;
    for (uint32_t at :
         {uint32_t(offsetof(Widget, primaryText)), uint32_t(offsetof(Widget, secondaryText))}) {
      auto& t = g().ref<TextObject>(menu + at);
      for (rex::GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
        out.push_back(stl::WString::Read(g(), n + kTextNodeText));
      }
      t.nodesEnd = t.nodesBegin.get();
    }
    return out;
  }
  // A row position and a colour on the heap, for the value draws.
  rex::GuestAddr Row() {
    rex::GuestAddr a = Alloc(32, 16);
    image().Floats(a, {10, 20, 0, 0, 1, 1, 1, 1});
    return a;
  }
};

}  // namespace qf::test
