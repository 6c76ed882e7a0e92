/*
 * Runs one text at a time through the platform's string check without blocking the main thread.
 * TextVerifyInit must come first, as it allocates the result word; TextVerifyStart then copies the
 * text into fixed globals and starts a thread that issues the check and ends. The caller repeats
 * TextVerifyFinish until it answers 1, and only then is the verdict of TextVerifyPassed final.
 */
#include "quillfang_pch.h"

#include "core/system/text_verify.h"

#include "core/main_loop/thread_start.h"
#include "core/system/platform_services.h"
#include "platform/guest_string.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/logging.h"

namespace qf {
namespace {

using rex::ppc::LoadAcquireU8;
using rex::ppc::StoreReleaseU8;

constexpr uint32_t kOverlappedWords = sizeof(xam::XOverlapped) / 4;
// The response record and one 4-byte result.
constexpr uint32_t kResponseSize = 10;

void ClearOverlapped(Guest g) {
  for (uint32_t i = 0; i < kOverlappedWords; ++i) g.set_u32(kTextVerifyOverlapped + 4 * i, 0);
}

// The record's first word stays at "pending" until the platform completes the request; a cleared
// record reads as idle.
bool PlatformHoldsRequest(Guest g) {
  return rex::ppc::LoadAcquireU32(g.base, kTextVerifyOverlapped) == rex::kErrorIoPending;
}

void CloseThreadHandle(Guest g) {
  if (uint32_t thread = g.u32(kTextVerifyThreadHandle)) {
    xapi::CloseHandle(g, thread);
    g.set_u32(kTextVerifyThreadHandle, 0);
  }
}

// The failed byte is written before the release store, so whoever sees busy at 0 also sees the
// failure.
void Fail(Guest g) {
  g.set_u8(kTextVerifyFailed, 1);
  StoreReleaseU8(g.base, kTextVerifyBusy, 0);
}

// The last argument 0 asks for the state without waiting; the byte count lands in a scratch word
// and is dropped.
uint32_t OverlappedResult(Guest g) {
  rex::GuestStackFrame frame(g, 4);
  return xam::XGetOverlappedResult(g, kTextVerifyOverlapped, frame.addr(), 0);
}

}  // namespace

void TextVerifyInit(Guest g) {
  ClearOverlapped(g);
  // Without memory the results word stays 0, which the verdict reads as not accepted.
  g.set_u32(kTextVerifyResults, crt::OperatorNewArray(g, 4));
  g.set_u8(kTextVerifyFailed, 0);
  StoreReleaseU8(g.base, kTextVerifyBusy, 0);
  g.set_u32(kTextVerifyThreadHandle, 0);
}

uint32_t TextVerifyStart(Guest g, GuestAddr text) {
  // The platform writes the text's records until it answers: a new request waits for that too.
  if (LoadAcquireU8(g.base, kTextVerifyBusy) || PlatformHoldsRequest(g)) return 0;
  std::u16string units =
      text ? ReadGuestWideString(g.base, text, kTextVerifyCapacity) : std::u16string();
  // 511 units still fit with their terminator, 512 do not; an empty text is submitted with length
  // 0.
  if (!text || units.size() >= kTextVerifyCapacity) {
    rex::SystemLog().warn("a text of {} units or more is not submitted for verification",
                          kTextVerifyCapacity);
    g.set_u8(kTextVerifyFailed, 1);
    return 0;
  }
  // Set before the thread starts: set afterwards, it could overwrite the thread's own clear and
  // stay 1 for good.
  g.set_u8(kTextVerifyBusy, 1);
  g.set_u8(kTextVerifyFailed, 0);
  CloseThreadHandle(g);
  WriteGuestWideString(g.base, kTextVerifyText, units);
  g.set_u16(kTextVerifyStringData, uint16_t(units.size()));
  g.set_u32(kTextVerifyStringData + 2, kTextVerifyText);
  uint32_t thread = ThreadStart(g, TextVerifyThreadAddress, kTextVerifyHardwareThread);
  g.set_u32(kTextVerifyThreadHandle, thread);
  if (thread) return 1;
  Fail(g);
  return 0;
}

uint32_t TextVerifyThread(Guest g, uint32_t parameter) {
  ClearOverlapped(g);
  g.set_u16(kTextVerifyResponse, 0);
  if (GuestAddr results = g.u32(kTextVerifyResults)) g.set_u32(results, 0);
  // One 4-byte address per language: index 3 reads the word at 0x82911D6C.
  GuestAddr locale = g.u32(kTextVerifyLocales + 4 * GetLanguageIndex(g));
  uint32_t result =
      rex::CallGuest<uint32_t>(g, addr::kXStringVerify, 0u, locale, 1u, kTextVerifyStringData,
                               kResponseSize, kTextVerifyResponse, kTextVerifyOverlapped);
  bool started = result == rex::kErrorSuccess || result == rex::kErrorIoPending;
  // A request the platform refuses at once is a failed one, not an accepted text.
  if (!started) g.set_u8(kTextVerifyFailed, 1);
  // By now the completion record shows the request, so there is no gap in which a running check
  // looks idle.
  StoreReleaseU8(g.base, kTextVerifyBusy, 0);
  return started ? 1 : 0;
}

uint32_t TextVerifyFinish(Guest g) {
  // Busy is tested first, because the record may still be the previous request's until the thread
  // has ended.
  if (LoadAcquireU8(g.base, kTextVerifyBusy) || PlatformHoldsRequest(g)) return 0;
  CloseThreadHandle(g);
  return 1;
}

uint32_t TextVerifyPassed(Guest g) {
  if (g.u8(kTextVerifyFailed)) return 0;
  if (OverlappedResult(g) != 0) return 0;
  GuestAddr results = g.u32(kTextVerifyResults);
  return results && g.u32(results) == 0 ? 1 : 0;
}

uint32_t TextVerifyPoll(Guest g) {
  // The answer 1 covers both running and failed; TextVerifyFinish tells the two apart.
  if (g.u8(kTextVerifyFailed)) return 1;
  return OverlappedResult(g) != 0 ? 1 : 0;
}

}  // namespace qf
