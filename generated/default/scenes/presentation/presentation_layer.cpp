// The presentations' base class and what the five classes share: construction with the text
// block, the window's settings and the opaque fader; the derived construction that loads the
// picture file and sets up the pictures; the update with its music ramp; the draws; the
// teardown.
#include "scenes/presentation/presentation_layer.h"

#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_init.h"
#include "core/files/file_loading.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/image_constants.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/shared/step_until_done.h"
#include "core/sound/sound.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/platform_services.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/presentation/presentation_variants.h"

namespace qf {

namespace {

using rex::AddrOf;

// Builds, updates, draws and tears down the presentation layers, taking what differs between
// classes from kPresentationClasses. ConstructPresentation clears the block, runs the base
// construction, installs the class's vtable, loads the pictures and starts the music. Update then
// reaches the class's states and motion through that vtable, advances the shared parts and sets
// the music level from the ramp's countdown. Teardown releases the image and pictures first and
// the base parts last.
PresentationLayer& View(Guest g, GuestAddr layer) {
  return g.ref<PresentationLayer>(layer);
}
float K(Guest g, GuestAddr a) {
  return g.f32(a);
}
// The address is computed because the array is declared with one element while the block has room
// for the class's count. The index must stay below that count.
GuestAddr Picture(GuestAddr layer, uint32_t i) {
  return AddrOf(layer, &PresentationLayer::pictures) + uint32_t(sizeof(GraphicsObjectQuad)) * i;
}
bool DisplayModeOne(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == 1;
}

// The display mode's prefix and the suffix of the picture files' names.
constexpr GuestAddr kWidePrefix = 0x820891D4, kNarrowPrefix = 0x820891CC, kNameSuffix = 0x820891C4;
// Passed to Append as explicit lengths, so they must change together with the strings they
// measure.
constexpr uint32_t kWidePrefixLength = 10, kNarrowPrefixLength = 7, kSuffixLength = 5;

// The language pack's text blocks by selector: block n + 1.
uint32_t TextBlockOf(uint32_t selector) {
  // Selector 5 gives n = 2 and therefore block 3; selectors not listed here fall back to block 1.
  if (selector == 2 || selector == 3) return 1;
  if (selector == 5 || selector == 6) return 2;
  return 0;
}

}  // namespace

// Selector 0 and values above 6 play class A. TextBlockOf groups the same selectors separately, so
// a change to the pairs 2/3 or 5/6 concerns both functions.
PresentationClass PresentationClassOf(uint32_t selector) {
  switch (selector) {
    case 1:
      return kLayerB;
    case 2:
    case 3:
      return kLayerC;
    case 4:
      return kLayerD;
    case 5:
    case 6:
      return kLayerE;
    default:
      return kLayerA;
  }
}

// Appends to what the string already holds, so the caller must pass an empty one to get a plain
// file name.
void ComposeLayerFileName(Guest g, GuestAddr string, GuestAddr name) {
  if (DisplayModeOne(g)) {
    stl::String::Append(g, string, kWidePrefix, kWidePrefixLength);
  } else {
    stl::String::Append(g, string, kNarrowPrefix, kNarrowPrefixLength);
  }
  stl::String::AppendText(g, string, name);
  stl::String::Append(g, string, kNameSuffix, kSuffixLength);
}

// Sets up only the base part; the image block and the pictures are left to ConstructPresentation,
// which also replaces the vtable written here.
void PresentationLayer::Construct(Guest g, GuestAddr layer, uint32_t from_scene13) {
  View(g, layer).vtable = PresentationLayer::kVTable;
  StateLatchInit(g, AddrOf(layer, &PresentationLayer::state), 0);
  TimedCallbackSlot::Init(g, AddrOf(layer, &PresentationLayer::countdown));
  TimedCallbackSlot::Init(g, AddrOf(layer, &PresentationLayer::musicRamp));
  View(g, layer).frameCounter = {};
  const GuestAddr window = AddrOf(layer, &PresentationLayer::messageWindow);
  MessageWindow::Construct(g, window);
  const GuestAddr fader = AddrOf(layer, &PresentationLayer::fader);
  FaderInit(g, fader);
  View(g, layer).fromScene13 = uint8_t(from_scene13);
  View(g, layer).finished = 0;
  View(g, layer).skip = 0;

  if (DisplayModeOne(g)) {
    // Display mode 1 writes only this flag; flags A and C and the adjust and ramp values keep what
    // they had.
    SetScreenFlagB(g, 0);
  } else {
    SetScreenFlagB(g, 1);
    SetScreenFlagA(g, 1);
    GraphicsStateBlock& s = g.ref<GraphicsStateBlock>(GetGraphicsState(g));
    s.adjust[0] = K(g, 0x8200F544);
    s.adjust[1] = K(g, addr::kCoordHigh);
    s.adjust[2] = K(g, 0x82018028);
    s.rampStart[3] = K(g, addr::kHalf);
    s.rampEnd[3] = K(g, 0x82000DC0);
    SetScreenFlagC(g, 1);
  }

  // The selector's text block of the language pack; one outside the pack leaves the window
  // without texts.
  const uint32_t n = TextBlockOf(g.u8(GetPlayerSetup(g)));
  // A null language pack skips the lookup, so it ends in the same warning as a block that is not
  // in the pack.
  const GuestAddr language = GetFirstWordOfMember(g, GetResourcePack(g));
  const GuestAddr block =
      language ? LoadedPackBlock(g, language, uint64_t(n) + 1, 4, "the language pack") : 0;
  if (block) {
    MessageWindow::BindText(g, window, block, 0, 0);
  } else {
    REX_LOG_ONCE(rex::SceneLog(), warn, "scene 12: no text block {}; the window has no texts",
                 n + 1);
  }

  MessageWindow& w = g.ref<MessageWindow>(window);
  // The window only shows text here: it takes no input and plays no typing sound.
  w.useBackdrop = 0;
  w.inputEnabled = 0;
  w.markerEnabled = 0;
  w.typingSoundEnabled = 0;
  w.text.font = 1;
  w.text.shadow = 1;
  w.text.outline = 1;
  w.text.shadowX = K(g, 0x82000DA4);
  w.text.shadowY = K(g, 0x82000DA4);

  // The pictures use layer 5. The layer, not the order of submission, puts the fader over them,
  // since Draw submits it before they are registered.
  FaderSetDrawLayer(g, fader, 7);
  const float black = K(g, addr::kCoordLow);
  // A duration of 0 applies the colour at once, so the pictures stay covered until a later fade
  // clears them.
  FaderFadeToColour(g, fader, 0, black, black, black, K(g, addr::kCoordHigh));
}

// Puts the base vtable back first, because the derived part is already gone when
// DestructPresentation calls this.
void PresentationLayer::Destruct(Guest g, GuestAddr layer) {
  View(g, layer).vtable = PresentationLayer::kVTable;
  QuadSprite::Destruct(g, AddrOf(AddrOf(layer, &PresentationLayer::fader), &Fader::quad));
  MessageWindow::Destruct(g, AddrOf(layer, &PresentationLayer::messageWindow));
}

void PresentationLayer::Update(Guest g, GuestAddr layer) {
  // The base class table has no rows for the state and motion slots, so Update needs a layer whose
  // derived vtable is installed.
  StepUntilDone(rex::SceneLog(), "a presentation layer's states",
                [&] { return rex::CallVirtual<uint32_t>(g, layer, kSlotRunState) != 0; });
  rex::CallVirtual<void>(g, layer, kSlotAnimate);
  MessageWindow::Update(g, AddrOf(layer, &PresentationLayer::messageWindow));
  FaderUpdate(g, AddrOf(layer, &PresentationLayer::fader));
  TimedCallbackSlot::Invoke(g, AddrOf(layer, &PresentationLayer::countdown));
  CounterIncrementClamped(g, AddrOf(layer, &PresentationLayer::frameCounter));
  TimedCallbackSlot::Invoke(g, AddrOf(layer, &PresentationLayer::musicRamp));
  // The level rises over the ramp, then stays full until the end; a skip leaves it to the
  // scene's fade-out.
  const PresentationLayer& l = View(g, layer);
  if (l.skip != 0) return;
  const float full = K(g, addr::kCoordHigh);
  const int32_t remaining = l.musicRamp.count;
  if (remaining > 0) {
    // The level is full minus the share of the ramp still to run: with 30 of 120 frames left it is
    // full - 0.25. The division is reached only while frames remain.
    SetMusicLevel(g, rex::ppc::SubS(full, rex::ppc::DivS(float(remaining),
                                                         float(int32_t(l.musicRamp.total)))));
  } else if (l.finished == 0) {
    // A layer that never started the ramp has a count of 0 and gets the full level from its first
    // update. Once finished is set, the level is no longer written here.
    SetMusicLevel(g, full);
  }
}

void PresentationLayer::Draw(Guest g, GuestAddr layer) {
  MessageWindow::Draw(g, AddrOf(layer, &PresentationLayer::messageWindow));
  FaderSubmitQuad(g, AddrOf(layer, &PresentationLayer::fader));
}

namespace {

void DrawPictures(Guest g, GuestAddr layer, uint32_t pictures) {
  // Calls the base draw by name; going through the draw slot would lead back into the derived
  // draw.
  PresentationLayer::Draw(g, layer);
  for (uint32_t i = 0; i < pictures; ++i) {
    rex::CallVirtual<void>(g, Picture(layer, i), GraphicsObject::kSlotUpdateVertices);
    RegisterDrawable(g, Picture(layer, i));
  }
}

}  // namespace

// The counts in these three draws are fixed, so the one a class table names must match the picture
// count in the class's row.
void PresentationLayer::DrawTwoPictures(Guest g, GuestAddr layer) {
  DrawPictures(g, layer, 2);
}
void PresentationLayer::DrawThreePictures(Guest g, GuestAddr layer) {
  DrawPictures(g, layer, 3);
}
void PresentationLayer::DrawFivePictures(Guest g, GuestAddr layer) {
  DrawPictures(g, layer, 5);
}

// The block must hold at least row.bytes(). The layer is returned even when the file cannot be
// loaded, and its pictures then have no image.
GuestAddr ConstructPresentation(Guest g, GuestAddr layer, uint32_t from_scene13,
                                PresentationClass c) {
  const PresentationClassRow& row = kPresentationClasses[c];
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(layer), 0, row.bytes());
  PresentationLayer::Construct(g, layer, from_scene13);
  // Must follow the base construction, which writes its own vtable.
  View(g, layer).vtable = row.vtable;
  for (uint32_t i = 0; i < row.pictures; ++i) GraphicsObjectQuad::Construct(g, Picture(layer, i));
  View(g, layer).imageBlock = 0;
  StopwatchStart(g);
  {
    stl::LocalString<stl::String> name(g);
    ComposeLayerFileName(g, name.addr(), row.fileName);
    const GuestAddr file = LoadFileSync(g, name.data(), 0, kMemoryKindGpu);
    if (file) {
      // The unpacked image is a second block that stays in imageBlock until teardown; the packed
      // file is freed as soon as the pictures are set up. If unpacking gives 0, the loop does not
      // run.
      const GuestAddr image = UnpackToGpuMemory(g, file);
      View(g, layer).imageBlock = image;
      for (uint32_t i = 0; image && i < row.pictures; ++i) {
        const GuestAddr quad = Picture(layer, i);
        // The table holds block numbers counted from 0. The addition below is done in 64 bits, so
        // the largest u32 cannot wrap round to block 0.
        const uint32_t t = g.u32(row.pictureTable + 4 * i);
        // A block outside the unpacked file is not attached: the picture stays without image.
        const GuestAddr block = LoadedPackBlock(g, image, uint64_t(t) + 1,
                                                sizeof(GraphicsImageHeader), "a presentation file");
        if (block) {
          rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotCreateTexturesFromImageFile, block);
        }
        GraphicsObjectQuad& q = g.ref<GraphicsObjectQuad>(quad);
        q.base.layer = 5;
        // Keys fall as the index rises: three pictures get 3, 2 and 1.
        q.base.sortKey = int32_t(row.pictures - i);
        if (DisplayModeOne(g)) q.scale = {K(g, 0x82089100), K(g, 0x82089100)};
        // Runs after the shared layer, key and scale are set, so the class's own setup can replace
        // them.
        SetUpPresentationPicture(g, layer, c, i);
      }
      FreeMemoryOfKind(g, file, kMemoryKindGpu);
    }
  }
  StopwatchStop(g);
  if (row.message) {
    MessageWindow::PushMessage(g, AddrOf(layer, &PresentationLayer::messageWindow), row.message);
  }
  RequestMusicTrack(g, row.track, 0);
  if (row.fadeInAlways || from_scene13 == 1) {
    // The level is lowered before the ramp starts. Without a ramp, the first Update sets it to
    // full.
    SetMusicLevel(g, K(g, addr::kCoordLow));
    TimedCallbackSlot::Start(g, AddrOf(layer, &PresentationLayer::musicRamp),
                             PresentationLayer::kFadeInFrames);
  }
  return layer;
}

void DestructPresentation(Guest g, GuestAddr layer, PresentationClass c) {
  const PresentationClassRow& row = kPresentationClasses[c];
  View(g, layer).vtable = row.vtable;
  DeferFreeGpuBlock(g, AddrOf(layer, &PresentationLayer::imageBlock));
  // Destroys the pictures last to first. The test comes before the decrement takes effect, so the
  // unsigned index ends after 0 without being used wrapped.
  for (uint32_t i = row.pictures; i-- > 0;) GraphicsObject::Destruct(g, Picture(layer, i));
  PresentationLayer::Destruct(g, layer);
}

}  // namespace qf
