/*
 * Plays a file system from memory for tests. Open hands out a Source that shares the file's bytes;
 * each read takes the next entry of that file's script, is recorded, and then finishes at once, is
 * refused, or is parked in held_. CompleteNext and Source::Cancel take parked reads out again and
 * complete them. One mutex guards the files, scripts, records and counters, and it is released
 * before a request completes.
 */
#include "platform/xapi/scripted_files.h"

#include <algorithm>
#include <cstring>

namespace qf::xapi {
namespace {

// The bytes of a file, read plainly.
class Bytes : public FileSource {
 public:
  explicit Bytes(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  IoResult Read(uint64_t offset, uint8_t* dest, uint32_t count) override {
    if (offset >= bytes_.size()) return {};
    // The read is clipped at the end of the data: 100 bytes asked at offset 90 of a 120-byte file
    // give 30.
    uint32_t n = uint32_t(std::min<uint64_t>(count, bytes_.size() - offset));
    std::memcpy(dest, bytes_.data() + offset, n);
    return {0, n};
  }
  uint32_t StartRead(const std::shared_ptr<IoRequest>&) override {
    return rex::kErrorInvalidParameter;
  }

 private:
  // Only borrowed, so a Bytes must not outlive the vector; it is made for a single copy and then
  // dropped.
  const std::vector<uint8_t>& bytes_;
};

}  // namespace

class ScriptedFiles::Source : public FileSource {
 public:
  Source(std::shared_ptr<ScriptedFiles> owner, std::string path,
         std::shared_ptr<const std::vector<uint8_t>> bytes)
      : owner_(std::move(owner)), path_(std::move(path)), bytes_(std::move(bytes)) {}
  ~Source() override {
    std::lock_guard lock(owner_->mutex_);
    --owner_->live_;
  }
  uint64_t size() const override { return bytes_->size(); }

  IoResult Read(uint64_t offset, uint8_t* dest, uint32_t count) override {
    Read_ read = owner_->NextRead(path_);
    owner_->Record_(path_, false, offset, count, 0, 0);
    // A synchronous read cannot be left waiting, so of the modes only kRefused matters here; a
    // pending entry completes at once.
    if (read.mode == Read_::Mode::kRefused || read.error) return {read.error, 0};
    return Bytes(*bytes_).Read(offset, dest, std::min(count, read.limit));
  }

  uint32_t StartRead(const std::shared_ptr<IoRequest>& request) override {
    Read_ read = owner_->NextRead(path_);
    owner_->Record_(path_, true, request->offset(), request->count(), request->buffer(),
                    request->event_handle());
    switch (read.mode) {
      case Read_::Mode::kRefused:
        return read.error;
      case Read_::Mode::kImmediate:
        // Completes before StartRead returns, so ReadFile finds the request done and reports the
        // result directly instead of as pending.
        request->Complete(Copy(*bytes_, *request, read));
        return 0;
      case Read_::Mode::kPending:
      case Read_::Mode::kUntilCancelled: {
        std::lock_guard lock(owner_->mutex_);
        // The entry keeps its own hold on the bytes, so removing or replacing the file does not
        // change what a parked read delivers.
        owner_->held_.push_back({request, bytes_, read});
        return 0;
      }
    }
    return rex::kErrorInvalidParameter;
  }

  void Cancel(const std::shared_ptr<IoRequest>& request) override {
    {
      std::lock_guard lock(owner_->mutex_);
      auto& held = owner_->held_;
      auto it = std::find_if(held.begin(), held.end(),
                             [&](const Held& h) { return h.request == request; });
      // Not held means it has already been completed or taken by CompleteNext. A read that
      // finishes despite the cancel stays parked until CompleteNext reaches it.
      if (it == held.end() || it->read.finishes_despite_cancel) return;
      held.erase(it);
    }
    request->Complete({rex::kErrorOperationAborted, 0});
  }

 private:
  using Read_ = ScriptedFiles::Read;
  const std::shared_ptr<ScriptedFiles> owner_;
  const std::string path_;
  const std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

void ScriptedFiles::AddFile(const std::string& path, std::vector<uint8_t> data) {
  std::lock_guard lock(mutex_);
  // Replaces the bytes only: a script added earlier stays, and sources already open keep the data
  // they were opened with.
  files_[path].bytes = std::make_shared<const std::vector<uint8_t>>(std::move(data));
}

void ScriptedFiles::AddPatternFile(const std::string& path, uint64_t size) {
  std::vector<uint8_t> data(size);
  for (uint64_t i = 0; i < size; ++i) data[i] = PatternByte(i);
  AddFile(path, std::move(data));
}

void ScriptedFiles::RemoveFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  files_.erase(path);
}

void ScriptedFiles::Script(const std::string& path, std::vector<Read> reads) {
  std::lock_guard lock(mutex_);
  auto& script = files_[path].script;
  script.insert(script.end(), reads.begin(), reads.end());
}

bool ScriptedFiles::CompleteNext() {
  Held next;
  {
    std::lock_guard lock(mutex_);
    // Entries that wait for a cancel are passed over, though pending() counts them.
    auto it = std::find_if(held_.begin(), held_.end(),
                           [](const Held& h) { return h.read.mode == Read::Mode::kPending; });
    if (it == held_.end()) return false;
    next = std::move(*it);
    held_.erase(it);
  }
  // The lock must be free by now: dropping the request can release the last hold on its file, and
  // ~Source takes the same mutex.
  next.request->Complete(Copy(*next.bytes, *next.request, next.read));
  return true;
}

size_t ScriptedFiles::pending() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

std::vector<ScriptedFiles::Record> ScriptedFiles::reads() const {
  std::lock_guard lock(mutex_);
  return reads_;
}

uint32_t ScriptedFiles::opens() const {
  std::lock_guard lock(mutex_);
  return opens_;
}

uint32_t ScriptedFiles::open_sources() const {
  std::lock_guard lock(mutex_);
  return live_;
}

std::shared_ptr<FileSource> ScriptedFiles::Open(const std::string& path, uint32_t& error) {
  std::lock_guard lock(mutex_);
  auto it = files_.find(path);
  // Script and NextRead can create an entry that has no bytes; such a name still counts as not
  // found.
  if (it == files_.end() || !it->second.bytes) {
    error = rex::kErrorFileNotFound;
    return nullptr;
  }
  ++opens_;
  ++live_;
  error = rex::kErrorSuccess;
  return std::make_shared<Source>(shared_from_this(), path, it->second.bytes);
}

ScriptedFiles::Read ScriptedFiles::NextRead(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto& script = files_[path].script;
  if (script.empty()) return Read::Immediate();
  Read r = script.front();
  script.pop_front();
  return r;
}

void ScriptedFiles::Record_(const std::string& path, bool overlapped, uint64_t offset,
                            uint32_t count, GuestAddr buffer, uint32_t event) {
  std::lock_guard lock(mutex_);
  reads_.push_back({path, overlapped, offset, count, buffer, event});
}

IoResult ScriptedFiles::Copy(const std::vector<uint8_t>& bytes, IoRequest& request,
                             const Read& read) {
  // A scripted failure transfers nothing. Otherwise ReadFrom applies the limit and reports end of
  // file for an offset at or past the end.
  if (read.error) return {read.error, 0};
  Bytes plain(bytes);
  return request.ReadFrom(plain, read.limit);
}

}  // namespace qf::xapi
