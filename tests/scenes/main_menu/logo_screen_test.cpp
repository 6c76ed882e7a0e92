/*
 * Runs the logo scene frame by frame in emulated guest memory, from the choice of its first page
 * to the result it hands back. The fixture supplies a synthetic logo file, a fake console locale
 * and the screen faders; a test sets the run-wide logo flags and the region before NewScene,
 * because construction picks the pages from them. Frame then advances the faders and the scene
 * together, and RunUntil repeats it until a state is reached. The logo flags outlive a scene, so
 * tests that depend on the first page set them again. Pictures are told apart by their width,
 * which encodes the block they came from.
 */
#include "scenes/main_menu/logo_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/drawing/fader.h"
#include "core/system/user_signin.h"
#include "platform/xam/xconfig.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::GuestAddr;

constexpr uint32_t kButtonA = 0x1000;

class LogoScreen : public FrontEndTest {
 protected:
  // The faders must exist before the first Frame call, which updates them ahead of the scene.
  LogoScreen() {
    ScreenFadersCreate(g());
    image().String(kLogoFileName, "logo.bin");
    image().WideString(addr::kOverlayDots, u".");
    PlantMap(8, 1);
    FakeReturning(addr::kGetConsoleLocale, 7);
  }

  // A logo file whose block n (0..count-1) unpacks to a picture n + 1 texels wide.
  static std::vector<std::vector<uint8_t>> LogoBlocks(uint32_t count = 6) {
    std::vector<std::vector<uint8_t>> blocks;
    // The width is n + 1 and not n, so block 0 still differs from an unbound page of width 0.
    // BoundBlocks subtracts the 1 again: width 6 reads as block 5, and width 0 as -1.
    for (uint32_t n = 0; n < count; ++n) blocks.push_back(PackedPicture(n + 1));
    return blocks;
  }
  void PlantLogoFile() { files().AddFile("logo.bin", BlockFile(LogoBlocks())); }
  GuestAddr NewScene(uint32_t region = 255) {
    // The region is set before Create because the constructor decides there whether the notice
    // page is shown.
    xapi::SetConsoleGameRegion(region);
    GuestAddr scene = Scene2::Create(g());
    EXPECT_NE(scene, 0u);
    return scene;
  }
  Scene2& S(GuestAddr scene) { return g().ref<Scene2>(scene); }
  int16_t State(GuestAddr scene) { return S(scene).state.current; }
  void Frame(GuestAddr scene) {
    // Faders go first, so the scene sees this frame's fade progress when it decides whether a fade
    // has ended.
    ScreenFadersUpdate(g());
    Scene2::Update(g(), scene);
  }
  // Frames until the scene is in `state`; -1 when it is not within `limit`.
  int RunUntil(GuestAddr scene, int16_t state, int limit = 2000) {
    // The state is checked after a frame and not before, so the smallest answer is 1. The limit
    // turns a scene that never arrives into a failed expectation instead of an endless loop.
    for (int n = 1; n <= limit; ++n) {
      Frame(scene);
      if (State(scene) == state) return n;
    }
    return -1;
  }
  // The page quads lie 224 bytes apart in guest memory.
  GuestAddr Page(GuestAddr scene, uint32_t k) { return AddrOf(scene, &Scene2::pages) + 224 * k; }
  // The blocks whose pictures the program bound to the pages, by page; -1 for none.
  std::vector<int> BoundBlocks(GuestAddr scene) {
    std::vector<int> blocks;
    for (uint32_t k = 0; k < Scene2::kPages; ++k) blocks.push_back(BoundWidth(Page(scene, k)) - 1);
    return blocks;
  }
};

