/*
 * Builds the players that fill a round, draws their looks at random and converts them to and from
 * a colon-separated save text. The draws take weights from the shared tuning settings and items
 * from the download catalogue, and fall back to a plain look when there is no catalogue. A short
 * getUser draws a complete look and passes it to the long one, which adds what depends on the
 * index: the name, and the tier when none was given. Loaded bots go through the long getUser as
 * well, which is why the save text carries no name.
 */
#include "game/bots/bingo_player.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/analytics/experiment_manager.h"
#include "game/bots/bot_names.h"
#include "game/collectibles/content_item_context.h"
#include "game/content/download_manager.h"
#include "game/data/settings_context.h"
#include "game/data/user_info.h"
#include "game/ui/utils.h"

namespace com::ostrevan::bots {

using collectibles::ContentCategory;
using ui::Utils;

namespace {

// In these three tables the position is the colour's numeric value, and the names are written into
// saves. Reordering or renaming an entry changes how existing saves read; new colours belong at
// the end.
const char* const kDaubColorNames[] = {
    "BLACK", "RED", "ORANGE", "YELLOW", "GREEN", "BLUE", "PURPLE", "PINK", "SPACE_WARP", "RAINBOW", "WAVE", "HEARTS",
    "LAVA", "ZEBRA", "CHEETAH", "VINYL", "DARK_MATTER", "BLUE_SWIRL", "RADIAL_PINK", "SPIRAL", "BLUE_PINK_WARP",
    "RAINBOW_TILES", "YELLOW_WARP", "WHITE_PINK_SUCK", "RAINBOW_WARP", "RED_GREEN_DISTORTION", "MATRIX",
    "CRYSTAL_WATER", "FESTIVE", "SEPIA", "LIGHT_PURPLE", "ROSE", "LIME", "CYAN", "LIGHT_ORANGE", "DEEP_BLUE",
};
const char* const kAvatarColorNames[] = {
    "NONE", "HOLOGRAM", "INVERT_GHOST_WARP", "SPARKLES", "GLITCH", "GRADIENT_1", "GRADIENT_2", "GRADIENT_3",
    "RAINBOW_OUTLINE", "RAINBOW_AURA", "RAINBOW_PIXELS", "SPARKLY_RAINBOW", "HEAT_DISTORTION", "GRADIENT_4",
    "GRADIENT_5", "GRADIENT_6", "HUESHIFT", "RAINBOWDOTS", "RAINBOWSWEEP", "DANCEANIM", "RAINBOWBOX", "WATERCOLOR",
    "RAINBOWKABOOM", "RAINBOWSMOKE",
};
const char* const kBackerColorNames[] = {
    "NONE", "SIMPLEOVERLAY_BLUE", "SIMPLEOVERLAY_GREEN", "SIMPLEOVERLAY_RED", "OUTLINE_LAVA", "OUTLINE_WATER",
    "OUTLINE_WARNING", "OUTLINE_RAINBOW", "MOVINGOVERLAY_BONES", "MOVINGOVERLAY_TICKETS", "MOVINGOVERLAY_CLOVERS",
    "MOVINGOVERLAY_COINS", "MOVINGOVERLAY_CLOUDS", "MOVINGOVERLAY_FLOWERS", "MOVINGOVERLAY_STARS",
    "MOVINGOVERLAY_COINS_FANCY", "MISC_HUESHIFT", "MISC_HUEPATTERN", "MISC_RAINBOWPIXEL", "MISC_RAINBOWSPARKLES",
    "MISC_HOLOGRAM", "MISC_GOLD", "MISC_GHOSTLY", "MISC_PRISMATIC",
};

// N is deduced from the array, so the bound follows the table. A value outside it becomes its
// decimal number: 40 in the 36 daub colours gives "40".
template <std::size_t N>
std::string nameIn(const char* const (&names)[N], int value) {
  if (value >= 0 && static_cast<std::size_t>(value) < N) return names[value];
  return std::to_string(value);
}

// The whole text must be a number that fits an int: "12" and "-3" read, while "12x", "+5", an
// empty text or an overflow give none.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

/// A member name or the decimal number of a member; none for anything else, so that a stored
/// colour can never index past the colours the views know.
template <std::size_t N>
std::optional<int> parseEnum(const char* const (&names)[N], std::string_view text) {
  // Names are tried before numbers, so "LAVA" and "12" both give daub colour 12, while "36" is
  // past the table and gives none.
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<int>(i);
  auto number = parseInt(text);
  if (number && *number >= 0 && static_cast<std::size_t>(*number) < N) return number;
  return std::nullopt;
}

content::DownloadManager* catalogue() { return content::DownloadManager::instance(); }

/// Integer weights as fractions of their sum.
std::vector<float> normalised(const std::vector<int>& weights) {
  // A long long sum keeps large int weights from overflowing. Negative weights count as 0: {1, 3,
  // -2} becomes {0.25, 0.75, 0}, and weights without a positive sum become all zeros instead of
  // dividing by zero.
  long long sum = 0;
  for (int w : weights) sum += std::max(0, w);
  std::vector<float> out;
  for (int w : weights) out.push_back(sum > 0 ? static_cast<float>(std::max(0, w)) / static_cast<float>(sum) : 0.0f);
  return out;
}

// The same rule for weights that are already fractional.
std::vector<float> normalised(const std::vector<float>& weights) {
  float sum = 0;
  for (float w : weights) sum += std::max(0.0f, w);
  std::vector<float> out;
  for (float w : weights) out.push_back(sum > 0 ? std::max(0.0f, w) / sum : 0.0f);
  return out;
}

// The drawn position is cast to the category, so the weights must be listed in the order of the
// enum's values.
ContentCategory randomCategory() {
  return static_cast<ContentCategory>(Utils::weightedRandom(normalised(BingoPlayer::tuning().contentCategoryWeights())));
}

/// A uniformly picked item of a category that bots may wear; -1 when there is none.
template <class List>
int randomBotItemByCategory(List& items, ContentCategory category) {
  // Positions are collected first so that the draw is even within the category and null items are
  // left out.
  std::vector<std::size_t> matching;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] && items[i]->category() == category) matching.push_back(i);
  if (matching.empty()) return collectibles::ContentItemContext::CONTENT_NOT_FOUND;
  auto& item = items[matching[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(matching.size())))]];
  // Availability is tested only after the draw, so one forbidden pick reports not found even if
  // the category holds others. Callers cope by drawing again.
  return item->availableForBotUse() ? item->id() : collectibles::ContentItemContext::CONTENT_NOT_FOUND;
}

