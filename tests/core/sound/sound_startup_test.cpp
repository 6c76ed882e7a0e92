// Sound start-up: the globals, the sound thread on its hardware thread, the configuration, loading
// the data file, the engine, the banks and the categories, and start-up failures.
#include <algorithm>

#include "core/containers/guest_containers.h"
#include "core/random/random_generator.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "platform/crt/std_string.h"
#include "platform/xapi/system_time.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xthread.h"
#include "tests/core/sound/sound_fixture.h"

namespace qf::test {
namespace {

using SoundStartup = SoundTest;

// Every global checked here is first given a leftover value or set by SoundInit itself, so a pass
// shows that start-up wrote it. The thread must still be idle at the end, because nothing in this
// test asks it to load.
TEST_F(SoundStartup, InitResetsTheGlobalsStartsTheThreadOnHardwareThreadFourAndReadsTheConfig) {
  Configure(StandardConfig());
  // What a previous run could have left.
  image().U32(kSoundBankSlots + 4 * 7, 0x1234);
  image().U32(kSoundBankSlotsSpare + 4 * 44, 0x1234);
  image().U32(kCurrentMusicTrack, 5);
  image().U32(kMusicFadeFrames, 90);
  // Offset 4 is the second word of the record. The first word holds a table address that the reset
  // must leave alone, so clearing the whole record would break the check on kDefaultCallbackTable
  // below.
  image().U32(kMusicFadeRecords + 4, 7);
  SoundInit(g());

  EXPECT_EQ(Mode(), kSoundModeConfigRead);
  EXPECT_EQ(g().u32(kSoundBankSlots + 4 * 7), 0u);
  EXPECT_EQ(g().u32(kSoundBankSlotsSpare + 4 * 44), 0u);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), -1);
  EXPECT_EQ(g().s32(kMusicFadeFrames), 30);
  EXPECT_EQ(g().u32(kMusicFadeRecords + 4), 0u);
  EXPECT_EQ(g().f32(kMusicSavedLevels + 4), 1.0f);
  EXPECT_EQ(g().u32(kMusicFadeRecords), addr::kDefaultCallbackTable) << "the table word stays";
  EXPECT_EQ(stl::String::Read(g(), kSoundFolder), "snd\\");
  EXPECT_EQ(stl::String::Read(g(), kSoundPathString), "sound.dat");
  EXPECT_EQ(GuestVectorCount(g(), kWaveBankList, sizeof(BankLoadEntry)), 2u);
  // The map in record order, whatever order the configuration lists the banks in.
  std::vector<uint32_t> keys, values;
  // The walk ends when OrderedMapNext gives 0. At this stage the values are slot numbers; once the
  // thread has loaded the banks, the same map holds bank addresses instead, as the next test
  // shows.
  for (GuestAddr n = OrderedMapFirst(g(), kSoundBankMap); n; n = OrderedMapNext(g(), n)) {
    keys.push_back(g().ref<OrderedMapNode>(n).key);
    values.push_back(g().ref<OrderedMapNode>(n).value);
  }
  EXPECT_EQ(keys, (std::vector<uint32_t>{1, 2, 4, 5}));
  EXPECT_EQ(values, (std::vector<uint32_t>{kVoiceSlot, kMusicSlot, kEffectSlotA, kEffectSlotB}));

  uint32_t handle = g().u32(kSoundThreadHandle);
  ASSERT_NE(handle, 0u);
  auto thread = xapi::LookupObjectAs<xapi::Thread>(handle);
  ASSERT_TRUE(thread);
  EXPECT_EQ(thread->processor(), 4);
  // Until the first screen asks, the thread waits and nothing is ready.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  // The sleep gives a thread that does not wait the time to move the mode on, so these checks
  // would catch it.
  EXPECT_EQ(IsSoundReady(g()), 0u);
  EXPECT_EQ(Mode(), kSoundModeConfigRead);
  EXPECT_EQ(Engine(), 0u);
  EXPECT_EQ(LoadSoundConfig(g(), kSoundConfig), 0u) << "read once";
}

