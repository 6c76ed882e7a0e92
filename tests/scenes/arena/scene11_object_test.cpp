// Scene 11's object: the switch's creator, the members as the constructor leaves them over junk,
// the deleting destructor giving back what the scene holds, and the draw's gates (the draw reached
// through the class's table).
#include <gtest/gtest.h>

#include <cstring>

#include "core/files/loaded_extent.h"
#include "core/scenes/scene.h"
#include "platform/crt/std_vector.h"
#include "tests/scenes/support/arena_fixture.h"
#include "tests/scenes/support/picture_files.h"

namespace qf::test {
namespace {

class Scene11ObjectTest : public ArenaTest {
 protected:
  static constexpr float kCentreX = 640, kCentreY = 360, kHalfScale = 0.5f;
  static constexpr uint32_t kBlocks = 100, kBlockBytes = 128 + 4 * kBlocks;

  Scene11ObjectTest() {
    image().F32(addr::kScreenCentreX, kCentreX);
    image().F32(addr::kScreenCentreY, kCentreY);
    image().F32(addr::kHalf, kHalfScale);
    // A main pack whose block n, at directory end + kBlockBytes (n - 1), is a picture n texels
    // wide: the picture quad that the program binds to it takes its texture.
    const uint32_t size = 32 * (kBlocks + 1) + kBlockBytes * kBlocks;
    pack_ = Alloc(size, 4096);
    KeepLoadedLength(pack_, size);  // as the file loader keeps a loaded file's length
    for (uint32_t n = 1; n <= kBlocks; ++n) {
      g().set_u32(pack_ + 32 * n, BlockAt(n) - pack_);
      PlacePictureFile(g(), BlockAt(n), n);
    }
    const GuestAddr request = Alloc(sizeof(LoadRequest));
    g().ref<LoadRequest>(request).data = pack_;
    Pack().mainPack = request;
    Pack().mainPackSize = size;
    // The groups' kind lists: entry e of the list at `kinds` reads 10 * (row of first use) + e.
    for (size_t i = 0; i < kSpawnGroupRows.size(); ++i) {
      for (int32_t e = 0; e < kSpawnGroupRows[i].kindCount; ++e) {
        g().set_u16(kSpawnGroupRows[i].kinds + 2 * uint32_t(e), uint16_t(10 * i + uint32_t(e)));
      }
    }
    image().U32(Scene11::kVTable + 4 * GamePlayScene::kSlotPrepareStart, emptyHook_);
    image().U32(Scene11::kVTable + 4 * Scene::kSlotTransitionHook, drawWord_);
    BindClasses();
  }

  // Scene 11 constructed in a block of junk.
  void Construct() {
    scene_ = crt::OperatorNew(g(), sizeof(Scene11));
    std::memset(g().host(scene_), 0xA5, sizeof(Scene11));
    ASSERT_EQ(Scene11::Construct(g(), scene_), scene_);
  }

  // Where block n of the main pack starts.
  GuestAddr BlockAt(uint32_t n) const { return pack_ + 32 * (kBlocks + 1) + kBlockBytes * (n - 1); }

  GuestAddr pack_ = 0;
  GuestAddr emptyHook_ = NextFakeAddress();  // the image's slot 3 word, nothing behind it yet
  GuestAddr drawWord_ = NextFakeAddress();   // the image's slot 1 word, likewise
};

TEST_F(Scene11ObjectTest, TheSwitchsCreatorMakesTheSceneAndAnswersZeroWithoutMemory) {
  const GuestAddr scene = rex::CallGuest<GuestAddr>(g(), Scene11::CreateAddress);
  ASSERT_NE(scene, 0u);
  EXPECT_EQ(heap().BlockSize(scene), sizeof(Scene11));
  EXPECT_EQ(g().u32(scene), Scene11::kVTable);
  heap().FailAll(true);
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), Scene11::CreateAddress), 0u);
}

