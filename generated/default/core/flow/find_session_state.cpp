// The find state of the flow: starts the session layer, joins the session of a chosen player or
// searches for sessions, lets the user pick a result (or picks the best-rated one itself) and hands
// the join over to the session-calls state.
#include "core/flow/flow_state_steps.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/session/group_entries.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/session_hosting.h"
#include "core/session/session_search.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "platform/crt/std_vector.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

// Values for flowPhase, which is kept apart from the sub-state in flowStep: set-up, start, search
// and result list all show kPhaseList.
constexpr uint32_t kPhaseList = 1, kPhaseNothingFound = 2, kPhaseShutdown = 16,
                   kPhaseConfirmation = 22;

using namespace find_step;

// PlayerSetup: set while the flow joins the session of a chosen player.

// Query ids of the searches.
constexpr uint32_t kQueryQuick = 4, kQueryOrdinary = 5, kQueryProfileQuick = 1, kQueryProfile = 6,
                   kQueryProfileQuickUnprivileged = 2, kQueryProfileUnprivileged = 7;
constexpr uint32_t kRegionProperty = 0x10000017;
// The automatic pick needs a rating above this to leave row 0, so when every result rates 0 or 1
// the first one is taken.
constexpr uint32_t kRatingFloor = 1;
constexpr uint32_t kPrivateSessionContext = 12;

struct ContextPair {
  be<uint32_t> id;
  be<uint32_t> value;
};
struct SearchProperty {  // 24 bytes: id, type byte at +8, value at +16
  be<uint32_t> id;
  be<uint32_t> word4;
  uint8_t type;
  uint8_t pad9[7];
  be<uint32_t> value;
  be<uint32_t> word20;
};
// Start divides the vector's byte span by this size, so a changed layout would miscount the
// properties.
static_assert(sizeof(SearchProperty) == 24 && offsetof(SearchProperty, value) == 16);

// The search request on the guest stack: up to five pairs and the property vector, whose storage
// is released however the request ends.
class SearchRequest {
 public:
  // One frame holds three areas in order: five pairs of 8 bytes (offsets 0 to 39), the vector
  // header at 40, then one scratch property record.
  explicit SearchRequest(Guest g)
      : g_(g),
        frame_(g, sizeof(ContextPair) * kMaxPairs + sizeof(stl::Vector) + sizeof(SearchProperty)) {}
  ~SearchRequest() { VectorFreeStorage(g_, properties()); }
  // Copying is barred because two requests would release the same vector storage.
  SearchRequest(const SearchRequest&) = delete;
  SearchRequest& operator=(const SearchRequest&) = delete;

  // The count is not checked here, so callers must stay within kMaxPairs. StartSessionSearchA can
  // reach exactly five, three fixed pairs plus two filters; a sixth would overwrite the vector
  // header.
  void AddPair(uint32_t id, uint32_t value) {
    auto& p = g_.ref<ContextPair>(pairs() + sizeof(ContextPair) * count_++);
    p.id = id;
    p.value = value;
  }
  void InitProperties() { FillDefaultSearchProperties(g_, properties()); }
  // Builds the record in the scratch area behind the vector header and appends it; both callers
  // run InitProperties first.
  void AddRegionProperty() {
    GuestAddr record = frame_.addr(sizeof(ContextPair) * kMaxPairs + sizeof(stl::Vector));
    auto& p = g_.ref<SearchProperty>(record);
    p.id = kRegionProperty;
    p.type = 1;
    p.value = GetRegionAndLanguageThunk(g_);
    PushBackSessionProperty(g_, properties(), record);
  }
  void Start(uint32_t query) {
    const auto& v = g_.ref<stl::Vector>(properties());
    // The vector stores addresses, so the count comes from the byte span: 48 bytes give 2
    // properties.
    uint32_t properties_count = (uint32_t(v.last) - uint32_t(v.first)) / sizeof(SearchProperty);
    StartSessionSearch(g_, query, pairs(), count_, uint32_t(v.first), properties_count);
  }

 private:
  static constexpr uint32_t kMaxPairs = 5;
  GuestAddr pairs() const { return frame_.addr(); }
  GuestAddr properties() const { return frame_.addr(sizeof(ContextPair) * kMaxPairs); }

  Guest g_;
  rex::GuestStackFrame frame_;
  uint32_t count_ = 0;
};