BingoPlayer::PremiumColor toPremiumColor(int a) {
  // Maps a running number to a flag-like value: 0, 1 and 2 stay as they are, 3 becomes 4, 4
  // becomes 8 and 5 becomes 16.
  return static_cast<BingoPlayer::PremiumColor>(a < 3 ? a : 1 << (a - 1));
}

// Only premium items with a colour cost list get a draw, and the length of that list sets how many
// colours can come up.
BingoPlayer::PremiumColor premiumColorOf(collectibles::ContentItemContext* item) {
  if (!item || item->category() != ContentCategory::PREMIUM || item->premiumColorCosts().empty())
    return BingoPlayer::PremiumColor::NONE;
  return toPremiumColor(engine::Random::range(0, static_cast<int>(item->premiumColorCosts().size())));
}

}  // namespace

BingoPlayer::BingoPlayer(int index, std::string username, int avatar, int daubber, DaubColor daubColor, int backer,
                         AvatarColor avatarColor, VIPTier vipTier, PremiumColor premiumDaubColor,
                         PremiumColor premiumAvatarColor, BackerColor backerColor, PremiumColor premiumBackerColor)
    : _index(index),
      _username(std::move(username)),
      _vipTier(vipTier),
      _avatar(avatar),
      _daubber(daubber),
      _avatarColor(avatarColor),
      _premiumAvatarColor(premiumAvatarColor),
      _daubColor(daubColor),
      _premiumDaubColor(premiumDaubColor),
      _backer(backer),
      _backerColor(backerColor),
      _premiumBackerColor(premiumBackerColor) {}

// The player's own profile takes index 0. The premium daub and avatar colours share one type, so
// swapping them here would still compile.
BingoPlayer::BingoPlayer(data::UserInfo& profile)
    : BingoPlayer(0, profile.Name(), profile.Avatar(), profile.Daubber(), profile.DaubColor(), profile.Backer(),
                  profile.AvatarColor(), profile.VipTier(), profile.PremiumDaubColor(), profile.PremiumAvatarColor(),
                  profile.BackerColor(), profile.PremiumBackerColor()) {}

const std::vector<std::vector<std::string>>& BingoPlayer::names() { return BotNames::groups(); }

// One settings object for all bots, built on first use. It is handed out by mutable reference, so
// a change affects every later draw.
data::SettingsContext& BingoPlayer::tuning() {
  static data::SettingsContext settings;
  return settings;
}

