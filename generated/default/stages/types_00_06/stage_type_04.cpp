// Stage type 4's class: its one event phase.
#include "stages/types_00_06/stage_type_04.h"
#include "core/drawing/render_states.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

constexpr uint32_t kMarkedKinds[] = {36, 35};
constexpr uint32_t kWatchedSlots[] = {0, 1, 2};

// Layer 2's sampler address modes (the game-play scene's layer graphics 1).
GuestAddr LayerTwoAddressWord(GuestAddr stage) {
  // Adding one sizeof(GraphicsObjectFixedRect) steps over element 0 of layerGraphics, so the
  // remaining offsets land in element 1.
  return stage + uint32_t(offsetof(Stage, scene) + offsetof(GamePlayScene, layerGraphics) +
                          sizeof(GraphicsObjectFixedRect) + offsetof(GraphicsObject, material) +
                          offsetof(MaterialBlock, address) + offsetof(AddressPair, u));
}

}  // namespace

uint32_t StageType04::RunPhase0(Guest g, GuestAddr stage) {
  // Done ahead of the centre test, so the word is cleared on entry even while the view is still
  // short of the exit.
  if (StageView(g, stage).stepLatch.changed) ClearStateWord(g, LayerTwoAddressWord(stage));
  // A centre of exactly 6144.0 still waits.
  if (g.ref<PlayWork>(GetPlayWork(g)).centreX <= kExitCentre) return 1;
  for (uint32_t kind : kMarkedKinds) MarkKindInBitSet(g, GetProgressData(g), kind);
  GameState& gs = GameStateView(g);
  gs.scriptByte945 = -1;
  // Stored before the loop so that its early return leaves 6 in place; only a full pass reaches
  // the 5 below.
  gs.nextStageType = kNextOtherwise;
  for (uint32_t slot : kWatchedSlots) {
    const GuestAddr f = SlotFighter(g, slot);
    // Empty slots are skipped, so three empty slots also give 5. The match is exact: one fighter
    // at 191.0 is enough for 6.
    if (f && g.ref<GameObject>(f).body.position[2] != kFrontDepth) return 1;
  }
  gs.nextStageType = kNextAllInFront;
  return 1;
}

}  // namespace qf
