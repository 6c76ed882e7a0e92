// Scene 3's per-frame update (the sign-out reaction, the session join, the members, the base
// coordinate's easing), its draw (the title quads' colour easing and the title blink), its state
// machine with the hand-over of the exit code, the sign-in guard, and the workers-idle step the
// front-end scenes share with scenes 9 to 11.
#include <array>
#include <string>

#include "core/drawing/draw_lists.h"
#include "core/files/unpack_workers.h"
#include "core/image_constants.h"
#include "core/main_loop/exit_to_dashboard.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/session/session_layer.h"
#include "core/shared/step_until_done.h"
#include "core/sound/sound.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/text/overlays.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/scene_steps/scene_steps.h"
#include "scenes/stage/message_window.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// Runs one frame of the menu scene in two passes. Update turns a raised user event or an accepted
// invite into a pending state, runs the state table until a handler returns nonzero, then updates
// the sprites, texts, widgets, flow and timer. Draw uses what that left behind (base coordinate,
// panel mode, current state, timer count) to tint, place and register the title quads before it
// draws the other elements. Handlers share one convention: 1 ends the frame, 0 asks for another
// step at once.
constexpr uint32_t kBlinkPeriod = 60;
// Both bounds count as full alpha, so the ramps cover remainders 0 to 9 and 51 to 59.
constexpr int32_t kBlinkRampLow = 10, kBlinkRampHigh = 50;

GuestAddr TitleQuad(GuestAddr scene, uint32_t k) {
  return AddrOf(scene, &Scene3::titleQuads) + uint32_t(sizeof(GraphicsObjectQuad)) * k;
}

// States 31 and 35: no state requests them.
uint32_t NoHandler(Guest, GuestAddr) {
  // Ends the frame's stepping; a 0 would ask for another step with nothing changed.
  return 1;
}

// The hand-over of the exit code: code 12 leaves for the dashboard once, on entry; any other code
// (0 counts as 1) is published to the holder every frame.
uint32_t FinalState(Guest g, GuestAddr scene) {
  Scene& s = g.ref<Scene3>(scene).base;
  // The dashboard code returns before the hand-over, so this function does not publish it to the
  // holder.
  if (s.exitCode == Scene3::kExitToDashboard) {
    if (g.ref<Scene3>(scene).state.changed) ExitToDashboard(g);
    return 1;
  }
  Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, 1), "scene 3");
  return 1;
}

// The state number is stored beside its handler only so that StatesInOrder can compare it with the
// row's position.
struct Scene3StateRow {
  int16_t state;
  StateHandler handler;
};
constexpr auto kScene3States = std::to_array<Scene3StateRow>({
    {0, ReleaseResourcePackAndAdvanceState},
    {1, AdvanceSceneStateWhenWorkersIdle},
    {2, Scene3::LoadTitleImagesState},
    {3, Scene3::SetUpTitleQuadsState},
    {4, Scene3::FadeInState},
    {5, Scene3::OpeningDialogState},
    {6, Scene3::TitleState},
    {7, Scene3::SignInState},
    {8, Scene3::NoticePanelState},
    {9, Scene3::MainMenuState},
    {10, Scene3::TwoChoiceMenuState},
    {11, Scene3::TextPanelState},
    {12, Scene3::ListPanelState},
    {13, Scene3::ViewerPanelState},
    {14, Scene3::SettingsMenuState},
    {15, Scene3::SettingsPanelsMenuState},
    {16, Scene3::SlotPanel4State},
    {17, Scene3::DecoratedPanelState},
    {18, Scene3::SlotPanel6State},
    {19, Scene3::FramedPanelState},
    {20, Scene3::PadMenusMenuState},
    {21, Scene3::PadMenusAState},
    {22, Scene3::PadMenusBState},
    {23, Scene3::ValuePanelsMenuState},
    {24, Scene3::ValuePanelAState},
    {25, Scene3::ValuePanelBState},
    {26, Scene3::NoticePanelSecondModeState},
    {27, Scene3::ValuePanelCState},
    {28, Scene3::QuitConfirmState},
    {29, Scene3::MessagePanelAState},
    {30, Scene3::MessagePanelBState},
    {31, NoHandler},
    {32, Scene3::TitleOutroState},
    {33, Scene3::PlayerJoinState},
    {34, Scene3::JoinDialogState},
    {35, NoHandler},
    {36, Scene3::SignOutMessageState},
    {37, Scene3::FadeOutState},
    {38, FinalState},
});
// With StatesInOrder this proves states 0 to 38 have one row each, without gaps or duplicates. A
// new state needs its row at its own index and a new count here.
static_assert(kScene3States.size() == 39);
// Evaluated at compile time: swapping rows 6 and 7, for example, fails at i = 6 and stops the
// build.
constexpr bool StatesInOrder() {
  for (size_t i = 0; i < kScene3States.size(); ++i) {
    if (kScene3States[i].state != int16_t(i)) return false;
  }
  return true;
}
static_assert(StatesInOrder());

