#include "rex/runtime.h"

#include <sys/mman.h>

#include <xmmintrin.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "rex/live_guest_threads.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/table_answer.h"
#include "rex/xstatus.h"

namespace rex {

GuestMemory::GuestMemory() {
  void* p = mmap(nullptr, kGuestMappingSize, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) throw std::runtime_error("cannot reserve the guest address space");
  base_ = static_cast<uint8_t*>(p);
}

GuestMemory::~GuestMemory() {
  if (!abandoned_) munmap(base_, kGuestMappingSize);
}

// What an indirect call to an address that nothing answers runs: the call answers 0, in r3 and in
// f1. It notes the address as the slow path does, also when the call came through the table slot
// that now holds it.
void runtime::MissingGuestFunction(PPCContext& ctx, uint8_t*) {
  ctx.indirect_target = uint32_t(ctx.ctr);
  runtime::AnswerZero(ctx);
}

namespace {
std::atomic<Runtime*> g_current{nullptr};
// The cells of the current runtime's set of the empty class-table slots it logged while no
// routine answers address 0 in it, cells that hold none otherwise: what the calls read
// (runtime::EmptySlotLogged).
void PublishEmptySlots(const EmptySlotsLogged* set) {
  runtime::logged_empty_slots.store(set ? set->cells() : runtime::no_logged_slots,
                                    std::memory_order_release);
}
std::atomic<uint32_t> g_held_stacks{0};

// Calls of address 0 ask the runtime again whenever a runtime starts or ends, or a routine is
// registered at 0.
using runtime::MissingGuestFunction;
using runtime::null_calls_answered;

// Addresses outside the indirect-call table (test stand-ins in the guest heap) are looked up in
// the runtime's map under its lock. Each thread keeps its last answers; any registration, in any
// runtime, and every new runtime (which may take the address of one that ended) move the
// generation on and so retire every kept answer.
std::atomic<uint64_t> g_function_generation{1};
struct KeptFunction {
  const Runtime* runtime = nullptr;
  uint32_t guest = 0;
  uint64_t generation = 0;
  GuestFunction fn = nullptr;
  bool reported = false;  // fn is null and the call's log line was settled
};
constexpr uint32_t kKeptFunctions = 64;
thread_local KeptFunction t_kept[kKeptFunctions];
}  // namespace

Runtime::Runtime() : heap_(kGuestHeapBegin, kGuestHeapEnd) {
  // Answers kept for an earlier runtime at this address are not this one's.
  g_function_generation.fetch_add(1, std::memory_order_acq_rel);
  g_current.store(this);
  PublishEmptySlots(&reported_empty_slots_);
  null_calls_answered.store(false, std::memory_order_release);
}

Runtime::Runtime(std::filesystem::path game_data_root, std::filesystem::path user_data_root,
                 std::filesystem::path update_data_root, std::filesystem::path cache_root,
                 std::filesystem::path metadata_root)
    : Runtime() {
  game_data_root_ = std::move(game_data_root);
  user_data_root_ = std::move(user_data_root);
  update_data_root_ = std::move(update_data_root);
  cache_root_ = std::move(cache_root);
  metadata_root_ = std::move(metadata_root);
}

Runtime::~Runtime() {
  // Threads in the middle of their exit finish it first (they give their stacks back); threads
  // that end later leave this runtime alone.
  thread_exits_->Close();
  // The systems go before guest memory (the members' order does that). A guest thread that still
  // runs (the game's threads never end; the process exit does) must not lose its memory.
  bool threads_left;
  {
    std::lock_guard lock(functions_mutex_);
    threads_left = !stacks_.empty();
  }
  if (threads_left) memory_.Abandon();
  Runtime* self = this;
  if (g_current.compare_exchange_strong(self, nullptr)) {
    PublishEmptySlots(nullptr);
    null_calls_answered.store(false, std::memory_order_release);
  }
}

Runtime* Runtime::current() {
  return g_current.load(std::memory_order_acquire);
}

bool Runtime::Setup(const PPCImageInfo& info) {
  if (info.code_base != kCodeBase ||
      uint64_t(info.code_base) + info.code_size > kIndirectTableBase ||
      uint64_t(info.image_base) + info.image_size != kIndirectTableBase) {
    CoreLog().error(
        "image description does not match this program's layout (code 0x{:08X}+0x{:X}, image "
        "0x{:08X}+0x{:X})",
        info.code_base, info.code_size, info.image_base, info.image_size);
    return false;
  }
  image_info_ = &info;
  size_t count = 0;
  for (const GuestFunctionRecord* r = info.function_table; r && (r->guest || r->host); ++r) {
    RegisterFunction(uint32_t(r->guest), r->host);
    ++count;
  }
  CoreLog().debug("indirect-call table filled with {} functions", count);
  return true;
}

uint32_t Runtime::Setup(const PPCImageInfo& info, RuntimeConfig config) {
  if (!Setup(info)) return rex::kStatusInvalidParameter;
  if (!kernel_state_) kernel_state_ = std::make_unique<system::KernelState>(*this);
  if (config.kernel_init) {
    if (uint32_t status = config.kernel_init(*kernel_state_); XFailed(status)) {
      CoreLog().error("kernel set-up failed: {:08X}", status);
      return status;
    }
  }
  graphics_system_ = std::move(config.graphics);
  gpu_plugin_ = std::move(config.gpu_plugin);
  if (config.input_factory) input_system_ = config.input_factory(window_ != nullptr);
  if (config.audio_factory) {
    audio_system_ = config.audio_factory(this);
    if (audio_system_) {
      if (uint32_t status = audio_system_->Setup(); XFailed(status)) {
        CoreLog().warn("audio set-up failed ({:08X}); running without sound", status);
        audio_system_.reset();
      }
    }
  }
  return rex::kStatusSuccess;
}

std::optional<std::filesystem::path> Runtime::ResolveGuestPath(std::string_view guest_path,
                                                               std::string* why) const {
  auto fail = [&](std::string reason) -> std::optional<std::filesystem::path> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::string_view rest = guest_path;
  if (size_t colon = rest.find(':'); colon != std::string_view::npos) {
    std::string device(rest.substr(0, colon));
    std::transform(device.begin(), device.end(), device.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (device != "game" && device != "d") {
      return fail(fmt::format("there is no device '{}:'", rest.substr(0, colon)));
    }
    rest.remove_prefix(colon + 1);
  }
  if (game_data_root_.empty()) return fail("there is no game data folder");
  std::filesystem::path host = game_data_root_;
  bool any = false;
  while (!rest.empty()) {
    size_t sep = rest.find_first_of("\\/");
    std::string_view part = rest.substr(0, sep);
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") return fail("the path leaves the game data folder");
    host /= std::string(part);
    any = true;
  }
  if (!any) return fail("the path names no file");
  return host;
}

uint32_t Runtime::LoadXexImage(std::string_view guest_path) {
  auto fail = [&](uint32_t status, std::string_view why) {
    CoreLog().error("Cannot load {}: {}", QuoteForLog(guest_path), why);
    last_load_error_ = why;
    return status;
  };
  last_load_error_.clear();
  std::string why;
  auto host = ResolveGuestPath(guest_path, &why);
  if (!host) return fail(rex::kStatusObjectNameInvalid, why);
  std::error_code ec;
  auto status = std::filesystem::status(*host, ec);
  if (!std::filesystem::exists(status)) {
    return fail(rex::kStatusObjectNameNotFound, fmt::format("no file {}", QuotePathForLog(*host)));
  }
  if (!std::filesystem::is_regular_file(status)) {
    return fail(rex::kStatusObjectNameNotFound,
                fmt::format("{} is not a file", QuotePathForLog(*host)));
  }
  constexpr uintmax_t kMaxImageFile = 256u << 20;
  uintmax_t size = std::filesystem::file_size(*host, ec);
  if (ec) return fail(rex::kStatusIoDeviceError, ec.message());
  if (size > kMaxImageFile) {
    return fail(rex::kStatusInvalidImageFormat,
                fmt::format("the file is {} bytes, larger than any image", size));
  }
  std::vector<uint8_t> file(size);
  {
    std::ifstream in(*host, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(file.data()), std::streamsize(size))) {
      return fail(rex::kStatusIoDeviceError, fmt::format("cannot read {}", QuotePathForLog(*host)));
    }
  }
  xex::XexModule module;
  if (uint32_t s = xex::ParseHeaders(file, module, why); XFailed(s)) return fail(s, why);

  // The translated code was built for one image range: an image elsewhere, or larger, would
  // not be the code the program runs, and could overwrite the indirect-call table.
  uint64_t lo = image_info_ ? image_info_->image_base : kImageBase;
  uint64_t hi = image_info_ ? lo + image_info_->image_size : uint64_t(kIndirectTableBase);
  if (module.image_base < lo || uint64_t(module.image_base) + module.image_size > hi) {
    return fail(rex::kStatusConflictingAddresses,
                fmt::format("the image at 0x{:08X} (0x{:X} bytes) lies outside the translated "
                            "code's image range 0x{:08X}-0x{:08X}",
                            module.image_base, module.image_size, lo, hi));
  }
  if (uint32_t s = xex::LoadImage(file, module, base(), why); XFailed(s)) return fail(s, why);

  if (!kernel_state_) kernel_state_ = std::make_unique<system::KernelState>(*this);
  kernel_state_->set_title_id(module.title_id);
  CoreLog().info(
      "Loaded {}: image 0x{:08X} (0x{:X} bytes), entry 0x{:08X}, title {:08X}, {} "
      "import libraries",
      guest_path, module.image_base, module.image_size, module.entry_point, module.title_id,
      module.import_libraries.size());
  for (const auto& lib : module.import_libraries) {
    CoreLog().debug("  imports {} version {:08X}: {} records", lib.name, lib.version,
                    lib.records.size());
  }
  module_ = std::move(module);
  return rex::kStatusSuccess;
}

system::object_ref<system::XThread> Runtime::PrepareModuleLaunch() {
  if (!module_) {
    CoreLog().error("cannot launch: no image is loaded");
    return nullptr;
  }
  if (!kernel_state_) kernel_state_ = std::make_unique<system::KernelState>(*this);
  // The image's own stack size, within what the guest heap can reasonably give.
  constexpr uint32_t kMinStack = 64 * 1024, kMaxStack = 16 * 1024 * 1024;
  uint32_t stack =
      module_->default_stack_size ? module_->default_stack_size : kDefaultGuestStackSize;
  stack = (std::clamp(stack, kMinStack, kMaxStack) + 4095) & ~4095u;
  auto thread = system::XThread::Create(*kernel_state_, {.entry = module_->entry_point,
                                                         .stack_size = stack,
                                                         .suspended = true,
                                                         .hardware_thread = 0,
                                                         .name = "Main XThread"});
  if (thread) {
    CoreLog().debug("guest main thread {} ready at 0x{:08X} with a {} KiB stack",
                    thread->thread_id(), module_->entry_point, stack / 1024);
  }
  return thread;
}

namespace {
// The indirect-call slot of `guest`, or null when the table does not cover it.
uint8_t* TableSlot(uint8_t* base, uint32_t guest) {
  const uint32_t index = IndirectSlotIndex(guest);
  return index < kIndirectSlots ? base + IndirectSlotOffset(index) : nullptr;
}
}  // namespace

void Runtime::RegisterFunction(uint32_t guest, GuestFunction fn) {
  std::lock_guard lock(functions_mutex_);
  if (uint8_t* slot = TableSlot(base(), guest)) std::memcpy(slot, &fn, sizeof fn);
  if (fn) {
    extra_functions_[guest] = fn;
  } else {
    extra_functions_.erase(guest);
  }
  if (guest == 0 && this == current()) {
    PublishEmptySlots(fn ? nullptr : &reported_empty_slots_);
    null_calls_answered.store(false, std::memory_order_release);
  }
  g_function_generation.fetch_add(1, std::memory_order_acq_rel);
}

namespace {
// The thread's kept answer for `guest` in `rt`, filled from the map when it is not kept.
template <class Find>
KeptFunction& Kept(const Runtime* rt, uint32_t guest, Find find) {
  const uint64_t generation = g_function_generation.load(std::memory_order_acquire);
  KeptFunction& kept = t_kept[(guest >> 2) % kKeptFunctions];
  if (kept.runtime != rt || kept.guest != guest || kept.generation != generation) {
    kept = {rt, guest, generation, find(), false};
  }
  return kept;
}
}  // namespace

GuestFunction Runtime::LookupFunction(uint32_t guest) const {
  return Kept(this, guest, [&] { return FindFunction(guest); }).fn;
}

GuestFunction Runtime::FindFunction(uint32_t guest) const {
  std::lock_guard lock(functions_mutex_);
  auto it = extra_functions_.find(guest);
  return it != extra_functions_.end() ? it->second : nullptr;
}

// A call of an address that nothing answers is logged the first time; from then on it is answered
// without a search: from its table slot, which now holds the answer, at once on the call's own
// path for address 0, or from the thread's kept answer for any other address.
GuestFunction Runtime::ResolveIndirectFunction(uint32_t guest) {
  KeptFunction& kept = Kept(this, guest, [&] { return FindFunction(guest); });
  if (kept.fn) return kept.fn;
  if (!kept.reported) {
    if (reported_missing_.First(guest)) {
      CoreLog().warn("guest function 0x{:08X} is not built; the call returns 0", guest);
    }
    kept.reported = true;
    std::lock_guard lock(functions_mutex_);
    if (!extra_functions_.contains(guest)) {
      if (uint8_t* slot = TableSlot(base(), guest)) {
        const GuestFunction missing = &MissingGuestFunction;
        std::memcpy(slot, &missing, sizeof missing);
      }
      if (guest == 0 && this == current()) {
        null_calls_answered.store(true, std::memory_order_release);
      }
    }
  }
  return &MissingGuestFunction;
}

bool Runtime::InitContext(PPCContext& ctx, uint32_t stack_size) {
  std::memset(&ctx, 0, sizeof ctx);
  uint32_t stack = heap_.Alloc(stack_size, 4096);
  if (!stack) return false;
  uint32_t abandoned = 0;
  {
    std::lock_guard lock(functions_mutex_);
    auto [it, added] = stacks_.try_emplace(reinterpret_cast<uintptr_t>(&ctx), stack);
    if (added) {
      g_held_stacks.fetch_add(1, std::memory_order_acq_rel);
    } else {
      abandoned = std::exchange(it->second, stack);
    }
  }
  // A context set up again starts on the new stack; the one it had is nobody's any more.
  if (abandoned) {
    CoreLog().debug("a guest context set up again frees its stack at 0x{:08X}", abandoned);
    heap_.Free(abandoned);
  }
  // The stack grows down from the top of its block; leave room for the first frame's header.
  ctx.r1.u64 = stack + stack_size - 256;
  ctx.r13.u64 = stack;  // thread block: the bottom of the stack block stands in for it
  ctx.msr = 0x8000;
  ctx.fpcr = _mm_getcsr() & ~0x8040u;
  return true;
}

void Runtime::FreeContextStack(const PPCContext& ctx) {
  uint32_t stack = 0;
  {
    std::lock_guard lock(functions_mutex_);
    auto it = stacks_.find(reinterpret_cast<uintptr_t>(&ctx));
    if (it == stacks_.end()) return;
    stack = it->second;
    stacks_.erase(it);
  }
  g_held_stacks.fetch_sub(1, std::memory_order_acq_rel);
  heap_.Free(stack);
}

uint32_t HeldContextStacks() {
  return g_held_stacks.load(std::memory_order_acquire);
}

namespace runtime {
// Where the call did not find its slot logged: the slot's first call, which logs it, and every
// call while no runtime answers empty slots.
void AnswerEmptySlot(PPCContext& ctx, uint8_t* base, uint32_t table, uint32_t slot) {
  Runtime* rt = Runtime::current();
  if (rt && logged_empty_slots.load(std::memory_order_acquire) != no_logged_slots) {
    if (rt->FirstEmptySlotCall(table, slot)) {
      CoreLog().warn("slot {} of the class table at 0x{:08X} reads 0; the call returns 0", slot,
                     table);
    }
    AnswerNullCall(ctx);
    return;
  }
  ctx.indirect_target = 0;
  ctx.ctr = 0;
  ResolveIndirectFunction(0)(ctx, base);
}

GuestFunction ResolveIndirectFunction(uint32_t guest) {
  if (Runtime* rt = Runtime::current()) return rt->ResolveIndirectFunction(guest);
  CoreLog().error("indirect call to 0x{:08X} with no runtime", guest);
  return &MissingGuestFunction;
}
}  // namespace runtime

uint64_t chrono::Clock::QueryGuestTickCount() {
  static const auto start = std::chrono::steady_clock::now();
  auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
          .count();
  return uint64_t(ns) / 20;  // 50 MHz
}

}  // namespace rex
