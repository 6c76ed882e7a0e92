/*
 * Builds a recording device, then the drawing state on top of it, and offers helpers that make
 * drawables and read lists back from guest memory. `DeviceTest` finishes first, so `DrawTest` can
 * plant the device word and run the list initialisers. Each constructor ends by clearing the
 * recording, so a test starts with an empty one.
 */
#include "tests/core/support/draw_fixture.h"

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/sprites/quad_sprite.h"
#include "core/timing/timed_callback_slot.h"
#include "game_functions.h"
#include "platform/guest_addresses.h"
#include "platform/platform_functions.h"
#include "tests/support/class_table_words.h"

namespace qf::test {

DeviceTest::DeviceTest() {
  d3d::Reset();
  d3d::StartRecording();
  // The parameters and the word that receives the device share one guest stack frame, which lasts
  // only for this constructor; the device address is copied out to `device_`.
  rex::GuestStackFrame frame(g(), sizeof(d3d::DeviceParams) + 16);
  rex::GuestAddr params = frame.addr(), out = frame.addr(sizeof(d3d::DeviceParams));
  auto& p = g().ref<d3d::DeviceParams>(params);
  p.width = 1280;
  p.height = 720;
  p.back_buffer_format = 0x28280186;
  p.depth_stencil_format = 0x2D200196;
  p.front_buffer_format = 0x28280106;
  EXPECT_EQ(d3d::Direct3D_CreateDevice(g(), 0, 1, 0, 0, params, out), 0);
  device_ = g().u32(out);
  d3d::Recording().Clear();
}

DeviceTest::~DeviceTest() {
  d3d::StopRecording();
  d3d::Reset();
}

void DeviceTest::RegisterPlatformFunctions() {
  for (const auto& r : kPlatformFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
}

DrawTest::DrawTest() {
  RegisterPlatformFunctions();
  for (const auto& r : kGameFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
  PlantDrawnClasses(kQuadSpriteClasses);
  image().F32(addr::kScreenWidth, 1280.0f);
  image().F32(addr::kScreenHeight, 720.0f);
  image().F32(addr::kHalf, 0.5f);
  image().F32(gfx::kColourScale, 255.0f);
  image().U32(gfx::kDevice, device());
  image().U32(gfx::kPresetCacheA, 0xFFFFFFFF);
  image().U32(gfx::kPresetCacheB, 0xFFFFFFFF);
  image().U32(gfx::kPresetCacheC, 0xFFFFFFFF);
  image().U32(gfx::kTargetSurfaceTable, d3d::RenderTarget(0));
  InitDrawLayerLists(g());
  InitDrawPassLists(g());
  d3d::Recording().Clear();
}

void DrawTest::PlantDrawnClasses(std::span<const rex::ClassTable* const> classes) {
  PlantClassTableWords(image(), classes, drawn_class_words_, kFirstFixtureClassSlotWord);
  BindClasses();
}

rex::GuestAddr DrawTest::Answer(rex::GuestFunction fn) {
  rex::GuestAddr a = next_code_;
  // Moving on one word per call gives each routine its own address, the first being 0x82880000 and
  // the second 0x82880004.
  next_code_ += 4;
  runtime().RegisterFunction(a, fn);
  return a;
}

rex::GuestAddr DrawTest::MakeTable(const std::vector<std::pair<uint32_t, SlotFn>>& slots) {
  // Room for slots 0 to 6; a higher slot number would be written past the table.
  rex::GuestAddr table = Alloc(7 * 4);
  for (const auto& [slot, fn] : slots) {
    rex::GuestAddr at = NextFakeAddress();
    Fake(at, fn);
    image().U32(table + 4 * slot, at);
  }
  return table;
}

rex::GuestAddr DrawTest::MakeDrawable(rex::GuestAddr table, uint32_t layer, int32_t sort_key) {
  rex::GuestAddr d = Alloc(12);
  // The cast keeps the key's bits, so -1 is stored as 0xFFFFFFFF.
  image().Words(d, {table, layer, uint32_t(sort_key)});
  return d;
}

std::vector<uint32_t> DrawTest::ListValues(rex::GuestAddr list) {
  std::vector<uint32_t> out;
  rex::GuestAddr s = g().u32(list);
  // The list is a ring: its first word points to a head node, each node's first word to the next,
  // and a node's value lies 8 bytes in. An empty list's head points to itself. The cap ends the
  // walk if a damaged ring never returns to the head.
  for (rex::GuestAddr n = g().u32(s); n != s && out.size() < 100000; n = g().u32(n)) {
    out.push_back(g().u32(n + 8));
  }
  return out;
}

uint32_t DrawTest::ListCount(rex::GuestAddr list) {
  // The stored count, read without walking the ring, so a test can check it against `ListValues`.
  return g().u32(list + 4);
}

}  // namespace qf::test
