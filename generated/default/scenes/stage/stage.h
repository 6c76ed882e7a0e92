// The stage: the scene of a story stage, whose object, construction and most phase routines are
// not built yet. This header lays out the stage fields that the event tasks, the spawn script,
// the respawn, the title card and the phase sequence use (the Stage view), and declares the
// stage's routines that are not built at their addresses. Guest main thread only.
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

#include <cstddef>
#include <array>
#include <cstdint>

#include "core/maths/vector_routines.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "world/display/transition_panel.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kStageTaskTable = 0x8201DB9C;
inline constexpr GuestAddr kSpawnScriptTable = 0x8201DA0C;

inline constexpr int32_t kCentreSpeed = 0x80000;     // 8.0 per run
inline constexpr int32_t kHalfWidthSpeed = 0x20000;  // 2.0 per run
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
  be<int32_t> wordA;
  be<int32_t> wordB;
  be<int32_t> wordC;
  be<int32_t> wordD;
  ScrollWindow scroll;  // +20
  // Fighter slot + 1 of each fighter taken out of the view tracking, in rising slot order;
  // 0 = free entry.
  uint8_t participants[kScrollParticipants];  // +44
  be<int32_t> commands[24];                   // +52: per fighter slot
  be<int32_t> parameters[24];                 // +148
};
static_assert(offsetof(SlotCommandBlock, scroll) == 20);
static_assert(offsetof(SlotCommandBlock, participants) == 44);
static_assert(offsetof(SlotCommandBlock, commands) == 52);
static_assert(offsetof(SlotCommandBlock, parameters) == 148);
static_assert(sizeof(SlotCommandBlock) == 244);

// The stage fields used here (the object is 203,960 bytes and more).
struct Stage {
  // Virtual slots of the stage classes.
  static constexpr uint32_t kSlotStageType = 8;
  static constexpr uint32_t kSlotSlotCommand = 13;  // r4 = fighter slot, r5 = kind or 255
  static constexpr uint32_t kSlotFileRecord = 22;   // the stage's StageFileRecord
  static constexpr int16_t kPhases = 16;

  be<uint32_t> vtable;
  be<uint32_t> holder;  // +4: HandleHolder; the exit phase writes the result into its word +4
  be<int32_t> result;   // +8: 0 none yet
  StateLatch phase;     // +12: 0..15
  uint8_t pad22[2];
  TimedCallbackSlot countdown;  // +24
  uint8_t pad40[2624 - 40];
  uint8_t hud[4];  // +2624: the Hud; its word +4 = 2 ends the stage early
  be<int32_t> hudEndRequest;
  uint8_t pad2632[86392 - 2632];
  be<uint32_t> titleCard;       // +86392
  be<uint32_t> spawnScript;     // +86396
  be<uint32_t> currentTask;     // +86400: 0 = none
  MessageWindow messageWindow;  // +86404
  StageBanner banner;           // +90644
  uint8_t pad93960[94376 - 93960];
  SlotCommandBlock slotCommands;                // +94376
  be<int32_t> principalSlots[kPrincipalRoles];  // +94620: fighter slot of roles 1 to 5
  uint8_t pad94640[94892 - 94640];
  uint8_t joinAllowed;  // +94892: a second player may join in the title and play phases
  uint8_t pad94893[3];
  DisplayObject55 joinBanner;  // +94896
  uint8_t pad95288[95524 - 94896 - sizeof(DisplayObject55)];
  uint8_t idleOverlay[4];  // +95524: a display object drawn while no event runs
  uint8_t pad95528[203644 - 95528];
  uint8_t cue[4];  // +203644: the CueSlot the join phase stops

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

