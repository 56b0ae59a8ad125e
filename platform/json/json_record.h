#pragma once
// JSON records: a record declares its fields once, by their serialised names, and is
// written from and read into through that one declaration.
//
//   struct RoomSave {
//     int cards = 1;
//     std::string name;
//     std::vector<double> times;
//     template <class V> void fields(V& v) { v("cards", cards); v("name", name); v("times", times); }
//   };
//
// Supported field types: bool, integers, float, double, std::string, enumerations (as their
// integer value), nested records, std::vector of any of these, std::optional of any of these
// (null <-> empty) and nlohmann::ordered_json (kept as it is).
//
// Writing keeps declaration order. Reading never throws: malformed or mistyped JSON gives an
// error message naming the path, and `readInto` leaves the record untouched when it fails.
// Keys absent from the JSON keep the record's current values, as does null for a field that is
// not a std::optional (null empties an optional); unknown keys are ignored. Texts must be UTF-8.
// A record may define `void onBeforeSerialize()` (called on a copy before writing) and
// `void onAfterDeserialize()` (called after a successful read), e.g. to flatten dictionaries.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::json {

using Json = nlohmann::ordered_json;

namespace detail {
struct Probe {
  template <class F>
  void operator()(const char*, F&) {}
};
}  // namespace detail

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, detail::Probe& p) { t.fields(p); };

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

/// The outcome of reading a new record: a value, or the reason there is none.
template <class T>
struct Result {
  std::optional<T> value;
  std::string error;
  explicit operator bool() const { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};

/// A float written through its shortest decimal text, so 0.1f is stored as 0.1.
inline double floatToJsonDouble(float f) {
  if (!std::isfinite(f)) return 0.0;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

template <class T>
Json toJson(const T& value);

namespace detail {

struct Writer {
  Json& out;
  template <class F>
  void operator()(const char* name, F& field) {
    out[name] = toJson(field);
  }
};

template <class T>
bool fromJson(const Json& in, T& out, const std::string& path, std::string& error);

struct Reader {
  const Json& in;
  const std::string& path;
  std::string& error;
  template <class F>
  void operator()(const char* name, F& field) {
    if (!error.empty()) return;
    auto it = in.find(name);
    if (it == in.end()) return;
    if (it->is_null()) {
      // null empties a nullable field and leaves any other field as it is.
      if constexpr (is_optional<F>::value) field.reset();
      return;
    }
    fromJson(*it, field, path + "." + name, error);
  }
};

template <class T>
bool mismatch(const std::string& path, const char* expected, const Json& got, std::string& error) {
  error = path + ": expected " + expected + ", got " + got.type_name();
  return false;
}

template <class T>
bool fromJson(const Json& in, T& out, const std::string& path, std::string& error) {
  if constexpr (std::is_same_v<T, Json>) {
    out = in;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!in.is_boolean()) return mismatch<T>(path, "a boolean", in, error);
    out = in.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!fromJson(in, raw, path, error)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    if (in.is_number_integer() || in.is_number_unsigned()) {
      if (in.is_number_unsigned()) {
        auto v = in.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
          error = path + ": integer out of range";
          return false;
        }
        out = static_cast<T>(v);
      } else {
        auto v = in.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
          error = path + ": integer out of range";
          return false;
        }
        out = static_cast<T>(v);
      }
      return true;
    }
    if (in.is_number_float()) {
      double d = in.get<double>();
      if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
          d > static_cast<double>(std::numeric_limits<T>::max())) {
        error = path + ": expected an integer, got " + in.dump();
        return false;
      }
      out = static_cast<T>(d);
      return true;
    }
    return mismatch<T>(path, "an integer", in, error);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!in.is_number()) return mismatch<T>(path, "a number", in, error);
    out = static_cast<T>(in.get<double>());
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!in.is_string()) return mismatch<T>(path, "a string", in, error);
    out = in.get<std::string>();
    return true;
  } else if constexpr (is_optional<T>::value) {
    if (in.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type inner = out ? *out : typename T::value_type{};
    if (!fromJson(in, inner, path, error)) return false;
    out = std::move(inner);
    return true;
  } else if constexpr (is_vector<T>::value) {
    if (!in.is_array()) return mismatch<T>(path, "an array", in, error);
    T list;
    list.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      typename T::value_type item{};
      const Json& e = in[i];
      if (e.is_null()) {
        list.push_back(std::move(item));
        continue;
      }
      if (!fromJson(e, item, path + "[" + std::to_string(i) + "]", error)) return false;
      list.push_back(std::move(item));
    }
    out = std::move(list);
    return true;
  } else if constexpr (Record<T>) {
    if (!in.is_object()) return mismatch<T>(path, "an object", in, error);
    Reader r{in, path, error};
    out.fields(r);
    if (!error.empty()) return false;
    if constexpr (requires(T& t) { t.onAfterDeserialize(); }) out.onAfterDeserialize();
    return true;
  } else {
    static_assert(sizeof(T) == 0, "type is not a JSON record field");
  }
}

}  // namespace detail

/// The JSON value of a field or a record.
template <class T>
Json toJson(const T& value) {
  if constexpr (std::is_same_v<T, Json>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return floatToJsonDouble(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return std::isfinite(value) ? value : 0.0;
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (is_optional<T>::value) {
    return value ? toJson(*value) : Json(nullptr);
  } else if constexpr (is_vector<T>::value) {
    Json arr = Json::array();
    for (const auto& e : value) arr.push_back(toJson(e));
    return arr;
  } else if constexpr (Record<T>) {
    Json out = Json::object();
    if constexpr (requires(T& t) { t.onBeforeSerialize(); }) {
      T copy = value;
      copy.onBeforeSerialize();
      detail::Writer w{out};
      copy.fields(w);
    } else {
      detail::Writer w{out};
      const_cast<T&>(value).fields(w);  // fields() only reads when given a Writer
    }
    return out;
  } else {
    static_assert(sizeof(T) == 0, "type is not a JSON record field");
  }
}

/// Compact JSON text of a record.
template <Record T>
std::string write(const T& record) {
  return toJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// Parses text without throwing; an empty optional and the parser's message when it is not
/// JSON (or not UTF-8).
inline std::optional<Json> parse(std::string_view text, std::string* error = nullptr) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
  } catch (...) {
    if (error) *error = "not valid JSON";
  }
  return std::nullopt;
}

/// Reads JSON over an existing record. On failure returns the reason and leaves `record` as it was.
template <Record T>
std::string readJsonInto(T& record, const Json& in) {
  T copy = record;
  std::string error;
  if (!detail::fromJson(in, copy, std::string("$"), error)) return error.empty() ? "unreadable" : error;
  record = std::move(copy);
  return {};
}

template <Record T>
std::string readInto(T& record, std::string_view text) {
  std::string error;
  auto j = parse(text, &error);
  if (!j) return error;
  return readJsonInto(record, *j);
}

/// Reads a new record (fields the JSON lacks keep the record's defaults).
template <Record T>
Result<T> read(std::string_view text) {
  Result<T> r;
  T value{};
  r.error = readInto(value, text);
  if (r.error.empty()) r.value = std::move(value);
  return r;
}

template <Record T>
Result<T> readJson(const Json& in) {
  Result<T> r;
  T value{};
  r.error = readJsonInto(value, in);
  if (r.error.empty()) r.value = std::move(value);
  return r;
}

}  // namespace platform::json
