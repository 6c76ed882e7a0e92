// The routines of the save image (the layout is in save_image_format.h): building the default
// image, sealing it, checking one that came from storage, bringing it up to date from the live
// blocks and handing it to a storage write, installing a loaded one, and the requests that read
// or remove the save file. Main thread only; the buffer is shared with the storage flows, which
// read or fill it on later frames of the same thread.
#pragma once

#include <cstdint>

#include "core/records/save_image_format.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// Image data: the address of the save file's name, then the addresses of its display names in the
// seven languages.
inline constexpr GuestAddr kSaveFileNames = 0x82913CD4;

// Stores the three block checksums of the image.
QF_ROUTINE(0x824966C0, void, ComputeSaveChecksums, GuestAddr image);
// Default contents in all three blocks (with the live effects of the default settings: sound
// levels and pad output flags), sealed.
QF_ROUTINE(0x8249A868, void, BuildDefaultSaveImage, GuestAddr image);

// The image's verdict; reads nothing outside it and changes nothing.
SaveImageVerdict CheckSaveImageAt(Guest g, GuestAddr image);
// 0 when the image is sound, 1 otherwise (wrong trailer, a checksum that does not match, or a
// table index out of range); the image is left as it was, so asking again gives the same answer.
QF_ROUTINE(0x824984C0, uint32_t, ValidateSaveImage, GuestAddr image);

// True when the live blocks differ from the image's (the pad byte is not compared).
bool LiveBlocksDifferFromSaveImage(Guest g, GuestAddr image);
// Brings the image up to date and seals it: with `reset`, every persistent block (the image's and
// the live ones) gets its defaults; otherwise the live blocks are copied into the image.
void UpdateSaveImage(Guest g, GuestAddr image, bool reset);
// Updates, seals and hands the image to a storage write when anything changed (or when `reset` or
// `force` is set). Answers the storage request's result (1 queued, 0 refused), or 0 when the image
// was already up to date. A refused write gives the image back the contents it had, so that the
// next call finds the change again and writes it.
QF_ROUTINE(0x8249A8F8, uint32_t, WriteSaveImage, GuestAddr image, uint32_t reset, uint32_t force);
// Installs a sound image into the live blocks and applies what they imply (sound levels, picture
// factor, pad output flags, awards). An image that does not pass the checks is refused (logged)
// and the live blocks stay as they were.
QF_ROUTINE(0x8249B458, void, LoadSaveImage, GuestAddr image);

// Queues a read of the save file into `destination`, or into `image` when it is 0.
QF_ROUTINE(0x82496688, uint32_t, RequestSaveLoad, GuestAddr image, GuestAddr destination);
// Starts the request that enumerates the saved-game packages and removes the one holding the save
// file. Neither argument is read by the request.
QF_ROUTINE(0x824966B0, uint32_t, RequestSaveFileSearch, GuestAddr unused, uint32_t passed_on);

}  // namespace qf
