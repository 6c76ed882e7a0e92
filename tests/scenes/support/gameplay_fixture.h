// The fixture of the game-play scene tests: the core fixture (the game's function entries) with the
// default countdown table planted, a game-play scene constructed in a block of junk, a class table
// whose thirteen slots record their calls (install it with UseRecordingTable), the layer graphics'
// tables as the program lays them out, a scene graphics pack whose entries hold picture files,
// and the placed objects' displays recording their binding (kPlaceHit / kPlaceObject, see
// placed_objects_test.cpp).
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "core/files/resource_set.h"
#include "core/graphics/graphics_object.h"
#include "core/records/global_records.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/core/support/core_fixture.h"
#include "tests/scenes/support/picture_files.h"
#include "tests/support/class_table_words.h"

namespace qf::test {

class GamePlaySceneTest : public CoreTest {
 protected:
  // A call that reached the recording class table or one of the fakes.
  struct Recorded {
    uint32_t slot;  // table slot, or kPlaceHit / kPlaceObject
    GuestAddr a, b, c;
  };
  static constexpr uint32_t kPlaceHit = 100, kPlaceObject = 101;

  GamePlaySceneTest() {
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    // The layers' tables as the program lays them out: slot 6 binds a picture file, slot 9
    // lays the layer out, slot 0 draws it.
    std::map<GuestAddr, GuestAddr> words;
    constexpr const rex::ClassTable* kLayerClasses[] = {&kGraphicsObjectFixedRectClass,
                                                        &kGraphicsObjectBandStripClass};
    PlantClassTableWords(image(), kLayerClasses, words, kFirstFixtureClassSlotWord);
    BindClasses();
  }

  // Constructs the scene in a block of junk with room for a derived class's members.
  GuestAddr Build() {
    scene_ = crt::OperatorNew(g(), kSceneBlock);
    std::memset(g().host(scene_), 0xA5, kSceneBlock);
    EXPECT_EQ(GamePlayScene::Construct(g(), scene_), scene_);
    return scene_;
  }
  static constexpr uint32_t kSceneBlock = 96 * 1024;

  GamePlayScene& Scene() { return g().ref<GamePlayScene>(scene_); }
  GuestAddr Layer(uint32_t i) {
    return i < 2 ? rex::AddrOf(scene_, &GamePlayScene::layerGraphics) +
                       uint32_t(sizeof(GraphicsObjectFixedRect)) * i
                 : rex::AddrOf(scene_, &GamePlayScene::layer3Graphic);
  }
  GraphicsObject& LayerObject(uint32_t i) { return g().ref<GraphicsObject>(Layer(i)); }

  // The scene's table replaced by one whose slots record (slot, r3, r4, r5) and answer `answer`.
  void UseRecordingTable(GuestAddr answer = 0) {
    const GuestAddr table = Alloc(4 * GamePlayScene::kTableSlots);
    for (uint32_t s = 0; s < GamePlayScene::kTableSlots; ++s) {
      const GuestAddr slot = NextFakeAddress();
      Fake(slot, [this, s, answer](Guest g) {
        recorded_.push_back({s, g.ctx.r3.u32, g.ctx.r4.u32, g.ctx.r5.u32});
        g.ctx.r3.u64 = answer;
      });
      g().set_u32(table + 4 * s, slot);
    }
    Scene().base.base.vtable = table;
  }

  // A scene graphics pack of `entries` directory entries (entry e + 1 for directory index e) in
  // the resource pack's sixth load slot; entry n's data lies at the pack start + 0x1000 + 0x100·n
  // and is a picture file n texels wide.
  GuestAddr InstallScenePack(uint32_t entries = 8) {
    static_assert(128 + 4 * 32 <= 0x100, "a picture of up to 32 texels fits its entry");
    EXPECT_LE(entries, 32u);
    const GuestAddr pack = Alloc(0x1000 + 0x100 * (entries + 1), 4096);
    for (uint32_t n = 1; n <= entries; ++n) {
      g().set_u32(pack + 32 * n, EntryOffset(n));
      PlacePictureFile(g(), pack + EntryOffset(n), n);
    }
    const GuestAddr request = Alloc(sizeof(LoadRequest));
    g().ref<LoadRequest>(request).data = pack;
    g().ref<ResourcePackHandle>(GetResourcePack(g())).mainFile = request;
    return pack;
  }
  static constexpr uint32_t EntryOffset(uint32_t n) { return 0x1000 + 0x100 * n; }

  std::vector<Recorded> CallsOf(uint32_t slot) const {
    std::vector<Recorded> out;
    for (const auto& r : recorded_) {
      if (r.slot == slot) out.push_back(r);
    }
    return out;
  }

  GuestAddr scene_ = 0;
  std::vector<Recorded> recorded_;
  // Runs in the placing fakes with the placed object (a test's stand-in for what placing writes).
  std::function<void(GuestAddr)> on_place_;
};

}  // namespace qf::test
