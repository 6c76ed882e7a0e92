// The arena scenes on GamePlayScene: scene 9 (a match of up to twelve participants in one arena,
// judged at its end), scene 10 (its two-fighter variant, which writes the fighters' levels back
// into the settings when it goes) and scene 11 (survival: the player against nine endless groups
// of enemies while a music playlist runs). Scene10 and Scene11 derive from Scene9 and reuse its
// constructor, its loading phase and its destructor.
//
// The participants are not members: they live in the game state's fighter slots (slot k takes
// part while the signed byte GameState +984 + k is not negative). Phase routines answer 0 after
// requesting another phase (the dispatcher runs again at once, so the new phase's entry work
// happens in the same frame) and 1 when the frame's work is done. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/drawing/fader.h"
#include "core/graphics/graphics_object.h"
#include "core/handles/handle.h"
#include "core/input/input_listener.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/quad_sprite.h"
#include "core/timing/clamped_counter.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/std_vector.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "scenes/arena/option_driven_controller.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/message_window.h"
#include "world/display/display_placement.h"
#include "world/display/number_layouts.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The arena records of the image: 22 records of 56 bytes (arena numbers 0..21).
inline constexpr GuestAddr kArenaRecords = 0x82914B68;
inline constexpr int32_t kLastArena = 21;
// One arena (scene definition) record.
struct ArenaRecord {
  be<uint32_t> fileName;      // +0: C string, the arena file's base name
  be<uint32_t> words[8];      // +4: GamePlayScene's eight parameter words, in member order
  be<int32_t> leftLimit;      // +36: 16.16
  be<int32_t> rightLimit;     // +40
  be<uint16_t> viewHalfword;  // +44: to PlayWork's depth limit
  be<int16_t> scaleLow;       // +46: ScaleRecord's low bound (-256 after its reset)
  be<int16_t> scaleHigh;      // +48: its high bound (1024 after its reset)
  uint8_t layerOptions[3];    // +50: read by GamePlayScene::ApplyLayerOptions
  int8_t musicChoice;         // +53: the arena's own music, music choice 23
  uint8_t spare54[2];
};
static_assert(offsetof(ArenaRecord, leftLimit) == 36);
static_assert(offsetof(ArenaRecord, viewHalfword) == 44);
static_assert(offsetof(ArenaRecord, layerOptions) == kSceneDefinitionLayer2InFront);
static_assert(offsetof(ArenaRecord, musicChoice) == 53);
static_assert(sizeof(ArenaRecord) == 56);

// The character records the loading reads (7 bytes each, byte +0 the character code).
inline constexpr uint32_t kCharacterRecords = 12;
inline constexpr uint32_t kParticipantSlots = 12;

// One standings record of the results phase.
struct StandingsRecord {
  be<int32_t> rank;
  be<int32_t> slot;
  be<int32_t> value;  // the score the ordering compares
  be<int32_t> fallTime;
};
static_assert(sizeof(StandingsRecord) == 16);

// A vector of the image's library and the word after it that the routines never touch.
struct SpacedVector {
  stl::Vector vector;
  be<uint32_t> spare;
};
static_assert(sizeof(SpacedVector) == 16);

// Scene 9: 94,200 bytes.
struct Scene9 {
  static constexpr GuestAddr kVTable = 0x8201E100;
  static constexpr uint32_t kSize = 94200;
  static constexpr int16_t kPhases = 14;
  // Virtual slot the draw calls last (the scene's own).
  static constexpr uint32_t kSlotDrawHook = GamePlayScene::kSlotGetMusicOption;  // 10
  // The participants' set-up: the one call of the start sequence whose target the image's table
  // holds (ApplySceneView's after the arena record), between the loading and the intro.
  static constexpr uint32_t kSlotSetUpParticipants = GamePlayScene::kSlotGetStageType;  // 8
  // The overlay quad's slot that brings its vertices up to date before it is registered.
  static constexpr uint32_t kSlotOverlayPrepare = 6;

