#include "rex/guest_heap.h"

#include "rex/block_data_length.h"

#include <algorithm>
#include <bit>
#include <string>

#include "rex/logging.h"

namespace rex {

namespace {

// The data lengths set (rex/block_data_length.h), by heap id and block; a block's entry goes when
// the first-fit range takes the block back.
struct DataLengths {
  std::mutex mutex;
  std::unordered_map<uint64_t, uint32_t> bytes;
  static uint64_t Key(uint64_t heap, uint32_t address) { return heap << 32 | address; }
};
DataLengths& TheDataLengths() {
  static DataLengths* lengths = new DataLengths;  // outlives every heap, also at exit
  return *lengths;
}

constexpr uint16_t kNoCell = 0xFFFF;

std::atomic<uint64_t> g_next_heap_id{1};
std::atomic<uint64_t> g_next_thread_serial{1};

// Per thread: a serial that no other thread ever has (thread ids are reused), and the pools it
// owns in the heaps it used last, so that the small-block path finds its pool without the lock.
struct PoolCacheEntry {
  uint64_t heap_id;
  void* pool;
};
constexpr size_t kCachedPools = 4;
thread_local uint64_t t_serial = 0;
thread_local bool t_exiting = false;
thread_local PoolCacheEntry t_cached[kCachedPools] = {};

uint64_t ThreadSerial() {
  if (t_serial == 0) t_serial = g_next_thread_serial.fetch_add(1, std::memory_order_relaxed);
  return t_serial;
}

// The live heaps by id: a thread that exits hands its pools back only to heaps that still exist.
// Lock order: the registry, then a heap's lock, then a pool's queue lock.
std::mutex& RegistryMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::unordered_map<uint64_t, GuestHeap*>& Registry() {
  static auto* heaps = new std::unordered_map<uint64_t, GuestHeap*>;
  return *heaps;
}

template <class T>
T LoadRelaxed(const T& v) {
  return std::atomic_ref<T>(const_cast<T&>(v)).load(std::memory_order_relaxed);
}
template <class T>
void StoreRelaxed(T& v, T value) {
  std::atomic_ref<T>(v).store(value, std::memory_order_relaxed);
}

// Takes `want` bytes aligned to `alignment` out of the first free range that holds them; 0 when
// none does. Padding before the aligned block stays free.
uint32_t Carve(std::map<uint32_t, uint32_t>& free, uint64_t want, uint32_t alignment) {
  for (auto it = free.begin(); it != free.end(); ++it) {
    uint64_t start = it->first, span = it->second;
    uint64_t aligned = (start + alignment - 1) & ~uint64_t(alignment - 1);
    if (aligned + want > start + span) continue;
    uint64_t end = aligned + want;
    free.erase(it);
    if (aligned > start) free.emplace(uint32_t(start), uint32_t(aligned - start));
    if (start + span > end) free.emplace(uint32_t(end), uint32_t(start + span - end));
    return uint32_t(aligned);
  }
  return 0;
}
// Gives a range back, merged with its free neighbours.
void GiveBack(std::map<uint32_t, uint32_t>& free, uint32_t start, uint32_t span) {
  auto next = free.lower_bound(start);
  if (next != free.end() && next->first == start + span) {
    span += next->second;
    next = free.erase(next);
  }
  if (next != free.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == start) {
      prev->second += span;
      return;
    }
  }
  free.emplace(start, span);
}

// What the exhaustion line of an order of size (the bit width of the sizes it counts) ends with at
// count `n`: the sizes its count takes, which are more than the one the line names.
std::string CountedSuffix(int order, uint64_t n) {
  std::string sizes;
  if (order <= 1) {
    sizes = order == 0 ? "0 bytes" : "1 byte";
  } else {
    sizes = std::to_string(uint64_t{1} << (order - 1)) + " to " +
            std::to_string((uint64_t{1} << order) - 1) + " bytes";
  }
  return n == 1 ? "; refusals of " + sizes + " are counted"
                : " (" + std::to_string(n) + " refusals of " + sizes + ")";
}

void LogBadFree(uint32_t address) {
  CoreLog().error("guest heap: free of 0x{:08X}, which is not an allocated block", address);
}

}  // namespace

