// The option pages' tests: the element fixture (the widget's, with the text box list's table)
// with sounds recorded, a font whose lines are kLineHeight high, and widget subclasses built in
// junk-filled blocks on Widget::Construct, each with a table of its own: the widget's words, then
// the class's rows (each routine answering a fresh test address) and any recording fakes a test
// adds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "core/image_constants.h"
#include "core/text/font_table.h"
#include "core/text/text_object.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/session_services.h"
#include "tests/ui/support/element_fixture.h"

namespace qf::test {

class OptionPagesTest : public SessionServices<ElementTest> {
 protected:
  static constexpr float kLineHeight = 20.0f;
  static constexpr float kGrowthAddend = 0.125f;

  OptionPagesTest() {
    InstallVoiceBank();
    image().F32(addr::kHalf, 0.5f);
    image().F32(addr::kFloat82000D9C, kGrowthAddend);
    rex::GuestAddr font = Alloc(sizeof(FontRecord));
    g().ref<FontRecord>(font).lineSpacing = kLineHeight;
    image().U32(kFontTable, font);
  }

  // A block of `size` full of junk, built as a widget, with the class's table; the texts draw no
  // shadow copies.
  rex::GuestAddr NewObject(uint32_t size, std::span<const rex::SlotRow> rows = {}) {
    rex::GuestAddr object = Alloc(size);
    for (uint32_t i = 0; i < size; ++i) g().set_u8(object + i, 0x5A);
    Widget::Construct(g(), object);
    rex::GuestAddr table = CopyWidgetTable();
    for (const rex::SlotRow& row : rows) {
      rex::GuestAddr at = NextFakeAddress();
      runtime().RegisterFunction(at, row.fn);
      g().set_u32(table + 4 * row.slot, at);
    }
    W(object).vtable = table;
    W(object).primaryText.shadow = 0;
    W(object).secondaryText.shadow = 0;
    return object;
  }
  // A recording fake in one slot of the object's table.
  rex::GuestAddr FakeSlot(rex::GuestAddr object, uint32_t slot) {
    rex::GuestAddr at = NextFakeAddress();
    Fake(at, [](rex::Guest) {});
    g().set_u32(W(object).vtable + 4 * slot, at);
    return at;
  }
  // The nodes queued on a text object, with their texts.
  struct Queued {
    float x, y;
    float colour[4];
    uint32_t flags;
    std::u16string text;
  };
  std::vector<Queued> Nodes(rex::GuestAddr object) {
    std::vector<Queued> nodes;
    const TextObject& t = g().ref<TextObject>(object);
    for (rex::GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
      const TextNode& node = g().ref<TextNode>(n);
      Queued q{node.anchorX, node.anchorY, {}, node.flags, {}};
      for (int i = 0; i < 4; ++i) q.colour[i] = node.colour[i];
      rex::GuestAddr c = stl::WString::Data(g(), n + kTextNodeText);
      for (; g().u16(c) != 0; c += 2) q.text.push_back(char16_t(g().u16(c)));
      nodes.push_back(q);
    }
    return nodes;
  }
  void ClearNodes(rex::GuestAddr object) {
    auto& t = g().ref<TextObject>(object);
    t.nodesEnd = t.nodesBegin.get();
  }
  rex::GuestAddr PrimaryText(rex::GuestAddr w) { return rex::AddrOf(w, &Widget::primaryText); }
  rex::GuestAddr SecondaryText(rex::GuestAddr w) { return rex::AddrOf(w, &Widget::secondaryText); }
  void Press(rex::GuestAddr w, uint32_t pressed, uint32_t held = 0) {
    W(w).input.pad.pressed = pressed;
    W(w).input.pad.held = held;
  }
};

}  // namespace qf::test
