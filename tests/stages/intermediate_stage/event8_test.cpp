// The special event (event 8): its construction with the three pictures, its draw, the fade value
// and colour ramp to the bit, and the states of its script that decide something.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "core/drawing/graphics_init.h"
#include "core/files/loaded_extent.h"
#include "core/files/resource_set.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "scenes/stage/stage_banner.h"
#include "tests/scenes/support/picture_files.h"
#include "tests/stages/intermediate_stage/closing_fixture.h"
#include "tests/support/class_table_words.h"

namespace qf::test {
namespace {

namespace k = special_event;
using Special = IntermediateStageSpecialEventTask;

// Drives the special event's script one step at a time, with the image constants, picture table
// and fighter answers it reads planted by hand. Most tests enter a state with WithTask, set the
// timer and the result words, step, and then read the stage block, the task's members or the
// recorded sounds. StepOnly calls the script directly, so the interpreter does not overwrite the
// result words a test has set.
class SpecialEventTest : public ClosingTest {
 protected:
  SpecialEventTest() {
    // One part in 256 per tick, so a fade from full to nothing takes 256 ticks.
    image().F32(addr::kPortionScale, 1.0f / 256);
    image().F32(addr::kFloat82014150, kLevelStep);
    image().F32(kStageMusicLevelPerPass, kLevelStep);
    image().F32(addr::kScreenCentreX, 320.0f);
    image().F32(addr::kScreenCentreY, 240.0f);
    image().F32(addr::kHalf, 0.5f);
    image().F32(comp::kBlurRectNear, 0.75f);
    // The two picture lists share no number, so a member bound from the wrong list shows.
    image().Words(k::kEntriesA, {4, 5, 6});
    image().Words(k::kEntriesB, {7, 8, 9});
    // The pictures' table as the program lays it out: slot 6 binds a picture, slot 9 lays it out.
    std::map<GuestAddr, GuestAddr> words;
    constexpr const rex::ClassTable* kPictureQuad[] = {&kGraphicsObjectQuadClass};
    // The table words have to be planted before the classes are bound.
    PlantClassTableWords(image(), kPictureQuad, words);
    BindClasses();
    // Records each newcomer in the order of construction, which the spawn test compares with the
    // slots.
    Fake(kFighterKindClasses[50].constructor, [this](Guest t) {
      t.set_u32(t.ctx.r3.u32, vtable_);
      spawned_.push_back(t.ctx.r3.u32);
    });
    // A fighter without an entry answers the idle action.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
  }
  // A main file of `blocks` directory entries, entry n's block at kRoom x n, a picture n texels
  // wide (block 0 none) (the pictures the program binds to the members take their textures from
  // it), in the resource set.
  static constexpr uint32_t kRoom = 192;
  // Directory words come first, 32 bytes apart, then the blocks. With 11 blocks the directory
  // takes 352 bytes, entry 5 points to 352 + 960 = 1312, and the whole file is 2464 bytes long.
  GuestAddr MainFile(uint32_t blocks) {
    const uint32_t size = 32 * blocks + kRoom * blocks;
    const GuestAddr pack = Alloc(size, 4096);
    KeepLoadedLength(pack, size);  // as the file loader keeps a loaded file's length
    for (uint32_t n = 0; n < blocks; ++n) {
      g().set_u32(pack + 32 * n, 32 * blocks + kRoom * n);
      PlacePictureFile(g(), pack + 32 * blocks + kRoom * n, n);
    }
    const GuestAddr request = Alloc(sizeof(LoadRequest));
    g().ref<LoadRequest>(request).data = pack;
    g().ref<ResourcePackHandle>(GetResourcePack(g())).mainFile = request;
    return pack;
  }
  Special& E() { return TaskAs<Special>(); }
  // The members follow 96 bytes of task, 224 bytes each, so member 2 lies at offset 544.
  GuestAddr Member(uint32_t m) { return Task() + 96 + 224 * m; }
  // The script's step alone (the result words as the test sets them).
  void StepOnly() { EXPECT_EQ(Special::Step(g(), Task()), 1u); }
  // Counts the step that leaves the state as well. A state that never leaves returns the limit, so
  // the caller's comparison fails instead of the test hanging.
  int StepsIn(int16_t state, int limit = 3000) {
    int n = 0;
    while (Requested() == state && n < limit) {
      StepOnly();
      ++n;
    }
    return n;
  }
  // Words not named keep their value, so a test can release one condition at a time.
  void Results(std::initializer_list<std::pair<uint32_t, int32_t>> words) {
    for (auto [index, value] : words) E().results[index] = value;
  }
  uint32_t Guard() { return g().u32(k::kCopyGuard); }

