// Guest addresses that answer with host functions, for the virtual tables of platform objects made
// at run time (an audio engine, a movie player). The game reaches those objects only through their
// tables, so every slot needs an address the indirect-call path resolves. The addresses are guest
// heap blocks, outside the image, so they never collide with an address the game gives.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "rex/ppc/guest.h"

namespace qf {

// A fresh guest address answered by `fn`; 0 when the guest heap is exhausted.
rex::GuestAddr MakeHostThunk(rex::Guest g, rex::GuestFunction fn);

// A virtual table of `slots` words: the listed slots answered by their functions, the rest 0 (a
// call through them is logged once and returns 0). 0 when the guest heap is exhausted.
rex::GuestAddr MakeVirtualTable(
    rex::Guest g, uint32_t slots,
    std::initializer_list<std::pair<uint32_t, rex::GuestFunction>> entries);

}  // namespace qf
