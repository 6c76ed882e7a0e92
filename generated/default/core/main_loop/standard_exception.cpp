/*
 * Ends the program on an exception object in guest memory; running out of memory takes the same
 * path.
 */
#include "quillfang_pch.h"

#include "core/main_loop/standard_exception.h"

#include "platform/crt/crt_exit.h"

namespace qf {

void RaiseStandardException(Guest g, GuestAddr exception) {
  if (GuestAddr handler = g.u32(kRaiseHandler)) rex::CallGuest<void>(g, handler, exception);
  rex::CallVirtual<void>(g, exception, kExceptionSlotRaised);
  crt::FatalErrorStop(g);
}

void RaiseOutOfMemory(Guest g) {
  // The object lives in this frame, which must last until the raise is over.
  rex::GuestStackFrame frame(g, 8);
  g.set_u32(frame.addr(), OutOfMemoryException::kVTable);
  g.set_u32(frame.addr() + 4, 0);
  RaiseStandardException(g, frame.addr());
}

}  // namespace qf
