// Calls through guest virtual tables, and DrawDispatch over 10,000 drawables in 16 layers
// (registration, the sort of the five sorted layers, dispatch to a draw method that does nothing,
// emptying the lists), also with 100 of them destroyed before the dispatch.
// - A call through a guest virtual table (10,000 drawables' draw method through their tables and
//   the indirect-call table) against its floor, the same method called as a C++ virtual method of
//   10,000 host objects; 10,000 direct calls beside it.
// - DrawDispatch against its floor, the virtual calls it cannot avoid, three a drawable (the two
//   pass-membership questions at registration and the draw): what the draw-layer machinery costs
//   per drawable is the distance to it.
// - DrawDispatch against its hand port: the same work on host objects, in host byte order, with
//   host allocations and C++ virtual calls. What translation itself costs is the distance to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <list>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/bench_image.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/runtime.h"

namespace {

using qf::bench::kStandInAddress;

constexpr uint32_t kDrawables = 10000;
constexpr uint32_t kNotInPassAddress = kStandInAddress + 4;

__attribute__((noinline)) void EmptyDraw(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
}
// The draws made while a frame's check counts them (the timed frames' draws count nothing).
uint64_t g_draws = 0;
void CountedDraw(rex::PPCContext& ctx, uint8_t* base) {
  ++g_draws;
  EmptyDraw(ctx, base);
}
void NotInPass(rex::PPCContext& ctx, uint8_t*) {
  ctx.r3.u64 = 0;
}

struct Scene : qf::bench::BenchContext {
  std::vector<uint32_t> drawables;

  Scene() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &EmptyDraw);
    rt.RegisterFunction(kNotInPassAddress, &NotInPass);
    rt.RegisterFunction(qf::CompareSortKeyGreaterAddress,
                        &rex::GuestEntry<&qf::CompareSortKeyGreater>);
    rt.RegisterFunction(qf::addr::kOperatorNew, &rex::GuestEntry<&qf::crt::OperatorNew>);
    rex::Guest g{ctx, rt.base()};
    uint32_t table = rt.heap().Alloc(7 * 4);
    uint32_t slots[7] = {kStandInAddress,
                         kStandInAddress,
                         kStandInAddress,
                         kNotInPassAddress,
                         kNotInPassAddress,
                         0,
                         0};
    for (uint32_t i = 0; i < 7; ++i) g.set_u32(table + 4 * i, slots[i]);
    std::mt19937 rng(1);
    for (uint32_t i = 0; i < kDrawables; ++i) {
      uint32_t d = rt.heap().Alloc(12);
      g.set_u32(d, table);
      g.set_u32(d + 4, i % 16);
      g.set_u32(d + 8, rng() % 1000);
      drawables.push_back(d);
    }
    qf::InitDrawLayerLists(g);
    qf::InitDrawPassLists(g);
  }
};

void BM_DrawDispatch10000(benchmark::State& state) {
  Scene s;
  rex::Guest g{s.ctx, s.rt.base()};
  for (auto _ : state) {
    for (uint32_t d : s.drawables) qf::RegisterDrawable(g, d);
    qf::DrawDispatch(g);
  }
  state.SetItemsProcessed(state.iterations() * kDrawables);
}
BENCHMARK(BM_DrawDispatch10000)->Unit(benchmark::kMicrosecond);

// The same frame with 100 of the drawables destroyed between their registration and the dispatch
// (each leaves the lists as its base destructor has it do; the drawables themselves stay, to
// register again in the next frame): what the destroyed ones add to a frame.
void BM_DrawDispatch10000With100Destroyed(benchmark::State& state) {
  Scene s;
  rex::Guest g{s.ctx, s.rt.base()};
  // One frame without and one with the 100 destroyed: the second draws 100 fewer.
  const auto drawsOfAFrame = [&](bool destroy) {
    g_draws = 0;
    for (uint32_t d : s.drawables) qf::RegisterDrawable(g, d);
    if (destroy) {
      for (uint32_t i = 0; i < kDrawables; i += kDrawables / 100)
        qf::LeaveDrawLists(g, s.drawables[i]);
    }
    qf::DrawDispatch(g);
    return g_draws;
  };
  s.rt.RegisterFunction(kStandInAddress, &CountedDraw);
  const uint64_t all = drawsOfAFrame(false), some = drawsOfAFrame(true);
  s.rt.RegisterFunction(kStandInAddress, &EmptyDraw);
  if (all == 0 || some * kDrawables != all * (kDrawables - 100)) {
    state.SkipWithError("the destroyed drawables were drawn, or nothing was");
    return;
  }
  for (auto _ : state) drawsOfAFrame(true);
  state.SetItemsProcessed(state.iterations() * kDrawables);
}
BENCHMARK(BM_DrawDispatch10000With100Destroyed)->Unit(benchmark::kMicrosecond);

