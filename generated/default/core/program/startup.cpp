#include "quillfang_pch.h"

#include "core/program/game_main.h"
#include "core/program/startup.h"
#include "rex/logging.h"

namespace qf {

uint32_t RunInitTable(Guest g, GuestAddr begin, GuestAddr end) {
  for (GuestAddr at = begin; at < end; at += 4) {
    GuestAddr fn = g.u32(at);
    if (!fn) continue;
    uint32_t status = rex::CallGuest<uint32_t>(g, fn);
    if (status) return status;
  }
  return 0;
}

uint32_t CrtStartupInit(Guest g, uint32_t flag) {
  if (GuestAddr hook = g.u32(addr::kInitHook)) rex::CallGuest(g, hook, flag);
  if (uint32_t status = RunInitTable(g, addr::kInitTableStatus, addr::kInitTableStatusEnd)) {
    return status;
  }
  for (GuestAddr at = addr::kInitTableObjects; at < addr::kInitTableObjectsEnd; at += 4) {
    GuestAddr fn = g.u32(at);
    if (fn && fn != 0xFFFFFFFFu) rex::CallGuest(g, fn);
  }
  return 0;
}

void ProgramEntry(Guest g) {
  uint32_t status = RunInitTable(g, addr::kInitTablePre, addr::kInitTablePreEnd);
  if (!status) status = CrtStartupInit(g, 1);
  if (status) {
    rex::GameLog().error("start-up initialiser failed ({:08X}); the game does not start", status);
    return;
  }
  rex::GameLog().info("initialisers done; entering the game");
  // The start-up code leaves an argument count and vector in r3 and r4; GameMain does not read
  // them, and this program has no launch command line to split.
  g.ctx.r3.u64 = 0;
  g.ctx.r4.u64 = 0;
  GameMain(g);
}

}  // namespace qf
