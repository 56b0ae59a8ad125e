#pragma once
// The per-bet memory of epic squares: for each pairing of card count (1 to 4) and bet level
// (0 to 3), how many epic stamp squares and epic chest squares a round with that pairing laid
// out. While a pairing's entry exists, rounds with that pairing lay out the same numbers
// instead of drawing them. Saved as one JSON text under "GamesGeneratedSaveContext".
//
// A pairing outside the grid reads as no entry and is never stored, so a bet that matches none
// of a room's costs (bet index -1) simply has no memory. A stored text that is not JSON, or not
// a 4 x 4 grid of entries, is ignored and the grid kept as it was.

#include <array>
#include <optional>
#include <string>

namespace com::ostrevan::round {

class GameGeneratedSaveContext {
 public:
  GameGeneratedSaveContext() = default;
  GameGeneratedSaveContext(int epicStamps_, int epicChests_) : eS(epicStamps_), eC(epicChests_) {}

  int epicStamps() const { return eS; }
  void setEpicStamps(int value) { eS = value; }
  int epicChests() const { return eC; }
  void setEpicChests(int value) { eC = value; }

  bool operator==(const GameGeneratedSaveContext&) const = default;

 private:
  friend class GamesGeneratedSaveContext;
  int eS = 0;
  int eC = 0;
};

class GamesGeneratedSaveContext {
 public:
  static constexpr const char* PLAYER_PREF_KEY = "GamesGeneratedSaveContext";
  static constexpr int CARD_COUNTS = 4;
  static constexpr int BET_LEVELS = 4;

  /// Whether a card count and bet index lie inside the grid.
  static bool inRange(int cards_, int bet_);

  /// Puts `save_` into the entry (none clears it); a pairing outside the grid is ignored.
  /// Does not save.
  void setData(int cards_, int bet_, std::optional<GameGeneratedSaveContext> save_);
  /// The entry's record, or none when it is empty or the pairing lies outside the grid.
  std::optional<GameGeneratedSaveContext> getData(int cards_, int bet_) const;

  /// Reads the stored text over the memory; without the key, or with a text that does not
  /// read as the grid, nothing changes.
  void load();
  void save() const;

  std::string toJson() const;
  /// False (and nothing changed) when the text is not the grid.
  bool readJson(const std::string& text);

 private:
  std::array<std::array<std::optional<GameGeneratedSaveContext>, BET_LEVELS>, CARD_COUNTS> _data{};
};

}  // namespace com::ostrevan::round