void BM_DirectDrawCalls10000(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    for (uint32_t d : s.drawables) {
      s.ctx.r3.u64 = d;
      EmptyDraw(s.ctx, s.rt.base());
    }
  }
  state.SetItemsProcessed(state.iterations() * kDrawables);
}
BENCHMARK(BM_DirectDrawCalls10000)->Unit(benchmark::kMicrosecond);

// The same 10,000 draw methods called the way translated code must call them: through each
// drawable's virtual table and the indirect-call table, without the lists.
void BM_VirtualDrawCalls10000(benchmark::State& state) {
  Scene s;
  rex::Guest g{s.ctx, s.rt.base()};
  for (auto _ : state) {
    for (uint32_t d : s.drawables) rex::CallVirtual(g, d, 0);
  }
  state.SetItemsProcessed(state.iterations() * kDrawables);
}
BENCHMARK(BM_VirtualDrawCalls10000)->Unit(benchmark::kMicrosecond);

// The floor of a guest virtual call: the same draw method as a C++ virtual method of 10,000 host
// objects, each allocated on its own as the drawables are.
struct HostDrawable {
  virtual ~HostDrawable() = default;
  virtual void Draw(rex::PPCContext& ctx, uint8_t* base) = 0;
};
struct EmptyHostDrawable final : HostDrawable {
  __attribute__((noinline)) void Draw(rex::PPCContext& ctx, uint8_t*) override {
    benchmark::DoNotOptimize(ctx.r3.u64);
  }
};

// Kept an indirect call: every drawable here is of one class, which the compiler would otherwise
// see and call directly.
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
BM_NativeVirtualDrawCalls10000(benchmark::State& state) {
  Scene s;
  std::vector<std::unique_ptr<HostDrawable>> objects;
  for (uint32_t i = 0; i < kDrawables; ++i)
    objects.push_back(std::make_unique<EmptyHostDrawable>());
  std::vector<HostDrawable*> order;
  for (auto& o : objects) order.push_back(o.get());
  uint8_t* base = s.rt.base();
  for (auto _ : state) {
    for (HostDrawable* o : order) o->Draw(s.ctx, base);
  }
  state.SetItemsProcessed(state.iterations() * kDrawables);
}
BENCHMARK(BM_NativeVirtualDrawCalls10000)->Unit(benchmark::kMicrosecond);

// The virtual calls DrawDispatch makes for each drawable, alone: in the first pass? in the second
// pass? then draw.
void BM_DrawDispatchVirtualCalls10000(benchmark::State& state) {
  Scene s;
  rex::Guest g{s.ctx, s.rt.base()};
  for (auto _ : state) {
    for (uint32_t d : s.drawables) {
      benchmark::DoNotOptimize(rex::CallVirtual<uint8_t>(g, d, qf::Drawable::kSlotInFirstPass));
      benchmark::DoNotOptimize(rex::CallVirtual<uint8_t>(g, d, qf::Drawable::kSlotInSecondPass));
    }
    for (uint32_t d : s.drawables) rex::CallVirtual(g, d, qf::Drawable::kSlotDraw);
  }
  state.SetItemsProcessed(state.iterations() * kDrawables);
}
BENCHMARK(BM_DrawDispatchVirtualCalls10000)->Unit(benchmark::kMicrosecond);

