// Start-up of the platform's audio engine, the start-up floats and the memory read-out.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kAudioEngine = 0x8297ECDC;  // XAudio2 engine, 0 until created
inline constexpr GuestAddr kMasteringVoice = 0x8297ECE0;
inline constexpr GuestAddr kStartupFloats = 0x8297ECC4;  // three floats
inline constexpr uint32_t kAudioProcessor = 16;          // hardware thread 4

void AudioDeviceInit(Guest g);
void InitStartupFloats(Guest g);
// Kind 1: physical memory; any other kind: virtual memory.
void GetMemoryAvailableAndTotal(Guest g, int32_t kind, GuestAddr available, GuestAddr total);

}  // namespace qf
