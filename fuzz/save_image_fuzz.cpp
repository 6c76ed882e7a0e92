// Fuzz target of the save image. An input describes a save file as changes to a sound image (all
// blocks zero, sealed): byte 0 holds flags (bit 0: reseal the checksums after the changes, bit 1:
// the next byte, signed, changes the file's length), then triples {offset high, offset low, value}
// set single bytes. The checker's verdict is compared with a plain checker written from the file
// format alone, over a buffer of exactly the file's length, so that AddressSanitizer sees any read
// past it. A file of the save's size then goes through the game's routines on guest memory, as a
// loaded save does: validated (the same verdict), installed into the live blocks when sound, read
// by the readers of those blocks, and saved again, which must give a sound image again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/image_constants.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_image.h"
#include "core/records/save_image_format.h"
#include "core/records/settings.h"
#include "fuzz/support/fixture_target.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/records/records_fixture.h"

namespace {

using qf::SaveImageFault;

constexpr size_t kSize = 51676;
constexpr size_t kBlocks[3][2] = {{0, 4276}, {4276, 229}, {4506, 47160}};

uint8_t Sum(const uint8_t* p, size_t n) {
  uint32_t s = 0;
  for (size_t i = 0; i < n; ++i) s += p[i] + uint32_t(i);
  return uint8_t(s);
}

void Reseal(std::vector<uint8_t>& f) {
  for (int b = 0; b < 3; ++b) f[51666 + b] = Sum(&f[kBlocks[b][0]], kBlocks[b][1]);
}

struct Verdict {
  SaveImageFault fault = SaveImageFault::kNone;
  uint32_t offset = 0;
};

// The first value out of range, in file order within each of: the four controller configurations'
// choices (at most 9), the 90 profile records (group mode at most 5, option 4 at most 6, level
// selector at most 7, each kind entry's state at most 5), the stage type (at most 65), the three
// slot entries (a fighter kind below 57, or 128 and above).
Verdict Reference(const uint8_t* f, size_t n) {
  if (n != kSize) return {SaveImageFault::kWrongFileSize};
  if (f[51670] != 0 || f[51671] != 36 || f[51672] != 0xC9 || f[51673] != 0xDC)
    return {SaveImageFault::kWrongTrailer};
  const SaveImageFault sums[3] = {SaveImageFault::kProgressChecksum,
                                  SaveImageFault::kSettingsChecksum,
                                  SaveImageFault::kProfilesChecksum};
  for (int b = 0; b < 3; ++b)
    if (Sum(f + kBlocks[b][0], kBlocks[b][1]) != f[51666 + b]) return {sums[b]};
  auto over = [&](uint32_t at, uint8_t most) { return f[at] > most; };
  for (uint32_t c = 0; c < 4; ++c)
    for (uint32_t i = 0; i < 18; ++i) {
      uint32_t at = 4276 + 131 + 20 * c + 2 + i;
      if (over(at, 9)) return {SaveImageFault::kIndexOutOfRange, at};
    }
  for (uint32_t r = 0; r < 90; ++r) {
    uint32_t base = 4506 + 524 * r;
    const uint32_t at[3] = {base + 2, base + 4, base + 5};
    const uint8_t most[3] = {5, 6, 7};
    for (int k = 0; k < 3; ++k)
      if (over(at[k], most[k])) return {SaveImageFault::kIndexOutOfRange, at[k]};
    for (uint32_t k = 0; k < 57; ++k)
      if (over(base + 68 + 8 * k + 2, 5))
        return {SaveImageFault::kIndexOutOfRange, base + 68 + 8 * k + 2};
  }
  if (over(4119, 65)) return {SaveImageFault::kIndexOutOfRange, 4119};
  for (uint32_t at = 4260; at < 4263; ++at)
    if (f[at] >= 57 && f[at] < 128) return {SaveImageFault::kIndexOutOfRange, at};
  return {};
}

class OnGuestMemory : public qf::fuzz::FixtureTarget<qf::test::RecordsTest> {
 public:
  void Run(const uint8_t* file, const Verdict& want) {
    using qf::GlobalRecord;
    image().F32(qf::kPictureScale, 0.25f);
    image().F32(qf::addr::kFloat82000D98, 0.5f);
    const GuestAddr save = Live(GlobalRecord::kSaveImage);
    const GuestAddr progress = Live(GlobalRecord::kProgressData);
    const GuestAddr settings = Live(GlobalRecord::kSettings);
    const GuestAddr profiles = Live(GlobalRecord::kProfileTable);
    qf::SetDefaultProgressData(g(), progress);
    qf::SetDefaultSettings(g(), settings);
    qf::SetDefaultProfileTable(g(), profiles);
    qf::BuildDefaultSaveImage(g(), save);

    const GuestAddr loaded = Alloc(kSize);
    std::memcpy(g().host(loaded), file, kSize);
    g().ctx.r3.u64 = loaded;
    runtime().LookupFunction(0x824984C0)(g().ctx, base());  // ValidateSaveImage
    const bool sound = want.fault == SaveImageFault::kNone;
    if (uint32_t(g().ctx.r3.u64) != (sound ? 0u : 1u)) std::abort();
    qf::LoadSaveImage(g(), loaded);
    if (std::memcmp(g().host(loaded), file, kSize) != 0) std::abort();  // the load changes nothing
    if (sound && (std::memcmp(g().host(progress), file, 4276) != 0 ||
                  std::memcmp(g().host(settings), file + 4276, 229) != 0 ||
                  std::memcmp(g().host(profiles), file + 4506, 47160) != 0)) {
      std::abort();
    }

    // The readers of the live blocks.
    for (uint32_t r = 0; r < 90; ++r) {
      const GuestAddr record = profiles + 524 * r;
      qf::LookupWordByByte2(g(), record);
      qf::LookupWordTableBByByte4(g(), record);
      qf::MapRecordByte5ThroughTable(g(), record);
      qf::LookupKindStatCode(g(), record);
      qf::RecordEnablesNoUnlockedCharacter(g(), record);
    }
    qf::FindFreeProfile(g(), profiles);
    qf::HasTwoProfilesInUse(g(), profiles);
    qf::AnyKindBitSet(g(), progress);
    qf::AnyProgressBitA(g(), progress);
    qf::AnyProgressBitB(g(), progress);
    qf::AllProgressBitsB(g(), progress);
    qf::CountTailResultsFlags(g(), progress);
    for (uint32_t c = 0; c < 4; ++c) {
      qf::ApplyButtonConfig(g(), rex::AddrOf(settings, &qf::Settings::controllers) +
                                     uint32_t(sizeof(qf::ControllerConfig)) * c);
    }
    qf::ApplyPictureFactor(g(), settings);

    // Saved again from what was loaded: a sound image.
    qf::UpdateSaveImage(g(), save, false);
    if (qf::CheckSaveImageAt(g(), save).fault != SaveImageFault::kNone) std::abort();
  }

