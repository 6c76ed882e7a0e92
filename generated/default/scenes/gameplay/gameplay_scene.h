// GamePlayScene, the base of every in-game scene (the stage and every stage type, scenes 9, 10 and
// 11): the scene phase its derived classes run their machines on, twelve pad listeners, the layer
// projection, the Hud, three background layers with their colour fades, the graphics block of the
// placed objects and a pair of cue tracks. Its constructor also puts the per-play records back to
// their start values, so every entry into a game-play scene starts from them.
//
// The derived class's start feeds the eight parameter words (records of the game image) to the
// layer operations and CreatePlacedObjects; its update runs UpdateLayerColourFades once a frame.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/scenes/scene.h"
#include "core/sound/cue_slot.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/debug_hook_notice.h"
#include "scenes/hud/hud.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Image constants of the layer windows (floats).
inline constexpr GuestAddr kLayerWindowHalfWidthMode1 = 0x82019958;
// The two strip classes' float at +524, set after construction (kinds 21 and 22).
inline constexpr GuestAddr kStripTuningKind21 = 0x82019E44;
inline constexpr GuestAddr kStripTuningKind22 = 0x82018B30;

// Where scenes 9, 10 and 11 keep the address of their scene definition record (a Scene9 member;
// its view lands with that class).
inline constexpr uint32_t kSceneDefinitionWord = 91440;
// The three bytes of the 56-byte scene definition record that ApplyLayerOptions reads.
inline constexpr uint32_t kSceneDefinitionLayer2InFront = 50;  // non-zero: layer 2 in draw layer 0
inline constexpr uint32_t kSceneDefinitionLayer2Wrap = 51;     // non-zero: layer 2 u address 0
inline constexpr uint32_t kSceneDefinitionLayer3Wrap = 52;     // non-zero: layer 3 u address 0

// The scroll view of the background layers: the depth records of the three layers, each layer's
// projected offset and scale (the first two layers' texture windows follow them) and the texture
// span of the ground strips.
struct LayerProjection {
  be<uint32_t> depthRecords[3];  // LayerDepthRecord; 0 until the stage parameters are applied
  Vec2 offsets[3];
  be<float> scales[3];
  be<float> stripSpan;

  // The pointers 0, the offsets and scales the rest level, the span the full level.
  static void Construct(Guest g, GuestAddr projection);
  // The texture window of layer 1's (layer 2's) graphic for the first (second) offset and scale.
  // A graphic whose texture width or height is 0 (never bound) keeps its window.
  static void ApplyFirstLayerWindow(Guest g, GuestAddr projection, GuestAddr graphic);
  static void ApplySecondLayerWindow(Guest g, GuestAddr projection, GuestAddr graphic);
  // `GamePlayScene::ApplyStageParameters` (also named RefreshMemberFromGlobalRecord and
  // `LayerView::ApplyViewRecord`), at stage start with the stage type's parameter record: the
  // depth records, the three halfwords of ScaleRecord, the strip span, and the depths of layers 2
  // and 1 from their records when they have one. A null record changes nothing.
  QF_STATIC_ROUTINE(0x824D3208, void, ApplyStageParameters, GuestAddr projection, GuestAddr record);
  // Each layer's offset and scale for the view of this frame (ScaleRecord's view halfwords and
  // PlayWork's camera): the nearer a layer lies, the more it moves. A layer without a depth record
  // lies at ScaleRecord's depth of its layer (the ground, layer 3, at depth 0).
  static void Compute(Guest g, GuestAddr projection);
  // Rebuilds the ground's rows (layer 3's band strip `layer`) from the strip start depth towards
  // the view, one unit a step, a row wherever the projected height has moved a full level since
  // the last; it stops below the screen's last row, or after kGroundStripMaxSteps steps.
  static void BuildGroundStrips(Guest g, GuestAddr projection, GuestAddr layer);
};
static_assert(offsetof(LayerProjection, offsets) == 12);
static_assert(offsetof(LayerProjection, scales) == 36);
static_assert(sizeof(LayerProjection) == 52);