bool PrivateSession(Guest g) {
  return PlayerSetupView(g).privateSession != 0;
}
uint32_t Count(Guest g, GuestAddr flow) {
  const auto& v = g.ref<SystemFlow>(flow).flowResultIndices;
  return (uint32_t(v.last) - uint32_t(v.first)) / 4;
}
// Turns a list row into the index the search results are addressed by. With result 1 filtered out
// of three, the vector holds 0 and 2, so row 1 answers 2. The row is not checked; callers compare
// it with Count first.
uint32_t ResultAt(Guest g, GuestAddr flow, uint32_t row) {
  return g.u32(uint32_t(g.ref<SystemFlow>(flow).flowResultIndices.first) + 4 * row);
}
GuestAddr Indices(GuestAddr flow) {
  return FlowMember(flow, offsetof(SystemFlow, flowResultIndices));
}

// The cancel check of the sub-states that talk to the service: into the shutdown.
bool Cancelled(Guest g, GuestAddr flow) {
  // Callers return as soon as this answers true, so nothing later in the frame replaces the
  // requested shutdown.
  if (!FlowCancelPressed(g, flow)) return false;
  PlaySound(g, kSoundCancel);
  g.ref<SystemFlow>(flow).flowStep.pending = kShutDown;
  return true;
}

// The entry of the search sub-state: a join of the chosen player's session or a search.
void BeginSearch(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  f.flowResultSelected = 0;
  f.flowResultTop = 0;
  // Indices of an earlier search must not outlive it, since they would point into the new search's
  // results.
  ClearWordVector(g, Indices(flow));
  f.flowPhase = kPhaseList;
  if (!PrivateSession(g)) {
    if (f.flowArgA == 0) {
      StartSessionSearchA(g, flow);
    } else {
      StartSessionSearchB(g, flow);
    }
    return;
  }
  // The chosen player comes from the player list; without one there is nothing to join.
  const auto& list = f.flowListB;
  uint32_t players = (uint32_t(list.last) - uint32_t(list.first)) / 4;
  // The unsigned comparison also turns away a negative row, and an empty list gives 0 players,
  // which every row fails.
  if (uint32_t(f.flowListSelected) >= players) {
    REX_LOG_ONCE(rex::SessionLog(), warn,
                 "no chosen player to join (row {} of {}); nothing is joined",
                 uint32_t(f.flowListSelected), players);
    f.flowStep.pending = kNothingFound;
    return;
  }
  SearchRemoteGroupEntrySession(
      g, int32_t(g.u32(uint32_t(list.first) + 4 * uint32_t(f.flowListSelected))));
}

// The entry frame only starts the search; later frames poll it. Answer 2 tells RunState1 to run
// the result list in the same call, 1 ends the frame.
uint32_t StepSearch(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  if (Cancelled(g, flow)) return 1;
  if (f.flowStep.changed) {
    BeginSearch(g, flow);
    return 1;
  }
  // While this answers 1 the step stays where it is and the result count is not looked at.
  if ((SessionSearchSlot2IsZero(g) & 0xFF) == 1) return 1;
  if (SessionSearchGetCount(g) == 0) {
    f.flowStep.pending = kNothingFound;
    return 1;
  }
  // A join of a chosen player skips the filter, the list and the write to flowChosenResult.
  if (PrivateSession(g)) {
    FlowEnterState(g, flow, SystemFlow::kStateCreateJoin);
    return 1;
  }
  CollectSearchResults(g, flow);
  uint32_t n = Count(g, flow);
  // Tested again after the raw count because the filter can drop every result.
  if (n == 0) {
    f.flowStep.pending = kNothingFound;
    return 1;
  }
  if (f.flowArgC == 0) {
    f.flowStep.pending = kResultList;
    return 2;  // the list runs at once in this call
  }
  PlaySound(g, kSoundTake);
  // Only a strictly higher rating replaces the pick, so ties keep the earlier row: ratings 1, 3, 3
  // choose row 1.
  uint32_t best = kRatingFloor, at = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t rating = GetSearchResultPingBars(g, ResultAt(g, flow, i));
    if (rating > best) {
      best = rating;
      at = i;
    }
  }
  f.flowChosenResult = ResultAt(g, flow, at);
  FlowEnterState(g, flow, SystemFlow::kStateCreateJoin);
  return 1;
}

