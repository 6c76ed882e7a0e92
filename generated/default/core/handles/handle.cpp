#include "quillfang_pch.h"

#include "core/handles/handle.h"

#include "rex/logging.h"

namespace qf {
namespace {

Handle& H(Guest g, GuestAddr handle) {
  return g.ref<Handle>(handle);
}
HandleHolder& Holder(Guest g, GuestAddr holder) {
  return g.ref<HandleHolder>(holder);
}

// The release half of HandleRelease and of the handle's destructor.
void LetGo(Guest g, GuestAddr handle) {
  GuestAddr holder = H(g, handle).holder;
  if (!holder) return;
  auto& h = Holder(g, holder);
  h.count = h.count - 1;
  if (h.count == 0) {
    if (GuestAddr target = h.target) g.ref<HandleTarget>(target).holder = 0;
    crt::OperatorDelete(g, holder);
  }
  H(g, handle).holder = 0;
}

}  // namespace

void HandleInit(Guest g, GuestAddr handle) {
  H(g, handle).vtable = kHandleVTable;
  H(g, handle).holder = 0;
}

void HandleConstructEmpty(Guest g, GuestAddr handle) {
  HandleInit(g, handle);
  H(g, handle).vtable = kHandleVTable;
  HandleRelease(g, handle, 0);
}

void HandleRelease(Guest g, GuestAddr handle, GuestAddr target) {
  LetGo(g, handle);
  if (!target) return;
  auto& t = g.ref<HandleTarget>(target);
  if (GuestAddr holder = t.holder) {
    H(g, handle).holder = holder;
    Holder(g, holder).count = Holder(g, holder).count + 1;
    return;
  }
  GuestAddr holder = crt::OperatorNew(g, sizeof(HandleHolder));
  if (!holder) {
    rex::HandleLog().error("no memory for the holder of 0x{:08X}; the handle stays empty", target);
    return;
  }
  Holder(g, holder).target = target;
  Holder(g, holder).result = 0;
  Holder(g, holder).count = 1;
  t.holder = holder;
  H(g, handle).holder = holder;
}

GuestAddr HandleGet(Guest g, GuestAddr handle) {
  GuestAddr holder = H(g, handle).holder;
  return holder ? GuestAddr(Holder(g, holder).target) : 0;
}

GuestAddr HandleGetUnchecked(Guest g, GuestAddr handle) {
  return Holder(g, H(g, handle).holder).target;
}

uint32_t HandleGetResult(Guest g, GuestAddr handle) {
  GuestAddr holder = H(g, handle).holder;
  return holder ? uint32_t(Holder(g, holder).result) : 0;
}

void HandleDeleteTarget(Guest g, GuestAddr handle) {
  if (GuestAddr target = HandleGet(g, handle)) {
    rex::CallVirtual(g, target, HandleTarget::kSlotDeletingDestructor, 1u);
  }
}

void Handle::Destruct(Guest g, GuestAddr handle) {
  H(g, handle).vtable = kHandleVTable;
  LetGo(g, handle);
}

void HandleTarget::Construct(Guest g, GuestAddr object) {
  auto& t = g.ref<HandleTarget>(object);
  t.vtable = kHandleTargetVTable;
  t.holder = 0;
}

void HandleTarget::Destruct(Guest g, GuestAddr object) {
  auto& t = g.ref<HandleTarget>(object);
  t.vtable = kHandleTargetVTable;
  if (GuestAddr holder = t.holder) Holder(g, holder).target = 0;
  t.holder = 0;
}

}  // namespace qf
