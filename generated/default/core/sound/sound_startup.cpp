/*
 * Brings the sound engine up on its own thread and keeps it running. SoundInit resets the globals,
 * starts the thread and copies the configuration into them; the thread waits for that copy and for
 * StartSoundLoading, then loads everything through LoadSound and pumps the engine. The two threads
 * share only guest globals, ordered by the mode word and the start byte. A bank that fails is
 * logged and skipped, while a missing data file or engine ends the thread.
 */
#include "quillfang_pch.h"

#include <atomic>

#include "core/containers/guest_containers.h"
#include "core/files/file_loading.h"
#include "core/main_loop/thread_start.h"
#include "core/random/random_generator.h"
#include "core/sound/sound.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/audio/xact3.h"
#include "platform/crt/std_string.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xthread.h"
#include "rex/log_once.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace qf {
namespace {

using xact3::kEngineCreateInMemoryWaveBank;
using xact3::kEngineCreateSoundBank;
using xact3::kEngineCreateStreamingWaveBank;
using xact3::kEngineDoWork;
using xact3::kEngineGetCategory;
using xact3::kEngineInitialize;
using xact3::kWaveBankGetState;

// The size of the sound data file kept beside its address, so that every record is checked
// against it: the file comes from the game data folder.
std::atomic<uint32_t> g_sound_data_size{0};

// Against the sound thread's 16 ms pause this leaves a margin of about fifteen passes (250 / 16 =
// 15.6).
constexpr uint32_t kLookAheadMs = 250;
// XACT counts this in DVD sectors of 2048 bytes, so 16 makes packets of 32 KB.
constexpr uint16_t kStreamingPacketSize = 16;
// Configuration lists and the wait for a streaming wave bank are bounded (game image data and the
// platform decide them): a pass every millisecond for ten seconds at most.
constexpr int32_t kMaxListEntries = 10000;
constexpr uint32_t kMaxPreparePasses = 10000;
constexpr uint32_t kPreparePollMs = 1;

// Only the top is bounded: 10001 becomes 10000, while zero or a negative count passes through and
// the callers' loops then make no pass.
int32_t BoundedCount(int32_t count, const char* what) {
  if (count > kMaxListEntries) {
    rex::AudioLog().warn("the sound configuration lists {} {}; the first {} are read", count, what,
                         kMaxListEntries);
    return kMaxListEntries;
  }
  return count;
}

GuestAddr Engine(Guest g) {
  return g.u32(kSoundEngine);
}

// Waits, 16 ms a pass, until `done` holds; false when the runtime ends its threads first.
template <class Done>
bool WaitUntil(Guest g, Done done) {
  // The condition is tested before the first sleep, so one that already holds costs no delay and
  // wins over ending threads.
  while (!done()) {
    if (xapi::ThreadsEnding()) return false;
    xapi::SleepEx(g, kSoundPollMs, 1);
  }
  return true;
}

// The folder prefix followed by `name` (a stl::String), into `path`.
bool BuildSoundPath(Guest g, GuestAddr path, GuestAddr name) {
  // No separator is put between the parts, so the folder string must end with its own.
  return stl::String::Assign(g, path, stl::String::Data(g, kSoundFolder),
                             stl::String::Length(g, kSoundFolder)) &&
         stl::String::Append(g, path, stl::String::Data(g, name), stl::String::Length(g, name));
}

// Steps 4 to 10 of the thread: the data, the engine, the banks and the categories. False (logged)
// when there is no sound data or no engine; the mode then stays below ready.
bool LoadSound(Guest g) {
  // The data file comes first because the engine settings, the in-memory wave banks and the sound
  // banks are all records inside it.
  LoadSoundDataFile(g, kSoundPathString);
  if (!g.u32(kSoundDataFile)) {
    rex::AudioLog().error("the sound data file '{}' cannot be loaded; the game stays silent",
                          rex::QuoteForLog(stl::String::Read(g, kSoundPathString)));
    return false;
  }
  SoundEngineCreate(g, g.s32(kSoundSettingsRecord));
  // SoundEngineCreate has no result; an engine that failed to start or refused its settings shows
  // as zero in this word.
  if (!Engine(g)) return false;

  const auto& list = g.ref<GuestVector>(kWaveBankList);
  for (GuestAddr e = list.first; e < list.last; e += sizeof(BankLoadEntry)) {
    const auto& entry = g.ref<BankLoadEntry>(e);
    if (entry.streaming) {
      stl::LocalString<stl::String> name(g);
      stl::String::AssignText(g, name.addr(), entry.name);
      OpenStreamingWaveBank(g, name.addr());
    } else {
      CreateInMemoryWaveBankFromRecord(g, entry.record);
    }
  }
  // Until here a node's value is the bank slot; afterwards it is the bank's address, or 0 on
  // failure. With key 7 and value 3, record 7 becomes a bank in slot 3 and the 3 is overwritten.
  // The loop must therefore run once only, or an address would be taken for a slot.
  for (GuestAddr n = OrderedMapFirst(g, kSoundBankMap); n; n = OrderedMapNext(g, n)) {
    auto& node = g.ref<OrderedMapNode>(n);
    node.value = CreateSoundBankFromRecord(g, int32_t(node.key.get()), node.value);
  }
  for (uint32_t i = 0; i < kEngineCategoryCount; ++i) {
    uint16_t index =
        rex::CallVirtual<uint16_t>(g, Engine(g), kEngineGetCategory, kEngineCategoryNames[i]);
    g.set_u16(kEngineCategories + 2 * i, index);
  }
  // The mode is still below ready, so these calls only store the levels and send no volume to the
  // engine.
  float top = g.f32(addr::kCoordHigh);
  for (int32_t c = 0; c < int32_t(kSoundCategoryCount); ++c) {
    if (c == 2) {
      SetSoundCategory2Level(g, top);
    } else {
      SetSoundCategoryLevelA(g, 0, c, top);
    }
  }
  // This store must stay last: its release makes the engine, banks, categories and levels visible
  // to a thread that reads the ready mode.
  StoreSoundMode(g, kSoundModeReady);
  return true;
}

}  // namespace

