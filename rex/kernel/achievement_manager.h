// The title's achievements as the runtime keeps them, and the callbacks that hear of unlocks (the
// achievement toast). The list holds what the guest reported; it starts empty.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rex::system {

struct Achievement {
  uint32_t id = 0;
  std::string title;
  std::string description;
  uint32_t gamerscore = 0;
  bool unlocked = false;
};

class AchievementManager {
 public:
  using NotificationCallback = std::function<void(const Achievement&)>;

  // Thread-safe. Returns an id for UnregisterCallback (never 0).
  uint64_t RegisterNotificationCallback(NotificationCallback callback);
  void UnregisterCallback(uint64_t id);

  // Adds or updates an achievement's description (unlocked state kept).
  void Describe(const Achievement& achievement);
  // Marks an achievement unlocked and notifies every callback, once per achievement. Callbacks
  // run on the calling thread, outside the manager's lock. False when it was unlocked already.
  bool Unlock(uint32_t id);
  std::vector<Achievement> achievements() const;

 private:
  mutable std::mutex mutex_;
  std::map<uint32_t, Achievement> achievements_;
  std::map<uint64_t, std::shared_ptr<NotificationCallback>> callbacks_;
  uint64_t next_id_ = 1;
};

}  // namespace rex::system
