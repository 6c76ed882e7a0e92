// The fixture of the sprite and composition tests: the drawing fixture (a recording device wired
// into the graphics area, the game's function entries, the quad sprite classes) plus the frame
// sprite classes bound over words planted in their image tables, the image constants of the
// composition pass and the kernels seeded with the values of a Gaussian (mirror factor -1, kernel
// factor 2, normalisation 2 pi and pi), and the graphics-area textures and targets the composition
// pass reads.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/core/support/draw_fixture.h"

namespace qf::test {

class SpriteTest : public DrawTest {
 protected:
  SpriteTest();

  // The textures of TargetTextureTable entries 0 to 5 and the scene copy; surfaces of the target
  // surface table (entry 0 is the device's colour target).
  std::array<rex::GuestAddr, 6> target_texture{};
  std::array<rex::GuestAddr, 6> target_surface{};
  rex::GuestAddr scene_copy = 0;
  rex::GuestAddr frame_target = 0;

  // A composition context with the device, its three textures, a declaration, shaders (fake
  // addresses 0x5000 + 4 x pixel-shader number) and its start values; stored at the graphics-area
  // word the composition pass reads.
  rex::GuestAddr MakeContext();
  // Gives a constructed context what graphics initialisation would: the device, the textures,
  // the declaration and the shaders; stores it at the graphics-area word and clears the recording.
  void SetUpContext(rex::GuestAddr context);
  rex::GuestAddr Texture(uint32_t width, uint32_t height);
  static constexpr rex::GuestAddr PixelShader(uint32_t n) { return 0x5000 + 4 * n; }
  static constexpr rex::GuestAddr kVertexShader5 = 0x6014;

  // The destinations of every resolve recorded so far, in order.
  std::vector<rex::GuestAddr> Resolves() const;
  // The recorded call names, in order, without the getters.
  std::vector<std::string> Setters() const;
};

}  // namespace qf::test