void SoundInit(Guest g) {
  StoreSoundMode(g, kSoundModeResetting);
  g_sound_data_size = 0;
  GuestVectorClear(g, kWaveBanks);
  GuestVectorClear(g, kWaveBankList);
  OrderedMapReset(g, kSoundBankMap);
  GuestVectorClear(g, kStreamingFiles);
  GuestVectorClear(g, kSoundVector);
  // Slot 44 lies at +176 and the next word, at +180, is kSoundEngine, so a larger count would
  // clear the engine pointer too.
  for (uint32_t i = 0; i < kSoundBankSlotCount; ++i) {
    g.set_u32(kSoundBankSlots + 4 * i, 0);
    g.set_u32(kSoundBankSlotsSpare + 4 * i, 0);
  }
  float top = g.f32(addr::kCoordHigh);
  for (uint32_t i = 0; i < kMusicSlotCount; ++i) {
    g.set_f32(kMusicSavedLevels + 4 * i, top);
    g.set_u32(kMusicCueSlots + 4 * i, 0);
    auto& fade = g.ref<TimedCallbackSlot>(kMusicFadeRecords + sizeof(TimedCallbackSlot) * i);
    fade.count = 0;
    fade.total = 0;
    fade.floor = 0;
  }
  g.set_u32(kCurrentMusicTrack, uint32_t(-1));
  g.set_u8(kMusicPaused, 0);
  g.set_u32(kActiveMusicSlot, 0);
  g.set_u32(kMusicFadeFrames, kDefaultMusicFadeFrames);
  // The thread may run at once, yet it touches neither the start byte nor the lists before the
  // mode reaches config read, so the steps below can safely follow its start.
  g.set_u32(kSoundThreadHandle, ThreadStart(g, SoundThreadAddress, kSoundThreadHardwareThread));
  rex::ppc::StoreReleaseU8(g.base, kSoundStartByte, 0);
  // LoadSoundConfig refuses every mode but this one, so the store has to precede the call.
  StoreSoundMode(g, kSoundModeConfigPending);
  LoadSoundConfig(g, kSoundConfig);
}

