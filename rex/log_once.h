// Lines that would otherwise repeat every frame (a routine that is not built, a refused request, a
// stand-in that cannot do the real thing) are logged once: per call site with REX_LOG_ONCE, per
// flag with OnceFlag, or per key with OnceKeys (OnceWords for 64-bit keys asked on a hot path); or
// logged once and then counted, with REX_LOG_COUNTED or CountedLine. All are thread-safe.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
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

// OnceKeys for 64-bit keys without a lock, for a key asked again on a hot path: an open-addressed
// table of `Cells` words indexed by a hash of the whole key, so that a key already seen costs a
// hash and, the table never being more than half full, about one load. At most Cells / 2 keys are
// remembered; every new key past them answers false.
template <size_t Cells>
class OnceWords {
  static_assert(std::has_single_bit(Cells) && Cells >= 2);

 public:
  using Cell = std::atomic<uint64_t>;
  static constexpr size_t kCells = Cells;

  bool First(uint64_t key) {
    const uint64_t word = key + 1;
    const size_t home = Home(word);
    return !Holds(cells_.get(), home, word) && Add(word, home);
  }
  // True when `key` was remembered among `cells` (a set's cells()) and sits in its own cell, which
  // a key asked again almost always does: one hash and one load, and nothing written. False says
  // nothing either way.
  [[gnu::always_inline]] static bool KnownIn(const Cell* cells, uint64_t key) {
    const uint64_t word = key + 1;
    return Holds(cells, Home(word), word);
  }
  const Cell* cells() const { return cells_.get(); }
  size_t Size() const { return size_.load(std::memory_order_relaxed) + (last_key_.Done() ? 1 : 0); }

 private:
  // A cell holds its key plus one (the key's word), so that 0 marks a free cell; the one key that
  // has no such word has a flag of its own. A word's home cell is the top bits of a multiplicative
  // hash of all of it.
  static size_t Home(uint64_t word) {
    return size_t((word * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
  }
  // Cell `i` of `cells` holds `word` (a free cell holds no word, not even 0's).
  [[gnu::always_inline]] static bool Holds(const Cell* cells, size_t i, uint64_t word) {
    return cells[i].load(std::memory_order_relaxed) == word && word != 0;
  }
  // The key's word from its home cell on: true when this call put it there.
  [[gnu::noinline]] bool Add(uint64_t word, size_t i) {
    if (word == 0) return last_key_.First();
    for (size_t probes = 0; probes < Cells; ++probes, i = (i + 1) & (Cells - 1)) {
      uint64_t held = cells_[i].load(std::memory_order_relaxed);
      while (held == 0) {
        if (size_.fetch_add(1, std::memory_order_relaxed) >= kLimit) {
          size_.fetch_sub(1, std::memory_order_relaxed);
          return false;
        }
        if (cells_[i].compare_exchange_strong(held, word, std::memory_order_relaxed)) return true;
        // Another thread's key took the cell first; `held` is that key now.
        size_.fetch_sub(1, std::memory_order_relaxed);
      }
      if (held == word) return false;
    }
    return false;
  }

  static constexpr int kBits = std::countr_zero(Cells);
  static constexpr size_t kLimit = Cells / 2;
  std::unique_ptr<Cell[]> cells_ = std::make_unique<Cell[]>(Cells);
  std::atomic<size_t> size_{0};
  OnceFlag last_key_;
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
