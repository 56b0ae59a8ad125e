// The game's executable. Start-up options are parsed here; the engine loop and the game's
// scenes are wired in by the engine and shell layers.
#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
  CLI::App app{"Bingo"};
  bool headless = false;
  app.add_flag("--headless", headless, "Run without a window or sound");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return 0;
}
