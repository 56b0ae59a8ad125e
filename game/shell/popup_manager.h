#pragma once
// The popup manager: loads a popup from its resource path the first time it is needed (a
// spinner shows meanwhile), keeps it for reuse, opens and closes it, serves a first-in-
// first-out queue of popups waiting for the screen, closes all popups on request, and
// announces every opening and closing.
//
// Features add their popups from their own folders: `registerPopup` ties a popup id to the
// builder of its object tree (and may replace its settings row), and `registerLinkOpener`
// tells the manager what opening a popup from a link means. The settings of all 59 popups
// are one table, data/popup_contexts.json.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/shell/popup.h"
#include "game/shell/popup_context.h"

namespace engine {
class Prefab;
}

namespace com::ostrevan::system {

class PopupManager : public engine::Component {
 public:
  enum class PopupId : int {
    ACHIEVEMENTS = 0, AVATAR_SELECT = 1, BOOST_SHOP = 2, BROADCAST = 3, CARD_SELECT = 4, CHEST = 5,
    SHOP = 6, COLLECT_SELECTION = 7, COLLECTION_NOTIF = 8, DAILY_SPIN = 9, DAUB_SELECT = 10,
    ERROR = 11, FTUX = 12, KEY_SHOP = 13, LEVELUP = 14, LOADING_AD = 15, MESSAGE_NOTIF = 16,
    NO_POWERUPS = 17, NO_TICKETS = 18, POPUP_LOAD = 19, POWERUP_SHOP = 20, RATE = 21,
    ROUND_EARNINGS = 22, SAVE_REMINDER = 23, SETTINGS = 24, STAMPS = 25, SUPPORT_CENTER = 26,
    TEAMS_AND_BUDDIES = 27, TICKET_SHOP = 28, USER_PROFILE = 29, WAITING_ROOM = 30,
    LEADERBOARD = 31, DOWNLOAD_PROGRESS = 32, VERSION_UPDATE = 33, POWERUP_HELP = 34, CHEAT = 35,
    OPT_IN = 36, AVATAR_TRADE = 37, TICKET_REWARD = 38, CHEST_REWARD = 39, CHEST_SPIN = 40,
    PROMO = 41, BOOST_REWARD = 42, MAILBOX = 43, REWARD = 44, PUSH_NOTIFICATION_SETTINGS = 45,
    EVENT = 46, VIP = 47, INFO_NOTIF = 48, VIP_TIER_UP = 49, BINGO_PLAYER_PROFILE = 50,
    MINI_SHOP = 51, ITEM_INFO = 52, PRIVACY_POLICY = 53, ATT_PROMPT = 54, KEYS_HELP = 55,
    BACKER_SELECT = 56, COSMETICS_POPUP = 57, LAPSEDPLAYER_REWARD_POPUP = 58,
  };
  /// Marks an unset id.
  static constexpr int NOT_SET = -1;
  /// "SHOP" for SHOP; "" outside 0..58.
  static const char* popupIdName(int popupId);

  struct PopupQueueEntry {
    PopupId id;
    std::function<void(Popup*)> onOpen;
  };

  // ---- Registry (filled by the subsystems that own the popups) ------------------------
  /// Builds a popup's object tree under `parent` and returns its root, which carries the
  /// popup component. Runs when the popup is first loaded (and again after a destroy on close).
  using Builder = std::function<engine::GameObject*(engine::GameObject* parent)>;
  /// Ties the builder to the popup's resource path (from the table).
  static void registerPopup(PopupId id, Builder builder);
  /// The same with a settings row of the popup's own, which replaces the table's row.
  static void registerPopup(const PopupContext& context, Builder builder);
  /// What opening the popup from a link does (`openPopupById`).
  static void registerLinkOpener(PopupId id, std::function<void()> opener);
  /// The builder registered under a resource path, or an empty function.
  static Builder builderFor(const std::string& resourcePath);

  // ---- The manager ----------------------------------------------------------------------
  static PopupManager* instance();

  using OnPopupOpened = std::function<void(int)>;
  using OnPopupClosed = std::function<void(int)>;
  /// After a popup has opened and its open callback has run.
  engine::Event<int> PopupOpenedEvent;
  /// After a popup has closed and its onClose has run.
  engine::Event<int> PopupClosedEvent;
  /// When a popup's resource could not be built: it never opens.
  engine::Event<int> PopupLoadFailedEvent;

