// The extras screen's object: construction with its menus, archives and saved positions, the
// per-frame update with the viewer's fade and the archive's arrival, the teardown that writes the
// positions back, and its fifteen states with the kind viewer and the gallery.
#include "scenes/extras/scene13.h"

#include <array>
#include <cstring>

#include "core/drawing/fader.h"
#include "core/drawing/frame_begin.h"
#include "core/files/async_file_loader.h"
#include "core/files/file_loading.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/random/primary_random.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/shared/step_until_done.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "core/sprites/sprite_object.h"
#include "core/system/platform_services.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;

// Runs the extras screen as a latch over fifteen handlers, from the fade-in through the menus and
// their screens to the hand-over. `Update` runs the handlers first, then the widgets they opened,
// then the viewer's fade and the pick-up of its archive. Menu handlers open their widget on entry
// and afterwards watch its two closed flags. The chosen kind and entry live in `PlayerSetup`, as
// do the menu positions, so they outlast the scene. The gallery's archive is loaded during
// construction, but the viewer's arrives later, so a waiting state stands before the viewer.
constexpr int32_t kCursorSound = 0, kConfirmSound = 69, kBackSound = 333, kPresentSound = 1;
constexpr int32_t kMenuMusic = 21;
// The masks overlap on purpose. Within `kEntryBits` the bit 0x20000 steps forward and 0x10000
// back; within `kPageBits` 0x88 steps forward and 0x44 back.
constexpr uint32_t kBackBits = 0x802000, kSoundListBit = 0x4000, kEntryBits = 0x30000,
                   kNextEntryBit = 0x20000, kPageBits = 0xCC, kNextPageBits = 0x88;
constexpr int32_t kKinds = 45, kEntries = 30, kPages = 12, kFadeStart = 32, kFadeRamp = 30;
// The word naming the movie.
constexpr GuestAddr kMovieName = 0x829216D8;
// One row per kind: the guest address of a list of 16-bit sound ids and its length. The rows are
// indexed by size, hence the assertion on 8 bytes.
struct KindSoundRecord {
  be<uint32_t> ids;
  be<uint32_t> count;
};
static_assert(sizeof(KindSoundRecord) == 8);
const KindSoundRecord& KindSounds(Guest g, int32_t kind) {
  return g.ref<KindSoundRecord>(Scene13::kKindSounds +
                                uint32_t(sizeof(KindSoundRecord)) * uint32_t(kind));
}
// The gallery's five spots, filled once from the image's floats.
constexpr GuestAddr kGallerySpots = 0x829CD0B0, kGallerySpotsFilled = 0x829CD0D8;
// For each spot, the addresses of its x and its y.
constexpr std::array<std::array<GuestAddr, 2>, Scene13::kPictures> kSpotFloats = {{
    {0x82089264, 0x82089268},
    {0x82089260, 0x820195B8},
    {0x82089258, 0x8208925C},
    {0x82089250, 0x82089254},
    {0x82089248, 0x8208924C},
}};

Scene13& View(Guest g, GuestAddr scene) {
  return g.ref<Scene13>(scene);
}
PlayerSetup& Setup(Guest g) {
  return g.ref<PlayerSetup>(GetPlayerSetup(g));
}
float K(Guest g, GuestAddr a) {
  return g.f32(a);
}
bool Entered(Guest g, GuestAddr scene) {
  return View(g, scene).state.changed != 0;
}
// Returns 0 so that `return Go(...)` runs the new state within the same frame. A handler that
// calls `Go` and then returns 1 leaves the new state to the next frame.
uint32_t Go(Guest g, GuestAddr scene, int16_t state) {
  View(g, scene).state.pending = state;
  return 0;
}
uint32_t Pressed(Guest g, GuestAddr scene) {
  return View(g, scene).input.pad.pressed;
}
const Widget& W(Guest g, GuestAddr widget) {
  return g.ref<Widget>(widget);
}
void Sound(Guest g, int32_t id) {
  RequestSoundById(g, id, 0);
}

bool BitSet(Guest g, GuestAddr set, int32_t i) {
  return TestBit(&g.ref<be<uint32_t>>(set), uint32_t(i));
}
// Stops at the second set bit; the exact number is not needed.
bool AtLeastTwo(Guest g, GuestAddr set, int32_t bits) {
  int32_t n = 0;
  for (int32_t i = 0; i < bits && n < 2; ++i) n += BitSet(g, set, i) ? 1 : 0;
  return n >= 2;
}
GuestAddr KindBits(Guest g) {
  return AddrOf(GetProgressData(g), &ProgressData::kindBits);
}
// The 45 kind bits take two 32-bit words, so the gallery's bits begin 8 bytes on.
GuestAddr GalleryBits(Guest g) {
  return KindBits(g) + 8;
}

