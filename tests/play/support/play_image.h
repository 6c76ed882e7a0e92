// The play image: a synthetic game image laid out in guest memory for the play runs. Every
// declared class table of the image gets its words from the declarations (a newly declared class
// joins without other code), the quad sprites' tables the routines built for them, and
// the image words the built code reads plausible values, by name, from one table; the start-up
// tables list the built initialisers, which the play runs' start-up runs as the entry point does.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "rex/ppc/guest.h"
#include "rex/runtime.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

struct PlayImage {
  // Table word address -> the code address planted there.
  std::map<rex::GuestAddr, rex::GuestAddr> classWords;
  uint32_t namedWords = 0;
  // Entries of the image's object initialiser table.
  uint32_t initialisers = 0;
};

// The fighter kinds the tree builds: the kinds of the fighter factory's kind table whose class
// constructor `runtime` answers, in kind order. Each has its kind record on the play image and its
// file in the play data.
std::vector<uint8_t> BuiltFighterKinds(const rex::Runtime& runtime);

// Lays the image out on the runtime of `image`; the caller runs the class pass afterwards.
PlayImage PlantPlayImage(rex::Guest g, rex::Runtime& runtime, ImageBuilder& image);
// After the class pass: the fighters' data that the built code lays out at run time (the kind
// records, the controllers' words, the frame tables, the stage files and the shots' frame data).
// The tables the pass lays out are the program's own: nothing is written into them.
void PlantRunTimeFighterData(rex::Guest g);

}  // namespace qf::test