// Handles at most one action per frame, in the order cancel, search again, move, gamer card,
// confirm; a button tested earlier wins when several are pressed together.
uint32_t StepResultList(Guest g, GuestAddr flow, bool entered) {
  auto& f = g.ref<SystemFlow>(flow);
  if (Cancelled(g, flow)) return 1;
  if (entered) f.flowPhase = kPhaseList;
  uint32_t pressed = FlowPressed(g, flow);
  if (pressed & kFlowButtonSearchAgain) {
    PlaySound(g, kSoundConfirm);
    f.flowStep.pending = kSearch;
    // Set along with pending, the way FlowEnterState forces the entry of a state, because
    // StepSearch starts a search only on its entry frame.
    f.flowStep.first = 1;
    return 1;
  }
  uint32_t n = Count(g, flow);
  // The move mask 0x33 contains the next bits 0x22, so 0x02 moves forward and 0x01 back. With
  // fewer than two rows the press is ignored and the later buttons are still tested.
  if ((pressed & kFlowButtonMove) && n > 1) {
    PlaySound(g, kSoundMove);
    ListMove m =
        MoveListRow(f.flowResultSelected, f.flowResultTop, n, (pressed & kFlowButtonNext) != 0);
    f.flowResultSelected = m.row;
    f.flowResultTop = m.top;
    UiSpriteTriple::SetBarScaleY(g, FlowMember(flow, offsetof(SystemFlow, flowSprites)),
                                 GetFloatConstantB(g));
    return 1;
  }
  uint32_t row = f.flowResultSelected;
  if ((pressed & kFlowButtonGamerCard) && f.flowMode != 1) {
    if (row < n) ShowSearchResultHostGamerCard(g, ResultAt(g, flow, row));
    return 1;
  }
  if (!(pressed & kFlowButtonConfirm)) return 1;
  // The row check also covers a list left empty, so ResultAt never reads past the vector.
  if (SessionSearchGetCount(g) == 0 || row >= n) return 1;
  uint32_t r = ResultAt(g, flow, row);
  bool private_game = f.flowMode == 0 && f.flowArgA == 1 &&
                      SessionSearchResultGetContext(g, r, 0) == kPrivateSessionContext;
  if (private_game) {
    // Privilege 247 is enough alone; 246 counts only when the host is a friend, and the friend
    // query runs only in that case. A refusal leaves the list open on the same row.
    bool allowed =
        (CheckPrivilege247(g) & 0xFF) == 1 ||
        ((CheckPrivilege246(g) & 0xFF) == 1 && (IsSearchResultHostFriend(g, r) & 0xFF) == 1);
    if (!allowed) {
      PlaySound(g, kSoundRefused);
      return 1;
    }
  }
  PlaySound(g, kSoundTake);
  // Stored before the confirmation, because StepConfirmation enters the create-or-join state
  // without looking at the row again.
  f.flowChosenResult = r;
  if (f.flowMode == 0 && f.flowArgA == 1 && f.flowArgC == 0 &&
      SettingsView(g).noConfirmation != 1 && !LowByte(SearchResultContext9IsOne(g, r))) {
    f.flowStep.pending = kConfirmation;
    return 1;
  }
  FlowEnterState(g, flow, SystemFlow::kStateCreateJoin);
  return 1;
}

uint32_t StepConfirmation(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  GuestAddr panel = FlowMember(flow, offsetof(SystemFlow, flowPanelC));
  if (f.flowStep.changed) {
    f.flowPhase = kPhaseConfirmation;
    // Builder 0 opens the panel without building it first; this happens on the entry frame only,
    // and later frames just watch its closing flags.
    OpenFlowPanel(g, panel, 0);
  }
  if (g.ref<Widget>(panel).closedByAccept) {
    // Entry 0 goes on to the join; another entry returns to the list, as backing out does.
    if (uint32_t(g.ref<Widget>(panel).selectedIndex) == 0) {
      PlaySound(g, kSoundConfirm);
      FlowEnterState(g, flow, SystemFlow::kStateCreateJoin);
    } else {
      PlaySound(g, kSoundCancel);
      f.flowStep.pending = kResultList;
    }
  }
  if (g.ref<Widget>(panel).closedByBack) {
    PlaySound(g, kSoundCancel);
    f.flowStep.pending = kResultList;
  }
  return 1;
}

}  // namespace

uint32_t StartSessionSearchA(Guest g, GuestAddr flow) {
  const auto& f = g.ref<SystemFlow>(flow);
  SearchRequest request(g);
  request.AddPair(0x800A, 1);
  request.AddPair(0x800B, 1);
  request.AddPair(4, 1);
  // The quick search goes out with the three fixed pairs alone, without filters or properties.
  if (f.flowArgC != 0) {
    request.Start(kQueryQuick);
    return 1;
  }
  uint8_t filter_a = SettingsView(g).matchFilterA;
  uint8_t filter_b = SettingsView(g).matchFilterB;
  // Filter values 3 here and 2 below mean no restriction and add no pair: filters 1 and 2 give
  // four pairs in all.
  if (filter_a != 3) request.AddPair(6, filter_a);
  if (filter_b != 2) request.AddPair(7, filter_b);
  request.InitProperties();
  if (SettingsView(g).anyRegion != 1) request.AddRegionProperty();
  request.Start(kQueryOrdinary);
  return 1;
}