// Data of archive record `n`: the archive's start plus the record's offset; 0 outside the file.
GuestAddr ArchiveRecord(Guest g, GuestAddr archive, uint32_t n, const char* file) {
  return archive ? LoadedPackBlock(g, archive, n, 8, file) : 0;
}
// The picture of archive record `n` unpacked into `slot` (the last one to the deferred frees) and
// bound to `quad`; a record outside its file leaves the quad as it is.
void ShowPicture(Guest g, GuestAddr quad, GuestAddr slot, GuestAddr archive, uint32_t n,
                 const char* file) {
  DeferFreeGpuBlock(g, slot);
  const GuestAddr blob = ArchiveRecord(g, archive, n, file);
  const GuestAddr block = blob ? UnpackToGpuMemory(g, blob) : 0;
  g.set_u32(slot, block);
  if (block)
    rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotCreateTexturesFromImageFile, block);
}

// K0 - c × K1, in double with one rounding.
float FadeValue(Guest g, int32_t c) {
  return rex::ppc::RoundSingle(
      rex::ppc::Fmadd(-double(c), double(K(g, 0x82011AC8)), double(K(g, addr::kCoordHigh))));
}

// One step through the available entries: at most `count` moves, wrapping, until the bit is set.
int32_t StepAvailable(Guest g, int32_t from, bool next, int32_t count, GuestAddr bits,
                      uint8_t& stored) {
  int32_t k = from;
  for (int32_t moves = 0; moves < count; ++moves) {
    k += next ? 1 : -1;
    if (k >= count) k = 0;
    if (k < 0) k = count - 1;
    stored = uint8_t(k);
    if (BitSet(g, bits, k)) break;
  }
  return k;
}

uint32_t Start(Guest g, GuestAddr scene) {
  return Go(g, scene, Scene13::kFadeIn);
}
uint32_t FadeIn(Guest g, GuestAddr scene) {
  // The state to open with was chosen during construction: the top menu, or the presentation menu
  // when the player comes back from a presentation.
  return FadeInToState(g, scene, kMenuMusic, int16_t(uint16_t(View(g, scene).stateAfterOpening)));
}
// The viewer's archive may still be loading when the player leaves. The cancel is raised once,
// then the state waits for the loader's flag. The requests are cleared while the cancel still
// stands, and it is lowered last so that later loads can run.
uint32_t StopLoader(Guest g, GuestAddr scene) {
  if (Entered(g, scene)) FileLoaderSetCancel(g, 1);
  if (!FileLoaderGetFlagA(g)) return 1;
  FileLoaderClearRequests(g);
  FileLoaderSetCancel(g, 0);
  return Go(g, scene, Scene13::kHandOver);
}
uint32_t HandOver(Guest g, GuestAddr scene) {
  Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, Scene13::kExitTitle),
                            "scene 13");
  return 1;
}

}  // namespace

uint32_t RunKindViewerState(Guest g, GuestAddr scene);
uint32_t RunGalleryState(Guest g, GuestAddr scene);

namespace {

// A handler's index is its state's number, so the rows must keep the order of the states.
constexpr std::array<StateHandler, Scene13::kStates> kStateRows = {
    &Start,
    &FadeIn,
    &Scene13::RunTopMenu,
    &Scene13::RunSoundTest,
    &Scene13::RunViewerMenu,
    &Scene13::RunGalleryMenu,
    &Scene13::RunPresentationMenu,
    &Scene13::WaitViewerArchive,
    &RunKindViewerState,
    &Scene13::RunKindSoundList,
    &RunGalleryState,
    &Scene13::RunMovie,
    &FadeOutToNextState,  // to the loader's stop
    &StopLoader,
    &HandOver,
};

GuestAddr Menu(GuestAddr scene, size_t offset) {
  return scene + uint32_t(offset);
}
// The image table each menu stores after its construction, in member order.
constexpr std::array<GuestAddr, 6> kMenuTables = {
    MenuWidget::kVTable,       SoundTestPanel::kVTable,   FighterPickerPanel::kVTable,
    PageCounterPanel::kVTable, EntryPickerPanel::kVTable, MenuWidget::kVTable};
// The four menus whose positions PlayerSetup bytes 3 to 6 keep.
constexpr std::array<size_t, 4> kSavedMenus = {
    offsetof(Scene13, soundTestMenu), offsetof(Scene13, viewerMenu), offsetof(Scene13, galleryMenu),
    offsetof(Scene13, presentationMenu)};

}  // namespace

// Without memory the answer is 0 and nothing is constructed.
GuestAddr Scene13::Create(Guest g) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(Scene13));
  return scene ? Construct(g, scene) : 0;
}

