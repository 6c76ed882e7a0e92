// The fixture of the front-end scene tests (logo screen, main menu): the menu fixture (widgets,
// text maps, a font) with the session services, the draw lists built, the default callback table
// counting down, the return to the dashboard recorded, game files from a scripted double, picture
// files that the program's own binding of a quad (slot 6) takes in, and readers of the scene
// holder, the pads, the pictures bound, the draw lists and the deferred GPU frees.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/files/resource_set.h"
#include "core/graphics/graphics_object.h"
#include "core/handles/handle.h"
#include "core/input/input.h"
#include "core/records/global_records.h"
#include "core/scenes/scene.h"
#include "core/sound/sound_globals.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "platform/xam/xconfig.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/lz_encoder.h"
#include "tests/core/support/session_services.h"
#include "tests/scenes/support/draw_list_readers.h"
#include "tests/scenes/support/picture_files.h"
#include "tests/ui/support/menu_fixture.h"

namespace qf::test {

class FrontEndTest : public SessionServices<MenuTest> {
 protected:
  FrontEndTest() {
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    Fake(addr::kReturnToDashboard, [this](rex::Guest) { ++dashboard_; });
    InitDrawLayerLists(g());
    InitDrawPassLists(g());
    BindClasses();
  }
  ~FrontEndTest() override { xapi::SetConsoleGameRegion(std::nullopt); }

  // A scene held by the current-scene handle, as the scene switch holds it.
  void Hold(rex::GuestAddr scene) { HandleRelease(g(), kCurrentSceneHandle, scene); }
  uint32_t HolderResult() { return HandleGetResult(g(), kCurrentSceneHandle); }

  // The newly pressed word of pad `pad` (0..3).
  void Press(uint32_t pad, uint32_t bits) { g().set_u32(GetPadRecord(g(), pad), bits); }
  void ReleaseAllPads() {
    for (uint32_t pad = 0; pad < 4; ++pad) Press(pad, 0);
  }
  // The sound engine and the main resource pack, ready or not.
  void SetReady(bool sound, bool pack) {
    StoreSoundMode(g(), sound ? kSoundModeReady : 0);
    g().ref<ResourcePackHandle>(GetResourcePack(g())).ready = pack ? 1 : 0;
  }

  // A file in the resource packs' layout: one 32-byte directory entry per block (its first word the
  // block's offset), then each block as given.
  static std::vector<uint8_t> BlockFile(const std::vector<std::vector<uint8_t>>& blocks) {
    std::vector<uint8_t> file(32 * blocks.size(), 0);
    for (size_t n = 0; n < blocks.size(); ++n) {
      const uint32_t offset = uint32_t(file.size());
      for (int b = 0; b < 4; ++b) file[32 * n + size_t(b)] = uint8_t(offset >> (24 - 8 * b));
      file.insert(file.end(), blocks[n].begin(), blocks[n].end());
      while (file.size() % 4) file.push_back(0);
    }
    return file;
  }
  // A packed image whose 64 bytes all hold `mark`.
  static std::vector<uint8_t> MarkedBlob(uint8_t mark) {
    return LzEncoder::Blob(std::vector<uint8_t>(64, mark));
  }
  // A picture file `width` texels wide (picture_files.h), packed as a pack's block holds it.
  static std::vector<uint8_t> PackedPicture(uint32_t width) {
    return LzEncoder::Blob(PictureFile(width));
  }
  // The picture file in a guest heap block of its own.
  rex::GuestAddr PictureAt(uint32_t width, uint32_t height = 1) {
    const rex::GuestAddr a = Alloc(uint32_t(PictureFile(width, height).size()));
    PlacePictureFile(g(), a, width, height);
    return a;
  }
  // The width of the picture the program bound to the graphics object at `object`; 0 for none.
  int32_t BoundWidth(rex::GuestAddr object) { return BoundTextureWidth(g(), object); }

  // Whether `drawable` is in one of the sixteen draw-layer lists.
  bool Registered(rex::GuestAddr drawable) { return IsRegisteredDrawable(g(), drawable); }
  void ClearLayers() { ClearDrawLayers(g()); }
  // The blocks waiting on the deferred GPU free list, in order.
  std::vector<rex::GuestAddr> DeferredFrees() {
    std::vector<rex::GuestAddr> out;
    const rex::GuestAddr first = g().u32(gfx::kDeferredGpuFreeList);
    const rex::GuestAddr last = g().u32(gfx::kDeferredGpuFreeList + 4);
    for (rex::GuestAddr a = first; a && a < last; a += 4) out.push_back(g().u32(a));
    return out;
  }

  xapi::ScriptedFiles& files() { return game_files_.files(); }

  int dashboard_ = 0;

 private:
  GameFiles game_files_{image(), Alloc(16)};
};

}  // namespace qf::test
