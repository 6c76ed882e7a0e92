// The guest globals of the controller layer: pad polling and pad records, the input listeners'
// tables, the start-up objects, and the player-slot and synchronised-input records. All big-endian,
// at fixed guest addresses; per-member tables have one entry per session member 0-11, of which the
// local controllers are 0-3. Main thread only unless a record says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kMembers = 12;
inline constexpr uint32_t kLocalPads = 4;

// --- Button words -----------------------------------------------------------------------------
// The 25-bit word of one member for one frame. Each nibble of the low twelve bits is up, down,
// left, right of one direction source: D-pad, left stick, right stick.
inline constexpr uint32_t kButtonUp = 0x1, kButtonDown = 0x2, kButtonLeft = 0x4, kButtonRight = 0x8;
inline constexpr uint32_t kLeftStickUp = 0x10, kLeftStickDown = 0x20, kLeftStickLeft = 0x40,
                          kLeftStickRight = 0x80;
inline constexpr uint32_t kRightStickUp = 0x100, kRightStickDown = 0x200, kRightStickLeft = 0x400,
                          kRightStickRight = 0x800;
inline constexpr uint32_t kButtonA = 0x1000, kButtonB = 0x2000, kButtonX = 0x4000,
                          kButtonY = 0x8000;
inline constexpr uint32_t kButtonLeftShoulder = 0x10000, kButtonRightShoulder = 0x20000;
inline constexpr uint32_t kButtonLeftTrigger = 0x40000, kButtonRightTrigger = 0x80000;
inline constexpr uint32_t kButtonLeftStickPress = 0x100000, kButtonRightStickPress = 0x200000;
inline constexpr uint32_t kButtonStart = 0x400000, kButtonBack = 0x800000;
inline constexpr uint32_t kButtonExtra = 0x1000000;  // the platform's button bit 0x0800
// A stick axis counts beyond these (strictly); a trigger above kTriggerThreshold.
inline constexpr int16_t kStickThreshold = 16000;
inline constexpr uint8_t kTriggerThreshold = 60;

// --- Pad records ------------------------------------------------------------------------------
// Five bit sets over the button word; also the first five words of a listener's input state.
struct PadRecord {
  be<uint32_t> held;      // this frame's word
  be<uint32_t> pressed;   // set now, clear in the previous update
  be<uint32_t> released;  // clear now, set in the previous update
  be<uint32_t> changed;   // held XOR the previous update's word
  be<uint32_t> previous;  // equals held once an update is done
};
static_assert(offsetof(PadRecord, pressed) == 4);
static_assert(offsetof(PadRecord, previous) == 16);
static_assert(sizeof(PadRecord) == 20);

// Written only when a poll of that controller succeeds; keeps its last values otherwise.
struct PadAnalogRecord {
  be<int16_t> leftX, leftY, rightX, rightY;
  be<uint16_t> leftTrigger, rightTrigger;  // 0-255
};
static_assert(offsetof(PadAnalogRecord, leftTrigger) == 8);
static_assert(sizeof(PadAnalogRecord) == 12);

// One per controller port.
struct PadVibrationRecord {
  uint8_t enabled;  // the player's vibration setting
  uint8_t pad1[3];
  be<float> levelA;  // first motor
  be<float> levelB;  // second motor
};
static_assert(offsetof(PadVibrationRecord, levelA) == 4);
static_assert(offsetof(PadVibrationRecord, levelB) == 8);
static_assert(sizeof(PadVibrationRecord) == 12);

inline constexpr GuestAddr kPadVibrationRecords = 0x82990FD0;  // [4]
inline constexpr GuestAddr kPadStatusWords = 0x82991000;       // u32 [12]: bit 0 = read this poll
inline constexpr GuestAddr kPadAnalogRecords = 0x82991030;     // [12], entries 0-3 written
inline constexpr GuestAddr kMemberInputWords = 0x829910C0;     // u32 [12]
inline constexpr GuestAddr kPadRecords = 0x82991138;           // [12]

// The level written whenever vibration stops is the pooled 0.0 word addr::kCoordLow (also
// GetProgressRatio's answer for an empty span).

inline GuestAddr PadRecordAt(uint32_t member) {
  return kPadRecords + 20 * member;
}
inline GuestAddr PadVibrationRecordAt(uint32_t port) {
  return kPadVibrationRecords + 12 * port;
}

