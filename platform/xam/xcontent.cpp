#include "platform/xam/xcontent.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/guest_string.h"
#include "platform/xam/xstats.h"
#include "platform/xapi/xfile.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/durable_file.h"
#include "rex/log_once.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "rex/thread_name.h"

namespace qf::xam {
namespace fs = std::filesystem;
namespace {

using rex::kErrorFileNotFound;
constexpr uint32_t kWriteFault = 29;
constexpr uint32_t kDiskFull = 112;

// An error of a completed operation: the code as the status, its HRESULT as the extended error.
Completion Failure(uint32_t code) {
  return {code, 0x80070000u | (code & 0xFFFF), 0, nullptr};
}

// The package's own record, in its folder: a tag, the content type and the display name.
constexpr char kRecordName[] = ".package";
constexpr char kRecordTag[4] = {'Q', 'F', 'C', 'P'};
constexpr size_t kRecordSize = 8 + 2 * kContentDisplayNameLength;
// Longest name of a file inside a package.
constexpr size_t kMaxPackageFileName = 64;
// Longest device name a package is opened as.
constexpr size_t kMaxRootName = 16;

// A name of one folder entry that stays inside its folder: not empty, at most `max` bytes, no
// separator or device prefix, no control character, and no leading "." (which also keeps ".",
// "..", the package record and the folders being deleted out of reach).
bool IsSafeName(std::string_view name, size_t max) {
  if (name.empty() || name.size() > max || name.front() == '.') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F;
  });
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// --- One file being written -------------------------------------------------------------------

struct PendingWrite {
  std::mutex mutex;
  int fd = -1;  // -1 once put in place or dropped
  fs::path tmp, target;
  bool failed = false;
  int error = 0;  // the errno of the first write that failed
};

// The temporary files this run has made and not yet put in place or removed. A temporary's name
// holds the id of its process, but an id comes again: a program that runs as process 1 of its
// namespace has that id at every run, so the id alone cannot tell a file this run still writes
// from one a killed run of the same id left.
struct OwnTemporaries {
  std::mutex mutex;
  std::set<fs::path> made;  // in their plain form (lexically_normal)
};
OwnTemporaries& own_temporaries() {
  static auto* t = new OwnTemporaries;
  return *t;
}

// rex::filesystem::CreateTemporaryBeside, with the new file known as this run's before any
// clearing can see it.
int CreateOwnTemporary(const fs::path& target, fs::path* tmp) {
  OwnTemporaries& own = own_temporaries();
  std::lock_guard lock(own.mutex);
  const int fd = rex::filesystem::CreateTemporaryBeside(target, tmp);
  if (fd >= 0) own.made.insert(tmp->lexically_normal());
  return fd;
}

// Once the temporary is put in place or removed.
void ForgetOwnTemporary(const fs::path& tmp) {
  OwnTemporaries& own = own_temporaries();
  std::lock_guard lock(own.mutex);
  own.made.erase(tmp.lexically_normal());
}

// Removes this run's temporary `tmp`.
void RemoveOwnTemporary(const fs::path& tmp) {
  ::unlink(tmp.c_str());
  ForgetOwnTemporary(tmp);
}

// The line of a save that failed: the file it was for and why; what stood there stays.
void LogSaveFailure(const fs::path& target, int err) {
  rex::FileLog().error("could not save {}: {}; the file there is left as it was",
                       rex::QuotePathForLog(target), std::generic_category().message(err));
}

// Drops a write: its temporary file goes.
void Drop(PendingWrite& w) {
  std::lock_guard lock(w.mutex);
  if (w.fd >= 0) {
    ::close(w.fd);
    w.fd = -1;
    RemoveOwnTemporary(w.tmp);
  }
}

// Puts a write in place; 0 or the error. A write that failed is dropped and reported.
uint32_t Commit(PendingWrite& w) {
  std::lock_guard lock(w.mutex);
  if (w.fd < 0) return 0;
  const int fd = std::exchange(w.fd, -1);
  if (w.failed) {
    LogSaveFailure(w.target, w.error);
    ::close(fd);
    RemoveOwnTemporary(w.tmp);
    return kWriteFault;
  }
  if (!rex::filesystem::SyncAndClose(fd)) {
    LogSaveFailure(w.target, errno);
    RemoveOwnTemporary(w.tmp);
    return kWriteFault;
  }
  if (int err = rex::filesystem::ReplaceWithTemporary(w.tmp, w.target)) {
    rex::FileLog().error("could not put the saved file {} in place: {}",
                         rex::QuotePathForLog(w.target), std::generic_category().message(err));
    RemoveOwnTemporary(w.tmp);
    return kWriteFault;
  }
  ForgetOwnTemporary(w.tmp);
  return 0;
}

struct State {
  std::mutex mutex;
  fs::path folder;
  uint32_t fail_writes = 0;
  std::optional<uint64_t> free_bytes;
};
State& state() {
  static auto* s = new State;
  return *s;
}

bool TakeWriteFailure() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.fail_writes == 0) return false;
  --s.fail_writes;
  return true;
}

