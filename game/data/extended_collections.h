#pragma once
// Two further nested records of the profile. `ExtendedCollections` (saved under the historical
// key "achievements") holds the local-notification opt-ins, one-off user flags, the promotion
// ids already read or collected and the live events' progress. `MultiplayerContext` (saved
// under "multiStats") holds the buddy challenge's state. Other features own their content and
// save the profile after changing it.

#include <optional>
#include <vector>

#include "game/data/buddy_challenge_context.h"
#include "game/data/event_progress.h"

namespace com::ostrevan::data {

/// The local notifications the player wants (LocalNotificationManager::PushNotifFlags).
enum class PushNotifFlags : int {
  NONE = 0,
  NOT_USED = 1,
  HOURLY_BONUS = 2,
  MAILBOX_AND_EVENTS = 4,
  SUPPORT_MESSAGES = 8,
  IN_GAME = 16,
};

inline PushNotifFlags operator|(PushNotifFlags a, PushNotifFlags b) {
  return static_cast<PushNotifFlags>(static_cast<int>(a) | static_cast<int>(b));
}

class ExtendedCollections {
 public:
  /// One-off marks of this player, combinable bits.
  enum class UserFlags : int {
    NONE = 0,
    IOS_PROMO_NON_CONSUMABLE = 1,
    FIXED_BOOST_HAX = 2,
    CONVERT_LEGACY_PURCHASES_TO_VIP = 4,
    SHOW_VIP_LOBBY_BUTTON_NOTIF = 8,
    IOS_ATT_PROMPT = 16,
    SEEN_YOUR_STUFF_FTUX = 32,
  };

  /// Support-message notifications (8) start off, the others on.
  PushNotifFlags _localPushNotifFlags = PushNotifFlags::NOT_USED | PushNotifFlags::HOURLY_BONUS |
                                        PushNotifFlags::MAILBOX_AND_EVENTS | PushNotifFlags::IN_GAME;
  UserFlags _userFlags = UserFlags::NONE;
  std::vector<int> _readPromoIds;
  std::vector<int> _collectedPromoIds;
  EventProgress _eventProgress;

  template <class V>
  void fields(V& v) {
    v("_localPushNotifFlags", _localPushNotifFlags);
    v("_userFlags", _userFlags);
    v("_readPromoIds", _readPromoIds);
    v("_collectedPromoIds", _collectedPromoIds);
    v("_eventProgress", _eventProgress);
  }

  PushNotifFlags localPushNotifFlags() const { return _localPushNotifFlags; }
  void setLocalPushNotifFlags(PushNotifFlags f) { _localPushNotifFlags = f; }
  UserFlags userFlags() const { return _userFlags; }
  void setUserFlags(UserFlags f) { _userFlags = f; }
  std::vector<int>& readPromoIds() { return _readPromoIds; }
  std::vector<int>& collectedPromoIds() { return _collectedPromoIds; }
  EventProgress& eventProgress() { return _eventProgress; }
};

inline ExtendedCollections::UserFlags operator|(ExtendedCollections::UserFlags a, ExtendedCollections::UserFlags b) {
  return static_cast<ExtendedCollections::UserFlags>(static_cast<int>(a) | static_cast<int>(b));
}

class MultiplayerContext {
 public:
  /// None until the buddy challenge manager first loads.
  std::optional<BuddyChallengeContext> _buddyContext;

  template <class V>
  void fields(V& v) {
    v("_buddyContext", _buddyContext);
  }

  std::optional<BuddyChallengeContext>& buddyContext() { return _buddyContext; }
  void setBuddyContext(std::optional<BuddyChallengeContext> c) { _buddyContext = std::move(c); }
};

}  // namespace com::ostrevan::data
