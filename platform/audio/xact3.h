// The XACT3 audio engine of the game image, as the sound front-end calls it: the engine factory,
// and the virtual slots of the engine, its sound banks, wave banks and cues. Nothing is heard on
// this machine (logged once): the stand-in keeps what the game can observe (banks created, cues
// playing, stopped or destroyed, cue variables, category volumes and pauses, wave-bank states, the
// notification callback) and records the calls for tests.
//
// A sound bank knows the cue names a test script gives it; without a script (the game's own data,
// whose format is not read here) it knows every name it is asked for, each name getting the next
// index, so the game's requests all find their cue. Likewise every category and cue variable name
// is known unless a test says otherwise. A cue played without a cue result is over at once; a cue
// handed back plays until the game stops or destroys it.
//
// Objects are guest heap blocks {virtual table, 0}; the engine is entered from the sound thread
// and the main thread and serialises itself. Thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "rex/ppc/guest.h"

namespace qf::xact3 {

using rex::Guest;
using rex::GuestAddr;

// Virtual slots of the engine.
inline constexpr uint32_t kEngineInitialize = 5;
inline constexpr uint32_t kEngineDoWork = 7;
inline constexpr uint32_t kEngineCreateSoundBank = 8;
inline constexpr uint32_t kEngineCreateInMemoryWaveBank = 9;
inline constexpr uint32_t kEngineCreateStreamingWaveBank = 10;
inline constexpr uint32_t kEngineGetCategory = 16;
inline constexpr uint32_t kEngineStop = 17;
inline constexpr uint32_t kEngineSetVolume = 18;
inline constexpr uint32_t kEnginePause = 19;
// Of a sound bank.
inline constexpr uint32_t kSoundBankGetCueIndex = 0;
inline constexpr uint32_t kSoundBankPlay = 4;
// Of a wave bank.
inline constexpr uint32_t kWaveBankGetState = 7;
// Of a cue.
inline constexpr uint32_t kCueStop = 1;
inline constexpr uint32_t kCueDestroy = 3;
inline constexpr uint32_t kCueGetVariableIndex = 5;
inline constexpr uint32_t kCueSetVariable = 6;

// An index (cue, category, variable) the engine does not know.
inline constexpr uint16_t kInvalidIndex = 0xFFFF;
// Wave-bank state bit: ready to play.
inline constexpr uint32_t kWaveBankPrepared = 4;
inline constexpr int32_t kFail = int32_t(0x80004005);
inline constexpr int32_t kOutOfMemory = int32_t(0x8007000E);

// The engine factory (guest 0x8267F788): a new engine at `out_engine` (0 on failure); 0 or a
// negative HRESULT.
int32_t XACT3CreateEngine(Guest g, uint32_t flags, GuestAddr out_engine);

struct Call {
  std::string what;  // the slot's name, "Initialize", "Play", ...
  GuestAddr object = 0;
  uint32_t a = 0, b = 0, c = 0;  // the integer arguments after the object, in order
  float value = 0;               // the float argument
  std::string name;              // the name argument
};

struct Cue {
  GuestAddr bank = 0;
  uint16_t index = 0;
  bool playing = true;
  std::map<uint16_t, float> variables;
};

struct SoundBank {
  GuestAddr data = 0;
  uint32_t size = 0;
  bool scripted = false;  // knows only `cues`
  std::vector<std::string> cues;
};

struct WaveBank {
  bool streaming = false;
  uint32_t file = 0;          // streaming: the file handle
  int polls_until_ready = 0;  // state reads left before it reports prepared (negative: never)
};

struct StandIn {
  // Script: how the next calls answer.
  bool fail_create = false;
  bool fail_initialize = false;
  bool fail_sound_bank = false;
  bool fail_wave_bank = false;
  int streaming_polls_until_ready = 0;
  // The cue names of sound banks, by creation order (0: the first sound bank created).
  std::map<size_t, std::vector<std::string>> bank_cues;
  std::set<std::string> unknown_categories;
  std::set<std::string> unknown_variables;

  // What the game did.
  std::vector<Call> calls;  // every call but DoWork
  uint64_t work_passes = 0;
  GuestAddr engine = 0;
  GuestAddr notification_callback = 0;
  std::map<GuestAddr, SoundBank> sound_banks;
  size_t sound_banks_created = 0;
  std::map<GuestAddr, WaveBank> wave_banks;
  std::map<GuestAddr, Cue> cues;  // cues not destroyed yet
  uint32_t cues_destroyed = 0;
  std::map<uint16_t, float> volumes;
  std::map<uint16_t, bool> paused;
  std::map<uint16_t, int> category_stops;
  std::vector<std::string> categories;  // index = position
  std::vector<std::string> variables;   // index = position

  // Guest virtual tables of the object kinds (made with the first engine).
  GuestAddr engine_table = 0, sound_bank_table = 0, wave_bank_table = 0, cue_table = 0;

  size_t CountCalls(const std::string& what) const;
};

// The stand-in's state; hold Mutex() while another guest thread may be in the engine. Reset
// forgets everything, as the reset of a runtime's objects does.
StandIn& State();
std::mutex& Mutex();
void Reset();

}  // namespace qf::xact3
