/*
 * Names the calling thread through pthreads, and keeps a mutex-guarded map from guest entries to
 * host-given names, with a formatted name for entries not in it.
 */
#include "rex/thread_name.h"

#include <pthread.h>

#include <map>
#include <mutex>

#include <fmt/format.h>

namespace rex {
namespace {

std::mutex g_names_mutex;
std::map<uint32_t, std::string>& GuestNames() {
  static std::map<uint32_t, std::string> names;
  return names;
}

}  // namespace

void SetCurrentThreadName(std::string_view name) {
  // Linux's pthread_setname_np rejects a name over 15 characters instead of shortening it, so the
  // cut comes first; the copy also supplies the terminating null.
  std::string cut(name.substr(0, kMaxThreadNameLength));
  pthread_setname_np(pthread_self(), cut.c_str());
}

std::string CurrentThreadName() {
  char name[64] = {};
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return {};
  return name;
}

void NameGuestThreadEntry(uint32_t entry, std::string name) {
  std::lock_guard lock(g_names_mutex);
  GuestNames()[entry] = std::move(name);
}

std::string GuestThreadName(uint32_t entry) {
  {
    std::lock_guard lock(g_names_mutex);
    auto it = GuestNames().find(entry);
    if (it != GuestNames().end()) return it->second;
  }
  return fmt::format("guest {:08X}", entry);
}

}  // namespace rex
