/*
 * Tests the save image, a copy of the progress record, the settings and the profile table followed
 * by one checksum byte per block and a trailer. StartUp puts the live blocks and the image at
 * known defaults, and Play then changes the live blocks. UpdateSaveImage carries the live blocks
 * into the image and LoadSaveImage carries them back. In between, the tests damage copies of the
 * image, pass it through a file or have its write refused, and compare bytes, faults, log lines
 * and side effects.
 */
#include "core/records/save_image.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/image_constants.h"
#include "core/random/primary_random.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/settings.h"
#include "core/sound/sound.h"
#include "core/system/award_queue.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/records/records_fixture.h"

namespace qf::test {
namespace {

// The blocks lie at 0 (4276 bytes), 4276 (229) and 4506 (47160), with a pad byte at 4505.
// Checksums take 51666 to 51668, and after another pad byte come two big-endian halfwords at 51670
// and 51672, then two more pad bytes.
constexpr uint32_t kImageSize = 51676;

class SaveImageTest : public RecordsTest {
 protected:
  GuestAddr save = Live(GlobalRecord::kSaveImage);
  GuestAddr progress = Live(GlobalRecord::kProgressData);
  GuestAddr settings = Live(GlobalRecord::kSettings);
  GuestAddr profiles = Live(GlobalRecord::kProfileTable);

  SaveImageTest() {
    image().F32(kPictureScale, 0.25f);
    image().F32(addr::kFloat82000D98, 0.5f);
  }