// A background layer's depth record (constant data of the stage type).
struct LayerDepthRecord {
  be<uint16_t> word0;
  be<uint16_t> depth;  // whole units
};
static_assert(sizeof(LayerDepthRecord) == 4);

// The stage parameter record (constant data of each stage type, from its table getter): the
// layers' depth records and the values the projection starts from.
struct StageParameterRecord {
  be<uint32_t> depthRecords[3];  // layers 1 and 2 may be 0; layer 3's is read as it stands
  be<uint16_t> screenBaseY;      // to ScaleRecord's screen_base_y
  be<uint16_t> stageValueB;      // to stage_value_b
  be<uint16_t> stripStartDepth;  // to strip_start_depth
  uint8_t pad18[2];
  be<float> stripSpan;
};
static_assert(offsetof(StageParameterRecord, screenBaseY) == 12);
static_assert(offsetof(StageParameterRecord, stripStartDepth) == 16);
static_assert(offsetof(StageParameterRecord, stripSpan) == 20);

// The layer projection's layout values (no word of the image is known for them): named once
// here, and the tests use these names. The view is 640 units wide and 480 high, the screen 1280
// by 720: outside display mode 1 the ground's centre and heights are scaled by kStripScale.
inline constexpr float kViewCentreX = 320.0f;        // added to every projected x offset
inline constexpr float kStripScale = 1.5f;           // projected heights (and the centre)
inline constexpr float kStripBiasY = 360.0f;         // added to projected heights: the horizon
inline constexpr float kStripStartY = 0.0f;          // the height before the first row
inline constexpr float kStripEndY = 720.0f;          // the loop stops once a height passes it
inline constexpr float kStripHalfWidth = 640.0f;     // a row's half-width at unit scale
inline constexpr float kStripHalfWidthAlt = 320.0f;  // the same in display mode 1
// Steps of the ground's loop in one frame beyond which data that never reach kStripEndY stop.
inline constexpr uint32_t kGroundStripMaxSteps = 10000;

// The diagnostic overlay's layout (no word of the image is known for them either): the text
// scale, the left margin, the top line (the sum of the two) and the heading's green and blue.
inline constexpr float kDiagnosticTextScale = 0.75f;
inline constexpr float kDiagnosticLeft = 32.0f;
inline constexpr float kDiagnosticTop = 24.0f;
inline constexpr float kDiagnosticTopMargin = 16.0f;
inline constexpr float kDiagnosticHeadingGreenBlue = 0.5f;

// The formats of the fighter listing (image data, UTF-16). The distance of the first two fighters:
// |dx|, |dy|, |dz| as raw 16.16 words, then in whole units.
inline constexpr GuestAddr kDebugDistanceRawFormat = 0x8201A230;
inline constexpr GuestAddr kDebugDistanceUnitsFormat = 0x8201A1D8;
// A fighter's block, after its name line: the position (x, y, z as floats) in both sets.
inline constexpr GuestAddr kDebugFighterPositionFormat = 0x8201A288;
// Slots 0 to 6: facing (signed), command, reaction (signed), hit strength.
inline constexpr GuestAddr kDebugFighterStatusFormat = 0x8201A028;
// Both sets: the reaction code, the two team bytes and the hit mask.
inline constexpr GuestAddr kDebugFighterSidesFormat = 0x8201A2D0;
// Slots 0 to 6: gauge A; gauge B; gauge C with the experience and the score.
inline constexpr GuestAddr kDebugFighterGaugeAFormat = 0x8201A108;
inline constexpr GuestAddr kDebugFighterGaugeBFormat = 0x8201A124;
inline constexpr GuestAddr kDebugFighterGaugeCFormat = 0x8201A140;
// Slots 7 to 31: the velocity (floats); the halfword before gauge A and gauges A, B and C; the
// level and the first two stat bytes; the other four stat bytes; the experience.
inline constexpr GuestAddr kDebugFighterVelocityFormat = 0x82019E48;
inline constexpr GuestAddr kDebugFighterHalvesFormat = 0x82019EF8;
inline constexpr GuestAddr kDebugFighterStatsAFormat = 0x82019F48;
inline constexpr GuestAddr kDebugFighterStatsBFormat = 0x82019FA0;
inline constexpr GuestAddr kDebugFighterExperienceFormat = 0x8201A010;

