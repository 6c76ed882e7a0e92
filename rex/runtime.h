// The runtime stand-in: guest memory, the function and indirect-call tables, the guest heap and
// guest thread contexts. One Runtime is current at a time (the program's, or a test's).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "rex/audio/audio_system.h"
#include "rex/graphics/graphics_system.h"
#include "rex/guest_clock.h"
#include "rex/guest_heap.h"
#include "rex/guest_thread.h"
#include "rex/input/input_system.h"
#include "rex/kernel/kernel_state.h"
#include "rex/kernel/kernel_thread.h"
#include "rex/log_once.h"
#include "rex/ppc/context.h"
#include "rex/ppc/image.h"
#include "rex/ppc/resolver.h"
#include "rex/runtime_data.h"
#include "rex/xex/xex_module.h"

namespace rex::ui {
class ImGuiDrawer;
class Window;
class WindowedAppContext;
}  // namespace rex::ui

namespace rex {

class Runtime;
// The runtime dispatches guest calls (the function and indirect-call tables); systems that call
// guest code back are given it under this name.
using FunctionDispatcher = Runtime;

// What the application hands the runtime at set-up: the graphics system it loaded (or none) and
// the factories of the audio and input systems and the kernel's set-up.
struct RuntimeConfig {
  std::unique_ptr<system::IGraphicsSystem> graphics;  // null: no GPU emulation
  std::string gpu_plugin;
  // Given the runtime as the dispatcher of guest calls. May return null: no audio.
  std::function<std::unique_ptr<audio::AudioSystem>(FunctionDispatcher* dispatcher)> audio_factory;
  // Given whether the runtime has a window (host controller drivers need one). May return null.
  std::function<std::unique_ptr<input::InputSystem>(bool has_window)> input_factory;
  std::function<uint32_t(system::KernelState&)> kernel_init;
  uint64_t reserved = 0;  // passed on unchanged
};

// The reserved 4 GiB + 4 KiB mapping of the guest address space. Pages are committed by the host
// kernel on first touch.
class GuestMemory {
 public:
  GuestMemory();
  ~GuestMemory();
  GuestMemory(const GuestMemory&) = delete;
  GuestMemory& operator=(const GuestMemory&) = delete;
  uint8_t* base() const { return base_; }
  // Keeps the mapping for the rest of the process: guest threads that may still run at
  // tear-down keep valid memory until the process ends.
  void Abandon() { abandoned_ = true; }

 private:
  uint8_t* base_ = nullptr;
  bool abandoned_ = false;
};

// Where the stand-in places guest data it owns. The heap sits below the runtime's data (which the
// indirect-call table covers), clear of the image and the table.
inline constexpr uint32_t kGuestHeapBegin = 0x40000000u;
inline constexpr uint32_t kGuestHeapEnd = kRuntimeDataBegin;
inline constexpr uint32_t kDefaultGuestStackSize = 256 * 1024;

using runtime::EmptySlotsLogged;

class Runtime {
 public:
  Runtime();
  // The five folders: the game data root (where "game:\" and "d:\" lead), user data, title
  // update data, caches and title metadata. Empty folders are allowed.
  Runtime(std::filesystem::path game_data_root, std::filesystem::path user_data_root,
          std::filesystem::path update_data_root, std::filesystem::path cache_root,
          std::filesystem::path metadata_root);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime in use (set by construction, cleared by destruction), or nullptr.
  static Runtime* current();

  uint8_t* base() const { return memory_.base(); }
  GuestHeap& heap() { return heap_; }
  // The guest data the runtime lays out for the game (run-time class tables, data blocks).
  RuntimeData& data() { return data_; }
  const PPCImageInfo* image_info() const { return image_info_; }

  // Reads the image description and fills the indirect-call table from its function table.
  // Returns false (and logs why) when the description does not fit this program's layout.
  bool Setup(const PPCImageInfo& info);
  // The full set-up: the image description as above, then the kernel state, the kernel's set-up,
  // the graphics system given, and the input and audio systems the factories make. Returns
  // rex::kStatusSuccess or a failure status (0x40000000 and above) with a log line.
  uint32_t Setup(const PPCImageInfo& info, RuntimeConfig config);

  // Loads the executable image at a guest path ("game:\default.xex"; "game:\" and "d:\" lead
  // to the game data root, a path without a device is taken inside it) into guest memory. The
  // image must lie inside the image range of the description given to Setup (or this program's
  // layout). Returns rex::kStatusSuccess or a failure status with a log line that says why; the
  // reason stays readable through last_load_error() until the next load.
  uint32_t LoadXexImage(std::string_view guest_path);
  const std::string& last_load_error() const { return last_load_error_; }
  // The host file a guest path names, or nothing (with the reason) for a device this runtime
  // does not have, a path that leaves its device's folder, or no game data root.
  std::optional<std::filesystem::path> ResolveGuestPath(std::string_view guest_path,
                                                        std::string* why = nullptr) const;
  // The loaded image, or null.
  const xex::XexModule* executable_module() const { return module_ ? &*module_ : nullptr; }

