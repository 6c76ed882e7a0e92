// The SDL audio system: opens the default output device and plays silence, since the stand-in
// runtime mixes no guest audio. A machine without a device runs without sound.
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

 private:
  SDLAudioSystem() = default;
  uint32_t device_ = 0;
  bool subsystem_started_ = false;
};

}  // namespace rex::audio::sdl
