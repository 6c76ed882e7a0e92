/*
 * Builds the fighter-selection scene and its pieces in guest memory and checks what the build
 * leaves in their fields. Constants are planted in the image and pictures in the scene's graphic
 * words first, because the build steps take positions, sizes and texture rectangles from them.
 * Some tests drive the scene's loading state from file to finished objects, while others call one
 * piece's construct, setup or layout routine directly on allocated memory. Many inputs are picked
 * so that the value found in a quad tells which constant, colour row or picture it came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/files/file_loading.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/image_constants.h"
#include "core/initialisers/service_globals.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::GuestAddr;

// Planted as 64 texels, so a marker bound to a picture 128 wide gets a right edge of 64 / 128 =
// 0.5, and one 256 wide gets 0.25.
constexpr GuestAddr kMarkerGraphicRight = 0x82088708;

// Keeps a list of the scenes a test makes and destroys them at the end. A test that destroys a
// scene itself has to take it off the list first.
class SelectionBuilding : public FrontEndTest {
 protected:
  // These values must be in the image before a test builds anything. The 0.5 comes back as the
  // spark's pivot and as the half texel at the top of a texture rectangle, and the -1 as the
  // negative drift of a marker.
  SelectionBuilding() {
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kHalf, 0.5f);
    image().F32(kMarkerGraphicRight, 64.0f);
    image().F32(addr::kOverlayPanelExtraHeight, 1.0f);
    image().F32(kCursorDriftB, -1.0f);
    image().String(kSelectionContainerName, "select.bin");
  }
  // Only the scenes still listed are destroyed here, so one that was already destroyed but left in
  // the list would be destroyed twice.
  ~SelectionBuilding() override {
    for (GuestAddr s : scenes_) Scene7::DeletingDestructor(g(), s, 1);
  }
  // Copies size + 1 bytes so that the terminating zero goes along: "fighter3" takes nine bytes. An
  // empty string still gets one byte.
  GuestAddr CString(const std::string& text) {
    const GuestAddr a = Alloc(uint32_t(text.size()) + 1);
    std::memcpy(g().host(a), text.c_str(), text.size() + 1);
    return a;
  }
  // The game mode is written before the scene is created, and it is global: calling this again
  // without an argument puts it back to 0 for whatever is built afterwards.
  GuestAddr NewScene(uint8_t mode = 0) {
    GameStateView(g()).gameMode = mode;
    const GuestAddr scene = Scene7::Create(g());
    EXPECT_NE(scene, 0u);
    scenes_.push_back(scene);
    return scene;
  }
  Scene7& S(GuestAddr scene) { return g().ref<Scene7>(scene); }
  // Asks for the loading state through the pending word, so the next Run enters it as a change of
  // state. Tests that want the build step alone set current themselves and clear changed.
  void EnterLoading(GuestAddr scene) {
    StateLatch& l = S(scene).state;
    l.current = 1;
    l.pending = Scene7::kLoadAndBuild;
  }
  uint32_t Run(GuestAddr scene) { return Scene7::RunState(g(), scene); }
  // Does the unpacking workers' job on the test's own thread: each record that holds a packed blob
  // and isn't done is unpacked to fresh memory, its first 64 bytes are copied to the record's
  // data, and it is marked done. Until a test calls this, the scene's loading state keeps waiting.
  void WorkersFinish() {
    for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
      NamedBufferRecord& r = g().ref<NamedBufferRecord>(NamedBufferRecordAt(i));
      if (r.packed == 0 || r.done) continue;
      const GuestAddr out = UnpackToGpuMemory(g(), r.packed);
      std::memcpy(g().host(r.data), g().host(out), 64);
      r.done = 1;
    }
  }
  // Fighter ids 3 and 9 have graphics (entries 20 and 21), the nine screen graphics entries 1..9:
  // each blob unpacks to 64 bytes of its entry number, but for entry 1, the fixed quads' picture
  // (kFixedPictureWidth wide); entry 71 is the background picture, unpacked.
  void PlantContainer() {
    // A fighter's graphic record takes 12 bytes: a flag byte, the entry number less one at +4, and
    // the name's address at +8. Id 3 stores 19 and so gets container entry 20; id 9 stores 20 and
    // gets entry 21.
    for (uint32_t id : {3u, 9u}) {
      const GuestAddr r = kFighterGraphics + 12 * id;
      image().U8(r, 1);
      image().U32(r + 4, id == 3 ? 19 : 20);
      image().U32(r + 8, CString("fighter" + std::to_string(id)));
    }
    // These words are also one less than the entry they lead to: word j holds j and brings in
    // entry j + 1.
    for (uint32_t j = 0; j < Scene7::kFurtherBlocks; ++j) image().U32(kDirectGraphics + 4 * j, j);
    // 72 blocks are needed for the background to sit at index 71. The ones not filled below stay
    // 32 zero bytes.
    std::vector<std::vector<uint8_t>> blocks(72, std::vector<uint8_t>(32, 0));
    for (uint8_t e = 1; e <= 21; ++e) blocks[e] = MarkedBlob(e);
    // Has to follow the loop, which has just put an ordinary marked blob into entry 1.
    blocks[1] = PackedPicture(kFixedPictureWidth);
    blocks[71] = PictureFile(kBackgroundWidth);
    files().AddFile("select.bin", BlockFile(blocks));
  }
  // Reads the colour off a newly constructed quad, so the cell test compares against the real
  // default and not against a number copied into the test.
  float ConstructedColour() {
    const GuestAddr q = Alloc(sizeof(GraphicsObjectQuad));
    GraphicsObjectQuad::Construct(g(), q);
    return g().ref<GraphicsObjectQuad>(q).base.colourA[0];
  }
  // Clears the session service's global word, so the code under test finds no session from then
  // on. Loops that mix cases with and without a session need this between them.
  void EndSession() { g().set_u32(kSessionService, 0); }
  // The widths differ so that BoundWidth alone tells the fixed quads' picture, 40 wide, from the
  // background, 71 wide.
  static constexpr uint32_t kFixedPictureWidth = 40, kBackgroundWidth = 71;
  std::vector<GuestAddr> scenes_;
};

// Runs the loading state three times. The first run starts the load and returns 1, the second
// returns 1 again because no blob has been unpacked, and the third, after WorkersFinish, takes the
// buffers, builds the objects, asks for the next state and returns 0.
TEST_F(SelectionBuilding, LoadingWaitsForTheWorkersThenTakesAndBuilds) {
  PlantContainer();
  const GuestAddr scene = NewScene(3);
  S(scene).fighterBlocks[4] = 0x1234;  // an id with no graphic keeps its word
  EnterLoading(scene);
  EXPECT_EQ(Run(scene), 1u);
  ASSERT_NE(S(scene).commonBlock, 0u);
  for (uint32_t j = 0; j < Scene7::kFurtherBlocks; ++j) ASSERT_NE(S(scene).furtherBlocks[j], 0u);
  // Starts at 1 because block 0 holds a picture and not a blob filled with its entry number.
  for (uint32_t j = 1; j < Scene7::kFurtherBlocks; ++j) {
    EXPECT_EQ(g().u8(S(scene).furtherBlocks[j]), j + 1) << j;
  }
  EXPECT_EQ(Run(scene), 1u) << "the workers are still unpacking";
  // A cell still at zero shows that building has not begun while the unpacking is pending.
  EXPECT_EQ(S(scene).cells[0], 0u);
  WorkersFinish();
  EXPECT_EQ(Run(scene), 0u);
  EXPECT_EQ(S(scene).state.pending, Scene7::kSessionWait);
  // The byte is the container entry number, so 20 proves that the stored 19 was raised by one and
  // that the graphic landed under its own fighter id.
  EXPECT_EQ(g().u8(S(scene).fighterBlocks[3]), 20);
  EXPECT_EQ(g().u8(S(scene).fighterBlocks[9]), 21);
  EXPECT_EQ(S(scene).fighterBlocks[4], 0x1234u);
  EXPECT_EQ(NamedBufferCacheCountFree(g()), kNamedBufferCount) << "taken, then the rest freed";
  // Cells are indexed by fighter id itself, so a shift or a gap in the build would show as a wrong
  // fighterId here.
  for (uint32_t id = 0; id < kFighterIds; ++id) {
    ASSERT_NE(S(scene).cells[id], 0u);
    EXPECT_EQ(g().ref<FighterGridCell>(S(scene).cells[id]).fighterId, int32_t(id));
  }
  // Game mode 3 has one panel.
  ASSERT_NE(S(scene).panels[0], 0u);
  EXPECT_EQ(g().ref<SelectionPanel>(S(scene).panels[0]).slot, 0);
  for (uint32_t k = 1; k < Scene7::kSlots; ++k) EXPECT_EQ(S(scene).panels[k], 0u) << k;
  ASSERT_NE(S(scene).banner, 0u);
  // Quad 0 is the container's entry 71, unsized; the others the first screen graphic, sized.
  const GuestAddr quads = AddrOf(scene, &Scene7::quads);
  EXPECT_EQ(S(scene).quads[0].base.layer, 0u);
  EXPECT_EQ(BoundWidth(quads), int32_t(kBackgroundWidth));
  EXPECT_EQ(S(scene).quads[0].base.width, int32_t(kBackgroundWidth)) << "as bound";
  // Quad 34 is the last of the fixed quads, so finding the picture there shows that the binding
  // reached the end of the run.
  EXPECT_EQ(BoundWidth(quads + 34 * uint32_t(sizeof(GraphicsObjectQuad))),
            int32_t(kFixedPictureWidth));
  EXPECT_EQ(S(scene).quads[34].base.sortKey, -7);
  EXPECT_NE(S(scene).quads[34].base.width, int32_t(kFixedPictureWidth)) << "sized by its row";
}

// No file is planted, so the load leaves the common block at 0. The state still takes two runs,
// but with nothing to unpack the second one finishes without WorkersFinish.
TEST_F(SelectionBuilding, NoContainerStillBuildsTheObjectsWithNothingBound) {
  const GuestAddr scene = NewScene();
  EnterLoading(scene);
  EXPECT_EQ(Run(scene), 1u);
  EXPECT_EQ(S(scene).commonBlock, 0u);
  EXPECT_EQ(Run(scene), 0u);
  EXPECT_NE(S(scene).cells[46], 0u);
  // Unbound quads keep their constructed size.
  const GuestAddr fresh = Alloc(sizeof(GraphicsObjectQuad));
  // The expected width is read from a newly constructed quad: with no picture bound, the build
  // must leave the size as the constructor set it.
  GraphicsObjectQuad::Construct(g(), fresh);
  EXPECT_EQ(S(scene).quads[5].base.width, g().ref<GraphicsObjectQuad>(fresh).base.width);
}

// The columns are expected at step * n + X0 worked out in double and rounded to float once. Doing
// it in float could differ in the last bit, and the comparison below is exact.
TEST_F(SelectionBuilding, TheFixedColumnsAreLaidOutInDoubleOverTheBoundSize) {
  image().F32(0x829CCEB8, 0.1f);  // X0
  image().F32(0x82088714, 0.3f);  // column step
  image().F32(0x82018764, 0.0f);  // column offset
  // Used as both the right and the bottom texel. On the 256 by 64 picture it gives u = 128 / 256 =
  // 0.5 and v = 128 / 64 = 2.
  image().F32(0x8208874C, 128.0f);
  image().F32(0x820887A4, 16.0f);
  const GuestAddr scene = NewScene();
  S(scene).furtherBlocks[0] = PictureAt(256, 64);
  // Setting current directly with changed at 0 goes past the loading step, so the picture planted
  // by hand is the one that gets bound and the first call already returns 0.
  S(scene).state.current = Scene7::kLoadAndBuild;
  S(scene).state.changed = 0;
  EXPECT_EQ(Scene7::LoadAndBuildState(g(), scene), 0u);
  // Samples the start, middle and end of the first run of columns and the start of the second. The
  // column number restarts at quad 18: quad 8 is column 7, at 7 * 0.3 + 0.1 = 2.2, while quad 18
  // is column 0 again, at 0.1.
  for (uint32_t i : {1u, 8u, 15u, 18u}) {
    const uint32_t n = i < 18 ? i - 1 : i - 18;
    const float x = float(std::fma(double(n), double(0.3f), double(0.1f)));
    EXPECT_EQ(S(scene).quads[i].position.x, x) << i;
  }
  const GraphicsObjectQuad& q = S(scene).quads[1];
  EXPECT_EQ(q.base.width, 128);
  EXPECT_EQ(q.base.height, 224);
  // u over the picture's width, v over its height (a picture four times wider than high).
  EXPECT_FLOAT_EQ(q.uv0.x, 16.0f / 256.0f);
  EXPECT_FLOAT_EQ(q.uv0.y, 0.5f / 64.0f);
  EXPECT_FLOAT_EQ(q.uv1.x, 0.5f);
  EXPECT_FLOAT_EQ(q.uv1.y, 2.0f);
  EXPECT_EQ(q.base.sortKey, -10);
}

// Every fixed quad takes its run's sort key and size; the background keeps what it was
// constructed with.
TEST_F(SelectionBuilding, EachFixedQuadTakesItsRunsSortKeyAndSize) {
  const GuestAddr scene = NewScene();
  S(scene).furtherBlocks[0] = PictureAt(256, 64);
  S(scene).state.current = Scene7::kLoadAndBuild;
  S(scene).state.changed = 0;
  EXPECT_EQ(Scene7::LoadAndBuildState(g(), scene), 0u);
  // Both ends are inclusive. The four runs hold 15, 2, 15 and 2 quads and together cover 1 to 34
  // without a gap; the second pair repeats the sizes of the first under a higher sort key.
  struct Run {
    uint32_t first, last;
    int32_t sortKey, width, height;
  } runs[] = {
      {1, 15, -10, 128, 224},
      {16, 17, -10, 96, 96},
      {18, 32, -7, 128, 224},
      {33, 34, -7, 96, 96},
  };
  for (const Run& r : runs) {
    for (uint32_t i = r.first; i <= r.last; ++i) {
      const GraphicsObjectQuad& q = S(scene).quads[i];
      EXPECT_EQ(q.base.sortKey, r.sortKey) << "quad " << i;
      EXPECT_EQ(q.base.width, r.width) << "quad " << i;
      EXPECT_EQ(q.base.height, r.height) << "quad " << i;
    }
  }
  // Quad 0 belongs to none of the runs, so its sort key is compared with that of a quad nobody has
  // set up.
  const GuestAddr fresh = Alloc(sizeof(GraphicsObjectQuad));
  GraphicsObjectQuad::Construct(g(), fresh);
  EXPECT_EQ(S(scene).quads[0].base.sortKey, g().ref<GraphicsObjectQuad>(fresh).base.sortKey);
}

// The corner, the glow and the spark, each with its own sort key and size.
TEST_F(SelectionBuilding, EachMarkerQuadTakesItsSortKeyAndSize) {
  const GuestAddr scene = NewScene();
  // The marker's picture is found through the scene's word 6, so it has to be planted before Setup
  // runs.
  S(scene).furtherBlocks[6] = PictureAt(128, 128);
  struct Piece {
    // One number serves for width and height, as the three pieces are square.
    uint32_t quad;
    int32_t sortKey, size;
  } pieces[] = {{0, -21, 32}, {1, -22, 32}, {2, -23, 72}};
  const GuestAddr marker = Alloc(sizeof(CursorMarker));
  CursorMarker::Construct(g(), marker);
  CursorMarker::Setup(g(), marker, scene, 10.0f, 20.0f, 2);
  const CursorMarker& m = g().ref<CursorMarker>(marker);
  for (const Piece& p : pieces) {
    const GraphicsObjectQuad& q = m.quads[p.quad];
    EXPECT_EQ(q.base.sortKey, p.sortKey) << "quad " << p.quad;
    EXPECT_EQ(q.base.width, p.size) << "quad " << p.quad;
    EXPECT_EQ(q.base.height, p.size) << "quad " << p.quad;
  }
}

// A marker's shape follows its pad number. Going from pad 0 to 1 flips u, moves the x pivot to 0
// and turns the x drift; pad 2 does the same for v and y, and pad 3 does both. Pad 7 is shaped
// like pad 0, yet the marker still records 7 as its pad.
TEST_F(SelectionBuilding, AMarkerTakesItsPadsPivotFlipsAndDrift) {
  const GuestAddr scene = NewScene();
  S(scene).furtherBlocks[6] = PictureAt(128, 128);
  struct Case {
    int32_t pad;
    float pivotX, pivotY;
    uint8_t flipU, flipV;
    float driftX, driftY;
  } cases[] = {
      {0, 1, 1, 0, 0, -1, -1}, {1, 0, 1, 1, 0, 1, -1},  {2, 1, 0, 0, 1, -1, 1},
      {3, 0, 0, 1, 1, 1, 1},   {7, 1, 1, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    const GuestAddr marker = Alloc(sizeof(CursorMarker));
    CursorMarker::Construct(g(), marker);
    CursorMarker::Setup(g(), marker, scene, 10.0f, 20.0f, c.pad);
    const CursorMarker& m = g().ref<CursorMarker>(marker);
    SCOPED_TRACE(c.pad);
    EXPECT_EQ(m.pad, c.pad);
    EXPECT_EQ(m.fade, 1.0f);
    // The corner and the glow share the pad's pivot and flips, so both are checked against the
    // same row of the table.
    for (uint32_t k : {0u, 1u}) {
      EXPECT_EQ(m.quads[k].pivot.x, c.pivotX);
      EXPECT_EQ(m.quads[k].pivot.y, c.pivotY);
      EXPECT_EQ(m.quads[k].flipU, c.flipU);
      EXPECT_EQ(m.quads[k].flipV, c.flipV);
    }
    EXPECT_EQ(m.quads[2].pivot.x, 0.5f) << "the spark is centred whatever the pad";
    EXPECT_EQ(m.quads[2].flipU, 0);
    EXPECT_EQ(m.drift.x, c.driftX);
    EXPECT_EQ(m.drift.y, c.driftY);
    // The spark starts at the height passed to Setup; the drift has not moved it yet.
    EXPECT_EQ(m.quads[2].position.y, 20.0f);
    EXPECT_EQ(m.quads[2].base.width, 72);
    EXPECT_FLOAT_EQ(m.quads[0].uv1.x, 0.5f);
  }
}

// Sets up two markers whose pictures differ only in width, 128 against 256 at the same height. The
// right edge falls from 64 / 128 to 64 / 256 while v stays equal, which shows that each axis is
// divided by its own size.
TEST_F(SelectionBuilding, OnlyTheCornerKeepsTheNormalBlendAndATwiceWiderTextureHalvesU) {
  const GuestAddr scene = NewScene();
  const GuestAddr narrow = Alloc(sizeof(CursorMarker)), wide = Alloc(sizeof(CursorMarker));
  for (GuestAddr m : {narrow, wide}) CursorMarker::Construct(g(), m);
  // The blend record at +100 as constructed.
  std::vector<uint8_t> normal(16);
  // Has to be saved before Setup, which changes the blend record of two of the three quads.
  std::memcpy(normal.data(), g().host(AddrOf(narrow, &CursorMarker::quads) + 100), 16);
  // True while the quad's 16 blend bytes still equal the constructed ones. The quads lie 224 bytes
  // apart, so +224 and +448 below are the second and the third.
  const auto blend = [&](GuestAddr quad) {
    return std::memcmp(g().host(quad + 100), normal.data(), 16) == 0;
  };
  S(scene).furtherBlocks[6] = PictureAt(128, 64);
  CursorMarker::Setup(g(), narrow, scene, 0, 0, 0);
  S(scene).furtherBlocks[6] = PictureAt(256, 64);
  CursorMarker::Setup(g(), wide, scene, 0, 0, 0);
  const CursorMarker& a = g().ref<CursorMarker>(narrow);
  const CursorMarker& b = g().ref<CursorMarker>(wide);
  EXPECT_FLOAT_EQ(b.quads[0].uv1.x, a.quads[0].uv1.x / 2);
  EXPECT_EQ(b.quads[0].uv1.y, a.quads[0].uv1.y);
  const GuestAddr quads = AddrOf(narrow, &CursorMarker::quads);
  EXPECT_TRUE(blend(quads)) << "the corner keeps the normal blend";
  EXPECT_FALSE(blend(quads + 224)) << "the glow is additive";
  EXPECT_FALSE(blend(quads + 448)) << "the spark is additive";
}

// The first Update loads the countdown with 40 and leaves the fade at 1. Ten more bring the count
// to 30 and the fade to 30 / 40 = 0.75, although the marker is hidden. Draw then puts the fade
// into the glow's alpha.
TEST_F(SelectionBuilding, AMarkerFadesOverFortyFramesAndDrawsOnlyWhenShown) {
  image().F32(addr::kKernelFactor, 0.5f);
  const GuestAddr scene = NewScene();
  const GuestAddr marker = Alloc(sizeof(CursorMarker));
  CursorMarker::Construct(g(), marker);
  CursorMarker::Setup(g(), marker, scene, 100.0f, 50.0f, 1);  // drift (1, -1)
  CursorMarker& m = g().ref<CursorMarker>(marker);
  m.scale = {4.0f, 2.0f};
  // Kept from before the first Update, so the later comparison shows that neither Update nor Draw
  // touched the corner's alpha.
  const float corner_alpha = m.quads[0].base.colourA[3];
  CursorMarker::Update(g(), marker);
  EXPECT_EQ(m.countdown.count, 40) << "the 40-tick countdown restarts from 0";
  EXPECT_EQ(m.fade, 1.0f);
  // Empties the layers so that a quad found registered afterwards can only come from the Draw that
  // follows.
  ClearLayers();
  CursorMarker::Draw(g(), marker);
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_FALSE(Registered(AddrOf(marker, &CursorMarker::quads) + 224 * k)) << k;
  }
  for (int i = 0; i < 10; ++i) CursorMarker::Update(g(), marker);
  EXPECT_FLOAT_EQ(m.fade, 30.0f / 40.0f) << "hidden, the fade still runs";
  m.visible = 1;
  CursorMarker::Draw(g(), marker);
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_TRUE(Registered(AddrOf(marker, &CursorMarker::quads) + 224 * k)) << k;
  }
  EXPECT_EQ(m.quads[0].base.colourA[3], corner_alpha) << "the corner is never faded";
  EXPECT_FLOAT_EQ(m.quads[1].base.colourA[3], 0.75f);
  EXPECT_EQ(m.quads[1].scale.x, 4.0f);
  // The spark is moved by the drift times the marker's scale: 100 + 1 * 4 = 104 across and 50 - 1
  // * 2 = 48 down. Its own scale is half the marker's, 2 by 1.
  EXPECT_EQ(m.quads[2].position.x, 104.0f);
  EXPECT_EQ(m.quads[2].position.y, 48.0f);
  EXPECT_EQ(m.quads[2].scale.x, 2.0f);
  EXPECT_EQ(m.quads[2].scale.y, 1.0f);
}

// Without a session the arena comes from the settings byte, within one from the player setup.
// Values above 22 show the picture of 22, but the stored byte is left as it was.
TEST_F(SelectionBuilding, TheArenaPreviewFollowsTheOptionByteAndFreesTheLastOneDeferred) {
  // Entries 48..70 unpack to a picture one wider than their arena number.
  std::vector<std::vector<uint8_t>> blocks(72, std::vector<uint8_t>(32, 0));
  // The width gives the arena away: arena 5 is entry 53 and 6 wide, arena 22 is entry 70 and 23
  // wide.
  for (uint8_t a = 0; a <= 22; ++a) blocks[48 + a] = PackedPicture(a + 1u);
  files().AddFile("select.bin", BlockFile(blocks));
  const GuestAddr scene = NewScene();
  // The container is loaded directly because this test does not run the scene's loading state,
  // which would otherwise fill the word.
  S(scene).commonBlock = LoadFileSync(g(), kSelectionContainerName, 0, kMemoryKindGpu);
  ASSERT_NE(S(scene).commonBlock, 0u);
  struct Case {
    bool session;
    uint8_t settings, setup, shown;
  } cases[] = {{false, 5, 9, 5},
               {true, 5, 9, 9},
               {false, 22, 0, 22},
               {false, 60, 0, 22},
               {false, 0xFF, 0, 22}};
  for (const Case& c : cases) {
    if (c.session) SessionState(6);
    // Both sources are written in each case and hold different numbers, so the picture shown tells
    // which one was read.
    g().ref<Settings>(GetSettings(g())).arenaOption = c.settings;
    g().ref<PlayerSetup>(GetPlayerSetup(g())).arenaOption = c.setup;
    const GuestAddr banner = Alloc(sizeof(ReadyBanner));
    // Filled with junk so that a field the constructor failed to set would not pass for a zero.
    std::memset(g().host(banner), 0xCD, sizeof(ReadyBanner));
    ReadyBanner::Construct(g(), banner, scene);
    const ReadyBanner& b = g().ref<ReadyBanner>(banner);
    ASSERT_NE(b.arenaBlock, 0u);
    const GuestAddr preview = AddrOf(banner, &ReadyBanner::quads) + 224;
    EXPECT_EQ(BoundWidth(preview), c.shown + 1) << int(c.settings) << c.session;
    EXPECT_EQ(g().ref<Settings>(GetSettings(g())).arenaOption, c.settings) << "the byte is kept";
    EXPECT_EQ(b.arenaMarks[0], -b.arenaMarks[1]);
    EXPECT_EQ(b.optionMarks[0], -b.optionMarks[1]);
    const GuestAddr first = b.arenaBlock;
    // Asks for a second preview on the same banner. It must arrive in a new block while the first
    // goes on the deferred list, since the frame in progress may still draw from it.
    ReadyBanner::ShowArenaPreview(g(), banner, 0);
    EXPECT_NE(b.arenaBlock, first);
    const std::vector<GuestAddr> freed = DeferredFrees();
    EXPECT_EQ(freed.back(), first) << "the first preview waits for the frame's end";
    ReadyBanner::Destruct(g(), banner);
    // The next case expects the settings byte to win, which needs the session gone.
    if (c.session) EndSession();
  }
}

TEST_F(SelectionBuilding, NoContainerGivesTheBannerNoPreview) {
  const GuestAddr scene = NewScene();
  const GuestAddr banner = Alloc(sizeof(ReadyBanner));
  ReadyBanner::Construct(g(), banner, scene);
  EXPECT_EQ(g().ref<ReadyBanner>(banner).arenaBlock, 0u);
  // The preview quad has no picture, yet the sort key checked next is set: the quad is prepared
  // whether or not a container was loaded.
  EXPECT_EQ(BoundWidth(AddrOf(banner, &ReadyBanner::quads) + 224), 0);
  EXPECT_EQ(g().ref<ReadyBanner>(banner).quads[1].base.sortKey, -11);
  ReadyBanner::Destruct(g(), banner);
}

// With six panels a row, index 11 sits in column 5 of row 1: x = 10 + 5 * 100 = 510 and y = 20 +
// 200 = 220. The resolved view adds 7 to y in row 0 only, so index 5 moves from 20 to 27 while
// index 6 stays at 220.
TEST_F(SelectionBuilding, PanelsSitSixARowAndTheResolvedViewLowersTheFirstRow) {
  image().F32(0x820886C4, 10.0f);  // column 0
  image().F32(0x82018BE4, 100.0f);
  image().F32(0x820886C8, 20.0f);  // row 0
  image().F32(0x820886CC, 200.0f);
  image().F32(0x820886C0, 7.0f);
  struct Case {
    int32_t index, view;
    float x, y;
  } cases[] = {
      {5, 1, 510, 27}, {5, 0, 510, 20}, {6, 1, 10, 220}, {11, 0, 510, 220}, {0, 1, 10, 27}};
  // Raw memory is enough: the placement is given only the slot and the view word, which are
  // written before each call.
  const GuestAddr panel = Alloc(sizeof(SelectionPanel));
  for (const Case& c : cases) {
    SelectionPanel& p = g().ref<SelectionPanel>(panel);
    p.slot = c.index;
    p.viewWord = c.view;
    SelectionPanel::PlaceOnGrid(g(), panel);
    EXPECT_EQ(p.x, c.x) << c.index << " view " << c.view;
    EXPECT_EQ(p.y, c.y) << c.index << " view " << c.view;
  }
}

// Rules 2 to 5 take the row from the profile's entry for the slot, and the other rules tried take
// the index passed in. Both are brought round the twelve rows: index 12 gives 0, profile 13 gives
// 1 and -1 gives 11.
TEST_F(SelectionBuilding, TheSlotColourFollowsTheChoiceOrTheProfile) {
  const GuestAddr panel = Alloc(sizeof(SelectionPanel));
  g().ref<SelectionPanel>(panel).slot = 2;
  struct Case {
    uint8_t rule;
    int8_t profile;
    int32_t index;
    uint32_t row;
  } cases[] = {{0, 5, 12, 0}, {1, 5, 3, 3},   {6, 5, 3, 3}, {2, 5, 3, 5},
               {5, 9, 3, 9},  {3, -1, 3, 11}, {4, 13, 0, 1}};
  for (const Case& c : cases) {
    GameStateView(g()).profile.groupMode = c.rule;
    // Entry 2 matches the panel's slot. The -1 is stored as byte 255 and has to be read back as
    // signed: 255 taken round twelve would give 3, not 11.
    GameStateView(g()).profile.groupPositions[2] = uint8_t(c.profile);
    EXPECT_EQ(SelectionPanel::SlotColourRow(g(), panel, c.index), c.row)
        << int(c.rule) << " " << int(c.profile) << " " << c.index;
  }
}

TEST_F(SelectionBuilding, TheSwatchTakesTheChoiceInEitherView) {
  const GuestAddr scene = NewScene();
  S(scene).furtherBlocks[4] = PictureAt(128, 64);
  // The first component of each row is the row's own number, so a quad's red tells which row it
  // was given.
  for (uint32_t row = 0; row < 12; ++row) {
    image().F32(kColourTable + 16 * row, float(row));
  }
  const GuestAddr panel = Alloc(sizeof(SelectionPanel));
  // The panel is not constructed as a whole, so the quads the layout writes to are constructed one
  // by one.
  for (uint32_t k = 0; k < SelectionPanel::kQuads; ++k) {
    GraphicsObjectQuad::Construct(g(), AddrOf(panel, &SelectionPanel::quads) + 224 * k);
  }
  SelectionPanel& p = g().ref<SelectionPanel>(panel);
  p.scene = scene;
  p.x = 100.0f;
  p.y = 50.0f;
  // Choice and resolved colour differ on purpose: red must be 7 in both views, never the 2 of the
  // resolved colour.
  p.colourChoice = 7;
  p.colourIndex = 2;
  for (int32_t view : {0, 1}) {
    p.viewWord = view;
    SelectionPanel::LayoutColourSwatch(g(), panel);
    EXPECT_EQ(p.quads[3].base.colourA[0], 7.0f) << view;
    EXPECT_EQ(p.quads[3].base.width, 164);
    EXPECT_EQ(p.quads[4].base.width, 17);
    EXPECT_EQ(p.quads[3].position.x, 100.0f);
  }
}

// Pad 5 gives an empty name, as default names stop at pad 3. Pad 255 means that the slot has no
// player, and pad 2 that it has one.
TEST_F(SelectionBuilding, ANameIsTheUsersOrThePadsDefaultAndNoneBeyondPadThree) {
  const GuestAddr panel = Alloc(sizeof(SelectionPanel));
  g().ref<SelectionPanel>(panel).slot = 1;
  const GuestAddr name = Alloc(sizeof(stl::WString));
  stl::WString::Construct(g(), name);
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 1, 5);
  SelectionPanel::GetDisplayName(g(), panel, name);
  EXPECT_EQ(stl::WString::Length(g(), name), 0u) << "pad 5 has no default name";
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 1, 255);
  EXPECT_EQ(SelectionPanel::IsPlayerPresent(g(), panel), 0u);
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 1, 2);
  EXPECT_EQ(SelectionPanel::IsPlayerPresent(g(), panel), 1u);
  stl::WString::Destruct(g(), name);
}

// Constructs a panel from the seven saved bytes of its slot. The first five are fighter, second
// choice, colour, level offset and stat mode, the level being signed, so 0xFF restores as -1. Out
// of range, fighter 200 becomes 45, second choice 13 and colour 0xFF become 1, and stat mode 3
// becomes 0.
TEST_F(SelectionBuilding, APanelRestoresItsSlotsChoicesAndBringsBadBytesIntoRange) {
  struct Case {
    const char* what;
    uint8_t mode, pad, byte1077;
    std::array<uint8_t, 7> record;
    int32_t fighter, level, second, colour, stat;
    uint8_t takePart, toggle, noPad;
  } cases[] = {
      {"a pad moves 46 to 45", 0, 0, 0, {46, 2, 3, 0xFF, 1, 1, 0}, 45, -1, 2, 3, 1, 0, 0, 0},
      {"no pad keeps 46", 0, 255, 0, {46, 2, 3, 4, 2, 1, 0}, 46, 4, 2, 3, 2, 1, 1, 1},
      {"bad bytes", 0, 0, 0, {200, 13, 0xFF, 0, 3, 0, 1}, 45, 0, 1, 1, 0, 0, 0, 0},
      {"mode 1 keeps the toggle", 1, 255, 0, {7, 0, 0, 0, 0, 1, 0}, 7, 0, 0, 0, 0, 1, 0, 1},
      {"mode 1 with +1077", 1, 255, 1, {7, 0, 0, 0, 0, 1, 0}, 7, 0, 0, 0, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GuestAddr scene = NewScene(c.mode);
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 1, c.pad);
    g().ref<PlayerSetup>(GetPlayerSetup(g())).byte1077 = c.byte1077;
    // The record belongs to slot 1, the slot passed to Construct below, and has to be in place
    // before that call, which reads it.
    std::memcpy(g().host(GetSlotChoiceRecord(g(), 0, 1)), c.record.data(), 7);
    const GuestAddr panel = Alloc(sizeof(SelectionPanel));
    // The junk fill makes the zero checks below meaningful: those fields must have been written by
    // the constructor.
    std::memset(g().host(panel), 0xEE, sizeof(SelectionPanel));
    EXPECT_EQ(SelectionPanel::Construct(g(), panel, scene, 1), panel);
    const SelectionPanel& p = g().ref<SelectionPanel>(panel);
    EXPECT_EQ(p.fighterId, c.fighter);
    EXPECT_EQ(p.levelOffset, c.level);
    EXPECT_EQ(p.secondChoice, c.second);
    EXPECT_EQ(p.colourChoice, c.colour);
    EXPECT_EQ(p.statMode, c.stat);
    EXPECT_EQ(p.takePart, c.takePart);
    EXPECT_EQ(p.variantToggle, c.toggle);
    EXPECT_EQ(p.noPad, c.noPad);
    EXPECT_EQ(p.state.pending, 5);
    EXPECT_EQ(p.resolvedFighterId, 0);
    EXPECT_EQ(p.viewWord, 0);
    // The panel goes into the scene's table before the scene is destroyed. The scene leaves the
    // list first, or the fixture's destructor would destroy it again.
    std::erase(scenes_, scene);
    S(scene).panels[1] = panel;
    Scene7::DeletingDestructor(g(), scene, 1);
  }
}

// The seven quads the panel lays out itself: each binds its screen graphic and takes its sort
// key, size, place and texture rectangle (texel constants over the bound picture's size).
TEST_F(SelectionBuilding, EachPanelQuadTakesItsGraphicSortKeySizePlaceAndRectangle) {
  // Differs from the fixture's 0.5, so a pivot or rectangle edge taken from anywhere else would
  // fail the exact comparisons.
  const float p = 0.25f;  // the pivot and the rectangle's P
  image().F32(addr::kHalf, p);
  // Each texel constant its own value, so a row reading the wrong one shows.
  const std::map<GuestAddr, float> texels = {
      {0x82088788, 2}, {0x8208878C, 4},  {0x82088790, 8},  {0x8208874C, 16},
      {0x82088794, 6}, {0x82019880, 3},  {0x82088740, 5},  {0x82088744, 7},
      {0x82088798, 9}, {0x8208879C, 10}, {0x8201987C, 12},
  };
  for (const auto& [a, v] : texels) image().F32(a, v);
  image().F32(0x820886C4, 100.0f);  // slot 0's place
  image().F32(0x820886C8, 200.0f);
  image().F32(kPanelBelow, 10.0f);  // the lower quads drop by this
  // Offsets of the two small quads from the panel at (100, 200): quad 7 lands at (103, 204) and
  // quad 19 at (150, 260).
  image().F32(0x82921484, 3.0f);
  image().F32(0x82921488, 4.0f);
  image().F32(0x8292148C, 50.0f);
  image().F32(0x82921490, 60.0f);
  const GuestAddr scene = NewScene();
  // Graphic words +88412, +88416, +88432 and +88436, each a picture of its own size.
  struct Picture {
    // No two widths are equal, so the bound width alone names the picture. The sizes are powers of
    // two, which keeps the texel divisions exact and lets the test compare with EXPECT_EQ.
    uint32_t word, width, height;
  } pictures[] = {{1, 64, 32}, {2, 128, 256}, {6, 32, 16}, {7, 256, 64}};
  for (const Picture& pic : pictures) {
    S(scene).furtherBlocks[pic.word] = PictureAt(pic.width, pic.height);
  }
  // Relies on each word used in the table below being one of the four planted: the search result
  // is read without a check for the end.
  const auto picture = [&](uint32_t word) {
    return *std::find_if(std::begin(pictures), std::end(pictures),
                         [&](const Picture& pic) { return pic.word == word; });
  };
  const GuestAddr panel = Alloc(sizeof(SelectionPanel));
  SelectionPanel::Construct(g(), panel, scene, 0);
  const SelectionPanel& sp = g().ref<SelectionPanel>(panel);
  ASSERT_EQ(sp.x, 100.0f);
  ASSERT_EQ(sp.y, 200.0f);
  // Not an address but a mark in the rectangle table, which the texel lookup turns into the value
  // p.
  constexpr GuestAddr P = 0;  // the rectangle's P
  struct Case {
    uint32_t quad, word;
    int32_t sortKey;
    float x, y;
    int32_t width, height;
    std::array<GuestAddr, 4> rect;  // left, top, right, bottom
  } cases[] = {
      {0, 1, -8, 100, 200, 224, 240, {0x82088788, P, 0x8208878C, 0x82088790}},
      {2, 1, -10, 100, 200, 224, 240, {P, P, 0x8208874C, 0x82088790}},
      {6, 2, -20, 100, 210, 224, 96, {P, P, 0x8208874C, 0x82088794}},
      {7, 6, -21, 103, 204, 44, 44, {0x82019880, P, 0x82088740, 0x82088744}},
      {17, 7, -15, 100, 200, 192, 224, {0x82088798, P, 0x8208879C, 0x8208874C}},
      {18, 7, -20, 100, 200, 192, 224, {P, P, 0x8201987C, 0x8208874C}},
      {19, 6, -20, 150, 260, 44, 44, {0x82019880, P, 0x82088740, 0x82088744}},
  };
  // Uses at(), which throws for an address that was not planted, so a mistyped table entry can't
  // pass as zero.
  const auto texel = [&](GuestAddr a) { return a == P ? p : texels.at(a); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quad);
    const GraphicsObjectQuad& q = sp.quads[c.quad];
    const Picture pic = picture(c.word);
    EXPECT_EQ(BoundWidth(AddrOf(panel, &SelectionPanel::quads) +
                         uint32_t(sizeof(GraphicsObjectQuad)) * c.quad),
              int32_t(pic.width));
    EXPECT_EQ(q.base.layer, 5u);
    EXPECT_EQ(q.base.sortKey, c.sortKey);
    EXPECT_EQ(q.base.width, c.width);
    EXPECT_EQ(q.base.height, c.height);
    EXPECT_EQ(q.position.x, c.x);
    EXPECT_EQ(q.position.y, c.y);
    EXPECT_EQ(q.pivot.x, p);
    EXPECT_EQ(q.pivot.y, p);
    // For quad 7, on the 32 by 16 picture, the edges come to 3 / 32 and 0.25 / 16, then 5 / 32 and
    // 7 / 16.
    EXPECT_EQ(q.uv0.x, texel(c.rect[0]) / float(pic.width));
    EXPECT_EQ(q.uv0.y, texel(c.rect[1]) / float(pic.height));
    EXPECT_EQ(q.uv1.x, texel(c.rect[2]) / float(pic.width));
    EXPECT_EQ(q.uv1.y, texel(c.rect[3]) / float(pic.height));
  }
  std::erase(scenes_, scene);
  S(scene).panels[0] = panel;
  Scene7::DeletingDestructor(g(), scene, 1);
}

TEST_F(SelectionBuilding, PlatesFitTheirTextsAndTheResolvedViewMovesOnlyTheirOrigins) {
  const GuestAddr scene = NewScene();
  S(scene).furtherBlocks[5] = PictureAt(64, 32);
  image().F32(0x82088380, 57.2f);  // the second plate's width before the text scale
  image().F32(0x82088768, 16.0f);
  image().F32(0x820183DC, 30.0f);
  image().F32(0x82088380, 57.2f);
  image().F32(0x82012378, 5.0f);
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 0);
  S(scene).furtherBlocks[8] = PictureAt(48, 24);
  const GuestAddr panel = Alloc(sizeof(SelectionPanel));
  SelectionPanel::Construct(g(), panel, scene, 0);
  SelectionPanel& p = g().ref<SelectionPanel>(panel);
  EXPECT_EQ(p.readyMark.base.width, 48) << "the ready mark takes its texture's own size";
  EXPECT_EQ(p.readyMark.base.height, 24);
  // With the text scale at 1 the second plate needs 57.2, which is rounded up to 58.
  p.texts[SelectionPanel::kLabelText].scaleX = 1.0f;
  // Place and colours are overwritten after Construct, which gives the panel its own. The colour
  // table is filled after that too, so only the explicit layout calls below are measured against
  // it.
  p.x = 100.0f;
  p.y = 40.0f;
  p.colourChoice = 12;
  p.colourIndex = 4;
  for (uint32_t row = 0; row < 12; ++row) image().F32(kColourTable + 16 * row, float(row));
  SelectionPanel::LayoutNamePlates(g(), panel);
  EXPECT_EQ(p.plateWidths[1], 58.0f) << "57.2 rounds up";
  EXPECT_EQ(p.quads[12].base.width, 58);
  EXPECT_EQ(p.quads[13].position.x, float(p.quads[11].position.x) + 58.0f);
  EXPECT_EQ(p.quads[8].base.colourA[0], 0.0f) << "random shows row 0";
  EXPECT_EQ(p.quads[8].pivot.x, 1.0f);
  EXPECT_EQ(p.quads[9].pivot.x, 0.0f);
  // 5 to the left of the panel's x, 100 - 5. The height is 40 + 57.2 in the choosing view and 40 -
  // 30 = 10 in the resolved view.
  EXPECT_EQ(p.quads[8].position.x, 95.0f);
  EXPECT_FLOAT_EQ(p.quads[8].position.y, 97.2f);
  // A copy by value, so the second layout can't change what it is compared with.
  const GraphicsObjectQuad before = p.quads[12];
  p.viewWord = 1;
  SelectionPanel::LayoutNamePlates(g(), panel);
  EXPECT_EQ(p.quads[8].position.y, 10.0f);
  EXPECT_EQ(p.quads[16].base.colourA[0], 4.0f) << "the resolved view takes the resolved colour";
  EXPECT_EQ(p.quads[12].base.width, before.base.width);
  EXPECT_EQ(p.quads[12].uv1.x, before.uv1.x);
  std::erase(scenes_, scene);
  S(scene).panels[0] = panel;
  Scene7::DeletingDestructor(g(), scene, 1);
}

// Id 45 is built next to 46 in each mode as a control: only 46 may turn dark, and only from mode 2
// up. The cells otherwise keep the constructed colour.
TEST_F(SelectionBuilding, TheNoFighterCellIsDarkOnlyInGameModesTwoAndThree) {
  for (uint8_t mode : {0, 1, 2, 3}) {
    const GuestAddr scene = NewScene(mode);
    for (int32_t id : {45, 46}) {
      const GuestAddr cell = Alloc(sizeof(FighterGridCell));
      std::memset(g().host(cell), 0xAB, sizeof(FighterGridCell));
      FighterGridCell::Construct(g(), cell, scene, id);
      const FighterGridCell& c = g().ref<FighterGridCell>(cell);
      const bool dark = id == 46 && mode >= 2;
      const float constructed = ConstructedColour();
      EXPECT_EQ(float(c.frame.base.colourA[0]), dark ? 0.0f : constructed) << int(mode) << id;
      EXPECT_EQ(float(c.picture.base.colourA[1]), dark ? 0.0f : constructed) << int(mode) << id;
      EXPECT_EQ(c.scene, scene);
      // The fourth marker belongs to pad 3, so a cell's markers can be indexed by pad number.
      EXPECT_EQ(c.markers[3].pad, 3);
      EXPECT_EQ(c.frame.base.sortKey, -8);
      EXPECT_EQ(c.picture.base.sortKey, -9);
    }
  }
}

}  // namespace
}  // namespace qf::test
