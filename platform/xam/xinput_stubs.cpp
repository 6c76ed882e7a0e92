/*
 * Answers the three controller imports with 1167 in r3 through one helper, which takes the shared
 * input mutex first, so a query waits while another thread holds it.
 */
#include "platform/xam/xinput_stubs.h"

namespace qf {

std::recursive_mutex& GetInputMutex() {
  static std::recursive_mutex* mutex = new std::recursive_mutex;  // lives through exit
  return *mutex;
}

namespace {
void AnswerNotConnected(rex::PPCContext& ctx) {
  std::lock_guard lock(GetInputMutex());
  ctx.r3.u64 = rex::kErrorDeviceNotConnected;
}
}  // namespace

void __imp__XamInputGetCapabilities(rex::PPCContext& ctx, uint8_t*) {
  AnswerNotConnected(ctx);
}
void __imp__XamInputGetState(rex::PPCContext& ctx, uint8_t*) {
  AnswerNotConnected(ctx);
}
void __imp__XamInputSetState(rex::PPCContext& ctx, uint8_t*) {
  AnswerNotConnected(ctx);
}

}  // namespace qf