  // The blocks whose pictures the members show, by member; 0 for none.
  std::vector<int32_t> BoundBlocks() {
    std::vector<int32_t> out;
    // Picture n is n texels wide, so the width read back is the number of the bound block.
    for (uint32_t m = 0; m < 3; ++m) out.push_back(BoundTextureWidth(g(), Member(m)));
    return out;
  }
  // Whether member m is laid out for a frame (slot 9): its rectangle spans its picture.
  bool LaidOut(uint32_t m) {
    const GraphicsObjectQuad& q = E().members[m];
    return float(q.vertex[1].x) > float(q.vertex[0].x);
  }
  std::vector<GuestAddr> spawned_;
  std::map<GuestAddr, int32_t> actions_;
};

// --- The class ----------------------------------------------------------------------------------

TEST_F(SpecialEventTest, ConstructionClearsTheBlockButKeepsTheViewsHalfWidthAndList) {
  // The command, parameter and timer are given values that must become 0, while the half width and
  // the participants are given values that must survive.
  Block().commands[3] = 9;
  Block().parameters[15] = 4;
  Block().tickCountdown = 77;
  Window().targetHalfWidth = Fixed16(200);
  for (uint8_t i = 0; i < 8; ++i) Block().participants[i] = uint8_t(i + 1);
  const GuestAddr t = Alloc(sizeof(Special));
  // The fill makes a field the constructor leaves unwritten differ from the 0 expected below.
  std::memset(g().host(t), 0xA5, sizeof(Special));
  EXPECT_EQ(Special::Construct(g(), t, stage_), t);
  EXPECT_EQ((std::tuple{A(3), B(15), N(), int32_t(Window().targetHalfWidth)}),
            (std::tuple{0, 0, 0, Fixed16(200)}));
  for (uint8_t i = 0; i < 8; ++i) EXPECT_EQ(Block().participants[i], i + 1);
  const Special& e = g().ref<Special>(t);
  EXPECT_EQ((std::tuple{uint32_t(e.task.vtable), uint32_t(e.selected), int(e.show)}),
            (std::tuple{IntermediateStageSpecialEventTask::kVTable, 0u, 0}));
  for (int32_t r : e.results) EXPECT_EQ(r, 0);
  for (const GraphicsObjectQuad& q : e.members) {
    EXPECT_EQ((std::tuple{uint32_t(q.base.layer), float(q.pivot.x), float(q.pivot.y),
                          float(q.position.x), float(q.position.y)}),
              (std::tuple{0u, 0.5f, 0.5f, 320.0f, 240.0f}));
  }
}

// The guard holds one bit per coordinate, and each bit decides for itself whether that coordinate
// is still to be copied.
TEST_F(SpecialEventTest, ThePositionIsCopiedFromTheImageOncePerRun) {
  // With only y marked as taken, x is copied from the screen centre as 320 while y keeps the 99
  // already in the copy.
  g().set_u32(k::kCopyGuard, k::kGuardY);  // the y copy already taken
  image().F32(k::kPositionYCopy, 99.0f);
  WithTask<Special>(0);
  EXPECT_EQ(
      (std::tuple{Guard(), float(E().members[2].position.x), float(E().members[2].position.y)}),
      (std::tuple{k::kGuardX | k::kGuardY, 320.0f, 99.0f}));
  // Both bits are set by now, so a second task ignores the changed centre and still stands at 320,
  // 99.
  image().F32(addr::kScreenCentreX, 1.0f);
  image().F32(addr::kScreenCentreY, 2.0f);
  WithTask<Special>(0);
  EXPECT_EQ((std::tuple{float(E().members[0].position.x), float(E().members[0].position.y)}),
            (std::tuple{320.0f, 99.0f}));
}

TEST_F(SpecialEventTest, EachStageTypeBindsItsEntriesOfTheMainFile) {
  MainFile(11);  // entries 0 to 10: block 10 is the last picture bound
  struct Case {
    uint8_t type;
    std::array<uint32_t, 3> entries;
  };
  for (const Case& c : {Case{18, {4, 5, 6}}, Case{26, {4, 5, 6}}, Case{29, {4, 5, 6}},
                        Case{21, {7, 8, 9}}, Case{24, {7, 8, 9}}, Case{7, {0, 0, 0}}}) {
    State().stageType = c.type;
    WithTask<Special>(0);
    std::vector<int32_t> expected;
    // A list number n leads to directory entry n + 1, so type 21's 7, 8, 9 read back as widths 8,
    // 9, 10. Type 7 has no list and its zeros give block 1 for each member.
    for (uint32_t m = 0; m < 3; ++m) expected.push_back(int32_t(c.entries[m] + 1));
    EXPECT_EQ(BoundBlocks(), expected) << int(c.type);
  }
}

TEST_F(SpecialEventTest, WithoutTheMainFileOrItsEntryNothingIsBoundOrDrawn) {
  // Type 18's first member binds entry 5, whose word points past the end of the file.
  const GuestAddr pack = MainFile(8);
  // Offset 65536 is far beyond the file's 1792 bytes, so member 0 stays unbound, while members 1
  // and 2 still take blocks 6 and 7.
  g().set_u32(pack + 32 * 5, 0x10000);
  WithTask<Special>(0);
  EXPECT_EQ(BoundBlocks(), (std::vector<int32_t>{0, 6, 7}));
  g().ref<ResourcePackHandle>(GetResourcePack(g())).mainFile = 0;
  WithTask<Special>(0);
  // Show is set so that the missing picture, and not the flag, is what keeps the member from being
  // laid out.
  E().show = 1;
  Special::DrawSelectedMember(g(), Task());
  EXPECT_EQ(BoundBlocks(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_FALSE(LaidOut(uint32_t(E().selected)));
}

TEST_F(SpecialEventTest, DisplayMode1AloneScalesThePictures) {
  WithTask<Special>(0);
  // The scale before any mode is set serves as the reference for modes 0 and 2. Mode 1 takes the
  // 0.75 the fixture planted.
  const float start = E().members[1].scale.x;
  for (uint8_t mode : {0, 1, 2}) {
    g().ref<Settings>(GetSettings(g())).displayMode = mode;
    WithTask<Special>(0);
    const float expected = mode == 1 ? 0.75f : start;
    EXPECT_EQ((std::tuple{float(E().members[1].scale.x), float(E().members[1].scale.y)}),
              (std::tuple{expected, expected}))
        << int(mode);
  }
}

// The flag and the selection are both needed: with show at 0 no member is laid out, and with it
// set only member 2 is.
TEST_F(SpecialEventTest, TheDrawShowsTheSelectedMemberOnlyWhileTheFlagIsSet) {
  MainFile(12);
  WithTask<Special>(0);
  Special::DrawSelectedMember(g(), Task());
  EXPECT_EQ((std::tuple{LaidOut(0), LaidOut(1), LaidOut(2)}), (std::tuple{false, false, false}));
  E().show = 1;
  E().selected = 2;
  Special::DrawSelectedMember(g(), Task());
  EXPECT_EQ((std::tuple{LaidOut(0), LaidOut(1), LaidOut(2)}), (std::tuple{false, false, true}));
}

// --- Numbers ------------------------------------------------------------------------------------

TEST_F(SpecialEventTest, TheFadeValueAndTheTripleAreFusedToTheBit) {
  // k and T where c1 - T x k rounded once differs from the product rounded first, and a V where
  // V x t + (c1 - t) rounded once differs from both the unfused and the double-rounded forms.
  image().F32(addr::kPortionScale, std::bit_cast<float>(0x3B60136Du));
  EXPECT_EQ(std::bit_cast<uint32_t>(SpecialEventFade(g(), 81)), 0x3F3919DBu);  // unfused: ..DA
  g().set_u32(triple_, 0x3B333A53u);
  HoldCue();
  WithTask<Special>(8);
  // State 8 counts upwards, so this step takes the timer to 81 and the cue level equals the fade
  // value checked above for 81.
  Block().tickCountdown = 80;
  StepOnly();
  const GraphicsStateBlock& gs = g().ref<GraphicsStateBlock>(GetGraphicsState(g()));
  EXPECT_EQ(std::bit_cast<uint32_t>(float(gs.adjust[0])), 0x3E8ECF79u);  // else ..78
  EXPECT_EQ(std::bit_cast<uint32_t>(CueLevel()), 0x3F3919DBu);
  // One slot call per float: nine of slot 21 and three of slot 20 in state 8.
  EXPECT_EQ((std::tuple{colour_calls_, triple_calls_}), (std::tuple{9, 3}));
}

// --- States 0 to 19 ------------------------------------------------------------------------------

TEST_F(SpecialEventTest, State3AcceptsExactly128Apart) {
  struct Case {
    int32_t apart;
    bool moves;
  };
  // The limit is inclusive on both sides, and one raw unit beyond it already fails.
  for (const Case& c : {Case{Fixed16(128), true}, Case{-Fixed16(128), true},
                        Case{Fixed16(128) + 1, false}, Case{-Fixed16(128) - 1, false}}) {
    const GuestAddr f0 = At(0, 500);
    const GuestAddr f8 = At(8, 0);
    // Added to the raw position, because At takes whole units and would lose the extra unit.
    O(f8).body.position[0] = O(f0).body.position[0] + c.apart;
    WithTask<Special>(3);
    StepOnly();
    EXPECT_EQ(Requested() == 4, c.moves) << c.apart;
  }
  PlaceInSlot(8, 0);
  WithTask<Special>(3);
  StepOnly();
  EXPECT_EQ(Requested(), 3);  // no fighter in slot 8: the condition does not hold
}

TEST_F(SpecialEventTest, State7RampsTheMusicDownUnlessTheTimerIsAlready0) {
  HearMusicLevels(kLevelStep);
  WithTask<Special>(7);
  // The first step, with result word 7 still 0, neither counts nor sets a level. That is why
  // exactly three steps and three levels follow from a timer of 3.
  Block().tickCountdown = 3;
  StepOnly();  // slot 8 busy
  Results({{7, 1}});
  EXPECT_EQ(StepsIn(7), 3);
  EXPECT_EQ(music_levels_, MusicLevels(3, 1, kLevelStep));
  music_levels_.clear();
  // A new task's timer is 0, so the state leaves at once without touching the music, but still
  // sets the half width's speed.
  WithTask<Special>(7);
  Results({{7, 1}});
  StepOnly();
  EXPECT_EQ((std::tuple{Requested(), music_levels_.empty(), int32_t(Window().halfWidthSpeed)}),
            (std::tuple{int16_t(8), true, Fixed16(1)}));
}

TEST_F(SpecialEventTest, State8RampsOver256PassesThenSpawnsTheFourNewcomers) {
  HearSoundEffects();
  // The shadow is switched on so that the state's switching it off can be seen.
  const GuestAddr f1 = Put(1);
  F(f1).sprite.shadow = 1;
  WithTask<Special>(8);
  Window().targetCentre = Fixed16(640);
  // The timer climbs from 0 to 256, and each pass asks for the colours nine times.
  EXPECT_EQ(StepsIn(8), 256);
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{698, 551, 528}));
  EXPECT_EQ(colour_calls_, 9 * 256);
  ASSERT_EQ(spawned_.size(), 4u);
  std::vector<GuestAddr> in_slots;
  // This is the order of spawning, from slot 12 down to 9, so the fighters found here must equal
  // the recorded list. They all appear at the window's target centre.
  for (uint32_t slot : {12u, 11u, 10u, 9u}) {
    in_slots.push_back(SlotFighter(g(), slot));
    EXPECT_EQ(O(SlotFighter(g(), slot)).body.position[0], Fixed16(640));
  }
  EXPECT_EQ(in_slots, spawned_);
  // The timer is left at 256, which is where state 9 starts its way down.
  EXPECT_EQ((std::vector<int32_t>{A(9), A(12), A(6), A(7), N(), Track()}),
            (std::vector<int32_t>{45, 45, 43, 43, 256, 4}));
  EXPECT_EQ(F(f1).sprite.shadow, 0);
}

TEST_F(SpecialEventTest, State9ShowsTheFirstPictureWithCue529At252) {
  HearSoundEffects();
  WithTask<Special>(9);
  // Four passes bring the timer to 252 without a cue. The fifth plays it and shows the picture at
  // 1 - 251/256, or 5/256, and 251 more passes end the state: 256 in all.
  Block().tickCountdown = 256;
  for (int pass = 0; pass < 4; ++pass) StepOnly();
  EXPECT_TRUE(Cues().empty());
  StepOnly();
  EXPECT_EQ(Cues(), std::vector<int32_t>{529});
  EXPECT_EQ((std::tuple{int(E().show), float(E().members[0].base.colourA[3])}),
            (std::tuple{1, 1.0f - 251.0f / 256}));
  EXPECT_EQ(StepsIn(9), 251);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{13});
}

TEST_F(SpecialEventTest, State11PlaysSound531OnceAndFadesSlots12And11) {
  HearSoundEffects();
  // Without a cue on the active track the level would not be kept for the checks below.
  HoldCue();
  const GuestAddr f12 = Put(12), f11 = Put(11);
  WithTask<Special>(11);
  Results({{8, 1}, {9, 1}});
  StepOnly();
  // Both fighters, the cue and the picture fade by the same value. The timer starts at 0, so the
  // first pass gives 255/256 and 255 more reach 0.
  constexpr float kFirst = 1.0f - 1.0f / 256;
  EXPECT_EQ((std::tuple{float(F(f12).vector1776.a), float(F(f11).vector1776.a), CueLevel(),
                        float(E().members[0].base.colourA[3])}),
            (std::tuple{kFirst, kFirst, kFirst, kFirst}));
  EXPECT_EQ(StepsIn(11), 255);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{531});
  EXPECT_EQ((std::tuple{float(F(f12).vector1776.a), CueLevel(), A(11)}),
            (std::tuple{0.0f, 0.0f, 45}));
}

