/*
 * Moves the three persistent blocks between their live records and one save image, which storage
 * reads or fills on later frames. Saving copies live to image, seals it with checksums and
 * trailer, then queues the write; loading checks the image first, copies it to the live blocks and
 * applies the sound, picture, pad and award effects. Image and live blocks are also compared to
 * skip needless writes, so an image must differ from the live blocks for as long as its contents
 * are unsaved.
 */
#include "core/records/save_image.h"

#include <cstring>
#include <vector>

#include "core/input/player_slots.h"
#include "core/random/primary_random.h"
#include "core/records/global_records.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/settings.h"
#include "core/storage/content_requests.h"
#include "core/system/award_queue.h"
#include "core/system/platform_services.h"
#include "platform/crt/crt.h"
#include "rex/logging.h"

namespace qf {
namespace {

// The live record of each block, in block order.
constexpr GlobalRecord kLiveBlocks[3] = {GlobalRecord::kProgressData, GlobalRecord::kSettings,
                                         GlobalRecord::kProfileTable};
// The copies and comparisons below take their lengths from the views, so a live record of another
// size would be overrun or only partly saved.
static_assert(GlobalRecordSize(GlobalRecord::kProgressData) == sizeof(ProgressData));
static_assert(GlobalRecordSize(GlobalRecord::kSettings) == sizeof(Settings));
static_assert(GlobalRecordSize(GlobalRecord::kProfileTable) == sizeof(ProfileTable));
static_assert(GlobalRecordSize(GlobalRecord::kSaveImage) == sizeof(SaveImage));

// Block numbers follow the order of kSaveBlocks: 0 progress, 1 settings, 2 profiles. Reordering
// one array alone would copy a block over the wrong record.
GuestAddr LiveBlock(size_t b) {
  return GlobalRecordAddress(kLiveBlocks[b]);
}

// Must come after the last change to a block, since a later one leaves a stale checksum. The
// trailer lies outside the summed ranges, so it can be set after the sums.
void Seal(Guest g, GuestAddr image) {
  ComputeSaveChecksums(g, image);
  SaveImage& s = g.ref<SaveImage>(image);
  s.tag = SaveImage::kTag;
  s.size = SaveImage::kSize;
}

// The awards a loaded progress record implies are asked for again; the award queue drops pairs
// that are already pending.
constexpr struct {
  uint32_t bit, code;
} kKindBitAwards[] = {{15, 2}, {16, 3}, {20, 4}, {22, 5}, {10, 6}, {11, 7}};
constexpr uint32_t kAnyProgressBAward = 8, kAllProgressBAward = 10, kAllKindsAward = 11;
constexpr uint32_t kManyKinds = 20, kMostKinds = 30, kBestScore = 360;

// Reads the live progress record, not the image, so the blocks must be installed first.
void RequestLoadedAwards(Guest g) {
  GuestAddr progress = GlobalRecordAddress(GlobalRecord::kProgressData);
  const ProgressData& p = g.ref<ProgressData>(progress);
  for (const auto& a : kKindBitAwards) {
    if (TestBit(p.kindBits, a.bit)) QueueAwardKind0(g, a.code);
  }
  if (AnyProgressBitB(g, progress)) QueueAwardKind0(g, kAnyProgressBAward);
  if (AllProgressBitsB(g, progress)) QueueAwardKind0(g, kAllProgressBAward);
  // Ids 0 to 44 span both words: id 44 is bit 12 of the second.
  bool all_kinds = true;
  for (uint32_t id = 0; id < kKindIds; ++id) all_kinds = all_kinds && TestBit(p.kindBits, id);
  if (all_kinds) QueueAwardKind0(g, kAllKindsAward);
  // The thresholds are cumulative: a count of 32 asks for both awards, 25 only for the first.
  uint32_t marked = CountMarkedKinds(g, AddrOf(progress, &ProgressData::kindBits));
  if (marked >= kManyKinds) QueueAwardKind2(g, 1);
  if (marked >= kMostKinds) QueueAwardKind1(g, 0);

  // One guest frame holds both outputs: the 80-byte table at its start and the list header behind
  // it.
  rex::GuestStackFrame frame(g, sizeof(TopTenTable) + 16);
  GuestAddr best = frame.addr(), list = frame.addr(sizeof(TopTenTable));
  BuildTopEntryList(g, progress, best, list);
  const auto& v = g.ref<U32Vector>(list);
  // The table descends by score, so entry 0 is the best: 360 qualifies, 359 does not.
  if (v.last != v.first && g.ref<TopTenTable>(best).entries[0].score >= kBestScore) {
    QueueAwardKind1(g, 1);
  }
  // The list's storage is on the heap and outlives the frame, so it is released here even when the
  // list came back empty.
  if (v.first) crt::OperatorDelete(g, v.first);
}

}  // namespace

void ComputeSaveChecksums(Guest g, GuestAddr image) {
  SaveImage& s = g.ref<SaveImage>(image);
  for (size_t b = 0; b < 3; ++b) {
    // Must agree with BlockChecksum, which the checker uses: bytes 1, 2, 3 give (1+0) + (2+1) +
    // (3+2) = 9, and larger sums keep their low 8 bits.
    s.checksums[b] =
        uint8_t(ComputeBlockChecksum(g, image + kSaveBlocks[b].offset, kSaveBlocks[b].length));
  }
}

void BuildDefaultSaveImage(Guest g, GuestAddr image) {
  SetDefaultProgressData(g, AddrOf(image, &SaveImage::progress));
  SetDefaultSettings(g, AddrOf(image, &SaveImage::settings));
  SetDefaultProfileTable(g, AddrOf(image, &SaveImage::profiles));
  std::memset(g.ref<SaveImage>(image).checksums, 0, 3);
  Seal(g, image);
}

SaveImageVerdict CheckSaveImageAt(Guest g, GuestAddr image) {
  return CheckSaveImage(g.host(image), sizeof(SaveImage));
}

uint32_t ValidateSaveImage(Guest g, GuestAddr image) {
  SaveImageVerdict v = CheckSaveImageAt(g, image);
  if (v.ok()) return 0;
  rex::FileLog().warn("the save image at {:08X} is not sound: {} (offset {})", image,
                      SaveImageFaultText(v.fault), v.offset);
  return 1;
}

bool LiveBlocksDifferFromSaveImage(Guest g, GuestAddr image) {
  for (size_t b = 0; b < 3; ++b) {
    const SaveBlock& block = kSaveBlocks[b];
    if (std::memcmp(g.host(LiveBlock(b)), g.host(image + block.offset), block.length) != 0) {
      return true;
    }
  }
  return false;
}

// The copy direction turns on `reset`: defaults are built in the image and flow out to the live
// blocks, otherwise live data flows in.
void UpdateSaveImage(Guest g, GuestAddr image, bool reset) {
  if (reset) BuildDefaultSaveImage(g, image);
  for (size_t b = 0; b < 3; ++b) {
    uint8_t* live = g.host(LiveBlock(b));
    uint8_t* block = g.host(image + kSaveBlocks[b].offset);
    if (reset) {
      std::memcpy(live, block, kSaveBlocks[b].length);
    } else {
      std::memcpy(block, live, kSaveBlocks[b].length);
    }
  }
  Seal(g, image);
}

uint32_t WriteSaveImage(Guest g, GuestAddr image, uint32_t reset, uint32_t force) {
  // The image is sealed with the live blocks before the storage writes it on later frames. When
  // that write then failed, the image still equals the live blocks although the device holds an
  // older save, or none: those blocks are written now, changed since or not.
  if (!reset && !force && SaveEndedUnwritten(g, image)) {
    rex::FileLog().info("the last save did not reach the device; this one writes the records");
    force = 1;
  }
  if (!reset && !force && !LiveBlocksDifferFromSaveImage(g, image)) return 0;
  const uint8_t* bytes = g.host(image);
  // Taken before the update overwrites the image, trailer included. A refused reset restores only
  // this buffer; the live blocks keep their defaults.
  std::vector<uint8_t> before(bytes, bytes + sizeof(SaveImage));
  UpdateSaveImage(g, image, reset != 0);
  GuestAddr name = g.u32(kSaveFileNames);
  // The first word is the file name, so language index 2 reads the word at +12.
  GuestAddr display_name = g.u32(kSaveFileNames + 4 + 4 * GetLanguageIndex(g));
  uint32_t queued = RequestContentSaveEntry(g, name, display_name, image, sizeof(SaveImage));
  if (!queued) {
    // Left sealed with the new contents, the image would compare equal to the live blocks and the
    // next call would skip the write the storage has just refused.
    std::memcpy(g.host(image), before.data(), before.size());
    rex::FileLog().info("the storage refused the save write; the next save writes it");
  }
  return queued;
}

// The whole image is checked before the first copy, so a refusal never leaves a mix of old and new
// blocks.
void LoadSaveImage(Guest g, GuestAddr image) {
  SaveImageVerdict v = CheckSaveImageAt(g, image);
  if (!v.ok()) {
    rex::FileLog().warn("the save image at {:08X} is refused and not loaded: {} (offset {})", image,
                        SaveImageFaultText(v.fault), v.offset);
    return;
  }
  for (size_t b = 0; b < 3; ++b) {
    std::memcpy(g.host(LiveBlock(b)), g.host(image + kSaveBlocks[b].offset), kSaveBlocks[b].length);
  }
  GuestAddr settings = LiveBlock(1);
  Settings::ApplySoundLevels(g, settings);
  ApplyPictureFactor(g, settings);
  for (const ControllerConfig& c : g.ref<Settings>(settings).controllers) {
    SetPadOutputFlag(g, c.pad, c.outputFlag);
  }
  RequestLoadedAwards(g);
}

// Only queues the read; the contents still have to pass through LoadSaveImage once they have
// arrived.
uint32_t RequestSaveLoad(Guest g, GuestAddr image, GuestAddr destination) {
  return RequestContentLoad(g, g.u32(kSaveFileNames), destination ? destination : image,
                            sizeof(SaveImage));
}

uint32_t RequestSaveFileSearch(Guest g, GuestAddr, uint32_t) {
  return RequestContentDelete(g, g.u32(kSaveFileNames));
}

}  // namespace qf