  // The live blocks at their defaults and the save built from them, as at start-up.
  void StartUp() {
    SetDefaultProgressData(g(), progress);
    SetDefaultSettings(g(), settings);
    SetDefaultProfileTable(g(), profiles);
    BuildDefaultSaveImage(g(), save);
  }
  // A game played a while: every block changed.
  void Play() {
    // These values must stay inside the ranges the check allows, or the image made from them would
    // be refused on loading.
    auto& p = LiveView<ProgressData>(GlobalRecord::kProgressData);
    p.kindBits[0] |= 1u << 22;
    p.bitsB = 3;
    TopTenTable::Insert(g(), rex::AddrOf(progress, &ProgressData::scores) + 80 * 9, 250, 7);
    p.tail.stageType = 12;
    p.tail.slotEntries[1] = 56;
    auto& s = LiveView<Settings>(GlobalRecord::kSettings);
    s.soundLevels[0] = 2;
    s.soundLevels[2] = 9;
    s.pictureOption = 4;
    s.controllers[3].choicesB[9] = 0;
    s.controllers[1].outputFlag = 1;
    ApplyProfilePreset(g(), profiles + 524 * 5, 4);
    g().set_u16(profiles + 524 * 5 + 34, u'Q');
  }
  std::vector<uint8_t> Bytes(GuestAddr a, uint32_t n) {
    return std::vector<uint8_t>(g().host(a), g().host(a) + n);
  }
  // Joins the blocks without a gap, so byte 4505 here is the first profile byte, while in the
  // image it is padding and the profiles start at 4506. A comparison with an image has to skip
  // that byte.
  std::vector<uint8_t> LiveBlocks() {
    std::vector<uint8_t> all = Bytes(progress, 4276);
    for (auto [a, n] : {std::pair{settings, 229u}, std::pair{profiles, 47160u}}) {
      auto b = Bytes(a, n);
      all.insert(all.end(), b.begin(), b.end());
    }
    return all;
  }
  GuestAddr Buffer() { return Alloc(kImageSize); }
  void Copy(GuestAddr to, GuestAddr from) { std::memcpy(g().host(to), g().host(from), kImageSize); }
  // Calls the check through its guest entry, address and result both in r3, so the registered
  // function is tested beside the native CheckSaveImageAt. The result is 0 for a good image and 1
  // for a corrupt one.
  uint32_t Validate(GuestAddr a) {
    g().ctx.r3.u64 = a;
    runtime().LookupFunction(ValidateSaveImageAddress)(g().ctx, base());
    return uint32_t(g().ctx.r3.u64);
  }
};

TEST_F(SaveImageTest, ChecksumsOfTheWorkedExamples) {
  // Each byte is added together with its index: (97 + 0) + (98 + 1) + (99 + 2) = 297, and 297 -
  // 256 = 41 = 0x29.
  GuestAddr abc = Alloc(4);
  image().String(abc, "abc");
  EXPECT_EQ(ComputeBlockChecksum(g(), abc, 3), 0x29u);
  // With zero bytes only the indexes add up, so n bytes give n(n - 1)/2 mod 256: 229 bytes give
  // 26106, which leaves 250. The buffer must come zeroed from Alloc for this to hold.
  GuestAddr zero = Buffer();
  ComputeSaveChecksums(g(), zero);
  EXPECT_EQ(Bytes(zero + 51666, 4), (std::vector<uint8_t>{238, 250, 4, 0}));
  EXPECT_EQ(BlockChecksum(g().host(zero), 4276), 238);
}

TEST_F(SaveImageTest, TheDefaultImageIsSealedAndSound) {
  for (uint32_t pad : {4505u, 51669u, 51674u, 51675u}) g().set_u8(save + pad, 0x5A);
  StartUp();
  EXPECT_EQ(ValidateSaveImage(g(), save), 0u);
  // Between the pad bytes stand 36 and 0xC9DC, which is 51676, high byte first.
  EXPECT_EQ(Bytes(save + 51669, 7), (std::vector<uint8_t>{0x5A, 0, 36, 0xC9, 0xDC, 0x5A, 0x5A}));
  EXPECT_EQ(g().u8(save + 4505), 0x5A);  // the pad byte is carried, never written
  std::vector<uint8_t> blocks = Bytes(save, 4505);
  auto table = Bytes(save + 4506, 47160);
  blocks.insert(blocks.end(), table.begin(), table.end());
  EXPECT_EQ(blocks, LiveBlocks());
}

TEST_F(SaveImageTest, EachChecksumCatchesAFlippedByteOfItsBlockAndTheCheckChangesNothing) {
  StartUp();
  // The rows take the first and last byte of each block, two of the stored checksums, and the pad
  // bytes, which no check covers.
  struct Case {
    uint32_t offset;
    SaveImageFault fault;
  } cases[] = {{0, SaveImageFault::kProgressChecksum},
               {4275, SaveImageFault::kProgressChecksum},
               {4276, SaveImageFault::kSettingsChecksum},
               {4504, SaveImageFault::kSettingsChecksum},
               {4506, SaveImageFault::kProfilesChecksum},
               {51665, SaveImageFault::kProfilesChecksum},
               {51666, SaveImageFault::kProgressChecksum},
               {51668, SaveImageFault::kProfilesChecksum},
               {4505, SaveImageFault::kNone},
               {51669, SaveImageFault::kNone},
               {51674, SaveImageFault::kNone},
               {51675, SaveImageFault::kNone}};
  GuestAddr b = Buffer();
  for (const auto& c : cases) {
    Copy(b, save);
    // Flipping this bit moves a block's sum by 16 up or down, which cannot cancel out modulo 256.
    g().set_u8(b + c.offset, g().u8(b + c.offset) ^ 0x10);
    std::vector<uint8_t> before = Bytes(b, kImageSize);
    uint32_t want = c.fault == SaveImageFault::kNone ? 0 : 1;
    EXPECT_EQ(CheckSaveImageAt(g(), b).fault, c.fault) << c.offset;
    EXPECT_EQ(Validate(b), want) << c.offset;
    EXPECT_EQ(Validate(b), want) << c.offset << " again";
    EXPECT_EQ(Bytes(b, kImageSize), before) << c.offset;
  }
}

TEST_F(SaveImageTest, TheTrailerMustBeExact) {
  StartUp();
  // The last value is the right size with its bytes swapped. The trailer lies outside the
  // checksummed blocks, so these images reach the trailer check without being resealed.
  struct Case {
    uint32_t offset;
    uint16_t value;
  } cases[] = {{51670, 37}, {51670, 0}, {51672, 51677}, {51672, 0xDCC9}};
  GuestAddr b = Buffer();
  for (const auto& c : cases) {
    Copy(b, save);
    g().set_u16(b + c.offset, c.value);
    EXPECT_EQ(CheckSaveImageAt(g(), b).fault, SaveImageFault::kWrongTrailer) << c.value;
    EXPECT_EQ(Validate(b), 1u);
  }
  EXPECT_EQ(CheckSaveImage(g().host(save), kImageSize - 1).fault, SaveImageFault::kWrongFileSize);
  EXPECT_EQ(CheckSaveImage(g().host(save), kImageSize + 1).fault, SaveImageFault::kWrongFileSize);
}

// Values the game uses as indexes of its tables are checked against the tables' sizes; an save
// with one out of range is corrupt even when its checksums match.
TEST_F(SaveImageTest, IndexesOutOfRangeMakeASealedImageCorrupt) {
  StartUp();
  constexpr uint32_t kSettingsAt = 4276, kProfilesAt = 4506;
  // The first value is accepted and the second refused, mostly as the next one up. Slot entries
  // are signed, so in entry 2 the byte 128 is negative and passes, while 127 is a positive index
  // out of range. Profile 89 is the last of 90, and 68 + 8 * 56 is the last 8-byte record in a
  // 524-byte profile.
  struct Case {
    const char* what;
    uint32_t offset;
    uint8_t ok, bad;
  } cases[] = {
      {"first group-A choice", kSettingsAt + 131 + 2, 9, 10},
      {"last group-B choice", kSettingsAt + 191 + 19, 9, 255},
      {"group mode", kProfilesAt + 524 * 89 + 2, 5, 6},
      {"option 4", kProfilesAt + 4, 6, 7},
      {"level selector", kProfilesAt + 524 * 10 + 5, 7, 8},
      {"kind state", kProfilesAt + 524 * 3 + 68 + 8 * 56 + 2, 5, 6},
      {"stage type", 4119, 65, 66},
      {"slot entry 0", 4260, 56, 57},
      {"slot entry 2", 4262, 128, 127},
  };
  GuestAddr b = Buffer();
  for (const auto& c : cases) {
    for (uint8_t value : {c.ok, c.bad}) {
      Copy(b, save);
      g().set_u8(b + c.offset, value);
      // Resealing makes the checksums match again, so only the range check can refuse the image.
      ComputeSaveChecksums(g(), b);
      SaveImageVerdict v = CheckSaveImageAt(g(), b);
      bool bad = value == c.bad;
      EXPECT_EQ(Validate(b), bad ? 1u : 0u) << c.what << " " << int(value);
      EXPECT_EQ(v.fault, bad ? SaveImageFault::kIndexOutOfRange : SaveImageFault::kNone) << c.what;
      if (bad) {
        EXPECT_EQ(v.offset, c.offset) << c.what;
      }
    }
  }
}

TEST_F(SaveImageTest, RoundTripThroughAFile) {
  StartUp();
  Play();
  std::vector<uint8_t> played = LiveBlocks();
  UpdateSaveImage(g(), save, false);
  auto path = std::filesystem::path(testing::TempDir()) / "records_round_trip.sav";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(g().host(save)), kImageSize);
  }

