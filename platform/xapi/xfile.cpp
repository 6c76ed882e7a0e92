/*
 * Serves the guest's file calls. CreateFileA finds a source or sink, on a mounted device or below
 * the game data root, and wraps it in a File handle. Synchronous transfers finish inside the call.
 * An overlapped read becomes an IoRequest that is listed as in flight, handed to the source's
 * StartRead and ended by Complete, which fills the guest's record and sets its event; host files
 * do this on one worker thread. GetOverlappedResult, CancelIo and DrainAll find unfinished reads
 * through the in-flight list.
 */
#include "platform/xapi/xfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <deque>
#include <map>
#include <thread>
#include <vector>

#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "rex/thread_name.h"

namespace qf::xapi {
namespace fs = std::filesystem;
namespace {

// --- Status words ---------------------------------------------------------------------------

struct StatusPair {
  uint32_t error;
  uint32_t status;
};
// Searched in both directions, so an error stored in a record as a status comes back as the same
// error: 998 is stored as 0xC0000005 and read back as 998. An error with no row, such as
// kErrorAccessDenied, comes back as kErrorGenFailure, so add a row for any error that must survive
// the trip.
constexpr StatusPair kStatusTable[] = {
    {rex::kErrorSuccess, rex::kStatusSuccess},
    {rex::kErrorHandleEof, rex::kStatusEndOfFile},
    {rex::kErrorOperationAborted, rex::kStatusCancelled},
    {rex::kErrorReadFault, 0xC000009Cu},  // device data error
    {23, 0xC000003Fu},                    // CRC error
    {rex::kErrorInvalidParameter, 0xC000000Du},
    {rex::kErrorNotEnoughMemory, 0xC0000017u},
    {rex::kErrorInvalidHandle, 0xC0000008u},
    {998, 0xC0000005u},  // no access
};

// --- Settings -------------------------------------------------------------------------------

struct Settings {
  // Guards the root, the backend and the device map. It is held only to read or change them, not
  // while a file is opened.
  std::mutex mutex;
  fs::path root;
  // Null until first needed, when Backend() puts the host's files here; setting a null backend
  // therefore goes back to them.
  std::shared_ptr<FileBackend> backend;
  std::map<std::string, std::shared_ptr<DeviceFiles>> devices;  // by lower-case name
  rex::OnceFlag no_root_noted;                                  // again after each new root
};
Settings& settings() {
  // Deliberately never destroyed, so threads still running at exit can use it.
  static auto* s = new Settings;
  return *s;
}

// --- Reads in flight ------------------------------------------------------------------------

struct InFlight {
  std::mutex mutex;
  // Holds a reference to each request from just before it starts until it completes or is refused.
  std::vector<std::shared_ptr<IoRequest>> requests;
};
void DrainAll();
InFlight& in_flight() {
  static auto* f = [] {
    auto* flight = new InFlight;
    // Registered once, when the list is first made. The open paths call in_flight() for this
    // effect alone.
    AddResetHook(DrainAll);
    return flight;
  }();
  return *f;
}

void Track(const std::shared_ptr<IoRequest>& r) {
  std::lock_guard lock(in_flight().mutex);
  in_flight().requests.push_back(r);
}
void Untrack(const IoRequest* r) {
  std::lock_guard lock(in_flight().mutex);
  auto& v = in_flight().requests;
  // Matches by address, and removing a request that is no longer listed does nothing.
  v.erase(std::remove_if(v.begin(), v.end(), [r](const auto& p) { return p.get() == r; }), v.end());
}
std::vector<std::shared_ptr<IoRequest>> Outstanding(const File* file) {
  std::lock_guard lock(in_flight().mutex);
  // Returns a copy so that callers can cancel or wait without the list's mutex; completing a
  // request takes that mutex in Untrack and would deadlock. A null file selects the reads of all
  // files.
  std::vector<std::shared_ptr<IoRequest>> out;
  for (const auto& r : in_flight().requests) {
    if (!file || &r->file() == file) out.push_back(r);
  }
  return out;
}

// Ends every read before the guest memory it writes into goes away.
void DrainAll() {
  auto all = Outstanding(nullptr);
  // All reads are cancelled before the first wait, so they wind down together rather than one
  // after another.
  for (const auto& r : all) r->file().source().Cancel(r);
  for (const auto& r : all) {
    if (!r->WaitDone(std::chrono::seconds(10))) {
      rex::FileLog().error("a read of '{}' did not end; dropped",
                           rex::QuoteForLog(r->file().path()));
      // The first completion wins, so if the read ends later after all, its own Complete changes
      // neither the record nor the event.
      r->Complete({rex::kErrorOperationAborted, 0});
    }
  }
}

// Reads guest memory ranges in pieces that never cross the 0xE0000000 shift of the mapping.
IoResult ReadGuestRange(FileSource& source, uint64_t offset, uint8_t* base, GuestAddr addr,
                        uint32_t count) {
  IoResult total;
  while (count) {
    uint32_t piece = count;
    // For example, 0x40 bytes at 0xDFFFFFF0 are read as 0x10 bytes up to the shift and 0x30 from
    // 0xE0000000 on. The sum is taken in 64 bits because it can reach 2^32.
    if (addr < rex::kGuestShiftedBase && uint64_t(addr) + count > rex::kGuestShiftedBase) {
      piece = rex::kGuestShiftedBase - addr;
    }
    IoResult r = source.Read(offset, rex::HostPtr(base, addr), piece);
    total.transferred += r.transferred;
    if (r.error) {
      total.error = r.error;
      break;
    }
    // A short piece means the data has ended; going on would leave a gap in the buffer.
    if (r.transferred < piece) break;
    offset += piece;
    addr += piece;
    count -= piece;
  }
  return total;
}

// --- Host files -----------------------------------------------------------------------------

// One host thread serves the overlapped reads of host files in the order they were issued.
class IoWorker {
 public:
  static IoWorker& Get() {
    static auto* worker = new IoWorker;  // never destroyed; its thread may outlive main
    return *worker;
  }
  void Submit(std::shared_ptr<FileSource> source, std::shared_ptr<IoRequest> request) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({std::move(source), std::move(request)});
    }
    cv_.notify_one();
  }
  // Takes a read out of the queue when it has not begun; answers whether it did.
  bool Withdraw(const std::shared_ptr<IoRequest>& request) {
    // Run takes jobs under the same mutex, so a read goes either to the canceller or to the
    // worker, not to both.
    std::lock_guard lock(mutex_);
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [&](const Job& j) { return j.request == request; });
    if (it == queue_.end()) return false;
    queue_.erase(it);
    return true;
  }

 private:
  struct Job {
    std::shared_ptr<FileSource> source;
    std::shared_ptr<IoRequest> request;
  };
  IoWorker() {
    std::thread([this] {
      rex::SetCurrentThreadName("file reads");
      Run();
    }).detach();
  }
  void Run() {
    for (;;) {
      // Made anew each round, so the source and request are let go before the next wait and do not
      // keep a closed file open while the queue is empty.
      Job job;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return !queue_.empty(); });
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      // Done without the queue's lock, so a slow disk does not hold up Submit or Withdraw.
      job.request->Complete(job.request->ReadFrom(*job.source));
    }
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Job> queue_;
};

