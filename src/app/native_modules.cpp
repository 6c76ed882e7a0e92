#include "src/app/native_modules.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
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
  if (st->count >= st->max) return 1;
  uint64_t lo = UINT64_MAX, hi = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    uint64_t start = info->dlpi_addr + ph.p_vaddr;
    if (start < lo) lo = start;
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

// A file mapped for reading while its symbols are copied out.
class MappedFile {
 public:
  explicit MappedFile(const char* path) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        data_ = static_cast<const uint8_t*>(p);
        size_ = static_cast<size_t>(st.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // A pointer to `count` records of T at `offset`, or null when they do not lie in the file.
  template <class T>
  const T* At(uint64_t offset, uint64_t count = 1) const {
    if (!data_ || offset > size_ || count > (size_ - offset) / sizeof(T)) return nullptr;
    if (offset % alignof(T) != 0) return nullptr;
    return reinterpret_cast<const T*>(data_ + offset);
  }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

struct SymbolLoad {
  std::vector<NativeSymbols::Symbol> symbols;
  std::string names;
  bool first = true;
};

// Copies the function symbols of one ELF file loaded at `load_bias`. Everything read from the
// file is bounds-checked: a damaged file gives fewer symbols, never a fault.
void ReadElfSymbols(const char* path, uint64_t load_bias, SymbolLoad& load) {
  MappedFile file(path);
  const auto* eh = file.At<Elf64_Ehdr>(0);
  if (!eh || std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 ||
      eh->e_ident[EI_CLASS] != ELFCLASS64 || eh->e_shentsize != sizeof(Elf64_Shdr)) {
    return;
  }
  const auto* sections = file.At<Elf64_Shdr>(eh->e_shoff, eh->e_shnum);
  if (!sections) return;
  const Elf64_Shdr* table = nullptr;
  for (uint32_t type : {SHT_SYMTAB, SHT_DYNSYM}) {
    for (uint16_t i = 0; i < eh->e_shnum && !table; ++i) {
      if (sections[i].sh_type == type && sections[i].sh_entsize == sizeof(Elf64_Sym)) {
        table = &sections[i];
      }
    }
  }
  if (!table || table->sh_link >= eh->e_shnum) return;
  const Elf64_Shdr& strtab = sections[table->sh_link];
  const uint64_t count = table->sh_size / sizeof(Elf64_Sym);
  const auto* syms = file.At<Elf64_Sym>(table->sh_offset, count);
  const auto* strings = file.At<char>(strtab.sh_offset, strtab.sh_size);
  if (!syms || !strings) return;
  for (uint64_t i = 0; i < count; ++i) {
    const Elf64_Sym& sym = syms[i];
    const unsigned type = ELF64_ST_TYPE(sym.st_info);
    if ((type != STT_FUNC && type != STT_GNU_IFUNC) || sym.st_shndx == SHN_UNDEF ||
        sym.st_size == 0 || sym.st_name >= strtab.sh_size) {
      continue;
    }
    const char* name = strings + sym.st_name;
    const size_t room = strtab.sh_size - sym.st_name;
    const size_t length = strnlen(name, room);
    if (length == 0 || length == room) continue;  // empty or unterminated
    if (load.names.size() + length >= UINT32_MAX) return;
    load.symbols.push_back(
        {load_bias + sym.st_value, sym.st_size, static_cast<uint32_t>(load.names.size())});
    load.names.append(name, length);
    load.names.push_back('\0');
  }
}

int LoadModuleSymbols(struct dl_phdr_info* info, size_t, void* data) {
  auto* load = static_cast<SymbolLoad*>(data);
  // The executable comes first with an empty name; the kernel's vDSO has no file.
  const char* path = info->dlpi_name && info->dlpi_name[0] ? info->dlpi_name
                     : load->first                         ? "/proc/self/exe"
                                                           : nullptr;
  load->first = false;
  if (path && path[0] == '/') ReadElfSymbols(path, info->dlpi_addr, *load);
  return 0;
}

}  // namespace

void NativeSymbols::Load() {
  SymbolLoad load;
  dl_iterate_phdr(&LoadModuleSymbols, &load);
  std::stable_sort(load.symbols.begin(), load.symbols.end(),
                   [](const Symbol& a, const Symbol& b) { return a.start < b.start; });
  symbols_ = std::move(load.symbols);
  names_ = std::move(load.names);
}

bool NativeSymbols::Find(uint64_t address, const char** name, uint64_t* offset) const {
  // The last symbols that start at or below the address; a few earlier ones may be larger ones
  // that hold it (aliases and nested local symbols).
  auto it = std::upper_bound(symbols_.begin(), symbols_.end(), address,
                             [](uint64_t a, const Symbol& s) { return a < s.start; });
  for (int back = 0; back < 8 && it != symbols_.begin(); ++back) {
    const Symbol& s = *--it;
    if (address - s.start < s.size) {
      *name = names_.data() + s.name;
      *offset = address - s.start;
      return true;
    }
  }
  return false;
}

size_t CollectNativeModules(NativeModule* out, size_t max) {
  CollectState st{out, max, 0, {}};
  char path[4096];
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

bool ProgramFolder(char* out, size_t out_size) {
  if (out_size == 0) return false;
  out[0] = '\0';
  char path[PATH_MAX + 1];
  // A name that fills the buffer may have been cut: a cut name names some other folder.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return false;
  path[n] = '\0';
  const char* slash = std::strrchr(path, '/');
  if (!slash || path[0] != '/') return false;
  const size_t len = static_cast<size_t>(slash - path) + 1;
  if (len >= out_size) return false;
  std::memcpy(out, path, len);
  out[len] = '\0';
  return true;
}

}  // namespace qf
