/*
 * Keeps a guest movie record in step with the platform player it points to: it sets up a closed
 * record, stops and releases the player, and places the picture quad. The record's player word
 * carries the state: while it is zero, stop, release and placement return at once. Teardown runs
 * from delete through destroy and stop to release.
 */
#include "quillfang_pch.h"

#include "core/movie_player.h"
#include "platform/movie_player.h"
#include "platform/guest_std_string.h"

namespace qf {

void MovieRecordInit(Guest g, GuestAddr record) {
  auto& r = g.ref<MovieRecord>(record);
  r.vtable = kMovieRecordVTable;
  r.layer = kMovieLayer;
  r.sort_key = 0;
  r.player = 0u;
  stl::String::Init(g, record + kMoviePathOffset);
  r.fit = 0;
}

// The player word is cleared after the release call, and the background music is restored only if
// there was a player, so a second release does nothing.
void MovieRelease(Guest g, GuestAddr record) {
  auto& r = g.ref<MovieRecord>(record);
  GuestAddr player = r.player;
  if (!player) return;
  rex::CallVirtual(g, player, movie::kSlotRelease);
  r.player = 0u;
  movie::BackgroundMusicRestore(g);
}

void MovieStop(Guest g, GuestAddr record) {
  GuestAddr player = g.ref<MovieRecord>(record).player;
  if (!player) return;
  rex::CallVirtual(g, player, movie::kSlotStop, 0u);
  // The word is read again because the stop call may already have closed the record; the player
  // must not be released twice.
  if (g.ref<MovieRecord>(record).player) MovieRelease(g, record);
}

void MovieRecordDestroy(Guest g, GuestAddr record) {
  g.ref<MovieRecord>(record).vtable = kMovieRecordVTable;
  // Stopping comes first, so the path string still exists while the player is being called.
  MovieStop(g, record);
  stl::String::Destroy(g, record + kMoviePathOffset);
}

GuestAddr MovieRecordDelete(Guest g, GuestAddr record, uint32_t flags) {
  MovieRecordDestroy(g, record);
  if (flags & 1) crt::OperatorDelete(g, record);
  return record;
}

void MovieSetPictureQuad(Guest g, GuestAddr record, int32_t fit) {
  auto& r = g.ref<MovieRecord>(record);
  GuestAddr player = r.player;
  if (!player) return;
  float width = g.f32(addr::kMovieDefaultWidth);
  float height = g.f32(addr::kMovieHeight);
  {
    rex::GuestStackFrame frame(g, 8);
    GuestAddr size = frame.addr();
    if (rex::CallVirtual<int32_t>(g, player, movie::kSlotGetVideoSize, size, size + 4) == 0) {
      width = float(g.u32(size));
      height = float(g.u32(size + 4));
    }
  }
  // With fit, only the aspect is kept: a 1280 by 720 video gets the default height and 1280 / 720,
  // about 1.78, times that as its width. Without it the quad has the video's own size, or the
  // defaults when the size call returns nonzero.
  if (fit) {
    // A zero height gives an infinite or undefined aspect, as the guest's division would; the
    // player then gets a degenerate quad, which it draws as nothing.
    float aspect = width / height;
    height = g.f32(addr::kMovieHeight);
    width = height * aspect;
  }
  float half = g.f32(addr::kHalf);
  float hw = half * width, hh = half * height;
  float cx = g.f32(addr::kMovieCentreX), cy = g.f32(addr::kMovieCentreY);
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  const float corners[4][5] = {{cx - hw, cy - hh, half, lo, lo},
                               {cx + hw, cy - hh, half, hi, lo},
                               {cx - hw, cy + hh, half, lo, hi},
                               {cx + hw, cy + hh, half, hi, hi}};
  for (int i = 0; i < 4; ++i) {
    auto& v = r.vertices[i];
    v.x = corners[i][0];
    v.y = corners[i][1];
    v.z = corners[i][2];
    v.u = corners[i][3];
    v.v = corners[i][4];
  }
  rex::CallVirtual(g, player, movie::kSlotSetPictureQuad, record + 16);
  // Stored only when a player was there to place; a closed record keeps its earlier flag.
  g.ref<MovieRecord>(record).fit = uint8_t(fit);
}

uint32_t MovieIsClosed(Guest g, GuestAddr record) {
  return g.ref<MovieRecord>(record).player == 0u ? 1 : 0;
}

uint8_t MovieGetFitFlag(Guest g, GuestAddr record) { return g.ref<MovieRecord>(record).fit; }

}  // namespace qf
