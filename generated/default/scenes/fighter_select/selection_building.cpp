// Scene 7's loading state and the objects it builds: the screen's container and its unpacked
// graphics, the 35 fixed quads, the cursor markers and the fighter grid cells. Every quad here is
// laid out the same way: bound to a graphic through slot 6, then layer, sort key, position, pivot,
// size, and a texture rectangle of texel constants over the bound texture's size.
#include <array>
#include <cmath>
#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/drawing/frame_begin.h"
#include "core/files/file_loading.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/unpack_workers.h"
#include "core/image_constants.h"
#include "core/initialisers/service_globals.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/save_blocks.h"
#include "core/session/group_entries.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/platform_services.h"
#include "core/system/user_signin.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "ui/menus/menu_constants.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddS;
using rex::ppc::DivS;
using rex::ppc::MulS;

// Description handed to LoadedPackBlock with each lookup. The load itself goes by
// kSelectionContainerName, so changing this text does not change which file is read.
constexpr const char* kContainerFile = "the fighter selection container";
// Passed to LoadedPackBlock as it stands, unlike the table entries, which are stored minus one and
// go through ContainerBlob.
constexpr uint32_t kBackgroundEntry = 71;
// Shared by the quads, texts and banner sprite built here. The background is the exception and
// goes to layer 0.
constexpr uint32_t kLayer = 5;

// One record per fighter id: the container entry of its graphic and the cache name it unpacks
// under.
struct FighterGraphicRecord {
  // 0 makes both loading steps pass over the id: nothing is unpacked for it, and its fighterBlocks
  // slot is not written.
  uint8_t used;
  uint8_t pad1[3];
  be<uint32_t> entry;  // container entry minus one
  be<uint32_t> name;   // the named-buffer cache key
};
// GraphicRecord steps through a table in guest memory by this size, so padding or a new field
// would shift every record after the first.
static_assert(sizeof(FighterGraphicRecord) == 12);
// The nine graphics unpacked at once: container entry minus one of each.
struct DirectGraphicsTable {
  // The position in this table is the index in Scene7::furtherBlocks: entry j is unpacked into
  // furtherBlocks[j]. The layout code picks graphics by those fixed numbers, so the order matters.
  be<uint32_t> entries[Scene7::kFurtherBlocks];
};
// The grid cells' places, one (x, y) pair per fighter id, from the grid's origin.
struct CellPlaceTable {
  Vec2 places[kFighterIds];
};

// Layout values of the screen, computed at start-up.
constexpr GuestAddr kOriginX = 0x829CCEB8, kOriginY = 0x82921478, kGridOriginY = 0x829CCEBC;
constexpr GuestAddr kCellPlaces = 0x829CCF18;  // one (x, y) pair per fighter id

// The drawn part of a quad: its sort key, its size in pixels and its texture rectangle as texel
// constants (left, top, right, bottom).
struct QuadRow {
  int32_t sortKey;
  int32_t width, height;
  // Guest addresses of the constants rather than their values; LayOutQuad reads them when it runs.
  std::array<GuestAddr, 4> rect;
};
struct QuadPlace {
  float x, y, pivotX, pivotY;
};

// Reads a float constant from guest memory at the time of the call. Some of the layout values are
// computed at start-up, so they can't be turned into compile-time numbers here.
float K(Guest g, GuestAddr a) {
  return g.f32(a);
}

// Quads lie back to back inside their owner, so quad k starts k whole objects after the first. The
// index is not checked; callers keep it within the owner's array.
GuestAddr QuadAt(GuestAddr first, uint32_t k) {
  return first + uint32_t(sizeof(GraphicsObjectQuad)) * k;
}

// Binds `graphic` to the quad through its slot 6; a graphic of 0 binds nothing.
bool BindGraphic(Guest g, GuestAddr quad, GuestAddr graphic) {
  // A failed unpack or a missing container entry arrives here as 0. The quad stays as constructed
  // and the screen is still built.
  if (!graphic) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "fighter selection: a quad has no graphic; left unbound");
    return false;
  }
  // Goes through the object's own vtable, so the same helper serves the rotated ready mark as well
  // as plain quads.
  rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotCreateTexturesFromImageFile, graphic);
  return true;
}

// The whole set-up. A quad left with no image, or with one 0 wide or high, keeps the rectangle
// and size it was constructed with.
void LayOutQuad(Guest g, GuestAddr quad, GuestAddr graphic, const QuadRow& row, QuadPlace at) {
  // Binding comes first because slot 6 writes the texture's size into the width and height fields
  // that are read further down.
  BindGraphic(g, quad, graphic);
  GraphicsObjectQuad& q = g.ref<GraphicsObjectQuad>(quad);
  // Layer, sort key, position and pivot are set even when nothing was bound, so a quad without an
  // image still has its place.
  q.base.layer = kLayer;
  q.base.sortKey = row.sortKey;
  q.position.x = at.x;
  q.position.y = at.y;
  q.pivot.x = at.pivotX;
  q.pivot.y = at.pivotY;
  // The bound texture's size in texels is what slot 6 leaves at +72/+76 (the texture-file loader
  // writes the file's width and height there); it is read before the drawn size replaces it.
  if (q.base.texture.resource == 0u) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "fighter selection: a quad has no image; size kept");
    return;
  }
  // Copied out now, since the same two fields are about to take the drawn size. A zero in either
  // would make the divisions below meaningless.
  const int32_t w = q.base.width, t = q.base.height;
  if (w == 0 || t == 0) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "fighter selection: a quad's image is empty; size kept");
    return;
  }
  // Texel constants become texture coordinates by multiplying with one over the texture's size. On
  // a texture 256 wide, a left edge of 64 gives 64 * (1/256) = 0.25, whatever width the quad is
  // drawn at.
  const float one = K(g, addr::kCoordHigh);
  const float rw = DivS(one, float(w)), rh = DivS(one, float(t));
  GraphicsObjectQuad& r = g.ref<GraphicsObjectQuad>(quad);
  // From here the fields hold the drawn size in pixels; the texture's own size survives only in rw
  // and rh.
  r.base.width = row.width;
  r.base.height = row.height;
  r.uv0.x = MulS(K(g, row.rect[0]), rw);
  r.uv0.y = MulS(K(g, row.rect[1]), rh);
  r.uv1.x = MulS(K(g, row.rect[2]), rw);
  r.uv1.y = MulS(K(g, row.rect[3]), rh);
}

// --- Cursor markers --------------------------------------------------------------------------

struct MarkerQuadRow {
  QuadRow quad;
  // Setup switches such a quad to additive blending before laying it out.
  bool additive;
  bool spark;  // scaled, centred, and drifting by pad
};
// clang-format off
constexpr auto kCursorQuadRows = std::to_array<MarkerQuadRow>({
    {.quad = {.sortKey = -21, .width = 32, .height = 32, .rect = {addr::kHalf, 0x82088710, 0x82088708, 0x82088704}}, .additive = false, .spark = false},
    {.quad = {.sortKey = -22, .width = 32, .height = 32, .rect = {addr::kHalf, 0x820886F8, 0x82088708, 0x8208870C}}, .additive = true, .spark = false},
    {.quad = {.sortKey = -23, .width = 72, .height = 72, .rect = {0x820886F4, 0x820886F8, 0x820886FC, 0x82088700}}, .additive = true, .spark = true},
});
// clang-format on
static_assert(kCursorQuadRows.size() == 3);

