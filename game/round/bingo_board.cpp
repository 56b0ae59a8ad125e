#include "game/round/bingo_board.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/round/bingo_board_reports.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using ui::Utils;

namespace {

BingoBoard::Positions positionsOf(const std::vector<int>& list) {
  BingoBoard::Positions p;
  for (int i : list) p.set(static_cast<std::size_t>(i));
  return p;
}

bool containsAll(const BingoBoard::Positions& have, const BingoBoard::Positions& need) {
  return (have & need) == need;
}

std::vector<int> withCentre(std::vector<int> positions, bool centre) {
  if (!centre) return positions;
  std::vector<int> out;
  bool placed = false;
  for (int p : positions) {
    if (!placed && p > BingoBoard::CENTER) {
      out.push_back(BingoBoard::CENTER);
      placed = true;
    }
    out.push_back(p);
  }
  if (!placed) out.push_back(BingoBoard::CENTER);
  return out;
}

void appendDistinct(std::vector<int>& list) {
  std::vector<int> out;
  for (int p : list)
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  list = std::move(out);
}

}  // namespace

// ---- Tables -----------------------------------------------------------------------------

const std::vector<BingoBoard::LineRule>& BingoBoard::lineRules() {
  using L = WinLine;
  static const std::vector<LineRule> rules = {
      {L::CORNERS, {0, 4, 20, 24}, {0, 4, 20, 24}, "four_corners"},
      {L::HORIZONTAL_1, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, "bingo_horizontal"},
      {L::HORIZONTAL_2, {5, 6, 7, 8, 9}, {5, 6, 7, 8, 9}, "bingo_horizontal"},
      {L::HORIZONTAL_3, {10, 11, 13, 14}, {10, 11, 12, 13, 14}, "bingo_horizontal"},
      {L::HORIZONTAL_4, {15, 16, 17, 18, 19}, {15, 16, 17, 18, 19}, "bingo_horizontal"},
      {L::HORIZONTAL_5, {20, 21, 22, 23, 24}, {20, 21, 22, 23, 24}, "bingo_horizontal"},
      {L::VERTICAL_1, {0, 5, 10, 15, 20}, {0, 5, 10, 15, 20}, "bingo_vertical"},
      {L::VERTICAL_2, {1, 6, 11, 16, 21}, {1, 6, 11, 16, 21}, "bingo_vertical"},
      {L::VERTICAL_3, {2, 7, 17, 22}, {2, 7, 12, 17, 22}, "bingo_vertical"},
      {L::VERTICAL_4, {3, 8, 13, 18, 23}, {3, 8, 13, 18, 23}, "bingo_vertical"},
      {L::VERTICAL_5, {4, 9, 14, 19, 24}, {4, 9, 14, 19, 24}, "bingo_vertical"},
      {L::DIAGONAL_1, {0, 6, 18, 24}, {0, 6, 12, 18, 24}, "bingo_diagonal"},
      {L::DIAGONAL_2, {4, 8, 16, 20}, {4, 8, 12, 16, 20}, "bingo_diagonal"},
  };
  return rules;
}

const std::vector<BingoBoard::PatternRule>& BingoBoard::patternRules() {
  using P = SpecialPatterns;
  static const std::vector<PatternRule> rules = {
      {P::LETTER_X, {0, 4, 6, 8, 16, 18, 20, 24}, true, "X PATTERN!", "pattern_x"},
      {P::LETTER_T, {0, 1, 2, 3, 4, 7, 17, 22}, true, "T PATTERN!", "pattern_t"},
      {P::LETTER_Y, {0, 4, 6, 8, 17, 22}, true, "Y PATTERN!", "pattern_y"},
      {P::PLUS, {2, 7, 10, 11, 13, 14, 17, 22}, true, "PLUS PATTERN!", "pattern_plus"},
      {P::KITE_L, {0, 1, 5, 6, 18, 24}, true, "KITE PATTERN!", "pattern_kite"},
      {P::KITE_R, {3, 4, 8, 9, 16, 20}, true, "KITE PATTERN!", "pattern_kite"},
      {P::STAMP_SMALL, {6, 7, 8, 11, 13, 16, 17, 18}, true, "STAMP PATTERN!", "pattern_stamp"},
      {P::LUCKY7, {0, 1, 2, 3, 4, 8, 16, 20}, true, "LUCKY 7 PATTERN!", "pattern_lucky7"},
      {P::CHECKMARK, {4, 8, 10, 15, 16, 20}, true, "CHECK PATTERN!", "pattern_checkmark"},
      {P::CORNER_TL, {0, 1, 2, 5, 6, 10}, false, "CORNER PATTERN!", "pattern_corner"},
      {P::CORNER_TR, {2, 3, 4, 8, 9, 14}, false, "CORNER PATTERN!", "pattern_corner"},
      {P::CORNER_BL, {10, 15, 16, 20, 21, 22}, false, "CORNER PATTERN!", "pattern_corner"},
      {P::CORNER_BR, {14, 18, 19, 22, 23, 24}, false, "CORNER PATTERN!", "pattern_corner"},
      {P::ARROW_T, {2, 6, 7, 8, 10, 14}, true, "ARROW PATTERN!", "pattern_arrow"},
      {P::ARROW_R, {2, 8, 13, 14, 18, 22}, true, "ARROW PATTERN!", "pattern_arrow"},
      {P::ARROW_B, {10, 14, 16, 17, 18, 22}, true, "ARROW PATTERN!", "pattern_arrow"},
      {P::ARROW_L, {2, 6, 10, 11, 16, 22}, true, "ARROW PATTERN!", "pattern_arrow"},
  };
  return rules;
}

