#include "src/diagnostics/crash_report.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <initializer_list>

#include "rex/cvar.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "rex/plain_file.h"
#include "src/app/native_modules.h"

namespace qf {
namespace {

rex::cvar::FlagRegistrar qf_crash_handler_flag("qf_crash_handler", true, "Quillfang",
                                               "Write crash.txt when the game crashes");

constexpr int kMaxFrames = 48;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr size_t kAltStackSize = 256 * 1024;
// How long the first crashing thread has for the report and the log flush before the process
// ends regardless.
constexpr long kHandlerTimeLimitMs = 1500;

// Everything the handlers use is taken at installation: after a crash the heap, the loader and
// any lock may be in an unknown state.
char g_report_path[4096];
// The line that tells the user where the report is (or, followed by the reason, that it could not
// be written), made at installation, and the log file it is appended to (empty: none).
char g_written_line[sizeof g_report_path + 64];
char g_not_written_line[sizeof g_report_path + 64];
char g_log_path[4096];
NativeModule g_modules[kMaxNativeModules];
size_t g_module_count = 0;
const NativeSymbols* g_symbols = nullptr;  // never freed: a crash may come during exit
std::atomic<int> g_report_written{0};

// Formats into a fixed buffer and writes it out with write(2) only. A write that fails (a full
// disk) ends the writing; Failed() then says why.
class SafeWriter {
 public:
  explicit SafeWriter(int fd) : fd_(fd) {}
  ~SafeWriter() { Flush(); }
  SafeWriter& Str(const char* s) {
    while (*s) Char(*s++);
    return *this;
  }
  SafeWriter& Hex(uint64_t v, int min_digits = 1) {
    char digits[16];
    int n = 0;
    do {
      digits[n++] = "0123456789ABCDEF"[v & 15];
      v >>= 4;
    } while (v);
    while (n < min_digits) digits[n++] = '0';
    while (n) Char(digits[--n]);
    return *this;
  }
  SafeWriter& Dec(uint64_t v) {
    char digits[20];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
    while (n) Char(digits[--n]);
    return *this;
  }
  void Flush() {
    size_t done = 0;
    while (done < used_ && failed_ == 0) {
      ssize_t w = ::write(fd_, buf_ + done, used_ - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        failed_ = w < 0 ? errno : ENOSPC;
        break;
      }
      done += static_cast<size_t>(w);
    }
    used_ = 0;
  }
  // Writes what is left; null when everything was written, else why it was not.
  const char* Failed() {
    Flush();
    return failed_ ? rex::PlainFileRefusal(-1, failed_) : nullptr;
  }

