#include "rex/logging.h"

#include <map>
#include <mutex>

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace rex {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
  std::shared_ptr<spdlog::sinks::dist_sink_mt> fan_out = [] {
    auto sink = std::make_shared<spdlog::sinks::dist_sink_mt>();
    sink->add_sink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    return sink;
  }();
};

Registry& registry() {
  static Registry* r = new Registry;  // never destroyed: loggers outlive static destructors
  return *r;
}

}  // namespace

std::shared_ptr<spdlog::logger> RegisterLogCategory(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (auto it = r.loggers.find(name); it != r.loggers.end()) return it->second;
  auto logger = std::make_shared<spdlog::logger>(std::string(name), r.fan_out);
  logger->set_pattern("[%H:%M:%S.%e] [%n] [%l] %v");
  logger->set_level(spdlog::level::info);
  r.loggers.emplace(std::string(name), logger);
  return logger;
}

spdlog::logger* GetLoggerRaw(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.loggers.find(name);
  return it == r.loggers.end() ? nullptr : it->second.get();
}

void AddSink(std::shared_ptr<spdlog::sinks::sink> sink) { registry().fan_out->add_sink(sink); }
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
  registry().fan_out->remove_sink(sink);
}

void FlushLogging() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  for (auto& [name, logger] : r.loggers) logger->flush();
}

spdlog::logger& CoreLog() {
  static spdlog::logger* core = RegisterLogCategory("core").get();
  return *core;
}

}  // namespace rex
