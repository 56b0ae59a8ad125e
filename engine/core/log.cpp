/*
 * Holds the log's shared settings behind one mutex and routes each line to the sink if one is set,
 * otherwise to stderr when verbose.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  bool verbose = false;
  Log::Sink sink;
};
LogState& logState() {
  static LogState s;
  return s;
}
}  // namespace

void Log::setVerbose(bool verbose) {
  std::lock_guard lock(logState().mutex);
  logState().verbose = verbose;
}

bool Log::verbose() {
  std::lock_guard lock(logState().mutex);
  return logState().verbose;
}

void Log::setSink(Sink sink) {
  std::lock_guard lock(logState().mutex);
  logState().sink = std::move(sink);
}

// Lets the level helpers skip formatting when nothing would receive the line.
bool Log::wanted() {
  std::lock_guard lock(logState().mutex);
  return logState().verbose || logState().sink;
}

void Log::write(Level level, std::string_view message) {
  Sink sink;
  bool verbose;
  {
    // Copies the settings out so the sink runs unlocked; a sink that logs itself would otherwise
    // deadlock on this non-recursive mutex.
    std::lock_guard lock(logState().mutex);
    sink = logState().sink;
    verbose = logState().verbose;
  }
  if (sink) {
    sink(level, message);
    return;
  }
  if (!verbose) return;
  const char* tag = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
  std::fprintf(stderr, "[engine] %s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

}  // namespace engine