 private:
  void Char(char c) {
    if (used_ == sizeof buf_) Flush();
    buf_[used_++] = c;
  }
  int fd_;
  char buf_[2048];
  size_t used_ = 0;
  int failed_ = 0;  // the errno of the write that failed
};

// The Windows exception code that matches a fatal signal, so that the report reads the same on
// every platform the game runs on.
uint32_t ExceptionCode(int sig, int code) {
  switch (sig) {
    case SIGSEGV:
      return 0xC0000005;  // access violation
    case SIGBUS:
      return code == BUS_ADRALN ? 0x80000002 : 0xC0000006;  // misalignment / in-page
    case SIGILL:
      return code == ILL_PRVOPC || code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV:
          return 0xC0000094;
        case FPE_INTOVF:
          return 0xC0000095;
        case FPE_FLTDIV:
          return 0xC000008E;
        case FPE_FLTOVF:
          return 0xC0000091;
        case FPE_FLTUND:
          return 0xC0000093;
        case FPE_FLTRES:
          return 0xC000008F;
        default:
          return 0xC0000090;  // invalid operation
      }
    default:
      return 0xE0000000u | static_cast<uint32_t>(sig);
  }
}

// `lookup` is the address whose function is named: a return address may lie just past the end
// of a function that ends in a call, so callers' frames look one byte back.
void WriteFrameLine(SafeWriter& w, uint64_t pc, uint64_t lookup) {
  int m = FindNativeModule(g_modules, g_module_count, pc);
  w.Str("  ")
      .Str(m >= 0 ? g_modules[m].name : "?")
      .Str("+0x")
      .Hex(m >= 0 ? pc - g_modules[m].base : pc);
  const char* raw = nullptr;
  uint64_t offset = 0;
  if (m >= 0 && g_symbols && g_symbols->Find(lookup, &raw, &offset)) {
    char name[256];
    ReadableSymbolName(raw, name, sizeof name);
    w.Str("  ").Str(name).Str("+0x").Hex(offset + (pc - lookup));
  }
  w.Str("\n");
}

// The report, written whole through `report` beside crash.txt and put in its place at the close:
// its descriptor, or -1 with the reason in `*why` (a link, a FIFO or a folder at crash.txt, a
// folder that takes no new file, or no report at all when the program's folder has no name).
int OpenReport(rex::WholeFileWriter& report, const char** why) {
  if (g_report_path[0] == '\0') {
    *why = "the program's folder cannot be named";
    return -1;
  }
  const int fd = report.Open(g_report_path);
  if (fd < 0) *why = rex::PlainFileRefusal(fd, errno);
  return fd;
}

// Puts the report written through `w` in place: null, or why it is not there. A report that could
// not be written whole is removed, and crash.txt keeps the last one.
const char* CloseReport(rex::WholeFileWriter& report, SafeWriter& w) {
  if (const char* why = w.Failed()) {
    report.Drop();
    return why;
  }
  return report.PutInPlace() == 0 ? nullptr : rex::PlainFileRefusal(-1, errno);
}

// Writes the report; null, or the reason it could not be written.
const char* WriteReport(int sig, siginfo_t* info, ucontext_t* uc) {
  const char* why = nullptr;
  rex::WholeFileWriter report;
  int fd = OpenReport(report, &why);
  if (fd < 0) return why;
  SafeWriter w(fd);
  {
    unw_cursor_t cursor;
    bool have_cursor = uc && unw_init_local2(&cursor, reinterpret_cast<unw_context_t*>(uc),
                                             UNW_INIT_SIGNAL_FRAME) == 0;
    uint64_t pc = uc ? static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_RIP]) : 0;

    w.Str(kCrashReportStart)
        .Str("\nException 0x")
        .Hex(ExceptionCode(sig, info ? info->si_code : 0), 8)
        .Str(" at ");
    WriteFrameLine(w, pc, pc);
    // A fault raised by the processor carries the address and the kind of access; the same signal
    // sent by another process (si_code at or below 0) carries neither.
    if (sig == SIGSEGV && info && info->si_code > 0 && uc) {
      uint64_t err = static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_ERR]);
      const char* kind = (err & 0x10) ? "executing" : (err & 0x2) ? "writing" : "reading";
      w.Str("Access violation ")
          .Str(kind)
          .Str(" address 0x")
          .Hex(reinterpret_cast<uint64_t>(info->si_addr))
          .Str("\n");
    }
    w.Str("Thread id ").Dec(static_cast<uint64_t>(::gettid())).Str("\n\nCall stack:\n");
    if (have_cursor) {
      for (int i = 0; i < kMaxFrames; ++i) {
        unw_word_t ip = 0;
        if (unw_get_reg(&cursor, UNW_REG_IP, &ip) != 0 || ip == 0) break;
        WriteFrameLine(w, ip, i == 0 ? ip : ip - 1);
        if (unw_step(&cursor) <= 0) break;
      }
    } else if (pc) {
      WriteFrameLine(w, pc, pc);
    }
    w.Str("\n").Str(kCrashReportEnd);
  }
  return CloseReport(report, w);
}

void WriteAll(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t w = ::write(fd, text, left);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    text += w;
    left -= static_cast<size_t>(w);
  }
}

