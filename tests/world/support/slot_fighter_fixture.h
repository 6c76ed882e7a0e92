// A fixture for routines that work on fighters through their virtual slots: bare fighter blocks
// (zeroed, not constructed) sharing one class table whose slots answer from per-test rules and
// record their calls in order, fighters placed in the game state's slot table, and the two random
// generators drawing through their real next-value routine.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "core/handles/handle.h"
#include "core/random/random_generator.h"
#include "core/records/game_state.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound_globals.h"
#include "platform/audio/xact3.h"
#include "tests/core/support/core_fixture.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/object_registry.h"

namespace qf::test {

class SlotFighterTest : public CoreTest {
 protected:
  static constexpr uint32_t kSlots = 256;

  struct SlotCall {
    uint32_t slot;
    GuestAddr fighter;
    uint32_t r4;
    bool operator==(const SlotCall&) const = default;
  };
  using Answer = std::function<uint32_t(GuestAddr fighter)>;

  explicit SlotFighterTest(std::initializer_list<uint32_t> watched = {}) {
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
    F(f).object.actor.team_b = team;
    return f;
  }
  // Puts `f` in the game state's fighter slot `slot`.
  void PlaceInSlot(uint32_t slot, GuestAddr f) { HandleRelease(g(), GameStateSlotHandle(slot), f); }
  // A base controller block whose own-fighter and target handles point at `own` and `target`.
  GuestAddr NewController(GuestAddr own, GuestAddr target) {
    GuestAddr c = Alloc(sizeof(FighterController));
    for (uint32_t h : {28u, 36u}) HandleInit(g(), c + h);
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
      e.bank_slot = 0;
      e.name_index = int16_t(id);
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

  static constexpr uint32_t kOther = ~0u;
  GuestAddr vtable_ = 0;
  std::vector<SlotCall> slot_calls_;
  std::map<uint32_t, Answer> answers_;

 private:
  GuestAddr draw_fake_ = 0;
  std::vector<uint32_t> draws_;
  size_t next_draw_ = 0;
  std::vector<PlayedEffect> played_;

  void Slot(Guest g, uint32_t slot) {
    GuestAddr f = g.ctx.r3.u32;
    slot_calls_.push_back({slot, f, g.ctx.r4.u32});
    auto it = answers_.find(slot);
    g.ctx.r3.u64 = it != answers_.end() ? it->second(f) : 0;
  }
};

}  // namespace qf::test