const BingoBoard::PatternRule& BingoBoard::patternRule(SpecialPatterns pattern) {
  for (const auto& r : patternRules())
    if (r.pattern == pattern) return r;
  return patternRules().front();
}

// ---- Numbers ----------------------------------------------------------------------------

BingoBoard::BingoBoard(Host* host) : _host(host) {
  _positionOf.fill(-1);
  for (auto& square : _squares) {
    NumberWonEvent.add(&square, [&square](int n) { square.onNumberWon(n); });
    NumberSelectedEvent.add(&square, [&square](int n) { square.onNumberSelected(n); });
  }
}

void BingoBoard::tempSetNumbers(const std::vector<int>& numbers) {
  _boardNumbers = numbers;
  _positionOf.fill(-1);
  for (std::size_t i = 0; i < numbers.size() && i < SQUARE_COUNT; ++i) {
    int n = numbers[i];
    if (n >= 1 && n <= 75 && _positionOf[static_cast<std::size_t>(n)] < 0)
      _positionOf[static_cast<std::size_t>(n)] = static_cast<signed char>(i);
  }
}

void BingoBoard::init(int index, const std::vector<int>& numbers) {
  tempSetNumbers(numbers);
  _boardIndex = index;
  for (std::size_t i = 0; i < numbers.size() && i < SQUARE_COUNT; ++i) _squares[i].Init(numbers[i]);
}

int BingoBoard::positionOf(int number) const {
  if (number < 1 || number > 75) return -1;
  return _positionOf[static_cast<std::size_t>(number)];
}

int BingoBoard::ballIndexOf(int number) const {
  if (!_host) return -1;
  const auto& balls = _host->currentBalls();
  auto it = std::find(balls.begin(), balls.end(), number);
  return it == balls.end() ? -1 : static_cast<int>(it - balls.begin());
}

// ---- Daubing ----------------------------------------------------------------------------

void BingoBoard::selectNumber(int number, bool ignoreAnim) {
  if (positionOf(number) < 0) return;
  if ((_animatingBingo || _animatingPattern) && !ignoreAnim) return;
  bool called = _host && std::find(_host->calledNumbers().begin(), _host->calledNumbers().end(), number) !=
                             _host->calledNumbers().end();
  bool daubed = std::find(_winningNumbers.begin(), _winningNumbers.end(), number) != _winningNumbers.end();
  if (called && !daubed) {
    _winningNumbers.push_back(number);
    NumberWonEvent.invoke(number);
    _host->gainXp(std::nullopt);
    _host->notifyNumberWonEvent(number);
    checkForBingoWin();
    NumberSelectedEvent.invoke(number);
    int pos = positionOf(number);
    if (_squares[static_cast<std::size_t>(pos)].specialType() != BingoSquare::SpecialSquareType::NONE)
      onSpecialSquareWon(pos);
    return;
  }
  NumberSelectedEvent.invoke(number);
}

