/*
 * Keeps one shared sink that log() calls and setLogSink() swaps for another.
 */
#include "platform/config/platform_log.h"

#include <cstdio>

namespace platform {

namespace {
LogSink& slot() {
  static LogSink s = [](std::string_view line) {
    // The length is passed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "[platform] %.*s\n", static_cast<int>(line.size()), line.data());
  };
  return s;
}
}  // namespace

LogSink setLogSink(LogSink sink) {
  LogSink old = std::move(slot());
  slot() = std::move(sink);
  return old;
}

void log(std::string_view line) {
  if (slot()) slot()(line);
}

}  // namespace platform