  GamePlayScene base;
  Handle phaseEffect;                              // +86364: intro, no-winner, standings
  MessageWindow messageWindow;                     // +86372
  be<int32_t> aliveSides;                          // +90612: also the judging rule
  StateLatch walkStates[kParticipantSlots];        // +90616
  be<int32_t> targetX[kParticipantSlots];          // +90736
  be<int32_t> targetZ[kParticipantSlots];          // +90784
  be<int32_t> eliminationTime[kParticipantSlots];  // +90832: -1 has not fallen
  StandingsRecord standings[kParticipantSlots];    // +90880
  SpacedVector teamList;                           // +91072: u32 group (team) values
  SpacedVector topWinners;                         // +91088
  be<uint32_t> winnerKind;                         // +91104
  be<int32_t> formationCentreX;                    // +91108
  be<int32_t> bestKey;                             // +91112: best score of the judge
  be<uint32_t> standingsFrames;                    // +91116
  be<int32_t> blendStartX;                         // +91120
  be<uint16_t> blendStartView;                     // +91124
  uint8_t blendActive;                             // +91126
  uint8_t pad91127;
  QuadSpriteB overlay;      // +91128
  uint8_t overlayVisible;   // +91432: the draw registers the overlay
  uint8_t overlayFadeIn;    // +91433
  uint8_t overlayFadeOut;   // +91434
  uint8_t fastForwardUsed;  // +91435
  uint8_t walksActive;      // +91436
  uint8_t pad91437[3];
  be<uint32_t> sceneDefinition;                     // +91440: the ArenaRecord, 0 before phase 2
  TimedCallbackSlot matchClock;                     // +91444
  SpacedVector loadList;                            // +91460: kinds the main thread unpacks
  be<uint32_t> fastForwardFrames;                   // +91476
  DisplayObject51 skipPrompt;                       // +91480
  InputListener sceneListeners[kParticipantSlots];  // +91704: listener k reads pad k

  // `CreateScene9`: operator new of the scene, then the constructor; 0 when there is no memory.
  // The scene switch calls it through its creators' table.
  QF_STATIC_ROUTINE(0x824EB0C0, GuestAddr, Create);
  QF_STATIC_ROUTINE(0x824EAD38, GuestAddr, Construct, GuestAddr scene);
  // From phase 5 on the world and the message window, the overlay while it is visible, then
  // slot 10.
  QF_STATIC_ROUTINE(0x824E9CB8, void, Draw, GuestAddr scene);
  // The OR of the newly pressed words of the scene's listeners of the players' pads.
  QF_STATIC_ROUTINE(0x824E9C48, uint32_t, GatherPlayerPadBits, GuestAddr scene);

  // Scene 9's start hooks (scene10_play.cpp), reached through the image's class table: slot 3
  // (PrepareStart) applies the arena record to the view records, slot 9 (GetMusicTrack) requests
  // the chosen music, the draw hook (slot 10) registers the skip prompt while it shows.
  static uint32_t ApplySceneView(Guest g, GuestAddr scene);
  static uint32_t StartSceneMusic(Guest g, GuestAddr scene);
  static void DrawSkipPrompt(Guest g, GuestAddr scene);

  // Loading (arena_loading.cpp): phase 2 of scenes 9, 10 and 11 and its first-frame work.
  QF_STATIC_ROUTINE(0x8243EA60, uint32_t, RunLoadPhase, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824EBB78, void, PrepareResourceSet, GuestAddr scene);

  // Match phases (match_phases.cpp).
  QF_STATIC_ROUTINE(0x824E9A18, uint32_t, RunFadeInPhase, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824EA1A0, uint32_t, RunIntroPhase, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824EA2C0, uint32_t, RunReadyWaitPhase, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824EB2F8, uint32_t, RunJudgePhase, GuestAddr scene);
  // Participant slots whose fighter exists; the scene is not read.
  QF_STATIC_ROUTINE(0x824EA8C8, uint32_t, CountLiveParticipants, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824E9A98, uint32_t, RunFadeOutPhase, GuestAddr scene);

  // 1 when the team list (+91072) holds `team`.
  QF_STATIC_ROUTINE(0x824E9BE8, uint32_t, IsTeamListed, GuestAddr scene, uint32_t team);