// Constructs the members, starts the two archives, builds the menus and restores their positions.
// The lists must be built before the positions are set, and the positions before the text boxes
// ask for the selected value.
GuestAddr Scene13::Construct(Guest g, GuestAddr scene) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene13));
  Scene::Construct(g, scene);
  // Stored after the base constructor, so that virtual calls on the scene reach this class.
  View(g, scene).base.base.vtable = Scene13::kVTable;
  StateLatchInit(g, AddrOf(scene, &Scene13::state), kStart);
  TimedCallbackSlot::Init(g, AddrOf(scene, &Scene13::callbackSlot));
  const GuestAddr input = AddrOf(scene, &Scene13::input);
  InputListener::Construct(g, input);
  UiSpritePair::Construct(g, AddrOf(scene, &Scene13::spritePair));
  UiTextBoxList::Construct(g, AddrOf(scene, &Scene13::textBoxes));
  for (size_t m = 0; m < kMenuOffsets.size(); ++m) {
    MenuWidget::Construct(g, Menu(scene, kMenuOffsets[m]));
    // The menus share one constructor; their own table goes in afterwards and gives each its
    // behaviour.
    g.ref<Widget>(Menu(scene, kMenuOffsets[m])).vtable = kMenuTables[m];
  }
  CueSlotInit(g, AddrOf(scene, &Scene13::voiceCue));
  CueSlotInit(g, AddrOf(scene, &Scene13::effectCue));
  for (uint32_t i = 0; i < kQuads; ++i) {
    GraphicsObjectQuad::Construct(g, QuadAt(scene, i));
  }
  GraphicsObjectQuad::Construct(g, AddrOf(scene, &Scene13::viewerQuad));
  SpriteObject::Construct(g, AddrOf(scene, &Scene13::viewerSprite));
  for (uint32_t t = 0; t < kTexts; ++t) {
    TextObjectConstruct(g, TextAt(scene, t));
  }
  MovieRecordInit(g, AddrOf(scene, &Scene13::movie));

  SetUiPad(g, uint32_t(ListenToFirstPlayer(g, input, 0x300FF)));

  Scene13& s = View(g, scene);
  // These fields are set before the loads; the two unlocked flags get their real values at the
  // end.
  s.viewerFadeCountdown = 0;
  s.stateAfterOpening = kTopMenu;
  s.manyKindsUnlocked = 0;
  s.manyPicturesUnlocked = 0;

  StopwatchStart(g);
  // Loaded on the spot, so the gallery needs no waiting state.
  View(g, scene).galleryArchive = LoadFileSync(g, g.u32(kGalleryArchiveName), 0, kMemoryKindGpu);
  SetUpMenuBackground(g, QuadAt(scene, 0));
  // Only queued here. `viewerArchive` stays 0 until `Update` collects the data, and the waiting
  // state tests for that 0.
  FileLoaderAddRequest(g, g.u32(kViewerArchiveName));
  View(g, scene).viewerQuad.base.layer = 11;
  View(g, scene).viewerSprite.base.layer = 11;
  StopwatchStop(g);
  InitScenePulseAndScreen(g, GetPlayerSetup(g));
  UiTextBoxList::Clear(g, AddrOf(scene, &Scene13::textBoxes));

  BuildExtrasMainList(g, AddrOf(scene, &Scene13::topMenu));
  BuildSoundTestList(g, AddrOf(scene, &Scene13::soundTestMenu));
  BuildFighterPickerList(g, AddrOf(scene, &Scene13::viewerMenu));
  // Empty for now, as no kind is on show. The viewer builds this list again for the kind it opens.
  BuildPageCounterList(g, AddrOf(scene, &Scene13::soundListMenu), 0, 0);
  BuildEntryPickerList(g, AddrOf(scene, &Scene13::galleryMenu));
  BuildExtrasList(g, AddrOf(scene, &Scene13::presentationMenu));
  for (size_t i = 0; i < kSavedMenus.size(); ++i) {
    // The saved byte is read as signed, so a stored 0xFF comes back as -1.
    g.ref<Widget>(Menu(scene, kSavedMenus[i])).selectedIndex =
        int32_t(int8_t(Setup(g).bytes2[1 + i]));
  }
  // One byte stands for two menus: 0 to 3 is the top menu's item, 4 to 10 a presentation item plus
  // 4. A 6 reopens the presentation menu on item 2; larger values leave the screen at its
  // defaults.
  const uint8_t position = Setup(g).bytes2[0];
  if (position <= 3) {
    View(g, scene).topMenu.widget.selectedIndex = position;
  } else if (position <= 10) {
    ReopenPresentationMenu(g, scene);
  }
  for (uint32_t t = 0; t < kTexts; ++t) {
    TextObject& text = View(g, scene).texts[t];
    text.layer = 11;
    text.sortKey = -10;
    text.scaleX = K(g, addr::kCoordHigh);
    text.scaleY = K(g, addr::kCoordHigh);
    text.outline = 1;
    if (t == 1) text.fixedPitch = 1;
  }
  // One set bit alone leaves the flag at 0, since there is then nothing to step to.
  View(g, scene).manyKindsUnlocked = AtLeastTwo(g, KindBits(g), kKinds) ? 1 : 0;
  View(g, scene).manyPicturesUnlocked = AtLeastTwo(g, GalleryBits(g), kEntries) ? 1 : 0;
  return scene;
}