uint32_t LoadSoundConfig(Guest g, GuestAddr config) {
  // A second call finds a later mode and answers 0, which keeps the lists from being appended
  // twice.
  if (LoadSoundMode(g) != kSoundModeConfigPending) return 0;
  const auto& c = g.ref<SoundConfigRecord>(config);
  // A zero address leaves the string as it was.
  if (c.folder) stl::String::AssignText(g, kSoundFolder, c.folder);
  if (c.dataFile) stl::String::AssignText(g, kSoundPathString, c.dataFile);
  g.set_u32(kSoundSettingsRecord, uint32_t(c.settingsRecord.get()));
  if (c.waveBanks) {
    int32_t n = BoundedCount(c.waveBankCount, "wave banks");
    for (int32_t i = 0; i < n; ++i) {
      GuestVectorPush(g, kWaveBankList, c.waveBanks + sizeof(BankLoadEntry) * uint32_t(i),
                      sizeof(BankLoadEntry));
    }
  }
  if (c.soundBanks) {
    int32_t n = BoundedCount(c.soundBankCount, "sound banks");
    for (int32_t i = 0; i < n; ++i) {
      const auto& e =
          g.ref<SoundBankListEntry>(c.soundBanks + sizeof(SoundBankListEntry) * uint32_t(i));
      // The slot is parked as the map value until LoadSound exchanges it for the bank.
      OrderedMapInsert(g, kSoundBankMap, uint32_t(e.record.get()), e.slot);
    }
  }
  // Publishing comes after the last list entry, because the sound thread walks the lists without a
  // lock once it sees this mode.
  StoreSoundMode(g, kSoundModeConfigRead);
  return 1;
}

void StartSoundLoading(Guest g) {
  // Pairs with the acquire read in SoundThread. SoundInit clears the byte, so a request made
  // before it is lost; repeated requests change nothing.
  rex::ppc::StoreReleaseU8(g.base, kSoundStartByte, 1);
}

// Stays 0 for good when loading fails, so a caller that waits for 1 needs another way out.
uint32_t IsSoundReady(Guest g) {
  return SoundReady(g) ? 1 : 0;
}

uint32_t SoundThread(Guest g, uint32_t parameter) {
  xapi::SetThreadName(g, xapi::GetCurrentThreadId(g), kSoundThreadName);
  // The configuration is awaited before the start byte, since SoundInit clears that byte after
  // starting this thread.
  if (!WaitUntil(g, [&] { return LoadSoundMode(g) >= kSoundModeConfigRead; })) return 0;
  if (!WaitUntil(g, [&] { return rex::ppc::LoadAcquireU8(g.base, kSoundStartByte) != 0; })) {
    return 0;
  }
  if (!LoadSound(g)) return 0;
  for (;;) {
    rex::CallVirtual<int32_t>(g, Engine(g), kEngineDoWork);
    // Tested between the work and the sleep, so an ending runtime is not held up by another pause.
    if (xapi::ThreadsEnding()) return 0;
    xapi::SleepEx(g, kSoundPollMs, 1);
  }
}

void LoadSoundDataFile(Guest g, GuestAddr name) {
  stl::LocalString<stl::String> path(g);
  BuildSoundPath(g, path.addr(), name);
  rex::GuestStackFrame frame(g, 4);
  GuestAddr file = LoadFileSync(g, path.data(), frame.addr(), 2);
  // The stack word is read only after a successful load; a size of 0 otherwise makes
  // SoundDataRecord refuse every record.
  g_sound_data_size = file ? g.u32(frame.addr()) : 0;
  g.set_u32(kSoundDataFile, file);
}