  // The update, the phase machine and the start phases (scene9_update.cpp).
  QF_STATIC_ROUTINE(0x824ED280, void, Update, GuestAddr scene);
  // 0 when a phase routine requested another phase (run again at once), else 1.
  QF_STATIC_ROUTINE(0x824ED060, uint32_t, RunState, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824E9740, uint32_t, PhaseSetUpStage, GuestAddr scene);
  // The game-play start sequence on the cached parameter words (scenes 9, 10 and 11).
  static void RunStartSequence(Guest g, GuestAddr scene);
  // One simulation step: the rules, the world passes, the timers and the result blend.
  static void RunSimulationStep(Guest g, GuestAddr scene);
  // The battle rules of every step and the result phases (scene9_rules.cpp).
  static void TrackSurvivors(Guest g, GuestAddr scene);
  static void ScoreModeStep(Guest g, GuestAddr scene);
  // 1 while a fighter played from a pad (no controller) is in play.
  static uint32_t IsHumanInPlay(Guest g, GuestAddr scene);
  static void StepResultWalks(Guest g, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824EA3A8, uint32_t, PhaseNoWinner, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824EC4B0, uint32_t, PhaseStandings, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824EA4F0, uint32_t, PhaseVictory, GuestAddr scene);
  // Exit code 0 becomes 3; all sound stopped; the code handed to the scene's holder.
  QF_STATIC_ROUTINE(0x824E9B90, uint32_t, PhaseFinish, GuestAddr scene);
  // The destructor body: the pads back, the members in reverse order, then GamePlayScene's.
  QF_STATIC_ROUTINE(0x824EAFC8, void, Destruct, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;  // 0x824EB108
};
static_assert(offsetof(Scene9, phaseEffect) == 86364);
static_assert(offsetof(Scene9, messageWindow) == 86372);
static_assert(offsetof(Scene9, aliveSides) == 90612);
static_assert(offsetof(Scene9, walkStates) == 90616);
static_assert(offsetof(Scene9, targetX) == 90736);
static_assert(offsetof(Scene9, targetZ) == 90784);
static_assert(offsetof(Scene9, eliminationTime) == 90832);
static_assert(offsetof(Scene9, standings) == 90880);
static_assert(offsetof(Scene9, teamList) == 91072);
static_assert(offsetof(Scene9, topWinners) == 91088);
static_assert(offsetof(Scene9, winnerKind) == 91104);
static_assert(offsetof(Scene9, bestKey) == 91112);
static_assert(offsetof(Scene9, blendStartView) == 91124);
static_assert(offsetof(Scene9, blendActive) == 91126);
static_assert(offsetof(Scene9, overlay) == 91128);
static_assert(offsetof(Scene9, overlayVisible) == 91432);
static_assert(offsetof(Scene9, walksActive) == 91436);
static_assert(offsetof(Scene9, sceneDefinition) == kSceneDefinitionWord);
static_assert(offsetof(Scene9, matchClock) == 91444);
static_assert(offsetof(Scene9, loadList) == 91460);
static_assert(offsetof(Scene9, fastForwardFrames) == 91476);
static_assert(offsetof(Scene9, skipPrompt) == 91480);
static_assert(offsetof(Scene9, sceneListeners) == 91704);
static_assert(sizeof(Scene9) == Scene9::kSize);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(9).creator == Scene9::CreateAddress);
// The scene at `scene` through its view.
inline Scene9& Scene9View(Guest g, GuestAddr scene) {
  return g.ref<Scene9>(scene);
}

// The fighters of every used player slot (GameState +984 + k not negative), on the start grid,
// with their pads, displays, team colours and experience. The scene is not read.
QF_ROUTINE(0x824E9D58, void, SpawnParticipantFighter, GuestAddr scene);

// Scene 9's class: the image's table (its destructor, draw and update by address), the two updates
// and the two draw hooks it inherits from GamePlayScene, its three start hooks and its
// participants' set-up answered here. The draw takes slot 1, the draw every scene's transition runs
// before its update (as the stage's); chosen here, not read from the image's table.
inline constexpr rex::SlotRow kScene9Slots[] = {
    QF_SLOT_ADDRESS(Scene::kSlotDestroy, 0x824EB108),
    QF_SLOT_ADDRESS(Scene::kSlotTransitionHook, Scene9::DrawAddress),
    QF_SLOT_ADDRESS(Scene::kSlotUpdate, Scene9::UpdateAddress),
    kGamePlaySceneUpdateSlots[0],
    kGamePlaySceneUpdateSlots[1],
    kGamePlaySceneDrawHookSlots[0],
    kGamePlaySceneDrawHookSlots[1],
    QF_SLOT(GamePlayScene::kSlotPrepareStart, Scene9::ApplySceneView),
    QF_SLOT(GamePlayScene::kSlotGetMusicTrack, Scene9::StartSceneMusic),
    QF_SLOT(Scene9::kSlotDrawHook, Scene9::DrawSkipPrompt),
    QF_SLOT(Scene9::kSlotSetUpParticipants, SpawnParticipantFighter),
};
inline constexpr rex::ClassTable kScene9Class{
    .name = "Scene9", .image = Scene9::kVTable, .rows = kScene9Slots};

// The arena scenes' creators: operator new of `size` bytes, then `construct`; 0 without memory.
GuestAddr NewArenaScene(Guest g, uint32_t size, GuestAddr (*construct)(Guest, GuestAddr));
// Scenes 10 and 11 start here: their own share of the block cleared (scene 9's constructor clears
// only its own), scene 9's constructor, then the derived class's table.
void ConstructOnScene9(Guest g, GuestAddr scene, uint32_t size, GuestAddr table);

