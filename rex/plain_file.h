// Writing a file where a link, a FIFO or a folder may stand in its place (the log, the crash
// report, the profile): never through a symbolic link, never into anything but a plain file, never
// blocking on a FIFO that nobody reads, and a file written afresh put in place whole; and the one
// set of reasons every caller gives when it cannot. Async-signal-safe, for the crash handler.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace rex {

// What OpenPlainFileToWrite and WholeFileWriter answer when what stands at the path is not a
// plain file.
inline constexpr int kNotAPlainFile = -2;

// Opens `path` for writing with `flags` besides (O_CREAT, O_APPEND), mode 0644 where it is made.
// The descriptor, or -1 with errno set (ELOOP: a symbolic link; ENXIO: a FIFO with no reader), or
// kNotAPlainFile (a FIFO with a reader, a device, a folder) with nothing left open.
inline int OpenPlainFileToWrite(const char* path, int flags) {
  const int fd =
      ::open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0644);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kNotAPlainFile;
  }
  return fd;
}

// A file written afresh as a whole (a report, a profile): the lines go to a new file of its own
// beside the name, "<name>.tmp.<process>.<n>", made exclusive and never through a link, which is
// renamed over the name once it is written whole. No write reaches whatever else stands at the
// name or any other name of its file (a hard link keeps the file it had), and the file there stays
// whole until a new one is: one that cannot be written whole is removed, and the name keeps what
// it had. A link, a FIFO, a folder or a device at the name is left as it is. The folder is held
// open by descriptor, so a name as long as the system takes still gets its file beside it.
// Async-signal-safe (no allocation, no lock), for the crash handler.
class WholeFileWriter {
 public:
  WholeFileWriter() = default;
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;
  ~WholeFileWriter() { Drop(); }

  // What stands between the name and the process and count in the new file's name.
  static constexpr char kTemporaryMark[] = ".tmp.";

  // Makes the new file for `path`: its descriptor (write only), or -1 with errno set (ELOOP: a
  // symbolic link at the name) or kNotAPlainFile (a FIFO, a device or a folder there), with
  // nothing made.
  int Open(const char* path) {
    Drop();
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    size_t base_length = std::strlen(base);
    if (base_length == 0 || base_length + kSuffixRoom >= sizeof name_) {
      errno = base_length == 0 ? EISDIR : ENAMETOOLONG;
      return -1;
    }
    std::memcpy(name_, base, base_length + 1);
    if (slash) {
      const size_t folder_length = slash == path ? 1 : size_t(slash - path);
      if (folder_length >= sizeof folder_) {
        errno = ENAMETOOLONG;
        return -1;
      }
      std::memcpy(folder_, path, folder_length);
      folder_[folder_length] = '\0';
    } else {
      std::memcpy(folder_, ".", 2);
    }
    folder_fd_ = ::open(folder_, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be written but not listed is named by a path descriptor (its own flush to
    // the disk is then left to the system).
    if (folder_fd_ < 0 && errno == EACCES) {
      folder_fd_ = ::open(folder_, O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (folder_fd_ < 0) return -1;
    struct stat st {};
    if (::fstatat(folder_fd_, name_, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
      const bool link = S_ISLNK(st.st_mode);
      CloseFolder();
      errno = link ? ELOOP : EISDIR;
      return link ? -1 : kNotAPlainFile;
    }
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      MakeTemporaryName(counter.fetch_add(1, std::memory_order_relaxed));
      fd_ = ::openat(folder_fd_, temporary_,
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
      const int err = errno;
      CloseFolder();
      errno = err;
    }
    return fd_;
  }

  // Puts the file written whole at the name: flushed to the disk, closed and renamed over it. 0,
  // or -1 with errno set (EISDIR: a folder came to stand at the name), the new file removed.
  int PutInPlace() {
    if (fd_ < 0) {
      errno = EBADF;
      return -1;
    }
    int err = 0;
    if (::fsync(fd_) != 0 && errno != EINVAL) err = errno;  // EINVAL: no flush to the disk there
    if (::close(fd_) != 0 && err == 0 && errno != EINTR) err = errno;
    fd_ = -1;
    if (err == 0 && ::renameat(folder_fd_, temporary_, folder_fd_, name_) != 0) err = errno;
    if (err != 0) {
      ::unlinkat(folder_fd_, temporary_, 0);
    } else {
      ::fsync(folder_fd_);  // the rename itself; some file systems refuse it, which changes nothing
    }
    CloseFolder();
    errno = err;
    return err == 0 ? 0 : -1;
  }

  // Removes the new file unwritten (a write failed): the name keeps what it had.
  void Drop() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
      ::unlinkat(folder_fd_, temporary_, 0);
    }
    CloseFolder();
  }

 private:
  // Room after the name for ".tmp.<process>.<n>": two numbers of at most 10 digits.
  static constexpr size_t kSuffixRoom = sizeof kTemporaryMark - 1 + 10 + 1 + 10;

  static char* PutDecimal(char* out, unsigned long v) {
    char digits[20];
    int n = 0;
    do {
      digits[n++] = char('0' + v % 10);
      v /= 10;
    } while (v);
    while (n) *out++ = digits[--n];
    return out;
  }
  void MakeTemporaryName(unsigned n) {
    char* out = temporary_;
    for (const char* c = name_; *c;) *out++ = *c++;
    for (const char* c = kTemporaryMark; *c;) *out++ = *c++;
    out = PutDecimal(out, static_cast<unsigned long>(::getpid()));
    *out++ = '.';
    out = PutDecimal(out, n);
    *out = '\0';
  }
  void CloseFolder() {
    if (folder_fd_ >= 0) ::close(folder_fd_);
    folder_fd_ = -1;
  }

  int folder_fd_ = -1;
  int fd_ = -1;
  char folder_[4096];
  char name_[256];
  char temporary_[256];
};

// Why a file could not be written: `answer` is what OpenPlainFileToWrite or WholeFileWriter
// answered (-1 also for a write that failed), `err` the errno then. A fixed text, in no locale.
inline const char* PlainFileRefusal(int answer, int err) {
  if (answer == kNotAPlainFile || err == EISDIR || err == ENXIO) {
    return "it is not a plain file";  // ENXIO: a FIFO that nobody reads
  }
  if (err == ELOOP) return "it is a symbolic link, which is not followed";
  const char* text = ::strerrordesc_np(err);
  return text ? text : "it cannot be written";
}

}  // namespace rex
