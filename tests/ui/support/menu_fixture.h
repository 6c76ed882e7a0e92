// The fixture of the menu family's and the panels' tests: the widget fixture plus planted id maps
// whose texts name themselves ("b<bank>m<map>#<id>", in bank 0's string table of language 0),
// the plain menu's table as a copy of the widget's, and readers of a menu's items.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/session/session_service.h"
#include "platform/crt/std_string.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/support/widget_fixture.h"
#include "ui/menus/menu_widget.h"

namespace qf::test {

class MenuTest : public WidgetTest {
 protected:
  static constexpr uint32_t kStrings = 1024;
  static constexpr int32_t kMapRoom = 32;

  MenuTest() {
    GuestAddr table = CopyWidgetTable();
    for (uint32_t slot = 0; slot < kTableSlots; ++slot) {
      image().U32(MenuWidget::kVTable + 4 * slot, g().u32(table + 4 * slot));
    }
    BindClasses();
  }

  using GuestAddr = rex::GuestAddr;

  static std::u16string Named(uint8_t bank, int16_t map, int32_t id) {
    std::string s =
        "b" + std::to_string(bank) + "m" + std::to_string(map) + "#" + std::to_string(id);
    return std::u16string(s.begin(), s.end());
  }

  // The id map of `bank`/`map` with `count` entries; every entry below kMapRoom names itself (or
  // is empty).
  void PlantMap(uint8_t bank, int16_t map, int32_t count = 8, bool empty = false) {
    GuestAddr record = 0;
    for (const TextGetter& t : text_getters::kTextGetters) {
      if (t.bank == bank && t.map == map) record = t.record;
    }
    ASSERT_NE(record, 0u) << "no getter for bank " << int(bank) << " map " << map;
    GuestAddr strings = BankStrings(bank);
    GuestAddr ids = Alloc(2 * kMapRoom, 4);
    for (int32_t id = 0; id < kMapRoom; ++id) {
      uint32_t index = next_string_++;
      image().U16(ids + 2 * uint32_t(id), uint16_t(index));
      image().U32(strings + 4 * index, Wide(empty ? u"" : Named(bank, map, id)));
    }
    image().Words(record, {ids, uint32_t(count)});
  }
  // An id map of `count` entries, every one of them naming the bank's empty string 0.
  void PlantBlankMap(uint8_t bank, int16_t map, int32_t count) {
    for (const TextGetter& t : text_getters::kTextGetters) {
      if (t.bank != bank || t.map != map) continue;
      BankStrings(bank);
      GuestAddr ids = Alloc(2 * uint32_t(count), 4);
      for (int32_t id = 0; id < count; ++id) g().set_u16(ids + 2 * uint32_t(id), 0);
      image().Words(t.record, {ids, uint32_t(count)});
    }
  }
  void SetMapCount(uint8_t bank, int16_t map, int32_t count) {
    for (const TextGetter& t : text_getters::kTextGetters) {
      if (t.bank == bank && t.map == map) g().set_u32(t.record + 4, uint32_t(count));
    }
  }

  GuestAddr Wide(std::u16string_view s) {
    GuestAddr a = Alloc(uint32_t(2 * s.size() + 2), 4);
    image().WideString(a, s);
    return a;
  }