class PackageFile : public xapi::FileSink {
 public:
  explicit PackageFile(std::shared_ptr<PendingWrite> w) : w_(std::move(w)) {}
  uint64_t size() const override {
    std::lock_guard lock(w_->mutex);
    struct stat st;
    return w_->fd >= 0 && ::fstat(w_->fd, &st) == 0 ? uint64_t(st.st_size) : 0;
  }
  xapi::IoResult Read(uint64_t offset, uint8_t* dest, uint32_t count) override {
    std::lock_guard lock(w_->mutex);
    xapi::IoResult r;
    while (w_->fd >= 0 && r.transferred < count) {
      ssize_t n = ::pread(w_->fd, dest + r.transferred, count - r.transferred,
                          off_t(offset + r.transferred));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      r.transferred += uint32_t(n);
    }
    return r;
  }
  uint32_t StartRead(const std::shared_ptr<xapi::IoRequest>& request) override {
    request->Complete(request->ReadFrom(*this));
    return 0;
  }
  uint32_t Write(uint64_t offset, const uint8_t* data, uint32_t count) override {
    const bool inject = TakeWriteFailure();
    std::lock_guard lock(w_->mutex);
    if (w_->fd < 0) return rex::kErrorInvalidHandle;  // the package was closed under it
    uint32_t done = 0;
    int err = ENOSPC;  // as a full disk answers (also the failure a test asks for)
    while (!inject && done < count) {
      ssize_t n = ::pwrite(w_->fd, data + done, count - done, off_t(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) err = errno;
      if (n <= 0) break;
      done += uint32_t(n);
    }
    if (done == count) return 0;
    if (!w_->failed) w_->error = err;
    w_->failed = true;
    return err == ENOSPC ? kDiskFull : kWriteFault;
  }

 private:
  const std::shared_ptr<PendingWrite> w_;
};

// An open package, mounted as a device while open.
class Package : public xapi::DeviceFiles {
 public:
  explicit Package(fs::path folder) : folder_(std::move(folder)) {}

  std::shared_ptr<xapi::FileSource> Open(const std::string& name, uint32_t& error) override {
    error = rex::kErrorFileNotFound;
    std::string_view n = Strip(name);
    if (!IsSafeName(n, kMaxPackageFileName)) return nullptr;
    return xapi::OpenHostFile(folder_ / std::string(n), false, error);
  }

  std::shared_ptr<xapi::FileSink> Create(const std::string& name, uint32_t& error) override {
    error = rex::kErrorFileNotFound;
    std::string_view n = Strip(name);
    if (!IsSafeName(n, kMaxPackageFileName)) return nullptr;
    auto w = std::make_shared<PendingWrite>();
    w->target = folder_ / std::string(n);
    w->fd = CreateOwnTemporary(w->target, &w->tmp);
    if (w->fd < 0) {
      const int err = errno;
      LogSaveFailure(w->target, err);
      error = err == ENOSPC ? kDiskFull : rex::kErrorAccessDenied;
      return nullptr;
    }
    std::shared_ptr<PendingWrite> replaced;
    {
      std::lock_guard lock(mutex_);
      for (auto& old : writes_) {
        if (old->target == w->target) std::swap(old, replaced = w);
      }
      if (!replaced) writes_.push_back(w);
    }
    // A file created again while the package is open replaces the earlier one, unwritten.
    if (replaced) Drop(*replaced);
    error = 0;
    return std::make_shared<PackageFile>(std::move(w));
  }

  std::vector<std::shared_ptr<PendingWrite>> TakeWrites() {
    std::lock_guard lock(mutex_);
    return std::exchange(writes_, {});
  }
  const fs::path& folder() const { return folder_; }

