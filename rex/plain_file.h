// Opening a file to write where a link, a FIFO or a folder may stand in its place (the log, the
// crash report, the profile): never through a symbolic link, never into anything but a plain
// file, and never blocking on a FIFO that nobody reads; and the one set of reasons every caller
// gives when it cannot. Async-signal-safe, for the crash handler.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rex {

// What OpenPlainFileToWrite answers when what stands at the path is not a plain file.
inline constexpr int kNotAPlainFile = -2;
// What OpenPlainFileToReplace answers for a plain file that has another name as well (a hard
// link): emptying it would empty the file of that other name.
inline constexpr int kHasAnotherName = -3;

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

// Opens `path` as OpenPlainFileToWrite does, made where it is missing, and empties it to be
// written afresh (a report, a profile); a file that has another name is left as it is
// (kHasAnotherName). Answers as OpenPlainFileToWrite does otherwise.
inline int OpenPlainFileToReplace(const char* path) {
  const int fd = OpenPlainFileToWrite(path, O_CREAT);
  if (fd < 0) return fd;
  struct stat st {};
  const bool read = ::fstat(fd, &st) == 0;
  if (read && st.st_nlink > 1) {
    ::close(fd);
    return kHasAnotherName;
  }
  if (!read || ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// Why a file could not be written: `answer` is what OpenPlainFileToWrite or
// OpenPlainFileToReplace answered (-1 also for a write that failed), `err` the errno then. A fixed
// text, in no locale.
inline const char* PlainFileRefusal(int answer, int err) {
  if (answer == kHasAnotherName) return "it has another name (a hard link), which is not written";
  if (answer == kNotAPlainFile || err == EISDIR || err == ENXIO) {
    return "it is not a plain file";  // ENXIO: a FIFO that nobody reads
  }
  if (err == ELOOP) return "it is a symbolic link, which is not followed";
  const char* text = ::strerrordesc_np(err);
  return text ? text : "it cannot be written";
}

}  // namespace rex
