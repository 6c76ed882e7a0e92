// Fixtures of the drawing tests.
//
// DeviceTest: a fresh stand-in device that records every call (d3d::Recording()).
// DrawTest: that device wired into the game's graphics area, as GraphicsInit would leave it for
// drawing: the device word, empty preset caches, the draw-layer and pass lists built by their
// initialisers, the function entries of the game and the platform registered, the quad sprite
// kinds' classes bound over words planted in their image tables, the countdown callback table
// planted at its image address, and
// the image constants the drawing routines read seeded (kCoordLow 0, kCoordHigh 1, screen 1280 x
// 720, split fraction 0.5, colour scale 255).
#pragma once

#include <functional>
#include <map>
#include <span>
#include <vector>

#include "platform/d3d/d3d_device.h"
#include "rex/ppc/class_table.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

class DeviceTest : public GuestTest {
 protected:
  DeviceTest();
  ~DeviceTest() override;

  // The device made for this test (1280 x 720, with a depth-stencil surface).
  rex::GuestAddr device() const { return device_; }
  const d3d::Recorder& rec() const { return d3d::Recording(); }
  // Registers the platform's function entries (present routine, draw, blend setters).
  void RegisterPlatformFunctions();

 private:
  rex::GuestAddr device_ = 0;
};

class DrawTest : public DeviceTest {
 protected:
  DrawTest();

  // Answers `slot` of a fresh virtual table with `fn` (slots 0..6; unset slots answer nothing)
  // and returns the table's guest address. Each call makes a new table.
  using SlotFn = std::function<void(rex::Guest)>;
  rex::GuestAddr MakeTable(const std::vector<std::pair<uint32_t, SlotFn>>& slots);
  // A 12-byte drawable {table, layer, sort key} in guest memory.
  rex::GuestAddr MakeDrawable(rex::GuestAddr table, uint32_t layer, int32_t sort_key = 0);
  // Every element address of a list object, first to last.
  std::vector<uint32_t> ListValues(rex::GuestAddr list);
  uint32_t ListCount(rex::GuestAddr list);
  // Registers a host routine under a fresh test code address and answers that address.
  rex::GuestAddr Answer(rex::GuestFunction fn);
  // The image words of the tables of `classes` (a word of their own at each slot the classes
  // name), answered by the class pass with the classes' routines, as the game's image has them.
  void PlantDrawnClasses(std::span<const rex::ClassTable* const> classes);

 private:
  uint32_t next_code_ = 0x82880000;
  std::map<rex::GuestAddr, rex::GuestAddr> drawn_class_words_;
};

}  // namespace qf::test
