#include "rex/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace rex {
namespace {

struct HeldLock {
  int fd;
  dev_t device;
  ino_t inode;
};
std::vector<HeldLock> g_locks;

}  // namespace

FolderLockResult LockFolder(const std::filesystem::path& folder, std::string* why) {
  // Read access is all flock needs: a read-only folder is locked as well as any other.
  int fd;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return FolderLockResult::kUnavailable;
  }
  // A second descriptor on a folder this process has locked would find it held (flock locks
  // belong to the open file, not to the process): the folder is known by its identity.
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    if (why) *why = std::strerror(err);
    return FolderLockResult::kUnavailable;
  }
  for (const HeldLock& held : g_locks) {
    if (held.device == st.st_dev && held.inode == st.st_ino) {
      ::close(fd);
      return FolderLockResult::kLocked;
    }
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return FolderLockResult::kHeldElsewhere;
    if (why) *why = std::strerror(err);
    return FolderLockResult::kUnavailable;
  }
  g_locks.push_back({fd, st.st_dev, st.st_ino});
  return FolderLockResult::kLocked;
}

void ReleaseFolderLocks() {
  for (const HeldLock& held : g_locks) ::close(held.fd);
  g_locks.clear();
}

}  // namespace rex
