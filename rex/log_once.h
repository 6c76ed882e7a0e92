// Lines that would otherwise repeat every frame (a routine that is not built, a refused request, a
// stand-in that cannot do the real thing) are logged once: per call site with REX_LOG_ONCE, per
// flag with OnceFlag, or per key with OnceKeys. All three are thread-safe.
#pragma once

#include <atomic>
#include <cstddef>
#include <limits>
#include <mutex>
#include <set>

namespace rex {

// First() answers true to exactly one caller, whichever thread comes first. Copying takes the
// flag's state, so a flag can live in a record that is reset by assignment.
class OnceFlag {
 public:
  OnceFlag() = default;
  OnceFlag(const OnceFlag& other) : done_(other.Done()) {}
  OnceFlag& operator=(const OnceFlag& other) {
    done_.store(other.Done(), std::memory_order_relaxed);
    return *this;
  }

  bool First() {
    return !done_.load(std::memory_order_relaxed) &&
           !done_.exchange(true, std::memory_order_relaxed);
  }
  bool Done() const { return done_.load(std::memory_order_relaxed); }
  // The next First() answers true again.
  void Reset() { done_.store(false, std::memory_order_relaxed); }

 private:
  std::atomic<bool> done_{false};
};

// First(key) answers true once per key. Keys that come from outside data (file names, addresses)
// are bounded by `limit`: once that many are remembered, every new key answers false, so the set
// never grows without end.
template <class Key>
class OnceKeys {
 public:
  explicit OnceKeys(size_t limit = std::numeric_limits<size_t>::max()) : limit_(limit) {}

  // Takes anything comparable with Key (a string view for string keys) without building a Key
  // for a key already seen.
  template <class K>
  bool First(const K& key) {
    std::lock_guard lock(mutex_);
    if (seen_.find(key) != seen_.end() || seen_.size() >= limit_) return false;
    seen_.emplace(key);
    return true;
  }
  size_t Size() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::set<Key, std::less<>> seen_;
  size_t limit_;
};

}  // namespace rex

// Logs through `logger` (a spdlog::logger&) at `level` (debug, info, warn, error, ...) the first
// time this line is reached; later passes cost one relaxed load.
#define REX_LOG_ONCE(logger, level, ...)                         \
  do {                                                           \
    static ::rex::OnceFlag rex_log_once_flag_;                   \
    if (rex_log_once_flag_.First()) (logger).level(__VA_ARGS__); \
  } while (0)
