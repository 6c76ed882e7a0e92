// The scene switch and the enter routines of the scene ids, run by their rows (kSceneSwitchRows).
#include <array>
#include <utility>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/session/session_service.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

// Stage types 0 to 65 index the table of next types directly.
constexpr int32_t kLastStageType = 65;

// Fields of the records the enter routines prepare that their views keep in arrays.
constexpr uint32_t kGameStateFlagsWord = 3;  // GameState::words[3], +964
// Masks, not bit numbers, for the flags word. EnterScene4 sets the first and clears the second;
// StageSetUp can clear the first.
constexpr uint32_t kFlagStageSetUp = 2;
constexpr uint32_t kFlagSessionStage = 4;
constexpr uint8_t kNoSourceByte = 22;  // a first source byte of 22 leaves +1144 as it is
constexpr uint8_t kScene11Byte1144 = 8;

StateLatch& Latch(Guest g) {
  return g.ref<StateLatch>(kSceneSwitchLatch);
}
int16_t CurrentId(Guest g) {
  return Latch(g).current;
}
int16_t PreviousId(Guest g) {
  return Latch(g).previous;
}

GuestAddr ProfileInPlay(Guest g) {
  return AddrOf(GetGameState(g), &GameState::profile);
}

// The gauge markers (+6, +10) of the first three slot records, record 0 first: the next stage
// starts those fighters with full gauges.
void ClearRecordCounters(Guest g) {
  for (uint32_t i = 0; i < 3; ++i) {
    GameStateView(g).slotRecords[i].gaugeAMax = 0;
    GameStateView(g).slotRecords[i].gaugeBMax = 0;
  }
}

// Index 3 reads the word at byte 28 of the table and keeps its low byte.
uint8_t StageTypeOfRecord(Guest g, uint32_t index) {
  return uint8_t(g.u32(kStageTypeRecords + 8 * index + 4));
}

// The shape every enter routine of ids 2 to 20 shares. `create` answers the new scene; `leave`
// does the id's exit work for a non-zero exit code and answers the id to request.
template <class Create, class Leave>
uint32_t EnterShape(Guest g, Create create, Leave leave) {
  if (Latch(g).changed) HandleRelease(g, kCurrentSceneHandle, create());
  uint32_t code = HandleGetResult(g, kCurrentSceneHandle);
  if (code != 0) {
    HandleDeleteTarget(g, kCurrentSceneHandle);
    RequestScene(g, leave(code));
  }
  return 1;
}

// The Create its row names for scene `Id`.
template <int16_t Id>
constexpr GuestAddr kCreatorOf = SceneSwitchRowOf(Id).creator;

// Wraps the call instead of making it, because EnterShape must decide whether a scene is due; a
// direct call would build one on every run.
auto Creator(Guest g, GuestAddr creator) {
  return [g, creator] { return rex::CallGuest<GuestAddr>(g, creator); };
}
template <class Arg>
auto Creator(Guest g, GuestAddr creator, Arg arg) {
  return [g, creator, arg] { return rex::CallGuest<GuestAddr>(g, creator, arg); };
}

// Codes 3 of scenes 17 and 18/19: a match set up by the session starts from the resume point.
int16_t StartMatchFromProgress(Guest g) {
  // The reset has to come first, or it would undo what is restored from the progress data.
  InitGameState(g, GetGameState(g));
  RestoreRunFromProgress(g, GetProgressData(g));
  return 5;
}

// The next stage type after a stage that ended with codes 5, 7 or 8. The stage type can come
// from a save or from another console, so one outside the table reads as the fallback type 0.
uint8_t NextStageTypeOf(Guest g, int8_t type) {
  // The type is read as signed, so a byte of 200 arrives as -56 and takes the fallback too.
  if (type < 0 || type > kLastStageType) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "stage type {} has no next stage type; 0 taken", type);
    return 0;
  }
  return g.u8(kStageTypeProgressBytes + uint32_t(type));
}

