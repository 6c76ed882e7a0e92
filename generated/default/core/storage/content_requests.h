// The starters of the content requests of the console services layer: a save, a load or a delete
// of one file in the game's saved-game package on the chosen storage device. Each answers 1 when
// its request started (the content flows carry it out on later frames) and 0 when it was refused.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Saves `size` bytes from `data` as the file `name` (narrow); `display_name` (UTF-16, may be 0)
// names the package. The data is read on later frames: it must stay in place until the save ends.
uint32_t RequestContentSaveEntry(Guest g, GuestAddr name, GuestAddr display_name, GuestAddr data,
                                 uint32_t size);
// Reads the file `name` into `destination` (at most `capacity` bytes).
uint32_t RequestContentLoad(Guest g, GuestAddr name, GuestAddr destination, uint32_t capacity);
// Enumerates the saved-game packages and deletes the one holding the file `name`.
uint32_t RequestContentDelete(Guest g, GuestAddr name);

}  // namespace qf
