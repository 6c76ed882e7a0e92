// The base of a windowed application: its context, name and positional options. The program's
// entry point creates the app, runs OnInitialize, the UI loop and OnDestroy.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rex::ui {

class WindowedAppContext;

class WindowedApp {
 public:
  WindowedApp(const WindowedApp&) = delete;
  WindowedApp& operator=(const WindowedApp&) = delete;
  virtual ~WindowedApp() = default;
  // Start-up on the UI thread; false ends the program with exit code 1.
  virtual bool OnInitialize() = 0;
  // Tear-down on the UI thread after the loop (also after a failed start-up).
  virtual void OnDestroy() {}

  WindowedAppContext& app_context() const { return app_context_; }
  const std::string& GetName() const { return name_; }
  const std::string& GetPositionalOptionsUsage() const { return positional_options_usage_; }
  const std::vector<std::string>& GetPositionalOptions() const { return positional_options_; }
  const std::map<std::string, std::string>& parsed_positional_options() const {
    return parsed_positional_options_;
  }
  void SetParsedPositionalOptions(std::map<std::string, std::string> options) {
    parsed_positional_options_ = std::move(options);
  }

 protected:
  WindowedApp(WindowedAppContext& app_context, std::string name,
              std::string positional_options_usage = {},
              std::vector<std::string> positional_options = {})
      : app_context_(app_context),
        name_(std::move(name)),
        positional_options_usage_(std::move(positional_options_usage)),
        positional_options_(std::move(positional_options)) {}

 private:
  WindowedAppContext& app_context_;
  std::string name_;
  std::string positional_options_usage_;
  std::vector<std::string> positional_options_;
  std::map<std::string, std::string> parsed_positional_options_;
};

// Pairs positional arguments with the app's option names, in order, as far as both go.
inline std::map<std::string, std::string> PairPositionalOptions(
    const std::vector<std::string>& names, const std::vector<std::string>& arguments) {
  std::map<std::string, std::string> out;
  for (size_t j = 0; j < names.size() && j < arguments.size(); ++j) out[names[j]] = arguments[j];
  return out;
}

}  // namespace rex::ui
