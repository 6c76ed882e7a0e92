// The fighter setup scene's state machine: the stage type's file requests, the session wait and
// the fade-in, the setup with its join and session step, the second panel, the join notice and the
// partner dialog, the wait for the session, the fade-out and the hand-over of the exit code.
#include <array>

#include "core/drawing/fader.h"
#include "core/files/async_file_loader.h"
#include "core/image_constants.h"
#include "core/input/input.h"
#include "core/input/player_slots.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/save_image.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "core/system/system_dialogs.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_setup/scene5or6.h"
#include "scenes/stage/stage.h"

namespace qf {

namespace {

using rex::AddrOf;

constexpr int32_t kFadeFrames = 8;
constexpr uint32_t kFader = 1;
constexpr int32_t kMusicTrack = 4;
constexpr uint32_t kPads = 12;
constexpr uint32_t kJoinButton = 0x400000;  // start
constexpr uint32_t kSoundJoin = 1, kSoundPartnerDialog = 335;
constexpr int32_t kPauseFrames = 12;
// Flow results: the sequence succeeded, or failed or was backed out of.
constexpr uint32_t kFlowAnswerOne = 1, kFlowAnswerTwo = 2;

Scene5Or6& View(Guest g, GuestAddr scene) {
  return g.ref<Scene5Or6>(scene);
}
// Only the pending value is written, so the rest of the running handler still sees the old current
// state. The 0 it returns is the handler's own answer for "another state requested", which lets a
// handler request and return in one statement.
uint32_t Request(Guest g, GuestAddr scene, int16_t state) {
  View(g, scene).state.pending = state;
  return 0;
}
// Relies on the order of the State enumerators: 0 goes to 1, 2 to 3 and 9 to 10. Inserting or
// moving a state changes where these handlers lead.
uint32_t Advance(Guest g, GuestAddr scene) {
  return Request(g, scene, int16_t(View(g, scene).state.current + 1));
}
bool OnEntry(Guest g, GuestAddr scene) {
  return View(g, scene).state.changed != 0;
}
uint32_t FlowResult(Guest g, GuestAddr scene) {
  return View(g, scene).flow.flowResult;
}

// By state; state 10 has no handler: RunState hands the exit code over itself.
constexpr auto kStateHandlers = std::to_array<StateHandler>({
    Scene5Or6::RequestStageResources,   // 0
    AdvanceSceneStepUnlessSessionWait,  // 1
    Scene5Or6::FadeIn,                  // 2
    Scene5Or6::RunSetup,                // 3
    Scene5Or6::AddSecondPanel,          // 4
    Scene5Or6::RunJoinNotice,           // 5
    Scene5Or6::WaitSessionState6End,    // 6
    Scene5Or6::RunPartnerDialog,        // 7
    Scene5Or6::ResumeAfterDialog,       // 8
    Scene5Or6::FadeOut,                 // 9
});
// The table is indexed by state number, so each state below kPublish needs an entry at its own
// position. This checks the number of entries, not their order.
static_assert(kStateHandlers.size() == size_t(Scene5Or6::kPublish));

}  // namespace

uint32_t Scene5Or6::RunState(Guest g, GuestAddr scene) {
  // One state a pass, whatever its handler answers.
  RunStateTable(g, scene, AddrOf(scene, &Scene5Or6::state), kStateHandlers, [&] {
    Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, kToStage), "scene 5/6");
  });
  return 1;
}

// The cancel flag is raised once, on entry, and the state then holds until the loader's flag A is
// set. Only after that is the resource set rebuilt and its files requested, and the cancel flag is
// lowered last, before moving on to state 1.
uint32_t Scene5Or6::RequestStageResources(Guest g, GuestAddr scene) {
  if (OnEntry(g, scene)) FileLoaderSetCancel(g, 1);
  if (!FileLoaderGetFlagA(g)) return 1;
  const int32_t type = int8_t(GameStateView(g).stageType);
  RebuildResourceSetForStage(g, type);
  RequestResourceSetFiles(g, type);
  FileLoaderSetCancel(g, 0);
  return Advance(g, scene);
}

