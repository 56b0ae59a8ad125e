/*
 * Decides from game state, popup and lobby animation events whether the bar is in view, and slides
 * it there. Popup events pass through two static tables, onOpenEffect and onCloseEffect, whose
 * Effect apply turns into a show call or nothing; the other events call show directly. Each show
 * cancels the tween before it, so the latest event wins. The portrait button redraws itself when
 * user data it depends on changes, and the settings buttons play a bounce and open the settings
 * popup.
 */
#include "game/shell/top_hud.h"

#include "game/shell/settings_popup.h"
#include "game/shell/user_profile_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/rich_text.h"
#include "game/content/user_display.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/main_game.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::system {

using com::ostrevan::data::UserInfo;
using com::ostrevan::ui::SoundManager;
using com::ostrevan::ui::Utils;
using engine::GameObject;
using engine::Tween;
using Id = PopupManager::PopupId;
using State = MainGame::GameState;

namespace {
TopHUD* g_instance = nullptr;

int currentState() {
  MainGame* game = MainGame::instance();
  return game ? static_cast<int>(game->state()) : static_cast<int>(State::NONE);
}
}  // namespace

TopHUD* TopHUD::instance() { return g_instance; }

void TopHUD::awake() { g_instance = this; }

void TopHUD::start() {
  subscribeToEvents(true);
  engine::Handle<TopHUD> self(this);
  // The bar first comes in a second after start. A popup opened in the meantime may already have
  // had its effect, which show(true) overrides, so the effect of the first open popup is applied
  // again: with EVENT open, the bar is sent down and at once back up.
  Utils::leanSetTimeout(1.0f, [self] {
    if (!self) return;
    self->_initialized = true;
    self->show(true);
    if (PopupManager* pm = PopupManager::instance()) {
      auto open = pm->openPopups();
      if (!open.empty() && open.front())
        self->apply(onOpenEffect(open.front()->context().popupId(), currentState()));
    }
  });
}

void TopHUD::onDestroy() {
  subscribeToEvents(false);
  // A newer bar may have taken the pointer in its awake, so only the current holder clears it.
  if (g_instance == this) g_instance = nullptr;
}

void TopHUD::subscribeToEvents(bool subscribe) {
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  MainGame* game = MainGame::instance();
  PopupManager* pm = PopupManager::instance();
  MainLobby* lobby = MainLobby::instance();
  if (subscribe) {
    engine::Handle<TopHUD> self(this);
    if (game)
      game->StateChangedEvent.add(this, [self](State, State to) {
        // State changes in the first second are ignored; the timer in start brings the bar in.
        if (!self || !self->_initialized) return;
        self->show(to == State::MAIN_LOBBY);
      });
    if (pm) {
      pm->PopupOpenedEvent.add(this, [self](int id) {
        if (self) self->apply(onOpenEffect(id, currentState()));
      });
      pm->PopupClosedEvent.add(this, [self](int id) {
        if (!self) return;
        PopupManager* manager = PopupManager::instance();
        // Idle needs the queue empty as well as no popup open; a missing manager also counts as
        // idle.
        bool idle = !manager || (manager->openPopups().empty() && manager->queue().empty());
        self->apply(onCloseEffect(id, currentState(), idle));
      });
    }
    if (lobby) {
      lobby->LobbyStateAnimStartEvent.add(this, [self] {
        if (self) self->show(false);
      });
      lobby->LobbyStateAnimEndEvent.add(this, [self] {
        if (self) self->show(true);
      });
    }
  } else {
    if (game) game->StateChangedEvent.remove(this);
    if (pm) {
      pm->PopupOpenedEvent.remove(this);
      pm->PopupClosedEvent.remove(this);
    }
    if (lobby) {
      lobby->LobbyStateAnimStartEvent.remove(this);
      lobby->LobbyStateAnimEndEvent.remove(this);
    }
  }
}

TopHUD::Effect TopHUD::onOpenEffect(int popupId, int gameState) {
  bool inGame = static_cast<State>(gameState) == State::IN_GAME;
  switch (static_cast<Id>(popupId)) {
    // These bring the bar in even during a round; show then switches its input off.
    case Id::ACHIEVEMENTS: case Id::CHEST: case Id::LEVELUP: case Id::TEAMS_AND_BUDDIES: case Id::TICKET_REWARD:
    case Id::CHEST_REWARD: case Id::PROMO: case Id::REWARD:
      return Effect::SHOW;
    case Id::SETTINGS:
      return inGame ? Effect::NOTHING : Effect::SHOW;
    case Id::BROADCAST: case Id::DAILY_SPIN: case Id::ROUND_EARNINGS: case Id::STAMPS: case Id::AVATAR_TRADE:
    case Id::BOOST_REWARD: case Id::EVENT: case Id::VIP: case Id::VIP_TIER_UP: case Id::MINI_SHOP:
    case Id::PRIVACY_POLICY: case Id::ATT_PROMPT:
      return Effect::HIDE;
    default:
      return Effect::NOTHING;
  }
}

