// Connection quality as the lobby pages show it: this console's measured throughput, each
// member's round trip and throughput, and their 0-to-4 bar ratings; and the game messages sent to
// other members. The QoS worker and the session listener write the figures read here without a
// lock; every field is one aligned store. Main thread.
#pragma once

#include <cstdint>

#include "core/session/session_service.h"
#include "platform/net/xnet.h"
#include "rex/ppc/routine.h"

namespace qf {

// The last service probe of the QoS worker, an xnet::QosInfo: the first entry of the probe's
// result block, copied.
inline constexpr GuestAddr kQosServiceResult = 0x829A0720;

// In session mode 1 every figure is this many bits per second.
inline constexpr uint32_t kModeOneRate = 10'000'000;
inline constexpr uint32_t kRateTwoBars = 768'000, kRateThreeBars = 1'024'000,
                          kRateFourBars = 1'536'000;
inline constexpr int32_t kPingFourBars = 51, kPingThreeBars = 102, kPingTwoBars = 204;

uint32_t RateToBars(uint32_t rate);
uint32_t PingToBars(int32_t ms);

QF_ROUTINE(0x824301A0, uint32_t, IsConnectionMeasured);
QF_ROUTINE(0x824301C8, uint32_t, GetUpstreamRate);
QF_ROUTINE(0x82430298, uint32_t, GetDownstreamRate);
QF_ROUTINE(0x82430208, uint32_t, GetUpstreamBars);
QF_ROUTINE(0x824302D8, uint32_t, GetDownstreamBars);
QF_ROUTINE(0x82430368, uint32_t, GetConnectionRate);

QF_ROUTINE(0x82431578, uint32_t, GetMemberPingBars, uint32_t member);
QF_ROUTINE(0x82431500, uint32_t, GetSearchResultPingBars, uint32_t result);
uint32_t GetMemberUpstreamRate(Guest g, uint32_t member);
QF_ROUTINE(0x82431748, uint32_t, GetMemberDownstreamRate, uint32_t member);
QF_ROUTINE(0x824316D0, uint32_t, GetMemberUpstreamBars, uint32_t member);
QF_ROUTINE(0x82431820, uint32_t, GetMemberDownstreamBars, uint32_t member);
QF_ROUTINE(0x82431898, uint32_t, GetMemberConnectionBars, uint32_t member);
// The input send class for a session setting record (its byte +1).
uint32_t SendClassForSelector(Guest g, GuestAddr record);

// Game messages: a big-endian u32 id and the payload, padded to a multiple of 4 bytes.
inline constexpr uint32_t kGameDataMessage = 2;
inline constexpr int32_t kSendToRemoteMembers = -102, kSendToDesignatedMember = -101;
inline constexpr uint32_t kSendReliable = 0x01, kSendOrdered = 0x40;
inline constexpr uint32_t kSendGameDataAttempts = 10;

uint32_t SendMessageToMembers(Guest g, uint32_t mask, GuestAddr data, uint32_t size, uint32_t flags,
                              uint32_t id);
uint8_t SendMessageToMember(Guest g, uint32_t member, GuestAddr block, uint32_t size,
                            uint32_t flags);
uint8_t SendMessageToMemberIndex(Guest g, uint8_t member, GuestAddr data, uint32_t size,
                                 uint32_t flags, uint32_t id);
QF_ROUTINE(0x82432648, uint8_t, SendMessageToMemberIndexFlags3, uint8_t member, GuestAddr data,
           uint32_t size, uint32_t id);
uint8_t SendGameData(Guest g, int32_t target, GuestAddr data, uint32_t size, uint8_t reliable,
                     uint8_t ordered);

}  // namespace qf