// Slot k (0..11) takes part while GameState +984 + k holds a fighter kind; a value outside 0..56
// (damaged data) is no participant.
bool IsArenaParticipant(Guest g, uint32_t slot);

// Scene 9's routines the match phases and the derived scenes call, not built yet.
// Phase 0 of scenes 9, 10 and 11: the event number 1, the Hud hidden and the pending read
// cancelled on entry; then waits until the loader reports the cancel done.
QF_ROUTINE(0x824E96B0, uint32_t, ScenePhaseCancelLoads, GuestAddr scene);
// The arena file's path into the string `out` from its base name (0: the empty name): the
// display mode's folder, the name, the extension.
QF_ROUTINE(0x824EB818, void, BuildDisplayModePath, GuestAddr out, GuestAddr name);
// The standings order under normal rules: 1 when `a` comes before `b` (the later fall first,
// then the higher gauge).
uint32_t CompareStandingsByElimination(const StandingsRecord& a, const StandingsRecord& b);

// Started by the session player list once the coming arena is known: the arena file through the
// asynchronous loader, the chosen characters' files through the named-buffer cache.
QF_ROUTINE(0x824EB8D8, void, PreloadScene9Resources);
// The ordering of the results phase under the score source: 1 when entry a's word +8 (its score)
// is greater than entry b's. Both 16-byte entries come by value: a in r3:r4, b in r5:r6, so
// word +8 is the high word of r4 (of r6).
QF_ROUTINE(0x824E9418, uint32_t, ResultEntryScoreGreater, uint64_t a0, uint64_t a1, uint64_t b0,
           uint64_t b1);

// --- Scene 10 ----------------------------------------------------------------------------------

// Follows the fighter of its slot every frame (its slot 0 is the watch's update).
struct Scene10PlayerWatch {
  static constexpr GuestAddr kVTable = 0x8201E034;
  static constexpr uint32_t kSlotUpdate = 0;  // the class's first operation
  be<uint32_t> vtable;
  be<uint32_t> slot;            // +4: 0 or 1, set by the set-up phase
  TimedCallbackSlot restTimer;  // +8
  uint8_t downFlag;             // +24
  uint8_t pad25[3];
  TimedCallbackSlot tallyTimer;  // +28

  // Refills the watched fighter's gauges while it rests; the slot-1 watch publishes its tallies.
  QF_STATIC_ROUTINE(0x824E85E8, void, Update, GuestAddr watch);
};
static_assert(offsetof(Scene10PlayerWatch, restTimer) == 8);
static_assert(offsetof(Scene10PlayerWatch, downFlag) == 24);
static_assert(offsetof(Scene10PlayerWatch, tallyTimer) == 28);
static_assert(sizeof(Scene10PlayerWatch) == 44);
inline constexpr rex::SlotRow kScene10PlayerWatchSlots[] = {
    QF_SLOT_ADDRESS(Scene10PlayerWatch::kSlotUpdate, Scene10PlayerWatch::UpdateAddress),
};
inline constexpr rex::ClassTable kScene10PlayerWatchClass{.name = "Scene10PlayerWatch",
                                                          .image = Scene10PlayerWatch::kVTable,
                                                          .rows = kScene10PlayerWatchSlots};

// Scene 10: 95,604 bytes.
struct Scene10 {
  static constexpr GuestAddr kVTable = 0x8201E064;
  static constexpr uint32_t kSize = 95604;
  static constexpr int16_t kPhases = 8;
  static constexpr uint32_t kLevelOffset = 100;        // the settings keep level - 100
  static constexpr uint32_t kStartFighterAction = 16;  // slot 8 of the first two fighters
  static constexpr uint32_t kPartnerController = 49;   // the scene makes it: option-driven

  Scene9 base;
  Scene10PlayerWatch watches[2];     // +94200, +94244: slots 0 and 1
  DisplayObject54 extensionDisplay;  // +94288

