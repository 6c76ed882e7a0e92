// Scene 2, the logo screen: construction (the logo file's pages unpacked and bound), the per-frame
// update with its skip presses, the state machine of the pages, the draw and the teardown.
#include "scenes/main_menu/logo_screen.h"

#include <array>
#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/drawing/frame_begin.h"
#include "core/files/file_loading.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/files/resource_set.h"
#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/input/input.h"
#include "core/records/global_records.h"
#include "core/shared/step_until_done.h"
#include "core/sound/sound.h"
#include "core/system/platform_services.h"
#include "core/system/user_signin.h"
#include "core/text/overlays.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"

namespace qf {

namespace {

// Shows the logo pages one after another, each faded in, held for a time and faded out, and then
// waits until sound and the resource pack are ready before ending the scene. Construct unpacks the
// images and picks the first page; Update then steps the state machine, reads skip presses and
// runs the timers, while Draw shows the current page and, during the wait, a caption. The page
// index, the skip flag and the two timers are shared between these steps. Flags kept outside the
// scene remember that the notice has been dealt with, so a later construction starts one page
// further on.
constexpr uint32_t kRegionLongNotice = 255;
constexpr uint32_t kRegionShortNotice = 257;
constexpr uint32_t kLocaleFirstPicture = 20;
constexpr int32_t kShownFrames = 300;
// Set against the 300 shown frames, these leave the long notice skippable for about its last 60
// frames and the short one for its last 180, since both timers run side by side.
constexpr int32_t kLongNoticeLock = 240, kShortNoticeLock = 120;
constexpr int32_t kFadeFrames = 8;
constexpr uint32_t kFader = 1;
constexpr uint32_t kSkipButtons = 0xC03000;  // A, B, start, back
constexpr uint32_t kPads = 4;
constexpr uint32_t kCaptionLayer = 14;

GuestAddr PageQuad(GuestAddr scene, uint32_t page) {
  return rex::AddrOf(scene, &Scene2::pages) + uint32_t(sizeof(GraphicsObjectQuad)) * page;
}
GuestAddr ImageSlot(GuestAddr scene, uint32_t page) {
  return rex::AddrOf(scene, &Scene2::images) + 4 * page;
}

// The block of each page: the notice by region, the first picture by locale, the second fixed.
uint32_t PageBlock(uint32_t page, uint32_t region, uint32_t locale) {
  // The numbers are directory entries of the logo file. Region 257 with locale 20, for example,
  // gives blocks 4, 1 and 3 for the three pages.
  if (page == 0) return region == kRegionLongNotice ? 5 : 4;
  if (page == 1) return locale == kLocaleFirstPicture ? 1 : 2;
  return 3;
}

void LoadPages(Guest g, GuestAddr scene, uint32_t region, uint32_t locale) {
  rex::GuestStackFrame frame(g, 4);
  // The loader writes the size through a guest address, so it needs a slot in guest memory rather
  // than a host variable. If no file comes back, the images stay 0 and the pages run empty.
  const GuestAddr size_out = frame.addr();
  const GuestAddr file = LoadFileSync(g, kLogoFileName, size_out, kMemoryKindGpu);
  g.ref<Scene2>(scene).logoFile = file;
  if (file) Scene2::BindPages(g, scene, file, g.u32(size_out), region, locale);
}

// Guards two things: leaving the wait state, and accepting skip presses at all. Until both loads
// are done the pages run for their full time.
bool SoundAndPackReady(Guest g) {
  return IsSoundReady(g) && IsResourcePackLoaded(g, GetResourcePack(g));
}

void Request(Guest g, GuestAddr scene, int16_t state) {
  g.ref<Scene2>(scene).state.pending = state;
}

uint32_t StateStart(Guest g, GuestAddr scene) {
  Request(g, scene, Scene2::kFadeIn);
  return 0;
}

uint32_t StateFadeIn(Guest g, GuestAddr scene) {
  if (g.ref<Scene2>(scene).state.changed) ScreenFadeToClear(g, kFadeFrames, kFader);
  if (!ScreenFaderIsIdle(g, kFader)) return 1;
  Request(g, scene, Scene2::kShown);
  return 0;
}

uint32_t StateShown(Guest g, GuestAddr scene) {
  Scene2& s = g.ref<Scene2>(scene);
  if (s.state.changed) {
    s.displayTimer.count = kShownFrames;
    s.displayTimer.total = kShownFrames;
    int32_t lock = 0;
    // Only the notice page has a lock. The later pages get 0 and can be skipped from the start.
    if (s.page == 0) lock = LogoFlagsView(g).longNoticeRegion ? kLongNoticeLock : kShortNoticeLock;
    s.skipLock.count = lock;
    s.skipLock.total = lock;
    // Update notes presses in every state, fades included. Clearing the flag on entry keeps a
    // press made on one page from skipping the next.
    s.skipRequested = 0;
  }
  if (s.displayTimer.count > 0 && !s.skipRequested) return 1;
  Request(g, scene, Scene2::kFadeOut);
  return 0;
}

uint32_t StateFadeOut(Guest g, GuestAddr scene) {
  if (g.ref<Scene2>(scene).state.changed) {
    const float low = g.f32(addr::kCoordLow);
    ScreenFadeToColour(g, kFadeFrames, kFader, low, low, low, g.f32(addr::kCoordHigh));
  }
  if (!ScreenFaderIsIdle(g, kFader)) return 1;
  Scene2& s = g.ref<Scene2>(scene);
  // The index stops at the last page, so it remains valid for Draw during the wait and finished
  // states.
  if (s.page < int32_t(Scene2::kPages) - 1) {
    s.page = s.page + 1;
    Request(g, scene, Scene2::kFadeIn);
  } else {
    Request(g, scene, Scene2::kWait);
  }
  return 0;
}

// If everything is ready at the first look, waiting is never raised and the caption does not
// appear. Otherwise the test is repeated each frame.
uint32_t StateWait(Guest g, GuestAddr scene) {
  if (!SoundAndPackReady(g)) {
    g.ref<Scene2>(scene).waiting = 1;
    return 1;
  }
  g.ref<Scene2>(scene).waiting = 0;
  Request(g, scene, Scene2::kFinished);
  return 0;
}

// Republished every frame until the framework ends the scene.
uint32_t StateFinished(Guest g, GuestAddr scene) {
  Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, 1), "scene 2");
  return 1;
}

