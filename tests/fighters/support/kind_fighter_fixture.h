// Fighters of the kind classes on SlotFighterTest: one class table of the kinds' 289 slots whose
// base slots the kinds call and all of slots 256 .. 288 record their calls, the queries the kinds'
// code branches on scripted per test (current action 7, animation frame 10, finished 11, the
// action gates 231 by gate number, landing 246, new frame 249, frame events 250 by frame), kind
// blocks of a class's size, controllers holding their fighter (+28) and opponent (+44), controllers
// of the kinds' classes whose slots 1 .. 14 record, controllers on their own class's table as the
// image holds it, and the base update's counters stepped a frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/records/play_work.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/support/class_table_words.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/effects/effect_steps.h"
#include "world/objects/object_registry.h"

namespace qf::test {

class KindFighterTest : public SlotFighterTest {
 protected:
  static constexpr uint32_t kKindSlots = kind_slot::kKindTableSlots;

  KindFighterTest() : SlotFighterTest(BaseSlots()) {
    // The base fixture's table holds 256 slots: the kinds' table is a copy with their own.
    GuestAddr table = Alloc(4 * kKindSlots);
    for (uint32_t slot = 0; slot < kSlots; ++slot)
      g().set_u32(table + 4 * slot, g().u32(vtable_ + 4 * slot));
    for (uint32_t slot = kSlots; slot < kKindSlots; ++slot) {
      GuestAddr fake = NextFakeAddress();
      Fake(fake, [this, slot](Guest g) {
        slot_calls_.push_back({slot, g.ctx.r3.u32, g.ctx.r4.u32, g.ctx.r5.u32, g.ctx.r6.u32,
                               g.ctx.f[1].f64, g.ctx.f[2].f64});
        auto it = answers_.find(slot);
        g.ctx.r3.u64 = it != answers_.end() ? it->second(g.ctx.r3.u32) : 0;
      });
      g().set_u32(table + 4 * slot, fake);
    }
    vtable_ = table;
    AnswerWith(kind_slot::kCurrentAction, [this](GuestAddr) { return uint32_t(action_); });
    AnswerWith(kind_slot::kAnimationFrame, [this](GuestAddr) { return uint32_t(frame_); });
    AnswerWith(kind_slot::kAnimationFinished, [this](GuestAddr) { return finished_ ? 1u : 0u; });
    AnswerWith(kind_slot::kCheckLanding, [this](GuestAddr) { return may_land_ ? 1u : 0u; });
    AnswerWith(kind_slot::kIsNewFrame, [this](GuestAddr) { return new_frame_ ? 1u : 0u; });
    AnswerWith(kind_slot::kFrameEvent,
               [this](GuestAddr) { return frame_events_.count(slot_calls_.back().r4) ? 1u : 0u; });
    AnswerWith(kind_slot::kCheckActionGate,
               [this](GuestAddr) { return open_gates_.count(slot_calls_.back().r4) ? 1u : 0u; });
  }

  // An image class table at `table`: each slot a word of its own that nothing answered yet, then
  // the classes' pass over the planted words.
  void PlantImageTable(GuestAddr table) {
    for (uint32_t slot = 0; slot < kKindSlots; ++slot) {
      g().set_u32(table + 4 * slot, kImageCode + 4 * slot);
    }
    BindClasses();
  }
  // The image table of `cls` holding the fixture's words in every slot, then the class's own rows
  // planted over them and bound: what its declaration binds runs, the fixture's slots the rest.
  void BindClassOverTheFixture(const rex::ClassTable& cls) {
    for (uint32_t slot = 0; slot < kKindSlots; ++slot) {
      g().set_u32(cls.image + 4 * slot, g().u32(vtable_ + 4 * slot));
    }
    const rex::ClassTable* tables[] = {&cls};
    PlantClassTableWords(image(), tables, class_words_);
    BindClasses();
  }
  // Runs the routine the image table's word of `slot` now answers.
  uint32_t RunImageSlot(GuestAddr table, uint32_t slot, GuestAddr f) {
    return rex::CallGuest<uint32_t>(g(), g().u32(table + 4 * slot), f);
  }
  static constexpr GuestAddr kImageCode = 0x82600000;

  // The registered objects whose class table is `table`, oldest first (ObjectRegistry::Init first).
  std::vector<GuestAddr> Registered(GuestAddr table) {
    std::vector<GuestAddr> out;
    GuestAddr head = g().ref<ObjectRegistryBlock>(kObjectRegistryBlock).allObjects;
    for (GuestAddr node = g().ref<PlainListHead>(head).first; node != 0;
         node = g().ref<ListNode>(node).next) {
      GuestAddr object = g().ref<ListNode>(node).owner;
      if (g().u32(object) == table) out.insert(out.begin(), object);
    }
    return out;
  }

