// The two records that display objects draw from: the quad cell of a cell table and the frame of a
// frame animation. Both tables are global arrays that start-up fills; the display objects only read
// them afterwards.
#pragma once

#include "core/maths/vector_routines.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;

// One textured rectangle of a display object (also called DisplayCell, QuadCell and GlyphRecord):
// the texture corners, the width and height, and the top-left corner's place relative to the
// object's origin, both before the object's scale. Cell n of a table lies at table + 32n.
struct SpriteCell {
  Vec2 uvTopLeft;
  Vec2 uvBottomRight;
  Vec2 size;
  Vec2 offset;
};
static_assert(offsetof(SpriteCell, uvBottomRight) == 8);
static_assert(offsetof(SpriteCell, size) == 16);
static_assert(offsetof(SpriteCell, offset) == 24);
static_assert(sizeof(SpriteCell) == 32);

// One frame of a frame animation (also called AnimFrame): the cell it shows, how many animator
// steps it stays (also called `ticks`), and an offset added to the cell's own. Frame k of a list
// lies at list + 12k; lists carry no count, their animation table entries do.
struct AnimationFrame {
  be<int16_t> cell;
  be<int16_t> duration;
  Vec2 offset;
};
static_assert(offsetof(AnimationFrame, duration) == 2);
static_assert(offsetof(AnimationFrame, offset) == 4);
static_assert(sizeof(AnimationFrame) == 12);

// One animation of a display class's animation table (entry k at table + 8k): its frame list and
// frame count. (The fighters' AnimationEntry is another record.)
struct AnimationTableEntry {
  be<uint32_t> frames;  // guest address of the first AnimationFrame
  be<int32_t> count;
};
static_assert(sizeof(AnimationTableEntry) == 8);

}  // namespace qf