// A slab's cells. Cells from `fresh` on have not been handed out since the slab was last empty
// (they go in address order); freed cells go on a free list and come back first, last freed first.
// The placement fields are written under the heap lock and read by any thread; the rest belongs
// to the pool's thread, or to the heap lock when the pool has no thread.
struct GuestHeap::Slab {
  std::atomic<uint32_t> base{0};
  std::atomic<uint32_t> cls{0};
  std::atomic<Pool*> pool{nullptr};
  uint32_t live = 0;  // also read by the heap's totals on any thread
  uint16_t free_head = kNoCell;
  uint16_t fresh = 0;
  uint16_t cells = 0;
  bool partial = false;  // in its pool's list of slabs with a free cell
  Slab* prev = nullptr;  // that list, or (next only) the pool's empty slabs
  Slab* next = nullptr;
  uint16_t next_free[kMaxCells];
  uint16_t sizes[kMaxCells];  // requested size + 1, 0 when free (read by BlockSize on any thread)
};

struct GuestHeap::Pool {
  // The serial of the thread that uses this pool without the lock; 0: the heap lock guards it.
  // Changes only under the heap lock and the queue lock together.
  std::atomic<uint64_t> owner{0};
  std::array<Slab*, kSmallClasses> partial{};  // most recently filled or freed into first
  Slab* empty = nullptr;                       // empty slabs kept for any class, last kept first
  uint32_t empty_count = 0;
  std::mutex queue_mutex;
  std::vector<uint32_t> queued;  // frees from other threads, in the order they came
  std::atomic<bool> has_queued{false};
};

class GuestHeap::HeapLock {
 public:
  explicit HeapLock(std::mutex& m) : lock_(m, std::defer_lock) {}
  void Need() {
    if (!lock_.owns_lock()) lock_.lock();
  }

 private:
  std::unique_lock<std::mutex> lock_;
};

// Hands the exiting thread's pools to the heap lock.
struct GuestHeap::ThreadExit {
  std::vector<std::pair<uint64_t, Pool*>> pools;
  ~ThreadExit() {
    // Whatever the thread's last destructors allocate comes from the shared pool, under the lock.
    t_exiting = true;
    for (PoolCacheEntry& c : t_cached) c = {};
    std::lock_guard registry(RegistryMutex());
    for (auto [id, pool] : pools) {
      auto it = Registry().find(id);
      if (it != Registry().end()) it->second->OrphanPool(pool);
    }
  }
  static ThreadExit& Get() {
    thread_local ThreadExit exit;
    return exit;
  }
};

namespace {
inline uint32_t SmallClass(uint32_t size) {
  return size <= 16 ? 0 : uint32_t(std::bit_width(size - 1)) - 4;
}
}  // namespace

GuestHeap::GuestHeap(uint32_t begin, uint32_t end, SmallBlocks small)
    : begin_(begin),
      end_(end),
      id_(g_next_heap_id.fetch_add(1, std::memory_order_relaxed)),
      small_(small),
      shared_(std::make_unique<Pool>()) {
  free_.emplace(begin, end - begin);
  size_t pages = (uint64_t(end - begin) + kSlabBytes - 1) / kSlabBytes;
  slab_of_page_ = std::make_unique<std::atomic<Slab*>[]>(pages);
  std::lock_guard registry(RegistryMutex());
  Registry().emplace(id_, this);
  large_epoch_.fetch_add(1, std::memory_order_release);
}

GuestHeap::~GuestHeap() {
  {
    DataLengths& lengths = TheDataLengths();
    std::lock_guard hold(lengths.mutex);
    std::erase_if(lengths.bytes, [&](const auto& e) { return e.first >> 32 == id_; });
  }
  std::lock_guard registry(RegistryMutex());
  Registry().erase(id_);
  large_epoch_.fetch_add(1, std::memory_order_release);
}

