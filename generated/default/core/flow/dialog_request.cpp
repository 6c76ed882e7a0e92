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
  r.arg_a = 0;
  r.mode = 0;
  r.arg_c = 0;
  r.arg_d = 0;
  r.arg_e = 0;
  r.arg_f = 1;
  r.arg_g = 1;
  r.arg_h = 0;
  r.arg_i = 0;
  r.arg_j = 0;
}

}  // namespace

void InitDialogRequest(Guest g, GuestAddr request) {
  FillRequest(g, request, 0);
}

void InitDialogRequestKind0(Guest g, GuestAddr request) {
  FillRequest(g, request, 0);
}

void InitDialogRequestKind0Arg1(Guest g, GuestAddr request) {
  FillRequest(g, request, 0);
  g.ref<DialogRequest>(request).arg_a = 1;
}

void InitDialogRequestKind2(Guest g, GuestAddr request) {
  FillRequest(g, request, 2);
}

void InitDialogRequestKind3(Guest g, GuestAddr request) {
  FillRequest(g, request, 3);
  g.ref<DialogRequest>(request).arg_j = 1;
}

void InitDialogRequestKind4(Guest g, GuestAddr request) {
  FillRequest(g, request, 4);
  g.ref<DialogRequest>(request).arg_d = 1;
}

void InitDialogRequestKind5(Guest g, GuestAddr request) {
  FillRequest(g, request, 5);
}

void SystemFlow::PostDialogRequest(Guest g, GuestAddr flow, GuestAddr request) {
  auto& f = g.ref<SystemFlow>(flow);
  const auto& r = g.ref<DialogRequest>(request);
  f.flow_input.member_index = int8_t(PlayerSetup::GetPad(g, GetPlayerSetup(g), 0));
  f.flow_result = 0;
  f.flow_frames = 0;
  if (f.flow_result_indices.first != f.flow_result_indices.last) {
    f.flow_result_indices.last = uint32_t(f.flow_result_indices.first);
  }
  f.flow_state.first = 1;
  f.flow_state.pending = int16_t(g.u16(kStateKindTable + 2 * uint32_t(r.kind)));
  f.flow_arg_a = uint32_t(r.arg_a);
  f.flow_mode = uint32_t(r.mode);
  f.flow_arg_c = r.arg_c;
  f.flow_arg_d = r.arg_d;
  f.flow_arg_e = r.arg_e;
  f.flow_arg_g = r.arg_g;
  f.flow_arg_f = r.arg_f;
  f.flow_arg_h = r.arg_h;
  f.flow_arg_i = uint32_t(r.arg_i);
  f.flow_arg_j = r.arg_j;
  f.flow_lost = 0;
  if (r.arg_e != 0) {
    f.flow_state.first = 1;
    f.flow_state.pending = SystemFlow::kStateLobby;
  }
}

}  // namespace qf
