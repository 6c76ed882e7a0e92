// Names of the program's threads as the system shows them (debuggers, profilers, top -H): each
// thread names itself when it starts. Guest threads take the name the host gave their entry
// routine (the sound thread, the loader workers...), else "guest <entry>".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rex {

// The system keeps at most this many characters of a thread's name; longer names are cut.
inline constexpr size_t kMaxThreadNameLength = 15;

// Names the calling thread. Best effort: a name the system refuses changes nothing.
void SetCurrentThreadName(std::string_view name);
// The calling thread's name as the system has it (empty when it cannot be read).
std::string CurrentThreadName();

// The name of guest threads that start at `entry` (thread-safe; the last one given wins).
void NameGuestThreadEntry(uint32_t entry, std::string name);
// The name given for `entry`, else "guest XXXXXXXX".
std::string GuestThreadName(uint32_t entry);

}  // namespace rex