  // `CreateScene10`, called through the scene switch's creators' table.
  QF_STATIC_ROUTINE(0x824E9138, GuestAddr, Create);
  QF_STATIC_ROUTINE(0x824E8F98, GuestAddr, Construct, GuestAddr scene);
  // Writes the level of each watched fighter that still exists back into the game-mode-2
  // character records, then Scene9's share.
  QF_STATIC_ROUTINE(0x824E9058, void, Destruct, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;  // 0x824E90E8
  // Eight phases; 8 and above run nothing and answer 1.
  QF_STATIC_ROUTINE(0x824E9180, uint32_t, RunPhase, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824E8930, void, SpawnParticipantsAndStart, GuestAddr scene);
  // Phase 7: result 1 when none yet, all sound stopped, the result handed to the holder.
  QF_STATIC_ROUTINE(0x824E8530, uint32_t, RunExitPhase, GuestAddr scene);

  // Play (scene10_play.cpp): the phase machine every frame, one simulation step from phase 4 on.
  QF_STATIC_ROUTINE(0x824E92C8, void, Update, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824E8588, void, Draw, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824E83A8, uint32_t, PhaseSetUp, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824E89F0, uint32_t, PhaseResult, GuestAddr scene);
  QF_STATIC_ROUTINE(0x824E8468, uint32_t, PhaseLeave, GuestAddr scene);
};
static_assert(offsetof(Scene10, watches) == 94200);
static_assert(offsetof(Scene10, extensionDisplay) == 94288);
static_assert(sizeof(Scene10) == Scene10::kSize);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(10).creator == Scene10::CreateAddress);

// Scene 10's class: the image's table, its controller creation of game mode 2 (slot 11, the slot
// ControllerFactory asks) and the two updates and two draw hooks it inherits from GamePlayScene
// answered here; its destructor, draw (slot 1, as scene 9's), update and participants' set-up by
// address. The set-up is the scene's own virtual
// operation that spawns the participants: scene 9's start hook calls it through the set-up slot
// (8), the one it overrides (chosen, not read from an image). The start hooks it does not override
// are scene 9's.
inline constexpr rex::SlotRow kScene10Slots[] = {
    QF_SLOT_ADDRESS(Scene::kSlotDestroy, 0x824E90E8),
    QF_SLOT_ADDRESS(Scene::kSlotTransitionHook, Scene10::DrawAddress),  // slot 1, as scene 9's
    QF_SLOT_ADDRESS(Scene::kSlotUpdate, Scene10::UpdateAddress),
    kGamePlaySceneUpdateSlots[0],
    kGamePlaySceneUpdateSlots[1],
    kGamePlaySceneDrawHookSlots[0],
    kGamePlaySceneDrawHookSlots[1],
    QF_SLOT(GamePlayScene::kSlotPrepareStart, Scene9::ApplySceneView),
    QF_SLOT(GamePlayScene::kSlotGetMusicTrack, Scene9::StartSceneMusic),
    QF_SLOT_ADDRESS(Scene9::kSlotSetUpParticipants, Scene10::SpawnParticipantsAndStartAddress),
    QF_SLOT(GamePlayScene::kSlotCreateControllerMode2, CreateOptionDrivenController),
};
inline constexpr rex::ClassTable kScene10Class{
    .name = "Scene10", .image = Scene10::kVTable, .rows = kScene10Slots};

// --- Scene 11 ----------------------------------------------------------------------------------

// One enemy group of scene 11 (nine at Scene11 +94812).
struct SpawnGroup {
  static constexpr int32_t kGroups = 9;
  static constexpr int32_t kVariants = 12;
  static constexpr int32_t kSpawnInterval = 60;  // frames between two spawns
  static constexpr int16_t kWaitForFile = 0, kStartKind = 1, kSpawning = 2, kWaitBeaten = 3;

  be<uint32_t> scene;       // +0: 0 makes the group idle
  be<int32_t> index;        // +4
  TimedCallbackSlot timer;  // +8: frames until the next spawn
  StateLatch state;         // +24
  uint8_t pad34[2];
  be<int32_t> kind;           // +36: the current fighter kind
  be<int32_t> nextKind;       // +40
  be<int32_t> firstSlot;      // +44
  be<int32_t> slots;          // +48
  be<int32_t> spawned;        // +52: of the current kind
  be<int32_t> quota;          // +56: per kind
  be<uint32_t> kinds;         // +60: s16 list of the image
  be<int32_t> kindCount;      // +64
  be<int32_t> kindCursor;     // +68: the entry after nextKind
  be<int32_t> variantCursor;  // +72: 0..11

  QF_STATIC_ROUTINE(0x8243CBB8, void, Init, GuestAddr group, GuestAddr scene, int32_t index);
  QF_STATIC_ROUTINE(0x8243E858, void, Step, GuestAddr group);
  // 1 to stop for this frame, 0 to run again.
  QF_STATIC_ROUTINE(0x8243DCC8, uint32_t, RunState, GuestAddr group);
};
static_assert(offsetof(SpawnGroup, timer) == 8);
static_assert(offsetof(SpawnGroup, state) == 24);
static_assert(offsetof(SpawnGroup, kind) == 36);
static_assert(offsetof(SpawnGroup, kinds) == 60);
static_assert(offsetof(SpawnGroup, variantCursor) == 72);
static_assert(sizeof(SpawnGroup) == 76);

