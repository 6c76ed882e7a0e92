// Helpers of the dialog pages: localized texts by bank and id map, wide strings and the position
// and colour records on the guest stack, and one queued text.
#pragma once

#include <cstdint>

#include "core/flow/system_flow.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/packs/text_getter_rows.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"

namespace qf::dialog {

using LocalWString = stl::LocalString<stl::WString>;

// The row of the text getter of `bank` and `map` (-1: the bank's direct getter); evaluated where
// a constant is needed, so an unknown pair does not compile.
constexpr size_t TextGetterRow(uint8_t bank, int16_t map) {
  for (size_t i = 0; i < text_getters::kTextGetters.size(); ++i) {
    const TextGetter& t = text_getters::kTextGetters[i];
    if (t.bank == bank && t.map == map) return i;
  }
  throw "no text getter for this bank and map";
}

// The text the getter of `Bank`/`Map` answers for `id`.
template <uint8_t Bank, int16_t Map>
GuestAddr Text(Guest g, int32_t id = 0) {
  constexpr size_t kRow = TextGetterRow(Bank, Map);
  return LookupText(g, text_getters::kTextGetters[kRow], id);
}
GuestAddr TextByRow(Guest g, uint8_t bank, int16_t map, int32_t id);

// Whether `id` names an entry of the id map of `Bank`/`Map` (its record's entry count).
template <uint8_t Bank, int16_t Map>
bool TextIdInMap(Guest g, int32_t id) {
  constexpr size_t kRow = TextGetterRow(Bank, Map);
  const auto& record = g.ref<TextMapRecord>(text_getters::kTextGetters[kRow].record);
  return id >= 0 && id < record.count;
}
// The same for the getter in row `row` of the text getters' table.
inline bool TextIdInMap(Guest g, size_t row, int32_t id) {
  const auto& record = g.ref<TextMapRecord>(text_getters::kTextGetters[row].record);
  return id >= 0 && id < record.count;
}

// Length 0 and first character 0; the heap block, if any, stays with the string.
inline void MakeEmpty(Guest g, GuestAddr s) {
  g.ref<stl::WString>(s).length = 0;
  g.set_u16(stl::WString::Data(g, s), 0);
}

// A Vec2 and a Vec4 on the guest stack.
class Vec2Record {
 public:
  explicit Vec2Record(Guest g) : g_(g), frame_(g, 8) {}
  GuestAddr addr() const { return frame_.addr(); }
  GuestAddr Set(float x, float y) {
    Set2Floats(g_, addr(), x, y);
    return addr();
  }

 private:
  Guest g_;
  rex::GuestStackFrame frame_;
};
class Vec4Record {
 public:
  explicit Vec4Record(Guest g) : g_(g), frame_(g, 16) {}
  GuestAddr addr() const { return frame_.addr(); }
  void SetAll(float c) { Set4Floats(g_, addr(), c, c, c, c); }
  void SetRgb(float r, float gr, float b) { Set3Floats(g_, addr(), r, gr, b); }

 private:
  Guest g_;
  rex::GuestStackFrame frame_;
};

// A zero-ended wide literal of the host copied onto the guest stack.
class StackLiteral {
 public:
  template <size_t N>
  StackLiteral(Guest g, const char16_t (&s)[N]) : frame_(g, uint32_t(2 * N)) {
    for (size_t i = 0; i < N; ++i) g.set_u16(frame_.addr() + 2 * uint32_t(i), s[i]);
  }
  GuestAddr addr() const { return frame_.addr(); }

 private:
  rex::GuestStackFrame frame_;
};
template <size_t N>
void AppendLiteral(Guest g, GuestAddr s, const char16_t (&text)[N]) {
  StackLiteral literal(g, text);
  stl::WString::AppendText(g, s, literal.addr());
}

// Queues the characters of the wide string `s` on the text object `object`.
inline void DrawWString(Guest g, GuestAddr object, GuestAddr position, GuestAddr colour,
                        GuestAddr s, uint32_t code) {
  TextObjectDrawString(g, object, position, colour, stl::WString::Data(g, s), code);
}

inline GuestAddr TextA(GuestAddr flow) {
  return rex::AddrOf(flow, &SystemFlow::flowTextA);
}
inline GuestAddr TextB(GuestAddr flow) {
  return rex::AddrOf(flow, &SystemFlow::flowTextB);
}
inline GuestAddr Sprites(GuestAddr flow) {
  return rex::AddrOf(flow, &SystemFlow::flowSprites);
}

// Row pitch of the table pages: the line height scaled by FlowTextA's second scale, plus the gap.
float RowPitch(Guest g, GuestAddr flow);
// The message line of a page: the text in a local string, drawn with DrawDialogTextLine.
void DrawMessage(Guest g, GuestAddr flow, GuestAddr text, uint8_t suffix, float offset);
// The selection marker: placed on a row, and its draw step.
void PlaceMarker(Guest g, GuestAddr flow, float x, float y);
void DrawMarker(Guest g, GuestAddr flow);

}  // namespace qf::dialog
