// The fixture of the stage's own routines (files, loading, script, start): the stage fixture with
// fighter kinds 0 to 9 named "kN" (their files "gfx/a/kN.bin", "gfx/hd/a/kN.bin" in display mode
// 1), a resource set the tests fill, the named-buffer cache and the member pack as the background
// loads see them, and a stage block whose class table answers each getter slot with a value the
// test sets (recording every call).
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/resource_set.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_fixture.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {

class StageRoutineTest : public StageTest {
 protected:
  static constexpr GuestAddr kPack = GlobalRecordAddress(GlobalRecord::kResourcePackHandle);
  static constexpr uint32_t kTableSlots = 31;
  static constexpr uint32_t kNamedKinds = 10;

  StageRoutineTest() {
    image().String(kMemberPrefix, "gfx/a/");
    image().String(kMemberPrefixMode1, "gfx/hd/a/");
    image().String(kResourcePathSuffix, ".bin");
    for (uint32_t k = 0; k < kNamedKinds; ++k) {
      GuestAddr record = Alloc(sizeof(FighterKindRecord));
      g().ref<FighterKindRecord>(record).name = Str("k" + std::to_string(k));
      image().U32(kFighterKindRecordTable + 4 * k, record);
    }
    stage_ = Alloc(sizeof(Stage));
    table_ = Alloc(4 * kTableSlots);
    for (uint32_t slot = 3; slot < kTableSlots; ++slot) {
      GuestAddr at = NextFakeAddress();
      Fake(at, [this, slot](rex::Guest t) {
        slot_calls_.push_back(slot);
        auto it = answers_.find(slot);
        t.ctx.r3.u64 = it == answers_.end() ? 0 : it->second;
      });
      g().set_u32(table_ + 4 * slot, at);
    }
    S().scene.base.base.vtable = table_;
  }

  Stage& S() { return g().ref<Stage>(stage_); }
  // The stage block replaced by a stage built over junk with the stage constructor, its class
  // table then the fixture's answering one; no intro and no script task.
  void ConstructStage() {
    image().U32(Stage::kVTable, NextFakeAddress());  // slot 0, which the class pass binds
    BindClasses();
    stage_ = crt::OperatorNew(g(), sizeof(Stage));
    std::memset(g().host(stage_), 0xA5, sizeof(Stage));
    Stage::Construct(g(), stage_);
    S().scene.base.base.vtable = table_;
    S().intro = 0;
    S().scriptTask = 0;
  }
  // A zero-ended copy of `text` in guest memory.
  GuestAddr Str(const std::string& text) {
    GuestAddr at = Alloc(uint32_t(text.size()) + 1);
    for (size_t i = 0; i < text.size(); ++i) g().set_u8(at + uint32_t(i), uint8_t(text[i]));
    return at;
  }
  ResourcePackHandle& Pack() { return g().ref<ResourcePackHandle>(kPack); }
  static std::string File(uint32_t kind, bool mode1 = false) {
    return (mode1 ? "gfx/hd/a/k" : "gfx/a/k") + std::to_string(kind) + ".bin";
  }

  // The resource set.
  void Hold(const std::string& name) {
    ResourceSet::AddFileData(g(), kPack, AllocMemoryOfKind(g(), 16, kMemoryKindGpu), Str(name));
  }
  void HoldKinds(std::initializer_list<uint32_t> kinds) {
    for (uint32_t k : kinds) Hold(File(k));
  }
  bool Held(const std::string& name) { return ResourceSet::HasFile(g(), kPack, Str(name)) != 0; }
  std::vector<std::string> HeldFiles() {
    std::vector<std::string> out;
    for (GuestAddr e = Pack().filesFirst; e < Pack().filesLast; e += 4) {
      out.push_back(stl::String::Read(g(), rex::AddrOf(g().u32(e), &LoadRequest::name)));
    }
    return out;
  }
  // The release flag of a held file (-1 when not held).
  int Flag(const std::string& name) {
    for (GuestAddr e = Pack().filesFirst; e < Pack().filesLast; e += 4) {
      GuestAddr r = g().u32(e);
      if (stl::String::Read(g(), rex::AddrOf(r, &LoadRequest::name)) == name) {
        return g().ref<LoadRequest>(r).releaseOnClear;
      }
    }
    return -1;
  }

  // The named-buffer cache: a finished background load waiting to be adopted, and the names
  // queued or finished.
  void Cache(const std::string& name) {
    for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
      NamedBufferRecord& r = g().ref<NamedBufferRecord>(NamedBufferRecordAt(i));
      if (r.packed) continue;
      r.packed = Alloc(16);
      r.data = AllocMemoryOfKind(g(), 16, kMemoryKindGpu);
      r.size = 16;
      r.done = 1;
      GuestAddr text = rex::AddrOf(NamedBufferRecordAt(i), &NamedBufferRecord::name);
      if (stl::String::Capacity(g(), text) < stl::String::kInline)
        stl::String::Construct(g(), text);
      stl::String::AssignText(g(), rex::AddrOf(NamedBufferRecordAt(i), &NamedBufferRecord::name),
                              Str(name));
      return;
    }
  }
  bool Cached(const std::string& name) { return NamedBufferCacheFind(g(), Str(name)) != 0; }

  // Member `m` of the member pack (display modes other than 1) is the packed file `name` (the name
  // after the prefix).
  void PackMember(uint32_t m, const std::string& name) {
    if (!member_pack_) {
      // A loaded pack: a page-aligned block of its own, as the loader reads packs into.
      member_pack_ = heap().Alloc(32 * (kPackMembers + 1) + 64 * kPackMembers, 4096);
      GuestAddr request = Alloc(sizeof(LoadRequest));
      g().ref<LoadRequest>(request).data = member_pack_;
      Pack().memberPack = request;
    }
    image().U32(kMemberNames + 4 * m, Str(name));
    uint32_t at = 32 * (kPackMembers + 1) + 64 * m;
    g().set_u32(member_pack_ + 32 * (m + 1), at);
    g().set_u32(member_pack_ + at, 16);  // unpacked size; no packed bytes
  }

  // A StageFileList of the two groups.
  GuestAddr FileList(bool load_principal, std::vector<int16_t> load, bool preload_principal,
                     std::vector<int16_t> preload) {
    GuestAddr list = Alloc(sizeof(StageFileList));
    auto kinds = [&](const std::vector<int16_t>& ks) {
      GuestAddr at = Alloc(2 * uint32_t(ks.size()) + 2);
      for (size_t i = 0; i < ks.size(); ++i) g().set_u16(at + 2 * uint32_t(i), uint16_t(ks[i]));
      return at;
    };
    StageFileList& l = g().ref<StageFileList>(list);
    l.loadPrincipal = load_principal;
    l.loadKinds = kinds(load);
    l.loadCount = int32_t(load.size());
    l.preloadPrincipal = preload_principal;
    l.preloadKinds = kinds(preload);
    l.preloadCount = int32_t(preload.size());
    return list;
  }
  void UseFileList(GuestAddr list) { answers_[Stage::kSlotGetFileList] = list; }
  void SetOptionBit(bool on) {
    GS().words[3] = on ? (uint32_t(GS().words[3]) | 2u) : (uint32_t(GS().words[3]) & ~2u);
  }
  void Choose(int8_t slot0, int8_t player1, int8_t player2) {
    GS().slotEntries[0] = slot0;
    GS().slotEntries[1] = player1;
    GS().slotEntries[2] = player2;
  }

  GuestAddr stage_ = 0, table_ = 0, member_pack_ = 0;
  std::map<uint32_t, uint64_t> answers_;
  std::vector<uint32_t> slot_calls_;
};

}  // namespace qf::test