// --- Input listeners ----------------------------------------------------------------------------
// The word holding the address of the active list's 4-byte head cell (0: an empty list).
inline constexpr GuestAddr kActiveListenerList = 0x829910F0;
inline constexpr GuestAddr kActionTable = 0x82002020;          // u32 [25]: each action's mask
inline constexpr GuestAddr kDefaultButtonConfig = 0x82002084;  // u32 [15]
inline constexpr GuestAddr kMemberButtonConfig = 0x82990C10;   // [12] x u32 [15], from each member
inline constexpr GuestAddr kLocalButtonConfig = 0x82990EE0;    // [4] x u32 [15], per controller
inline constexpr uint32_t kActions = 25;
inline constexpr uint32_t kButtonConfigWords = 15;

inline GuestAddr MemberButtonConfigAt(uint32_t member) {
  return kMemberButtonConfig + 60 * member;
}
inline GuestAddr LocalButtonConfigAt(uint32_t pad) {
  return kLocalButtonConfig + 60 * pad;
}

// --- Start-up objects: the system overlay's text objects and panels -----------------------------
inline constexpr GuestAddr kOverlayPanels = 0x82990BC8;     // two QuadSpriteB pointers
inline constexpr GuestAddr kOverlayTextA = 0x829910F4;      // TextObject pointer
inline constexpr GuestAddr kOverlayTextB = 0x829910F8;      // TextObject pointer
inline constexpr GuestAddr kOverlayAnimTimer = 0x829910FC;  // u32
inline constexpr uint32_t kOverlayLayer = 14;
// The start-up's two quad-geometry constants are the pooled words addr::kCoordLow and
// addr::kCoordHigh.

// --- Player slots and the synchronised-input records ------------------------------------------
// Gate and status bytes (u8).
inline constexpr GuestAddr kFrameGate = 0x8297EE95;          // this frame may be played
inline constexpr GuestAddr kSyncFailedFlag = 0x82991102;     // synchronised play has failed
inline constexpr GuestAddr kSyncReadyFlag = 0x8297EE94;      // every member finished the handshake
inline constexpr GuestAddr kMembershipEndFlag = 0x82991103;  // a local member's countdown ran out
inline constexpr GuestAddr kInputExchangeActive = 0x829109A0;
inline constexpr GuestAddr kFrameNotPlayed = 0x82991100;       // cleared by every poll
inline constexpr GuestAddr kLocalCountdownShown = 0x82991101;  // read by the system overlay
inline constexpr GuestAddr kLocalCountdownMin = 0x82990BDC;    // u16, read by the system overlay
inline constexpr GuestAddr kFrameWaitStatus = 0x82910968;      // u32: 1 each poll, 3 when stalled

// Settings and membership words (u32 unless stated).
inline constexpr GuestAddr kSyncStartMark = 0x8291099C;     // -1 at start-up; nothing here reads it
inline constexpr GuestAddr kInputDelayFrames = 0x829109A8;  // 1..36
inline constexpr GuestAddr kInputDelayModeOne = 0x829109AC;
inline constexpr GuestAddr kInputDelayDefault = 0x829109B0;
inline constexpr GuestAddr kPlayOrderMode = 0x829109A4;
// The membership machine's countdown (a TimedCallbackSlot layout); its three numbers are the
// membership words the start-up and the step clear.
inline constexpr GuestAddr kMembershipCountdown = 0x829109B4;
inline constexpr GuestAddr kLastServiceState = 0x82991110;
inline constexpr GuestAddr kHandshakeFrameCount = 0x82991114;
inline constexpr GuestAddr kMemberWaitTimedOut = 0x82991118;  // u8
inline constexpr GuestAddr kSpareSyncByte = 0x82991119;       // u8
inline constexpr GuestAddr kSpareSyncWord = 0x8299111C;
inline constexpr GuestAddr kSyncSendFailures = 0x82991120;
inline constexpr GuestAddr kSpareSyncWords = 0x82991124;  // u32 [5], to 0x82991134
inline constexpr GuestAddr kSyncMutex = 0x82991104;       // mutex handle
inline constexpr GuestAddr kLocalFrame = 0x82991108;
inline constexpr GuestAddr kPlayFrame = 0x8299110C;
inline constexpr GuestAddr kLastSentFrame = 0x8297EE90;
inline constexpr GuestAddr kSentDelayFrames = 0x8297EE8C;

