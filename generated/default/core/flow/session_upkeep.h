// How the flow judges and keeps up the members of an online session: latency reports, bandwidth,
// the shared timing property, peer synchronisation, and the per-frame upkeep that exchanges link
// figures between consoles, drops members of another protocol version and plays the membership
// sounds. Main thread only; the session-event handlers write the same member records from the
// session's pump, field by field.
#pragma once

#include <cstdint>

#include "core/flow/system_flow.h"
#include "rex/ppc/routine.h"

namespace qf {

// The messages the consoles of a session exchange (type word, then the payload).
inline constexpr uint32_t kMessageMatchSetup = 3;    // ProgressData's ProgressTail
inline constexpr uint32_t kMessageProfile = 4;       // the 524-byte shared profile record
inline constexpr uint32_t kMessageMemberReport = 6;  // MemberReportMessage, to the host
inline constexpr uint32_t kMessageLinkFigures = 11;  // LinkFiguresMessage
inline constexpr uint32_t kMessageAskFigures = 12;   // 4 zero bytes
inline constexpr uint32_t kProfileRecordSize = 524;
inline constexpr uint32_t kFiguresRequestInterval = 1000;  // ms, per console
// Sessions whose context 0 has this value carry real profiles.
inline constexpr uint32_t kProfileSessionContext = 12;

struct LinkFiguresMessage {
  be<uint32_t> upstream;    // bits per second
  be<uint32_t> downstream;  // bits per second
  be<uint16_t> ping;        // ms, as measured to the receiver
  be<uint16_t> version;     // protocol version
};
static_assert(sizeof(LinkFiguresMessage) == 12);

struct MemberReportMessage {
  be<uint32_t> ping;    // the largest ping this console measured, ms
  be<uint32_t> figure;  // its bandwidth (the lobby) or 10,000,000 (the acceptance)
};
static_assert(sizeof(MemberReportMessage) == 8);

// The 4-byte value of session property 0x1000001F, byte 0 first.
struct SyncProperty {
  uint8_t timing;  // bit 7 set: not decided yet
  uint8_t base;
  uint8_t bandwidth;  // bandwidth step
  uint8_t mode;       // 1: the mode with a higher base step
};
static_assert(sizeof(SyncProperty) == 4);
inline constexpr uint8_t kSyncUndecided = 0x80;
inline constexpr uint8_t kSyncStepCap = 12;

// ---- Membership ------------------------------------------------------------------------------
QF_ROUTINE(0x8248AD70, uint32_t, AllLocalMembersReported);
// The largest round trip this console measured to the match's players (0 with none measured).
uint32_t LargestMemberPing(Guest g);
QF_ROUTINE(0x8248ADD8, void, InitMemberReportWords);
QF_ROUTINE(0x8248AE48, int8_t, LatencyStepsFromReports);
QF_ROUTINE(0x8248B038, uint32_t, PeerSyncComplete);
QF_ROUTINE(0x8248B170, void, PrepareFlowForSession, GuestAddr flow);
QF_ROUTINE(0x8248B498, void, SendMatchSetupToPlayer1);
QF_ROUTINE(0x8248B6A0, uint32_t, CheckMemberBandwidth, GuestAddr flow, GuestAddr property);
QF_ROUTINE(0x8248C3D0, uint32_t, ComputeSyncPropertyBytes, GuestAddr flow, GuestAddr property);

// ---- Upkeep ----------------------------------------------------------------------------------
QF_ROUTINE(0x8248C5E0, void, RunSessionUpkeep, GuestAddr flow);
QF_ROUTINE(0x8248B3E0, void, SendProfileToReadyMembers, GuestAddr flow);
QF_ROUTINE(0x8248BF60, void, SendQosInfoToMembers, GuestAddr flow);
QF_ROUTINE(0x8248C108, void, RequestQosInfoFromMembers, GuestAddr flow);
QF_ROUTINE(0x8248C278, void, DropMembersWithOtherVersion, GuestAddr flow);
QF_ROUTINE(0x8248C360, void, PlayMembershipSounds, GuestAddr flow);
QF_ROUTINE(0x8248B5E8, void, SyncMemberFlagBWithSound, GuestAddr flow);
QF_ROUTINE(0x8248B588, void, SyncMemberFlagB, GuestAddr flow);

}  // namespace qf
