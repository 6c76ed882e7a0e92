/*
 * Prints the developer pages' text: the page-number line and the fighter status page's lines of
 * member values. DrawFighterStatusPage leads: it draws the header, finds the fighter of the page's
 * slot, prints the fighter line and then hands over to the columns of one view. Columns 2 and 4
 * are tables of offset, form and format text; DrawStatusColumn walks a table and PrintLine reads
 * and prints each member. Scale, colour, origin and frame mode are shared text state, so each step
 * relies on what the one before it has set.
 */
#include "quillfang_pch.h"

#include "scenes/hud/hud_page_draws.h"

#include <array>
#include <cstddef>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/game_state.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_edit.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

namespace {

using rex::ppc::AddS;
using rex::ppc::Fixed16Whole;
using rex::ppc::SubS;

// --- the record-view columns 2 and 4 ---------------------------------------------------------

constexpr uint16_t A(size_t field) {
  // Offsets count from the start of the Fighter, since PrintLine adds them to the fighter's
  // address. The cast narrows without a warning, so a member must lie below 65536 to be reachable.
  return uint16_t(offsetof(Fighter, object) + offsetof(GameObject, actor) + field);
}
// Inside this namespace the function's name hides the handle type, which is why the type is
// written qf::Handle here and in PrintLine.
constexpr uint16_t Handle(uint32_t i) {
  return A(offsetof(ActorRecord, handles) + i * sizeof(qf::Handle));
}
using enum StatusField;

// From the handle record to the byte before the level, in member order (the fifth handle and the
// members up to the kind record are left out).
constexpr StatusLine kColumn2[] = {
    {Handle(0), kHandle64, 0x8201B018},
    {Handle(1), kHandle64, 0x8201AFEC},
    {Handle(ActorRecord::kContactPartner), kHandle64, 0x8201AFC8},
    {Handle(3), kHandle64, 0x8201AF98},
    {A(offsetof(ActorRecord, descriptor)), kWord, 0x8201AF6C},
    {A(offsetof(ActorRecord, pushVelocityX)), kFixed16, 0x8201AF44},
    {A(offsetof(ActorRecord, word176)), kFixed16, 0x8201AF1C},
    {A(offsetof(ActorRecord, pushVelocityX2)), kFixed16, 0x8201AEF4},
    {A(offsetof(ActorRecord, word184)), kFixed16, 0x8201AECC},
    {A(offsetof(ActorRecord, hitMask)), kWord, 0x8201AEA4},
    {A(offsetof(ActorRecord, experience)), kWordTwice, 0x8201AE78},
    {A(offsetof(ActorRecord, frameCounter)), kS16, 0x8201AE50},
    {A(offsetof(ActorRecord, freezeTimer)), kS16, 0x8201AE1C},
    {A(offsetof(ActorRecord, eventCleared)), kS16, 0x8201ADE8},
    {A(offsetof(ActorRecord, gaugeA)), kS16, 0x8201ADC0},
    {A(offsetof(ActorRecord, gaugeAMax)), kS16, 0x8201AD90},
    {A(offsetof(ActorRecord, gaugeB)), kS16, 0x8201AD68},
    {A(offsetof(ActorRecord, gaugeBMax)), kS16, 0x8201AD38},
    {A(offsetof(ActorRecord, gaugeC)), kS16, 0x8201AD10},
    {A(offsetof(ActorRecord, gaugeCMax)), kS16, 0x8201ACE0},
    {A(offsetof(ActorRecord, carriedCounter)), kS16, 0x8201ACB0},
    {A(offsetof(ActorRecord, attributeCodes)), kU16, 0x8201AC88},
    {A(offsetof(ActorRecord, slot)), kU8, 0x8201AC58},
    {A(offsetof(ActorRecord, slotCopy)), kS8, 0x8201AC24},
    {A(offsetof(ActorRecord, secondRange)), kS8, 0x8201ABF0},
    {A(offsetof(ActorRecord, team)), kU8, 0x8201ABC0},
    {A(offsetof(ActorRecord, teamB)), kU8, 0x8201AB8C},
    {A(offsetof(ActorRecord, command)), kU8, 0x8201AB5C},
    {A(offsetof(ActorRecord, playerIndex)), kU8, 0x8201AB2C},
};
// Catches a row dropped or doubled by accident; a deliberate change to the table must change this
// count too.
static_assert(std::size(kColumn2) == 29);
// playerIndex is one byte wide, so the level must start at the very next offset.
static_assert(A(offsetof(ActorRecord, playerIndex)) + 1 == A(offsetof(ActorRecord, level)),
              "column 2 ends on the byte before the level");

// The members after column 3's bytes (which end at +250), in member order, except that the two
// words after line 14's member come last; the bytes at +253, +291, +295 and the halfword at +298
// are not shown.
constexpr StatusLine kColumn4[] = {
    {A(offsetof(ActorRecord, bytes249) + 2), kFlag, 0x8201BA28},
    {A(offsetof(ActorRecord, bytes249) + 3), kS8, 0x8201B9E0},
    {A(offsetof(ActorRecord, actionWindows) + 0), kS16, 0x8201B998},
    {A(offsetof(ActorRecord, actionWindows) + 2), kS16, 0x8201B950},
    {A(offsetof(ActorRecord, actionWindows) + 4), kS16, 0x8201B900},
    {A(offsetof(ActorRecord, actionWindows) + 6), kS16, 0x8201B8B8},
    {A(offsetof(ActorRecord, actionWindows) + 8), kS16, 0x8201B870},
    {A(offsetof(ActorRecord, repelWindow)), kS16, 0x8201B828},
    {A(offsetof(ActorRecord, releaseWindow)), kS16, 0x8201B7E0},
    {A(offsetof(ActorRecord, trackedEndTimer)), kS16, 0x8201B798},
    {A(offsetof(ActorRecord, gaugeBRefill)), kS16, 0x8201B750},
    {A(offsetof(ActorRecord, knockbackVelocity)), kFixed16, 0x8201B714},
    {A(offsetof(ActorRecord, statusHits)), kS16, 0x8201B6D0},
    {A(offsetof(ActorRecord, juggleCount)), kS16, 0x8201B688},
    {A(offsetof(ActorRecord, decisionThreshold)), kS16, 0x8201B640},
    {A(offsetof(ActorRecord, grabbable)), kFlag, 0x8201B5FC},
    {A(offsetof(ActorRecord, trackedAction)), kS16, 0x8201B5B0},
    {A(offsetof(ActorRecord, gaugeFloorOn)), kFlag, 0x8201B588},
    {A(offsetof(ActorRecord, gaugeFloor)), kS16, 0x8201B54C},
    {A(offsetof(ActorRecord, score)), kWord, 0x8201B514},
    {A(offsetof(ActorRecord, koScorePaid)), kFlag, 0x8201B4DC},
    {A(offsetof(ActorRecord, comboDamage)), kWord, 0x8201B4AC},
    {A(offsetof(ActorRecord, comboCount)), kWord, 0x8201B480},
};
static_assert(std::size(kColumn4) == 23);
// Column 3 ends with the three bytes after the word at +244.
static_assert(A(offsetof(ActorRecord, bytes249) + 2) == A(offsetof(ActorRecord, juggle)) + 4 + 3);
// Counting from +249, the first two rows show +251 and +252, and the action windows start at +254;
// the gap is the byte left out at +253.
static_assert(A(offsetof(ActorRecord, actionWindows)) == A(offsetof(ActorRecord, bytes249)) + 5);
// Five action windows take +254 to +262, then repelWindow, releaseWindow and trackedEndTimer
// follow, which puts gaugeBRefill at +270, 16 bytes on.
static_assert(A(offsetof(ActorRecord, gaugeBRefill)) ==
                  A(offsetof(ActorRecord, actionWindows)) + 16,
              "nine halfwords from +254");
// The two combo words sit directly behind the juggleCount halfword in memory, although the table
// prints them last.
static_assert(A(offsetof(ActorRecord, comboDamage)) == A(offsetof(ActorRecord, juggleCount)) + 2);
static_assert(A(offsetof(ActorRecord, koScorePaid)) == A(offsetof(ActorRecord, score)) + 4);

// Prints one member at the current text origin. The kind fixes both the width read and the number
// of arguments passed, and nothing checks these against the format text, so a row's kind and
// format must be changed together.
void PrintLine(Guest g, GuestAddr fighter, const StatusLine& line) {
  GuestAddr at = fighter + line.offset;
  switch (line.kind) {
    case kHandle64: {
      // The handle's two words as one 64-bit argument: its table word high, its holder low.
      const qf::Handle& h = g.ref<qf::Handle>(at);
      // The first word is widened before the shift, as shifting a 32-bit value by 32 is undefined.
      // Words 0x82001234 and 0x00000040 become 0x8200123400000040.
      PrintTextFormatted(g, line.format, (uint64_t(h.vtable.get()) << 32) | h.holder.get());
      break;
    }
    case kWord:
      PrintTextFormatted(g, line.format, g.u32(at));
      break;
    case kWordTwice:
      PrintTextFormatted(g, line.format, g.u32(at), g.u32(at));
      break;
    case kFixed16: {
      // The signed type makes the whole part round down: 0x00018000 gives 1, and 0xFFFF8000, which
      // is minus one half, gives -1. The raw word goes along unsigned.
      int32_t raw = int32_t(g.u32(at));
      PrintTextFormatted(g, line.format, Fixed16Whole(raw), uint32_t(raw));
      break;
    }
    case kS16:
      PrintTextFormatted(g, line.format, int32_t(g.s16(at)), int32_t(g.s16(at)));
      break;
    case kS8:
      // The byte is read unsigned, so it must pass through int8_t before widening: 0xFF prints as
      // -1, where a direct cast would give 255.
      PrintTextFormatted(g, line.format, int32_t(int8_t(g.u8(at))), int32_t(int8_t(g.u8(at))));
      break;
    case kU16:
      PrintTextFormatted(g, line.format, uint32_t(g.u16(at)));
      break;
    case kU16Twice:
      PrintTextFormatted(g, line.format, uint32_t(g.u16(at)), uint32_t(g.u16(at)));
      break;
    case kU8:
      PrintTextFormatted(g, line.format, uint32_t(g.u8(at)), uint32_t(g.u8(at)));
      break;
    case kFlag:
      // The argument is the address of a text, not the byte's value, and a byte of 2 counts as set
      // just as 1 does.
      PrintTextFormatted(g, line.format, g.u8(at) ? kStatusFlagSetText : kStatusFlagClearText);
      break;
  }
}

// --- the page-number header ------------------------------------------------------------------

constexpr uint32_t kNumberedPages = kDebugPageCycleEntries;

}  // namespace