// By pad 0..3: the corner's pivot (one or zero on each axis), its flips, and the spark's drift.
struct MarkerPadRow {
  // The pivot chooses which corner of the quad sits on the marker's position, so the four pads can
  // share one point without covering each other.
  bool pivotXOne, pivotYOne;
  // Mirrors the shared corner image, so a single texture rectangle serves the four pads. Setup
  // does not apply the flips to the spark.
  bool flipU, flipV;
  // Guest addresses of the spark's offset on each axis. Draw multiplies the offset by the marker's
  // scale.
  GuestAddr driftX, driftY;
};
// clang-format off
constexpr auto kCursorPadRows = std::to_array<MarkerPadRow>({
    {.pivotXOne = true,  .pivotYOne = true,  .flipU = false, .flipV = false, .driftX = kCursorDriftB, .driftY = kCursorDriftB},
    {.pivotXOne = false, .pivotYOne = true,  .flipU = true,  .flipV = false, .driftX = addr::kOverlayPanelExtraHeight, .driftY = kCursorDriftB},
    {.pivotXOne = true,  .pivotYOne = false, .flipU = false, .flipV = true, .driftX = kCursorDriftB, .driftY = addr::kOverlayPanelExtraHeight},
    {.pivotXOne = false, .pivotYOne = false, .flipU = true,  .flipV = true, .driftX = addr::kOverlayPanelExtraHeight, .driftY = addr::kOverlayPanelExtraHeight},
});
// clang-format on

// --- The fixed quads -------------------------------------------------------------------------

constexpr GuestAddr kColumnStep = 0x82088714;

// A run of fixed quads: in columns from the origin, or one quad at the origin plus an offset.
struct FixedQuadRow {
  // Index of the run's first quad in Scene7::quads, and its length. The runs must not overlap and
  // must start after quad 0, the background.
  uint32_t first, count;
  GuestAddr offsetX;  // 0: the run's columns
  GuestAddr offsetY;  // 0: on the origin's row
  QuadRow quad;
};
// Fifteen of these make up a run of columns. kTallLowerQuad repeats the run at the same places
// with another texture rectangle and sort key.
constexpr QuadRow kTallQuad{.sortKey = -10,
                            .width = 128,
                            .height = 224,
                            .rect = {0x820887A4, addr::kHalf, 0x8208874C, 0x8208874C}};
constexpr QuadRow kSquareQuad{.sortKey = -10,
                              .width = 96,
                              .height = 96,
                              .rect = {addr::kHalf, addr::kHalf, 0x82088794, 0x82088794}};
// Same size as kTallQuad but cut from another part of the same graphic, with sort key -7 in place
// of -10.
constexpr QuadRow kTallLowerQuad{.sortKey = -7,
                                 .width = 128,
                                 .height = 224,
                                 .rect = {0x82088788, addr::kHalf, 0x820887AC, 0x8208874C}};
// Pairs with kSquareQuad: same size and x offsets, but with an added y offset, a different
// rectangle and sort key -7.
constexpr QuadRow kSquareLowerQuad{.sortKey = -7,
                                   .width = 96,
                                   .height = 96,
                                   .rect = {addr::kHalf, 0x820887A4, 0x82088794, 0x8201987C}};
// clang-format off
constexpr auto kFixedQuads = std::to_array<FixedQuadRow>({
    {.first = 1,  .count = 15, .offsetX = 0,          .offsetY = 0,                           .quad = kTallQuad},
    {.first = 16, .count = 1,  .offsetX = 0x82000E78, .offsetY = 0,                           .quad = kSquareQuad},
    {.first = 17, .count = 1,  .offsetX = 0x820887A8, .offsetY = 0,                           .quad = kSquareQuad},
    {.first = 18, .count = 15, .offsetX = 0,          .offsetY = 0,                           .quad = kTallLowerQuad},
    {.first = 33, .count = 1,  .offsetX = 0x82000E78, .offsetY = addr::kProfilerDisplayScale, .quad = kSquareLowerQuad},
    {.first = 34, .count = 1,  .offsetX = 0x820887A8, .offsetY = addr::kProfilerDisplayScale, .quad = kSquareLowerQuad},
});
// clang-format on
constexpr uint32_t FixedQuadCount() {
  // Quad 0 is laid out by hand and has no row in the table, so the count starts at one.
  uint32_t n = 1;  // the background
  for (const FixedQuadRow& r : kFixedQuads) n += r.count;
  return n;
}
// 1 + 15 + 1 + 1 + 15 + 1 + 1 = 35. A row added without enlarging Scene7::quads stops the build
// here instead of writing past the array.
static_assert(FixedQuadCount() == Scene7::kQuads);
static_assert(FixedQuadCount() == 35);

// Lays out quad 0 from its own container block, then the table's runs, which all use
// furtherBlocks[0]. StartLoading must have filled that block first.
void LayOutFixedQuads(Guest g, GuestAddr scene, GuestAddr container) {
  const GuestAddr first = AddrOf(scene, &Scene7::quads);
  const GuestAddr background = QuadAt(first, 0);
  // The background is bound straight from its container block, with no unpacking step and no
  // LayOutQuad, so it keeps the size slot 6 gives it.
  BindGraphic(
      g, background,
      LoadedPackBlock(g, container, kBackgroundEntry, sizeof(GraphicsImageHeader), kContainerFile));
  const float grey = K(g, addr::kOne);
  // Sets three colour components and leaves the fourth alone; CursorMarker::Draw uses that fourth
  // one for fading.
  Set3Floats(g, AddrOf(background, &GraphicsObject::colourA), grey, grey, grey);
  g.ref<GraphicsObject>(background).layer = 0;

  // One graphic holds the pieces for the other 34 quads; the rows differ in the rectangle they cut
  // from it.
  const GuestAddr graphic = g.ref<Scene7>(scene).furtherBlocks[0];
  const float x0 = K(g, kOriginX), y0 = K(g, kOriginY);
  const QuadPlace base{
      .x = x0, .y = y0, .pivotX = K(g, addr::kCoordLow), .pivotY = K(g, addr::kHalf)};
  for (const FixedQuadRow& row : kFixedQuads) {
    for (uint32_t i = 0; i < row.count; ++i) {
      // Starts from a fresh copy for every quad, so one quad's offsets don't carry over to the
      // next.
      QuadPlace at = base;
      if (row.offsetX) {
        // Measured from the origin itself, without the column gap. Rows with an x offset have a
        // count of 1, since each repeat would land on the same place.
        at.x = AddS(x0, K(g, row.offsetX));
      } else {
        // In double, rounded once, then the column offset.
        const float column = rex::ppc::RoundSingle(
            rex::ppc::Fmadd(double(int32_t(i)), double(K(g, kColumnStep)), double(x0)));
        // Quad i of a run lands at origin + i * step + gap, so i = 3 is three steps along. The gap
        // is a separate single-precision addition; folding it into the step above could change the
        // last bit of the result.
        at.x = AddS(column, K(g, ui::kPageSectionGap));
      }
      if (row.offsetY) at.y = AddS(y0, K(g, row.offsetY));
      // The run starting at 18 with 15 quads fills 18 to 32, and the next row starts at 33.
      // Together the rows cover 1 to 34 without gaps.
      LayOutQuad(g, QuadAt(first, row.first + i), graphic, row.quad, at);
    }
  }
}

// --- Loading ---------------------------------------------------------------------------------

const FighterGraphicRecord& GraphicRecord(Guest g, uint32_t id) {
  // Records are found by fighter id, so id must be below kFighterIds; both loading loops keep to
  // that.
  return g.ref<FighterGraphicRecord>(kFighterGraphics +
                                     uint32_t(sizeof(FighterGraphicRecord)) * id);
}

// Entry `entry` + 1 of the container, as an unpack blob; 0 outside the file.
GuestAddr ContainerBlob(Guest g, GuestAddr container, uint32_t entry) {
  // Table entries are stored minus one, so an entry of 70 reads block 71. The sum is made in 64
  // bits so that the largest 32-bit entry cannot wrap round to block 0.
  return LoadedPackBlock(g, container, uint64_t(entry) + 1, 8, kContainerFile);
}