// A handler's position is its state number, so the order must follow the states; the assertion
// checks only the count.
constexpr auto kStateHandlers = std::to_array<StateHandler>({
    StateStart,
    StateFadeIn,
    StateShown,
    StateFadeOut,
    StateWait,
    StateFinished,
});
static_assert(kStateHandlers.size() == size_t(Scene2::kStates));

}  // namespace

// Finds a packed block through the file's directory and returns its address, or 0 with a warning
// in the log. The first word of a 32-byte entry is the block's offset from the start of the file.
GuestAddr FrontEndFileBlock(Guest g, GuestAddr file, uint32_t size, uint32_t entry,
                            const char* what) {
  constexpr uint32_t kDirectoryEntry = 32;
  constexpr uint32_t kBlobHeader = 8;  // {unpacked size, packed size}
  // Computed in 64 bits so that a large entry or offset cannot wrap round and pass the size tests.
  // Entry 5 starts at byte 160, so the file must hold at least 164 bytes.
  const uint64_t at = uint64_t(kDirectoryEntry) * entry;
  const char* fault = nullptr;
  uint64_t offset = 0;
  if (at + 4 > size) {
    fault = "its directory entry lies past the end of the file";
  } else {
    offset = g.u32(file + uint32_t(at));
    if ((file + offset) % 4 != 0) {
      fault = "its packed data is off a word boundary";
    } else if (offset + kBlobHeader > size ||
               offset + kBlobHeader + g.u32(file + uint32_t(offset) + 4) > size) {
      fault = "its packed data lies outside the file";
    }
  }
  if (!fault) return file + uint32_t(offset);
  rex::FileLog().warn("{} block {} is not read: {}", what, entry, fault);
  return 0;
}

