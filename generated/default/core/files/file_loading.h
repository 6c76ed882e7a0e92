// Game file paths on the data device, and whole-file loads that block the calling thread.
// Stateless; any guest thread may call them.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Builds the path of a game file into the narrow string at `path` (its first 24 bytes; constructed
// here, the caller destructs it): the device prefix of the image, its separator character, then
// `name`.
// Answers false when the string could not get the memory (it then holds what fitted).
bool BuildFilePath(Guest g, GuestAddr path, GuestAddr name);
// The game's routine: BuildFilePath without the answer.
void MakeFilePath(Guest g, GuestAddr path, GuestAddr name);

// Reads the whole file into a new block of memory `kind` and answers it (the caller frees it with
// FreeMemoryOfKind), storing the exact size at `size_out` when that is not 0. A file that cannot be
// opened, or a block that cannot be had, answers 0 and leaves the size alone. A read that fails or
// comes up short is fatal: it is logged with the file's name and the game leaves for the
// dashboard.
GuestAddr LoadFileSync(Guest g, GuestAddr name, GuestAddr size_out, int32_t kind);

// Opens a game file for unbuffered overlapped reads; the handle, or 0xFFFFFFFF. The caller closes
// it.
uint32_t OpenFileForStreaming(Guest g, GuestAddr name);

}  // namespace qf