inline GuestHeap::Pool* GuestHeap::CachedPool() const {
  // The heap used last is first: a thread that works in one heap finds its pool at once.
  if (t_cached[0].heap_id == id_) return static_cast<Pool*>(t_cached[0].pool);
  for (size_t i = 1; i < kCachedPools; ++i) {
    if (t_cached[i].heap_id == id_) {
      const PoolCacheEntry found = t_cached[i];
      for (size_t j = i; j > 0; --j) t_cached[j] = t_cached[j - 1];
      t_cached[0] = found;
      return static_cast<Pool*>(found.pool);
    }
  }
  return nullptr;
}

GuestHeap::Pool* GuestHeap::PoolForAlloc() {
  if (small_ == SmallBlocks::kShared || t_exiting) return shared_.get();
  if (Pool* p = CachedPool()) return p;
  return AttachPool();
}

GuestHeap::Pool* GuestHeap::AttachPool() {
  const uint64_t me = ThreadSerial();
  Pool* pool = nullptr;
  bool taken = false;
  {
    std::lock_guard lock(mutex_);
    for (auto& p : pools_) {
      if (p->owner.load(std::memory_order_relaxed) == me) pool = p.get();
    }
    if (!pool) {
      for (auto& p : pools_) {
        if (p->owner.load(std::memory_order_relaxed) == 0) {
          pool = p.get();
          break;
        }
      }
      if (!pool) pool = pools_.emplace_back(std::make_unique<Pool>()).get();
      std::lock_guard queue(pool->queue_mutex);
      pool->owner.store(me, std::memory_order_relaxed);
      taken = true;
    }
  }
  if (taken) {
    // Forget heaps that are gone, then remember this one for the thread's exit (outside the heap
    // lock: the exit path takes the registry first).
    auto& mine = ThreadExit::Get().pools;
    std::lock_guard registry(RegistryMutex());
    std::erase_if(mine, [](const auto& e) { return !Registry().contains(e.first); });
    mine.emplace_back(id_, pool);
  }
  // The least recently used entry goes.
  for (size_t j = kCachedPools - 1; j > 0; --j) t_cached[j] = t_cached[j - 1];
  t_cached[0] = {id_, pool};
  return pool;
}

void GuestHeap::OrphanPool(Pool* pool) {
  HeapLock lock(mutex_);
  lock.Need();
  {
    // From here on other threads' frees into this pool take the lock instead of the queue.
    std::lock_guard queue(pool->queue_mutex);
    pool->owner.store(0, std::memory_order_relaxed);
  }
  ApplyRemoteFrees(pool, lock);
  ReleaseEmptySlabsOf(pool);
}

bool GuestHeap::ShouldFail(uint32_t size) {
  if (fail_size_ != 0) return size == fail_size_;
  if (fail_after_ < 0) return false;
  if (fail_after_ == 0) return true;
  --fail_after_;
  return false;
}

inline GuestHeap::Slab* GuestHeap::SlabAt(uint32_t address) const {
  if (address < begin_ || address >= end_) return nullptr;
  return slab_of_page_[(address - begin_) / kSlabBytes].load(std::memory_order_acquire);
}

inline void GuestHeap::PushPartial(Pool* pool, Slab* s) {
  uint32_t cls = s->cls.load(std::memory_order_relaxed);
  s->prev = nullptr;
  s->next = pool->partial[cls];
  if (s->next) s->next->prev = s;
  pool->partial[cls] = s;
  s->partial = true;
}

inline void GuestHeap::UnlinkPartial(Pool* pool, Slab* s) {
  if (s->prev) {
    s->prev->next = s->next;
  } else {
    pool->partial[s->cls.load(std::memory_order_relaxed)] = s->next;
  }
  if (s->next) s->next->prev = s->prev;
  s->prev = s->next = nullptr;
  s->partial = false;
}

inline uint32_t GuestHeap::TakeCell(Pool* pool, Slab* s, uint32_t size) {
  uint32_t c = s->free_head;
  if (c != kNoCell) {
    s->free_head = s->next_free[c];
  } else {
    c = s->fresh++;
  }
  StoreRelaxed(s->sizes[c], uint16_t(size + 1));
  StoreRelaxed(s->live, LoadRelaxed(s->live) + 1);
  if (s->free_head == kNoCell && s->fresh == s->cells) UnlinkPartial(pool, s);
  return s->base.load(std::memory_order_relaxed) +
         (c << CellShift(s->cls.load(std::memory_order_relaxed)));
}

