// Function-table entries of the widget base: the routines that guest code reaches by address.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "ui/widgets/widget.h"

namespace qf {

inline constexpr auto kWidgetsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Widget::Construct),
    QF_ROUTINE_ENTRY(Widget::Destruct),
    QF_ROUTINE_ENTRY(Widget::RequestState1),
    QF_ROUTINE_ENTRY(Widget::RequestState3),
    QF_ROUTINE_ENTRY(Widget::RequestState4),
    QF_ROUTINE_ENTRY(Widget::ForceState5),
    QF_ROUTINE_ENTRY(Widget::SetInputEnabled),
    QF_ROUTINE_ENTRY(Widget::IsInStates1To3),
    QF_ROUTINE_ENTRY(SetPrimaryVec2X),
});

inline constexpr auto kWidgetsClassTables = std::to_array<const rex::ClassTable*>({
    &kWidgetClass,
});

}  // namespace qf
