/*
 * Takes an exclusive flock without waiting and keeps its descriptor open in a global, because
 * closing it would drop the lock. The globals have no mutex.
 */
#include "src/app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rex {
namespace {
int g_lock_fd = -1;
std::filesystem::path g_lock_file;
}  // namespace

FolderLockResult LockFolder(const std::filesystem::path& lock_file, std::string* why) {
  if (g_lock_fd >= 0 && g_lock_file == lock_file) return FolderLockResult::kLocked;
  int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return FolderLockResult::kUnavailable;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    // EWOULDBLOCK means that another open descriptor has the lock; other errors leave the lock's
    // state unknown and are reported with their text.
    if (err == EWOULDBLOCK) return FolderLockResult::kHeldElsewhere;
    if (why) *why = std::strerror(err);
    return FolderLockResult::kUnavailable;
  }
  if (g_lock_fd >= 0) ::close(g_lock_fd);
  g_lock_fd = fd;
  g_lock_file = lock_file;
  return FolderLockResult::kLocked;
}

void ReleaseFolderLock() {
  if (g_lock_fd >= 0) ::close(g_lock_fd);
  g_lock_fd = -1;
  g_lock_file.clear();
}

}  // namespace rex