std::string BingoPlayer::daubColorName(DaubColor color) { return nameIn(kDaubColorNames, static_cast<int>(color)); }
std::string BingoPlayer::avatarColorName(AvatarColor color) {
  return nameIn(kAvatarColorNames, static_cast<int>(color));
}
std::string BingoPlayer::backerColorName(BackerColor color) {
  return nameIn(kBackerColorNames, static_cast<int>(color));
}

// ---- Draws --------------------------------------------------------------------------------

int BingoPlayer::generateDaub() {
  auto* c = catalogue();
  if (!c) return 0;
  // Bounded: a catalogue with nothing a bot may wear ends in the plain look.
  for (int i = 0; i < MAX_LOOK_DRAWS; ++i) {
    // Each try draws a new category too, so an empty category or a forbidden item does not block
    // the following tries.
    int id = randomBotItemByCategory(c->daubbers(), randomCategory());
    if (id != collectibles::ContentItemContext::CONTENT_NOT_FOUND) return id;
  }
  return 0;
}

// Works as generateDaub does, on the backers; 0 is the result without a catalogue or after the
// last failed try.
int BingoPlayer::generateBacker() {
  auto* c = catalogue();
  if (!c) return 0;
  for (int i = 0; i < MAX_LOOK_DRAWS; ++i) {
    int id = randomBotItemByCategory(c->backers(), randomCategory());
    if (id != collectibles::ContentItemContext::CONTENT_NOT_FOUND) return id;
  }
  return 0;
}

BingoPlayer::DaubColor BingoPlayer::generateDaubColor() {
  // The drawn position is the colour's value, so the weights follow the same order as the enum.
  return static_cast<DaubColor>(Utils::weightedRandom(normalised(tuning().daubColorWeights())));
}

BingoPlayer::BackerColor BingoPlayer::generateBackerColor() {
  return static_cast<BackerColor>(Utils::weightedRandom(normalised(tuning().backerColorWeights())));
}

BingoPlayer::AvatarColor BingoPlayer::generateAvatarColor() {
  // These weights are passed on without normalising, so the settings must already hold them in the
  // form weightedRandom takes.
  return static_cast<AvatarColor>(Utils::weightedRandom(tuning().avatarColorWeights()));
}

BingoPlayer::PremiumColor BingoPlayer::generatePremiumDaubColor(int premiumDaubIndex) {
  auto* c = catalogue();
  // The argument is used as a position in the list, hence the bounds test before indexing.
  if (!c || premiumDaubIndex < 0 || premiumDaubIndex >= static_cast<int>(c->daubbers().size()))
    return PremiumColor::NONE;
  return premiumColorOf(c->daubbers()[static_cast<std::size_t>(premiumDaubIndex)].get());
}

BingoPlayer::PremiumColor BingoPlayer::generatePremiumAvatarColor(int premiumAvatarIndex) {
  auto* c = catalogue();
  if (!c) return PremiumColor::NONE;
  // Avatars are looked up by key instead of position, so an unknown number, such as -1 for no
  // override, simply ends in NONE.
  auto it = c->avatars().find(premiumAvatarIndex);
  return it == c->avatars().end() ? PremiumColor::NONE : premiumColorOf(it->second.get());
}

BingoPlayer::PremiumColor BingoPlayer::generatePremiumBackerColor(int) { return PremiumColor::NONE; }

// Considers only avatars numbered above the local count and returns -1 when there are none, which
// the caller must test before using the result.
int BingoPlayer::generateDownloadedAvatar() {
  auto* c = catalogue();
  if (!c) return -1;
  std::vector<int> ids;
  for (const auto& [id, avatar] : c->avatars())
    if (avatar && id > LOCAL_AVATARS_COUNT) ids.push_back(id);
  if (ids.empty()) return -1;
  return ids[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(ids.size())))];
}

// The same choice for backers, reading the id from the item since they are kept in a list.
int BingoPlayer::generateDownloadedBacker() {
  auto* c = catalogue();
  if (!c) return -1;
  std::vector<int> ids;
  for (const auto& backer : c->backers())
    if (backer && backer->id() > LOCAL_BACKERS_COUNT) ids.push_back(backer->id());
  if (ids.empty()) return -1;
  return ids[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(ids.size())))];
}

float BingoPlayer::GetBotFrameDensity() {
  std::string value;
  // Without an active experiment, or with an empty value, the density is 1.
  if (!analytics::ExperimentManager::GetExperimentValue("BOT_FRAME_DENSITY", value) || value.empty()) return 1.0f;
  float density = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), density);
  // Trailing characters reject the whole value: "0.5" gives 0.5 but "0.5x" gives 1. The number is
  // not clamped.
  if (ec != std::errc() || end != value.data() + value.size()) return 1.0f;
  return density;
}