// On failure the outputs are left untouched. Record 3 has its descriptor at 32 + 3 * 32 = 128, and
// the file must reach at least byte 136 to hold the two words read from it.
bool SoundDataRecord(Guest g, int32_t record, GuestAddr* data, uint32_t* size) {
  GuestAddr file = g.u32(kSoundDataFile);
  uint64_t file_size = g_sound_data_size;
  uint64_t descriptor =
      kSoundDataTableOffset + uint64_t(uint32_t(record)) * kSoundDataDescriptorSize;
  if (file && record >= 0 && descriptor + sizeof(SoundDataDescriptor) <= file_size) {
    const auto& d = g.ref<SoundDataDescriptor>(file + uint32_t(descriptor));
    // The sum is made in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits
    // and pass.
    if (uint64_t(d.offset) + d.size <= file_size) {
      *data = file + d.offset;
      *size = d.size;
      return true;
    }
  }
  rex::AudioLog().error("record {} of the sound data file lies outside its {} bytes; skipped",
                        record, file_size);
  return false;
}

void SoundEngineCreate(Guest g, int32_t record) {
  GuestAddr settings = 0;
  uint32_t settings_size = 0;
  // Looking up the settings first means no engine is created when their record is missing.
  if (!SoundDataRecord(g, record, &settings, &settings_size)) return;
  // The engine global itself is the output argument, so the failure paths below must zero it.
  int32_t hr = rex::CallGuest<int32_t>(g, addr::kXact3CreateEngine, 0u, kSoundEngine);
  GuestAddr engine = Engine(g);
  if (hr < 0 || !engine) {
    rex::AudioLog().error("the sound engine cannot be created ({:08X}); the game stays silent",
                          uint32_t(hr));
    g.set_u32(kSoundEngine, 0);
    return;
  }
  rex::GuestStackFrame frame(g, sizeof(SoundRuntimeParams));
  auto& p = g.ref<SoundRuntimeParams>(frame.addr());
  p.lookAheadMs = kLookAheadMs;
  p.settings = settings;
  p.settingsSize = settings_size;
  p.settingsFlags = 1;
  // The engine is called through guest addresses, so it gets the routine's guest entry, not a host
  // pointer.
  p.notificationCallback = SoundNotificationCallbackAddress;
  hr = rex::CallVirtual<int32_t>(g, engine, kEngineInitialize, frame.addr());
  if (hr < 0) {
    // An engine that did not take its settings is not used: the mode never becomes ready.
    rex::AudioLog().error("the sound engine refused its settings ({:08X}); the game stays silent",
                          uint32_t(hr));
    g.set_u32(kSoundEngine, 0);
  }
}

GuestAddr CreateSoundBankFromRecord(Guest g, int32_t record, uint32_t slot) {
  GuestAddr data = 0;
  uint32_t size = 0;
  if (!SoundDataRecord(g, record, &data, &size)) return 0;
  rex::GuestStackFrame frame(g, 4);
  int32_t hr = rex::CallVirtual<int32_t>(g, Engine(g), kEngineCreateSoundBank, data, size, 0u, 0u,
                                         frame.addr());
  GuestAddr bank = hr < 0 ? 0 : g.u32(frame.addr());
  if (!bank) {
    rex::AudioLog().error("sound bank {} cannot be created ({:08X}); its cues are not found",
                          record, uint32_t(hr));
  }
  // A slot past the table is treated as absent: the bank stays reachable through the map.
  if (slot < kSoundBankSlotCount) {
    // A failed creation stores 0 here, which marks the slot as empty.
    g.set_u32(kSoundBankSlots + 4 * slot, bank);
  } else {
    rex::AudioLog().error("sound bank {} names bank slot {}; there are {}", record, slot,
                          kSoundBankSlotCount);
  }
  return bank;
}

