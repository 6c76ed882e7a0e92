/*
 * Tracks asynchronous operations by the guest address of their record and writes their completions
 * into guest memory. Begin marks a record pending, Finish or Cancel settles the operation, and
 * Enqueue passes it to the worker's queue or, while completions are held, to a list that Release
 * writes from the calling thread. Both ways end in Write, and all of it happens under one mutex,
 * so once Reset has that mutex no write is half done.
 */
#include "platform/xapi/xoverlapped.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "rex/ppc/sync.h"
#include "rex/thread_name.h"

namespace qf::xam {

class PendingOperation {
 public:
  PendingOperation(uint8_t* base, GuestAddr overlapped) : base(base), overlapped(overlapped) {}
  uint8_t* const base;
  const GuestAddr overlapped;
  // Guarded by the engine's mutex.
  bool finished = false;
  // Set when the record is begun again, on reset and after the write; from then on Finish and
  // Write leave the operation alone.
  bool dropped = false;
  Completion completion;
};

namespace {

// One engine for the process. Records are written under its mutex, so that dropping an operation
// (a record begun again, the end of a test) can never race with its write.
class Engine {
 public:
  static Engine& Get() {
    static auto* engine = new Engine;  // never destroyed; its thread may outlive main
    return *engine;
  }

  Operation Begin(uint8_t* base, GuestAddr overlapped) {
    auto op = std::make_shared<PendingOperation>(base, overlapped);
    std::lock_guard lock(mutex_);
    auto& slot = running_[overlapped];
    // Whoever started the older operation may still hold it, but its late Finish now does nothing
    // and cannot overwrite the new request's record.
    if (slot) slot->dropped = true;
    slot = op;
    auto& record = *reinterpret_cast<XOverlapped*>(rex::HostPtr(base, overlapped));
    record.length = 0;
    record.extended_error = 0;
    rex::ppc::StoreReleaseU32(base, overlapped, rex::kErrorIoPending);
    return op;
  }

  void Finish(const Operation& op, Completion completion) {
    std::lock_guard lock(mutex_);
    if (op->finished || op->dropped) return;
    op->finished = true;
    op->completion = std::move(completion);
    Enqueue(op);
  }

  // Settles the operation through the same queue as Finish, so the record still reads 997 until
  // the write, and for as long as completions are held. A Finish that arrives later finds
  // `finished` set and is ignored.
  bool Cancel(GuestAddr overlapped) {
    std::lock_guard lock(mutex_);
    auto it = running_.find(overlapped);
    if (it == running_.end() || it->second->finished) return false;
    it->second->finished = true;
    it->second->completion = {rex::kErrorCancelled, rex::kExtendedCancelled, 0, nullptr};
    Enqueue(it->second);
    return true;
  }

  // Waits until the record's operation is written (a held one is not waited for).
  void Wait(GuestAddr overlapped) {
    std::unique_lock lock(mutex_);
    // A missing entry means written or dropped, since Write and Reset remove it. A held operation
    // ends the wait too, because the worker will not write it; XGetOverlappedResult then still
    // finds 997 and answers 996.
    done_.wait(lock, [&] {
      auto it = running_.find(overlapped);
      return it == running_.end() || IsHeld(it->second);
    });
  }

  void Hold(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
    if (!hold) {
      // Oldest first and behind what is already queued, so the order of completion is kept. One
      // notify is enough: the single worker empties the queue before it sleeps again.
      for (auto& op : held_) queue_.push_back(std::move(op));
      held_.clear();
      work_.notify_one();
    }
  }

  size_t Release(size_t count) {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    while (n < count && !held_.empty()) {
      Operation op = std::move(held_.front());
      held_.pop_front();
      Write(op);
      ++n;
    }
    done_.notify_all();
    return n;
  }

  void Drain() {
    std::unique_lock lock(mutex_);
    // Run pops and writes without letting go of the mutex, so an empty queue seen here means that
    // the last popped completion is written too.
    done_.wait(lock, [&] { return queue_.empty(); });
  }