 private:
  // The game names files "<root>:\<name>".
  static std::string_view Strip(std::string_view name) {
    while (!name.empty() && (name.front() == '\\' || name.front() == '/')) name.remove_prefix(1);
    return name;
  }
  const fs::path folder_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<PendingWrite>> writes_;
};

// The packages open now, by lower-case root name.
struct Mounts {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Package>> open;
};
Mounts& mounts() {
  static auto* m = new Mounts;
  return *m;
}

void Mount(const std::string& root, std::shared_ptr<Package> package) {
  std::shared_ptr<Package> old;
  {
    std::lock_guard lock(mounts().mutex);
    auto& slot = mounts().open[Lower(root)];
    old = std::exchange(slot, package);
  }
  xapi::MountDevice(root, package);
  if (old) {
    for (auto& w : old->TakeWrites()) Drop(*w);
  }
}

std::shared_ptr<Package> Unmount(const std::string& root) {
  std::shared_ptr<Package> package;
  {
    std::lock_guard lock(mounts().mutex);
    auto it = mounts().open.find(Lower(root));
    if (it == mounts().open.end()) return nullptr;
    package = std::move(it->second);
    mounts().open.erase(it);
  }
  xapi::MountDevice(root, nullptr);
  return package;
}

// --- The content I/O thread -----------------------------------------------------------------

class Worker {
 public:
  static Worker& Get() {
    static auto* worker = new Worker;  // never destroyed; its thread may outlive main
    return *worker;
  }
  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    work_.notify_one();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
  }

 private:
  Worker() {
    std::thread([this] {
      rex::SetCurrentThreadName("content io");
      Run();
    }).detach();
  }
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return !queue_.empty(); });
      std::function<void()> job = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      job();
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable work_, idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
};

// Runs `work` on the content I/O thread and completes the record with what it answers.
uint32_t RunAsync(Guest g, GuestAddr overlapped, std::function<Completion()> work) {
  Operation op = BeginAsync(g, overlapped);
  Worker::Get().Post([op, work = std::move(work)] { Finish(op, work()); });
  return rex::kErrorIoPending;
}

// Paths already reported, each once (bounded: the names come from the folder).
rex::OnceKeys<std::string>& reported() {
  static auto* keys = new rex::OnceKeys<std::string>(1024);
  return *keys;
}

// The folder, created when missing; empty when it cannot be used. Listing and loading need it
// readable only (a shared or backed-up home may hold it read-only); see Writable.
fs::path UsableFolder() {
  fs::path folder = ContentFolder();
  if (folder.empty()) return {};
  std::error_code ec;
  fs::create_directories(folder, ec);
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      ::access(folder.c_str(), R_OK | X_OK) != 0) {
    REX_LOG_ONCE(rex::FileLog(), warn, "the saved-game folder {} cannot be used",
                 rex::QuotePathForLog(folder));
    return {};
  }
  return folder;
}

// Whether packages can be made and deleted in the usable `folder` (or, for a package folder, its
// files replaced); said once per folder when not.
bool Writable(const fs::path& folder) {
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return true;
  if (reported().First(folder.string())) {
    rex::FileLog().error(
        "the saved-game folder {} is read-only: saved games load, but the game "
        "cannot be saved there",
        folder.string());
  }
  return false;
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() == fs::file_type::directory;
}

// A package folder holds regular files only: its record, the saved files and their temporaries.
// Anything else where a package or a saved file goes (a link, a folder, a file in a package's
// place) could not be replaced by a save, and a link leads out of the content folder: the package
// is taken as damaged, so that the game deletes it as it deletes any damaged package (the delete
// removes the entries themselves and follows no link). Said once per path.
bool SoundPackagePlace(const fs::path& package) {
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(package, ec).type();
  fs::path odd;
  if (type != fs::file_type::directory) {
    odd = package;
  } else {
    for (const auto& entry : fs::directory_iterator(package, ec)) {
      if (entry.symlink_status(ec).type() != fs::file_type::regular) {
        odd = entry.path();
        break;
      }
    }
  }
  if (odd.empty()) return true;
  if (reported().First(odd.string())) {
    const fs::file_type odd_type = fs::symlink_status(odd, ec).type();
    const char* what = odd_type == fs::file_type::symlink     ? "link"
                       : odd_type == fs::file_type::directory ? "folder"
                                                              : "file";
    rex::FileLog().error(
        "{} is a {} where the saved game's {} goes: the saved game is taken as "
        "damaged",
        odd.string(), what, odd == package ? "package" : "file");
  }
  return false;
}

