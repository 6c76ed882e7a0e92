/*
 * Prepares a guest to run whole frames by writing the constants, tables, font and sprite data that
 * the game's routines read straight into guest memory, then having the class pass bind the image's
 * slots. A StartedGame does its part in its constructor: image words first, then the game's own
 * start-up, then the font. The free functions work on a guest the caller holds and leave their
 * results at fixed image addresses or in heap blocks whose address they return. CheckTextFrame
 * then runs one recorded frame to show that queued text really reaches the device.
 */
#include "bench/game_setup.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/files/named_buffer_cache.h"
#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/program/game_main.h"
#include "core/random/random_generator.h"
#include "core/sprites/frame_sprite.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/sprite_object_a.h"
#include "core/text/font_table.h"
#include "core/text/text_object.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "platform/xapi/xobject.h"
#include "rex/logging.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/sync.h"

namespace qf::bench {

// Runs the class pass over the whole image but checks only the given slots. The first one still
// unanswered ends the process, so a benchmark can't go on to time calls that do nothing.
void BenchGuest::BindClasses(std::span<const uint32_t> slots) {
  rex::ClassBindReport report = BindGameClasses(rt.base());
  for (uint32_t slot : slots) {
    const uint32_t word = rex::LoadU32(g.base, slot);
    if (rex::Answered(word)) continue;
    // What the pass said of that slot or its word.
    char slot_hex[16], word_hex[16];
    std::snprintf(slot_hex, sizeof slot_hex, "0x%08X", slot);
    std::snprintf(word_hex, sizeof word_hex, "0x%08X", word);
    // Standard output is flushed by hand because _Exit below runs no destructors or exit handlers
    // and may drop buffered text; the log is flushed for the same reason.
    std::fflush(stdout);
    std::fprintf(stderr, "\nqf_bench: the class pass left the image's slot at %s (%s) unbound\n",
                 slot_hex, word_hex);
    for (const std::string& line : report.problems) {
      // The problem lines are matched by the slot's or word's text, so both must be printed in the
      // report's form. A zero word is left out of the match, since it says nothing about which
      // slot failed.
      if (line.find(slot_hex) != std::string::npos ||
          (word && line.find(word_hex) != std::string::npos)) {
        std::fprintf(stderr, "  %s\n", line.c_str());
      }
    }
    rex::FlushLogging();
    std::_Exit(1);
  }
}

void HeldPad::EnumerateDevices(std::vector<rex::input::DeviceInfo>& out) {
  out.push_back({.id = 1, .name = "held pad"});
}

uint32_t HeldPad::GetState(uint64_t, rex::input::X_INPUT_STATE* s) {
  // The state is the same at each poll, packet number included, so the input work doesn't vary
  // from frame to frame.
  s->packet_number = 1;
  s->gamepad.buttons = 0xFFFF;
  s->gamepad.thumb_lx = 20000;
  s->gamepad.thumb_ry = -20000;
  s->gamepad.left_trigger = 255;
  return 0;
}

rex::RuntimeConfig WithHeldPad() {
  rex::RuntimeConfig config;
  config.input_factory = [](bool) {
    auto input = std::make_unique<rex::input::InputSystem>();
    input->AddDriver(std::make_unique<HeldPad>());
    return input;
  };
  return config;
}

// With three empty slots and code 0x82900000, the words are 0x82900000, 0x82900004 and 0x82900008,
// and 0x8290000C comes back for the next call to start from. A slot that already holds a word
// keeps it, uses up no address and is not checked.
uint32_t PlantClassWords(BenchGuest& b, std::span<const rex::ClassTable* const> classes,
                         uint32_t code) {
  std::vector<uint32_t> words;
  for (const rex::ClassTable* c : classes) {
    for (const rex::SlotRow& row : c->rows) {
      const uint32_t at = c->image + 4 * row.slot;
      if (rex::LoadU32(b.g.base, at)) continue;  // one word for a slot two rows name
      rex::StoreU32(b.g.base, at, code);
      code += 4;
      words.push_back(at);
    }
  }
  b.BindClasses(words);
  return code;
}

uint32_t LayOutQuadSpriteTables(BenchGuest& b, uint32_t code) {
  return PlantClassWords(b, kQuadSpriteClasses, code);
}

void SetSpriteImageWords(BenchGuest& b) {
  rex::Guest g = b.g;
  rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
  rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
  rex::StoreF32(g.base, addr::kHalf, 0.5f);
  rex::StoreF32(g.base, addr::kLevelWeight, 0.3f);
  rex::StoreF32(g.base, kSpriteSizeFactor, 1.0f);
  // This is 2 to the power -32, which scales an unsigned 32-bit value to a fraction below 1:
  // 0x80000000 gives 0.5.
  rex::StoreF64(g.base, kRandomFractionScale, 1.0 / 4294967296.0);
  // The jitter generator, drawn from through its slot.
  uint32_t table = b.rt.heap().Alloc(4);
  rex::StoreU32(g.base, table, RandomGeneratorNextAddress);
  rex::StoreU32(g.base, kSpriteJitterGenerator, table);
  rex::StoreU32(g.base, kSpriteJitterGenerator + 4, 12345);
  // Draw, the two pass draws, the two pass questions, the deleting destructor, the vertex update
  // and an empty operation.
  using A = SpriteObjectA;
  constexpr GuestAddr kSlots[] = {A::DrawAddress,           A::DrawPass0Address,
                                  A::DrawPass1Address,      A::WantsPass0Address,
                                  A::WantsPass1Address,     A::DeletingDestructorAddress,
                                  A::UpdateVerticesAddress, A::EmptyVirtualAddress};
  // The position in kSlots is the slot number, so the last of the eight lands at byte 28.
  // Reordering the list would send virtual calls to the wrong routines.
  for (uint32_t i = 0; i < std::size(kSlots); ++i) {
    rex::StoreU32(g.base, SpriteObjectA::kVTable + 4 * i, kSlots[i]);
  }
}

uint32_t BuildSpritePack(BenchGuest& b) {
  rex::Guest g = b.g;
  constexpr uint32_t kCells = 4, kFrames = 8, kImage = 32 * 48;
  // Offsets count from the start of the pack: cells at 24, animations at 72, frames at 80, images
  // at 112. The images end at 6256, which rounds up to 8192 for the palettes; as the block itself
  // is aligned to 4096, the palettes start on a page in guest memory too.
  uint32_t cells = 24, animations = cells + 12 * kCells, frames = animations + 8;
  uint32_t images = frames + 4 * kFrames;
  uint32_t palettes = (images + kCells * kImage + 4095) & ~4095u;
  uint32_t pack = b.rt.heap().Alloc(palettes + 16 * 4096, 4096);
  rex::StoreU32(g.base, pack + 8, cells);
  rex::StoreU32(g.base, pack + 12, animations);
  rex::StoreU32(g.base, pack + 16, frames);
  rex::StoreU32(g.base, pack + 20, palettes);
  for (uint32_t c = 0; c < kCells; ++c) {
    uint32_t r = pack + cells + 12 * c;
    rex::StoreU16(g.base, r, 32);
    rex::StoreU16(g.base, r + 2, 48);
    // Minus half the width and minus the full height, stored as the halfwords 0xFFF0 and 0xFFD0.
    rex::StoreU16(g.base, r + 4, uint16_t(-16));
    rex::StoreU16(g.base, r + 6, uint16_t(-48));
    rex::StoreU32(g.base, r + 8, images + kImage * c);
  }
  // Each animation is a first frame and a count: animation 1 starts at frame 4 and runs to frame
  // 7.
  for (uint32_t a = 0; a < 2; ++a) {
    rex::StoreU16(g.base, pack + animations + 4 * a, uint16_t(4 * a));
    rex::StoreU16(g.base, pack + animations + 4 * a + 2, 4);
  }
  for (uint32_t f = 0; f < kFrames; ++f) {
    // Frames 4 to 7 wrap round to cells 0 to 3, so both animations show the same cells.
    rex::StoreU16(g.base, pack + frames + 4 * f, uint16_t(f % kCells));
    rex::StoreU16(g.base, pack + frames + 4 * f + 2, 3);
  }
  return pack;
}

StartedGame::StartedGame(rex::RuntimeConfig config) : BenchGuest(std::move(config)) {
  Start();
}
StartedGame::StartedGame() {
  Start();
}

void StartedGame::Start() {
  rex::StoreF32(g.base, addr::kCoordLow, 0.0f);
  rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
  rex::StoreF32(g.base, addr::kHalf, 0.5f);
  rex::StoreF32(g.base, addr::kFloat820011E4, 12.0f);
  rex::StoreF32(g.base, addr::kFixedPitchWide, 24.0f);
  // The image's text virtual table names the draw routine, which the class pass then binds, and
  // the host answers the present routine's frame hook.
  constexpr uint32_t kTextDrawSlot = TextObject::kVTable + 4 * TextObject::kSlotDraw;
  // The slot has to hold its word before the class pass runs, because BindClasses checks it
  // straight afterwards.
  rex::StoreU32(g.base, kTextDrawSlot, 0x82900000);
  BindClasses({kTextDrawSlot});
  rt.RegisterFunction(addr::kD3DFrameHook, &d3d::PresentFrame);
  InitDrawLayerLists(g);
  InitDrawPassLists(g);
  GameMainStartup(g);
  BuildFont();
}

// The start-up starts the unpack workers and the sound thread: both end before the memory.
StartedGame::~StartedGame() {
  // This body runs before the BenchGuest base is destroyed, so the flags are still in live guest
  // memory.
  for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) {
    rex::ppc::StoreReleaseU8(g.base, rex::AddrOf(UnpackJobAt(j), &UnpackJob::running), 0);
  }
  xapi::ResetObjects();
}