// Sets the screen up as if the player had just chosen item 3 of the top menu, so that the
// presentation menu can follow the fade-in directly and going back leads to the right item.
void Scene13::ReopenPresentationMenu(Guest g, GuestAddr scene) {
  View(g, scene).stateAfterOpening = kPresentationMenu;
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene13::spritePair), UiSpritePair::kSlotRequestState4);
  // Must precede the text box below, which is filled with this menu's selected value.
  View(g, scene).topMenu.widget.selectedIndex = 3;
  const GuestAddr menu = AddrOf(scene, &Scene13::presentationMenu);
  Widget::RequestState3(g, menu);
  // Input stays off until the presentation state is entered and switches it on.
  Widget::SetInputEnabled(g, menu, 0);
  // Takes off the 4 that `RunPresentationMenu` added when it saved the item.
  View(g, scene).presentationMenu.widget.selectedIndex = int32_t(Setup(g).bytes2[0]) - 4;
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene13::textBoxes), UiTextBoxList::kSlotAddShown,
                         ListWidgetGetSelectedValue(g, AddrOf(scene, &Scene13::topMenu)));
}

// Hands over the image blocks, saves the menu positions and then takes the members down in the
// reverse of their construction order.
void Scene13::Destruct(Guest g, GuestAddr scene) {
  View(g, scene).base.base.vtable = Scene13::kVTable;
  DeferFreeGpuBlock(g, AddrOf(scene, &Scene13::galleryArchive));
  DeferFreeGpuBlock(g, AddrOf(scene, &Scene13::viewerArchive));
  DeferFreeGpuBlock(g, AddrOf(scene, &Scene13::viewerImage));
  // Slots without a picture hold 0 here, because `ShowPicture` stores 0 when it finds none.
  for (uint32_t j = 0; j < kPictures; ++j) {
    DeferFreeGpuBlock(g, AddrOf(scene, &Scene13::pictureImages) + 4 * j);
  }
  // Has to come before the menus are destroyed below, while their selection can still be read.
  for (size_t i = 0; i < kSavedMenus.size(); ++i) {
    Setup(g).bytes2[1 + i] = uint8_t(int32_t(W(g, Menu(scene, kSavedMenus[i])).selectedIndex));
  }
  MovieRecordDestroy(g, AddrOf(scene, &Scene13::movie));
  for (uint32_t t = kTexts; t-- > 0;) {
    TextObjectDestruct(g, TextAt(scene, t));
  }
  SpriteObjectA::DeletingDestructor(g, AddrOf(scene, &Scene13::viewerSprite), 0);
  GraphicsObject::Destruct(g, AddrOf(scene, &Scene13::viewerQuad));
  for (uint32_t i = kQuads; i-- > 0;) {
    GraphicsObject::Destruct(g, QuadAt(scene, i));
  }
  CueStopAndReleaseB(g, AddrOf(scene, &Scene13::effectCue));
  CueStopAndReleaseB(g, AddrOf(scene, &Scene13::voiceCue));
  for (size_t m = kMenuOffsets.size(); m-- > 0;) {
    MenuWidget::DeletingDestructor(g, Menu(scene, kMenuOffsets[m]), 0);
  }
  UiTextBoxList::Destruct(g, AddrOf(scene, &Scene13::textBoxes));
  UiSpritePair::Destruct(g, AddrOf(scene, &Scene13::spritePair));
  InputListener::Destruct(g, AddrOf(scene, &Scene13::input));
  Scene::Destruct(g, scene);
}

// The states go first, so a menu opened by a handler gets its first update in the same frame.
void Scene13::Update(Guest g, GuestAddr scene) {
  StepUntilDone(rex::SceneLog(), "scene 13's states", [&] { return RunState(g, scene) != 0; });
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene13::spritePair), UiSpritePair::kSlotUpdate);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene13::textBoxes), UiTextBoxList::kSlotUpdateAll);
  for (const size_t m : kMenuOffsets)
    rex::CallVirtual<void>(g, Menu(scene, m), Widget::kSlotUpdate);
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &Scene13::callbackSlot));
  // The viewer's fade runs whatever the state, so it carries on when the player opens the sound
  // list halfway through.
  if (View(g, scene).viewerFadeCountdown > 0) {
    const int32_t c = View(g, scene).viewerFadeCountdown - 1;
    View(g, scene).viewerFadeCountdown = c;
    // From a start of 32 the counts 31 and 30 write nothing, which keeps the picture at its
    // starting alpha for two frames. From 29 down to 0 both the quad and the sprite get the same
    // value.
    if (c < kFadeRamp) {
      const float v = FadeValue(g, c);
      View(g, scene).viewerQuad.base.colourA[3] = v;
      View(g, scene).viewerSprite.base.colour[3] = v;
    }
  }
  // Taken once: after that the word is non-zero and the scene owns the data until its destructor
  // hands it over. As this follows the states, a finished load is noticed by the waiting state one
  // frame later.
  if (View(g, scene).viewerArchive == 0) {
    const GuestAddr name = g.u32(kViewerArchiveName);
    if (FileLoaderIsReady(g, name)) View(g, scene).viewerArchive = FileLoaderTakeData(g, name);
  }
}

uint32_t Scene13::KindSoundCount(Guest g, int32_t kind) {
  return KindSounds(g, kind).count;
}

uint32_t Scene13::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, AddrOf(scene, &Scene13::state), kStateRows);
}

