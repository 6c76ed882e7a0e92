// The object registry's four passes (update, second, reap, draw) over 2,000 registered objects in
// two categories whose slots do nothing, against 8,000 calls of those slots through the objects'
// virtual tables (what any translated caller pays for one call per object and pass): what the
// registry's walks, gates, cooldown tick and reaping cursor cost on top of the calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_image.h"
#include "generated/default/game_functions.h"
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

struct World {
  rex::Runtime rt;
  rex::PPCContext ctx{};
  std::vector<uint32_t> objects;

  World() {
    rt.InitContext(ctx);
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

// The floor: four calls per object through its virtual table and the indirect-call table.
void BM_VirtualSlotCalls8000(benchmark::State& state) {
  World w;
  rex::Guest g{w.ctx, w.rt.base()};
  for (auto _ : state) {
    for (uint32_t slot : {qf::kGameObjectSlotUpdate, qf::kGameObjectSlotSecondStep,
                          qf::kGameObjectSlotDeletingDestructor, qf::kGameObjectSlotDraw}) {
      for (uint32_t o : w.objects) rex::CallVirtual(g, o, slot);
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VirtualSlotCalls8000)->Unit(benchmark::kMicrosecond);

}  // namespace