// Removes what killed writers of this program left in `package`: regular files named
// "<name>.tmp.<process>.<n>" (rex::filesystem::CreateTemporaryBeside) whose process has ended, and
// those of this process's id that this run did not make (an earlier run of the same id). This
// run's own, those of another process still running and anything else named stay.
void RemoveStaleTemporaries(const fs::path& package) {
  auto digits = [](std::string_view s) {
    return !s.empty() && s.size() <= 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  OwnTemporaries& own = own_temporaries();
  std::lock_guard lock(own.mutex);  // no temporary of this run is made unknown meanwhile
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(package, ec)) {
    const std::string name = entry.path().filename().string();
    const size_t tmp = name.rfind(".tmp.");
    if (tmp == std::string::npos || tmp == 0) continue;
    std::string_view rest = std::string_view(name).substr(tmp + 5);
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !digits(rest.substr(0, dot)) ||
        !digits(rest.substr(dot + 1))) {
      continue;
    }
    const long pid = std::stol(std::string(rest.substr(0, dot)));
    const bool ended = pid == ::getpid() ? !own.made.contains(entry.path().lexically_normal())
                                         : pid > 0 && pid <= INT32_MAX &&
                                               ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    if (!ended) continue;
    if (entry.symlink_status(ec).type() != fs::file_type::regular) continue;
    ::unlink(entry.path().c_str());
  }
}

// The package's record: its content type and display name, or nothing when it is unreadable.
struct PackageRecord {
  uint32_t content_type = 0;
  std::u16string display_name;
};
std::optional<PackageRecord> ReadRecord(const fs::path& package) {
  uint32_t error = 0;
  auto source = xapi::OpenHostFile(package / kRecordName, false, error);
  if (!source || source->size() != kRecordSize) return std::nullopt;
  uint8_t bytes[kRecordSize];
  if (source->Read(0, bytes, kRecordSize).transferred != kRecordSize ||
      std::memcmp(bytes, kRecordTag, 4) != 0) {
    return std::nullopt;
  }
  PackageRecord r;
  r.content_type =
      uint32_t(bytes[4]) << 24 | uint32_t(bytes[5]) << 16 | uint32_t(bytes[6]) << 8 | bytes[7];
  for (size_t i = 0; i < kContentDisplayNameLength; ++i) {
    char16_t c = char16_t(bytes[8 + 2 * i] << 8 | bytes[9 + 2 * i]);
    if (c == 0) break;
    r.display_name += c;
  }
  return r;
}

bool WriteRecord(const fs::path& package, const PackageRecord& r) {
  uint8_t bytes[kRecordSize] = {};
  std::memcpy(bytes, kRecordTag, 4);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t(r.content_type >> (24 - 8 * i));
  for (size_t i = 0; i < r.display_name.size() && i + 1 < kContentDisplayNameLength; ++i) {
    bytes[8 + 2 * i] = uint8_t(r.display_name[i] >> 8);
    bytes[9 + 2 * i] = uint8_t(r.display_name[i]);
  }
  fs::path target = package / kRecordName, tmp;
  int fd = CreateOwnTemporary(target, &tmp);
  if (fd < 0) {
    LogSaveFailure(target, errno);
    return false;
  }
  int err = rex::filesystem::WriteAll(fd, bytes, sizeof bytes) ? 0 : errno;
  if (!rex::filesystem::SyncAndClose(fd) && err == 0) err = errno;
  if (err == 0) err = rex::filesystem::ReplaceWithTemporary(tmp, target);
  if (err != 0) {
    LogSaveFailure(target, err);
    RemoveOwnTemporary(tmp);
    return false;
  }
  ForgetOwnTemporary(tmp);
  return true;
}

