// The online check of a text that other players will see (a typed name). One request at a time:
// a short-lived thread on hardware thread 3 issues the platform's check with a completion record
// and ends; the scenes then poll the record once per frame and read the verdict. The whole state is
// a block of fixed globals shared by the main thread and that thread without a lock: the thread
// clears the busy byte as its last store (release) and the main thread reads it first (acquire).
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kTextVerifyThreadHandle = 0x82991748;
inline constexpr GuestAddr kTextVerifyFailed = 0x8299174C;  // u8
inline constexpr GuestAddr kTextVerifyBusy = 0x8299174D;    // u8
inline constexpr GuestAddr kTextVerifyText = 0x82991750;    // 512 UTF-16 units
// Byte-packed records the platform's check reads and writes: {u16 count, u32 results} and
// {u16 length, u32 text}.
inline constexpr GuestAddr kTextVerifyResponse = 0x82991B50;
inline constexpr GuestAddr kTextVerifyResults = kTextVerifyResponse + 2;
inline constexpr GuestAddr kTextVerifyStringData = 0x82991B58;
inline constexpr GuestAddr kTextVerifyOverlapped = 0x82991B60;  // xam::XOverlapped
// Image data: the locale text of each language index.
inline constexpr GuestAddr kTextVerifyLocales = 0x82911D60;

inline constexpr uint32_t kTextVerifyCapacity = 512;  // units, the terminator included
inline constexpr uint32_t kTextVerifyHardwareThread = 3;

QF_ROUTINE(0x82427D28, void, TextVerifyInit);
// Submits the zero-terminated wide text at `text`: 1 when the thread was started. Refused (0) while
// a request is running or the platform still holds the previous one, and (0, counted as failed)
// for a text of 512 units or more or a thread that cannot start.
QF_ROUTINE(0x82428020, uint32_t, TextVerifyStart, GuestAddr text);
QF_ROUTINE(0x82427DF0, uint32_t, TextVerifyThread, uint32_t parameter);
// 1 once the thread has ended and the platform has answered (the thread's handle is then closed).
QF_ROUTINE(0x82427EB0, uint32_t, TextVerifyFinish);
// 1 only for a request that did not fail and that the platform accepted.
QF_ROUTINE(0x82427F90, uint32_t, TextVerifyPassed);
// 1 while the request runs or when it failed; 0 once it completed without error.
QF_ROUTINE(0x82427F30, uint32_t, TextVerifyPoll);

}  // namespace qf
