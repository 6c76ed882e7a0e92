// The controller words of the training partners' kind records on the play image.
#pragma once

#include "rex/ppc/guest.h"

namespace qf::test {

// After the kind records are laid out (the image's and those the built code lays out at run
// time): the controller word of each kind that the arena rows seat as scene 10's partner.
void PlantPartnerControllerWords(rex::Guest g);

}  // namespace qf::test
