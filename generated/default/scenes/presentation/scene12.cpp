// The presentation screen's object: construction with its presentation, the per-frame update and
// draw, the five states and the teardown.
#include "scenes/presentation/scene12.h"

#include <cstring>
#include <iterator>

#include "core/drawing/fader.h"
#include "core/input/input.h"
#include "core/input/player_slots.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/session/member_queries.h"
#include "core/session/session_service.h"
#include "core/shared/step_until_done.h"
#include "core/sound/sound.h"
#include "core/system/system_dialogs.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/presentation/presentation_layer.h"

namespace qf {

namespace {

using rex::AddrOf;

// Wraps one presentation layer in a scene that fades in, watches the layer, fades out and hands
// over its exit code. Each Update first steps the states until one answers 1, then copies the skip
// flag into the layer and updates it, so a START press reaches the layer in the same frame. The
// layer answers through its finished flag, which the play state sees on the following Update. The
// scene owns the layer, which is 0 when its allocation failed, and tests for that before using it.
Scene12& View(Guest g, GuestAddr scene) {
  return g.ref<Scene12>(scene);
}

// The presentation the selector names, built on a block of its class's size; 0 without memory.
GuestAddr NewPresentation(Guest g, uint32_t from_scene13) {
  // One class index picks both the block size and the constructor, and the two must agree: class B
  // needs 5660 bytes where class A needs 4988.
  const PresentationClass c = PresentationClassOf(g.u8(GetPlayerSetup(g)));
  const GuestAddr block = crt::OperatorNew(g, kPresentationClasses[c].bytes());
  if (!block) return 0;
  using Constructor = GuestAddr (*)(Guest, GuestAddr, uint32_t);
  constexpr Constructor kConstructors[kLayerClasses] = {
      &PresentationLayerA::Construct, &PresentationLayerB::Construct,
      &PresentationLayerC::Construct, &PresentationLayerD::Construct,
      &PresentationLayerE::Construct};
  return kConstructors[c](g, block, from_scene13);
}

// START newly pressed on the pad of any of the twelve player slots.
bool StartPressed(Guest g) {
  const GuestAddr setup = GetPlayerSetup(g);
  bool pressed = false;
  for (int32_t slot = 0; slot < int32_t(kPlayerSlots); ++slot) {
    if (!PlayerSetup::HasPad(g, setup, slot)) continue;
    const int32_t pad = PlayerSetup::GetPad(g, setup, slot);
    const GuestAddr record = GetPadRecord(g, uint32_t(pad));
    // The button bit is tested in the first word of the pad record. Slots without a pad or without
    // a record count as not pressed.
    if (record && (g.u32(record) & Scene12::kStartButton)) pressed = true;
  }
  return pressed;
}

bool Entered(Guest g, GuestAddr scene) {
  return View(g, scene).state.changed != 0;
}
uint32_t Next(Guest g, GuestAddr scene) {
  StateLatch& l = View(g, scene).state;
  l.pending = int16_t(l.current + 1);
  return 0;
}

// The states, one handler each: 0 once the next state is requested (it runs at once), else 1.
uint32_t Start(Guest g, GuestAddr scene) {
  return Next(g, scene);
}
uint32_t FadeIn(Guest g, GuestAddr scene) {
  if (Entered(g, scene)) ScreenFadeToClear(g, Scene12::kFadeInFrames, 1);
  return ScreenFaderIsIdle(g, 1) ? Next(g, scene) : 1;
}
uint32_t Play(Guest g, GuestAddr scene) {
  // The request stays set once made, since only Construct clears it. FadeOut reads it again to
  // choose between the short and the long fade.
  if (StartPressed(g)) View(g, scene).skipRequested = 1;
  const GuestAddr layer = View(g, scene).layer;
  // Without a layer this stays false, so the state then ends only through START.
  const bool done = layer && g.ref<PresentationLayer>(layer).finished != 0;
  return done || View(g, scene).skipRequested == 1 ? Next(g, scene) : 1;
}
uint32_t FadeOut(Guest g, GuestAddr scene) {
  if (Entered(g, scene)) {
    // Chosen once on entry and given to both the screen fade and the music stop, so the two run
    // over the same number of frames.
    const int32_t frames =
        View(g, scene).skipRequested == 1 ? Scene12::kSkipFadeFrames : Scene12::kEndFadeFrames;
    const float black = g.f32(addr::kCoordLow);
    ScreenFadeToColour(g, frames, 1, black, black, black, g.f32(addr::kCoordHigh));
    StopMusic(g, frames);
  }
  return ScreenFaderIsIdle(g, 1) ? Next(g, scene) : 1;
}
uint32_t Publish(Guest g, GuestAddr scene) {
  // No further state is requested, so this handler runs again on each Update for as long as the
  // scene lives.
  Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, 1), "scene 12");
  return 1;
}
// Indexed by the State enum, so the order counts; the assertion below checks only the number of
// handlers.
constexpr StateHandler kStateHandlers[] = {Start, FadeIn, Play, FadeOut, Publish};
static_assert(std::size(kStateHandlers) == Scene12::kStates);

}  // namespace