// Prepares the game state for the stage about to be built; it must run before the creator of scene
// 8.
void StageSetUp(Guest g) {
  GameState& gs = GameStateView(g);
  GuestAddr switches = GetSystemSwitches(g);
  if (g.ref<SystemSwitches>(switches).stageOverride != 0) {
    gs.stageType = StageTypeOfRecord(g, g.ref<SystemSwitches>(switches).stageIndex);
    // The override works once. EnterScene4 reads it without clearing it, so it is still set when
    // the stage itself is entered.
    g.ref<SystemSwitches>(switches).stageOverride = 0;
    if (int8_t(gs.stageType) > 2) {
      gs.words[kGameStateFlagsWord] = gs.words[kGameStateFlagsWord] & ~kFlagStageSetUp;
    }
    GameState::SetDefaultSlot0Record(g, GetGameState(g));
    ClearRecordCounters(g);
  }
  gs.gameMode = 0;
  // The default successor, which StageExit takes for codes other than 5, 7 and 8 unless it was
  // changed while the stage ran.
  gs.nextStageType = uint8_t(gs.stageType + 1);
  int8_t type = int8_t(gs.stageType);
  // These types start with no entry in slot 0 and a default record. The others get entry 0 and,
  // without an override, keep the slot 0 record they came with.
  if (type <= 2 || type == 5 || type == 11 || type == 28) {
    gs.slotEntries[0] = int8_t(GameState::kNoEntry);
    GameState::SetDefaultSlot0Record(g, GetGameState(g));
  } else {
    gs.slotEntries[0] = 0;
  }
}

void CopyResultWordsToProgress(Guest g) {
  ProgressDataView(g).unlockBits = uint32_t(GameStateView(g).flagWords[2]);  // GameState +1944
  ProgressDataView(g).flags24 = uint32_t(GameStateView(g).flagWords[3]);     // GameState +1948
}

// The stage type moves on before the switch, so the code run there and the next StageSetUp see the
// new type. That holds for code 1 as well: it asks for 8 again with nextStageType already taken
// over.
int16_t StageExit(Guest g, uint32_t code) {
  GameState& gs = GameStateView(g);
  if (code == 5 || code == 7 || code == 8) {
    gs.stageType = NextStageTypeOf(g, int8_t(gs.stageType));
  } else {
    gs.stageType = gs.nextStageType;
  }
  GuestAddr progress = GetProgressData(g);
  switch (code) {
    case 1:
      return 8;  // the same id again: the stage restarts
    case 6:
      ProgressDataView(g).tail.stageType = 0;
      return 3;
    case 3: {
      ProgressDataView(g).tail.stageType = 0;
      CopyResultWordsToProgress(g);
      MarkKindInBitSet(g, progress, 1);
      // Read after the mark above, so a change that call makes to bitsB counts in the test.
      uint32_t w = ProgressDataView(g).bitsB;
      bool all_of_0_1_4 = (w & 0x13) == 0x13;
      // Needs bits 0, 1 and 4, one of bits 2 and 3, and one of bits 5 and 6: 0x37 passes, while
      // 0x17 fails for want of bit 5 or 6.
      if (all_of_0_1_4 && (w & 0x0C) != 0 && (w & 0x60) != 0) {
        MarkKindInBitSet(g, progress, 0);
      }
      return 12;
    }
    case 4:
      StoreRunStateInProgress(g, progress, 0);
      CopyResultWordsToProgress(g);
      return 5;
    case 5:
      return 6;
    case 7:
      return 5;
    default:
      return 3;  // 2, 8 and every other code
  }
}

// Scenes 9, 10 and 11 start a run: mode, difficulty byte, counters.
void StartRunScene(Guest g, uint8_t mode) {
  GameStateView(g).gameMode = mode;
  GameStateView(g).difficulty = 1;
  ClearRecordCounters(g);
}

void SetSourceBytes(Guest g, uint8_t first, uint8_t second) {
  if (first != kNoSourceByte) GameStateView(g).arenaNumber = first;
  GameStateView(g).matchOption = second;
}

