// The object registry's four passes (update, second, reap, draw) over 2,000 registered objects in
// two categories whose slots do nothing, against their floor: the 6,000 calls they make through
// the objects' virtual tables (update, second step and draw; no object is finished, so the reaping
// pass calls nothing). What the registry's walks, gates, cooldown tick and reaping cursor cost on
// top of the calls is the distance to it.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_image.h"
#include "bench/ratios.h"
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

// The floor: the passes' three calls per object through its virtual table and the indirect-call
// table.
void BM_VirtualSlotCalls6000(benchmark::State& state) {
  World w;
  rex::Guest g{w.ctx, w.rt.base()};
  for (auto _ : state) {
    for (uint32_t slot :
         {qf::kGameObjectSlotUpdate, qf::kGameObjectSlotSecondStep, qf::kGameObjectSlotDraw}) {
      for (uint32_t o : w.objects) rex::CallVirtual(g, o, slot);
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VirtualSlotCalls6000)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("registry, 4 passes over 2,000 objects / their 6,000 virtual calls",
               "BM_RegistryPasses2000", "BM_VirtualSlotCalls6000");

}  // namespace