// First half of loading. Reads the container synchronously, hands the fighter graphics to the
// named cache, and unpacks the nine screen graphics itself. It returns 1 on both paths, because
// building the objects is left to a later call of LoadAndBuildState.
uint32_t StartLoading(Guest g, GuestAddr scene) {
  // Runs until LoadAndBuildState has built the last object, so the measured time covers waiting on
  // the cache as well.
  StopwatchStart(g);
  const GuestAddr container = LoadFileSync(g, kSelectionContainerName, 0, kMemoryKindGpu);
  // Stored even when the load failed: ShowArenaPreview tests this field for 0 before looking up a
  // preview.
  g.ref<Scene7>(scene).commonBlock = container;
  if (!container) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "fighter selection: no container; built without graphics");
    // Loading still counts as started. The next call finds nothing newly queued by this scene and
    // goes on to build the objects.
    return 1;
  }
  // Emptied before queueing, so that the wait in LoadAndBuildState and the later lookups by name
  // concern this scene's graphics.
  NamedBufferCacheFreeAll(g);
  for (uint32_t id = 0; id < kFighterIds; ++id) {
    const FighterGraphicRecord& r = GraphicRecord(g, id);
    if (!r.used) continue;
    const GuestAddr blob = ContainerBlob(g, container, r.entry);
    // The name is the key under which LoadAndBuildState takes the buffer out again. An entry
    // outside the file is skipped and the loop goes on.
    if (blob) NamedBufferCacheLoad(g, blob, -1, GraphicRecord(g, id).name);
  }
  NamedBufferCacheClearBusy(g);
  for (uint32_t j = 0; j < Scene7::kFurtherBlocks; ++j) {
    const uint32_t entry = g.ref<DirectGraphicsTable>(kDirectGraphics).entries[j];
    const GuestAddr blob = ContainerBlob(g, container, entry);
    // Unlike the fighter graphics, these are ready when the call returns. A missing entry stores
    // 0, which BindGraphic recognises, rather than leaving an old address in place.
    g.ref<Scene7>(scene).furtherBlocks[j] = blob ? UnpackToGpuMemory(g, blob) : 0;
  }
  return 1;
}

constexpr GuestAddr kArenaNames = 0x824CD980;                               // LookupTextBank2Map3
constexpr GuestAddr kMatchOptionNames = 0x824CD9D8;                         // LookupTextBank2Map4
constexpr const TextGetter& kDefaultNameGetter = TextGetterAt(0x824CE5E8);  // LookupTextBank4Map30
constexpr const TextGetter& kArenaNameGetter = TextGetterAt(kArenaNames);
constexpr const TextGetter& kMatchOptionNameGetter = TextGetterAt(kMatchOptionNames);

// Allocates guest memory for Object and runs Construct on it. A failed allocation returns 0
// without running Construct. The function given must return the object's address, as the Construct
// methods of the panel, cell and banner do. The memory arrives uncleared, which is why those three
// zero it themselves.
template <class Object, auto Construct, class... Args>
GuestAddr NewObject(Guest g, Args... args) {
  const GuestAddr object = crt::OperatorNew(g, sizeof(Object));
  return object ? Construct(g, object, args...) : 0;
}

}  // namespace

// Puts the marker into a neutral state and constructs its three quads, but binds no graphic. Setup
// has to follow once the scene's graphics are unpacked.
void CursorMarker::Construct(Guest g, GuestAddr marker) {
  CursorMarker& m = g.ref<CursorMarker>(marker);
  m.vtable = CursorMarker::kVTable;
  const float zero = K(g, addr::kCoordLow), one = K(g, addr::kCoordHigh);
  m.position = {zero, zero};
  m.scale = {one, one};
  m.drift = {zero, zero};
  m.fade = zero;
  m.pad = 0;
  TimedCallbackSlot::Init(g, AddrOf(marker, &CursorMarker::countdown));
  // Hidden from the start; Draw returns at once until something sets this.
  g.ref<CursorMarker>(marker).visible = 0;
  for (uint32_t k = 0; k < 3; ++k) {
    GraphicsObjectQuad::Construct(g, QuadAt(AddrOf(marker, &CursorMarker::quads), k));
  }
}

// Gives a constructed marker its place, graphic and pad. It leaves the marker's scale alone, so
// owners set that afterwards.
void CursorMarker::Setup(Guest g, GuestAddr marker, GuestAddr scene, float x, float y,
                         int32_t pad) {
  CursorMarker& m = g.ref<CursorMarker>(marker);
  m.pad = pad;
  // Starts at full strength, so the additive quads show before the first Update.
  m.fade = K(g, addr::kCoordHigh);
  m.position.x = x;
  m.position.y = y;
  // A pad outside 0 to 3 borrows pad 0's corner, while the pad field keeps the number it was
  // given. Pad 5, for example, is stored as 5 but looks like 0.
  const MarkerPadRow& p = kCursorPadRows[pad >= 1 && pad <= 3 ? size_t(pad) : 0];
  const float zero = K(g, addr::kCoordLow), one = K(g, addr::kCoordHigh);
  const GuestAddr graphic = g.ref<Scene7>(scene).furtherBlocks[6];
  for (uint32_t k = 0; k < kCursorQuadRows.size(); ++k) {
    const MarkerQuadRow& row = kCursorQuadRows[k];
    const GuestAddr quad = QuadAt(AddrOf(marker, &CursorMarker::quads), k);
    QuadPlace at{
        .x = x, .y = y, .pivotX = p.pivotXOne ? one : zero, .pivotY = p.pivotYOne ? one : zero};
    // The spark is centred on its point for each pad; what tells the pads apart is the drift, not
    // the pivot.
    if (row.spark) at.pivotX = at.pivotY = K(g, addr::kHalf);
    if (row.additive) SetBlendAdditiveAt100(g, quad);
    LayOutQuad(g, quad, graphic, row.quad, at);
    GraphicsObjectQuad& q = g.ref<GraphicsObjectQuad>(quad);
    if (row.spark) {
      // A starting value: Draw works out the spark's scale again from the marker's scale and this
      // same factor.
      q.scale.x = K(g, addr::kKernelFactor);
      q.scale.y = K(g, addr::kKernelFactor);
      CursorMarker& n = g.ref<CursorMarker>(marker);
      n.drift.x = K(g, p.driftX);
      n.drift.y = K(g, p.driftY);
    } else {
      // Flips are set here but not cleared, so a false in the row leaves the value from
      // construction. Setup therefore expects freshly constructed quads.
      if (p.flipU) q.flipU = 1;
      if (p.flipV) q.flipV = 1;
    }
  }
}

// Advances the marker's countdown and turns it into the fade that Draw uses. When the count runs
// out it restarts at kFadeFrames, so the fade repeats for as long as Update is called.
void CursorMarker::Update(Guest g, GuestAddr marker) {
  const GuestAddr countdown = AddrOf(marker, &CursorMarker::countdown);
  TimedCallbackSlot::Invoke(g, countdown);
  TimedCallbackSlot& c = g.ref<TimedCallbackSlot>(countdown);
  // Count and total are reset together; the fade is their ratio, so a restart gives exactly one.
  if (c.count <= 0) {
    c.count = kFadeFrames;
    c.total = kFadeFrames;
  }
  const float zero = K(g, addr::kCoordLow), one = K(g, addr::kCoordHigh);
  const int32_t total = c.total;
  // Share of the countdown still left: a count of 5 out of a total of 20 gives 0.25. A total of 0
  // gives zero instead of a division by it.
  const float t = total != 0 ? DivS(float(int32_t(c.count)), float(total)) : zero;
  // A blend between zero and t, (1 - t) * 0 + t, so the fade equals the share left.
  g.ref<CursorMarker>(marker).fade = rex::ppc::FmaddS(rex::ppc::SubS(one, t), zero, t);
}

// Copies the marker's position, scale and fade into its quads every time it draws. Moving or
// resizing a marker therefore means changing the marker's fields; values written to the quads
// directly would be overwritten.
void CursorMarker::Draw(Guest g, GuestAddr marker) {
  const CursorMarker& m = g.ref<CursorMarker>(marker);
  if (!m.visible) return;
  for (uint32_t k = 0; k < 3; ++k) {
    const GuestAddr quad = QuadAt(AddrOf(marker, &CursorMarker::quads), k);
    GraphicsObjectQuad& q = g.ref<GraphicsObjectQuad>(quad);
    const CursorMarker& n = g.ref<CursorMarker>(marker);
    // Quad 0 keeps its own strength, so the marker's base stays steady while the two additive
    // quads pulse.
    if (k != 0) q.base.colourA[3] = float(n.fade);
    q.position = n.position;
    if (k != 2) {
      q.scale = n.scale;
    } else {
      // The drift grows and shrinks with the marker, which keeps the spark on the same spot of the
      // corner: a drift of 10 at scale 0.5 moves it by 5.
      q.position.x = rex::ppc::FmaddS(n.drift.x, n.scale.x, q.position.x);
      q.position.y = rex::ppc::FmaddS(n.drift.y, n.scale.y, q.position.y);
      const float spark = K(g, addr::kKernelFactor);
      q.scale.x = MulS(n.scale.x, spark);
      q.scale.y = MulS(n.scale.y, spark);
    }
    // The vertices are rebuilt from the position and scale just written, so this must come after
    // those changes and before the quad is registered.
    rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotUpdateVertices);
    RegisterDrawable(g, quad);
  }
}

