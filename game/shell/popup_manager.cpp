/*
 * Takes a popup from a request by id to an open component and back. A request reuses an open or
 * loaded popup if it can; otherwise loadPopup starts an asynchronous load that ends in
 * finishLoading. closePopup then keeps or destroys the object and lets serveQueue start the next
 * waiting entry. Builders, replacement rows and link openers live in a process-wide registry that
 * outlasts a manager, and replacement rows must be there before awake copies them. The open,
 * loaded and loading lists are shared by all these paths, and handles in them can go empty while
 * still listed.
 */
#include "game/shell/popup_manager.h"

#include <algorithm>
#include <map>

#include "engine/core/coroutine.h"
#include "engine/resources/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/load_popup.h"
#include "game/ui/utils.h"
#include "platform/device/device_info.h"

namespace com::ostrevan::system {

using com::ostrevan::ui::Utils;

namespace {

// Set by awake and cleared by onDestroy, so callers get null before a manager wakes and after it
// is gone.
PopupManager* g_instance = nullptr;

// There are two builder maps because a registration by id alone does not know its path yet.
// builderFor asks the path map first and the id map second.
struct Registry {
  std::map<std::string, PopupManager::Builder> builders;  // by resource path
  std::map<int, PopupManager::Builder> buildersById;      // under the table's path of the id
  std::map<int, PopupContext> contexts;                     // rows that replace the table's
  std::map<int, std::function<void()>> linkOpeners;
  std::function<int()> systemMemory;
};

// The function-local static is built on first use, so registrations made while other source files
// initialise find it ready whatever order they run in.
Registry& registry() {
  static Registry r;
  return r;
}

// Indexed by the numeric id, so the order must follow PopupId: 6 gives "SHOP" and 19 gives
// "POPUP_LOAD". A missing string would shift the later names and leave a null pointer at the end.
// OnPopupOpenTriggered builds event names from these strings.
const char* const kNames[POPUP_COUNT] = {
    "ACHIEVEMENTS", "AVATAR_SELECT", "BOOST_SHOP", "BROADCAST", "CARD_SELECT", "CHEST", "SHOP",
    "COLLECT_SELECTION", "COLLECTION_NOTIF", "DAILY_SPIN", "DAUB_SELECT", "ERROR", "FTUX", "KEY_SHOP",
    "LEVELUP", "LOADING_AD", "MESSAGE_NOTIF", "NO_POWERUPS", "NO_TICKETS", "POPUP_LOAD", "POWERUP_SHOP",
    "RATE", "ROUND_EARNINGS", "SAVE_REMINDER", "SETTINGS", "STAMPS", "SUPPORT_CENTER", "TEAMS_AND_BUDDIES",
    "TICKET_SHOP", "USER_PROFILE", "WAITING_ROOM", "LEADERBOARD", "DOWNLOAD_PROGRESS", "VERSION_UPDATE",
    "POWERUP_HELP", "CHEAT", "OPT_IN", "AVATAR_TRADE", "TICKET_REWARD", "CHEST_REWARD", "CHEST_SPIN",
    "PROMO", "BOOST_REWARD", "MAILBOX", "REWARD", "PUSH_NOTIFICATION_SETTINGS", "EVENT", "VIP",
    "INFO_NOTIF", "VIP_TIER_UP", "BINGO_PLAYER_PROFILE", "MINI_SHOP", "ITEM_INFO", "PRIVACY_POLICY",
    "ATT_PROMPT", "KEYS_HELP", "BACKER_SELECT", "COSMETICS_POPUP", "LAPSEDPLAYER_REWARD_POPUP",
};

bool validId(int id) { return id >= 0 && id < POPUP_COUNT; }

using Id = PopupManager::PopupId;

// Popups whose opening counts as viewing a screen.
bool isViewedScreen(Id id) {
  switch (id) {
    case Id::ACHIEVEMENTS: case Id::AVATAR_SELECT: case Id::BOOST_SHOP: case Id::CARD_SELECT:
    case Id::SHOP: case Id::COLLECT_SELECTION: case Id::DAUB_SELECT: case Id::SETTINGS:
    case Id::STAMPS: case Id::SUPPORT_CENTER: case Id::TEAMS_AND_BUDDIES: case Id::USER_PROFILE:
    case Id::LEADERBOARD: case Id::MAILBOX: case Id::BINGO_PLAYER_PROFILE: case Id::BACKER_SELECT:
    case Id::COSMETICS_POPUP:
      return true;
    default:
      return false;
  }
}

// Closing these serves no queue entry: they are transient overlays, not screens in the queue.
bool servesNoQueue(int id) {
  return id == static_cast<int>(Id::POPUP_LOAD) || id == static_cast<int>(Id::LOADING_AD) ||
         id == static_cast<int>(Id::ITEM_INFO);
}

}  // namespace

const char* PopupManager::popupIdName(int popupId) { return validId(popupId) ? kNames[popupId] : ""; }

// A second registration for the same id replaces the first.
void PopupManager::registerPopup(PopupId id, Builder builder) {
  // Registrations run while the program starts, before the table is read: the id stands for
  // the table's path until the popup is first loaded.
  registry().buildersById[static_cast<int>(id)] = std::move(builder);
}

void PopupManager::registerPopup(const PopupContext& context, Builder builder) {
  if (!validId(context.popupId())) {
    engine::Log::error("A popup registration with id {} was refused.", context.popupId());
    return;
  }
  // awake lays this row over the table's. A row registered after awake does not reach the _popups
  // of the manager already running.
  registry().contexts[context.popupId()] = context;
  // The builder is copied here because the next line moves it away.
  registry().builders[context.filePath()] = builder;
  engine::Resources::registerPrefab(context.filePath(), std::move(builder));
}

void PopupManager::registerLinkOpener(PopupId id, std::function<void()> opener) {
  registry().linkOpeners[static_cast<int>(id)] = std::move(opener);
}

// A builder registered with its own row wins over one registered by id for the same path. The id
// route needs the table to translate the path back into an id.
PopupManager::Builder PopupManager::builderFor(const std::string& resourcePath) {
  auto it = registry().builders.find(resourcePath);
  if (it != registry().builders.end()) return it->second;
  // Read once and kept for later lookups. Replacement rows are not in this table; their paths are
  // found in the map above.
  static const auto table = loadPopupContexts();
  for (const auto& row : table)
    if (row.filePath() == resourcePath) {
      auto byId = registry().buildersById.find(row.popupId());
      if (byId != registry().buildersById.end()) return byId->second;
    }
  return {};
}

void PopupManager::setSystemMemorySource(std::function<int()> source) { registry().systemMemory = std::move(source); }

PopupManager* PopupManager::instance() { return g_instance; }

void PopupManager::awake() {
  g_instance = this;
  auto rows = loadPopupContexts();
  // registerPopup has already refused ids out of range, so the index is within 0 to POPUP_COUNT -
  // 1. This relies on the table holding one row per id, in id order.
  for (const auto& [id, row] : registry().contexts) rows[static_cast<std::size_t>(id)] = row;
  _popups.clear();
  // Each row sits behind a shared pointer so that a pending load can hold on to it and
  // _loadingPopups can recognise it by address.
  for (auto& row : rows) _popups.push_back(std::make_shared<PopupContext>(std::move(row)));

  // On a small device the popups that want more memory are rebuilt on every use.
  int memory = registry().systemMemory ? registry().systemMemory() : platform::DeviceInfo::systemMemorySizeMB();
  // With 2000 MB of memory, a row asking for 3000 is switched to destroy on close, while one
  // asking for exactly 2000 keeps its setting.
  for (auto& c : _popups)
    if (!c->destroyOnClose() && memory < c->minSystemMemory()) c->setDestroyOnClose(true);

  // The spinner is preloaded so that it can show while other popups load.
  const auto& spinner = _popups[static_cast<std::size_t>(PopupId::POPUP_LOAD)];
  // Built directly, since loadPopup would itself ask for the spinner. It enters the loaded list
  // only, inactive, so it does not count as open. If there is no builder or no Popup component,
  // awake simply goes on without it.
  if (Builder build = builderFor(spinner->filePath()))
    if (engine::GameObject* object = build(nullptr))
      if (Popup* popup = object->getComponent<Popup>()) {
        popup->setContext(spinner);
        popup->activate(false);
        _loadedPopups.emplace_back(popup);
      }
}

void PopupManager::onDestroy() {
  // If another manager woke before this one was destroyed, the pointer already belongs to the
  // newer one and must stay.
  if (g_instance == this) g_instance = nullptr;
}

PopupContext* PopupManager::popupContext(int popupId) const {
  // The size test covers a valid id asked for before awake has filled _popups.
  return validId(popupId) && static_cast<std::size_t>(popupId) < _popups.size() ? _popups[popupId].get() : nullptr;
}

// Returns the first live match and skips empty handles, so lookups work without pruning first.
Popup* PopupManager::findIn(const std::vector<engine::Handle<Popup>>& list, int popupId) {
  for (const auto& h : list)
    if (Popup* p = h.get(); p && p->context().popupId() == popupId) return p;
  return nullptr;
}

// Handles empty when their popup is destroyed elsewhere. Left in the list, a dead entry would make
// queueById believe a popup is still open and queue a request that should open at once.
void PopupManager::prune() {
  auto dead = [](const engine::Handle<Popup>& h) { return !h; };
  _openPopups.erase(std::remove_if(_openPopups.begin(), _openPopups.end(), dead), _openPopups.end());
  _loadedPopups.erase(std::remove_if(_loadedPopups.begin(), _loadedPopups.end(), dead), _loadedPopups.end());
}

std::vector<Popup*> PopupManager::openPopups() const {
  std::vector<Popup*> out;
  for (const auto& h : _openPopups)
    if (h) out.push_back(h.get());
  return out;
}

std::vector<Popup*> PopupManager::loadedPopups() const {
  std::vector<Popup*> out;
  for (const auto& h : _loadedPopups)
    if (h) out.push_back(h.get());
  return out;
}

void PopupManager::addPreloadedPopup(Popup* popup) {
  if (!popup) return;
  int id = popup->context().popupId();
  // The popup takes the manager's shared row, so the memory rule from awake applies to it too.
  // With an unset id it keeps its own context, and checkForMissingIds reports it.
  if (popupContext(id)) popup->setContext(_popups[static_cast<std::size_t>(id)]);
  _loadedPopups.emplace_back(popup);
}

// Tries three routes in order. An open popup only gets the callback, with no opened event; a
// loaded one is activated at once; anything else goes to loadPopup, and the callback runs on a
// later frame.
void PopupManager::openById(int popupId, std::function<void(Popup*)> onComplete) {
  if (!validId(popupId) || static_cast<std::size_t>(popupId) >= _popups.size()) {
    engine::Log::error("openPopup refused popup id {}: ids run from 0 to {}.", popupId, POPUP_COUNT - 1);
    return;
  }
  prune();
  auto context = _popups[static_cast<std::size_t>(popupId)];
  // Done before the lookups below, because it may close the requested popup itself, which is then
  // opened again from the loaded list or loaded anew.
  if (context->closeAllOnOpen()) closeAll();

  if (Popup* open = getOpenPopup<Popup>(popupId)) {
    if (onComplete) onComplete(open);
    return;
  }
  if (Popup* kept = getLoadedPopup<Popup>(popupId)) {
    engine::Handle<Popup> handle(kept);
    kept->setContext(context);
    // Listed as open before activation, so code that runs during activate already finds it with
    // getOpenPopup. The handle is tested afterwards because that code may also destroy the popup.
    _openPopups.push_back(handle);
    kept->activate(true);
    if (onComplete && handle) onComplete(handle.get());
    PopupOpenedEvent.invoke(popupId);
    return;
  }
  loadPopup(popupId, std::move(onComplete));
}

void PopupManager::loadPopup(int popupId, std::function<void(Popup*)> onComplete) {
  auto context = _popups[static_cast<std::size_t>(popupId)];
  // While a row is loading, a further request for it ends here, so one load yields one popup and
  // only the first request's callback is used.
  if (std::find(_loadingPopups.begin(), _loadingPopups.end(), context) != _loadingPopups.end()) return;
  _loadingPopups.push_back(context);
  LoadPopup::show(context->closeAllOnOpen());
  // The resource registry builds the popup's object on a later frame, as an asset load would;
  // until then the popup counts as loading.
  const std::string& path = context->filePath();
  // A registration by id alone stores no prefab, so the builder is put under its path at the first
  // load.
  if (!engine::Resources::has(path))
    if (Builder builder = builderFor(path)) engine::Resources::registerPrefab(path, builder);
  // If the manager is destroyed before the load ends, this handle is empty and the callback does
  // nothing instead of touching a dead object.
  engine::Handle<PopupManager> self(this);
  engine::Resources::loadAsync(
      path,
      [self, context, cb = std::move(onComplete)](std::shared_ptr<const engine::Prefab> prefab) mutable {
        if (self) self->finishLoading(context, std::move(prefab), std::move(cb));
      },
      gameObject());
}

void PopupManager::leaveLoadingList(const std::shared_ptr<PopupContext>& context) {
  _loadingPopups.erase(std::remove(_loadingPopups.begin(), _loadingPopups.end(), context), _loadingPopups.end());
}

void PopupManager::finishLoading(std::shared_ptr<PopupContext> context, std::shared_ptr<const engine::Prefab> prefab,
                                 std::function<void(Popup*)> onComplete) {
  int popupId = context->popupId();
  engine::GameObject* object = prefab ? prefab->instantiate(nullptr) : nullptr;
  Popup* popup = object ? object->getComponent<Popup>() : nullptr;
  if (!popup) {
    // A popup that cannot be built must not hold the loading list, the spinner or the queue.
    if (object) engine::destroy(object);
    engine::Log::error("Popup {} ({}) failed to load from \"{}\".", popupIdName(popupId), popupId, context->filePath());
    leaveLoadingList(context);
    LoadPopup::hide();
    PopupLoadFailedEvent.invoke(popupId);
    // A failure counts as an unforced close. Otherwise the entries behind this popup would wait
    // for a close that never comes.
    serveQueue(popupId, false);
    return;
  }
  // The object is named after the last part of the path: "a/b/Shop" becomes "Shop", and a path
  // without a slash is used whole.
  auto slash = context->filePath().find_last_of('/');
  object->setName(slash == std::string::npos ? context->filePath() : context->filePath().substr(slash + 1));
  engine::Handle<Popup> handle(popup);
  popup->setContext(context);
  // Both lists are filled before activate and the callback run, so either of them may close the
  // popup and closePopup will find the entries to remove.
  _openPopups.push_back(handle);
  _loadedPopups.push_back(handle);
  popup->activate(true);
  if (onComplete && handle) onComplete(handle.get());
  PopupOpenedEvent.invoke(popupId);
  leaveLoadingList(context);
  LoadPopup::hide();
}

void PopupManager::queueById(PopupId popupId, std::function<void(Popup*)> onOpen) {
  prune();
  // A popup that is still loading counts as busy too; without that test, two requests in a row
  // could both open.
  if (_queue.empty() && _openPopups.empty() && _loadingPopups.empty()) {
    openPopup<Popup>(popupId, std::move(onOpen));
    return;
  }
  _queue.push_back({popupId, std::move(onOpen)});
}

void PopupManager::closePopup(Popup* popup) {
  if (!popup || !popup->alive()) return;
  engine::Handle<Popup> handle(popup);
  // The id and the forced flag are copied out now, because the popup may be destroyed by the time
  // the event and the queue need them.
  int popupId = popup->context().popupId();
  bool forced = popup->isForceClosing;
  // Taken before anything runs: a destroyed popup's handles empty at once, and a callback
  // that reopens the popup must keep the new callback it sets.
  auto onClose = std::move(popup->onClose);
  popup->onClose = nullptr;
  if (popup->context().destroyOnClose()) {
    _loadedPopups.erase(std::remove(_loadedPopups.begin(), _loadedPopups.end(), handle), _loadedPopups.end());
    _openPopups.erase(std::remove(_openPopups.begin(), _openPopups.end(), handle), _openPopups.end());
    engine::destroy(popup->gameObject());
  } else {
    popup->reset();
    popup->activate(false);
    _openPopups.erase(std::remove(_openPopups.begin(), _openPopups.end(), handle), _openPopups.end());
  }
  if (onClose) onClose();
  PopupClosedEvent.invoke(popupId);
  serveQueue(popupId, forced);
}

void PopupManager::serveQueue(int closedId, bool forced) {
  // A forced close serves nothing; otherwise closeAll could bring up a waiting popup for each one
  // it closes.
  if (_queue.empty() || servesNoQueue(closedId) || forced) return;
  // The entry leaves the queue before it is opened, since opening runs callbacks that may change
  // _queue.
  PopupQueueEntry entry = std::move(_queue.front());
  _queue.erase(_queue.begin());
  // Reported here because the open by number skips the hook. The direct route in queueById gets it
  // from the PopupId overload, so a queued popup is reported when it opens, not when it is queued.
  OnPopupOpenTriggered(entry.id);
  openPopup<Popup>(static_cast<int>(entry.id), std::move(entry.onOpen));
}

void PopupManager::closeAll() {
  prune();
  auto open = _openPopups;  // closes change the list
  // Goes from the newest popup to the oldest. One close may destroy another popup in the copy; its
  // handle is then empty and is skipped.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    Popup* p = it->get();
    if (!p || p->context().ignoreCloseAll() || !p->canClose) continue;
    // Set before close, because closePopup reads the flag to decide whether the queue may move.
    p->isForceClosing = true;
    p->close();
  }
}

void PopupManager::OnPopupOpenTriggered(PopupId popupId) {
  // Opening SHOP logs "Opened_Popup_SHOP", while LEVELUP logs nothing. An id out of range also
  // stops here, before its name is looked up.
  if (!isViewedScreen(popupId)) return;
  std::string name = popupIdName(static_cast<int>(popupId));
  auto& hooks = FeatureHooks::instance();
  if (hooks.logViewUIScreen) hooks.logViewUIScreen(name);
  if (hooks.logEvent) hooks.logEvent("Opened_Popup_" + name, {});
}

void PopupManager::openPopupById(PopupId popupId) {
  // An id without a registered opener is ignored silently.
  auto it = registry().linkOpeners.find(static_cast<int>(popupId));
  if (it != registry().linkOpeners.end() && it->second) it->second();
}

void PopupManager::checkForMissingIds() const {
  for (const auto& h : _loadedPopups)
    if (Popup* p = h.get(); p && p->context().popupId() == NOT_SET)
      engine::Log::warning("Preloaded popup: {} does not have the correct popupId set in it's context!",
                           p->gameObject()->name());
}

}  // namespace com::ostrevan::system
