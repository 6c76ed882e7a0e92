// The lobby scene's state 3: further players join player slots with their own controllers on the
// four join panels (the panels apply the join and leave rules themselves); on confirmation the
// joined controllers become the active-user mask and the player-slot words, in controller order.
#include "core/input/player_slots.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/sound/cue_slot.h"
#include "core/system/user_signin.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/lobbies/scene18or19.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

constexpr uint32_t kConfirmBit = 0x00400000, kBackBits = 0x00802000;
constexpr int32_t kSoundDecide = 69, kSoundBack = 333;
constexpr int32_t kPresenceLobby = 6;

}  // namespace

uint32_t Scene18Or19::StateJoinPanels(Guest g, GuestAddr scene) {
  Scene18Or19& s = g.ref<Scene18Or19>(scene);
  const GuestAddr setup = GetPlayerSetup(g);
  if (s.state.changed) {
    s.clearedWord = 0;
    PlayerSetup::ResetPads(g, setup);
    for (uint32_t k = 0; k < kPads; ++k) {
      Widget::RequestState1(g, JoinPanelAt(scene, k));
      Widget::SetInputEnabled(g, JoinPanelAt(scene, k), 1);
      SetPanelFlagByte(g, JoinPanelAt(scene, k));
    }
  }
  // Presses while the panels open are not looked at.
  if (g.ref<Widget>(JoinPanelAt(scene, 0)).state.current != kWidgetActive) return 1;
  const uint32_t pressed = g.ref<Scene18Or19>(scene).listener.pad.pressed;
  if (pressed & kConfirmBit) {
    RequestSoundById(g, kSoundDecide, 0);
    lobby::AssignJoinedPads(g, JoinPanelAt(scene, 0));
    SetPresenceForAssignedPads(g, scene, kPresenceLobby);
    g.ref<Scene18Or19>(scene).state.pending = g.ref<Scene18Or19>(scene).stateAfterJoin;
    return 1;
  }
  if (pressed & kBackBits) {
    RequestSoundById(g, kSoundBack, 0);
    for (uint32_t k = 0; k < kPads; ++k) Widget::ForceState5(g, JoinPanelAt(scene, k));
    g.ref<Scene18Or19>(scene).state.pending = kTopMenu;
    return 1;
  }
  return 1;
}

}  // namespace qf
