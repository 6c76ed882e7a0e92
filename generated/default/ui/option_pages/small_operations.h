// Short operations that widget classes put into their tables or that their owners call after
// construction: a state query, the text sources of four list classes, the cursor shown before a
// shoulder step, and the input masks that let only A accept. (The sizing of the panel, the list
// widgets' opening request and their draw layer are members of Widget and MenuWidget.) Main
// thread.
#pragma once

#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/menus/menu_widget.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kAcceptAOnly = 0x1000;       // A
inline constexpr uint32_t kStartAsAltBack = 0x400000;  // START

// Accept on A alone; START closes the widget as the alternative back.
void SetAcceptAOnly(Guest g, GuestAddr widget);

// 1 when the widget is Active, else 0 (a table operation whose class and slot are not known).
uint8_t IsStateActive(Guest g, GuestAddr widget);
// The cursor bar shown, then the widget's OnShoulderStep through its table; answers its answer.
uint32_t ShowCursorAndForward(Guest g, GuestAddr widget);

// GetTextFromMap51 .. GetTextFromMap54: the text of `id` in maps 51 to 54 of text bank 0; the
// object is not read.
template <int16_t Map>
GuestAddr GetTextFromMap(Guest g, GuestAddr object, int32_t id);
inline constexpr auto& GetTextFromMap51 = GetTextFromMap<51>;
inline constexpr auto& GetTextFromMap52 = GetTextFromMap<52>;
inline constexpr auto& GetTextFromMap53 = GetTextFromMap<53>;
inline constexpr auto& GetTextFromMap54 = GetTextFromMap<54>;

// The list widgets' own operations; the opening request takes the slot through which owners
// open a panel (chosen).
inline constexpr rex::SlotRow kListWidgetSlots[] = {
    {Widget::kSlotSetDrawLayer, &rex::GuestEntry<&MenuWidget::SetDrawLayer>},
    {Widget::kSlotOpen, &rex::GuestEntry<&MenuWidget::RequestState1>},
};

}  // namespace qf
