// The QoS worker: on hardware thread 3, while the session layer runs, it measures this console's
// link against the platform's QoS service, probes the other consoles one member at a time and
// answers their probes once the session's details are known. The figures land in the member
// records and in the service result, which the lobby pages read.
//
// Threads: everything here except StartQosWorker runs on the worker. It calls the service without
// the session mutex and writes member records and the service result as single aligned stores.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kQosRunFlag = 0x829A1950;             // u8
inline constexpr GuestAddr kQosThreadHandle = 0x829A1944;        // u32
inline constexpr GuestAddr kQosEvent = 0x829A1940;               // u32
inline constexpr GuestAddr kQosResultPointer = 0x829A0738;       // u32
inline constexpr GuestAddr kQosLookupKeyList = 0x829A073C;       // u32
inline constexpr GuestAddr kQosLookupIdList = 0x829A0740;        // u32
inline constexpr GuestAddr kQosLookupAddressList = 0x829A0744;   // u32
inline constexpr GuestAddr kQosListenSessionId = 0x829A0748;     // 8 bytes
inline constexpr GuestAddr kQosServiceLookupTick = 0x829A071C;   // u32, 0 = never
inline constexpr GuestAddr kQosSessionInfoChanged = 0x829A1939;  // u8
inline constexpr GuestAddr kQosListening = 0x829A193A;           // u8
inline constexpr GuestAddr kQosLookupPending = 0x829A193B;       // u8
inline constexpr GuestAddr kSessionDetailsBuffer = 0x829A193C;   // pointer to 320 bytes
inline constexpr GuestAddr kQosInfoHostXuid = 0x829A1948;        // u64
inline constexpr GuestAddr kQosProbeCursor = 0x829A1954;         // s32
inline constexpr GuestAddr kQosProbeXuid = 0x829A1958;           // u64
// The listen data: the guest word holding the address of a zero-terminated wide text (game data).
inline constexpr GuestAddr kQosListenDataPointer = 0x82911DE8;

inline constexpr uint32_t kSessionDetailsBytes = 320;
inline constexpr uint32_t kSessionHandleOption = 5;
inline constexpr uint32_t kQosProbes = 8;
inline constexpr uint32_t kQosRetryMs = 10'000, kQosServiceProbeMs = 10'000;
// Machine states.
inline constexpr int16_t kQosIdle = 0, kQosMemberProbe = 1, kQosServiceProbe = 2;

QF_ROUTINE(0x824337E8, uint32_t, StartQosWorker);
QF_ROUTINE(0x824336B8, uint32_t, QosWorkerThread, uint32_t parameter);
// The machine until it is done for this pass (the thread's loop body without its sleep).
void QosWorkerPass(Guest g);
// 0: run again at once; 1: done for this pass.
QF_ROUTINE(0x82432740, uint8_t, QosLookupMachine);
void RefreshQosSessionInfo(Guest g);
void QosListen(Guest g);
void QosRecordResult(Guest g, int16_t round_trip, uint8_t retry, uint32_t up, uint32_t down);
int32_t GetMemberNatType(Guest g, uint64_t xuid);

}  // namespace qf