  /// The public open: analytics hook, then the open by number. An id outside 0..58 is refused
  /// and logged.
  template <class T = Popup>
  void openPopup(PopupId popupId, std::function<void(T*)> onComplete = nullptr) {
    OnPopupOpenTriggered(popupId);
    openPopup<T>(static_cast<int>(popupId), std::move(onComplete));
  }
  /// The open itself, without the analytics hook.
  template <class T = Popup>
  void openPopup(int popupId, std::function<void(T*)> onComplete = nullptr) {
    openById(popupId, typed<T>(std::move(onComplete)));
  }
  template <class T = Popup>
  void queuePopup(PopupId popupId, std::function<void(T*)> onOpen = nullptr) {
    queueById(popupId, typed<T>(std::move(onOpen)));
  }
  void closePopup(Popup* popup);
  void closePopup(PopupId popupId) { closePopup(getOpenPopup<Popup>(static_cast<int>(popupId))); }
  void closePopup(int popupId) { closePopup(getOpenPopup<Popup>(popupId)); }
  void closeAll();

  template <class T = Popup>
  T* getOpenPopup(PopupId popupId) const { return getOpenPopup<T>(static_cast<int>(popupId)); }
  template <class T = Popup>
  T* getOpenPopup(int popupId) const { return dynamic_cast<T*>(findIn(_openPopups, popupId)); }
  template <class T = Popup>
  T* getLoadedPopup(PopupId popupId) const { return getLoadedPopup<T>(static_cast<int>(popupId)); }
  template <class T = Popup>
  T* getLoadedPopup(int popupId) const { return dynamic_cast<T*>(findIn(_loadedPopups, popupId)); }

  /// Opens a popup from a link (notification, lobby banner, VIP popup) with default arguments.
  void openPopupById(PopupId popupId);
  /// Reports the opening of the viewed-screen popups to the event log and analytics.
  void OnPopupOpenTriggered(PopupId popupId);
  /// Logs every preloaded popup whose context id is unset (a development aid).
  void checkForMissingIds() const;

  /// The settings row of an id (nullptr outside 0..58).
  PopupContext* popupContext(int popupId) const;
  const std::vector<std::shared_ptr<PopupContext>>& popups() const { return _popups; }
  const std::vector<std::shared_ptr<PopupContext>>& loadingPopups() const { return _loadingPopups; }
  std::vector<Popup*> openPopups() const;
  std::vector<Popup*> loadedPopups() const;
  const std::vector<PopupQueueEntry>& queue() const { return _queue; }

  /// Puts a popup of the scene in the loaded list in advance (a preloaded popup).
  void addPreloadedPopup(Popup* popup);

  /// Device memory in MB that the destroy-on-close rule compares with; tests may replace the
  /// source before the manager wakes.
  static void setSystemMemorySource(std::function<int()> source);

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  template <class T>
  static std::function<void(Popup*)> typed(std::function<void(T*)> callback) {
    if (!callback) return nullptr;
    return [cb = std::move(callback)](Popup* p) {
      if (T* t = dynamic_cast<T*>(p)) cb(t);
    };
  }
  static Popup* findIn(const std::vector<engine::Handle<Popup>>& list, int popupId);
  void openById(int popupId, std::function<void(Popup*)> onComplete);
  void queueById(PopupId popupId, std::function<void(Popup*)> onOpen);
  void loadPopup(int popupId, std::function<void(Popup*)> onComplete);
  void finishLoading(std::shared_ptr<PopupContext> context, std::shared_ptr<const engine::Prefab> prefab,
                     std::function<void(Popup*)> onComplete);
  void leaveLoadingList(const std::shared_ptr<PopupContext>& context);
  /// One queue entry per close, except closes of the transient overlays and forced closes.
  void serveQueue(int closedId, bool forced);
  void prune();

  std::vector<std::shared_ptr<PopupContext>> _popups;
  std::vector<std::shared_ptr<PopupContext>> _loadingPopups;
  std::vector<engine::Handle<Popup>> _openPopups;
  std::vector<engine::Handle<Popup>> _loadedPopups;
  std::vector<PopupQueueEntry> _queue;
};

}  // namespace com::ostrevan::system