TEST_F(LogoScreen, RegionDecidesTheNoticePageAndItIsShownOncePerRun) {
  struct Case {
    uint32_t region;
    bool noticeDoneBefore;
    int32_t firstPage;
    uint8_t longNotice;
  } cases[] = {
      {255, false, 0, 1},
      {257, false, 0, 0},
      {1, false, 1, 0},
      {255, true, 1, 1},
  };
  for (const Case& c : cases) {
    // The 7 matches neither expected value, so the long-notice flag has to be written by
    // construction to pass.
    LogoFlagsView(g()) = {uint8_t(c.noticeDoneBefore), 7, 0};
    const GuestAddr scene = NewScene(c.region);
    EXPECT_EQ(S(scene).page, c.firstPage) << c.region;
    EXPECT_EQ(LogoFlagsView(g()).longNoticeRegion, c.longNotice) << c.region;
    EXPECT_EQ(LogoFlagsView(g()).noticeDone, 1) << c.region;
    EXPECT_EQ(State(scene), Scene2::kStart);
    EXPECT_EQ(S(scene).caption.layer, 14u);
    Scene2::DeletingDestructor(g(), scene, 1);
  }
  // The constructor opens the sound thread's gate.
  EXPECT_EQ(g().u8(kSoundStartByte), 1);
}

TEST_F(LogoScreen, BlocksByRegionAndLocale) {
  PlantLogoFile();
  struct Case {
    uint32_t region, locale;
    std::vector<int> marks;
  } cases[] = {
      {255, 20, {5, 1, 3}},
      {257, 7, {4, 2, 3}},
      {1, 20, {4, 1, 3}},
  };
  for (const Case& c : cases) {
    FakeReturning(addr::kGetConsoleLocale, c.locale);
    const GuestAddr scene = NewScene(c.region);
    EXPECT_NE(S(scene).logoFile, 0u);
    EXPECT_EQ(BoundBlocks(scene), c.marks) << c.region << " " << c.locale;
    for (uint32_t k = 0; k < Scene2::kPages; ++k) EXPECT_NE(S(scene).images[k], 0u);
    Scene2::DeletingDestructor(g(), scene, 1);
  }
}

