/*
 * Carries out the steps of a crash-proof file replacement with POSIX calls. The caller runs them
 * in order, passing on the descriptor from CreateTemporaryBeside: WriteAll, SyncAndClose, then
 * ReplaceWithTemporary. None of them deletes the temporary file after a failure.
 */
#include "rex/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace rex::filesystem {

int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path* tmp_path) {
  static std::atomic<uint32_t> counter{0};
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    *tmp_path = target;
    *tmp_path += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    // O_EXCL turns a taken name into EEXIST, and the next pass draws a new counter value; on other
    // errors the loop stops at once.
    fd = ::open(tmp_path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size) {
    // If 4 of 10 bytes are accepted, p moves on by 4 and the next pass offers the remaining 6.
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool SyncAndClose(int fd) {
  bool ok = ::fsync(fd) == 0;
  // close comes first in the condition, so a failed fsync cannot skip it and leak the descriptor.
  return (::close(fd) == 0) && ok;
}

bool SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which means the current folder here.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

int ReplaceWithTemporary(const std::filesystem::path& tmp_path,
                         const std::filesystem::path& target) {
  if (::rename(tmp_path.c_str(), target.c_str()) != 0) return errno;
  // The new file is in place either way; a folder that cannot be flushed (some file systems refuse
  // it) only leaves the rename to the system's own write-back.
  SyncFolder(target.parent_path());
  return 0;
}

}  // namespace rex::filesystem
