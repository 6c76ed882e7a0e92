/*
 * Maps 32-bit handles to shared objects in one process-wide table under a single mutex, and keeps
 * a last-error value for each host thread. Lookups hand out shared references, so an object in use
 * survives the closing of its handle. Closed objects are destroyed and reset hooks run with the
 * mutex released, because either may wait for a thread that itself needs the table.
 */
#include "platform/xapi/xobject.h"

#include <atomic>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "rex/xstatus.h"

namespace qf::xapi {
namespace {

// Never destroyed: guest threads may still use handles while the process ends.
struct Table {
  std::mutex mutex;
  std::unordered_map<uint32_t, std::shared_ptr<XObject>> objects;
  uint32_t next = 0xF8000004u;
  std::vector<std::function<void()>> reset_hooks;
};
Table& table() {
  static auto* t = new Table;
  return *t;
}

thread_local uint32_t t_last_error = 0;
std::atomic<bool> g_resetting{false};

}  // namespace

uint32_t AddObject(std::shared_ptr<XObject> object) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  // The first handle is 0xF8000004 and the next 0xF8000008; after 0xFFFFFFFC the sum wraps to 0
  // and numbering goes on from 0x1004.
  uint32_t handle = t.next;
  t.next += 4;
  if (t.next == 0) t.next = 0x00001004u;  // multiples of 4: never 0xFFFFFFFF
  t.objects[handle] = std::move(object);
  return handle;
}

std::shared_ptr<XObject> LookupObject(uint32_t handle) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(handle);
  return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveObject(uint32_t handle) {
  // Locals are destroyed in reverse order, so this must stay declared above the lock_guard.
  std::shared_ptr<XObject> dropped;  // destroyed outside the lock
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(handle);
  if (it == t.objects.end()) return false;
  dropped = std::move(it->second);
  t.objects.erase(it);
  return true;
}

uint32_t OpenHandleCount() {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return uint32_t(t.objects.size());
}

uint32_t LastError() {
  return t_last_error;
}
void SetLastErrorCode(uint32_t error) {
  t_last_error = error;
}

uint32_t CloseHandle(Guest g, uint32_t handle) {
  if (!RemoveObject(handle)) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return 0;
  }
  return 1;
}

uint32_t GetLastError(Guest g) {
  return t_last_error;
}

void AddResetHook(std::function<void()> hook) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  t.reset_hooks.push_back(std::move(hook));
}

void ResetObjects() {
  auto& t = table();
  g_resetting.store(true);
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard lock(t.mutex);
    // Copied so that the hooks run unlocked: a hook that joins a thread would deadlock if that
    // thread were waiting for the table.
    hooks = t.reset_hooks;
  }
  for (auto& hook : hooks) hook();
  {
    // Dropping the last handle of a thread joins it, outside the table's lock.
    std::unordered_map<uint32_t, std::shared_ptr<XObject>> dropped;
    {
      std::lock_guard lock(t.mutex);
      dropped.swap(t.objects);
    }
  }
  // Clears the calling thread's value only; other threads keep theirs.
  t_last_error = 0;
  g_resetting.store(false);
}

bool ObjectsResetting() {
  return g_resetting.load();
}

}  // namespace qf::xapi
