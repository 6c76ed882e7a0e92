// The selection-changed operations of the three picture menus: every picture stopped, then the
// pictures of the selected row bound to their pack block, placed, given their keys and started;
// the decorated menu then restarts the effects of its rows 4 and 5. One cell set-up over each
// class's table of rows. Main thread, inside the owner's update.
#include "quillfang_pch.h"

#include <array>
#include <iterator>
#include <span>
#include <type_traits>

#include "core/composition/composition_area.h"
#include "core/containers/guest_containers.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/sprites/sprite_object_a.h"
#include "core/timing/state_latch.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/elements/element_constants.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menus/menu_constants.h"
#include "world/display/display_object.h"
#include "world/display/display_placement.h"
#include "world/display/fade_spin_effects.h"

namespace qf {

namespace {

using ui::kCellColumnX;
using ui::kCellColumnX2;
using ui::kSixCellRowY;

// Switches the pictures of three menus to those of the newly selected row. Each menu method hands
// its own table and pair cache to SetUpCells, which stops the menu's sprites, then walks the table
// and runs PairOf and SetUpCell for the entries whose row matches the selection. The place of the
// last entry set up goes back to the caller, and only the decorated menu uses it, to put effects
// where that picture stands. The tables hold guest addresses, so places and keys are read from the
// image at run time. The pair caches and their guest guard words outlive a call.
constexpr uint32_t kCellLayer = 11;
constexpr int32_t kCellSortKey = -8;
// Both bounds are inclusive and name the start of a step, not its end: a run of one key at
// 0x82018BE8 still passes.
constexpr GuestAddr kFirstKey = 0x82018904, kLastKey = 0x82018BE8;

// One picture of a row: its pack block and texture page, its place (two image floats), its keys
// (a run of SequenceSteps in the image) and its animation parameter.
struct CellRow {
  // `row` is compared with the menu's selected index, and `cell` indexes the menu's `sprites`
  // array. Several entries may share a row, and their order in the table is the order of set-up.
  uint8_t row, cell;
  uint8_t block, page;
  GuestAddr x, y;
  GuestAddr keys;
  uint8_t count;
  // Ends up in the sprite's `phase`. Cells 1 and 2 of decorated row 2 share one key and one y, and
  // differ only in x and in this value, 0 against 1.
  int32_t parameter = 0;
};

// Evaluated at compile time, so a mistyped key address or count stops the build. It covers the
// keys alone: places may lie outside the range, as the y at 0x82018688 in kFourCells does.
constexpr bool KeysInside(std::span<const CellRow> rows) {
  for (const CellRow& r : rows) {
    // A zero count is refused first, because count - 1 is unsigned and would wrap. The last step
    // starts 8 bytes times count - 1 after the first: 8 keys from 0x82018928 end with the step at
    // 0x82018960. The 8 has to equal sizeof(SequenceStep), the stride SetUpCell copies with.
    if (r.count == 0 || r.keys < kFirstKey || r.keys + 8u * (r.count - 1u) > kLastKey) {
      return false;
    }
  }
  return true;
}
// Sums the run lengths. A run that two entries share, such as the one at 0x820189DC in kFourCells,
// counts twice.
constexpr uint32_t KeyCount(std::span<const CellRow> rows) {
  uint32_t n = 0;
  for (const CellRow& r : rows) n += r.count;
  return n;
}

// clang-format off
constexpr CellRow kFourCells[] = {
    {.row = 0, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A88, .keys = 0x82018A80, .count = 1},
    {.row = 0, .cell = 1, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A7C, .keys = 0x82018A5C, .count = 4},
    {.row = 1, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A58, .keys = 0x82018A50, .count = 1},
    {.row = 1, .cell = 1, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A4C, .keys = 0x82018A34, .count = 3},
    {.row = 2, .cell = 1, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A88, .keys = 0x82018A1C, .count = 3},
    {.row = 2, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A18, .keys = 0x82018A00, .count = 3},
    {.row = 3, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x820189FC, .keys = 0x820189DC, .count = 4},
    {.row = 3, .cell = 1, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A18, .keys = 0x820189C4, .count = 3},
    {.row = 3, .cell = 2, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x820189C0, .keys = 0x820189B8, .count = 1},
    {.row = 3, .cell = 3, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x820189B4, .keys = 0x82018984, .count = 6},
    {.row = 4, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018980, .keys = 0x82018978, .count = 1},
    {.row = 4, .cell = 1, .block = 1, .page = 5, .x = kCellColumnX, .y = 0x82018974, .keys = 0x82018B7C, .count = 1},
    {.row = 4, .cell = 2, .block = 1, .page = 0, .x = kCellColumnX, .y = 0x82018970, .keys = 0x82018968, .count = 1},
    {.row = 5, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x820189FC, .keys = 0x82018928, .count = 8},
    {.row = 5, .cell = 1, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A7C, .keys = 0x82018920, .count = 1},
    {.row = 6, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x820189FC, .keys = 0x82018918, .count = 1},
    {.row = 6, .cell = 1, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A18, .keys = 0x82018910, .count = 1},
    {.row = 7, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x8201890C, .keys = 0x820189DC, .count = 4},
    {.row = 7, .cell = 1, .block = 1, .page = 0, .x = kCellColumnX, .y = 0x82018688, .keys = 0x82018904, .count = 1},
};
// clang-format on
// clang-format off
constexpr CellRow kDecoratedCells[] = {
    {.row = 0, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018B88, .keys = 0x82018978, .count = 1},
    {.row = 0, .cell = 1, .block = 1, .page = 5, .x = kCellColumnX, .y = 0x82018B84, .keys = 0x82018B7C, .count = 1},
    {.row = 0, .cell = 2, .block = 1, .page = 12, .x = kCellColumnX, .y = 0x82018B78, .keys = 0x82018B38, .count = 8},
    {.row = 0, .cell = 3, .block = 1, .page = 12, .x = kCellColumnX2, .y = 0x82018B30, .keys = 0x82018B28, .count = 1},
    {.row = 0, .cell = 4, .block = 1, .page = 12, .x = kCellColumnX2, .y = 0x82018B24, .keys = 0x82018B1C, .count = 1},
    {.row = 0, .cell = 5, .block = 1, .page = 12, .x = kCellColumnX2, .y = 0x82018B18, .keys = 0x82018B10, .count = 1},
    {.row = 0, .cell = 6, .block = 1, .page = 12, .x = kCellColumnX2, .y = 0x82018B0C, .keys = 0x82018B04, .count = 1},
    {.row = 0, .cell = 7, .block = 1, .page = 12, .x = kCellColumnX2, .y = 0x82018B00, .keys = 0x82018AF8, .count = 1},
    {.row = 2, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018AF4, .keys = 0x82018AEC, .count = 1},
    {.row = 2, .cell = 1, .block = 1, .page = 1, .x = 0x820186A0, .y = 0x82018AE8, .keys = 0x82018AE0, .count = 1, .parameter = 0},
    {.row = 2, .cell = 2, .block = 1, .page = 1, .x = 0x820186A4, .y = 0x82018AE8, .keys = 0x82018AE0, .count = 1, .parameter = 1},
    {.row = 2, .cell = 4, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018690, .keys = 0x82018AD8, .count = 1},
    {.row = 3, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A58, .keys = 0x82018AC8, .count = 2},
    {.row = 4, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A58, .keys = 0x82018AB8, .count = 2},
    {.row = 4, .cell = 1, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018AB4, .keys = 0x82018A9C, .count = 3},
    {.row = 5, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018A58, .keys = 0x82018A8C, .count = 2},
};
// clang-format on
// clang-format off
constexpr CellRow kSixCells[] = {
    {.row = 0, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018BC4, .keys = 0x82018B8C, .count = 4},
    {.row = 1, .cell = 0, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x820189FC, .keys = 0x82018BC8, .count = 1},
    {.row = 1, .cell = 1, .block = 148, .page = 0, .x = kCellColumnX, .y = 0x82018BC4, .keys = 0x82018BAC, .count = 3},
    {.row = 2, .cell = 0, .block = 149, .page = 0, .x = kCellColumnX, .y = kSixCellRowY, .keys = 0x82018BE8, .count = 1},
    {.row = 2, .cell = 1, .block = 150, .page = 0, .x = 0x82018BE4, .y = kSixCellRowY, .keys = 0x82018BD4, .count = 1},
    {.row = 2, .cell = 2, .block = 151, .page = 0, .x = 0x82018BE0, .y = kSixCellRowY, .keys = 0x82018BD4, .count = 1},
    {.row = 2, .cell = 3, .block = 152, .page = 0, .x = 0x82018BDC, .y = kSixCellRowY, .keys = 0x82018BD4, .count = 1},
    {.row = 2, .cell = 4, .block = 153, .page = 0, .x = 0x82000D80, .y = kSixCellRowY, .keys = 0x82018BD4, .count = 1},
    {.row = 2, .cell = 5, .block = 154, .page = 0, .x = 0x82018BD0, .y = kSixCellRowY, .keys = 0x82018BD4, .count = 1},
};
// clang-format on
static_assert(KeysInside(kFourCells) && KeysInside(kDecoratedCells) && KeysInside(kSixCells),
              "every key run lies in the image's key tables");
// Pins the number of entries and of keys, so an accidental edit to a table fails the build. A
// deliberate change must update both figures here.
static_assert(std::size(kFourCells) == 19 && KeyCount(kFourCells) == 48);
static_assert(std::size(kDecoratedCells) == 16 && KeyCount(kDecoratedCells) == 28);
static_assert(std::size(kSixCells) == 9 && KeyCount(kSixCells) == 14);
// PairOf shifts 1u by the entry's index and uses the same index into a 32-element array, so entry
// 32 would break both. The six-cell table needs no test here, as its size is fixed at 9 above.
static_assert(std::size(kFourCells) <= 32 && std::size(kDecoratedCells) <= 32,
              "one guard bit per position pair");

// The position pairs of one set-up: built from the image floats on their first use (its guard
// bit set in the guest word), then reused.
struct PairCache {
  // Guest address of the word whose bit i says that pairs[i] is filled. The bits live in guest
  // memory and the pairs in host memory, so the two have to stay in step: a set bit with an
  // unfilled pair would yield a place of (0, 0).
  GuestAddr guard;
  std::array<std::array<float, 2>, 32> pairs{};
};
// One cache and one guard word per table, because entry indices start at 0 in each and would
// collide in a shared one.
PairCache g_four{ui::kFourCellPairGuards}, g_decorated{ui::kDecoratedPairGuards},
    g_six{ui::kSixCellPairGuards};

// `i` is the entry's index in the whole table, not its cell number: entry 3 owns bit 8 of the
// guard word. Once the bit is set the image floats are not read again, so a later change to them
// has no effect on the place.
std::array<float, 2> PairOf(Guest g, PairCache& cache, uint32_t i, const CellRow& row) {
  uint32_t bits = g.u32(cache.guard);
  if ((bits & (1u << i)) == 0) {
    g.set_u32(cache.guard, bits | (1u << i));
    cache.pairs[i] = {g.f32(row.x), g.f32(row.y)};
  }
  return cache.pairs[i];
}

// Prepares one sprite from idle to a requested start. The menu's sprites are reused from one
// selection to the next, so the old sequence is dropped before the new picture, place and keys go
// in, and the start is requested last.
void SetUpCell(Guest g, GuestAddr cell, const CellRow& row, std::array<float, 2> at) {
  StateLatchInit(g, AddrOf(cell, &StatefulSprite::state), kSequenceIdle);
  GuestAddr steps = AddrOf(cell, &StatefulSprite::steps);
  // Without this the pushes below would append to the keys left by the previous selection, and the
  // old run would come first.
  GuestVectorClear(g, steps);
  g.ref<StatefulSprite>(cell).stepIndex = 0u;
  GuestAddr block = MainPackBlock(g, GetResourcePack(g), row.block);
  SpriteObjectAttachData(g, cell, block, 0, row.page, 0, 0, 0, 0);
  auto& s = g.ref<StatefulSprite>(cell);
  s.sprite.base.layer = kCellLayer;
  s.sprite.base.sortKey = kCellSortKey;
  s.sprite.position.x = at[0];
  s.sprite.position.y = at[1];
  // One image float serves both axes, so the picture keeps its proportions.
  float one = g.f32(addr::kCoordHigh);
  s.sprite.scale.x = one;
  s.sprite.scale.y = one;
  // Copies the run step by step out of the image into the sprite's own vector. For count 3 at
  // 0x82018A34 the sources are 0x82018A34, 0x82018A3C and 0x82018A44.
  for (uint32_t k = 0; k < row.count; ++k) {
    GuestVectorPush(g, steps, row.keys + k * sizeof(SequenceStep), sizeof(SequenceStep));
  }
  auto& started = g.ref<StatefulSprite>(cell);
  // The start is left as a pending state with `first` raised; the current state is not written
  // here. It follows the pushes, so the sequence has its full run of keys when the request is
  // taken up.
  started.state.pending = kSequenceChoose;
  started.state.first = 1;
  started.stepIndex = 0u;
  started.phase = uint32_t(row.parameter);
}

// Every cell stopped; the selected row's cells set up in table order. Answers the row's last
// cell's place, or nothing when the row has no cells.
template <class Menu, size_t N>
bool SetUpCells(Guest g, GuestAddr menu, PairCache& cache, const CellRow (&rows)[N],
                std::array<float, 2>& last) {
  // Taken from the menu class itself, so the bounds test in the loop follows the size of that
  // class's array.
  constexpr uint32_t kCells = std::extent_v<decltype(Menu::sprites)>;
  auto& m = g.ref<Menu>(menu);
  // Runs over the whole array, not just the new row's cells. A sprite that the new row does not
  // use, such as cell 3 in decorated row 2, would otherwise keep the state of the old selection.
  for (StatefulSprite& s : m.sprites) {
    s.state.pending = kSequenceIdle;
    s.state.first = 1;
  }
  // A negative index turns into a huge unsigned number, which no 8-bit `row` can equal, so with
  // nothing selected the pictures are only stopped.
  uint32_t selected = uint32_t(int32_t(g.ref<Widget>(menu).selectedIndex));
  bool any = false;
  for (uint32_t i = 0; i < N; ++i) {
    const CellRow& row = rows[i];
    // An entry skipped here does not touch its guard bit; its pair is still built on the first
    // selection of its row.
    if (row.row != selected || row.cell >= kCells) continue;
    // Overwritten by each match, so table order decides the answer: decorated row 4 lists cells 0
    // and 1 and yields the place of cell 1.
    last = PairOf(g, cache, i, row);
    SetUpCell(g, AddrOf(menu, &Menu::sprites) + row.cell * sizeof(StatefulSprite), row, last);
    any = true;
  }
  return any;
}

// An effect of the decorated menu placed at its cell, less the effect offset.
void PlaceEffect(Guest g, GuestAddr display, std::array<float, 2> at) {
  auto& d = g.ref<DisplayObject>(display);
  d.position.x = at[0];
  d.position.y = rex::ppc::SubS(at[1], g.f32(ui::kCellEffectOffsetY));
  // The same scale goes to both axes, and the layer and sort key below are those of the cells, so
  // the effect is sorted with the same values as the picture it belongs to.
  float scale = g.f32(comp::kTintStep);
  d.scale.x = scale;
  d.scale.y = scale;
  d.base.layer = kCellLayer;
  d.base.sortKey = kCellSortKey;
}

}  // namespace

// `last` is needed only to satisfy SetUpCells; this menu has no effects to place.
void FourSpriteMenuWidget::SetUpCellsForSelection(Guest g, GuestAddr menu) {
  std::array<float, 2> last{};
  SetUpCells<FourSpriteMenuWidget>(g, menu, g_four, kFourCells, last);
}

void SixSpriteMenuWidget::SetUpCellsForSelection(Guest g, GuestAddr menu) {
  std::array<float, 2> last{};
  SetUpCells<SixSpriteMenuWidget>(g, menu, g_six, kSixCells, last);
}

void DecoratedMenuWidget::SetUpCellsForSelection(Guest g, GuestAddr menu) {
  std::array<float, 2> last{};
  // A row without entries, such as row 1, leaves here with its pictures stopped and the effects
  // and timer untouched.
  if (!SetUpCells<DecoratedMenuWidget>(g, menu, g_decorated, kDecoratedCells, last)) return;
  auto& m = g.ref<DecoratedMenuWidget>(menu);
  switch (int32_t(m.framed.menu.widget.selectedIndex)) {
    // Places nothing and only rewinds the timer, the same `effectTimer` that row 5 loads with its
    // own length. Count and total are set together, so the run starts from its full length.
    case 2:
      m.effectTimer.count = ui::kSwingFrames;
      m.effectTimer.total = ui::kSwingFrames;
      break;
    case 4: {
      GuestAddr circle = AddrOf(menu, &DecoratedMenuWidget::circleEffect);
      GuestAddr quads = AddrOf(menu, &DecoratedMenuWidget::circleEffectQuads);
      // Both effects are reset before they are placed, so the position, scale and layer from
      // PlaceEffect are the values that remain. They share one place, that of cell 1.
      DisplayObject46::ResetBurst(g, circle);
      PlaceEffect(g, circle, last);
      DisplayObject45::ResetFadeSpin(g, quads);
      PlaceEffect(g, quads, last);
      g.ref<DecoratedMenuWidget>(menu).circleEffectStarted = 0;
      break;
    }
    // The table gives this row a single cell, so both effects stand at the place of cell 0. The
    // timer is reloaded after them, replacing whatever row 2 had left in it.
    case 5: {
      GuestAddr a = AddrOf(menu, &DecoratedMenuWidget::timedEffectA);
      GuestAddr b = AddrOf(menu, &DecoratedMenuWidget::timedEffectB);
      DisplayObject44::ResetFadeSpin(g, a);
      PlaceEffect(g, a, last);
      DisplayObject45::ResetFadeSpin(g, b);
      PlaceEffect(g, b, last);
      auto& t = g.ref<DecoratedMenuWidget>(menu).effectTimer;
      t.count = ui::kTimedEffectFrames;
      t.total = ui::kTimedEffectFrames;
      break;
    }
    // Rows 0 and 3 come here: they have pictures but no effect to restart.
    default:
      break;
  }
}

}  // namespace qf