// Opens one of five screens by the selected item, or leaves for the title.
uint32_t Scene13::RunTopMenu(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &Scene13::topMenu);
  const GuestAddr pair = AddrOf(scene, &Scene13::spritePair);
  const GuestAddr boxes = AddrOf(scene, &Scene13::textBoxes);
  if (Entered(g, scene)) {
    View(g, scene).screenMode = kShowMenus;
    const int16_t previous = View(g, scene).state.previous;
    // After the fade-in or the movie nothing is on screen, so menu and sprite pair open from the
    // start. From a submenu the menu is merely brought back and the text boxes are prepared.
    if (previous == kFadeIn || previous == kMovie) {
      rex::CallVirtual<void>(g, menu, Widget::kSlotOpen);
      rex::CallVirtual<void>(g, pair, UiSpritePair::kSlotRequestState2);
    } else {
      Widget::RequestState2(g, menu);
      rex::CallVirtual<void>(g, boxes, UiTextBoxList::kSlotPrepare);
    }
    Widget::SetInputEnabled(g, menu, 1);
  }
  const int32_t item = W(g, menu).selectedIndex;
  if (W(g, menu).closedByAccept) {
    Sound(g, kConfirmSound);
    Widget::ForceState5(g, menu);
    // The movie takes the whole screen, so the sprite pair closes. The other items keep it and add
    // a text box with the item's value.
    if (item == 4) {
      rex::CallVirtual<void>(g, pair, UiSpritePair::kSlotForceState5);
    } else {
      rex::CallVirtual<void>(g, boxes, UiTextBoxList::kSlotAdd,
                             ListWidgetGetSelectedValue(g, menu));
    }
    constexpr std::array<int16_t, 5> kItemStates = {kSoundTest, kViewerMenu, kGalleryMenu,
                                                    kPresentationMenu, kMovie};
    if (item >= 0 && item < int32_t(kItemStates.size())) Go(g, scene, kItemStates[size_t(item)]);
    // The result of `Go` is dropped: the chosen screen starts in the next frame.
    return 1;
  }
  if (W(g, menu).closedByBack) {
    Sound(g, kBackSound);
    rex::CallVirtual<void>(g, pair, UiSpritePair::kSlotForceState5);
    // The movie's item 4 is not saved, because a 4 in this byte means the first presentation item.
    if (item >= 0 && item <= 3) Setup(g).bytes2[0] = uint8_t(item);
    View(g, scene).base.exitCode = kExitTitle;
    return Go(g, scene, kFadeOut);
  }
  return 1;
}

// Plays music tracks and voices chosen in the menu. Accepting does not leave the state.
uint32_t Scene13::RunSoundTest(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &Scene13::soundTestMenu);
  const GuestAddr voice = AddrOf(scene, &Scene13::voiceCue);
  if (Entered(g, scene)) {
    View(g, scene).screenMode = kShowMenus;
    rex::CallVirtual<void>(g, menu, Widget::kSlotOpen);
    Widget::SetInputEnabled(g, menu, 1);
    // Silences the menu music so that the tested sound is heard alone; going back requests it
    // again.
    SoundStopAll(g, 1);
  }
  if (W(g, menu).closedByAccept) {
    const int32_t item = W(g, menu).selectedIndex;
    if (item == 0) {
      PlayMusicTrack(g, Setup(g).soundTestTrack, 0);
    } else if (item == 1) {
      // The running voice is stopped first, as one cue slot holds one voice.
      CueStopAndRelease(g, voice);
      const int32_t index = Setup(g).soundTestVoice;
      RequestSoundById(g, int16_t(g.u16(extras::kVoiceIds + 2 * uint32_t(index))), voice);
    }
    // Lowered by hand, since the menu stays open. Left up, it would start the sound again in each
    // frame.
    g.ref<Widget>(menu).closedByAccept = 0;
  }
  if (W(g, menu).closedByBack) {
    Sound(g, kBackSound);
    Widget::ForceState5(g, menu);
    RequestMusicTrack(g, kMenuMusic, 0);
    CueStopAndRelease(g, voice);
    Go(g, scene, kTopMenu);
  }
  return 1;
}

namespace {

// States 4 and 5: a one-item menu that picks the kind or the entry and opens its screen.
uint32_t RunPickerMenu(Guest g, GuestAddr scene, GuestAddr menu, bool returning, int16_t opens) {
  const GuestAddr pair = AddrOf(scene, &Scene13::spritePair);
  const GuestAddr boxes = AddrOf(scene, &Scene13::textBoxes);
  if (Entered(g, scene)) {
    View(g, scene).screenMode = Scene13::kShowMenus;
    if (returning) {
      Widget::RequestState2(g, menu);
      rex::CallVirtual<void>(g, pair, UiSpritePair::kSlotRequestState2);
      rex::CallVirtual<void>(g, boxes, UiTextBoxList::kSlotReopenAll);
    } else {
      rex::CallVirtual<void>(g, menu, Widget::kSlotOpen);
    }
    Widget::SetInputEnabled(g, menu, 1);
  }
  if (W(g, menu).closedByAccept) {
    Sound(g, kConfirmSound);
    Widget::ForceState5(g, menu);
    rex::CallVirtual<void>(g, pair, UiSpritePair::kSlotForceState5);
    rex::CallVirtual<void>(g, boxes, UiTextBoxList::kSlotHideAll);
    Go(g, scene, opens);
  } else if (W(g, menu).closedByBack) {
    Sound(g, kBackSound);
    Widget::ForceState5(g, menu);
    Go(g, scene, Scene13::kTopMenu);
  }
  return 1;
}

}  // namespace

