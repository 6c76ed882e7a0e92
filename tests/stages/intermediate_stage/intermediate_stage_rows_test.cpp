// The intermediate stage's own rows compared whole, every field written out (the defaulted ones
// too): the closing events' tasks and spawners, and the shared slot command interpreter.
#include <gtest/gtest.h>

#include "stages/intermediate_stage/closing_events.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(IntermediateStageRows, EveryRowWhole) {
  // clang-format off
  // Slot 0 and the five principals, then slot 8 (role 255) into result word 6; event 14 keeps
  // slots 12, 11 and 10 after it in words 7 to 9.
  const auto watched = WithPrincipals({{-1, 8, 255, 6}});
  const auto watched14 = WithPrincipals({{-1, 8, 255, 6}, {-1, 12, 255, 7}, {-1, 11, 255, 8}, {-1, 10, 255, 9}});
  // Events 13 and 14 set the wait counter to 112 (their music fade); no event sets the window.
  const EventTaskRow<IntermediateStageEventTask13> task13[] = {
      {.construct = 0x8259AC38, .run = 0x825A1CF0, .table = 0x82333F3C, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 112, .watched = watched, .step = IntermediateStageEventTask13::Step, .upkeep = nullptr}};
  const EventTaskRow<IntermediateStageEventTask14> task14[] = {
      {.construct = 0x8259ACB0, .run = 0x825A1E30, .table = 0x82333F48, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 112, .watched = watched14, .step = IntermediateStageEventTask14::Step, .upkeep = nullptr}};
  const EventTaskRow<IntermediateStageEventTask15> task15[] = {
      {.construct = 0x8259AD28, .run = 0x825A1FB0, .table = 0x82333F54, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched, .step = IntermediateStageEventTask15::Step, .upkeep = nullptr}};
  const EventTaskRow<IntermediateStageEventTask16> task16[] = {
      {.construct = 0x8259AD90, .run = 0x825A18B8, .table = 0x82333F60, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched, .step = IntermediateStageEventTask16::Step, .upkeep = nullptr}};
  const EventTaskRow<IntermediateStageEventTask17> task17[] = {
      {.construct = 0x8259ADF8, .run = 0x825A19F8, .table = 0x82333F6C, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched, .step = IntermediateStageEventTask17::Step, .upkeep = nullptr}};
  // States 102 to 106, each followed by the next state. Each event alone writes the stage result,
  // so without memory it is tried again.
  const SpawnerRow spawners[] = {
      {.event = 13, .size = 76, .construct = IntermediateStageEventTask13::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8259AEC0},
      {.event = 14, .size = 88, .construct = IntermediateStageEventTask14::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8259AF78},
      {.event = 15, .size = 76, .construct = IntermediateStageEventTask15::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8259B030},
      {.event = 16, .size = 76, .construct = IntermediateStageEventTask16::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8259B0E8},
      {.event = 17, .size = 76, .construct = IntermediateStageEventTask17::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8259B1A0}};
  // clang-format on
  ExpectStageRowsWhole(IntermediateStageEventTask13::kRow, task13);
  ExpectStageRowsWhole(IntermediateStageEventTask14::kRow, task14);
  ExpectStageRowsWhole(IntermediateStageEventTask15::kRow, task15);
  ExpectStageRowsWhole(IntermediateStageEventTask16::kRow, task16);
  ExpectStageRowsWhole(IntermediateStageEventTask17::kRow, task17);
  ExpectStageRowsWhole(IntermediateStage::kClosingSpawners, spawners);
  // The deleting destructor, and the shared slot command interpreter, commands 2 to 69 without 58.
  EXPECT_EQ(IntermediateStage::DeletingDestructorAddress, 0x8259AE60u);
  EXPECT_EQ(IntermediateStage::kInterpreter.address, 0x8259BA48u);
  EXPECT_EQ(IntermediateStage::kInterpreter.commands.data(), IntermediateStage::kCommands.data());
  EXPECT_EQ(IntermediateStage::kInterpreter.commands.size(), 68u);
}

}  // namespace
}  // namespace qf::test
