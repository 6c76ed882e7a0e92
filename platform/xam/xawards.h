// The console's award requests as the system library sends them, and the achievements view. The
// local profile keeps nothing of a console's profile: an achievement is unlocked in the runtime's
// achievement list (whose notification shows the unlock), gamer pictures and avatar awards are
// only logged. Every request completes afterwards with success (xoverlapped.h); the achievements
// view of the console cannot open here.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::xapi {

using rex::Guest;
using rex::GuestAddr;

// An entry of an award request: 8 bytes, {u32 user index, u32 award number}.
inline constexpr uint32_t kAwardEntrySize = 8;

// System message 0xB0008 of application 251: unlocks the achievements of `count` entries.
uint32_t RequestAwardB0008(Guest g, uint32_t count, GuestAddr entries, GuestAddr overlapped);
// System message 0xB0071 of application 251: the avatar awards of `count` entries.
uint32_t RequestAwardB0071(Guest g, uint32_t count, GuestAddr entries, GuestAddr overlapped);
// Awards gamer picture `tile` to `user`.
uint32_t XamWriteGamerTile(Guest g, uint32_t user, uint32_t tile, uint32_t reserved,
                           GuestAddr overlapped);
// Answers 1627: the console's achievements view cannot be shown here.
uint32_t XamShowAchievementsUI(Guest g, uint32_t user);

}  // namespace qf::xapi
