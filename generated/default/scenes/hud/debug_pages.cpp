/*
 * Gives the debug pages their pad input, entry steps and navigation. Each helper goes from the
 * page to its owning Hud, and input goes on from the Hud's ownerPad to one pad listener; an index
 * outside the listener array reads as no buttons. The navigation checks do not switch state
 * themselves: they write the Hud's pending state and return 0, or return 1 when their button was
 * not pressed.
 */
#include "quillfang_pch.h"

#include <array>
#include <span>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "platform/guest_addresses.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_page_draws.h"

namespace qf {

namespace {

// Pad bits of the developer pages.
constexpr uint32_t kBackwardBit = 0x40000;   // LT
constexpr uint32_t kForwardBit = 0x80000;    // RT
constexpr uint32_t kLastPageBit = 0x100000;  // left stick click
constexpr int16_t kTopMenuState = 5;
constexpr int16_t kLastPageState = 44;
constexpr int32_t kFirstPageState = 33;

GuestAddr OwnerOf(Guest g, GuestAddr page) {
  return g.ref<DebugPage>(page).owner;
}

const InputListener* OperatingListener(Guest g, GuestAddr page) {
  const Hud& hud = g.ref<Hud>(OwnerOf(g, page));
  if (hud.ownerPad < 0 || hud.ownerPad >= int8_t(Hud::kPads)) return nullptr;
  return &hud.padListeners[hud.ownerPad];
}

void Request(Guest g, GuestAddr page, int16_t state) {
  g.ref<Hud>(OwnerOf(g, page)).state.pending = state;
}

}  // namespace

uint32_t DebugPage::PressedBits(Guest g, GuestAddr page) {
  const InputListener* l = OperatingListener(g, page);
  return l ? uint32_t(l->pad.pressed) : 0u;
}

uint32_t DebugPage::HeldBits(Guest g, GuestAddr page) {
  const InputListener* l = OperatingListener(g, page);
  return l ? uint32_t(l->pad.held) : 0u;
}

void DebugPage::EnterClearFade(Guest g, GuestAddr) {
  ScreenFadeToClear(g, 0, 0);
}

void DebugPage::EnterWithRepeat(Guest g, GuestAddr page) {
  ScreenFadeToClear(g, 0, 0);
  const Hud& hud = g.ref<Hud>(OwnerOf(g, page));
  // Without this test the address below would lie outside padListeners. The fade has been started
  // by then in either case.
  if (hud.ownerPad < 0 || hud.ownerPad >= int8_t(Hud::kPads)) return;
  GuestAddr listener = AddrOf(OwnerOf(g, page), &Hud::padListeners) +
                       uint32_t(hud.ownerPad) * uint32_t(sizeof(InputListener));
  InputListener::BindActions(g, listener, kHudStartBit, 16, 2);
}

uint32_t DebugPage::CheckReturnToMenu(Guest g, GuestAddr page) {
  if ((PressedBits(g, page) & kHudStartBit) == 0) return 1;
  Request(g, page, kTopMenuState);
  return 0;
}

uint32_t DebugPage::CheckJumpToLastPage(Guest g, GuestAddr page) {
  if ((PressedBits(g, page) & kLastPageBit) == 0) return 1;
  Request(g, page, kLastPageState);
  return 0;
}

uint32_t DebugPage::StepPageCycle(Guest g, GuestAddr page) {
  uint32_t bits = PressedBits(g, page);
  int32_t s = g.ref<Hud>(OwnerOf(g, page)).state.current;
  int32_t i;
  if (bits & kForwardBit) {
    // The current state's place in the cycle is s - 33, so forward is s - 32: state 33 gives 1 and
    // state 35 gives 3. An index off either end becomes 0.
    i = s - (kFirstPageState - 1);
    if (i < 0 || i > int32_t(kDebugPageCycleEntries) - 1) i = 0;
  } else if (bits & kBackwardBit) {
    // Backward is s - 34: state 35 gives 1, while state 33 gives -1 and wraps to the last entry.
    // With both triggers pressed the forward branch has already won.
    i = s - (kFirstPageState + 1);
    if (i < 0) i = int32_t(kDebugPageCycleEntries) - 1;
    // Past the table's end (states above 44) there is no entry: the first one.
    if (i > int32_t(kDebugPageCycleEntries) - 1) i = 0;
  } else {
    return 1;
  }
  // Entries are 16-bit states, hence two bytes per index; the limits above keep the read inside
  // the table.
  Request(g, page, g.s16(kDebugPageCycle + 2 * uint32_t(i)));
  return 0;
}

void DebugSwitchPage::ClearMarkA(Guest g, GuestAddr page) {
  g.ref<DebugSwitchPage>(page).markA = 0;
}

}  // namespace qf
