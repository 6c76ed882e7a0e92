// The movie-player library of the game image and the system's background-music override, as the
// game's movie front end calls them. Nothing here decodes video: by default the player cannot be
// created (the front end then leaves the movie closed and the game goes on). Tests script a player
// that reports a video size and a sequence of frame statuses, and read what it was asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rex/ppc/guest.h"

namespace qf::movie {

// Status of the draw-frame call once the last frame has been shown.
inline constexpr int32_t kStatusEnd = 0x16660026;
inline constexpr int32_t kFail = int32_t(0x80004005);

// Virtual slots of the player object. The library's own numbering is not given; this is ours.
inline constexpr uint32_t kSlotRelease = 2;
inline constexpr uint32_t kSlotDrawFrame = 3;       // (player, 0, 0) -> status
inline constexpr uint32_t kSlotStop = 4;            // (player, 0)
inline constexpr uint32_t kSlotGetVideoSize = 5;    // (player, &width, &height) -> 0 on success
inline constexpr uint32_t kSlotSetPictureQuad = 6;  // (player, four {x, y, z, u, v} vertices)
inline constexpr uint32_t kPlayerSlots = 7;

// Parameter block of the creation call (72 bytes): +0 1, +32 the file path (narrow text).
inline constexpr uint32_t kParamsSize = 72;
inline constexpr uint32_t kParamsPath = 32;

// Creates a player for the movie named in the parameter block and stores it at `out_player`;
// answers 0, or a negative HRESULT with 0 stored.
int32_t CreateMoviePlayer(rex::Guest g, rex::GuestAddr device, rex::GuestAddr audio_engine,
                          rex::GuestAddr params, rex::GuestAddr out_player);

// XMP background music: the system's own music is held while a movie plays.
int32_t BackgroundMusicOverride(rex::Guest g);
int32_t BackgroundMusicRestore(rex::Guest g);

// A scripted player for tests.
struct Script {
  bool playable = false;
  bool size_known = true;
  uint32_t width = 0, height = 0;
  std::vector<int32_t> statuses;  // one per draw-frame call; kStatusEnd once they run out
};
struct Record {
  std::vector<std::string> calls;  // "create <path>", "draw", "stop", "release", "size", "quad"
  std::vector<float> last_quad;    // the 20 floats of the last picture quad
  bool music_overridden = false;
  int overrides = 0, restores = 0;
};
void SetScript(Script script);
const Record& Recorded();
void Reset();

}  // namespace qf::movie