// Builds one cell: a frame, the fighter's picture on the same point, and one marker per pad round
// it. The id indexes the place table directly, so it must be below kFighterIds. Returns the cell,
// as NewObject requires.
GuestAddr FighterGridCell::Construct(Guest g, GuestAddr cell, GuestAddr scene, int32_t id) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(cell), 0, sizeof(FighterGridCell));
  // Written after the clearing above, which would otherwise wipe it.
  g.ref<FighterGridCell>(cell).vtable = FighterGridCell::kVTable;
  const GuestAddr frame = AddrOf(cell, &FighterGridCell::frame);
  const GuestAddr picture = AddrOf(cell, &FighterGridCell::picture);
  GraphicsObjectQuad::Construct(g, frame);
  GraphicsObjectQuad::Construct(g, picture);
  const GuestAddr markers = AddrOf(cell, &FighterGridCell::markers);
  for (uint32_t k = 0; k < kMarkers; ++k) {
    CursorMarker::Construct(g, markers + uint32_t(sizeof(CursorMarker)) * k);
  }
  g.ref<FighterGridCell>(cell).scene = scene;
  g.ref<FighterGridCell>(cell).fighterId = id;

  const Vec2 place = g.ref<CellPlaceTable>(kCellPlaces).places[size_t(id)];
  // Table places are relative. The x origin is the one the fixed quads use, while y has an origin
  // of its own for the grid.
  const float cx = AddS(place.x, K(g, kOriginX));
  const float cy = AddS(K(g, kGridOriginY), place.y);
  // The base point of the cell. The markers are placed from it directly, the frame and picture
  // with a further x offset.
  const float bx = AddS(cx, K(g, 0x820024F8)), by = AddS(cy, K(g, 0x82088734));
  const float half = K(g, addr::kHalf);
  const QuadPlace at{.x = AddS(bx, K(g, 0x82000E7C)), .y = by, .pivotX = half, .pivotY = half};
  const uint8_t mode = GameStateView(g).gameMode;
  // The random-fighter cell is dark where no random pick is offered.
  const bool dark = id == kNoFighterId && (mode == 2 || mode == 3);
  const float zero = K(g, addr::kCoordLow);

  constexpr QuadRow kFrame{.sortKey = -8,
                           .width = 58,
                           .height = 58,
                           .rect = {addr::kHalf, addr::kHalf, 0x82088730, 0x82088730}};
  // The frame is cut from the same graphic as the cursor markers, furtherBlocks[6].
  LayOutQuad(g, frame, g.ref<Scene7>(scene).furtherBlocks[6], kFrame, at);
  // Zeroes the three colour components but not the fourth, so the cell turns black rather than
  // transparent.
  if (dark) Set3Floats(g, AddrOf(frame, &GraphicsObject::colourA), zero, zero, zero);

  // The picture comes from the shared resource pack, not the scene's container. No size or
  // rectangle is written below, so it is drawn at the size slot 6 gives it.
  BindGraphic(g, picture, GetBlockAfter100(g, GetResourcePack(g), uint32_t(id)));
  GraphicsObjectQuad& p = g.ref<GraphicsObjectQuad>(picture);
  p.pivot = {half, half};
  p.base.layer = kLayer;
  // One less than the frame's -8, so frame and picture have a fixed order between them.
  p.base.sortKey = -9;
  p.position = {at.x, at.y};
  if (dark) Set3Floats(g, AddrOf(picture, &GraphicsObject::colourA), zero, zero, zero);

  const float right = K(g, 0x82000E78), left = K(g, 0x82000DA4);
  const float one = K(g, addr::kCoordHigh);
  for (uint32_t k = 0; k < kMarkers; ++k) {
    const GuestAddr marker = markers + uint32_t(sizeof(CursorMarker)) * k;
    // Bit 0 of k picks the side and k >= 2 the second row: 0 is left, 1 right, 2 left with the y
    // offset, 3 right with it. The same k is passed as the pad, so pivot and flips match the
    // corner.
    const float dx = (k & 1) ? right : left, dy = k >= 2 ? one : zero;
    CursorMarker::Setup(g, marker, scene, AddS(bx, dx), AddS(by, dy), int32_t(k));
    const float s = K(g, 0x82011A84);
    // Set after Setup, which leaves the scale at the one from construction. Draw passes it on to
    // the quads.
    g.ref<CursorMarker>(marker).scale = {s, s};
  }
  return cell;
}

// Replaces the banner's arena picture with the one for the current arena option. It needs the
// banner's scene and position and reads the container kept in commonBlock. The layout at the end
// is applied whether or not a picture was found.
void ReadyBanner::ShowArenaPreview(Guest g, GuestAddr banner, uint32_t) {
  // Read as signed, so a byte of 0xFF is -1 and falls under the lower test below.
  int32_t arena = int8_t(g.u8(GetArenaOptionByte(g)));
  // A byte outside the arenas shows the random arena's preview (the byte itself is kept).
  if (arena < 0 || arena > kRandomArena) arena = kRandomArena;
  // The entry passed below is one less than the wanted block, which cancels the one that
  // ContainerBlob adds.
  const GuestAddr container = g.ref<Scene7>(g.ref<ReadyBanner>(banner).scene).commonBlock;
  const GuestAddr blob =
      container ? ContainerBlob(g, container, uint32_t(arena + kFirstPreviewEntry - 1)) : 0;
  const GuestAddr slot = AddrOf(banner, &ReadyBanner::arenaBlock);
  // The old block is handed over for a deferred free before the field takes the new address; after
  // the overwrite its address would be lost.
  DeferFreeGpuBlock(g, slot);
  const GuestAddr block = blob ? UnpackToGpuMemory(g, blob) : 0;
  // Also stored when 0, so the field does not go on naming the block just given up.
  g.ref<ReadyBanner>(banner).arenaBlock = block;
  const GuestAddr preview = QuadAt(AddrOf(banner, &ReadyBanner::quads), 1);
  if (block) {
    rex::CallVirtual<void>(g, preview, GraphicsObject::kSlotCreateTexturesFromImageFile, block,
                           block);
  } else {
    REX_LOG_ONCE(rex::SceneLog(), warn, "fighter selection: no arena preview; nothing bound");
  }
  ReadyBanner& b = g.ref<ReadyBanner>(banner);
  // Quad 1 belongs to the preview; Construct lays out quads 0 and 2 and leaves this one to be set
  // here. Width and height are not touched, so the picture keeps the size slot 6 left.
  GraphicsObjectQuad& q = b.quads[1];
  q.base.layer = kLayer;
  q.base.sortKey = -11;
  q.pivot = {K(g, addr::kHalf), K(g, addr::kHalf)};
  q.position.x = float(b.position.x);
  q.position.y = rex::ppc::SubS(b.position.y, K(g, 0x820886E0));
}

