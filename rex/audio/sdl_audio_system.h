// The SDL audio system: opens the default output device and plays silence, since the stand-in
// runtime mixes no guest audio. A machine without a device runs without sound. With audio_mute
// set at start-up, the device stays paused: nothing is played.
#pragma once

#include <cstdint>
#include <memory>

#include "rex/audio/audio_system.h"

namespace rex::audio::sdl {

class SDLAudioSystem final : public AudioSystem {
 public:
  // `dispatcher` is the runtime's way to call guest audio callbacks; silence needs none.
  static std::unique_ptr<AudioSystem> Create(void* dispatcher = nullptr);
  ~SDLAudioSystem() override;

  const char* name() const override { return "sdl"; }
  uint32_t Setup() override;
  void Shutdown() override;
  bool has_output() const override { return device_ != 0; }
  // Whether audio_mute was set when the output started.
  bool muted() const { return muted_; }
  // The SDL device id (0 when none is open).
  uint32_t device() const { return device_; }

 private:
  SDLAudioSystem() = default;
  uint32_t device_ = 0;
  bool subsystem_started_ = false;
  bool muted_ = false;
};

}  // namespace rex::audio::sdl
