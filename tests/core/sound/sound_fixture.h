// The sound front-end's tests: the core fixture with the engine stand-in answering its factory, a
// sound configuration and a sound data file of the test's choosing, and the start-up run for real
// (the sound thread loads the banks; the engine plays nothing).
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/sound/sound.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/audio/xact3.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/sync.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/sound_data_writer.h"

namespace qf::test {

class SoundTest : public CoreTest {
 protected:
  // Bank slots and record numbers of the standard configuration: the voices, the music, and two
  // effect banks (record 4 before record 5 in the map's order).
  static constexpr uint32_t kVoiceSlot = 0, kMusicSlot = 1, kEffectSlotA = 5, kEffectSlotB = 6;
  static constexpr float kLevelC = 0.75f;
  // Where the test's image data goes.
  static constexpr GuestAddr kData = 0x82920000;

  SoundTest() {
    runtime().RegisterFunction(addr::kXact3CreateEngine,
                               &rex::GuestEntry<&xact3::XACT3CreateEngine>);
    xact3::Reset();
    image().F32(addr::kFloat82000B68, kLevelC);
    // The five engine category names: "c0" to "c4" (the image leaves four bytes for some).
    for (uint32_t i = 0; i < kEngineCategoryCount; ++i) {
      image().String(kEngineCategoryNames[i], "c" + std::to_string(i));
    }
    // The image holds the two path strings in their empty form, and the initialisers give the two
    // music fade records the default callback table.
    stl::String::Construct(g(), kSoundFolder);
    stl::String::Construct(g(), kSoundPathString);
    for (uint32_t i = 0; i < kMusicSlotCount; ++i) {
      TimedCallbackSlot::Init(g(), kMusicFadeRecords + sizeof(TimedCallbackSlot) * i);
    }
    next_data_ = kData;
  }
  ~SoundTest() override {
    xapi::ResetObjects();  // the sound thread ends before the engine's state is dropped
    xact3::Reset();
  }

  // A C string in image data.
  GuestAddr ImageText(const std::string& s) {
    GuestAddr a = next_data_;
    image().String(a, s);
    next_data_ += (uint32_t(s.size()) + 4) & ~3u;
    return a;
  }
  GuestAddr ImageWords(const std::vector<uint32_t>& words) {
    GuestAddr a = next_data_;
    for (uint32_t w : words) image().U32(next_data_, w), next_data_ += 4;
    return a;
  }

  struct WaveBank {
    std::string name;  // streaming when not empty
    int32_t record = 0;
  };
  struct SoundBank {
    int32_t record;
    uint32_t slot;
    std::vector<std::string> cues;
  };
  struct Config {
    std::string folder = "snd\\";
    std::string dataFile = "sound.dat";
    int32_t settingsRecord = 0;
    std::vector<WaveBank> waveBanks;
    std::vector<SoundBank> soundBanks;  // created in ascending record order
    uint32_t records = 6;               // records in the data file, 16 bytes each
  };

  // The standard configuration: one wave bank of each kind, four sound banks.
  static Config StandardConfig() {
    Config c;
    c.waveBanks = {{"", 3}, {"stream.xwb", 0}};
    c.soundBanks = {{1, kVoiceSlot, {"voice0", "voice1"}},
                    {2, kMusicSlot, {"track0", "track1", "track2"}},
                    {4, kEffectSlotA, {"hit", "shared"}},
                    {5, kEffectSlotB, {"shared", "only_b"}}};
    return c;
  }

  // Plants the configuration record and the data file (and an empty streaming file per name).
  void Configure(const Config& c) {
    std::vector<uint32_t> wave_words;
    for (const auto& w : c.waveBanks) {
      wave_words.push_back(w.name.empty() ? 0 : ImageText(w.name));
      wave_words.push_back(uint32_t(w.record));
      wave_words.push_back(w.name.empty() ? 0 : 0x01000000);
      if (!w.name.empty()) files().AddFile(Path(c.folder + w.name), {0, 0, 0, 0});
    }
    std::vector<uint32_t> bank_words;
    size_t order = 0;
    std::vector<SoundBank> sorted = c.soundBanks;
    std::sort(sorted.begin(), sorted.end(),
              [](const SoundBank& a, const SoundBank& b) { return a.record < b.record; });
    for (const auto& b : sorted) {
      bank_words.push_back(uint32_t(b.record));
      bank_words.push_back(b.slot);
      xact3::State().bank_cues[order++] = b.cues;
    }
    GuestAddr waves = wave_words.empty() ? 0 : ImageWords(wave_words);
    GuestAddr banks = bank_words.empty() ? 0 : ImageWords(bank_words);
    image().Words(kSoundConfig,
                  {c.folder.empty() ? 0 : ImageText(c.folder),
                   c.dataFile.empty() ? 0 : ImageText(c.dataFile), uint32_t(c.settingsRecord),
                   waves, uint32_t(c.waveBanks.size()), banks, uint32_t(c.soundBanks.size())});
    if (!c.dataFile.empty()) files().AddFile(Path(c.folder + c.dataFile), SoundDataFile(c.records));
  }

  static std::string Path(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
  }

  // Waits (up to five seconds) for `done`.
  template <class Done>
  static bool Eventually(Done done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  int32_t Mode() { return int32_t(rex::ppc::LoadAcquireU32(base(), kSoundMode)); }

  // SoundInit and the first screen's request, then the wait for the sound thread.
  bool StartSound(const Config& c = StandardConfig()) {
    Configure(c);
    SoundInit(g());
    StartSoundLoading(g());
    return Eventually([&] { return Mode() == kSoundModeReady; });
  }

  GuestAddr Bank(uint32_t slot) { return g().u32(kSoundBankSlots + 4 * slot); }
  GuestAddr Engine() { return g().u32(kSoundEngine); }

  // The calls of one kind the engine was asked, in order.
  std::vector<xact3::Call> Calls(const std::string& what) {
    std::lock_guard lock(xact3::Mutex());
    std::vector<xact3::Call> out;
    for (const auto& c : xact3::State().calls) {
      if (c.what == what) out.push_back(c);
    }
    return out;
  }
  void ClearCalls() {
    std::lock_guard lock(xact3::Mutex());
    xact3::State().calls.clear();
  }
  bool CuePlaying(GuestAddr cue) {
    std::lock_guard lock(xact3::Mutex());
    auto it = xact3::State().cues.find(cue);
    return it != xact3::State().cues.end() && it->second.playing;
  }
  // Whether the game destroyed `cue` since the calls were last cleared (a destroyed cue's block may
  // hold a new cue at once).
  bool Destroyed(GuestAddr cue) {
    for (const auto& c : Calls("CueDestroy")) {
      if (c.object == cue) return true;
    }
    return false;
  }
  bool CueAlive(GuestAddr cue) {
    std::lock_guard lock(xact3::Mutex());
    return xact3::State().cues.count(cue) != 0;
  }

 private:
  GuestAddr next_data_ = kData;
};

}  // namespace qf::test
