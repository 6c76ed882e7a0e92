// A file backend for tests: files held in memory, and a script per file that decides how each of
// its next reads goes (at once, pending until the test completes it, refused, failing, short, or
// held until cancelled). Every read is recorded. Thread-safe.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/xapi/xfile.h"

namespace qf::xapi {

class ScriptedFiles : public FileBackend, public std::enable_shared_from_this<ScriptedFiles> {
 public:
  struct Read {
    enum class Mode {
      kImmediate,       // completes inside ReadFile
      kPending,         // completes when the test calls CompleteNext (or aborted by a cancel)
      kRefused,         // ReadFile fails at once with `error`
      kUntilCancelled,  // pending; only a cancel ends it (as aborted)
    };
    Mode mode = Mode::kImmediate;
    uint32_t error = 0;            // kRefused: ReadFile's error; else the completion's error
    uint32_t limit = 0xFFFFFFFFu;  // transfers at most this many bytes (a short read)
    bool finishes_despite_cancel = false;  // kPending: a cancel does not end it early

    static Read Immediate() { return {}; }
    static Read Pending() { return {Mode::kPending}; }
    static Read Refused(uint32_t error) { return {Mode::kRefused, error}; }
    static Read Failing(uint32_t error, Mode mode = Mode::kImmediate) { return {mode, error}; }
    static Read Short(uint32_t bytes, Mode mode = Mode::kImmediate) { return {mode, 0, bytes}; }
    static Read UntilCancelled() { return {Mode::kUntilCancelled}; }
  };

  // What a read asked for.
  struct Record {
    std::string path;
    bool overlapped;
    uint64_t offset;
    uint32_t count;
    GuestAddr buffer;
    uint32_t event;  // event handle of the OVERLAPPED record, 0 for a synchronous read
  };

  // Byte i of a pattern file: not periodic at any power of two up to 2^16.
  static uint8_t PatternByte(uint64_t i) { return uint8_t((i * 131 + (i >> 8) * 7) ^ (i >> 16)); }

  void AddFile(const std::string& path, std::vector<uint8_t> data);
  void AddPatternFile(const std::string& path, uint64_t size);
  void RemoveFile(const std::string& path);
  // Appends to the file's script; reads past the script complete at once and whole.
  void Script(const std::string& path, std::vector<Read> reads);

  // Completes the oldest pending read as scripted; false when none is pending.
  bool CompleteNext();
  size_t pending() const;
  std::vector<Record> reads() const;
  uint32_t opens() const;         // successful opens so far
  uint32_t open_sources() const;  // opened and not yet released by the platform

  std::shared_ptr<FileSource> Open(const std::string& path, uint32_t& error) override;

 private:
  class Source;
  struct Data {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    std::deque<Read> script;
  };
  struct Held {
    std::shared_ptr<IoRequest> request;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    Read read;
  };
  Read NextRead(const std::string& path);
  void Record_(const std::string& path, bool overlapped, uint64_t offset, uint32_t count,
               GuestAddr buffer, uint32_t event);
  static IoResult Copy(const std::vector<uint8_t>& bytes, IoRequest& request, const Read& read);

  mutable std::mutex mutex_;
  std::map<std::string, Data> files_;
  std::deque<Held> held_;
  std::vector<Record> reads_;
  uint32_t opens_ = 0;
  uint32_t live_ = 0;
};

}  // namespace qf::xapi
