// A fixture for routines that work on fighters through their virtual slots: bare fighter blocks
// (zeroed, not constructed) sharing one class table whose watched slots answer from per-test rules
// and record their calls in order (arguments r4 .. r6, f1, f2), kind records, controllers sharing
// a table whose slots 1 .. 6 record their calls, fighters placed in the game state's slot table,
// setters of the game-state switches the fighters read, and the two random generators drawing
// through their real next-value routine. Each watched slot takes one of the test's 128 fakes.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "core/handles/handle.h"
#include "core/lists/list_node.h"
#include "core/random/random_generator.h"
#include "core/records/game_state.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound_globals.h"
#include "platform/audio/xact3.h"
#include "tests/core/support/core_fixture.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {

class SlotFighterTest : public CoreTest {
 protected:
  static constexpr uint32_t kSlots = 256;

  struct SlotCall {
    uint32_t slot;
    GuestAddr fighter;
    uint32_t r4;
    uint32_t r5 = 0;
    uint32_t r6 = 0;
    double f1 = 0;
    double f2 = 0;
    bool operator==(const SlotCall&) const = default;
  };
  struct ControllerCall {
    uint32_t slot;
    GuestAddr controller;
    uint32_t r4;
    bool operator==(const ControllerCall&) const = default;
  };
  using Answer = std::function<uint32_t(GuestAddr fighter)>;

  explicit SlotFighterTest(std::initializer_list<uint32_t> watched = {})
      : SlotFighterTest(std::vector<uint32_t>(watched)) {}
  explicit SlotFighterTest(const std::vector<uint32_t>& watched) {
    vtable_ = Alloc(4 * kSlots);
    GuestAddr other = NextFakeAddress();
    Fake(other, [this](Guest g) { Slot(g, kOther); });
    for (uint32_t slot = 0; slot < kSlots; ++slot) g().set_u32(vtable_ + 4 * slot, other);
    for (uint32_t slot : watched) {
      GuestAddr fake = NextFakeAddress();
      Fake(fake, [this, slot](Guest g) { Slot(g, slot); });
      g().set_u32(vtable_ + 4 * slot, fake);
    }
    InitGameStateSlotHandles(g(), GlobalRecordAddress(GlobalRecord::kGameState));
    image().VTable(kRandomGeneratorTable, {RandomGeneratorNextAddress});
    for (GuestAddr gen : {kPrimaryRandomGenerator, kSecondaryRandomGenerator}) {
      g().ref<RandomGenerator>(gen).vtable = kRandomGeneratorTable;
    }
  }

  // A zeroed fighter block with the shared table; its team is `team`.
  GuestAddr NewFighter(uint8_t team = 0) {
    GuestAddr f = Alloc(sizeof(Fighter));
    g().set_u32(f, vtable_);
    F(f).object.actor.teamB = team;
    return f;
  }
  // Puts `f` in the game state's fighter slot `slot`.
  void PlaceInSlot(uint32_t slot, GuestAddr f) { HandleRelease(g(), GameStateSlotHandle(slot), f); }
  // A kind record (zeroed) for `f`, in its +168; the rate blocks are Kind(rec).plain / .ruled.
  GuestAddr NewKindRecord(GuestAddr f) {
    GuestAddr rec = Alloc(sizeof(FighterKindRecord));
    F(f).object.actor.descriptor = rec;
    return rec;
  }
  FighterKindRecord& Kind(GuestAddr rec) { return g().ref<FighterKindRecord>(rec); }