// The waiting state counts as a return too, because the player can back out of it before the
// viewer ever opens.
uint32_t Scene13::RunViewerMenu(Guest g, GuestAddr scene) {
  const int16_t previous = View(g, scene).state.previous;
  return RunPickerMenu(g, scene, AddrOf(scene, &Scene13::viewerMenu),
                       previous == kWaitViewerArchive || previous == kKindViewer,
                       kWaitViewerArchive);
}

uint32_t Scene13::RunGalleryMenu(Guest g, GuestAddr scene) {
  return RunPickerMenu(g, scene, AddrOf(scene, &Scene13::galleryMenu),
                       View(g, scene).state.previous == kGallery, kGallery);
}

// Accepting ends the scene with the presentation's exit code; going back leads to the top menu.
uint32_t Scene13::RunPresentationMenu(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &Scene13::presentationMenu);
  if (Entered(g, scene)) {
    View(g, scene).screenMode = kShowMenus;
    rex::CallVirtual<void>(g, menu, Widget::kSlotOpen);
    Widget::SetInputEnabled(g, menu, 1);
  }
  if (W(g, menu).closedByAccept) {
    Sound(g, kPresentSound);
    rex::CallVirtual<void>(g, AddrOf(scene, &Scene13::spritePair), UiSpritePair::kSlotForceState5);
    rex::CallVirtual<void>(g, AddrOf(scene, &Scene13::textBoxes), UiTextBoxList::kSlotCloseAll);
    const int32_t i = W(g, menu).selectedIndex;
    // The item is stored twice: plain for the presentation, and plus 4 as the position from which
    // the next construction reopens this menu.
    Setup(g).byte0 = uint8_t(i);
    Setup(g).bytes2[0] = uint8_t(i + 4);
    View(g, scene).base.exitCode = kExitPresentation;
    return Go(g, scene, kFadeOut);
  }
  if (W(g, menu).closedByBack) {
    Sound(g, kBackSound);
    Widget::ForceState5(g, menu);
    Go(g, scene, kTopMenu);
  }
  return 1;
}

// With the archive already in memory the viewer starts within the same frame and no wait is seen.
// Until then the back buttons still work.
uint32_t Scene13::WaitViewerArchive(Guest g, GuestAddr scene) {
  if (View(g, scene).viewerArchive != 0) return Go(g, scene, kKindViewer);
  if (Pressed(g, scene) & kBackBits) {
    Sound(g, kBackSound);
    Go(g, scene, kViewerMenu);
  }
  return 1;
}

// Shows one kind: a picture, an animated sprite with twelve pages, and its sounds. Stepping to
// another kind does not change the state; it makes the state enter again for the new choice.
uint32_t RunKindViewerState(Guest g, GuestAddr scene) {
  const GuestAddr quad = AddrOf(scene, &Scene13::viewerQuad);
  const GuestAddr sprite = AddrOf(scene, &Scene13::viewerSprite);
  if (Entered(g, scene)) {
    View(g, scene).screenMode = Scene13::kShowViewer;
    // Coming back from the sound list keeps picture, page and fade as they are. Other entries load
    // the kind anew and start on page 0.
    if (View(g, scene).state.previous != Scene13::kKindSoundList) {
      View(g, scene).viewerFadeCountdown = kFadeStart;
      View(g, scene).viewerPage = 0;
      const int32_t k = int8_t(Setup(g).extrasKind);
      const GuestAddr archive = View(g, scene).viewerArchive;
      // The archive holds the 45 pictures first and the 45 sprites after them: kind 0 uses records
      // 1 and 46, kind 44 uses records 45 and 90.
      ShowPicture(g, quad, AddrOf(scene, &Scene13::viewerImage), archive, uint32_t(k) + 1,
                  "the viewer archive");
      GraphicsObjectQuad& q = View(g, scene).viewerQuad;
      q.pivot = {K(g, addr::kHalf), K(g, addr::kCoordHigh)};
      q.position = {K(g, 0x82089244), K(g, 0x82018F0C)};
      // Picture and sprite start at the low alpha; the countdown set above makes `Update` fade
      // them in together.
      q.base.colourA[3] = K(g, addr::kCoordLow);
      const GuestAddr data = ArchiveRecord(g, archive, uint32_t(k) + 46, "the viewer archive");
      // Without a record the sprite keeps the data it had.
      if (data) SpriteObjectAttachData(g, sprite, data, 1, 0, 0, 0, 0, 0);
      SpriteObjectA& s = View(g, scene).viewerSprite;
      s.position = {K(g, 0x82000D84), K(g, 0x82089240)};
      s.scale = {K(g, addr::kCoordHigh), K(g, addr::kCoordHigh)};
      SpriteObjectRestartAnimation(g, sprite, 0);
      View(g, scene).viewerSprite.base.colour[3] = K(g, addr::kCoordLow);
      View(g, scene).viewerSprite.flipX = 1;
      SpriteObjectSelectPage(g, sprite, View(g, scene).viewerPage);
      // The list has to match the kind on show, since its page is later used as an index into that
      // kind's sounds.
      BuildPageCounterList(g, AddrOf(scene, &Scene13::soundListMenu), k,
                           int32_t(Scene13::KindSoundCount(g, k)));
    }
  }
  const uint32_t pressed = Pressed(g, scene);
  if (pressed & kPageBits) {
    // Pages wrap both ways: 11 is followed by 0, and 0 is preceded by 11. With both directions
    // pressed, forward wins.
    int32_t page = View(g, scene).viewerPage + ((pressed & kNextPageBits) ? 1 : -1);
    if (page >= kPages) page = 0;
    if (page < 0) page = kPages - 1;
    View(g, scene).viewerPage = page;
    SpriteObjectSelectPage(g, sprite, page);
    Sound(g, kCursorSound);
  }
  const int32_t k = int8_t(Setup(g).extrasKind);
  // A kind without sounds never opens the list. This test comes before back and stepping, and the
  // early returns let one request through per frame.
  if (Scene13::KindSoundCount(g, k) != 0 && (pressed & kSoundListBit)) {
    Sound(g, kConfirmSound);
    Go(g, scene, Scene13::kKindSoundList);
    return 1;
  }
  if (pressed & kBackBits) {
    Sound(g, kBackSound);
    Go(g, scene, Scene13::kViewerMenu);
    return 1;
  }
  if (pressed & kEntryBits) {
    const int32_t next = StepAvailable(g, k, (pressed & kNextEntryBit) != 0, kKinds, KindBits(g),
                                       Setup(g).extrasKind);
    // Equal means no other kind is available; the picture is then not loaded again and no sound is
    // made.
    if (next != k) {
      Sound(g, kCursorSound);
      // Makes the entry code run again in the next frame, when the changed `extrasKind` is read.
      View(g, scene).state.first = 1;
    }
  }
  return 1;
}