TEST_F(SpecialEventTest, States12And15WaitAbove256WithoutCueOrFade) {
  HearSoundEffects();
  struct Case {
    int16_t state;
    int32_t cue;
    uint32_t member;
  };
  for (const Case& c : {Case{12, 532, 1}, Case{15, 534, 2}}) {
    WithTask<Special>(c.state);
    // Two steps reach 257, still above the range of the fade, so the member's colour must be as it
    // was. The cue comes on the fourth step, when the timer goes to 255.
    Block().tickCountdown = 259;
    const float before = E().members[c.member].base.colourA[3];
    StepOnly();
    StepOnly();
    // Played cues add up over both cases, so state 15 starts with the one cue that state 12 left.
    EXPECT_EQ((std::tuple{Cues().size(), float(E().members[c.member].base.colourA[3])}),
              (std::tuple{size_t(c.state == 12 ? 0 : 1), before}));
    StepOnly();  // 256
    StepOnly();  // 255: the cue
    EXPECT_EQ((std::tuple{Cues().back(), uint32_t(E().selected)}), (std::tuple{c.cue, c.member}));
    EXPECT_EQ(StepsIn(c.state), 255);
  }
}

TEST_F(SpecialEventTest, State19PlaysCue492OnType18AndStopsTheCueOnTheOthers) {
  HearSoundEffects();
  for (uint8_t type : {18, 21, 29}) {
    State().stageType = type;
    // Marks where this type's sounds begin, since the record runs on across the types.
    const size_t from = Played().size();
    WithTask<Special>(19);
    E().show = 1;
    Block().tickCountdown = 255;
    Results({{7, 1}});
    StepOnly();
    // The timer is still 255 and the command counter 112: state 20 uses the counter for the
    // music's fade and the timer for what follows.
    EXPECT_EQ((std::tuple{Requested(), int(E().show), N(), int32_t(Block().commandCounter)}),
              (std::tuple{int16_t(20), 0, 255, 112}));
    EXPECT_EQ(Cues(from), type == 18 ? std::vector<int32_t>{492} : std::vector<int32_t>{})
        << int(type);
  }
}

