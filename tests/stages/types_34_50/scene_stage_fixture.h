// The fixture of stage types 36 and 37: the event stage of the type's class with its task table
// planted, the spawned kinds made as bare blocks of the fixture's table, the fighter slots 10, 11
// and 253 answering per fighter (and 253's calls noted), the image floats the scripts read planted
// as telling values, banners 10 and 11 with a choice each, and a stage file name for the variants
// the tests request.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/files/async_file_loader.h"
#include "core/image_constants.h"
#include "core/packs/text_lookup.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/guest_addresses.h"
#include "scenes/stage/stage.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {

class SceneStageTest : public EventStageTest {
 protected:
  static constexpr float kFull = 1.0f;    // the image's 1.0 (C0)
  static constexpr float kStart = 0.25f;  // the image's 0.0, planted telling
  // The fade steps: C0 - T x C1 differs with one rounding and with two.
  static constexpr float kPartyStep = 1.0f / 3.0f;
  static constexpr float kSlot7Step = 0.0123f;

  SceneStageTest(GuestAddr table, std::initializer_list<PlantedSlot> slots, GuestAddr task_table,
                 GuestAddr run, GuestAddr finished, std::initializer_list<uint32_t> kinds)
      : EventStageTest(table, slots, {{task_table, TaskSlots(run, finished)}}, kinds) {
    image().F32(addr::kCoordHigh, kFull);
    image().F32(addr::kCoordLow, kStart);
    image().F32(addr::kFloat82014150, kPartyStep);
    image().F32(kSpriteSizeFactor, kSlot7Step);
    for (uint32_t kind : {10u, 11u}) image().Words(kTextListTableA + 8 * kind, {Alloc(4), 1});
    image().String(kStageFilePrefix, "st/");
    image().String(kStageFilePrefixMode1, "st_hd/");
    image().String(kStageFileExtension, ".pak");
    for (uint32_t slot :
         {Fighter::kSlotMotionGate, Fighter::kSlotActionDone, Fighter::kSlotStepHook}) {
      const GuestAddr fake = NextFakeAddress();
      Fake(fake, [this, slot](Guest t) {
        own_calls_.push_back({slot, t.ctx.r3.u32});
        const auto it = own_answers_.find({slot, t.ctx.r3.u32});
        t.ctx.r3.u64 = it == own_answers_.end() ? 0 : it->second;
      });
      g().set_u32(vtable_ + 4 * slot, fake);
    }
  }

  struct OwnCall {
    uint32_t slot;
    GuestAddr fighter;
    bool operator==(const OwnCall&) const = default;
  };
  // Slot `slot` (10, 11 or 253) of fighter `f` answers `value` (0 until set).
  void OwnAnswer(uint32_t slot, GuestAddr f, uint32_t value) { own_answers_[{slot, f}] = value; }
  size_t OwnCalls(uint32_t slot) {
    size_t n = 0;
    for (const OwnCall& c : own_calls_) n += c.slot == slot;
    return n;
  }

  // The requests the global file loader holds; then cleared (the loader stopped for it).
  size_t TakeLoaderRequests() {
    AsyncFileLoader& l = g().ref<AsyncFileLoader>(AsyncFileLoader::kGlobal);
    const size_t n =
        (l.entriesEnd.get().addr() - l.entriesBegin.get().addr()) / sizeof(FileLoaderEntry);
    l.stopped = 1;
    FileLoaderClearRequests(g());
    l.stopped = 0;
    return n;
  }
  // Stage `type` names a file of its own, so a request for it reaches the loader.
  void NameStageFile(int32_t type) {
    const std::string name = "s" + std::to_string(type);
    const GuestAddr s = Alloc(16);
    std::memcpy(g().host(s), name.c_str(), name.size() + 1);
    image().U32(kStageFileNames + 4 * uint32_t(type), s);
  }
  float Fade(GuestAddr f) { return F(f).vector1776.a; }
  // C0 - t x step with one rounding.
  static float Fused(int32_t t, float step) {
    return float(double(kFull) - double(t) * double(step));
  }

  std::vector<OwnCall> own_calls_;
  std::map<std::pair<uint32_t, GuestAddr>, uint32_t> own_answers_;
};

}  // namespace qf::test
