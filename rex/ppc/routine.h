// Guest routines declared once: each routine that other code calls or that guest data reaches has
// one declaration, in the header of the module that owns it, carrying its guest address, its C++
// name and its typed signature (arguments in position order).
//
//   QF_ROUTINE(0x8249A3B0, void, MarkKindInBitSet, GuestAddr progress, int32_t kind);
//       a routine built here: callers call MarkKindInBitSet(g, ...) directly, its entry list
//       registers it with QF_ROUTINE_ENTRY(MarkKindInBitSet), tests fake it at
//       MarkKindInBitSetAddress.
//   QF_FORWARDER(0x824A5300, void, WidgetRequestState4, GuestAddr widget);
//       a routine whose owner is not built yet: the same call, WidgetRequestState4(g, widget),
//       takes the table path with its arguments placed by position, so the game gets the
//       not-built answer and a test's fake at WidgetRequestState4Address answers.
//
// When the owner lands, its header turns QF_FORWARDER into QF_ROUTINE with the same arguments and
// its entry list registers the routine: no call site changes. Inside a class, QF_STATIC_ROUTINE and
// QF_STATIC_FORWARDER declare a static member the same way (registered as
// QF_ROUTINE_ENTRY(Class::Name)).
#pragma once

#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"

namespace rex {

// A routine not built yet, called through the indirect-call path at its address.
template <GuestAddr A, class Signature>
struct Forwarder;
template <GuestAddr A, class R, class... P>
struct Forwarder<A, R(P...)> {
  static constexpr GuestAddr kAddress = A;
  R operator()(Guest g, P... args) const { return CallGuest<R>(g, A, args...); }
};

// Calls a routine written on the context (a pass-through that forwards every register it does
// not set, R36) directly with typed arguments: they are placed by position, the routine runs,
// and its r3 or f1 is the result. Its class declares the typed call beside it, under its name.
template <GuestFunction F, class R = void, class... A>
R CallContextRoutine(Guest g, A... args) {
  static_assert(sizeof...(A) <= detail::kRegisterPositions, "arguments past the eighth position");
  detail::PlaceArgs(g, std::index_sequence_for<A...>{}, args...);
  F(g.ctx, g.base);
  return detail::GetResult<R>(g.ctx);
}

}  // namespace rex

#define QF_ROUTINE(address, ret, name, ...)            \
  ret name(::rex::Guest g __VA_OPT__(, ) __VA_ARGS__); \
  inline constexpr ::rex::GuestAddr name##Address = (address)

#define QF_FORWARDER(address, ret, name, ...)                            \
  inline constexpr ::rex::Forwarder<(address), ret(__VA_ARGS__)> name{}; \
  inline constexpr ::rex::GuestAddr name##Address = (address)

#define QF_STATIC_ROUTINE(address, ret, name, ...)            \
  static ret name(::rex::Guest g __VA_OPT__(, ) __VA_ARGS__); \
  static constexpr ::rex::GuestAddr name##Address = (address)

#define QF_STATIC_FORWARDER(address, ret, name, ...)                     \
  static constexpr ::rex::Forwarder<(address), ret(__VA_ARGS__)> name{}; \
  static constexpr ::rex::GuestAddr name##Address = (address)

// Row `index` of a family of alike routines (rex::RowEntries<member, rows>()) under a name of its
// own, for callers that call it by name: Name(g, ...) runs the row, NameAddress is its address.
#define QF_ROW_ROUTINE(name, member, rows, index)         \
  inline constexpr auto& name = member<rows, index>::Run; \
  inline constexpr ::rex::GuestAddr name##Address = member<rows, index>::kAddress

// The same as a static member of a class (Class::Name(g, ...), Class::NameAddress).
#define QF_STATIC_ROW_ROUTINE(name, member, rows, index)  \
  static constexpr auto& name = member<rows, index>::Run; \
  static constexpr ::rex::GuestAddr name##Address = member<rows, index>::kAddress

// The function-table entry of a routine declared with QF_ROUTINE or QF_STATIC_ROUTINE, at the
// address of its declaration. A forwarder has no entry: nothing here answers its address.
#define QF_ROUTINE_ENTRY(name)               \
  ::rex::GuestFunctionRecord {               \
    name##Address, &::rex::GuestEntry<&name> \
  }
