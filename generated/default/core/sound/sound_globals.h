// The sound front-end's globals and the records it reads: guest addresses of the image, the sound
// configuration record and the sound data file's record table, the bank and effect tables, and the
// sound mode word through which the sound thread hands the engine to the main thread.
#pragma once

#include <cstdint>

#include "core/image_constants.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/sync.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// --- Globals -------------------------------------------------------------------------------------
inline constexpr GuestAddr kSoundMode = 0x829109C4;            // s32, SoundMode below
inline constexpr GuestAddr kMusicFadeFrames = 0x829109C8;      // s32, fade of the next track change
inline constexpr GuestAddr kMusicVariableName = 0x829109CC;    // address of a name (image data)
inline constexpr GuestAddr kCueVariableName = 0x829109D0;      // address of a name (image data)
inline constexpr GuestAddr kSoundFolder = 0x829109D4;          // stl::String
inline constexpr GuestAddr kSoundPathString = 0x829109F0;      // stl::String
inline constexpr GuestAddr kActiveMusicSlot = 0x82991520;      // s32, 0 or 1
inline constexpr GuestAddr kMusicSavedLevels = 0x82991524;     // float[2]
inline constexpr GuestAddr kMusicCueSlots = 0x8299152C;        // u32[2], heap CueSlot or 0
inline constexpr GuestAddr kCurrentMusicTrack = 0x82991534;    // s32, -1 = none
inline constexpr GuestAddr kMusicPaused = 0x82991538;          // u8
inline constexpr GuestAddr kSoundCategoryLevels = 0x8299153C;  // float[4]
inline constexpr GuestAddr kEngineCategories = 0x8299154C;     // u16[5], 0xFFFF = unknown
inline constexpr GuestAddr kSoundBankSlots = 0x82991558;       // u32[45], sound bank or 0
inline constexpr GuestAddr kSoundEngine = 0x8299160C;          // the engine
inline constexpr GuestAddr kSoundBankSlotsSpare = 0x82991610;  // u32[45], cleared, never used
inline constexpr GuestAddr kSoundSettingsRecord = 0x829916C4;  // s32 record number
inline constexpr GuestAddr kSoundThreadHandle = 0x829916C8;
inline constexpr GuestAddr kSoundDataFile = 0x829916CC;     // the loaded sound data file
inline constexpr GuestAddr kSoundStartByte = 0x829916D0;    // u8, non-zero: load
inline constexpr GuestAddr kWaveBanks = 0x829916D4;         // GuestVector of u32
inline constexpr GuestAddr kWaveBankList = 0x829916E4;      // GuestVector of BankLoadEntry
inline constexpr GuestAddr kSoundBankMap = 0x829916F4;      // OrderedMap record -> slot, then bank
inline constexpr GuestAddr kStreamingFiles = 0x82991704;    // GuestVector of file handles
inline constexpr GuestAddr kSoundVector = 0x82991714;       // GuestVector, cleared, never used
inline constexpr GuestAddr kMusicFadeRecords = 0x82991724;  // TimedCallbackSlot[2]

// Guest entries that the start-up hands out by address.

// --- Image data ----------------------------------------------------------------------------------
inline constexpr GuestAddr kSoundConfig = 0x8200841C;         // SoundConfigRecord
inline constexpr GuestAddr kSoundEffectTable = 0x82007100;    // SoundEffectEntry[1203]
inline constexpr GuestAddr kVoiceCueNames = 0x82910A10;       // u32[367], name addresses
inline constexpr GuestAddr kMusicTrackCueNames = 0x82910FE0;  // u32[23], name addresses
inline constexpr GuestAddr kBankCueNameTables = 0x82911CA0;   // u32[45], name-address arrays
inline constexpr GuestAddr kSoundThreadName = 0x8200278C;
inline constexpr GuestAddr kMusicTrackFactor = 0x820026C4;  // float K of IntTimesConstantK
// Names of the five engine categories, in the order of kEngineCategories.
inline constexpr GuestAddr kEngineCategoryNames[] = {0x82002784, 0x8200277C, 0x82002774, 0x82002770,
                                                     0x8200276C};
// The level range is read from the pooled words addr::kCoordHigh (top) and addr::kCoordLow
// (bottom); the third constant of the cue level formula is addr::kFloat82000B68.

// The random generator of the sprite jitter.
inline constexpr GuestAddr kSpriteJitterGenerator = 0x82911D54;

