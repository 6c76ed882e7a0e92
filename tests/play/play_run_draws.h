// What a run's frames drew, read from the recording device (the Direct3D stand-in records every
// call): whether what is in play is drawn, and whether the draw lists hand the dispatch anything
// that has been freed.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "rex/guest_heap.h"
#include "rex/ppc/guest.h"
#include "tests/play/support/play_game.h"

namespace qf::test {

// In each frame, what was in play at the frame's draw and had been at the one before (so the
// scene's draw registered it), and what of it the frame drew: the fighters in the fighter slots
// (their sprite), the status plates of the displays attached to them while the plates are shown
// (the HUD) and the effects in the registry. A frame draws one of them when a draw's vertices lie
// in it (its sprite's picture, its plate's or its own block's). The frames with fighters in play
// whose scene's table names no draw (slot 1), which registers nothing of the world, count apart.
// And the draw lists' entries that lie in no live block of the guest heap when the dispatch walks
// them: a freed object's.
struct Draws {
  int sceneUndrawnFrames = 0;
  // A fighter whose sprite shows no cell (its kind's file not yet loaded, no animation started)
  // has nothing to draw: its frames count apart.
  int fighterFramesWithoutCell = 0;
  int fighterFrames = 0, fighterFramesUndrawn = 0;
  int plateFrames = 0, plateFramesUndrawn = 0;
  int effectFrames = 0, effectFramesUndrawn = 0;
  int freedEntries = 0;
  // Where the first fighter or plate left undrawn, and the first freed entry, were seen.
  std::string firstUndrawn, firstFreed;
  bool operator==(const Draws&) const = default;
};

// The start of the live block of the guest heap that holds `address`, or 0 when none does (a freed
// block's address, or one outside the heap). The nearest live block starting at or below it either
// holds it or ends before it.
rex::GuestAddr LiveBlockHolding(const rex::GuestHeap& heap, rex::GuestAddr address);

class DrawWatch {
 public:
  // Records the device's calls from now on and watches the frame's draw dispatch.
  explicit DrawWatch(PlayGame& game);
  ~DrawWatch();
  DrawWatch(const DrawWatch&) = delete;
  DrawWatch& operator=(const DrawWatch&) = delete;

  // After frame `frame`: what it drew of what was in play; the recording is emptied.
  void EndFrame(int frame, Draws& out);

 private:
  struct InPlay {
    std::set<rex::GuestAddr> fighters, plates, effects;
    bool sceneUndrawn = false;
  };
  void AtDispatch();
  // Whether a drawable lies in the guest heap but in no live block of it.
  bool Freed(rex::GuestAddr drawable);
  const std::string& ClassName(rex::GuestAddr table);

  PlayGame& game_;
  InPlay before_, now_;
  int freedThisFrame_ = 0;
  std::string freedWhat_;
  std::unordered_map<rex::GuestAddr, std::string> names_;
  // The block each drawable of the lists was last found in.
  std::unordered_map<rex::GuestAddr, rex::GuestAddr> blockOf_;
};

}  // namespace qf::test
