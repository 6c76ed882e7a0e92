// Menu pages and dialog page sets: the routines that other modules call, declared here until the
// pages are built (each call takes the table path).
#pragma once

#include <cstdint>

#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Lays out the panel's pages by layout number (3 for the system dialog view).
QF_FORWARDER(0x824C9220, void, BuildMenuPanelLayout, GuestAddr panel, uint32_t layout);

// The panels of the system dialog view (MenuWidget subclasses).
QF_FORWARDER(0x824C6148, GuestAddr, DialogPanelConstruct, GuestAddr panel);
QF_FORWARDER(0x824C6068, GuestAddr, DialogPageSetPanelConstruct, GuestAddr panel);
QF_FORWARDER(0x824C6100, GuestAddr, DialogPanel3Construct, GuestAddr panel);
QF_FORWARDER(0x824C60B8, GuestAddr, DialogPanel4Construct, GuestAddr panel);

}  // namespace qf
