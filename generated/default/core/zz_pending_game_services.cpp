// TEMPORARY until the game-services branch lands these (then this file goes).
#include "quillfang_pch.h"
#include "core/zz_pending_game_services.h"
namespace qf {
void SetVec2Default(rex::Guest g, rex::GuestAddr v) {
  g.set_u32(v + 4, g.u32(addr::kCoordLow));
  g.set_u32(v, g.u32(addr::kCoordLow));
}
QF_PLACEHOLDER(rex::GuestAddr, LoadFileSync, rex::Guest g, rex::GuestAddr name, rex::GuestAddr size_out, int32_t kind)
}  // namespace qf
