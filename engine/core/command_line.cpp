/*
 * Keeps the run's options in one function-local static that setCurrent replaces and current reads.
 */
#include "engine/core/command_line.h"

namespace engine {

namespace {
CommandLine& slot() {
  static CommandLine c;
  return c;
}
}  // namespace

const CommandLine& CommandLine::current() { return slot(); }
void CommandLine::setCurrent(CommandLine options) { slot() = std::move(options); }

}  // namespace engine
