// The stage: the game-play scene of a story stage and the base class of the stage classes of all
// 66 stage types, which differ only in their virtual operations (their tables, steps, tasks and
// hooks) and, for a few types, members appended after the Stage view. This header lays out the
// stage (the Stage view), its event task base, its script task and the title card, and declares
// the stage's routines; those not built yet are forwarders at their addresses. Guest main thread
// only.
//
// Stage event tasks (the stage classes' scripted events) derive from StageTask. Every task class's
// run (virtual slot 0) has one shape:
//   1. refresh the task's per-slot command results: for each fighter slot it watches, the stage's
//      per-slot command interpreter (StageTask::CallStageVirtual13, r4 = slot, r5 = kind or 255)
//      answers the slot's command word (-1 for an empty slot), stored in the task's words from
//      +48 (commonly slot 0 with kind 0 into +48 and the five principal slots with kinds 1 to 5
//      into +52..+68);
//   2. call the task's step while it answers 0: the step commits the latch at +8, runs the
//      current state, and answers 0 after requesting another state (which then runs in the same
//      frame) or 1 when the frame's work is done;
//   3. tick the timer at +20 (a wait writes its length into the mark and waits for 0);
//   4. CounterIncrementClamped(task + 36);
//   5. StageTask::EaseScrollWindow(task).
// Slot 1 answers non-zero once the task has ended (its step state equals the class's final
// state); the stage then frees the task with operator delete (no destructor runs). Slot 2 draws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/drawing/fader.h"
#include "core/flow/flow_state_steps.h"
#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/maths/vector_routines.h"
#include "core/sound/cue_slot.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "world/display/display_construction.h"
#include "world/display/display_placement.h"
#include "world/display/number_layouts.h"
#include "world/display/transition_panel.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;
using rex::PPCContext;

inline constexpr int32_t kCentreSpeed = rex::ppc::Fixed16(8);     // per run
inline constexpr int32_t kHalfWidthSpeed = rex::ppc::Fixed16(2);  // per run
inline constexpr uint32_t kStageFighterSlots = 32;
inline constexpr uint32_t kTaskClearedSlots = 24;  // the slots whose fighters a new task touches
inline constexpr uint32_t kScrollParticipants = 8;
inline constexpr uint32_t kPrincipalRoles = 5;

// The window the view follows; all 16.16.
struct ScrollWindow {
  be<int32_t> targetCentre;
  be<int32_t> centreSpeed;     // largest step of the current centre per run
  be<int32_t> halfWidthSpeed;  // largest step of the current half-width per run
  be<int32_t> currentCentre;
  be<int32_t> currentHalfWidth;
  be<int32_t> targetHalfWidth;
};
static_assert(sizeof(ScrollWindow) == 24);

// 244 bytes at stage +94376, which the tasks read and write directly.
struct SlotCommandBlock {
  uint8_t flag;
  uint8_t pad1[3];
  be<int32_t> wordA;  // +4 and +8: the scripts' own words
  be<int32_t> wordB;
  be<int32_t> commandCounter;  // +12: counts for the slot commands
  be<int32_t> tickCountdown;   // +16: the scripts' tick countdown
  ScrollWindow scroll;         // +20
  // Fighter slot + 1 of each fighter taken out of the view tracking, in rising slot order;
  // 0 = free entry.
  uint8_t participants[kScrollParticipants];  // +44
  be<int32_t> commands[24];                   // +52: per fighter slot
  be<int32_t> parameters[24];                 // +148

  // Every field zeroed.
  QF_STATIC_ROUTINE(0x824E2348, void, Clear, GuestAddr block);
};
static_assert(offsetof(SlotCommandBlock, scroll) == 20);
static_assert(offsetof(SlotCommandBlock, participants) == 44);
static_assert(offsetof(SlotCommandBlock, commands) == 52);
static_assert(offsetof(SlotCommandBlock, parameters) == 148);
static_assert(sizeof(SlotCommandBlock) == 244);

inline constexpr uint32_t kStageSize = 203960;
inline constexpr uint32_t kStageScriptTaskSize = 52;

