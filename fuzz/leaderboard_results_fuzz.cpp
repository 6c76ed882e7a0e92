// Fuzz target of the leaderboard results buffer the screens read: its views, their rows and the
// rows' columns, each a pointer and a count the platform's read leaves in the buffer. The buffer
// lies in guest memory between guards (fuzz/support/guarded_file.h) with its size in the size
// word, as a read leaves it; it is tidied as the friends read tidies it, then every view's count
// and every row is read as the screens read them.
//
// Input: a byte (bit 0: tidy the views first, as the friends read does), then the buffer. Its
// pointer words (the views, each view's rows, each row's columns) are offsets from the buffer's
// start, made addresses here, so that an input means the same wherever the buffer lies; a word that
// points outside the buffer is kept as it is.
#include <cstdint>
#include <vector>

#include "core/system/leaderboards.h"
#include "core/system/user_signin.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/guarded_file.h"
#include "platform/crt/std_string.h"
#include "platform/xam/xstats.h"
#include "tests/core/system/system_fixture.h"

namespace {

using qf::GuestAddr;
using qf::fuzz::FuzzInput;
using qf::fuzz::GuardedFile;
namespace xam = qf::xam;

constexpr uint32_t kMostViews = 8, kMostRows = 64;

class LeaderboardResultsFuzz : public qf::fuzz::FixtureTarget<qf::test::SystemTest> {
 public:
  void Run(FuzzInput& in) {
    const uint8_t flags = in.U8();
    GuardedFile buffer(heap(), base(), in.Rest());
    if (!buffer.addr()) return;
    Rebase(buffer);
    qf::SetActivePad(g(), 0);
    g().set_u32(qf::kOnlineSignedInMask, 1);
    g().set_u32(qf::kLeaderboardResults, buffer.addr());
    g().set_u32(qf::kLeaderboardResultsSize, buffer.size());
    if (flags & 1) qf::TidyLeaderboardResults(g());
    const GuestAddr record = Alloc(sizeof(qf::LeaderboardRowRecord));
    qf::stl::WString::Construct(g(), record);
    for (uint32_t view = 0; view < kMostViews; ++view) {
      const uint32_t rows = qf::GetLeaderboardRowCount(g(), view);
      qf::GetLeaderboardTotalRows(g(), view);
      for (uint32_t row = 0; row <= rows && row < kMostRows; ++row)
        qf::ReadLeaderboardRow(g(), record, row, view);
    }
    qf::stl::WString::Destruct(g(), record);
    g().set_u32(qf::kLeaderboardResults, 0);  // the buffer is the guard's, not the heap's to free
    g().set_u32(qf::kLeaderboardResultsSize, 0);
  }

 private:
  // The offset word at `at` made an address, when it and its target lie in the buffer; answers
  // the target (0 when none).
  GuestAddr Relocate(const GuardedFile& buffer, GuestAddr at) {
    if (!buffer.Holds(at, 4)) return 0;
    const uint32_t offset = g().u32(at);
    if (offset == 0 || offset >= buffer.size()) return 0;
    g().set_u32(at, buffer.addr() + offset);
    return buffer.addr() + offset;
  }
  void Rebase(const GuardedFile& buffer) {
    const GuestAddr start = buffer.addr();
    if (!buffer.Holds(start, sizeof(xam::StatsResults))) return;
    const GuestAddr views = Relocate(buffer, start + 4);
    const uint32_t view_count = g().u32(start);
    for (uint32_t v = 0; views && v < view_count && v < kMostViews; ++v) {
      const GuestAddr view = views + uint32_t(sizeof(xam::StatsView)) * v;
      if (!buffer.Holds(view, sizeof(xam::StatsView))) break;
      const GuestAddr rows = Relocate(buffer, view + 12);
      const uint32_t row_count = g().u32(view + 8);
      for (uint32_t r = 0; rows && r < row_count && r < kMostRows; ++r) {
        const GuestAddr row = rows + uint32_t(sizeof(xam::StatsRow)) * r;
        if (!buffer.Holds(row, sizeof(xam::StatsRow))) break;
        Relocate(buffer, row + 44);
      }
    }
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(LeaderboardResultsFuzz)
