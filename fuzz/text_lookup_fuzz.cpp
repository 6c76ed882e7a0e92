// Fuzz target of the text lookup: the game image's text tables as data (the bank table of string
// tables per language, each getter's id-map record with its map and entry count, the language
// index) and the message ids asked for. Every one of the 306 getters is called through its guest
// entry, with the ids of the input and the extremes (0, -1, the map's count and one less, the
// widest ids), as are the four constant-table getters and the dialogs' lookup by bank and map.
//
// Input: the language index (32 bits); then, while it lasts, one word for each of the 70 string
// tables (0: a table of 16 strings made here, else the word as the table's address); then per
// getter row a map choice (0: none, else a map of n % 16 entries from the input) and a count word;
// then ids (32 bits each), used in turn.
#include <climits>
#include <cstdint>
#include <vector>

#include "core/flow/dialog_text.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/system/platform_services.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "tests/core/support/core_fixture.h"

namespace {

using qf::GuestAddr;
using qf::fuzz::FuzzInput;
using qf::text_getters::kTextGetters;

class TextFuzz : public qf::fuzz::FixtureTarget<qf::test::CoreTest> {
 public:
  void Run(FuzzInput& in) {
    image().U32(qf::kLanguageIndex, in.U32());
    for (uint32_t slot = 0; slot < 10 * qf::kTextLanguageSlots; ++slot) {
      uint32_t table = in.U32();
      if (table == 0) {
        table = Alloc(4 * 16);
        for (uint32_t i = 0; i < 16; ++i) image().U32(table + 4 * i, 0x90000000 + 2 * i);
      }
      image().U32(qf::kTextBankTable + 4 * slot, table);
    }
    for (const qf::TextGetter& t : kTextGetters) {
      if (!t.record || in.empty()) continue;
      const uint32_t entries = in.U8() % 16;
      GuestAddr map = 0;
      if (entries) {
        map = Alloc(2 * entries);
        for (uint32_t i = 0; i < entries; ++i) image().U16(map + 2 * i, in.U16());
      }
      image().Words(t.record, {map, in.U32()});
    }
    std::vector<int32_t> ids;
    while (!in.empty()) ids.push_back(int32_t(in.U32()));

    size_t next = 0;
    auto id = [&]() { return ids.empty() ? 0 : ids[next++ % ids.size()]; };
    for (const qf::TextGetter& t : kTextGetters) {
      const int32_t count = t.record ? g().s32(t.record + 4) : 16;
      for (int32_t i : {0, -1, count, int32_t(uint32_t(count) - 1), INT_MIN, INT_MAX, id(), id()}) {
        ctx().r3.u64 = uint64_t(int64_t(i));
        runtime().LookupFunction(t.address)(ctx(), base());
        qf::dialog::TextByRow(g(), t.bank, t.map, i);
      }
    }
    for (int32_t i : {0, -1, INT_MIN, INT_MAX, id()}) {
      qf::GetTextTableEntry8A(g(), uint32_t(i));
      qf::GetTextTableEntry8BC(g(), uint32_t(i), uint8_t(i));
      qf::GetStageTypeRecord12(g(), uint32_t(i));
      qf::GetStageTypeWord(g(), uint32_t(i));
    }
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(TextFuzz)
