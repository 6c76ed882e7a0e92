// Scene 9's object: its creator, constructor, deleting destructor, draw and the players' pad bits.
#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/handles/handle.h"
#include "core/input/input_listener.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/session_notice_overlay.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/stage/message_window.h"
#include "world/display/display_construction.h"

namespace qf {

namespace {

// The -1 matters: TrackSurvivors stamps a slot's elimination time only while the entry is
// negative, so an entry left at the 0 of the cleared block would look as if it were already
// recorded.
void ResetSlotWords(Scene9& s) {
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    s.targetX[k] = 0;
    s.targetZ[k] = 0;
    s.eliminationTime[k] = -1;
  }
}

// A slot of -1 marks an entry as unused. RankStandings fills entries from the front, one per
// fighter present, and BeginVictory's marker loop stops at the first negative slot.
void ResetStandings(Scene9& s) {
  for (StandingsRecord& r : s.standings) {
    r.rank = -1;
    r.slot = -1;
    r.value = 0;
    r.fallTime = -1;
  }
}

}  // namespace

// Returns 0 when the allocation fails, and the constructor is then not run.
GuestAddr NewArenaScene(Guest g, uint32_t size, GuestAddr (*construct)(Guest, GuestAddr)) {
  GuestAddr m = crt::OperatorNew(g, size);
  return m ? construct(g, m) : 0;
}

// Clears only the bytes past the Scene9 part, because Scene9::Construct clears its own. The
// derived table has to be written last, since that constructor stores Scene9's table in the same
// field.
void ConstructOnScene9(Guest g, GuestAddr scene, uint32_t size, GuestAddr table) {
  std::memset(g.host(scene + Scene9::kSize), 0, size - Scene9::kSize);
  Scene9::Construct(g, scene);
  g.ref<Scene9>(scene).base.base.base.vtable = table;
}

GuestAddr Scene9::Create(Guest g) {
  return NewArenaScene(g, sizeof(Scene9), &Construct);
}

GuestAddr Scene9::Construct(Guest g, GuestAddr scene) {
  // The block comes from a heap of used memory: everything the steps below leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene9));
  GamePlayScene::Construct(g, scene);
  g.ref<Scene9>(scene).base.base.base.vtable = Scene9::kVTable;
  const GuestAddr effect = AddrOf(scene, &Scene9::phaseEffect);
  HandleInit(g, effect);
  HandleRelease(g, effect, 0);
  MessageWindow::Construct(g, AddrOf(scene, &Scene9::messageWindow));
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    StateLatchInit(g, AddrOf(scene, &Scene9::walkStates) + uint32_t(sizeof(StateLatch)) * k, 0);
  }
  ResetStandings(g.ref<Scene9>(scene));
  // A zeroed vector owns no storage. Destruct relies on this: FreeVector treats a zero first
  // pointer as nothing to delete, so a scene that never filled its lists can still be torn down.
  g.ref<Scene9>(scene).teamList = {};
  g.ref<Scene9>(scene).topWinners = {};
  QuadSpriteB::Construct(g, AddrOf(scene, &Scene9::overlay));
  {
    Scene9& s = g.ref<Scene9>(scene);
    s.matchClock.table = addr::kDefaultCallbackTable;
    s.matchClock.count = 0;
    s.matchClock.total = 0;
    s.matchClock.floor = 0;
    s.loadList = {};
  }
  ConstructDisplayClass<51>(g, AddrOf(scene, &Scene9::skipPrompt));
  const GuestAddr listeners = AddrOf(scene, &Scene9::sceneListeners);
  constexpr uint32_t kListener = sizeof(InputListener);
  for (uint32_t k = 0; k < kParticipantSlots; ++k)
    InputListener::Construct(g, listeners + kListener * k);
  const GuestAddr setup = GetPlayerSetup(g);
  // Paired with the RestorePads call in Destruct.
  PlayerSetup::SavePads(g, setup);
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr l = listeners + kListener * k;
    InputListener::SetActive(g, l, 1);
    g.ref<InputListener>(l).frozenWithGame = 1;
    InputListener::FetchPadState(g, l);  // before the pad index is written, as the game does
    g.ref<InputListener>(l).memberIndex = int8_t(k);
  }
  Scene9& s = g.ref<Scene9>(scene);
  s.aliveSides = 0;
  ResetSlotWords(s);
  ResetStandings(s);
  s.winnerKind = 0;
  s.formationCentreX = 0;
  s.bestKey = 0;
  s.standingsFrames = 0;
  s.blendStartX = 0;
  s.blendStartView = 0;
  s.blendActive = 0;
  s.overlayVisible = 0;
  s.overlayFadeIn = 0;
  s.overlayFadeOut = 0;
  s.fastForwardUsed = 0;
  s.walksActive = 0;
  s.fastForwardFrames = 0;
  s.sceneDefinition = 0;
  // The skip prompt's y: the image's float pooled with the session notice's.
  s.skipPrompt.base.position.y = g.f32(kSessionNoticeY);
  g.ref<SystemSwitches>(GetSystemSwitches(g)).switchByteE = 0;  // +24
  return scene;
}

void Scene9::Draw(Guest g, GuestAddr scene) {
  // In phases below 5 the play scene and the message window are not drawn, while the overlay and
  // the draw hook still get their turn.
  if (g.ref<Scene9>(scene).base.phase.current >= 5) {
    GamePlayScene::DrawScene(g, scene);
    MessageWindow::Draw(g, AddrOf(scene, &Scene9::messageWindow));
  }
  // The overlay is registered after the scene and the message window, and before the draw hook
  // runs.
  if (g.ref<Scene9>(scene).overlayVisible) {
    const GuestAddr quad = AddrOf(scene, &Scene9::overlay);
    rex::CallVirtual(g, quad, kSlotOverlayPrepare);
    RegisterDrawable(g, quad);
  }
  rex::CallVirtual(g, scene, kSlotDrawHook);
}

// Merges the pressed bits of the pads assigned to players. Listeners are indexed by pad, not by
// player: if player 0 holds pad 2, the word comes from sceneListeners[2]. A pad assigned to no
// player adds nothing, and two players' buttons merge into one word, so the caller cannot tell who
// pressed.
uint32_t Scene9::GatherPlayerPadBits(Guest g, GuestAddr scene) {
  const GuestAddr setup = GetPlayerSetup(g);
  uint32_t bits = 0;
  for (int32_t p = 0; p < int32_t(kParticipantSlots); ++p) {
    if (!PlayerSetup::HasPad(g, setup, p)) continue;
    const int32_t pad = PlayerSetup::GetPad(g, setup, p);
    if (pad < 0 || pad >= int32_t(kParticipantSlots)) continue;  // no listener of that pad
    bits |= g.ref<Scene9>(scene).sceneListeners[pad].pad.pressed;
  }
  return bits;
}

}  // namespace qf
