// Audio engine start-up, the start-up floats and the memory read-out.
#include "core/sound/audio_device.h"
#include "platform/audio/xaudio2.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {
namespace {

using AudioDevice = TextTest;

TEST_F(AudioDevice, CreatesOneEngineAndOneMasteringVoiceHoweverOftenCalled) {
  AudioDeviceInit(g());
  uint32_t engine = rex::LoadU32(base(), kAudioEngine);
  ASSERT_NE(engine, 0u);
  EXPECT_NE(rex::LoadU32(base(), kMasteringVoice), 0u);
  // The second call has to find the engine word set and leave it alone. The creation counters are
  // checked along with the address, so a repeated creation cannot pass unseen.
  AudioDeviceInit(g());
  EXPECT_EQ(rex::LoadU32(base(), kAudioEngine), engine);
  EXPECT_EQ(xaudio2::State().engines_created, 1);
  EXPECT_EQ(xaudio2::State().mastering_voices_created, 1);
}

TEST_F(AudioDevice, AFailedEngineSkipsTheMasteringVoice) {
  // The mastering voice is created from the engine, so with this failure its own creation count
  // has to stay 0.
  xaudio2::State().fail_create = true;
  AudioDeviceInit(g());
  EXPECT_EQ(rex::LoadU32(base(), kAudioEngine), 0u);
  EXPECT_EQ(rex::LoadU32(base(), kMasteringVoice), 0u);
  EXPECT_EQ(xaudio2::State().mastering_voices_created, 0);
  EXPECT_TRUE(logs().Contains("audio engine could not be created"));
  // A later call tries again, as the engine word is still 0.
  xaudio2::State().fail_create = false;
  AudioDeviceInit(g());
  EXPECT_NE(rex::LoadU32(base(), kAudioEngine), 0u);
}

TEST_F(AudioDevice, AFailedMasteringVoiceIsReportedAndStartUpGoesOn) {
  xaudio2::State().fail_mastering_voice = true;
  AudioDeviceInit(g());
  EXPECT_NE(rex::LoadU32(base(), kAudioEngine), 0u);
  EXPECT_EQ(rex::LoadU32(base(), kMasteringVoice), 0u);
  EXPECT_TRUE(logs().Contains("mastering voice could not be created"));
}

TEST_F(AudioDevice, StartupFloatsAreTwo) {
  InitStartupFloats(g());
  // 0x40000000 is the bit pattern of 2.0f, so comparing words checks the three adjacent floats
  // exactly.
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(rex::LoadU32(base(), kStartupFloats + 4 * i), 0x40000000u);
}

TEST_F(AudioDevice, MemoryReadOutByKind) {
  uint32_t out = Alloc(8);
  // Available goes to out and total to out + 4. Nothing is allocated between this call and the
  // bytes_in_use() read, so the difference below holds exactly.
  GetMemoryAvailableAndTotal(g(), 1, out, out + 4);
  uint32_t total = rex::LoadU32(base(), out + 4);
  EXPECT_EQ(total, rex::kGuestHeapEnd - rex::kGuestHeapBegin);
  uint32_t available = rex::LoadU32(base(), out);
  EXPECT_EQ(available, total - uint32_t(heap().bytes_in_use()));
  Alloc(1 << 20);
  GetMemoryAvailableAndTotal(g(), 2, out, out + 4);
  EXPECT_EQ(rex::LoadU32(base(), out + 4), total);
  // The bound is not an equality, because a heap block may take more than the size asked for.
  EXPECT_LE(rex::LoadU32(base(), out), available - (1u << 20));
}

}  // namespace
}  // namespace qf::test
