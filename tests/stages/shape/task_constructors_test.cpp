// Every stage event task's constructor called through its guest address, as the spawners and
// the image's callers reach it: it answers the task and stores its class's table in the task's
// first word over a used block. Every task class the game declares is listed: a new task joins
// kTaskConstructors, or kBuiltInItsSpawner when its spawner builds it with no constructor of its
// own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "game_classes.h"
#include "platform/crt/crt.h"
#include "tests/stages/support/stage_type_fixture.h"

namespace qf::test {
namespace {

// Two tests hold the list of constructors to account from opposite sides. The first builds a task
// from each row in a block filled with junk and compares the answer and the block's first word
// with the row. The second walks the class tables the game declares and counts how often each
// task's name is listed, so a class without a row, which the first test can't notice, fails there.
// They share only the constant lists, and neither depends on the other having run.
struct TaskConstructor {
  // Must spell the class's declared name exactly: the second test compares it as text with
  // ClassTable::name. It also labels failures in the first.
  const char* task;
  GuestAddr construct;
  // Neighbouring tables can lie only 12 bytes apart, such as 0x82327E50 for StageType00Task2 and
  // 0x82327E5C for StageType00Task3, so a row holding its neighbour's address fails the
  // comparison.
  GuestAddr table;
};

// clang-format off
constexpr TaskConstructor kTaskConstructors[] = {
    {"StageType00Task2", 0x8256DAE8, 0x82327E50},
    {"StageType00Task3", 0x8256DB50, 0x82327E5C},
    {"StageType01Task1", 0x82570D38, 0x823281E4},
    {"StageType02Task2", 0x825722D8, 0x82328968},
    {"StageType03Task1", 0x82575078, 0x82328D84},
    {"StageType03Task2", 0x825750D8, 0x82328D90},
    {"StageType03Task3", 0x82575140, 0x82328D9C},
    {"StageType03Task4", 0x825751A8, 0x82328DA8},
    {"StageType03Task5", 0x82575228, 0x82328DB4},
    {"StageType03Task6", 0x82575290, 0x82328DC0},
    {"StageType03Task7", 0x825752F8, 0x82328DCC},
    {"StageType05Task1", 0x8257A728, 0x8232B11C},
    {"StageType05Task2", 0x8257AC20, 0x8232B128},
    {"StageType06Task1", 0x8257B950, 0x8232B294},
    {"StageType06Task2", 0x8257B9B0, 0x8232B2A0},
    {"StageType06Task3", 0x8257BA30, 0x8232B2AC},
    {"StageType06Task4", 0x8257BAA8, 0x8232B2B8},
    {"StageType07Task1", 0x82580550, 0x8232C634},
    {"StageType09Task1", 0x82580FB8, 0x8232DBB4},
    {"StageType09Task2", 0x82581098, 0x8232DBC0},
    {"StageType09Task3", 0x82581100, 0x8232DBCC},
    {"StageType10Task1", 0x82583CC0, 0x8232E0B8},
    {"StageType10Task8", 0x82583C30, 0x8232E0AC},
    {"StageType11Task1", 0x825859F8, 0x8232F1E4},
    {"StageType11Task2", 0x82585EF0, 0x8232F1F0},
    {"StageType12Task1", 0x82586C10, 0x8232F35C},
    {"StageType12Task2", 0x82586CB8, 0x8232F368},
    {"StageType12Task3", 0x82586D20, 0x8232F374},
    {"StageType13Task1", 0x82589FF0, 0x8232F66C},
    {"StageType13Task2", 0x8258A068, 0x8232F678},
    {"StageType14Task1", 0x8258C8A8, 0x8232FFD4},
    {"StageType14Task2", 0x8258C938, 0x8232FFE0},
    {"StageType14Task3", 0x8258C9A0, 0x8232FFEC},
    {"StageType15Task1", 0x8258E8E0, 0x82330C14},
    {"StageType15Task2", 0x8258E980, 0x82330C20},
    {"StageType15Task3", 0x8258E9F8, 0x82330C2C},
    {"StageType16Task1", 0x82590BD0, 0x82330EBC},
    {"StageType16Task2", 0x82590C90, 0x82330EC8},
    {"StageType16Task3", 0x82590CF8, 0x82330ED4},
    {"StageType17Task1", 0x82592958, 0x823314CC},
    {"StageType17Task2", 0x825929F0, 0x823314D8},
    {"StageType17Task3", 0x82592A58, 0x823314E4},
    {"StageType18Task1", 0x825952D0, 0x823322F4},
    {"StageType18Task2", 0x82595378, 0x82332300},
    {"StageType19Task1", 0x82596360, 0x8233316C},
    {"StageType19Task2", 0x82596408, 0x82333178},
    {"StageType19Task3", 0x82596480, 0x82333184},
    {"StageType20Task1", 0x82598328, 0x823339EC},
    {"StageType20Task2", 0x825983D0, 0x823339F8},
    {"StageType21Task1", 0x825A2178, 0x82334024},
    {"StageType23Task1", 0x825A2E98, 0x82334964},
    {"StageType23Task2", 0x825A2F40, 0x82334970},
    {"StageType24Task1", 0x825A4038, 0x82334DE4},
    {"StageType24Task2", 0x825A40E0, 0x82334DF0},
    {"StageType24Task3", 0x825A4158, 0x82334DFC},
    {"StageType25Task1", 0x825A5BF0, 0x82334F3C},
    {"StageType25Task2", 0x825A5C98, 0x82334F48},
    {"StageType25Task3", 0x825A5D18, 0x82334F54},
    {"StageType26Task1", 0x825A84A0, 0x823361AC},
    {"StageType26Task2", 0x825A8548, 0x823361B8},
    {"StageType27Task1", 0x825A9C60, 0x82336874},
    {"StageType28Task1", 0x825AAB40, 0x823371EC},
    {"StageType28Task2", 0x825AB038, 0x823371F8},
    {"StageType29Task1", 0x825ABD60, 0x82337364},
    {"StageType30Task1", 0x825AD3E0, 0x82337B00},
    {"StageType30Task2", 0x825ACB08, 0x82337AF4},
    {"StageType31Task1", 0x825AE430, 0x82337D44},
    {"StageType31Task2", 0x825AE4A8, 0x82337D50},
    {"StageType34Task1", 0x825B0000, 0x82339A84},
    {"StageType34Task2", 0x825B00A8, 0x82339A90},
    {"StageType36Task1", 0x825B28E8, 0x8233B50C},
    {"StageType37Task1", 0x825B4028, 0x8233C45C},
    {"StageType40Task1", 0x825B5018, 0x8233CBAC},
    {"StageType43And45Task1", 0x825B69A8, 0x8233D304},
    {"StageType46Task1", 0x825B8AC0, 0x8233D3CC},
    {"StageType48Task1", 0x825B97D0, 0x8233DBF4},
    {"StageType50Task1", 0x825BAA78, 0x8233E3BC},
    {"StageType50Task2", 0x825BAB20, 0x8233E3C8},
    {"StageType52Task1", 0x825BD528, 0x8233EFD4},
    {"StageType54Task1", 0x825BE480, 0x8233F534},
    {"StageType54Task2", 0x825BE560, 0x8233F540},
    {"StageType54Task3", 0x825BE5F0, 0x8233F54C},
    {"StageType56Task1", 0x825C0A50, 0x8233F934},
    {"StageType56Task2", 0x825C0AF8, 0x8233F940},
    {"StageType56Task3", 0x825C0B60, 0x8233F94C},
    {"StageType58Task1", 0x825C3420, 0x8233FE3C},
    {"StageType58Task2", 0x825C34F0, 0x8233FE48},
    {"StageType60Task1", 0x825C4AE0, 0x8234022C},
    {"StageType61Task1", 0x825C61F0, 0x823402F4},
    {"StageType61Task2", 0x825C6258, 0x82340300},
    {"StageType62Task1", 0x825C71B0, 0x82340F14},
    {"StageType62Task2", 0x825C7280, 0x82340F20},
    {"StageType63Task1", 0x825CA120, 0x82341080},
    {"StageType63Task2", 0x825C9000, 0x82341064},
    {"StageType63Task3", 0x825C9078, 0x82341070},
    {"StageType64Task1", 0x825CBCA8, 0x82341194},
    {"StageType65Task1", 0x825CD370, 0x82341254},
    {"StageType65Task2", 0x825CD418, 0x82341260},
    {"IntermediateStageEventTask13", 0x8259AC38, 0x82333F3C},
    {"IntermediateStageEventTask14", 0x8259ACB0, 0x82333F48},
    {"IntermediateStageEventTask15", 0x8259AD28, 0x82333F54},
    {"IntermediateStageEventTask16", 0x8259AD90, 0x82333F60},
    {"IntermediateStageEventTask17", 0x8259ADF8, 0x82333F6C},
    {"IntermediateStageSpecialEventTask", 0x8259B258, 0x82333F90},
};
// clang-format on

// The tasks whose spawner builds them in place: their constructor has no guest address.
constexpr const char* kBuiltInItsSpawner[] = {"StageType00Task1", "StageType02Task1"};
// The classes the tasks derive from.
constexpr std::string_view kTaskBases[] = {"StageTask", "StageScriptTask"};

// A block as large as the largest stage class (the wave fights'), and one past any task's size.
constexpr uint32_t kStageBytes = 204000;
// Sizes both the allocation and the junk fill, so the two stay equal if it is changed.
constexpr uint32_t kTaskBytes = 1024;

class TaskConstructorsTest : public StageTypeTest {};

TEST_F(TaskConstructorsTest, EachAnswersByItsAddressAndStoresItsTable) {
  // One stage serves all the rows, whatever stage type a task belongs to. It has the largest size
  // because a constructor may write into the stage as well as into its task, and a smaller block
  // could be overrun.
  MakeStage(0x82327E00, {}, {}, kStageBytes);
  for (const TaskConstructor& c : kTaskConstructors) {
    SCOPED_TRACE(c.task);
    const GuestAddr task = crt::OperatorNew(g(), kTaskBytes);
    // Ends the whole test rather than this row, since the fill below would otherwise write through
    // guest address 0.
    ASSERT_NE(task, 0u);
    // The first word reads 0xA5A5A5A5 before the call, which no row has as its table, so a
    // constructor that stores nothing there can't pass by luck.
    std::memset(g().host(task), 0xA5, kTaskBytes);
    // Looked up apart from the call so that an address with no function behind it shows as a
    // failure of its own. It doesn't end the row: the call below is still made.
    EXPECT_NE(runtime().LookupFunction(c.construct), nullptr);
    // Each constructor gets the same three arguments: the block, the shared stage and 0. The
    // answer must be the block's own address, which callers take as the new task.
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), c.construct, task, stage_, 0u), task);
    EXPECT_EQ(g().u32(task), c.table);
    // Gives back the raw block without running any task destructor. The checks since the
    // allocation don't leave the loop when they fail, so a failing row still reaches this.
    crt::OperatorDelete(g(), task);
  }
}

