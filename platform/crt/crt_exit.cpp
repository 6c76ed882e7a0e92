/*
 * Ends the process for the guest. Exit runs the exit list first and FatalErrorStop skips it; both
 * finish in EndProcess, which flushes the logs and calls the replacement or std::_Exit.
 */
#include "platform/crt/crt_exit.h"

#include <cstdlib>
#include <mutex>

#include "platform/crt/crt.h"
#include "rex/logging.h"

namespace qf::crt {
namespace {
std::mutex g_mutex;
std::function<void(int32_t)>& process_end() {
  // Never deleted, so it stays usable while other statics are destroyed.
  static auto* end = new std::function<void(int32_t)>;
  return *end;
}

void EndProcess(int32_t status) {
  rex::FlushLogging();
  std::function<void(int32_t)> end;
  {
    std::lock_guard lock(g_mutex);
    // Copied under the lock and called outside it, so the replacement may itself call
    // SetProcessEnd.
    end = process_end();
  }
  if (end) {
    end(status);
    return;
  }
  std::_Exit(status);
}
}  // namespace

void Exit(rex::Guest g, int32_t status) {
  RunExitList(g);
  EndProcess(status);
}

void FatalErrorStop(rex::Guest) {
  rex::CrtLog().critical("fatal error: status 0x{:08X}, stop code {}",
                         rex::kStatusInvalidCruntimeParameter, kFatalStopCode);
  EndProcess(kFatalStopCode);
}

void SetProcessEnd(std::function<void(int32_t)> end) {
  std::lock_guard lock(g_mutex);
  process_end() = std::move(end);
}

}  // namespace qf::crt
