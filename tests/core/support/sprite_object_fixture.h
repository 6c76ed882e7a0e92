// The fixture of the graphics object and sprite object tests: the sprite fixture (a recording
// device wired into the graphics area, the game's function entries, preset tables in every entry)
// plus the virtual tables of the graphics object and sprite object classes at their image
// addresses, laid out as the tests assume the image has them (the drawable slots 0 to 4, the
// deleting destructor in slot 5, the graphics objects' texture creation in 6 and vertex update in
// 9, the sprites' vertex update in 6), the angle factor 1 (angles in radians) and the glow and
// shadow constants of the full sprite; and a builder of sprite packs in their own loaded blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "core/drawing/frame_begin.h"
#include "platform/d3d/d3d_device.h"
#include "tests/core/support/sprite_fixture.h"

namespace qf::test {

class SpriteObjectTest : public SpriteTest {
 protected:
  SpriteObjectTest();

  static constexpr uint32_t kSlotUpdateVertices = 6;  // the sprites' vertex update, as laid out

  struct Cell {
    int16_t width, height, originX, originY;
  };
  struct Frame {
    int16_t cell;
    uint16_t duration;
  };
  // A sprite pack in its own page-aligned block: header, cells (each with an image of width x
  // height bytes), animations, frames and `pages` palette pages, the palettes at a 4 KiB boundary.
  // `trim` takes bytes off the end of the block.
  rex::GuestAddr Pack(const std::vector<Cell>& cells,
                      const std::vector<std::vector<Frame>>& animations, uint32_t pages = 16,
                      uint32_t trim = 0);
  // Where the pack's tables and pages are.
  uint32_t PackCell(rex::GuestAddr pack, uint32_t n) { return pack + g().u32(pack + 8) + 12 * n; }
  uint32_t PackImage(rex::GuestAddr pack, uint32_t n) {
    return pack + g().u32(PackCell(pack, n) + 8);
  }
  uint32_t PackPage(rex::GuestAddr pack, uint32_t n) {
    return pack + g().u32(pack + 20) + 4096 * n;
  }

  const d3d::TextureRecord& Tex(rex::GuestAddr t) { return g().ref<d3d::TextureRecord>(t); }
  const ResourceNode& Node(rex::GuestAddr n) { return g().ref<ResourceNode>(n); }
  // The resources handed to a deferred list so far.
  std::vector<uint32_t> Deferred(uint32_t list);
  // The draws recorded so far.
  const std::vector<d3d::DrawRecord>& Draws() const { return rec().draws(); }
};

}  // namespace qf::test
