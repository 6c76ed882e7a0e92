// One running copy of the program per program folder and per save folder: the log and the
// settings file next to the program, and the saved games, have one writer each. An advisory lock
// (flock) on a lock file in each folder, held by an open descriptor for the life of the process,
// so that the system drops it when the process ends in any way (a crash or a kill included) and a
// stale file never blocks a later start.
#pragma once

#include <filesystem>
#include <string>

namespace rex {

enum class FolderLockResult {
  kLocked,         // this process holds the lock now
  kHeldElsewhere,  // another running copy holds it
  kUnavailable,    // no lock file could be made (a read-only folder): `why` says why
};

// Takes the lock on `lock_file` without waiting (kLocked at once when this process holds the lock
// on that file already, under this name or another one: the same file is locked once). On
// kLocked the descriptor stays open (close-on-exec) until the process ends, or until
// ReleaseFolderLocks; locks taken on other files stay held too. Start-up's thread only.
FolderLockResult LockFolder(const std::filesystem::path& lock_file, std::string* why = nullptr);

// Gives back every lock LockFolder took (tests).
void ReleaseFolderLocks();

}  // namespace rex
