// TEMPORARY until the game-services branch lands these (then this file goes).
#pragma once
#include "rex/ppc/guest.h"
namespace qf {
void SetVec2Default(rex::Guest g, rex::GuestAddr v);
rex::GuestAddr LoadFileSync(rex::Guest g, rex::GuestAddr name, rex::GuestAddr size_out, int32_t kind);
}  // namespace qf
