/*
 * Small start-up routines that each hand one global to a shared helper, from the two random
 * generators to the startup word and the QoS latch. The sound path string and the sound vector are
 * only torn down: their Register routines queue the Destroy routines, which then run at exit.
 */
#include "quillfang_pch.h"

#include "core/containers/guest_containers.h"
#include "core/drawing/render_states.h"
#include "core/initialisers/initialiser_shapes.h"
#include "core/initialisers/initialisers.h"
#include "core/random/random_generator.h"
#include "core/sound/sound_globals.h"
#include "core/timing/state_latch.h"
#include "platform/crt/std_string.h"

namespace qf {
// Both globals come empty with the image; only their exit routines are registered.
void RegisterSoundPathStringDestructor(Guest g) {
  // What is queued is a guest address, not a host pointer to DestroySoundPathString.
  crt::Atexit(g, DestroySoundPathStringAddress);
}
void RegisterSoundVectorDestructor(Guest g) {
  crt::Atexit(g, DestroySoundVectorAddress);
}

void InitPrimaryRandomGenerator(Guest g) {
  SeedGeneratorFromTime(g, kPrimaryRandomGenerator);
}

void InitSecondaryRandomGenerator(Guest g) {
  SeedGeneratorFromTime(g, kSecondaryRandomGenerator);
}

void InitStartupWord(Guest g) {
  SetStateWordOne(g, kStartupWord);
}

void InitQosStateLatch(Guest g) {
  StateLatchInit(g, kQosStateLatch, 0);
}

void DestroySoundPathString(Guest g) {
  stl::String::Destruct(g, kSoundPathString);
}
void DestroySoundVector(Guest g) {
  VectorFreeStorage(g, kSoundVector);
}

}  // namespace qf
