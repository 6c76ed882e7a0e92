// Stage type 10's class: the spawners of its two phases and the maker of the stage's own
// controller.
#include "stages/types_07_13/stage_type_10.h"

#include <array>

#include "core/drawing/render_states.h"
#include "core/graphics/graphics_object.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "fighters/kind15/controller_kind08.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

// Moves the stage through its two phases and builds its own controller. Each spawner starts its
// event task on the pass where the phase latch reads changed, then answers 1 while that task or a
// further condition holds the phase. Once nothing holds it, the spawner asks for the next phase
// through the latch's pending word and answers 0.
constexpr uint8_t kEvent8 = 8, kEvent1 = 1;
constexpr int32_t kFirstClearSlot = 8, kLastClearSlot = 12;
constexpr uint32_t kPartySlots[] = {0, 1, 2};

// The address mode word of layer 3's graphics (the game-play scene's third layer), which event 8
// resets (as type 4 resets layer 2's).
constexpr uint32_t kLayerThreeAddressWord =
    uint32_t(offsetof(Stage, scene) + offsetof(GamePlayScene, layer3Graphic) +
             offsetof(GraphicsObject, material) + offsetof(MaterialBlock, address) +
             offsetof(AddressPair, u));
// SpawnEventTask8 adds this offset to a raw stage address, so a layout change in any of the nested
// records has to stop the build here.
static_assert(kLayerThreeAddressWord == 86292);

void NextPhase(Guest g, GuestAddr stage) {
  StateLatch& phase = StageView(g, stage).stepLatch;
  phase.pending = int16_t(phase.current + 1);
}

}  // namespace

uint32_t StageType10::SpawnEventTask8(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    // The layer, the address word and the cue are touched only if the task really started.
    if (StartPhaseTask(g, stage, kEvent8, sizeof(StageType10Task8), StageType10Task8::Construct)) {
      s.scene.layerGraphics[1].base.layer = 0;
      ClearStateWord(g, stage + kLayerThreeAddressWord);
      GamePlayScene::PlayCueOnActiveTrack(g, stage, kOpeningCue);
    }
    return 1;
  }
  if (s.eventTask) return 1;
  if (CountLiveSlots(g, GetGameState(g), kFirstClearSlot, kLastClearSlot) != 0) return 1;
  // Only the low byte of the answer counts, and the files are adopted only after it is non-zero.
  if (uint8_t(Stage::ArePreloadFilesReady(g, stage)) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  NextPhase(g, stage);
  return 0;
}

uint32_t StageType10::SpawnEventTask1(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, kEvent1, sizeof(StageType10Task1), StageType10Task1::Construct);
    return 1;
  }
  if (s.eventTask) return 1;
  // A missing script task does not hold the phase; a present one must have reached record 2.
  if (s.scriptTask && g.ref<StageScriptTask>(s.scriptTask).recordIndex < kDefaultTaskDone) {
    return 1;
  }
  if (g.ref<PlayWork>(GetPlayWork(g)).centreX < kScrolledFar) return 1;
  GameState& gs = GameStateView(g);
  gs.scriptByte945 = -1;
  // Branch 12 stands unless every occupied party slot is at exactly 192.0; empty slots are passed
  // over. One fighter at 96.0 keeps 12 and the phase, and a later pass checks again.
  gs.nextStageType = kEndBranch;
  for (uint32_t slot : kPartySlots) {
    const GuestAddr f = SlotFighter(g, slot);
    if (f && g.ref<GameObject>(f).body.position[2] != kFrontDepth) return 1;
  }
  gs.nextStageType = kFrontBranch;
  NextPhase(g, stage);
  return 0;
}

// An answer of 0 covers another kind, a failed allocation and a failed base alike.
GuestAddr StageType10::CreateStageController(Guest g, GuestAddr stage, int16_t kind) {
  if (kind != int16_t(kStageController)) return 0;
  const GuestAddr block = crt::OperatorNew(g, sizeof(StageType10ControllerKind49));
  if (!block) return 0;
  // A base that answers 0 gives the block back.
  if (!ControllerKind08::Construct(g, block)) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 10: controller kind {} has no base class yet; no controller", kind);
    crt::OperatorDelete(g, block);
    return 0;
  }
  StageController& c = g.ref<StageController>(block);
  c.stage = stage;
  // Written after the base constructor has run, so that this class's table is the one left in the
  // block.
  c.base.base.vtable = rex::ClassTableAddress(g, kStageType10ControllerKind49Class);
  return block;
}

}  // namespace qf