// ---- Making bots --------------------------------------------------------------------------

BingoPlayer BingoPlayer::randomUser() { return getUser(engine::Random::range(0, TOTAL_NAMES), -1); }

// Draws every part of the look up front. An avatar of -1 means no override, and the long overload
// then takes the avatar from the name's group.
BingoPlayer BingoPlayer::getUser(int index, int avatar) {
  int daub = generateDaub();
  PremiumColor premiumDaub = generatePremiumDaubColor(daub);
  PremiumColor premiumAvatar = generatePremiumAvatarColor(avatar);
  int frame = 0;
  BackerColor frameColor = BackerColor::NONE;
  if (Utils::weightedSucess(GetBotFrameDensity())) {
    // A second roll at 0.85 decides whether there is a frame at all. The frame colour is drawn
    // even when this leaves frame 0.
    frame = Utils::weightedSucess(0.85f) ? generateBacker() : 0;
    frameColor = generateBackerColor();
  }
  DaubColor daubColor = generateDaubColor();
  AvatarColor avatarColor = generateAvatarColor();
  // Passing BRONZE explicitly keeps the long overload from deriving the tier from the index.
  return getUser(index, daub, daubColor, frame, avatarColor, avatar, VIPTier::BRONZE, premiumDaub, premiumAvatar,
                 frameColor, PremiumColor::NONE);
}

BingoPlayer BingoPlayer::getUser(int index, int daubber, DaubColor daubColor, int backer, AvatarColor avatarColor,
                                 int avatarOverride, VIPTier vipTier, PremiumColor premiumDaubColor,
                                 PremiumColor premiumAvatarColor, BackerColor backerColorToSet,
                                 PremiumColor premiumBackerColorToSet) {
  // Without a tier the index picks one of nine in turn. The double modulo keeps negative indices
  // in range: 11 gives 2 and -1 gives 8.
  VIPTier tier = vipTier == VIPTier::NONE ? static_cast<VIPTier>(((index % 9) + 9) % 9) : vipTier;
  BotNames::Entry entry = BotNames::at(index);
  // An index without a name yields a nameless bot with avatar and daubber 0, but with the colours
  // that were passed in.
  if (!entry.name)
    return BingoPlayer(index, "", 0, 0, daubColor, backer, avatarColor, tier, premiumDaubColor, premiumAvatarColor,
                       backerColorToSet, premiumBackerColorToSet);

  int avatar = avatarOverride == -1 ? entry.group : avatarOverride;
  // Settled before the downloaded avatar is rolled below, so that swap does not bring the daubber
  // back.
  int daub = avatar < 1 ? 0 : daubber;
  // Guest names get the plain look: the given daubber, backer, their colours and the tier are all
  // replaced, while the avatar stays.
  if (BotNames::isGuestName(*entry.name))
    return BingoPlayer(index, *entry.name, avatar, 0, DaubColor::RED, 0, AvatarColor::NONE, VIPTier::BRONZE,
                       premiumDaubColor, premiumAvatarColor, BackerColor::NONE, premiumBackerColorToSet);

  if (Utils::weightedSucess(0.1f)) {
    int downloaded = generateDownloadedAvatar();
    // Without downloaded avatars the bot keeps its own.
    if (downloaded >= 0) {
      avatar = downloaded;
      // The earlier premium colour was chosen for the avatar just replaced, so it is drawn again
      // for the new one.
      premiumAvatarColor = generatePremiumAvatarColor(downloaded);
    }
  }
  int frame = backer;
  PremiumColor premiumFrame = premiumBackerColorToSet;
  // The chance scales with the frame density: a density of 1 gives 0.1, and 0.5 gives 0.05.
  if (Utils::weightedSucess(GetBotFrameDensity() * 0.1f)) {
    int downloaded = generateDownloadedBacker();
    if (downloaded >= 0) {
      frame = downloaded;
      // The given premium colour belonged to the replaced frame, so it is dropped.
      premiumFrame = PremiumColor::NONE;
    }
  }
  return BingoPlayer(index, *entry.name, avatar, daub, daubColor, frame, avatarColor, tier, premiumDaubColor,
                     premiumAvatarColor, backerColorToSet, premiumFrame);
}

// ---- Save text ----------------------------------------------------------------------------

