/*
 * Answers the guest's sound engine calls without producing sound. XACT3CreateEngine builds the
 * guest virtual tables, and the game then reaches the functions here through the slots of the
 * objects it was handed. The guest address of a bank or cue is also the key of its host record in
 * the shared StandIn, which is how a later call finds it. Guest entry points take Mutex() before
 * they touch State(), and the helpers rely on that lock being held. Reset drops the records and
 * the table addresses together, so an engine has to be created again afterwards.
 */
#include "platform/audio/xact3.h"

#include <algorithm>

#include "platform/guest_string.h"
#include "platform/host_thunk.h"
#include "platform/xapi/xobject.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/runtime.h"

namespace qf::xact3 {
namespace {

using Lock = std::lock_guard<std::mutex>;

constexpr uint32_t kNameLimit = 256;

// A null guest address gives an empty string instead of a read at address 0.
std::string Name(Guest g, GuestAddr text) {
  return text ? ReadGuestString(g.base, text, kNameLimit) : std::string();
}

// The position of `name` in `names`, appended when `learn` and it is missing; kInvalidIndex when
// it is missing and not learnt (or the list is full).
uint16_t IndexOf(std::vector<std::string>& names, const std::string& name, bool learn) {
  // Names are only ever appended, so an index once handed out stays valid. With {"a", "b"}, "b"
  // answers 1 and a learnt "c" gets 2.
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return uint16_t(it - names.begin());
  // The last index that can be learnt is 65534. At 65535 names the list counts as full, so no
  // learnt name is given kInvalidIndex as its position.
  if (!learn || names.size() >= kInvalidIndex) return kInvalidIndex;
  names.push_back(name);
  return uint16_t(names.size() - 1);
}

// A new object {table, 0}; 0 when the heap is exhausted.
GuestAddr NewObject(Guest g, GuestAddr table) {
  rex::Runtime* rt = rex::Runtime::current();
  // Nothing is allocated without a current runtime or without a table, so callers see the same 0
  // as for an exhausted heap.
  GuestAddr object = rt && table ? rt->heap().Alloc(8, 4) : 0;
  if (!object) return 0;
  g.set_u32(object, table);
  g.set_u32(object + 4, 0);
  return object;
}

// The caller holds Mutex(). Entry points record before they check anything, so refused calls are
// in the list too.
void Record(StandIn& s, Call call) {
  s.calls.push_back(std::move(call));
}

// --- Engine -----------------------------------------------------------------------------------

int32_t Initialize(Guest g, GuestAddr engine, GuestAddr params) {
  Lock lock(Mutex());
  auto& s = State();
  // The words at +4, +8 and +12 are kept as the three integers; a null block is recorded as zeros
  // and then refused.
  Record(s, {"Initialize", engine, params ? g.u32(params + 4) : 0, params ? g.u32(params + 8) : 0,
             params ? g.u32(params + 12) : 0});
  if (s.fail_initialize || !params) return kFail;
  // Stored only after the checks, so a failed call leaves an earlier callback address in place.
  s.notification_callback = g.u32(params + 28);
  return 0;
}

int32_t DoWork(Guest g, GuestAddr engine) {
  Lock lock(Mutex());
  // Counted rather than recorded, so that repeated work passes do not lengthen the call list.
  ++State().work_passes;
  return 0;
}

int32_t CreateSoundBank(Guest g, GuestAddr engine, GuestAddr data, uint32_t size, uint32_t flags,
                        uint32_t allocation, GuestAddr out_bank) {
  Lock lock(Mutex());
  auto& s = State();
  Record(s, {"CreateSoundBank", engine, data, size, flags});
  // Cleared before anything can fail, so each error return leaves 0 in the result.
  if (out_bank) g.set_u32(out_bank, 0);
  if (s.fail_sound_bank) return kFail;
  GuestAddr bank = NewObject(g, s.sound_bank_table);
  if (!bank) return kOutOfMemory;
  SoundBank b{data, size};
  // The number advances for each bank object made, scripted or not, but not for a creation that
  // failed above. A script under key 1 therefore goes to the second bank that was really created.
  if (auto it = s.bank_cues.find(s.sound_banks_created++); it != s.bank_cues.end()) {
    // Set even when the script's list is empty; such a bank knows no cue at all.
    b.scripted = true;
    b.cues = it->second;
  }
  s.sound_banks[bank] = std::move(b);
  if (out_bank) g.set_u32(out_bank, bank);
  return 0;
}

// The common end of both wave bank creators, which hold the lock and have already recorded their
// call.
int32_t NewWaveBank(Guest g, StandIn& s, WaveBank w, GuestAddr out_bank) {
  if (out_bank) g.set_u32(out_bank, 0);
  if (s.fail_wave_bank) return kFail;
  GuestAddr bank = NewObject(g, s.wave_bank_table);
  if (!bank) return kOutOfMemory;
  s.wave_banks[bank] = w;
  if (out_bank) g.set_u32(out_bank, bank);
  return 0;
}

int32_t CreateInMemoryWaveBank(Guest g, GuestAddr engine, GuestAddr data, uint32_t size,
                               uint32_t flags, uint32_t allocation, GuestAddr out_bank) {
  Lock lock(Mutex());
  auto& s = State();
  Record(s, {"CreateInMemoryWaveBank", engine, data, size, flags});
  // The default record has 0 polls left, so the first GetState already reports the bank prepared.
  return NewWaveBank(g, s, {}, out_bank);
}

// The streaming parameters: +0 file handle, +4 offset, +8 flags, +12 u16 packet size.
int32_t CreateStreamingWaveBank(Guest g, GuestAddr engine, GuestAddr params, GuestAddr out_bank) {
  Lock lock(Mutex());
  auto& s = State();
  uint32_t file = params ? g.u32(params) : 0;
  Record(s, {"CreateStreamingWaveBank", engine, file, params ? g.u32(params + 4) : 0,
             params ? g.u16(params + 12) : 0u});
  // The poll count is copied into the bank here; changing the script later affects only banks
  // created after that.
  return NewWaveBank(g, s, {true, file, s.streaming_polls_until_ready}, out_bank);
}

uint16_t GetCategory(Guest g, GuestAddr engine, GuestAddr name) {
  Lock lock(Mutex());
  auto& s = State();
  std::string n = Name(g, name);
  Record(s, {"GetCategory", engine, 0, 0, 0, 0, n});
  // The search comes before the learn test, so a name marked unknown after it was learnt still
  // answers its old index.
  return IndexOf(s.categories, n, !s.unknown_categories.count(n));
}

int32_t Stop(Guest g, GuestAddr engine, uint16_t category, uint32_t flags) {
  Lock lock(Mutex());
  auto& s = State();
  Record(s, {"Stop", engine, category, flags});
  // A category's count starts at 0 on its first stop. Cue records carry no category, so their
  // playing flags stay as they are.
  ++s.category_stops[category];
  return 0;
}

int32_t SetVolume(Guest g, GuestAddr engine, uint16_t category, float volume) {
  Lock lock(Mutex());
  auto& s = State();
  Record(s, {"SetVolume", engine, category, 0, 0, volume});
  s.volumes[category] = volume;
  return 0;
}

int32_t Pause(Guest g, GuestAddr engine, uint16_t category, uint32_t pause) {
  Lock lock(Mutex());
  auto& s = State();
  Record(s, {"Pause", engine, category, pause});
  s.paused[category] = pause != 0;
  return 0;
}

// --- Sound banks and wave banks -----------------------------------------------------------------

uint16_t GetCueIndex(Guest g, GuestAddr bank, GuestAddr name) {
  Lock lock(Mutex());
  auto& s = State();
  std::string n = Name(g, name);
  Record(s, {"GetCueIndex", bank, 0, 0, 0, 0, n});
  auto it = s.sound_banks.find(bank);
  if (it == s.sound_banks.end()) return kInvalidIndex;
  // Indices are per bank. An unscripted bank learns the name here, which is what makes the index
  // acceptable to Play later.
  return IndexOf(it->second.cues, n, !it->second.scripted);
}

int32_t Play(Guest g, GuestAddr bank, uint16_t index, uint32_t flags, int32_t offset,
             GuestAddr out_cue) {
  Lock lock(Mutex());
  auto& s = State();
  Record(s, {"Play", bank, index, flags, uint32_t(offset)});
  if (out_cue) g.set_u32(out_cue, 0);
  auto it = s.sound_banks.find(bank);
  // An unscripted bank accepts only indices GetCueIndex has handed out: after two names, 0 and 1
  // play and 2 fails. kInvalidIndex fails there as well, because a learnt list stops at 65535
  // names.
  if (it == s.sound_banks.end() || index >= it->second.cues.size()) return kFail;
  REX_LOG_ONCE(rex::AudioLog(), info, "cues play silently: no sound is heard from the game here");
  // Without a result address the game could never stop or destroy the cue, so no object or record
  // is made.
  if (!out_cue) return 0;
  GuestAddr cue = NewObject(g, s.cue_table);
  if (!cue) return kOutOfMemory;
  s.cues[cue] = Cue{bank, index};
  g.set_u32(out_cue, cue);
  return 0;
}

int32_t GetState(Guest g, GuestAddr bank, GuestAddr out_state) {
  Lock lock(Mutex());
  auto& s = State();
  // An address with no wave bank record reads as state 0, and the call still succeeds.
  uint32_t state = 0;
  if (auto it = s.wave_banks.find(bank); it != s.wave_banks.end()) {
    // A reference, so the countdown carries over between calls. Starting from 2, two reads answer
    // 0 and the third and later ones answer prepared; a negative count matches neither branch and
    // stays unprepared.
    int& left = it->second.polls_until_ready;
    if (left == 0) {
      state = kWaveBankPrepared;
    } else if (left > 0) {
      --left;
    }
  }
  if (out_state) g.set_u32(out_state, state);
  return 0;
}

// --- Cues ---------------------------------------------------------------------------------------

int32_t CueStop(Guest g, GuestAddr cue, uint32_t flags) {
  Lock lock(Mutex());
  auto& s = State();
  Record(s, {"CueStop", cue, flags});
  auto it = s.cues.find(cue);
  if (it == s.cues.end()) return kFail;
  // The record and the guest block remain until CueDestroy, so stopping a cue twice succeeds both
  // times.
  it->second.playing = false;
  return 0;
}

int32_t CueDestroy(Guest g, GuestAddr cue) {
  Lock lock(Mutex());
  auto& s = State();
  Record(s, {"CueDestroy", cue});
  // The record goes first and decides whether the block is freed, so destroying the same cue again
  // fails instead of freeing it twice.
  if (!s.cues.erase(cue)) return kFail;
  ++s.cues_destroyed;
  if (rex::Runtime* rt = rex::Runtime::current()) rt->heap().Free(cue);
  return 0;
}

uint16_t CueGetVariableIndex(Guest g, GuestAddr cue, GuestAddr name) {
  Lock lock(Mutex());
  auto& s = State();
  std::string n = Name(g, name);
  Record(s, {"CueGetVariableIndex", cue, 0, 0, 0, 0, n});
  if (!s.cues.count(cue)) return kInvalidIndex;
  // Variable indices are shared by all cues, unlike cue indices. The cue only has to exist.
  return IndexOf(s.variables, n, !s.unknown_variables.count(n));
}

int32_t CueSetVariable(Guest g, GuestAddr cue, uint16_t index, float value) {
  Lock lock(Mutex());
  auto& s = State();
  Record(s, {"CueSetVariable", cue, index, 0, 0, value});
  auto it = s.cues.find(cue);
  // The index must already have been learnt through CueGetVariableIndex, by this cue or another;
  // kInvalidIndex is refused.
  if (it == s.cues.end() || index >= s.variables.size()) return kFail;
  it->second.variables[index] = value;
  return 0;
}

bool MakeTables(Guest g, StandIn& s) {
  // The engine table doubles as the mark that all four tables exist, so later engines reuse them.
  if (s.engine_table) return true;
  // The slot count has to exceed the highest slot used: 20 covers kEnginePause at 19, and 8 covers
  // kWaveBankGetState at 7.
  s.engine_table = MakeVirtualTable(
      g, 20,
      {{kEngineInitialize, &rex::GuestEntry<&Initialize>},
       {kEngineDoWork, &rex::GuestEntry<&DoWork>},
       {kEngineCreateSoundBank, &rex::GuestEntry<&CreateSoundBank>},
       {kEngineCreateInMemoryWaveBank, &rex::GuestEntry<&CreateInMemoryWaveBank>},
       {kEngineCreateStreamingWaveBank, &rex::GuestEntry<&CreateStreamingWaveBank>},
       {kEngineGetCategory, &rex::GuestEntry<&GetCategory>},
       {kEngineStop, &rex::GuestEntry<&Stop>},
       {kEngineSetVolume, &rex::GuestEntry<&SetVolume>},
       {kEnginePause, &rex::GuestEntry<&Pause>}});
  s.sound_bank_table = MakeVirtualTable(g, 8,
                                        {{kSoundBankGetCueIndex, &rex::GuestEntry<&GetCueIndex>},
                                         {kSoundBankPlay, &rex::GuestEntry<&Play>}});
  s.wave_bank_table = MakeVirtualTable(g, 8, {{kWaveBankGetState, &rex::GuestEntry<&GetState>}});
  s.cue_table = MakeVirtualTable(g, 8,
                                 {{kCueStop, &rex::GuestEntry<&CueStop>},
                                  {kCueDestroy, &rex::GuestEntry<&CueDestroy>},
                                  {kCueGetVariableIndex, &rex::GuestEntry<&CueGetVariableIndex>},
                                  {kCueSetVariable, &rex::GuestEntry<&CueSetVariable>}});
  if (s.engine_table && s.sound_bank_table && s.wave_bank_table && s.cue_table) return true;
  // Takes the mark back, so that the next creation tries all the tables again instead of using a
  // partial set.
  s.engine_table = 0;
  return false;
}

StandIn g_state;

}  // namespace

// Takes no lock itself; hold Mutex() while guest threads may still be recording.
size_t StandIn::CountCalls(const std::string& what) const {
  return size_t(
      std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what; }));
}

