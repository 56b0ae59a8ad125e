/*
 * Serves the pack verb apart from the game's options: the first argument alone selects it, and the
 * outcome of AssetPackage::packFolder becomes the exit code.
 */
#include "app/pack_verb.h"

#include <iostream>
#include <string>
#include <vector>

#include "game/content/asset_package.h"

namespace app {

bool isPackVerb(int argc, char** argv) { return argc >= 2 && std::string(argv[1]) == "pack"; }

int runPackVerb(int argc, char** argv) {
  // Four counts the program name, the verb and the two paths.
  if (argc != 4) {
    std::cerr << "usage: bingo pack <folder> <out>\n"
                 "Packs the .png, .ogg, .wav and .json files lying directly in <folder> into the package <out>.\n";
    return 2;
  }
  std::string error;
  std::vector<std::string> skipped;
  if (!com::ostrevan::content::AssetPackage::packFolder(argv[2], argv[3], &error, &skipped)) {
    std::cerr << "bingo pack: " << error << "\n";
    return 1;
  }
  // Skipped files are reported but the exit code stays 0.
  for (const auto& name : skipped) std::cerr << "bingo pack: skipped " << name << "\n";
  std::cout << "packed " << argv[3] << "\n";
  return 0;
}

}  // namespace app