// The stage: the game-play scene of scene id 8 and the base of every stage type's class.
struct Stage {
  // The class table every stage type starts from (its own constructor stores its table over it).
  static constexpr GuestAddr kVTable = 0x8201DBB8;
  // Virtual slots of the stage classes after GamePlayScene's (slot number = table offset / 4); the
  // stage types answer them. 16 and 17 are named by no caller here.
  static constexpr uint32_t kSlotDeletingDestructor = Scene::kSlotDestroy;  // (stage, flags)
  static constexpr uint32_t kSlotSetSlotValue = 13;  // (stage, fighter slot, role or 255) -> s32
  static constexpr uint32_t kSlotGetScriptRecords = 14;
  static constexpr uint32_t kSlotGetScriptRecordCount = 15;
  static constexpr uint32_t kSlotGetViewRecord = 18;
  static constexpr uint32_t kSlotGetLayerSelection = 19;
  static constexpr uint32_t kSlotGetLayoutValue = 20;
  static constexpr uint32_t kSlotGetSceneColours = 21;
  static constexpr uint32_t kSlotGetFileList = 22;  // the stage type's StageFileList
  static constexpr uint32_t kSlotGetPlacementTable = 23;
  static constexpr uint32_t kSlotGetLayerFadeScript1 = 24;  // 25, 26: layers 2 and 3
  static constexpr uint32_t kSlotGetSceneWorkFloats = 27;   // four floats or 0
  static constexpr uint32_t kSlotDrawHookC = 28;            // 29, 30: the further draw hooks
  // Chosen here (no table of the image is known to place them; unverified against the image):
  // the stage's draw is Scene's slot 1, which SceneTransition calls on each of its runs, and the
  // stage class's own answers of the three draw hooks are its overlays and texts, in this order
  // (a stage type's table may answer them with its own). Slots 6 and 7, which DrawScene calls,
  // keep GamePlayScene's answers.
  static constexpr uint32_t kSlotDraw = Scene::kSlotTransitionHook;
  static constexpr uint32_t kSlotDrawNoticeOverlay = kSlotDrawHookC;
  static constexpr uint32_t kSlotDrawSessionText = kSlotDrawHookC + 1;
  static constexpr uint32_t kSlotDrawDebugText = kSlotDrawHookC + 2;
  // GamePlayScene's slot 11 is the stage class's step machine.
  static constexpr uint32_t kSlotRunSteps = GamePlayScene::kSlotCreateControllerMode2;
  static constexpr int16_t kPhases = 16;

  GamePlayScene scene;
  // The stage type's step machine: its RunSteps commits it and runs the current step; step 0
  // starts entered (first flag set).
  StateLatch stepLatch;  // +86364
  uint8_t pad86374[2];
  TimedCallbackSlot stepTimer;        // +86376
  be<uint32_t> intro;                 // +86392: StageTitleCard (the StageIntro), owned
  be<uint32_t> scriptTask;            // +86396: StageScriptTask, owned
  be<uint32_t> eventTask;             // +86400: the current StageTask, owned; 0 = none
  MessageWindow messageWindow;        // +86404
  StageBanner banner;                 // +90644
  Fader stageFader;                   // +93960: full-screen cover, covered after construction
  TextObject stageText;               // +94188: the online-session status text
  SlotCommandBlock slotCommandBlock;  // +94376
  be<int32_t> principalSlots[kPrincipalRoles];  // +94620: fighter slot of roles 1 to 5
  be<uint32_t> clearState;                      // +94640
  uint8_t exitFadeAlternate;                    // +94644: the scripts' closing byte
  uint8_t exitFadeCue;                          // +94645
  uint8_t pad94646[2];
  be<int32_t> recoveryState[2];  // +94648: players 1 and 2
  be<int32_t> recoveryTimer[2];  // +94656
  // +94664: the game is over; also the event-task hold of the stage types (the update skips the
  // event task while it is set).
  uint8_t gameOverFlag;
  uint8_t pad94665[3];
  GraphicsObjectQuad overlayQuad;  // +94668: the game-over picture
  uint8_t joinInAllowed;           // +94892: a second player may still join
  uint8_t pad94893[3];
  DisplayObject55 noticeDisplay;  // +94896: the retire notice
  uint8_t eventSeen;              // +95288
  uint8_t pad95289[3];
  be<int32_t> skipPromptTimer;    // +95292: frames
  be<int32_t> fastForwardFrames;  // +95296: saturating at 180
  DisplayObject51 skipPrompt;     // +95300
  DisplayObject52 idleDisplay;    // +95524: the StageIdleDisplay, drawn while no event runs
  SystemFlow systemFlow;          // +95832
  DialogRequest dialogRequest;    // +203600
  TimedCallbackSlot noticeTimer;  // +203628
  CueSlot noticeCue;              // +203644: the CueSlot the retire phase stops
  // +203656: the panel behind the status text; its rectangle's scale pair is the two floats the
  // constructor sets last (no routine here reads them).
  QuadSpriteB screenQuad;

