#pragma once
// Profiles for the saving and restoring tests: one with every saved field, nested records
// included, holding a value that differs from its default, and a field-by-field comparison of
// two saved forms that names every path that differs.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "game/data/user_info.h"
#include "platform/json/json_record.h"

namespace profile_test {

using com::ostrevan::data::UserInfo;
using Json = ::platform::json::Json;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// Walks a record's saved fields and gives each one a value unlike its default: numbers get
/// distinct large values, flags flip, texts get a name of their own, enumerations move one up,
/// an empty list gets one element and an unset nested record is created, all filled in turn.
struct Filler {
  int next = 100001;

  template <class F>
  void operator()(const char*, F& field) {
    fill(field);
  }
  template <class F>
  void fill(F& field) {
    if constexpr (std::is_same_v<F, bool>) {
      field = !field;
    } else if constexpr (std::is_enum_v<F>) {
      field = static_cast<F>(static_cast<std::underlying_type_t<F>>(field) + 1);
    } else if constexpr (std::is_integral_v<F>) {
      field = static_cast<F>(next++);
    } else if constexpr (std::is_floating_point_v<F>) {
      field = static_cast<F>(next++) + static_cast<F>(0.25);
    } else if constexpr (std::is_same_v<F, std::string>) {
      field = "t" + std::to_string(next++);
    } else if constexpr (IsOptional<F>::value) {
      if (!field) field.emplace();
      fill(*field);
    } else if constexpr (IsVector<F>::value) {
      if (field.empty()) field.emplace_back();
      for (auto& e : field) fill(e);
    } else {
      field.fields(*this);
    }
  }
};

/// A profile whose every saved value differs from a new profile's, with consistent caches: the
/// dictionaries' saved lists hold real entries, the name needs its safe form, and the one-off
/// VIP conversion is marked done so that a take-over does not save again.
inline std::unique_ptr<UserInfo> fullProfile() {
  auto u = std::make_unique<UserInfo>();
  Filler filler;
  u->fields(filler);
  u->username = "Ann \"Ace\" {x}";
  u->email = "ann@example.com";
  u->vipTier = com::ostrevan::data::VIPTier::SILVER;
  u->collections.avatars = std::vector<std::string>{"0:2", "3:1", "7:4", "9:1"};
  u->collections.premiumDaubColors = std::vector<std::string>{"2:5"};
  u->collections.premiumAvatarColors = std::vector<std::string>{"3:1024"};
  u->achievementStats._storedProgressList = {"WIN_BINGOS:4"};
  u->tags = "VIP,BUYER";
  u->achievements._userFlags = com::ostrevan::data::ExtendedCollections::UserFlags::CONVERT_LEGACY_PURCHASES_TO_VIP |
                               com::ostrevan::data::ExtendedCollections::UserFlags::FIXED_BOOST_HAX;
  u->loyaltyStartDate = "2025-11-02";
  u->convertPostRestoreData();
  return u;
}

/// Paths (as "a.b[2].c") where the two values differ; a key only one side has counts too.
inline void diffJson(const Json& a, const Json& b, const std::string& path, std::vector<std::string>& out) {
  if (a.is_object() && b.is_object()) {
    std::set<std::string> keys;
    for (auto it = a.begin(); it != a.end(); ++it) keys.insert(it.key());
    for (auto it = b.begin(); it != b.end(); ++it) keys.insert(it.key());
    for (const auto& k : keys) {
      std::string p = path.empty() ? k : path + "." + k;
      if (!a.contains(k) || !b.contains(k)) out.push_back(p);
      else diffJson(a[k], b[k], p, out);
    }
    return;
  }
  if (a.is_array() && b.is_array() && a.size() == b.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) diffJson(a[i], b[i], path + "[" + std::to_string(i) + "]", out);
    return;
  }
  if (a != b) out.push_back(path);
}

inline std::vector<std::string> differingPaths(const Json& a, const Json& b) {
  std::vector<std::string> out;
  diffJson(a, b, "", out);
  return out;
}

/// Leaf paths of `a` whose value equals the same path of `b` (the fields a fixture failed to change).
inline void sameLeaves(const Json& a, const Json& b, const std::string& path, std::vector<std::string>& out) {
  if (a.is_object() && b.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it)
      if (b.contains(it.key())) sameLeaves(*it, b[it.key()], path.empty() ? it.key() : path + "." + it.key(), out);
    return;
  }
  if (a.is_array() && b.is_array() && !a.empty() && !b.empty()) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      sameLeaves(a[i], b[i], path + "[" + std::to_string(i) + "]", out);
    return;
  }
  if (a == b) out.push_back(path);
}

}  // namespace profile_test
