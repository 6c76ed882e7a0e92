// The system dialog's search-result page with 20 rows (layout B: number, name, rating icon, slot
// count and title column) drawn by the flow's draw slot, against its floor: the same strings,
// positions and colours queued by direct TextObjectDrawString calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/flow/dialog_pages.h"
#include "core/packs/text_lookup.h"
#include "core/session/session_hosting.h"
#include "core/session/session_search.h"
#include "core/session/session_service.h"
#include "core/system/platform_services.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/net/xsession.h"
#include "platform/xapi/xmutex.h"
#include "platform/xapi/xobject.h"
#include "rex/ppc/guest_ptr.h"
#include "ui/widgets/widget.h"

namespace {

using namespace qf;

constexpr uint32_t kRows = 20;
// Entries in each bank's table of 4-byte text addresses, so one table takes 4 * 1024 = 4096 bytes.
// The constructor fills exactly this many, so a string number of 1024 or more would lie outside
// the table.
constexpr uint32_t kStrings = 1024;

uint32_t g_name_text = 0, g_title_text = 0;

// The session layer's name and title of a search result (not built yet): fixed texts.
void SearchResultNameStandIn(rex::PPCContext& ctx, uint8_t* base) {
  rex::Guest g{ctx, base};
  stl::WString::AssignText(g, ctx.r3.u32, g_name_text);
  ctx.r3.u64 = 1;
}
void SearchResultTitleStandIn(rex::PPCContext& ctx, uint8_t* base) {
  rex::Guest g{ctx, base};
  stl::WString::AssignText(g, ctx.r4.u32, g_title_text);
  ctx.r3.u64 = 1;
}

struct Dialog : bench::BenchGuest {
  uint32_t flow = 0;
  std::unique_ptr<xsession::ScriptedSession> session;

  // One captured string. The text member is the address of a copy, because resetting the text
  // objects destroys the nodes it was read from.
  struct Queued {
    uint32_t object, text;
    float x, y, rgba[4];
    uint32_t code;
  };
  std::vector<Queued> queued;
  // Guest scratch for the direct calls: 8 bytes for x and y, 16 for four colour floats. Both are
  // rewritten before each string.
  uint32_t position = 0, colour = 0;

  // Allocates two bytes per character plus two for the terminator: "Setting" has 7 characters and
  // takes 16 bytes. Nothing here frees the block.
  uint32_t Wide(std::u16string_view s) {
    uint32_t a = rt.heap().Alloc(uint32_t(2 * s.size() + 2));
    WriteGuestWideString(g.base, a, s);
    return a;
  }

  Dialog() {
    rex::StoreF32(g.base, addr::kCoordHigh, 1.0f);
    for (uint32_t a :
         {kDialogX, kDialogListTop, kDialogNameX, kDialogColumnFactor, kDialogLegendY}) {
      rex::StoreF32(g.base, a, 40.0f);
    }
    // Every text of every bank is one word; every icon and literal one character.
    uint32_t word = Wide(u"Setting");
    for (uint32_t bank = 0; bank < 10; ++bank) {
      uint32_t table = rt.heap().Alloc(4 * kStrings);
      for (uint32_t i = 0; i < kStrings; ++i) rex::StoreU32(g.base, table + 4 * i, word);
      rex::StoreU32(g.base, kTextBankTable + kTextBankSize * bank, table);
    }
    // "#" and its terminator fill exactly one 4-byte step, so neighbouring writes do not overlap.
    // The trailer and the formats are written afterwards so that this fill cannot overwrite them.
    for (uint32_t a = kLegendSeparator; a <= 0x8201741C; a += 4)
      WriteGuestWideString(g.base, a, u"#");
    WriteGuestWideString(g.base, kLegendTrailer, u" ");
    WriteGuestWideString(g.base, kRowNumberFormat, u"%d");
    WriteGuestWideString(g.base, kSlotCountFormat, u"%d/%d");
    g_name_text = Wide(u"PlayerName01");
    g_title_text = Wide(u"A title of the session");
    rt.RegisterFunction(GetSearchResultHostNameAddress, &SearchResultNameStandIn);
    rt.RegisterFunction(GetSearchResultPackedNameAddress, &SearchResultTitleStandIn);

    rex::StoreU32(g.base, kSessionMutex, xapi::CreateMutexA(g, 0, 0, 0));
    session = std::make_unique<xsession::ScriptedSession>(g, kSessionMutex);
    std::vector<xsession::SearchResult> results(kRows);
    for (auto& r : results) r.contexts = {{0, 3}, {5, 2}};
    // The results and the scripted answer are put in place before the search call below, which
    // runs against them.
    session->SetSearchResults(std::move(results));
    session->script().search_query2 = 1;
    rex::StoreU32(g.base, kSessionService, session->service());
    rex::CallVirtual<int32_t>(g, session->service(), xsession::kServiceSearchOne, 0u, uint64_t(1),
                              kSessionSearch);

    flow = rt.heap().Alloc(sizeof(SystemFlow));
    NewTextObjects();
    auto& f = g.ref<SystemFlow>(flow);
    f.flowPhase = 1;
    f.flowArgA = 1;  // layout B
    f.flowArgG = 1;
    uint32_t keys = rt.heap().Alloc(4 * kRows);
    for (uint32_t i = 0; i < kRows; ++i) rex::StoreU32(g.base, keys + 4 * i, i);
    f.flowResultIndices.first = keys;
    // The end address is one past the last key: 20 keys of 4 bytes put it at keys + 80. The keys
    // are 0 to 19, so row i shows result i.
    f.flowResultIndices.last = keys + 4 * kRows;
    position = rt.heap().Alloc(8);
    colour = rt.heap().Alloc(16);
  }
  ~Dialog() {
    // Members are destroyed only after this body ends, so without the explicit reset the session
    // would still be alive when the objects are reset.
    session.reset();
    xapi::ResetObjects();
  }

