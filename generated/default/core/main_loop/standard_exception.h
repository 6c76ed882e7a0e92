// The raise of the runtime's standard exceptions. Nothing catches them: the raise reports to the
// handler the game may have installed, lets the object describe itself and stops the program.
#pragma once

#include "core/shared/table_only_class.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// A routine the game may store to hear of every raise (0: none); it takes the exception object.
inline constexpr GuestAddr kRaiseHandler = 0x829D8AD0;
// The out-of-memory exception of the image: {table, 0}, built on the guest stack where it is
// raised (no view of its own).
struct OutOfMemoryException : TableOnlyClass<0x82000B10> {};
inline constexpr rex::ClassTable kOutOfMemoryExceptionClass{.name = "OutOfMemoryException",
                                                            .image = OutOfMemoryException::kVTable};
// The exception's virtual slot that the raise calls before stopping (the object only).
inline constexpr uint32_t kExceptionSlotRaised = 2;

// The raise handler, if any, then the object's slot 2, then the runtime's fatal-error stop. Does
// not return in the game; returns only when a test replaced the end of the process.
QF_ROUTINE(0x82410278, void, RaiseStandardException, GuestAddr exception);

// Builds the out-of-memory exception {OutOfMemoryException::kVTable, 0} on the guest stack and
// raises it: what a start-up routine does when operator new answers 0.
void RaiseOutOfMemory(Guest g);

}  // namespace qf