// Lays the sound list over the viewer. The screen mode is not touched, so the kind stays visible
// behind it.
uint32_t Scene13::RunKindSoundList(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &Scene13::soundListMenu);
  const GuestAddr effect = AddrOf(scene, &Scene13::effectCue);
  if (Entered(g, scene)) {
    rex::CallVirtual<void>(g, menu, Widget::kSlotOpen);
    Widget::SetInputEnabled(g, menu, 1);
  }
  if (W(g, menu).closedByAccept) {
    // Item 0 is the one that plays; the sound's number comes from the panel's page, not from the
    // selected row.
    if (W(g, menu).selectedIndex == 0) {
      const int32_t k = int8_t(Setup(g).extrasKind);
      const uint32_t j = uint32_t(int32_t(View(g, scene).soundListMenu.page));
      const GuestAddr list = KindSounds(g, k).ids;
      // An index past the kind's list names no sound.
      if (list && j < KindSoundCount(g, k)) {
        // Stops the previous sound so that the same cue slot can take the new one.
        CueStopAndRelease(g, effect);
        PlaySoundEffectById(g, int16_t(g.u16(list + 2 * j)), effect);
      }
    }
    g.ref<Widget>(menu).closedByAccept = 0;
  }
  if (W(g, menu).closedByBack) {
    Sound(g, kBackSound);
    // A sound still playing ends with the list.
    CueStopAndRelease(g, effect);
    Go(g, scene, kKindViewer);
  }
  return 1;
}