// Builds the ready banner in a fixed order: construct the parts, set scene and position, lay out
// the quads, show the preview, then measure the texts. The later steps read fields set by the
// earlier ones.
GuestAddr ReadyBanner::Construct(Guest g, GuestAddr banner, GuestAddr scene) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(banner), 0, sizeof(ReadyBanner));
  g.ref<ReadyBanner>(banner).vtable = ReadyBanner::kVTable;
  SetVec2Default(g, AddrOf(banner, &ReadyBanner::position));
  StateLatchInit(g, AddrOf(banner, &ReadyBanner::state), 0);
  const GuestAddr quads = AddrOf(banner, &ReadyBanner::quads);
  for (uint32_t k = 0; k < 3; ++k) GraphicsObjectQuad::Construct(g, QuadAt(quads, k));
  const GuestAddr markers = AddrOf(banner, &ReadyBanner::markers);
  for (uint32_t k = 0; k < kMarkers; ++k) {
    CursorMarker::Construct(g, markers + uint32_t(sizeof(CursorMarker)) * k);
  }
  const GuestAddr caption = AddrOf(banner, &ReadyBanner::caption);
  const GuestAddr sprite = AddrOf(banner, &ReadyBanner::sprite);
  const GuestAddr highlight = AddrOf(banner, &ReadyBanner::highlight);
  TextObjectConstruct(g, caption);
  QuadSpriteA::Construct(g, sprite);
  UiSpriteTriple::Construct(g, highlight);

  const float zero = K(g, addr::kCoordLow), one = K(g, addr::kCoordHigh), half = K(g, addr::kHalf);
  ReadyBanner& b = g.ref<ReadyBanner>(banner);
  // Needed before ShowArenaPreview, which reaches the container through this field.
  b.scene = scene;
  b.slide = zero;
  b.selectedRow = 0;
  b.shown = 0;
  b.arenaMarks[0] = b.arenaMarks[1] = zero;
  b.optionMarks[0] = b.optionMarks[1] = zero;
  // Must be 0 before the first ShowArenaPreview, which passes this field to the deferred free.
  b.arenaBlock = 0;
  // Quads, tint, preview and markers are all placed from this point, so it is set ahead of them.
  b.position = {K(g, kBannerX), K(g, kBannerY)};
  b.caption.layer = kLayer;
  b.caption.sortKey = -12;
  b.caption.scaleX = K(g, addr::kFloat82008814);
  b.caption.scaleY = one;
  b.caption.outline = 1;

  const float x = b.position.x, y = b.position.y;
  constexpr QuadRow kPlate{.sortKey = -16,
                           .width = 480,
                           .height = 224,
                           .rect = {addr::kHalf, addr::kHalf, 0x82088748, 0x8208874C}};
  constexpr QuadRow kCorner{.sortKey = -17,
                            .width = 44,
                            .height = 44,
                            .rect = {0x82019880, addr::kHalf, 0x82088740, 0x82088744}};
  const Scene7& s = g.ref<Scene7>(scene);
  LayOutQuad(g, QuadAt(quads, 0), s.furtherBlocks[3], kPlate,
             {.x = x, .y = y, .pivotX = half, .pivotY = half});
  LayOutQuad(g, QuadAt(quads, 2), g.ref<Scene7>(scene).furtherBlocks[6], kCorner,
             {.x = rex::ppc::SubS(x, K(g, 0x8208873C)),
              .y = rex::ppc::SubS(y, K(g, kBannerSecondRowDrop)),
              .pivotX = half,
              .pivotY = half});

  QuadSpriteA& tint = g.ref<QuadSpriteA>(sprite);
  tint.rectangle.pivot = {half, half};
  tint.header.layer = kLayer;
  tint.header.sortKey = -8;
  // Black with a fourth component of half; with alpha blending this darkens what lies under it
  // instead of hiding it.
  Set4Floats(g, AddrOf(sprite, &QuadSpriteHeader::colour), zero, zero, zero, half);
  SetBlendAlphaAt48(g, sprite);
  g.ref<QuadSpriteA>(sprite).rectangle.size = {one, one};
  QuadSpriteA::Place(g, sprite, AddrOf(banner, &ReadyBanner::position), K(g, 0x820883B8),
                     K(g, 0x820883BC));

  // Fills quad 1, which was skipped above. It runs after the quads are constructed and the scene
  // and position are set.
  ShowArenaPreview(g, banner, 0);

  for (uint32_t k = 0; k < kMarkers; ++k) {
    const GuestAddr marker = markers + uint32_t(sizeof(CursorMarker)) * k;
    // The four markers get the same point; the pivots and flips chosen by pad spread them into its
    // four corners.
    CursorMarker::Setup(g, marker, scene, rex::ppc::SubS(x, K(g, 0x82088738)),
                        rex::ppc::SubS(y, K(g, 0x82018764)), int32_t(k));
    const float scale = K(g, 0x82018D88);
    g.ref<CursorMarker>(marker).scale = {scale, scale};
  }

  // The side marks sit outside the widest name of each row, so they stay put as names change.
  const auto widest = [&](const TextGetter& names, int32_t count) {
    // Starts at zero, so an empty list or names without width give marks on the centre line.
    float w = zero;
    for (int32_t id = 0; id < count; ++id) {
      const float t = GetTextWidth(g, caption, LookupText(g, names, id));
      if (t >= w) w = t;
    }
    // Half the width, because one mark goes on each side of the centre: a widest name of 200 puts
    // them at -100 and 100.
    return MulS(half, w);
  };
  const float arena = widest(kArenaNameGetter, int32_t(kArenaValues));
  const float option = widest(kMatchOptionNameGetter, int32_t(kMatchOptionValues));
  ReadyBanner& c = g.ref<ReadyBanner>(banner);
  c.arenaMarks[0] = -arena;
  c.arenaMarks[1] = arena;
  c.optionMarks[0] = -option;
  c.optionMarks[1] = option;

  const TextObject& text = g.ref<TextObject>(caption);
  // The font's line height does not yet include the caption's vertical scale, so it is applied
  // here to make the highlight as tall as a drawn line.
  const float line = MulS(FontGetLineHeight(g, caption), text.scaleY);
  UiSpriteTriple::SetupVisuals(g, highlight, K(g, 0x829214B4), line, 1);
  rex::CallVirtual<void>(g, highlight, UiSpriteTriple::kSlotSetDrawLayer, 5);
  rex::CallVirtual<void>(g, highlight, UiSpriteTriple::kSlotSetOrderKey, -10);
  return banner;
}

uint32_t UsesProfileSlotColours(Guest g) {
  const uint8_t rule = GameStateView(g).profile.groupMode;
  // Modes 2, 3, 4 and 5 give 1; 1 and 6 give 0.
  return rule >= 2 && rule <= 5 ? 1 : 0;
}

// A slot counts as present when it has a pad. In session state 6 the member table must agree as
// well, so a pad alone is not enough there.
uint32_t SelectionPanel::IsPlayerPresent(Guest g, GuestAddr panel) {
  const int32_t slot = g.ref<SelectionPanel>(panel).slot;
  if (!PlayerSetup::HasPad(g, GetPlayerSetup(g), slot)) return 0;
  if (!SessionServiceIsState6(g)) return 1;
  return TableMemberSlot15IsOne(g, slot) ? 1 : 0;
}

// Writes the name to show for the panel's slot into a string the caller has already constructed
// and must destruct. In session state 6 it is the session's name; otherwise the signed-in user's,
// then a default by pad.
void SelectionPanel::GetDisplayName(Guest g, GuestAddr panel, GuestAddr name) {
  const int32_t slot = g.ref<SelectionPanel>(panel).slot;
  if (SessionServiceIsState6(g)) {
    stl::WString::AssignText(g, name, GetSessionPlayerName(g, uint32_t(slot)));
    return;
  }
  const int32_t pad = PlayerSetup::GetPad(g, GetPlayerSetup(g), slot);
  // On success the name has already been written, so the default must not replace it.
  if (GetUserName(g, pad, name)) return;
  // The default names are those of pads 0..3; any other pad shows none.
  const GuestAddr fallback = pad >= 0 && pad < 4 ? LookupText(g, kDefaultNameGetter, pad) : 0;
  stl::WString::AssignText(g, name, fallback);
}

