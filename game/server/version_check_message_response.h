#pragma once
// The reply of the version check: the verdict on the installed version and the content manifest
// (rooms, cosmetics, VIP tiers, experiments, promotion) with its MD5.

#include <optional>
#include <string>
#include <vector>

#include "game/data/vip_manager.h"
#include "game/server/message_response.h"

namespace com::ostrevan::server {

enum class VersionCheckAction : int { UP_TO_DATE = 0, RECOMMEND_UPDATE = 1, OFFER_REWARDED_UPDATE = 2, FORCE_UPDATE = 3 };
enum class JsonVersionCheckAction : int { UP_TO_DATE = 0, UPDATE_NEEDED = 1, NONE = 2 };

/// The manifest's promotion.
class PromoContext {
 public:
  const std::string& msg() const { return _msg; }
  const std::string& md5() const { return _md5; }
  bool autoOpen() const { return _autoOpen; }
  /// A message to open by itself that differs from the last promotion shown.
  bool shouldShow(const std::string& lastPromoMd5) const { return !_msg.empty() && _autoOpen && _md5 != lastPromoMd5; }

  std::string _msg;
  std::string _md5;
  bool _autoOpen = false;

  template <class V>
  void fields(V& v) {
    v("_msg", _msg);
    v("_md5", _md5);
    v("_autoOpen", _autoOpen);
  }
};

/// The content manifest: rooms, cosmetics, VIP tiers, experiments and promotions.
class ContentMessageResponse : public MessageResponse {
 public:
  std::string md5;
  std::string lobbyParticleUrl;
  std::string privacyMd5;
  std::string updateText;
  int inactiveThreshold = 0;
  PromoContext promo;
  Json lobbyBanner = Json::object();
  std::vector<Json> lapsedPlayerNotificationTracks;
  std::vector<Json> experiments;
  std::vector<Json> locations;
  std::vector<Json> daubs;
  std::vector<Json> avatars;
  std::vector<Json> backers;
  std::vector<data::VIPTierContext> vipTiers;

  template <class V>
  void fields(V& v) {
    MessageResponse::fields(v);
    v("md5", md5);
    v("lobbyParticleUrl", lobbyParticleUrl);
    v("privacyMd5", privacyMd5);
    v("updateText", updateText);
    v("inactiveThreshold", inactiveThreshold);
    v("promo", promo);
    v("lobbyBanner", lobbyBanner);
    v("lapsedPlayerNotificationTracks", lapsedPlayerNotificationTracks);
    v("experiments", experiments);
    v("locations", locations);
    v("daubs", daubs);
    v("avatars", avatars);
    v("backers", backers);
    v("vipTiers", vipTiers);
  }
};

class VersionCheckMessageResponse : public MessageResponse {
 public:
  VersionCheckAction versionAction = VersionCheckAction::UP_TO_DATE;
  JsonVersionCheckAction jsonAction = JsonVersionCheckAction::UP_TO_DATE;
  std::optional<ContentMessageResponse> json_config;
  /// Store templates {currency_0, currency_1}; none when the reply has none.
  std::optional<Json> json_store_templates;
  /// Favourite packages {currency_0, currency_1}; none when the reply has none.
  std::optional<Json> favoritePackages;
  std::string md5;

  template <class V>
  void fields(V& v) {
    MessageResponse::fields(v);
    v("versionAction", versionAction);
    v("jsonAction", jsonAction);
    v("json_config", json_config);
    v("json_store_templates", json_store_templates);
    v("favoritePackages", favoritePackages);
    v("md5", md5);
  }
};

}  // namespace com::ostrevan::server
