/*
 * Keeps notifications in one mutex-guarded queue: a post appends at the back and a read removes
 * the entry it returns, so a notification reaches one listener only, whichever asks first.
 */
#include "platform/xam/xnotify.h"

#include <deque>
#include <mutex>

#include "platform/xapi/xobject.h"

namespace qf::xam {
namespace {

class Listener : public xapi::XObject {
 public:
  explicit Listener(uint64_t areas) : areas(areas) {}
  const uint64_t areas;
};

struct Notification {
  uint32_t id, parameter;
};

std::mutex g_mutex;
std::deque<Notification> g_queue;

}  // namespace

uint32_t XamNotifyCreateListener(Guest g, uint64_t areas) {
  (void)g;
  return xapi::AddObject(std::make_shared<Listener>(areas));
}

uint32_t XNotifyGetNext(Guest g, uint32_t listener, uint32_t match, GuestAddr id,
                        GuestAddr parameter) {
  if (!xapi::LookupObjectAs<Listener>(listener)) return 0;
  Notification n;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_queue.begin();
    // With ids 9, 10, 9 queued, a match of 10 takes the middle entry and leaves both 9s in order.
    if (match != 0) {
      while (it != g_queue.end() && it->id != match) ++it;
    }
    if (it == g_queue.end()) return 0;
    // Copied and erased under the same lock, so two readers cannot take one entry; guest memory is
    // written after the lock is released.
    n = *it;
    g_queue.erase(it);
  }
  g.set_u32(id, n.id);
  g.set_u32(parameter, n.parameter);
  return 1;
}

void PostNotification(uint32_t id, uint32_t parameter) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back({id, parameter});
}

void ResetNotifications() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
}

size_t PendingNotifications() {
  std::lock_guard lock(g_mutex);
  return g_queue.size();
}

}  // namespace qf::xam
