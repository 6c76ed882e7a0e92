// Sprite objects: animated, paletted 2D images over a sprite pack. Each animation frame shows one
// cell of the pack, an 8-bit image of palette indices, through one 256-colour palette page of the
// same pack. SpriteObject is the base every sprite class shares: the two textures the draws sample
// (the current cell and the current palette page, both views of the pack in place), the material
// block, the pointers into the bound pack and the animation state machine, stepped once per update.
//
// The pack is loaded data: its header, tables, cell images and palette pages are read only within
// the loaded block that holds the pack. A pack that does not fit is refused when it is bound (the
// sprite keeps its state); a record or image outside the block reads as absent (an empty
// animation, a frame without a cell that holds, no cell or palette texture), with a log line.
//
// The classes (SpriteObjectA, the full sprite; SpriteObjectB, the rotated sprite; SpriteObjectC,
// the strip sprite) are embedded by their owners, bound to a pack, stepped and registered as
// drawables every frame they are to be seen. Guest main thread only; released textures go to the
// deferred-release lists.
#pragma once

#include "core/drawing/frame_begin.h"
#include "core/drawing/render_states.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// --- The sprite pack format (big-endian; offsets from the start of the pack) ------------------

// The pack's records keep the pack format's own names in comments: SpriteCell, SpriteAnimation
// and SpriteFrame (the 32-byte SpriteCell of the display objects is another record).
struct SpritePack {
  be<int16_t> values[4];    // +0: copied to the sprite (+124); no sprite routine reads them
  be<uint32_t> cells;       // +8: offset of the Cell table
  be<uint32_t> animations;  // +12: offset of the Animation table
  be<uint32_t> frames;      // +16: offset of the Frame table
  be<uint32_t> palettes;    // +20: offset of palette page 0

  // SpriteCell: cell n at cells + 12 n.
  struct Cell {
    be<int16_t> width;  // texels
    be<int16_t> height;
    be<int16_t> originX;
    be<int16_t> originY;
    be<uint32_t> image;  // offset of width x height palette indices, tiled, rows of width bytes
  };
  // SpriteAnimation: animation n at animations + 4 n.
  struct Animation {
    be<uint16_t> first;  // index of the animation's first Frame
    be<uint16_t> count;  // 0: an empty animation
  };
  // SpriteFrame: frame f of animation a at frames + 4 (first(a) + f).
  struct Frame {
    be<int16_t> cell;
    be<uint16_t> duration;  // steps; kHoldDuration holds the frame until resumed
  };

  static constexpr uint32_t kPageBytes = 4096;     // pages start on 4 KiB boundaries
  static constexpr uint32_t kPaletteBytes = 1024;  // 256 colours of 32 bits, linear
  static constexpr uint16_t kHoldDuration = 255;
};
static_assert(offsetof(SpritePack, cells) == 8);
static_assert(sizeof(SpritePack) == 24);
static_assert(sizeof(SpritePack::Cell) == 12);
static_assert(sizeof(SpritePack::Animation) == 4);
static_assert(sizeof(SpritePack::Frame) == 4);

inline constexpr uint32_t kSpriteCellFormat = 0x28000102;     // 8-bit single channel, tiled
inline constexpr uint32_t kSpritePaletteFormat = 0x18280086;  // 32-bit colour, linear
inline constexpr uint32_t kSpritePaletteWidth = 256;

// --- The base class ---------------------------------------------------------------------------

