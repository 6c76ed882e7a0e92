// The texts of the developer pages that no known word of the game image holds: line labels,
// value formats, the profile page's table of texts and the formats of the fighter status columns
// built here. They are laid out once per run in a guest block of their own (zero-ended wide
// texts), so that the pages hand them to the formatter and the text object as the game does.
// Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

namespace page_texts {

inline constexpr std::u16string_view kSwitchLabels[] = {
    u"DEBUG SWITCH 0", u"DEBUG SWITCH 1", u"DEBUG SWITCH 2", u"DEBUG SWITCH 3",  u"REFILL GAUGE A",
    u"REFILL GAUGE B", u"EMPTY GAUGE A",  u"SWITCH C",       u"DROP CONTROLLERS"};
inline constexpr std::u16string_view kGraphicsLabels[] = {
    u"ADJUST A",    u"ADJUST B",      u"ADJUST C",    u"RAMP START ALPHA", u"RAMP END ALPHA",
    u"PREFILTER X", u"COMPOSITE X",   u"COMPOSITE Y", u"PREFILTER Y",      u"SECONDARY AMOUNT",
    u"SECONDARY W", u"SECONDARY Z",   u"COMPOSITE W", u"COMPOSITE C1",     u"GAUSSIAN",
    u"COMPOSITION", u"COLOUR ADJUST", u"BLUR",        u"SUB-PASS",         u"FRAME BYTE A"};
// Vectors 4, 1, 2, 3, 5, 6, 7, three components each.
inline constexpr std::u16string_view kSceneWorkLabels[] = {
    u"VECTOR 4 X", u"VECTOR 4 Y", u"VECTOR 4 Z", u"VECTOR 1 X", u"VECTOR 1 Y", u"VECTOR 1 Z",
    u"VECTOR 2 X", u"VECTOR 2 Y", u"VECTOR 2 Z", u"VECTOR 3 X", u"VECTOR 3 Y", u"VECTOR 3 Z",
    u"VECTOR 5 X", u"VECTOR 5 Y", u"VECTOR 5 Z", u"VECTOR 6 X", u"VECTOR 6 Y", u"VECTOR 6 Z",
    u"VECTOR 7 X", u"VECTOR 7 Y", u"VECTOR 7 Z"};
inline constexpr std::u16string_view kScaleLabels[] = {u"LAYER 1", u"LAYER 2", u"LAYER 3",
                                                       u"STRIP START DEPTH", u"STRIP SPAN"};
inline constexpr std::u16string_view kProfileLabels[] = {
    u"VARIANT", u"OPTION", u"FLAG 0", u"FLAG 1", u"FLAG 2",  u"FLAG 3", u"FLAG 4",    u"FLAG 5",
    u"FLAG 6",  u"FLAG 7", u"FLAG 8", u"FLAG 9", u"FLAG 10", u"RATE",   u"DIFFICULTY"};
// What the profile page's line 14 chooses from (a signed index).
inline constexpr std::u16string_view kProfileChoices[] = {u"EASY", u"NORMAL", u"HARD"};
inline constexpr std::u16string_view kShared[] = {
    u"DONE",         // the switch page's confirmation mark
    u"%d",           // one integer
    u"%.3f",         // one float
    u"%.3f / %.3f",  // a float and its reference value
    u"%s",           // one wide text
};
// The fighter status columns: one format per line.
inline constexpr std::u16string_view kRecordColumn1[] = {
    u"BODY %d %08X",     u"X %d %08X",       u"Y %d %08X",       u"Z %d %08X",
    u"VX %d %08X",       u"VY %d %08X",      u"VZ %d %08X",      u"AX %d %08X",
    u"AY %d %08X",       u"AZ %d %08X",      u"SPAWN A %u %04X", u"SPAWN B %u %04X",
    u"SCALE %d %08X",    u"SCALE X %d %08X", u"SCALE Y %d %08X", u"FACTOR X %d %08X",
    u"FACTOR Y %d %08X", u"LAYER %d %d",     u"HALF 74 %d %d",   u"HALF 76 %d %d",
    u"TIMER %d %d",      u"HALF 80 %d %d",   u"SPEED %d %d",     u"KIND %u %u",
    u"FACING %d %d",     u"SHAKE %d %d",     u"OFFSET %d %d"};
inline constexpr std::u16string_view kRecordColumn3[] = {
    u"LEVEL %u %u",    u"STAT 1 %u %u",   u"STAT 2 %u %u",   u"STAT 3 %u %u",   u"STAT 4 %u %u",
    u"STAT 5 %u %u",   u"STAT 6 %u %u",   u"STARTED %d %d",  u"FOLLOW %d %d",   u"REACTION %d %d",
    u"CODE %u %u",     u"STRENGTH %u %u", u"SHAKE %u %u",    u"JUMPS %u %u",    u"AREA %u %u",
    u"EXEMPT %d %d",   u"BYTE 241 %u %u", u"BYTE 242 %u %u", u"JUGGLE %d %08X", u"ACTION %d %d",
    u"BYTE 249 %d %d", u"BYTE 250 %d %d"};
inline constexpr std::u16string_view kDetailColumn1[] = {
    u"SMALL 0 %d %d",  u"SMALL 2 %d %d",  u"BYTE 312 %u %u", u"BYTE 313 %u %u",
    u"BYTE 314 %u %u", u"BYTE 315 %u %u", u"BYTE 316 %u %u", u"BYTE 317 %u %u",
    u"BYTE 318 %u %u", u"BYTE 319 %d %d", u"BOX LISTS %u %u"};
inline constexpr std::u16string_view kDetailColumn2[] = {
    u"FIGHTER %08X",        u"ANIM %d ACTION %d %d",
    u"FRAME %d %d",         u"POS %.3f %.3f",
    u"SCALE %.3f %.3f",     u"STATE %d %d",
    u"STEP %08X %08X",      u"FLOOR %d %d",
    u"BASE R %.3f",         u"BASE G %.3f",
    u"BASE B %.3f",         u"BASE A %.3f",
    u"SOURCE %d",           u"PAD %d",
    u"VIBRATION %d",        u"VIBRATING %u",
    u"PARAM %u %u",         u"OWN %016llX",
    u"TARGET %016llX",      u"NEAREST %016llX",
    u"WORD A %d %d",        u"WORD B %d %d",
    u"OWN SLOT %u %08X",    u"TARGET SLOT %u %08X",
    u"NEAREST SLOT %u %08X"};

}  // namespace page_texts

