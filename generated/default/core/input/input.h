// Controller input, player slots and the session-membership layer, as the main loop and the system
// overlay reach them.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kSceneFlowGateA = 0x8297EE95;
inline constexpr GuestAddr kSceneFlowGateB = 0x82991102;
// The network session library's service object (0 while the session layer is not started) and
// the virtual slot that reports its state number.
inline constexpr GuestAddr kSessionService = 0x829A08F8;
inline constexpr uint32_t kSessionServiceSlotState = 26;

// The overlay globals that the input layer owns and the system overlay reads.
inline constexpr GuestAddr kOverlayPanels = 0x82990BC8;        // two QuadSpriteB pointers
inline constexpr GuestAddr kOverlayTimeValue = 0x82990BDC;     // u16
inline constexpr GuestAddr kOverlayTextA = 0x829910F4;         // TextObject pointer
inline constexpr GuestAddr kOverlayTextB = 0x829910F8;         // TextObject pointer
inline constexpr GuestAddr kOverlayAnimTimer = 0x829910FC;     // u32
inline constexpr GuestAddr kOverlayAnimStep = 0x82910968;      // u32
inline constexpr GuestAddr kOverlayMessageAFlag = 0x82991100;  // u8
inline constexpr GuestAddr kOverlayMessageBFlag = 0x82991101;  // u8

void InputInit(Guest g);
void InputUpdate(Guest g);
uint8_t GetSceneFlowGateA(Guest g);
uint8_t GetSceneFlowGateB(Guest g);
// The session service's state number, or -1 when there is no session service.
int32_t SessionServiceGetState(Guest g);

}  // namespace qf
