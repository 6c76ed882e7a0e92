// What a copy of the program that ended before it put its crash report, its profile or its saved
// settings in place left beside crash.txt, profile.txt and quillfang.toml: the new file it was
// writing ("<name>.tmp.<process>.<n>", rex::WholeFileWriter and
// rex::filesystem::CreateTemporaryBeside), which no later crash, profile or save ever takes.
#pragma once

#include <filesystem>

namespace qf {

// Deals at start-up with those files in `program_folder`, one log line for each: a whole report is
// put at crash.txt when it is newer than the one there, and kept beside it as
// crash.<process>.txt otherwise (or when crash.txt is not a plain file), as is a report with its
// first line but not its end line (reports were written without one before, so it may or may not
// be cut short); a whole profile newer than profile.txt is put in its place; a file cut short, an
// older profile and new settings never put in place are removed. Of the reports kept beside
// crash.txt the newest five stay (those kept by this start among them, and none dated ahead of the
// clock counted as newer than one dated before now), and each older one goes with a line; a file
// of such a name that no crash handler wrote is not one of them. Only while this process
// holds the folder's lock (rex::LockFolder, taken by the start already): no other copy then runs
// from the folder, so every such file is a copy's that has ended, whatever process has its id now.
// Call it before the crash handler and the profiler can write files of their own. Never through a
// link, and nothing but plain files: a link, a FIFO or a folder at one of those names, or at
// crash.txt or profile.txt, is left as it is.
void TakeUpLeftReports(const std::filesystem::path& program_folder);

}  // namespace qf
