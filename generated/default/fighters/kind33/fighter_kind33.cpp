/*
 * Swings the two scale words from a shared phase word, routes the kind's own commands to its
 * slots, and starts the follow-ups that its armed members hold.
 */
#include "quillfang_pch.h"

#include "fighters/kind33/fighter_kind33.h"

#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::SubW;

void RunKind33Pulse(Guest g, GuestAddr fighter, const Kind33PulseRow& row) {
  constexpr int32_t kTurn = 1023, kHalfTurn = 512;
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t p = b.acceleration[2];
  int32_t s1 = int16_t(SinFromTable(g, p & kTurn));
  b.scaleFactorX = AddW(row.base64, DivS32(s1, row.divisor));
  int32_t s2 = int16_t(SinFromTable(g, SubW(p, kHalfTurn) & kTurn));
  b.scaleFactorY = AddW(row.base68, DivS32(s2, row.divisor));
  // The phase is stored unmasked and masked only at the lookup. Overflow does no harm, since 2^32
  // is a multiple of the 1024-step turn.
  b.acceleration[2] = AddW(p, row.step);
}

void FighterKind33::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  static constexpr CommandRoute kRoutes[] = {{35, 257}, {36, 258}, {37, 259}, {38, 260}};
  ForwardKindCommand(ctx, base, kRoutes);
}

uint32_t FighterKind33::OptionIsOn(Guest g, GuestAddr) {
  return GameRuleFlagActive(g) ? 1 : 0;
}

uint32_t FighterKind33::RunArmedSequence(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind33Windows) ? 1 : 0;
}

}  // namespace qf