GuestAddr Scene12::Create(Guest g, uint32_t from_scene13) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(Scene12));
  return scene ? Construct(g, scene, from_scene13) : 0;
}

GuestAddr Scene12::Construct(Guest g, GuestAddr scene, uint32_t from_scene13) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene12));
  Scene::Construct(g, scene);
  View(g, scene).base.base.vtable = Scene12::kVTable;
  StateLatchInit(g, AddrOf(scene, &Scene12::state), kStart);
  TimedCallbackSlot::Init(g, AddrOf(scene, &Scene12::callbackSlot));
  const GuestAddr input = AddrOf(scene, &Scene12::input);
  InputListener::Construct(g, input);
  View(g, scene).fromScene13 = uint8_t(from_scene13);
  InputListener::SetActive(g, input, 1);
  View(g, scene).input.frozenWithGame = 1;
  InputListener::FetchPadState(g, input);
  View(g, scene).skipRequested = 0;
  // A failed allocation leaves 0 here and the scene is still returned as built.
  const GuestAddr layer = NewPresentation(g, from_scene13);
  View(g, scene).layer = layer;
  GameState& gs = GameStateView(g);
  gs.stageEvent = 0;
  gs.effectsMuted = 0;
  if (SessionServiceExists(g)) SessionServiceCall10(g);
  return scene;
}

GuestAddr Scene12::DeletingDestructor(Guest g, GuestAddr scene, uint32_t flags) {
  View(g, scene).base.base.vtable = Scene12::kVTable;
  // The layer goes first, while the rest of the scene still stands. The argument 1 makes its
  // destructor free the block too, and the field is cleared afterwards so that it does not keep a
  // dead address.
  if (const GuestAddr layer = View(g, scene).layer) {
    rex::CallVirtual<GuestAddr>(g, layer, PresentationLayer::kSlotDestroy, 1u);
  }
  View(g, scene).layer = 0;
  InputListener::Destruct(g, AddrOf(scene, &Scene12::input));
  Scene::Destruct(g, scene);
  if (flags & 1) crt::OperatorDelete(g, scene);
  return scene;
}

void Scene12::Update(Guest g, GuestAddr scene) {
  // A handler that requests another state answers 0 and is followed at once, so Start and the
  // entry of FadeIn share the first frame.
  StepUntilDone(rex::SceneLog(), "scene 12's states", [&] { return RunState(g, scene) != 0; });
  if (const GuestAddr layer = View(g, scene).layer) {
    g.ref<PresentationLayer>(layer).skip = View(g, scene).skipRequested;
    rex::CallVirtual<void>(g, layer, PresentationLayer::kSlotUpdate);
  }
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &Scene12::callbackSlot));
}

void Scene12::Draw(Guest g, GuestAddr scene) {
  if (const GuestAddr layer = View(g, scene).layer) {
    rex::CallVirtual<void>(g, layer, PresentationLayer::kSlotDraw);
  }
}

uint32_t Scene12::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, AddrOf(scene, &Scene12::state), kStateHandlers);
}

void Scene12EmptyVirtual(Guest, GuestAddr) {}

}  // namespace qf