  // The registry's objects, newest first (the registry initialised, ObjectRegistry::Init).
  std::vector<GuestAddr> Objects() {
    std::vector<GuestAddr> out;
    for (GuestAddr n = g().u32(g().u32(kAllObjectsHeadAddress)); n && out.size() < 256;
         n = g().ref<ListNode>(n).next) {
      out.push_back(g().ref<ListNode>(n).owner);
    }
    return out;
  }
  // The objects made since `before` was taken, in the order made.
  std::vector<GuestAddr> MadeSince(const std::vector<GuestAddr>& before) {
    std::vector<GuestAddr> out;
    for (GuestAddr o : Objects()) {
      if (std::find(before.begin(), before.end(), o) == before.end()) out.push_back(o);
    }
    std::reverse(out.begin(), out.end());
    return out;
  }
  // Those of them whose class table is `table`, or (`table` negated) all others.
  std::vector<GuestAddr> MadeOf(const std::vector<GuestAddr>& before, GuestAddr table,
                                bool others = false) {
    std::vector<GuestAddr> out;
    for (GuestAddr o : MadeSince(before)) {
      if ((g().ref<GameObject>(o).base.vtable == table) != others) out.push_back(o);
    }
    return out;
  }

  // The game-state switches the fighters read.
  void RuleOption(bool on) { State().profile.flags = on ? ProfileRecord::kCollidable : 0; }
  void Mode(uint8_t mode) { State().gameMode = mode; }
  void Difficulty(int8_t difficulty) { State().difficulty = difficulty; }
  void Event(uint8_t event) { State().stageEvent = event; }
  void Options(uint16_t bits) { State().profile.flagWord = bits; }

  // A base controller block whose own-fighter and target handles point at `own` and `target`;
  // its table's slots 1 .. 6 record their calls (controller_calls_) and answer 0.
  GuestAddr NewController(GuestAddr own, GuestAddr target) {
    GuestAddr c = Alloc(sizeof(FighterController));
    g().set_u32(c, ControllerTable());
    for (uint32_t h : {28u, 36u, 44u, 52u}) HandleInit(g(), c + h);
    if (own) HandleRelease(g(), c + 28, own);
    if (target) HandleRelease(g(), c + 36, target);
    return c;
  }

  // Both generators draw the scripted values in order (then 0xFFFFFFFF, which answers n - 1 to
  // every RandomBelow(n)): 0 makes RandomBelow answer 0.
  void ScriptDraws(std::vector<uint32_t> draws) {
    draws_ = std::move(draws);
    next_draw_ = 0;
    if (!draw_fake_) {
      draw_fake_ = NextFakeAddress();
      Fake(draw_fake_, [this](Guest g) {
        g.ctx.r3.u64 = next_draw_ < draws_.size() ? draws_[next_draw_] : 0xFFFFFFFFu;
        ++next_draw_;
      });
      image().VTable(kRandomGeneratorTable, {draw_fake_});
    }
  }
  size_t DrawsMade() const { return next_draw_; }

  // Sound effects played through the game's own path, heard at a stand-in bank: the front-end
  // reads ready, every effect id names cue `id` of the bank in slot 0, and the bank's Play records
  // the id and the holder whose cue word it was handed (0: none).
  struct PlayedEffect {
    int32_t id;
    GuestAddr holder;
    bool operator==(const PlayedEffect&) const = default;
  };
  void HearSoundEffects() {
    constexpr GuestAddr kCueNames = 0x00010000;  // stand-in name addresses, one per id
    StoreSoundMode(g(), kSoundModeReady);
    GuestAddr names = Alloc(4 * kSoundEffectIds);
    for (uint32_t id = 0; id < kSoundEffectIds; ++id) {
      g().set_u32(names + 4 * id, kCueNames + id);
      auto& e = g().ref<SoundEffectEntry>(kSoundEffectTable + sizeof(SoundEffectEntry) * id);
      e.bankSlot = 0;
      e.nameIndex = int16_t(id);
    }
    image().U32(kBankCueNameTables, names);
    GuestAddr cue_index = NextFakeAddress(), play = NextFakeAddress();
    Fake(cue_index, [](Guest g) { g.ctx.r3.u64 = g.ctx.r4.u32 - kCueNames; });
    Fake(play, [this](Guest g) {
      GuestAddr cue_word = g.ctx.r7.u32;
      played_.push_back(
          {int32_t(g.ctx.r4.u32), cue_word ? GuestAddr(cue_word - offsetof(CueSlot, cue)) : 0});
      g.ctx.r3.u64 = 0;
    });
    GuestAddr table = Alloc(4 * (xact3::kSoundBankPlay + 1));
    g().set_u32(table + 4 * xact3::kSoundBankGetCueIndex, cue_index);
    g().set_u32(table + 4 * xact3::kSoundBankPlay, play);
    GuestAddr bank = Alloc(16);
    g().set_u32(bank, table);
    image().U32(kSoundBankSlots, bank);
  }
  const std::vector<PlayedEffect>& Played() const { return played_; }
  // The ids of the sound effects played after the first `from`, in order.
  std::vector<int32_t> PlayedIds(size_t from = 0) const {
    std::vector<int32_t> out;
    for (size_t i = from; i < played_.size(); ++i) out.push_back(played_[i].id);
    return out;
  }
  // Every sound effect's re-trigger guard cleared, so that the next request of each plays.
  void QuietCooldowns() {
    auto& registry = g().ref<ObjectRegistryBlock>(kObjectRegistryBlock);
    std::memset(registry.soundCooldowns, 0, sizeof registry.soundCooldowns);
  }

