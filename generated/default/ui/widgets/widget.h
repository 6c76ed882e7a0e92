// The widget base class and the display elements of the user interface: the routines that other
// modules call, declared here until the widgets are built (each call takes the table path).
#pragma once

#include <cstdint>

#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

struct Widget {
  QF_STATIC_FORWARDER(0x824AA6F8, GuestAddr, Construct, GuestAddr widget);
  QF_STATIC_FORWARDER(0x824A4740, void, Destruct, GuestAddr widget);
  // Unless the widget is in state 3, requests state 1 (open).
  QF_STATIC_FORWARDER(0x824A5290, void, RequestState1, GuestAddr widget);
  QF_STATIC_FORWARDER(0x824A5300, void, RequestState3, GuestAddr widget);
  // Requests state 4: closes the widget.
  QF_STATIC_FORWARDER(0x824A5330, void, RequestState4, GuestAddr widget);
  // Requests state 5 and forces its entry.
  QF_STATIC_FORWARDER(0x824A5360, void, ForceState5, GuestAddr widget);
  QF_STATIC_FORWARDER(0x824A4838, void, SetInputEnabled, GuestAddr widget, uint32_t enabled);
  // Low byte 1 when the widget is in state 1, 2 or 3.
  QF_STATIC_FORWARDER(0x824A5B10, uint32_t, IsInStates1To3, GuestAddr widget);
};

// The first component of a display element's primary vector.
QF_FORWARDER(0x824A6B98, void, SetPrimaryVec2X, GuestAddr element, float x);
// The element's secondary float pair (the dialog's marker position).
QF_FORWARDER(0x824A6B88, void, SetSecondaryFloatPair, GuestAddr element, float x, float y);

// Three sprites of a widget that move together.
struct UiSpriteTriple {
  QF_STATIC_FORWARDER(0x824A6880, GuestAddr, Construct, GuestAddr sprites);
  QF_STATIC_FORWARDER(0x824A4B00, void, Destruct, GuestAddr sprites);
  QF_STATIC_FORWARDER(0x824A6968, void, SetupVisuals, GuestAddr sprites, float width,
                      float line_height, uint32_t flag);
};

}  // namespace qf