  // The stage object, its construction and destruction (stage.cpp). Construct is `Stage::Stage`:
  // the GamePlayScene base, this class's table and members; answers the stage. Destruct is
  // `Stage::~Stage`: owned objects freed as plain storage (no destructor of theirs runs), the
  // pads restored, the members destroyed, the base last.
  QF_STATIC_ROUTINE(0x824E5118, GuestAddr, Construct, GuestAddr stage);
  QF_STATIC_ROUTINE(0x824E55E8, void, Destruct, GuestAddr stage);
  // Slot 0 of the Stage table: Destruct, then operator delete when bit 0 of `flags` is set.
  static GuestAddr DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags);

  // Built here.
  QF_STATIC_ROUTINE(0x824E7BA0, uint32_t, RunPhase, GuestAddr stage);
  QF_STATIC_ROUTINE(0x824E3330, uint32_t, RunJoinPhase, GuestAddr stage);
  QF_STATIC_ROUTINE(0x824E3818, uint32_t, RunExitPhase, GuestAddr stage);
  // 0 when it has requested a phase change.
  QF_STATIC_ROUTINE(0x824E3890, uint32_t, CheckPlayerJoin, GuestAddr stage);
  QF_STATIC_ROUTINE(0x824E2738, void, UpdateIdleOverlay, GuestAddr stage);
  // Brings back every principal fighter whose slot is empty, at (x, z); a kind-3 fighter with its
  // companion.
  QF_STATIC_ROUTINE(0x824E43D8, void, RespawnPrincipalFighters, GuestAddr stage, uint8_t code,
                    int32_t x, int32_t z);

  // Fighter files (stage_preloads.cpp). Every routine takes a kind through the kind rules: kind 2
  // means kind 7 while bit 1 of GameState's option word is set, and kind 3 brings kind 6 right
  // after it; a negative kind names no file.
  // 1 when every file of the stage's preload group has arrived.
  QF_STATIC_ROUTINE(0x824E5B78, uint32_t, ArePreloadFilesReady, GuestAddr stage);
  // `owner` is an object whose word +4 is the stage (a task).
  QF_STATIC_ROUTINE(0x824E6010, uint32_t, ArePreloadFilesReadyOfOwner, GuestAddr owner);
  QF_STATIC_ROUTINE(0x824E59D0, void, LoadFighterFileNow, GuestAddr stage, int32_t kind);
  // 1 when the resource set holds the file or the loader has finished a request of its name (1
  // for a negative kind); `stage` is not read.
  QF_STATIC_ROUTINE(0x824E5A68, uint32_t, IsFighterFileReady, GuestAddr stage, int32_t kind);
  // Starts unpacking the file on the unpack workers unless the set holds it; a name the pack
  // does not hold starts nothing (logged once per name).
  QF_STATIC_ROUTINE(0x824E5710, void, StartFighterFileLoad, int32_t kind);
  // Moves the finished buffers of the preload group into the resource set.
  QF_STATIC_ROUTINE(0x824E5DB0, void, AdoptPreloadedFiles, GuestAddr stage);
  QF_STATIC_ROUTINE(0x824E6018, void, AdoptPreloadedFilesOfOwner, GuestAddr owner);
  // The finished buffer of the kind's file into the resource set, when there is one.
  static void AdoptFighterFile(Guest g, int32_t kind);
  // The held file's release flag cleared.
  static void KeepFighterFile(Guest g, int32_t kind);

  // Loading (stage_loading.cpp): phase 0 (0 once it has requested phase 1), the stage's files
  // loaded at once, and the stage file name of type `type` (empty outside 0..65).
  QF_STATIC_ROUTINE(0x824E7A38, uint32_t, PhaseLoad, GuestAddr stage);
  static void LoadStageFiles(Guest g, GuestAddr stage);
  QF_STATIC_ROUTINE(0x824E68D8, void, BuildStageFileName, GuestAddr string, int32_t type);

  // Start (stage_start.cpp): phase 1 in one frame (answers 0 after requesting phase 2).
  QF_STATIC_ROUTINE(0x824E4898, uint32_t, PhaseStart, GuestAddr stage);
  static void SpawnStartFighters(Guest g, GuestAddr stage);
  static void AssignPrincipalSlots(Guest g, GuestAddr stage);

  // The phase routines (stage_phases.cpp): each answers 0 when it has requested another phase,
  // which then starts in the same frame, and 1 when the frame's phase work is done.
  QF_STATIC_ROUTINE(0x824E2FC8, uint32_t, RunFadeInPhase, GuestAddr stage);      // 3
  QF_STATIC_ROUTINE(0x824E4AB8, uint32_t, RunTitlePhase, GuestAddr stage);       // 4: the intro
  QF_STATIC_ROUTINE(0x824E4B90, uint32_t, RunPlayPhase, GuestAddr stage);        // 5
  QF_STATIC_ROUTINE(0x824E3088, uint32_t, RunFadeOutPhase, GuestAddr stage);     // 6: game over
  QF_STATIC_ROUTINE(0x824E31A8, uint32_t, RunGameOverPhase, GuestAddr stage);    // 7
  QF_STATIC_ROUTINE(0x824E3290, uint32_t, RunJoinDialogPhase, GuestAddr stage);  // 8: kind 5
  QF_STATIC_ROUTINE(0x824E3400, uint32_t, RunJoinWaitPhase, GuestAddr stage);    // 10
  QF_STATIC_ROUTINE(0x824E3488, uint32_t, RunOnlineJoinPhase, GuestAddr stage);  // 11: kind 3
  QF_STATIC_ROUTINE(0x824E3558, uint32_t, RunResumePhase, GuestAddr stage);      // 12
  QF_STATIC_ROUTINE(0x824E35D8, uint32_t, RunDropPlayerPhase, GuestAddr stage);  // 13
  QF_STATIC_ROUTINE(0x824E3660, uint32_t, RunEndPhase, GuestAddr stage);         // 14: exit fade

  // The update (stage_update.cpp): once a frame while scene 8 is current.
  QF_STATIC_ROUTINE(0x824E7E00, void, Update, GuestAddr stage);
  // Drawing (stage_draw.cpp), from phase 3 on: the scene, the window, banner, task and intro,
  // the type's three draw hooks, the texts and the cover, the game-over picture, the notice and
  // the system dialogs. The overlays and the session text are the stage's further draw
  // operations. All four are reached through the class table (kSlotDraw and the three hooks).
  static void Draw(Guest g, GuestAddr stage);
  static void DrawNoticeOverlay(Guest g, GuestAddr stage);
  static void DrawSessionText(Guest g, GuestAddr stage);
  // The developer's text block from the text origin down, white: with bit 27 of the display
  // switches the slot command block's flag and first words, the event task's state and first four
  // result words (no line without a task) and the scroll window's centres and speed; with bit 28
  // a heading and the script task's counter (no line without the task).
  static void DrawDebugText(Guest g, GuestAddr stage);
  // The online-session notice sounds (the update's, once a frame).
  static void UpdateSessionNotices(Guest g, GuestAddr stage);
  // The players' knock-outs, credits and revives (the update's, once a frame in play).
  static void UpdatePlayerRecovery(Guest g, GuestAddr stage);
};

