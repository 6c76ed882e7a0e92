/*
 * Sets up global handles, a default Vec2 and the resource nodes of a texture table, and undoes the
 * handles and nodes at exit. An initialiser whose work must be undone registers the matching exit
 * routine with Atexit, by guest address, once its own construction is done.
 */
#include "quillfang_pch.h"

#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/handles/handle.h"
#include "core/initialisers/initialisers.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/scenes/scene.h"
#include "platform/crt/crt.h"

namespace qf {

void InitSlotPassVec2(Guest g) {
  SetVec2Default(g, kSlotPassVec2);
}

void InitCurrentSceneHandle(Guest g) {
  HandleConstructEmpty(g, kCurrentSceneHandle);
  crt::Atexit(g, DestroyCurrentSceneHandleAtExitAddress);
}

void DestroyCurrentSceneHandleAtExit(Guest g) {
  Handle::Destruct(g, kCurrentSceneHandle);
}

void RegisterGameStateSlotHandles(Guest g) {
  InitGameStateSlotHandles(g, GlobalRecordAddress(GlobalRecord::kGameState));
  crt::Atexit(g, DestroyGameStateSlotHandlesAtExitAddress);
}

void DestroyGameStateSlotHandlesAtExit(Guest g) {
  GameState::DestroySlotHandles(g, GlobalRecordAddress(GlobalRecord::kGameState));
}

void InitGraphicsNodes(Guest g) {
  for (uint32_t n = 0; n < gfx::kTargetTextureCount; ++n) {
    ResourceNodeInit(g, gfx::kTargetTextureTable + sizeof(ResourceNode) * n);
  }
  crt::Atexit(g, ReleaseGraphicsNodesAtExitAddress);
}

void ReleaseGraphicsNodesAtExit(Guest g) {
  // The nodes go in the reverse order of their set-up. n is tested before it is decremented, so
  // the body sees the count less one down to 0 without the unsigned n wrapping.
  for (uint32_t n = gfx::kTargetTextureCount; n-- > 0;) {
    ReleaseResourceNode(g, gfx::kTargetTextureTable + sizeof(ResourceNode) * n);
  }
}

}  // namespace qf
