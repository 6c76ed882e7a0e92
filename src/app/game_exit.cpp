/*
 * Ends the process through std::_Exit, which runs no destructors or exit handlers and joins no
 * threads, so the logs have to be flushed by hand just before it. A detached poller turns the
 * kernel state's terminated flag into a quit after a grace period, and a one-time watchdog bounds
 * a shutdown that is already under way.
 */
#include "src/app/game_exit.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "rex/kernel/kernel_state.h"
#include "rex/logging.h"
#include "rex/thread_name.h"

namespace qf {

void QuitNow(std::string_view reason) {
  rex::CoreLog().warn("game asked to quit ({}); closing", reason);
  rex::FlushLogging();
  std::_Exit(0);
}

void ReturnToDashboardOverride(rex::PPCContext&, uint8_t*) {
  QuitNow("return to dashboard");
}

namespace {

// A null kernel state counts as still running, so the watcher may start before one exists.
bool TitleHasTerminated() {
  rex::system::KernelState* state = rex::system::kernel_state();
  return state && state->is_title_terminated();
}

void TitleExitWatcher() {
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(kTitleExitPollMs));
  } while (!TitleHasTerminated());
  std::this_thread::sleep_for(std::chrono::milliseconds(kTitleExitGraceMs));
  QuitNow("title terminated");
}

void ShutdownWatchdog() {
  std::this_thread::sleep_for(std::chrono::milliseconds(kShutdownWatchdogMs));
  rex::FlushLogging();
  std::_Exit(0);
}

}  // namespace

void StartTitleExitWatcher() {
  std::thread([] {
    rex::SetCurrentThreadName("exit watcher");
    TitleExitWatcher();
  }).detach();
}

bool StartShutdownWatchdogOnce() {
  static std::once_flag once;
  // Stays false when call_once skips the lambda, so only the call that armed the watchdog returns
  // true.
  bool started = false;
  std::call_once(once, [&] {
    rex::CoreLog().debug("shutdown watchdog armed: the process ends within {} ms",
                         kShutdownWatchdogMs);
    std::thread([] {
      rex::SetCurrentThreadName("exit watchdog");
      ShutdownWatchdog();
    }).detach();
    started = true;
  });
  return started;
}

}  // namespace qf