// What a guest content record names, read on the calling thread.
struct ContentRef {
  uint32_t device_id = 0;
  uint32_t content_type = 0;
  std::string file_name;  // empty when it does not fit its field
  std::u16string display_name;
};
ContentRef ReadContentRef(Guest g, GuestAddr content) {
  const auto& d = g.ref<ContentDescriptor>(content);
  ContentRef r{d.device_id, d.content_type, {}, {}};
  const char* name = d.file_name;
  size_t n = strnlen(name, kContentFileNameLength);
  if (n < kContentFileNameLength) r.file_name.assign(name, n);
  for (uint32_t i = 0; i < kContentDisplayNameLength && d.display_name[i] != 0; ++i) {
    r.display_name += char16_t(uint16_t(d.display_name[i]));
  }
  return r;
}

class ContentEnumerator : public xapi::XObject {
 public:
  ContentEnumerator(uint32_t type, uint32_t items) : type(type), items(items) {}
  const uint32_t type, items;
  size_t position = 0;  // used on the content I/O thread only
};

struct Listed {
  std::string name;
  std::u16string display_name;
};

// The next packages of the enumeration, by name.
std::vector<Listed> ListNext(ContentEnumerator& e, uint32_t max) {
  std::vector<Listed> all;
  fs::path folder = UsableFolder();
  std::error_code ec;
  if (!folder.empty()) {
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      std::string name = entry.path().filename().string();
      // A name that does not fit the record's field could not be opened again: it is skipped.
      if (!IsSafeName(name, kContentFileNameLength - 1)) continue;
      // A package whose record is unreadable, or anything else in a package's place, is listed,
      // so that opening it reports it damaged and the game can delete it.
      auto record = IsDirectory(entry.path()) ? ReadRecord(entry.path()) : std::nullopt;
      if (record && record->content_type != e.type) continue;
      all.push_back({name, record ? record->display_name : u""});
    }
  }
  std::sort(all.begin(), all.end(),
            [](const Listed& a, const Listed& b) { return a.name < b.name; });
  std::vector<Listed> out;
  for (size_t i = e.position; i < all.size() && out.size() < max; ++i) out.push_back(all[i]);
  e.position += out.size();
  return out;
}

void StoreDescriptors(uint8_t* base, GuestAddr buffer, uint32_t type,
                      const std::vector<Listed>& listed) {
  for (size_t i = 0; i < listed.size(); ++i) {
    auto& d = *reinterpret_cast<ContentDescriptor*>(
        rex::HostPtr(base, buffer + uint32_t(i * sizeof(ContentDescriptor))));
    std::memset(&d, 0, sizeof d);
    d.device_id = kContentDeviceId;
    d.content_type = type;
    for (size_t c = 0; c < listed[i].display_name.size() && c + 1 < kContentDisplayNameLength; ++c)
      d.display_name[c] = uint16_t(listed[i].display_name[c]);
    std::memcpy(d.file_name, listed[i].name.data(), listed[i].name.size());
  }
}

}  // namespace

void SetContentFolder(const fs::path& folder) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.folder = folder;
}

fs::path ContentFolder() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.folder;
}

uint32_t XamShowDeviceSelectorUI(Guest g, uint32_t user, uint32_t content_type,
                                 uint32_t content_flags, uint64_t bytes, GuestAddr device_id,
                                 GuestAddr overlapped) {
  (void)user, (void)content_type, (void)content_flags, (void)bytes;
  if (!device_id || !overlapped) return rex::kErrorInvalidParameter;
  return RunAsync(g, overlapped, [device_id] {
    if (UsableFolder().empty())
      return Completion{rex::kErrorCancelled, rex::kExtendedCancelled, 0, nullptr};
    return Completion{rex::kErrorSuccess, 0, 0, [device_id](uint8_t* base) {
                        rex::StoreU32(base, device_id, kContentDeviceId);
                      }};
  });
}

uint32_t XamContentGetDeviceState(Guest g, uint32_t device_id, GuestAddr overlapped) {
  uint32_t answer = device_id == kContentDeviceId && !UsableFolder().empty()
                        ? rex::kErrorSuccess
                        : rex::kErrorDeviceNotConnected;
  if (!overlapped) return answer;
  return CompleteAsync(g, overlapped, answer ? Failure(answer) : Completion{});
}

