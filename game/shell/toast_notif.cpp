/*
 * Turns boost and location events into notices and plays them one at a time by sliding a single
 * object along x. The event handlers hand their text to showNotif, which presents it at once when
 * nothing is up and otherwise queues it. Presenting starts the slide-in together with a delayed
 * slide-out, and the slide-out's completion presents the next queued message. _showing stays true
 * from present to that completion, so it decides which of the two ways a message takes.
 */
#include "game/shell/toast_notif.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/rich_text.h"
#include "game/content/download_context.h"
#include "game/data/user_info.h"
#include "game/progression/boost_manager.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::system {

using engine::GameObject;
using engine::Tween;

namespace {
ToastNotif* g_instance = nullptr;
}

ToastNotif* ToastNotif::instance() { return g_instance; }

void ToastNotif::awake() { g_instance = this; }

void ToastNotif::start() {
  using com::ostrevan::content::DownloadContext;
  using com::ostrevan::progression::BoostManager;
  using com::ostrevan::progression::BoostManagerExtensions;
  engine::Handle<ToastNotif> self(this);
  if (BoostManager* boosts = BoostManager::instance()) {
    _subscribedToBoosts = true;
    boosts->BoostExpiredEvent.add(this, [self](BoostManager::BoostType type, bool showToast) {
      if (self && showToast)
        self->showNotif("<color=yellow><size=+5><b>" + BoostManagerExtensions::toString(type) +
                            "</b></size></color>\nhas expired!",
                        SECONDS_TO_DISPLAY);
    });
    boosts->AllBoostsUnpausedEvent.add(this, [self] {
      if (self)
        self->showNotif(
            "<color=yellow><size=+5><b>BOOST TIME STARTED</b></size></color>\nYour <color=yellow>unstarted</color> "
            "boosters have been\nstarted!",
            SECONDS_TO_DISPLAY);
    });
  }
  DownloadContext::LocationChangesFoundEvent.add(this, [self](const std::string& message) {
    if (self && !message.empty()) self->showNotif(message, SECONDS_TO_DISPLAY);
  });
  DownloadContext::LocationExpiredEvent.add(this, [self](const std::string& locationName) {
    // The name is placed inside rich text, so it is escaped; markup characters in it could
    // otherwise be read as tags.
    if (self)
      self->showNotif("<color=yellow><size=+5><b>Event Ended!</b></size></color>\n" +
                          engine::ui::RichText::escape(locationName),
                      SECONDS_TO_DISPLAY);
  });
}

void ToastNotif::onDestroy() {
  if (auto* boosts = com::ostrevan::progression::BoostManager::instance(); boosts && _subscribedToBoosts) {
    boosts->BoostExpiredEvent.remove(this);
    boosts->AllBoostsUnpausedEvent.remove(this);
  }
  com::ostrevan::content::DownloadContext::LocationChangesFoundEvent.remove(this);
  com::ostrevan::content::DownloadContext::LocationExpiredEvent.remove(this);
  if (g_instance == this) g_instance = nullptr;
}

// The in-game flag is tested when a message arrives, not when it leaves the queue, so messages
// already waiting still appear after the player switches notices off.
void ToastNotif::showNotif(const std::string& message, float showSeconds) {
  if (!com::ostrevan::data::UserInfo::instance().hasPushNotifFlag(com::ostrevan::data::PushNotifFlags::IN_GAME))
    return;
  if (!_showing) {
    present(message, showSeconds);
    return;
  }
  // The queue keeps text only; a message that waited is shown for SECONDS_TO_DISPLAY, whatever
  // showSeconds was passed.
  if (std::find(_queue.begin(), _queue.end(), message) == _queue.end()) _queue.push_back(message);
}

void ToastNotif::present(const std::string& message, float showSeconds) {
  _showing = true;
  widgets::setText(messageText.get(), message);
  GameObject* rect = mainRect ? mainRect.get() : gameObject();
  _slideInId = Tween::moveX(rect, SHOWING_X_POS, 0.5f).setEase(engine::Ease::OutQuad).id();
  // The delay runs from the start of the slide-in, so the default 4 seconds hold 0.5 of sliding
  // and about 3.5 at rest.
  slideOut(showSeconds);
}

void ToastNotif::slideOut(float delay) {
  GameObject* rect = mainRect ? mainRect.get() : gameObject();
  // Drops a slide-out still waiting out its delay, so that after a click one completion, not two,
  // advances the queue.
  Tween::cancel(_slideOutId);
  engine::Handle<ToastNotif> self(this);
  _slideOutId = Tween::moveX(rect, HIDING_X_POS, 0.25f)
                    .setEase(engine::Ease::InQuad)
                    .setDelay(delay)
                    .setOnComplete([self] {
                      if (!self) return;
                      // Cleared before the queue is looked at; if it stayed true on an empty
                      // queue, later messages would be queued and not presented.
                      self->_showing = false;
                      if (self->_queue.empty()) return;
                      std::string next = std::move(self->_queue.front());
                      self->_queue.pop_front();
                      self->present(next, SECONDS_TO_DISPLAY);
                    })
                    .id();
}

void ToastNotif::onClick() {
  if (!_showing) return;
  Tween::cancel(_slideInId);
  slideOut(0.0f);
}

}  // namespace com::ostrevan::system