// --- States 20 to 30 -----------------------------------------------------------------------------

TEST_F(SpecialEventTest, State20EndsTheMusicCountdownThenRequestsTrack2AtLevelC0) {
  HearMusicLevels(kLevelStep);
  At(8, 100);
  WithTask<Special>(20);
  // The command counter is the music's countdown here. From 2, the first step sets level 1/128 and
  // leaves the timer at 255; the second sets 0, requests the track at level 0 and takes the timer
  // to 254.
  Block().tickCountdown = 255;
  Block().commandCounter = 2;
  StepOnly();
  EXPECT_EQ(music_levels_, std::vector<float>{kLevelStep});
  StepOnly();  // U reaches 0, and the same pass goes on
  EXPECT_EQ(music_levels_, (std::vector<float>{kLevelStep, 0.0f, 0.0f}));
  EXPECT_EQ((std::tuple{Track(), N()}), (std::tuple{2, 254}));
  StepOnly();
  // The level comes from the 254 the pass found, which gives 2/256, so the new track rises as the
  // timer falls. After 253 more passes the state ends and leaves 64 in the timer.
  EXPECT_EQ(music_levels_.back(), 1.0f - 254.0f / 256);
  EXPECT_EQ(StepsIn(20), 253);
  EXPECT_EQ(N(), 64);
}