  // The file read on its own terms: 51,676 bytes, three block checksums, the trailer.
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(file.size(), kImageSize);
  const uint32_t blocks[3][2] = {{0, 4276}, {4276, 229}, {4506, 47160}};
  for (int b = 0; b < 3; ++b) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < blocks[b][1]; ++i) sum += file[blocks[b][0] + i] + i;
    EXPECT_EQ(file[51666 + b], sum % 256) << b;
  }
  EXPECT_EQ(file[51670] << 8 | file[51671], 36);
  EXPECT_EQ(file[51672] << 8 | file[51673], 51676);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4505),
            std::vector<uint8_t>(played.begin(), played.begin() + 4505));

  StartUp();  // a fresh start before the load
  // Without this difference the comparison after the load would pass even if nothing were loaded.
  ASSERT_NE(LiveBlocks(), played);
  GuestAddr loaded = Buffer();
  std::memcpy(g().host(loaded), file.data(), kImageSize);
  ASSERT_EQ(Validate(loaded), 0u);
  SetSoundLevelsTo(0.5f);
  LoadSaveImage(g(), loaded);
  EXPECT_EQ(LiveBlocks(), played);
  EXPECT_EQ(Bytes(loaded, kImageSize), file);  // the save itself is not changed by the load
  std::filesystem::remove(path);

  // What the loaded blocks imply: sound levels, the picture factor, the pads' output flags.
  EXPECT_EQ(SoundLevels(), (std::vector<float>{3 * kLevelStep, 6 * kLevelStep, 10 * kLevelStep}));
  EXPECT_EQ(g().f32(gfx::kGraphicsStateBlock + 12), 1.0f);  // option 4: x = 1
  const uint8_t flags[4] = {0, 1, 0, 0};
  for (uint32_t pad = 0; pad < 4; ++pad) EXPECT_EQ(PadOutputFlag(pad), flags[pad]);
}

