#pragma once
// A bingo room: its name and number, art and sound packages, ticket costs per bet level, the
// level and VIP tier that unlock it, experience and coin rates, what each finishing place pays,
// how fast balls are called and where it sits in the lobby. Built-in rooms come from
// data/rooms.json; downloadable rooms arrive in the same form inside the content manifest.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/collectibles/stamp_context.h"
#include "game/data/location.h"
#include "game/data/vip_tier.h"

namespace com::ostrevan::events {
class EventContext;
}

namespace com::ostrevan::data {

class PostcardContext {
 public:
  const std::string& postcardImageUrl() const { return _postcardImageUrl; }
  const std::string& postcardText() const { return _postcardText; }

  std::string _postcardImageUrl;
  std::string _postcardText;

  template <class V>
  void fields(V& v) {
    v("_postcardImageUrl", _postcardImageUrl);
    v("_postcardText", _postcardText);
  }
};

/// A colour as rooms carry it on the wire: channels from 0 to 1.
struct ColorContext {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
  bool operator==(const ColorContext&) const = default;
  template <class V>
  void fields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
};

class LocationContext {
 public:
  using Location = data::Location;
  static constexpr const char* CUSTOM_UI_ASSET_NAME = "LocationUIContext.asset";
  static const std::vector<int> DEFAULT_COINS_PER_BINGO_PLACE;
  static const std::vector<float> DEFAULT_BALL_DELAY_SECONDS;
  /// Bet levels a room offers: its ticket cost list needs at least this many entries.
  static constexpr std::size_t BET_LEVELS = 4;
  static constexpr std::size_t CARD_COUNTS = 4;

  const std::string& name() const { return _name; }
  Location location() const { return _location; }
  PostcardContext& postcardContext() { return _postcardContext; }
  Location alternateSoundContext() const { return _alternateSoundContext; }
  Location alternateSoundContextFallback() const { return _alternateSoundContextFallback; }
  const std::string& backgroundBundleName() const { return _backgroundBundleName; }
  const std::string& audioBundleName() const { return _audioBundleName; }
  const std::string& stampsBundleName() const { return _stampsBundleName; }
  const std::string& postcardBundleName() const { return _postcardBundleName; }
  const std::string& customUIBundleName() const { return _customUIBundleName; }
  const std::string& bannerText() const { return _bannerText; }
  std::vector<collectibles::StampContext>& stamps() { return _stamps; }
  const std::vector<int>& cardTicketCosts() const { return _cardTicketCosts; }
  const ColorContext& frameColor() const { return _frameColor; }
  const ColorContext& frameBottomColor() const { return _frameBottomColor; }
  const ColorContext& vipGlowColor() const { return _vipGlowColor; }
  float vipGradientPos1() const { return _vipGradientPos1; }
  float vipGradientPos2() const { return _vipGradientPos2; }
  int unlockLevel() const { return _unlockLevel; }
  VIPTier unlockVipTier() const { return _unlockVipTier; }
  int xpPerDaub() const { return _xpPerDaub; }
  int xpPerXpSquare() const { return _xpPerXpSquare; }
  int coinsPerCoinSquare() const { return _coinsPerCoinSquare; }
  int baseStampCompletionIndex() const { return _baseStampCompletionIndex; }
  int stampTurnInTickets() const { return _stampTurnInTickets; }
  int displayIndex() const { return _displayIndex; }
  int downloadedDisplayPriority() const { return _downloadedDisplayPriority; }
  const std::vector<int>& coinsPerBingoPlace() const { return _coinsPerBingoPlace; }
  const std::vector<float>& ballDelaySeconds() const { return _ballDelaySeconds; }
  bool isDownloadedLevel() const { return _isDownloadedLevel; }
  bool hasCustomUI() const { return _hasCustomUI; }

  const std::string& currentBannerText() const { return _currentBannerText; }
  void setCurrentBannerText(std::string text) { _currentBannerText = std::move(text); }
  int currentDisplayIndex() const { return _currentDisplayIndex; }
  void setCurrentDisplayIndex(int index) { _currentDisplayIndex = index; }

  /// Coins for a bingo at a finishing place (0 = first); later places pay the last entry.
  int coinsForPlace(int place) const;
  /// Seconds between balls for a card count (1 to 4, clamped).
  float ballDelayForCards(int cards) const;

  // Against the current profile.
  bool isLevelLocked() const;
  bool isTierLocked() const;
  bool isLocked() const { return isLevelLocked() || isTierLocked(); }
  // The same tests with the player's level and tier given.
  bool isLevelLockedFor(int level) const { return level < _unlockLevel; }
  bool isTierLockedFor(VIPTier tier) const { return tier < _unlockVipTier; }
  bool isVip() const { return _unlockVipTier > VIPTier::BRONZE; }
  /// "b_{0}.png" with the room number.
  std::string blurredSpriteFileName() const;

