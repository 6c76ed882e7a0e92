// The stage's phase routines from the fade-in to the exit fade: 3 fade-in, 4 intro, 5 play and the
// stage end's bookkeeping, 6 and 7 the game over, 8 the join dialog, 10 the wait before leaving,
// 11 the online dialog, 12 back to play, 13 the dropped session and 14 the exit fade. Each answers
// 0 when it has requested another phase (which then starts in the same frame) and 1 when the
// frame's phase work is done.
#include "core/drawing/fader.h"
#include "core/flow/system_flow.h"
#include "core/handles/handle.h"
#include "core/input/player_slots.h"
#include "core/main_loop/display_flags.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/sound/sound.h"
#include "core/system/award_queue.h"
#include "core/system/system_dialogs.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/hud.h"
#include "scenes/stage/stage.h"
#include "world/display/transition_panel.h"
#include "world/fighters/fighter_setup.h"
#include "world/objects/game_object.h"

namespace qf {
namespace {

constexpr uint32_t kScreenFader = 1;
constexpr uint32_t kMenuLeave = 2;       // the Hud's result: the player chose to leave the stage
constexpr uint32_t kPlayerFighters = 2;  // fighter slots 1 and 2

bool Entered(Guest g, GuestAddr s) {
  return StageView(g, s).scene.phase.changed != 0;
}
uint32_t Request(Guest g, GuestAddr s, int16_t phase, uint32_t answer = 0) {
  StageView(g, s).scene.phase.pending = phase;
  return answer;
}
void SetExitCode(Guest g, GuestAddr s, uint32_t code) {
  StageView(g, s).scene.base.exitCode = code;
}
uint32_t ExitCode(Guest g, GuestAddr s) {
  return StageView(g, s).scene.base.exitCode;
}
GuestAddr HudOf(GuestAddr s) {
  return AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::hud);
}
bool MenuLeft(Guest g, GuestAddr s) {
  return StageView(g, s).scene.hud.result == kMenuLeave;
}
void StartTimer(Guest g, GuestAddr s, int32_t frames) {
  TimedCallbackSlot& t = StageView(g, s).scene.sceneTimer;
  t.count = frames;
  t.total = frames;
}
// The game-over picture's level, which the game-over phases raise.
be<float>& FadeOutLevel(Guest g, GuestAddr s) {
  return StageView(g, s).overlayQuad.base.colourA[3];
}
int32_t TimerCount(Guest g, GuestAddr s) {
  return StageView(g, s).scene.sceneTimer.count;
}
float C0(Guest g) {
  return g.f32(addr::kCoordLow);
}
float C1(Guest g) {
  return g.f32(addr::kCoordHigh);
}
int32_t StageType(Guest g, GuestAddr s) {
  return rex::CallVirtual<int32_t>(g, s, GamePlayScene::kSlotGetStageType);
}
// The stage type's byte of one of the per-type tables; a type outside 0..65 reads as 0 (R42).
int8_t TypeByte(Guest g, GuestAddr table, int32_t type) {
  if (type < 0 || type >= kStageTypes) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "stage type {} is outside the per-type tables", type);
    return 0;
  }
  return int8_t(g.u8(table + uint32_t(type)));
}
void SetProgressBit(be<uint32_t>* words, uint32_t n) {
  words[n / 32] = words[n / 32] | (1u << (n % 32));
}

// The endings by stage type: the ending when the players' counters sum to 0 or more, and when
// they sum below 0.
struct EndingRow {
  int32_t type;
  uint8_t ending, endingBelowZero;
};
constexpr EndingRow kEndings[] = {{54, 0, 0}, {56, 1, 1}, {64, 2, 3}, {65, 4, 4}, {62, 5, 6}};
constexpr uint32_t kEndings0To6 = 0x7F;  // the third set's bits 0 to 6: every ending seen
constexpr uint32_t kEndingsBits = 7;