TEST_F(SaveImageTest, ACorruptImageIsRefusedWithoutTouchingTheLiveRecords) {
  StartUp();
  GuestAddr b = Buffer();
  UpdateSaveImage(g(), save, false);
  // The copy holds the defaults while Play moves the live blocks on, so a load that went through,
  // even in part, would show.
  Copy(b, save);
  Play();
  std::vector<uint8_t> live = LiveBlocks();
  // Byte 100 is 0 by default, so 0x77 breaks the progress checksum; clearing 51671 turns the
  // trailer's 36 into 0; and a choice of 12 is out of range in an image whose checksums match.
  struct Case {
    uint32_t offset;
    uint8_t value;
    bool reseal;
  } cases[] = {{100, 0x77, false}, {51671, 0, false}, {4276 + 131 + 5, 12, true}};
  for (const auto& c : cases) {
    GuestAddr bad = Buffer();
    Copy(bad, b);
    g().set_u8(bad + c.offset, c.value);
    if (c.reseal) ComputeSaveChecksums(g(), bad);
    AwardQueueClear(g());
    SetSoundLevelsTo(0.5f);
    LoadSaveImage(g(), bad);
    EXPECT_EQ(LiveBlocks(), live) << c.offset;
    EXPECT_EQ(SoundLevels(), (std::vector<float>{0.5f, 0.5f, 0.5f})) << c.offset;
    EXPECT_EQ(PendingAwards(), 0u) << c.offset;
  }
  EXPECT_EQ(logs().Count("refused and not loaded"), 3u);
}

