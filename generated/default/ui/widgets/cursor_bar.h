// The selection cursor's bar: a bar body and two edge lines whose gradient colours flow through a
// five-colour palette. A widget holds one (its cursor fields), and so does the stand-alone cursor
// of the dialogs and scenes (`UiSpriteTriple`): both lay the fields out alike, and the routines
// here work on that block wherever it stands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/sprites/quad_sprite.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The cursor fields, from the bar to the visible flag (440 bytes with its padding).
struct CursorBarBlock {
  QuadSpriteA cursorBar;         // +0
  QuadSpriteC cursorEdgeA;       // +148: along the bar's first corner
  QuadSpriteC cursorEdgeB;       // +272: along its third corner, its width above it
  Vec4 cursorColourA;            // +396
  Vec4 cursorColourB;            // +412
  be<int32_t> cursorCycleFrame;  // +428: 0 to 59
  be<int32_t> cursorCycleIndex;  // +432: 0 to 4
  uint8_t cursorVisible;         // +436: 0 = nothing registered
  uint8_t pad437[3];
};
static_assert(offsetof(CursorBarBlock, cursorEdgeA) == 148);
static_assert(offsetof(CursorBarBlock, cursorEdgeB) == 272);
static_assert(offsetof(CursorBarBlock, cursorColourA) == 396);
static_assert(offsetof(CursorBarBlock, cursorCycleFrame) == 428);
static_assert(offsetof(CursorBarBlock, cursorVisible) == 436);
static_assert(sizeof(CursorBarBlock) == 440);

// True when record R holds the cursor fields laid out as the block.
template <class R>
constexpr bool kHoldsCursorBlock =
    offsetof(R, cursorEdgeA) - offsetof(R, cursorBar) == offsetof(CursorBarBlock, cursorEdgeA) &&
    offsetof(R, cursorEdgeB) - offsetof(R, cursorBar) == offsetof(CursorBarBlock, cursorEdgeB) &&
    offsetof(R, cursorColourA) - offsetof(R, cursorBar) ==
        offsetof(CursorBarBlock, cursorColourA) &&
    offsetof(R, cursorColourB) - offsetof(R, cursorBar) ==
        offsetof(CursorBarBlock, cursorColourB) &&
    offsetof(R, cursorCycleFrame) - offsetof(R, cursorBar) ==
        offsetof(CursorBarBlock, cursorCycleFrame) &&
    offsetof(R, cursorCycleIndex) - offsetof(R, cursorBar) ==
        offsetof(CursorBarBlock, cursorCycleIndex) &&
    offsetof(R, cursorVisible) - offsetof(R, cursorBar) == offsetof(CursorBarBlock, cursorVisible);

// A process-wide copy of palette entries 2, 3, 5, 6 and 7 of the UI colour table (red, green,
// yellow, magenta, cyan), filled at its first use behind bit 0 of its guard word.
struct CursorPaletteCopy {
  GuestAddr guard;    // u32
  GuestAddr colours;  // five Vec4
};
// The two points a hidden cursor's edge lines take, filled with (0.0, 0.0) behind bits 0 and 1 of
// their guard word.
struct CursorZeroPoints {
  GuestAddr guard;  // u32
  GuestAddr a, b;   // Vec2
};

inline constexpr uint32_t kCursorPaletteSize = 5;
inline constexpr uint32_t kCursorPaletteEntries[kCursorPaletteSize] = {2, 3, 5, 6, 7};
inline constexpr int32_t kCursorCycleFrames = 60;

// Builds the bar for rows of the given size, or hides it when `shown` is 0; the colours white.
void SetupCursorBar(Guest g, GuestAddr block, float width, float height, uint8_t shown,
                    const CursorZeroPoints& zeros);
// One frame of the colour cycle: the frame counter, the palette index every 60 frames, and both
// gradient colours (red, green, blue) from the palette. Runs shown or not.
void StepCursorColours(Guest g, GuestAddr block, const CursorPaletteCopy& palette);
// While the cursor is visible: the bar refreshed and registered, the edge lines laid along its
// first and third corners with opposite gradients, refreshed and registered.
void DrawCursorQuads(Guest g, GuestAddr block);

}  // namespace qf
