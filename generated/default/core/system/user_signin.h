// The game's picture of the local users: who is signed in (and online), the active user with its
// user id and mask, the sign-in change flag the scenes read, the request for the system sign-in
// UI, the privilege checks made before online play, the accepted-invite request and user names.
// All of it lives in guest globals; the notification pump keeps it current. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The sign-in block.
inline constexpr GuestAddr kActivePadWord = 0x82911E60;         // s32, negative = none
inline constexpr GuestAddr kActiveUserXuid = 0x829A2200;        // u64
inline constexpr GuestAddr kActivePadUserMask = 0x829A2214;     // u32
inline constexpr GuestAddr kUserEventFlag = 0x829A21EA;         // u8
inline constexpr GuestAddr kSignedInMask = 0x829A21F4;          // u32
inline constexpr GuestAddr kOnlineSignedInMask = 0x829A21F8;    // u32
inline constexpr GuestAddr kSignedInCount = 0x829A21FC;         // u32
inline constexpr GuestAddr kFirstSignedInUser = 0x82911E5C;     // s32, -1 none
inline constexpr GuestAddr kOnlineOnlySignIn = 0x829A21E9;      // u8
inline constexpr GuestAddr kMinSignedInUsers = 0x829A21F0;      // u32
inline constexpr GuestAddr kMaxSignedInUsers = 0x82911E54;      // u32
inline constexpr GuestAddr kSignInUiRequested = 0x829A2208;     // u8
inline constexpr GuestAddr kSignInUiOption = 0x829A220B;        // u8
inline constexpr GuestAddr kSignInUiPanes = 0x82911E58;         // u32, 1..4
inline constexpr GuestAddr kSystemUiVisible = 0x829A21EB;       // u8
inline constexpr GuestAddr kSignInUiShown = 0x829A220A;         // u8
inline constexpr GuestAddr kSignInUiSuppressed = 0x829A2209;    // u8
inline constexpr GuestAddr kInvitePending = 0x829A220C;         // u8
inline constexpr GuestAddr kInviteUser = 0x829A2210;            // u32
inline constexpr GuestAddr kInviteFetched = 0x829A220D;         // u8
inline constexpr GuestAddr kAcceptedInviteRecord = 0x829A2190;  // the inviter's id at +8
inline constexpr GuestAddr kLiveConnectionStatus = 0x829A2188;  // u32
inline constexpr GuestAddr kSignInSpare = 0x829A220E;           // u8, only cleared

// Users 0..3: the controllers of this console.
inline constexpr uint32_t kLocalUsers = 4;

// Privileges the game checks.
inline constexpr uint32_t kPrivilegeMultiplayer = 254;
// The privileges CheckPrivilege247 and CheckPrivilege246 ask the active user for.
inline constexpr uint32_t kPrivilegeSocial = 247, kPrivilegeContent = 246;

// Active user.
QF_ROUTINE(0x82435188, int32_t, GetActivePadWord);
// Makes `user` the active user: its id fetched (left as it was when the fetch fails), the change
// flag cleared, the mask set to its bit (0 for a user of 32 or more).
void SetActivePad(Guest g, uint32_t user);
uint64_t GetActiveUserId64(Guest g);
// The active user's id as the system reports it now; 0 when it reports none.
uint64_t ActiveUserXuidFromSystem(Guest g);
// The mask becomes the active user's bit (0 without one). Answers the mask's address, which some
// callers take as its result. Also called GetActivePadUserMask.
QF_ROUTINE(0x824352F0, GuestAddr, RefreshActivePadUserMask);
void SetActivePadUserMask(Guest g, uint32_t mask);
QF_ROUTINE(0x82435200, uint8_t, GetUserEventFlag);
QF_ROUTINE(0x82435210, void, ClearUserEventFlag);

// Sign-in queries.
uint32_t IsUserSignedIn(Guest g, int32_t user);
uint32_t IsActivePadSignedInA(Guest g);
// The active user is signed in online.
QF_ROUTINE(0x82435150, uint32_t, IsActivePadSignedIn);
// Bit 0 of the user's sign-in information flags (user -1: the active user); 0 for a user outside
// 0..3 or when the information cannot be read.
uint32_t IsUserLiveEnabled(Guest g, int32_t user);
// 1 when the information cannot be read, else bit 1 of its flags.
uint32_t IsGuestOrUnknownUser(Guest g, int32_t user);
// 1 when one of users 0..3 has the id `xuid`.
uint32_t IsLocalUserXuid(Guest g, uint64_t xuid);

// Rebuilds the two masks, the count and the first signed-in user from the users' sign-in states.
void RefreshSignInState(Guest g);
// Asks for the sign-in UI at the next pump (panes clamped to 1..4); answers 1.
uint32_t RequestSignInUi(Guest g, uint8_t option, uint32_t panes);

// Privileges: every user of the active mask holds the multiplayer privilege (1 also for an empty
// mask); the active user holds privilege 247 or 246.
uint32_t CheckMultiplayerPrivilege(Guest g);
QF_ROUTINE(0x82435538, uint32_t, CheckPrivilege247);
QF_ROUTINE(0x82435598, uint32_t, CheckPrivilege246);

// 1 when an accepted invite from another console waits for the game. Fetches the invite's record
// once; an invite sent from this console's own users is dropped. Also called
// JoinLocalUserToSession.
QF_ROUTINE(0x82435868, uint32_t, FetchAcceptedInvite);

// The signed-in user's name into the wide string `out`; 1 when stored, 0 (string unchanged)
// otherwise.
QF_ROUTINE(0x82435FA8, uint32_t, GetUserName, int32_t user, GuestAddr out);

}  // namespace qf
