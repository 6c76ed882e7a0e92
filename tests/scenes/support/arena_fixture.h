// The fixture of the arena scene tests: fighters in the game state's slots (SlotFighterTest), the
// tables a scene 9 construction reaches planted, a scene built in a block of junk with a class
// table whose slots record their calls, arena records, and a member pack whose fighter files
// the loading finds by kind (the real named-buffer cache, its workers not started).
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/drawing/graphics_area.h"
#include "core/files/async_file_loader.h"
#include "core/files/lz_unpack.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/resource_set.h"
#include "core/graphics/graphics_object.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/session_notice_overlay.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "tests/core/support/lz_encoder.h"
#include "tests/core/support/resource_pack_fixture.h"
#include "tests/scenes/support/draw_list_readers.h"
#include "tests/support/class_table_words.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighters/fighter_broadcast.h"

namespace qf::test {

class ArenaTest : public SlotFighterTest {
 protected:
  struct SceneCall {
    uint32_t slot;
    GuestAddr r3, r4, r5, r6;
  };
  static constexpr uint32_t kSceneSlots = 13;
  static constexpr float kSkipPromptY = 612.5f;

  explicit ArenaTest(std::initializer_list<uint32_t> watched = {}) : SlotFighterTest(watched) {
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    // The quad sprites' image tables, the picture quad's and the background layers' (the fixed
    // rectangle's and the band strip's, whose slot 6 binds a layer's picture): the class pass
    // below answers them with the classes' rows.
    std::map<rex::GuestAddr, rex::GuestAddr> quad_words;
    PlantClassTableWords(image(), kQuadSpriteClasses, quad_words, kFirstFixtureClassSlotWord);
    constexpr const rex::ClassTable* kPictures[] = {
        &kGraphicsObjectQuadClass, &kGraphicsObjectFixedRectClass, &kGraphicsObjectBandStripClass};
    PlantClassTableWords(image(), kPictures, quad_words, kFirstFixtureClassSlotWord);
    image().U32(MessageWindow::kVTable, NextFakeAddress());
    BindClasses();
    image().F32(kSessionNoticeY, kSkipPromptY);
    InitDrawLayerLists(g());
    InitDrawPassLists(g());
    InitNamedBufferNames(g());
    for (uint32_t i = 0; i < kNamedBufferCount; ++i)
      MakeNamedBufferRecordFree(g(), NamedBufferRecordAt(i));
    FileLoaderInit(g(), AsyncFileLoader::kGlobal);
    InitResourcePackHandle(g(), GetResourcePack(g()));
    image().String(kMemberPrefix, "abcdef");
    image().String(kResourcePathSuffix, ".bin");
    // The arena file's folders by display mode and its extension.
    image().String(kStageFilePrefixMode1, "arhd/x");
    image().String(kStageFilePrefix, "ar/");
    image().String(kStageFileExtension, ".arn");
    for (uint32_t i = 0; i < kPackMembers; ++i)
      image().U32(kMemberNames + 4 * i, Text("none" + std::to_string(i)));
    rex::GuestAddr setup = GetPlayerSetup(g());
    for (int32_t s = 0; s < 12; ++s) PlayerSetup::ClearPad(g(), setup, s);
    for (uint32_t k = 0; k < kParticipantSlots; ++k) State().slotEntries[k] = -1;
  }
  ~ArenaTest() override { xapi::ResetObjects(); }

  // Scene 9 (10, 11) constructed in a block of junk of the class's size.
  template <class View = Scene9>
  GuestAddr Build() {
    scene_ = crt::OperatorNew(g(), sizeof(View));
    std::memset(g().host(scene_), 0xA5, sizeof(View));
    if constexpr (std::is_same_v<View, Scene10>) {
      EXPECT_EQ(Scene10::Construct(g(), scene_), scene_);
    } else {
      EXPECT_EQ(Scene9::Construct(g(), scene_), scene_);
    }
    return scene_;
  }
  // Scene 11 for the tests of its routines: scene 9's constructor, then its own share zeros, the
  // cover fader built and the two timers on the default table, the groups idle (no scene). The
  // constructor's own test builds it with Scene11::Construct.
  void BuildScene11() {
    Build<Scene11>();
    std::memset(g().host(scene_ + Scene9::kSize), 0, sizeof(Scene11) - Scene9::kSize);
    FaderInit(g(), rex::AddrOf(scene_, &Scene11::sceneFader));
    for (TimedCallbackSlot* t : {&S11().gameOverHoldTimer, &S11().trackTimer}) {
      t->table = addr::kDefaultCallbackTable;
    }
  }
  Scene9& S9() { return g().ref<Scene9>(scene_); }
  Scene10& S10() { return g().ref<Scene10>(scene_); }
  Scene11& S11() { return g().ref<Scene11>(scene_); }
  StateLatch& Phase() { return S9().base.phase; }
  // The phase as a dispatcher leaves it: current `p`, entered this frame or not.
  void EnterPhase(int16_t p, bool entry = true) {
    Phase().current = p;
    Phase().pending = p;
    Phase().changed = entry ? 1 : 0;
  }
  int16_t Pending() { return Phase().pending; }