BingoBoard::Positions BingoBoard::daubedPositions() const {
  Positions p;
  int call = _host ? _host->currentCall() : 0;
  for (int number : _winningNumbers) {
    int pos = positionOf(number);
    if (pos < 0) continue;
    // Only a free daub can sit ahead of the calls, and it counts.
    if (ballIndexOf(number) > call && !_squares[static_cast<std::size_t>(pos)].freeDaubbed()) continue;
    p.set(static_cast<std::size_t>(pos));
  }
  return p;
}

// ---- Lines ------------------------------------------------------------------------------

bool BingoBoard::checkPossibleWin(int ballCount, bool daubs, bool real) {
  Positions candidates;
  if (daubs) {
    candidates = daubedPositions();
  } else if (_host) {
    const auto& balls = _host->currentBalls();
    int n = std::min<int>(ballCount, static_cast<int>(balls.size()));
    for (int i = 0; i < n; ++i) {
      int pos = positionOf(balls[static_cast<std::size_t>(i)]);
      if (pos >= 0) candidates.set(static_cast<std::size_t>(pos));
    }
  }
  return testWinner(candidates, real) > 0;
}

int BingoBoard::testWinner(const Positions& winners, bool real) {
  static const std::vector<Positions> masks = [] {
    std::vector<Positions> m;
    for (const auto& r : lineRules()) m.push_back(positionsOf(r.tested));
    return m;
  }();
  _winnerIndex.clear();
  int count = 0;
  const auto& rules = lineRules();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const auto& rule = rules[i];
    if (!containsAll(winners, masks[i])) continue;
    if (std::find(_wonBingos.begin(), _wonBingos.end(), rule.line) != _wonBingos.end()) continue;
    ++count;
    if (real) {
      handleWonBingo(rule.line);
      _winnerIndex.insert(_winnerIndex.end(), rule.animated.begin(), rule.animated.end());
      reports::achievement(rule.trait, _host ? _host->currentLocation() : nullptr);
    }
  }
  return count;
}

void BingoBoard::handleWonBingo(WinLine line) {
  const data::LocationContext* room = _host ? _host->currentLocation() : nullptr;
  reports::bingoLine(static_cast<int>(line), _boardIndex, room);
  _wonBingos.push_back(line);
  if (_host) _host->incrementBingos(true, _boardIndex);
  reports::linesWonOnCard(static_cast<int>(_wonBingos.size()), _boardIndex, room);
}

void BingoBoard::checkForBingoWin() {
  if (checkPossibleWin(_host ? _host->currentCall() : 0, true, true)) {
    _animatingBingo = true;
    appendDistinct(_winnerIndex);
    showBingoAnim();
    float n = static_cast<float>(_winnerIndex.size());
    float clearAt = (n - 1.0f) * 0.15f;
    later(clearAt, [this] { _animatingBingo = false; });
    later(clearAt + 2.3f, [this] { checkForSpecialWin(); });
  } else if (!_animatingBingo) {
    checkForSpecialWin();
  }
}

std::string BingoBoard::bingoText() const {
  switch (_wonBingos.size()) {
    case 0:
    case 1:
      return "BINGO!";
    case 2:
      return "<size=75>DOUBLE</size>\nBINGO!";
    case 3:
      return "<size=75>TRIPLE</size>\nBINGO!";
    default:
      return "<size=75>MEGA</size>\nBINGO!";
  }
}

void BingoBoard::later(float seconds, std::function<void()> callback) {
  if (_host) _host->setTimeout(seconds, std::move(callback));
}

void BingoBoard::showBingoAnim() { BingoAnimEvent.invoke(); }

// ---- Patterns ---------------------------------------------------------------------------

bool BingoBoard::checkPatternWin(int /*ballCount*/) { return checkPattern(daubedPositions()) > 0; }

int BingoBoard::checkPattern(const Positions& winners) {
  _specialIndex.clear();
  int found = 0;
  for (const auto& rule : patternRules()) {
    if (!containsAll(winners, positionsOf(rule.tested))) continue;
    if (std::find(_wonPatterns.begin(), _wonPatterns.end(), rule.pattern) != _wonPatterns.end()) continue;
    ++found;
    _wonPatterns.push_back(rule.pattern);
    if (_host) _host->incrementPatterns(rule.pattern);
    auto animated = withCentre(rule.tested, rule.centreAnimated);
    _specialIndex.insert(_specialIndex.end(), animated.begin(), animated.end());
    const data::LocationContext* room = _host ? _host->currentLocation() : nullptr;
    reports::achievement("pattern", room);
    reports::achievement(rule.trait, room);
  }
  return found;
}