GuestAddr StatusPageFighter(Guest g, GuestAddr page) {
  return debug_page::PageSlotFighter(g, g.ref<DebugFighterStatusPage>(page).fighterSlot);
}

// Looks the fighter up itself, so a column called for an empty slot prints nothing. Scale and
// colour must be set beforehand, as they are used here as found.
void DrawStatusColumn(Guest g, GuestAddr page, float xOffset, std::span<const StatusLine> lines) {
  GuestAddr fighter = StatusPageFighter(g, page);
  if (fighter == 0) return;
  float h = GetTextLineHeight(g);
  float x = AddS(g.f32(kStatusTextOriginX), xOffset);
  float y = g.f32(kStatusTextOriginY);
  for (const StatusLine& line : lines) {
    // The origin is written afresh for each line, so a line's place does not depend on where the
    // previous print left it.
    GuestAddr origin = GetTextOrigin(g);
    g.set_f32(origin, x);
    g.set_f32(origin + 4, y);
    PrintLine(g, fighter, line);
    // The height is added in single precision line by line; computing y as index times height
    // could round differently far down a column.
    y = AddS(y, h);
  }
}

void DrawRecordViewColumn2(Guest g, GuestAddr page) {
  DrawStatusColumn(g, page, g.f32(kStatusColumn2Offset), kColumn2);
}

