// Player slots and the synchronised-input records' readers and setters: the gate and status bytes
// the main loop and the scenes test, the membership resets, the input delay setting, member
// queries, the local player slots, the play order, and the controller tables the settings write.
// Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

uint8_t IsFrameGateOpen(Guest g);
// Also called IsUpdateHeld (the update holds while synchronised play has failed).
uint8_t IsSyncFailed(Guest g);
uint8_t IsSyncReady(Guest g);
QF_ROUTINE(0x82419E78, uint8_t, GetMembershipEndFlag);
// Membership latch back to state 0, the four answer masks and the ready flag cleared.
QF_ROUTINE(0x82419DB0, void, ResetSessionMembership);
// The failure flag cleared, then the membership latch back to state 0.
void ResetSessionMembershipAndResume(Guest g);
// The delay setting of the session modes other than one, clamped to 1..36.
QF_ROUTINE(0x8241B950, void, SetInputDelayDefault, int32_t frames);

// 1 when the member is local or its inputs have reached the frame being played.
uint32_t IsMemberFrameAvailable(Guest g, uint32_t member);
// Every local member below the member count answered in the profile round.
void MarkLocalMembersAnswered(Guest g);
// Sets every local member's bit in the answer masks at `a` and `b` (atomically: the exchange's
// handlers set bits in them too).
void MarkLocalMembers(Guest g, GuestAddr a, GuestAddr b);
// 1 when two or more members play and some member's language differs from member 0's.
QF_ROUTINE(0x82419E98, uint32_t, MemberLanguagesDiffer);

// Local player slot k = `slot`; k is 0-3 (how many assigned controllers lie below the one given).
QF_ROUTINE(0x82419E30, void, SetSlotUserWord, uint32_t slot, uint32_t k);
// The player slot of member `user` when it is local (by its rank among the local members), else
// -1.
uint32_t GetLocalPlayerUserWord(Guest g, uint32_t user);

QF_ROUTINE(0x82419F80, void, ResetPlayOrder);
// 1 after copying `count` (1..12) member indexes from `order`; else 0 after ResetPlayOrder.
QF_ROUTINE(0x8241A088, uint32_t, SetPlayOrder, GuestAddr order, int32_t count);
// The entry at `position`; -1 stands for the cursor; a cursor of -1 or a position outside 0..11
// reads position 0.
QF_ROUTINE(0x8241A170, uint8_t, GetPlayOrderEntry, int32_t position);
// The position to act on: from the cursor forward, the first entry whose member is in the session
// (the cursor moves there); 12 when none; 0 while the play order is not in force.
uint32_t FindPlayOrderPosition(Guest g);

// The settings' controller tables; a pad of 4 or more changes nothing.
void SetPadOutputFlag(Guest g, uint32_t pad, uint8_t flag);
// Button word `index` (0-14) of a controller's configuration; any other index is refused with a
// log line, as indexes come from the settings.
void SetPadButtonWord(Guest g, uint32_t pad, uint32_t index, uint32_t value);
// Both levels of every controller port back to the default level (the display's freeze calls it).
// Also called DisplayBlockReset.
void ResetPadOutputLevels(Guest g);

}  // namespace qf
