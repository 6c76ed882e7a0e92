// Scene 13, the extras screen: a top menu that opens a sound test, a viewer of the fighter kinds
// (picture, animated sprite and sound list of each), a picture gallery, the list of presentations
// (played by scene 12, exit code 2) and a movie. The menu positions live in PlayerSetup, so coming
// back from scene 12 reopens the presentation list on the presentation just played. Main thread
// only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/movie/movie_player.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "core/sound/cue_slot.h"
#include "core/sprites/sprite_object_a.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "ui/elements/sprite_pair.h"
#include "ui/elements/text_box_list.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/extras_panels.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Scene13 {
  static constexpr GuestAddr kVTable = 0x8208944C;
  enum State : int16_t {
    kStart,
    kFadeIn,
    kTopMenu,
    kSoundTest,
    kViewerMenu,
    kGalleryMenu,
    kPresentationMenu,
    kWaitViewerArchive,
    kKindViewer,
    kKindSoundList,
    kGallery,
    kMovie,
    kFadeOut,
    kStopLoader,
    kHandOver,
    kStates
  };
  enum Screen : uint32_t { kShowMenus, kShowViewer, kShowGallery, kShowMovie };
  static constexpr uint32_t kQuads = 6, kPictures = 5, kTexts = 3;
  static constexpr uint32_t kExitTitle = 1, kExitPresentation = 2;
  // The image words naming the gallery archive (loaded whole on construction) and the viewer
  // archive (requested from the file loader).
  static constexpr GuestAddr kGalleryArchiveName = 0x82921548, kViewerArchiveName = 0x8292154C;
  // Image data: per kind, the address of its s16 effect ids and their count (two words).
  static constexpr GuestAddr kKindSounds = 0x82921570;

  Scene base;
  StateLatch state;  // +12
  uint8_t pad22[2];
  TimedCallbackSlot callbackSlot;  // +24
  InputListener input;             // +40: its pad copy holds the newly pressed bits (+68)
  UiSpritePair spritePair;         // +248
  UiTextBoxList textBoxes;         // +616
  MenuWidget topMenu;              // +6532
  SoundTestPanel soundTestMenu;    // +8248
  FighterPickerPanel viewerMenu;   // +9972
  PageCounterPanel soundListMenu;  // +11696: entry the kind, page the sound, count the sounds
  EntryPickerPanel galleryMenu;    // +13428
  MenuWidget presentationMenu;     // +15152
  be<uint16_t> stateAfterOpening;  // +16868
  uint8_t pad16870[2];
  CueSlot voiceCue;                 // +16872
  CueSlot effectCue;                // +16884
  be<int32_t> viewerFadeCountdown;  // +16896
  uint8_t manyKindsUnlocked;        // +16900
  uint8_t pad16901[3];
  be<uint32_t> drawPhase;                    // +16904
  be<int32_t> viewerPage;                    // +16908: 0..11
  be<int32_t> pictureCountdowns[kPictures];  // +16912
  uint8_t manyPicturesUnlocked;              // +16932
  uint8_t pad16933[3];
  be<uint32_t> screenMode;                // +16936
  be<uint32_t> galleryArchive;            // +16940: GPU memory
  be<uint32_t> viewerArchive;             // +16944: from the file loader
  be<uint32_t> viewerImage;               // +16948
  be<uint32_t> pictureImages[kPictures];  // +16952
  GraphicsObjectQuad quads[kQuads];       // +16972: the background, then the gallery's pictures
  GraphicsObjectQuad viewerQuad;          // +18316
  SpriteObjectA viewerSprite;             // +18540
  TextObject texts[kTexts];               // +19068
  MovieRecord movie;                      // +19632

  // `CreateScene13`: operator new of the scene, then the constructor; 0 without memory.
  QF_STATIC_ROUTINE(0x82508CD8, GuestAddr, Create);
  static GuestAddr Construct(Guest g, GuestAddr scene);
  static void Destruct(Guest g, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  static void Update(Guest g, GuestAddr scene);
  static uint32_t RunState(Guest g, GuestAddr scene);
  // The number of sounds in kind `kind`'s sound list.
  static uint32_t KindSoundCount(Guest g, int32_t kind);
  static void ReopenPresentationMenu(Guest g, GuestAddr scene);

  static uint32_t RunTopMenu(Guest g, GuestAddr scene);           // 2
  static uint32_t RunSoundTest(Guest g, GuestAddr scene);         // 3
  static uint32_t RunViewerMenu(Guest g, GuestAddr scene);        // 4
  static uint32_t RunGalleryMenu(Guest g, GuestAddr scene);       // 5
  static uint32_t RunPresentationMenu(Guest g, GuestAddr scene);  // 6
  static uint32_t WaitViewerArchive(Guest g, GuestAddr scene);    // 7
  static uint32_t RunKindSoundList(Guest g, GuestAddr scene);     // 9
  static uint32_t RunMovie(Guest g, GuestAddr scene);             // 11

  // The drawing: the background, the page of the screen shown, the menus and the page texts.
  static void Draw(Guest g, GuestAddr scene);
  static void DrawKindViewer(Guest g, GuestAddr scene);
  static void DrawGallery(Guest g, GuestAddr scene);
  // The title line of both pages: the entry's number and title, and the arrows when `arrows`.
  static void DrawPageHeader(Guest g, GuestAddr scene, int32_t entry, GuestAddr title,
                             uint8_t arrows, GuestAddr menu);
  // Six 2-bit fields of `word`, one label line per field that is not 0 (or the fallback line),
  // from (x, y); `y` is left one line below the last line drawn.
  static void DrawFieldLabelList(Guest g, GuestAddr scene, float x, float& y, uint32_t word);

  // The six menus in member order: the order of their update and of their draw.
  static const std::array<size_t, 6> kMenuOffsets;
  // Text object `t` of `scene`, and picture quad `i` (0 the background).
  static GuestAddr TextAt(GuestAddr scene, uint32_t t) {
    return scene + uint32_t(offsetof(Scene13, texts) + sizeof(TextObject) * t);
  }
  static GuestAddr QuadAt(GuestAddr scene, uint32_t i) {
    return scene + uint32_t(offsetof(Scene13, quads) + sizeof(GraphicsObjectQuad) * i);
  }
};
inline constexpr std::array<size_t, 6> Scene13::kMenuOffsets = {
    offsetof(Scene13, topMenu),     offsetof(Scene13, soundTestMenu),
    offsetof(Scene13, viewerMenu),  offsetof(Scene13, soundListMenu),
    offsetof(Scene13, galleryMenu), offsetof(Scene13, presentationMenu)};
