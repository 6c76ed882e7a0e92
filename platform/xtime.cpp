#include "platform/xtime.h"

#include "rex/runtime.h"

namespace qf::xapi {

uint32_t GetTickCount(Guest g) {
  return uint32_t(rex::chrono::Clock::QueryGuestTickCount() /
                  (rex::chrono::Clock::kGuestTickFrequency / 1000));
}

uint32_t QueryPerformanceCounter(Guest g, GuestAddr value) {
  rex::StoreU64(g.base, value, rex::chrono::Clock::QueryGuestTickCount());
  return 1;
}

uint32_t QueryPerformanceFrequency(Guest g, GuestAddr value) {
  rex::StoreU64(g.base, value, rex::chrono::Clock::kGuestTickFrequency);
  return 1;
}

}  // namespace qf::xapi
