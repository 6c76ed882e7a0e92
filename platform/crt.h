// The C runtime and system allocator of the game image, as the translated code calls them. All
// allocations come from the runtime's guest heap; operator new answers 0 when it is exhausted
// (it never throws), and every creator of the game copes with that.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::crt {

using rex::Guest;
using rex::GuestAddr;

GuestAddr OperatorNew(Guest g, uint32_t size);
void OperatorDelete(Guest g, GuestAddr block);
GuestAddr OperatorNewArray(Guest g, uint32_t size);
void OperatorDeleteArray(Guest g, GuestAddr block);

GuestAddr Memcpy(Guest g, GuestAddr dst, GuestAddr src, uint32_t n);
GuestAddr Memmove(Guest g, GuestAddr dst, GuestAddr src, uint32_t n);
GuestAddr Memset(Guest g, GuestAddr dst, int32_t value, uint32_t n);
int32_t Memcmp(Guest g, GuestAddr a, GuestAddr b, uint32_t n);
uint32_t Strlen(Guest g, GuestAddr s);
int32_t Strcmp(Guest g, GuestAddr a, GuestAddr b);
GuestAddr Strcpy(Guest g, GuestAddr dst, GuestAddr src);
uint32_t Wcslen(Guest g, GuestAddr s);
int32_t Wcscmp(Guest g, GuestAddr a, GuestAddr b);
GuestAddr Wcscpy(Guest g, GuestAddr dst, GuestAddr src);

// Adds a guest function to the exit list; 0 on success, -1 when the function address is 0.
int32_t Atexit(Guest g, GuestAddr function);
// Calls the exit list, last registered first, and empties it.
void RunExitList(Guest g);
uint32_t ExitListSize();

// The system allocator. Attribute word: bit 31 physical memory (aligned to 1 << bits 24-27),
// bit 30 fill with zeros; bits 16-23 allocator id; bits 28-29 protection index.
GuestAddr SdkAlloc(Guest g, uint32_t size, uint32_t attributes);
void SdkFree(Guest g, GuestAddr block, uint32_t attributes);

// Forgets the exit list (a fresh runtime in tests).
void ResetCrtState();

}  // namespace qf::crt