// The expected addresses follow from the file's layout: a 32 byte head, six 32 byte descriptors,
// then 16 byte records. Record 0 therefore starts at 32 + 192 = 224, and record n at 224 + 16 * n.
TEST_F(SoundStartup, TheThreadLoadsEverythingThenReportsReadyAndPumpsTheEngine) {
  ASSERT_TRUE(StartSound());
  EXPECT_EQ(IsSoundReady(g()), 1u);
  GuestAddr file = g().u32(kSoundDataFile);
  ASSERT_NE(file, 0u);

  auto init = Calls("Initialize");
  ASSERT_EQ(init.size(), 1u);
  // Settings are record 0: its 16 bytes after the head and the six descriptors.
  EXPECT_EQ(init[0].a, file + 32 + 32 * 6);
  EXPECT_EQ(init[0].b, 16u);
  EXPECT_EQ(init[0].c, 1u);
  {
    // The sound thread is running by now and shares this state, so it is read under the engine's
    // mutex.
    std::lock_guard lock(xact3::Mutex());
    EXPECT_EQ(xact3::State().notification_callback, SoundNotificationCallbackAddress);
  }

  auto memory = Calls("CreateInMemoryWaveBank");
  ASSERT_EQ(memory.size(), 1u);
  // Record 3 is the in-memory wave bank, at 224 + 48 = 272.
  EXPECT_EQ(memory[0].a, file + 32 + 32 * 6 + 16 * 3);
  auto streaming = Calls("CreateStreamingWaveBank");
  ASSERT_EQ(streaming.size(), 1u);
  EXPECT_EQ(streaming[0].c, 16u) << "packet size";
  EXPECT_EQ(GuestVectorCount(g(), kWaveBanks, 4), 2u);
  EXPECT_EQ(GuestVectorCount(g(), kStreamingFiles, 4), 1u);
  // The list's first word is the file handle that was passed to the engine. The in-memory bank
  // adds no entry, which is why there are two wave banks but one streaming file.
  EXPECT_EQ(g().u32(g().ref<GuestVector>(kStreamingFiles).first), streaming[0].a);
  EXPECT_EQ(files().opens(), 2u) << "the data file and the streaming bank, by name in the folder";

  // Sound banks in record order, each in its slot and in the map.
  auto banks = Calls("CreateSoundBank");
  ASSERT_EQ(banks.size(), 4u);
  for (size_t i = 0; i < banks.size(); ++i) {
    // Record 3 is skipped because it is the wave bank. The sound banks lie at 240, 256, 288 and
    // 304 from the file's start.
    uint32_t record = std::vector<uint32_t>{1, 2, 4, 5}[i];
    EXPECT_EQ(banks[i].a, file + 32 + 32 * 6 + 16 * record);
  }
  std::vector<uint32_t> map_banks;
  for (GuestAddr n = OrderedMapFirst(g(), kSoundBankMap); n; n = OrderedMapNext(g(), n)) {
    map_banks.push_back(g().ref<OrderedMapNode>(n).value);
  }
  EXPECT_EQ(map_banks, (std::vector<uint32_t>{Bank(kVoiceSlot), Bank(kMusicSlot),
                                              Bank(kEffectSlotA), Bank(kEffectSlotB)}));
  // Without this, the comparison above could also hold with zeros on both sides.
  EXPECT_NE(Bank(kVoiceSlot), 0u);

  // The five categories by name, in order; the levels at the top of the range, and no volume set:
  // the mode was not ready yet.
  auto categories = Calls("GetCategory");
  ASSERT_EQ(categories.size(), 5u);
  // Category numbers are 16 bits wide, hence the step of two bytes.
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(g().u16(kEngineCategories + 2 * i), i);
  for (uint32_t c = 0; c < 4; ++c) EXPECT_EQ(GetSoundCategoryLevel(g(), int32_t(c)), 1.0f);
  EXPECT_TRUE(Calls("SetVolume").empty());

  // The passes run on the sound thread, so the test polls for them. Asking for two shows that the
  // pump repeats.
  EXPECT_TRUE(Eventually([] {
    std::lock_guard lock(xact3::Mutex());
    return xact3::State().work_passes >= 2;
  }));
}

TEST_F(SoundStartup, AnEmptyConfigurationIsReadyWithNoBanksAndFindsNoCue) {
  Config c;
  ASSERT_TRUE(StartSound(c));
  for (uint32_t slot = 0; slot < kSoundBankSlotCount; ++slot) EXPECT_EQ(Bank(slot), 0u);
  EXPECT_EQ(CueDispatcher(g(), ImageText("anything"), 0, 0), 0u);
}

