/*
 * Answers the guest's creation calls for an audio engine and its mastering voice with small guest
 * objects that make no sound. XAudio2Create builds an engine whose table leads back to the
 * functions here, and the game asks for the voice through that table. The host keeps only the
 * failure switches and success counters of one StandIn, while the reference count lives in the
 * engine object's second word.
 */
#include "platform/audio/xaudio2.h"

#include "platform/host_thunk.h"
#include "rex/logging.h"
#include "rex/runtime.h"

namespace qf::xaudio2 {
namespace {

StandIn g_state;

// IXAudio2::CreateMasteringVoice(engine, out voice, channels, sample rate, flags, device, effects).
int32_t CreateMasteringVoice(rex::Guest g, rex::GuestAddr engine, rex::GuestAddr out_voice,
                             uint32_t channels, uint32_t rate, uint32_t flags, uint32_t device,
                             rex::GuestAddr effects) {
  // Cleared first, so a failure below leaves no stale voice address with the caller.
  if (out_voice) g.set_u32(out_voice, 0);
  if (g_state.fail_mastering_voice) return kFail;
  rex::Runtime* rt = rex::Runtime::current();
  // The voice is an object with an empty table: nothing of the game calls into it.
  rex::GuestAddr voice = rt ? rt->heap().Alloc(8, 4) : 0;
  rex::GuestAddr table = MakeVirtualTable(g, 16, {});
  if (!voice || !table) return int32_t(0x8007000E);
  g.set_u32(voice, table);
  g.set_u32(voice + 4, device);
  if (out_voice) g.set_u32(out_voice, voice);
  // Reached only on success; refused or failed requests are not counted.
  ++g_state.mastering_voices_created;
  return 0;
}

uint32_t EngineAddRef(rex::Guest g, rex::GuestAddr engine) {
  g.set_u32(engine + 4, g.u32(engine + 4) + 1);
  return g.u32(engine + 4);
}

uint32_t EngineRelease(rex::Guest g, rex::GuestAddr engine) {
  uint32_t n = g.u32(engine + 4);
  // The count stops at 0 instead of wrapping to 0xFFFFFFFF on a surplus release.
  if (n) g.set_u32(engine + 4, --n);
  return n;
}

}  // namespace

StandIn& State() {
  return g_state;
}
void Reset() {
  g_state = {};
}

int32_t XAudio2Create(rex::Guest g, rex::GuestAddr out_engine, uint32_t flags, uint32_t processor) {
  if (out_engine) g.set_u32(out_engine, 0);
  if (g_state.fail_create) return kFail;
  rex::Runtime* rt = rex::Runtime::current();
  rex::GuestAddr engine = rt ? rt->heap().Alloc(8, 4) : 0;
  rex::GuestAddr table =
      MakeVirtualTable(g, kEngineSlots,
                       {{1, &rex::GuestEntry<&EngineAddRef>},
                        {kEngineRelease, &rex::GuestEntry<&EngineRelease>},
                        {kEngineCreateMasteringVoice, &rex::GuestEntry<&CreateMasteringVoice>}});
  if (!engine || !table) return int32_t(0x8007000E);
  g.set_u32(engine, table);
  // The creator owns the first reference, so one EngineRelease without an EngineAddRef answers 0.
  g.set_u32(engine + 4, 1);  // reference count
  if (out_engine) g.set_u32(out_engine, engine);
  ++g_state.engines_created;
  rex::AudioLog().info("engine created (flags {:#x}, processor {}); it makes no sound here", flags,
                       processor);
  return 0;
}

}  // namespace qf::xaudio2
