// The texts of the developer pages that no known word of the game image holds: line labels,
// value formats and the profile page's table of texts. They are laid out once per run in a guest
// block of their own (zero-ended wide texts), so that the pages hand them to the formatter and
// the text object as the game does. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Where each page's texts begin in the table below, and the shared formats.
enum class PageText : uint16_t {
  kSwitchLabels = 0,            // 9: DebugSwitchPage
  kGraphicsLabels = 9,          // 20
  kSceneWorkLabels = 29,        // 21
  kScaleLabels = 50,            // 5
  kProfileLabels = 55,          // 15
  kProfileChoices = 70,         // kProfileChoiceCount: the texts line 14 chooses from
  kMarkText = 73,               // the switch page's confirmation mark
  kIntegerFormat = 74,          // one integer
  kFloatFormat = 75,            // one float
  kFloatPairFormat = 76,        // a float and its reference value
  kTextFormat = 77,             // one wide text
  kCount = 78,
};
inline constexpr uint32_t kProfileChoiceCount = 3;

inline constexpr std::u16string_view kPageTexts[] = {
    // DebugSwitchPage
    u"DEBUG SWITCH 0", u"DEBUG SWITCH 1", u"DEBUG SWITCH 2", u"DEBUG SWITCH 3", u"REFILL GAUGE A",
    u"REFILL GAUGE B", u"EMPTY GAUGE A", u"SWITCH C", u"DROP CONTROLLERS",
    // DebugGraphicsPage
    u"ADJUST A", u"ADJUST B", u"ADJUST C", u"RAMP START ALPHA", u"RAMP END ALPHA",
    u"PREFILTER X", u"COMPOSITE X", u"COMPOSITE Y", u"PREFILTER Y", u"SECONDARY AMOUNT",
    u"SECONDARY W", u"SECONDARY Z", u"COMPOSITE W", u"COMPOSITE C1", u"GAUSSIAN",
    u"COMPOSITION", u"COLOUR ADJUST", u"BLUR", u"SUB-PASS", u"FRAME BYTE A",
    // DebugSceneWorkPage: vectors 4, 1, 2, 3, 5, 6, 7, three components each
    u"VECTOR 4 X", u"VECTOR 4 Y", u"VECTOR 4 Z", u"VECTOR 1 X", u"VECTOR 1 Y", u"VECTOR 1 Z",
    u"VECTOR 2 X", u"VECTOR 2 Y", u"VECTOR 2 Z", u"VECTOR 3 X", u"VECTOR 3 Y", u"VECTOR 3 Z",
    u"VECTOR 5 X", u"VECTOR 5 Y", u"VECTOR 5 Z", u"VECTOR 6 X", u"VECTOR 6 Y", u"VECTOR 6 Z",
    u"VECTOR 7 X", u"VECTOR 7 Y", u"VECTOR 7 Z",
    // DebugScalePage
    u"LAYER 1", u"LAYER 2", u"LAYER 3", u"STRIP START DEPTH", u"STRIP SPAN",
    // DebugProfilePage
    u"VARIANT", u"OPTION", u"FLAG 0", u"FLAG 1", u"FLAG 2", u"FLAG 3", u"FLAG 4", u"FLAG 5",
    u"FLAG 6", u"FLAG 7", u"FLAG 8", u"FLAG 9", u"FLAG 10", u"RATE", u"DIFFICULTY",
    u"EASY", u"NORMAL", u"HARD",
    // shared
    u"DONE", u"%d", u"%.3f", u"%.3f / %.3f", u"%s",
};
static_assert(std::size(kPageTexts) == size_t(PageText::kCount));

// The guest address of text `first` + `index` (0 when the guest heap is exhausted).
GuestAddr DebugPageText(Guest g, PageText first, uint32_t index = 0);

}  // namespace qf