// Phase 5 once the stage result turned negative: the players' records, the progress bits, the
// exit code and the game's ending.
void RecordStageEnd(Guest g, GuestAddr s) {
  for (uint32_t slot = 0; slot <= kPlayerFighters; ++slot) {
    if (GameStateView(g).slotEntries[slot] < 0) continue;
    if (GuestAddr f = SlotFighter(g, slot)) SaveFighterSlotRecord(g, f);
  }
  StageView(g, s).clearState = 2;
  const int32_t type = StageType(g, s);
  ProgressData& progress = g.ref<ProgressData>(GetProgressData(g));
  if (int8_t a = TypeByte(g, kStageProgressBitsA, type); a >= 0)
    SetProgressBit(progress.kindBits, uint32_t(a));
  if (int8_t b = TypeByte(g, kStageProgressBitsB, type); b >= 0)
    SetProgressBit(&progress.bitsA, uint32_t(b));
  if (TypeByte(g, kStageEndsGame, type) != 0) {
    SetExitCode(g, s, 3);
    int32_t sum = 0;
    for (uint32_t slot = 1; slot <= kPlayerFighters; ++slot) {
      if (GuestAddr f = SlotFighter(g, slot))
        sum += int16_t(g.ref<GameObject>(f).actor.carriedCounter);
    }
    PlayerSetup& setup = g.ref<PlayerSetup>(GetPlayerSetup(g));
    for (const EndingRow& row : kEndings) {
      if (row.type == type) setup.endingNumber = sum >= 0 ? row.ending : row.endingBelowZero;
    }
    // Only an ending the third set holds marks it (R42): a number left over from elsewhere
    // writes nothing.
    ProgressData& p = g.ref<ProgressData>(GetProgressData(g));
    if (setup.endingNumber < kEndingsBits) {
      SetProgressBit(&p.bitsB, setup.endingNumber);
    } else {
      REX_LOG_ONCE(rex::SceneLog(), warn, "ending number {} is outside the endings; no bit set",
                   setup.endingNumber);
    }
    QueueAwardKind0(g, 8);
    if ((uint32_t(g.ref<ProgressData>(GetProgressData(g)).bitsB) & kEndings0To6) == kEndings0To6) {
      QueueAwardKind0(g, 10);
    }
    const GameState& gs = GameStateView(g);
    if (gs.difficulty == 2 && gs.runByte == 3) QueueAwardKind0(g, 9);  // run_byte: the credits
  } else if (TypeByte(g, kStageEndsStory, type) != 0) {
    SetExitCode(g, s, 4);
  }
}

}  // namespace

uint32_t Stage::RunFadeInPhase(Guest g, GuestAddr s) {
  if (Entered(g, s)) {
    ScreenFadeToClear(g, 8, kScreenFader);
    FaderFadeToClear(g, AddrOf(s, &Stage::stageFader), 60);
  }
  if (!ScreenFaderIsIdle(g, kScreenFader)) return 1;
  int32_t type = StageType(g, s);
  if (type == 5 || type == 11 || type == 28) QueueAwardKind0(g, 1);
  return Request(g, s, 4);
}

uint32_t Stage::RunTitlePhase(Guest g, GuestAddr s) {
  if (Entered(g, s)) Hud::Show(g, HudOf(s));
  if (CheckPlayerJoin(g, s) == 0) return 0;
  if (MenuLeft(g, s)) {
    SetExitCode(g, s, 2);
    return Request(g, s, 14);
  }
  // A stage without its intro has nothing to wait for (R9).
  GuestAddr intro = StageView(g, s).intro;
  if (!intro || g.ref<StageTitleCard>(intro).state.current == StageTitleCard::kFinished) {
    return Request(g, s, 5);
  }
  return 1;
}

uint32_t Stage::RunPlayPhase(Guest g, GuestAddr s) {
  if (Entered(g, s)) StageView(g, s).clearState = 1;
  const int8_t result = GameStateView(g).scriptByte945;  // the stage result
  if (result >= 0) {
    if (CheckPlayerJoin(g, s) == 0) return 0;
    if (MenuLeft(g, s)) {
      SetExitCode(g, s, 2);
      return Request(g, s, 14);
    }
    return 1;
  }
  if (StageView(g, s).clearState == 1) RecordStageEnd(g, s);
  if (GameStateView(g).scriptByte945 == -3) {
    ProgressData& progress = g.ref<ProgressData>(GetProgressData(g));
    for (uint32_t slot = 1; slot <= kPlayerFighters; ++slot) {
      progress.tail.records[slot] = GameStateView(g).slotRecords[slot];
    }
    StageView(g, s).clearState = 4;
  }
  return Request(g, s, 14);
}

uint32_t Stage::RunFadeOutPhase(Guest g, GuestAddr s) {
  if (Entered(g, s)) {
    GuestAddr fader = AddrOf(s, &Stage::stageFader);
    FaderFadeToColour(g, fader, 120, C0(g), C0(g), C0(g), C1(g));
    FaderSetDrawLayer(g, fader, 10);
    SetExitCode(g, s, 6);
    StartTimer(g, s, 120);
  }
  float r = GetProgressRatio(g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::sceneTimer));
  SetSoundCategoryLevelB(g, 0, 0, r);
  SetMusicLevel(g, r);
  FadeOutLevel(g, s) = rex::ppc::SubS(C1(g), r);
  if (TimerCount(g, s) <= 0) return Request(g, s, 7);
  return 1;
}