static_assert(offsetof(Stage, stepLatch) == sizeof(GamePlayScene));
static_assert(offsetof(Stage, stepLatch) == 86364);
static_assert(offsetof(Stage, stepTimer) == 86376);
static_assert(offsetof(Stage, intro) == 86392);
static_assert(offsetof(Stage, scriptTask) == 86396);
static_assert(offsetof(Stage, eventTask) == 86400);
static_assert(offsetof(Stage, messageWindow) == 86404);
static_assert(offsetof(Stage, banner) == 90644);
static_assert(offsetof(Stage, stageFader) == 93960);
static_assert(offsetof(Stage, stageText) == 94188);
static_assert(offsetof(Stage, slotCommandBlock) == 94376);
static_assert(offsetof(Stage, principalSlots) == 94620);
static_assert(offsetof(Stage, clearState) == 94640);
static_assert(offsetof(Stage, exitFadeAlternate) == 94644);
static_assert(offsetof(Stage, recoveryState) == 94648);
static_assert(offsetof(Stage, recoveryTimer) == 94656);
static_assert(offsetof(Stage, gameOverFlag) == 94664);
static_assert(offsetof(Stage, overlayQuad) == 94668);
static_assert(offsetof(Stage, joinInAllowed) == 94892);
static_assert(offsetof(Stage, noticeDisplay) == 94896);
static_assert(offsetof(Stage, eventSeen) == 95288);
static_assert(offsetof(Stage, skipPromptTimer) == 95292);
static_assert(offsetof(Stage, fastForwardFrames) == 95296);
static_assert(offsetof(Stage, skipPrompt) == 95300);
static_assert(offsetof(Stage, idleDisplay) == 95524);
static_assert(offsetof(Stage, systemFlow) == 95832);
static_assert(offsetof(Stage, dialogRequest) == 203600);
static_assert(offsetof(Stage, noticeTimer) == 203628);
static_assert(offsetof(Stage, noticeCue) == 203644);
static_assert(offsetof(Stage, screenQuad) == 203656);
static_assert(sizeof(Stage) == kStageSize);
// The stage at `stage` through its view.
inline Stage& StageView(Guest g, GuestAddr stage) {
  return g.ref<Stage>(stage);
}

// The stage's class: the image's table, its destructor, the draw, the three hooks, and the two
// updates and two hooks it inherits from GamePlayScene answered here (the types that answer the
// early update themselves, with their event advance, keep theirs).
inline constexpr rex::SlotRow kStageSlots[] = {
    QF_SLOT(Stage::kSlotDeletingDestructor, Stage::DeletingDestructor),
    QF_SLOT(Scene::kSlotUpdate, Stage::Update),
    QF_SLOT(Stage::kSlotDraw, Stage::Draw),
    QF_SLOT(Stage::kSlotDrawNoticeOverlay, Stage::DrawNoticeOverlay),
    QF_SLOT(Stage::kSlotDrawSessionText, Stage::DrawSessionText),
    QF_SLOT(Stage::kSlotDrawDebugText, Stage::DrawDebugText),
    kGamePlaySceneUpdateSlots[0],
    kGamePlaySceneUpdateSlots[1],
    kGamePlaySceneDrawHookSlots[0],
    kGamePlaySceneDrawHookSlots[1],
};
inline constexpr rex::ClassTable kStageClass{
    .name = "Stage", .image = Stage::kVTable, .rows = kStageSlots};

