// Replacing a file so that a crash at any moment leaves either the old file or the new one whole:
// the new contents go to a new temporary file beside the target, which is flushed to the disk,
// renamed over the target, and the folder is flushed so that the rename itself survives.
#pragma once

#include <cstddef>
#include <filesystem>

namespace rex::filesystem {

// Creates "<target>.tmp.<process>.<n>", new and never through a link, so that two writers (in this
// program or two of them) each have their own. The descriptor (write only), or -1 with errno set
// and the name tried last in `tmp_path`.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path* tmp_path);
// Writes all of `data`, retrying short and interrupted writes, at the descriptor's position.
bool WriteAll(int fd, const void* data, size_t size);
// Flushes the descriptor and closes it (closed in every case); false when either failed.
bool SyncAndClose(int fd);
// Flushes the folder's entries (a rename or a new name in it) to the disk.
bool SyncFolder(const std::filesystem::path& folder);
// Renames the flushed temporary file over `target` and flushes the folder. 0, or the errno of a
// failed rename (the temporary file is then left for the caller to remove).
int ReplaceWithTemporary(const std::filesystem::path& tmp_path,
                         const std::filesystem::path& target);

}  // namespace rex::filesystem