uint32_t Stage::RunGameOverPhase(Guest g, GuestAddr s) {
  constexpr int32_t kWait = 320;
  constexpr int32_t kSoundFrame = kWait - 1;
  constexpr int32_t kGameOverSound = 336;
  constexpr uint32_t kSkipButtons = 0xC03000;
  if (Entered(g, s)) {
    SoundStopAll(g, 1);
    FadeOutLevel(g, s) = C1(g);
    GamePlayScene::SetTwelveEntryFlags(g, s, 0);
    DisplayFlagsSetModeOne(g);
    StartTimer(g, s, kWait);
  } else {
    if (TimerCount(g, s) == kSoundFrame) {
      SetSoundCategoryLevelB(g, 0, 0, C1(g));
      RequestSoundById(g, kGameOverSound, 0);
    }
    if (GamePlayScene::CollectPlayerPressedBits(g, s) & kSkipButtons) StartTimer(g, s, 0);
  }
  if (TimerCount(g, s) <= 0) return Request(g, s, 14);
  return 1;
}

uint32_t Stage::RunJoinDialogPhase(Guest g, GuestAddr s) {
  if (Entered(g, s)) {
    GuestAddr request = AddrOf(s, &Stage::dialogRequest);
    InitDialogRequestKind5(g, request);
    SystemFlow::PostDialogRequest(g, AddrOf(s, &Stage::systemFlow), request);
    Hud::Hide(g, HudOf(s), 0);
    DisplayFlagsSetModeOne(g);
    PauseSoundCategory(g);
  }
  uint32_t answer = StageView(g, s).systemFlow.flowResult;
  if (answer == 1 || answer == 2) return Request(g, s, 9);
  return 1;
}

uint32_t Stage::RunJoinWaitPhase(Guest g, GuestAddr s) {
  if (Entered(g, s)) StartTimer(g, s, 120);
  if (TimerCount(g, s) > 0) return 1;
  StoreRunStateInProgress(g, GetProgressData(g), 1);
  SetExitCode(g, s, 5);
  return Request(g, s, 14);
}

uint32_t Stage::RunOnlineJoinPhase(Guest g, GuestAddr s) {
  if (Entered(g, s)) {
    GuestAddr request = AddrOf(s, &Stage::dialogRequest);
    InitDialogRequestKind3(g, request);
    g.ref<DialogRequest>(request).argG = 0;  // the second of the two flags that start at 1
    SystemFlow::PostDialogRequest(g, AddrOf(s, &Stage::systemFlow), request);
  }
  if (!SessionServiceExists(g)) return Request(g, s, 12);
  uint32_t answer = StageView(g, s).systemFlow.flowResult;
  if (answer == 2) return Request(g, s, 12, 1);  // phase 12 starts next frame
  if (answer == 1) {
    SetExitCode(g, s, 5);
    return Request(g, s, 14);
  }
  return 1;
}

uint32_t Stage::RunResumePhase(Guest g, GuestAddr s) {
  GuestAddr notice = AddrOf(s, &Stage::noticeDisplay);
  if (Entered(g, s)) DisplayObject55::Hide(g, notice);
  if (DisplayObject55::IsHidden(g, notice)) {
    Hud::Show(g, HudOf(s));
    DisplayFlagsSetModeTwo(g);
    ResumeSoundCategory(g);
    StageView(g, s).scene.phase.pending = 5;
  }
  return 1;
}

uint32_t Stage::RunDropPlayerPhase(Guest g, GuestAddr s) {
  if (Entered(g, s)) {
    Hud::Hide(g, HudOf(s), 0);
    DisplayFlagsSetModeOne(g);
    PauseSoundCategory(g);
  }
  if (SessionServiceIsState6(g)) return 1;
  GameStateView(g).slotEntries[2] = int8_t(GameState::kNoEntry);
  return Request(g, s, 14);
}

uint32_t Stage::RunEndPhase(Guest g, GuestAddr s) {
  if (Entered(g, s)) {
    Hud::Hide(g, HudOf(s), 0);
    const uint32_t code = ExitCode(g, s);
    int32_t frames = 50;
    bool other = false;
    if (code == 2 || code == 6) {
      frames = StageView(g, s).gameOverFlag ? 60 : 8;
    } else if (code == 5) {
      frames = SessionServiceExists(g) ? 8 : 50;
    } else {
      other = true;
    }
    if (other && StageView(g, s).exitFadeAlternate) {
      ScreenFadeToInitialColour(g, frames, kScreenFader, C1(g));
    } else {
      ScreenFadeToColour(g, frames, kScreenFader, C0(g), C0(g), C0(g), C1(g));
    }
    StartTimer(g, s, frames);
    GameStateView(g).randomSelect = 1;  // also stops the fighters' own stepping
    if (SessionServiceIsState6(g)) ResetSessionMembership(g);
  }
  if (!ScreenFaderIsIdle(g, kScreenFader)) {
    if (StageView(g, s).exitFadeCue) {
      GamePlayScene::SetActiveTrackCueLevel(
          g, s, GetProgressRatio(g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::sceneTimer)));
    }
    return 1;
  }
  return Request(g, s, 15);
}

}  // namespace qf
