#include "quillfang_pch.h"

#include "core/text/string_format.h"

#include <string>
#include <type_traits>

#include "platform/guest_std_string.h"
#include "platform/guest_string.h"

namespace qf {
namespace {

// Formats once (the text is measured and written in one pass of the formatter), then hands it to
// the string through a buffer of operator new[], as the game's routines do.
template <uint32_t kUnit>
void AppendFormatted(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args) {
  std::conditional_t<kUnit == 1, std::string, std::u16string> formatted;
  bool ok;
  if constexpr (kUnit == 1) {
    ok = crt::FormatNarrowText(g, format, args, &formatted);
  } else {
    ok = crt::FormatWideText(g, format, args, &formatted);
  }
  if (!ok) return;
  GuestAddr buffer = crt::OperatorNewArray(g, kUnit * (uint32_t(formatted.size()) + 1));
  if (!buffer) return;
  if constexpr (kUnit == 1) {
    WriteGuestString(g.base, buffer, formatted);
  } else {
    WriteGuestWideString(g.base, buffer, formatted);
  }
  stl::BasicString<kUnit>::Append(g, dst, buffer, uint32_t(formatted.size()));
  crt::OperatorDeleteArray(g, buffer);
}

template <uint32_t kUnit>
void AppendFormattedEntry(rex::PPCContext& ctx, uint8_t* base) {
  Guest g{ctx, base};
  uint64_t slots[32];
  crt::ReadVariadicSlots(g, 3, slots);
  AppendFormatted<kUnit>(g, ctx.r3.u32, ctx.r4.u32, crt::VarArgs(slots));
}

}  // namespace

void FormatWideStringV(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args) {
  AppendFormatted<2>(g, dst, format, args);
}
void FormatNarrowStringV(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args) {
  AppendFormatted<1>(g, dst, format, args);
}
void FormatWideStringEntry(rex::PPCContext& ctx, uint8_t* base) {
  AppendFormattedEntry<2>(ctx, base);
}
void FormatNarrowStringEntry(rex::PPCContext& ctx, uint8_t* base) {
  AppendFormattedEntry<1>(ctx, base);
}

}  // namespace qf
