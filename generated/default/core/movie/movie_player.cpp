/*
 * Plays a movie through a record that holds at most one player. After MovieRecordInit, MovieStart
 * builds the path, creates the player, sizes its picture and overrides the background music;
 * MovieDraw then shows frames until the player reports its end or an error. Closing from
 * MovieDraw, MovieStop or MovieRecordDestroy goes through MovieRelease, which clears the player
 * field and restores the music. That field is the shared state: while it is 0, drawing, stopping
 * and sizing return at once.
 */
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_init.h"
#include "core/files/file_loading.h"
#include "core/image_constants.h"
#include "core/movie/movie_player.h"
#include "core/sound/audio_device.h"
#include "platform/crt/std_string.h"
#include "platform/d3d/d3d_device.h"
#include "platform/movie/movie_library.h"

namespace qf {

void MovieStart(Guest g, GuestAddr record, GuestAddr name, int32_t fit) {
  GuestAddr engine = g.u32(kAudioEngine);
  // A record that already has a player is left as it is, so another movie can start only after a
  // stop or release.
  if (!engine || !name || g.ref<MovieRecord>(record).player) return;
  GuestAddr path = record + kMoviePathOffset;
  {
    stl::LocalString<stl::String> full(g);
    MakeFilePath(g, full.addr(), name);
    // The path is kept in the record because the parameters below point at its characters, and the
    // local string is gone by then.
    stl::String::Assign(g, path, full.data(), stl::String::Length(g, full.addr()));
  }
  int32_t hr;
  {
    rex::GuestStackFrame frame(g, movie::kParamsSize);
    GuestAddr params = frame.addr();
    g.set_u32(params, 1);
    g.set_u32(params + movie::kParamsPath, stl::String::Data(g, path));
    hr = movie::CreateMoviePlayer(g, GetD3DDevice(g), engine, params, record + 12);
  }
  if (hr >= 0) MovieSetPictureQuad(g, record, fit);
  movie::BackgroundMusicOverride(g);
  // A movie that did not start gives the music back at once: no release would ever restore it.
  if (!g.ref<MovieRecord>(record).player) movie::BackgroundMusicRestore(g);
}

void MovieDraw(Guest g, GuestAddr record) {
  GuestAddr player = g.ref<MovieRecord>(record).player;
  if (!player) return;
  GuestAddr device = GetD3DDevice(g);
  using namespace d3d;
  // These states are read before the player draws and written back afterwards, so its own settings
  // do not leak into later drawing. Blending is not among them: it is still off as far as this
  // routine is concerned.
  uint32_t address_u = D3DDevice_GetSamplerAddressU(g, device, 0);
  uint32_t address_v = D3DDevice_GetSamplerAddressV(g, device, 0);
  uint32_t min_filter = D3DDevice_GetSamplerMinFilter(g, device, 0);
  uint32_t mag_filter = D3DDevice_GetSamplerMagFilter(g, device, 0);
  uint32_t z_enable = D3DDevice_GetZEnable(g, device);
  uint32_t cull = D3DDevice_GetCullMode(g, device);
  uint32_t viewport = D3DDevice_GetViewportEnable(g, device);
  D3DDevice_SetAlphaBlendEnable(g, device, 0);
  int32_t status = rex::CallVirtual<int32_t>(g, player, movie::kSlotDrawFrame, 0u, 0u);
  WriteFetchField(g, device, 0, kFetchAddressU, address_u);
  WriteFetchField(g, device, 0, kFetchAddressV, address_v);
  D3DDevice_SetSamplerMinFilter(g, device, 0, min_filter);
  D3DDevice_SetSamplerMagFilter(g, device, 0, mag_filter);
  D3DDevice_SetZEnable(g, device, z_enable);
  D3DDevice_SetCullMode(g, device, cull);
  D3DDevice_SetViewportEnable(g, device, viewport);
  // Released only after the device states are back; the next draw then finds no player and
  // returns.
  if (status < 0 || status == movie::kStatusEnd) MovieRelease(g, record);
}

void MovieRecordInit(Guest g, GuestAddr record) {
  auto& r = g.ref<MovieRecord>(record);
  r.vtable = MovieRecord::kVTable;
  r.layer = kMovieLayer;
  r.sortKey = 0;
  // MovieStart takes a nonzero player for a running movie, so this must be 0 before the first
  // start.
  r.player = 0u;
  stl::String::Construct(g, record + kMoviePathOffset);
  r.fit = 0;
}

void MovieRelease(Guest g, GuestAddr record) {
  auto& r = g.ref<MovieRecord>(record);
  GuestAddr player = r.player;
  if (!player) return;
  rex::CallVirtual(g, player, movie::kSlotRelease);
  // Clearing the field makes a second release return early, so the music is restored once per
  // player.
  r.player = 0u;
  movie::BackgroundMusicRestore(g);
}

void MovieStop(Guest g, GuestAddr record) {
  GuestAddr player = g.ref<MovieRecord>(record).player;
  if (!player) return;
  rex::CallVirtual(g, player, movie::kSlotStop, 0u);
  // The field is read again after the stop call, in case the player was released meanwhile.
  if (g.ref<MovieRecord>(record).player) MovieRelease(g, record);
}

void MovieRecordDestroy(Guest g, GuestAddr record) {
  LeaveDrawLists(g, record);
  g.ref<MovieRecord>(record).vtable = MovieRecord::kVTable;
  MovieStop(g, record);
  // The path goes last, since the player was created with a pointer to its characters.
  stl::String::Destruct(g, record + kMoviePathOffset);
}

void MovieSetPictureQuad(Guest g, GuestAddr record, int32_t fit) {
  auto& r = g.ref<MovieRecord>(record);
  GuestAddr player = r.player;
  if (!player) return;
  float width = g.f32(addr::kMovieDefaultWidth);
  float height = g.f32(addr::kScreenHeight);
  {
    rex::GuestStackFrame frame(g, 8);
    GuestAddr size = frame.addr();
    // Only an answer of 0 replaces the default size.
    if (rex::CallVirtual<int32_t>(g, player, movie::kSlotGetVideoSize, size, size + 4) == 0) {
      width = float(g.u32(size));
      height = float(g.u32(size + 4));
    }
  }
  // Fitting keeps the aspect and fills the screen height: at a screen height of 720, a 640 x 480
  // video becomes 960 x 720. Without it the video keeps its own size.
  if (fit) {
    // A zero height gives an infinite or undefined aspect, as the guest's division would; the
    // player then gets a degenerate quad, which it draws as nothing.
    float aspect = width / height;
    height = g.f32(addr::kScreenHeight);
    width = height * aspect;
  }
  float half = g.f32(addr::kHalf);
  float hw = half * width, hh = half * height;
  float cx = g.f32(addr::kScreenCentreX), cy = g.f32(addr::kScreenCentreY);
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  // Left then right at cy - hh, then left and right at cy + hh. A centre of 640 and a half width
  // of 480 put x at 160 and 1120.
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
  // Reached only with a player, so the flag tells the fit last applied.
  g.ref<MovieRecord>(record).fit = uint8_t(fit);
}

uint32_t MovieIsClosed(Guest g, GuestAddr record) {
  return g.ref<MovieRecord>(record).player == 0u ? 1 : 0;
}

uint8_t MovieGetFitFlag(Guest g, GuestAddr record) {
  return g.ref<MovieRecord>(record).fit;
}

}  // namespace qf