// Turns the slot number into the panel's x and y. The plates, swatch and highlight are placed from
// these two fields, so this has to run before they are laid out.
void SelectionPanel::PlaceOnGrid(Guest g, GuestAddr panel) {
  const int32_t i = g.ref<SelectionPanel>(panel).slot;
  // Slots fill a row before starting the next. With 4 to a row, slot 6 would be row 1, column 6 -
  // 4 * 1 = 2.
  const int32_t row = i / int32_t(kPanelsPerRow), column = i - int32_t(kPanelsPerRow) * row;
  // Each in double, rounded once.
  float y = rex::ppc::RoundSingle(
      rex::ppc::Fmadd(double(row), double(K(g, kPanelRowStep)), double(K(g, kPanelGridY))));
  const float x = rex::ppc::RoundSingle(rex::ppc::Fmadd(
      double(column), double(K(g, addr::kSelectionColumnStep)), double(K(g, kPanelGridX))));
  // In this view the first row is shifted in y while the later rows keep their places.
  if (g.ref<SelectionPanel>(panel).viewWord == 1 && i < int32_t(kPanelsPerRow)) {
    y = AddS(y, K(g, 0x820886C0));
  }
  g.ref<SelectionPanel>(panel).x = x;
  g.ref<SelectionPanel>(panel).y = y;
}

// Picks the row of the colour table for a panel. In the group modes the profile's position for the
// slot replaces the index given; a slot out of range keeps the caller's index. The result is
// always a valid row.
uint32_t SelectionPanel::SlotColourRow(Guest g, GuestAddr panel, int32_t index) {
  if (UsesProfileSlotColours(g)) {
    const int32_t slot = g.ref<SelectionPanel>(panel).slot;
    if (slot >= 0 && slot < int32_t(kPlayerSlots)) {
      // Stored as a signed byte, so it can be negative; the wrap below deals with that.
      index = int8_t(GameStateView(g).profile.groupPositions[size_t(slot)]);
    }
  }
  // A colour below 0 from a profile counts round from the last row (-1 is row 11).
  const int32_t rows = int32_t(kColourTableCount);
  // The remainder of a negative number is negative in C++, so the row count is added and the
  // remainder taken again. With 12 rows, 13 gives 1 and -13 gives -1, then 11.
  return uint32_t(((index % rows) + rows) % rows);
}

namespace {

// A plate: a left cap, a middle as wide as its text and a right cap, the middle and right cap
// starting at the origin.
constexpr std::array<std::array<GuestAddr, 4>, 3> kPlatePieces{{
    {addr::kHalf, addr::kHalf, 0x82088768, 0x82088764},
    {0x82088718, addr::kHalf, 0x82088708, 0x82088764},
    {0x820886F4, addr::kHalf, 0x82088760, 0x82088764},
}};
constexpr int32_t kCapWidth = 16, kPlateHeight = 28;

// Rounds up to whole pixels, so the middle piece is not narrower than its text: 57.2 becomes 58.
float CeilWidth(float w) {
  return float(std::ceil(double(w)));
}

}  // namespace

// Lays out the name, second and label plates, three quads each, in the slot's colour. It needs the
// panel's place and the text scales to be set. For an absent player it returns early, leaving the
// quads and stored widths as they were.
void SelectionPanel::LayoutNamePlates(Guest g, GuestAddr panel) {
  if (!IsPlayerPresent(g, panel)) return;
  const SelectionPanel& p = g.ref<SelectionPanel>(panel);
  const bool resolved = p.viewWord == 1;
  // Once the view is resolved the plate takes colourIndex; before that it follows the player's
  // colourChoice.
  const uint32_t row = SlotColourRow(g, panel, resolved ? p.colourIndex : p.colourChoice);
  const float x = p.x, y = p.y;
  const float nx = rex::ppc::SubS(x, K(g, 0x82012378));
  const float ny =
      resolved ? rex::ppc::SubS(y, K(g, kPanelHighlightWidth)) : AddS(y, K(g, kNamePlateDrop));
  const GuestAddr texts = AddrOf(panel, &SelectionPanel::texts);
  const auto text = [&](Text t) { return texts + uint32_t(sizeof(TextObject)) * t; };

  float name_width = 0.0f;
  {
    // The temporary string lives on the guest stack, so it has to be destructed before this scope
    // ends and gives the space back.
    rex::GuestStackFrame frame(g, sizeof(stl::WString));
    stl::WString::Construct(g, frame.addr());
    GetDisplayName(g, panel, frame.addr());
    name_width = CeilWidth(GetTextWidth(g, text(kNameText), stl::WString::Data(g, frame.addr())));
    stl::WString::Destruct(g, frame.addr());
  }
  // Each table item is the address of an (x, y) pair of floats, which is why y is read four bytes
  // further on. Item 1 is for the resolved view.
  const GuestAddr second = kSecondPlateOffsets[resolved ? 1 : 0];
  const GuestAddr label = kLabelPlateOffsets[resolved ? 1 : 0];
  const SelectionPanel& q = g.ref<SelectionPanel>(panel);
  // This plate has no text measured: its width is a constant times the label's horizontal scale.
  // The constant also serves as the name plate's y offset.
  const float second_width = CeilWidth(MulS(K(g, kNamePlateDrop), q.texts[kLabelText].scaleX));
  const float label_width = CeilWidth(GetTextWidth(g, text(kLabelText), g.u32(kLabelTextWord)));
  const struct {
    float x, y, width;
  } plates[] = {
      {nx, ny, name_width},
      {AddS(x, K(g, second)), AddS(y, K(g, second + 4)), second_width},
      {AddS(x, K(g, label)), AddS(y, K(g, label + 4)), label_width},
  };
  const GuestAddr graphic = g.ref<Scene7>(q.scene).furtherBlocks[5];
  const GuestAddr quads = AddrOf(panel, &SelectionPanel::quads);
  const float zero = K(g, addr::kCoordLow), one = K(g, addr::kCoordHigh), half = K(g, addr::kHalf);
  const Vec4 colour = g.ref<Vec4>(kColourTable + uint32_t(sizeof(Vec4)) * row);
  for (uint32_t n = 0; n < 3; ++n) {
    const auto& plate = plates[n];
    for (uint32_t piece = 0; piece < 3; ++piece) {
      // Caps have a fixed width and the middle piece stretches. For a plate at 100 with width 58,
      // the left cap's pivot of one makes it end at 100, the middle runs from 100 to 158, and the
      // right cap starts at 158.
      const QuadRow r{.sortKey = -14,
                      .width = piece == 1 ? rex::ppc::ToInt32(double(plate.width)) : kCapWidth,
                      .height = kPlateHeight,
                      .rect = kPlatePieces[piece]};
      // Nine quads in a row, plate by plate: the middle of the third plate is kFirstPlateQuad + 3
      // * 2 + 1, or 7 after the first.
      const GuestAddr quad = QuadAt(quads, kFirstPlateQuad + 3 * n + piece);
      LayOutQuad(g, quad, graphic, r,
                 {.x = piece == 2 ? AddS(plate.x, plate.width) : plate.x,
                  .y = plate.y,
                  .pivotX = piece == 0 ? one : zero,
                  .pivotY = half});
      // All four components are replaced here, unlike the Set3Floats calls elsewhere, so the plate
      // takes the table's fourth value too.
      std::memcpy(g.host(AddrOf(quad, &GraphicsObject::colourA)), &colour, sizeof(Vec4));
    }
  }
  SelectionPanel& w = g.ref<SelectionPanel>(panel);
  w.plateWidths[0] = name_width;
  w.plateWidths[1] = second_width;
  w.plateWidths[2] = label_width;
}

