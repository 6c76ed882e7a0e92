// Opening a file to write where a link, a FIFO or a folder may stand in its place (the log, the
// crash report): never through a symbolic link, never into anything but a plain file, and never
// blocking on a FIFO that nobody reads. Async-signal-safe, for the crash handler.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rex {

// What OpenPlainFileToWrite answers when what stands at the path is not a plain file.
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

}  // namespace rex
