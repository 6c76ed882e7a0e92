/*
 * Plays the part of the movie player from a script and records what it is asked. SetScript chooses
 * the behaviour, CreateMoviePlayer builds a guest object whose first word is a table of thunks,
 * and calls through that table land in the Player functions. All of them share g_state, so there
 * is one script position and one record however many players exist.
 */
#include "platform/movie/movie_library.h"

#include "platform/guest_string.h"
#include "platform/host_thunk.h"
#include "rex/log_once.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "rex/runtime.h"

namespace qf::movie {
namespace {

struct StandIn {
  Script script;
  Record record;
  size_t next_status = 0;
  rex::OnceFlag unavailable_noted;
};
StandIn g_state;

uint32_t PlayerRelease(rex::Guest g, rex::GuestAddr player) {
  g_state.record.calls.push_back("release");
  if (rex::Runtime* rt = rex::Runtime::current()) {
    // The table's thunks stay registered; only the object goes (a released player is never
    // called again).
    g.set_u32(player, 0);
    rt->heap().Free(player);
  }
  return 0;
}

int32_t PlayerDrawFrame(rex::Guest, rex::GuestAddr, uint32_t, uint32_t) {
  g_state.record.calls.push_back("draw");
  // Each call uses up one status: a script of {5, 7} answers 5, then 7, then kStatusEnd from there
  // on.
  const auto& s = g_state.script.statuses;
  return g_state.next_status < s.size() ? s[g_state.next_status++] : kStatusEnd;
}

int32_t PlayerStop(rex::Guest, rex::GuestAddr, uint32_t) {
  g_state.record.calls.push_back("stop");
  return 0;
}

int32_t PlayerGetVideoSize(rex::Guest g, rex::GuestAddr, rex::GuestAddr width,
                           rex::GuestAddr height) {
  g_state.record.calls.push_back("size");
  // On failure neither output word is written.
  if (!g_state.script.size_known) return kFail;
  if (width) g.set_u32(width, g_state.script.width);
  if (height) g.set_u32(height, g_state.script.height);
  return 0;
}

int32_t PlayerSetPictureQuad(rex::Guest g, rex::GuestAddr, rex::GuestAddr vertices) {
  g_state.record.calls.push_back("quad");
  g_state.record.last_quad.clear();
  // Four vertices of five floats, in order: the u of vertex 2 is float 2 * 5 + 3 = 13, at byte 52.
  // Clearing first keeps just the latest quad.
  for (uint32_t i = 0; i < 20; ++i) g_state.record.last_quad.push_back(g.f32(vertices + 4 * i));
  return 0;
}

}  // namespace

int32_t CreateMoviePlayer(rex::Guest g, rex::GuestAddr device, rex::GuestAddr audio_engine,
                          rex::GuestAddr params, rex::GuestAddr out_player) {
  // Cleared before anything can fail, so each error return leaves 0 in the caller's word.
  if (out_player) g.set_u32(out_player, 0);
  std::string path;
  if (params) {
    rex::GuestAddr text = g.u32(params + kParamsPath);
    if (text) path = ReadGuestString(g.base, text, 1024);
  }
  // Recorded before the playable check, so refused creations appear in the record too.
  g_state.record.calls.push_back("create " + path);
  if (!g_state.script.playable) {
    if (g_state.unavailable_noted.First()) {
      rex::MovieLog().warn("movies cannot be played here; \"{}\" is skipped",
                           rex::QuoteForLog(path));
    }
    return kFail;
  }
  rex::Runtime* rt = rex::Runtime::current();
  rex::GuestAddr player = rt ? rt->heap().Alloc(16, 4) : 0;
  rex::GuestAddr table =
      MakeVirtualTable(g, kPlayerSlots,
                       {{kSlotRelease, &rex::GuestEntry<&PlayerRelease>},
                        {kSlotDrawFrame, &rex::GuestEntry<&PlayerDrawFrame>},
                        {kSlotStop, &rex::GuestEntry<&PlayerStop>},
                        {kSlotGetVideoSize, &rex::GuestEntry<&PlayerGetVideoSize>},
                        {kSlotSetPictureQuad, &rex::GuestEntry<&PlayerSetPictureQuad>}});
  if (!player || !table) return int32_t(0x8007000E);
  g.set_u32(player, table);
  g.set_u32(player + 4, device);
  g.set_u32(player + 8, audio_engine);
  if (out_player) g.set_u32(out_player, player);
  // A new player starts the scripted statuses from the beginning, even if the previous one stopped
  // halfway.
  g_state.next_status = 0;
  return 0;
}

int32_t BackgroundMusicOverride(rex::Guest) {
  g_state.record.music_overridden = true;
  // The flag holds the latest state and does not nest: two overrides and one restore leave it
  // false, with counts of 2 and 1.
  ++g_state.record.overrides;
  return 0;
}

int32_t BackgroundMusicRestore(rex::Guest) {
  g_state.record.music_overridden = false;
  ++g_state.record.restores;
  return 0;
}

void SetScript(Script script) {
  g_state.script = std::move(script);
  g_state.next_status = 0;
}
// Refers to the live record, so later calls show through it and Reset empties it.
const Record& Recorded() {
  return g_state.record;
}
void Reset() {
  // Also renews the once-flag, so the next refused movie is logged again.
  g_state = {};
}

}  // namespace qf::movie