// XACT uses the wave data in place, so the loaded data file must stay in memory as long as the
// bank.
void CreateInMemoryWaveBankFromRecord(Guest g, int32_t record) {
  GuestAddr data = 0;
  uint32_t size = 0;
  if (!SoundDataRecord(g, record, &data, &size)) return;
  rex::GuestStackFrame frame(g, 4);
  int32_t hr = rex::CallVirtual<int32_t>(g, Engine(g), kEngineCreateInMemoryWaveBank, data, size,
                                         0u, 0u, frame.addr());
  GuestAddr bank = hr < 0 ? 0 : g.u32(frame.addr());
  if (!bank) {
    rex::AudioLog().error("wave bank {} cannot be created ({:08X}); skipped", record, uint32_t(hr));
    return;
  }
  GuestVectorPushWord(g, kWaveBanks, bank);
}

void OpenStreamingWaveBank(Guest g, GuestAddr name) {
  stl::LocalString<stl::String> path(g);
  BuildSoundPath(g, path.addr(), name);
  uint32_t file = OpenFileForStreaming(g, path.data());
  if (file == xapi::kInvalidHandleValue) {
    rex::AudioLog().error("the streaming wave bank '{}' cannot be opened; skipped",
                          rex::QuoteForLog(stl::String::Read(g, path.addr())));
    return;
  }
  // The 24 bytes hold the parameters at 0, the returned bank at 16 and the polled state at 20.
  rex::GuestStackFrame frame(g, sizeof(StreamingWaveBankParams) + 8);
  GuestAddr params = frame.addr();
  GuestAddr result = params + sizeof(StreamingWaveBankParams);
  auto& p = g.ref<StreamingWaveBankParams>(params);
  p.file = file;
  p.packetSize = kStreamingPacketSize;
  int32_t hr =
      rex::CallVirtual<int32_t>(g, Engine(g), kEngineCreateStreamingWaveBank, params, result);
  GuestAddr bank = hr < 0 ? 0 : g.u32(result);
  if (!bank) {
    rex::AudioLog().error("the streaming wave bank '{}' cannot be created ({:08X}); skipped",
                          rex::QuoteForLog(stl::String::Read(g, path.addr())), uint32_t(hr));
    // No bank took the file over, so the handle is still this routine's to close.
    xapi::CloseHandle(g, file);
    return;
  }
  // The engine prepares the bank while it works; a short sleep between the passes keeps this
  // thread from spinning, and a bank that never gets ready is given up.
  GuestAddr state = result + 4;
  for (uint32_t pass = 0;; ++pass) {
    // The thread's own pump loop starts only after LoadSound, so the engine must be driven here or
    // the bank would make no progress.
    rex::CallVirtual<int32_t>(g, Engine(g), kEngineDoWork);
    // Cleared on each pass so that a failed query cannot leave an old prepared bit behind.
    g.set_u32(state, 0);
    rex::CallVirtual<int32_t>(g, bank, kWaveBankGetState, state);
    if (g.u32(state) & xact3::kWaveBankPrepared) break;
    if (pass + 1 >= kMaxPreparePasses || xapi::ThreadsEnding()) {
      rex::AudioLog().error("the streaming wave bank '{}' never got ready; skipped",
                            rex::QuoteForLog(stl::String::Read(g, path.addr())));
      // The engine keeps the bank and may still read the file: the handle stays open.
      GuestVectorPushWord(g, kStreamingFiles, file);
      return;
    }
    xapi::SleepEx(g, kPreparePollMs, 1);
  }
  // The two vectors do not run in parallel: in-memory banks add no file, and a bank given up above
  // adds only its file.
  GuestVectorPushWord(g, kWaveBanks, bank);
  GuestVectorPushWord(g, kStreamingFiles, file);
}

void SoundNotificationCallback(Guest g, GuestAddr notification) {
  if (!notification) return;
  // A one-byte type and a four-byte timestamp come before the context word, hence the unaligned
  // offset 5.
  uint32_t event = g.u32(notification + 5);  // the record is packed
  if (event) xapi::SetEvent(g, event);
}

void SeedJitterRandomFromTime(Guest g) {
  SeedGeneratorFromTime(g, kSpriteJitterGenerator);
}

// Both empty routines are listed in the function table, so guest calls to their addresses need a
// body to land in.
void SoundEmptyFunctionA(Guest g) {}
void SoundEmptyFunctionB(Guest g) {}

}  // namespace qf