class HostFile : public FileSource {
 public:
  explicit HostFile(int fd) : fd_(fd) {}
  ~HostFile() override { ::close(fd_); }
  uint64_t size() const override {
    struct stat st;
    // A size that cannot be read counts as 0, which makes ReadFrom report end of file.
    return fstat(fd_, &st) == 0 ? uint64_t(st.st_size) : 0;
  }
  IoResult Read(uint64_t offset, uint8_t* dest, uint32_t count) override {
    IoResult r;
    // pread may return less than asked, so it is repeated until the count is met or the file ends.
    // It takes its own offset, so the worker and a synchronous read can share the descriptor
    // without moving each other's position.
    while (r.transferred < count) {
      ssize_t n =
          ::pread(fd_, dest + r.transferred, count - r.transferred, off_t(offset + r.transferred));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r.error = rex::kErrorReadFault;
        break;
      }
      if (n == 0) break;
      r.transferred += uint32_t(n);
    }
    return r;
  }
  uint32_t StartRead(const std::shared_ptr<IoRequest>& request) override {
    IoWorker::Get().Submit(request->file().shared_source(), request);
    return 0;
  }
  void Cancel(const std::shared_ptr<IoRequest>& request) override {
    // A read the worker has already begun is not interrupted; it completes with its real result.
    if (IoWorker::Get().Withdraw(request)) request->Complete({rex::kErrorOperationAborted, 0});
  }

 private:
  const int fd_;
};

}  // namespace

