// Fuzz target of the results of a session search, what the online service reports about other
// players' sessions: the session library's records of up to eight results, with the slot counts,
// properties (numbers and texts, the host's name and id among them), contexts and probe times the
// hosts published. Every reader the online flow lists them with is called for every result and
// for indexes past them, each result is joined (which copies the host's name), and the host's
// gamer card and friendship are asked about.
//
// Input: a result count byte (n % 9), then per result: four slot bytes, a probe byte (bit 7: no
// probe), two 16-bit probe times, two 32-bit rates, a property count byte (n % 6) with each
// property {id choice, type, 64-bit value, text run}, a context count byte (n % 6) with each
// context {id byte, 32-bit value}. Ids are picked from the ones the game reads, or taken whole.
#include <cstdint>
#include <vector>

#include "core/session/session_search.h"
#include "core/session/session_service.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "platform/xam/xuser.h"
#include "tests/core/support/session_fixture.h"

namespace {

namespace xs = qf::xsession;
using qf::fuzz::FuzzInput;

constexpr uint32_t kKnownIds[] = {qf::kPropertyHostXuid,  qf::kPropertyHostNameA,
                                  qf::kPropertyHostNameB, qf::kPropertyInt16,
                                  qf::kPropertyInt17,     0x10000001};

class SearchFuzz : public qf::fuzz::FixtureTarget<qf::test::SessionTest> {
 public:
  void Run(FuzzInput& in) {
    std::vector<xs::SearchResult> results(in.U8() % 9);
    for (xs::SearchResult& r : results) {
      r.open_public = in.U8(), r.open_private = in.U8();
      r.filled_public = in.U8(), r.filled_private = in.U8();
      const uint8_t probe = in.U8();
      r.has_probe = !(probe & 0x80);
      r.probe_flags = probe & 0x7F;
      r.rtt_a = in.U16(), r.rtt_b = in.U16();
      r.rate_a = in.U32(), r.rate_b = in.U32();
      for (uint32_t n = in.U8() % 6; n > 0; --n) {
        xs::Property p;
        const uint8_t choice = in.U8();
        p.id =
            choice < 2 * std::size(kKnownIds) ? kKnownIds[choice % std::size(kKnownIds)] : in.U32();
        p.type = in.U8() % 5;
        p.value = uint64_t(in.U32()) << 32 | in.U32();
        for (auto b = in.Run(80); b.size() >= 2; b = b.subspan(2)) {
          p.text.push_back(char16_t(b[0] << 8 | b[1]));
        }
        r.properties.push_back(std::move(p));
      }
      for (uint32_t n = in.U8() % 6; n > 0; --n) {
        const uint32_t id = in.U8();
        r.contexts.emplace_back(id, in.U32());
      }
    }
    qf::xam::SetPrivilegeAnswer(0, qf::kPrivilegeViewProfiles, 0, in.Flag());
    StartService();
    library().SetSearchResults(results);
    rex::CallVirtual<int32_t>(g(), library().service(), xs::kServiceSearchOne, 0u, uint64_t(1),
                              qf::kSessionSearch);

    const uint32_t count = qf::SessionSearchGetCount(g());
    qf::SessionSearchSlot2IsZero(g());
    for (uint32_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      qf::SessionSearchGetResult(g(), i);
      qf::SessionSearchGetProbeRecord(g(), i);
      for (uint32_t id = 0; id < 12; ++id) qf::SessionSearchResultGetContext(g(), i, id);
      qf::SearchResultContext5(g(), i);
      qf::SearchResultContext6(g(), i);
      qf::SearchResultContext7(g(), i);
      qf::SearchResultContext8(g(), i);
      qf::SearchResultContext9IsOne(g(), i);
      qf::SearchResultProperty16(g(), i);
      qf::SearchResultProperty17(g(), i);
      qf::SearchResultFilledSlots(g(), i);
      qf::SearchResultTotalSlots(g(), i);
      qf::SessionSearchResultGetRtt(g(), i);
      qf::IsSearchResultHostFriend(g(), i);
      qf::ShowSearchResultHostGamerCard(g(), i);
      if (i <= count) qf::JoinSessionFromSearchResult(g(), i);
    }
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(SearchFuzz)
