// The debug-hook notice of the game-play scenes' debug text.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

// The notice's text (image data, UTF-16), printed as its own format.
inline constexpr rex::GuestAddr kDebugHookNoticeText = 0x8201A658;

// While the debug-hook flag is set: the image's notice line (its own format, no values) at the
// notice's scale in text mode two, a line height and a factor above the screen's bottom.
void DrawDebugHookNotice(rex::Guest g);

}  // namespace qf
