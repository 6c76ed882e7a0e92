// Fuzz target of the resource packs: the main pack, the two member packs and the language pack come
// in as game files, the loader runs over frames as the game runs it, and then every reader of what
// it installed is called: the 101 block accessors and GetBlockAfter100 (with indexes past the
// directory), every member of both member packs found, unpacked and loaded in both display modes,
// and the language pack's accessor. Whatever a reader answers must lie inside the pack's own heap
// block, header and stream of a member included (guest memory is one mapping: the sanitizers do
// not see a read from the next heap block, so the target checks it).
//
// Input: a flags byte (bit 0: the main pack's file as given, else the given bytes packed into a
// blob as the game's files are; bits 1-3: the language index), the main pack, the member pack and
// the display-mode-1 member pack as runs with a 16-bit length, then the language pack.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/memory_kinds.h"
#include "core/packs/block_accessor_rows.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "tests/core/support/resource_pack_fixture.h"

namespace {

using qf::GuestAddr;
using qf::fuzz::FuzzInput;
using qf::fuzz::ToVector;

class PackFuzz : public qf::fuzz::FixtureTarget<qf::test::ResourcePackTest> {
 public:
  void Run(FuzzInput& in) {
    const uint8_t flags = in.U8();
    const std::vector<uint8_t> main = ToVector(in.Run(0xFFFF));
    files().AddFile("main.pak", flags & 1 ? main : qf::test::LzEncoder::Blob(main));
    files().AddFile("members.pak", ToVector(in.Run(0xFFFF)));
    files().AddFile("members1.pak", ToVector(in.Run(0xFFFF)));
    const uint32_t language = (flags >> 1) & 7;
    image().U32(qf::kLanguageIndex, language);
    for (GuestAddr name : qf::kLanguagePackNames) image().String(name, "language.bin");
    files().AddFile("language.bin", ToVector(in.Rest()));

    Call(qf::LoadStartupResourcesAddress);  // the language pack
    (void)Call(qf::GetFirstWordOfMemberAddress);
    if (LoadAll() < 0) std::abort();  // the loader always finishes

    const GuestAddr main_base = Data(h().mainPack);
    for (const qf::BlockAccessor& row : qf::block_accessors::kBlockAccessors) {
      InsidePack(main_base, Call(row.address), 4);
    }
    for (uint64_t index : {0ull, 1ull, 53ull, 59ull, 60ull, 155ull, 0xFFFFFFFFull}) {
      InsidePack(main_base, Call(qf::GetBlockAfter100Address, index), 4);
    }
    auto& settings = g().ref<qf::Settings>(qf::GlobalRecordAddress(qf::GlobalRecord::kSettings));
    for (uint8_t mode : {0, 1}) {
      settings.displayMode = mode;
      const GuestAddr base = Data(mode == 1 ? h().memberPackMode1 : h().memberPack);
      const std::string prefix = mode == 1 ? "ABCDEFGHI" : "abcdef";
      for (uint32_t i = 0; i < qf::kPackMembers; ++i) {
        const GuestAddr name = Text(prefix + "m" + std::to_string(i));
        const GuestAddr blob = Call(qf::FindMemberBlobAddress, name);
        if (!blob) continue;
        InsidePack(base, blob, 8 + uint64_t(g().u32(blob + 4)));
        if (GuestAddr data = qf::UnpackToGpuMemory(g(), blob)) {
          qf::FreeMemoryOfKind(g(), data, qf::kMemoryKindGpu);
        }
        Call(qf::LoadPackMemberSyncAddress, name);
      }
    }
    qf::FreeLoadedResources(g(), qf::GlobalRecordAddress(qf::GlobalRecord::kResourcePackHandle));
  }

 private:
  // `at` is 0, or `bytes` bytes from it lie inside the heap block at `base`, on a word boundary.
  void InsidePack(GuestAddr base, GuestAddr at, uint64_t bytes) {
    if (!at) return;
    const uint64_t size = base ? heap().BlockSize(base) : 0;
    if (at < base || at % 4 != 0 || uint64_t(at - base) + bytes > size) std::abort();
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(PackFuzz)
