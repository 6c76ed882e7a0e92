/*
 * Draws the text columns of the debug status page's record and detail views for one fighter. Three
 * columns are tables of field offset and print kind: DrawColumn copies a table, fills in the
 * format text of each row and passes the rows to DrawStatusColumn. The detail view's second column
 * is written out by hand, because its values come from the sprite, the input listener, a virtual
 * call and a controller behind a handle. Rows and format texts are matched by index alone, so both
 * must change together.
 */
#include "quillfang_pch.h"

#include <array>
#include <cstddef>

#include "core/handles/handle.h"
#include "core/main_loop/frame_globals.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/debug_page_texts.h"
#include "scenes/hud/hud_page_draws.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddS;
using enum StatusField;

// Gives a field's offset from the start of Fighter by adding the nested offsets, so that a row
// needs only the fighter's address. The result is cut to 16 bits without a check, so a field has
// to lie within the first 65536 bytes. Actor and Small work the same way for their records.
constexpr uint16_t Body(size_t field) {
  return uint16_t(offsetof(Fighter, object) + offsetof(GameObject, body) + field);
}
constexpr uint16_t Actor(size_t field) {
  return uint16_t(offsetof(Fighter, object) + offsetof(GameObject, actor) + field);
}
constexpr uint16_t Small(size_t field) {
  return uint16_t(offsetof(Fighter, object) + offsetof(GameObject, small) + field);
}

// The record view's first column: the body record, 27 lines.
constexpr StatusLine kRecordColumn1[] = {
    {Body(offsetof(BodyRecord, familyWord)), kFixed16, 0},
    {Body(offsetof(BodyRecord, position) + 0), kFixed16, 0},
    {Body(offsetof(BodyRecord, position) + 4), kFixed16, 0},
    {Body(offsetof(BodyRecord, position) + 8), kFixed16, 0},
    {Body(offsetof(BodyRecord, velocity) + 0), kFixed16, 0},
    {Body(offsetof(BodyRecord, velocity) + 4), kFixed16, 0},
    {Body(offsetof(BodyRecord, velocity) + 8), kFixed16, 0},
    {Body(offsetof(BodyRecord, acceleration) + 0), kFixed16, 0},
    {Body(offsetof(BodyRecord, acceleration) + 4), kFixed16, 0},
    {Body(offsetof(BodyRecord, acceleration) + 8), kFixed16, 0},
    {Body(offsetof(BodyRecord, spritePage)), kU16Twice, 0},
    {Body(offsetof(BodyRecord, spawnValue)), kU16Twice, 0},
    {Body(offsetof(BodyRecord, scale)), kWordTwice, 0},
    {Body(offsetof(BodyRecord, scaleX)), kWordTwice, 0},
    {Body(offsetof(BodyRecord, scaleY)), kWordTwice, 0},
    {Body(offsetof(BodyRecord, scaleFactorX)), kWordTwice, 0},
    {Body(offsetof(BodyRecord, scaleFactorY)), kWordTwice, 0},
    {Body(offsetof(BodyRecord, drawLayer)), kS16, 0},
    {Body(offsetof(BodyRecord, halves74) + 0), kS16, 0},
    {Body(offsetof(BodyRecord, halves74) + 2), kS16, 0},
    {Body(offsetof(BodyRecord, actionTimer)), kS16, 0},
    {Body(offsetof(BodyRecord, half80)), kS16, 0},
    {Body(offsetof(BodyRecord, frameSpeed)), kS16, 0},
    {Body(offsetof(BodyRecord, kind)), kU8, 0},
    {Body(offsetof(BodyRecord, facing)), kS8, 0},
    {Body(offsetof(BodyRecord, shakeOffset)), kS8, 0},
    {Body(offsetof(BodyRecord, drawOffsetB)), kS8, 0},
};
static_assert(std::size(kRecordColumn1) == 27);
// The last row is a single byte, so the byte after it must be the first of the actor record. If
// the body record grows or moves, this fails to compile and the table has to be looked at again.
static_assert(Body(offsetof(BodyRecord, drawOffsetB)) + 1 == Actor(0), "the whole body record");