TEST_F(SpecialEventTest, State22SendsSlot8OnWhileMessage21Shows) {
  WithTask<Special>(22);
  // A message in the window holds the state; which one is current decides whether slot 8 gets
  // command 2.
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99);
  S().messageWindow.currentId = 21;
  StepOnly();
  EXPECT_EQ((std::tuple{A(8), Requested()}), (std::tuple{2, int16_t(22)}));
  S().messageWindow.currentId = 20;
  // Cleared so that a command written again under message 20 would show.
  Block().commands[8] = 0;
  StepOnly();
  EXPECT_EQ(A(8), 0);
  // An empty window releases the state, and the next step gives slots 8 and 7 their new commands.
  TakeMessages();
  StepOnly();
  EXPECT_EQ((std::tuple{A(8), B(8), A(7), Requested()}), (std::tuple{62, 16, 63, int16_t(23)}));
}

TEST_F(SpecialEventTest, TheClosingMessagesFollowTheBranch) {
  struct Case {
    uint8_t branch;
    std::vector<uint32_t> banner, parting;
  };
  // Branches 33, 36 and 0 push no message in either state, yet state 25 still requests track 10
  // for them. Branch 37 alone has two banner messages.
  for (const Case& c :
       {Case{30, {24}, {25}}, Case{31, {28}, {29}}, Case{32, {31}, {32}}, Case{33, {}, {}},
        Case{35, {34}, {35}}, Case{36, {}, {}}, Case{37, {36, 37}, {38}}, Case{0, {}, {}}}) {
    State().nextStageType = c.branch;
    WithTask<Special>(25);
    S().banner.state.current = 6;
    StepOnly();
    EXPECT_EQ((std::tuple{TakeMessages(), Track()}), (std::tuple{c.banner, 10})) << int(c.branch);
    // The same task is moved on to state 28, so the parting message is read apart from the
    // banner's, which have been taken already.
    GoTo(28);
    Results({{0, 1}});
    StepOnly();
    EXPECT_EQ(TakeMessages(), c.parting) << int(c.branch);
  }
}