uint32_t GuestHeap::Alloc(uint32_t size, uint32_t alignment) {
  // The frame loop's path: the pool of a thread whose last heap this is, a slab with a free cell,
  // no lock. Anything else (another heap used last, queued frees, no slab) takes the slow path,
  // which hands out the same cell.
  // A small order refused since it was last served is served on the slow path, which starts its
  // count again.
  if (size <= kSmallLimit && alignment <= 16 && t_cached[0].heap_id == id_ &&
      !fail_armed_.load(std::memory_order_relaxed) &&
      (refused_orders_.load(std::memory_order_relaxed) & kSmallOrders) == 0) [[likely]] {
    Pool* pool = static_cast<Pool*>(t_cached[0].pool);
    if (!pool->has_queued.load(std::memory_order_acquire)) [[likely]] {
      if (Slab* s = pool->partial[SmallClass(size)]) [[likely]]
        return TakeCell(pool, s, size);
    }
  }
  return AllocSlow(size, alignment);
}

uint32_t GuestHeap::AllocSlow(uint32_t size, uint32_t alignment) {
  if (alignment < 16) alignment = 16;
  const uint64_t want = (uint64_t(size == 0 ? 1 : size) + 15) & ~uint64_t(15);
  HeapLock lock(mutex_);
  uint32_t block = 0;
  if (want <= kSmallLimit && alignment == 16) {
    Pool* pool = PoolForAlloc();
    if (pool->owner.load(std::memory_order_relaxed) == 0) lock.Need();
    if (fail_armed_.load(std::memory_order_relaxed)) {
      lock.Need();
      if (ShouldFail(size)) return 0;
    }
    if (pool->has_queued.load(std::memory_order_acquire)) ApplyRemoteFrees(pool, lock);
    block = AllocCell(pool, SmallClass(size), size, lock);
  } else {
    Pool* mine = small_ == SmallBlocks::kShared ? shared_.get() : CachedPool();
    if (mine && mine->has_queued.load(std::memory_order_acquire)) ApplyRemoteFrees(mine, lock);
    lock.Need();
    if (ShouldFail(size)) return 0;
    block = AllocLarge(want, alignment, size, mine);
  }
  const int order = std::bit_width(size);
  if (!block) {
    refused_orders_.fetch_or(uint64_t{1} << order, std::memory_order_relaxed);
    if (const uint64_t refused = exhausted_lines_[order].Take()) {
      lock.Need();
      uint64_t in_use;
      TotalsLocked(nullptr, &in_use);
      CoreLog().critical("guest heap exhausted: cannot allocate {} bytes ({} bytes in use){}", size,
                         in_use, CountedSuffix(order, refused));
    }
  } else if (const uint64_t served = refused_orders_.load(std::memory_order_relaxed) &
                                     ((uint64_t{2} << order) - 1)) [[unlikely]] {
    // The heap has room again for this order and the ones below: their next refusal is a new
    // line.
    refused_orders_.fetch_and(~served, std::memory_order_relaxed);
    for (uint64_t left = served; left; left &= left - 1) {
      exhausted_lines_[std::countr_zero(left)].Reset();
    }
  }
  return block;
}

uint32_t GuestHeap::AllocLarge(uint64_t want, uint32_t alignment, uint32_t size, Pool* mine) {
  uint32_t block = Carve(free_, want, alignment);
  if (!block && ReleaseEmptySlabs(mine)) block = Carve(free_, want, alignment);
  if (!block) return 0;
  used_.emplace(block, Block{block, uint32_t(want), size});
  large_bytes_ += want;
  large_epoch_.fetch_add(1, std::memory_order_release);
  return block;
}

uint32_t GuestHeap::AllocCell(Pool* pool, uint32_t cls, uint32_t size, HeapLock& lock) {
  Slab* s = pool->partial[cls];
  if (!s) s = Refill(pool, cls, lock);
  return s ? TakeCell(pool, s, size) : 0;
}

