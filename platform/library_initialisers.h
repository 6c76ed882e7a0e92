// The start-up initialisers that the console libraries linked into the game image bring with
// them (the audio effect registrations, XACT3, the online wrappers, the network session library).
// The start-up code calls them from the image's initialiser table with the game's own; our
// stand-ins of those libraries keep no guest globals that need them, so each does nothing.
#pragma once

#include <array>
#include <utility>

#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"

namespace qf::platform_init {

inline constexpr auto kLibraryInitialisers = std::to_array<uint32_t>({
    0x82903CE8, 0x82903D78, 0x82903FB8,              // XAudio2 effect registration
    0x829044D8,                                      // voice chat engine effect registration
    0x82904048, 0x82904070, 0x82904098, 0x829040C0,  // XACT3
    0x829040E8, 0x82904120, 0x82904148, 0x82904180,  // XACT3
    0x829043D8,                                      // online API wrappers
    0x82904428,                                      // network session library
});
static_assert(kLibraryInitialisers.size() == 14);

// Initialiser I: nothing to set up. (One routine per address: the function table holds no host
// routine twice.)
template <const auto& Rows, size_t I>
struct LibraryInitialiser {
  static constexpr rex::GuestAddr kAddress = Rows[I];
  static void Run(rex::Guest) {}
};

}  // namespace qf::platform_init
