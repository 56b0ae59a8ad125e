#pragma once
// The tuning table of a bingo round: how many bingos the simulated field may make, which cards
// are forced to win, how often and how quickly the other players call bingo, the special squares
// a card starts with, the powerup odds and the length of the end countdown. The table holds
// data only; the round controller reads it. The constructor gives the game's defaults and the
// game room's data may replace any of them (see `fields`).

#include <utility>
#include <vector>

namespace com::ostrevan::round {

class BingoSettings {
 public:
  BingoSettings();

  float roundEndCountdownLength() const { return _roundEndCountdownLength; }
  const std::vector<float>& oddsTotalBingos() const { return _oddsTotalBingos; }
  const std::vector<float>& earlyForce() const { return _earlyForce; }
  const std::vector<float>& normalForce() const { return _normalForce; }
  const std::vector<float>& forceWinThresholds() const { return _forceWinThresholds; }
  int forcedDaubsPerBoard() const { return _forcedDaubsPerBoard; }
  const std::vector<std::vector<float>>& bingoOdds() const { return _bingoOdds; }
  float guaranteedDelay() const { return _guaranteedDelay; }
  const std::vector<float>& bingoDelayOdds() const { return _bingoDelayOdds; }
  int delayModifier() const { return _delayModifier; }
  int bingosLeftBeforeOverride() const { return _bingosLeftBeforeOverride; }
  float overrideChance() const { return _overrideChance; }
  int lowDelayAmount() const { return _lowDelayAmount; }
  int highDelayAmount() const { return _highDelayAmount; }
  const std::vector<float>& powerupOdds() const { return _powerupOdds; }
  void setPowerupOdds(std::vector<float> odds) { _powerupOdds = std::move(odds); }
  int startingCoinSquares() const { return _startingCoinSquares; }
  int startingXpSquares() const { return _startingXpSquares; }
  float oddsUsefulDaubs() const { return _oddsUsefulDaubs; }
  float oddsUsefulChests() const { return _oddsUsefulChests; }
  float oddsUsefulTicketSquares() const { return _oddsUsefulTicketSquares; }
  float oddsUsefulInstantWin() const { return _oddsUsefulInstantWin; }
  float oddsEpicChest() const { return _oddsEpicChest; }
  /// The tickets one ticket square pays.
  int ticketsPerTicketSquare() const { return 1; }

  /// The serialised fields, by their stored names: a game room's data read over a default
  /// table replaces only what it holds.
  template <class V>
  void fields(V& v) {
    v("_roundEndCountdownLength", _roundEndCountdownLength);
    v("_oddsTotalBingos", _oddsTotalBingos);
    v("_earlyForce", _earlyForce);
    v("_normalForce", _normalForce);
    v("_forceWinThresholds", _forceWinThresholds);
    v("_forcedDaubsPerBoard", _forcedDaubsPerBoard);
    v("_bingoOdds", _bingoOdds);
    v("_guaranteedDelay", _guaranteedDelay);
    v("_bingoDelayOdds", _bingoDelayOdds);
    v("_delayModifier", _delayModifier);
    v("_bingosLeftBeforeOverride", _bingosLeftBeforeOverride);
    v("_overrideChance", _overrideChance);
    v("_lowDelayAmount", _lowDelayAmount);
    v("_highDelayAmount", _highDelayAmount);
    v("_powerupOdds", _powerupOdds);
    v("_startingCoinSquares", _startingCoinSquares);
    v("_startingXpSquares", _startingXpSquares);
    v("_oddsUsefulDaubs", _oddsUsefulDaubs);
    v("_oddsUsefulChests", _oddsUsefulChests);
    v("_oddsUsefulTicketSquares", _oddsUsefulTicketSquares);
    v("_oddsUsefulInstantWin", _oddsUsefulInstantWin);
    v("_oddsEpicChest", _oddsEpicChest);
  }

 private:
  float _roundEndCountdownLength = 60.0f;
  std::vector<float> _oddsTotalBingos;
  std::vector<float> _earlyForce;
  std::vector<float> _normalForce;
  std::vector<float> _forceWinThresholds;
  int _forcedDaubsPerBoard = 10;
  std::vector<std::vector<float>> _bingoOdds;
  float _guaranteedDelay = 0.5f;
  std::vector<float> _bingoDelayOdds;
  int _delayModifier = 2;
  int _bingosLeftBeforeOverride = 3;
  float _overrideChance = 0.2f;
  int _lowDelayAmount = 3;
  int _highDelayAmount = 7;
  std::vector<float> _powerupOdds;
  int _startingCoinSquares = 1;
  int _startingXpSquares = 3;
  float _oddsUsefulDaubs = 0.25f;
  float _oddsUsefulChests = 0.75f;
  float _oddsUsefulTicketSquares = 0.5f;
  float _oddsUsefulInstantWin = 0.5f;
  float _oddsEpicChest = 0.1f;
};

}  // namespace com::ostrevan::round
