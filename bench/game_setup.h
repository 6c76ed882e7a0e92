// What the frame benchmarks share: the game's start-up sequence on a benchmark guest with a font of
// 128 glyphs, the image words the sprite and text routines read, a pad that holds every button,
// and a sprite pack of two animations.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "bench/bench_guest.h"
#include "rex/input/input_system.h"
#include "rex/ppc/class_table.h"

namespace qf::bench {

// One pad with every button down and both sticks pushed.
class HeldPad final : public rex::input::InputDriver {
 public:
  HeldPad() : InputDriver(nullptr) {}
  uint32_t Setup() override { return 0; }
  void EnumerateDevices(std::vector<rex::input::DeviceInfo>& out) override;
  uint32_t GetState(uint64_t, rex::input::X_INPUT_STATE* s) override;
  uint32_t GetCapabilities(uint64_t, uint32_t, rex::input::X_INPUT_CAPABILITIES*) override {
    return 0;
  }
  uint32_t SetState(uint64_t, rex::input::X_INPUT_VIBRATION*) override { return 0; }
  uint32_t GetKeystroke(uint64_t, uint32_t, rex::input::X_INPUT_KEYSTROKE*) override {
    return 4306;
  }
};

// A runtime configuration whose input system has one HeldPad.
rex::RuntimeConfig WithHeldPad();

// The image words the sprite routines read (coordinates, sizes, the jitter generator) and the full
// sprite's virtual table.
void SetSpriteImageWords(BenchGuest& b);
// A word at each image-table slot the rows of `classes` name (code addresses from `code` on, 4
// apart), which the class pass then answers with the classes' routines, as the game's image has
// them (the program stops when one is left unbound); answers the first address after them.
uint32_t PlantClassWords(BenchGuest& b, std::span<const rex::ClassTable* const> classes,
                         uint32_t code);
// PlantClassWords for the quad sprite classes.
uint32_t LayOutQuadSpriteTables(BenchGuest& b, uint32_t code);
// A 1280 x 720 stand-in device in the graphics area's device word, the preset caches empty.
void MakeDrawDevice(BenchGuest& b);
// A pack of two animations of four frames over four 32 x 48 cells, sixteen palette pages.
uint32_t BuildSpritePack(BenchGuest& b);

// The game after its start-up sequence (the draw lists, the device, the text objects, the sound
// and input globals), with the image words of the text routines, the present routine's frame hook
// answered by the device (its limiter is off: the benchmarks measure the translated code) and a
// font of 128 glyphs of 16 x 24. Stops the threads the start-up started when it goes.
struct StartedGame : BenchGuest {
  explicit StartedGame(rex::RuntimeConfig config);
  StartedGame();
  ~StartedGame();

  // The font's texture, which the text's quads are drawn with.
  uint32_t font_texture = 0;

  // One frame of GameMainFrame on the recording device after `queue` (which may queue nothing
  // where the frame's own steps queue the text): the frame is to draw `strings` strings on the
  // global text object (each with its drop shadow when `shadowed`) with the font's texture and
  // leave the object's queue empty. Answers what it did otherwise, or an empty text. Recording is
  // off again afterwards.
  std::string CheckTextFrame(uint32_t strings, bool shadowed, const std::function<void()>& queue);

 private:
  void Start();
  void BuildFont();
};

}  // namespace qf::bench
