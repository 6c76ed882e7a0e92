// The interface of an audio system as the runtime holds it. No SDL here: the SDL system lives in
// rex_ui.
#pragma once

#include <cstdint>

namespace rex::audio {

class AudioSystem {
 public:
  virtual ~AudioSystem() = default;
  virtual const char* name() const = 0;
  // Starts output. 0 on success; a system without an output device still answers 0 and stays
  // silent, so that a missing device never stops the program.
  virtual uint32_t Setup() = 0;
  virtual void Shutdown() = 0;
  // Whether a host device is really open.
  virtual bool has_output() const = 0;
};

}  // namespace rex::audio