struct SpriteObject {
  static constexpr GuestAddr kVTable = 0x820087D0;
  be<uint32_t> vtable;
  be<uint32_t> layer;           // +4: draw layer, 5 after construction
  be<int32_t> sortKey;          // +8: 0 after construction; no sprite routine reads it
  ResourceNode cellTexture;     // +12: 8-bit view of the current cell's image
  ResourceNode paletteTexture;  // +24: 256 x 1 view of the current palette page
  be<float> colour[4];          // +36: four unit floats; pixel-shader constant 0 of the draws
  MaterialBlock material;       // +52
  be<uint32_t> pack;            // +104: the bound SpritePack, 0 = none
  be<uint32_t> cells;           // +108: pack + cells
  be<uint32_t> animations;      // +112
  be<uint32_t> frames;          // +116
  be<uint32_t> palettes;        // +120
  be<int16_t> packValues[4];    // +124
  be<int32_t> cell;             // +132: the cell shown, -1 = none
  be<int32_t> animation;        // +136: -1 after construction
  be<int32_t> frame;            // +140: frame within the animation, -1 after construction
  be<int32_t> page;             // +144: palette page shown, -1 = none
  be<int32_t> altPage[3];       // +148: 13, 14, 15 (the full sprite's alternative palettes)
  be<int32_t> cellWidth;        // +160
  be<int32_t> cellHeight;       // +164
  be<int32_t> originX;          // +168
  be<int32_t> originY;          // +172
  uint8_t finished;             // +176: the animation has ended; 1 after construction
  uint8_t hold;                 // +177: the frame holds; 1 after construction
  uint8_t paused;               // +178: set by owners
  // +179: the next step loads the frame record of +140 afresh; set when an animation starts (the
  // fighters read it as their animation start flag)
  uint8_t restart;
  uint8_t loop;     // +180: wrap to frame 0 after the last frame; 1
  uint8_t entered;  // +181: the last step or animation call entered a frame
  uint8_t pad182[2];
  be<int32_t> timer;  // +184: steps left in the current frame
  be<int32_t> loops;  // +188: completed loops of the current animation

  // `SpriteObject::SpriteObject`: builds a complete SpriteObjectA (the base part alone has no
  // routine of its own; every derived constructor builds it inline with ConstructBase).
  QF_STATIC_ROUTINE(0x82426FC8, GuestAddr, Construct, GuestAddr sprite);
  // The base part of every constructor: base table, empty nodes, layer 5, InitBase.
  static void ConstructBase(Guest g, GuestAddr sprite);
  // `SpriteObject::~SpriteObject`: the base table back, then the palette and the cell texture to
  // the deferred-release lists. Derived destructors end with it.
  QF_STATIC_ROUTINE(0x82425978, void, Destruct, GuestAddr sprite);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  QF_STATIC_ROUTINE(0x82425E50, void, EmptyVirtual, GuestAddr sprite);
};
static_assert(offsetof(SpriteObject, cellTexture) == 12);
static_assert(offsetof(SpriteObject, paletteTexture) == 24);
static_assert(offsetof(SpriteObject, colour) == 36);
static_assert(offsetof(SpriteObject, material) == 52);
static_assert(offsetof(SpriteObject, pack) == 104);
static_assert(offsetof(SpriteObject, packValues) == 124);
static_assert(offsetof(SpriteObject, cell) == 132);
static_assert(offsetof(SpriteObject, altPage) == 148);
static_assert(offsetof(SpriteObject, cellWidth) == 160);
static_assert(offsetof(SpriteObject, finished) == 176);
static_assert(offsetof(SpriteObject, entered) == 181);
static_assert(offsetof(SpriteObject, timer) == 184);
static_assert(sizeof(SpriteObject) == 192);
inline constexpr rex::ClassTable kSpriteObjectClass{.name = "SpriteObject",
                                                    .image = SpriteObject::kVTable};

// Every field of the base to its start value (colour, material, no pack, no cell or page,
// finished and holding).
QF_ROUTINE(0x824259C0, void, SpriteObjectInitBase, GuestAddr sprite);
// Binds `pack` and starts `animation` (showing its first frame at once); page -1 leaves the
// palette texture as it is. Nothing for a pack of 0 or one that does not fit its loaded block.
QF_ROUTINE(0x82426ED0, void, SpriteObjectBindPack, GuestAddr sprite, GuestAddr pack,
           int32_t animation, int32_t page);
// SpriteObjectBindPack answering whether the pack was bound.
bool SpriteObjectTryBindPack(Guest g, GuestAddr sprite, GuestAddr pack, int32_t animation,
                             int32_t page);
