/*
 * Builds, resets and copies menu items held in guest memory, where strings and fields are reached
 * through guest addresses. Both copy routines take the text with AssignWhole and the colour, kind
 * and alignment with CopyFields. They differ in the destination: TextItemCopyConstruct makes its
 * strings first, while TextItemCopyRange needs items that are already constructed.
 */
#include "quillfang_pch.h"

#include "ui/widgets/text_item.h"

#include "platform/guest_addresses.h"

namespace qf {

namespace {

GuestAddr Text(GuestAddr item) {
  return AddrOf(item, &TextItem::text);
}
GuestAddr HelpText(GuestAddr item) {
  return AddrOf(item, &TextItem::helpText);
}

// Empty in place: size 0 and a terminator where the characters live; capacity and block kept.
void EmptyInPlace(Guest g, GuestAddr s) {
  g.ref<stl::WString>(s).length = 0u;
  g.set_u16(stl::WString::Data(g, s), 0);
}

void AssignWhole(Guest g, GuestAddr dest, GuestAddr source) {
  stl::WString::Assign(g, dest, stl::WString::Data(g, source), stl::WString::Length(g, source));
}

void CopyFields(Guest g, GuestAddr dest, GuestAddr source) {
  const TextItem& s = g.ref<TextItem>(source);
  TextItem& d = g.ref<TextItem>(dest);
  d.colour = s.colour;
  d.kind = s.kind.get();
  d.align = s.align.get();
}

}  // namespace

void TextItem::Construct(Guest g, GuestAddr item) {
  stl::WString::Construct(g, Text(item));
  stl::WString::Construct(g, HelpText(item));
  // Reset writes through both strings' data, so it has to follow their construction.
  Reset(g, item);
}

void TextItem::Reset(Guest g, GuestAddr item) {
  EmptyInPlace(g, Text(item));
  EmptyInPlace(g, HelpText(item));
  float one = g.f32(addr::kCoordHigh);
  Set4Floats(g, AddrOf(item, &TextItem::colour), one, one, one, one);
  auto& t = g.ref<TextItem>(item);
  t.kind = int32_t(kTextItemPlain);
  t.align = int32_t(kTextItemLeft);
}

GuestAddr TextItemCopyConstruct(Guest g, GuestAddr dest, GuestAddr source) {
  stl::WString::Construct(g, Text(dest));
  stl::WString::Construct(g, HelpText(dest));
  AssignWhole(g, Text(dest), Text(source));
  AssignWhole(g, HelpText(dest), HelpText(source));
  CopyFields(g, dest, source);
  return dest;
}

GuestAddr TextItemCopyRange(Guest g, GuestAddr first, GuestAddr last, GuestAddr dest) {
  // Going forwards reads each source before a lower, overlapping dest reaches it: items 1 to 3
  // moved down to 0 leave dest at item 3. A dest inside the range but above first would overwrite
  // sources not yet read.
  for (GuestAddr item = first; item < last; item += sizeof(TextItem), dest += sizeof(TextItem)) {
    AssignWhole(g, Text(dest), Text(item));
    AssignWhole(g, HelpText(dest), HelpText(item));
    CopyFields(g, dest, item);
  }
  return dest;
}

}  // namespace qf