// Shuts down what the menus had open, then requests the sign-out state. The request is written
// before Update runs the state table, so the table sees it in the same frame.
void SignOutReaction(Guest g, GuestAddr scene) {
  ShutdownOnlineSession(g);
  g.ref<PlayerSetup>(GetPlayerSetup(g)).titleRoadRequest = 1;
  SoundStopAll(g, 0);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::helpTexts), UiTextBoxList::kSlotCloseAll);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::spritePair), UiSpritePair::kSlotForceState5);
  for (uint32_t offset : kScene3Widgets) {
    // Widgets outside states 1 to 3 get no request and keep the state they are in.
    if (Widget::IsInStates1To3(g, scene + offset)) Widget::RequestState4(g, scene + offset);
  }
  // Drops an invite accepted before the sign-out. Update also checks for invites in the sign-out
  // state and would otherwise take this one up on a later frame.
  if (FetchAcceptedInvite(g)) ClearInviteAcceptedRequest(g);
  g.ref<Scene3>(scene).state.pending = Scene3::kSignOutState;
}

// Gives the coordinate that Update eases toward. It is read again each frame, so a changed display
// mode makes the title quads slide to their new place instead of jumping.
float DisplayModeTarget(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == 2 ? g.f32(addr::kCoordLow)
                                                          : g.f32(kTitleBaseCoordinate);
}

// Of the four per-pad menus from `first` on (`stride` apart), the lowest idle one shows the shared
// layout element; a menu in a transition keeps its byte.
void MarkLowestIdlePadMenu(Guest g, GuestAddr first, uint32_t stride) {
  bool lead = true;
  for (uint32_t k = 0; k < Scene3::kPads; ++k) {
    const GuestAddr menu = first + stride * k;
    const Widget& w = g.ref<Widget>(menu);
    // A skipped menu does not use up the lead. With menu 0 in a transition and 1 to 3 idle, menu 1
    // gets 1, menus 2 and 3 get 0, and menu 0 is left as it was.
    if (w.closedByBack != 0 || w.closedFlag != 0) continue;
    g.ref<MenuWidget>(menu).helpLineVisible = lead ? 1 : 0;
    lead = false;
  }
}

// The title quads' alpha on the title screen: full over the middle of each 60 counts of the
// countdown, ramping at both ends.
float BlinkAlpha(Guest g, int32_t mark) {
  const float a1 = g.f32(addr::kCoordHigh);
  const int32_t r = mark % int32_t(kBlinkPeriod);
  if (r >= kBlinkRampLow && r <= kBlinkRampHigh) return a1;
  // Distance to the nearer end of the period, which makes the two ramps mirror each other: r = 5
  // and r = 55 both give x = 5.
  const int32_t x = r < kBlinkRampLow ? r : int32_t(kBlinkPeriod) - r;
  const float t = g.f32(addr::kFloat82000D98);
  const float p = MulS(float(x), t);
  // Moves p toward the full value by the fraction t, giving (a1 - p) * t + p. At x = 0, p is 0 and
  // the result is a1 * t, so that product is where the ramp begins.
  return FmaddS(SubS(a1, p), t, p);
}

}  // namespace

// Spends the entry frame marking the buffer cache busy, and looks at the workers only on later
// calls. Once they are idle it requests the next state by number, so a scene using this step must
// place the follow-up state directly after it.
uint32_t AdvanceSceneStateWhenWorkersIdle(Guest g, GuestAddr scene) {
  StateLatch& state = g.ref<LatchedScene>(scene).state;
  if (state.changed) {
    NamedBufferCacheSetBusy(g);
    return 1;
  }
  if (!UnpackWorkersIdle(g)) return 1;
  StateLatch& latch = g.ref<LatchedScene>(scene).state;
  latch.pending = int16_t(latch.current + 1);
  // Returning 0 lets the next state start in this same frame.
  return 0;
}

uint32_t Scene3::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, AddrOf(scene, &Scene3::state), kScene3States);
}

// Returns 1 when player one's pad has a signed-in user. On 0 the title state is already pending,
// and a caller that writes pending afterwards would replace that request.
uint32_t Scene3::RequirePlayerOneSignedIn(Guest g, GuestAddr scene) {
  const int32_t pad = PlayerSetup::GetPad(g, GetPlayerSetup(g), 0);
  if (IsUserSignedIn(g, pad)) return 1;
  g.ref<Scene3>(scene).state.pending = kTitleState;
  return 0;
}