// The groups' built-in values (the kinds lists lie one after another in the image, ending
// just before scene 11's table).
struct SpawnGroupRow {
  int32_t firstSlot;
  int32_t slots;
  int32_t quota;
  GuestAddr kinds;
  int32_t kindCount;
};
inline constexpr auto kSpawnGroupRows = std::to_array<SpawnGroupRow>({
    {.firstSlot = 1, .slots = 2, .quota = 4, .kinds = 0x8200DE20, .kindCount = 5},
    {.firstSlot = 3, .slots = 2, .quota = 4, .kinds = 0x8200DE20, .kindCount = 5},
    {.firstSlot = 5, .slots = 2, .quota = 4, .kinds = 0x8200DE20, .kindCount = 5},
    {.firstSlot = 7, .slots = 2, .quota = 4, .kinds = 0x8200DE2C, .kindCount = 5},
    {.firstSlot = 9, .slots = 2, .quota = 4, .kinds = 0x8200DE2C, .kindCount = 5},
    {.firstSlot = 11, .slots = 2, .quota = 4, .kinds = 0x8200DE2C, .kindCount = 5},
    {.firstSlot = 13, .slots = 4, .quota = 8, .kinds = 0x8200DE38, .kindCount = 3},
    {.firstSlot = 17, .slots = 4, .quota = 8, .kinds = 0x8200DE40, .kindCount = 4},
    {.firstSlot = 21, .slots = 1, .quota = 2, .kinds = 0x8200DE48, .kindCount = 21},
});
static_assert(kSpawnGroupRows.size() == size_t(SpawnGroup::kGroups));
// The groups own fighter slots 1 to 21 once each, in order.
constexpr bool GroupsCoverSlots1To21() {
  int32_t next = 1;
  for (const SpawnGroupRow& r : kSpawnGroupRows) {
    if (r.firstSlot != next || r.slots <= 0) return false;
    next += r.slots;
  }
  return next == 22;
}
static_assert(GroupsCoverSlots1To21());

// The track lengths of the image (s16 per track number, frames).
inline constexpr GuestAddr kMusicTrackLengths = 0x820083CC;

// Scene 11: 95,496 bytes.
struct Scene11 {
  static constexpr GuestAddr kVTable = 0x8200DE74;
  static constexpr uint32_t kSize = 95496;
  static constexpr int16_t kBuildPhase = 3, kFadeInPhase = 4, kPlayPhase = 7, kDefeatPhase = 8,
                           kFadeOutPhase = 10;
  static constexpr int32_t kTrackStartFrames = 180;
  static constexpr int32_t kTrackLead = 120;  // the next track is asked for this early
  // Virtual slots of the class (GamePlayScene's numbering).
  static constexpr uint32_t kSlotStartSceneMusic = GamePlayScene::kSlotGetStageType;  // 8
  static constexpr uint32_t kSlotSpawnEnemyFighter =
      GamePlayScene::kSlotCreateControllerMode2;                                          // 11
  static constexpr uint32_t kSlotSpawnPlayerFighter = GamePlayScene::kSlotGetMusicTrack;  // 9

  Scene9 base;
  ClampedCounter frameCounter;          // +94200
  Fader sceneFader;                     // +94212: its quad at +94292
  TimedCallbackSlot gameOverHoldTimer;  // +94440
  GraphicsObjectQuad overlayQuad;       // +94456
  uint8_t gameOverFlag;                 // +94680
  uint8_t pad94681[3];
  be<uint32_t> opponentScaleCounter;  // +94684: enemies spawned
  be<uint32_t> arrays[2][9];          // +94688
  StateLatch streamState;             // +94760
  uint8_t pad94770[2];
  be<int32_t> pendingFile;                      // +94772
  SpacedVector playlist;                        // +94776: s16 track numbers
  be<uint32_t> playlistIndex;                   // +94792
  TimedCallbackSlot trackTimer;                 // +94796
  SpawnGroup spawnGroups[SpawnGroup::kGroups];  // +94812

  // From phase 4 on the world, the timers and the music every frame.
  QF_STATIC_ROUTINE(0x8243EF68, void, Update, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243CF10, uint32_t, RunBuildPhase, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243D020, uint32_t, RunFadeInPhase, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243ECA0, uint32_t, RunPlayPhase, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243CE08, void, StepMusicPlaylist, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243D4B8, void, SpawnPlayerFighter, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243E2E8, void, Destruct, GuestAddr scene);

