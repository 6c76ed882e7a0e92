// Scene phase 1 of the stage, in one frame: music, layers and colours from the stage class, the
// script task started on the type's records, the message window bound to the type's texts, the
// fighters of slots 0 to 2 spawned, the principal slots assigned and the placed objects made.
#include "core/drawing/graphics_init.h"
#include "core/files/resource_set.h"
#include "core/handles/handle.h"
#include "core/packs/resource_pack.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/sound/sound.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/hud/hud.h"
#include "scenes/stage/stage.h"
#include "scenes/stage/stage_files.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

// Asks the stage object for its values through virtual calls and passes each answer straight to
// the helper that applies it, so a stage class changes its start by overriding those slots.
// PhaseStart sets the order: sound and picture first, then the script task and message window,
// then fighters and placed objects. SpawnStartFighters reads the chosen entries from the shared
// game state, and AssignPrincipalSlots stores the slot numbers that RespawnPrincipalFighters later
// spawns into. The run ends by requesting the following phase through the phase latch.
constexpr uint32_t kStartSlots = 3;
constexpr int32_t kStartX = rex::ppc::Fixed16(64);
constexpr int32_t kStartZSlot0 = rex::ppc::Fixed16(96);
constexpr int32_t kStartZSlot2 = rex::ppc::Fixed16(192);
constexpr uint8_t kNoCommandOwner = 255;
constexpr uint32_t kSceneWorkViewFloats = 8;  // SceneWork vector 8: the four view floats

// The result is read as a guest address unless the caller names another type. Counts, tracks and
// stage types are asked for as int32_t so that a negative answer stays negative.
template <class R = GuestAddr>
R Ask(Guest g, GuestAddr stage, uint32_t slot) {
  return rex::CallVirtual<R>(g, stage, slot);
}

// The message window's text bank, portrait data and portrait table of the stage type.
void BindStageTexts(Guest g, GuestAddr s) {
  int32_t type = Ask<int32_t>(g, s, GamePlayScene::kSlotGetStageType);
  // Both bounds are tested while the type is still signed, because the cast below would turn -1
  // into a very large index.
  if (type < 0 || type >= kStageTypes) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "stage type {} has no texts: types are 0 to {}", type,
                 kStageTypes - 1);
    return;
  }
  uint32_t word = GetStageTypeWord(g, uint32_t(type));
  GuestAddr pack = GetResourcePack(g);
  GuestAddr language = GetFirstWordOfMember(g, pack);
  if (!language) {
    REX_LOG_ONCE(rex::SceneLog(), warn,
                 "no language pack: the stage's message window has no texts");
    return;
  }
  // The word is widened to 64 bits before 1 is added, so 0xFFFFFFFF becomes 0x100000000 and cannot
  // wrap round to block 0.
  GuestAddr bank = LoadedPackBlock(g, language, uint64_t(word) + 1, 4, "the language pack");
  if (!bank) return;  // the stage's message window has no texts
  GuestAddr request = g.ref<ResourcePackHandle>(pack).secondFile;
  // Portraits are optional here: without a second file the address stays 0 and the window is still
  // bound, whereas a missing bank ends the binding.
  GuestAddr portraits = request ? GuestAddr(g.ref<LoadRequest>(request).data) : 0;
  MessageWindow::BindText(g, AddrOf(s, &Stage::messageWindow), bank, portraits,
                          GetStageTypeRecord12(g, word));
}

}  // namespace

void Stage::SpawnStartFighters(Guest g, GuestAddr s) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  GuestAddr rec = frame.addr();
  // The record is cleared once and shared by the three slots, so each pass must write flags,
  // controller and level again or it would inherit the previous slot's values.
  ClearSpawnRecord(g, rec);
  for (uint32_t i = 0; i < kStartSlots; ++i) {
    const GameState& gs = GameStateView(g);
    int32_t chosen = gs.slotEntries[i];
    // A negative entry means that nobody was chosen for this slot, and the slot stays empty.
    if (chosen < 0) continue;
    SpawnRecord& r = g.ref<SpawnRecord>(rec);
    r.flags = 0;
    r.controller = 0;
    r.level = gs.slotRecords[i].level;  // byte 14 of the slot record
    // Slot 1 matches neither branch below and so starts at z 0 with controller 0. Slot 0 gets z 96
    // and controller 1, slot 2 gets z 192 and keeps controller 0.
    int32_t z = 0;
    if (i == 0) {
      z = kStartZSlot0;
      r.controller = 1;
    } else if (i == 2) {
      z = kStartZSlot2;
    }
    uint32_t kind = uint32_t(EffectiveFighterKind(g, chosen));
    GuestAddr f = SpawnFighter(g, rec, kind, i, kStartX, z);
    if (!f) continue;  // no fighter: nothing is written through it
    g.ref<GameObject>(f).small.boxLists = kNoCommandOwner;  // the command-owner byte
    // Slot 0 is finished here; view tracking, pad input, the attached display and the companion
    // are for slots 1 and 2. Their pad index is one less than the slot, so slot 1 reads pad entry
    // 0 and slot 2 reads entry 1.
    if (i == 0) continue;
    g.ref<GameObject>(f).actor.secondRange = 1;  // the view-tracking flag
    GuestAddr listener = AddrOf(f, &Fighter::input);
    InputListener::FetchPadState(g, listener);
    g.ref<InputListener>(listener).memberIndex =
        int8_t(PlayerSetup::GetPad(g, GetPlayerSetup(g), int32_t(i) - 1));  // the pad number
    CreateAttachedDisplayKind0(g, f);
    // The test uses the effective kind, not the chosen entry. The companion starts at the x and z
    // the fighter holds after its own spawn.
    if (kind == 3) {
      const BodyRecord& body = g.ref<GameObject>(f).body;
      GuestAddr companion = SpawnCompanionFighter(g, f, body.position[0], body.position[2]);
      if (companion) g.ref<GameObject>(companion).small.boxLists = kNoCommandOwner;
    }
  }
}

