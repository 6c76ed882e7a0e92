// What the kind-5 action updates share: the side sign, the scales, the tick counter, the emit
// block and the effects' display variant.
#pragma once

#include <cstdint>

#include "core/maths/vector_routines.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"

namespace qf::kind05 {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::MulW;
using rex::ppc::SubW;

// 2 x facing - 1: -1 facing +x, +1 facing -x.
inline int32_t Dir(const BodyRecord& b) {
  return 2 * int32_t(int8_t(b.facing)) - 1;
}
// a when facing +x, 1024 - a when facing -x.
inline int32_t Mirror(const BodyRecord& b, int32_t a) {
  return b.facing != 0 ? 1024 - a : a;
}
inline int32_t Sin(rex::Guest g, int32_t a) {
  return int16_t(SinFromTable(g, a));
}
inline int32_t Cos(rex::Guest g, int32_t a) {
  return int16_t(CosFromTable(g, a));
}
// trunc(v x scale / 256), the product wrapping as a word.
inline int32_t Scaled(int32_t v, int32_t scale) {
  return DivS32(MulW(v, scale), 256);
}
// The draw layer of spawned objects: the fighter's plus one.
inline int16_t LayerUp(const BodyRecord& b) {
  return int16_t(b.drawLayer + 1);
}
// The stat byte that scales the specials (+228).
inline int32_t SpecialStat(const Fighter& f) {
  return f.object.actor.stats[ActorRecord::kStatAttackAlt];
}
// The action's tick counter (+428) and the two words after it cleared.
inline void ClearTicks(Fighter& f) {
  f.stepCounter.count = 0;
  f.stepCounter.unused4 = 0;
  f.stepCounter.limit = 0;
}
inline bool EvenTick(const Fighter& f) {
  return (f.stepCounter.count & 1) == 0;
}
inline rex::GuestAddr Block(rex::GuestAddr fighter) {
  return rex::AddrOf(fighter, &Fighter::spawnParams);
}
// The emit block after ResetTransformRecord.
inline TransformRecord& ResetBlock(rex::Guest g, rex::GuestAddr fighter) {
  ResetTransformRecord(g, Block(fighter));
  return g.ref<Fighter>(fighter).spawnParams;
}
// The effects' variant by display mode: `mode1` in display mode 1, else `other`.
inline int32_t VariantByDisplay(rex::Guest g, int32_t other, int32_t mode1) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == 1 ? mode1 : other;
}

}  // namespace qf::kind05