TEST_F(LogoScreen, BlocksOutsideTheFileAreNoPictures) {
  // Stores a 32-bit word with its high byte first, the byte order the file uses.
  auto word = [](std::vector<uint8_t>& f, size_t at, uint32_t w) {
    for (int b = 0; b < 4; ++b) f[at + size_t(b)] = uint8_t(w >> (24 - 8 * b));
  };
  // Region 255, locale 7: blocks 5, 2 and 3.
  std::vector<uint8_t> file = BlockFile(LogoBlocks());
  // Directory entries are 32 bytes long and begin with the offset of their block, so this
  // overwrites the offset of entry 5.
  word(file, 32 * 5, 0x7F000000);  // block 5 starts past the end
  // Reads the low 16 bits of entry 3's offset, which is enough for a file this small: bytes 00 00
  // 01 40 would give 0x140.
  const size_t block3 = (size_t(file[32 * 3 + 2]) << 8) | file[32 * 3 + 3];
  word(file, block3 + 4, 0x00100000);  // block 3's packed data runs past the end
  files().AddFile("logo.bin", file);
  const GuestAddr scene = NewScene(255);
  // Pages 0 and 2 lose their pictures while page 1 still binds block 2, so one bad block does not
  // stop the others from loading.
  EXPECT_EQ(BoundBlocks(scene), (std::vector<int>{-1, 2, -1}));
  EXPECT_EQ(S(scene).images[0], 0u);
  EXPECT_NE(S(scene).images[1], 0u);
  EXPECT_EQ(S(scene).images[2], 0u);
  EXPECT_TRUE(logs().Contains("logo file block 5 is not read: its packed data lies outside"));
  EXPECT_TRUE(logs().Contains("logo file block 3 is not read: its packed data lies outside"));
  Scene2::DeletingDestructor(g(), scene, 1);

  // A block whose packed data starts off a word boundary: no picture, nothing read there.
  std::vector<uint8_t> odd = BlockFile(LogoBlocks());
  const size_t block2 = (size_t(odd[32 * 2 + 2]) << 8) | odd[32 * 2 + 3];
  // Adding 1 moves an aligned offset off its word boundary while the data still lies inside the
  // file, so the alignment check is what rejects it.
  word(odd, 32 * 2, uint32_t(block2 + 1));
  files().AddFile("logo.bin", odd);
  const GuestAddr odd_scene = NewScene(255);
  EXPECT_EQ(S(odd_scene).images[1], 0u);
  EXPECT_EQ(BoundWidth(Page(odd_scene, 1)), 0);
  EXPECT_TRUE(logs().Contains("logo file block 2 is not read: its packed data is off a word"));
  Scene2::DeletingDestructor(g(), odd_scene, 1);

  // A file that ends inside its directory: entries 2 to 5 lie past its end.
  files().AddFile("logo.bin", std::vector<uint8_t>(64, 0));
  // 64 bytes hold just entries 0 and 1. Region 257 with locale 7 asks for blocks 4, 2 and 3, so
  // all three lookups fall past the end although the file itself was loaded.
  const GuestAddr short_file = NewScene(257);
  EXPECT_NE(S(short_file).logoFile, 0u);
  EXPECT_EQ(BoundBlocks(short_file), (std::vector<int>{-1, -1, -1}));
  EXPECT_TRUE(logs().Contains("logo file block 4 is not read: its directory entry lies past"));
  Scene2::DeletingDestructor(g(), short_file, 1);

  // No file: the pages run with empty quads.
  files().RemoveFile("logo.bin");
  const GuestAddr bare = NewScene(257);
  EXPECT_EQ(S(bare).logoFile, 0u);
  EXPECT_EQ(BoundBlocks(bare), (std::vector<int>{-1, -1, -1}));
  EXPECT_GT(RunUntil(bare, Scene2::kShown), 0) << "the pages still run";
  Scene2::DeletingDestructor(g(), bare, 1);
}

