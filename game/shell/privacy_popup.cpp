/*
 * Decides when the player must accept the privacy policy and terms, shows the notice and records
 * the acceptance. shouldShowPolicy compares the profile's stored version and next reminder date
 * with the manifest's policy version and the current time; open hands the popup its callback,
 * fills in the text and shows it. Accepting writes both stored values, which turns
 * shouldShowPolicy false again, and then closes. The close callback runs before the popup hides,
 * so the caller's next step starts from a profile that is already updated.
 */
#include "game/shell/privacy_popup.h"

#include "engine/ui/rich_text.h"
#include "game/content/download_context.h"
#include "game/data/user_info.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/web_links.h"

namespace com::ostrevan::system {

using data::UserInfo;

namespace {
const char* kPolicyText =
    "We keep your game data to run the game and to help you when you contact us. Please read our privacy policy "
    "and terms of service, then accept them to keep playing.";

// Read anew on every call and used only as an opaque mark: it is compared for equality, shown to
// the player and stored on accept.
std::string policyVersion() { return content::DownloadContext::instance().privacyMd5(); }
}  // namespace

// Works on a zero-based month so that division gives the year carry. 31 August plus 6: m = 7 + 6 =
// 13, so the year rises by 1, the month becomes 2, and day 31 is cut to 28 or 29.
engine::DateTime PrivacyPopup::addCalendarMonths(engine::DateTime moment, int months) {
  int y = moment.year(), m = moment.month() - 1 + months;
  // Integer division rounds towards zero, so negative months need their own branch. January minus
  // 1 gives m = -1 and a year step of -(12 / 12) = -1, and the next line turns -1 into month 12.
  y += m >= 0 ? m / 12 : -((11 - m) / 12);
  m = ((m % 12) + 12) % 12 + 1;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int last = m == 2 && leap ? 29 : kDays[m - 1];
  const int d = std::min(moment.day(), last);
  // The time of day is carried over as raw ticks, which keeps fractions of a second that the
  // whole-number arguments of make would drop.
  const auto timeOfDay = moment.ticks % engine::TimeSpan::TicksPerDay;
  engine::DateTime out = engine::DateTime::make(y, m, d, 0, 0, 0, 0, moment.kind);
  out.ticks += timeOfDay;
  return out;
}

bool PrivacyPopup::shouldShowPolicy() {
  // Until a manifest has named the policy there is nothing to accept (offline, or a server
  // that sends none); the notice comes with the first policy version the game learns.
  if (policyVersion().empty()) return false;
  const auto& c = UserInfo::instance().collections;
  // A changed version asks again at once, however far off the reminder date is.
  if (c.lastPrivacyVersion != policyVersion()) return true;
  // Both sides are brought to UTC because the comparison is on bare ticks, which carry no time
  // zone.
  return engine::DateTime::utcNow().ticks >= c.NextPrivacyDate().toUniversalTime().ticks;
}

void PrivacyPopup::open(std::function<void()> onClose) {
  if (PopupManager* manager = PopupManager::instance())
    manager->openPopup<PrivacyPopup>(PopupManager::PopupId::PRIVACY_POLICY, [onClose](PrivacyPopup* popup) {
      // Set on every open, since a kept popup could still hold the callback of an earlier one.
      popup->_onClose = onClose;
      popup->bindUI();
      popup->show(true);
    });
}

void PrivacyPopup::bindUI() {
  if (!_messageText) return;
  // The version comes from the server: shown as it is, never as markup. The header goes in
  // front of the notice itself, not of the text shown last: the popup is kept between opens.
  widgets::setText(_messageText.get(), "<size=-5><color=green>- UPDATED: " + engine::ui::RichText::escape(policyVersion()) +
                                           " -</color></size><br>" + kPolicyText);
}

void PrivacyPopup::onPrivacyClick() { WebLinks::openPage(WebLinks::PRIVACY_PAGE); }
void PrivacyPopup::onTermsClick() { WebLinks::openPage(WebLinks::TERMS_PAGE); }

void PrivacyPopup::onAcceptClick() {
  UserInfo& profile = UserInfo::instance();
  // Version, date and save come before close, because close runs the callback and that may read
  // the profile.
  profile.collections.lastPrivacyVersion = policyVersion();
  profile.collections.setNextPrivacyDate(addCalendarMonths(engine::DateTime::utcNow(), REMINDER_MONTHS));
  profile.save(true);
  close();
}

void PrivacyPopup::close() {
  // A forced close skips the callback, so it does not start whatever the opener had planned to
  // follow.
  if (!isForceClosing && _onClose) {
    // Moved out and cleared before the call: the callback runs at most once per open, and one that
    // opens this popup again can set a new callback without having it wiped here.
    auto action = std::move(_onClose);
    _onClose = nullptr;
    action();
  }
  hideThenClose();
}

engine::GameObject* PrivacyPopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("PrivacyPopup", parent);
  auto* popup = root->addComponent<PrivacyPopup>();
  PopupFrame f = buildPopupFrame(popup, {1300, 800}, "PRIVACY & TERMS");
  f.closeButton->setActive(false);  // the notice is accepted, not dismissed
  popup->_messageText = box(f.panel, "Message", {0, 90}, {1180, 360});
  text(popup->_messageText.get(), kPolicyText, kBody, false, colors::textOnLight)->setLineSpacing(1.15f);
  onTap(button(f.panel, "PrivacyButton", {-330, -150}, {520, 104}, "button_secondary", "Privacy Policy"), popup,
        &PrivacyPopup::onPrivacyClick);
  onTap(button(f.panel, "TermsButton", {330, -150}, {520, 104}, "button_secondary", "Terms of Service"), popup,
        &PrivacyPopup::onTermsClick);
  onTap(button(f.panel, "AcceptButton", {0, -300}, {520, 112}, "button_primary", "Accept"), popup,
        &PrivacyPopup::onAcceptClick);
  return root;
}

namespace {
// The comma expression drops the call's result and yields true, so initialising this constant is
// what registers the builder; no other code needs to call it.
const bool kRegistered =
    (PopupManager::registerPopup(PopupManager::PopupId::PRIVACY_POLICY, &PrivacyPopup::build), true);
}

}  // namespace com::ostrevan::system