// With follow_links false, a path whose last part is a symbolic link is refused; links in the
// directories before it are still followed.
std::shared_ptr<FileSource> OpenHostFile(const fs::path& path, bool follow_links, uint32_t& error) {
  error = rex::kErrorFileNotFound;
  // Without O_NONBLOCK, opening a FIFO (or some devices) waits for the other end. Only a regular
  // file is opened.
  int fd =
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow_links ? 0 : O_NOFOLLOW));
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  error = rex::kErrorSuccess;
  return std::make_shared<HostFile>(fd);
}

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char above 0x7F can have.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The key of a mounted device: its name in lower case.
std::string DeviceKey(std::string_view device) {
  std::string key(device);
  for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

class HostFiles : public FileBackend {
 public:
  std::shared_ptr<FileSource> Open(const std::string& path, uint32_t& error) override {
    error = rex::kErrorFileNotFound;
    fs::path root = GameDataRoot();
    if (root.empty()) {
      if (settings().no_root_noted.First()) {
        rex::FileLog().error("no game data root is set; game files cannot be opened");
      }
      return nullptr;
    }
    // The console's file system ignores case; the host's may not.
    fs::path p = root;
    size_t i = 0;
    while (i < path.size()) {
      size_t j = path.find('/', i);
      if (j == std::string::npos) j = path.size();
      std::string part = path.substr(i, j - i);
      i = j + 1;
      std::error_code ec;
      // The exact spelling is tried first, and the directory is searched only when it is absent.
      // An empty path skips the loop and names the root itself, which OpenHostFile refuses as it
      // is not a regular file.
      if (fs::exists(p / part, ec)) {
        p /= part;
        continue;
      }
      bool found = false;
      // A directory that cannot be listed gives an empty range, so the part ends as not found
      // instead of throwing.
      for (const auto& entry : fs::directory_iterator(p, ec)) {
        if (EqualsIgnoreCase(entry.path().filename().string(), part)) {
          p = entry.path();
          found = true;
          break;
        }
      }
      if (!found) return nullptr;
    }
    // Links are followed: game data may live on another disk.
    return OpenHostFile(p, true, error);
  }
};

std::shared_ptr<FileBackend> Backend() {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  if (!s.backend) s.backend = std::make_shared<HostFiles>();
  return s.backend;
}

constexpr size_t kMaxNameLength = 1024;

// Refused names are reported once each (a loader retries its open every frame); the names come
// from the game, so only the first 256 are remembered.
rex::OnceKeys<std::string> g_refused_names(256);

}  // namespace

uint32_t StatusFromError(uint32_t error) {
  for (const auto& p : kStatusTable) {
    if (p.error == error) return p.status;
  }
  return rex::kStatusUnsuccessful;
}

uint32_t ErrorFromStatus(uint32_t status) {
  for (const auto& p : kStatusTable) {
    if (p.status == status) return p.error;
  }
  return rex::kErrorGenFailure;
}

// --- IoRequest ------------------------------------------------------------------------------

IoRequest::IoRequest(std::shared_ptr<File> file, uint8_t* base, GuestAddr buffer, uint32_t count,
                     uint64_t offset, GuestAddr overlapped, uint32_t event_handle,
                     std::shared_ptr<Event> event)
    : file_(std::move(file)),
      base_(base),
      buffer_(buffer),
      count_(count),
      offset_(offset),
      overlapped_(overlapped),
      event_handle_(event_handle),
      event_(std::move(event)) {}

IoResult IoRequest::ReadFrom(FileSource& source, uint32_t limit) {
  // Reading at or past the end is an error only when bytes were asked for. In a 4096-byte file,
  // offset 4096 gives kErrorHandleEof, while 200 bytes at offset 4000 give the last 96 and no
  // error.
  if (count_ && offset_ >= source.size()) return {rex::kErrorHandleEof, 0};
  return ReadGuestRange(source, offset_, base_, buffer_, std::min(count_, limit));
}