// The third column: the level, the stat bytes and the status bytes after them, 22 lines.
constexpr StatusLine kRecordColumn3[] = {
    {Actor(offsetof(ActorRecord, level)), kU8, 0},
    {Actor(offsetof(ActorRecord, stats) + 0), kU8, 0},
    {Actor(offsetof(ActorRecord, stats) + 1), kU8, 0},
    {Actor(offsetof(ActorRecord, stats) + 2), kU8, 0},
    {Actor(offsetof(ActorRecord, stats) + 3), kU8, 0},
    {Actor(offsetof(ActorRecord, stats) + 4), kU8, 0},
    {Actor(offsetof(ActorRecord, stats) + 5), kU8, 0},
    {Actor(offsetof(ActorRecord, actionStarted)), kS8, 0},
    {Actor(offsetof(ActorRecord, byte233)), kS8, 0},
    {Actor(offsetof(ActorRecord, reaction)), kS8, 0},
    {Actor(offsetof(ActorRecord, reactionCode)), kU8, 0},
    {Actor(offsetof(ActorRecord, hitStrength)), kU8, 0},
    {Actor(offsetof(ActorRecord, shakeAmplitude)), kU8, 0},
    {Actor(offsetof(ActorRecord, jumpAllowance)), kU8, 0},
    {Actor(offsetof(ActorRecord, areaFlags)), kU8, 0},
    {Actor(offsetof(ActorRecord, areaExempt)), kS8, 0},
    {Actor(offsetof(ActorRecord, byte241)), kU8, 0},
    {Actor(offsetof(ActorRecord, byte242)), kU8, 0},
    {Actor(offsetof(ActorRecord, juggle)), kWordTwice, 0},
    {Actor(offsetof(ActorRecord, actionFlags)), kS8, 0},
    {Actor(offsetof(ActorRecord, bytes249) + 0), kS8, 0},
    {Actor(offsetof(ActorRecord, bytes249) + 1), kS8, 0},
};
static_assert(std::size(kRecordColumn3) == 22);
// The six stat rows, +0 to +5, run directly into actionStarted at +6, so no byte between them is
// left off the column.
static_assert(Actor(offsetof(ActorRecord, actionStarted)) ==
              Actor(offsetof(ActorRecord, stats)) + 6);
// reactionCode, hitStrength, shakeAmplitude and jumpAllowance take one byte each, which puts
// areaFlags four bytes after the first of them.
static_assert(Actor(offsetof(ActorRecord, areaFlags)) ==
              Actor(offsetof(ActorRecord, reactionCode)) + 4);
static_assert(Actor(offsetof(ActorRecord, actionFlags)) == Actor(offsetof(ActorRecord, juggle)) + 4,
              "the three bytes after the word");

// The detail view's first column: the small record, 11 lines.
constexpr StatusLine kDetailColumn1[] = {
    {Small(offsetof(SmallRecord, half0)), kS16, 0},
    {Small(offsetof(SmallRecord, half2)), kS16, 0},
    {Small(offsetof(SmallRecord, bytes312) + 0), kU8, 0},
    {Small(offsetof(SmallRecord, bytes312) + 1), kU8, 0},
    {Small(offsetof(SmallRecord, bytes312) + 2), kU8, 0},
    {Small(offsetof(SmallRecord, bytes312) + 3), kU8, 0},
    {Small(offsetof(SmallRecord, bytes312) + 4), kU8, 0},
    {Small(offsetof(SmallRecord, bytes312) + 5), kU8, 0},
    {Small(offsetof(SmallRecord, bytes312) + 6), kU8, 0},
    {Small(offsetof(SmallRecord, bytes312) + 7), kS8, 0},
    {Small(offsetof(SmallRecord, boxLists)), kU8, 0},
};
static_assert(std::size(kDetailColumn1) == 11);
// DrawColumn looks up format i for row i, so the lengths have to agree. Equal lengths do not prove
// equal order: swapping two rows still compiles and prints values under the wrong labels.
static_assert(std::size(kRecordColumn1) == std::size(page_texts::kRecordColumn1));
static_assert(std::size(kRecordColumn3) == std::size(page_texts::kRecordColumn3));
static_assert(std::size(kDetailColumn1) == std::size(page_texts::kDetailColumn1));

// The column's rows with their formats (the texts laid out for the pages), drawn by the shared
// line shape.
template <size_t N>
void DrawColumn(Guest g, GuestAddr page, float xOffset, const StatusLine (&rows)[N],
                PageText formats) {
  // The tables are constant and hold 0 as their format, so each draw fills a local copy with the
  // format addresses found at that time.
  std::array<StatusLine, N> lines;
  for (size_t i = 0; i < N; ++i) {
    lines[i] = rows[i];
    lines[i].format = DebugPageText(g, formats, uint32_t(i));
    // One absent format drops the whole column and not just its line, since nothing is drawn until
    // every row is complete.
    if (!lines[i].format) return;
  }
  DrawStatusColumn(g, page, xOffset, lines);
}

// Packs a handle's two words into one 64-bit print argument, vtable in the upper half and holder
// in the lower: 0x82000010 and 5 give 0x8200001000000005. The handle is not resolved, so this
// works for an empty one too.
uint64_t Raw(const qf::Handle& h) {
  return (uint64_t(uint32_t(h.vtable)) << 32) | uint32_t(h.holder);
}

constexpr uint32_t kDetailFixedLines = 16;
constexpr uint32_t kDetailLines = uint32_t(std::size(page_texts::kDetailColumn2));
static_assert(kDetailLines == 25);

}  // namespace

void DrawRecordViewColumn1(Guest g, GuestAddr page) {
  DrawColumn(g, page, g.f32(addr::kCoordLow), kRecordColumn1, PageText::kRecordColumn1);
}

