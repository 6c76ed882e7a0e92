// What a copy of the program that ended before it put its crash report or its profile in place
// left beside crash.txt and profile.txt: the new file it was writing ("<name>.tmp.<process>.<n>",
// rex::WholeFileWriter), which no later crash or profile ever takes.
#pragma once

#include <filesystem>

namespace qf {

// Deals at start-up with those files in `program_folder`, one log line for each: a whole report is
// put at crash.txt when it is newer than the one there, and kept beside it as
// crash.<process>.txt otherwise (or when crash.txt is not a plain file); a whole profile newer than
// profile.txt is put in its place; a file cut short, and an older profile, are removed. Only while
// this process holds the folder's lock (rex::LockFolder, taken by the start already): no other
// copy then runs from the folder, so every such file is a copy's that has ended, whatever process
// has its id now. Call it before the crash handler and the profiler can write files of their own.
// Never through a link, and nothing but plain files: a link, a FIFO or a folder at one of those
// names, or at crash.txt or profile.txt, is left as it is.
void TakeUpLeftReports(const std::filesystem::path& program_folder);

}  // namespace qf