// Lays out the colour swatch and the arrows on either side of it, tinting the swatch alone. It
// follows colourChoice in both views, while the name plates switch to colourIndex when resolved.
void SelectionPanel::LayoutColourSwatch(Guest g, GuestAddr panel) {
  const SelectionPanel& p = g.ref<SelectionPanel>(panel);
  const uint32_t row = SlotColourRow(g, panel, p.colourChoice);
  const float x = p.x, ys = AddS(p.y, K(g, 0x8208872C));
  const GuestAddr graphic = g.ref<Scene7>(p.scene).furtherBlocks[4];
  const GuestAddr quads = AddrOf(panel, &SelectionPanel::quads);
  const float half = K(g, addr::kHalf), one = K(g, addr::kCoordHigh);
  constexpr QuadRow kSwatch{.sortKey = -14,
                            .width = 164,
                            .height = 64,
                            .rect = {addr::kHalf, addr::kHalf, 0x82088728, 0x82088724}};
  constexpr QuadRow kArrow{.sortKey = -14,
                           .width = 17,
                           .height = 17,
                           .rect = {0x82088720, addr::kHalf, 0x8208871C, 0x82088718}};
  const GuestAddr swatch = QuadAt(quads, kSwatchQuad);
  LayOutQuad(g, swatch, graphic, kSwatch, {.x = x, .y = ys, .pivotX = half, .pivotY = half});
  const Vec4& colour = g.ref<Vec4>(kColourTable + uint32_t(sizeof(Vec4)) * row);
  std::memcpy(g.host(AddrOf(swatch, &GraphicsObject::colourA)), &colour, sizeof(Vec4));
  // The arrows keep their pivots.
  const struct {
    float x, y;
  } arrows[] = {{rex::ppc::SubS(x, K(g, 0x82017470)), rex::ppc::SubS(ys, one)},
                {AddS(x, K(g, 0x82088714)), rex::ppc::SubS(ys, K(g, 0x820146F8))}};
  for (uint32_t k = 0; k < 2; ++k) {
    const GuestAddr quad = QuadAt(quads, kSwatchArrowQuads[k]);
    // The pivots are read back and passed in again because LayOutQuad always writes them.
    const GraphicsObjectQuad& q = g.ref<GraphicsObjectQuad>(quad);
    LayOutQuad(g, quad, graphic, kArrow,
               {.x = arrows[k].x, .y = arrows[k].y, .pivotX = q.pivot.x, .pivotY = q.pivot.y});
  }
}

namespace {

// The panel's own quads: the scene graphic each binds, and where it sits from the panel's place.
struct PanelQuadRow {
  // Index in the panel's quads. The numbers skip those of the name plates, swatch and arrows,
  // which have layout methods of their own.
  uint32_t quad;
  uint32_t graphic;   // of the scene's nine screen graphics
  GuestAddr offsetX;  // 0: none
  GuestAddr offsetY;
  QuadRow layout;
};
// clang-format off
constexpr auto kPanelQuads = std::to_array<PanelQuadRow>({
    {.quad = 0, .graphic = 1, .offsetX = 0, .offsetY = 0,
     .layout = {.sortKey = -8, .width = 224, .height = 240, .rect = {0x82088788, addr::kHalf, 0x8208878C, 0x82088790}}},
    {.quad = 2, .graphic = 1, .offsetX = 0, .offsetY = 0,
     .layout = {.sortKey = -10, .width = 224, .height = 240, .rect = {addr::kHalf, addr::kHalf, 0x8208874C, 0x82088790}}},
    {.quad = 6, .graphic = 2, .offsetX = 0, .offsetY = kPanelBelow,
     .layout = {.sortKey = -20, .width = 224, .height = 96, .rect = {addr::kHalf, addr::kHalf, 0x8208874C, 0x82088794}}},
    {.quad = 7, .graphic = 6, .offsetX = 0x82921484, .offsetY = 0x82921488,
     .layout = {.sortKey = -21, .width = 44, .height = 44, .rect = {0x82019880, addr::kHalf, 0x82088740, 0x82088744}}},
    {.quad = 17, .graphic = 7, .offsetX = 0, .offsetY = 0,
     .layout = {.sortKey = -15, .width = 192, .height = 224, .rect = {0x82088798, addr::kHalf, 0x8208879C, 0x8208874C}}},
    {.quad = 18, .graphic = 7, .offsetX = 0, .offsetY = 0,
     .layout = {.sortKey = -20, .width = 192, .height = 224, .rect = {addr::kHalf, addr::kHalf, 0x8201987C, 0x8208874C}}},
    {.quad = 19, .graphic = 6, .offsetX = 0x8292148C, .offsetY = 0x82921490,
     .layout = {.sortKey = -20, .width = 44, .height = 44, .rect = {0x82019880, addr::kHalf, 0x82088740, 0x82088744}}},
});
// clang-format on
static_assert(kPanelQuads.size() == 7);
constexpr uint32_t kReadyMarkGraphic = 8;
constexpr const TextGetter& kStatModeCaptionGetter = TextGetterAt(0x824CBBD8);  // Bank0Map75
// Choices 0 to 12 are accepted; 13 on slot 2, for instance, becomes 2.
constexpr uint32_t kHighestChoice = 12;

// A restored record may come from a save or a peer: values the screen cannot show are brought
// back into range (a fighter past the grid to random, a choice past random to the slot's own,
// an unknown stat mode to the first).
void RestoreChoices(Guest g, GuestAddr panel, GuestAddr scene, int32_t index) {
  const SlotEntry& e = g.ref<SlotEntry>(GetSlotChoiceRecord(g, scene, index));
  SelectionPanel& p = g.ref<SelectionPanel>(panel);
  // The test is for ids above kNoFighterId, so kNoFighterId itself passes through. Construct may
  // still turn it into a random pick.
  p.fighterId = e.fighterId > kNoFighterId ? kRandomFighterId : int32_t(e.fighterId);
  p.levelOffset = int32_t(e.levelOffset);
  p.secondChoice = e.furtherChoice > kHighestChoice ? index : int32_t(e.furtherChoice);
  p.colourChoice = e.colourChoice > kHighestChoice ? index : int32_t(e.colourChoice);
  p.takePart = e.takePart;
  p.statMode = e.statMode >= SelectionPanel::kStatModes ? 0 : int32_t(e.statMode);
  p.variantToggle = e.variantToggle;
}

}  // namespace

