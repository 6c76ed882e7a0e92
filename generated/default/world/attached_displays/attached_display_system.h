// The fighters' status panels of the running game-play scene: one global list of attached
// displays, in creation order, and the two shared text objects the panels draw their texts with.
// The game-play scene sets the system up when it is constructed and tears it down when it is
// destroyed. Main thread only; no locks.
#pragma once

#include <cstdint>

#include "core/initialisers/initialisers.h"
#include "rex/log_once.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The system's words among the collision globals; the flow-layout cursor follows at
// kSlotPassVec2 (two floats), after two start-up floats of the image.
struct AttachedDisplaySystem {
  be<uint32_t> displays;  // the OrderedListHead of all displays; 0 outside a game-play scene
  be<uint32_t> textA;     // shared TextObjects, draw layer 8
  be<uint32_t> textB;
  uint8_t active;  // 1 while the panels are drawn this frame
  uint8_t pad13[3];
};
static_assert(sizeof(AttachedDisplaySystem) == 16);
inline constexpr GuestAddr kAttachedDisplaySystem = 0x829CC928;
inline AttachedDisplaySystem& AttachedDisplaySystemView(Guest g) {
  return g.ref<AttachedDisplaySystem>(kAttachedDisplaySystem);
}

// The shared texts' draw layer.
inline constexpr uint32_t kAttachedDisplayTextLayer = 8;

// A fresh, empty list header and the two shared text objects; cursor (0, 0), not active. A system
// still set up is torn down first, so that no listed display is lost with its header. What finds
// no memory stays 0 (one log line); the passes then walk nothing.
void AttachedDisplaySystemInit(Guest g);
// Destroys every listed display, frees the header and the two text objects; their words become 0.
void AttachedDisplaySystemShutdown(Guest g);

// What the system and its passes report once per scene (each set-up arms them again).
struct AttachedDisplayNotes {
  rex::OnceFlag stillListed;   // a display's Destroy left it listed
  rex::OnceFlag noListUpdate;  // the update pass found no list
  rex::OnceFlag noListDraw;    // the draw pass found no list
};
AttachedDisplayNotes& AttachedDisplayLogNotes();

}  // namespace qf
