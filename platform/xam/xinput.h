// The console's input library as the game calls it: controller state reads, and the per-port
// device handles and output routines that carry the vibration levels. Everything goes to the
// runtime's input system (keyboard, host pads, and the settings menu's gate that withholds input);
// without one, every controller reads as not connected and no port has a device.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/xstatus.h"

namespace qf::xinput {

using rex::Guest;
using rex::GuestAddr;

// Reads controller `user` (0-3) into the 16-byte state record at `state` (packet number, buttons,
// triggers, sticks, big-endian). 0 on success; 1167 when no device drives that controller, and
// the record is then left as it was. `flags` is not used.
uint32_t XamInputGetState(Guest g, uint32_t user, uint32_t flags, GuestAddr state);

// Reads one keystroke of `user` (0-3, or 0xFF for any user) into the 8-byte keystroke record at
// `keystroke`: 0 when one was read, 0x10D2 (empty) when none waits, 1167 when no device drives
// that user. `flags` selects the devices (2: the keyboard). While the input system withholds
// input (a host dialog is open), no keystroke reaches the game.
uint32_t XamInputGetKeystrokeEx(Guest g, uint32_t user, uint32_t flags, GuestAddr keystroke);

// Non-zero, with the port's device handle stored at `handle`, when a device drives `port` (0-3);
// 0 and nothing stored otherwise. The word at `extra` is not written.
uint32_t XInputUpdateDevices(Guest g, uint32_t port, GuestAddr handle, GuestAddr extra);
// An output batch on a device: begin it, set properties, send it. Only the vibration property (the
// 16-byte identifier the image keeps at kVibrationPropertyId) is known: its value is two
// big-endian floats, the first and second motor levels. Send passes them, clamped to 0-1 and
// scaled to 0-65535, to the input system. Each answers 0, or 1167 for a handle that is not one.
uint32_t InputDeviceBeginOutput(Guest g, uint32_t handle);
uint32_t InputDeviceSetProperty(Guest g, uint32_t handle, GuestAddr id, GuestAddr value);
uint32_t InputDeviceSendOutput(Guest g, uint32_t handle, uint32_t flags);

inline constexpr GuestAddr kVibrationPropertyId = 0x823A1CF0;

// The handle of a port's device; opaque to the game.
inline constexpr uint32_t kDeviceHandleBase = 0x49440000;

// Drops the levels of unsent batches (a fresh runtime in tests).
void ResetInputLibrary();

}  // namespace qf::xinput
