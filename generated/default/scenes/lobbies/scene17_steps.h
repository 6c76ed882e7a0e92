// What the lobby scene 17's states share: the view, the requested state, the text boxes and the
// online checks before a session (the latch and the sprite pair are the lobbies' own steps). Main
// thread only.
#pragma once

#include <cstdint>

#include "core/system/user_signin.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/lobbies/lobby_steps.h"
#include "scenes/lobbies/scene17.h"

namespace qf {

inline Scene17& S17(Guest g, GuestAddr scene) {
  return g.ref<Scene17>(scene);
}
inline void Go(Guest g, GuestAddr scene, int16_t state) {
  S17(g, scene).latch.pending = state;
}
inline void Boxes(Guest g, GuestAddr scene, uint32_t slot) {
  rex::CallVirtual<void>(g, rex::AddrOf(scene, &Scene17::textBoxes), slot);
}
// The checks before an online step: 0 when the active controller's user is not signed in, 1 when
// the multiplayer privilege is missing, -1 when both pass.
inline int16_t OnlineCheckFailure(Guest g) {
  if (!lobby::SignedIn(g)) return 0;
  if (!CheckMultiplayerPrivilege(g)) return 1;
  return -1;
}

}  // namespace qf
