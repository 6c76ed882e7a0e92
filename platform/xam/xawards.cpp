/*
 * Grants achievements, avatar awards and gamer pictures by logging them and reporting success. The
 * two award requests walk their guest entries through ForEachEntry, while the gamer picture call
 * passes its single tile straight to Report. Only achievements also reach the kernel's achievement
 * manager. All three end in Complete; the achievements view instead fails at once.
 */
#include "platform/xam/xawards.h"

#include <algorithm>

#include "platform/xapi/xoverlapped.h"
#include "rex/kernel/kernel_state.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/runtime.h"

namespace qf::xapi {
namespace {

// A request names its entries with a count of the caller's; the game sends one at a time.
constexpr uint32_t kMaxEntries = 64;

rex::OnceKeys<uint64_t> g_reported_awards(4096);

template <class Each>
void ForEachEntry(Guest g, uint32_t count, GuestAddr entries, Each each) {
  if (!entries) return;
  if (count > kMaxEntries) {
    rex::SystemLog().warn("an award request names {} entries; the first {} are taken", count,
                          kMaxEntries);
  }
  // Entries past the 64th are dropped, yet the request still completes as a success.
  for (uint32_t i = 0; i < std::min(count, kMaxEntries); ++i) {
    GuestAddr e = entries + kAwardEntrySize * i;
    each(g.u32(e), g.u32(e + 4));
  }
}

// Every award request succeeds, afterwards (at once without a completion record).
uint32_t Complete(Guest g, GuestAddr overlapped) {
  return overlapped ? xam::CompleteAsync(g, overlapped, {}) : rex::kErrorSuccess;
}

void Report(const char* what, uint32_t kind, uint32_t user, uint32_t number) {
  // The kind fills the upper half, so avatar award 5 has key 0x100000005 and achievement 5 has key
  // 5. The user is left out: the same award for a second user is not logged again.
  if (g_reported_awards.First((uint64_t(kind) << 32) | number)) {
    rex::SystemLog().info("{} {} awarded to user {}", what, number, user);
  }
}

}  // namespace

uint32_t RequestAwardB0008(Guest g, uint32_t count, GuestAddr entries, GuestAddr overlapped) {
  rex::system::KernelState* kernel = rex::system::kernel_state();
  ForEachEntry(g, count, entries, [&](uint32_t user, uint32_t number) {
    Report("achievement", 0, user, number);
    // Runs for repeats too, since only the log line is filtered; without a kernel the request
    // still completes.
    if (kernel) kernel->achievement_manager().Unlock(number);
  });
  return Complete(g, overlapped);
}

uint32_t RequestAwardB0071(Guest g, uint32_t count, GuestAddr entries, GuestAddr overlapped) {
  ForEachEntry(g, count, entries,
               [&](uint32_t user, uint32_t number) { Report("avatar award", 1, user, number); });
  return Complete(g, overlapped);
}

uint32_t XamWriteGamerTile(Guest g, uint32_t user, uint32_t tile, uint32_t reserved,
                           GuestAddr overlapped) {
  Report("gamer picture", 2, user, tile);
  return Complete(g, overlapped);
}

uint32_t XamShowAchievementsUI(Guest g, uint32_t user) {
  REX_LOG_ONCE(rex::SystemLog(), info,
               "the console's achievements view cannot be shown; the runtime's achievements "
               "overlay lists them");
  return rex::kErrorFunctionFailed;
}

}  // namespace qf::xapi
