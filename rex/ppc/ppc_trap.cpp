/*
 * Turns a guest trap into at most one log line, chosen by trap type: a warning, a debug message
 * read from guest memory, or nothing.
 */
#include "rex/ppc/ppc_trap.h"

#include <string>

#include "rex/logging.h"
#include "rex/ppc/memory.h"

namespace {
spdlog::logger* CpuLog() {
  static spdlog::logger* cpu = rex::RegisterLogCategory("cpu").get();
  return cpu;
}
}  // namespace

void ppc_trap(rex::PPCContext& ctx, uint8_t* base, uint16_t type) {
  spdlog::logger* log = CpuLog();
  if (!log) return;
  switch (type) {
    case 0:
    case 22:
      log->warn("tw/td trap hit (type {})", type);
      break;
    case 20:
    case 26: {
      // Checked first so that the byte-by-byte copy is not made for a line that would be dropped.
      if (!log->should_log(spdlog::level::debug)) break;
      // The service text is given by address and length; it need not be terminated.
      uint32_t text = ctx.r3.u32;
      // Only the low 16 bits count: 0x00010005 gives 5 bytes, and no copy exceeds 65,535.
      uint32_t length = ctx.r4.u32 & 0xFFFF;
      std::string s(length, '\0');
      for (uint32_t i = 0; i < length; ++i) s[i] = char(rex::LoadU8(base, text + i));
      log->debug("(service trap) {}", s);
      break;
    }
    case 25:
      break;
    default:
      log->warn("Unknown trap type {}", type);
      break;
  }
}
