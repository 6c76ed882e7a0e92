/*
 * Supplies an empty routine that returns at once, leaving guest memory untouched.
 */
#include "platform/library_initialisers.h"

namespace qf::platform_init {

void LibraryInitialiser(rex::Guest) {}

}  // namespace qf::platform_init