std::string StartedGame::CheckTextFrame(uint32_t strings, bool shadowed,
                                        const std::function<void()>& queue) {
  const GuestAddr text = g.u32(kGlobalTextObject);
  if (!text) return "the start-up made no global text object";
  // The queue callback runs before recording starts, so only draws made by the frame itself are
  // counted.
  queue();
  d3d::Recording().Clear();
  d3d::StartRecording();
  GameMainFrame(g);
  d3d::StopRecording();
  uint32_t drawn = 0;
  for (const d3d::DrawRecord& draw : d3d::Recording().draws()) {
    drawn += draw.samplers[0].texture == font_texture;
  }
  d3d::Recording().Clear();
  const auto& object = g.ref<TextObject>(text);
  // The queue's bounds are guest addresses, so their distance in bytes is divided by the node
  // size.
  const uint32_t left = (object.nodesEnd - object.nodesBegin) / sizeof(TextNode);
  // A shadow is a second draw of the same string: 24 shadowed strings must give 48 draws.
  const uint32_t expected = shadowed ? 2 * strings : strings;
  if (drawn == expected && left == 0) return {};
  return fmt::format(
      "a frame of {} strings drew {} with the font's texture, not {}, and left {} on the global "
      "text object's queue",
      strings, drawn, expected, left);
}

