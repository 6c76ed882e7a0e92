/*
 * Lets handles and their target meet in one counted holder, so that either side can go first.
 * HandleRelease creates the holder at the first reference or joins the existing one, LetGo gives a
 * count back and frees the holder at zero, and the target's destructor only cuts its own link. The
 * count covers handles alone, never the target. A handle must be initialised before its first
 * release, because LetGo trusts the holder word it finds.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"

#include "rex/logging.h"

namespace qf {
namespace {

// The release half of HandleRelease and of the handle's destructor.
void LetGo(Guest g, GuestAddr handle) {
  GuestAddr holder = g.ref<Handle>(handle).holder;
  if (!holder) return;
  auto& h = g.ref<HandleHolder>(holder);
  h.count = h.count - 1;
  if (h.count == 0) {
    // A live target must forget the holder before it is freed, or the next handle to that target
    // would join freed memory.
    if (GuestAddr target = h.target) g.ref<HandleTarget>(target).holder = 0;
    crt::OperatorDelete(g, holder);
  }
  g.ref<Handle>(handle).holder = 0;
}

}  // namespace

void HandleInit(Guest g, GuestAddr handle) {
  g.ref<Handle>(handle).vtable = Handle::kVTable;
  g.ref<Handle>(handle).holder = 0;
}

void HandleConstructEmpty(Guest g, GuestAddr handle) {
  HandleInit(g, handle);
  g.ref<Handle>(handle).vtable = Handle::kVTable;
  HandleRelease(g, handle, 0);
}

void HandleRelease(Guest g, GuestAddr handle, GuestAddr target) {
  // Letting go comes first, even for the same target: its sole handle frees the holder and gets a
  // new one, whose result is 0 again.
  LetGo(g, handle);
  if (!target) return;
  auto& t = g.ref<HandleTarget>(target);
  if (GuestAddr holder = t.holder) {
    g.ref<Handle>(handle).holder = holder;
    g.ref<HandleHolder>(holder).count = g.ref<HandleHolder>(holder).count + 1;
    return;
  }
  GuestAddr holder = crt::OperatorNew(g, sizeof(HandleHolder));
  if (!holder) {
    rex::HandleLog().error("no memory for the holder of 0x{:08X}; the handle stays empty", target);
    return;
  }
  g.ref<HandleHolder>(holder).target = target;
  g.ref<HandleHolder>(holder).result = 0;
  g.ref<HandleHolder>(holder).count = 1;
  t.holder = holder;
  g.ref<Handle>(handle).holder = holder;
}

GuestAddr HandleGetUnchecked(Guest g, GuestAddr handle) {
  return g.ref<HandleHolder>(g.ref<Handle>(handle).holder).target;
}

uint32_t HandleGetResult(Guest g, GuestAddr handle) {
  GuestAddr holder = g.ref<Handle>(handle).holder;
  return holder ? uint32_t(g.ref<HandleHolder>(holder).result) : 0;
}

void HandleDeleteTarget(Guest g, GuestAddr handle) {
  // A destroyed target reads 0, so a second call does nothing.
  if (GuestAddr target = HandleGet(g, handle)) {
    rex::CallVirtual(g, target, HandleTarget::kSlotDeletingDestructor, 1u);
  }
}

void Handle::Destruct(Guest g, GuestAddr handle) {
  g.ref<Handle>(handle).vtable = Handle::kVTable;
  LetGo(g, handle);
}

void HandleTarget::Construct(Guest g, GuestAddr object) {
  auto& t = g.ref<HandleTarget>(object);
  t.vtable = HandleTarget::kVTable;
  t.holder = 0;
}

void HandleTarget::Destruct(Guest g, GuestAddr object) {
  auto& t = g.ref<HandleTarget>(object);
  t.vtable = HandleTarget::kVTable;
  // The holder itself stays, since the remaining handles still point to it; the last of them frees
  // it.
  if (GuestAddr holder = t.holder) g.ref<HandleHolder>(holder).target = 0;
  t.holder = 0;
}

}  // namespace qf