  struct Item {
    int32_t kind, align;
    std::u16string text, help;
    float r, g, b, a;
  };
  std::vector<Item> Items(GuestAddr menu) {
    std::vector<Item> out;
    const auto& m = g().ref<MenuWidget>(menu);
    for (GuestAddr e = m.items.first; e < m.items.last; e += sizeof(TextItem)) {
      const auto& t = g().ref<TextItem>(e);
      out.push_back({t.kind, t.align,
                     stl::WString::Read(g(), e + uint32_t(offsetof(TextItem, text))),
                     stl::WString::Read(g(), e + uint32_t(offsetof(TextItem, helpText))),
                     t.colour.r, t.colour.g, t.colour.b, t.colour.a});
    }
    return out;
  }
  std::vector<uint32_t> Ids(GuestAddr menu) {
    std::vector<uint32_t> out;
    const auto& v = g().ref<MenuWidget>(menu).itemIds;
    for (GuestAddr e = v.first; e < v.last; e += 4) out.push_back(g().u32(e));
    return out;
  }
  // The width of a text measured with the menu's primary text.
  float WidthOf(GuestAddr menu, std::u16string_view s) {
    return GetTextWidth(g(), rex::AddrOf(menu, &Widget::primaryText), Wide(s));
  }
  MenuWidget& M(GuestAddr menu) { return g().ref<MenuWidget>(menu); }
  // The strings queued on a text object, in order, and the queue emptied (its strings left).
  struct Queued {
    float x, y;
    float colour[4];
    uint32_t flags;
    std::u16string text;
  };
  std::vector<Queued> QueuedOn(GuestAddr object) {
    std::vector<Queued> nodes;
    const TextObject& t = g().ref<TextObject>(object);
    for (GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
      const TextNode& node = g().ref<TextNode>(n);
      Queued q{node.anchorX, node.anchorY, {}, node.flags, {}};
      for (int i = 0; i < 4; ++i) q.colour[i] = node.colour[i];
      q.text = stl::WString::Read(g(), n + kTextNodeText);
      nodes.push_back(q);
    }
    return nodes;
  }
  // The strings queued on a text object, each once: its shadow and outline copies (the nodes
  // drawn at an offset) left out.
  std::vector<Queued> StringsOn(GuestAddr object) {
    std::vector<Queued> out;
    const TextObject& t = g().ref<TextObject>(object);
    for (GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
      const TextNode& node = g().ref<TextNode>(n);
      if (node.offsetX != 0.0f || node.offsetY != 0.0f) continue;
      Queued q{node.anchorX, node.anchorY, {}, node.flags, {}};
      for (int c = 0; c < 4; ++c) q.colour[c] = node.colour[c];
      q.text = stl::WString::Read(g(), n + kTextNodeText);
      out.push_back(q);
    }
    return out;
  }
  std::vector<std::u16string> TextsOn(GuestAddr object) {
    std::vector<std::u16string> out;
    for (const Queued& q : StringsOn(object)) out.push_back(q.text);
    return out;
  }
  void ClearQueue(GuestAddr object) {
    auto& t = g().ref<TextObject>(object);
    t.nodesEnd = t.nodesBegin.get();
  }
  // A block of `size` bytes full of junk.
  GuestAddr Junk(uint32_t size) {
    GuestAddr a = Alloc(size);
    for (uint32_t i = 0; i < size; ++i) g().set_u8(a + i, 0xA5);
    return a;
  }
  GuestAddr NewMenu(uint32_t size = sizeof(MenuWidget)) {
    GuestAddr m = Junk(size);
    MenuWidget::Construct(g(), m);
    return m;
  }
  // The session service in state `state`.
  void SessionState(int32_t state) {
    GuestAddr service = Alloc(4), table = Alloc(4 * xsession::kServiceSlots);
    GuestAddr slot = NextFakeAddress();
    Fake(slot, [state](rex::Guest t) { t.ctx.r3.u64 = uint64_t(int64_t(state)); });
    g().set_u32(table + 4 * xsession::kServiceState, slot);
    g().set_u32(service, table);
    g().set_u32(kSessionService, service);
  }

 private:
  GuestAddr BankStrings(uint8_t bank) {
    GuestAddr& strings = banks_[bank];
    if (strings == 0) {
      strings = Alloc(4 * kStrings);
      GuestAddr empty = Wide(u"");
      for (uint32_t i = 0; i < kStrings; ++i) image().U32(strings + 4 * i, empty);
      image().U32(kTextBankTable + kTextBankSize * bank, strings);
    }
    return strings;
  }

  std::map<uint8_t, GuestAddr> banks_;
  uint32_t next_string_ = 1;
};

}  // namespace qf::test
