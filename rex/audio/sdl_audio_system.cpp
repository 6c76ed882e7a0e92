/*
 * Opens the default SDL output device and feeds it silence. Setup starts the audio subsystem, then
 * the device, and answers 0 even when either fails; Shutdown undoes both in reverse, and the
 * destructor calls it. The device id and the subsystem flag record what is left to undo.
 */
#include "rex/audio/sdl_audio_system.h"

#include <SDL.h>

#include "rex/cvar.h"
#include "rex/logging.h"

namespace rex::audio::sdl {

std::unique_ptr<AudioSystem> SDLAudioSystem::Create(void*) {
  return std::unique_ptr<AudioSystem>(new SDLAudioSystem());
}

SDLAudioSystem::~SDLAudioSystem() {
  Shutdown();
}

uint32_t SDLAudioSystem::Setup() {
  if (device_) return 0;
  muted_ = cvar::Query<bool>("audio_mute");
  // Still set after a failed open, so a later Setup retries the device without taking a second
  // reference on SDL's counted subsystem.
  if (!subsystem_started_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      AudioLog().warn("SDL audio could not start ({}); running without sound", SDL_GetError());
      return 0;
    }
    subsystem_started_ = true;
  }
  // The console mixes 48 kHz stereo; the callback only ever writes silence.
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = [](void*, Uint8* stream, int len) { SDL_memset(stream, 0, size_t(len)); };
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    AudioLog().warn("no output device ({}); running without sound", SDL_GetError());
    return 0;
  }
  // SDL opens a device paused, so the callback runs only once this call passes 0.
  SDL_PauseAudioDevice(device_, muted_ ? 1 : 0);
  const char* driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
  if (muted_) {
    AudioLog().info("output on '{}' at {} Hz, muted (audio_mute)", driver, have.freq);
  } else {
    AudioLog().info("output on '{}' at {} Hz; guest audio is not mixed, so it plays silence",
                    driver, have.freq);
  }
  return 0;
}

void SDLAudioSystem::Shutdown() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_started_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started_ = false;
  }
}

}  // namespace rex::audio::sdl
