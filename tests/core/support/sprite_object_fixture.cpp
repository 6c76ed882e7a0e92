/*
 * Lays out the virtual tables of the graphics object and sprite object classes in guest image
 * memory, and builds sprite packs for them to draw. A slot's number is its position in the list
 * given to VTable, so an entry left out or added shifts the ones after it. Pack works out all
 * table offsets first, allocates one block, then fills it in the same order; the header's
 * PackCell, PackImage and PackPage find their way through the offsets it stores. Deferred reads
 * back the resources that drawing put on a list.
 */
#include "tests/core/support/sprite_object_fixture.h"

#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_b.h"
#include "core/sprites/sprite_object_c.h"
#include "platform/guest_addresses.h"

namespace qf::test {

SpriteObjectTest::SpriteObjectTest() {
  // Graphics objects: slot 0 draw, 5 deleting destructor, 6 texture creation, 9 vertex update.
  constexpr uint32_t kDelete = 0x82429698;
  // The base class has no draw and no vertex update: its slots 0 and 9 hold 0, and the derived
  // tables below fill them.
  image().VTable(
      GraphicsObject::kVTable,
      {0, 0, 0, 0, 0, kDelete, GraphicsObject::CreateTexturesFromImageFileAddress, 0, 0, 0});
  image().VTable(GraphicsObjectQuad::kVTable, {GraphicsObjectQuad::DrawAddress, 0, 0, 0, 0, kDelete,
                                               GraphicsObject::CreateTexturesFromImageFileAddress,
                                               0, 0, GraphicsObjectQuad::UpdateVerticesAddress});
  image().VTable(GraphicsObjectRotatedQuad::kVTable,
                 {GraphicsObjectRotatedQuad::DrawAddress, 0, 0, 0, 0, kDelete,
                  GraphicsObject::CreateTexturesFromImageFileAddress, 0, 0,
                  GraphicsObjectRotatedQuad::UpdateVerticesAddress});
  image().VTable(GraphicsObjectFixedRect::kVTable,
                 {GraphicsObjectFixedRect::DrawAddress, 0, 0, 0, 0, kDelete,
                  GraphicsObject::CreateTexturesFromImageFileAddress, 0, 0,
                  GraphicsObjectFixedRect::UpdateVerticesAddress});
  // This class has a deleting destructor of its own, where the four tables above share kDelete.
  image().VTable(GraphicsObjectBandStrip::kVTable,
                 {GraphicsObjectBandStrip::DrawAddress, 0, 0, 0, 0, 0x82429B18,
                  GraphicsObject::CreateTexturesFromImageFileAddress, 0, 0,
                  GraphicsObjectBandStrip::UpdateVerticesAddress});
  // Sprites: 0 draw, 1 and 2 the pass draws, 3 and 4 the pass questions, 5 deleting destructor,
  // 6 the vertex update, 7 an empty operation (the rotated sprite's table ends at slot 6, where
  // the strip sprite's begins).
  image().VTable(SpriteObject::kVTable,
                 {SpriteObject::EmptyVirtualAddress, SpriteObject::EmptyVirtualAddress,
                  SpriteObject::EmptyVirtualAddress, 0, 0, 0x82425DB0,
                  SpriteObject::EmptyVirtualAddress, SpriteObject::EmptyVirtualAddress});
  image().VTable(SpriteObjectA::kVTable,
                 {SpriteObjectA::DrawAddress, SpriteObjectA::DrawPass0Address,
                  SpriteObjectA::DrawPass1Address, SpriteObjectA::WantsPass0Address,
                  SpriteObjectA::WantsPass1Address, SpriteObjectA::DeletingDestructorAddress,
                  SpriteObjectA::UpdateVerticesAddress, SpriteObjectA::EmptyVirtualAddress});
  // One routine answers both pass questions, in slots 3 and 4. The list must stop at seven
  // entries, as an eighth would land on the first word of the next table.
  image().VTable(
      SpriteObjectB::kVTable,
      {SpriteObjectB::DrawAddress, SpriteObjectB::DrawPass0Address, SpriteObjectB::DrawPass1Address,
       SpriteObjectB::GetEffectFlagAddress, SpriteObjectB::GetEffectFlagAddress,
       SpriteObjectB::DeletingDestructorAddress, SpriteObjectB::UpdateVerticesAddress});
  image().VTable(SpriteObjectC::kVTable,
                 {SpriteObjectC::DrawAddress, SpriteObjectC::EmptyVirtualAddress,
                  SpriteObjectC::EmptyVirtualAddress, 0, 0, 0x82427B60,
                  SpriteObjectC::UpdateVerticesAddress, SpriteObjectC::EmptyVirtualAddress});
  image().F32(addr::kAngleScale, 1.0f);
  image().F32(kSpriteSizeFactor, 1.0f);
  d3d::Recording().Clear();
}

// All offsets count from the start of the pack. One 8 x 4 cell and one animation of two frames
// give cells at 24, animations at 36, frames at 40, images at 48 and their end at 80; the palettes
// then start at 4096, and 16 pages make a block of 69632 bytes.
rex::GuestAddr SpriteObjectTest::Pack(const std::vector<Cell>& cells,
                                      const std::vector<std::vector<Frame>>& animations,
                                      uint32_t pages, uint32_t trim) {
  uint32_t cell_table = 24, animation_table = cell_table + 12 * uint32_t(cells.size());
  uint32_t frame_table = animation_table + 4 * uint32_t(animations.size());
  uint32_t frames = 0;
  for (const auto& a : animations) frames += uint32_t(a.size());
  uint32_t images = frame_table + 4 * frames;
  uint32_t end = images;
  for (const Cell& c : cells) end += uint32_t(c.width * c.height);
  // Rounds up to a multiple of 4096: 80 becomes 4096, while 4096 stays as it is.
  uint32_t palettes = (end + 4095) & ~4095u;
  // The trimmed bytes come off the last palette pages. Keep `trim` within those pages, because the
  // writes below go ahead without checking the block's size.
  uint32_t size = palettes + 4096 * pages - trim;
  rex::GuestAddr p = Alloc(size, 4096);
  image().U16(p, 11);
  image().U16(p + 2, 22);
  image().U16(p + 4, 33);
  image().U16(p + 6, 0xFFFF);
  // Four offsets at bytes 8 to 23 complete the 24-byte header, which is why the cell table starts
  // at 24.
  image().Words(p + 8, {cell_table, animation_table, frame_table, palettes});
  uint32_t at = images;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    rex::GuestAddr r = p + cell_table + 12 * uint32_t(i);
    image().U16(r, uint16_t(c.width));
    image().U16(r + 2, uint16_t(c.height));
    image().U16(r + 4, uint16_t(c.originX));
    image().U16(r + 6, uint16_t(c.originY));
    // Images follow one another without gaps: after an 8 x 4 cell the next image starts 32 bytes
    // on. Only their places are set; no pixels are written.
    image().U32(r + 8, at);
    at += uint32_t(c.width * c.height);
  }
  uint32_t first = 0;
  for (size_t i = 0; i < animations.size(); ++i) {
    // `first` counts frames across all animations. With animations of two and three frames the
    // entries are {0, 2} and {2, 3}; an empty animation gets count 0 and the same first frame as
    // the one after it.
    image().U16(p + animation_table + 4 * uint32_t(i), uint16_t(first));
    image().U16(p + animation_table + 4 * uint32_t(i) + 2, uint16_t(animations[i].size()));
    for (const Frame& f : animations[i]) {
      image().U16(p + frame_table + 4 * first, uint16_t(f.cell));
      image().U16(p + frame_table + 4 * first + 2, f.duration);
      ++first;
    }
  }
  return p;
}

// `list` is the address of the vector itself, not of its words. `last` is one past the end, so
// equal bounds give an empty result.
std::vector<uint32_t> SpriteObjectTest::Deferred(uint32_t list) {
  const auto& v = g().ref<GuestWordVector>(list);
  std::vector<uint32_t> out;
  for (uint32_t a = v.first; a < v.last; a += 4) out.push_back(g().u32(a));
  return out;
}

}  // namespace qf::test
