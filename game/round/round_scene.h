#pragma once
// The round screen: the game-room object of one round, with the round controller and every
// view of the round laid out procedurally at the 1920 x 1080 reference (the whole layout also
// fits a 4:3 window, which only adds room above and below). The shell's `initRound` hook makes
// the game room when none exists yet (the waiting room may have made it) and starts the round.
//
// Object names, stable for scripts and tests (paths from the scene root). The game room "Round"
// is the round's canvas and holds `BingoGame`; it shows once the round's set-up has built the
// cards:
//   Round/Background                       `BingoBackground`: room picture ("Picture") and the
//   Round/Background/VipSky                  VIP sky with "LeftCloud" and "RightCloud"
//   Round/Rack                             `BingoBallManager`; balls "Ball0" .. "Ball4", each
//                                            with "Body", "Letter" and "Number"
//   Round/CallBoard                        `BingoCallBoard`; "Header/B" .. "Header/O" and the
//                                            lit entries "Number_1" .. "Number_75"
//   Round/Cards                            the board area; "CenterBoardPos" centres the two
//                                            card containers "Container1" (cards 0 and 1) and
//                                            "Container2" (cards 2 and 3, only with 3 or 4
//                                            cards), "SwapButton" (over the small pair) and
//                                            "FourUpButton" (both only with 3 or 4 cards)
//   Round/Cards/Container1/Card0 .. Container2/Card3
//                                          `BingoCardView` of each card (only the round's
//                                            cards are active); "Letters", "Banner", "Burst"
//   Round/Cards/Container1/Card0/Square_3_2
//                                          the square of column 3, row 2 (`BingoSquareView`);
//                                            tap it to daub. Its children: "Image", "Number",
//                                            "Content" (the special view) and, once daubed,
//                                            "Daub" with "HoverText"
//   Round/BingosLeftBoard                  `BingosLeftBoard`: "Count", "Title", "Countdown",
//                                            "EndText"; a tap during the end countdown ends
//                                            the round ("Round/BingosLeftBoard" is the button)
//   Round/PlacesBoard                      `BingoLeaderboard`: "Scroll/Content/Place0" ..
//   Round/CountdownToggle                  the speaker button of the winner sounds

#include <memory>
#include <string>

namespace engine {
class GameObject;
}
namespace com::ostrevan::data {
class LocationContext;
}

namespace com::ostrevan::round {

class BingoGame;

class RoundScene {
 public:
  static constexpr const char* GAME_ROOM_NAME = "Round";
  /// The resource path the waiting room makes the game room from.
  static constexpr const char* GAME_ROOM_PATH = "Prefabs/GAME_ROOM";

  /// Makes the game room with its controller and views; it stays hidden until the round's
  /// set-up has built the cards.
  static engine::GameObject* createGameRoom();
  /// Registers the game room under its resource path.
  static void registerPrefab();
  /// Fills the shell's `initRound` hook: makes the game room if none exists, then starts the
  /// round in it. Runs at start-up (the game library registers it).
  static void installHooks();
  /// Registers the round's procedural sprites (safe to call again).
  static void registerSprites();
  /// The object path of card `index` (0 to 3).
  static std::string cardPath(int index);
  /// The number of places the places board shows.
  static constexpr int kPlaces = 12;
};

}  // namespace com::ostrevan::round