  // `CreateScene11`: operator new of the scene, then the constructor; 0 when there is no memory.
  // The scene switch calls it through its creators' table.
  QF_STATIC_ROUTINE(0x8243E810, GuestAddr, Create);
  // Scene 9's constructor, the class table, the cover fader (opaque black at once), the two timers,
  // the game-over picture (main pack block 88, hidden), the playlist empty and the nine groups.
  QF_STATIC_ROUTINE(0x8243E088, GuestAddr, Construct, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;  // 0x8243E8E0
  // Slot 1, the draw: from phase 4 on the world, the cover fader and, once the game-over flag is
  // set, the picture (answered in the image's table, kScene11Class).
  static void Draw(Guest g, GuestAddr scene);
  // Slot 3 (PrepareStart), the class's override whose body is empty: answered in the image's
  // table (kScene11Class). The slot is chosen from the one override the class has left.
  static void PrepareStart(Guest g, GuestAddr scene);

  // Slot 11: one enemy of `kind` into `slot` beyond an edge of the view.
  QF_STATIC_ROUTINE(0x8243D538, void, SpawnEnemyFighter, GuestAddr scene, int32_t kind,
                    int32_t slot, int32_t variant);

  // The phase machine and its phases 5, 6 and 8 to 11 (scene11_play.cpp): 0 to run again at once,
  // 1 when the frame's work is done.
  static constexpr int16_t kPhases = 12;
  static constexpr int16_t kIntroPhase = 5, kReadyWaitPhase = 6, kGameOverHoldPhase = 9,
                           kFinishPhase = 11;
  QF_STATIC_ROUTINE(0x8243ED88, uint32_t, RunState, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243D848, uint32_t, PhaseIntro, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243D930, uint32_t, PhaseReadyWait, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243D0B0, uint32_t, PhaseGameOverFade, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243D1F8, uint32_t, PhaseGameOverHold, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243D2E8, uint32_t, PhaseExitFade, GuestAddr scene);
  QF_STATIC_ROUTINE(0x8243D3C0, uint32_t, PhaseFinish, GuestAddr scene);

  // Slot 8: a new shuffle of the image's tracks into the playlist, its first track requested.
  QF_STATIC_ROUTINE(0x8243E930, uint32_t, StartSceneMusic, GuestAddr scene);

  // Keeps the resource set in step with the spawn groups' kinds, one missing fighter file at a
  // time (scene11_streaming.cpp): states 0 scan, 1 pause the unpack workers, 2 swap.
  static constexpr int16_t kStreamScan = 0, kStreamPause = 1, kStreamSwap = 2;
  QF_STATIC_ROUTINE(0x8243E360, void, StreamSpawnFiles, GuestAddr scene);
  // Starts loading the fighter file of `index` into the named-buffer cache unless it is in the set
  // (nothing for a negative index or a file the loaded pack lacks).
  static void RequestResourceFileByIndex(Guest g, GuestAddr scene, int32_t index);
};
static_assert(offsetof(Scene11, frameCounter) == 94200);
static_assert(offsetof(Scene11, sceneFader) == 94212);
static_assert(offsetof(Scene11, sceneFader) + offsetof(Fader, quad) == 94292);
static_assert(offsetof(Scene11, gameOverHoldTimer) == 94440);
static_assert(offsetof(Scene11, overlayQuad) == 94456);
static_assert(offsetof(Scene11, opponentScaleCounter) == 94684);
static_assert(offsetof(Scene11, streamState) == 94760);
static_assert(offsetof(Scene11, playlist) == 94776);
static_assert(offsetof(Scene11, playlistIndex) == 94792);
static_assert(offsetof(Scene11, trackTimer) == 94796);
static_assert(offsetof(Scene11, spawnGroups) == 94812);
static_assert(sizeof(Scene11) == Scene11::kSize);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(11).creator == Scene11::CreateAddress);

// Each list ends where the next begins (4-byte aligned), the last just before the class table.
constexpr bool KindListsAreContiguous() {
  for (size_t i = 1; i < kSpawnGroupRows.size(); ++i) {
    const SpawnGroupRow& a = kSpawnGroupRows[i - 1];
    const SpawnGroupRow& b = kSpawnGroupRows[i];
    if (b.kinds != a.kinds && b.kinds != a.kinds + ((2 * uint32_t(a.kindCount) + 3) & ~3u))
      return false;
  }
  const SpawnGroupRow& l = kSpawnGroupRows.back();
  return l.kinds + ((2 * uint32_t(l.kindCount) + 3) & ~3u) == Scene11::kVTable;
}
static_assert(KindListsAreContiguous());

