/*
 * Checks which cells, places and animation keys each menu sets up for its selected row. Every
 * float and key planted in the image carries a value made from its own address, so a matching
 * value shows that the expected address was read. A test lists its cells in a table, plants the
 * table, builds a menu and hands both to one shared check, which selects each row in turn and runs
 * the set-up function. Planting comes before the first set-up, because position pairs are kept
 * from their first use, as the last test shows.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/composition/composition_area.h"
#include "platform/guest_addresses.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/elements/element_constants.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menus/menu_constants.h"
#include "world/display/display_object.h"

namespace qf::test {
namespace {

using ui::kCellColumnX;
using ui::kCellColumnX2;
using ui::kSixCellRowY;

using rex::GuestAddr;

// The image's place floats and keys name their own addresses: a float holds its address's low
// 12 bits, a key's animation its low 15 bits and its duration -1. No pack is loaded.
class SelectionCellsTest : public MenuTest {
 protected:
  // For example 0x82018a88 gives 0xa88, which is 2696.0. A float holds every 12-bit number
  // exactly, so the values can be compared with EXPECT_EQ. Two addresses with the same low 12 bits
  // would look alike.
  static float Named(GuestAddr a) { return float(a & 0xFFF); }
  // Fifteen bits keep the name from going negative in an int16_t: 0x82018a80 gives 0x0a80, or
  // 2688.
  static int16_t KeyName(GuestAddr a) { return int16_t(a & 0x7FFF); }

  // One cell as the tables of the selection set-ups give it.
  struct Expected {
    // The row is the menu's selectedIndex and the cell an index into its sprites. The x and y
    // members are addresses of floats, not coordinates, and keys is the address of the first of
    // count records of 8 bytes each. The parameter is what the sprite's phase must be after the
    // set-up.
    uint32_t row, cell;
    GuestAddr x, y, keys;
    uint32_t count;
    uint32_t parameter = 0;
  };

  void Plant(const std::vector<Expected>& cells) {
    for (const Expected& e : cells) {
      // Key lists lie close against the floats in the image: four keys from 0x82018a5c end at
      // 0x82018a7c, where the y of the same cell is. A count too large by one would write over
      // that float's address.
      for (uint32_t k = 0; k < e.count; ++k) {
        GuestAddr key = e.keys + 8 * k;
        image().U16(key, uint16_t(KeyName(key)));
        image().U16(key + 2, 0);
        image().U16(key + 6, 0xFFFF);
      }
    }
    // Several cells share an address. Planting it again is harmless, because the value depends on
    // the address alone.
    for (const Expected& e : cells) {
      image().F32(e.x, Named(e.x));
      image().F32(e.y, Named(e.y));
    }
    // The scale of 1.0 that the check expects on both axes comes from this float.
    image().F32(addr::kCoordHigh, 1.0f);
  }

  // Runs the set-up for every row from 0 to rows and compares all count sprites: those in the
  // table for that row must be started with the listed values, and the others must be stopped.
  // Cells are found by their index, so the order of the table does not matter. Every cell in the
  // table must be below count, since it indexes both the used list and the sprites.
  template <class Menu>
  void Check(GuestAddr menu, const std::vector<Expected>& cells, uint32_t rows, uint32_t count,
             void (*set_up)(rex::Guest, GuestAddr)) {
    for (uint32_t row = 0; row <= rows; ++row) {  // one past the last: nothing set up
      std::string what = "row " + std::to_string(row);
      auto& m = g().ref<Menu>(menu);
      for (StatefulSprite& s : m.sprites) {
        // Neither value is one the check accepts afterwards. A started cell must end with 1 and 1
        // and a stopped one with 0 and 1, so a sprite the set-up never touched fails either way,
        // and nothing carries over from the row before.
        s.state.pending = 3;
        s.state.first = 0;
      }
      W(menu).selectedIndex = int32_t(row);
      set_up(g(), menu);
      std::vector<bool> used(count);
      for (const Expected& e : cells) {
        if (e.row != row) continue;
        used[e.cell] = true;
        const StatefulSprite& s = m.sprites[e.cell];
        std::string cell = what + " cell " + std::to_string(e.cell);
        EXPECT_EQ(s.state.pending, 1) << cell;
        EXPECT_EQ(s.state.first, 1) << cell;
        EXPECT_EQ(s.state.current, 0) << cell << ": re-initialised";
        EXPECT_EQ(s.sprite.position.x, Named(e.x)) << cell;
        EXPECT_EQ(s.sprite.position.y, Named(e.y)) << cell;
        EXPECT_EQ(s.sprite.scale.x, 1.0f) << cell;
        EXPECT_EQ(s.sprite.scale.y, 1.0f) << cell;
        EXPECT_EQ(s.sprite.base.layer, 11u) << cell;
        EXPECT_EQ(s.sprite.base.sortKey, -8) << cell;
        EXPECT_EQ(s.stepIndex, 0u) << cell;
        EXPECT_EQ(s.phase, e.parameter) << cell;
        // The bounds are guest addresses with last one past the end, so 32 bytes make 4 keys. This
        // is an ASSERT because the loop below reads e.count keys from the list; a failure leaves
        // the whole check, and the remaining rows are not tried.
        ASSERT_EQ((s.steps.last - s.steps.first) / 8u, e.count) << cell;
        for (uint32_t k = 0; k < e.count; ++k) {
          // Compares what the keys hold and not where they are, so the check does not depend on
          // whether the list was copied.
          EXPECT_EQ(int16_t(g().u16(s.steps.first + 8 * k)), KeyName(e.keys + 8 * k)) << cell;
        }
      }
      // Rows with fewer cells than the menu has, or with none, must stop the rest, or pictures of
      // an earlier selection would stay.
      for (uint32_t c = 0; c < count; ++c) {
        if (used[c]) continue;
        EXPECT_EQ(m.sprites[c].state.pending, 0) << what << " cell " << c << " stopped";
        EXPECT_EQ(m.sprites[c].state.first, 1) << what << " cell " << c;
      }
    }
  }

  // Builds the framed base and then each sprite by hand, as the sprites follow the base directly
  // in memory. The size must cover the base and all the cells: four for one menu type, six for the
  // other.
  GuestAddr NewFramed(uint32_t size, uint32_t cells) {
    GuestAddr menu = Junk(size);
    FramedMenuWidget::Construct(g(), menu);
    for (uint32_t i = 0; i < cells; ++i) {
      StatefulSprite::Construct(g(), menu + sizeof(FramedMenuWidget) + i * sizeof(StatefulSprite));
    }
    return menu;
  }
};

// Rows 0 to 7 all use the same column x and differ in y and keys. Row 3 is the one that fills all
// four cells. Some addresses serve more than one row, such as the keys at 0x820189dc for rows 3
// and 7.
TEST_F(SelectionCellsTest, FourCellRowsPlaceTheirCellsInOneColumn) {
  const std::vector<Expected> cells = {{0, 0, kCellColumnX, 0x82018a88, 0x82018a80, 1},
                                       {0, 1, kCellColumnX, 0x82018a7c, 0x82018a5c, 4},
                                       {1, 0, kCellColumnX, 0x82018a58, 0x82018a50, 1},
                                       {1, 1, kCellColumnX, 0x82018a4c, 0x82018a34, 3},
                                       {2, 1, kCellColumnX, 0x82018a88, 0x82018a1c, 3},
                                       {2, 0, kCellColumnX, 0x82018a18, 0x82018a00, 3},
                                       {3, 0, kCellColumnX, 0x820189fc, 0x820189dc, 4},
                                       {3, 1, kCellColumnX, 0x82018a18, 0x820189c4, 3},
                                       {3, 2, kCellColumnX, 0x820189c0, 0x820189b8, 1},
                                       {3, 3, kCellColumnX, 0x820189b4, 0x82018984, 6},
                                       {4, 0, kCellColumnX, 0x82018980, 0x82018978, 1},
                                       {4, 1, kCellColumnX, 0x82018974, 0x82018b7c, 1},
                                       {4, 2, kCellColumnX, 0x82018970, 0x82018968, 1},
                                       {5, 0, kCellColumnX, 0x820189fc, 0x82018928, 8},
                                       {5, 1, kCellColumnX, 0x82018a7c, 0x82018920, 1},
                                       {6, 0, kCellColumnX, 0x820189fc, 0x82018918, 1},
                                       {6, 1, kCellColumnX, 0x82018a18, 0x82018910, 1},
                                       {7, 0, kCellColumnX, 0x8201890c, 0x820189dc, 4},
                                       {7, 1, kCellColumnX, 0x82018688, 0x82018904, 1}};
  Plant(cells);
  GuestAddr menu = NewFramed(sizeof(FourSpriteMenuWidget), 4);
  // The table ends at row 7, so 8 is the row past the last, where all four cells must be stopped.
  Check<FourSpriteMenuWidget>(menu, cells, 8, 4, &FourSpriteMenuWidget::SetUpCellsForSelection);
}

// In row 2 the cells share one y and each has its own x. Cells 1 to 5 also share a single key,
// while cell 0 has another.
TEST_F(SelectionCellsTest, SixCellRowTwoLaysSixPicturesSideBySide) {
  const std::vector<Expected> cells = {{0, 0, kCellColumnX, 0x82018bc4, 0x82018b8c, 4},
                                       {1, 0, kCellColumnX, 0x820189fc, 0x82018bc8, 1},
                                       {1, 1, kCellColumnX, 0x82018bc4, 0x82018bac, 3},
                                       {2, 0, kCellColumnX, kSixCellRowY, 0x82018be8, 1},
                                       {2, 1, 0x82018be4, kSixCellRowY, 0x82018bd4, 1},
                                       {2, 2, 0x82018be0, kSixCellRowY, 0x82018bd4, 1},
                                       {2, 3, 0x82018bdc, kSixCellRowY, 0x82018bd4, 1},
                                       {2, 4, 0x82000d80, kSixCellRowY, 0x82018bd4, 1},
                                       {2, 5, 0x82018bd0, kSixCellRowY, 0x82018bd4, 1}};
  Plant(cells);
  GuestAddr menu = NewFramed(sizeof(SixSpriteMenuWidget), 6);
  // Rows 3 and 4 are not in the table, so they must stop all six cells just as row 5, past the
  // end, does.
  Check<SixSpriteMenuWidget>(menu, cells, 5, 6, &SixSpriteMenuWidget::SetUpCellsForSelection);
}

// Tests by hand what the shared check does not cover, the countdown and the extra effects, and
// then runs that check over the same menu. In row 2, cells 1 and 2 share their y and key and
// differ in x and in the parameter, which must arrive as phase 1 for cell 2.
TEST_F(SelectionCellsTest, DecoratedRowsStartTheirSwingAndEffects) {
  const std::vector<Expected> cells = {{0, 0, kCellColumnX, 0x82018b88, 0x82018978, 1},
                                       {0, 1, kCellColumnX, 0x82018b84, 0x82018b7c, 1},
                                       {0, 2, kCellColumnX, 0x82018b78, 0x82018b38, 8},
                                       {0, 3, kCellColumnX2, 0x82018b30, 0x82018b28, 1},
                                       {0, 4, kCellColumnX2, 0x82018b24, 0x82018b1c, 1},
                                       {0, 5, kCellColumnX2, 0x82018b18, 0x82018b10, 1},
                                       {0, 6, kCellColumnX2, 0x82018b0c, 0x82018b04, 1},
                                       {0, 7, kCellColumnX2, 0x82018b00, 0x82018af8, 1},
                                       {2, 0, kCellColumnX, 0x82018af4, 0x82018aec, 1},
                                       {2, 1, 0x820186a0, 0x82018ae8, 0x82018ae0, 1},
                                       {2, 2, 0x820186a4, 0x82018ae8, 0x82018ae0, 1, 1},
                                       {2, 4, kCellColumnX, 0x82018690, 0x82018ad8, 1},
                                       {3, 0, kCellColumnX, 0x82018a58, 0x82018ac8, 2},
                                       {4, 0, kCellColumnX, 0x82018a58, 0x82018ab8, 2},
                                       {4, 1, kCellColumnX, 0x82018ab4, 0x82018a9c, 3},
                                       {5, 0, kCellColumnX, 0x82018a58, 0x82018a8c, 2}};
  Plant(cells);
  image().F32(ui::kCellEffectOffsetY, 5.0f);
  // The circle effect takes its scale from this float. A value other than 1.0 tells it apart from
  // the scale of the cells.
  image().F32(comp::kTintStep, 0.375f);
  GuestAddr menu = Junk(sizeof(DecoratedMenuWidget));
  DecoratedMenuWidget::Construct(g(), menu);
  auto& m = g().ref<DecoratedMenuWidget>(menu);
  // Row 1 has no cells and leaves the countdown; rows 2 and 5 load it.
  m.effectTimer.count = 7;
  W(menu).selectedIndex = 1;
  DecoratedMenuWidget::SetUpCellsForSelection(g(), menu);
  EXPECT_EQ(m.effectTimer.count, 7);
  for (const StatefulSprite& s : m.sprites) EXPECT_EQ(s.state.pending, 0);

  W(menu).selectedIndex = 2;
  DecoratedMenuWidget::SetUpCellsForSelection(g(), menu);
  EXPECT_EQ(m.effectTimer.count, 40);
  EXPECT_EQ(m.effectTimer.total, 40);
  EXPECT_EQ(m.sprites[3].state.pending, 0) << "cell 3 is not used, cell 4 is";
  EXPECT_EQ(m.sprites[4].state.pending, 1);

  // Set beforehand so that the 0 expected below can only come from the set-up of row 4.
  m.circleEffectStarted = 1;
  W(menu).selectedIndex = 4;
  DecoratedMenuWidget::SetUpCellsForSelection(g(), menu);
  EXPECT_EQ(m.circleEffectStarted, 0);
  for (size_t member : {offsetof(DecoratedMenuWidget, circleEffect),
                        offsetof(DecoratedMenuWidget, circleEffectQuads)}) {
    const auto& d = g().ref<DisplayObject>(menu + uint32_t(member));
    EXPECT_EQ(d.position.x, Named(kCellColumnX));
    // The y named by 0x82018ab4 is 2740, so both objects must stand at 2735.
    EXPECT_EQ(d.position.y, Named(0x82018ab4) - 5.0f) << "at cell 1, less the offset";
    EXPECT_EQ(d.scale.x, 0.375f);
    EXPECT_EQ(d.scale.y, 0.375f);
    EXPECT_EQ(d.base.layer, 11u);
    EXPECT_EQ(d.base.sortKey, -8);
  }

  // Row 5 has only cell 0, and its two timed effects take their height from that cell: 2648 less 5
  // is 2643.
  W(menu).selectedIndex = 5;
  DecoratedMenuWidget::SetUpCellsForSelection(g(), menu);
  EXPECT_EQ(m.effectTimer.count, 120);
  for (size_t member :
       {offsetof(DecoratedMenuWidget, timedEffectA), offsetof(DecoratedMenuWidget, timedEffectB)}) {
    const auto& d = g().ref<DisplayObject>(menu + uint32_t(member));
    EXPECT_EQ(d.position.y, Named(0x82018a58) - 5.0f);
    EXPECT_EQ(d.base.sortKey, -8);
  }
  // The sprites are still as row 5 left them, which does not matter, because the check presets the
  // fields it needs before each row.
  Check<DecoratedMenuWidget>(menu, cells, 6, 8, &DecoratedMenuWidget::SetUpCellsForSelection);
}

// The first set-up reads the floats into a pair and sets a guard bit, and later set-ups use the
// pair without reading the floats again. Only cell 0 of the row is planted and looked at here.
TEST_F(SelectionCellsTest, PositionPairsAreBuiltOnce) {
  const std::vector<Expected> cells = {{0, 0, kCellColumnX, 0x82018a88, 0x82018a80, 1}};
  Plant(cells);
  GuestAddr menu = NewFramed(sizeof(FourSpriteMenuWidget), 4);
  W(menu).selectedIndex = 0;
  FourSpriteMenuWidget::SetUpCellsForSelection(g(), menu);
  EXPECT_EQ(g().u32(ui::kFourCellPairGuards) & 1u, 1u);
  // If the float were read again, the second set-up would place the cell at 999 instead of the
  // 2696 it was planted with.
  image().F32(0x82018a88, 999.0f);
  FourSpriteMenuWidget::SetUpCellsForSelection(g(), menu);
  EXPECT_EQ(g().ref<FourSpriteMenuWidget>(menu).sprites[0].sprite.position.y, Named(0x82018a88))
      << "the pair kept from its first use";
}

}  // namespace
}  // namespace qf::test