// Gives each role a slot number counted from 1, in two passes. The first takes the non-zero pair
// bytes and marks those numbers as used; the second gives each role left at 0 the lowest free
// number. With five roles and bytes 2, 0, 1, 0, 0, roles 1 and 3 keep 2 and 1, and roles 2, 4 and
// 5 receive 3, 4 and 5.
void Stage::AssignPrincipalSlots(Guest g, GuestAddr s) {
  int32_t used[kPrincipalRoles];
  int32_t principal[kPrincipalRoles];
  for (int32_t& u : used) u = -1;
  for (uint32_t k = 1; k <= kPrincipalRoles; ++k) {
    principal[k - 1] = int32_t(GameState::MatchPairByte(g, GetGameState(g), int32_t(k)));
    if (principal[k - 1] != 0) used[principal[k - 1] - 1] = int32_t(k);
  }
  for (uint32_t k = 1; k <= kPrincipalRoles; ++k) {
    if (principal[k - 1] != 0) continue;
    for (uint32_t j = 0; j < kPrincipalRoles; ++j) {
      if (used[j] >= 0) continue;
      principal[k - 1] = int32_t(j + 1);
      used[j] = int32_t(k);
      break;
    }
  }
  for (uint32_t k = 0; k < kPrincipalRoles; ++k) g.ref<Stage>(s).principalSlots[k] = principal[k];
}

uint32_t Stage::PhaseStart(Guest g, GuestAddr s) {
  uint32_t option = Ask<uint32_t>(g, s, GamePlayScene::kSlotGetMusicOption);
  int32_t track = Ask<int32_t>(g, s, GamePlayScene::kSlotGetMusicTrack);
  RequestMusicTrack(g, track, option);
  GamePlayScene::BindLayerGraphics(g, s, Ask(g, s, kSlotGetLayerSelection));
  GamePlayScene::ApplyDisplayModeLayout(g, s, Ask(g, s, kSlotGetLayoutValue));
  GamePlayScene::ApplySceneColours(g, s, Ask(g, s, kSlotGetSceneColours));
  // A zero answer means the stage has no view floats of its own, and vector 8 of the scene work is
  // left as it is.
  if (Ask(g, s, kSlotGetSceneWorkFloats)) {
    GuestAddr floats = Ask(g, s, kSlotGetSceneWorkFloats);
    SceneWork& work = g.ref<SceneWork>(GetSceneWork(g));
    for (uint32_t k = 0; k < 4; ++k) work.vectors[kSceneWorkViewFloats][k] = g.f32(floats + 4 * k);
  }
  SetPackedDisplayWord(g, 0, 0);
  int32_t count = Ask<int32_t>(g, s, kSlotGetScriptRecordCount);
  GuestAddr records = Ask(g, s, kSlotGetScriptRecords);
  if (GuestAddr task = g.ref<Stage>(s).scriptTask) StageScriptTask::Start(g, task, records, count);
  BindStageTexts(g, s);
  LayerProjection::ApplyStageParameters(
      g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::layerProjection),
      Ask(g, s, kSlotGetViewRecord));
  SpawnStartFighters(g, s);
  AssignPrincipalSlots(g, s);
  GamePlayScene::CreatePlacedObjects(g, s, Ask(g, s, kSlotGetPlacementTable));
  Hud::Hide(g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::hud), 1);
  StateLatch& phase = g.ref<Stage>(s).scene.phase;
  // Only a request: current keeps its value until the latch is committed. From phase 1 this asks
  // for phase 2.
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

}  // namespace qf