// Builds one player's panel: constructs the parts, restores the slot's earlier choices, adjusts
// them for the pad, measures the texts, then places and lays out the quads. The helpers read
// scene, slot, choices and place from the panel, so the order of these steps matters.
GuestAddr SelectionPanel::Construct(Guest g, GuestAddr panel, GuestAddr scene, int32_t index) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(panel), 0, sizeof(SelectionPanel));
  g.ref<SelectionPanel>(panel).vtable = SelectionPanel::kVTable;
  SetVec2Default(g, AddrOf(panel, &SelectionPanel::x));
  StateLatchInit(g, AddrOf(panel, &SelectionPanel::state), 0);
  TimedCallbackSlot::Init(g, AddrOf(panel, &SelectionPanel::countdown));
  const GuestAddr quads = AddrOf(panel, &SelectionPanel::quads);
  for (uint32_t k = 0; k < kQuads; ++k) GraphicsObjectQuad::Construct(g, QuadAt(quads, k));
  const GuestAddr ready = AddrOf(panel, &SelectionPanel::readyMark);
  GraphicsObjectRotatedQuad::Construct(g, ready);
  const GuestAddr markers = AddrOf(panel, &SelectionPanel::markers);
  for (uint32_t k = 0; k < kMarkers; ++k) {
    CursorMarker::Construct(g, markers + uint32_t(sizeof(CursorMarker)) * k);
  }
  const GuestAddr texts = AddrOf(panel, &SelectionPanel::texts);
  const auto text = [&](Text t) { return texts + uint32_t(sizeof(TextObject)) * t; };
  for (uint32_t t = 0; t < 4; ++t) TextObjectConstruct(g, text(Text(t)));
  const GuestAddr highlight = AddrOf(panel, &SelectionPanel::highlight);
  UiSpriteTriple::Construct(g, highlight);

  const float zero = K(g, addr::kCoordLow), one = K(g, addr::kCoordHigh);
  SelectionPanel& p = g.ref<SelectionPanel>(panel);
  // Set before the first helper call; presence, name, colour and layout all look up the scene or
  // slot here.
  p.scene = scene;
  p.slot = index;
  p.active = 0;
  p.state.pending = 5;
  p.sweep = zero;
  for (uint32_t r = 0; r < 4; ++r)
    ClearStatBytes(g, AddrOf(panel, &SelectionPanel::statRows) + 6 * r);
  for (auto& w : g.ref<SelectionPanel>(panel).plateWidths) w = zero;
  // Comes before the pad check, which overrides some of the restored values.
  RestoreChoices(g, panel, scene, index);

  const GuestAddr setup = GetPlayerSetup(g);
  const bool has_pad = PlayerSetup::HasPad(g, setup, index) != 0;
  // Game mode 1 keeps the restored choices as they are, unless the session is in state 6 or
  // byte1077 is set.
  const bool counts = GameStateView(g).gameMode != 1 || SessionServiceIsState6(g) ||
                      g.ref<PlayerSetup>(setup).byte1077 != 0;
  if (counts) {
    SelectionPanel& q = g.ref<SelectionPanel>(panel);
    // Replaces the restored toggle: 0 for a slot with a pad, 1 for one without.
    q.variantToggle = has_pad ? 0 : 1;
    if (has_pad) {
      // A slot with a pad starts on the random pick rather than on the no-fighter id, and has yet
      // to take part.
      if (q.fighterId == kNoFighterId) q.fighterId = kRandomFighterId;
      q.takePart = 0;
    }
  }
  g.ref<SelectionPanel>(panel).noPad = has_pad ? 0 : 1;

  const float text_scale = K(g, addr::kFloat82008814);
  for (uint32_t t = 0; t < 4; ++t) {
    TextObject& o = g.ref<TextObject>(text(Text(t)));
    o.layer = kLayer;
    o.outline = 1;
    // The fighter's name has its own sort key, scale, font and shadow, set just below the loop.
    if (t == kFighterNameText) continue;
    o.sortKey = -18;
    o.scaleX = text_scale;
    o.scaleY = text_scale;
  }
  g.ref<TextObject>(text(kValueText)).fixedPitch = 1;
  TextObject& fighter = g.ref<TextObject>(text(kFighterNameText));
  fighter.sortKey = -11;
  fighter.scaleX = one;
  fighter.scaleY = one;
  fighter.font = 4;
  fighter.shadow = 1;
  fighter.shadowX = K(g, 0x82000DA4);
  fighter.shadowY = K(g, 0x82000DA4);

  // The name is measured after the texts got their base scale, and before LayoutNamePlates, which
  // sizes the plate from the adjusted text.
  if (IsPlayerPresent(g, panel)) {
    rex::GuestStackFrame frame(g, sizeof(stl::WString));
    stl::WString::Construct(g, frame.addr());
    GetDisplayName(g, panel, frame.addr());
    // A name wider than the plate is drawn smaller.
    const float scale = TextSetScaleAndMeasure(
        g, text(kNameText), stl::WString::Data(g, frame.addr()), K(g, kNameMaxWidth), text_scale);
    g.ref<TextObject>(text(kNameText)).scaleX = scale;
    stl::WString::Destruct(g, frame.addr());
  }
  float widest = zero;
  // Measures every stat mode's caption, not just the current one, so the stored width still fits
  // when the mode changes.
  for (uint32_t id = 0; id < uint32_t(kStatModes); ++id) {
    const float w =
        GetTextWidth(g, text(kLabelText), LookupText(g, kStatModeCaptionGetter, int32_t(id)));
    if (w > widest) widest = w;
  }
  g.ref<SelectionPanel>(panel).labelWidth = widest;

  // Must precede the next line, which copies the place used by the rest of the method.
  PlaceOnGrid(g, panel);
  const float x = g.ref<SelectionPanel>(panel).x, y = g.ref<SelectionPanel>(panel).y;
  const float half = K(g, addr::kHalf);
  for (const PanelQuadRow& row : kPanelQuads) {
    const QuadPlace at{.x = row.offsetX ? AddS(x, K(g, row.offsetX)) : x,
                       .y = row.offsetY ? AddS(y, K(g, row.offsetY)) : y,
                       .pivotX = half,
                       .pivotY = half};
    LayOutQuad(g, QuadAt(quads, row.quad), g.ref<Scene7>(scene).furtherBlocks[row.graphic],
               row.layout, at);
  }

  // The ready mark takes its bound texture's own size.
  BindGraphic(g, ready, g.ref<Scene7>(scene).furtherBlocks[kReadyMarkGraphic]);
  GraphicsObjectRotatedQuad& mark = g.ref<GraphicsObjectRotatedQuad>(ready);
  mark.base.layer = kLayer;
  mark.position = {x, y};
  mark.pivot = {half, half};
  mark.base.sortKey = -12;
  // Slot 6 left the bound texture's size at +72/+76; it goes through single precision.
  if (mark.base.texture.resource != 0u) {
    // Whole sizes up to 16777216 pass through single precision unchanged, so an ordinary texture
    // keeps its exact size.
    mark.base.width = int32_t(rex::ppc::RoundSingle(double(int32_t(mark.base.width))));
    mark.base.height = int32_t(rex::ppc::RoundSingle(double(int32_t(mark.base.height))));
  }
  // The whole texture is shown, so the corners are plain zero and one with no texel constants to
  // divide.
  mark.uv0 = {zero, zero};
  mark.uv1 = {one, one};
  mark.angle = K(g, 0x820024F4);

  // These three read the panel's place, scene and choices, so they come after PlaceOnGrid and
  // RestoreChoices.
  ApplyFighterPortrait(g, panel);
  LayoutColourSwatch(g, panel);
  LayoutNamePlates(g, panel);

  // The same constant is taken from x and added to y, which puts the markers off the panel's
  // centre by equal amounts on both axes.
  const float marker_x = rex::ppc::SubS(x, K(g, kPanelBelow));
  const float marker_y = AddS(y, K(g, kPanelBelow));
  for (uint32_t k = 0; k < kMarkers; ++k) {
    const GuestAddr marker = markers + uint32_t(sizeof(CursorMarker)) * k;
    CursorMarker::Setup(g, marker, scene, marker_x, marker_y, int32_t(k));
    const float scale = K(g, 0x82018D88);
    g.ref<CursorMarker>(marker).scale = {scale, scale};
  }
  SetUpPanelHighlight(g, panel, kPanelHighlightWidth);
  return panel;
}

// Runs repeatedly while the scene loads. The call that finds the state newly changed starts
// loading; later ones return 1 until the cache has finished. The call after that builds the
// screen, asks for the next state and returns 0.
uint32_t Scene7::LoadAndBuildState(Guest g, GuestAddr scene) {
  // True on entry to the state, so loading is started there and the calls that follow go on to the
  // wait below.
  if (g.ref<Scene7>(scene).state.changed) return StartLoading(g, scene);
  // The build needs the fighter graphics complete, so nothing is constructed while one is still
  // being unpacked.
  if (!NamedBufferCacheAllLoaded(g)) return 1;
  // Taken before the cache is emptied, so they outlive it.
  for (uint32_t id = 0; id < kFighterIds; ++id) {
    const FighterGraphicRecord& r = GraphicRecord(g, id);
    if (r.used) g.ref<Scene7>(scene).fighterBlocks[id] = NamedBufferCacheTake(g, r.name);
  }
  // Drops what is left in the cache; the buffers taken above now belong to the scene's
  // fighterBlocks.
  NamedBufferCacheFreeAll(g);
  PreloadScene9Resources(g);
  LayOutFixedQuads(g, scene, g.ref<Scene7>(scene).commonBlock);

  // panelCount is capped at the number of slots, so the loop cannot write past the panels array.
  const uint32_t panels = std::min<uint32_t>(g.ref<Scene7>(scene).panelCount, kSlots);
  for (uint32_t k = 0; k < panels; ++k) {
    // Holds 0 if the allocation failed, so readers of these pointers should allow for that; the
    // cells and the banner work the same way.
    g.ref<Scene7>(scene).panels[k] =
        NewObject<SelectionPanel, &SelectionPanel::Construct>(g, scene, int32_t(k));
  }
  for (uint32_t id = 0; id < kFighterIds; ++id) {
    g.ref<Scene7>(scene).cells[id] =
        NewObject<FighterGridCell, &FighterGridCell::Construct>(g, scene, int32_t(id));
  }
  g.ref<Scene7>(scene).banner = NewObject<ReadyBanner, &ReadyBanner::Construct>(g, scene);
  StopwatchStop(g);
  // Requested last, so the next state does not begin before the panels, cells and banner have been
  // built.
  g.ref<Scene7>(scene).state.pending = int16_t(g.ref<Scene7>(scene).state.current + 1);
  return 0;
}

}  // namespace qf
