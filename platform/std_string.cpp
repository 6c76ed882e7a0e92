#include "platform/std_string.h"

#include "platform/guest_std_string.h"

// The narrow-string view and its entry points are kept for the file loaders; the work is done by
// the one implementation of the library's strings.
namespace qf::stdlib {

void StringConstruct(Guest g, GuestAddr s) { stl::String::Init(g, s); }
void StringDestroy(Guest g, GuestAddr s) { stl::String::Destroy(g, s); }
GuestAddr StringData(Guest g, GuestAddr s) { return stl::String::Data(g, s); }
std::string StringRead(Guest g, GuestAddr s) { return stl::ReadString(g, s); }

bool StringAssign(Guest g, GuestAddr s, GuestAddr text, uint32_t n) {
  return stl::String::Assign(g, s, text, n);
}
bool StringAppend(Guest g, GuestAddr s, GuestAddr text, uint32_t n) {
  return stl::String::Append(g, s, text, n);
}
bool StringAppendChar(Guest g, GuestAddr s, uint8_t c) {
  return stl::String::AppendRepeated(g, s, 1, c);
}

}  // namespace qf::stdlib