// The slot code of the first busy fighter of slots 3, 4, 5, 0, 1, 2 (slot 0 reported as 6); none
// busy: -1 without players, else 0.
QF_ROUTINE(0x824E4210, int32_t, FindFirstBusyFighterSlot0To5);
// 1 when player 1 chose `character`, else 2 when player 2 did, else 0.
QF_ROUTINE(0x824E23B0, uint32_t, FindPlayerUsingCharacter, int32_t character);
// A screen shake of `amplitude` whole units over `frames` (none for 0), with its sound.
void StartScreenShake(Guest g, int32_t amplitude, int16_t frames);
// The game-over picture of the stage and of scene 11 on its constructed quad: main pack block 88,
// centred at half scale on draw layer 11, at level 0 until the game-over phases raise it.
void SetUpGameOverPicture(Guest g, GuestAddr quad);

// A stage's fighter file lists (24 bytes, image data; also named StageFileRecord): the load group
// is loaded when the stage is entered, the preload group in the background and adopted later.
// Each group is a list of s16 fighter kinds (a negative kind names no file) and, when its flag is
// set, the five principal kinds 2, 1, 3, 4, 5.
struct StageFileList {
  uint8_t loadPrincipal;
  uint8_t pad1[3];
  be<uint32_t> loadKinds;
  be<int32_t> loadCount;  // 0 or negative: none
  uint8_t preloadPrincipal;
  uint8_t pad13[3];
  be<uint32_t> preloadKinds;
  be<int32_t> preloadCount;
};
static_assert(offsetof(StageFileList, loadKinds) == 4);
static_assert(offsetof(StageFileList, preloadPrincipal) == 12);
static_assert(offsetof(StageFileList, preloadCount) == 20);
static_assert(sizeof(StageFileList) == 24);

inline constexpr GuestAddr kStageFileLists = 0x829148D8;  // StageFileList address per stage type
static_assert(kStageTypes == 66);                         // the flow steps' count of stage types
// Per stage type: the address of its stage file name (a zero-ended byte string), and the s8
// resource-set entry that RequestResourceSetFiles is given (negative: none).
inline constexpr GuestAddr kStageFileNames = 0x82914560;
inline constexpr GuestAddr kStageResourceSetEntries = 0x829149E0;
// The stage file name's prefix in display mode 1 (6 characters) and in the others (3), and its
// extension (4).
inline constexpr GuestAddr kStageFilePrefixMode1 = 0x8201DC4C;
inline constexpr GuestAddr kStageFilePrefix = 0x8201DC48;
inline constexpr GuestAddr kStageFileExtension = 0x8201993C;

// Marks every held file for release, keeps what stage type `type` names (the players' fighters,
// its file lists, its main and second file), takes over finished background loads, and releases
// the rest. A type outside 0..65 rebuilds nothing.
void RebuildResourceSetForStage(Guest g, int32_t type);

// Requests the stage file, the layer file and the fighter files of stage `index` that the pack
// lacks; a negative index or one past the table requests nothing.
QF_ROUTINE(0x824E69A8, void, RequestResourceSetFiles, int32_t index);

// The online barrier (the stage's phase 2, scene 9's phase 4; built with scene 9): offline the
// next phase at once; online it marks the local users ready each run until all members are.
QF_ROUTINE(0x824E99A0, uint32_t, AdvanceSceneStepUnlessSessionWait, GuestAddr scene);

// The stage's phase routines by phase.
struct StagePhaseRow {
  int16_t phase;
  GuestAddr routine;
};
inline constexpr auto kStagePhases = std::to_array<StagePhaseRow>({
    {0, Stage::PhaseLoadAddress},
    {1, Stage::PhaseStartAddress},
    {2, AdvanceSceneStepUnlessSessionWaitAddress},
    {3, Stage::RunFadeInPhaseAddress},
    {4, Stage::RunTitlePhaseAddress},
    {5, Stage::RunPlayPhaseAddress},
    {6, Stage::RunFadeOutPhaseAddress},
    {7, Stage::RunGameOverPhaseAddress},
    {8, Stage::RunJoinDialogPhaseAddress},
    {9, Stage::RunJoinPhaseAddress},
    {10, Stage::RunJoinWaitPhaseAddress},
    {11, Stage::RunOnlineJoinPhaseAddress},
    {12, Stage::RunResumePhaseAddress},
    {13, Stage::RunDropPlayerPhaseAddress},
    {14, Stage::RunEndPhaseAddress},
    {15, Stage::RunExitPhaseAddress},
});
static_assert(kStagePhases.size() == size_t(Stage::kPhases));