// Differs from StartSessionSearchA in sending 0 for pair 4, using no match filters, and giving the
// quick search the default properties too.
uint32_t StartSessionSearchB(Guest g, GuestAddr flow) {
  const auto& f = g.ref<SystemFlow>(flow);
  SearchRequest request(g);
  request.AddPair(0x800A, 1);
  request.AddPair(0x800B, 1);
  request.AddPair(4, 0);
  request.InitProperties();
  if (f.flowArgC == 0 && SettingsView(g).noConfirmation != 1) {
    request.AddRegionProperty();
  }
  bool quick = f.flowArgC != 0;
  uint32_t query = quick ? kQueryProfileQuick : kQueryProfile;
  // The unprivileged queries are used only in mode 0 and only when both privilege checks fail;
  // holding either one keeps the ordinary query.
  if (f.flowMode == 0 && (CheckPrivilege247(g) & 0xFF) != 1 && (CheckPrivilege246(g) & 0xFF) != 1) {
    query = quick ? kQueryProfileQuickUnprivileged : kQueryProfileUnprivileged;
  }
  request.Start(query);
  return 1;
}

void CollectSearchResults(Guest g, GuestAddr flow) {
  ClearWordVector(g, Indices(flow));
  uint32_t region = GetRegionAndLanguageThunk(g);
  uint32_t n = SessionSearchGetCount(g);
  for (uint32_t i = 0; i < n; ++i) {
    // The value is read as a signed 16-bit number, so 0xFFFF counts as -1 and the result is left
    // out.
    if (int16_t(SessionSearchResultGetRtt(g, i)) < 0) continue;
    // A result whose context 9 is one must match the console's own region; others pass whatever
    // their region.
    if (!LowByte(SearchResultContext9IsOne(g, i)) || SearchResultProperty17(g, i) == region) {
      stl::VectorAppendWord(g, Indices(flow), i);
    }
  }
}

// Runs one sub-state per call. Handlers only write flowStep.pending, which takes effect at the
// next commit. The usual path is set-up, offer panels, start, wait for the service, search, then
// list or automatic pick, and it leaves through FlowEnterState or the shutdown.
uint32_t SystemFlow::RunState1(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  switch (CommitFlowStep(g, flow)) {
    case kSetUp:
      f.flowResultSelected = 0;
      f.flowResultTop = 0;
      f.flowChosenResult = 0;
      ClearWordVector(g, Indices(flow));
      f.flowPhase = kPhaseList;
      f.flowStep.pending = OfferFirstStep(g, flow);
      return 0;
    case kPanelA:
    case kPauseThenStart:
    case kPanelB:
    case kPauseThenEnd:
      return StepOfferPanels(g, flow, int16_t(f.flowStep.current));
    case kStart:
      f.flowPhase = kPhaseList;
      if ((StartSessionForFlow(g, flow) & 0xFF) == 0) {
        EndFlow(g, flow, 2);
        return 1;
      }
      f.flowStep.pending = kWaitForService;
      return 1;
    case kWaitForService:
      // Tested before the service state, so the user can leave even if the service never becomes
      // idle.
      if (Cancelled(g, flow)) return 1;
      if (ServiceState(g) != kServiceIdle) return 1;
      ClearSessionOption17(g);
      f.flowStep.pending = kSearch;
      return 1;
    case kSearch: {
      uint32_t result = StepSearch(g, flow);
      if (result != 2) return result;
      // Entry is passed as true because the list step has not been committed yet. A step the list
      // requests here, such as the shutdown, replaces the pending list step.
      return StepResultList(g, flow, true);
    }
    case kResultList:
      return StepResultList(g, flow, f.flowStep.changed != 0);
    case kConfirmation:
      return StepConfirmation(g, flow);
    case kShutDown:
      // Chosen once on entry, so the phase does not change as the service winds down. A service
      // state of kServiceNone also counts as not idle.
      if (f.flowStep.changed) f.flowPhase = ServiceState(g) != kServiceIdle ? kPhaseShutdown : 0;
      return StepShutdown(g, flow);
    case kNothingFound:
      if (Cancelled(g, flow)) return 1;
      if (f.flowStep.changed) f.flowPhase = kPhaseNothingFound;
      if (FlowPressed(g, flow) & kFlowButtonConfirm) {
        PlaySound(g, kSoundConfirm);
        // Entering the search step again starts a fresh search, or retries the join of the chosen
        // player.
        f.flowStep.pending = kSearch;
      }
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
