// The falling effect of the stage types that rain EffectB03s.
#include "stages/shape/falling_effect.h"

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/ppc_trap.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

// Spawns one EffectB03 at a random place whenever a running counter is divisible by its period.
// RunFallingEffect does the timing on the caller's two guest words, while EmitFallingEffect fills
// a transform record on the guest stack and passes it to the spawner. The draws are separate
// statements because C++ leaves the order of calls within one expression open, and another order
// would give other places.
constexpr int32_t kSpanX = Fixed16(448);
constexpr int32_t kSpanZ = Fixed16(288);
constexpr int32_t kExtent = 512;

void EmitFallingEffect(Guest g) {
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  const GuestAddr block = frame.addr();
  InitTransformRecordMember(g, block);
  TransformRecord& r = g.ref<TransformRecord>(block);
  const PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  r.position[0] = rex::ppc::AddW(view.edgeLeft, RandomBelow(g, kSpanX));
  r.position[1] = 0;
  r.position[2] = RandomBelow(g, kSpanZ);
  for (auto& v : r.velocity) v = 0;
  r.extent = kExtent;
  r.displayParam = 1;
  r.spriteParam = 1;
  r.drawLayer = 0;
  r.facing = uint8_t(RandomBelow(g, 2));
  SpawnEffectB03FromEmitter(g, block);
}

}  // namespace

void RunFallingEffect(Guest g, GuestAddr counter, GuestAddr period) {
  be<int32_t>& n = g.ref<be<int32_t>>(counter);
  be<int32_t>& d = g.ref<be<int32_t>>(period);
  const int32_t t = n;
  if (t == 0) return;
  const int32_t m = d;
  const int32_t q = rex::ppc::CheckedDivS32(g.ctx, g.base, t, m);
  // From a counter of 1 and a period of 47 the first effect falls at 47; the period is then 46, so
  // the next falls at 92, then at 135 with 45.
  if (rex::ppc::SubW(t, rex::ppc::MulW(m, q)) == 0) {
    EmitFallingEffect(g);
    if (m > kFallingEffectLastPeriod) d = m - 1;
  }
  n = t == -1 ? 1 : rex::ppc::AddW(t, 1);
}

}  // namespace qf
