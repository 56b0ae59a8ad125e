#pragma once
// `bingo pack <folder> <out>`: builds an asset package from the images, sounds and records
// lying directly in a folder (the content store's packages and the tests' fixtures are made
// this way).

namespace app {

/// True when the command line asks for the packer rather than the game.
bool isPackVerb(int argc, char** argv);
/// Runs the packer; the process's exit code (0 packed, 1 failed, 2 bad usage).
int runPackVerb(int argc, char** argv);

}  // namespace app