GuestHeap::Slab* GuestHeap::Refill(Pool* pool, uint32_t cls, HeapLock& lock) {
  Slab* s = pool->empty;
  if (s) {
    pool->empty = s->next;
    --pool->empty_count;
    s->cls.store(cls, std::memory_order_relaxed);
    s->cells = uint16_t(kSlabBytes >> CellShift(cls));
  } else {
    lock.Need();
    uint32_t base = Carve(free_, kSlabBytes, kSlabBytes);
    if (!base && ReleaseEmptySlabs(pool)) base = Carve(free_, kSlabBytes, kSlabBytes);
    if (!base) return nullptr;
    s = NewSlab(pool, base, cls);
  }
  PushPartial(pool, s);
  return s;
}

GuestHeap::Slab* GuestHeap::NewSlab(Pool* pool, uint32_t base, uint32_t cls) {
  // A descriptor comes back with every cell free (sizes all 0), as a new one starts.
  Slab* s;
  if (!spare_slabs_.empty()) {
    s = spare_slabs_.back();
    spare_slabs_.pop_back();
  } else {
    s = slabs_.emplace_back(std::make_unique<Slab>()).get();
  }
  s->base.store(base, std::memory_order_relaxed);
  s->cls.store(cls, std::memory_order_relaxed);
  s->pool.store(pool, std::memory_order_relaxed);
  s->cells = uint16_t(kSlabBytes >> CellShift(cls));
  s->free_head = kNoCell;
  s->fresh = 0;
  s->partial = false;
  s->prev = s->next = nullptr;
  slab_of_page_[(base - begin_) / kSlabBytes].store(s, std::memory_order_release);
  return s;
}

void GuestHeap::ReleaseSlab(Slab* s) {
  uint32_t base = s->base.load(std::memory_order_relaxed);
  GiveBack(free_, base, kSlabBytes);
  slab_of_page_[(base - begin_) / kSlabBytes].store(nullptr, std::memory_order_release);
  s->pool.store(nullptr, std::memory_order_relaxed);
  spare_slabs_.push_back(s);
}

bool GuestHeap::ReleaseEmptySlabsOf(Pool* pool) {
  bool released = pool->empty != nullptr;
  while (Slab* s = pool->empty) {
    pool->empty = s->next;
    ReleaseSlab(s);
  }
  pool->empty_count = 0;
  for (Slab* s : pool->partial) {
    while (s) {
      Slab* next = s->next;
      if (LoadRelaxed(s->live) == 0) {
        UnlinkPartial(pool, s);
        ReleaseSlab(s);
        released = true;
      }
      s = next;
    }
  }
  return released;
}

bool GuestHeap::ReleaseEmptySlabs(Pool* mine) {
  // The calling thread's own pool and every pool that the lock guards; other threads' pools are
  // theirs alone.
  bool released = mine && ReleaseEmptySlabsOf(mine);
  if (shared_.get() != mine) released |= ReleaseEmptySlabsOf(shared_.get());
  for (auto& p : pools_) {
    if (p.get() != mine && p->owner.load(std::memory_order_relaxed) == 0) {
      released |= ReleaseEmptySlabsOf(p.get());
    }
  }
  return released;
}

[[gnu::always_inline]] inline void GuestHeap::FreeCell(Pool* pool, Slab* s, uint32_t address,
                                                       HeapLock& lock) {
  const uint32_t shift = CellShift(s->cls.load(std::memory_order_relaxed)), cell = 1u << shift;
  const uint32_t offset = address - s->base.load(std::memory_order_relaxed), c = offset >> shift;
  if ((offset & (cell - 1)) != 0 || LoadRelaxed(s->sizes[c]) == 0) return LogBadFree(address);
  StoreRelaxed(s->sizes[c], uint16_t(0));
  s->next_free[c] = s->free_head;
  s->free_head = uint16_t(c);
  const uint32_t live = LoadRelaxed(s->live) - 1;
  StoreRelaxed(s->live, live);
  // The usual free leaves a slab that still holds cells and already has a free one.
  if (live == 0 || !s->partial) [[unlikely]]
    SlabChanged(pool, s, lock);
}

void GuestHeap::SlabChanged(Pool* pool, Slab* s, HeapLock& lock) {
  if (LoadRelaxed(s->live) == 0) {
    SlabEmptied(pool, s, lock);
  } else {
    PushPartial(pool, s);
  }
}

