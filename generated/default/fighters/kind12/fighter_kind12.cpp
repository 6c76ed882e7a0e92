#include "quillfang_pch.h"

#include "fighters/kind12/fighter_kind12.h"

namespace qf {

void FighterKind12::RunCommand(PPCContext& ctx, uint8_t* base) {
  Fighter::DispatchCommand(ctx, base);
}

}  // namespace qf
