// The stage's per-frame update: the online connection check, the phase machine, and once the stage
// plays the world: the stage class's steps, the object passes, the event, intro and script tasks,
// collision and the fighter slots, as many passes a frame as fast-forward asks; then the skip
// prompt, the timers and the online-session notices.
#include "core/drawing/fader.h"
#include "core/flow/system_flow.h"
#include "core/input/player_slots.h"
#include "core/main_loop/display_flags.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/system/system_dialogs.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest.h"
#include "scenes/hud/hud.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "scenes/stage/stage_banner.h"
#include "ui/panels/message_boxes.h"
#include "world/attached_displays/attached_display.h"
#include "world/collision/box_view.h"
#include "world/display/display_object.h"
#include "world/display/display_placement.h"
#include "world/display/transition_panel.h"
#include "world/objects/object_registry.h"

namespace qf {

namespace {

// Drives one frame of the stage from Update. The phase machine settles first, and from phase 3 on
// the HUD, the world and the timers follow. RunWorld repeats WorldPass as often as fast-forward
// asks, while the steps before and after that loop run once a frame. Fast-forward is held in the
// game state's effectsMuted, which RunWorld toggles on a button press and WorldPass clears when no
// event runs or a banner shows. The skip prompt is worked out after the passes, so it shows the
// state they left.
constexpr uint32_t kCheckedPhases = 0x1E3C;  // 2 to 5 and 9 to 12
constexpr int16_t kWorldPhase = 3;           // the world runs from this phase on
constexpr uint32_t kFastForwardButton = 0x800000;
constexpr int32_t kFastForwardPasses = 20;
constexpr int32_t kLongFastForwardPasses = 40;
constexpr int32_t kLongFastForwardFrames = 180;
constexpr int32_t kSkipPromptFrames = 300;
constexpr int32_t kNoticeFrames = 60;
constexpr int16_t kIntroReady = StageTitleCard::kFinished;

void CheckConnection(Guest g, GuestAddr s) {
  if (!SessionServiceQuery26State(g) && !IsSyncFailed(g)) return;
  const bool initialised = GetCachedSlot11IsOne(g) != 0;
  // The flag stays 1 unless a session is set up and its state is non-zero, which makes it 0.
  int32_t flag = 1;
  if (initialised) flag = SessionServiceGetState(g) == 0 ? 1 : 0;
  // A result of 0 leaves exit code and phase alone, and the stage goes on.
  if (CheckOnlineConnectionAndWarn(g, flag) == 0) return;
  Stage& st = StageView(g, s);
  // The session is asked again instead of reusing the answer from above, since the warning call
  // came in between. A live session leaves with exit code 7 through phase 13, anything else with
  // code 8 through phase 14.
  if (GetCachedSlot11IsOne(g) && SessionServiceGetState(g) != 0) {
    SetLocalMembersSlot18(g, 0);
    SessionServiceSlot11Then(g);
    StageView(g, s).scene.base.exitCode = 7;
    StageView(g, s).scene.phase.pending = 13;
  } else {
    st.scene.base.exitCode = 8;
    st.scene.phase.pending = 14;
  }
  if (SessionServiceIsState6(g)) ResetSessionMembership(g);
  ResetSessionMembershipAndResume(g);
}

// The intro's state; a stage without its intro counts as ready (R9).
bool IntroReady(Guest g, GuestAddr s) {
  GuestAddr intro = StageView(g, s).intro;
  return !intro || g.ref<StageTitleCard>(intro).state.current == kIntroReady;
}
bool BannerIdle(Guest g, GuestAddr s) {
  return StageView(g, s).banner.state.current == StageBanner::kIdle;
}

// One pass of the world loop; false when the loop must end (no event, or a banner shows).
bool WorldPass(Guest g, GuestAddr s, int32_t pass) {
  rex::CallVirtual<void>(g, s, Stage::kSlotRunSteps);
  ObjectRegistry::UpdatePass(g);
  // Limited to the first pass so that the messages advance once a frame; with 20 passes they would
  // otherwise run 20 times as fast.
  if (pass == 0) MessageWindow::Update(g, AddrOf(s, &Stage::messageWindow));
  StageBanner::Update(g, AddrOf(s, &Stage::banner));
  // Game over holds back only the event task; the intro, the script and the world passes still
  // run.
  if (!StageView(g, s).gameOverFlag) {
    if (GuestAddr task = StageView(g, s).eventTask) {
      rex::CallVirtual<void>(g, task, StageTask::kSlotRun);
      if (rex::CallVirtual<uint32_t>(g, task, StageTask::kSlotIsFinished) != 0) {
        crt::OperatorDelete(g, task);
        // The address is cleared together with the deletion, because the next pass of the same
        // frame would otherwise call into a freed task.
        StageView(g, s).eventTask = 0;
      }
    }
  }
  if (GuestAddr intro = StageView(g, s).intro) StageTitleCard::Run(g, intro);
  if (GuestAddr script = StageView(g, s).scriptTask) StageScriptTask::Run(g, script);
  GamePlayScene::RunWorldPasses(g, s);
  FaderUpdate(g, AddrOf(s, &Stage::stageFader));
  // Clearing effectsMuted also ends fast-forward, so the next frame starts with a single pass
  // unless the button is pressed again.
  if (GameStateView(g).stageEvent == 0 || !BannerIdle(g, s)) {
    GameStateView(g).effectsMuted = 0;
    return false;
  }
  return true;
}

void RunWorld(Guest g, GuestAddr s) {
  rex::CallVirtual<void>(g, s, GamePlayScene::kSlotEarlyUpdate);
  Stage::UpdatePlayerRecovery(g, s);
  GameState& gs = GameStateView(g);
  // Fast-forward can be switched only during an event and before game over. Each press toggles it,
  // and switching it on restarts the frame count that decides the pace.
  if (gs.stageEvent != 0 && !StageView(g, s).gameOverFlag &&
      (GamePlayScene::CollectPlayerPressedBits(g, s) & kFastForwardButton)) {
    GameState& now = GameStateView(g);
    now.effectsMuted = now.effectsMuted == 0 ? 1 : 0;
    if (now.effectsMuted) StageView(g, s).fastForwardFrames = 0;
  }
  int32_t passes = 1;
  if (GameStateView(g).effectsMuted) {
    Stage& st = StageView(g, s);
    // The count includes the present frame: 1 to 179 give 20 passes. From the 180th frame on there
    // are 40, and the count is held at 180 so it cannot grow further.
    int32_t frames = st.fastForwardFrames + 1;
    if (frames < kLongFastForwardFrames) {
      passes = kFastForwardPasses;
    } else {
      frames = kLongFastForwardFrames;
      passes = kLongFastForwardPasses;
    }
    st.fastForwardFrames = frames;
  }
  // At least one pass runs, since passes is never below 1. A pass that returns false has still
  // done its full work.
  for (int32_t pass = 0; pass < passes && WorldPass(g, s, pass); ++pass) {
  }
  // The layers follow the view of the frame's last pass, once however many passes ran.
  rex::CallVirtual(g, s, GamePlayScene::kSlotLateUpdate);

  // The skip prompt.
  Stage& st = StageView(g, s);
  const bool event = GameStateView(g).stageEvent != 0;
  if (event) {
    // The 300 frames are loaded once per event. Without this mark the timer would be refilled
    // every frame and the prompt would never go away; it is cleared after the event so that the
    // next one loads it again.
    if (!st.eventSeen) {
      st.skipPromptTimer = kSkipPromptFrames;
      st.eventSeen = 1;
    }
  } else {
    st.fastForwardFrames = 0;
    st.skipPromptTimer = 0;
    st.eventSeen = 0;
  }
  const bool ready = IntroReady(g, s);
  // The timer stands still until the intro is ready, so the prompt keeps its full time. It is
  // lowered before the test below: the first ready frame shows at 299 and the prompt is off when
  // it reaches 0.
  if (st.skipPromptTimer > 0 && ready) st.skipPromptTimer = st.skipPromptTimer - 1;
  // Read again because a pass may have cleared it during this frame.
  const bool fastForward = GameStateView(g).effectsMuted != 0;
  if (fastForward || !BannerIdle(g, s)) st.skipPromptTimer = 0;
  int32_t mode = 0;
  if (fastForward) {
    mode = 2;
  } else if (event && st.skipPromptTimer > 0 && ready) {
    mode = 1;
  }
  GuestAddr prompt = AddrOf(s, &Stage::skipPrompt);
  SetAnimationSetClamped(g, prompt, mode);
  DisplayObject51::StepBlink(g, prompt);
}

}  // namespace

void Stage::Update(Guest g, GuestAddr s) {
  const int16_t phase = StageView(g, s).scene.phase.current;
  // The range test keeps the shift valid. Phase 3 gives 0x1E3C >> 3 = 0x3C7, whose lowest bit is
  // 1, so the connection is checked; phase 6 gives 0x78 and is skipped.
  if (phase >= 0 && phase < kPhases && ((kCheckedPhases >> phase) & 1)) CheckConnection(g, s);
  StepUntilDone(rex::SceneLog(), "the stage's phase machine", [&] { return RunPhase(g, s) != 0; });
  rex::CallVirtual<void>(g, AddrOf(s, &Stage::systemFlow), SystemFlow::kSlotUpdate);
  // Read afresh, because the phase machine may have moved on several phases since the value taken
  // at the top.
  if (StageView(g, s).scene.phase.current < kWorldPhase) return;
  Hud::Update(g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::hud));
  // A set display flag 0 or 3 stops only the world; the HUD, the timers and the notices keep
  // going.
  if (DisplayFlagsNoneOf0And3(g)) RunWorld(g, s);
  TimedCallbackSlot::Invoke(g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::sceneTimer));
  UpdateSessionNotices(g, s);
  TimedCallbackSlot& notice = StageView(g, s).noticeTimer;
  // A spent timer is loaded again with 60 frames, so it repeats for as long as the world phase
  // lasts.
  if (notice.count <= 0) {
    notice.count = kNoticeFrames;
    notice.total = kNoticeFrames;
  }
  TimedCallbackSlot::Invoke(g, AddrOf(s, &Stage::noticeTimer));
  DisplayObject55::Update(g, AddrOf(s, &Stage::noticeDisplay));
}

void Stage::UpdateSessionNotices(Guest g, GuestAddr s) {
  constexpr int32_t kJoinedSound = 362;
  constexpr int32_t kLeftSound = 363;
  if (Hud::IsInPlayState(g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::hud))) return;
  if (!SessionServiceExists(g) || SessionServiceIsState6(g) || !SessionServiceSlot11IsOne(g))
    return;
  GuestAddr cue = AddrOf(s, &Stage::noticeCue);
  if (GetSessionEventFlagA(g)) {
    // The old sound is released first because both notices share one cue. If both are due in the
    // same frame, the second stops the first.
    CueStopAndRelease(g, cue);
    RequestSoundById(g, kJoinedSound, cue);
    ClearSessionEventFlagA(g);
    TimedCallbackSlot& notice = StageView(g, s).noticeTimer;
    notice.count = kNoticeFrames;
    notice.total = kNoticeFrames;
  }
  if (GetSessionRecordByte(g)) {
    CueStopAndRelease(g, cue);
    RequestSoundById(g, kLeftSound, cue);
    ClearSessionEventFlagB(g);
  }
}

}  // namespace qf
