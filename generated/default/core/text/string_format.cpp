#include "quillfang_pch.h"

#include "core/text/string_format.h"
#include "platform/guest_std_string.h"
#include "platform/guest_string.h"

namespace qf {

void FormatWideStringV(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args) {
  // Formatted once: the text is measured and written in one pass of the formatter, into a host
  // buffer that keeps its room from one call to the next (the HUD formats hundreds a frame).
  thread_local std::u16string formatted;
  if (!crt::FormatWideText(g, format, args, &formatted)) return;
  GuestAddr buffer = crt::OperatorNewArray(g, 2 * (uint32_t(formatted.size()) + 1));
  if (!buffer) return;
  WriteGuestWideString(g.base, buffer, formatted);
  stl::WString::Append(g, dst, buffer, uint32_t(formatted.size()));
  crt::OperatorDeleteArray(g, buffer);
}

void FormatWideStringEntry(rex::PPCContext& ctx, uint8_t* base) {
  // Variadic values: r5..r10, then the caller's outgoing area (argument 8 on at r1 + 80).
  constexpr int kSlots = 32;
  uint64_t slots[kSlots];
  for (int k = 0; k < kSlots; ++k) {
    int arg = k + 2;
    slots[k] = arg < 8 ? ctx.gpr(3 + arg).u64 : rex::LoadU64(base, ctx.r1.u32 + 80 + 8 * (arg - 8));
  }
  Guest g{ctx, base};
  FormatWideStringV(g, ctx.r3.u32, ctx.r4.u32, crt::VarArgs(slots));
}

}  // namespace qf
