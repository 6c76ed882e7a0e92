// What a run asked to be heard: every sound effect, voice and music track requested by id, with
// how often. The play data holds no sound banks and the play image no cue names, so no request
// would reach the engine; the watch gives each id a name of its own (a word no one reads, which
// says the id) and puts a listening bank in every bank slot that holds none. The listening bank
// knows no cue: each request goes on as on a bank without it (no sound plays, the request
// answers 0), and the watch counts it.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "rex/ppc/guest.h"
#include "tests/play/support/play_game.h"

namespace qf::test {

// What a request asked for.
enum class SoundKind { kEffect, kVoice, kMusic };

struct Sounds {
  // The requests by what and which id.
  std::map<std::pair<SoundKind, int>, int> requests;
  // A request by a name no id gave (an image's own name).
  int otherNames = 0;
  // The record's figure of a request: "sound effect 831 requests".
  static std::string Figure(SoundKind kind, int id);
  bool operator==(const Sounds&) const = default;
};

class SoundWatch {
 public:
  // Gives the ids their names and the empty bank slots the listening bank; after the start-up.
  explicit SoundWatch(PlayGame& game);
  ~SoundWatch();
  SoundWatch(const SoundWatch&) = delete;
  SoundWatch& operator=(const SoundWatch&) = delete;

  const Sounds& sounds() const { return sounds_; }

 private:
  static uint16_t CueIndex(rex::Guest g, rex::GuestAddr bank, rex::GuestAddr name);

  PlayGame& game_;
  rex::GuestAddr block_ = 0;
  Sounds sounds_;
  static inline SoundWatch* current_ = nullptr;
};

}  // namespace qf::test