// Layer 3's graphic: the band strip and one word of its own that nothing here reads.
struct LayerGraphicsExt {
  GraphicsObjectBandStrip strip;
  be<uint32_t> word160;
};
static_assert(sizeof(LayerGraphicsExt) == 164);

// A layer's colour fade: legs of `frames` frames from A to B and back (0 frames: no fade).
struct LayerFadeScript {
  be<int32_t> frames;
  Vec4 a;
  Vec4 b;
};
static_assert(offsetof(LayerFadeScript, b) == 20);

// The records of the game image the layer operations read.
struct LayerSelection {
  be<int16_t> layers[3];      // pack directory index of layers 1, 2 and 3; negative: leave unbound
  be<int16_t> placedObjects;  // of placedObjectGraphics; negative: leave it as it is
};
static_assert(sizeof(LayerSelection) == 8);

struct SceneColourRecord {
  be<float> object[3];     // r, g, b of the object colour
  be<float> layers[3][3];  // base colours of layers 1, 2 and 3
};
static_assert(sizeof(SceneColourRecord) == 48);

struct GamePlayScene {
  static constexpr uint32_t kPadListeners = 12;
  static constexpr uint32_t kLayers = 3;

  Scene base;
  StateLatch phase;  // +12: only the derived classes interpret it
  uint8_t pad22[2];
  TimedCallbackSlot sceneTimer;               // +24
  InputListener padListeners[kPadListeners];  // +40: listener k reads pad k
  be<uint32_t> placedObjectGraphics;          // +2536: the block every placed object binds to
  be<uint32_t> viewRecord;                    // +2540: the eight parameter words (image records)
  be<uint32_t> layerSelection;                // +2544: LayerSelection
  be<uint32_t> displayLayout;                 // +2548
  be<uint32_t> sceneColours;                  // +2552: SceneColourRecord
  be<uint32_t> placementTable;                // +2556: PlacementTable
  be<uint32_t> layerFadeScripts[kLayers];     // +2560: LayerFadeScript or 0
  LayerProjection layerProjection;            // +2572
  Hud hud;                                    // +2624
  Vec4 layerColours[kLayers];                 // +85636: added to SceneWork's additive colours
  StateLatch layerFadeStates[kLayers];        // +85684
  uint8_t pad85714[2];
  TimedCallbackSlot layerFadeTimers[kLayers];  // +85716
  CueSlot trackCues[2];                        // +85764
  be<uint32_t> activeTrack;                    // +85788: 0 or 1
  TimedCallbackSlot crossFadeTimer;            // +85792
  GraphicsObjectFixedRect layerGraphics[2];    // +85808, +86004: layers 1 and 2
  LayerGraphicsExt layer3Graphic;              // +86200

  // Virtual slots after Scene's 0..2, in the order every game-play scene keeps (the stage's
  // getters among them); the derived classes answer them.
  static constexpr uint32_t kSlotPrepareStart = 3;
  static constexpr uint32_t kSlotEarlyUpdate = 4;  // the class's own answer: StepTrackFade
  // Once a frame after the frame's world steps (however many fast-forward runs), and from the scale
  // debug page after it changes a projection value; the class's own answer: UpdateLayers.
  static constexpr uint32_t kSlotLateUpdate = 5;
  // The two draw hooks DrawScene calls last; the class's own answers are the debug text's fighter
  // listing (DrawFighterDebugText) and the debug-hook notice (DrawDebugHookNotice).
  static constexpr uint32_t kSlotDrawHookA = 6;
  static constexpr uint32_t kSlotDrawHookB = 7;
  static constexpr uint32_t kSlotGetStageType = 8;
  static constexpr uint32_t kSlotGetMusicTrack = 9;
  static constexpr uint32_t kSlotGetMusicOption = 10;
  static constexpr uint32_t kSlotCreateControllerMode2 = 11;  // the stage's RunSteps
  static constexpr uint32_t kSlotCreateController = 12;
  static constexpr uint32_t kTableSlots = 13;

