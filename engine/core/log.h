#pragma once
// The engine's own log. Quiet unless verbose (`--verbose` turns it on): lines then go to
// stderr, or to a sink a test installs.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void setVerbose(bool verbose);
  static bool verbose();
  /// Receives every line whatever the verbosity; an empty sink restores stderr.
  static void setSink(Sink sink);

  static void write(Level level, std::string_view message);

  template <class... Args>
  static void info(fmt::format_string<Args...> f, Args&&... args) {
    if (wanted()) write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void warning(fmt::format_string<Args...> f, Args&&... args) {
    if (wanted()) write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void error(fmt::format_string<Args...> f, Args&&... args) {
    if (wanted()) write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
  }

 private:
  static bool wanted();
};

}  // namespace engine