  /// Random chest-obtainable cosmetics of this room; -1 when there is none.
  int randomUnlockedAvatar() const;
  int randomUnlockedDaub() const;
  int randomUnlockedBacker() const;

  /// Checks a room that arrived from outside: short or empty payout and ball-delay lists and
  /// non-positive entries are completed from the defaults; a room without a positive ticket
  /// cost for every bet level, or without a name, is refused. Returns false (and logs why) when
  /// refused; a room that passes can be indexed by any bet level, card count and place.
  bool checkAndComplete(std::string* why = nullptr);

  // Catalogue helpers.
  static std::shared_ptr<LocationContext> randomUnlockedLocation();
  static std::shared_ptr<LocationContext> highestUnlockedLocation();
  static std::shared_ptr<LocationContext> highestUnlockedEventLocation(events::EventContext& eventContext);

  /// Rooms from a JSON list of room records; rooms that fail the check are left out with a log.
  static std::vector<std::shared_ptr<LocationContext>> readLocations(std::string_view jsonText);
  /// The built-in rooms (data/rooms.json).
  static std::vector<std::shared_ptr<LocationContext>> loadBuiltInLocations();

  // Saved fields, in their wire order.
  std::string _name;
  Location _location = Location::NONE;
  PostcardContext _postcardContext;
  Location _alternateSoundContext = Location::NONE;
  Location _alternateSoundContextFallback = Location::HOTSPRINGS;
  std::string _backgroundBundleName;
  std::string _audioBundleName;
  std::string _stampsBundleName;
  std::string _postcardBundleName;
  std::string _customUIBundleName;
  std::string _bannerText;
  std::vector<collectibles::StampContext> _stamps;
  std::vector<int> _cardTicketCosts;
  ColorContext _frameColor;
  ColorContext _frameBottomColor;
  ColorContext _vipGlowColor;
  float _vipGradientPos1 = 0;
  float _vipGradientPos2 = 0;
  int _unlockLevel = 0;
  VIPTier _unlockVipTier = VIPTier::BRONZE;
  int _xpPerDaub = 0;
  int _xpPerXpSquare = 0;
  int _coinsPerCoinSquare = 0;
  int _baseStampCompletionIndex = 0;
  int _stampTurnInTickets = 0;
  int _displayIndex = 0;
  int _downloadedDisplayPriority = 0;
  std::vector<int> _coinsPerBingoPlace = DEFAULT_COINS_PER_BINGO_PLACE;
  std::vector<float> _ballDelaySeconds = DEFAULT_BALL_DELAY_SECONDS;
  bool _isDownloadedLevel = false;
  bool _hasCustomUI = false;

  template <class V>
  void fields(V& v) {
    v("_name", _name);
    v("_location", _location);
    v("_postcardContext", _postcardContext);
    v("_alternateSoundContext", _alternateSoundContext);
    v("_alternateSoundContextFallback", _alternateSoundContextFallback);
    v("_backgroundBundleName", _backgroundBundleName);
    v("_audioBundleName", _audioBundleName);
    v("_stampsBundleName", _stampsBundleName);
    v("_postcardBundleName", _postcardBundleName);
    v("_customUIBundleName", _customUIBundleName);
    v("_bannerText", _bannerText);
    v("_stamps", _stamps);
    v("_cardTicketCosts", _cardTicketCosts);
    v("_frameColor", _frameColor);
    v("_frameBottomColor", _frameBottomColor);
    v("_vipGlowColor", _vipGlowColor);
    v("_vipGradientPos1", _vipGradientPos1);
    v("_vipGradientPos2", _vipGradientPos2);
    v("_unlockLevel", _unlockLevel);
    v("_unlockVipTier", _unlockVipTier);
    v("_xpPerDaub", _xpPerDaub);
    v("_xpPerXpSquare", _xpPerXpSquare);
    v("_coinsPerCoinSquare", _coinsPerCoinSquare);
    v("_baseStampCompletionIndex", _baseStampCompletionIndex);
    v("_stampTurnInTickets", _stampTurnInTickets);
    v("_displayIndex", _displayIndex);
    v("_downloadedDisplayPriority", _downloadedDisplayPriority);
    v("_coinsPerBingoPlace", _coinsPerBingoPlace);
    v("_ballDelaySeconds", _ballDelaySeconds);
    v("_isDownloadedLevel", _isDownloadedLevel);
    v("_hasCustomUI", _hasCustomUI);
  }

 private:
  std::string _currentBannerText;
  int _currentDisplayIndex = -1;
};

namespace LocationContextExtensions {
/// The first catalogue room with that number; none when there is none.
std::shared_ptr<LocationContext> getContext(Location location);
/// That room's name, or the empty text.
std::string getDisplayName(Location location);
/// A room number from its member name ("HOTSPRINGS"); none when the text names no room.
std::optional<Location> parseLocation(std::string_view name);
/// The member name of a room number; empty for an unknown number.
std::string toString(Location location);
}  // namespace LocationContextExtensions

}  // namespace com::ostrevan::data