  // Scene's constructor and the class table, the members, the listeners bound to pads 0..11, and
  // the per-play records, button bindings, collision system and object registry reset. The block
  // is cleared first. Answers the scene.
  QF_STATIC_ROUTINE(0x824D5B10, GuestAddr, Construct, GuestAddr scene);
  // `GamePlayScene::~GamePlayScene`: the collision box view, the object registry and the attached
  // displays go, then the members in reverse order (layers last first, cue slots 1 then 0, the
  // Hud, listeners 11 down to 0) and Scene's share.
  QF_STATIC_ROUTINE(0x824D3E60, void, Destruct, GuestAddr scene);
  // Slot 0 of the class's table: Destruct, then operator delete when bit 0 of `flags` is set.
  static GuestAddr Destroy(Guest g, GuestAddr scene, uint32_t flags);

  // Binds the layer graphics (draw layers 0, 3, 2) and the placed objects' block to entries of
  // the scene graphics pack; a negative index skips its item, no pack changes nothing.
  QF_STATIC_ROUTINE(0x824D3F08, void, BindLayerGraphics, GuestAddr scene, GuestAddr selection);
  // Layer 2's draw layer and the two layers' u address modes from the scene definition record of
  // scenes 9, 10 and 11.
  QF_STATIC_ROUTINE(0x824E9620, void, ApplyLayerOptions, GuestAddr scene);
  // The object colour and the three layer base colours of SceneWork (r, g, b only).
  QF_STATIC_ROUTINE(0x824D3A30, void, ApplySceneColours, GuestAddr scene, GuestAddr record);
  // Once a frame: each layer with a fade script steps its fade and its countdown.
  QF_STATIC_ROUTINE(0x824D5068, void, UpdateLayerColourFades, GuestAddr scene);
  // After the objects' update pass, the world's step of every game-play scene (the stage, scenes
  // 9, 10 and 11): the play-frame count, the view, the second and reaping passes with the
  // collision between, the fighter slots and the layer fades. The scene's late update (slot 5)
  // is not among them: the scene's update calls it once a frame, after the frame's last step.
  static void RunWorldPasses(Guest g, GuestAddr scene);
  // One step of layer `layer`'s fade; always done for the frame (1).
  static uint8_t StepLayerColourFade(Guest g, GuestAddr scene, uint32_t layer, GuestAddr script);
  // Creates and places the objects of the placement table, in table order (Placed objects below).
  QF_STATIC_ROUTINE(0x824D4BC0, void, CreatePlacedObjects, GuestAddr scene, GuestAddr table);

  // Slot 5, once a frame: the view halfwords of ScaleRecord from PlayWork's camera (with the
  // screen shake), the layer projection, the first two layers' texture windows, the ground's rows,
  // then each layer's vertex update.
  static void UpdateLayers(Guest g, GuestAddr scene);
  // The diagnostic overlay, once a frame from the stage's diagnostics: the text mode and scale
  // reset, then by the display switches' bits 0x1, 0x2 and 0x4 the view and scroll values of
  // PlayWork with its tracked points, the projection, and the game flow bytes, one line each.
  static void DrawDiagnostics(Guest g, GuestAddr scene);
  // Slot 6, the debug text's fighter listing (the scene is not read): text mode one, frame flag
  // bit 2 clear and the listing's scale, then from the listing's first line down, with bit 0 of
  // the debug switches (SystemSwitches' third word) the distance of the fighters of slots 0 and 1
  // in game mode 2 and the block of each fighter of slots 0 to 6, and with bit 1 the block of each
  // fighter of slots 7 to 31; an empty slot leaves no gap, an empty line follows each part. A
  // block is the kind's name (tinted, printed as text), then in white the lines of the formats
  // named above.
  static void DrawFighterDebugText(Guest g, GuestAddr scene);