  // A zeroed block of `bytes` with the kinds' table, on team 0.
  GuestAddr NewKind(uint32_t bytes) {
    GuestAddr f = Alloc(bytes);
    g().set_u32(f, vtable_);
    return f;
  }
  // A controller of `own` aimed at `opponent` (its +44).
  GuestAddr NewDuel(GuestAddr own, GuestAddr opponent) {
    GuestAddr c = NewController(own, 0);
    if (opponent) HandleRelease(g(), rex::AddrOf(c, &FighterController::third), opponent);
    return c;
  }
  // A controller of the kinds' controller classes for `own`: a table of 15 slots whose slots
  // 1 .. 14 record their calls (controller_calls_) and answer by controller_answers_ (else 0).
  GuestAddr NewKindController(GuestAddr own) {
    if (!kind_controller_vtable_) {
      kind_controller_vtable_ = Alloc(4 * kKindControllerSlots);
      for (uint32_t slot = 1; slot < kKindControllerSlots; ++slot) {
        GuestAddr fake = NextFakeAddress();
        Fake(fake, [this, slot](Guest g) {
          controller_calls_.push_back({slot, g.ctx.r3.u32, g.ctx.r4.u32});
          auto it = controller_answers_.find(slot);
          g.ctx.r3.u64 = it != controller_answers_.end() ? it->second : 0;
        });
        g().set_u32(kind_controller_vtable_ + 4 * slot, fake);
      }
    }
    GuestAddr c = NewController(own, 0);
    g().set_u32(c, kind_controller_vtable_);
    return c;
  }
  // A controller of `own` built by `construct` (which stores its class's image table), on that
  // table's words as the image holds them for the rows of `cls`: what the class's slots run is
  // what its declaration binds.
  template <class Construct>
  GuestAddr NewClassController(const rex::ClassTable& cls, Construct construct, GuestAddr own) {
    const rex::ClassTable* tables[] = {&cls};
    PlantClassTableWords(image(), tables, class_words_);
    GuestAddr c = construct(g(), Alloc(sizeof(FighterController)));
    HandleRelease(g(), rex::AddrOf(c, &FighterController::fighter), own);
    return c;
  }
  // The controller's per-frame think (slot 1 of its table), as the fighter's update runs it.
  void RunThink(GuestAddr c) { rex::CallVirtual<uint32_t>(g(), c, FighterController::kSlotThink); }

  // The think of controller `c` of `own` through its class's table, from input words planted as
  // 0x5A and 0xA5: with nobody in the fighter slots it takes no opponent and decides nothing (no
  // draw, both words kept); with `opponent` (of another team) in slot 1 it takes it as the
  // nearest opponent, and each case's draws leave the case's words after `drawn` draws in all.
  // With `nearestStep`, the step that ends the class's view-target think runs in its place (the
  // nearest opponent, then slots 6 and 5 of the class's table).
  struct ThinkCase {
    const char* name;
    std::vector<uint32_t> draws;
    uint32_t word, word2;
    size_t drawn;
  };
  void ExpectThinkDecides(GuestAddr c, GuestAddr own, GuestAddr opponent,
                          std::initializer_list<ThinkCase> cases, bool nearestStep = false) {
    const GuestAddr nearest = rex::AddrOf(c, &FighterController::third);
    auto run = [&](const std::vector<uint32_t>& draws) {
      F(own).input.pad.held = 0x5A;
      F(own).input.pad.pressed = 0xA5;
      ScriptDraws(draws);
      if (nearestStep) {
        FighterController::RefreshNearestOpponent(g(), c);
      } else {
        RunThink(c);
      }
    };
    F(opponent).object.actor.team = F(opponent).object.actor.teamB = 1;
    for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) PlaceInSlot(slot, 0);
    run({0, 0, 0});
    EXPECT_EQ(HandleGet(g(), nearest), 0u);
    EXPECT_EQ(DrawsMade(), 0u);
    EXPECT_EQ(F(own).input.pad.held, 0x5Au);
    EXPECT_EQ(F(own).input.pad.pressed, 0xA5u);
    PlaceInSlot(1, opponent);
    for (const ThinkCase& k : cases) {
      SCOPED_TRACE(k.name);
      run(k.draws);
      EXPECT_EQ(HandleGet(g(), nearest), opponent);
      EXPECT_EQ(DrawsMade(), k.drawn);
      EXPECT_EQ(F(own).input.pad.held, k.word);
      EXPECT_EQ(F(own).input.pad.pressed, k.word2);
    }
  }