void DrawRecordViewColumn4(Guest g, GuestAddr page) {
  DrawStatusColumn(g, page, g.f32(kStatusColumn4Offset), kColumn4);
}

// The slot is tested before it moves. From 30, with 30 and 31 empty and 0 live, it steps to 31,
// then 0, and stops on the third try. When no slot holds a fighter, a full round brings a slot
// that began in range back to where it was.
void SeekLiveFighter(Guest g, GuestAddr page) {
  auto& p = g.ref<DebugFighterStatusPage>(page);
  for (uint32_t tries = 0; tries < GameState::kFighterSlots; ++tries) {
    if (StatusPageFighter(g, page) != 0) return;
    uint32_t next = p.fighterSlot + 1;
    p.fighterSlot = next >= GameState::kFighterSlots ? 0u : next;
  }
}

// Leaves its scale, origin and frame mode behind, so a page that draws more text must set its own
// afterwards.
void DrawHudStateHeader(Guest g, GuestAddr page) {
  GuestAddr scale = GetTextScale(g);
  g.set_f32(scale, kPageHeaderScale);
  g.set_f32(scale + 4, kPageHeaderScale);
  SetFrameModeTwo(g);
  GuestAddr origin = GetTextOrigin(g);
  g.set_f32(origin, kPageHeaderX);
  // The line height is asked for after the scale has been written, so keep this order.
  g.set_f32(origin + 4, AddS(kPageHeaderY, GetTextLineHeight(g)));

  // The page's owner is read as a Hud with no null check, so the page must already be attached to
  // one.
  int16_t state = g.ref<Hud>(g.ref<DebugPage>(page).owner).state.current;
  stl::LocalString<stl::WString> text(g);
  for (uint32_t i = 0; i < kNumberedPages; ++i) {
    // Cycle entries are halfwords, two bytes apart. A match on the third entry, at byte 4, has i
    // at 2 and prints 3; a state outside the cycle leaves the string empty, and just the total is
    // drawn.
    if (g.s16(kDebugPageCycle + 2 * i) == state) {
      FormatWideString(g, text.addr(), kGroupedNumberFormat, int32_t(i + 1));
      break;
    }
  }
  FormatWideString(g, text.addr(), kPageTotalFormat, int32_t(kNumberedPages));
  DrawWideStringWithGlobalTextObject(g, text.addr());
}

