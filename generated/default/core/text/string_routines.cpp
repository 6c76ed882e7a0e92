/*
 * Builds wide display texts for the game and compares narrow ones. The number and time routines
 * only append, so a caller can chain several onto one destination string, while the code page
 * conversion constructs its destination afresh. Working strings and buffers live in guest memory
 * and are released before the routine returns.
 */
#include "quillfang_pch.h"

#include "core/text/string_routines.h"

#include "core/text/string_format.h"
#include "platform/crt/std_string.h"
#include "platform/guest_string.h"
#include "platform/xapi/xcodepage.h"

namespace qf {

void AppendGroupedNumber(Guest g, GuestAddr dst, int32_t number) {
  stl::LocalString<stl::WString> local(g);
  GuestAddr text = local.addr();
  FormatWideString(g, text, kGroupedNumberFormat, number);
  uint32_t length = stl::WString::Length(g, text);
  GuestAddr digits = stl::WString::Data(g, text);
  if (length < 4) {
    stl::WString::Append(g, dst, digits, length);
  } else {
    uint32_t separator_length = crt::Wcslen(g, kGroupSeparatorText);
    // The first group takes the odd characters: a length of 7 starts with 7 % 3 = 1, so separators
    // follow characters 1 and 4, and the length check on i keeps one from following character 7.
    uint32_t group = length % 3 ? length % 3 : 3;
    for (uint32_t i = 0; i < length; ++i) {
      stl::WString::Append(g, dst, digits + 2 * i, 1);
      if (--group == 0) {
        group = 3;
        if (i + 1 < length) stl::WString::Append(g, dst, kGroupSeparatorText, separator_length);
      }
    }
  }
}

void AppendFrameCountAsTime(Guest g, GuestAddr dst, uint32_t frames) {
  uint32_t hours = frames / kFramesPerHour;
  GuestAddr minute_format = kTimeLeadingFormat;
  if (frames >= kFramesPerHour) {
    FormatWideString(g, dst, kTimeLeadingFormat, hours);
    minute_format = kTimeMinutesAfterHoursFormat;
  }
  // For 223830 frames, hours is 1 and rest is 7830, which gives 2 minutes and, from the remaining
  // 630 frames, 10 seconds.
  uint32_t rest = frames - hours * kFramesPerHour;
  FormatWideString(g, dst, minute_format, rest / kFramesPerMinute);
  FormatWideString(g, dst, kTimeSecondsFormat, rest % kFramesPerMinute / kFramesPerSecond);
}

void MultiByteToWideString(Guest g, GuestAddr dst, GuestAddr src, uint32_t code_page,
                           uint32_t flags) {
  // Constructed before any early return, so the caller gets a valid empty string even when
  // conversion fails. Earlier contents of dst are not released.
  stl::WString::Construct(g, dst);
  uint32_t length = stl::String::Length(g, src);
  if (!length) return;
  GuestAddr text = stl::String::Data(g, src);
  // Called without an output buffer, the conversion only reports how many UTF-16 units it needs;
  // the second call fills a buffer of that size.
  int32_t needed = xapi::MultiByteToWideChar(g, code_page, flags, text, int32_t(length), 0, 0);
  if (needed <= 0) return;
  GuestAddr units = crt::OperatorNewArray(g, 2 * uint32_t(needed));
  if (!units) return;
  int32_t converted =
      xapi::MultiByteToWideChar(g, code_page, flags, text, int32_t(length), units, needed);
  if (converted > 0) stl::WString::Assign(g, dst, units, uint32_t(converted));
  crt::OperatorDeleteArray(g, units);
}

uint32_t StringsEqual(Guest g, GuestAddr a, GuestAddr b) {
  if (!a || !b) return 0;
  for (uint32_t i = 0;; ++i) {
    uint8_t ca = g.u8(a + i), cb = g.u8(b + i);
    if (ca != cb) return 0;
    // Both bytes are equal here, so a zero means both texts ended together.
    if (!ca) return 1;
  }
}

}  // namespace qf