TopHUD::Effect TopHUD::onCloseEffect(int popupId, int gameState, bool popupsIdle) {
  bool inGame = static_cast<State>(gameState) == State::IN_GAME;
  switch (static_cast<Id>(popupId)) {
    case Id::BROADCAST: case Id::DAILY_SPIN: case Id::STAMPS: case Id::TEAMS_AND_BUDDIES: case Id::AVATAR_TRADE:
    case Id::BOOST_REWARD: case Id::EVENT: case Id::VIP: case Id::VIP_TIER_UP: case Id::MINI_SHOP:
      // During a round the bar stays where it is, so closing VIP there does not lay the bar over
      // the round.
      return inGame ? Effect::NOTHING : Effect::SHOW;
    case Id::PROMO: case Id::PRIVACY_POLICY: case Id::ATT_PROMPT:
      // Closing PROMO while another popup waits in the queue gives NOTHING; with nothing open or
      // queued it gives SHOW.
      return popupsIdle ? Effect::SHOW : Effect::NOTHING;
    case Id::REWARD:
      // Undoes the SHOW that opening REWARD gave during a round; outside a round the bar simply
      // stays.
      return inGame ? Effect::HIDE : Effect::NOTHING;
    default:
      return Effect::NOTHING;
  }
}

void TopHUD::apply(Effect effect) {
  if (effect == Effect::SHOW) show(true);
  else if (effect == Effect::HIDE) show(false);
}

void TopHUD::setInteractable(bool interactable) { widgets::setInteractable(mainContainer.get(), interactable); }

bool TopHUD::interactable() const { return widgets::interactable(mainContainer.get()); }

void TopHUD::show(bool shouldShow) {
  // Hiding restores input so that a lock set during a round does not last into the lobby. When
  // REWARD opens in a round input goes off, and when it closes HIDE turns it on again. Showing
  // outside a round leaves input as it was.
  if (!shouldShow) setInteractable(true);
  else if (currentState() == static_cast<int>(State::IN_GAME)) setInteractable(false);
  Tween::cancel(_showTweenId);
  // Records the request, not the position: it changes before the tween moves and even when there
  // is no bar.
  _showing = shouldShow;
  GameObject* bar = mainContainer.get();
  if (!bar) return;
  _showTweenId = Tween::moveY(bar, shouldShow ? SHOWING_Y_POS : HIDING_Y_POS, shouldShow ? 0.5f : 0.35f)
                     .setEase(engine::Ease::OutQuad)
                     .id();
}

// ---- Portrait button ------------------------------------------------------------------------

void UserDisplayWidget::start() {
  // Draws the current values first, as the event reports only later updates.
  bindUI();
  subscribeToEvents(true);
}

void UserDisplayWidget::onDestroy() { subscribeToEvents(false); }

void UserDisplayWidget::subscribeToEvents(bool subscribe) {
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  auto& user = UserInfo::instance();
  using Data = UserInfo::UserInfoData;
  if (subscribe) {
    engine::Handle<UserDisplayWidget> self(this);
    user.UserInfoUpdatedEvent.add(this, [self](Data d) {
      switch (d) {
        case Data::ALL: case Data::NAME: case Data::VIP: case Data::AVATAR: case Data::DAUBBER:
        case Data::AVATAR_COLOR: case Data::DAUB_COLOR: case Data::BACKER: case Data::COLLECTIONS:
        case Data::BACKER_COLOR:
          if (self) self->bindUI();
          break;
        default:
          break;
      }
    });
  } else if (UserInfo::hasInstance()) {
    user.UserInfoUpdatedEvent.remove(this);
  }
}

void UserDisplayWidget::bindUI() {
  auto& user = UserInfo::instance();
  if (auto* display = _userDisplay.get()) display->init(user);
  auto& hooks = FeatureHooks::instance();
  bool newItem = (hooks.hasNewUnlockedAvatar && hooks.hasNewUnlockedAvatar()) ||
                 (hooks.hasNewUnlockedDaub && hooks.hasNewUnlockedDaub());
  if (GameObject* badge = _vipImage.get()) {
    // Badge and alert take turns: a new avatar or daub hides the VIP badge and shows the alert. A
    // hook that is not set counts as nothing new.
    badge->setActive(!newItem);
    auto tier = com::ostrevan::data::VipExtensions::toString(user.VipTier()).value_or("");
    widgets::setText(badge->find("Tier"), tier);
  }
  if (GameObject* alert = newAlert.get()) alert->setActive(newItem);
  // Separate from the alert: the marker depends on whether either key is stored, not on its value
  // or on the hooks.
  auto& prefs = platform::PreferenceStore::instance();
  if (GameObject* marker = _newContentNotif.get())
    marker->setActive(prefs.hasKey("NewestAvatarId") || prefs.hasKey("NewestDaubId"));
}

void UserDisplayWidget::onClick() {
  SoundManager::playSound(SoundManager::Sound::DAUB);
  UserProfilePopup::open();
}

// ---- Settings buttons -----------------------------------------------------------------------

void SettingsButton::onClick() {
  if (isHomeButton) {
    auto& hooks = FeatureHooks::instance();
    // Dead once the round is over: the round's own end takes the player back.
    if (hooks.roundIsOver && hooks.roundIsOver()) return;
  }
  // A second click in mid-bounce finds the old tween running and the scale part way, so both are
  // reset first. Cancelling goes by name, so the settings and home buttons, with different names,
  // do not stop each other's bounce.
  Tween::cancelByName(tweenName);
  gameObject()->rectTransform().setLocalScale({1, 1, 1});
  Tween::scale(gameObject(), 1.0f, 0.5f)
      .setFrom(engine::Vector3{0.85f, 0.85f, 1.0f})
      .setEase(engine::Ease::OutElastic)
      .setName(tweenName);
  SoundManager::playSound(SoundManager::Sound::DAUB);
  SettingsPopup::open();
}

}  // namespace com::ostrevan::system