 private:
  using GuestAddr = rex::GuestAddr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> file(kSize, 0);
  file[51671] = 36;
  file[51672] = 0xC9;
  file[51673] = 0xDC;
  Reseal(file);
  uint8_t flags = data[0];
  size_t at = 1;
  size_t length = kSize;
  if ((flags & 2) && at < size) length = size_t(ptrdiff_t(kSize) + int8_t(data[at++]));
  for (; at + 3 <= size; at += 3)
    file[(size_t(data[at]) << 8 | data[at + 1]) % kSize] = data[at + 2];
  if (flags & 1) Reseal(file);

  std::unique_ptr<uint8_t[]> exact(new uint8_t[length]);  // reads past it trap
  std::memcpy(exact.get(), file.data(), std::min(length, kSize));
  if (length > kSize) std::memset(exact.get() + kSize, 0xA5, length - kSize);
  qf::SaveImageVerdict got = qf::CheckSaveImage(exact.get(), length);
  Verdict want = Reference(exact.get(), length);
  if (got.fault != want.fault || got.offset != want.offset) std::abort();
  // Any alignment: the same verdict from a copy one byte off.
  if (length == kSize) {
    std::unique_ptr<uint8_t[]> shifted(new uint8_t[kSize + 1]);
    std::memcpy(shifted.get() + 1, exact.get(), kSize);
    qf::SaveImageVerdict again = qf::CheckSaveImage(shifted.get() + 1, kSize);
    if (again.fault != got.fault || again.offset != got.offset) std::abort();
    OnGuestMemory().Run(exact.get(), want);
  }
  return 0;
}
