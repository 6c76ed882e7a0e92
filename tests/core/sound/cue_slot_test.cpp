// Cue slots, the cue dispatcher, voices and sound effects, on a started front-end.
#include "core/sound/cue_slot.h"
#include "platform/crt/crt.h"
#include "tests/core/sound/sound_fixture.h"

namespace qf::test {
namespace {

class CueSlots : public SoundTest {
 protected:
  // Both words hold the guest address of a name, not the name itself. They have to be planted
  // before a cue is dispatched into a holder, since the dispatcher looks the variable up right
  // after playing.
  CueSlots() {
    image().U32(kCueVariableName, ImageText("Level"));
    image().U32(kMusicVariableName, ImageText("MusicLevel"));
  }
  // A new slot holds no cue and has level 1.0. It comes from Alloc, so the test of the deleting
  // destructor takes its slot from OperatorNew instead.
  GuestAddr NewSlot() {
    GuestAddr s = Alloc(sizeof(CueSlot));
    CueSlotInit(g(), s);
    return s;
  }
  CueSlot& Slot(GuestAddr s) { return g().ref<CueSlot>(s); }
  uint32_t Plays() { return uint32_t(Calls("Play").size()); }
};

TEST_F(CueSlots, NothingIsDispatchedBeforeTheFrontEndIsReady) {
  Configure(StandardConfig());
  SoundInit(g());  // mode 2: the first screen has not asked yet
  GuestAddr holder = NewSlot();
  // 0x1234 is a marker, not a cue. That it survives shows the dispatcher returns before it touches
  // the holder, where a ready front-end would stop and replace the held cue.
  Slot(holder).cue = 0x1234;
  EXPECT_EQ(CueDispatcher(g(), ImageText("voice0"), kVoiceSlot, holder), 0u);
  EXPECT_EQ(Slot(holder).cue, 0x1234u);
  EXPECT_EQ(Plays(), 0u);
}

TEST_F(CueSlots, ANameIsPlayedFromItsSlotOrFromTheFirstLoadedBankThatKnowsIt) {
  ASSERT_TRUE(StartSound());
  struct Case {
    const char* name;
    uint32_t slot;
    uint32_t result;
    uint32_t bankSlot;  // whose bank plays it
  } cases[] = {
      {"voice1", kVoiceSlot, 1, kVoiceSlot},
      {"shared", kEffectSlotB, 1, kEffectSlotB},  // the slot's own bank first
      {"only_b", kVoiceSlot, 1, kEffectSlotB},    // found by the walk
      {"shared", kVoiceSlot, 1, kEffectSlotA},    // the walk goes by record: 4 before 5
      {"track2", 20, 1, kMusicSlot},              // an empty slot walks at once
      {"nowhere", kVoiceSlot, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, plays[0] would be the play of an earlier case.
    ClearCalls();
    EXPECT_EQ(CueDispatcher(g(), ImageText(c.name), c.slot, 0), c.result);
    auto plays = Calls("Play");
    // The result doubles as the expected number of plays: 1 for a name that was found, 0 for
    // "nowhere", whose bankSlot is then not read.
    ASSERT_EQ(plays.size(), c.result);
    if (c.result) {
      EXPECT_EQ(plays[0].object, Bank(c.bankSlot));
    }
  }
  EXPECT_TRUE(xact3::State().cues.empty()) << "fire-and-forget cues are not kept";
}

TEST_F(CueSlots, AHolderHasItsOldCueStoppedAndDestroyedBeforeTheNewOneAndBindsItsVariable) {
  ASSERT_TRUE(StartSound());
  GuestAddr holder = NewSlot();
  // The level is written straight into the field, so no variable call is recorded for it and the
  // check after the second dispatch shows that binding sends none either.
  Slot(holder).level = 0.25f;
  ASSERT_EQ(CueDispatcher(g(), ImageText("voice0"), kVoiceSlot, holder), 1u);
  GuestAddr first = Slot(holder).cue;
  ASSERT_NE(first, 0u);
  EXPECT_NE(Slot(holder).variableIndex, kNoIndex);

  ClearCalls();
  ASSERT_EQ(CueDispatcher(g(), ImageText("voice1"), kVoiceSlot, holder), 1u);
  // The whole call list is compared, as the order is the rule here: the name is resolved first,
  // and the old cue is stopped and destroyed only once a new one is sure to be looked up
  // successfully.
  std::vector<std::string> order;
  for (const auto& c : xact3::State().calls) order.push_back(c.what);
  EXPECT_EQ(order, (std::vector<std::string>{"GetCueIndex", "CueStop", "CueDestroy", "Play",
                                             "CueGetVariableIndex"}));
  EXPECT_EQ(Calls("CueStop")[0].a, 1u) << "stopped with flags 1";
  EXPECT_EQ(Calls("CueDestroy")[0].object, first);
  EXPECT_EQ(xact3::State().cues.size(), 1u);
  EXPECT_TRUE(CuePlaying(Slot(holder).cue));
  EXPECT_EQ(Calls("CueGetVariableIndex")[0].name, "Level");
  EXPECT_EQ(Slot(holder).level, 0.25f) << "the holder's level is not applied";

  // An unknown name leaves the old cue playing.
  GuestAddr second = Slot(holder).cue;
  EXPECT_EQ(CueDispatcher(g(), ImageText("nowhere"), kVoiceSlot, holder), 0u);
  EXPECT_EQ(Slot(holder).cue, second);
  EXPECT_TRUE(CuePlaying(second));
}

TEST_F(CueSlots, VoicesAndEffectsGoThroughTheirTables) {
  ASSERT_TRUE(StartSound());
  // The table holds one four-byte name address per voice, so voice 366 lies 1464 bytes in.
  image().U32(kVoiceCueNames + 4 * 366, ImageText("voice1"));
  GuestAddr names = ImageWords({ImageText("hit"), ImageText("only_b")});
  image().U32(kBankCueNameTables + 4 * kEffectSlotA, names);
  // An effect word carries the bank slot in its high half and the name's index in that slot's
  // table in its low half: 0x00050001 is slot 5, name 1, which is "only_b".
  image().Words(kSoundEffectTable + 4 * 10, {(kEffectSlotA << 16) | 1});  // slot 5, name 1
  image().Words(kSoundEffectTable + 4 * 11, {0xFFFF0000});                // slot -1: silent
  image().Words(kSoundEffectTable + 4 * 12, {(45u << 16) | 0});           // no such slot

  EXPECT_EQ(RequestSoundById(g(), 366, 0), 1u);
  EXPECT_EQ(Calls("Play").back().object, Bank(kVoiceSlot));

  ClearCalls();
  EXPECT_EQ(PlaySoundEffectById(g(), 10, 0), 1u);
  // The name comes from slot 5's table, but the bank in slot 5 knows just "hit" and "shared". The
  // dispatcher therefore goes on to the other banks and plays from slot 6.
  EXPECT_EQ(Calls("GetCueIndex")[0].name, "only_b");
  EXPECT_EQ(Calls("Play").back().object, Bank(kEffectSlotB)) << "found by the walk";

  ClearCalls();
  EXPECT_EQ(PlaySoundEffectById(g(), 11, 0), 0u);
  EXPECT_EQ(PlaySoundEffectById(g(), 12, 0), 0u);
  EXPECT_TRUE(xact3::State().calls.empty()) << "no name is looked up for a silent effect";
}

TEST_F(CueSlots, TheLevelVariableGetsTheLevelFormulaUnclamped) {
  ASSERT_TRUE(StartSound());
  // The value is (A - level) * C + level * B. For level 2.0 that is -1 * 0.75 + 2 * 0.25 = -0.25,
  // so neither the level nor the result is clamped. These numbers are exact in binary, which lets
  // the test compare for equality.
  image().F32(addr::kCoordLow, 0.25f);  // A = 1, B = 0.25, C = 0.75
  GuestAddr holder = NewSlot();
  ASSERT_EQ(CueDispatcher(g(), ImageText("voice0"), kVoiceSlot, holder), 1u);
  struct Case {
    float level, value;
  } cases[] = {{0.5f, 0.5f}, {1.0f, 0.25f}, {0.0f, 0.75f}, {2.0f, -0.25f}, {-1.0f, 1.25f}};
  for (const auto& c : cases) {
    CueSlotSetLevel(g(), holder, c.level);
    EXPECT_EQ(Slot(holder).level, c.level);
    // The calls are not cleared between cases, so back() picks the newest one.
    EXPECT_EQ(Calls("CueSetVariable").back().value, c.value) << c.level;
    EXPECT_EQ(Calls("CueSetVariable").back().a, Slot(holder).variableIndex);
  }
}

TEST_F(CueSlots, EmptySlotsAndCuesWithoutTheVariableKeepTheirLevel) {
  ASSERT_TRUE(StartSound());
  GuestAddr empty = NewSlot();
  // With no cue in the slot the new level is dropped, not kept for a later cue: the field stays at
  // its initial 1.0.
  CueSlotSetLevel(g(), empty, 0.5f);
  EXPECT_EQ(Slot(empty).level, 1.0f);
  // The variable has to be unknown before the dispatch, because that is when the index is bound.
  // The cue still plays and the result is still 1.
  xact3::State().unknown_variables.insert("Level");
  GuestAddr holder = NewSlot();
  ASSERT_EQ(CueDispatcher(g(), ImageText("voice0"), kVoiceSlot, holder), 1u);
  EXPECT_EQ(Slot(holder).variableIndex, kNoIndex);
  CueSlotSetLevel(g(), holder, 0.5f);
  EXPECT_EQ(Slot(holder).level, 1.0f);
  EXPECT_TRUE(Calls("CueSetVariable").empty());
}

TEST_F(CueSlots, ReleasingStopsAndDestroysTheCue) {
  ASSERT_TRUE(StartSound());
  // A null slot and a slot without a cue are both accepted and reach the engine with no call.
  CueStopAndRelease(g(), 0);
  CueStopAndRelease(g(), NewSlot());
  EXPECT_TRUE(Calls("CueStop").empty());

  GuestAddr a = NewSlot();
  CueDispatcher(g(), ImageText("voice0"), kVoiceSlot, a);
  GuestAddr cue = Slot(a).cue;
  CueStopAndRelease(g(), a);
  EXPECT_EQ(Slot(a).cue, 0u);
  EXPECT_FALSE(CueAlive(cue));

  // The embedded slot's destructor leaves the word; the heap slot's frees the slot with flag 1.
  CueDispatcher(g(), ImageText("voice0"), kVoiceSlot, a);
  cue = Slot(a).cue;
  // Slot a keeps the address of a destroyed cue from here on, so the next dispatch goes into a
  // fresh slot.
  CueStopAndReleaseB(g(), a);
  EXPECT_EQ(Slot(a).cue, cue);
  EXPECT_FALSE(CueAlive(cue));

  // The destructor called with flag 1 frees the slot, so the block has to come from the heap's own
  // operator new.
  GuestAddr heap_slot = crt::OperatorNew(g(), sizeof(CueSlot));
  CueSlotInit(g(), heap_slot);
  CueDispatcher(g(), ImageText("voice1"), kVoiceSlot, heap_slot);
  // The count is taken after the dispatch, when both the cue and the slot are live, hence the drop
  // of two.
  uint32_t blocks = heap().live_blocks();
  CueSlot::DeletingDestructor(g(), heap_slot, 1);
  EXPECT_EQ(heap().live_blocks(), blocks - 2) << "the cue and the slot";
}

}  // namespace
}  // namespace qf::test