  void Reset() {
    std::lock_guard lock(mutex_);
    // Covers operations not yet finished as well: their callers may still hold them, and the mark
    // turns a later Finish into a no-op.
    for (auto& [addr, op] : running_) op->dropped = true;
    running_.clear();
    held_.clear();
    queue_.clear();
    hold_ = false;
    done_.notify_all();
  }

  size_t RunningCount() {
    std::lock_guard lock(mutex_);
    return running_.size();
  }

 private:
  Engine() {
    std::thread([this] {
      rex::SetCurrentThreadName("overlapped io");
      Run();
    }).detach();
  }

  bool IsHeld(const Operation& op) const {
    for (const auto& h : held_)
      if (h == op) return true;
    return false;
  }

  // Caller holds mutex_.
  void Enqueue(const Operation& op) {
    if (hold_) {
      held_.push_back(op);
    } else {
      queue_.push_back(op);
      work_.notify_one();
    }
  }

  // Caller holds mutex_. The operation's own results, then the length and extended error, then
  // the status word with release order.
  void Write(const Operation& op) {
    if (op->dropped) return;
    auto it = running_.find(op->overlapped);
    // This drops the map's reference only; the caller's own keeps the operation and its completion
    // alive for the lines below.
    if (it != running_.end() && it->second == op) running_.erase(it);
    const Completion& c = op->completion;
    // Runs with mutex_ held, so a callback must not enter the engine again, for example through
    // Finish: it would deadlock.
    if (c.write) c.write(op->base);
    auto& record = *reinterpret_cast<XOverlapped*>(rex::HostPtr(op->base, op->overlapped));
    record.length = c.length;
    record.extended_error = c.extended_error;
    rex::ppc::StoreReleaseU32(op->base, op->overlapped, c.status);
    op->dropped = true;  // written: nothing more to do with it
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return !queue_.empty(); });
      Operation op = std::move(queue_.front());
      queue_.pop_front();
      Write(op);
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::map<GuestAddr, Operation> running_;
  std::deque<Operation> held_, queue_;
  bool hold_ = false;
};

}  // namespace

Operation BeginAsync(Guest g, GuestAddr overlapped) {
  return Engine::Get().Begin(g.base, overlapped);
}

void Finish(const Operation& op, Completion completion) {
  if (op) Engine::Get().Finish(op, std::move(completion));
}

uint32_t CompleteAsync(Guest g, GuestAddr overlapped, Completion completion) {
  // With status 0 and length 3, a poller sees 997 first, then 0 with the length 3 already in
  // place.
  Finish(BeginAsync(g, overlapped), std::move(completion));
  return rex::kErrorIoPending;
}

uint32_t XGetOverlappedResult(Guest g, GuestAddr overlapped, GuestAddr result, uint32_t wait) {
  if (overlapped == 0) return rex::kErrorInvalidParameter;
  if (wait) Engine::Get().Wait(overlapped);
  // Pairs with the release store in Write: once the status is no longer 997, the length read below
  // is the one written before it.
  uint32_t status = rex::ppc::LoadAcquireU32(g.base, overlapped);
  if (status == rex::kErrorIoPending) return rex::kErrorIoIncomplete;
  if (result) g.set_u32(result, g.ref<XOverlapped>(overlapped).length);
  return status;
}

uint32_t XGetOverlappedExtendedError(Guest g, GuestAddr overlapped) {
  if (overlapped == 0) return rex::kErrorInvalidParameter;
  if (rex::ppc::LoadAcquireU32(g.base, overlapped) == rex::kErrorIoPending)
    return rex::kErrorIoIncomplete;
  return g.ref<XOverlapped>(overlapped).extended_error;
}

uint32_t XCancelOverlapped(Guest g, GuestAddr overlapped) {
  (void)g;
  return Engine::Get().Cancel(overlapped) ? rex::kErrorSuccess : rex::kErrorNotFound;
}

void HoldCompletions(bool hold) {
  Engine::Get().Hold(hold);
}
size_t ReleaseCompletions(size_t count) {
  return Engine::Get().Release(count);
}
void DrainCompletions() {
  Engine::Get().Drain();
}
void ResetCompletions() {
  Engine::Get().Reset();
}
size_t RunningOperations() {
  return Engine::Get().RunningCount();
}

}  // namespace qf::xam