// Signed bytes per stage type (image data): the bit of the first and of the second progress set
// that a cleared stage sets (negative: none), whether it ends the game, and whether it ends the
// story (exit code 4).
inline constexpr GuestAddr kStageProgressBitsA = 0x82914A28;
inline constexpr GuestAddr kStageProgressBitsB = 0x82914A70;
inline constexpr GuestAddr kStageEndsGame = 0x829147B8;
inline constexpr GuestAddr kStageEndsStory = 0x82914770;

// The stage a task belongs to (its word +4).
inline GuestAddr StageOfTask(Guest g, GuestAddr task);
// The fighter slot of the task's stage's principal role `index` + 1 (what the getters below
// answer), for the event runs that read every principal each pass.
inline int32_t PrincipalSlotOfTask(Guest g, GuestAddr task, uint32_t index);

// The five principal-slot getters of the tasks: the fighter slot of role 1 .. 5.
struct PrincipalSlotGetterRow {
  GuestAddr address;
  uint32_t role;
};
inline constexpr auto kPrincipalSlotGetters = std::to_array<PrincipalSlotGetterRow>(
    {{0x824E2450, 1}, {0x824E2468, 2}, {0x824E2480, 3}, {0x824E2498, 4}, {0x824E24B0, 5}});
static_assert(kPrincipalSlotGetters.size() == kPrincipalRoles);
template <const auto& Rows, size_t I>
struct PrincipalSlotGetter {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static int32_t Run(Guest g, GuestAddr task) {
    return PrincipalSlotOfTask(g, task, Rows[I].role - 1);
  }
};

// 48 bytes; task classes add their fields from +48.
struct StageTask {
  static constexpr GuestAddr kVTable = 0x8201DB9C;
  static constexpr uint32_t kSlotRun = 0;
  static constexpr uint32_t kSlotIsFinished = 1;
  static constexpr uint32_t kSlotDraw = 2;

  be<uint32_t> vtable;
  be<uint32_t> stage;  // +4
  StateLatch step;     // +8
  uint8_t pad18[2];
  TimedCallbackSlot timer;  // +20
  be<int32_t> runs;         // +36: ClampedCounter {count, word, limit}
  be<int32_t> runsWord;
  be<int32_t> runsLimit;

  // Low byte of `reset` set: the stage's slot command block is cleared too.
  QF_STATIC_ROUTINE(0x824E3F40, void, Construct, GuestAddr task, GuestAddr stage, uint32_t reset);
  QF_STATIC_ROUTINE(0x824E24C8, GuestAddr, GetMessageWindow, GuestAddr task);
  // One step of the scroll window's centre and half-width towards their targets; PlayWork's
  // window list written from them.
  QF_STATIC_ROUTINE(0x824E2A58, void, EaseScrollWindow, GuestAddr task);
  // Every live fighter gets its own side back, and the listed participants their tracking mark.
  QF_STATIC_ROUTINE(0x824E4188, void, ReleaseScrollParticipants, GuestAddr task);