void GuestHeap::SlabEmptied(Pool* pool, Slab* s, HeapLock& lock) {
  // An empty slab starts over (its cells go out in address order again) and is kept for any class,
  // up to the pool's allowance; past it, it goes back to the first-fit range.
  s->free_head = kNoCell;
  s->fresh = 0;
  // The only slab of its class stays where it is: a block allocated and freed again and again
  // then moves no slab.
  if (!s->prev && !s->next) return;
  UnlinkPartial(pool, s);
  if (pool->empty_count >= kKeptEmptySlabs) {
    lock.Need();
    ReleaseSlab(s);
    return;
  }
  s->next = pool->empty;
  pool->empty = s;
  ++pool->empty_count;
}

bool GuestHeap::QueueRemoteFree(Pool* pool, uint32_t address) {
  std::lock_guard queue(pool->queue_mutex);
  if (pool->owner.load(std::memory_order_relaxed) == 0) return false;
  pool->queued.push_back(address);
  pool->has_queued.store(true, std::memory_order_release);
  return true;
}

void GuestHeap::ApplyRemoteFrees(Pool* pool, HeapLock& lock) {
  // Not a thread_local: this also runs while the thread's own thread_locals are being destroyed.
  std::vector<uint32_t> queued;
  {
    std::lock_guard queue(pool->queue_mutex);
    queued.swap(pool->queued);
    pool->has_queued.store(false, std::memory_order_relaxed);
  }
  for (uint32_t a : queued) {
    Slab* s = SlabAt(a);
    if (s && s->pool.load(std::memory_order_relaxed) == pool) {
      FreeCell(pool, s, a, lock);
    } else {
      LogBadFree(a);
    }
  }
}

inline void GuestHeap::FreeOne(uint32_t address, Pool* mine, HeapLock& lock) {
  if (Slab* s = SlabAt(address); s && mine && s->pool.load(std::memory_order_acquire) == mine) {
    return FreeCell(mine, s, address, lock);
  }
  FreeOneSlow(address, lock);
}

void GuestHeap::FreeOneSlow(uint32_t address, HeapLock& lock) {
  if (address == 0) return;
  if (Slab* s = SlabAt(address)) {
    Pool* p = s->pool.load(std::memory_order_acquire);
    uint64_t owner = p ? p->owner.load(std::memory_order_acquire) : 0;
    // A pool's thread is the only one that gives its pool up, so "mine" cannot change under us.
    if (owner != 0 && owner == t_serial) return FreeCell(p, s, address, lock);
    if (owner != 0 && QueueRemoteFree(p, address)) return;
    // Under the lock, slabs and pools keep their places.
    lock.Need();
    if ((s = SlabAt(address))) {
      p = s->pool.load(std::memory_order_relaxed);
      owner = p->owner.load(std::memory_order_relaxed);
      if (owner == 0 || owner == t_serial) return FreeCell(p, s, address, lock);
      QueueRemoteFree(p, address);
      return;
    }
  }
  lock.Need();
  FreeLarge(address);
}

void GuestHeap::Free(uint32_t address) {
  if (address == 0) return;
  FreeMany(&address, 1);
}

void GuestHeap::FreeMany(const uint32_t* addresses, size_t count) {
  HeapLock lock(mutex_);
  Pool* mine = small_ == SmallBlocks::kShared ? nullptr : CachedPool();
  if (mine && mine->has_queued.load(std::memory_order_acquire)) ApplyRemoteFrees(mine, lock);
  for (size_t i = 0; i < count; ++i) FreeOne(addresses[i], mine, lock);
}

void GuestHeap::FreeLarge(uint32_t address) {
  auto it = used_.find(address);
  if (it == used_.end()) return LogBadFree(address);
  {
    DataLengths& lengths = TheDataLengths();
    std::lock_guard hold(lengths.mutex);
    lengths.bytes.erase(DataLengths::Key(id_, address));
  }
  uint32_t start = it->second.start, span = it->second.span;
  large_bytes_ -= span;
  used_.erase(it);
  large_epoch_.fetch_add(1, std::memory_order_release);
  GiveBack(free_, start, span);
}

