// Files of the Win32-style layer: guest file names through the runtime's device prefix into the
// game data root, synchronous and overlapped reads, the 20-byte OVERLAPPED record, cancel and
// close. Where the bytes come from is a FileBackend: host files under the game data root, or a
// scripted double in tests. Thread-safe: overlapped reads complete on another host thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xapi/xevent.h"
#include "platform/xapi/xobject.h"
#include "rex/ppc/memory.h"
#include "rex/xstatus.h"

namespace qf::xapi {

using rex::be;

inline constexpr uint32_t kGenericRead = 0x80000000u;
inline constexpr uint32_t kGenericWrite = 0x40000000u;
inline constexpr uint32_t kCreateAlways = 2;
inline constexpr uint32_t kOpenExisting = 3;
inline constexpr uint32_t kFileFlagOverlapped = 0x40000000u;
inline constexpr uint32_t kFileFlagNoBuffering = 0x20000000u;

// The guest's OVERLAPPED record. The platform writes status and transferred when a read ends, then
// signals the event.
struct Overlapped {
  be<uint32_t> status;       // rex::kStatusPending while the read is in flight
  be<uint32_t> transferred;  // bytes read
  be<uint32_t> offset;       // file offset of the read, low word
  be<uint32_t> offset_high;
  be<uint32_t> event;  // event handle, or 0
};
static_assert(offsetof(Overlapped, transferred) == 4);
static_assert(offsetof(Overlapped, offset) == 8);
static_assert(offsetof(Overlapped, offset_high) == 12);
static_assert(offsetof(Overlapped, event) == 16);
static_assert(sizeof(Overlapped) == 20);

uint32_t StatusFromError(uint32_t error);
uint32_t ErrorFromStatus(uint32_t status);

// How a read went: a Win32 error (0 for success) and the bytes moved.
struct IoResult {
  uint32_t error = 0;
  uint32_t transferred = 0;
};

class File;
class FileSource;

// One overlapped read from the moment ReadFile issues it until it completes. Completion writes the
// guest's OVERLAPPED record and signals its event, from whichever thread completes it.
class IoRequest {
 public:
  IoRequest(std::shared_ptr<File> file, uint8_t* base, GuestAddr buffer, uint32_t count,
            uint64_t offset, GuestAddr overlapped, uint32_t event_handle,
            std::shared_ptr<Event> event);
  uint64_t offset() const { return offset_; }
  uint32_t count() const { return count_; }
  GuestAddr buffer() const { return buffer_; }
  GuestAddr overlapped() const { return overlapped_; }
  uint32_t event_handle() const { return event_handle_; }
  File& file() const { return *file_; }

  // Reads the request's range of the file into guest memory (at most `limit` bytes), blocking.
  IoResult ReadFrom(FileSource& source, uint32_t limit = 0xFFFFFFFFu);
  // Ends the request; only the first call counts.
  void Complete(IoResult result);
  bool done() const;
  IoResult result() const;
  bool WaitDone(std::chrono::milliseconds timeout) const;

 private:
  const std::shared_ptr<File> file_;
  uint8_t* const base_;
  const GuestAddr buffer_;
  const uint32_t count_;
  const uint64_t offset_;
  const GuestAddr overlapped_;
  const uint32_t event_handle_;
  const std::shared_ptr<Event> event_;
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  bool done_ = false;
  IoResult result_;
};

// An open file of a backend. Thread-safe.
class FileSource {
 public:
  virtual ~FileSource() = default;
  virtual uint64_t size() const = 0;
  // Reads up to `count` bytes at `offset` into host memory, blocking; fewer only at the end.
  virtual IoResult Read(uint64_t offset, uint8_t* dest, uint32_t count) = 0;
  // Begins an overlapped read: completes it at once or later from any thread (answer 0), or
  // refuses it with a Win32 error (the request is then dropped uncompleted).
  virtual uint32_t StartRead(const std::shared_ptr<IoRequest>& request) = 0;
  // Asks an outstanding read to stop. It may complete as aborted (error 995) now or later, or
  // finish normally when it is already under way.
  virtual void Cancel(const std::shared_ptr<IoRequest>& request) {}
};

// An open file that can also be written (a file created on a mounted device). Thread-safe.
class FileSink : public FileSource {
 public:
  // Writes `count` bytes at `offset` from host memory; a Win32 error, or 0 when all were written.
  virtual uint32_t Write(uint64_t offset, const uint8_t* data, uint32_t count) = 0;
};

// The files of a device other than "game:" that another layer mounts (an open content package).
// `name` is what follows "<device>:" in the guest's file name, separators included; the device
// decides which names it accepts.
class DeviceFiles {
 public:
  virtual ~DeviceFiles() = default;
  virtual std::shared_ptr<FileSource> Open(const std::string& name, uint32_t& error) = 0;
  // Creates the file, or replaces it (disposition 2), for writing.
  virtual std::shared_ptr<FileSink> Create(const std::string& name, uint32_t& error) = 0;
};

// Mounts `files` as the device `device` (without the colon; case is ignored), replacing a device of
// that name; nullptr unmounts it. "game" cannot be mounted.
void MountDevice(const std::string& device, std::shared_ptr<DeviceFiles> files);

// Opens a regular host file for reading (a link is followed only when `follow_links`); nullptr
// with error 2 when it is missing, not a regular file or cannot be opened.
std::shared_ptr<FileSource> OpenHostFile(const std::filesystem::path& path, bool follow_links,
                                         uint32_t& error);

class FileBackend {
 public:
  virtual ~FileBackend() = default;
  // Opens `path` (relative to the game data root, '/'-separated, already checked to stay inside
  // it) for reading; nullptr with a Win32 error when it cannot be opened.
  virtual std::shared_ptr<FileSource> Open(const std::string& path, uint32_t& error) = 0;
};

class File : public XObject {
 public:
  File(std::shared_ptr<FileSource> source, std::string path, bool overlapped)
      : source_(std::move(source)), path_(std::move(path)), overlapped_(overlapped) {}
  // A file opened for writing only (`readable` false) or for both.
  File(std::shared_ptr<FileSink> sink, std::string path, bool overlapped, bool readable)
      : source_(sink),
        sink_(std::move(sink)),
        path_(std::move(path)),
        overlapped_(overlapped),
        readable_(readable) {}
  FileSource& source() { return *source_; }
  // Null for a file opened for reading only.
  FileSink* sink() const { return sink_.get(); }
  bool readable() const { return readable_; }
  const std::shared_ptr<FileSource>& shared_source() const { return source_; }
  const std::string& path() const { return path_; }
  bool overlapped() const { return overlapped_; }
  // The file pointer of synchronous reads.
  uint64_t position = 0;
  std::mutex mutex;