  // The scene's table replaced by one whose slots record (slot, r3..r6) and answer 0.
  void UseRecordingTable() {
    const GuestAddr table = Alloc(4 * kSceneSlots);
    for (uint32_t s = 0; s < kSceneSlots; ++s) {
      const GuestAddr slot = NextFakeAddress();
      Fake(slot, [this, s](Guest g) {
        scene_calls_.push_back({s, g.ctx.r3.u32, g.ctx.r4.u32, g.ctx.r5.u32, g.ctx.r6.u32});
        g.ctx.r3.u64 = 0;
      });
      g().set_u32(table + 4 * s, slot);
    }
    g().set_u32(scene_, table);
  }
  std::vector<uint32_t> SceneSlots() const {
    std::vector<uint32_t> out;
    for (const auto& c : scene_calls_) out.push_back(c.slot);
    return out;
  }

  // A fighter of `kind` in slot `slot`, taking part.
  GuestAddr Participant(uint32_t slot, uint8_t kind = 1, uint8_t team = 0) {
    GuestAddr f = NewFighter(team);
    F(f).object.body.kind = kind;
    PlaceInSlot(slot, f);
    State().slotEntries[slot] = int8_t(kind);
    return f;
  }

  // Arena record `n` naming the file "arena<n>" and eight words n * 100 + i, left and right limits.
  GuestAddr PlantArena(uint32_t n, int32_t left = 0, int32_t right = 0) {
    const GuestAddr r = kArenaRecords + uint32_t(sizeof(ArenaRecord)) * n;
    ArenaRecord& a = g().ref<ArenaRecord>(r);
    a.fileName = Text("arena" + std::to_string(n));
    for (uint32_t i = 0; i < 8; ++i) a.words[i] = n * 100 + i;
    a.leftLimit = left;
    a.rightLimit = right;
    return r;
  }

  // Fighter files in the member pack: kind k's file "abcdef" "k<k>" ".bin" is member m (0, 1, ...
  // in the order given), a packed blob of `size` unpacked bytes.
  void InstallFighterFiles(const std::vector<std::pair<uint8_t, uint32_t>>& files) {
    constexpr uint32_t kDirectory = 32 * (kPackMembers + 1);
    std::vector<std::vector<uint8_t>> blobs;
    uint32_t size = kDirectory;
    for (const auto& [kind, bytes] : files) {
      blobs.push_back(LzEncoder::Blob(std::vector<uint8_t>(bytes, uint8_t(kind))));
      size += (uint32_t(blobs.back().size()) + 3) & ~3u;
    }
    const GuestAddr pack = heap().Alloc(size, 4096);  // a loaded pack: a page-aligned block
    uint32_t at = kDirectory;
    for (size_t m = 0; m < files.size(); ++m) {
      const uint8_t kind = files[m].first;
      g().set_u32(pack + 32 * uint32_t(m + 1), at);
      for (size_t b = 0; b < blobs[m].size(); ++b) g().set_u8(pack + at + uint32_t(b), blobs[m][b]);
      at += (uint32_t(blobs[m].size()) + 3) & ~3u;
      const std::string name = "k" + std::to_string(kind);
      image().U32(kMemberNames + 4 * uint32_t(m), Text(name + ".bin"));
      KindName(kind, name);
    }
    const GuestAddr request = Alloc(sizeof(LoadRequest));
    g().ref<LoadRequest>(request).data = pack;
    Pack().memberPack = request;
  }
  // A kind record named `name` (whose file the pack may lack).
  void KindName(uint8_t kind, const std::string& name) {
    GuestAddr rec = g().u32(kFighterKindRecordTable + 4 * kind);
    if (!rec) {
      rec = Alloc(sizeof(FighterKindRecord));
      image().U32(kFighterKindRecordTable + 4 * kind, rec);
    }
    g().ref<FighterKindRecord>(rec).name = Text(name);
  }
  static std::string FileOf(uint8_t kind) {
    return "abcdef"
           "k" +
           std::to_string(kind) + ".bin";
  }

  ResourcePackHandle& Pack() { return g().ref<ResourcePackHandle>(GetResourcePack(g())); }
  // The names of the set's files, in order.
  std::vector<std::string> SetFiles() {
    std::vector<std::string> out;
    for (GuestAddr e = Pack().filesFirst; e < Pack().filesLast; e += 4) {
      out.push_back(stl::String::Read(g(), rex::AddrOf(g().u32(e), &LoadRequest::name)));
    }
    return out;
  }
  // Name -> worker of every named buffer queued.
  std::map<std::string, int32_t> Queued() {
    std::map<std::string, int32_t> out;
    for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
      const auto& r = g().ref<NamedBufferRecord>(NamedBufferRecordAt(i));
      if (r.packed)
        out[stl::String::Read(g(), rex::AddrOf(NamedBufferRecordAt(i), &NamedBufferRecord::name))] =
            r.worker;
    }
    return out;
  }
  // Every queued buffer unpacked, as a worker would.
  void FinishWorkers() { FinishQueuedUnpacks(g()); }

  // The objects of the scene's registry (the all-objects list).
  size_t ObjectCount() {
    size_t n = 0;
    for (GuestAddr o = g().u32(g().u32(kAllObjectsHeadAddress)); o && n < 256;
         o = g().ref<ListNode>(o).next) {
      ++n;
    }
    return n;
  }

  // Whether `drawable` is in one of the sixteen draw-layer lists.
  bool Registered(rex::GuestAddr drawable) { return IsRegisteredDrawable(g(), drawable); }
  void ClearLayers() { ClearDrawLayers(g()); }

  GuestAddr scene_ = 0;
  std::vector<SceneCall> scene_calls_;
};

}  // namespace qf::test
