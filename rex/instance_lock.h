// One running copy of the program per program folder and per save folder: the log and the
// settings file next to the program, and the saved games, have one writer each; and one copy that
// sets aside the last run's log per logs folder (two program folders may share one). An advisory
// lock (flock) on the folder itself, held by an open descriptor for the life of the process, so
// that the system drops it when the process ends in any way (a crash or a kill included) and
// nothing left behind ever blocks a later start. The folder is always there while the program uses
// it, no file put in its place can stand for it, and it is locked as well when it is read-only.
#pragma once

#include <filesystem>
#include <string>

namespace rex {

enum class FolderLockResult {
  kLocked,         // this process holds the lock now
  kHeldElsewhere,  // another running copy holds it
  kUnavailable,    // the folder could not be opened or locked: `why` says why
};

// Takes the lock on `folder` without waiting (kLocked at once when this process holds the lock on
// that folder already, under this name or another one: the same folder is locked once). A link to
// a folder locks the folder it leads to. On kLocked the descriptor stays open (close-on-exec)
// until the process ends, or until ReleaseFolderLocks; locks taken on other folders stay held
// too. Start-up's thread only.
FolderLockResult LockFolder(const std::filesystem::path& folder, std::string* why = nullptr);

// Gives back every lock LockFolder took (tests).
void ReleaseFolderLocks();

}  // namespace rex