void Scene3::Update(Guest g, GuestAddr scene) {
  // Read once, before anything can change it, so both checks below judge the state the frame began
  // in.
  const int16_t s = g.ref<Scene3>(scene).state.current;
  bool signed_out = false;
  if (s >= 0 && s <= kTitleState) {
    // Up to the title state the event is consumed without a reaction, so it cannot trigger one
    // later in the menus.
    if (GetUserEventFlag(g)) ClearUserEventFlag(g);
  } else if (s != 7 && s != 8 && s != kSignOutState) {
    if (GetUserEventFlag(g)) {
      SignOutReaction(g, scene);
      signed_out = true;
    }
  }
  // A sign-out handled above takes precedence over an invite in this frame. The fade-out state
  // lies outside the accepted states, so an invite cannot request it again while it runs.
  if (!signed_out && ((s >= kMainMenuState && s <= 31) || s == kSignOutState)) {
    if (FetchAcceptedInvite(g)) {
      // The exit code has to be set before the scene leaves, because FinalState reads it for the
      // hand-over.
      g.ref<Scene3>(scene).base.exitCode = kExitSessionJoin;
      g.ref<Scene3>(scene).state.pending = kFadeOutState;
    }
  }
  // Several states can pass in one frame, since a handler that returns 0 is followed by another
  // step. The elements below are updated afterwards and so see the requests made by the states.
  StepUntilDone(rex::SceneLog(), "scene 3's state machine",
                [&] { return RunState(g, scene) != 0; });

  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::spritePair), UiSpritePair::kSlotUpdate);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::helpTexts), UiTextBoxList::kSlotUpdateAll);
  for (uint32_t offset : kScene3Widgets) {
    rex::CallVirtual<void>(g, scene + offset, Widget::kSlotUpdate);
  }
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::flow), SystemFlow::kSlotUpdate);
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &Scene3::titleTimer));

  const float target = DisplayModeTarget(g);
  Scene3& v = g.ref<Scene3>(scene);
  // Old value times one weight plus target times the other. The target is the resting point only
  // if the two weights add up to 1, so change them together.
  v.baseCoordinate = FmaddS(v.baseCoordinate, g.f32(addr::kFloat82008814),
                            MulS(target, g.f32(addr::kLevelWeight)));
}

void Scene3::Draw(Guest g, GuestAddr scene) {
  const uint32_t mode = g.ref<Scene3>(scene).panelMode;
  const bool dim = mode == 2 || mode == 3 || g.ref<Scene3>(scene).sessionFlag != 0;
  const GuestAddr target = dim ? kTitleDimColour : kFullColour;
  const float t = g.f32(addr::kFloat82000D98);
  for (uint32_t k = 0; k < kBlinkQuad; ++k) {
    const GuestAddr quad = TitleQuad(scene, k);
    const GuestAddr colour = AddrOf(quad, &GraphicsObject::colourA);
    // Source and destination are the same colour, so each frame closes a fraction t of the
    // remaining gap and a switch between dim and full fades gradually.
    LerpVec3(g, colour, colour, target, t);
    Scene3& v = g.ref<Scene3>(scene);
    // Position and colour must be written before the vertex update below, which in turn comes
    // before the quad is registered.
    v.titleQuads[k].position.x = rex::ppc::AddS(v.baseCoordinate, v.quadOffsets[k]);
    rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotUpdateVertices);
    RegisterDrawable(g, quad);
  }
  // Called ahead of the session check, so the flow's dialogs are still built while the flag
  // suppresses the remaining elements.
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::flow), SystemFlow::kSlotDialogBuilder);
  if (g.ref<Scene3>(scene).sessionFlag) return;

  // The two groups are marked separately, so each can have its own leading menu. The strides
  // differ because the panel types do.
  MarkLowestIdlePadMenu(g, AddrOf(scene, &Scene3::padMenusA), sizeof(OptionListMap6Panel));
  MarkLowestIdlePadMenu(g, AddrOf(scene, &Scene3::padMenusB), sizeof(OptionListMap7Panel));
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::spritePair), UiSpritePair::kSlotDraw);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::helpTexts), UiTextBoxList::kSlotDraw);
  for (uint32_t offset : kScene3Widgets) {
    rex::CallVirtual<void>(g, scene + offset, Widget::kSlotDraw);
  }

  if (g.ref<Scene3>(scene).panelMode != 0 || g.ref<Scene3>(scene).state.current != kTitleState)
    return;
  const GuestAddr quad = TitleQuad(scene, kBlinkQuad);
  // The count comes from the timer that Update advances. This quad is skipped by the loop above
  // and registered only in the title state with no panel mode set.
  g.ref<Scene3>(scene).titleQuads[kBlinkQuad].base.colourA[3] =
      BlinkAlpha(g, g.ref<Scene3>(scene).titleTimer.count);
  rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, quad);
}

}  // namespace qf