// The enter routine of each id 1 to 20: its row's routine.
using Enter = uint32_t (*)(Guest);
// Spreads the rows into an array indexed by id while compiling; the row of scene 5 fills places 5
// and 6. Place 0 stays null, so SceneSwitch must deal with id 0 before it indexes.
template <size_t... I>
constexpr auto EnterRoutinesById(std::index_sequence<I...>) {
  std::array<Enter, kLastEnteredSceneId + 1> routines{};
  auto place = [&routines](const SceneSwitchRow& row, Enter enter) {
    routines[size_t(row.id)] = enter;
    if (row.secondId != 0) routines[size_t(row.secondId)] = enter;
  };
  (place(kSceneSwitchRows[I], &SceneEnter<kSceneSwitchRows, I>::Run), ...);
  return routines;
}
constexpr auto kEnterRoutines =
    EnterRoutinesById(std::make_index_sequence<kSceneSwitchRows.size()>());

}  // namespace

void RequestScene(Guest g, int16_t id) {
  Latch(g).pending = id;
  // Lets a request for the id already current count as a new entry, which the 8 to 8 request of
  // StageExit depends on.
  Latch(g).first = 1;
}

// The commit comes first, so a request made during one call takes effect on the next. From id 0 it
// requests 1 and answers 0; the repeated call runs the row of id 1, which has no scene and
// requests 2.
uint32_t SceneSwitch(Guest g) {
  StateLatchCommit(g, kSceneSwitchLatch);
  int16_t id = CurrentId(g);
  // The unsigned cast turns negative ids into huge numbers, so this one test keeps both ends away
  // from the array index below.
  if (uint32_t(int32_t(id)) > 32) return 1;
  if (id == 0) {
    RequestScene(g, 1);
    return 0;
  }
  return id <= kLastEnteredSceneId ? kEnterRoutines[id](g) : 1;  // 21 to 32 have none
}

uint32_t EnterAndNameTheNext(Guest g, GuestAddr creator, int16_t next) {
  // Only the row of id 1 gets here. It does not wait for an exit code, as there is no scene to
  // post one.
  if (creator == 0) {
    HandleDeleteTarget(g, kCurrentSceneHandle);
    RequestScene(g, next);
    return 1;
  }
  return EnterShape(g, Creator(g, creator), [next](uint32_t) { return next; });
}

// The clearing at the top of `leave` applies to every code and must stay before the switch,
// because code 7 sets privateSession again for scene 18.
uint32_t EnterScene3(Guest g) {
  auto leave = [g](uint32_t code) -> int16_t {
    PlayerSetup& ps = PlayerSetupView(g);
    ps.privateSession = 0;
    ps.byte1077 = 1;
    ps.sessionLost = 0;
    GameStateView(g).randomSelect = 0;
    RefreshActivePadUserMask(g);
    switch (code) {
      case 2:
        return 17;
      case 3:
        return 15;
      // Codes 4, 5 and 10 all lead to scene 7 and differ in gameMode, from which EnterScene7 later
      // picks scene 10, 11 or 9.
      case 4:
        GameStateView(g).gameMode = 2;
        InitPlainProfile(g, ProfileInPlay(g));
        return 7;
      case 5:
        GameStateView(g).gameMode = 3;
        MarkProfileStarted(g, ProfileInPlay(g));
        return 7;
      case 6:
        return 13;
      case 7:
        PlayerSetupView(g).privateSession = 1;
        return 18;
      case 8:
        return 3;
      case 9:
        GameStateView(g).gameMode = 0;
        return 6;
      case 10:
        GameStateView(g).gameMode = 1;
        return 7;
      case 11:
        return 22;  // no scene follows; the main menu never ends with it
      default:
        return 2;
    }
  };
  return EnterShape(g, Creator(g, kCreatorOf<3>, int32_t(PreviousId(g))), leave);
}