// The floor that measures what translation costs: DrawDispatch as a hand port would write it, on
// host objects in host byte order. Each drawable is a C++ object with the same five virtual
// methods, allocated on its own; registering takes a list node (std::list) for its layer and asks
// the two pass questions; the dispatch sorts the five sorted layers stably by descending key,
// walks the lists in the same order making the same draw calls, and empties them. It works as the
// translated dispatch does: a list's nodes come from that list's own pool and go back to it in one
// batch when the list is emptied (no allocator call per node), a layer already in order is not
// sorted again, and a layer out of order is sorted by its keys on a copy rather than by the
// list's merge sort (which alone takes about as long as the whole translated dispatch here). The
// screen composition between layers 6 and 7, which has nothing to draw here, is left out.
class PortedDrawable {
 public:
  virtual void Draw() = 0;
  virtual void DrawFirstPass() = 0;
  virtual void DrawSecondPass() = 0;
  virtual bool InFirstPass() = 0;
  virtual bool InSecondPass() = 0;
  uint32_t layer = 0;
  int32_t sort_key = 0;

 protected:
  ~PortedDrawable() = default;
};

class EmptyPortedDrawable final : public PortedDrawable {
 public:
  __attribute__((noinline)) void Draw() override { benchmark::DoNotOptimize(this); }
  __attribute__((noinline)) void DrawFirstPass() override { benchmark::DoNotOptimize(this); }
  __attribute__((noinline)) void DrawSecondPass() override { benchmark::DoNotOptimize(this); }
  __attribute__((noinline)) bool InFirstPass() override {
    benchmark::DoNotOptimize(this);
    return false;
  }
  __attribute__((noinline)) bool InSecondPass() override {
    benchmark::DoNotOptimize(this);
    return false;
  }
};

// A list's node pool: nodes are handed out in order from blocks that stay allocated, and all of
// them come back at once (Reset) when the list is emptied.
class NodePool {
 public:
  void* Take(size_t bytes) {
    bytes = (bytes + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (used_ + bytes > kBlockBytes) {
      if (next_ == blocks_.size()) blocks_.push_back(std::make_unique<std::byte[]>(kBlockBytes));
      block_ = blocks_[next_++].get();
      used_ = 0;
    }
    void* p = block_ + used_;
    used_ += bytes;
    return p;
  }
  void Reset() {
    next_ = 0;
    used_ = kBlockBytes;
  }

 private:
  static constexpr size_t kBlockBytes = 64 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  size_t next_ = 0;  // the block opened when the current one is full
  std::byte* block_ = nullptr;
  size_t used_ = kBlockBytes;
};

template <class T>
struct PoolAllocator {
  using value_type = T;
  NodePool* pool;
  explicit PoolAllocator(NodePool* p) : pool(p) {}
  template <class U>
  PoolAllocator(const PoolAllocator<U>& other) : pool(other.pool) {}
  T* allocate(size_t n) { return static_cast<T*>(pool->Take(n * sizeof(T))); }
  void deallocate(T*, size_t) {}  // the pool takes every node back at once
  template <class U>
  bool operator==(const PoolAllocator<U>& other) const {
    return pool == other.pool;
  }
};

// Kept indirect calls, as above.
class PortedDrawLists {
 public:
  __attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void Register(
      PortedDrawable* d) {
    if (d->layer >= layers_.size()) return;
    layers_[d->layer].list.push_back(d);
    if (d->InFirstPass()) first_pass_.list.push_back(d);
    if (d->InSecondPass()) second_pass_.list.push_back(d);
  }

  __attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void Dispatch() {
    for (uint32_t layer : {5u, 7u, 8u, 11u, 12u}) {
      List& list = layers_[layer].list;
      // By key on a copy, the drawables written back into the nodes in order: keys mapped so that
      // ascending unsigned order is descending signed order, a layer already in order left as it
      // is, the sort the translated dispatch makes.
      keyed_.clear();
      bool in_order = true;
      uint32_t previous = 0, differing_bits = 0;
      for (PortedDrawable* d : list) {
        const uint32_t key = ~(uint32_t(d->sort_key) ^ 0x80000000u);
        if (!keyed_.empty()) {
          in_order &= previous <= key;
          differing_bits |= key ^ keyed_.front().key;
        }
        previous = key;
        keyed_.push_back({key, d});
      }
      if (in_order) continue;
      StableSortAscending(differing_bits);
      auto node = list.begin();
      for (const Keyed& k : keyed_) *node++ = k.drawable;
    }
    DrawAndEmpty(first_pass_, &PortedDrawable::DrawFirstPass);
    for (uint32_t layer = 0; layer <= 2; ++layer)
      DrawAndEmpty(layers_[layer], &PortedDrawable::Draw);
    DrawAndEmpty(second_pass_, &PortedDrawable::DrawSecondPass);
    for (uint32_t layer = 3; layer <= 15; ++layer)
      DrawAndEmpty(layers_[layer], &PortedDrawable::Draw);
  }

