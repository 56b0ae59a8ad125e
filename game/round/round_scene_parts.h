#pragma once
// The builders of the round screen's parts (the "editor data" of each view): the rack, the
// call board, a card with its squares, the special-square views, the bingos-left board and the
// places board. Each makes its objects under a parent, wires the view's references and returns
// the view; `RoundScene` puts them together.

#include <string>

#include "engine/core/math.h"
#include "game/shell/screen_parts.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::round {

class BingoGame;
class BingoBallManager;
class BingoCallBoard;
class BingosLeftBoard;
class BingoLeaderboard;
class CountdownToggle;

namespace scene_parts {

using system::screen::box;
using system::screen::image;
using system::screen::stretch;
using system::screen::text;

BingoBallManager* buildRack(engine::GameObject* root, BingoGame* game, engine::Vector2 at);
BingoCallBoard* buildCallBoard(engine::GameObject* root, BingoGame* game, engine::Vector2 at);
BingosLeftBoard* buildBingosLeftBoard(engine::GameObject* root, BingoGame* game, engine::Vector2 at);
BingoLeaderboard* buildPlacesBoard(engine::GameObject* root, BingoGame* game, engine::Vector2 at);
CountdownToggle* buildCountdownToggle(engine::GameObject* root, engine::Vector2 at);

}  // namespace scene_parts
}  // namespace com::ostrevan::round
