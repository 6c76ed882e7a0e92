// Logging by category on spdlog. Every category logger writes to one shared fan-out sink, so a
// sink added once (a file, the console, a test capture) sees every category.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>

namespace rex {

// Registers a category once (thread-safe) and returns its logger; later calls return the same one.
std::shared_ptr<spdlog::logger> RegisterLogCategory(std::string_view name);
// The logger of a category, or nullptr when it was never registered.
spdlog::logger* GetLoggerRaw(std::string_view name);
// Adds a sink that receives the lines of every category, present and future.
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
void FlushLogging();

// The "core" category, registered on first use: host log lines and runtime notes.
spdlog::logger& CoreLog();

}  // namespace rex