  // Fighter file preloads (stage_preloads.cpp): 1 when every file of the stage's preload list
  // has arrived.
  QF_STATIC_ROUTINE(0x824E5B78, uint32_t, ArePreloadFilesReady, GuestAddr stage);
  // `owner` is an object whose word +4 is the stage (a task).
  QF_STATIC_ROUTINE(0x824E6010, uint32_t, ArePreloadFilesReadyOfOwner, GuestAddr owner);
  QF_STATIC_ROUTINE(0x824E59D0, void, LoadFighterFileNow, GuestAddr stage, int32_t kind);

  // The stage's own, not built yet.
  QF_STATIC_FORWARDER(0x824E5A68, uint32_t, IsFighterFileReady, GuestAddr stage, int32_t kind);
  QF_STATIC_FORWARDER(0x824E5710, void, RequestFighterFile, int32_t kind);
  QF_STATIC_FORWARDER(0x824E68D8, void, BuildStageFileName, GuestAddr string, int32_t index);
  QF_STATIC_FORWARDER(0x824E2348, void, ClearSlotCommandBlock, GuestAddr block);
  QF_STATIC_FORWARDER(0x824E7A38, uint32_t, RunLoadPhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E4898, uint32_t, RunBuildPhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E2FC8, uint32_t, RunFadeInPhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E4AB8, uint32_t, RunTitlePhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E4B90, uint32_t, RunPlayPhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E3088, uint32_t, RunFadeOutPhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E31A8, uint32_t, RunGameOverPhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E3290, uint32_t, RunJoinDialogPhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E3400, uint32_t, RunJoinWaitPhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E3488, uint32_t, RunOnlineJoinPhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E3558, uint32_t, RunResumePhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E35D8, uint32_t, RunDropPlayerPhase, GuestAddr stage);
  QF_STATIC_FORWARDER(0x824E3660, uint32_t, RunEndPhase, GuestAddr stage);
};
static_assert(offsetof(Stage, result) == 8);
static_assert(offsetof(Stage, phase) == 12);
static_assert(offsetof(Stage, countdown) == 24);
static_assert(offsetof(Stage, hud) == 2624);
static_assert(offsetof(Stage, hudEndRequest) == 2628);
static_assert(offsetof(Stage, titleCard) == 86392);
static_assert(offsetof(Stage, currentTask) == 86400);
static_assert(offsetof(Stage, messageWindow) == 86404);
static_assert(offsetof(Stage, banner) == 90644);
static_assert(offsetof(Stage, slotCommands) == 94376);
static_assert(offsetof(Stage, principalSlots) == 94620);
static_assert(offsetof(Stage, joinAllowed) == 94892);
static_assert(offsetof(Stage, joinBanner) == 94896);
static_assert(offsetof(Stage, idleOverlay) == 95524);
static_assert(offsetof(Stage, cue) == 203644);

// A stage's fighter file lists (24 bytes, image data): list A is what the stage set-up requests,
// list B the preload list. Each list is s16 fighter kinds; a negative kind names no file.
struct StageFileRecord {
  uint8_t principalsA;  // list A also takes the five principal kinds 2, 1, 3, 4, 5
  uint8_t pad1[3];
  be<uint32_t> listA;
  be<int32_t> countA;
  uint8_t principalsB;  // the same for list B
  uint8_t pad13[3];
  be<uint32_t> listB;
  be<int32_t> countB;
};
static_assert(offsetof(StageFileRecord, principalsB) == 12);
static_assert(sizeof(StageFileRecord) == 24);

inline constexpr GuestAddr kStageFileRecords = 0x829148D8;  // record address per stage index
inline constexpr int32_t kStageIndices = 66;

// Requests the stage file, the layer file and the fighter files of stage `index` that the pack
// lacks; a negative index or one past the table requests nothing.
QF_ROUTINE(0x824E69A8, void, RequestResourceSetFiles, int32_t index);

QF_FORWARDER(0x824E99A0, uint32_t, AdvanceSceneStepUnlessSessionWait, GuestAddr scene);