  // The think of controller `c` of `own` through its class's table when the class walks toward a
  // view target and decides against the nearest (the base's view-target step): with `opponent`
  // (of another team) in slot 1 and in the play area, 200.0 to the right on the same floor, and
  // every draw answering n - 1 (the decision's roll fails), the fighter takes it as its view
  // target and its nearest opponent and walks toward it (the approach's right, the second word
  // kept).
  void ExpectThinkApproaches(GuestAddr c, GuestAddr own, GuestAddr opponent) {
    auto& work = g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
    work.scrollLeft = work.edgeLeft = 0;
    work.scrollRight = work.edgeRight = rex::ppc::Fixed16(1000);
    F(opponent).object.actor.team = F(opponent).object.actor.teamB = 1;
    Place(opponent, int32_t(Body(own).position[0]) + rex::ppc::Fixed16(200), Body(own).position[1],
          Body(own).position[2]);
    for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) PlaceInSlot(slot, 0);
    PlaceInSlot(1, opponent);
    F(own).input.pad.held = 0x5A;
    F(own).input.pad.pressed = 0xA5;
    ScriptDraws({});
    RunThink(c);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::target)), opponent);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::third)), opponent);
    EXPECT_EQ(F(own).input.pad.held, Fighter::kInputRight);
    EXPECT_EQ(F(own).input.pad.pressed, 0xA5u);
  }

  // The think of controller `c` of `own` through its class's table when the class walks toward a
  // view target and runs its two decisions against the nearest after the walk's step: first the
  // walk toward `opponent` 200.0 away (ExpectThinkApproaches); then, with the opponent `dx` whole
  // units to the right, each case's draws, after the walk's two (no depth step), leave the
  // case's words: a decision's press is written over the walk.
  void ExpectThinkApproachesThenDecides(GuestAddr c, GuestAddr own, GuestAddr opponent, int32_t dx,
                                        std::initializer_list<ThinkCase> cases) {
    ExpectThinkApproaches(c, own, opponent);
    Place(opponent, int32_t(Body(own).position[0]) + rex::ppc::Fixed16(dx), Body(own).position[1],
          Body(own).position[2]);
    constexpr uint32_t kNoDepthStep = 0x80000000u;
    for (const ThinkCase& k : cases) {
      SCOPED_TRACE(k.name);
      std::vector<uint32_t> draws = {kNoDepthStep, kNoDepthStep};
      draws.insert(draws.end(), k.draws.begin(), k.draws.end());
      F(own).input.pad.held = 0x5A;
      F(own).input.pad.pressed = 0xA5;
      ScriptDraws(draws);
      RunThink(c);
      EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::third)), opponent);
      EXPECT_EQ(DrawsMade(), 2 + k.drawn);
      EXPECT_EQ(F(own).input.pad.held, k.word);
      EXPECT_EQ(F(own).input.pad.pressed, k.word2);
    }
  }

  // The controller slots called, in order.
  std::vector<uint32_t> ControllerSlotOrder() const {
    std::vector<uint32_t> out;
    for (const ControllerCall& c : controller_calls_) out.push_back(c.slot);
    return out;
  }
  // One frame of the base update's counters that the kinds' states read: the action tick (+428)
  // and the per-frame counter (+440), each one up.
  void StepCounters(GuestAddr f) {
    F(f).stepCounter.count = F(f).stepCounter.count + 1;
    F(f).updateCounterA.count = F(f).updateCounterA.count + 1;
  }

  // A SequenceTimer member whose pattern machine (slot 0 of its own table) is a fake: each step
  // records the member in stepped_, runs `then` and answers 1 (done for the frame).
  void WatchTimer(GuestAddr timer, std::function<void()> then = {}) {
    GuestAddr table = Alloc(4);
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [this, timer, then](Guest g) {
      stepped_.push_back(timer);
      if (then) then();
      g.ctx.r3.u64 = 1;
    });
    g().set_u32(table, fake);
    g().ref<SequenceTimer>(timer).vtable = table;
  }
  std::vector<GuestAddr> stepped_;

  BodyRecord& Body(GuestAddr f) { return F(f).object.body; }
  // A kind's steps and the sounds each asks for: every row runs its step once on a fighter of
  // `make` at the row's animation frame, new-frame answer and tick counter (+428), every sound's
  // guard cleared, and reads the ids played (the step answering 1, still running).
  struct StepSoundRow {
    const char* name;
    uint32_t (*step)(Guest, GuestAddr);
    int32_t frame;
    bool newFrame;
    int32_t tick;
    std::vector<int32_t> ids;
  };
  template <class Make>
  void ExpectStepSounds(Make make, std::initializer_list<StepSoundRow> rows) {
    HearSoundEffects();
    for (const StepSoundRow& r : rows) {
      SCOPED_TRACE(r.name);
      GuestAddr f = make();
      frame_ = r.frame;
      new_frame_ = r.newFrame;
      F(f).stepCounter.count = r.tick;
      QuietCooldowns();
      size_t heard = Played().size();
      EXPECT_EQ(r.step(g(), f), 1u);
      EXPECT_EQ(PlayedIds(heard), r.ids);
    }
  }
  // The burst aura that `handle` holds, as its creator read the spawn block: its table, its
  // fade-in, hold and fade-out frames and the colour it fades to (all four channels).
  auto HeldAura(GuestAddr handle) {
    const GuestAddr aura = HandleGet(g(), handle);
    EXPECT_NE(aura, 0u);
    if (!aura) return std::tuple{0u, 0, 0, 0, std::array<float, 4>{}};
    const EffectC34& e = g().ref<EffectC34>(aura);
    std::array<float, 4> colour;
    for (size_t i = 0; i < colour.size(); ++i) colour[i] = e.fader.target[i];
    return std::tuple{g().u32(aura), int32_t(e.fadeIn), int32_t(e.hold), int32_t(e.fadeOut),
                      colour};
  }
  // A block of `bytes` and kJunkTail more, all junk, for a constructor to build in: it clears what
  // it owns and writes nothing past it (JunkTailUntouched).
  static constexpr uint32_t kJunk = 0xA5A5A5A5;
  static constexpr uint32_t kJunkTail = 64;
  GuestAddr JunkBlock(uint32_t bytes) {
    GuestAddr block = Alloc(bytes + kJunkTail);
    for (uint32_t i = 0; i < bytes + kJunkTail; i += 4) g().set_u32(block + i, kJunk);
    return block;
  }
  void ExpectJunkTailUntouched(GuestAddr block, uint32_t bytes) {
    for (uint32_t i = bytes; i < bytes + kJunkTail; i += 4) EXPECT_EQ(g().u32(block + i), kJunk);
  }
  // A kind's command dispatch `dispatch` run for `f` on command `command` (its command byte), the
  // slot calls cleared first: the handler a command reaches sees the fighter, 0x1111, 0x2222 and
  // 0x3333 in its next words and 0.0 in its two floats. Answers what the dispatch answered.
  uint32_t RunDispatch(void (*dispatch)(rex::PPCContext&, uint8_t*), GuestAddr f, uint8_t command) {
    F(f).object.actor.command = command;
    slot_calls_.clear();
    g().ctx.r3.u64 = f;
    g().ctx.r4.u64 = 0x1111;
    g().ctx.r5.u64 = 0x2222;
    g().ctx.r6.u64 = 0x3333;
    g().ctx.f[1].f64 = 0;
    g().ctx.f[2].f64 = 0;
    dispatch(g().ctx, g().base);
    return g().ctx.r3.u32;
  }
  // A guest routine called at its address with the fighter.
  uint32_t RunAt(GuestAddr address, GuestAddr f) {
    return rex::CallGuest<uint32_t>(g(), address, f);
  }
  // Marks `f` as in the middle of an action, so that a start shows what it clears and what it
  // keeps: every motion word and the push speed kMidAction, the action started.
  static constexpr int32_t kMidAction = 0x5A5A;
  void SetMidAction(GuestAddr f) {
    for (auto& v : Body(f).velocity) v = kMidAction;
    for (auto& v : Body(f).acceleration) v = kMidAction;
    F(f).object.actor.pushVelocityX = kMidAction;
    F(f).object.actor.actionStarted = 1;
  }
  void Place(GuestAddr f, int32_t x, int32_t y, int32_t z) {
    Body(f).position[0] = x;
    Body(f).position[1] = y;
    Body(f).position[2] = z;
  }
  // The special-move codes asked for through slot 120, in order.
  std::vector<uint32_t> Specials() const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : CallsOf(kind_slot::kRequestInputSequence)) out.push_back(c.r4);
    return out;
  }

  // What a start called, without the queries: the before-start hook when `before`, the sequence
  // `action`, the after-start hook when `after`.
  void ExpectStartSlots(bool before, int32_t action, bool after) const {
    std::vector<uint32_t> order;
    if (before) order.push_back(kind_slot::kBeforeStart);
    order.push_back(kind_slot::kStartSequence);
    if (after) order.push_back(kind_slot::kAfterStart);
    EXPECT_EQ(SlotOrder(), order);
    ASSERT_FALSE(CallsOf(kind_slot::kStartSequence).empty());
    EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, uint32_t(action));
  }

  // A base slot that the shared table leaves to the catch-all made to record its calls (and
  // answer by answers_) under its own number.
  void WatchSlot(uint32_t slot) {
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [this, slot](Guest g) {
      slot_calls_.push_back({slot, g.ctx.r3.u32, g.ctx.r4.u32, g.ctx.r5.u32, g.ctx.r6.u32,
                             g.ctx.f[1].f64, g.ctx.f[2].f64});
      auto it = answers_.find(slot);
      g.ctx.r3.u64 = it != answers_.end() ? it->second(g.ctx.r3.u32) : 0;
    });
    g().set_u32(vtable_ + 4 * slot, fake);
  }

  // The slots called, in order, without the scripted queries.
  std::vector<uint32_t> SlotOrder() const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : slot_calls_) {
      if (!kQueries.count(c.slot)) out.push_back(c.slot);
    }
    return out;
  }
  size_t CountOf(uint32_t slot) const { return CallsOf(slot).size(); }

  int32_t action_ = 0;
  int32_t frame_ = 0;
  bool finished_ = false;
  bool may_land_ = false;
  bool new_frame_ = false;
  std::set<uint32_t> open_gates_;
  std::set<uint32_t> frame_events_;  // the frames whose first tick slot 250 reports
  std::map<uint32_t, uint32_t> controller_answers_;

 private:
  static constexpr uint32_t kKindControllerSlots = 15;
  GuestAddr kind_controller_vtable_ = 0;
  std::map<GuestAddr, GuestAddr> class_words_;

  inline static const std::set<uint32_t> kQueries = {
      kind_slot::kCurrentAction,   kind_slot::kAnimationFrame, kind_slot::kAnimationFinished,
      kind_slot::kCheckActionGate, kind_slot::kCheckLanding,   kind_slot::kIsNewFrame,
      kind_slot::kFrameEvent,      Fighter::kSlot230};

  // The base slots the kinds' code calls, the action request (slot 8) of kind 15's starts, the
  // button move of kind 1's last release (88), the slots the smaller kinds hand over to (15 and
  // 16 by the rule option, 65 to step in, 79), the end while gauge C is negative (184), command
  // 29's handler (35), the dash and slide hooks (96, 98) and the move permission (230, a query).
  static std::vector<uint32_t> BaseSlots() {
    std::vector<uint32_t> slots = CalledBaseSlots();
    slots.push_back(kind_slot::kRequestAction);
    slots.push_back(input_slot::kEffect);
    for (uint32_t slot :
         {Fighter::kSlotLastHook, Fighter::kSlotSpawned, Fighter::kSlotFlightTakeOver,
          kSlotHandedOver79, Fighter::kSlotGaugeCHighEnd, kSlotCommand29,
          Fighter::kSlotCountdownOver, Fighter::kSlotStepOver, Fighter::kSlot230}) {
      slots.push_back(slot);
    }
    return slots;
  }
  static constexpr uint32_t kSlotHandedOver79 = 79;
  static constexpr uint32_t kSlotCommand29 = 35;  // the common dispatch's command 29
  static std::vector<uint32_t> CalledBaseSlots() {
    return {
        kind_slot::kCurrentAction,     kind_slot::kStartSequence,  kind_slot::kAnimationFrame,
        kind_slot::kAnimationFinished, kind_slot::kEndAction,      kind_slot::kEndActionB,
        kind_slot::kAirFollowUp,       kind_slot::kFinishAction,   kind_slot::kFinishActionAirborne,
        kind_slot::kCommonHandlerA,    kind_slot::kCommonHandlerB, kind_slot::kCommonHandlerC,
        kind_slot::kCommonHandlerD,    kind_slot::kCommonHandlerF, kind_slot::kEndActionNegative,
        kind_slot::kSpecialEntry,      kind_slot::kButtonCancel,   kind_slot::kBeforeStart,
        kind_slot::kAfterStart,        kind_slot::kLand,           kind_slot::kRequestInputSequence,
        kind_slot::kSignalAttack,      kind_slot::kAttackEventA,   kind_slot::kNotFrozen,
        kind_slot::kAttackEventB,      kind_slot::kFrameHold,      kind_slot::kSpecialGate,
        kind_slot::kCheckActionGate,   kind_slot::kCheckLanding,   kind_slot::kAfterLand,
        kind_slot::kLandWithImpact,    kind_slot::kIsNewFrame,     kind_slot::kStepAnimation,
        kind_slot::kFrameEvent};
  }
};

}  // namespace qf::test