// Needs no stage or guest memory, since it compares names only, and so runs without the fixture.
TEST(TaskConstructorsListTest, NamesEveryTaskClassOnce) {
  int listed = 0;
  for (const rex::ClassTable* t : GameClassTables()) {
    const std::string_view name = t->name;
    // A class counts as a task if "Task" stands anywhere in its name. The bases are dropped by
    // whole name, so StageTask is skipped while StageType00Task2 stays.
    if (name.find("Task") == std::string_view::npos ||
        std::find(std::begin(kTaskBases), std::end(kTaskBases), name) != std::end(kTaskBases)) {
      continue;
    }
    SCOPED_TRACE(t->name);
    // Counts the matches instead of stopping at the first, so that a row entered twice shows up as
    // 2.
    const auto constructors =
        std::count_if(std::begin(kTaskConstructors), std::end(kTaskConstructors),
                      [&](const TaskConstructor& c) { return c.task == name; });
    const auto built = std::count_if(std::begin(kBuiltInItsSpawner), std::end(kBuiltInItsSpawner),
                                     [&](const char* task) { return task == name; });
    // The sum is 0 for a class in neither list and 2 for one entered twice or in both.
    // StageType00Task1 passes as 0 + 1, StageType00Task2 as 1 + 0.
    EXPECT_EQ(constructors + built, 1);
    // Counted even when the check above failed. A row naming no declared class is never matched in
    // this loop, but it makes the lists longer than this total, which the last check catches.
    ++listed;
  }
  // Nothing listed that the game does not declare.
  EXPECT_EQ(listed, std::size(kTaskConstructors) + std::size(kBuiltInItsSpawner));
}

}  // namespace
}  // namespace qf::test