// The line that says where the report is, or where it would have gone and why it is not there
// (`not_written`: the reason, null when it was written).
void WriteWhereLine(int fd, const char* not_written) {
  if (!not_written) {
    WriteAll(fd, g_written_line);
    return;
  }
  WriteAll(fd, g_not_written_line);
  WriteAll(fd, not_written);
  WriteAll(fd, "\n");
}

// Appends the line to the log file, after the log's own lines.
void AppendToLog(const char* not_written) {
  if (g_log_path[0] == '\0') return;
  const int fd = rex::OpenPlainFileToWrite(g_log_path, O_APPEND);
  if (fd < 0) return;
  WriteWhereLine(fd, not_written);
  ::close(fd);
}

// Copies `parts` one after the other into `out` (cut short at its size).
void Join(char* out, size_t size, std::initializer_list<const char*> parts) {
  size_t used = 0;
  for (const char* part : parts) {
    for (; *part && used + 1 < size; ++part) out[used++] = *part;
  }
  out[used] = '\0';
}

void SleepMs(long ms) {
  timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  while (::nanosleep(&ts, &ts) != 0) {
  }
}

}  // namespace

void CrashExceptionFilter(int sig, siginfo_t* info, void* ucontext) {
  if (g_report_written.exchange(1) == 0) {
    // The fault may have come inside the allocator or with any lock held. The time limit comes
    // first, so that whatever hangs below, the process still ends; the report takes no lock and
    // allocates nothing; only then the log flush, which takes locks.
    struct sigaction end_process {};
    end_process.sa_handler = SIG_DFL;
    ::sigaction(SIGALRM, &end_process, nullptr);
    itimerval limit{};
    limit.it_value.tv_sec = kHandlerTimeLimitMs / 1000;
    limit.it_value.tv_usec = (kHandlerTimeLimitMs % 1000) * 1000;
    ::setitimer(ITIMER_REAL, &limit, nullptr);
    const char* not_written = WriteReport(sig, info, static_cast<ucontext_t*>(ucontext));
    // Standard error first: the log flush below may hang until the time limit.
    WriteWhereLine(STDERR_FILENO, not_written);
    rex::FlushLogging();
    AppendToLog(not_written);
  } else {
    // Another thread is writing the report and will end the process when it is done; give it
    // the time to finish before this thread's own default action cuts it short.
    SleepMs(5000);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void CrashTerminateHandler() {
  rex::FlushLogging();
  const char* not_written = nullptr;
  rex::WholeFileWriter report;
  if (const int fd = OpenReport(report, &not_written); fd >= 0) {
    SafeWriter w(fd);
    w.Str(kTerminationReport);
    not_written = CloseReport(report, w);
  }
  WriteWhereLine(STDERR_FILENO, not_written);
  AppendToLog(not_written);
  std::abort();
}

void InstallCrashHandler() {
  // No report rather than one in whatever folder the program was started from.
  static constexpr char kReportName[] = "crash.txt";
  char folder[sizeof g_report_path - sizeof kReportName + 1];
  g_report_path[0] = '\0';
  if (ProgramFolder(folder, sizeof folder))
    Join(g_report_path, sizeof g_report_path, {folder, kReportName});
  // The folder's name as log lines quote it: a line feed in it cannot start a line of its own.
  const std::string shown =
      g_report_path[0] ? rex::QuotePathForLog(g_report_path) : "crash.txt next to the program";
  Join(g_written_line, sizeof g_written_line,
       {"Quillfang crashed. The crash report is in ", shown.c_str(), "\n"});
  Join(g_not_written_line, sizeof g_not_written_line,
       {"Quillfang crashed. The crash report could not be written to ", shown.c_str(), ": "});
  Join(g_log_path, sizeof g_log_path, {rex::CurrentLogFile().c_str()});
  g_module_count = CollectNativeModules(g_modules, kMaxNativeModules);
  if (!g_symbols) {
    auto* symbols = new NativeSymbols;
    symbols->Load();
    g_symbols = symbols;
  }

  // libunwind reads a module's unwind tables on first use; doing it once here keeps the first
  // walk inside a handler from doing that work on a damaged process.
  unw_context_t ctx;
  unw_cursor_t cursor;
  if (unw_getcontext(&ctx) == 0 && unw_init_local(&cursor, &ctx) == 0) {
    while (unw_step(&cursor) > 0) {
    }
  }

  void* stack =
      ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stack != MAP_FAILED) {
    stack_t ss{};
    ss.ss_sp = stack;
    ss.ss_size = kAltStackSize;
    ::sigaltstack(&ss, nullptr);
  }
  struct sigaction sa {};
  sa.sa_sigaction = &CrashExceptionFilter;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : kFatalSignals) ::sigaction(sig, &sa, nullptr);
  std::set_terminate(&CrashTerminateHandler);
}

