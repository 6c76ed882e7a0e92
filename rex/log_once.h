// Lines that would otherwise repeat every frame (a routine that is not built, a refused request, a
// stand-in that cannot do the real thing) are logged once: per call site with REX_LOG_ONCE, per
// flag with OnceFlag, or per key with OnceKeys; or logged once and then counted, with
// REX_LOG_COUNTED or CountedLine. All are thread-safe.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <set>
#include <string>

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

// A line that can come at every call once something has run out (each request a full heap
// refuses, each text then dropped): the first pass logs it, later passes are counted, and the
// count is logged at the 10th, 100th, 1,000th, ... pass, so that a run that repeats it without end
// leaves a bounded log that still says how often it came. Thread-safe.
class CountedLine {
 public:
  // Counts one pass; the count so far when this pass is one to log (1, 10, 100, ...), else 0.
  uint64_t Take() {
    const uint64_t n = count_.fetch_add(1, std::memory_order_relaxed) + 1;
    uint64_t power = 1;
    while (power < n && power <= std::numeric_limits<uint64_t>::max() / 10) power *= 10;
    return power == n ? n : 0;
  }
  // Counting starts again: the next pass logs the line as the first did.
  void Reset() { count_.store(0, std::memory_order_relaxed); }
  // What the line logged at count `n` ends with.
  static std::string Suffix(uint64_t n) {
    return n == 1 ? std::string("; repeats are counted") : " (" + std::to_string(n) + " times)";
  }

 private:
  std::atomic<uint64_t> count_{0};
};

}  // namespace rex

// Logs through `logger` (a spdlog::logger&) at `level` (debug, info, warn, error, ...) the first
// time this line is reached; later passes cost one relaxed load.
#define REX_LOG_ONCE(logger, level, ...)                         \
  do {                                                           \
    static ::rex::OnceFlag rex_log_once_flag_;                   \
    if (rex_log_once_flag_.First()) (logger).level(__VA_ARGS__); \
  } while (0)

// Logs through `logger` at `level` the first time this line is reached, then counts it, logging
// it again with the count at the 10th, 100th, 1,000th, ... time (CountedLine). `format` is a
// string literal.
#define REX_LOG_COUNTED(logger, level, format, ...)                 \
  do {                                                              \
    static ::rex::CountedLine rex_counted_line_;                    \
    if (const uint64_t rex_counted_n_ = rex_counted_line_.Take()) { \
      (logger).level(format "{}" __VA_OPT__(, ) __VA_ARGS__,        \
                     ::rex::CountedLine::Suffix(rex_counted_n_));   \
    }                                                               \
  } while (0)