void StartedGame::BuildFont() {
  // kH is the highest character code, not a count, so the map has 256 halfwords. It fills bytes 22
  // to 533, the glyph count follows at 534 and the glyphs at 538, for 2586 bytes in all.
  constexpr uint32_t kH = 255, kCount = 128;
  uint32_t size = 28 + 2 * kH + 16 * kCount;
  uint32_t data = rt.heap().Alloc(size);
  rex::StoreU32(g.base, data, 5);
  for (uint32_t i = 0; i < 4; ++i) rex::StoreF32(g.base, data + 4 + 4 * i, 24.0f);
  rex::StoreU16(g.base, data + 20, uint16_t(kH));
  // Codes past the last glyph wrap round: code 200 maps to glyph 72.
  for (uint32_t c = 0; c <= kH; ++c) rex::StoreU16(g.base, data + 22 + 2 * c, uint16_t(c % kCount));
  rex::StoreU32(g.base, data + 24 + 2 * kH, kCount);
  for (uint32_t i = 0; i < kCount; ++i) {
    uint32_t gl = data + 28 + 2 * kH + 16 * i;
    rex::StoreU16(g.base, gl + 4, 16);
    rex::StoreU16(g.base, gl + 6, 24);
    rex::StoreU16(g.base, gl + 10, 12);
    rex::StoreU16(g.base, gl + 14, 0xF000);
  }
  // The texture is kept in the member because CheckTextFrame tells text draws from others by it.
  font_texture = d3d::D3DDevice_CreateTexture(g, 256, 256, 1, 0, 0x18280186);
  uint32_t font = rt.heap().Alloc(sizeof(FontRecord));
  FontSetup(g, font, font_texture, data, size);
  rex::StoreU32(g.base, kFontTable, font);
}

void MakeDrawDevice(BenchGuest& b) {
  rex::Guest g = b.g;
  uint32_t params = b.rt.heap().Alloc(sizeof(d3d::DeviceParams)), out = b.rt.heap().Alloc(4);
  auto& p = g.ref<d3d::DeviceParams>(params);
  p.width = 1280;
  p.height = 720;
  p.back_buffer_format = 0x28280186;
  p.depth_stencil_format = 0x2D200196;
  d3d::Direct3D_CreateDevice(g, 0, 1, 0, 0, params, out);
  // The device's address comes back through the out word and is copied to where the drawing code
  // looks for it.
  rex::StoreU32(g.base, gfx::kDevice, rex::LoadU32(g.base, out));
  rex::StoreU32(g.base, gfx::kPresetCacheA, 0xFFFFFFFF);
  rex::StoreU32(g.base, gfx::kPresetCacheB, 0xFFFFFFFF);
  rex::StoreU32(g.base, gfx::kPresetCacheC, 0xFFFFFFFF);
}

}  // namespace qf::bench