// The scene at `scene` through its view.
inline Scene11& Scene11View(Guest g, GuestAddr scene) {
  return g.ref<Scene11>(scene);
}

// Scene 11's class: the image's table (its destructor, update, music start and spawns by address),
// its draw, the two updates and two draw hooks it inherits from GamePlayScene and its empty
// PrepareStart answered here. The draw takes slot 1, the draw every scene's transition runs before
// its update (as the stage's and scene 9's). The music start is slot 8, which the music step calls
// to refill a used-up playlist. The build phase calls slots 3 and 9 of the scene; 3 is the empty
// PrepareStart, and the spawn of the player's fighter, a virtual operation of the scene, is the one
// other it can be (slot 9). Slots 1 and 9 are chosen here, not read from an image.
inline constexpr rex::SlotRow kScene11Slots[] = {
    QF_SLOT_ADDRESS(Scene::kSlotDestroy, 0x8243E8E0),
    QF_SLOT(Scene::kSlotTransitionHook, Scene11::Draw),
    QF_SLOT_ADDRESS(Scene::kSlotUpdate, Scene11::UpdateAddress),
    kGamePlaySceneUpdateSlots[0],
    kGamePlaySceneUpdateSlots[1],
    kGamePlaySceneDrawHookSlots[0],
    kGamePlaySceneDrawHookSlots[1],
    QF_SLOT(GamePlayScene::kSlotPrepareStart, Scene11::PrepareStart),
    QF_SLOT_ADDRESS(Scene11::kSlotStartSceneMusic, Scene11::StartSceneMusicAddress),
    QF_SLOT_ADDRESS(Scene11::kSlotSpawnPlayerFighter, Scene11::SpawnPlayerFighterAddress),
    QF_SLOT_ADDRESS(Scene11::kSlotSpawnEnemyFighter, Scene11::SpawnEnemyFighterAddress),
};
inline constexpr rex::ClassTable kScene11Class{
    .name = "Scene11", .image = Scene11::kVTable, .rows = kScene11Slots};

// 1 when `kind` is negative or the resource set holds its file; the scene is not read.
QF_ROUTINE(0x8243DBC0, uint32_t, IsResourceFileByIndexLoaded, GuestAddr scene, int32_t kind);

// --- Participants (participants.cpp) ------------------------------------------------------------

// The centre of the view bounds (16.16), rounded toward zero.
constexpr int32_t ArenaViewCentre(int32_t left, int32_t right) {
  return int32_t((int64_t(left) + int64_t(right)) / 2);
}
// One start point of the arena grid: x relative to the view's centre, depth z (16.16). Even
// orders stand left of the centre, odd ones right; a fighter faces (o & 1) towards the centre.
struct ArenaStartPoint {
  int32_t dx;
  int32_t z;
};
inline constexpr int32_t kGridNear = rex::ppc::Fixed16(80), kGridFar = rex::ppc::Fixed16(240),
                         kGridDepth = rex::ppc::Fixed16(96);
inline constexpr auto kArenaStartGrid = std::to_array<ArenaStartPoint>({
    {-kGridNear, 0},
    {kGridNear, 0},
    {-kGridNear, kGridDepth},
    {kGridNear, kGridDepth},
    {-kGridNear, 2 * kGridDepth},
    {kGridNear, 2 * kGridDepth},
    {-kGridFar, 0},
    {kGridFar, 0},
    {-kGridFar, kGridDepth},
    {kGridFar, kGridDepth},
    {-kGridFar, 2 * kGridDepth},
    {kGridFar, 2 * kGridDepth},
});
static_assert(kArenaStartGrid.size() == kParticipantSlots);
constexpr bool GridFacesTheCentre() {
  for (size_t o = 0; o < kArenaStartGrid.size(); ++o) {
    if ((kArenaStartGrid[o].dx > 0) != ((o & 1) == 1)) return false;
  }
  return true;
}
static_assert(GridFacesTheCentre());

// The music tables of the image: the track count (u32), the track ids it shuffles or draws from
// (s16), and the track of each music choice (u32 per choice 0..22).
inline constexpr GuestAddr kMusicTrackCount = 0x820070FC;
inline constexpr GuestAddr kMusicTrackIds = 0x820083FC;
inline constexpr GuestAddr kMusicChoiceTracks = 0x8201E0A0;
inline constexpr uint32_t kMusicTrackChoices = 23;  // the tracks PlayMusicTrack has names for

}  // namespace qf