TEST_F(SaveImageTest, WritesHappenOnlyForChangesAndARefusedWriteIsNotLost) {
  StartUp();
  std::vector<uint8_t> sealed = Bytes(save, kImageSize);
  // Nothing changed: no write is asked for.
  EXPECT_EQ(WriteSaveImage(g(), save, 0, 0), 0u);
  EXPECT_EQ(logs().Count("refused the save write"), 0u);

  // The storage refuses every write here (it is not built): the save keeps what it had, so the
  // change is still found, and written, by the next call.
  Play();
  EXPECT_EQ(WriteSaveImage(g(), save, 0, 0), 0u);
  EXPECT_EQ(logs().Count("refused the save write"), 1u);
  EXPECT_EQ(Bytes(save, kImageSize), sealed);
  EXPECT_TRUE(LiveBlocksDifferFromSaveImage(g(), save));
  EXPECT_EQ(WriteSaveImage(g(), save, 0, 0), 0u);
  EXPECT_EQ(logs().Count("refused the save write"), 2u);

  // Forced: asked for although nothing changed.
  UpdateSaveImage(g(), save, false);
  EXPECT_FALSE(LiveBlocksDifferFromSaveImage(g(), save));
  EXPECT_EQ(WriteSaveImage(g(), save, 0, 1), 0u);
  EXPECT_EQ(logs().Count("refused the save write"), 3u);

  // Reset: the live blocks go back to their defaults and are written.
  std::vector<uint8_t> played = Bytes(save, kImageSize);
  WriteSaveImage(g(), save, 1, 0);
  EXPECT_EQ(logs().Count("refused the save write"), 4u);
  GuestAddr defaults = Buffer();
  BuildDefaultSaveImage(g(), defaults);
  std::vector<uint8_t> want = Bytes(defaults, 4505);
  auto table = Bytes(defaults + 4506, 47160);
  want.insert(want.end(), table.begin(), table.end());
  EXPECT_EQ(LiveBlocks(), want);
  // The refused write leaves the played state in the image although the live blocks are already
  // reset.
  EXPECT_EQ(Bytes(save, kImageSize), played);
}

TEST_F(SaveImageTest, LoadingRequestsTheAwardsTheProgressImplies) {
  // The third row marks all 45 kinds. In the last, 0x00FFFFFE is ids 1 to 23, of which 2, 3 and 4
  // are not counted, leaving twenty, and its score is one below the 360 of the row before.
  struct Case {
    const char* what;
    uint32_t kind0, kind1, bitsB, best;
    std::vector<uint32_t> award0, award1, award2;
  } cases[] = {
      {"bits 15 and 22", (1u << 15) | (1u << 22), 0, 0, 0, {2, 5}, {}, {}},
      {"bits 10, 11, 16, 20",
       (1u << 10) | (1u << 11) | (1u << 16) | (1u << 20),
       0,
       0,
       0,
       {3, 4, 6, 7},
       {},
       {}},
      {"every kind, all B bits, a best score",
       0xFFFFFFFF,
       0x1FFF,
       0x7F,
       360,
       {2, 3, 4, 5, 6, 7, 8, 10, 11},
       {0, 1},
       {1}},
      {"twenty kinds, some B bits, a score short",
       0x00FFFFFE,
       0,
       0x40,
       359,
       {2, 3, 4, 5, 6, 7, 8},
       {},
       {1}},
  };
  for (const auto& c : cases) {
    StartUp();
    auto& p = LiveView<ProgressData>(GlobalRecord::kProgressData);
    p.kindBits[0] = c.kind0;
    p.kindBits[1] = c.kind1;
    p.bitsB = c.bitsB;
    if (c.best)
      TopTenTable::Insert(g(), rex::AddrOf(progress, &ProgressData::scores) + 80 * 44, c.best, 1);
    // The load reads the image, not the live record, so the changed bits have to be sealed into it
    // first.
    UpdateSaveImage(g(), save, false);
    AwardQueueClear(g());
    // Counted with the queue empty and compared only after it is emptied again, so queued awards
    // cannot blur the figure.
    uint32_t blocks = heap().live_blocks();
    LoadSaveImage(g(), save);
    EXPECT_EQ(Awards(kAwardKindAchievement), c.award0) << c.what;
    EXPECT_EQ(Awards(kAwardKindAvatar), c.award1) << c.what;
    EXPECT_EQ(Awards(kAwardKindGamerPicture), c.award2) << c.what;
    AwardQueueClear(g());
    EXPECT_EQ(heap().live_blocks(), blocks) << c.what;  // the merged list's storage is freed
  }
}

}  // namespace
}  // namespace qf::test