namespace {

// Reads <length><identifier> at *p; false when the text does not have that form.
bool SourceName(const char*& p, const char*& name, size_t& len) {
  if (*p < '1' || *p > '9') return false;
  size_t n = 0;
  while (*p >= '0' && *p <= '9') n = n * 10 + static_cast<size_t>(*p++ - '0');
  if (std::strlen(p) < n) return false;
  name = p;
  len = n;
  p += n;
  return true;
}

class NameOut {
 public:
  NameOut(char* out, size_t size) : out_(out), size_(size) { out_[0] = '\0'; }
  void Put(const char* s, size_t n) {
    for (size_t i = 0; i < n && used_ + 1 < size_; ++i) out_[used_++] = s[i];
    out_[used_] = '\0';
  }
  void Put(const char* s) { Put(s, std::strlen(s)); }

 private:
  char* out_;
  size_t size_;
  size_t used_ = 0;
};

bool Demangle(const char* in, NameOut& out) {
  const char* p = in;
  if (p[0] != '_' || p[1] != 'Z') return false;
  p += 2;
  const char* last = nullptr;
  size_t last_len = 0;
  auto component = [&](const char* name, size_t len, bool first) {
    if (!first) out.Put("::");
    if (len == 12 && std::strncmp(name, "_GLOBAL__N_1", 12) == 0) {
      out.Put("(anonymous namespace)");
    } else {
      out.Put(name, len);
    }
    last = name;
    last_len = len;
  };
  if (*p == 'N') {
    ++p;
    while (*p == 'r' || *p == 'V' || *p == 'K' || *p == 'R' || *p == 'O') ++p;
    bool first = true;
    if (p[0] == 'S' && p[1] == 't') {
      out.Put("std");
      first = false;
      p += 2;
    }
    while (*p != 'E') {
      const char* name;
      size_t len;
      if (SourceName(p, name, len)) {
        component(name, len, first);
      } else if ((p[0] == 'C' && p[1] >= '1' && p[1] <= '3') && last) {
        out.Put("::");
        out.Put(last, last_len);
        p += 2;
      } else if (p[0] == 'D' && p[1] >= '0' && p[1] <= '2' && last) {
        out.Put("::~");
        out.Put(last, last_len);
        p += 2;
      } else {
        return false;  // templates, substitutions, operators: left mangled
      }
      first = false;
    }
    ++p;
  } else {
    if (*p == 'L') ++p;
    bool first = true;
    if (p[0] == 'S' && p[1] == 't') {
      out.Put("std");
      first = false;
      p += 2;
    }
    const char* name;
    size_t len;
    if (!SourceName(p, name, len)) return false;
    component(name, len, first);
  }
  // The parameter types are not spelled out; a compiler clone suffix (".cold", ".isra.0") is.
  const char* dot = std::strchr(p, '.');
  if (dot) out.Put(dot);
  return true;
}

}  // namespace

void ReadableSymbolName(const char* mangled, char* out, size_t out_size) {
  if (out_size == 0) return;
  NameOut name(out, out_size);
  if (!Demangle(mangled, name)) {
    NameOut copy(out, out_size);
    copy.Put(mangled);
  }
}

}  // namespace qf