TEST_F(SpecialEventTest, State28WidensTheViewOverBothCentres) {
  // The half width keeps its sign: 300 and 700 give -200 around a centre of 500. In the second
  // pair the extra raw unit makes both the sum and the difference odd, so the rounding of the
  // halving is checked too.
  for (auto [saved, centre] :
       {std::pair{Fixed16(300), Fixed16(700)}, std::pair{Fixed16(900), Fixed16(101) + 1}}) {
    WithTask<Special>(28);
    Block().parameters[15] = saved;
    Window().targetCentre = centre;
    Results({{0, 1}});
    StepOnly();
    EXPECT_EQ((std::tuple{int32_t(Window().targetHalfWidth), int32_t(Window().targetCentre),
                          int32_t(Window().centreSpeed)}),
              (std::tuple{(saved - centre) / 2, (saved + centre) / 2, Fixed16(2)}));
  }
}

TEST_F(SpecialEventTest, State29GoesOnByBranchAndTearsThePicturesDownAtTheEnd) {
  MainFile(12);
  struct Case {
    uint8_t branch;
    int16_t next;
  };
  // Branches 30 to 32 go on to state 30, 35 and 37 straight to 31, and the others stay in 29. The
  // timer is set to 32 in every case, even where the state does not change.
  for (const Case& c : {Case{30, 30}, Case{31, 30}, Case{32, 30}, Case{35, 31}, Case{37, 31},
                        Case{33, 29}, Case{34, 29}, Case{36, 29}, Case{38, 29}}) {
    State().nextStageType = c.branch;
    // Given a value so that it can be seen to stay: state 29 does not clear the event number, even
    // on the way to 31.
    State().stageEvent = 8;
    WithTask<Special>(29);
    StepOnly();
    EXPECT_EQ((std::tuple{Requested(), N(), int(State().stageEvent)}), (std::tuple{c.next, 32, 8}))
        << int(c.branch);
    // The pictures are released on the way to the end.
    EXPECT_EQ(E().members[0].base.texture.resource == 0, c.next == 31) << int(c.branch);
  }
}