void IoRequest::Complete(IoResult result) {
  {
    std::lock_guard lock(mutex_);
    // A cancel, the drain and the real end of the read may each arrive here; only the first takes
    // effect.
    if (done_) return;
    auto& rec = *reinterpret_cast<Overlapped*>(rex::HostPtr(base_, overlapped_));
    rec.transferred = result.transferred;
    rec.status = StatusFromError(result.error);
    result_ = result;
    done_ = true;
  }
  // Must follow the writes to the record, because GetOverlappedResult reads the record as final
  // once the request is off the list. This drops the list's reference, so the caller has to hold
  // its own: the event and the condition variable are still used below.
  Untrack(this);
  if (event_) event_->Set();
  cv_.notify_all();
}

bool IoRequest::done() const {
  std::lock_guard lock(mutex_);
  return done_;
}

IoResult IoRequest::result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

bool IoRequest::WaitDone(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [this] { return done_; });
}

// --- Settings -------------------------------------------------------------------------------

void SetGameDataRoot(const fs::path& root) {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  s.root = root;
  s.no_root_noted.Reset();
}

fs::path GameDataRoot() {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  return s.root;
}

void SetFileBackend(std::shared_ptr<FileBackend> backend) {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  s.backend = std::move(backend);
}

void MountDevice(const std::string& device, std::shared_ptr<DeviceFiles> files) {
  const std::string key = DeviceKey(device);
  // "game" is reserved for the game data folder and cannot be mounted over, in any letter case.
  // For other names a null `files` unmounts the device.
  if (key.empty() || key == "game") return;
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  if (files) {
    s.devices[key] = std::move(files);
  } else {
    s.devices.erase(key);
  }
}