void DrawRecordViewColumn3(Guest g, GuestAddr page) {
  DrawColumn(g, page, g.f32(kStatusColumn3Offset), kRecordColumn3, PageText::kRecordColumn3);
}

void DrawDetailViewColumn1(Guest g, GuestAddr page) {
  DrawColumn(g, page, g.f32(addr::kCoordLow), kDetailColumn1, PageText::kDetailColumn1);
}

void DrawDetailViewColumn2(Guest g, GuestAddr page) {
  GuestAddr f = StatusPageFighter(g, page);
  // Without a fighter the column stays empty, and the text origin is not touched.
  if (f == 0) return;
  float h = GetTextLineHeight(g);
  float x = AddS(g.f32(kStatusTextOriginX), g.f32(kStatusColumn2Offset));
  float y = g.f32(kStatusTextOriginY);
  GuestAddr origin = GetTextOrigin(g);
  // The print call takes no position, so x and y are written to the default text origin before
  // each line. The origin is not restored at the end: it stays at the last line placed.
  auto place = [&] {
    g.set_f32(origin, x);
    g.set_f32(origin + 4, y);
  };
  auto print = [&](uint32_t line, auto... args) {
    GuestAddr format = DebugPageText(g, PageText::kDetailColumn2, line);
    if (format) PrintTextFormatted(g, format, args...);
  };
  // y moves on even when print found no format, so a missing text leaves a gap and the later lines
  // keep their rows.
  auto line = [&](uint32_t n, auto... args) {
    place();
    print(n, args...);
    y = AddS(y, h);
  };

  const Fighter& fighter = g.ref<Fighter>(f);
  const SpriteObjectA& sprite = fighter.sprite;
  const InputListener& input = fighter.input;
  line(0, uint32_t(f));
  place();
  uint32_t action = rex::CallVirtual<uint32_t>(g, f, GameObject::kSlotCurrentAction);
  print(1, int32_t(sprite.base.animation), action, int32_t(sprite.base.animation));
  y = AddS(y, h);
  line(2, int32_t(sprite.base.frame), int32_t(sprite.base.frame));
  // Floats are widened to double, the type that C's variadic calls use for floating-point
  // arguments.
  line(3, double(float(sprite.position.x)), double(float(sprite.position.y)));
  line(4, double(float(sprite.scale.x)), double(float(sprite.scale.y)));
  line(5, int32_t(fighter.actionState.current), int32_t(fighter.actionState.current));
  line(6, uint32_t(fighter.stepCallback.table), uint32_t(fighter.stepCallback.table));
  line(7, int32_t(fighter.stepCallback.floor), int32_t(fighter.stepCallback.floor));
  line(8, double(float(fighter.vector1776.r)));
  line(9, double(float(fighter.vector1776.g)));
  line(10, double(float(fighter.vector1776.b)));
  line(11, double(float(fighter.vector1776.a)));
  // Narrowing to a signed byte first makes 0xFF print as -1 and not as 255.
  line(12, int32_t(int8_t(input.source)));
  line(13, int32_t(input.memberIndex));
  line(14, int32_t(input.vibrationTimer.count));
  line(15, uint32_t(input.vibrationActive));
  y = AddS(y, h);  // one empty line before the controller's

  GuestAddr link = f + uint32_t(offsetof(GameObject, controlLink));
  // The controller is reached through the fighter's handle. When it yields 0 the column ends after
  // the fighter's sixteen lines.
  GuestAddr c = HandleGet(g, link);
  if (c == 0) return;
  const FighterController& controller = g.ref<FighterController>(c);
  // Going through uint16_t stops sign extension, so a stored -1 is passed as 65535.
  uint32_t parameter = uint16_t(controller.parameter.get());
  line(16, parameter, parameter);
  line(17, Raw(controller.fighter));
  line(18, Raw(controller.target));
  line(19, Raw(controller.third));
  line(20, uint32_t(controller.fourth.vtable), uint32_t(controller.fourth.vtable));
  line(21, uint32_t(controller.fourth.holder), uint32_t(controller.fourth.holder));
  constexpr size_t kHandles[3] = {offsetof(FighterController, fighter),
                                  offsetof(FighterController, target),
                                  offsetof(FighterController, third)};
  for (uint32_t i = 0; i < 3; ++i) {
    GuestAddr other = HandleGet(g, c + uint32_t(kHandles[i]));
    // A handle without an object uses up no row, so the later ones move up: if only the third
    // resolves, text 24 is drawn directly below text 21.
    if (other == 0) continue;
    const ActorRecord& a = g.ref<GameObject>(other).actor;
    GuestAddr kind = a.descriptor;
    // An actor without a descriptor passes 0 as its label.
    uint32_t label = kind ? uint32_t(g.ref<FighterKindRecord>(kind).name) : 0u;
    line(kDetailFixedLines + 6 + i, uint32_t(a.slot), label);
  }
}

}  // namespace qf
