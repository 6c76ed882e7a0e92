/*
 * Starts a guest thread on a chosen hardware thread; a nonzero answer says only that the thread
 * was created.
 */
#include "core/main_loop/thread_start.h"

#include "platform/xapi/xthread.h"

namespace qf {

uint32_t ThreadStart(Guest g, GuestAddr entry, uint32_t hardware_thread) {
  if (!entry) return 0;
  uint32_t handle = xapi::CreateThread(g, 0, 0, entry, 0, xapi::kCreateSuspended, 0);
  if (!handle) return 0;
  xapi::XSetThreadProcessor(g, handle, hardware_thread);
  xapi::ResumeThread(g, handle);
  return handle;
}

}  // namespace qf