// Per-member tables.
inline constexpr GuestAddr kMemberNextFrame = 0x8297EE5C;       // u32 [12]
inline constexpr GuestAddr kMemberWaitStart = 0x8297EE2C;       // u32 [12]
inline constexpr GuestAddr kMemberLeftFrame = 0x8297EDFC;       // u32 [12]
inline constexpr GuestAddr kMemberLeftFlags = 0x8297EDE4;       // u8 [12]
inline constexpr GuestAddr kMemberLeftNoticeSent = 0x8297EDF0;  // u8 [12]
inline constexpr GuestAddr kMemberCountdowns = 0x8297EDCC;      // u16 [12], 180 at start
inline constexpr GuestAddr kSpareMemberBytes = 0x8297ECE8;      // u8 [12]
inline constexpr GuestAddr kSpareMemberWordsA = 0x8297ECF4;     // u32 [12]
inline constexpr GuestAddr kSpareMemberWordsB = 0x8297ED24;     // u32 [12]
inline constexpr GuestAddr kMemberLanguage = 0x82990BE0;        // u32 [12]
inline constexpr GuestAddr kLocalPlayerSlots = 0x8297ED54;      // u32 [4]
inline constexpr uint16_t kMemberCountdownStart = 180;

// The four answer masks (u16, bit i for member i).
inline constexpr GuestAddr kGreetedMask = 0x82990BB8;
inline constexpr GuestAddr kProfiledMask = 0x82990BBC;
inline constexpr GuestAddr kAckBMask = 0x82990BC0;
inline constexpr GuestAddr kAckAMask = 0x82990BC4;

// Play order: a permutation of member indexes and the position acted on (-1: none).
inline constexpr GuestAddr kPlayOrder = 0x82990BD0;        // u8 [12]
inline constexpr GuestAddr kPlayOrderCursor = 0x8297EE96;  // s8

// The input ring: 720 rows (frame mod 720) of one {u32 word, u32 frame} cell per member.
inline constexpr GuestAddr kSyncInputRing = 0x8297FDB8;
inline constexpr uint32_t kSyncInputRingRows = 720;
inline constexpr uint32_t kEmptyRingFrame = 0xFFFFFFFF;

// Outgoing message buffers.
inline constexpr GuestAddr kGreetingMessage = 0x8297F7A0;  // 40 bytes
inline constexpr GuestAddr kProfileMessage = 0x8297F7C8;   // 296 bytes
inline constexpr GuestAddr kFramesMessage = 0x8297F8F0;    // 1,224 bytes
inline constexpr uint32_t kGreetingMessageSize = 40;
inline constexpr uint32_t kFramesMessageSize = 1224;

// The header of a typed message (greeting, profile, input frames); its entries follow.
struct SyncMessageHeader {
  be<uint16_t> type;          // lockstep::MessageType
  be<uint16_t> count;         // entries
  be<uint16_t> profiledMask;  // the sender's kProfiledMask (acknowledges profiles)
  be<uint16_t> greetedMask;   // the sender's kGreetedMask (acknowledges greetings and frames)
};
static_assert(sizeof(SyncMessageHeader) == 8);

// A profile entry: a member of the sending console, its button configuration and language.
struct ProfileEntry {
  be<uint64_t> xuid;
  be<uint32_t> config[kButtonConfigWords];
  be<uint32_t> language;
};
static_assert(offsetof(ProfileEntry, config) == 8);
static_assert(offsetof(ProfileEntry, language) == 68);
static_assert(sizeof(ProfileEntry) == 72);

struct ProfileMessage {
  SyncMessageHeader header;
  ProfileEntry entries[4];
};
static_assert(sizeof(ProfileMessage) == 296);

// The session-membership machine's latch and its timing records (56 bytes each).
inline constexpr GuestAddr kSessionMembershipLatch = 0x82991228;
inline constexpr GuestAddr kMembershipTimer = 0x82991238;
inline constexpr GuestAddr kMemberTimers = 0x82991270;  // [12]
inline constexpr uint32_t kTimerRecordSize = 56;

}  // namespace qf