void BingoBoard::checkForSpecialWin() {
  if (!checkPatternWin(_host ? _host->currentCall() : 0)) return;
  _animatingPattern = true;
  appendDistinct(_specialIndex);
  showPatternAnim();
  float n = static_cast<float>(_specialIndex.size());
  later((n - 1.0f) * 0.07f + 3.0f, [this] { _animatingPattern = false; });
}

std::string BingoBoard::patternText() const {
  if (_wonPatterns.empty()) return "SPECIAL PATTERN!";
  return patternRule(_wonPatterns.back()).bannerText;
}

void BingoBoard::showPatternAnim() { PatternAnimEvent.invoke(); }

bool BingoBoard::isFunBoard(const std::vector<int>& board, int ballCount, const std::vector<int>& currentBalls,
                            int forcedDaubsPerBoard) {
  std::array<bool, 76> on{};
  for (int n : board)
    if (n >= 1 && n <= 75) on[static_cast<std::size_t>(n)] = true;
  bool early = false;
  int count = 0;
  int n = std::min<int>(ballCount, static_cast<int>(currentBalls.size()));
  for (int i = 0; i < n; ++i) {
    int ball = currentBalls[static_cast<std::size_t>(i)];
    if (ball < 1 || ball > 75 || !on[static_cast<std::size_t>(ball)]) continue;
    ++count;
    if (i < 5) early = true;
  }
  return early && count >= forcedDaubsPerBoard;
}

// ---- Free daubs and pickers -------------------------------------------------------------

std::vector<BingoSquare*> BingoBoard::collectSquares(const std::function<bool(const BingoSquare&, int)>& accept) {
  std::vector<BingoSquare*> out;
  for (auto& square : _squares) {
    if (square.isCenterSquare() || square.daubbed() || square.freeDaubbed()) continue;
    int k = ballIndexOf(square.number());
    if (k < 0) continue;
    if (accept(square, k)) out.push_back(&square);
  }
  return out;
}

BingoSquare* BingoBoard::pickFrom(const std::vector<BingoSquare*>& candidates) const {
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(candidates.size())))];
}

namespace {
bool daubableKind(BingoSquare::SpecialSquareType t) {
  using T = BingoSquare::SpecialSquareType;
  return t != T::INSTA_WIN && t != T::CHEST && t != T::EPIC_CHEST;
}
}  // namespace

BingoSquare* BingoBoard::pickRandomDaubSquare(bool impossible) {
  auto late = [](const BingoSquare& s, int k) { return k >= 41 && k <= 73 && daubableKind(s.specialType()); };
  if (impossible) {
    auto picked = pickFrom(collectSquares(late));
    if (!picked) Utils::log("UH OH! No impossible squares left on the board to pick.");
    return picked;
  }
  int call = _host ? _host->currentCall() : 0;
  auto near = collectSquares(
      [call](const BingoSquare& s, int k) { return call < k && k < 30 && daubableKind(s.specialType()); });
  if (!near.empty()) return pickFrom(near);
  Utils::log("SORRY! Tried to pick useless square, but there weren't any left :(");
  return pickFrom(collectSquares(late));
}

BingoSquare* BingoBoard::pickRandomPowerupSquare(bool impossible) {
  using T = BingoSquare::SpecialSquareType;
  int call = _host ? _host->currentCall() : 0;
  std::vector<BingoSquare*> candidates;
  if (impossible)
    candidates = collectSquares([](const BingoSquare& s, int k) { return k > 40 && s.specialType() == T::NONE; });
  else
    candidates = collectSquares([call](const BingoSquare& s, int k) { return k > call && s.specialType() == T::NONE; });
  if (candidates.empty()) {
    Utils::log("No impossible squares left on the board to pick... trying again with any available.");
    candidates = collectSquares([call](const BingoSquare& s, int k) { return k > call && s.specialType() == T::NONE; });
  }
  if (candidates.empty()) Utils::log("UH OH! No squares left on the board to pick.");
  return pickFrom(candidates);
}

BingoSquare* BingoBoard::pickRandomUsefulSquare() {
  using T = BingoSquare::SpecialSquareType;
  // Whether called or not: daubed squares are still skipped by the collection.
  auto candidates = collectSquares([](const BingoSquare& s, int k) { return k < 30 && s.specialType() == T::NONE; });
  return pickFrom(candidates);
}

