/*
 * Opens the one kept popup for a player and fills it. Both open overloads pass through openFor,
 * whose callback shows the popup and then calls the init that matches the player's type. Each init
 * fills the badge, hides the badge's own tier line and writes the tier below it. Build wires these
 * parts once and hands them over through handles, and the registration at the end lets the popup
 * manager find build by id.
 */
#include "game/bots/bingo_player_profile.h"

#include <algorithm>
#include <cctype>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/bots/bingo_player_look.h"
#include "game/content/user_display.h"
#include "game/data/buddy_challenge_context.h"
#include "game/data/vip_manager.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::bots {

using system::PopupManager;

namespace {
// Both kinds of player open the one kept popup, shown before it is filled.
template <class Player>
void openFor(const Player& bingoPlayer) {
  auto* manager = PopupManager::instance();
  if (!manager) return;
  // The player is captured by value, so the callback fills the popup from its own copy and does
  // not depend on the caller's object still existing.
  manager->openPopup<BingoPlayerProfile>(PopupManager::PopupId::BINGO_PLAYER_PROFILE,
                                         [bingoPlayer](BingoPlayerProfile* popup) {
                                           popup->show(true);
                                           popup->init(bingoPlayer);
                                         });
}
}  // namespace

void BingoPlayerProfile::open(const BingoPlayer& bingoPlayer) { openFor(bingoPlayer); }

void BingoPlayerProfile::open(const data::BuddyBingoPlayer& bingoPlayer) { openFor(bingoPlayer); }

content::UserDisplay* BingoPlayerProfile::userDisplay() const {
  // Gives null when the handle is empty or holds another kind of component, so callers test the
  // result before they use it.
  return dynamic_cast<content::UserDisplay*>(_userDisplay.get());
}

namespace {
/// The popup writes the tier on its own line, so the badge's small one would only repeat it.
void hideBadgeTier(content::UserDisplay* badge) {
  if (badge && badge->_vipText) badge->_vipText->setActive(false);
}
}  // namespace

void BingoPlayerProfile::init(const BingoPlayer& bingoPlayer) {
  if (auto* badge = userDisplay()) badge->init(badgeLook(bingoPlayer));
  // Runs after the badge is filled, so the small tier line ends up hidden whatever the filling did
  // to it.
  hideBadgeTier(userDisplay());
  bindTierText(bingoPlayer.vipTier());
}

void BingoPlayerProfile::init(const data::BuddyBingoPlayer& bingoPlayer) {
  if (auto* badge = userDisplay()) badge->init(&bingoPlayer);
  hideBadgeTier(userDisplay());
  bindTierText(bingoPlayer._t);
}

std::string BingoPlayerProfile::tierText(data::VIPTier tier) {
  auto tagged = data::VipExtensions::toColorTaggedString(tier);
  // The empty text still reaches setText, which clears the tier left by the player shown before.
  if (!tagged) return "";
  std::string upper = *tagged;
  // Capitals are applied to the whole string, tags included. The prefix is joined on afterwards,
  // so its font and material names keep their case. The unsigned char parameter matters because
  // toupper is undefined for negative values.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return "<font=\"Dimbo Regular SDF\" material=\"Dimbo Gold Gradient\">VIP </font>" + upper;
}

void BingoPlayerProfile::bindTierText(data::VIPTier tier) {
  if (!_vipText) return;
  if (auto* text = _vipText->getComponent<engine::ui::Text>()) {
    // Without rich text the font and colour tags would show as literal characters.
    text->setSupportRichText(true);
    text->setText(tierText(tier));
  }
}

void BingoPlayerProfile::close() {
  // The hide callback may run after the popup is gone, so it holds a handle and tests it first.
  // The qualified Popup::close calls the base version; a plain close() would come back into this
  // override and start hiding again.
  engine::Handle<BingoPlayerProfile> self(this);
  show(false, [self] {
    if (self) self->Popup::close();
  });
}

engine::GameObject* BingoPlayerProfile::build(engine::GameObject* parent) {
  using namespace system::screen;
  engine::GameObject* root = engine::GameObject::create("BingoPlayerProfile", parent);
  auto* popup = root->addComponent<BingoPlayerProfile>();
  const system::PopupFrame frame = system::buildPopupFrame(popup, {820, 700}, "PLAYER PROFILE", 500);
  frame.closeButton->setActive(false);  // its own OK button closes it
  engine::GameObject* panel = frame.panel;

  auto* badge = content::buildUserDisplay(panel, "UserDisplay", {0, 24}, 180, content::UserDisplay::Layout::NameBelow,
                                          false);
  popup->_userDisplay = engine::Handle<engine::Component>(badge);
  // The tier's name is drawn in white, so it sits on a dark inset.
  engine::GameObject* inset = box(panel, "VipInset", {0, -156}, {560, 84});
  image(inset, "pill", true, engine::Color::rgb(0x2C2140));
  engine::GameObject* vip = box(inset, "VipText", {0, 0}, {520, 70});
  text(vip, "", kBody, true, colors::accent);
  popup->_vipText = vip;

  engine::GameObject* ok = button(panel, "OkButton", {0, -270}, {360, 100}, "button_primary", "OK");
  engine::Handle<BingoPlayerProfile> handle(popup);
  ok->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->close();
  });
  return root;
}

namespace {
// Registers build during static initialisation. The comma expression discards the call's result
// and yields true, so the constant exists only to make the call happen.
const bool kRegistered = (PopupManager::registerPopup(PopupManager::PopupId::BINGO_PLAYER_PROFILE,
                                                      &BingoPlayerProfile::build),
                          true);
}

}  // namespace com::ostrevan::bots
