/*
 * Lists the ELF modules loaded in this process as named address ranges and finds the range that
 * holds an address. CollectNativeModules resolves the executable's own name first, then
 * dl_iterate_phdr calls CollectOne per module, with CollectState carrying the output array, its
 * limit and the fill count. ProgramFolder takes the executable's folder from the same /proc link.
 */
#include "src/native_modules.h"

#include <link.h>
#include <unistd.h>

#include <cstring>

namespace qf {
namespace {

struct CollectState {
  NativeModule* out;
  size_t max;
  size_t count;
  char exe_name[260];
};

void CopyBaseName(const char* path, char* out, size_t out_size) {
  const char* slash = std::strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  size_t n = std::strlen(base);
  if (n >= out_size) n = out_size - 1;
  std::memcpy(out, base, n);
  out[n] = '\0';
}

int CollectOne(struct dl_phdr_info* info, size_t, void* data) {
  auto* st = static_cast<CollectState*>(data);
  // A non-zero return ends the dl_iterate_phdr walk, so a full array stops it early.
  if (st->count >= st->max) return 1;
  uint64_t lo = UINT64_MAX, hi = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    uint64_t start = info->dlpi_addr + ph.p_vaddr;
    if (start < lo) lo = start;
    // The range runs from the lowest segment start to the highest end, gaps included: 0x1000 +
    // 0x200 and 0x3000 + 0x100 give 0x1000 to 0x3100.
    if (start + ph.p_memsz > hi) hi = start + ph.p_memsz;
  }
  if (lo >= hi) return 0;  // nothing mapped (for example the kernel's vDSO without segments)
  NativeModule& m = st->out[st->count];
  // The executable comes first with an empty name; shared objects carry their path.
  const char* name = info->dlpi_name && info->dlpi_name[0] ? info->dlpi_name : nullptr;
  if (name) {
    CopyBaseName(name, m.name, sizeof m.name);
  } else if (st->count == 0) {
    std::memcpy(m.name, st->exe_name, sizeof m.name);
  } else {
    std::strcpy(m.name, "?");
  }
  m.base = lo;
  m.end = hi;
  ++st->count;
  return 0;
}

}  // namespace

size_t CollectNativeModules(NativeModule* out, size_t max) {
  CollectState st{out, max, 0, {}};
  char path[4096];
  // readlink writes no terminator, so one byte is kept for it.
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  path[n > 0 ? n : 0] = '\0';
  CopyBaseName(n > 0 ? path : "?", st.exe_name, sizeof st.exe_name);
  dl_iterate_phdr(&CollectOne, &st);
  return st.count;
}

int FindNativeModule(const NativeModule* modules, size_t count, uint64_t address) {
  for (size_t i = 0; i < count; ++i) {
    if (address >= modules[i].base && address < modules[i].end) return static_cast<int>(i);
  }
  return -1;
}

void ProgramFolder(char* out, size_t out_size) {
  out[0] = '\0';
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return;
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (!slash) return;
  // The length includes the slash: /opt/app/prog gives /opt/app/. A folder that does not fit
  // leaves out empty, not cut.
  size_t len = static_cast<size_t>(slash - path) + 1;
  if (len >= out_size) return;
  std::memcpy(out, path, len);
  out[len] = '\0';
}

}  // namespace qf
