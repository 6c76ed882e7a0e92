/*
 * Refuses every text verification request at once or through the completion record; the flags,
 * locale, strings and response arguments go unread.
 */
#include "platform/xam/xstring_verify.h"

#include "platform/xapi/xoverlapped.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf::xapi {

uint32_t XStringVerify(Guest g, uint32_t flags, GuestAddr locale, uint32_t count, GuestAddr strings,
                       uint32_t response_size, GuestAddr response, GuestAddr overlapped) {
  REX_LOG_ONCE(rex::SystemLog(), info,
               "text verification is an online service and nobody is signed in online: every "
               "text is refused");
  // Without a completion record the extended error has nowhere to go, so only the bare code is
  // returned.
  if (!overlapped) return rex::kErrorFunctionFailed;
  return xam::CompleteAsync(g, overlapped, {rex::kErrorFunctionFailed, rex::kExtendedNotOnline});
}

}  // namespace qf::xapi
