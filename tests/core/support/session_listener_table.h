// The session listener's image table as the image holds it, for the tests that start the session
// layer or install its listener.
#pragma once

#include <cstdint>

#include "core/session/session_listener.h"
#include "rex/ppc/guest.h"

namespace qf::test {

// The listener's image table as the image holds it: each slot a word of its own (code nothing else
// answers), for the classes' pass (BindClasses) to answer with the listener's routines.
inline void PlantSessionListenerTable(rex::Guest g) {
  constexpr rex::GuestAddr kListenerCode = 0x82FE0000;
  for (uint32_t slot = 0; slot < kListenerSlots; ++slot) {
    g.set_u32(SessionListener::kVTable + 4 * slot, kListenerCode + 4 * slot);
  }
}

}  // namespace qf::test
