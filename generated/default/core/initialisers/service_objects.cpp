#include "quillfang_pch.h"

#include "core/files/named_buffer_cache.h"
#include "core/initialisers/initialiser_shapes.h"
#include "core/initialisers/initialisers.h"
#include "core/random/random_generator.h"
#include "core/services/state_latch.h"
#include "platform/std_string.h"

namespace qf {
namespace {

using namespace init;

// The name string of each named-buffer record, at +20 of its 48 bytes.
constexpr RecordRun kNamedBufferNames{kNamedBufferRecords + 20, kNamedBufferRecordSize,
                                      kNamedBufferCount};
constexpr RecordRun kSoundPath{kSoundPathString, 0, 1};

}  // namespace

void InitNamedBufferNames(Guest g) {
  ConstructStrings(g, kNamedBufferNames);
  crt::Atexit(g, kDestroyNamedBufferNamesEntry);
}

// Both globals come empty with the image; only their exit routines are registered.
void RegisterSoundPathStringDestructor(Guest g) {
  crt::Atexit(g, kDestroySoundPathStringEntry);
}
void RegisterSoundVectorDestructor(Guest g) {
  crt::Atexit(g, kDestroySoundVectorEntry);
}

void InitPrimaryRandomGenerator(Guest g) {
  SeedGeneratorFromTime(g, kPrimaryRandomGenerator);
}

void InitQosStateLatch(Guest g) {
  StateLatchInit(g, kQosStateLatch, 0);
}

void DestroyNamedBufferNames(Guest g) {
  ReleaseStrings(g, kNamedBufferNames);
}
void DestroySoundPathString(Guest g) {
  ReleaseStrings(g, kSoundPath);
}
void DestroySoundVector(Guest g) {
  FreeVector(g, kSoundVector);
}

}  // namespace qf
