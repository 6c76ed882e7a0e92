// A game file placed in guest memory as the game's loader places it, in a heap block of its own
// size (or of whole sectors) on a page, with a guard block on each side. Guest memory is one
// mapping, so a read past a file would otherwise land in whatever follows it unseen: under
// AddressSanitizer the guards and the bytes after the file are poisoned, so that any read outside
// the file is a finding. The guard after the file takes the rest of the file's last page and one
// page more, so that no other block can be placed in the bytes after the file while it lives; where
// the heap puts a guard elsewhere, only the guard itself is poisoned.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "rex/block_data_length.h"
#include "rex/guest_heap.h"
#include "rex/ppc/memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QF_FUZZ_GUARDS 1
#endif
#endif
#if !defined(QF_FUZZ_GUARDS) && defined(__SANITIZE_ADDRESS__)
#define QF_FUZZ_GUARDS 1
#endif
#ifdef QF_FUZZ_GUARDS
#include <sanitizer/asan_interface.h>
#endif

namespace qf::fuzz {

class GuardedFile {
 public:
  static constexpr uint32_t kPage = 4096;

  // How the file's block is had: of the file's size (a whole-file read), or of whole 2048-byte
  // sectors with the file's length kept with it (the asynchronous loader's buffers), the rest of
  // the block poisoned as what follows the file.
  enum class Block { kFileSize, kSectors };

  GuardedFile(rex::GuestHeap& heap, uint8_t* base, std::span<const uint8_t> bytes,
              Block block = Block::kFileSize)
      : heap_(heap), base_(base), size_(uint32_t(bytes.size())) {
    const uint32_t block_size = block == Block::kSectors ? (size_ + 2047) & ~2047u : size_;
    before_ = heap.Alloc(kPage, kPage);
    at_ = heap.Alloc(block_size, kPage);
    if (!at_) return;
    if (block == Block::kSectors) rex::SetBlockDataLength(heap, at_, size_);
    // The heap carves a block in 16-byte steps; the guard after starts where the file's carve ends.
    carved_end_ = at_ + ((std::max<uint32_t>(block_size, 1) + 15) & ~15u);
    after_size_ = (carved_end_ + kPage - 1) / kPage * kPage - carved_end_ + kPage;
    after_ = heap.Alloc(after_size_, 16);
    if (size_) std::memcpy(rex::HostPtr(base, at_), bytes.data(), size_);
    Poison(true);
  }
  ~GuardedFile() {
    Poison(false);
    heap_.Free(after_);
    heap_.Free(at_);
    heap_.Free(before_);
  }
  GuardedFile(const GuardedFile&) = delete;
  GuardedFile& operator=(const GuardedFile&) = delete;

  uint32_t addr() const { return at_; }
  uint32_t size() const { return size_; }
  // True when [at, at + bytes) lies inside the file.
  bool Holds(uint64_t at, uint64_t bytes) const {
    return at_ && at >= at_ && at + bytes <= uint64_t(at_) + size_;
  }

 private:
  void Poison(bool on) {
#ifdef QF_FUZZ_GUARDS
    if (!at_) return;
    // Before: the whole guard block, when it ends where the file starts.
    if (before_ && before_ + kPage == at_) Mark(before_, kPage, on);
    // After: the rest of the file's carve, and the guard after it (with what lies between when
    // the guard follows the carve).
    const uint32_t end = at_ + size_;
    if (after_ == carved_end_) {
      Mark(end, after_ + after_size_ - end, on);
      return;
    }
    if (carved_end_ > end) Mark(end, carved_end_ - end, on);
    if (after_) Mark(after_, after_size_, on);
#else
    (void)on;
#endif
  }
#ifdef QF_FUZZ_GUARDS
  void Mark(uint32_t at, uint32_t bytes, bool on) {
    uint8_t* host = rex::HostPtr(base_, at);
    if (on) {
      ASAN_POISON_MEMORY_REGION(host, bytes);
    } else {
      ASAN_UNPOISON_MEMORY_REGION(host, bytes);
    }
  }
#endif

  rex::GuestHeap& heap_;
  uint8_t* base_;
  uint32_t size_;
  uint32_t before_ = 0, at_ = 0, after_ = 0, carved_end_ = 0, after_size_ = 0;
};

}  // namespace qf::fuzz
