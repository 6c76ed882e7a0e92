// The fixture of the fighter selection scene's choosing tests: the front-end fixture with the voice
// bank, a scene 7 in a chosen game mode with panels built as the loading state builds them, pads
// per slot and their pressed words, the unlocked set and the profile's kind entries by fighter id,
// the colour table, session members with their query answers, and RandomBelow's draws scripted.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/initialisers/service_globals.h"
#include "core/random/random_generator.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace qf::test {

class SelectionTest : public FrontEndTest {
 protected:
  static constexpr uint8_t kNoPad = 255;

  SelectionTest() {
    InstallVoiceBank();
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kHalf, 0.5f);
    // Colour row r is (r, r + 0.25, r + 0.5, 1).
    for (uint32_t r = 0; r < kColourTableCount; ++r) {
      for (uint32_t c = 0; c < 3; ++c) image().F32(kColourTable + 16 * r + 4 * c, r + 0.25f * c);
      image().F32(kColourTable + 16 * r + 12, 1.0f);
    }
    // Fighter id i is kind i.
    for (uint32_t id = 0; id < kFighterIds; ++id) image().U16(kKindIdTable + 2 * id, uint16_t(id));
    for (uint32_t slot = 0; slot < Scene7::kSlots; ++slot) SetPad(slot, kNoPad);
    ScriptDraws({});
  }
  ~SelectionTest() override {
    for (GuestAddr s : scenes_) Scene7::DeletingDestructor(g(), s, 1);
  }

  GameState& GS() { return GameStateView(g()); }
  ProfileRecord& Profile() { return GS().profile; }
  Scene7& S(GuestAddr scene) { return g().ref<Scene7>(scene); }
  SelectionPanel& P(GuestAddr panel) { return g().ref<SelectionPanel>(panel); }

  GuestAddr NewScene(uint8_t mode = 0) {
    GS().gameMode = mode;
    const GuestAddr scene = Scene7::Create(g());
    EXPECT_NE(scene, 0u);
    if (scene) scenes_.push_back(scene);
    return scene;
  }
  // Fighter id k's picture in the scene's blocks, k + 1 texels wide: the portrait the program
  // binds to it (slot 6) takes that width.
  void PlantFighterPictures(GuestAddr scene) {
    for (uint32_t id = 0; id < kFighterIds; ++id) S(scene).fighterBlocks[id] = PictureAt(id + 1);
  }
  static GuestAddr PortraitOf(GuestAddr panel) {
    return rex::AddrOf(panel, &SelectionPanel::quads) +
           uint32_t(sizeof(GraphicsObjectQuad)) * SelectionPanel::kPortraitQuad;
  }
  // The fighter id whose picture the panel's portrait shows; -1 for none.
  int32_t PortraitFighter(GuestAddr panel) { return BoundWidth(PortraitOf(panel)) - 1; }
  // The portrait without a picture, so that the next binding shows.
  void ClearPortrait(GuestAddr panel) { GraphicsObjectReleaseTextures(g(), PortraitOf(panel)); }
  // A panel in slot `slot`, built in a block of junk.
  GuestAddr AddPanel(GuestAddr scene, uint32_t slot) {
    const GuestAddr panel = crt::OperatorNew(g(), sizeof(SelectionPanel));
    std::memset(g().host(panel), 0xA5, sizeof(SelectionPanel));
    SelectionPanel::Construct(g(), panel, scene, int32_t(slot));
    S(scene).panels[slot] = panel;
    return panel;
  }
  // The scene enters `state` in its next frame.
  void Enter(GuestAddr scene, int16_t state) {
    StateLatch& l = S(scene).state;
    l.current = int16_t(state - 1);
    l.pending = state;
    l.first = 0;
  }
  uint32_t Run(GuestAddr scene) { return Scene7::RunState(g(), scene); }
  // The panel enters `state` in its next run.
  void EnterPanel(GuestAddr panel, int16_t state) {
    StateLatch& l = P(panel).state;
    l.current = int16_t(state == 0 ? 1 : 0);
    l.pending = state;
    l.first = 0;
  }
  // The panel already in `state`, past its entry.
  void InPanelState(GuestAddr panel, int16_t state) {
    StateLatch& l = P(panel).state;
    l.current = state;
    l.pending = state;
    l.first = 0;
  }
  uint32_t RunPanel(GuestAddr panel) { return SelectionPanel::RunState(g(), panel); }
  // One run of the panel's state with `bits` pressed on slot 0's pad (the sounds of that run
  // only).
  uint32_t PressAndRun(GuestAddr scene, GuestAddr panel, uint32_t bits) {
    PressSlot(scene, 0, bits);
    ClearSounds();
    const uint32_t r = RunPanel(panel);
    PressSlot(scene, 0, 0);
    return r;
  }

  void SetPad(uint32_t slot, uint8_t pad) {
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), int32_t(slot), pad);
  }
  // Slot `slot`'s pressed word in the scene's listener.
  void PressSlot(GuestAddr scene, uint32_t slot, uint32_t bits) {
    S(scene).listeners[slot].pad.pressed = bits;
  }
  void ReleaseSlots(GuestAddr scene) {
    for (uint32_t slot = 0; slot < Scene7::kSlots; ++slot) PressSlot(scene, slot, 0);
  }

  // Fighter id `id`'s unlocked bit and its kind entry's enable bit.
  void Unlock(uint32_t id, bool unlocked = true) {
    be<uint32_t>& word = GS().flagWords[id >> 5];
    const uint32_t bit = 1u << (id & 31);
    word = unlocked ? uint32_t(word) | bit : uint32_t(word) & ~bit;
  }
  KindEntry& Kind(uint32_t id) {
    return g().ref<KindEntry>(ProfileRecord::GetKindEntryById(
        g(), rex::AddrOf(GetGameState(g()), &GameState::profile), id));
  }
  void Enable(uint32_t id, bool enabled = true) {
    Kind(id).flags = enabled ? KindEntry::kEnabled : 0;
  }
  void Available(uint32_t id) {
    Unlock(id);
    Enable(id);
  }
  void Levels(uint32_t id, uint8_t low, uint8_t high) {
    Kind(id).valueA = low;
    Kind(id).valueB = high;
  }

  // In a session (state 6) whose member `i` answers its queries 12 (flag B), 14 (flag A), 15
  // (known to the session) and 10 (its state) as given.
  void SessionMember(uint32_t i, uint32_t q12, uint32_t q14, uint32_t q15, uint32_t q10 = 0) {
    if (!g().u32(kSessionService)) {
      SessionState(6);
      if (!members_) members_ = Alloc(4 * (xsession::kMemberSlots + 1) * Scene7::kSlots);
      const GuestAddr table = g().u32(g().u32(kSessionService));
      const GuestAddr by_xuid = NextFakeAddress();
      // Member i's xuid is 0x100 + i, its object the i-th block of members_.
      Fake(by_xuid, [this](rex::Guest t) {
        const uint64_t x = t.ctx.r4.u64 - 0x100;
        t.ctx.r3.u64 = x < Scene7::kSlots ? Member(uint32_t(x)) : 0;
      });
      g().set_u32(table + 4 * xsession::kServiceMemberByXuid, by_xuid);
    }
    const GuestAddr m = Member(i), vtable = m + 4;
    g().set_u32(m, vtable);
    for (const auto& [slot, answer] : {std::pair{xsession::kMemberQuery12, q12},
                                       {xsession::kMemberQuery14, q14},
                                       {xsession::kMemberQuery15, q15},
                                       {xsession::kMemberQuery10, q10}}) {
      const GuestAddr fake = NextFakeAddress();
      FakeReturning(fake, answer);
      g().set_u32(vtable + 4 * slot, fake);
    }
    SessionMemberTable& t = g().ref<SessionMemberTable>(kSessionMemberTable);
    t.memberXuids[i].set(0x100 + i);
    if (t.memberCount <= i) t.memberCount = i + 1;
  }
  void EndSession() { g().set_u32(kSessionService, 0); }

  // RandomBelow draws these words in order, then 0xFFFFFFFF (n - 1 for every n).
  void ScriptDraws(std::vector<uint32_t> draws) {
    draws_ = std::move(draws);
    drawn_ = 0;
    if (!draw_table_) {
      draw_table_ = Alloc(4);
      const GuestAddr fake = NextFakeAddress();
      Fake(fake, [this](rex::Guest t) {
        t.ctx.r3.u64 = drawn_ < draws_.size() ? draws_[drawn_] : 0xFFFFFFFFu;
        ++drawn_;
      });
      g().set_u32(draw_table_, fake);
    }
    GS().randomSelect = 0;
    g().ref<RandomGenerator>(kPrimaryRandomGenerator).vtable = draw_table_;
  }
  // The draw that makes RandomBelow(n) answer k.
  static uint32_t Draw(int32_t k, int32_t n) {
    return uint32_t(((uint64_t(k) << 32) + uint64_t(n) - 1) / uint64_t(n));
  }
  size_t Drawn() const { return drawn_; }

  std::vector<GuestAddr> scenes_;

 private:
  GuestAddr Member(uint32_t i) const { return members_ + 4 * (xsession::kMemberSlots + 1) * i; }

  GuestAddr members_ = 0;
  GuestAddr draw_table_ = 0;
  std::vector<uint32_t> draws_;
  size_t drawn_ = 0;
};

}  // namespace qf::test