uint32_t XamContentGetDeviceData(Guest g, uint32_t device_id, GuestAddr data) {
  if (!data) return rex::kErrorInvalidParameter;
  fs::path folder = device_id == kContentDeviceId ? UsableFolder() : fs::path();
  struct statvfs vfs;
  if (folder.empty() || ::statvfs(folder.c_str(), &vfs) != 0) return rex::kErrorDeviceNotConnected;
  auto& d = g.ref<DeviceData>(data);
  std::memset(&d, 0, sizeof d);
  d.device_id = kContentDeviceId;
  d.device_type = 1;
  d.total_bytes = uint64_t(vfs.f_blocks) * vfs.f_frsize;
  d.free_bytes = uint64_t(vfs.f_bavail) * vfs.f_frsize;
  {
    std::lock_guard lock(state().mutex);
    if (state().free_bytes) d.free_bytes = *state().free_bytes;
  }
  for (size_t i = 0; kContentDeviceName[i] && i + 1 < kDeviceNameLength; ++i)
    d.name[i] = uint16_t(kContentDeviceName[i]);
  return rex::kErrorSuccess;
}

uint64_t XContentCalculateSize(uint64_t bytes, uint32_t directories) {
  constexpr uint64_t kBlock = 4096, kPackage = 64 * 1024;
  return kPackage + (bytes + kBlock - 1) / kBlock * kBlock + uint64_t(directories) * kBlock;
}

uint32_t XamContentCreateEnumerator(Guest g, uint32_t user, uint32_t device_id,
                                    uint32_t content_type, uint32_t flags, uint32_t items,
                                    GuestAddr buffer_size, GuestAddr handle) {
  (void)user, (void)flags;
  if (!handle || items == 0) return rex::kErrorInvalidParameter;
  if (device_id != kContentDeviceId || UsableFolder().empty()) return rex::kErrorDeviceNotConnected;
  if (buffer_size) g.set_u32(buffer_size, items * uint32_t(sizeof(ContentDescriptor)));
  g.set_u32(handle, xapi::AddObject(std::make_shared<ContentEnumerator>(content_type, items)));
  return rex::kErrorSuccess;
}

uint32_t XamEnumerate(Guest g, uint32_t handle, uint32_t flags, GuestAddr buffer,
                      uint32_t buffer_size, GuestAddr item_count, GuestAddr overlapped) {
  (void)flags;
  if (auto answer = EnumerateStatsHandle(g, handle, buffer, buffer_size, item_count, overlapped)) {
    return *answer;
  }
  auto e = xapi::LookupObjectAs<ContentEnumerator>(handle);
  if (!e || !buffer) return rex::kErrorInvalidParameter;
  const uint32_t max = std::min<uint32_t>(e->items, buffer_size / sizeof(ContentDescriptor));
  if (max == 0) return rex::kErrorInsufficientBuffer;
  auto work = [e, buffer, max] {
    std::vector<Listed> listed = ListNext(*e, max);
    if (listed.empty()) return Failure(rex::kErrorNoMoreItems);
    uint32_t count = uint32_t(listed.size());
    return Completion{rex::kErrorSuccess, 0, count,
                      [buffer, type = e->type, listed](uint8_t* base) {
                        StoreDescriptors(base, buffer, type, listed);
                      }};
  };
  if (overlapped) return RunAsync(g, overlapped, std::move(work));
  Completion c = work();
  if (c.write) c.write(g.base);
  if (item_count) g.set_u32(item_count, c.length);
  return c.status;
}

uint32_t XContentCreate(Guest g, uint32_t user, GuestAddr root_name, GuestAddr content,
                        uint32_t flags, GuestAddr disposition, GuestAddr licence,
                        GuestAddr overlapped) {
  (void)user;
  if (!root_name || !content || !overlapped ||
      (flags != kContentCreateAlways && flags != kContentOpenExisting)) {
    return rex::kErrorInvalidParameter;
  }
  std::string root = ReadGuestString(g.base, root_name, kMaxRootName + 1);
  if (root.empty() || root.size() > kMaxRootName || Lower(root) == "game" ||
      !std::all_of(root.begin(), root.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
      })) {
    return rex::kErrorInvalidParameter;
  }
  if (disposition) g.set_u32(disposition, 0);
  if (licence) g.set_u32(licence, 0);
  ContentRef ref = ReadContentRef(g, content);
  return RunAsync(g, overlapped, [root, ref, flags] {
    fs::path folder = ref.device_id == kContentDeviceId ? UsableFolder() : fs::path();
    if (folder.empty()) return Failure(rex::kErrorDeviceNotConnected);
    if (!IsSafeName(ref.file_name, kContentFileNameLength - 1))
      return Failure(rex::kErrorFileNotFound);
    fs::path package = folder / ref.file_name;
    std::error_code ec;
    const bool is_new = !fs::exists(fs::symlink_status(package, ec));
    if (flags == kContentOpenExisting) {
      if (is_new) return Failure(rex::kErrorFileNotFound);
      if (!SoundPackagePlace(package) || !ReadRecord(package)) {
        return Failure(rex::kErrorContentDamaged);
      }
    } else {
      if (!is_new && !SoundPackagePlace(package)) return Failure(rex::kErrorContentDamaged);
      // A new package goes into the folder; an existing one is written inside.
      if (!Writable(is_new ? folder : package)) return Failure(kWriteFault);
      if (is_new && !fs::create_directory(package, ec)) return Failure(kWriteFault);
      // Only the record is replaced now; the package's files stay until the new ones are put in
      // place by the close.
      if (!WriteRecord(package, {ref.content_type, ref.display_name})) return Failure(kWriteFault);
      if (is_new) rex::filesystem::SyncFolder(folder);
    }
    RemoveStaleTemporaries(package);
    Mount(root, std::make_shared<Package>(package));
    return Completion{};
  });
}