void DrawFighterStatusPage(Guest g, GuestAddr page) {
  DrawHudStateHeader(g, page);
  GuestAddr fighter = StatusPageFighter(g, page);
  if (fighter == 0) return;
  GuestAddr scale = GetTextScale(g);
  // Replaces the scale the header left, and must come before the line height is read for the
  // fighter line below.
  g.set_f32(scale, kPageTextScale);
  g.set_f32(scale + 4, kPageTextScale);
  ClearFrameFlagBit2(g);
  SetFrameModeTwo(g);
  float one = g.f32(addr::kCoordHigh), tint = g.f32(addr::kFloat82000D9C);
  SetTextColour(g, one, tint, tint, one);
  GuestAddr origin = GetTextOrigin(g);
  g.set_f32(origin, g.f32(kStatusTextOriginX));
  // Starts one line height above the columns' origin, so the fighter line sits directly over their
  // first line.
  g.set_f32(origin + 4, SubS(g.f32(kStatusTextOriginY), GetTextLineHeight(g)));
  const auto& p = g.ref<DebugFighterStatusPage>(page);
  GuestAddr kind = g.ref<Fighter>(fighter).object.actor.descriptor;
  // A fighter with no kind record passes 0 as its label, which avoids reading a name through a
  // null address.
  uint32_t label = kind ? uint32_t(g.ref<FighterKindRecord>(kind).name) : 0u;
  PrintTextFormatted(g, kFighterLineFormat, uint32_t(p.fighterSlot), label);
  // Undoes the fighter line's tint before the columns, since DrawStatusColumn sets no colour of
  // its own.
  SetTextColour(g, one, one, one, one);
  ClearFrameModeBits(g);
  // Every value other than 1 falls to the record view, so an unexpected statusView still draws
  // something.
  if (p.statusView == 1) {
    DrawDetailViewColumn1(g, page);
    DrawDetailViewColumn2(g, page);
  } else {
    DrawRecordViewColumn1(g, page);
    DrawRecordViewColumn2(g, page);
    DrawRecordViewColumn3(g, page);
    DrawRecordViewColumn4(g, page);
  }
}

}  // namespace qf