  uint32_t TextA() const { return rex::AddrOf(flow, &SystemFlow::flowTextA); }
  uint32_t TextB() const { return rex::AddrOf(flow, &SystemFlow::flowTextB); }
  void NewTextObjects() {
    TextObjectConstruct(g, TextA());
    TextObjectConstruct(g, TextB());
  }
  // Drops what a page queued and leaves both objects freshly constructed. Without it each
  // iteration would add to the strings of the one before.
  void ResetTextObjects() {
    TextObjectDestruct(g, TextA());
    TextObjectDestruct(g, TextB());
    NewTextObjects();
  }

  // What one page queued, with each text copied to memory of its own.
  void Capture() {
    ResetTextObjects();
    DialogBuilder(g, flow);
    // Strings are gathered object by object, all of the first and then all of the second. Order
    // within an object is kept, but any interleaving between the two is lost.
    for (uint32_t object : {TextA(), TextB()}) {
      const auto& t = g.ref<TextObject>(object);
      for (uint32_t n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
        const auto& node = g.ref<TextNode>(n);
        Queued q{object,
                 Wide(stl::WString::Read(g, n + kTextNodeText)),
                 node.anchorX,
                 node.anchorY,
                 {node.colour[0], node.colour[1], node.colour[2], node.colour[3]},
                 node.flags};
        queued.push_back(q);
      }
    }
    ResetTextObjects();
  }
};

void BM_DialogPage0TwentyRows(benchmark::State& state) {
  Dialog d;
  for (auto _ : state) {
    DialogBuilder(d.g, d.flow);
    d.ResetTextObjects();
    d.session->ClearCalls();  // the double's call record would otherwise grow without end
  }
}
BENCHMARK(BM_DialogPage0TwentyRows)->Unit(benchmark::kMicrosecond);

// The floor: the page's strings queued one by one, with the same reset of the text objects.
void BM_DialogPage0DirectStrings(benchmark::State& state) {
  Dialog d;
  // Runs the real page once, outside the timed loop, so the loop replays known strings without
  // building the page.
  d.Capture();
  state.counters["strings"] = double(d.queued.size());
  for (auto _ : state) {
    for (const auto& q : d.queued) {
      rex::StoreF32(d.g.base, d.position, q.x);
      rex::StoreF32(d.g.base, d.position + 4, q.y);
      // The position and colour stores are timed as part of the floor, along with the draw call
      // itself.
      for (int i = 0; i < 4; ++i) rex::StoreF32(d.g.base, d.colour + 4 * i, q.rgba[i]);
      TextObjectDrawString(d.g, q.object, d.position, d.colour, q.text, q.code);
    }
    d.ResetTextObjects();
  }
}
BENCHMARK(BM_DialogPage0DirectStrings)->Unit(benchmark::kMicrosecond);

// The two strings repeat the benchmark function names registered above, so renaming a function
// means changing its string here too.
QF_BENCH_RATIO("Dialog page 0, 20 rows of layout B / the same strings queued directly",
               "BM_DialogPage0TwentyRows", "BM_DialogPage0DirectStrings");

}  // namespace
