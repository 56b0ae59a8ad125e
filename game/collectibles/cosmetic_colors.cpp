#include "game/collectibles/cosmetic_colors.h"

#include <charconv>

namespace com::ostrevan::collectibles {

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::string premiumColorName(PremiumColor color) {
  int v = static_cast<int>(color);
  if (v == 0) return "NONE";
  for (int i = 0; i < 15; ++i)
    if (v == (1 << i)) return "COLOR_" + std::to_string(i + 1);
  return {};
}

std::optional<PremiumColor> parsePremiumColor(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  int number = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  auto r = std::from_chars(first, last, number);
  if (r.ec == std::errc() && r.ptr == last) return static_cast<PremiumColor>(number);
  int bits = 0;
  while (!text.empty()) {
    auto cut = text.find_first_of(",|");
    std::string_view part = trim(text.substr(0, cut));
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    bool found = false;
    if (part == "NONE") found = true;
    for (int i = 0; i < 15 && !found; ++i) {
      if (part == "COLOR_" + std::to_string(i + 1)) {
        bits |= 1 << i;
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  return static_cast<PremiumColor>(bits);
}

std::vector<std::string> PremiumColorDictionary::toStringList() const {
  std::vector<std::string> out;
  out.reserve(_entries.size());
  for (const auto& [id, color] : _entries) out.push_back(std::to_string(id) + ":" + std::to_string(static_cast<int>(color)));
  return out;
}

}  // namespace com::ostrevan::collectibles