  // Once a frame after the derived class's start: the world objects, the collision box view and
  // the attached displays, layers 1..3 by the display switches (base colour, placement plus
  // offset; layer 3 at the front of its draw layer), the Hud, then slots 6 and 7.
  QF_STATIC_ROUTINE(0x824D5110, void, DrawScene, GuestAddr scene);

  // At stage start, with the stage type's three-float layout entry: display mode 1 switches the
  // composition pass off (screen flag B 0) and keeps its parameters; the other modes switch it on
  // and take the entry as its first three parameters. The scene is not read.
  QF_STATIC_ROUTINE(0x824D39B0, void, ApplyDisplayModeLayout, GuestAddr scene, GuestAddr layout);
  // `value` into the first flag byte of every pad listener, pad 0 to pad 11.
  static void SetTwelveEntryFlags(Guest g, GuestAddr scene, uint8_t value);
  // The union of the newly pressed words of the pads the twelve player slots use (a pad shared by
  // two slots counts once; a pad outside 0..11 adds nothing).
  QF_STATIC_ROUTINE(0x824D44B0, uint32_t, CollectPlayerPressedBits, GuestAddr scene);

  // The cue pair: one track is active; a switch starts the new cue on the other track at the rest
  // level and cross-fades over `fadeSteps` steps of StepTrackFade (one a frame), after which the
  // old track's cue is stopped.
  QF_STATIC_ROUTINE(0x824D3CE8, void, PlayCueOnActiveTrack, GuestAddr scene, int32_t soundId);
  static void StopActiveTrackCue(Guest g, GuestAddr scene);
  static void SetActiveTrackCueLevel(Guest g, GuestAddr scene, float level);
  QF_STATIC_ROUTINE(0x824D4418, void, SwitchActiveTrackCue, GuestAddr scene, int32_t soundId,
                    int32_t fadeSteps);
  static void StepTrackFade(Guest g, GuestAddr scene);

  // Placing: binds the object's display to placedObjectGraphics (slot 6), sets its first frame
  // and, through ApplyPlacement, its position, depth factor and facing from the record. The first
  // for the 640-byte objects (draw layer 6 below depth -48, 2 for the depth code halfway between
  // the layers), the second for the two strip classes (also their point count and width). A null
  // object is left alone.
  QF_STATIC_ROUTINE(0x824D4040, void, PlaceHitObject, GuestAddr scene, GuestAddr object,
                    GuestAddr record);
  QF_STATIC_ROUTINE(0x824D3C70, void, PlaceObject, GuestAddr scene, GuestAddr object,
                    GuestAddr record);
  // Position (whole units to 16.16; the three depth codes take the layer depths of ScaleRecord),
  // depth factor (from the depth when the record's is 0) and facing. The scene is not read.
  QF_STATIC_ROUTINE(0x824D3B68, void, ApplyPlacement, GuestAddr scene, GuestAddr object,
                    GuestAddr record);
};
static_assert(offsetof(GamePlayScene, phase) == 12);
static_assert(offsetof(GamePlayScene, sceneTimer) == 24);
static_assert(offsetof(GamePlayScene, padListeners) == 40);
static_assert(offsetof(GamePlayScene, placedObjectGraphics) == 2536);
static_assert(offsetof(GamePlayScene, viewRecord) == 2540);
static_assert(offsetof(GamePlayScene, layerFadeScripts) == 2560);
static_assert(offsetof(GamePlayScene, layerProjection) == 2572);
static_assert(offsetof(GamePlayScene, hud) == 2624);
static_assert(offsetof(GamePlayScene, layerColours) == 85636);
static_assert(offsetof(GamePlayScene, layerFadeStates) == 85684);
static_assert(offsetof(GamePlayScene, layerFadeTimers) == 85716);
static_assert(offsetof(GamePlayScene, trackCues) == 85764);
static_assert(offsetof(GamePlayScene, activeTrack) == 85788);
static_assert(offsetof(GamePlayScene, crossFadeTimer) == 85792);
static_assert(offsetof(GamePlayScene, layerGraphics) == 85808);
static_assert(offsetof(GamePlayScene, layerGraphics) + sizeof(GraphicsObjectFixedRect) == 86004);
static_assert(offsetof(GamePlayScene, layer3Graphic) == 86200);
static_assert(sizeof(GamePlayScene) == 86364);