TEST_F(Scene11ObjectTest, ConstructionSetsEveryMemberOverJunk) {
  Construct();
  const Scene11& s = S11();
  EXPECT_EQ(g().u32(scene_), Scene11::kVTable);
  EXPECT_EQ(s.base.eliminationTime[0], -1);  // scene 9's share ran first
  EXPECT_EQ(s.frameCounter.count, 0);
  EXPECT_EQ(uint32_t(s.frameCounter.unused4), 0u);
  EXPECT_EQ(s.frameCounter.limit, 0);
  // The cover: opaque black at once, layer 7, key -9.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(float(s.sceneFader.colour[k]), 0.0f) << k;
  EXPECT_EQ(float(s.sceneFader.colour[3]), 1.0f);
  EXPECT_EQ(s.sceneFader.idle, 1);
  EXPECT_EQ(uint32_t(s.sceneFader.quad.header.layer), 7u);
  EXPECT_EQ(int32_t(s.sceneFader.quad.header.sortKey), -9);
  for (const TimedCallbackSlot* t : {&s.gameOverHoldTimer, &s.trackTimer}) {
    EXPECT_EQ(uint32_t(t->table), addr::kDefaultCallbackTable);
    EXPECT_EQ(t->count, 0);
    EXPECT_EQ(t->total, 0);
    EXPECT_EQ(t->floor, 0);
  }
  // The game-over picture: main pack block 88, centred at half size on layer 11, level 0.
  const GuestAddr picture = scene_ + uint32_t(offsetof(Scene11, overlayQuad));
  EXPECT_EQ(BoundTextureWidth(g(), picture), 88);
  EXPECT_EQ(float(s.overlayQuad.position.x), kCentreX);
  EXPECT_EQ(float(s.overlayQuad.position.y), kCentreY);
  EXPECT_EQ(float(s.overlayQuad.scale.x), kHalfScale);
  EXPECT_EQ(float(s.overlayQuad.scale.y), kHalfScale);
  EXPECT_EQ(uint32_t(s.overlayQuad.base.layer), 11u);
  EXPECT_EQ(float(s.overlayQuad.base.colourA[3]), 0.0f);
  EXPECT_EQ(uint32_t(s.overlayQuad.base.vtable), GraphicsObjectQuad::kVTable);
  EXPECT_EQ(s.gameOverFlag, 0);
  EXPECT_EQ(uint32_t(s.opponentScaleCounter), 0u);
  for (const auto& words : s.arrays) {
    for (const auto& w : words) EXPECT_EQ(uint32_t(w), 0u);
  }
  EXPECT_EQ(s.streamState.current, 0);
  EXPECT_EQ(s.streamState.first, 1);
  EXPECT_EQ(s.pendingFile, 0);
  EXPECT_EQ(uint32_t(s.playlist.vector.first), 0u);
  EXPECT_EQ(uint32_t(s.playlist.vector.last), 0u);
  EXPECT_EQ(uint32_t(s.playlist.vector.end), 0u);
  EXPECT_EQ(uint32_t(s.playlistIndex), 0u);
  // Group k set up for (scene, k) over a cleared group.
  for (int32_t k = 0; k < SpawnGroup::kGroups; ++k) {
    SCOPED_TRACE(k);
    const SpawnGroup& grp = s.spawnGroups[k];
    const SpawnGroupRow& row = kSpawnGroupRows[size_t(k)];
    EXPECT_EQ(uint32_t(grp.scene), scene_);
    EXPECT_EQ(grp.index, k);
    EXPECT_EQ(grp.firstSlot, row.firstSlot);
    EXPECT_EQ(uint32_t(grp.kinds), row.kinds);
    EXPECT_EQ(grp.kind, int32_t(g().u16(row.kinds)));
    EXPECT_EQ(uint32_t(grp.timer.table), addr::kDefaultCallbackTable);
    EXPECT_EQ(grp.timer.count, 0);
    EXPECT_EQ(grp.state.current, 0);
    EXPECT_EQ(grp.state.first, 1);
    EXPECT_EQ(grp.spawned, 0);
    EXPECT_EQ(grp.variantCursor, 0);
  }
  // The class's empty override answers in slot 3 of the image's table.
  EXPECT_NE(runtime().LookupFunction(emptyHook_), nullptr);
}