namespace {
// A colour without a name is written as its number so that the field is not left empty.
std::string premiumName(BingoPlayer::PremiumColor color) {
  std::string name = collectibles::premiumColorName(color);
  return name.empty() ? std::to_string(static_cast<int>(color)) : name;
}
// A missing or unreadable premium colour becomes NONE and does not spoil the rest of the save.
BingoPlayer::PremiumColor readPremium(const std::vector<std::string>& parts, std::size_t i) {
  if (i >= parts.size()) return BingoPlayer::PremiumColor::NONE;
  return collectibles::parsePremiumColor(parts[i]).value_or(BingoPlayer::PremiumColor::NONE);
}
}  // namespace

// The order of fields is the format: fromSaveString reads them by position, so the two must change
// together. A save begins like "12:3:LIME:0:5:GLITCH", followed by the tier, two premium colours,
// the backer colour and its premium colour.
std::string BingoPlayer::toSaveString(const BingoPlayer& p) {
  std::string out;
  auto add = [&out](const std::string& field) {
    if (!out.empty()) out += ':';
    out += field;
  };
  // The first field is always present, even for index 0.
  out = std::to_string(p._index);
  add(std::to_string(p._daubber));
  add(daubColorName(p._daubColor));
  add(std::to_string(p._backer));
  add(std::to_string(p._avatar));
  add(avatarColorName(p._avatarColor));
  add(std::to_string(static_cast<int>(p._vipTier)));
  add(premiumName(p._premiumDaubColor));
  add(premiumName(p._premiumAvatarColor));
  add(backerColorName(p._backerColor));
  add(premiumName(p._premiumBackerColor));
  return out;
}

// Tells two cases apart: an empty text gives no bot, while a text that is too long or has a bad
// leading field gives a default one.
std::optional<BingoPlayer> BingoPlayer::fromSaveString(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t colon = text.find(':', start);
    // Empty pieces are kept, so "4::LIME" has three fields and the colour stays at position 2.
    parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // Only too many fields are refused; a shorter save is accepted and its missing fields take their
  // defaults.
  if (parts.size() > SAVE_FIELDS) {
    engine::Log::error("A saved bot has {} fields instead of {}; it reads as an empty bot.", parts.size(), SAVE_FIELDS);
    return BingoPlayer();
  }
  auto field = [&parts](std::size_t i) -> std::optional<std::string_view> {
    if (i >= parts.size()) return std::nullopt;
    // The view points into parts, which must stay unchanged while the fields are being read.
    return std::string_view(parts[i]);
  };
  bool bad = false;
  // A missing field quietly takes the fallback, while one that is present but not a number marks
  // the whole save as bad.
  auto readInt = [&](std::size_t i, int fallback) {
    auto f = field(i);
    if (!f) return fallback;
    auto v = parseInt(*f);
    if (!v) bad = true;
    return v.value_or(fallback);
  };
  int index = readInt(0, 0);
  int daub = readInt(1, 0);
  int daubColor = static_cast<int>(DaubColor::RED);
  if (auto f = field(2)) {
    auto v = parseEnum(kDaubColorNames, *f);
    if (!v) bad = true;
    daubColor = v.value_or(daubColor);
  }
  int frame = readInt(3, 0);
  // The default of -1 makes getUser take the avatar from the name's group.
  int avatar = readInt(4, -1);
  int avatarColor = static_cast<int>(AvatarColor::NONE);
  if (auto f = field(5)) {
    auto v = parseEnum(kAvatarColorNames, *f);
    if (!v) bad = true;
    avatarColor = v.value_or(avatarColor);
  }
  // Tested once after the first six fields, so one log line covers however many of them failed.
  // The fields after this point fall back one by one instead.
  if (bad) {
    engine::Log::error("A saved bot \"{}\" does not read; it reads as an empty bot.", text);
    return BingoPlayer();
  }
  int tier = 0;
  if (auto f = field(6)) tier = parseInt(*f).value_or(0);
  // The range test comes before the cast, so a number outside the known tiers never reaches
  // getUser.
  if (tier < static_cast<int>(VIPTier::NONE) || tier > static_cast<int>(VIPTier::BLACK_PLUS)) tier = 0;
  int frameColor = 0;
  if (auto f = field(9)) frameColor = parseEnum(kBackerColorNames, *f).value_or(0);
  return getUser(index, daub, static_cast<DaubColor>(daubColor), frame, static_cast<AvatarColor>(avatarColor), avatar,
                 static_cast<VIPTier>(tier), readPremium(parts, 7), readPremium(parts, 8),
                 static_cast<BackerColor>(frameColor), readPremium(parts, 10));
}

}  // namespace com::ostrevan::bots
