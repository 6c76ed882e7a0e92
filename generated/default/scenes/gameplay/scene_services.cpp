// The game-play scene's small services: the display mode's composition set-up, the second file's
// name of a resource set, the pad listeners' flag byte, the players' pressed buttons and the
// world's step after the objects' update.
#include "quillfang_pch.h"

#include <string_view>

#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/settings.h"
#include "platform/crt/std_string.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "world/attached_displays/attached_display.h"
#include "world/collision/box_view.h"
#include "world/objects/object_registry.h"

namespace qf {

namespace {

constexpr uint32_t kCompositionParams = 3;

bool AppendHost(Guest g, GuestAddr out, std::string_view text) {
  for (char c : text) {
    if (!stl::String::AppendRepeated(g, out, 1, c)) return false;
  }
  return true;
}

}  // namespace

void GamePlayScene::ApplyDisplayModeLayout(Guest g, GuestAddr scene, GuestAddr layout) {
  (void)scene;
  if (Settings::GetDisplayMode(g, GetSettings(g)) == 1) {
    SetScreenFlagB(g, 0);
    return;
  }
  SetScreenFlagB(g, 1);
  auto& block = g.ref<GraphicsStateBlock>(gfx::kGraphicsStateBlock);
  for (uint32_t i = 0; i < kCompositionParams; ++i) block.adjust[i] = g.f32(layout + 4 * i);
}

void ComposeSecondResourceFileName(Guest g, GuestAddr out, int32_t index) {
  stl::String::Assign(g, out, 0, 0);
  // The word table has one entry per resource set; past it there is no name to read.
  if (index < 0 || index >= kResourceSets) return;
  const GuestAddr name = g.u32(GetStageTypeRecord12(g, GetStageTypeWord(g, uint32_t(index))));
  if (name == 0) return;
  const bool mode1 = Settings::GetDisplayMode(g, GetSettings(g)) == 1;
  const std::string_view directory = mode1 ? kSecondFileDirectoryMode1 : kSecondFileDirectory;
  // A name that could not be grown whole is no name: the caller then requests nothing.
  if (!AppendHost(g, out, directory) || !stl::String::AppendText(g, out, name) ||
      !AppendHost(g, out, kSecondFileExtension)) {
    stl::String::Assign(g, out, 0, 0);
  }
}

void GamePlayScene::SetTwelveEntryFlags(Guest g, GuestAddr scene, uint8_t value) {
  auto& s = g.ref<GamePlayScene>(scene);
  for (auto& listener : s.padListeners) listener.frozenWithGame = value;
}

uint32_t GamePlayScene::CollectPlayerPressedBits(Guest g, GuestAddr scene) {
  const GuestAddr setup = GetPlayerSetup(g);
  uint32_t bits = 0;
  for (int32_t slot = 0; slot < int32_t(kPadListeners); ++slot) {
    if (PlayerSetup::HasPad(g, setup, slot) == 0) continue;
    const int32_t pad = PlayerSetup::GetPad(g, setup, slot);
    if (pad < 0 || pad >= int32_t(kPadListeners)) continue;
    bits |= g.ref<GamePlayScene>(scene).padListeners[pad].pad.pressed;
  }
  return bits;
}

void GamePlayScene::RunWorldPasses(Guest g, GuestAddr scene) {
  GameState& gs = GameStateView(g);
  gs.stageFrames = uint32_t(gs.stageFrames) + 1;
  UpdateViewTracking(g, GetPlayWork(g));
  ObjectRegistry::PassB(g);
  CollisionUpdate(g);
  ObjectRegistry::ReapPass(g);
  AttachedDisplayUpdatePass(g);
  GamePlayScene::UpdateLayerColourFades(g, scene);
}

}  // namespace qf
