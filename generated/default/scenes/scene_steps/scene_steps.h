// Steps that several scenes share as states of their state machines, on any scene whose
// StateLatch lies at +12. Main thread only.
#pragma once

#include <cstdint>

#include "core/scenes/scene.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The start of every scene whose state machine these steps serve: its latch right after the Scene
// base.
struct LatchedScene {
  Scene base;
  StateLatch state;  // +12
};
static_assert(offsetof(LatchedScene, state) == 12);

// A menu screen's listener on player slot 0's controller: active, held while the game is frozen,
// its pad state fetched, `actions` bound (repeat 32, 2), and the pad recorded as its member. The
// pad is answered (-1 when the slot has none).
int32_t ListenToFirstPlayer(Guest g, GuestAddr listener, uint32_t actions);

// A menu screen's background quad: block 99 of the main pack bound (without a main pack there is
// no block, and the quad stays unbound), its colour the image's grey, draw layer 3.
void SetUpMenuBackground(Guest g, GuestAddr quad);

// A menu screen's opening: on entry an 8-frame fade from black (fader 1) and music `track`; once
// the fade is over `next` is requested (0: entered at once), until then 1.
uint32_t FadeInToState(Guest g, GuestAddr scene, int32_t track, int16_t next);
// A menu screen's closing: on entry an 8-frame fade to black (fader 1); once it is over the next
// state is requested (0: entered at once), until then 1.
uint32_t FadeOutToNextState(Guest g, GuestAddr scene);

// State 0 of the main menu and the lobby scenes: on entry the file loader is asked to stop; once
// it has, every file the resource-pack record holds is released, the loader runs again and the
// next state is requested (0). 1 while the loader has not stopped.
uint32_t ReleaseResourcePackAndAdvanceState(Guest g, GuestAddr scene);

// What a session shares with every console as a scene leaves for its match: the primary random
// generator seeded from the session's property 0x1000000A, and its properties 18 and 19 as the
// game state's flag words 0 and 1, each only where the session reports it.
void TakeSessionShares(Guest g);

// The profile record that Settings marks as selected (+219 the group, counted from 2, +220 the slot
// in the group): table index 9 x (group - 2) + slot, stored at `index` when that is not 0. The
// first argument is the caller's scene, unread. A selection outside the 90 records (a fixed page,
// or bytes from a save that no longer fit) names none: 0, nothing stored, one log line.
GuestAddr GetSelectedProfileRecord(Guest g, GuestAddr scene, GuestAddr index);

}  // namespace qf