void Scene2::BindPages(Guest g, GuestAddr scene, GuestAddr file, uint32_t size, uint32_t region,
                       uint32_t locale) {
  for (uint32_t k = 0; k < kPages; ++k) {
    const GuestAddr blob =
        FrontEndFileBlock(g, file, size, PageBlock(k, region, locale), "logo file");
    const GuestAddr image = blob ? UnpackToGpuMemory(g, blob) : 0;
    // Written even when unpacking gave nothing, so the slot holds either this page's image or 0.
    // Destruct later releases the images through these slots.
    g.set_u32(ImageSlot(scene, k), image);
    if (!image) continue;  // the page runs with an empty quad
    rex::CallVirtual<void>(g, PageQuad(scene, k), GraphicsObject::kSlotCreateTexturesFromImageFile,
                           image);
  }
}

GuestAddr Scene2::Create(Guest g) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(Scene2));
  return scene ? Construct(g, scene) : 0;
}

GuestAddr Scene2::Construct(Guest g, GuestAddr scene) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene2));
  Scene::Construct(g, scene);
  // Set after the base constructor, so that this scene's own table is the one that remains.
  g.ref<Scene2>(scene).base.base.vtable = Scene2::kVTable;
  StateLatchInit(g, rex::AddrOf(scene, &Scene2::state), kStart);
  for (auto timer : {&Scene2::displayTimer, &Scene2::skipLock}) {
    TimedCallbackSlot& t = g.ref<TimedCallbackSlot>(rex::AddrOf(scene, timer));
    t.table = addr::kDefaultCallbackTable;
    t.count = 0;
    t.total = 0;
    t.floor = 0;
  }
  const GuestAddr listener = rex::AddrOf(scene, &Scene2::listener);
  InputListener::Construct(g, listener);
  for (uint32_t k = 0; k < kPages; ++k) GraphicsObjectQuad::Construct(g, PageQuad(scene, k));
  const GuestAddr caption = rex::AddrOf(scene, &Scene2::caption);
  TextObjectConstruct(g, caption);

  InputListener::SetActive(g, listener, 1);
  g.ref<InputListener>(listener).frozenWithGame = 1;
  InputListener::FetchPadState(g, listener);

  Scene2& s = g.ref<Scene2>(scene);
  s.skipRequested = 0;
  s.logoFile = 0;
  for (auto& image : s.images) image = 0;
  s.page = 0;
  s.waiting = 0;
  s.frameCounter = 0;
  LogoFlags& flags = LogoFlagsView(g);
  flags.longNoticeRegion = 0;
  const uint32_t region = XGetGameRegion(g);
  if (region == kRegionLongNotice) {
    flags.longNoticeRegion = 1;
  } else if (region == kRegionShortNotice) {
    flags.longNoticeRegion = 0;
  } else {
    // Counts the notice as already done before the first page is chosen below, which makes the
    // scene start at page 1.
    flags.noticeDone = 1;  // the notice page is never shown here
  }
  const uint32_t locale = GetRegionAndLanguageThunk(g);

  StopwatchStart(g);
  LoadPages(g, scene, region, locale);
  StopwatchStop(g);

  TextObject& t = g.ref<TextObject>(caption);
  t.layer = kCaptionLayer;
  t.scaleX = g.f32(addr::kCoordHigh);
  t.scaleY = g.f32(addr::kCoordHigh);
  t.shadow = 0;
  t.outline = 0;

  // The flag must be read before it is set on the next line. In the two notice regions the first
  // construction gives page 0 and each later one page 1.
  g.ref<Scene2>(scene).page = LogoFlagsView(g).noticeDone ? 1 : 0;
  LogoFlagsView(g).noticeDone = 1;
  StartSoundLoading(g);
  return scene;
}