// Shows the five pictures of one entry, slightly scattered and fading in one after another.
// Stepping to another entry makes the state enter again, which loads five new pictures and
// scatters them anew.
uint32_t RunGalleryState(Guest g, GuestAddr scene) {
  if (Entered(g, scene)) {
    View(g, scene).screenMode = Scene13::kShowGallery;
    // Bit 0 marks the spots as filled, so later entries skip the copy. The table lies outside the
    // scene and outlasts it.
    if ((g.u32(kGallerySpotsFilled) & 1) == 0) {
      g.set_u32(kGallerySpotsFilled, g.u32(kGallerySpotsFilled) | 1);
      for (uint32_t j = 0; j < Scene13::kPictures; ++j) {
        g.set_f32(kGallerySpots + 8 * j, K(g, kSpotFloats[j][0]));
        g.set_f32(kGallerySpots + 8 * j + 4, K(g, kSpotFloats[j][1]));
      }
    }
    const int32_t e = int8_t(Setup(g).extrasEntry);
    for (uint32_t j = 0; j < Scene13::kPictures; ++j) {
      // Quad 0 is the menu background, so picture `j` uses quad `j` + 1.
      const GuestAddr quad = Scene13::QuadAt(scene, j + 1);
      // Five records per entry, counted from 1: entry 0 uses 1 to 5 and entry 2 uses 11 to 15.
      ShowPicture(g, quad, AddrOf(scene, &Scene13::pictureImages) + 4 * j,
                  View(g, scene).galleryArchive, 5 * uint32_t(e) + j + 1, "the gallery archive");
      GraphicsObjectQuad& q = g.ref<GraphicsObjectQuad>(quad);
      q.pivot = {K(g, addr::kHalf), K(g, addr::kHalf)};
      q.base.layer = 11;
      q.position = {g.f32(kGallerySpots + 8 * j), g.f32(kGallerySpots + 8 * j + 4)};
      const float range = K(g, 0x82017470), d = K(g, 0x820127F8);
      // Each coordinate moves by `d` less a random draw. x is drawn before y, and swapping the two
      // would change the scatter for a given random sequence.
      const float u = RandomFloatPrimary(g, range);
      g.ref<GraphicsObjectQuad>(quad).position.x =
          rex::ppc::AddS(g.ref<GraphicsObjectQuad>(quad).position.x, rex::ppc::SubS(d, u));
      const float w_draw = RandomFloatPrimary(g, range);
      g.ref<GraphicsObjectQuad>(quad).position.y =
          rex::ppc::AddS(g.ref<GraphicsObjectQuad>(quad).position.y, rex::ppc::SubS(d, w_draw));
      GraphicsObjectQuad& p = g.ref<GraphicsObjectQuad>(quad);
      p.base.colourA[3] = K(g, addr::kCoordLow);
      // A picture 0 wide or high keeps its rectangle: nothing is divided by 0.
      const int32_t w = p.base.width, h = p.base.height;
      if (w != 0 && h != 0) {
        // Draws the rectangle in by `b` pixels on each side: for a width of 256 it runs from b /
        // 256 to (256 - b) / 256.
        const float b = K(g, 0x820123B4), fw = float(w), fh = float(h);
        p.uv0 = {rex::ppc::DivS(b, fw), rex::ppc::DivS(b, fh)};
        p.uv1 = {rex::ppc::DivS(rex::ppc::SubS(fw, b), fw),
                 rex::ppc::DivS(rex::ppc::SubS(fh, b), fh)};
      } else {
        REX_LOG_ONCE(rex::SceneLog(), warn,
                     "scene 13: a gallery picture has no size; its "
                     "rectangle is kept");
      }
      // Staggers the fades: picture 0 starts at 32 to 34 and picture 4 at 48 to 50, so the later
      // ones appear later, with up to two frames of chance.
      View(g, scene).pictureCountdowns[j] = 32 + 4 * int32_t(j) + RandomBelowPrimary(g, 3);
    }
  }
  for (uint32_t j = 0; j < Scene13::kPictures; ++j) {
    if (View(g, scene).pictureCountdowns[j] > 0) {
      const int32_t c = View(g, scene).pictureCountdowns[j] - 1;
      View(g, scene).pictureCountdowns[j] = c;
      // Until the count is down to 30 the picture keeps the low alpha from its set-up. A picture
      // starting at 32 waits one frame; one starting at 50 waits nineteen.
      if (c <= kFadeRamp) View(g, scene).quads[j + 1].base.colourA[3] = FadeValue(g, c);
    }
  }
  const uint32_t pressed = Pressed(g, scene);
  if (pressed & kBackBits) {
    Sound(g, kBackSound);
    Go(g, scene, Scene13::kGalleryMenu);
    return 1;
  }
  if (pressed & kEntryBits) {
    const int32_t e = int8_t(Setup(g).extrasEntry);
    // Writes the new entry straight into `extrasEntry`, where the repeated entry code reads it.
    const int32_t next = StepAvailable(g, e, (pressed & kNextEntryBit) != 0, kEntries,
                                       GalleryBits(g), Setup(g).extrasEntry);
    if (next != e) {
      Sound(g, kCursorSound);
      View(g, scene).state.first = 1;
    }
  }
  return 1;
}

// Plays the movie and returns to the top menu when it ends or the player goes back. The sounds are
// stopped on entry, so both ways out request the menu music again.
uint32_t Scene13::RunMovie(Guest g, GuestAddr scene) {
  const GuestAddr movie = AddrOf(scene, &Scene13::movie);
  if (Entered(g, scene)) {
    View(g, scene).screenMode = kShowMovie;
    SoundStopAll(g, 1);
    MovieStart(g, movie, g.u32(kMovieName), 0);
  }
  const uint32_t pressed = Pressed(g, scene);
  // Tested before the buttons, so a movie that has already ended is not stopped a second time.
  if (MovieIsClosed(g, movie)) {
    RequestMusicTrack(g, kMenuMusic, 0);
    Go(g, scene, kTopMenu);
  } else if (pressed & kBackBits) {
    Sound(g, kBackSound);
    MovieStop(g, movie);
    RequestMusicTrack(g, kMenuMusic, 0);
    Go(g, scene, kTopMenu);
  } else if (pressed & kSoundListBit) {
    // The button that opens the viewer's sound list here switches the picture between its two
    // fits: a flag of 0 becomes 1, anything else 0.
    MovieSetPictureQuad(g, movie, MovieGetFitFlag(g, movie) == 0 ? 1 : 0);
  }
  return 1;
}

}  // namespace qf