// The groups of texts, in the order of kPageTextGroups.
enum class PageText : uint8_t {
  kSwitchLabels,
  kGraphicsLabels,
  kSceneWorkLabels,
  kScaleLabels,
  kProfileLabels,
  kProfileChoices,
  kShared,
  kRecordColumn1,
  kRecordColumn3,
  kDetailColumn1,
  kDetailColumn2,
};
inline constexpr std::span<const std::u16string_view> kPageTextGroups[] = {
    page_texts::kSwitchLabels,  page_texts::kGraphicsLabels, page_texts::kSceneWorkLabels,
    page_texts::kScaleLabels,   page_texts::kProfileLabels,  page_texts::kProfileChoices,
    page_texts::kShared,        page_texts::kRecordColumn1,  page_texts::kRecordColumn3,
    page_texts::kDetailColumn1, page_texts::kDetailColumn2};
// The shared texts by place.
inline constexpr uint32_t kMarkText = 0, kIntegerFormat = 1, kFloatFormat = 2, kFloatPairFormat = 3,
                          kTextFormat = 4;
inline constexpr uint32_t kProfileChoiceCount = uint32_t(std::size(page_texts::kProfileChoices));

// The guest address of text `index` of `group` (0 past the group's end or when the guest heap is
// exhausted).
GuestAddr DebugPageText(Guest g, PageText group, uint32_t index = 0);

}  // namespace qf