inline constexpr uint32_t kSoundBankSlotCount = 45;
inline constexpr uint32_t kEngineCategoryCount = 5;
inline constexpr uint32_t kSoundCategoryCount = 4;
inline constexpr uint32_t kMusicSlotCount = 2;
inline constexpr uint32_t kVoiceBankSlot = 0;
inline constexpr uint32_t kMusicBankSlot = 1;
inline constexpr uint16_t kNoIndex = 0xFFFF;
inline constexpr int32_t kDefaultMusicFadeFrames = 30;
inline constexpr uint32_t kSoundThreadHardwareThread = 4;
inline constexpr uint32_t kSoundPollMs = 16;

enum SoundMode : int32_t {
  kSoundModeResetting = 0,
  kSoundModeConfigPending = 1,
  kSoundModeConfigRead = 2,
  kSoundModeReady = 3,
};

// The mode word hands over between the threads: stores that publish are releases, reads that gate
// engine use are acquires.
inline int32_t LoadSoundMode(Guest g) {
  return int32_t(rex::ppc::LoadAcquireU32(g.base, kSoundMode));
}
inline void StoreSoundMode(Guest g, int32_t mode) {
  rex::ppc::StoreReleaseU32(g.base, kSoundMode, uint32_t(mode));
}
inline bool SoundReady(Guest g) {
  return LoadSoundMode(g) == kSoundModeReady;
}

// Above the top gives the top, otherwise below the bottom gives the bottom.
inline float ClampSoundLevel(Guest g, float level) {
  float top = g.f32(addr::kCoordHigh), bottom = g.f32(addr::kCoordLow);
  if (level > top) return top;
  if (level < bottom) return bottom;
  return level;
}

// --- Records
// --------------------------------------------------------------------------------------- The sound
// configuration of the image (read only).
struct SoundConfigRecord {
  be<uint32_t> folder;         // C string, 0 = none
  be<uint32_t> dataFile;       // C string, 0 = none
  be<int32_t> settingsRecord;  // record of the engine's global settings
  be<uint32_t> waveBanks;      // BankLoadEntry[wave_bank_count]
  be<int32_t> waveBankCount;
  be<uint32_t> soundBanks;  // {u32 record, u32 bank slot}[sound_bank_count]
  be<int32_t> soundBankCount;
};
static_assert(offsetof(SoundConfigRecord, waveBanks) == 12);
static_assert(offsetof(SoundConfigRecord, soundBankCount) == 24);
static_assert(sizeof(SoundConfigRecord) == 28);

struct BankLoadEntry {
  be<uint32_t> name;  // C string
  be<int32_t> record;
  uint8_t streaming;  // non-zero: opened by name; 0: taken from the sound data file
  uint8_t pad[3];
};
static_assert(offsetof(BankLoadEntry, streaming) == 8);
static_assert(sizeof(BankLoadEntry) == 12);

struct SoundBankListEntry {
  be<int32_t> record;
  be<uint32_t> slot;
};
static_assert(sizeof(SoundBankListEntry) == 8);

// Record k of the sound data file is described at file offset 32 + 32 k.
inline constexpr uint32_t kSoundDataTableOffset = 32;
inline constexpr uint32_t kSoundDataDescriptorSize = 32;
struct SoundDataDescriptor {
  be<uint32_t> offset;  // of the record's data from the start of the file
  be<uint32_t> size;
};

struct SoundEffectEntry {
  be<int16_t> bankSlot;  // negative: silent
  be<int16_t> nameIndex;
};
static_assert(sizeof(SoundEffectEntry) == 4);

// The engine's runtime parameters (44 bytes on the stack).
struct SoundRuntimeParams {
  be<uint32_t> lookAheadMs;
  be<uint32_t> settings;
  be<uint32_t> settingsSize;
  be<uint32_t> settingsFlags;
  be<uint32_t> unused16[3];
  be<uint32_t> notificationCallback;
  be<uint32_t> unused32[3];
};
static_assert(offsetof(SoundRuntimeParams, notificationCallback) == 28);
static_assert(sizeof(SoundRuntimeParams) == 44);

// The parameters of a streaming wave bank (16 bytes on the stack).
struct StreamingWaveBankParams {
  be<uint32_t> file;
  be<uint32_t> offset;
  be<uint32_t> flags;
  be<uint16_t> packetSize;
  uint8_t pad[2];
};
static_assert(offsetof(StreamingWaveBankParams, packetSize) == 12);
static_assert(sizeof(StreamingWaveBankParams) == 16);

}  // namespace qf