  // The services the task classes call (stage_services.cpp).
  QF_STATIC_ROW_ROUTINE(GetPrincipalSlot0, PrincipalSlotGetter, kPrincipalSlotGetters, 0);
  QF_STATIC_ROW_ROUTINE(GetPrincipalSlot1, PrincipalSlotGetter, kPrincipalSlotGetters, 1);
  QF_STATIC_ROW_ROUTINE(GetPrincipalSlot2, PrincipalSlotGetter, kPrincipalSlotGetters, 2);
  QF_STATIC_ROW_ROUTINE(GetPrincipalSlot3, PrincipalSlotGetter, kPrincipalSlotGetters, 3);
  QF_STATIC_ROW_ROUTINE(GetPrincipalSlot4, PrincipalSlotGetter, kPrincipalSlotGetters, 4);
  QF_STATIC_ROUTINE(0x824E2440, GuestAddr, GetSlotCommandBlock, GuestAddr task);
  QF_STATIC_ROUTINE(0x824E24D8, GuestAddr, GetStageBanner, GuestAddr task);
  // The stage's slot-value operation (Stage::kSlotSetSlotValue) with r3 = the task's stage and
  // every other register as the caller left it (r4 = fighter slot, r5 = value); its answer is
  // the caller's.
  static void SetStageSlotValue(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr SetStageSlotValueAddress = 0x824E2428;
  // The window reset around the fighters marked for view tracking, which become its participants
  // (their mark cleared); the centre stays PlayWork's.
  QF_STATIC_ROUTINE(0x824E3FF0, void, CaptureScrollParticipants, GuestAddr task);
  // The window jumps to its targets.
  QF_STATIC_ROUTINE(0x824E2990, void, SnapScrollWindow, GuestAddr task);
  QF_STATIC_ROUTINE(0x824E3FE8, uint32_t, ReturnTrue, GuestAddr task);
};
static_assert(offsetof(StageTask, step) == 8);
static_assert(offsetof(StageTask, timer) == 20);
static_assert(offsetof(StageTask, runs) == 36);
static_assert(sizeof(StageTask) == 48);
inline GuestAddr StageOfTask(Guest g, GuestAddr task) {
  return g.ref<StageTask>(task).stage;
}
inline int32_t PrincipalSlotOfTask(Guest g, GuestAddr task, uint32_t index) {
  return g.ref<Stage>(StageOfTask(g, task)).principalSlots[index];
}
// The tasks' base class: its slots are answered by the task classes' routines at their own
// addresses.
inline constexpr rex::ClassTable kStageTaskClass{.name = "StageTask", .image = StageTask::kVTable};

// The stage's script task (52 bytes, at stage +86396 for the stage's whole life; also named
// StageSpawnScript): walks the stage type's script records, brings in the fighters of each record's
// items as the view advances, waits for events and takes over preloaded files. Plain storage: the
// stage frees it without a destructor.
struct StageScriptTask {
  static constexpr GuestAddr kVTable = 0x8201DA0C;
  // The states of `state`.
  enum State : int16_t {
    kWaitHold = 0,    // until PlayWork's hold word is released (0)
    kOpenRecord = 1,  // the next record, or kFinished after the last
    kWalkItems = 2,   // the record's items as the view reaches them
    kWaitEvent = 3,   // until the event result byte turns negative
    kWaitClear = 4,   // until no fighter lives from the first enemy slot to slot 31
    kAdoptFiles = 5,  // until the preload group is ready, then it is adopted
    kFinished = 6,
  };
  static constexpr uint32_t kSlotRun = 0;

  be<uint32_t> vtable;
  be<uint32_t> stage;
  StateLatch state;  // +8
  uint8_t pad18[2];
  be<uint32_t> records;     // +20: ScriptRecord array; 0 = the task does nothing
  be<int32_t> recordCount;  // +24
  be<int32_t> recordIndex;  // +28
  be<int32_t> itemIndex;    // +32: the next item of the current record
  be<int32_t> limit;        // +36: the current record's back limit (16.16)
  be<int32_t> hold;         // +40: the current record's hold value
  be<int32_t> counter;      // +44
  uint8_t flag;             // +48
  uint8_t pad49[3];

  QF_STATIC_ROUTINE(0x824E24E8, void, Start, GuestAddr task, GuestAddr records, int32_t count);
  // Slot 0: one pass of the script (below); the stage update runs it in every pass of its world
  // loop.
  QF_STATIC_ROUTINE(0x824E6020, void, Run, GuestAddr task);
  // The fighter an item describes; `task` is not read.
  QF_STATIC_ROUTINE(0x824E2560, void, SpawnItem, GuestAddr task, GuestAddr item);
};
static_assert(offsetof(StageScriptTask, records) == 20);
static_assert(offsetof(StageScriptTask, limit) == 36);
static_assert(offsetof(StageScriptTask, counter) == 44);
static_assert(offsetof(StageScriptTask, flag) == 48);
static_assert(sizeof(StageScriptTask) == kStageScriptTaskSize);
inline constexpr rex::SlotRow kStageScriptTaskSlots[] = {
    QF_SLOT(StageScriptTask::kSlotRun, StageScriptTask::Run),
};
inline constexpr rex::ClassTable kStageScriptTaskClass{
    .name = "StageScriptTask", .image = StageScriptTask::kVTable, .rows = kStageScriptTaskSlots};

// One stretch of a stage's script (16 bytes, image data; also named WaveEntry). `limit` goes to
// PlayWork's back limit (scroll_left), `hold` to its hold word (scroll_right).
struct ScriptRecord {
  be<int32_t> limit;  // 16.16, the unit of the view's left edge
  be<int32_t> hold;
  be<uint32_t> items;  // ScriptItem array
  be<int32_t> itemCount;
};
static_assert(sizeof(ScriptRecord) == 16);

// One item of a script record (28 bytes, image data; also named PlacementRecord): a fighter to
// bring in once the view reaches `x`, or one of the two pauses.
struct ScriptItem {
  static constexpr int32_t kWaitForEvent = 3;
  static constexpr int32_t kAdoptFiles = 4;
  static constexpr int32_t kLeftOfView = 0x8000;
  static constexpr int32_t kRightOfView = 0x8001;
  static constexpr uint16_t kKeepGauge = 0xFFFF;
  static constexpr uint8_t kNoMarker = 255;
  static constexpr uint8_t kDefaultSide = 255;