// Takes the parts down in the reverse order of their construction: caption, quads from last to
// first, listener, then the base. The user event flag is cleared only by the first teardown,
// because the marker for it outlives the scene.
void Scene2::Destruct(Guest g, GuestAddr scene) {
  g.ref<Scene2>(scene).base.base.vtable = Scene2::kVTable;
  DeferFreeGpuBlock(g, rex::AddrOf(scene, &Scene2::logoFile));
  for (uint32_t k = 0; k < kPages; ++k) DeferFreeGpuBlock(g, ImageSlot(scene, k));
  if (!LogoFlagsView(g).userEventCleared) {
    ClearUserEventFlag(g);
    LogoFlagsView(g).userEventCleared = 1;
  }
  TextObjectDestruct(g, rex::AddrOf(scene, &Scene2::caption));
  for (uint32_t k = kPages; k-- > 0;) GraphicsObject::Destruct(g, PageQuad(scene, k));
  InputListener::Destruct(g, rex::AddrOf(scene, &Scene2::listener));
  Scene::Destruct(g, scene);
}

uint32_t Scene2::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, rex::AddrOf(scene, &Scene2::state), kStateHandlers);
}

// A handler that returns 0 is followed by another step in the same frame. Presses are read after
// the state machine, so a skip takes effect on the next frame; the timers come last, after a
// page's entry has loaded them.
void Scene2::Update(Guest g, GuestAddr scene) {
  StepUntilDone(rex::SceneLog(), "scene 2's state machine",
                [&] { return RunState(g, scene) != 0; });
  if (SoundAndPackReady(g) && g.ref<Scene2>(scene).skipLock.count <= 0) {
    for (uint32_t pad = 0; pad < kPads; ++pad) {
      if (g.u32(GetPadRecord(g, pad)) & kSkipButtons) g.ref<Scene2>(scene).skipRequested = 1;
    }
  }
  TimedCallbackSlot::Invoke(g, rex::AddrOf(scene, &Scene2::displayTimer));
  TimedCallbackSlot::Invoke(g, rex::AddrOf(scene, &Scene2::skipLock));
  Scene2& s = g.ref<Scene2>(scene);
  s.frameCounter = rex::ppc::AddW(int32_t(s.frameCounter), 1);
}

void Scene2::Draw(Guest g, GuestAddr scene) {
  const int32_t page = g.ref<Scene2>(scene).page;
  if (page >= 0 && page < int32_t(kPages)) {
    const GuestAddr quad = PageQuad(scene, uint32_t(page));
    rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotUpdateVertices);
    RegisterDrawable(g, quad);
  }
  if (!g.ref<Scene2>(scene).waiting) return;
  const GuestAddr caption = rex::AddrOf(scene, &Scene2::caption);
  rex::GuestStackFrame frame(g, sizeof(Vec2));
  const GuestAddr position = frame.addr();
  Set2Floats(g, position, g.f32(addr::kFloat8200B64C), g.f32(addr::kOverlayMessageAY));
  TextObjectDrawString(g, caption, position, kFullColour, dialog::Text<8, 1>(g, 0), 1);
  {
    dialog::LocalWString dots(g);
    // Gives 1 to 4 repeats and changes every 16 frames: a counter of 40 becomes 2 after the shift,
    // so 3 are added, and at 64 it starts over with 1. The mask keeps the range even after the
    // counter wraps to negative.
    const uint32_t n = (uint32_t(int32_t(g.ref<Scene2>(scene).frameCounter) >> 4) & 3) + 1;
    for (uint32_t i = 0; i < n; ++i) stl::WString::AppendText(g, dots.addr(), addr::kOverlayDots);
    TextObjectDrawString(g, caption, position, kFullColour, dots.data(), 0);
  }
  // Comes after both strings are drawn, so that one registration covers the caption and its dots.
  RegisterQuadListIfAny(g, caption);
}

}  // namespace qf
