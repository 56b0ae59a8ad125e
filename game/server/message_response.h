#pragma once
// The records that travel between the game and the game server: the head of every reply
// (`MessageResponse`), the reply of each endpoint that has a payload and the request bodies the
// client builds. Reading a reply starts from the record's defaults, so a missing key keeps its
// default and unknown keys are ignored. Payload records owned by later features are carried as
// JSON values until those features give them their own record.

#include <optional>
#include <string>
#include <vector>

#include "game/data/vip_manager.h"
#include "game/events/event_context.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::server {

using Json = platform::json::Json;

class MessageResponse {
 public:
  enum class ErrorID : int { NONE = 0, DATA_ERROR = 1, DUPLICATE_ABORT = 2, FORCE_ABORT = 3 };

  bool success = false;
  std::string code;
  std::string error;
  std::string message;
  std::string time;
  ErrorID error_id = ErrorID::NONE;

  template <class V>
  void fields(V& v) {
    v("success", success);
    v("code", code);
    v("error", error);
    v("message", message);
    v("time", time);
    v("error_id", error_id);
  }
};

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

/// Reply of the profile save and restore.
class PlayerMessageResponse : public MessageResponse {
 public:
  /// The server copy of the profile as it arrived (null when the reply has none).
  Json player;
  int userGroup = 0;

  template <class V>
  void fields(V& v) {
    MessageResponse::fields(v);
    v("player", player);
    v("userGroup", userGroup);
  }
};

class EventMessageResponse : public MessageResponse {
 public:
  std::vector<events::EventContext> events;

  template <class V>
  void fields(V& v) {
    MessageResponse::fields(v);
    v("events", events);
  }
};

class MailboxMessageResponse : public MessageResponse {
 public:
  std::vector<Json> messages;

  template <class V>
  void fields(V& v) {
    MessageResponse::fields(v);
    v("messages", messages);
  }
};

// ---- Request bodies --------------------------------------------------------------------------

class AccountUpdateContext {
 public:
  std::string name;
  std::string email;
  std::string device_name;
  bool opt_in = false;
  int utc_offset = 0;
  std::string locale;
  /// The push-notification settings {token, opt_out, extra}; none when there are none.
  std::optional<Json> push_notif;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("email", email);
    v("device_name", device_name);
    v("opt_in", opt_in);
    v("utc_offset", utc_offset);
    v("locale", locale);
    v("push_notif", push_notif);
  }
};

class MessageUpdateContext {
 public:
  MessageUpdateContext() = default;
  MessageUpdateContext(bool read, bool unread, bool deleted, bool collect)
      : read(read), unread(unread), delete_(deleted), collect(collect) {}

  bool read = false;
  bool unread = false;
  bool delete_ = false;
  bool collect = false;

  template <class V>
  void fields(V& v) {
    v("read", read);
    v("unread", unread);
    v("delete", delete_);
    v("collect", collect);
  }
};

class SupportMessageContext {
 public:
  SupportMessageContext() = default;
  SupportMessageContext(std::string id, std::string name, std::string email, std::string msg)
      : _id(std::move(id)), _name(std::move(name)), _email(std::move(email)), _msg(std::move(msg)) {}

  bool isUnity = true;

  template <class V>
  void fields(V& v) {
    v("id", _id);
    v("name", _name);
    v("email", _email);
    v("msg", _msg);
    v("isUnity", isUnity);
  }

 private:
  std::string _id;
  std::string _name;
  std::string _email;
  std::string _msg;
};

}  // namespace com::ostrevan::server
