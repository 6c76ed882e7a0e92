/*
 * The state steps do their work once, on the pass where the latch's `changed` is set, then poll a
 * global service (the file loader or fader 1) on every pass and answer 1 until it is done. They
 * move on by writing only `pending` and answering 0; `current` is left to the state machine that
 * runs them. The remaining routines finish in one call: they prepare a listener or a quad the
 * scene owns, or carry session values and the profile selection between global records.
 */
#include "scenes/scene_steps/scene_steps.h"

#include "core/drawing/fader.h"
#include "core/files/async_file_loader.h"
#include "core/files/resource_set.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/input/input_listener.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/random/primary_random.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"

namespace qf {

uint32_t ReleaseResourcePackAndAdvanceState(Guest g, GuestAddr scene) {
  StateLatch& state = g.ref<LatchedScene>(scene).state;
  if (state.changed) FileLoaderSetCancel(g, 1);
  // The pack is emptied only past this test, since a load still running could be using its files.
  if (!FileLoaderGetFlagA(g)) return 1;
  FileLoaderListRequests(g);
  const GuestAddr pack = GetResourcePack(g);
  ResourceSet::SetAllFlags(g, pack, 1);
  ResourceSet::Clear(g, pack);
  // Lifted last: left at 1, the cancel would carry over into the loads of the next state.
  FileLoaderSetCancel(g, 0);
  StateLatch& latch = g.ref<LatchedScene>(scene).state;
  latch.pending = int16_t(latch.current + 1);
  return 0;
}

int32_t ListenToFirstPlayer(Guest g, GuestAddr listener, uint32_t actions) {
  InputListener::SetActive(g, listener, 1);
  g.ref<InputListener>(listener).frozenWithGame = 1;
  InputListener::FetchPadState(g, listener);
  InputListener::BindActions(g, listener, actions, 32, 2);
  const int32_t pad = PlayerSetup::GetPad(g, GetPlayerSetup(g), 0);
  // Stored as a signed byte, so the -1 of an empty slot survives the narrowing.
  g.ref<InputListener>(listener).memberIndex = int8_t(pad);
  return pad;
}

namespace {
constexpr int32_t kMenuFadeFrames = 8;
constexpr uint32_t kMenuFader = 1;
}  // namespace

uint32_t FadeInToState(Guest g, GuestAddr scene, int32_t track, int16_t next) {
  StateLatch& l = g.ref<LatchedScene>(scene).state;
  // The fade has to start before the idle test below, or a fader at rest would pass as a finished
  // fade.
  if (l.changed) {
    ScreenFadeToClear(g, kMenuFadeFrames, kMenuFader);
    RequestMusicTrack(g, track, 0);
  }
  if (!ScreenFaderIsIdle(g, kMenuFader)) return 1;
  g.ref<LatchedScene>(scene).state.pending = next;
  return 0;
}

uint32_t FadeOutToNextState(Guest g, GuestAddr scene) {
  StateLatch& l = g.ref<LatchedScene>(scene).state;
  if (l.changed) {
    const float black = g.f32(addr::kCoordLow);
    ScreenFadeToColour(g, kMenuFadeFrames, kMenuFader, black, black, black,
                       g.f32(addr::kCoordHigh));
  }
  if (!ScreenFaderIsIdle(g, kMenuFader)) return 1;
  StateLatch& now = g.ref<LatchedScene>(scene).state;
  // The target is fixed by numbering: a scene using this as state 11 goes to 12, so its states
  // must keep that order.
  now.pending = int16_t(now.current + 1);
  return 0;
}

void SetUpMenuBackground(Guest g, GuestAddr quad) {
  constexpr uint32_t kBlock = 99, kLayer = 3;
  // A missing block skips only the texture; colour and layer are set either way.
  if (const GuestAddr block = MainPackBlock(g, GetResourcePack(g), kBlock)) {
    rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotCreateTexturesFromImageFile, block);
  }
  const float grey = g.f32(addr::kOne);
  Set3Floats(g, rex::AddrOf(quad, &GraphicsObject::colourA), grey, grey, grey);
  g.ref<GraphicsObject>(quad).layer = kLayer;
}

void TakeSessionShares(Guest g) {
  rex::GuestStackFrame frame(g, 4);
  const GuestAddr value = frame.addr();
  g.set_u32(value, 0);
  // The scratch word is used only after a successful read, so a failed one leaves the seed or flag
  // word as it was.
  if (SessionServiceGetIntProperty0A(g, value)) SetPrimaryRandomSeed(g, g.u32(value));
  g.set_u32(value, 0);
  GameState& state = GameStateView(g);
  if (SessionServiceGetIntProperty18(g, value)) state.flagWords[0] = g.u32(value);
  if (SessionServiceGetIntProperty19(g, value)) state.flagWords[1] = g.u32(value);
}

GuestAddr GetSelectedProfileRecord(Guest g, GuestAddr, GuestAddr index) {
  constexpr int32_t kGroupOrigin = 2, kSlotsPerGroup = 9, kRecords = 90;
  const Settings& settings = g.ref<Settings>(GetSettings(g));
  const int32_t group = int32_t(settings.profileSource) - kGroupOrigin;
  const int32_t slot = settings.profileIndex;
  const int32_t n = kSlotsPerGroup * group + slot;
  // Group byte 5 with slot 4 gives 9 x 3 + 4 = 31; byte 11 with slot 8 gives 89, the last record.
  // The slot needs its own test, as slot 9 of one group would otherwise pass for slot 0 of the
  // next.
  if (group < 0 || slot >= kSlotsPerGroup || n >= kRecords) {
    REX_LOG_ONCE(rex::SceneLog(), warn,
                 "the selected profile (group byte {}, slot {}) is outside the {} records; none",
                 int32_t(settings.profileSource), slot, kRecords);
    return 0;
  }
  if (index) g.set_u32(index, uint32_t(n));
  return GetProfileTable(g) + uint32_t(sizeof(ProfileRecord)) * uint32_t(n);
}

}  // namespace qf
