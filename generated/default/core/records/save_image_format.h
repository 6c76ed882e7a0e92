// The save image: the one 51,676-byte buffer in which the three persistent blocks travel to storage
// and back, sealed with a checksum per block and a trailer. It is a file format: every byte stays
// where the layout below puts it, and the pad bytes are carried as they are.
//
// The checker reads a save file that came from outside and trusts none of it: the size, the
// trailer and the three checksums are tested, and so is every value that the game later uses as an
// index of one of its tables. It never writes and never reads past the image.
//
// Host-only (no guest runtime): the fuzz target builds this header alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/records/save_blocks.h"

namespace qf {

struct SaveImage {
  ProgressData progress;
  Settings settings;
  uint8_t pad4505;  // carried, never written, not covered
  ProfileTable profiles;
  uint8_t checksums[3];  // progress, settings, profiles
  uint8_t pad51669;
  be<uint16_t> tag;
  be<uint16_t> size;
  uint8_t pad51674[2];

  static constexpr uint16_t kTag = 36;
  static constexpr uint16_t kSize = 51676;
};
static_assert(offsetof(SaveImage, settings) == 4276);
static_assert(offsetof(SaveImage, pad4505) == 4505);
static_assert(offsetof(SaveImage, profiles) == 4506);
static_assert(offsetof(SaveImage, checksums) == 51666);
static_assert(offsetof(SaveImage, tag) == 51670);
static_assert(offsetof(SaveImage, size) == 51672);
static_assert(sizeof(SaveImage) == SaveImage::kSize);

// The blocks a checksum covers: {offset, length}.
struct SaveBlock {
  uint32_t offset;
  uint32_t length;
};
inline constexpr SaveBlock kSaveBlocks[3] = {
    {offsetof(SaveImage, progress), sizeof(ProgressData)},
    {offsetof(SaveImage, settings), sizeof(Settings)},
    {offsetof(SaveImage, profiles), sizeof(ProfileTable)},
};

// The low 8 bits of the sum of byte[i] + i over a block (i counted from the block's start).
inline uint8_t BlockChecksum(const uint8_t* block, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum += block[i] + uint32_t(i);
  return uint8_t(sum);
}

// The largest values the game's tables accept, for the values of a save file that index them.
// The table sizes follow from the image's layout: the tables lie back to back, and the stat-code
// table before them (47 halfwords, whose reader tests the bound itself) ends where the first of
// them begins.
struct SaveIndexLimits {
  static constexpr uint8_t kChoice = ControllerConfig::kChoices - 1;  // binding words 0..9
  static constexpr uint8_t kGroupMode = 5;                            // six words from 0x82017E60
  static constexpr uint8_t kRate = 6;                                 // seven words from 0x82017E78
  static constexpr uint8_t kLevelSelector = 7;                        // eight bytes from 0x82017E94
  static constexpr uint8_t kKindState = 5;   // the six words from 0x82017E60
  static constexpr uint8_t kStageType = 65;  // stage types 0..65
  // Slot entries are fighter kinds; bit 7 set means no entry.
  static constexpr bool SlotEntryOk(uint8_t entry) {
    return entry < kFighterKinds || entry >= 0x80;
  }
};

enum class SaveImageFault : uint8_t {
  kNone,
  kWrongFileSize,  // not 51,676 bytes
  kWrongTrailer,   // tag not 36 or size word not 51,676
  kProgressChecksum,
  kSettingsChecksum,
  kProfilesChecksum,
  kIndexOutOfRange,  // a value the game uses as a table index lies outside its table
};

struct SaveImageVerdict {
  SaveImageFault fault = SaveImageFault::kNone;
  uint32_t offset = 0;  // the image offset of the first value out of range
  bool ok() const { return fault == SaveImageFault::kNone; }
};

inline const char* SaveImageFaultText(SaveImageFault f) {
  switch (f) {
    case SaveImageFault::kNone:
      return "sound";
    case SaveImageFault::kWrongFileSize:
      return "the file is not 51,676 bytes long";
    case SaveImageFault::kWrongTrailer:
      return "the trailer's format tag or size is wrong";
    case SaveImageFault::kProgressChecksum:
      return "the progress block's checksum does not match";
    case SaveImageFault::kSettingsChecksum:
      return "the settings block's checksum does not match";
    case SaveImageFault::kProfilesChecksum:
      return "the profile table's checksum does not match";
    case SaveImageFault::kIndexOutOfRange:
      return "a table index lies out of range";
  }
  return "unknown";
}

namespace save_image_detail {

inline SaveImageVerdict OutOfRange(const SaveImage& image, const void* field) {
  auto at = static_cast<const uint8_t*>(field) - reinterpret_cast<const uint8_t*>(&image);
  return {SaveImageFault::kIndexOutOfRange, uint32_t(at)};
}

inline SaveImageVerdict CheckIndexes(const SaveImage& image) {
  using L = SaveIndexLimits;
  for (const ControllerConfig& c : image.settings.controllers) {
    for (const uint8_t& v : c.choicesA)
      if (v > L::kChoice) return OutOfRange(image, &v);
    for (const uint8_t& v : c.choicesB)
      if (v > L::kChoice) return OutOfRange(image, &v);
  }
  for (const ProfileRecord& r : image.profiles.records) {
    if (r.groupMode > L::kGroupMode) return OutOfRange(image, &r.groupMode);
    if (r.rate > L::kRate) return OutOfRange(image, &r.rate);
    if (r.levelSelector > L::kLevelSelector) return OutOfRange(image, &r.levelSelector);
    for (const KindEntry& k : r.kinds)
      if (k.state > L::kKindState) return OutOfRange(image, &k.state);
  }
  const ProgressTail& tail = image.progress.tail;
  if (tail.stageType > L::kStageType) return OutOfRange(image, &tail.stageType);
  for (const uint8_t& e : tail.slotEntries)
    if (!L::SlotEntryOk(e)) return OutOfRange(image, &e);
  return {};
}

}  // namespace save_image_detail

// Checks a save file of `size` bytes at `bytes` (any alignment): size, trailer, the three
// checksums in block order, then the table indexes. Reads only [bytes, bytes + size).
inline SaveImageVerdict CheckSaveImage(const uint8_t* bytes, size_t size) {
  if (size != sizeof(SaveImage)) return {SaveImageFault::kWrongFileSize};
  auto word = [&](size_t at) { return uint16_t(bytes[at] << 8 | bytes[at + 1]); };
  if (word(offsetof(SaveImage, tag)) != SaveImage::kTag ||
      word(offsetof(SaveImage, size)) != SaveImage::kSize) {
    return {SaveImageFault::kWrongTrailer};
  }
  constexpr SaveImageFault kChecksumFaults[3] = {SaveImageFault::kProgressChecksum,
                                                 SaveImageFault::kSettingsChecksum,
                                                 SaveImageFault::kProfilesChecksum};
  for (size_t b = 0; b < 3; ++b) {
    const SaveBlock& block = kSaveBlocks[b];
    if (BlockChecksum(bytes + block.offset, block.length) !=
        bytes[offsetof(SaveImage, checksums) + b]) {
      return {kChecksumFaults[b]};
    }
  }
  // The views need the image's own alignment; a copy gives it whatever the caller's buffer has.
  if (reinterpret_cast<uintptr_t>(bytes) % alignof(SaveImage) != 0) {
    auto aligned = std::make_unique<SaveImage>();
    std::memcpy(aligned.get(), bytes, sizeof(SaveImage));
    return save_image_detail::CheckIndexes(*aligned);
  }
  return save_image_detail::CheckIndexes(*reinterpret_cast<const SaveImage*>(bytes));
}

}  // namespace qf
