/*
 * Turns a game file name into a path on the data device and opens it for one of two kinds of
 * reader. Both go through OpenGameFile and differ only in the flags they pass. LoadFileSync then
 * sizes, allocates, reads and closes in one call, so its caller owns a buffer and no handle;
 * OpenFileForStreaming stops after the open and leaves the handle to its caller.
 */
#include "core/files/file_loading.h"

#include "core/files/memory_kinds.h"
#include "core/main_loop/exit_to_dashboard.h"
#include "platform/crt/crt.h"
#include "platform/crt/crt_exit.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/xapi/xfile.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kShareRead = 1;
// The Win32 flags FILE_FLAG_OVERLAPPED (0x40000000) and FILE_FLAG_NO_BUFFERING (0x20000000)
// combined.
constexpr uint32_t kOverlappedUnbuffered = 0x60000000u;

// Opens `name` on the data device with `flags`; the handle or 0xFFFFFFFF.
uint32_t OpenGameFile(Guest g, GuestAddr name, uint32_t flags) {
  stl::LocalString<stl::String> path(g);
  // A cut-off path could name another file, so a failed build counts as a failed open and gives
  // the same 0xFFFFFFFF.
  if (!BuildFilePath(g, path.addr(), name)) {
    rex::FileLog().error("no memory for the path of '{}'",
                         rex::QuoteForLog(ReadGuestString(g.base, name)));
    return xapi::kInvalidHandleValue;
  }
  return xapi::CreateFileA(g, path.data(), xapi::kGenericRead, kShareRead, 0, xapi::kOpenExisting,
                           flags, 0);
}

}  // namespace

bool BuildFilePath(Guest g, GuestAddr path, GuestAddr name) {
  stl::String::Construct(g, path);
  // The && chain stops at the first step that fails, so a later piece is never appended after a
  // gap.
  return stl::String::AssignText(g, path, g.u32(addr::kDevicePrefixPointer)) &&
         stl::String::AppendRepeated(g, path, 1, char(g.u8(addr::kPathSeparatorText))) &&
         stl::String::AppendText(g, path, name);
}

void MakeFilePath(Guest g, GuestAddr path, GuestAddr name) {
  BuildFilePath(g, path, name);
}

GuestAddr LoadFileSync(Guest g, GuestAddr name, GuestAddr size_out, int32_t kind) {
  // Flags of 0 open the file for buffered, blocking reads, which is why the read below can pass no
  // OVERLAPPED record and ask for the exact size.
  uint32_t handle = OpenGameFile(g, name, 0);
  if (handle == xapi::kInvalidHandleValue) return 0;
  uint32_t size = xapi::GetFileSize(g, handle, 0);
  GuestAddr buffer = AllocMemoryOfKind(g, size, kind);
  if (!buffer) {
    xapi::CloseHandle(g, handle);
    return 0;
  }
  // ReadFile stores its count through a guest address, so the count needs a slot in guest memory,
  // not a host local.
  rex::GuestStackFrame frame(g, 4);
  GuestAddr bytes_read = frame.addr();
  uint32_t ok = xapi::ReadFile(g, handle, buffer, size, bytes_read, 0);
  // The error is fetched before CloseHandle, which may replace it. A short read that reports
  // success, say 4096 of 5000 bytes, is logged with error 0.
  uint32_t error = ok ? 0 : xapi::LastError();
  xapi::CloseHandle(g, handle);
  // A short read is as bad as a failed one: the caller would take a partly filled buffer for the
  // whole file.
  if (!ok || g.u32(bytes_read) != size) {
    rex::FileLog().critical("cannot read '{}': {} of {} bytes (error {}); leaving the game",
                            rex::QuoteForLog(ReadGuestString(g.base, name)), g.u32(bytes_read),
                            size, error);
    ExitToDashboard(g);
    crt::Exit(g, 0);
    // Neither returns in the game; nothing partial is handed out should they.
    FreeMemoryOfKind(g, buffer, kind);
    return 0;
  }
  if (size_out) g.set_u32(size_out, size);
  return buffer;
}

uint32_t OpenFileForStreaming(Guest g, GuestAddr name) {
  return OpenGameFile(g, name, kOverlappedUnbuffered);
}

}  // namespace qf
