// The object registry's four passes (update, second, reap, draw) over 2,000 registered objects in
// two categories whose slots do nothing, against their floor: the 6,000 calls they make through
// the objects' virtual tables (update, second step and draw; no object is finished, so the reaping
// pass calls nothing). What the registry's walks, gates, cooldown tick and reaping cursor cost on
// top of the calls is the distance to it. Beside it, the same passes as a hand port would write
// them on host objects, as small as their fields and as large as the game's: what translation
// itself costs is the distance to that.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/bench_image.h"
#include "bench/ratios.h"
#include "game_functions.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest.h"
#include "rex/runtime.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace {

using qf::bench::kStandInAddress;

constexpr uint32_t kObjects = 2000;

__attribute__((noinline)) void EmptySlot(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
}

struct World : qf::bench::BenchContext {
  std::vector<uint32_t> objects;

  World() {
    qf::crt::ResetCrtState();
    for (const auto& r : qf::kGameFunctions) rt.RegisterFunction(uint32_t(r.guest), r.host);
    rt.RegisterFunction(kStandInAddress, &EmptySlot);
    rex::Guest g{ctx, rt.base()};
    uint32_t table = rt.heap().Alloc(5 * 4);
    for (uint32_t slot = 0; slot < 5; ++slot) g.set_u32(table + 4 * slot, kStandInAddress);
    qf::ObjectRegistry::Init(g, 2);
    rex::GuestStackFrame frame(g, sizeof(qf::RegistrationRecord));
    auto& record = g.ref<qf::RegistrationRecord>(frame.addr());
    record.mode = qf::RegistrationRecord::kModeLast;
    for (uint32_t i = 0; i < kObjects; ++i) {
      uint32_t o = qf::crt::OperatorNew(g, sizeof(qf::GameObject));
      qf::GameObject::Construct(g, o);
      g.set_u32(o, table);
      qf::GameObject::InitRecord8(g, o + 8);
      qf::GameObject::InitRecord88(g, o + 88);
      qf::GameObject::InitRecord308(g, o + 308);
      record.category = i % 2;
      qf::ObjectRegistry::Register(g, o, frame.addr());
      objects.push_back(o);
    }
  }
};

