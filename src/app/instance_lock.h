// One running copy of the program per program folder: the log, the settings file and the saves
// next to it have one writer. An advisory lock (flock) on a lock file in the folder, held by an
// open descriptor for the life of the process, so that the system drops it when the process ends
// in any way (a crash or a kill included) and a stale file never blocks a later start.
#pragma once

#include <filesystem>
#include <string>

namespace rex {

enum class FolderLockResult {
  kLocked,         // this process holds the lock now
  kHeldElsewhere,  // another running copy holds it
  kUnavailable,    // no lock file could be made (a read-only folder): `why` says why
};

// Takes the lock on `lock_file` without waiting (kLocked at once when this process holds it
// already). On kLocked the descriptor stays open (close-on-exec) until the process ends, or until
// ReleaseFolderLock. Start-up's thread only.
FolderLockResult LockFolder(const std::filesystem::path& lock_file, std::string* why = nullptr);

// Gives back the lock the last successful LockFolder took (tests).
void ReleaseFolderLock();

}  // namespace rex
