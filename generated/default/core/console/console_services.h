// The console services layer as the shared platform services reach it: sign-in state, the system
// notification pump, the platform request step, the message box, the session layer and the two
// console-services overlays. Routines whose address the game gives are reached through it (not
// built yet, they answer 0); the sign-in tests are built; the others are declared here until the
// layer is built.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The active user's index (negative: none) and the mask of users that count as signed in.
inline constexpr GuestAddr kActivePadWord = 0x82911E60;
inline constexpr GuestAddr kSignedInMask = 0x829A21F4;

inline constexpr GuestAddr kSessionLayerInitEntry = 0x82433170;
inline constexpr GuestAddr kGetActivePadWordEntry = 0x82435188;
inline constexpr GuestAddr kIsSystemUiBusyEntry = 0x82435018;

void CreateNotificationListener(Guest g);
void NotificationPump(Guest g);
void PlatformStep(Guest g);
void ResetKeyboardRequest(Guest g);
// 1 when `user` is not negative and its bit is set in the signed-in mask, else 0.
uint32_t IsUserSignedIn(Guest g, int32_t user);
// IsUserSignedIn of the active user.
uint32_t IsActivePadSignedInA(Guest g);
// Opens the system message box: title and message (wide texts), a vector {first, last} of button
// caption addresses, the focus button and style flags. 1 when the box is open.
uint32_t ShowMessageBox(Guest g, GuestAddr title, GuestAddr message, GuestAddr buttons,
                        uint32_t focus, uint32_t flags);
void CreateStorageIndicator(Guest g);
void CreateSessionNoticeOverlay(Guest g);
void UpdateStorageIndicator(Guest g);
void UpdateSessionNoticeOverlay(Guest g);

}  // namespace qf