// The flags are changed after InitGameState so that the reset cannot overwrite them. Code 1 begins
// a run, stores it in the progress data and goes to the stage; other codes go back to 18 for a
// private session, else to 17.
uint32_t EnterScene4(Guest g) {
  auto create = [g] {
    GameState& gs = GameStateView(g);
    InitGameState(g, GetGameState(g));
    gs.words[kGameStateFlagsWord] =
        (gs.words[kGameStateFlagsWord] | kFlagStageSetUp) & ~kFlagSessionStage;
    GuestAddr switches = GetSystemSwitches(g);
    if (g.ref<SystemSwitches>(switches).stageOverride != 0) {
      gs.stageType = StageTypeOfRecord(g, g.ref<SystemSwitches>(switches).stageIndex);
    }
    return rex::CallGuest<GuestAddr>(g, kCreatorOf<4>);
  };
  auto leave = [g](uint32_t code) -> int16_t {
    if (code == 1) {
      BeginRunFromSettings(g, GetProgressData(g));
      StoreRunStateInProgress(g, GetProgressData(g), 0);
      ClearRecordCounters(g);
      return 8;
    }
    return PlayerSetupView(g).privateSession ? 18 : 17;
  };
  return EnterShape(g, create, leave);
}

// Codes 2 and 3 move between ids 6 and 5, which brings this same routine back with the creator's
// argument 1 or 0.
uint32_t EnterScene5Or6(Guest g) {
  auto create = [g] {
    GameStateView(g).randomSelect = 0;
    return rex::CallGuest<GuestAddr>(g, kCreatorOf<5>, uint32_t(CurrentId(g) == 6));
  };
  auto leave = [g](uint32_t code) -> int16_t {
    switch (code) {
      case 2:
        return 6;
      case 3:
        return 5;
      case 4:
        return 3;
      default:
        ClearRecordCounters(g);
        return 8;
    }
  };
  return EnterShape(g, create, leave);
}

uint32_t EnterScene7(Guest g) {
  auto create = [g] {
    for (auto& entry : GameStateView(g).slotEntries) entry = int8_t(GameState::kNoEntry);
    GameStateView(g).randomSelect = 0;
    // Coming from scene 9 the byte keeps the value it had.
    if (PreviousId(g) != 9) PlayerSetupView(g).byte1077 = 1;
    return rex::CallGuest<GuestAddr>(g, kCreatorOf<7>);
  };
  auto leave = [g](uint32_t code) -> int16_t {
    // Read on leaving, so it is the mode as the finished scene left it. Mode 1 goes on to 9 with
    // code 1 and otherwise back to 15, unless the session is private.
    uint8_t mode = GameStateView(g).gameMode;
    if (code == 1) return mode == 2 ? 10 : mode == 3 ? 11 : 9;
    if (PlayerSetupView(g).privateSession) return 18;
    return mode == 1 ? 15 : 3;
  };
  return EnterShape(g, create, leave);
}

uint32_t EnterScene8(Guest g) {
  auto create = [g] {
    // Must precede the creator, so that the stage is built from the prepared game state.
    StageSetUp(g);
    return rex::CallGuest<GuestAddr>(g, kCreatorOf<8>);  // the creators' table path
  };
  return EnterShape(g, create, [g](uint32_t code) { return StageExit(g, code); });
}

uint32_t EnterScene9(Guest g) {
  auto create = [g] {
    StartRunScene(g, 1);
    // In session state 6 both options come from the player setup; otherwise they come from the
    // saved settings.
    if (SessionServiceIsState6(g) != 0) {
      SetSourceBytes(g, PlayerSetupView(g).arenaOption, PlayerSetupView(g).matchOption);
    } else {
      SetSourceBytes(g, SettingsView(g).arenaOption, SettingsView(g).matchOption);
    }
    return rex::CallGuest<GuestAddr>(g, kCreatorOf<9>);
  };
  auto leave = [g](uint32_t code) -> int16_t {
    if (code != 1 && code != 2 && code != 5) return 3;
    // Without a session service the way back is scene 7, which then sees 9 as the previous id and
    // leaves byte1077 alone.
    if (SessionServiceExists(g) == 0) return 7;
    PlayerSetupView(g).byte1077 = 1;
    return PlayerSetupView(g).privateSession ? 18 : 15;
  };
  return EnterShape(g, create, leave);
}