uint32_t Scene5Or6::FadeIn(Guest g, GuestAddr scene) {
  if (OnEntry(g, scene)) {
    ScreenFadeToClear(g, kFadeFrames, kFader);
    if (IsMusicPaused(g)) {
      PlayMusicTrack(g, kMusicTrack, 0);
    } else {
      RequestMusicTrack(g, kMusicTrack, 0);
    }
  }
  // The fade was started above in the entry pass, so this test already sees it running. Testing
  // first could find the fader idle and leave the state before the fade had begun.
  if (!ScreenFaderIsIdle(g, kFader)) return 1;
  return Advance(g, scene);
}

// Answers 0 only after requesting another state. Pads are tried in ascending order without player
// 1's own, and the first connected one with the button down wins: with own pad 0 and pads 2 and 5
// both pressed, pad 2 joins. Once joinAllowed is 0 the session test is skipped as well.
uint32_t Scene5Or6::CheckJoinAndSession(Guest g, GuestAddr scene) {
  if (!View(g, scene).joinAllowed) return 1;
  const GuestAddr setup = GetPlayerSetup(g);
  const int32_t own = PlayerSetup::GetPad(g, setup, 0);
  for (uint32_t pad = 0; pad < kPads; ++pad) {
    if (int32_t(pad) == own || !IsPadConnected(g, pad)) continue;
    if (!(g.u32(GetPadRecord(g, pad)) & kJoinButton)) continue;
    PlayerSetup::SetPad(g, setup, 1, uint8_t(pad));
    RequestSoundById(g, kSoundJoin, 0);
    // With a session service the notice of state 5 comes first and then leads to state 4; without
    // one, state 4 follows directly.
    return Request(g, scene, SessionServiceExists(g) ? kJoinNotice : kAddSecondPanel);
  }
  if (!SessionServiceExists(g)) return 1;
  if (SessionServiceIsState6(g)) {
    SessionServiceGetMemberCount(g);
    return 1;
  }
  if (SessionServiceSlot11IsOne(g) && SessionServiceGetMemberCount(g) >= 2) {
    PlayerSetup::SetPad(g, setup, 1, 1);
    return Request(g, scene, kPartnerDialog);
  }
  return 1;
}

uint32_t Scene5Or6::RunSetup(Guest g, GuestAddr scene) {
  if (OnEntry(g, scene)) {
    View(g, scene).clearedWord = 0;
    // Runs on every entry into state 3, so the save image is written again after a second panel
    // was added or the partner dialog was backed out of.
    WriteSaveImage(g, GetSaveImage(g), 0, 0);
  }
  // Another state is already pending, so the panels are not updated in this pass and the fade-out
  // below cannot replace the request.
  if (!CheckJoinAndSession(g, scene)) return 0;
  // An empty panel slot does not hold the scene back. The loop does not stop at a panel that is
  // not ready, so the other one still gets its update: with player 1 ready and player 2 not, both
  // are updated and the state stays.
  bool ready = true;
  for (uint32_t i = 0; i < kPanels; ++i) {
    const GuestAddr panel = View(g, scene).panels[i];
    if (!panel) continue;
    rex::CallVirtual<void>(g, panel, FighterSetupPanel::kSlotUpdate);
    if (!g.ref<FighterSetupPanel>(panel).ready) ready = false;
  }
  if (!ready) return 1;
  View(g, scene).base.exitCode = kToStage;
  return Request(g, scene, kFadeOut);
}

namespace {

// A panel slides to its place as one of two, both portrait fades starting at 0.
void SendToPairPlace(Guest g, GuestAddr panel, GuestAddr x, uint32_t layout) {
  FighterSetupPanel& p = g.ref<FighterSetupPanel>(panel);
  p.target.x = g.f32(x);
  p.target.y = g.f32(kSetupPanelY);
  p.layout = layout;
  const float zero = g.f32(addr::kCoordLow);
  p.portraitFade = zero;
  p.neighbourFade = zero;
  p.state.pending = FighterSetupPanel::kSlide;
}

}  // namespace

