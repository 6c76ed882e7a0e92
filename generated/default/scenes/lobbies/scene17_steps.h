// What the lobby scene 17's states share: the view, the latch's entry and previous state, the
// requested state, the sprite pair and the text boxes, and the online checks before a session.
// Main thread only.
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
inline bool Entering(Guest g, GuestAddr scene) {
  return S17(g, scene).latch.changed != 0;
}
inline int16_t Previous(Guest g, GuestAddr scene) {
  return S17(g, scene).latch.previous;
}
inline void Go(Guest g, GuestAddr scene, int16_t state) {
  S17(g, scene).latch.pending = state;
}
// The sprite pair brought in (slot 1) or put away at once (slot 4).
inline void PairIn(Guest g, GuestAddr scene) {
  rex::CallVirtual<void>(g, rex::AddrOf(scene, &Scene17::spritePair),
                         UiSpritePair::kSlotRequestState2);
}
inline void PairAway(Guest g, GuestAddr scene) {
  rex::CallVirtual<void>(g, rex::AddrOf(scene, &Scene17::spritePair),
                         UiSpritePair::kSlotForceState5);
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
