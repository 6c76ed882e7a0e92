// The display objects' fixture: the drawing fixture (recording device, game and platform entries)
// with the image values the display code reads planted: a default float that is not zero, a unit
// scale, an angle factor, the primitive table, and cell tables whose cell i names itself (u0 = i).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/initialisers/sprite_cell.h"
#include "core/random/random_generator.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/draw_fixture.h"
#include "world/display/display_object.h"

namespace qf::test {

class DisplayTest : public DrawTest {
 protected:
  static constexpr float kLow = 0.25f;  // the image's default float, not zero on purpose

  DisplayTest() {
    image().F32(addr::kCoordLow, kLow);
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kAngleScale, 0.5f);
    // {multiplier, addend} per primitive type: points, lines, strips, rectangles, quads.
    image().Words(kPrimitiveVertexCounts + 8 * 1, {1, 0, 2, 0});
    image().Words(kPrimitiveVertexCounts + 8 * 6, {1, 2});
    image().Words(kPrimitiveVertexCounts + 8 * 8, {3, 0});
    image().Words(kPrimitiveVertexCounts + 8 * 13, {4, 0});
    SetDisplayMode(0);
  }

  rex::Guest G() { return g(); }

  void SetDisplayMode(uint8_t mode) { g().ref<Settings>(GetSettings(g())).displayMode = mode; }

  // A constructed display object of `size` bytes (its own table stays the base's), with a
  // texture word so that its draw runs.
  rex::GuestAddr MakeObject(uint32_t size, bool textured = true) {
    rex::GuestAddr o = Alloc(size);
    DisplayObject::Construct(g(), o);
    if (textured) g().ref<GraphicsObject>(o).texture.resource = 0x1234;
    return o;
  }

  // Cell i of `table`: u0 = i, v0 = 100 + i, u1 = 200 + i, v1 = 300 + i, size (10 + i, 20 + i),
  // anchor (i, 2 i).
  void PlantCells(rex::GuestAddr table, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      float f = float(i);
      image().Floats(table + 32 * i, {f, 100 + f, 200 + f, 300 + f, 10 + f, 20 + f, f, 2 * f});
    }
  }
  // One cell with the given size and anchor, texture words 1, 2, 3, 4.
  void PlantCell(rex::GuestAddr cell, float w, float h, float ax, float ay) {
    image().Floats(cell, {1, 2, 3, 4, w, h, ax, ay});
  }

  // Both generators answer the scripted 32-bit draws in turn (then 0); a draw of d gives
  // RandomFloat(x) = d / 2^32 x x.
  void ScriptRandom(std::vector<uint32_t> draws) {
    script_ = std::move(draws);
    next_draw_ = 0;
    rex::GuestAddr draw = NextFakeAddress();
    Fake(draw, [this](rex::Guest t) {
      t.ctx.r3.u64 = next_draw_ < script_.size() ? script_[next_draw_] : 0u;
      ++next_draw_;
    });
    rex::GuestAddr table = Alloc(16);
    image().VTable(table, {draw});
    for (rex::GuestAddr gen : {kPrimaryRandomGenerator, kSecondaryRandomGenerator}) {
      g().ref<RandomGenerator>(gen).vtable = table;
    }
    image().F64(kRandomFractionScale, std::ldexp(1.0, -32));
  }
  size_t DrawsTaken() const { return next_draw_; }

  struct V {
    float x, y, u, v;
  };
  V Vertex(rex::GuestAddr at, uint32_t i) {
    const auto& s = g().ref<SpriteVertex>(at + 16 * i);
    return {s.x, s.y, s.u, s.v};
  }
  void Place(rex::GuestAddr o, float x, float y, float sx = 1, float sy = 1) {
    auto& d = g().ref<DisplayObject>(o);
    d.position = {x, y};
    d.scale = {sx, sy};
  }

 private:
  std::vector<uint32_t> script_;
  size_t next_draw_ = 0;
};

}  // namespace qf::test
