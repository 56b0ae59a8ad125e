#pragma once
// Where the platform layer reports what it did on its own (a store moved aside, a refused
// address). Lines go to stderr until start-up routes them to the engine's log; tests install
// a sink to read them.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

using LogSink = std::function<void(std::string_view line)>;

/// Installs the sink (an empty one discards). Returns the previous one.
LogSink setLogSink(LogSink sink);
void log(std::string_view line);

}  // namespace platform