void BingoBoard::freeDaub(float delay, bool impossible) {
  float r = engine::Random::value();
  bool latePick = !impossible && _host && r <= _host->bingoSettings().oddsUsefulDaubs();
  BingoSquare* square = pickRandomDaubSquare(latePick);
  if (square) {
    _winningNumbers.push_back(square->number());
    if (_host) _host->gainXp(std::nullopt);
    square->animateFreeDaub(delay);
    int pos = positionOfSquare(square);
    SquareFreeDaubedEvent.invoke(pos, delay);
    // The square pays once its daub has landed on screen.
    if (square->specialType() != BingoSquare::SpecialSquareType::NONE)
      later(delay + FREE_DAUB_PAY_SECONDS, [this, pos] { onSpecialSquareWon(pos); });
  }
  checkForBingoWin();
}

void BingoBoard::setSpecialSquare(int position, BingoSquare::SpecialSquareType type, float delay, bool instant) {
  if (position < 0 || position >= SQUARE_COUNT || type == BingoSquare::SpecialSquareType::NONE) return;
  BingoSquare& square = _squares[static_cast<std::size_t>(position)];
  if (square.specialType() != BingoSquare::SpecialSquareType::NONE) return;
  square.setSpecialType(type);
  SpecialSquareSetEvent.invoke(position, type, delay, instant);
}

void BingoBoard::setEventSquare(int position, const std::string& eventName, int currencyIndex, int amount, float delay,
                                bool instant) {
  if (position < 0 || position >= SQUARE_COUNT) return;
  BingoSquare& square = _squares[static_cast<std::size_t>(position)];
  if (square.specialType() != BingoSquare::SpecialSquareType::NONE) return;
  square.setEvent(eventName, currencyIndex, amount);
  setSpecialSquare(position, BingoSquare::SpecialSquareType::EVENT, delay, instant);
}

void BingoBoard::onSpecialSquareWon(int position) {
  if (position < 0 || position >= SQUARE_COUNT) return;
  const BingoSquare& square = _squares[static_cast<std::size_t>(position)];
  if (square.specialType() == BingoSquare::SpecialSquareType::INSTA_WIN) {
    handleWonBingo(WinLine::INSTA);
    _winnerIndex.assign(1, position);
    _animatingBingo = true;
    showBingoAnim();
    later(0.0f, [this] { _animatingBingo = false; });
  }
  if (_host) _host->onSpecialSquareWon(_boardIndex, position);
}

bool BingoBoard::checkForMissedBingos() {
  if (!_host) return false;
  Positions candidates;
  const auto& called = _host->calledNumbers();
  for (int number : called) {
    int pos = positionOf(number);
    if (pos >= 0) candidates.set(static_cast<std::size_t>(pos));
  }
  for (int p = 0; p < SQUARE_COUNT; ++p)
    if (_squares[static_cast<std::size_t>(p)].freeDaubbed()) candidates.set(static_cast<std::size_t>(p));
  // Counted before the claim daubs them, so the lines the claim is about to win still count.
  int missed = 0;
  {
    auto keep = _winnerIndex;
    missed = testWinner(candidates, false);
    _winnerIndex = keep;
  }
  int n = 0;
  for (int p = 0; p < SQUARE_COUNT; ++p) {
    int number = _squares[static_cast<std::size_t>(p)].number();
    if (p == CENTER || std::find(called.begin(), called.end(), number) == called.end()) continue;
    ++n;
    later(static_cast<float>(n) * 0.075f, [this, number] { selectNumber(number, true); });
  }
  return missed >= 1;
}

int BingoBoard::positionOfSquare(const BingoSquare* square) const {
  if (square < _squares.data() || square >= _squares.data() + SQUARE_COUNT) return -1;
  return static_cast<int>(square - _squares.data());
}

// ---- Round events -----------------------------------------------------------------------

void BingoBoard::onNumberCalled(int number) {
  int pos = positionOf(number);
  if (pos < 0) return;
  _calledSquares.push_back(&_squares[static_cast<std::size_t>(pos)]);
}

void BingoBoard::onReset() {
  _winnerIndex.clear();
  _specialIndex.clear();
  _winningNumbers.clear();
  _wonBingos.clear();
  _wonPatterns.clear();
  _calledSquares.clear();
  _animatingBingo = false;
  _animatingPattern = false;
  for (auto& square : _squares) square.clear();
}

}  // namespace com::ostrevan::round