uint32_t EnterScene10(Guest g) {
  auto create = [g] {
    StartRunScene(g, 2);
    SetSourceBytes(g, SettingsView(g).arenaOption, SettingsView(g).matchOption);
    return rex::CallGuest<GuestAddr>(g, kCreatorOf<10>);
  };
  return EnterShape(g, create, [](uint32_t code) -> int16_t { return code == 2 ? 7 : 3; });
}

// Unlike scenes 9 and 10, the arena number is fixed here and only the match option comes from the
// settings. Code 1 leads to scene 20, whose row goes on to 3.
uint32_t EnterScene11(Guest g) {
  auto create = [g] {
    StartRunScene(g, 3);
    GameStateView(g).defeatCount = 0;
    GameStateView(g).playTime = 0;
    GameStateView(g).arenaNumber = kScene11Byte1144;
    GameStateView(g).matchOption = SettingsView(g).matchOption;
    MarkProfileStarted(g, ProfileInPlay(g));
    return rex::CallGuest<GuestAddr>(g, kCreatorOf<11>);
  };
  return EnterShape(g, create, [](uint32_t code) -> int16_t { return code == 1 ? 20 : 3; });
}

uint32_t EnterScene12(Guest g) {
  // The previous id decides both the creator's argument and the way out, so a scene 12 opened from
  // 13 returns there.
  auto leave = [g](uint32_t) -> int16_t { return PreviousId(g) == 13 ? 13 : 3; };
  return EnterShape(g, Creator(g, kCreatorOf<12>, uint32_t(PreviousId(g) == 13)), leave);
}

uint32_t EnterScene13(Guest g) {
  return EnterShape(g, Creator(g, kCreatorOf<13>),
                    [](uint32_t code) -> int16_t { return code == 2 ? 12 : 3; });
}

uint32_t EnterScene15Or16(Guest g) {
  auto create = [g] {
    GameStateView(g).gameMode = 1;
    return rex::CallGuest<GuestAddr>(g, kCreatorOf<15>, uint32_t(CurrentId(g) == 16));
  };
  // Code 3 visits scene 14, whose row always names 15, so the way back is to 15 even when the
  // visit began in 16.
  auto leave = [](uint32_t code) -> int16_t { return code == 2 ? 7 : code == 3 ? 14 : 3; };
  return EnterShape(g, create, leave);
}

uint32_t EnterScene17(Guest g) {
  auto leave = [g](uint32_t code) -> int16_t {
    switch (code) {
      case 2:
        return 4;
      case 3:
        // The game state is reset and refilled before scene 5 is requested, so the creator of that
        // scene already finds the restored run.
        return StartMatchFromProgress(g);
      case 4:
        return 6;
      default:
        return 3;
    }
  };
  return EnterShape(g, Creator(g, kCreatorOf<17>), leave);
}

uint32_t EnterScene18Or19(Guest g) {
  auto create = [g] {
    GameStateView(g).gameMode = 1;
    return rex::CallGuest<GuestAddr>(g, kCreatorOf<18>, uint32_t(CurrentId(g) == 19));
  };
  auto leave = [g](uint32_t code) -> int16_t {
    switch (code) {
      case 2:
        return 4;
      case 3:
        return StartMatchFromProgress(g);
      case 4:
        return 6;
      case 5:
        // Set again so that EnterScene7 picks scene 9 whatever mode the finished scene left.
        GameStateView(g).gameMode = 1;
        return 7;
      default:
        return 3;
    }
  };
  return EnterShape(g, create, leave);
}

}  // namespace qf
