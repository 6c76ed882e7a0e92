// The collision driver that runs once per world step, and the box view: a diagnostic display that
// keeps one entry per box of the driver's last run and, in the draw phase, draws the lists that
// `boxViewSwitches` picks as coloured outlines (flat rectangles, or wire cuboids whose far face,
// depth edges and near face take three shades of the list's colour). The game-play scene owns the
// one view for its whole life. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "core/containers/guest_containers.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/render_states.h"
#include "core/initialisers/initialisers.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/text/overlays.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/collision/box_records.h"

namespace qf {

// The one view, 0 while no game-play scene exists (or its allocation found no memory). A word of
// the collision globals, right before the box lists.
inline constexpr GuestAddr kCollisionBoxViewInstance = 0x829CC94C;

// The colour each box list is shown in, read from the image's palette: list 1 red, 2 green,
// 3 blue, 4 the shared white, 5 magenta (palette entries 2, 3, 4, 0 and 6).
inline constexpr GuestAddr kPaletteVec4Green = 0x8297C088;
inline constexpr GuestAddr kPaletteVec4Blue = 0x8297C098;
inline constexpr std::array<GuestAddr, 5> kBoxListColours = {
    kPaletteVec4Red, kPaletteVec4Green, kPaletteVec4Blue, kFullColour, kPaletteVec4Magenta};

// The view's own constants, which the game leaves to us: the shades of the far outline and of
// the depth edges, and the projection of a 16.16 view offset to the screen (the offsets are the
// widgets' layout pair, the screen's centre).
inline constexpr float kFarOutlineShade = 0.5f;
inline constexpr float kEdgeShade = 0.75f;
inline constexpr float kProjectionFixedScale = 1.0f / 65536.0f;
inline constexpr float kProjectionScale = 1.0f;
// Every vertex is opaque white; the outline's colour is the shader constant of its draw.
inline constexpr uint32_t kBoxViewVertexColour = 0xFFFFFFFF;

// A screen-space line vertex. 12 bytes.
struct BoxViewVertex {
  be<float> x, y;
  be<uint32_t> colour;  // A, R, G, B from the top byte down
};
static_assert(sizeof(BoxViewVertex) == 12);

// One displayed box. 276 bytes.
struct BoxViewEntry {
  Vec4 outlineColour;            // the list's colour: the near outline
  Vec4 farColour;                // rgb x kFarOutlineShade, alpha 1
  Vec4 edgeColour;               // rgb x kEdgeShade, alpha 1
  BoxViewVertex nearOutline[5];  // a closed line strip: corners 0, 1, 2, 3, 0
  BoxViewVertex farOutline[5];
  BoxViewVertex edges[8];  // a line list: near corner i, far corner i
  be<int16_t> x, y, z;     // the box's centre and half-extents, copied from its record
  be<int16_t> extentX, extentY, extentZ;
};
static_assert(offsetof(BoxViewEntry, nearOutline) == 48);
static_assert(offsetof(BoxViewEntry, farOutline) == 108);
static_assert(offsetof(BoxViewEntry, edges) == 168);
static_assert(offsetof(BoxViewEntry, x) == 264);
static_assert(sizeof(BoxViewEntry) == 276);

// A Drawable of layer 10 (112 bytes, operator new). Slots: 0 Draw, 1 and 2 the pass draws
// (nothing), 3 and 4 the pass questions (false), 5 PrepareVertices.
struct CollisionBoxView {
  static constexpr uint32_t kLayer = 10;
  static constexpr uint32_t kListCount = 5;
  static constexpr uint32_t kSlotPrepareVertices = 5;
  static constexpr uint32_t kTableSlots = 6;
  // boxViewSwitches: bit k shows entry list k; kCuboidBit draws all shown lists as cuboids.
  static constexpr uint32_t kCuboidBit = 5;

  Drawable drawable;
  GuestVector lists[kListCount];  // list k: the boxes of box list k + 1, in submission order
  SamplerState samplerFilters;    // {1, 1, 2}
  AddressPair addressModes;       // clamp, clamp
  BlendState blend;               // alpha blending
  be<float> lineWidth;            // 1.0

  // Releases the view there is, makes a new one (0 without memory) and empties the box lists.
  static void CreateInstance(Guest g);
  // Releases the view and empties the box lists.
  static void DestroyInstance(Guest g);
  // Frees the five lists' storage and the view; the instance word becomes 0.
  static void ReleaseInstance(Guest g);
  static void Construct(Guest g, GuestAddr view);

  // Projects the entries of the shown lists for the current view position (virtual, slot 5).
  static void PrepareVertices(Guest g, GuestAddr view);
  // Draws the shown lists (virtual, slot 0); touches no device state when nothing would show.
  static void Draw(Guest g, GuestAddr view);
  static bool HasVisibleEntries(Guest g, GuestAddr view);
  // Slots 1 and 2: nothing; slots 3 and 4: false.
  static void DrawNothing(Guest g, GuestAddr view);
  static uint8_t NotInPass(Guest g, GuestAddr view);
};
static_assert(offsetof(CollisionBoxView, lists) == 12);
static_assert(offsetof(CollisionBoxView, samplerFilters) == 72);
static_assert(offsetof(CollisionBoxView, addressModes) == 84);
static_assert(offsetof(CollisionBoxView, blend) == 92);
static_assert(offsetof(CollisionBoxView, lineWidth) == 108);
static_assert(sizeof(CollisionBoxView) == 112);

// The view's class: a table of its own, laid out at run time.
inline constexpr rex::SlotRow kCollisionBoxViewSlots[] = {
    QF_SLOT(Drawable::kSlotDraw, CollisionBoxView::Draw),
    QF_SLOT(Drawable::kSlotDrawFirstPass, CollisionBoxView::DrawNothing),
    QF_SLOT(Drawable::kSlotDrawSecondPass, CollisionBoxView::DrawNothing),
    QF_SLOT(Drawable::kSlotInFirstPass, CollisionBoxView::NotInPass),
    QF_SLOT(Drawable::kSlotInSecondPass, CollisionBoxView::NotInPass),
    QF_SLOT(CollisionBoxView::kSlotPrepareVertices, CollisionBoxView::PrepareVertices),
};
inline constexpr rex::ClassTable kCollisionBoxViewClass{.name = "CollisionBoxView",
                                                        .slots = CollisionBoxView::kTableSlots,
                                                        .rows = kCollisionBoxViewSlots};

// Empties the five entry lists, keeping their storage.
void ClearBoxViewLists(Guest g, GuestAddr view);
// Copies the entries of [first, last) to `destination` in order; answers the position after the
// last one copied.
GuestAddr CopyBoxViewEntries(Guest g, GuestAddr first, GuestAddr last, GuestAddr destination);
// Appends the box of `record` (any box list's record) to entry list `list` (0 .. 4) in `colour`.
// Without memory to grow the list the entry is dropped with one log line.
void SubmitBoxRect(Guest g, GuestAddr view, GuestAddr record, GuestAddr colour, uint32_t list);

// Runs the five pair passes while `collisionEnabled` is set, hands every box of the five lists to
// the view (when there is one) and empties the lists.
QF_ROUTINE(0x824A44E8, void, CollisionUpdate);
// The draw phase's call: prepares the view's vertices and registers it for this frame. Nothing
// without a view.
void CollisionBoxViewDrawHook(Guest g);

}  // namespace qf