TEST_F(LogoScreen, APressCountsOnlyOnceTheSkipLockHasRunOut) {
  struct Case {
    const char* name;
    uint32_t region;
    bool secondPage, ready, press;
    int frames;  // updates after the page's first frame until it fades out
  } cases[] = {
      {"notice, region 255", 255, false, true, true, 241},
      {"notice, region 257", 257, false, true, true, 121},
      {"picture page", 255, true, true, true, 1},
      {"not ready", 255, true, false, true, 300},
      {"no press", 255, false, true, false, 300},
  };
  for (const Case& c : cases) {
    // Marking the notice as done makes the scene start on page 1, a picture page.
    LogoFlagsView(g()) = {uint8_t(c.secondPage), 0, 0};
    const GuestAddr scene = NewScene(c.region);
    SetReady(c.ready, c.ready);
    // Held from the start: a press in the fade-in is forgotten, so only the page's own frames
    // count.
    ReleaseAllPads();
    if (c.press) Press(2, kButtonA);
    ASSERT_GT(RunUntil(scene, Scene2::kShown), 0) << c.name;
    int frames = 0;
    // The bound of 1000 keeps a page that never fades out from hanging the test.
    while (State(scene) == Scene2::kShown && frames < 1000) {
      Frame(scene);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.name;
    EXPECT_EQ(State(scene), Scene2::kFadeOut) << c.name;
    Scene2::DeletingDestructor(g(), scene, 1);
  }
}

TEST_F(LogoScreen, APressDuringTheFadeInIsForgotten) {
  // The screen black, so that the fade-in takes its frames.
  ScreenFadeToColour(g(), 1, 1, 0.0f, 0.0f, 0.0f, 1.0f);
  // These updates let the one-frame fade to black finish before the scene asks for its fade-in.
  for (int n = 0; n < 3; ++n) ScreenFadersUpdate(g());
  LogoFlagsView(g()) = {0, 0, 0};  // the notice page: its skip lock outlasts the press
  const GuestAddr scene = NewScene();
  SetReady(true, true);
  Press(0, 0x400000);  // start, through the fade-in
  Frame(scene);
  ASSERT_EQ(State(scene), Scene2::kFadeIn);
  EXPECT_EQ(S(scene).skipRequested, 1);
  while (State(scene) == Scene2::kFadeIn) Frame(scene);
  EXPECT_EQ(S(scene).skipRequested, 0);  // cleared by the page's entry, the same frame's press
  ReleaseAllPads();
  // Counting starts with the pads released. Had the early press been kept, the page would have
  // ended when the skip lock ran out, at 241, and not at its full 300.
  int frames = 0;
  while (State(scene) == Scene2::kShown) {
    Frame(scene);
    ++frames;
  }
  EXPECT_EQ(frames, 300);
  Scene2::DeletingDestructor(g(), scene, 1);
}

TEST_F(LogoScreen, AfterTheLastPageItWaitsForSoundAndPackThenHandsOne) {
  LogoFlagsView(g()) = {1, 0, 0};
  const GuestAddr scene = NewScene();
  Hold(scene);
  // One of the two conditions is held back, so the scene has to stop in its waiting state.
  SetReady(false, true);
  // The limit is higher than the default because two whole pages with their fades have to pass
  // first.
  ASSERT_GT(RunUntil(scene, Scene2::kWait, 3000), 0);
  EXPECT_EQ(S(scene).page, 2);
  // Several more frames show that the wait neither times out nor hands back a result.
  for (int n = 0; n < 5; ++n) Frame(scene);
  EXPECT_EQ(State(scene), Scene2::kWait);
  EXPECT_EQ(S(scene).waiting, 1);
  EXPECT_EQ(HolderResult(), 0u);
  SetReady(true, true);
  Frame(scene);
  EXPECT_EQ(State(scene), Scene2::kFinished);
  EXPECT_EQ(S(scene).waiting, 0);
  EXPECT_EQ(S(scene).base.exitCode, 1u);
  EXPECT_EQ(HolderResult(), 1u);
  // Republished on every frame.
  g().ref<HandleHolder>(g().ref<Handle>(kCurrentSceneHandle).holder).result = 0;
  Frame(scene);
  EXPECT_EQ(HolderResult(), 1u);
  HandleRelease(g(), kCurrentSceneHandle, 0);
  Scene2::DeletingDestructor(g(), scene, 1);
}

TEST_F(LogoScreen, WithoutAHolderTheResultIsKeptAndLogged) {
  LogoFlagsView(g()) = {1, 0, 0};
  // Hold is left out here, so the scene has no holder to receive its result; the exit code must
  // still be kept in the scene.
  const GuestAddr scene = NewScene();
  SetReady(true, true);
  ASSERT_GT(RunUntil(scene, Scene2::kFinished, 3000), 0);
  EXPECT_EQ(S(scene).base.exitCode, 1u);
  EXPECT_EQ(S(scene).base.base.holder, 0u);
  EXPECT_TRUE(logs().Contains("scene 2 result 1 not handed back: no holder"));
  Scene2::DeletingDestructor(g(), scene, 1);
}

TEST_F(LogoScreen, DrawShowsThePageAndWhileWaitingTheCaptionWithDots) {
  LogoFlagsView(g()) = {1, 0, 0};
  PlantLogoFile();
  const GuestAddr scene = NewScene();
  Scene2::Draw(g(), scene);
  const GuestAddr page1 = Page(scene, 1);
  // Only the page shown is laid out for the frame: its rectangle spans its picture.
  for (uint32_t k = 0; k < Scene2::kPages; ++k) {
    const GraphicsObjectQuad& q = g().ref<GraphicsObjectQuad>(Page(scene, k));
    ASSERT_GT(BoundWidth(Page(scene, k)), 0) << k;
    // Vertices 0 and 1 are the ends of the top edge. Page 1 was drawn and spans its picture's
    // width; the other pages have pictures bound too, but their edge is still 0 wide.
    EXPECT_EQ(float(q.vertex[1].x) - float(q.vertex[0].x), k == 1 ? BoundWidth(page1) : 0) << k;
  }
  EXPECT_TRUE(Registered(page1));
  const GuestAddr caption = AddrOf(scene, &Scene2::caption);
  EXPECT_TRUE(QueuedOn(caption).empty());

  // Setting the flag directly brings up the caption without running the scene to its waiting
  // state.
  S(scene).waiting = 1;
  struct Case {
    int32_t frame;
    std::u16string dots;
  } cases[] = {{0, u"."}, {15, u"."}, {16, u".."}, {47, u"..."}, {48, u"...."}, {64, u"."}};
  for (const Case& c : cases) {
    // Without this the texts of the previous case would still be queued and the count of 2 would
    // fail.
    ClearQueue(caption);
    S(scene).frameCounter = c.frame;
    Scene2::Draw(g(), scene);
    const auto queued = QueuedOn(caption);
    ASSERT_EQ(queued.size(), 2u) << c.frame;
    EXPECT_EQ(queued[0].text, Named(8, 1, 0));
    EXPECT_EQ(queued[1].text, c.dots) << c.frame;
  }
  EXPECT_TRUE(Registered(caption));
  Scene2::DeletingDestructor(g(), scene, 1);
}

TEST_F(LogoScreen, TeardownFreesFileAndImagesAndClearsTheUserEventOnce) {
  PlantLogoFile();
  const GuestAddr scene = NewScene();
  const GuestAddr file = S(scene).logoFile;
  // The addresses are noted while the scene is alive. The comparison is ordered: the file is
  // released first, then the images by page.
  std::vector<GuestAddr> expected{file, S(scene).images[0], S(scene).images[1], S(scene).images[2]};
  // The flag is raised after construction, so it is the later steps that must clear it.
  g().set_u8(kUserEventFlag, 1);
  Frame(scene);  // destroyed before it finishes
  Scene2::DeletingDestructor(g(), scene, 1);
  EXPECT_EQ(DeferredFrees(), expected);
  EXPECT_EQ(g().u8(kUserEventFlag), 0);
  EXPECT_EQ(LogoFlagsView(g()).userEventCleared, 1);

  // The flag is raised again while the run-wide marker from the first teardown is still set, so
  // the second teardown must leave it alone.
  g().set_u8(kUserEventFlag, 1);
  const GuestAddr second = NewScene();
  Scene2::DeletingDestructor(g(), second, 1);
  EXPECT_EQ(g().u8(kUserEventFlag), 1);  // only the first logo scene of a run clears it
}

TEST_F(LogoScreen, ConstructionClearsAJunkBlock) {
  // The block is filled with junk beforehand, so a zero read back was written by Construct and was
  // not left over from fresh memory.
  const GuestAddr block = Junk(sizeof(Scene2));
  Scene2::Construct(g(), block);
  EXPECT_EQ(S(block).base.exitCode, 0u);
  EXPECT_EQ(S(block).skipRequested, 0);
  EXPECT_EQ(S(block).waiting, 0);
  EXPECT_EQ(S(block).frameCounter, 0);
  EXPECT_EQ(S(block).displayTimer.table, addr::kDefaultCallbackTable);
  EXPECT_EQ(S(block).skipLock.count, 0);
  Scene2::Destruct(g(), block);
}

TEST_F(LogoScreen, NoMemoryNoScene) {
  // Allocation failure is switched off again before the test ends, so that it does not reach the
  // fixture's teardown.
  heap().FailAll(true);
  EXPECT_EQ(Scene2::Create(g()), 0u);
  heap().FailAll(false);
}

}  // namespace
}  // namespace qf::test
