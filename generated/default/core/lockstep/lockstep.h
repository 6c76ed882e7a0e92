// Lockstep online play: every console records its own members' button words, exchanges them with
// the other consoles of the session, and plays a frame only once every member's word for it is
// known. This header holds the match start and finish, the exchange messages and their handlers,
// the play order and the bandwidth estimate, the session-membership machine that drives a match
// frame by frame, and the paced senders.
//
// Threads: the machine, the senders and the start and finish run on the main thread inside the
// controller update. The three handlers run wherever the session library dispatches (the session
// worker or the main thread's pumps); they publish ring cells and member frames with release
// stores and set answer-mask bits with atomic read-modify-write, and the member-left handler takes
// the sync mutex as the machine does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/input/input_globals.h"
#include "core/session/session_listener.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The outgoing input packet: u32 newest frame, u16 frames per member, u16 member mask, then the
// streams. Its data area holds 2,304 bytes, less than the largest packet (12 members of 72 frames,
// every word different): packets are built in a buffer of kInputPacketMaxSize instead.
inline constexpr GuestAddr kInputPacket = 0x8297EE98;
inline constexpr uint32_t kInputPacketSize = 2312;
inline constexpr uint32_t kMaxPacketFrames = 72;  // 2 x the largest delay
inline constexpr uint32_t kInputPacketMaxSize = 8 + kMembers * (4 * (kMaxPacketFrames + 3));
static_assert(kInputPacketMaxSize == 3608);

// The notice a console sends when it sees a member gone: u32 member index, u32 its next frame.
inline constexpr GuestAddr kMemberLeftNotice = 0x8297EDC4;

// Event ids of the exchange.
inline constexpr uint32_t kSyncMessageEvent = 1, kInputPacketEvent = 2, kMemberLeftEvent = 9;

// The match settings: the 4-byte value of session property 0x1000001F.
struct MatchSettings {
  int8_t delay;       // input delay in frames, clamped to 1..36
  uint8_t sendClass;  // selector of the send class
  uint8_t spacing;    // base of the send interval, clamped to 1..12
  uint8_t playOrder;  // 2: the play order is in force
};
static_assert(sizeof(MatchSettings) == 4);
inline constexpr uint8_t kPlayOrderSelector = 2;
inline constexpr int32_t kMaxInputDelay = 36;
inline constexpr uint32_t kMaxSendSpacing = 12;

inline constexpr uint32_t kFramesEntryWords = 72;
inline constexpr uint32_t kMessageEntries = 4;  // entries of each outgoing typed message

// The frames message's entry as this console keeps it: plain words. The copy it sends may carry a
// packed stream instead (a negative count: -frames).
struct FramesEntry {
  be<uint64_t> xuid;
  be<uint32_t> first;  // frame of words[0]
  be<int32_t> frames;
  be<uint32_t> words[kFramesEntryWords];
};
static_assert(offsetof(FramesEntry, words) == 16);
static_assert(sizeof(FramesEntry) == 304);

struct FramesMessage {
  SyncMessageHeader header;
  FramesEntry entries[kMessageEntries];
};
static_assert(sizeof(FramesMessage) == kFramesMessageSize);

// The input packet's header; the members' packed streams follow.
struct InputPacketHeader {
  be<uint32_t> newest;  // frame of the first word of each stream; the streams run backwards
  be<uint16_t> frames;
  be<uint16_t> mask;  // the members that have a stream, in member order
};
static_assert(sizeof(InputPacketHeader) == 8);

// The hold word: a member holding exactly it for kMemberCountdownStart played frames is let go.
inline constexpr uint32_t kHoldWord = 0x00400000;
inline constexpr uint32_t kHandshakeFrameLimit = 1875;
inline constexpr uint32_t kMemberWaitSliceMs = 48;
inline constexpr uint32_t kMemberWaitLimitMs = 5000;
inline constexpr uint32_t kSendRetryAttempts = 10;
inline constexpr uint32_t kSendFlagsPlain = 3, kSendFlagsOrdered = 0x43, kNoticeSendFlags = 1;

// One cell of the input ring: frame f of member i is at row f mod 720.
inline GuestAddr RingCell(uint32_t frame, uint32_t member) {
  return kSyncInputRing + 8 * ((frame % kSyncInputRingRows) * kMembers + member);
}

// --- Match start and finish ---------------------------------------------------------------------
QF_ROUTINE(0x8241B1B0, void, StartSynchronisedPlay);
uint32_t FinishSynchronisedPlay(Guest g);
void ClearFramesMessage(Guest g, GuestAddr message);
void InitMatchSettings(Guest g, GuestAddr block);
void SetInputSendClass(Guest g, uint32_t n);
void SetInputSendSpacing(Guest g, uint32_t n);

// --- Exchange messages ---------------------------------------------------------------------------
QF_ROUTINE(0x8241B8F8, void, RegisterSyncEventHandlers);
// The handlers as the session dispatch calls them: the sender's XUID, a copy of the payload and
// the payload's size in bytes.
void HandleSyncMessage(Guest g, uint64_t sender, GuestAddr message, uint32_t size);
void HandleInputPacket(Guest g, uint64_t sender, GuestAddr packet, uint32_t size);
void HandleMemberLeftNotice(Guest g, uint64_t sender, GuestAddr notice, uint32_t size);
uint32_t GetActiveUserMemberIndex(Guest g);
void StoreMemberInput(Guest g, uint32_t member, GuestAddr word, uint32_t frame);
uint32_t SendInputPacket(Guest g, uint32_t frame, uint32_t option);
// Packs frames `newest`, newest - 1, ... (`frames` of them, at most kMaxPacketFrames) of each
// member below the member count whose bit is in `members` into a packet at `packet` (room for
// kInputPacketMaxSize bytes); answers its length.
uint32_t BuildInputPacket(Guest g, GuestAddr packet, uint32_t newest, uint32_t frames,
                          uint32_t members);

// --- Play order and bandwidth estimate ----------------------------------------------------------
QF_ROUTINE(0x8241B9F0, void, SortPlayOrderByConnection);
uint32_t RateBandwidth(uint32_t bits_per_second);
int32_t MaxMemberRecordField28(Guest g);
uint32_t FramesMessageSize(Guest g, GuestAddr message);
QF_ROUTINE(0x82432F00, uint32_t, EstimateInputBandwidth, GuestAddr settings,
           int32_t consoles_members);
// Calls a member waits after it was sent to, for a send class and spacing.
uint32_t SendInterval(uint32_t send_class, uint32_t spacing);

// --- The session-membership machine ---------------------------------------------------------
void RunSessionMembership(Guest g);
uint32_t SessionMembershipStep(Guest g);
void RecordLocalInputs(Guest g);
uint32_t AreLocalMembersProfiled(Guest g);
uint32_t AreAllMembersProfiled(Guest g);
void MarkLocalMembersGreeted(Guest g);
uint32_t AreAllMembersGreeted(Guest g);
uint32_t SendOrderedInputPacket(Guest g, uint32_t option);
uint32_t WaitMemberInput(Guest g, uint32_t member, GuestAddr out);

// --- Senders -------------------------------------------------------------------------------------
uint32_t SendProfileMessage(Guest g);
uint32_t SendGreetingMessage(Guest g);
uint32_t SendLocalInputFrames(Guest g, uint32_t after_stall);
uint32_t SendToRemoteMembersPaced(Guest g, GuestAddr data, uint32_t size, uint32_t id,
                                  uint32_t flag_choice);
uint32_t SendToRemoteMembersRetry(Guest g, GuestAddr data, uint32_t size, uint32_t id,
                                  uint32_t flags);

}  // namespace qf
