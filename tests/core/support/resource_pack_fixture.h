// The fixture of the resource-pack tests and fuzz target: the image's pack and member names
// planted, the file loader, the named-buffer cache and the pack handle ready, and a frame as the
// game runs the loader (with an unpack worker that finishes whatever is queued); packs of tagged
// blocks.
#pragma once

#include <string>
#include <vector>

#include "core/drawing/graphics_area.h"
#include "core/files/async_file_loader.h"
#include "core/files/lz_unpack.h"
#include "core/files/named_buffer_cache.h"
#include "core/graphics/graphics_object.h"
#include "core/packs/block_accessor_rows.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sound/sound_globals.h"
#include "core/system/platform_services.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/lz_encoder.h"

namespace qf::test {

using Bytes = std::vector<uint8_t>;

// A pack of `blocks` blocks after its directory: block n holds `block(n)` bytes.
template <class Block>
Bytes MakePack(uint32_t blocks, Block block) {
  Bytes pack(32 * (blocks + 1));
  for (uint32_t n = 1; n <= blocks; ++n) {
    uint32_t offset = uint32_t(pack.size());
    for (int s = 0; s < 4; ++s) pack[32 * n + s] = uint8_t(offset >> (24 - 8 * s));
    Bytes b = block(n);
    pack.insert(pack.end(), b.begin(), b.end());
    pack.resize((pack.size() + 3) & ~size_t(3));  // blocks start on word boundaries
  }
  return pack;
}
inline Bytes Tagged(uint32_t tag) {
  return {uint8_t(tag >> 8), uint8_t(tag), 0xA5, 0x5A, uint8_t(tag), 1, 2, 3};
}

inline uint32_t Word(const Bytes& b, uint32_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
inline void SetWord(Bytes& b, uint32_t at, uint32_t w) {
  for (int s = 0; s < 4; ++s) b[at + s] = uint8_t(w >> (24 - 8 * s));
}

// What an unpack worker does with every buffer queued in the named-buffer cache: unpacks it and
// marks it done.
inline void FinishQueuedUnpacks(rex::Guest g) {
  for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
    auto& r = g.ref<NamedBufferRecord>(NamedBufferRecordAt(i));
    if (r.packed && !r.done) {
      r.data = UnpackToGpuMemory(g, r.packed);
      r.size = g.u32(r.packed);
      r.done = 1;
    }
  }
}

class ResourcePackTest : public CoreTest {
 protected:
  static constexpr GuestAddr kGetBlock154 = 0x824991D8 + 6 * 40;
  static constexpr GuestAddr kGetBlock100 = 0x8249A128;
  static constexpr GuestAddr kFakeSlotBind = 0x82FF0000;

  ResourcePackTest() {
    g().set_u32(kSoundMode, kSoundModeReady);
    InitNamedBufferNames(g());
    for (uint32_t i = 0; i < kNamedBufferCount; ++i)
      MakeNamedBufferRecordFree(g(), NamedBufferRecordAt(i));
    FileLoaderInit(g(), AsyncFileLoader::kGlobal);
    image().U32(kMainPackNameWord, Text("main.pak"));
    image().U32(kMemberPackNameWord, Text("members.pak"));
    image().U32(kMemberPackMode1NameWord, Text("members1.pak"));
    for (uint32_t i = 0; i < kPackMembers; ++i)
      image().U32(kMemberNames + 4 * i, Text("m" + std::to_string(i)));
    image().String(kMemberPrefix, "abcdef");
    image().String(kMemberPrefixMode1, "ABCDEFGHI");
    image().Words(kGraphicsSlotBlocks, {4, 9, 19});
    image().U32(GraphicsObject::kVTable + 4 * 6, kFakeSlotBind);
    FakeReturning(kFakeSlotBind, 0);
    InitResourcePackHandle(g(), GlobalRecordAddress(GlobalRecord::kResourcePackHandle));
  }
  ~ResourcePackTest() override { xapi::ResetObjects(); }

  ResourcePackHandle& h() {
    return g().ref<ResourcePackHandle>(GlobalRecordAddress(GlobalRecord::kResourcePackHandle));
  }
  GuestAddr Data(GuestAddr request) { return request ? g().u32(request) : 0; }
  GuestAddr Call(GuestAddr routine, uint64_t r4 = 0) {
    ctx().r3.u64 = GlobalRecordAddress(GlobalRecord::kResourcePackHandle);
    ctx().r4.u64 = r4;
    runtime().LookupFunction(routine)(ctx(), base());
    return GuestAddr(ctx().r3.u64);
  }
  Bytes Read(GuestAddr a, size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = g().u8(a + uint32_t(i));
    return out;
  }

  static Bytes MainPack() {
    return MakePack(160, [](uint32_t n) { return Tagged(n); });
  }
  static Bytes MemberPack(uint32_t family) {
    return MakePack(kPackMembers, [&](uint32_t n) { return LzEncoder::Blob(Tagged(family + n)); });
  }
  // A member pack of 4096 bytes (the loader reads whole sectors of 2048) whose last member's
  // stream runs to `past` bytes after the pack's last byte: empty blocks (0 codes) fill it.
  static Bytes MemberPackOf4096(uint32_t family, uint32_t past) {
    Bytes pack = MemberPack(family);
    uint32_t last = Word(pack, 32 * kPackMembers);
    pack.resize(4096);
    SetWord(pack, last + 4, 4096 - last - 8 + past);
    return pack;
  }
  void AddPacks(const Bytes& main, const Bytes& members, const Bytes& members1) {
    files().AddFile("main.pak", LzEncoder::Blob(main));
    files().AddFile("members.pak", members);
    files().AddFile("members1.pak", members1);
  }

  // One frame as the game runs it: the file loader's step, the scene transition's loader run, and
  // an unpack worker that finishes whatever is queued.
  void Frame() {
    FileLoaderFrameStep(g(), AsyncFileLoader::kGlobal);
    RunResourcePackLoader(g(), GlobalRecordAddress(GlobalRecord::kResourcePackHandle));
    FinishQueuedUnpacks(g());
    // Workers see the busy byte and report idle.
    for (uint32_t j = 0; j < kUnpackWorkerCount; ++j)
      g().set_u8(rex::AddrOf(UnpackJobAt(j), &UnpackJob::idle), g().u8(kNamedBufferCacheBusy));
  }
  // Frames until the loader has finished; answers how many it took.
  int LoadAll() {
    for (int frames = 1; frames <= 40; ++frames) {
      Frame();
      if (h().loaderState.current == kPackFinished) return frames;
    }
    return -1;
  }
  std::vector<uint64_t> SlotBinds() {
    std::vector<uint64_t> blocks;
    for (const auto& c : calls())
      if (c.address == kFakeSlotBind) blocks.push_back(c.r4);
    return blocks;
  }
};

}  // namespace qf::test