uint32_t Scene5Or6::AddSecondPanel(Guest g, GuestAddr scene) {
  // Scene 5 entered with only player slot 1's fighter has no first panel: nothing to move.
  if (const GuestAddr first = View(g, scene).panels[0]) {
    SendToPairPlace(g, first, kSetupLeftX, FighterSetupPanel::kLeftOfTwo);
  }
  // An existing second panel is not built again or counted twice, but it is still sent to its
  // place below.
  if (!View(g, scene).panels[1]) {
    if (const GuestAddr added = NewPanel(g, scene, 1)) {
      FighterSetupPanel& p = g.ref<FighterSetupPanel>(added);
      // With stepFirst 0 the cursor moves only if player 1's panel rests on the same item: both on
      // item 2 puts the new panel on 3.
      p.cursor = MoveCursorAvoidingOther(g, scene, 1, p.cursor, 1, 0);
      FighterSetupPanel::RefreshPad(g, added);
      View(g, scene).panelCount = View(g, scene).panelCount + 1;
    }
  }
  // Read again because NewPanel stores nothing when memory runs out; the scene then returns to the
  // setup with the panels it has.
  if (const GuestAddr second = View(g, scene).panels[1]) {
    SendToPairPlace(g, second, kSetupRightX, FighterSetupPanel::kRightOfTwo);
    g.ref<FighterSetupPanel>(second).newPanel = 1;
  }
  Scene5Or6& s = View(g, scene);
  // From here CheckJoinAndSession answers 1 at once, so neither a further join press nor a session
  // member interrupts the setup.
  s.joinAllowed = 0;
  s.connectionCheck = 0;
  SetPresenceForPlayers(g);
  return Request(g, scene, kSetup);
}

uint32_t Scene5Or6::RunJoinNotice(Guest g, GuestAddr scene) {
  if (OnEntry(g, scene)) {
    const GuestAddr request = AddrOf(scene, &Scene5Or6::request);
    InitDialogRequestKind5(g, request);
    SystemFlow::PostDialogRequest(g, AddrOf(scene, &Scene5Or6::flow), request);
    View(g, scene).connectionCheck = 0;
  }
  const uint32_t result = FlowResult(g, scene);
  // Both results lead to the second panel, so the notice cannot turn the join down. Any other
  // value means waiting.
  if (result != kFlowAnswerOne && result != kFlowAnswerTwo) return 1;
  return Request(g, scene, kAddSecondPanel);
}

// Unlike states 3 and 7, this one sets no exit code before requesting the fade-out.
uint32_t Scene5Or6::WaitSessionState6End(Guest g, GuestAddr scene) {
  if (SessionServiceIsState6(g)) return 1;
  // Player slot 1 has no fighter.
  GameStateView(g).slotEntries[2] = int8_t(GameState::kNoEntry);
  return Request(g, scene, kFadeOut);
}

uint32_t Scene5Or6::RunPartnerDialog(Guest g, GuestAddr scene) {
  if (OnEntry(g, scene)) {
    PauseSoundCategory(g);
    RequestSoundById(g, kSoundPartnerDialog, 0);
    const GuestAddr request = AddrOf(scene, &Scene5Or6::request);
    InitDialogRequestKind3(g, request);
    g.ref<DialogRequest>(request).argG = 0;
    SystemFlow::PostDialogRequest(g, AddrOf(scene, &Scene5Or6::flow), request);
  }
  switch (FlowResult(g, scene)) {
    case kFlowAnswerTwo:
      return Request(g, scene, kResumeAfterDialog);
    case kFlowAnswerOne:
      View(g, scene).base.exitCode = kToScene6;
      return Request(g, scene, kFadeOut);
    default:
      return 1;
  }
}

uint32_t Scene5Or6::ResumeAfterDialog(Guest g, GuestAddr scene) {
  const GuestAddr countdown = AddrOf(scene, &Scene5Or6::countdown);
  if (OnEntry(g, scene)) TimedCallbackSlot::Start(g, countdown, kPauseFrames);
  // The count was set to 12 above in the entry pass, so a leftover 0 cannot end the pause early.
  // This handler only reads the count; the scene's update steps it.
  if (g.ref<TimedCallbackSlot>(countdown).count > 0) return 1;
  ResumeSoundCategory(g);
  return Request(g, scene, kSetup);
}

uint32_t Scene5Or6::FadeOut(Guest g, GuestAddr scene) {
  if (OnEntry(g, scene)) {
    const float c0 = g.f32(addr::kCoordLow);
    ScreenFadeToColour(g, kFadeFrames, kFader, c0, c0, c0, g.f32(addr::kCoordHigh));
    if (SessionServiceIsState6(g)) ResetSessionMembership(g);
  }
  if (!ScreenFaderIsIdle(g, kFader)) return 1;
  return Advance(g, scene);
}

}  // namespace qf