TEST_F(Scene11ObjectTest, TheDeletingDestructorUndoesWhatTheConstructorMade) {
  for (uint16_t i = 0; i < 3; ++i) image().U16(kMusicTrackIds + 2 * i, uint16_t(7 - i));
  // Block 88 no picture: the picture's texture, released after the playlist, would take the
  // playlist's freed block again for the deferred-release list.
  g().set_u32(BlockAt(88), 0);
  // One scene's life: created, three tracks in its playlist, destroyed through the class table's
  // address with `flags`.
  auto life = [&](uint32_t flags) {
    const GuestAddr scene = Scene11::Create(g());
    ASSERT_NE(scene, 0u);
    const GuestAddr list = scene + uint32_t(offsetof(Scene11, playlist));
    for (uint32_t i = 0; i < 3; ++i) stl::VectorAppend(g(), list, kMusicTrackIds + 2 * i, 2);
    const GuestAddr storage = g().ref<Scene11>(scene).playlist.vector.first;
    ASSERT_NE(storage, 0u);
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), 0x8243E8E0u, scene, flags), scene);
    EXPECT_EQ(heap().BlockSize(storage), 0u);
    if (flags & 1) {
      EXPECT_EQ(heap().BlockSize(scene), 0u);
      return;
    }
    // Without bit 0 the scene is destroyed and stays allocated: its playlist emptied, the
    // picture and the cover's quad back on their base tables, then scene 9's share.
    const Scene11& s = g().ref<Scene11>(scene);
    EXPECT_EQ(heap().BlockSize(scene), sizeof(Scene11));
    EXPECT_EQ(uint32_t(s.playlist.vector.first), 0u);
    EXPECT_EQ(uint32_t(s.overlayQuad.base.vtable), GraphicsObject::kVTable);
    EXPECT_EQ(uint32_t(s.sceneFader.quad.header.vtable), QuadSprite::kVTable);
    EXPECT_EQ(uint32_t(s.base.loadList.vector.first), 0u);
    crt::OperatorDelete(g(), scene);
  };
  life(0);
  life(1);
}

TEST_F(Scene11ObjectTest, TheDrawRunsFromPhase4AndShowsThePictureOnlyAfterTheGameOver) {
  Construct();
  // The draw is reached through slot 1 of the class's table, the draw the scene's transition runs
  // each frame.
  const GuestAddr draw = g().u32(Scene11::kVTable + 4 * Scene::kSlotTransitionHook);
  ASSERT_NE(runtime().LookupFunction(draw), nullptr) << "scene 11's table names no draw";
  UseRecordingTable();
  const GuestAddr cover = rex::AddrOf(rex::AddrOf(scene_, &Scene11::sceneFader), &Fader::quad);
  const GuestAddr picture = scene_ + uint32_t(offsetof(Scene11, overlayQuad));
  struct Case {
    int16_t phase;
    bool gameOver;
    bool world, picture;
  };
  const Case cases[] = {
      {0, true, false, false}, {3, true, false, false}, {4, false, true, false},
      {9, true, true, true},   {11, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    scene_calls_.clear();
    ClearLayers();
    for (SpriteVertex& v : S11().overlayQuad.vertex) v = {};
    Phase().current = c.phase;
    S11().gameOverFlag = c.gameOver ? 1 : 0;
    rex::CallGuest<void>(g(), draw, scene_);
    // The world's draw asks the scene's slots 6 and 7.
    const std::vector<uint32_t> slots =
        c.world ? std::vector<uint32_t>{6, 7} : std::vector<uint32_t>{};
    EXPECT_EQ(SceneSlots(), slots);
    EXPECT_EQ(Registered(cover), c.world);  // the cover is still opaque
    EXPECT_EQ(Registered(picture), c.picture);
    // A drawn picture is laid out for the frame (slot 9): its rectangle spans its picture.
    EXPECT_EQ(float(S11().overlayQuad.vertex[1].x) > float(S11().overlayQuad.vertex[0].x),
              c.picture);
  }
  // A clear cover is not registered.
  S11().sceneFader.colour[3] = 0.0f;
  ClearLayers();
  Phase().current = 7;
  rex::CallGuest<void>(g(), draw, scene_);
  EXPECT_FALSE(Registered(cover));
}

}  // namespace
}  // namespace qf::test
