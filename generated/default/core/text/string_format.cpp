#include "quillfang_pch.h"

#include "core/text/string_format.h"

#include <string>

#include "platform/crt/std_string.h"
#include "platform/guest_string.h"

namespace qf {
namespace {

// Formats once (the text is measured and written in one pass of the formatter, into a host buffer
// that keeps its room from one call to the next: the HUD formats hundreds a frame), then hands it
// to the string through a buffer of operator new[], as the game's routines do.
template <class Unit>
void AppendFormatted(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args) {
  using Str = stl::BasicString<Unit>;
  thread_local typename Str::HostString formatted;
  bool ok;
  if constexpr (Str::kUnit == 1) {
    ok = crt::FormatNarrowText(g, format, args, &formatted);
  } else {
    ok = crt::FormatWideText(g, format, args, &formatted);
  }
  if (!ok) return;
  GuestAddr buffer = crt::OperatorNewArray(g, Str::kUnit * (uint32_t(formatted.size()) + 1));
  if (!buffer) return;
  if constexpr (Str::kUnit == 1) {
    WriteGuestString(g.base, buffer, formatted);
  } else {
    WriteGuestWideString(g.base, buffer, formatted);
  }
  Str::Append(g, dst, buffer, uint32_t(formatted.size()));
  crt::OperatorDeleteArray(g, buffer);
}

template <class Unit>
void AppendFormattedEntry(rex::PPCContext& ctx, uint8_t* base) {
  Guest g{ctx, base};
  uint64_t slots[32];
  crt::ReadVariadicSlots(g, 3, slots);
  AppendFormatted<Unit>(g, ctx.r3.u32, ctx.r4.u32, crt::VarArgs(slots));
}

}  // namespace

void FormatWideStringV(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args) {
  AppendFormatted<char16_t>(g, dst, format, args);
}
void FormatNarrowStringV(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args) {
  AppendFormatted<char>(g, dst, format, args);
}
void FormatWideStringEntry(rex::PPCContext& ctx, uint8_t* base) {
  AppendFormattedEntry<char16_t>(ctx, base);
}
void FormatNarrowStringEntry(rex::PPCContext& ctx, uint8_t* base) {
  AppendFormattedEntry<char>(ctx, base);
}

}  // namespace qf