// The stage's phase routines by phase.
struct StagePhaseRow {
  int16_t phase;
  GuestAddr routine;
};
inline constexpr auto kStagePhases = std::to_array<StagePhaseRow>({
    {0, Stage::RunLoadPhaseAddress},
    {1, Stage::RunBuildPhaseAddress},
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

// 48 bytes; task classes add their fields from +48.
struct StageTask {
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
};
static_assert(offsetof(StageTask, step) == 8);
static_assert(offsetof(StageTask, timer) == 20);
static_assert(offsetof(StageTask, runs) == 36);
static_assert(sizeof(StageTask) == 48);

// 52 bytes at stage +86396.
struct StageSpawnScript {
  be<uint32_t> vtable;
  be<uint32_t> stage;
  StateLatch state;  // +8: 0..5
  uint8_t pad18[2];
  be<uint32_t> waves;  // +20: the wave table, 0 = no script
  be<int32_t> waveCount;
  be<int32_t> wave;
  be<int32_t> placement;
  be<int32_t> scrollLeft;
  be<int32_t> scrollRight;
  be<uint32_t> word44;
  uint8_t byte48;
  uint8_t pad49[3];

  QF_STATIC_ROUTINE(0x824E24E8, void, Start, GuestAddr script, GuestAddr waves, int32_t count);
  // `script` is not read.
  QF_STATIC_ROUTINE(0x824E2560, void, SpawnPlacement, GuestAddr script, GuestAddr placement);
};
static_assert(offsetof(StageSpawnScript, waves) == 20);
static_assert(offsetof(StageSpawnScript, word44) == 44);
static_assert(sizeof(StageSpawnScript) == 52);

struct WaveEntry {
  be<int32_t> scrollLeft;
  be<int32_t> scrollRight;
  be<uint32_t> placements;
  be<int32_t> placementCount;
};
static_assert(sizeof(WaveEntry) == 16);

struct PlacementRecord {
  static constexpr int32_t kLeftOfView = 0x8000;
  static constexpr int32_t kRightOfView = 0x8001;
  static constexpr uint16_t kKeepGauge = 0xFFFF;
  static constexpr uint8_t kNoMarker = 255;
  static constexpr uint8_t kDefaultSide = 255;

  be<int32_t> type;     // 3 and 4 are pauses of the run
  be<int32_t> trigger;  // whole world units
  be<int32_t> x;        // whole world units, or kLeftOfView / kRightOfView
  be<int32_t> z;        // 16.16
  be<uint16_t> gaugeA;
  be<uint16_t> gaugeB;
  uint8_t slot;
  uint8_t level;  // the spawn record's stage code
  uint8_t side;
  uint8_t kind;
  be<uint16_t> controller;
  uint8_t spawnValue;
  uint8_t marker;  // 1 or 3: marker kind 0; 255 none; others kind 2
};
static_assert(offsetof(PlacementRecord, gaugeA) == 16);
static_assert(offsetof(PlacementRecord, slot) == 20);
static_assert(offsetof(PlacementRecord, controller) == 24);
static_assert(sizeof(PlacementRecord) == 28);

// The title card (296 bytes, at stage +86392 for the stage's whole life): a five-letter heading,
// the stage number and its name, each part scaled and faded by its step (states 0 to 3; 4 when
// finished). The stage's title phase waits for state 4.
inline constexpr GuestAddr kStageTitleCardTable = 0x8201DBAC;

struct StageTitleCard {
  static constexpr int16_t kFinished = 4;
  static constexpr uint32_t kTextLayer = 9;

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
  // The stage's own, not built yet: 0 to step again at once.
  QF_STATIC_FORWARDER(0x824E2798, uint32_t, Step, GuestAddr card);
  // Queues the heading letters, the stage number's digits and the stage's name, each at its
  // part's scale and opacity, and registers the texts; nothing while the card is hidden.
  QF_STATIC_ROUTINE(0x824E6300, void, Draw, GuestAddr card);
};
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

}  // namespace qf