std::optional<std::string> ResolveGuestPath(std::string_view name) {
  constexpr std::string_view kDevice = "game:";
  if (name.size() < kDevice.size() || !EqualsIgnoreCase(name.substr(0, kDevice.size()), kDevice)) {
    return std::nullopt;
  }
  name.remove_prefix(kDevice.size());
  std::string out;
  size_t i = 0;
  while (i < name.size()) {
    size_t j = name.find_first_of("\\/", i);
    if (j == std::string_view::npos) j = name.size();
    std::string_view part = name.substr(i, j - i);
    i = j + 1;
    // Empty and "." parts vanish, so GAME:\Maps\.\a.bin gives Maps/a.bin, and the bare device
    // gives an empty path.
    if (part.empty() || part == ".") continue;
    // A ".." is refused outright rather than resolved against the parts before it, and so is a
    // second colon.
    if (part == ".." || part.find(':') != std::string_view::npos) return std::nullopt;
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

// --- Mounted devices ------------------------------------------------------------------------

namespace {

// The device a guest name starts with ("save:\\x" names "save"), when it is mounted.
std::shared_ptr<DeviceFiles> MountedDevice(std::string_view name) {
  size_t colon = name.find(':');
  if (colon == std::string_view::npos || colon == 0) return nullptr;
  const std::string key = DeviceKey(name.substr(0, colon));
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  auto it = s.devices.find(key);
  // The caller gets its own reference, so the device stays alive through the open even if it is
  // unmounted meanwhile.
  return it == s.devices.end() ? nullptr : it->second;
}

uint32_t CreateOnDevice(DeviceFiles& device, const std::string& guest_name, uint32_t access,
                        uint32_t disposition, uint32_t flags) {
  // The device gets what follows the colon as the guest wrote it, with its leading separator:
  // "save:\slot" passes "\slot".
  const std::string rest = guest_name.substr(guest_name.find(':') + 1);
  const bool overlapped = (flags & kFileFlagOverlapped) != 0;
  uint32_t error = rex::kErrorFileNotFound;
  // Two combinations are supported: plain reading of an existing file, which yields a source, and
  // writing, with or without reading, to a file created anew, which yields a sink.
  if (access == kGenericRead && disposition == kOpenExisting) {
    std::shared_ptr<FileSource> source = device.Open(rest, error);
    if (source) {
      in_flight();  // the drain hook exists before the first read
      return AddObject(std::make_shared<File>(std::move(source), guest_name, overlapped));
    }
  } else if ((access & kGenericWrite) != 0 && (access & ~(kGenericRead | kGenericWrite)) == 0 &&
             disposition == kCreateAlways) {
    std::shared_ptr<FileSink> sink = device.Create(rest, error);
    if (sink) {
      in_flight();
      return AddObject(std::make_shared<File>(std::move(sink), guest_name, overlapped,
                                              (access & kGenericRead) != 0));
    }
  } else {
    REX_LOG_ONCE(rex::FileLog(), warn, "unsupported access {:#x} or disposition {} on a device",
                 access, disposition);
    error = rex::kErrorAccessDenied;
  }
  rex::FileLog().debug("cannot open '{}' (error {})", rex::QuoteForLog(guest_name), error);
  // A device that fails without giving an error must not leave success as the guest's last error.
  SetLastErrorCode(error ? error : rex::kErrorFileNotFound);
  return kInvalidHandleValue;
}

}  // namespace

// --- Synchronous transfers ------------------------------------------------------------------

namespace {

// The file of a read or write, checked; nullptr with the error set. The count word is cleared.
std::shared_ptr<File> BeginTransfer(Guest g, uint32_t handle, GuestAddr buffer, uint32_t count,
                                    GuestAddr count_word, bool write) {
  auto file = LookupObjectAs<File>(handle);
  if (!file) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return nullptr;
  }
  if (write ? file->sink() == nullptr : !file->readable()) {
    SetLastErrorCode(rex::kErrorAccessDenied);
    return nullptr;
  }
  // The end may equal 2^32 but not pass it: 0x100 bytes at 0xFFFFFF00 are accepted and 0x101 are
  // refused.
  if (uint64_t(buffer) + count > (uint64_t(1) << 32)) {
    SetLastErrorCode(998);  // the buffer runs off the end of the address space
    return nullptr;
  }
  if (count_word) g.set_u32(count_word, 0);
  return file;
}

// Where a synchronous transfer starts: the record's offset, or the file pointer.
uint64_t TransferOffset(Guest g, File& file, GuestAddr overlapped) {
  if (overlapped) {
    auto& rec = g.ref<Overlapped>(overlapped);
    return (uint64_t(rec.offset_high) << 32) | rec.offset;
  }
  std::lock_guard lock(file.mutex);
  return file.position;
}

// Reports a finished synchronous transfer: through the record (and its event) when there is one,
// else by moving the file pointer; 1, or 0 with the error.
uint32_t EndSyncTransfer(Guest g, File& file, GuestAddr overlapped, uint64_t offset,
                         GuestAddr count_word, IoResult r) {
  if (overlapped) {
    auto& rec = g.ref<Overlapped>(overlapped);
    rec.transferred = r.transferred;
    rec.status = StatusFromError(r.error);
    // A record without a usable event is still filled in; only the signal is skipped.
    if (auto event = LookupObjectAs<Event>(rec.event)) event->Set();
  } else {
    std::lock_guard lock(file.mutex);
    // Moves by what was really transferred, so a short or failed transfer leaves the pointer just
    // after its last byte. Transfers that use a record leave it where it was.
    file.position = offset + r.transferred;
  }
  if (count_word) g.set_u32(count_word, r.transferred);
  if (r.error) {
    SetLastErrorCode(r.error);
    return 0;
  }
  return 1;
}

}  // namespace

// --- The guest-facing routines --------------------------------------------------------------

uint32_t CreateFileA(Guest g, GuestAddr name, uint32_t access, uint32_t share, GuestAddr security,
                     uint32_t disposition, uint32_t flags, GuestAddr template_file) {
  if (!name) {
    SetLastErrorCode(rex::kErrorInvalidParameter);
    return kInvalidHandleValue;
  }
  // A name longer than any the game uses is refused whole rather than cut to another name.
  std::string guest_name = ReadGuestString(g.base, name, kMaxNameLength + 1);
  // One byte beyond the limit is asked for, so an overlong name shows itself by its size and
  // reaches neither the devices nor the path resolver.
  if (guest_name.size() <= kMaxNameLength) {
    if (std::shared_ptr<DeviceFiles> device = MountedDevice(guest_name)) {
      return CreateOnDevice(*device, guest_name, access, disposition, flags);
    }
  }
  // Comes after the device check because mounted devices may create files, while the game data
  // folder is read-only.
  if ((access & ~kGenericRead) != 0 || disposition != kOpenExisting) {
    REX_LOG_ONCE(rex::FileLog(), warn, "only reading existing files is supported");
    SetLastErrorCode(rex::kErrorAccessDenied);
    return kInvalidHandleValue;
  }
  std::optional<std::string> path;
  if (guest_name.size() <= kMaxNameLength) path = ResolveGuestPath(guest_name);
  if (!path) {
    if (g_refused_names.First(guest_name)) {
      rex::FileLog().warn("'{}' is not a file of the game data folder",
                          rex::QuoteForLog(guest_name));
    }
    SetLastErrorCode(rex::kErrorFileNotFound);
    return kInvalidHandleValue;
  }
  uint32_t error = rex::kErrorFileNotFound;
  std::shared_ptr<FileSource> source = Backend()->Open(*path, error);
  if (!source) {
    rex::FileLog().debug("cannot open '{}' (error {})", rex::QuoteForLog(guest_name), error);
    SetLastErrorCode(error ? error : rex::kErrorFileNotFound);
    return kInvalidHandleValue;
  }
  in_flight();  // the drain hook exists before the first read
  return AddObject(
      std::make_shared<File>(std::move(source), *path, (flags & kFileFlagOverlapped) != 0));
}

uint32_t GetFileSize(Guest g, uint32_t handle, GuestAddr high) {
  auto file = LookupObjectAs<File>(handle);
  if (!file) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return 0xFFFFFFFFu;
  }
  uint64_t size = file->source().size();
  // Without a place for the high word, a size of 0xFFFFFFFF or more is refused, as that value is
  // also the failure answer. With one, a size of 0x100000005 is split into 1 and 5.
  if (high) {
    g.set_u32(high, uint32_t(size >> 32));
  } else if (size >= 0xFFFFFFFFu) {
    REX_LOG_ONCE(rex::FileLog(), error, "a file of {} bytes is refused as too large", size);
    SetLastErrorCode(rex::kErrorFileTooLarge);
    return 0xFFFFFFFFu;
  }
  return uint32_t(size);
}