 private:
  const std::shared_ptr<FileSource> source_;
  const std::shared_ptr<FileSink> sink_;
  const std::string path_;
  const bool overlapped_;
  const bool readable_ = true;
};

// The folder the "game:" device stands for. Until it is set, every open fails as not found.
void SetGameDataRoot(const std::filesystem::path& root);
std::filesystem::path GameDataRoot();
// Where reads come from; nullptr restores the host files under the game data root.
void SetFileBackend(std::shared_ptr<FileBackend> backend);

// The path under the game data root that a guest file name stands for ("game:\a\b.bin" gives
// "a/b.bin"; separators may be either slash, repeated, and "." is skipped), or nothing when the
// name has no "game:" device or would leave the root ("..", another device or drive prefix).
std::optional<std::string> ResolveGuestPath(std::string_view guest_name);

// CreateFileA: on "game:" only reading existing files (access 0x80000000, disposition 3) is
// supported; on a mounted device also creating a file for writing (access 0x40000000, with or
// without read, disposition 2). Flag 0x40000000 opens for overlapped reads (0x20000000, unbuffered,
// changes nothing here). Answers the handle, or 0xFFFFFFFF with error 2 (not found, an unknown
// device, or a name outside the root) or 5.
uint32_t CreateFileA(Guest g, GuestAddr name, uint32_t access, uint32_t share, GuestAddr security,
                     uint32_t disposition, uint32_t flags, GuestAddr template_file);
// The size's low word (the high word stored at `high` when it is not 0); 0xFFFFFFFF (error 6).
// A file of 4 GiB or more (no console file is) asked for without `high` is refused as too large:
// 0xFFFFFFFF (error 223), never its low word.
uint32_t GetFileSize(Guest g, uint32_t handle, GuestAddr high);
// A synchronous handle reads at its file pointer and blocks; fewer bytes than asked only at the end
// of the file. An overlapped handle needs an OVERLAPPED record: the read starts at its offset and
// either completes at once (1), or is pending (0 with error 997) until the record's event is
// signalled; 0 with another error when it failed. `bytes_read` is written when the read completes
// at once.
uint32_t ReadFile(Guest g, uint32_t handle, GuestAddr buffer, uint32_t count, GuestAddr bytes_read,
                  GuestAddr overlapped);
// Writes synchronously, whatever the handle was opened with: at the offset of the OVERLAPPED
// record when one is given (its status and transferred count are then filled and its event set),
// else at the file pointer. 1 when every byte was written (`bytes_written`, when not 0, gets the
// count), 0 with the error otherwise (5 for a handle not opened for writing).
uint32_t WriteFile(Guest g, uint32_t handle, GuestAddr buffer, uint32_t count,
                   GuestAddr bytes_written, GuestAddr overlapped);
// The outcome of an overlapped read: 1 with the bytes at `bytes`, or 0 with the read's error, or 0
// with error 996 while it is still in flight and `wait` is 0.
uint32_t GetOverlappedResult(Guest g, uint32_t handle, GuestAddr overlapped, GuestAddr bytes,
                             uint32_t wait);
// Asks every outstanding read of the file to stop; they still complete (as aborted, or normally
// when already under way) and signal their events.
uint32_t CancelIo(Guest g, uint32_t handle);

// Overlapped reads not yet completed (all files).
size_t OutstandingReads();

}  // namespace qf::xapi
