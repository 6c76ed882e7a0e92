/*
 * Builds and tears down the common base of the scenes and reaches the current one through
 * kCurrentSceneHandle. A finishing scene settles its exit code and hands it to its holder, where
 * the switch's enter routines read it.
 */
#include "core/scenes/scene.h"

#include <string>
#include <string_view>

#include "core/drawing/graphics_init.h"
#include "core/main_loop/display_flags.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
GuestAddr Scene::Construct(Guest g, GuestAddr scene) {
  HandleTarget::Construct(g, scene);
  // Stored after the base constructor, so the object ends up with Scene's table.
  g.set_u32(scene, Scene::kVTable);
  DisplayFlagsClear(g);
  GraphicsStateReset(g);
  // The store goes to the global graphics-state block, not to the scene.
  g.ref<GraphicsStateBlock>(GetGraphicsState(g)).adjust[3] = g.f32(addr::kCoordHigh);
  SetTextFontFlags(g, 0);
  InitSceneWork(g, GetSceneWork(g));
  g.ref<Scene>(scene).exitCode = 0;
  return scene;
}

void Scene::Destruct(Guest g, GuestAddr scene) {
  // Puts Scene's own table back, so virtual calls during teardown no longer reach a derived class.
  g.set_u32(scene, Scene::kVTable);
  DisplayFlagsClear(g);
  HandleTarget::Destruct(g, scene);
}

bool Scene::HandResultToHolder(Guest g, GuestAddr scene, uint32_t result, const char* name) {
  static rex::OnceKeys<std::string> without_holder(64);
  const GuestAddr holder = g.ref<Scene>(scene).base.holder;
  if (!holder) {
    if (without_holder.First(std::string_view(name))) {
      rex::SceneLog().warn("{} result {} not handed back: no holder", name, result);
    }
    return false;
  }
  g.ref<HandleHolder>(holder).result = result;
  return true;
}

uint32_t Scene::SettleExitCode(Guest g, GuestAddr scene, uint32_t fallback) {
  Scene& s = g.ref<Scene>(scene);
  // A code that is already set wins over `fallback`.
  if (s.exitCode == 0) s.exitCode = fallback;
  return s.exitCode;
}

GuestAddr GetCurrentScene(Guest g) {
  return HandleGet(g, kCurrentSceneHandle);
}

void UpdateCurrentScene(Guest g) {
  // The call below reads the scene's table, so an empty handle must return first.
  if (HandleGet(g, kCurrentSceneHandle) == 0) return;
  rex::CallVirtual<void>(g, HandleGetUnchecked(g, kCurrentSceneHandle), Scene::kSlotUpdate);
}

GuestAddr GetCurrentGamePlayScene(Guest g) {
  return HandleGet(g, kCurrentSceneHandle);
}

}  // namespace qf
