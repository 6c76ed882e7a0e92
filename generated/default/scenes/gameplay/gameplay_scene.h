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
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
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
  be<uint32_t> depthRecords[3];
  Vec2 offsets[3];
  be<float> scales[3];
  be<float> stripSpan;

  // The pointers 0, the offsets and scales the rest level, the span the full level.
  static void Construct(Guest g, GuestAddr projection);
  // The texture window of layer 1's (layer 2's) graphic for the first (second) offset and scale.
  // A graphic whose texture width or height is 0 (never bound) keeps its window.
  static void ApplyFirstLayerWindow(Guest g, GuestAddr projection, GuestAddr graphic);
  static void ApplySecondLayerWindow(Guest g, GuestAddr projection, GuestAddr graphic);
  // The scene's view record into the projection (not built yet; the arena scenes' build calls it).
  QF_STATIC_FORWARDER(0x824D3208, void, ApplyStageParameters, GuestAddr projection,
                      GuestAddr record);
};
static_assert(offsetof(LayerProjection, offsets) == 12);
static_assert(offsetof(LayerProjection, scales) == 36);
static_assert(sizeof(LayerProjection) == 52);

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
  static constexpr uint32_t kSlotEarlyUpdate = 4;
  static constexpr uint32_t kSlotLateUpdate = 5;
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
  // One step of layer `layer`'s fade; always done for the frame (1).
  static uint8_t StepLayerColourFade(Guest g, GuestAddr scene, uint32_t layer, GuestAddr script);
  // Creates and places the objects of the placement table, in table order (Placed objects below).
  QF_STATIC_ROUTINE(0x824D4BC0, void, CreatePlacedObjects, GuestAddr scene, GuestAddr table);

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

// The class table every game-play scene starts with (made once per run; its only row is slot 0).
GuestAddr GamePlaySceneTable(Guest g);

}  // namespace qf
