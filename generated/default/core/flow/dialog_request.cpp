// Dialog requests: the seven initialisers and posting a request to a flow.
#include "core/flow/system_flow.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"

namespace qf {
namespace {

// Every field a request has; the two spare areas stay as they were.
void FillRequest(Guest g, GuestAddr request, uint32_t kind) {
  auto& r = g.ref<DialogRequest>(request);
  r.kind = kind;
  r.argA = 0;
  r.mode = 0;
  r.argC = 0;
  r.argD = 0;
  r.argE = 0;
  r.argF = 1;
  r.argG = 1;
  r.argH = 0;
  r.argI = 0;
  r.argJ = 0;
}

}  // namespace

void InitDialogRequest(Guest g, GuestAddr request) {
  FillRequest(g, request, 0);
}

// Kind 0 and the flags as InitDialogRequest sets them, but the parameter word and the byte after
// it (+20, +24) keep what the caller left there.
void ResetStatusRecord18(Guest g, GuestAddr request) {
  auto& r = g.ref<DialogRequest>(request);
  r.kind = 0;
  r.argA = 0;
  r.mode = 0;
  r.argC = 0;
  r.argD = 0;
  r.argE = 0;
  r.argF = 1;
  r.argG = 1;
  r.argH = 0;
}

void InitDialogRequestKind0(Guest g, GuestAddr request) {
  FillRequest(g, request, 0);
}

void InitDialogRequestKind0Arg1(Guest g, GuestAddr request) {
  FillRequest(g, request, 0);
  g.ref<DialogRequest>(request).argA = 1;
}

void InitDialogRequestKind2(Guest g, GuestAddr request) {
  FillRequest(g, request, 2);
}

void InitDialogRequestKind3(Guest g, GuestAddr request) {
  FillRequest(g, request, 3);
  g.ref<DialogRequest>(request).argJ = 1;
}

void InitDialogRequestKind4(Guest g, GuestAddr request) {
  FillRequest(g, request, 4);
  g.ref<DialogRequest>(request).argD = 1;
}

void InitDialogRequestKind5(Guest g, GuestAddr request) {
  FillRequest(g, request, 5);
}

void SystemFlow::PostDialogRequest(Guest g, GuestAddr flow, GuestAddr request) {
  auto& f = g.ref<SystemFlow>(flow);
  const auto& r = g.ref<DialogRequest>(request);
  f.flowInput.memberIndex = int8_t(PlayerSetup::GetPad(g, GetPlayerSetup(g), 0));
  f.flowResult = 0;
  f.flowFrames = 0;
  if (f.flowResultIndices.first != f.flowResultIndices.last) {
    f.flowResultIndices.last = uint32_t(f.flowResultIndices.first);
  }
  f.flowState.first = 1;
  f.flowState.pending = int16_t(g.u16(kStateKindTable + 2 * uint32_t(r.kind)));
  f.flowArgA = uint32_t(r.argA);
  f.flowMode = uint32_t(r.mode);
  f.flowArgC = r.argC;
  f.flowArgD = r.argD;
  f.flowArgE = r.argE;
  f.flowArgG = r.argG;
  f.flowArgF = r.argF;
  f.flowArgH = r.argH;
  f.flowArgI = uint32_t(r.argI);
  f.flowArgJ = r.argJ;
  f.flowLost = 0;
  if (r.argE != 0) {
    f.flowState.first = 1;
    f.flowState.pending = SystemFlow::kStateLobby;
  }
}

}  // namespace qf