uint32_t ReadFile(Guest g, uint32_t handle, GuestAddr buffer, uint32_t count, GuestAddr bytes_read,
                  GuestAddr overlapped) {
  auto file = BeginTransfer(g, handle, buffer, count, bytes_read, false);
  if (!file) return 0;
  // The flag given at open decides: a file opened without it is read inside the call even when a
  // record is passed, and the record then supplies the offset.
  if (!file->overlapped()) {
    uint64_t offset = TransferOffset(g, *file, overlapped);
    return EndSyncTransfer(g, *file, overlapped, offset, bytes_read,
                           ReadGuestRange(file->source(), offset, g.base, buffer, count));
  }

  // An overlapped read has nowhere else to take its offset from or put its result.
  if (!overlapped) {
    SetLastErrorCode(rex::kErrorInvalidParameter);
    return 0;
  }
  auto& rec = g.ref<Overlapped>(overlapped);
  uint64_t offset = (uint64_t(rec.offset_high) << 32) | rec.offset;
  uint32_t event_handle = rec.event;
  std::shared_ptr<Event> event;
  if (event_handle) {
    // Looked up now and kept by the request, so completion signals this same object whatever
    // happens to the handle later.
    event = LookupObjectAs<Event>(event_handle);
    if (!event) {
      SetLastErrorCode(rex::kErrorInvalidHandle);
      return 0;
    }
    // Clears a signal left by an earlier read, which would end the guest's wait too soon. It must
    // come before StartRead, or it could wipe out this read's own signal.
    event->Reset();
  }
  rec.transferred = 0;
  // Written before the read starts, since completion may come at once and on another thread; a
  // later write would replace the final status with pending.
  rec.status = rex::kStatusPending;
  auto request = std::make_shared<IoRequest>(file, g.base, buffer, count, offset, overlapped,
                                             event_handle, event);
  // Also before the start: a read that completed first would be listed after its Untrack and stay
  // outstanding for good.
  Track(request);
  if (uint32_t refused = file->source().StartRead(request)) {
    // A refused request is not completed by its source, so it is taken off the list and its record
    // is closed here.
    Untrack(request.get());
    rec.status = StatusFromError(refused);
    SetLastErrorCode(refused);
    return 0;
  }
  if (!request->done()) {
    // For the guest this is the normal answer to a read under way: 0 with this error, and the
    // count is fetched later through the record.
    SetLastErrorCode(rex::kErrorIoPending);
    return 0;
  }
  IoResult r = request->result();
  if (r.error) {
    SetLastErrorCode(r.error);
    return 0;
  }
  if (bytes_read) g.set_u32(bytes_read, r.transferred);
  return 1;
}

