#include "quillfang_pch.h"

#include "core/text/string_format.h"
#include "platform/guest_std_string.h"
#include "platform/guest_string.h"

namespace qf {

void FormatWideStringV(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args) {
  // Formatted once: the text is measured and written in one pass of the formatter.
  std::u16string formatted;
  if (!crt::FormatWideText(g, format, args, &formatted)) return;
  GuestAddr buffer = crt::OperatorNewArray(g, 2 * (uint32_t(formatted.size()) + 1));
  if (!buffer) return;
  WriteGuestWideString(g.base, buffer, formatted);
  stl::WString::Append(g, dst, buffer, uint32_t(formatted.size()));
  crt::OperatorDeleteArray(g, buffer);
}

void FormatWideStringEntry(rex::PPCContext& ctx, uint8_t* base) {
  Guest g{ctx, base};
  uint64_t slots[32];
  crt::ReadVariadicSlots(g, 3, slots);
  FormatWideStringV(g, ctx.r3.u32, ctx.r4.u32, crt::VarArgs(slots));
}

}  // namespace qf