void BM_RegistryPasses2000(benchmark::State& state) {
  World w;
  rex::Guest g{w.ctx, w.rt.base()};
  for (auto _ : state) {
    qf::ObjectRegistry::UpdatePass(g);
    qf::ObjectRegistry::PassB(g);
    qf::ObjectRegistry::ReapPass(g);
    qf::ObjectRegistry::DrawPass(g);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RegistryPasses2000)->Unit(benchmark::kMicrosecond);

// The floor: the passes' three calls per object through its virtual table and the indirect-call
// table.
void BM_VirtualSlotCalls6000(benchmark::State& state) {
  World w;
  rex::Guest g{w.ctx, w.rt.base()};
  for (auto _ : state) {
    for (uint32_t slot : {qf::GameObject::kSlotUpdate, qf::GameObject::kSlotSecondStep,
                          qf::GameObject::kSlotDraw}) {
      for (uint32_t o : w.objects) rex::CallVirtual(g, o, slot);
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VirtualSlotCalls6000)->Unit(benchmark::kMicrosecond);

// The floor that measures what translation costs: the four passes as a hand port would write
// them, on host objects in host byte order. Each object is a C++ object allocated on its own, with
// its category node inside it (next, owner) and its finished and freeze exemption bytes; the
// registry holds the category heads, the controller list, the freeze byte, the display gate, the
// frame's request byte and the cooldowns. The same gates, walks, calls, cooldown tick and reaping
// walk (nothing finished, no controller dropped) as the translated passes. Two ports: objects as
// small as their fields, and objects as large as the game's (380 bytes, 384 with the host's
// pointer alignment) with the node and the two bytes where the game keeps them, so that each
// object visited costs the same cache lines as a game object.
// Bytes that only take room; none for N = 0. (Tag: the two pads of an object are of two types, so
// that empty ones take no room at all.)
template <size_t N, int Tag>
struct Pad {
  std::byte bytes[N];
};
template <int Tag>
struct Pad<0, Tag> {};

//   kNodeAt: the node's offset (past the 8-byte table pointer); kSize: the least size.
template <size_t kNodeAt, size_t kSize>
class PortedObject {
 public:
  struct Node {
    Node* next = nullptr;
    PortedObject* owner = nullptr;
  };
  virtual ~PortedObject() = default;
  virtual void SecondStep() = 0;
  virtual void Update() = 0;
  virtual void Draw() = 0;

 private:
  static constexpr size_t kFieldsEnd = kNodeAt + sizeof(Node) + 2;
  [[no_unique_address]] Pad<kNodeAt - sizeof(void*), 0> before_{};

 public:
  Node category_node;
  bool finished = false;
  bool freeze_exemption = true;

 private:
  [[no_unique_address]] Pad<(kSize > kFieldsEnd ? kSize - kFieldsEnd : 0), 1> after_{};
};
using CompactPortedObject = PortedObject<sizeof(void*), 0>;
using StridePortedObject =
    PortedObject<offsetof(qf::GameObject, categoryNode), sizeof(qf::GameObject)>;
static_assert(sizeof(CompactPortedObject) == 32);
static_assert(sizeof(StridePortedObject) == 384);

template <class Object>
class EmptyPortedObject final : public Object {
 public:
  __attribute__((noinline)) void SecondStep() override { benchmark::DoNotOptimize(this); }
  __attribute__((noinline)) void Update() override { benchmark::DoNotOptimize(this); }
  __attribute__((noinline)) void Draw() override { benchmark::DoNotOptimize(this); }
};

struct PortedController {
  PortedController* next = nullptr;
  bool dropped = false;
};

// Kept indirect calls: every object here is of one class, which the compiler would otherwise see.
template <class Object>
class PortedRegistry {
  using PortedNode = typename Object::Node;

 public:
  explicit PortedRegistry(size_t categories) : categories_(categories) {}
  PortedRegistry(const PortedRegistry&) = delete;
  PortedRegistry& operator=(const PortedRegistry&) = delete;
  // The registry owns what is on its lists.
  ~PortedRegistry() {
    for (Head& h : categories_) {
      for (PortedNode* n = h.first; n;) {
        PortedNode* next = n->next;
        delete n->owner;
        n = next;
      }
    }
    while (PortedController* c = controllers_) {
      controllers_ = c->next;
      delete c;
    }
  }

  void Register(Object* o, size_t category) {
    Head& h = categories_[category];
    o->category_node.owner = o;
    if (h.last) {
      h.last->next = &o->category_node;
    } else {
      h.first = &o->category_node;
    }
    h.last = &o->category_node;
  }

  __attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void UpdatePass() {
    if (display_frozen_) return;
    for (Head& h : categories_) {
      for (PortedNode* n = h.first; n; n = n->next) {
        if (n->owner) n->owner->Update();
      }
    }
  }

  __attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void PassB() {
    if (display_frozen_) return;
    for (Head& h : categories_) {
      for (PortedNode* n = h.first; n && n->owner; n = n->next) {
        if (!freeze_ || !n->owner->freeze_exemption) n->owner->SecondStep();
      }
    }
    for (int8_t& c : sound_cooldowns_) {
      const int8_t next = int8_t(uint8_t(c) - 1);
      c = next < 0 ? 0 : next;
    }
    if (voice_cooldown_ > 0) --voice_cooldown_;
  }

  __attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void ReapPass() {
    if (display_frozen_) return;
    for (Head& h : categories_) {
      PortedNode** link = &h.first;
      PortedNode* previous = nullptr;
      while (PortedNode* n = *link) {
        if (!n->owner) break;
        if (!n->owner->finished) {
          previous = n;
          link = &n->next;
          continue;
        }
        *link = n->next;
        if (h.last == n) h.last = previous;
        delete n->owner;
      }
    }
    for (PortedController** link = &controllers_; *link;) {
      PortedController* c = *link;
      if (!c->dropped) {
        link = &c->next;
        continue;
      }
      *link = c->next;
      delete c;
    }
  }

  __attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void DrawPass() {
    frame_request_ = 0;
    for (Head& h : categories_) {
      for (PortedNode* n = h.first; n; n = n->next) {
        if (n->owner) n->owner->Draw();
      }
    }
    benchmark::DoNotOptimize(frame_request_);
  }

 private:
  struct Head {
    PortedNode* first = nullptr;
    PortedNode* last = nullptr;
  };
  std::vector<Head> categories_;
  PortedController* controllers_ = nullptr;
  std::array<int8_t, qf::kSoundEffectIds> sound_cooldowns_{};
  int32_t voice_cooldown_ = 0;
  bool freeze_ = false;
  bool display_frozen_ = false;
  uint8_t frame_request_ = 0;
};

template <class Object>
void RegistryPassesHandPort(benchmark::State& state) {
  PortedRegistry<Object> registry(2);
  for (uint32_t i = 0; i < kObjects; ++i) registry.Register(new EmptyPortedObject<Object>, i % 2);
  for (auto _ : state) {
    registry.UpdatePass();
    registry.PassB();
    registry.ReapPass();
    registry.DrawPass();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
void BM_RegistryPassesHandPort2000(benchmark::State& state) {
  RegistryPassesHandPort<CompactPortedObject>(state);
}
BENCHMARK(BM_RegistryPassesHandPort2000)->Unit(benchmark::kMicrosecond);
void BM_RegistryPassesHandPortGuestStride2000(benchmark::State& state) {
  RegistryPassesHandPort<StridePortedObject>(state);
}
BENCHMARK(BM_RegistryPassesHandPortGuestStride2000)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("registry, 4 passes over 2,000 objects / their 6,000 virtual calls",
               "BM_RegistryPasses2000", "BM_VirtualSlotCalls6000");
QF_BENCH_RATIO("registry, 4 passes over 2,000 objects / their hand port on host objects",
               "BM_RegistryPasses2000", "BM_RegistryPassesHandPort2000");
QF_BENCH_RATIO("registry, 4 passes over 2,000 objects / their hand port, objects at 380 bytes",
               "BM_RegistryPasses2000", "BM_RegistryPassesHandPortGuestStride2000");

}  // namespace
