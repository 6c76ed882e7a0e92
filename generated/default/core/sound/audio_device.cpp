/*
 * Creates the audio engine with its mastering voice, seeds the start-up floats and reports
 * available and total memory.
 */
#include "quillfang_pch.h"

#include "core/sound/audio_device.h"
#include "platform/audio/xaudio2.h"
#include "platform/xapi/memory_status.h"
#include "rex/logging.h"

namespace qf {

void AudioDeviceInit(Guest g) {
  // The engine word doubles as the mark of a finished start-up: a later call returns here even if
  // the mastering voice failed, so only a failed engine is tried again.
  if (g.u32(kAudioEngine)) return;
  int32_t hr = xaudio2::XAudio2Create(g, kAudioEngine, 0, kAudioProcessor);
  GuestAddr engine = g.u32(kAudioEngine);
  if (hr < 0 || !engine) {
    // Without an engine there is nothing to make the mastering voice with; the game goes on
    // without sound from this engine (and without movies).
    rex::AudioLog().warn("the audio engine could not be created ({:08X})", uint32_t(hr));
    return;
  }
  hr = rex::CallVirtual<int32_t>(g, engine, xaudio2::kEngineCreateMasteringVoice, kMasteringVoice,
                                 0u, 0u, 0u, 0u, 0u);
  if (hr < 0) {
    rex::AudioLog().warn("the mastering voice could not be created ({:08X})", uint32_t(hr));
  }
}

void InitStartupFloats(Guest g) {
  // 0x40000000 is the bit pattern of 2.0 in single precision.
  for (uint32_t i = 0; i < 3; ++i) g.set_u32(kStartupFloats + 4 * i, 0x40000000);
}

void GetMemoryAvailableAndTotal(Guest g, int32_t kind, GuestAddr available, GuestAddr total) {
  // The query writes through a guest address, so the structure lives in a guest stack frame and
  // its figures are copied out before the frame ends.
  rex::GuestStackFrame frame(g, sizeof(system::MemoryStatus));
  GuestAddr status = frame.addr();
  system::MemoryStatusQuery(g, status);
  const auto& s = g.ref<system::MemoryStatus>(status);
  if (kind == 1) {
    g.set_u32(available, s.available_physical);
    g.set_u32(total, s.total_physical);
  } else {
    g.set_u32(available, s.available_virtual);
    g.set_u32(total, s.total_virtual);
  }
}

}  // namespace qf