// The name of resource set `index`'s second file into the string `out`: the display mode's
// directory, the set's base name and the extension; empty when the set has no second file or the
// index lies outside 0..65.
QF_ROUTINE(0x824D30F8, void, ComposeSecondResourceFileName, GuestAddr out, int32_t index);
inline constexpr int32_t kResourceSets = 66;
// The fixed parts of a second file's name (no word of the image is known for them).
inline constexpr char kSecondFileDirectoryMode1[] = "bg_wide\\";
inline constexpr char kSecondFileDirectory[] = "bg_s\\";
inline constexpr char kSecondFileExtension[] = ".pak";
static_assert(sizeof(kSecondFileDirectoryMode1) == 9 && sizeof(kSecondFileDirectory) == 6);

// Background layer `layer`'s graphic (0 and 1: the fixed rects, 2: the band strip).
constexpr GuestAddr GamePlaySceneLayerGraphic(GuestAddr scene, uint32_t layer) {
  return layer < 2 ? scene + uint32_t(offsetof(GamePlayScene, layerGraphics) +
                                      sizeof(GraphicsObjectFixedRect) * layer)
                   : scene + uint32_t(offsetof(GamePlayScene, layer3Graphic));
}

// The class's own answers of the two updates: the music's cross-fade step and the layer update. A
// derived class's image table inherits them and names them among its own rows, as it does the
// draw hooks below (a class that answers a slot itself keeps its own answer).
inline constexpr rex::SlotRow kGamePlaySceneUpdateSlots[] = {
    QF_SLOT(GamePlayScene::kSlotEarlyUpdate, GamePlayScene::StepTrackFade),
    QF_SLOT(GamePlayScene::kSlotLateUpdate, GamePlayScene::UpdateLayers),
};
// The class's own answers of the two draw hooks: the debug text's fighter listing and notice. A
// derived class's image table inherits them and names them among its own rows.
inline constexpr rex::SlotRow kGamePlaySceneDrawHookSlots[] = {
    QF_SLOT(GamePlayScene::kSlotDrawHookA, GamePlayScene::DrawFighterDebugText),
    QF_SLOT(GamePlayScene::kSlotDrawHookB, DrawDebugHookNotice),
};
// The class table every game-play scene starts with (no word of the image is known for it): the
// destructor, the two updates and the two draw hooks; the other slots answer as routines not built.
inline constexpr rex::SlotRow kGamePlaySceneSlots[] = {
    QF_SLOT(Scene::kSlotDestroy, GamePlayScene::Destroy),
    kGamePlaySceneUpdateSlots[0],
    kGamePlaySceneUpdateSlots[1],
    kGamePlaySceneDrawHookSlots[0],
    kGamePlaySceneDrawHookSlots[1],
};
inline constexpr rex::ClassTable kGamePlaySceneClass{
    .name = "GamePlayScene", .slots = GamePlayScene::kTableSlots, .rows = kGamePlaySceneSlots};

}  // namespace qf
