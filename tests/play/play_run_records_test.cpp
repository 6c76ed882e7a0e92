// The play runs' records: a run differs from its record by the figures that changed, and an empty
// slot takes its class family's reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/play/play_run_records.h"
#include "tests/support/temp_dir.h"

namespace qf::test {
namespace {

TEST(PlayRunRecords, ARunDiffersFromItsRecordByEachFigureThatChanged) {
  const PlayRecord kRecorded{{"frames", "4201"}, {"refilled", "189"}, {"written apart falls", "0"}};
  struct Case {
    const char* what;
    PlayRecord run;
    std::vector<std::string> differences;
  } cases[] = {
      {"the same figures", kRecorded, {}},
      {"a count that went stale",
       {{"frames", "4201"}, {"refilled", "109"}, {"written apart falls", "64"}},
       {"refilled: the record holds 189, the run shows 109",
        "written apart falls: the record holds 0, the run shows 64"}},
      {"a figure the record lacks and one the run no longer shows",
       {{"frames", "4201"}, {"refilled", "189"}, {"empty slot 3 of FighterKind02", "why"}},
       {"empty slot 3 of FighterKind02: the record holds none, the run shows why",
        "written apart falls: the record holds 0, the run shows none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlayRecordDifferences(kRecorded, c.run), c.differences);
  }
  // A record written again holds only what the second write gave: a longer one first, so that a
  // write that appends, or one that leaves the old file's end, shows.
  TempDir dir;
  const std::string path = (dir / "Row.txt").string();
  PlayRecord longer = kRecorded;
  longer.emplace_back("strikes by kind 15 action 64", "3");
  longer[1].second = "1890";
  ASSERT_TRUE(WritePlayRecord(path, longer));
  ASSERT_TRUE(WritePlayRecord(path, kRecorded));
  EXPECT_EQ(ReadPlayRecord(path), kRecorded);
  EXPECT_EQ(ReadPlayRecord((dir / "Missing.txt").string()), std::nullopt);
}

TEST(PlayRunRecords, AnEmptySlotTakesTheReasonOfItsClassFamily) {
  struct Case {
    const char* className;
    uint32_t slot;
    const char* reason;  // a part of it; null: no family
  } cases[] = {
      {"FighterKind03", 142, "fighter kinds' slots"},
      {"StageType42And43", 5, "stage types' slots"},
      {"StageType43And45Task1", 2, "stage event tasks'"},
      {"StageType13ControllerKind2", 6, "own controller classes'"},
      {"DisplayObject61", 3, "pass-list questions"},
      {"DisplayObject61", 9, "no placement method"},
      {"DisplayObject61", 5, nullptr},
      {"SequenceTimerVariantT4", 0, "pattern machines"},
      {"SequenceTimerVariantT4", 1, nullptr},
      {"SpriteObject", 2, "base sprite's draws"},
      {"EffectB01", 2, "steps and updates"},
      {"EffectC38", 19, "flip questions"},
      {"EffectC38", 4, "place no draw"},
      {"EffectB01", 4, nullptr},
      {"EffectImpactCore", 4, nullptr},
      {"SpriteObjectA", 2, nullptr},
      {"0x820C75A8", 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " slot " + std::to_string(c.slot));
    const char* reason = EmptySlotReason(c.className, c.slot);
    if (c.reason == nullptr) {
      EXPECT_EQ(reason, nullptr) << reason;
    } else {
      ASSERT_NE(reason, nullptr);
      EXPECT_NE(std::string(reason).find(c.reason), std::string::npos) << reason;
    }
  }
}

}  // namespace
}  // namespace qf::test