uint32_t WriteFile(Guest g, uint32_t handle, GuestAddr buffer, uint32_t count,
                   GuestAddr bytes_written, GuestAddr overlapped) {
  auto file = BeginTransfer(g, handle, buffer, count, bytes_written, true);
  if (!file) return 0;
  const uint64_t offset = TransferOffset(g, *file, overlapped);
  // In pieces that never cross the 0xE0000000 shift of the mapping.
  IoResult r;
  // Writes finish inside the call, even on a file opened for overlapped use. A piece counts only
  // when the sink took it without error, so after a failure the count covers the pieces before it.
  while (r.transferred < count && !r.error) {
    GuestAddr addr = buffer + r.transferred;
    uint32_t piece = count - r.transferred;
    if (addr < rex::kGuestShiftedBase && uint64_t(addr) + piece > rex::kGuestShiftedBase) {
      piece = rex::kGuestShiftedBase - addr;
    }
    r.error = file->sink()->Write(offset + r.transferred, rex::HostPtr(g.base, addr), piece);
    if (!r.error) r.transferred += piece;
  }
  return EndSyncTransfer(g, *file, overlapped, offset, bytes_written, r);
}

uint32_t GetOverlappedResult(Guest g, uint32_t handle, GuestAddr overlapped, GuestAddr bytes,
                             uint32_t wait) {
  auto file = LookupObjectAs<File>(handle);
  if (!file || !overlapped) {
    SetLastErrorCode(file ? rex::kErrorInvalidParameter : rex::kErrorInvalidHandle);
    return 0;
  }
  for (const auto& r : Outstanding(file.get())) {
    // Reads are matched by the address of their record, so a record must not be reused while its
    // read is in flight.
    if (r->overlapped() != overlapped) continue;
    if (!wait) {
      SetLastErrorCode(rex::kErrorIoIncomplete);
      return 0;
    }
    // The one-second limit only divides the wait; the loop goes on until the read completes,
    // however long that takes.
    while (!r->WaitDone(std::chrono::seconds(1))) {
    }
  }
  auto& rec = g.ref<Overlapped>(overlapped);
  uint32_t status = rec.status;
  // No read of this file is behind the record any more, yet it says pending, as when it belongs to
  // a read of another file. That is reported as unfinished rather than waited for.
  if (status == rex::kStatusPending) {
    SetLastErrorCode(rex::kErrorIoIncomplete);
    return 0;
  }
  // Stored before the status is judged, so the guest also learns how much a failed read
  // transferred.
  if (bytes) g.set_u32(bytes, rec.transferred);
  if (status != rex::kStatusSuccess) {
    SetLastErrorCode(ErrorFromStatus(status));
    return 0;
  }
  return 1;
}

uint32_t CancelIo(Guest g, uint32_t handle) {
  auto file = LookupObjectAs<File>(handle);
  if (!file) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return 0;
  }
  // Only asks each source to cancel and does not wait. Reads that cannot be stopped finish later,
  // so the guest must keep their buffers and records until then. With nothing outstanding the
  // answer is still 1.
  for (const auto& r : Outstanding(file.get())) file->source().Cancel(r);
  return 1;
}

size_t OutstandingReads() {
  std::lock_guard lock(in_flight().mutex);
  return in_flight().requests.size();
}

}  // namespace qf::xapi