TEST_F(SpecialEventTest, State30HandsTheViewBackAndClearsByte239OnAllButType18) {
  for (uint8_t type : {18, 21, 24, 26, 29}) {
    State().stageType = type;
    State().stageEvent = 8;
    const GuestAddr f8 = Put(8);
    // Non-zero, so that the clearing shows on the other types and the kept value on type 18.
    O(f8).actor.areaFlags = 3;
    WithTask<Special>(30);
    // One tick is left, so a single step does the whole hand-over: the event number is cleared and
    // slot 8's second range is set to 1 for every type.
    Block().tickCountdown = 1;
    StepOnly();
    EXPECT_EQ((std::tuple{Requested(), int(State().stageEvent), int(O(f8).actor.secondRange),
                          int(O(f8).actor.areaFlags)}),
              (std::tuple{int16_t(31), 0, 1, type == 18 ? 3 : 0}))
        << int(type);
  }
}

TEST_F(SpecialEventTest, FromState31OnNothingRunsAndTheStageFreesTheTask) {
  WithTask<Special>(31);
  // The command would be overwritten or cleared by a script that still ran; it must outlast the
  // tick in which the stage frees the task.
  Block().commands[8] = 5;
  Tick();
  EXPECT_EQ((std::tuple{Task(), A(8)}), (std::tuple{GuestAddr(0), 5}));
}

}  // namespace
}  // namespace qf::test