// Each case lets the configuration be read and then stops the load at a different point, so the
// mode must stay at kSoundModeConfigRead.
TEST_F(SoundStartup, WithoutDataOrEngineTheModeStaysBelowReadyAndTheThreadEnds) {
  struct Case {
    const char* what;
    bool noData;
    // Signed on purpose: a check against the upper bound alone would accept -1.
    int32_t settingsRecord;
    bool failCreate;
    const char* log;
  } cases[] = {
      {"no data file", true, 0, false, "cannot be loaded"},
      {"settings past the file", false, 40, false, "outside its"},
      {"a negative settings record", false, -1, false, "outside its"},
      {"engine refused", false, 0, true, "cannot be created"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Config c = StandardConfig();
    c.settingsRecord = k.settingsRecord;
    Configure(c);
    // Removed after Configure, so the configuration is still read and it is the load that fails.
    if (k.noData) files().RemoveFile("snd/sound.dat");
    xact3::State().fail_create = k.failCreate;
    SoundInit(g());
    StartSoundLoading(g());
    uint32_t handle = g().u32(kSoundThreadHandle);
    // The wait on the thread's handle succeeds when the thread ends. It also keeps this case's
    // thread from running into the next SoundInit, and the limit of 5000 ms turns a hang into a
    // failure.
    EXPECT_EQ(xapi::WaitForSingleObject(g(), handle, 5000), xapi::kWaitObject0);
    EXPECT_EQ(Mode(), kSoundModeConfigRead);
    EXPECT_EQ(Engine(), 0u);
    EXPECT_TRUE(Calls("CreateSoundBank").empty());
    EXPECT_TRUE(logs().Contains(k.log));
    // Every request stays silent.
    EXPECT_EQ(CueDispatcher(g(), ImageText("voice0"), 0, 0), 0u);
    SoundStopAll(g(), 1);
    EXPECT_TRUE(Calls("Stop").empty());
    xact3::Reset();
  }
}

TEST_F(SoundStartup, BadBanksAreSkippedAndTheRestLoads) {
  Config c = StandardConfig();
  // The first bank's file is removed below and the second names record 30, far past the six
  // records, so the third is the one that can load. That gives one streaming bank, no in-memory
  // bank and a list of one.
  c.waveBanks = {{"missing.xwb", 0}, {"", 30}, {"stream.xwb", 0}};
  c.soundBanks.push_back({31, 9, {"x"}});  // its record lies past the file
  Configure(c);
  files().RemoveFile("snd/missing.xwb");
  {
    std::lock_guard lock(xact3::Mutex());
    xact3::State().streaming_polls_until_ready = 3;  // prepared on the fourth state read
  }
  SoundInit(g());
  StartSoundLoading(g());
  ASSERT_TRUE(Eventually([&] { return Mode() == kSoundModeReady; }));
  EXPECT_EQ(Calls("CreateStreamingWaveBank").size(), 1u);
  EXPECT_TRUE(Calls("CreateInMemoryWaveBank").empty());
  EXPECT_EQ(GuestVectorCount(g(), kWaveBanks, 4), 1u);
  EXPECT_EQ(Calls("CreateSoundBank").size(), 4u);
  // Slot 9 belongs to the refused bank and stays empty, while the four standard banks still load.
  EXPECT_EQ(Bank(9), 0u);
  EXPECT_NE(Bank(kMusicSlot), 0u);
  EXPECT_TRUE(logs().Contains("'snd\\missing.xwb' cannot be opened"));
}

TEST_F(SoundStartup, TheNotificationCallbackSetsTheEventInTheRecordsContextWord) {
  // Manual reset and initially unset: the successful wait below does not clear it, so ResetEvent
  // has to before the second half.
  uint32_t event = xapi::CreateEventA(g(), 0, 1, 0, 0);
  GuestAddr record = Alloc(16);
  g().set_u32(record + 5, event);  // packed: the context word is not aligned
  // Goes through the guest address, the same one the engine is given as its callback; the calls
  // below use the host function directly.
  rex::CallGuest(g(), SoundNotificationCallbackAddress, record);
  EXPECT_EQ(xapi::WaitForSingleObject(g(), event, 0), xapi::kWaitObject0);
  // A record without a context, and no record, do nothing.
  xapi::ResetEvent(g(), event);
  g().set_u32(record + 5, 0);
  SoundNotificationCallback(g(), record);
  SoundNotificationCallback(g(), 0);
  // A timeout of 0 only polls, and reports a timeout because neither call set the event again.
  EXPECT_EQ(xapi::WaitForSingleObject(g(), event, 0), xapi::kWaitTimeout);
}

TEST_F(SoundStartup, TheJitterGeneratorIsSeededFromTheDate) {
  // A fixed clock makes the seed repeatable.
  xapi::SetFixedSystemTime(xapi::TimeFieldsToTime({2009, 1, 1}));
  // The stale 77 and 5 make both writes visible: the word at 4 takes the seed and the word at 8
  // goes back to 0.
  image().Words(kSpriteJitterGenerator, {0, 77, 5});
  SeedJitterRandomFromTime(g());
  EXPECT_EQ(g().u32(kSpriteJitterGenerator + 4), 0x0A0C08D2u);
  EXPECT_EQ(g().u32(kSpriteJitterGenerator + 8), 0u);
  // Gives up the fixed time so that later tests do not inherit it. The checks above are EXPECTs,
  // so this line is reached even when one fails.
  xapi::SetFixedSystemTime(std::nullopt);
}

}  // namespace
}  // namespace qf::test