// Shows palette page `page` unless it is already shown.
QF_ROUTINE(0x82425E18, void, SpriteObjectSelectPage, GuestAddr sprite, int32_t page);
// Makes `node` a view of palette page `page` of the bound pack; a page outside the pack's block
// leaves the node empty.
void SpriteObjectMakePaletteView(Guest g, GuestAddr sprite, int32_t page, GuestAddr node);
// Shows cell `cell` (-1: none) unless it is already shown. The animation step calls it.
QF_ROUTINE(0x82425AB8, void, SpriteObjectSetCell, GuestAddr sprite, int32_t cell);
// Starts `animation` from frame 0 unless it is the current one.
QF_ROUTINE(0x82426090, void, SpriteObjectPlayAnimation, GuestAddr sprite, int32_t animation);
// Starts `animation` from frame 0 even when it is the current one.
QF_ROUTINE(0x82425B88, void, SpriteObjectRestartAnimation, GuestAddr sprite, int32_t animation);
// Restarts the current animation at `frame` (clamped to the last frame); nothing for an empty
// animation.
QF_ROUTINE(0x824260C8, void, SpriteObjectSetFrame, GuestAddr sprite, int32_t frame);
// Leaves a holding frame at the next step.
QF_ROUTINE(0x82425BB8, void, SpriteObjectResumeHold, GuestAddr sprite);
// One animation step; `refresh` 1 applies a pending restart without consuming time.
QF_ROUTINE(0x82425BE0, void, SpriteObjectStepAnimation, GuestAddr sprite, uint8_t refresh);
// The entered byte when the current frame is `frame`, else 0.
QF_ROUTINE(0x82426118, uint32_t, SpriteObjectIsEnteringFrame, GuestAddr sprite, int32_t frame);
// The blend block at +72 to additive {1, 6, 1, 0}.
QF_ROUTINE(0x82425B80, void, SetBlendAdditiveAt72, GuestAddr sprite);

// Every sprite draw starts here: sampler 0 from the material block, sampler 1 (the palette)
// unfiltered and clamped, sampler 2 filtered and wrapped, the draw states, and the presets of the
// block with preset A 1.
QF_ROUTINE(0x82425E58, void, SpriteObjectApplyRenderStates, GuestAddr sprite);
// The device states of the shadow, glow and effect passes: alpha blending, sampler 0 with
// `filter` as its magnification, minification and mip filter, and preset B `preset_b`. The glow,
// the soft shadow and the effect passes use filter 1 and preset 1; the hard shadow 0 and 2.
void SpriteObjectApplyPassStates(Guest g, uint32_t filter, int32_t preset_b);
inline void SpriteObjectApplyGlowStates(Guest g) {
  SpriteObjectApplyPassStates(g, 1, 1);
}
// The corners the full and rotated sprites' rectangles start as, with 0 the default float, 1 the
// unit float and B the image's bottom-edge float: top-left (0, 0, 0, 0), top-right (1, 0, 1, 0),
// then for a quad bottom-right (1, B, 1, 1), and bottom-left (0, B, 0, 1).
void SpriteUnitCorners(Guest g, SpriteVertex* corners, bool quad);
// The draw the rotated and strip sprites share: render states, constant 0 the colour and 1 four
// default floats, the cell on sampler 0 and the palette on sampler 1, then the vertices.
void SpriteObjectDrawWithPalette(Guest g, GuestAddr sprite, uint32_t primitive, uint32_t count,
                                 GuestAddr vertices);
// Pass 0 of the sprites with an effect texture (the node at `effect`): the cell rendered through
// its palette into the effect texture. Nothing without a cell; nothing either, with one log line,
// without an effect texture to render into.
void SpriteObjectDrawEffectPass(Guest g, GuestAddr sprite, GuestAddr effect);
// Pixel-shader constant `n` = (r, g, b, a).
void SpriteObjectSetColourConstant(Guest g, uint32_t n, float r, float gr, float b, float a);

}  // namespace qf