// Not recursive: code that holds it must not call Reset or an entry point.
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

StandIn& State() {
  // The static initialiser registers the hook once, on the first use of the state. Reset does not
  // undo it, so the hook is never added twice.
  static bool hooked = [] {
    // The tables and objects live in a runtime's guest memory: forgotten with its objects.
    xapi::AddResetHook(Reset);
    return true;
  }();
  (void)hooked;
  return g_state;
}

void Reset() {
  Lock lock(Mutex());
  // Clears the script settings as well as the records, so a test has to set its script after the
  // reset.
  g_state = {};
}

int32_t XACT3CreateEngine(Guest g, uint32_t flags, GuestAddr out_engine) {
  Lock lock(Mutex());
  auto& s = State();
  // The object is 0 because no engine exists yet.
  Record(s, {"CreateEngine", 0, flags});
  if (out_engine) g.set_u32(out_engine, 0);
  if (s.fail_create) return kFail;
  if (!MakeTables(g, s)) return kOutOfMemory;
  GuestAddr engine = NewObject(g, s.engine_table);
  if (!engine) return kOutOfMemory;
  // Only the latest engine is remembered; a failed creation leaves the earlier address.
  s.engine = engine;
  if (out_engine) g.set_u32(out_engine, engine);
  rex::AudioLog().info("sound engine created; it plays nothing on this machine");
  return 0;
}

}  // namespace qf::xact3
