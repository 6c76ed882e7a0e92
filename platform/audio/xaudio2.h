// The XAudio2 library of the game image, as far as the game's start-up uses it: the engine factory
// and the engine's mastering voice. The stand-in makes no sound (the runtime's audio output is not
// reached from here); it answers the calls so that start-up and the movie player go on.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::xaudio2 {

// Virtual slots of the engine object (IXAudio2 order).
inline constexpr uint32_t kEngineRelease = 2;
inline constexpr uint32_t kEngineCreateMasteringVoice = 10;
inline constexpr uint32_t kEngineSlots = 11;

inline constexpr int32_t kFail = int32_t(0x80004005);

// XAudio2Create: makes an engine object and stores its address at `out_engine` (0 on failure).
// Answers 0, or a negative HRESULT.
int32_t XAudio2Create(rex::Guest g, rex::GuestAddr out_engine, uint32_t flags, uint32_t processor);

// What the stand-in was asked, and how it answers; reset with Reset().
struct StandIn {
  bool fail_create = false;
  bool fail_mastering_voice = false;
  int engines_created = 0;
  int mastering_voices_created = 0;
};
StandIn& State();
void Reset();

}  // namespace qf::xaudio2