  Fighter& F(GuestAddr f) { return g().ref<Fighter>(f); }
  GameState& State() { return GameStateView(g()); }
  RandomGenerator& Generator(GuestAddr gen) { return g().ref<RandomGenerator>(gen); }

  // Slot `slot` answers `answer` for every fighter (the watched slots only).
  void AnswerWith(uint32_t slot, Answer answer) { answers_[slot] = std::move(answer); }
  void AnswerConst(uint32_t slot, uint32_t value) {
    answers_[slot] = [value](GuestAddr) { return value; };
  }
  std::vector<SlotCall> CallsOf(uint32_t slot) const {
    std::vector<SlotCall> out;
    for (const SlotCall& c : slot_calls_) {
      if (c.slot == slot) out.push_back(c);
    }
    return out;
  }
  // The slots called, in order, leaving out slot 7 (the action number, asked everywhere).
  std::vector<uint32_t> SlotOrder() const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : slot_calls_) {
      if (c.slot != Fighter::kSlotActionNumber) out.push_back(c.slot);
    }
    return out;
  }
  // The actions started through slot 9, in order.
  std::vector<uint32_t> ActionsStarted() const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : CallsOf(Fighter::kSlotStartAction)) out.push_back(c.r4);
    return out;
  }

  static constexpr uint32_t kOther = ~0u;
  static constexpr uint32_t kControllerSlots = 7;  // 0 .. 6; slots 1 .. 6 record
  GuestAddr vtable_ = 0;
  std::vector<SlotCall> slot_calls_;
  std::vector<ControllerCall> controller_calls_;
  std::map<uint32_t, Answer> answers_;

 private:
  GuestAddr controller_vtable_ = 0;
  GuestAddr draw_fake_ = 0;
  std::vector<uint32_t> draws_;
  size_t next_draw_ = 0;
  std::vector<PlayedEffect> played_;

  // Made at the first controller, so that tests without one keep their fakes.
  GuestAddr ControllerTable() {
    if (!controller_vtable_) {
      controller_vtable_ = Alloc(4 * kControllerSlots);
      for (uint32_t slot = 1; slot < kControllerSlots; ++slot) {
        GuestAddr fake = NextFakeAddress();
        Fake(fake, [this, slot](Guest g) {
          controller_calls_.push_back({slot, g.ctx.r3.u32, g.ctx.r4.u32});
          g.ctx.r3.u64 = 0;
        });
        g().set_u32(controller_vtable_ + 4 * slot, fake);
      }
    }
    return controller_vtable_;
  }

  void Slot(Guest g, uint32_t slot) {
    GuestAddr f = g.ctx.r3.u32;
    slot_calls_.push_back(
        {slot, f, g.ctx.r4.u32, g.ctx.r5.u32, g.ctx.r6.u32, g.ctx.f[1].f64, g.ctx.f[2].f64});
    auto it = answers_.find(slot);
    g.ctx.r3.u64 = it != answers_.end() ? it->second(f) : 0;
  }
};

}  // namespace qf::test
