/*
 * Keeps achievements and unlock callbacks in two maps behind one mutex, and calls the callbacks
 * only after that mutex is dropped, so a callback may itself use the manager.
 */
#include "rex/kernel/achievement_manager.h"

namespace rex::system {

uint64_t AchievementManager::RegisterNotificationCallback(NotificationCallback callback) {
  std::lock_guard lock(mutex_);
  uint64_t id = next_id_++;
  callbacks_.emplace(id, std::make_shared<NotificationCallback>(std::move(callback)));
  return id;
}

void AchievementManager::UnregisterCallback(uint64_t id) {
  std::lock_guard lock(mutex_);
  callbacks_.erase(id);
}

void AchievementManager::Describe(const Achievement& achievement) {
  std::lock_guard lock(mutex_);
  // A new id gets a blank, locked record here. The flag is saved because the whole-record
  // assignment would overwrite it with the caller's.
  Achievement& a = achievements_[achievement.id];
  bool unlocked = a.unlocked;
  a = achievement;
  a.unlocked = unlocked;
}

bool AchievementManager::Unlock(uint32_t id) {
  Achievement unlocked;
  std::vector<std::shared_ptr<NotificationCallback>> callbacks;
  {
    std::lock_guard lock(mutex_);
    // An id that was never described can still be unlocked; its title and description are then
    // empty.
    Achievement& a = achievements_[id];
    if (a.unlocked) return false;
    a.id = id;
    a.unlocked = true;
    unlocked = a;
    // The shared pointers keep a callback alive if it is unregistered meanwhile, so one may still
    // run after UnregisterCallback has returned.
    for (auto& [cid, cb] : callbacks_) callbacks.push_back(cb);
  }
  for (auto& cb : callbacks) (*cb)(unlocked);
  return true;
}

std::vector<Achievement> AchievementManager::achievements() const {
  std::lock_guard lock(mutex_);
  std::vector<Achievement> out;
  for (auto& [id, a] : achievements_) out.push_back(a);
  return out;
}

}  // namespace rex::system
