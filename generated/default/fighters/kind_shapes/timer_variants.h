// The SequenceTimer variants that one kind's code brings and other kinds' members take too (those
// that most kinds share, A to F, are in kind_slots.h): the SequenceTimer view under a one-operation
// table of its own (image data), named for the kind whose code first builds it. Each class is
// listed by that kind's class tables. Main thread only; no locks.
#pragma once

#include "core/shared/table_only_class.h"
#include "rex/ppc/class_table.h"

namespace qf {

// Kind 1's window W4, and members of kinds 49 and 52.
struct SequenceTimerVariantH : TableOnlyClass<0x820FFBA4> {};
// Kind 4's T4, and members of kinds 0, 25 and 27.
struct SequenceTimerVariantT4 : TableOnlyClass<0x820CE88C> {};
// Kind 4's T7, and a member of kind 9.
struct SequenceTimerVariantT7 : TableOnlyClass<0x820CE888> {};
// Kind 15's armed input, and a member of kind 27.
struct SequenceTimerVariantKind15 : TableOnlyClass<0x820F1ABC> {};

// Their classes: every slot is answered at its own address.
inline constexpr rex::ClassTable kTimerVariantHClass{.name = "SequenceTimerVariantH",
                                                     .image = SequenceTimerVariantH::kVTable};
inline constexpr rex::ClassTable kTimerVariantT4Class{.name = "SequenceTimerVariantT4",
                                                      .image = SequenceTimerVariantT4::kVTable};
inline constexpr rex::ClassTable kTimerVariantT7Class{.name = "SequenceTimerVariantT7",
                                                      .image = SequenceTimerVariantT7::kVTable};
inline constexpr rex::ClassTable kKind15TimerVariantClass{
    .name = "SequenceTimerVariantKind15", .image = SequenceTimerVariantKind15::kVTable};

}  // namespace qf
