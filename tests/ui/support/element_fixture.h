// The fixture of the menus' small elements: the widget fixture plus the image tables of the text
// box list and the sprite pair, each word a fresh address that the class pass binds (as
// the tests assume the image lays them out; the pair's slot 13 empty), and a text helper.
#pragma once

#include <cstdint>
#include <vector>

#include "core/maths/vector_setters.h"
#include "tests/ui/support/widget_fixture.h"
#include "ui/elements/element_constants.h"
#include "ui/elements/sprite_pair.h"
#include "ui/elements/text_box_list.h"

namespace qf::test {

class ElementTest : public WidgetTest {
 protected:
  static constexpr uint32_t kListSlots = 11, kPairSlots = 15;

  ElementTest() {
    for (uint32_t slot = 0; slot < kListSlots; ++slot) {
      image().U32(UiTextBoxList::kVTable + 4 * slot, NextFakeAddress());
    }
    for (uint32_t slot = 0; slot < kPairSlots; ++slot) {
      image().U32(UiSpritePair::kVTable + 4 * slot, slot == 13 ? 0 : NextFakeAddress());
    }
    BindClasses();
  }

  // A zero-ended UTF-16 text in fresh guest memory.
  rex::GuestAddr Wide(std::u16string_view s) {
    rex::GuestAddr a = Alloc(uint32_t(2 * s.size() + 2), 4);
    for (size_t i = 0; i < s.size(); ++i) g().set_u16(a + 2 * uint32_t(i), s[i]);
    g().set_u16(a + 2 * uint32_t(s.size()), 0);
    return a;
  }
  const Vec4& Colour(rex::GuestAddr at) { return g().ref<Vec4>(at); }
};

}  // namespace qf::test