uint32_t XamContentClose(Guest g, GuestAddr root_name, GuestAddr overlapped) {
  std::string root =
      root_name ? ReadGuestString(g.base, root_name, kMaxRootName + 1) : std::string();
  std::shared_ptr<Package> package = Unmount(root);
  auto work = [package] {
    if (!package) return Failure(rex::kErrorNotFound);
    uint32_t error = 0;
    for (auto& w : package->TakeWrites()) {
      uint32_t e = Commit(*w);
      if (!error) error = e;
    }
    RemoveStaleTemporaries(package->folder());
    return error ? Failure(error) : Completion{};
  };
  if (overlapped) return RunAsync(g, overlapped, std::move(work));
  Worker::Get().Post([work] { work(); });
  return rex::kErrorSuccess;
}

uint32_t XamContentDelete(Guest g, uint32_t user, GuestAddr content, GuestAddr overlapped) {
  (void)user;
  if (!content || !overlapped) return rex::kErrorInvalidParameter;
  ContentRef ref = ReadContentRef(g, content);
  return RunAsync(g, overlapped, [ref] {
    fs::path folder = ref.device_id == kContentDeviceId ? UsableFolder() : fs::path();
    if (folder.empty()) return Failure(rex::kErrorDeviceNotConnected);
    if (!IsSafeName(ref.file_name, kContentFileNameLength - 1))
      return Failure(rex::kErrorFileNotFound);
    fs::path package = folder / ref.file_name;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(package, ec))) return Failure(rex::kErrorFileNotFound);
    if (!Writable(folder)) return Failure(kWriteFault);
    if (!IsDirectory(package)) {
      // A link or a file in the package's place: the entry itself goes, never what a link names.
      if (::unlink(package.c_str()) != 0) return Failure(kWriteFault);
      rex::filesystem::SyncFolder(folder);
      return Completion{};
    }
    // Out of the listing in one step, then removed at leisure: a crash in between leaves a hidden
    // folder, never half a package. (Removing follows no link inside it.)
    static std::atomic<uint32_t> counter{0};
    fs::path doomed =
        folder / (".deleting." + std::to_string(::getpid()) + "." + std::to_string(counter++));
    if (::rename(package.c_str(), doomed.c_str()) != 0) return Failure(kWriteFault);
    rex::filesystem::SyncFolder(folder);
    fs::remove_all(doomed, ec);
    return Completion{};
  });
}

void WaitContentWork() {
  Worker::Get().Wait();
}

void ResetContent() {
  WaitContentWork();
  std::vector<std::string> roots;
  {
    std::lock_guard lock(mounts().mutex);
    for (auto& [root, package] : mounts().open) roots.push_back(root);
  }
  for (const auto& root : roots) {
    if (auto package = Unmount(root)) {
      for (auto& w : package->TakeWrites()) Drop(*w);
    }
  }
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.folder.clear();
  s.fail_writes = 0;
  s.free_bytes.reset();
}

void SetContentFreeBytes(std::optional<uint64_t> bytes) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.free_bytes = bytes;
}

void FailContentWrites(uint32_t count) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.fail_writes = count;
}

}  // namespace qf::xam