  // The guest main thread at the image's entry point, created suspended; null (with a log line)
  // when no image is loaded or the thread could not be made.
  system::object_ref<system::XThread> PrepareModuleLaunch();

  system::KernelState* kernel_state() const { return kernel_state_.get(); }
  input::InputSystem* input_system() const { return input_system_.get(); }
  audio::AudioSystem* audio_system() const { return audio_system_.get(); }
  system::IGraphicsSystem* graphics_system() const { return graphics_system_.get(); }
  const std::string& gpu_plugin() const { return gpu_plugin_; }

  // What the application shares with the runtime; not owned.
  ui::WindowedAppContext* app_context() const { return app_context_; }
  void set_app_context(ui::WindowedAppContext* context) { app_context_ = context; }
  ui::Window* window() const { return window_; }
  void set_window(ui::Window* window) { window_ = window; }
  ui::ImGuiDrawer* imgui_drawer() const { return imgui_drawer_; }
  void set_imgui_drawer(ui::ImGuiDrawer* drawer) { imgui_drawer_ = drawer; }

  const std::filesystem::path& game_data_root() const { return game_data_root_; }
  const std::filesystem::path& user_data_root() const { return user_data_root_; }
  const std::filesystem::path& update_data_root() const { return update_data_root_; }
  const std::filesystem::path& cache_root() const { return cache_root_; }
  const std::filesystem::path& metadata_root() const { return metadata_root_; }

  // The guest C runtime heap (see kernel::crt::InitHeap); 0 when none.
  uint32_t crt_heap_base() const { return crt_heap_base_; }
  uint32_t crt_heap_size() const { return crt_heap_size_; }
  void SetCrtHeap(uint32_t base, uint32_t size) {
    crt_heap_base_ = base;
    crt_heap_size_ = size;
  }

  // Answers `guest` with `fn` from now on: writes the indirect-call slot when the table covers the
  // address (see kIndirectFirst), and keeps it for ResolveIndirectFunction otherwise.
  void RegisterFunction(uint32_t guest, GuestFunction fn);
  GuestFunction LookupFunction(uint32_t guest) const;

  // Gives a fresh context a guest stack, r13 and the initial floating-point control word; a
  // context set up again gets a new stack, and the one it had is freed. Returns false when no
  // stack could be allocated (a stack it had stays held until FreeContextStack).
  bool InitContext(PPCContext& ctx, uint32_t stack_size = kDefaultGuestStackSize);
  void FreeContextStack(const PPCContext& ctx);
  // Shared with every guest thread made on this runtime (see GuestThreadExits).
  const std::shared_ptr<GuestThreadExits>& thread_exits() const { return thread_exits_; }

  // The slow path of an indirect call. Never returns something uncallable. An address that
  // nothing answers is logged once; later calls of it take no lock and search nothing.
  GuestFunction ResolveIndirectFunction(uint32_t guest);
  // True for the first call in this runtime through slot `slot` of the class table at `table`
  // that reads 0: the call that logs it (see runtime::AnswerEmptySlot).
  bool FirstEmptySlotCall(uint32_t table, uint32_t slot) {
    return reported_empty_slots_.First(runtime::EmptySlotKey(table, slot));
  }

 private:
  GuestMemory memory_;
  GuestHeap heap_;
  RuntimeData data_;
  const PPCImageInfo* image_info_ = nullptr;
  GuestFunction FindFunction(uint32_t guest) const;  // the map, under the lock

  mutable std::mutex functions_mutex_;
  std::unordered_map<uint32_t, GuestFunction> extra_functions_;
  OnceKeys<uint32_t> reported_missing_;  // addresses logged as not built
  EmptySlotsLogged reported_empty_slots_;
  std::unordered_map<uintptr_t, uint32_t> stacks_;  // context address -> stack block
  std::shared_ptr<GuestThreadExits> thread_exits_ = std::make_shared<GuestThreadExits>();

  std::filesystem::path game_data_root_, user_data_root_, update_data_root_, cache_root_,
      metadata_root_;
  ui::WindowedAppContext* app_context_ = nullptr;
  ui::Window* window_ = nullptr;
  ui::ImGuiDrawer* imgui_drawer_ = nullptr;
  std::string gpu_plugin_;
  std::optional<xex::XexModule> module_;
  std::string last_load_error_;
  uint32_t crt_heap_base_ = 0, crt_heap_size_ = 0;
  // Declared last so that they go first: they use guest memory and the heap.
  std::unique_ptr<system::KernelState> kernel_state_;
  std::unique_ptr<system::IGraphicsSystem> graphics_system_;
  std::unique_ptr<audio::AudioSystem> audio_system_;
  std::unique_ptr<input::InputSystem> input_system_;
};

}  // namespace rex