  be<int32_t> kind;    // kWaitForEvent, kAdoptFiles, any other value brings in a fighter
  be<int32_t> x;       // the trigger position, whole world units
  be<int32_t> spawnX;  // whole world units, or kLeftOfView / kRightOfView
  be<int32_t> z;       // 16.16
  be<uint16_t> gaugeA;
  be<uint16_t> gaugeB;
  uint8_t slot;
  uint8_t level;  // the spawn record's stage code
  uint8_t side;
  uint8_t fighterKind;
  be<uint16_t> controller;
  uint8_t spawnValue;
  uint8_t marker;  // 1 or 3: marker kind 0; 255 none; others kind 2
};
static_assert(offsetof(ScriptItem, spawnX) == 8);
static_assert(offsetof(ScriptItem, gaugeA) == 16);
static_assert(offsetof(ScriptItem, slot) == 20);
static_assert(offsetof(ScriptItem, fighterKind) == 23);
static_assert(offsetof(ScriptItem, controller) == 24);
static_assert(sizeof(ScriptItem) == 28);

// The title card (296 bytes, at stage +86392 for the stage's whole life): a five-letter heading,
// the stage number and its name, each part scaled and faded by its step (states 0 to 3; 4 when
// finished). The stage's title phase waits for state 4.
struct StageTitleCard {
  static constexpr GuestAddr kVTable = 0x8201DBAC;
  static constexpr int16_t kFinished = 4;
  static constexpr uint32_t kTextLayer = 9;
  static constexpr uint32_t kSlotRun = 0;
  static constexpr uint32_t kSlotDraw = 1;

  be<uint32_t> vtable;
  be<uint32_t> stage;  // +4
  TextObject text;     // +8
  StateLatch state;    // +196
  uint8_t pad206[2];
  TimedCallbackSlot timer;  // +208
  Vec2 scales[8];           // +224: heading letters 0..4, digits 5 and 6, name 7
  be<uint32_t> word288;     // used by the step
  uint8_t visible;          // +292
  uint8_t pad293[3];

  QF_STATIC_ROUTINE(0x824E4FF0, void, Construct, GuestAddr card, GuestAddr stage);
  // Steps until the step answers non-zero, then ticks the timer.
  QF_STATIC_ROUTINE(0x824E3EC8, void, Run, GuestAddr card);
  // The intro's step (also named StageIntro::Step): 0 after requesting another state, 1 when
  // done for the frame. Types whose intro byte is 0 go from state 0 through 3 to 4 at once; the
  // others wait 96 frames, show seven parts two frames apart and the eighth for 16 frames.
  QF_STATIC_ROUTINE(0x824E2798, uint32_t, Step, GuestAddr card);
  // Queues the heading letters, the stage number's digits and the stage's name, each at its
  // part's scale and opacity, and registers the texts; nothing while the card is hidden.
  QF_STATIC_ROUTINE(0x824E6300, void, Draw, GuestAddr card);
};
// Per stage type, non-zero when the type shows its intro (image data); and the factors the
// intro's parts are scaled by every frame.
inline constexpr GuestAddr kStageIntroShown = 0x82914800;
inline constexpr GuestAddr kIntroFactorA = 0x8201DA04;  // F1
inline constexpr GuestAddr kIntroFactorB = 0x8290DA08;  // F2
// The revived player's blink: the opacity's step per frame left (image float); its levels are the
// pooled addr::kOne and addr::kHalf, the last frames' step the pooled kParticleShrinkStep.
inline constexpr GuestAddr kReviveBlinkStep = 0x8201DBA8;  // K27
// F3 is the pooled display_build::kHalfScale.
// The online-session status text's pulse: how fast it falls from full (P2; image float).
inline constexpr GuestAddr kSessionPulseFallRate = 0x8201DC44;
// The card's image data: the heading's five UTF-16 units and the y of heading and digits.
inline constexpr GuestAddr kTitleCardHeading = 0x8201DC38;
inline constexpr uint32_t kTitleCardLetters = 5;
inline constexpr GuestAddr kTitleCardHeadingY = 0x8201DC34;
static_assert(offsetof(StageTitleCard, text) == 8);
static_assert(offsetof(StageTitleCard, state) == 196);
static_assert(offsetof(StageTitleCard, timer) == 208);
static_assert(offsetof(StageTitleCard, scales) == 224);
static_assert(offsetof(StageTitleCard, word288) == 288);
static_assert(offsetof(StageTitleCard, visible) == 292);
static_assert(sizeof(StageTitleCard) == 296);
inline constexpr rex::SlotRow kStageTitleCardSlots[] = {
    QF_SLOT(StageTitleCard::kSlotRun, StageTitleCard::Run),
    QF_SLOT(StageTitleCard::kSlotDraw, StageTitleCard::Draw),
};
inline constexpr rex::ClassTable kStageTitleCardClass{
    .name = "StageTitleCard", .image = StageTitleCard::kVTable, .rows = kStageTitleCardSlots};

}  // namespace qf