 private:
  using List = std::list<PortedDrawable*, PoolAllocator<PortedDrawable*>>;
  struct PooledList {
    NodePool pool;
    List list{PoolAllocator<PortedDrawable*>(&pool)};
  };
  __attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) static void
  DrawAndEmpty(PooledList& l, void (PortedDrawable::*draw)()) {
    for (PortedDrawable* d : l.list) (d->*draw)();
    l.list.clear();
    l.pool.Reset();
  }

  struct Keyed {
    uint32_t key;
    PortedDrawable* drawable;
  };
  // Stable: insertion for a short layer, else a least-significant-digit radix sort over the key
  // bytes in which the keys differ.
  void StableSortAscending(uint32_t differing_bits) {
    const size_t n = keyed_.size();
    if (n <= 32) {
      for (size_t i = 1; i < n; ++i) {
        Keyed e = keyed_[i];
        size_t j = i;
        for (; j > 0 && keyed_[j - 1].key > e.key; --j) keyed_[j] = keyed_[j - 1];
        keyed_[j] = e;
      }
      return;
    }
    scratch_.resize(n);
    Keyed* from = keyed_.data();
    Keyed* to = scratch_.data();
    for (int shift = 0; shift < 32; shift += 8) {
      if (((differing_bits >> shift) & 0xFF) == 0) continue;
      uint32_t at[256] = {};
      for (size_t i = 0; i < n; ++i) ++at[(from[i].key >> shift) & 0xFF];
      uint32_t sum = 0;
      for (uint32_t& a : at) {
        const uint32_t count = a;
        a = sum;
        sum += count;
      }
      for (size_t i = 0; i < n; ++i) to[at[(from[i].key >> shift) & 0xFF]++] = from[i];
      std::swap(from, to);
    }
    if (from != keyed_.data()) std::copy(from, from + n, keyed_.data());
  }
  std::array<PooledList, 16> layers_;
  PooledList first_pass_, second_pass_;
  std::vector<Keyed> keyed_, scratch_;  // a layer's sort, kept from frame to frame
};

void BM_DrawDispatchHandPort10000(benchmark::State& state) {
  Scene s;
  rex::Guest g{s.ctx, s.rt.base()};
  std::vector<std::unique_ptr<EmptyPortedDrawable>> objects;
  std::vector<PortedDrawable*> order;
  for (uint32_t d : s.drawables) {
    objects.push_back(std::make_unique<EmptyPortedDrawable>());
    objects.back()->layer = g.ref<qf::Drawable>(d).layer;
    objects.back()->sort_key = g.ref<qf::Drawable>(d).sortKey;
    order.push_back(objects.back().get());
  }
  PortedDrawLists lists;
  for (auto _ : state) {
    for (PortedDrawable* d : order) lists.Register(d);
    lists.Dispatch();
  }
  state.SetItemsProcessed(state.iterations() * kDrawables);
}
BENCHMARK(BM_DrawDispatchHandPort10000)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("call through a guest virtual table / native C++ virtual call",
               "BM_VirtualDrawCalls10000", "BM_NativeVirtualDrawCalls10000");
QF_BENCH_RATIO("call through a guest virtual table / direct call", "BM_VirtualDrawCalls10000",
               "BM_DirectDrawCalls10000");
QF_BENCH_RATIO("DrawDispatch, 10,000 drawables / its own virtual calls (3 a drawable)",
               "BM_DrawDispatch10000", "BM_DrawDispatchVirtualCalls10000");
QF_BENCH_RATIO("DrawDispatch, 10,000 drawables / its hand port on host objects",
               "BM_DrawDispatch10000", "BM_DrawDispatchHandPort10000");
QF_BENCH_RATIO("DrawDispatch, 10,000 drawables / 10,000 direct calls", "BM_DrawDispatch10000",
               "BM_DirectDrawCalls10000");
QF_BENCH_RATIO("DrawDispatch, 10,000 drawables, 100 destroyed / none destroyed",
               "BM_DrawDispatch10000With100Destroyed", "BM_DrawDispatch10000");

}  // namespace