static_assert(offsetof(Scene13, callbackSlot) == 24);
static_assert(offsetof(Scene13, input) == 40);
static_assert(offsetof(Scene13, spritePair) == 248);
static_assert(offsetof(Scene13, textBoxes) == 616);
static_assert(offsetof(Scene13, topMenu) == 6532);
static_assert(offsetof(Scene13, soundTestMenu) == 8248);
static_assert(offsetof(Scene13, viewerMenu) == 9972);
static_assert(offsetof(Scene13, soundListMenu) == 11696);
static_assert(offsetof(Scene13, galleryMenu) == 13428);
static_assert(offsetof(Scene13, presentationMenu) == 15152);
static_assert(offsetof(Scene13, stateAfterOpening) == 16868);
static_assert(offsetof(Scene13, voiceCue) == 16872);
static_assert(offsetof(Scene13, viewerFadeCountdown) == 16896);
static_assert(offsetof(Scene13, drawPhase) == 16904);
static_assert(offsetof(Scene13, pictureCountdowns) == 16912);
static_assert(offsetof(Scene13, screenMode) == 16936);
static_assert(offsetof(Scene13, pictureImages) == 16952);
static_assert(offsetof(Scene13, quads) == 16972);
static_assert(offsetof(Scene13, viewerQuad) == 18316);
static_assert(offsetof(Scene13, viewerSprite) == 18540);
static_assert(offsetof(Scene13, texts) == 19068);
static_assert(offsetof(Scene13, movie) == 19632);
static_assert(sizeof(Scene13) == 19760);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(13).creator == Scene13::CreateAddress);

inline constexpr rex::SlotRow kScene13Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene13::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene13::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene13::Update),
};
inline constexpr rex::ClassTable kScene13Class{
    .name = "Scene13", .image = Scene13::kVTable, .rows = kScene13Slots};

}  // namespace qf
