#pragma once
// Start-up of the executable: the command line and the data directory.

#include <string>

#include "engine/core/command_line.h"

namespace app {

/// Parses argv into `out`. Returns -1 when the game should run, otherwise the exit code
/// after printing: 0 for --help, 2 for an unknown or malformed option (one error line, then
/// the usage, on stderr).
int parseCommandLine(int argc, char** argv, engine::CommandLine& out);

/// The per-user data folder: $XDG_DATA_HOME/bingo, else ~/.local/share/bingo; empty when
/// neither variable is set.
std::string defaultDataDir();

/// Makes `dir` absolute, creates it when absent and checks that a file can be written there.
/// On failure returns false with a one-line reason in `error`.
bool prepareDataDir(std::string& dir, std::string& error);

}  // namespace app
