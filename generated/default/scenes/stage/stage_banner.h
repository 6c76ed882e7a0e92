// The stage banner: the stage's modal choice prompt. A stage script shows one of 19 kinds; the
// banner darkens the screen, lists the kind's choices, lets any player move the cursor and confirm
// one, writes the confirmed choice's value into the game state's choice-result byte and its choice
// flag into the game state's flag set, blinks the choice, and fades away. Scripts wait until its
// state is idle (6) again. A highlighted choice whose flag the saved progress already holds may
// show a picture. Embedded in the stage at +90644; guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/input/input_listener.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The choice list of each kind is the record {list, count} of kTextListTableA (text_lookup.h);
// a list is 4-byte choices {u16 value, u16 text id of text bank 5}.
inline constexpr GuestAddr kChoiceFlagBase = 0x82019744;  // s16 per kind: flag of its choice 0
using addr::kBannerDimStep;
inline constexpr GuestAddr kBannerLineSpacing = 0x82000E84;  // times the font's line height

inline constexpr int32_t kBannerKinds = 19;
inline constexpr int16_t kBannerIdle = 6;
inline constexpr uint32_t kBannerChoiceFlags = 64;
inline constexpr uint32_t kBannerLayout = 6;
inline constexpr int32_t kBannerHighlightBlink = 30;  // state 3
inline constexpr int32_t kBannerHold = 60;            // state 4
inline constexpr int32_t kBannerKindNoPictureLast = 18;
inline constexpr int32_t kBannerKindLastIsNone = 7;  // its last choice shows picture 0
inline constexpr uint32_t kPadUpDown = 0x33, kPadDown = 0x22, kPadA = 0x1000;

struct BannerChoice {
  be<uint16_t> value;
  be<uint16_t> text;
};
static_assert(sizeof(BannerChoice) == 4);
// The records of kTextListTableA (the banner's choice lists) and of the page-set tables B and C.
struct ListRecord {
  be<uint32_t> first;
  be<int32_t> count;
};
static_assert(sizeof(ListRecord) == 8);

// 3,316 bytes.
struct StageBanner {
  static constexpr GuestAddr kVTable = 0x82019878;
  static constexpr uint32_t kSlotDeletingDestructor = 0;
  static constexpr int16_t kIdle = 6;  // the state in which no choice shows

  be<uint32_t> vtable;
  TextObject text;   // +4
  Fader backdrop;    // +192
  StateLatch state;  // +420: 0..5 showing, 6 idle
  uint8_t pad430[2];
  TimedCallbackSlot holdTimer;  // +432
  InputListener listeners[12];  // +448: listener k reads pad k
  be<int32_t> kind;             // +2944
  be<int32_t> cursor;           // +2948
  be<float> dimLevel;           // +2952: 1.0 other choices white, 0.0 dimmed
  DisplayObject picture;        // +2956: DisplayObject53 (the banner picture)
  uint8_t pictureFields[360 - sizeof(DisplayObject)];  // its vertices, count +352, number +356

  static GuestAddr Construct(Guest g, GuestAddr banner);
  // Refused (nothing changed, one log line) for a kind outside 0..18 or a kind without choices.
  QF_STATIC_ROUTINE(0x824D1070, void, Show, GuestAddr banner, int32_t kind);
  static void Update(Guest g, GuestAddr banner);
  // 0 when the update must step again at once.
  static uint32_t Step(Guest g, GuestAddr banner);
  static void Draw(Guest g, GuestAddr banner);
  QF_STATIC_ROUTINE(0x824D1160, void, DrawPicture, GuestAddr banner);
  // The newly-pressed words of the players' pads, ORed.
  static uint32_t GetPressedButtons(Guest g, GuestAddr banner);
  static GuestAddr DeletingDestructor(Guest g, GuestAddr banner, uint32_t flags);
  QF_STATIC_ROUTINE(0x824D1018, void, Destruct, GuestAddr banner);
};
static_assert(offsetof(StageBanner, text) == 4);
static_assert(offsetof(StageBanner, backdrop) == 192);
static_assert(offsetof(StageBanner, state) == 420);
static_assert(offsetof(StageBanner, holdTimer) == 432);
static_assert(offsetof(StageBanner, listeners) == 448);
static_assert(offsetof(StageBanner, kind) == 2944);
static_assert(offsetof(StageBanner, cursor) == 2948);
static_assert(offsetof(StageBanner, dimLevel) == 2952);
static_assert(offsetof(StageBanner, picture) == 2956);
static_assert(sizeof(StageBanner) == 3316);

// The banner's class: the image's table, its deleting destructor (slot 0) answered here.
inline constexpr rex::SlotRow kStageBannerSlots[] = {
    QF_SLOT(StageBanner::kSlotDeletingDestructor, StageBanner::DeletingDestructor),
};
inline constexpr rex::ClassTable kStageBannerClass{
    .name = "StageBanner", .image = StageBanner::kVTable, .rows = kStageBannerSlots};

// The page set {entries, count} of text-page panel `id`: table C when the rules option (bit 1 of
// the game state's profile flags) is set, else table B. No bound check. The same lookup gives a
// fighter kind's command table entry (GetKindCommandTable; ui/menu_pages/command_tables.h checks
// the kind first).
GuestAddr GetPageSetRecord(Guest g, uint32_t id);

}  // namespace qf