uint32_t GuestHeap::BlockSize(uint32_t address) const {
  if (Slab* s = SlabAt(address)) {
    const uint32_t shift = CellShift(s->cls.load(std::memory_order_relaxed));
    const uint32_t offset = address - s->base.load(std::memory_order_relaxed), c = offset >> shift;
    if ((offset & ((1u << shift) - 1)) != 0 || c >= kMaxCells) return 0;
    uint16_t size = LoadRelaxed(s->sizes[c]);
    return size == 0 ? 0 : size - 1u;
  }
  std::lock_guard lock(mutex_);
  auto it = used_.find(address);
  return it == used_.end() ? 0 : it->second.size;
}

void GuestHeap::FailAll(bool fail) {
  std::lock_guard lock(mutex_);
  fail_after_ = fail ? 0 : -1;
  fail_size_ = 0;
  fail_armed_.store(fail, std::memory_order_relaxed);
}
void GuestHeap::FailSize(uint32_t size) {
  std::lock_guard lock(mutex_);
  fail_size_ = size;
  fail_armed_.store(size != 0, std::memory_order_relaxed);
}
void GuestHeap::FailAfter(uint32_t n) {
  std::lock_guard lock(mutex_);
  fail_after_ = n;
  fail_size_ = 0;
  fail_armed_.store(true, std::memory_order_relaxed);
}

void GuestHeap::TotalsLocked(uint32_t* blocks, uint64_t* bytes) const {
  uint32_t n = uint32_t(used_.size());
  uint64_t b = large_bytes_;
  for (const auto& s : slabs_) {
    uint32_t live = LoadRelaxed(s->live);
    n += live;
    b += uint64_t(live) << CellShift(s->cls.load(std::memory_order_relaxed));
  }
  // A block freed by another thread is free once Free returns, though its pool's thread has not
  // applied the free yet.
  for (const auto& p : pools_) {
    std::lock_guard queue(p->queue_mutex);
    for (uint32_t a : p->queued) {
      Slab* s = SlabAt(a);
      if (!s || s->pool.load(std::memory_order_relaxed) != p.get()) continue;
      const uint32_t shift = CellShift(s->cls.load(std::memory_order_relaxed));
      const uint32_t offset = a - s->base.load(std::memory_order_relaxed);
      if ((offset & ((1u << shift) - 1)) != 0 || LoadRelaxed(s->sizes[offset >> shift]) == 0) {
        continue;
      }
      --n;
      b -= 1u << shift;
    }
  }
  if (blocks) *blocks = n;
  if (bytes) *bytes = b;
}

uint32_t GuestHeap::live_blocks() const {
  std::lock_guard lock(mutex_);
  uint32_t n;
  TotalsLocked(&n, nullptr);
  return n;
}

uint64_t GuestHeap::bytes_in_use() const {
  std::lock_guard lock(mutex_);
  uint64_t b;
  TotalsLocked(nullptr, &b);
  return b;
}

bool GuestHeap::InSmallCell(uint32_t address) const {
  return SlabAt(address) != nullptr;
}

// A block of the first-fit range keeps its length whatever its size (FreeLarge drops it); a small
// cell keeps none (see InSmallCell).
void SetBlockDataLength(const GuestHeap& heap, uint32_t address, uint32_t bytes) {
  const uint32_t size = heap.BlockSize(address);
  if (size == 0 || heap.InSmallCell(address)) return;
  DataLengths& lengths = TheDataLengths();
  std::lock_guard hold(lengths.mutex);
  lengths.bytes[DataLengths::Key(heap.id(), address)] = std::min(bytes, size);
}

uint32_t BlockDataLength(const GuestHeap& heap, uint32_t address) {
  const uint32_t size = heap.BlockSize(address);
  if (size == 0 || heap.InSmallCell(address)) return size;
  DataLengths& lengths = TheDataLengths();
  std::lock_guard hold(lengths.mutex);
  auto it = lengths.bytes.find(DataLengths::Key(heap.id(), address));
  return it == lengths.bytes.end() ? size : it->second;
}

}  // namespace rex
