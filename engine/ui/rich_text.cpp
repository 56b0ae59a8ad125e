/*
 * Turns marked-up text into a flat list of styled runs in one left-to-right pass. The parser cuts
 * the source at '<' and at line ends: plain stretches go straight to the run list, while a '<' is
 * tried as a tag, split into name, value and attributes, and applied to the open style state. That
 * state of stacks, counters and single values is folded into one style whenever a run is emitted,
 * so a tag affects just what follows it. A tag that cannot be read or applied leaves the state
 * alone, and its '<' becomes ordinary text.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine::ui {
namespace {

// Counted from the '<' to its '>'. It bounds the scan that an unclosed '<' starts; a '>' farther
// away leaves the '<' as plain text.
constexpr std::size_t kMaxTagLength = 256;
constexpr std::string_view kNoParseEnd = "</noparse>";

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for negative values other than EOF, and UTF-8
    // bytes are negative where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::size_t ifind(std::string_view hay, std::string_view needle, std::size_t from) {
  if (needle.size() > hay.size()) return std::string_view::npos;
  for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
    if (iequals(hay.substr(i, needle.size()), needle)) return i;
  }
  return std::string_view::npos;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// A number as markup writes it: optional sign, digits with an optional point, then a unit.
struct Quantity {
  float value = 0.0f;
  bool hasSign = false;
  std::string_view unit;  // "", "%", "em" or "px"
};

// Succeeds when the whole string is a number plus a known unit. "-1.5em" gives the value -1.5,
// hasSign true and the unit "em"; "12pt", "." and "1.2.3" are refused. The unit is a view into s,
// so s must outlive the result.
std::optional<Quantity> parseQuantity(std::string_view s) {
  Quantity q;
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    q.hasSign = true;
    negative = s[i] == '-';
    ++i;
  }
  double whole = 0.0, scale = 1.0;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        scale /= 10.0;
        whole += (c - '0') * scale;
      } else {
        whole = whole * 10.0 + (c - '0');
      }
      // Stops long digit strings from growing without bound and keeps whole numbers under 2^24,
      // where a float still holds them exactly. The cast to int for sprite indices relies on this.
      if (whole > 1e7) return std::nullopt;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  q.unit = s.substr(i);
  if (!(q.unit.empty() || q.unit == "%" || iequals(q.unit, "em") || iequals(q.unit, "px"))) return std::nullopt;
  q.value = static_cast<float>(negative ? -whole : whole);
  return q;
}

/// The inside of one tag: `/name=value key=value ... /`.
struct Tag {
  bool closing = false;
  std::string name;  // lower case
  std::optional<std::string> value;
  std::vector<std::pair<std::string, std::string>> attributes;  // keys lower case

  // When a key is repeated, the first one written wins. The pointer is valid as long as the tag's
  // attribute list is unchanged.
  const std::string* attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes) {
      if (k == key) return &v;
    }
    return nullptr;
  }
};

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }
bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Reads one value at i and leaves i just past it, beyond the closing quote if there is one. Quotes
// allow spaces and an empty value; an unquoted value needs at least one character and ends at a
// space or quote. A quote that is not closed fails.
std::optional<std::string> readValue(std::string_view body, std::size_t& i) {
  if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
    char quote = body[i++];
    std::size_t end = body.find(quote, i);
    if (end == std::string_view::npos) return std::nullopt;
    std::string v(body.substr(i, end - i));
    i = end + 1;
    return v;
  }
  std::size_t start = i;
  while (i < body.size() && !isSpace(body[i]) && body[i] != '"' && body[i] != '\'') ++i;
  if (i == start) return std::nullopt;
  return std::string(body.substr(start, i - start));
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<Tag> readTag(std::string_view body) {
  Tag tag;
  // A trailing "/" marks a self-closing tag (<sprite name="x"/>); it changes nothing here.
  while (!body.empty() && isSpace(body.back())) body.remove_suffix(1);
  // Removed before the value is read, so size=20/ yields "20" and not "20/".
  if (!body.empty() && body.back() == '/') body.remove_suffix(1);
  std::size_t i = 0;
  if (i < body.size() && body[i] == '/') {
    tag.closing = true;
    ++i;
  }
  std::size_t start = i;
  while (i < body.size() && isNameChar(body[i])) ++i;
  if (i == start) return std::nullopt;
  tag.name = lower(body.substr(start, i - start));
  if (i < body.size() && body[i] == '=') {
    ++i;
    tag.value = readValue(body, i);
    if (!tag.value) return std::nullopt;
  }
  while (i < body.size()) {
    // Attributes must be set off by a space, so characters stuck to the end of a quoted value
    // reject the whole tag.
    if (!isSpace(body[i])) return std::nullopt;
    while (i < body.size() && isSpace(body[i])) ++i;
    if (i == body.size()) break;
    start = i;
    while (i < body.size() && isNameChar(body[i])) ++i;
    if (i == start || i >= body.size() || body[i] != '=') return std::nullopt;
    std::string key = lower(body.substr(start, i - start));
    ++i;
    auto v = readValue(body, i);
    if (!v) return std::nullopt;
    tag.attributes.emplace_back(std::move(key), std::move(*v));
  }
  if (tag.closing && (tag.value || !tag.attributes.empty())) return std::nullopt;
  return tag;
}

struct FontChoice {
  std::string font;
  std::string material;
};

/// Everything that decides whether two characters can share a run.
struct Style {
  std::optional<Rgba8> color;
  float size = 0.0f;
  bool bold = false, italic = false, underline = false, subscript = false;
  std::string font, material;
  float voffset = 0.0f;
  std::optional<LineHeight> lineHeight;
  friend bool operator==(const Style&, const Style&) = default;
};

// Keeps the source as a view and the base style as a reference, so both must outlive it. run()
// moves the result out and does not reset the open styles, so one Parser serves one parse.
class Parser {
 public:
  Parser(std::string_view src, const RichTextStyle& base) : src_(src), base_(base) {}

  std::vector<TextRun> run() {
    std::size_t i = 0;
    while (i < src_.size()) {
      char c = src_[i];
      if (c == '\n') {
        lineBreak();
        ++i;
      } else if (c == '\r') {
        // Dropping the carriage return makes a CR LF pair a single break. A lone one does not
        // split a run, since text() joins both sides again.
        ++i;
      } else if (c == '<') {
        i = tagAt(i);
      } else {
        std::size_t end = i;
        while (end < src_.size() && src_[end] != '<' && src_[end] != '\n' && src_[end] != '\r') ++end;
        text(src_.substr(i, end - i));
        i = end;
      }
    }
    return std::move(runs_);
  }

 private:
  /// Handles the '<' at `at`; returns where parsing continues.
  std::size_t tagAt(std::size_t at) {
    // The search gives up at another '<' or a newline, so the '<' in "a < b" cannot swallow a tag
    // that follows it. A '>' ends the tag even inside quotes.
    std::size_t close = std::string_view::npos;
    for (std::size_t j = at + 1; j < src_.size() && j - at <= kMaxTagLength; ++j) {
      if (src_[j] == '>') {
        close = j;
        break;
      }
      if (src_[j] == '<' || src_[j] == '\n') break;
    }
    if (close != std::string_view::npos) {
      auto tag = readTag(src_.substr(at + 1, close - at - 1));
      if (tag && tag->name == "noparse" && !tag->closing && !tag->value && tag->attributes.empty()) {
        // The end marker is searched without regard to case. Everything before it bypasses
        // readTag, and with no end marker the rest of the source is literal.
        std::size_t end = ifind(src_, kNoParseEnd, close + 1);
        std::string_view literal = src_.substr(close + 1, end == std::string_view::npos ? std::string_view::npos : end - close - 1);
        literalText(literal);
        return end == std::string_view::npos ? src_.size() : end + kNoParseEnd.size();
      }
      if (tag && apply(*tag)) return close + 1;
    }
    // Just the '<' is emitted and scanning resumes right after it, so the other characters of a
    // refused tag arrive as text and join the same run.
    text(src_.substr(at, 1));
    return at + 1;
  }

  // Returning false has the tag shown as text. Each refusal must come before any change of state,
  // because nothing is rolled back. Closing a stack or counter that has nothing open is accepted,
  // and the tag simply vanishes.
  bool apply(const Tag& t) {
    const std::string& n = t.name;
    // Counts nesting, so after two opening b tags the text stays bold until the second closing
    // one. Clamping at zero keeps a stray closing tag from cancelling the next opening tag.
    auto flag = [&](int& counter) {
      if (t.value || !t.attributes.empty()) return false;
      if (t.closing) {
        counter = std::max(0, counter - 1);
      } else {
        ++counter;
      }
      return true;
    };
    if (n == "b") return flag(bold_);
    if (n == "i") return flag(italic_);
    if (n == "u") return flag(underline_);
    if (n == "sub") return flag(subscript_);
    if (n == "br") {
      if (t.closing || t.value) return false;
      lineBreak();
      return true;
    }
    if (n == "color") {
      if (t.closing) return pop(colors_);
      if (!t.value) return false;
      auto c = RichText::parseColor(*t.value);
      if (!c) return false;
      colors_.push_back(*c);
      return true;
    }
    if (n == "size") {
      if (t.closing) return pop(sizes_);
      if (!t.value) return false;
      auto q = parseQuantity(*t.value);
      if (!q) return false;
      // Percent and em scale the base size, not the enclosing size tag. With a base of 36, 150%
      // gives 54, 2em gives 72, +4 gives 40 and 20 gives 20. Units are tested before the sign, so
      // a sign means an offset just for plain and px numbers.
      float size = 0.0f;
      if (q->unit == "%") {
        size = base_.size * q->value / 100.0f;
      } else if (iequals(q->unit, "em")) {
        size = base_.size * q->value;
      } else if (q->hasSign) {
        size = base_.size + q->value;
      } else {
        size = q->value;
      }
      // The floor matters for offsets: -50 on a base of 36 would otherwise give -14.
      sizes_.push_back(std::max(1.0f, size));
      return true;
    }
    if (n == "font") {
      if (t.closing) return pop(fonts_);
      if (!t.value || t.value->empty()) return false;
      FontChoice f{*t.value, ""};
      if (const auto* m = t.attribute("material")) f.material = *m;
      fonts_.push_back(std::move(f));
      return true;
    }
    // Holds a single value and not a stack, so one closing tag removes the override however many
    // were opened. 120% and 1.2em both store the factor 1.2.
    if (n == "line-height") {
      if (t.closing) {
        lineHeight_.reset();
        return true;
      }
      if (!t.value) return false;
      auto q = parseQuantity(*t.value);
      if (!q || q->value < 0.0f) return false;
      if (q->unit == "%") {
        lineHeight_ = LineHeight{true, q->value / 100.0f};
      } else if (iequals(q->unit, "em")) {
        lineHeight_ = LineHeight{true, q->value};
      } else {
        lineHeight_ = LineHeight{false, q->value};
      }
      return true;
    }
    if (n == "voffset") {
      if (t.closing) {
        voffsetEm_ = 0.0f;
        voffsetUnits_ = 0.0f;
        return true;
      }
      if (!t.value) return false;
      auto q = parseQuantity(*t.value);
      if (!q || q->unit == "%") return false;
      // The em part stays unresolved because it depends on the size in force when a run is made:
      // 0.5em shifts by 18 at size 36 but by 10 at size 20. One of the two parts is zeroed so that
      // a new tag replaces the old shift.
      voffsetEm_ = iequals(q->unit, "em") ? q->value : 0.0f;
      voffsetUnits_ = iequals(q->unit, "em") ? 0.0f : q->value;
      return true;
    }
    if (n == "sprite") return sprite(t);
    return false;
  }

  // Accepts three forms, tried in this order: a name attribute, an index attribute, or a bare
  // number as the tag's value. In the first two the tag's value names the asset; in the last it is
  // the index, so the asset stays empty.
  bool sprite(const Tag& t) {
    if (t.closing) return false;
    TextRun r = styled(TextRun::Kind::Sprite);
    if (const auto* name = t.attribute("name")) {
      if (name->empty()) return false;
      r.spriteName = *name;
      r.spriteAsset = t.value.value_or("");
    } else if (const auto* index = t.attribute("index")) {
      auto q = parseQuantity(*index);
      // The index must be a plain whole number: 3 passes, while +3, 3px and 3.5 refuse the tag.
      if (!q || !q->unit.empty() || q->hasSign || std::floor(q->value) != q->value) return false;
      r.spriteIndex = static_cast<int>(q->value);
      r.spriteAsset = t.value.value_or("");
    } else if (t.value) {
      auto q = parseQuantity(*t.value);
      if (!q || !q->unit.empty() || q->hasSign || std::floor(q->value) != q->value) return false;
      r.spriteIndex = static_cast<int>(q->value);
    } else {
      return false;
    }
    runs_.push_back(std::move(r));
    return true;
  }

  template <typename T>
  static bool pop(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
    return true;
  }

  // Resolves the open tags over the base style. Colour, font and material stay empty when no tag
  // sets them, which means the component's own. Bold and italic are or-ed with the base, so markup
  // can add them but not take them away.
  Style current() const {
    Style s;
    if (!colors_.empty()) s.color = colors_.back();
    s.size = sizes_.empty() ? base_.size : sizes_.back();
    s.bold = base_.bold || bold_ > 0;
    s.italic = base_.italic || italic_ > 0;
    s.underline = underline_ > 0;
    s.subscript = subscript_ > 0;
    if (!fonts_.empty()) {
      s.font = fonts_.back().font;
      s.material = fonts_.back().material;
    }
    s.voffset = voffsetEm_ * s.size + voffsetUnits_;
    s.lineHeight = lineHeight_;
    return s;
  }

  TextRun styled(TextRun::Kind kind) const {
    Style s = current();
    TextRun r;
    r.kind = kind;
    r.color = s.color;
    r.size = s.size;
    r.bold = s.bold;
    r.italic = s.italic;
    r.underline = s.underline;
    r.subscript = s.subscript;
    r.font = s.font;
    r.material = s.material;
    r.voffset = s.voffset;
    r.lineHeight = s.lineHeight;
    return r;
  }

  // The initialisers are positional and must follow the field order of Style. A field added there
  // is needed here, in current() and in styled() too, or the comparison in text() goes wrong.
  static Style styleOf(const TextRun& r) {
    return Style{r.color, r.size, r.bold, r.italic, r.underline, r.subscript, r.font, r.material, r.voffset, r.lineHeight};
  }

  void text(std::string_view s) {
    if (s.empty()) return;
    Style st = current();
    // Tags that cancel out, or a '<' shown literally, thus do not split the text. A sprite or a
    // line break in between forces a new run even if the style is equal.
    if (!runs_.empty() && runs_.back().kind == TextRun::Kind::Text && styleOf(runs_.back()) == st) {
      runs_.back().text.append(s);
      return;
    }
    TextRun r = styled(TextRun::Kind::Text);
    r.text = std::string(s);
    runs_.push_back(std::move(r));
  }

  // Splits at newlines itself, since this text bypasses run(), and so keeps the rule that a text
  // run holds no line break. "a\n\nb" gives a, two breaks and b, because text() ignores the empty
  // piece.
  void literalText(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
      std::size_t nl = s.find('\n', i);
      std::string_view piece = s.substr(i, nl == std::string_view::npos ? std::string_view::npos : nl - i);
      std::string clean;
      for (char c : piece) {
        if (c != '\r') clean.push_back(c);
      }
      text(clean);
      if (nl == std::string_view::npos) break;
      lineBreak();
      i = nl + 1;
    }
  }

  // The break carries the style in force, so even an empty line has a size and a line height.
  void lineBreak() { runs_.push_back(styled(TextRun::Kind::LineBreak)); }

  std::string_view src_;
  const RichTextStyle& base_;
  std::vector<TextRun> runs_;
  std::vector<Rgba8> colors_;
  std::vector<float> sizes_;
  std::vector<FontChoice> fonts_;
  int bold_ = 0, italic_ = 0, underline_ = 0, subscript_ = 0;
  std::optional<LineHeight> lineHeight_;
  float voffsetEm_ = 0.0f, voffsetUnits_ = 0.0f;
};

struct NamedColor {
  std::string_view name;
  Rgba8 color;
};

constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 255}},       {"blue", {0, 0, 255, 255}},      {"green", {0, 255, 0, 255}},
    {"orange", {255, 128, 0, 255}},  {"purple", {160, 32, 240, 255}}, {"red", {255, 0, 0, 255}},
    {"white", {255, 255, 255, 255}}, {"yellow", {255, 255, 0, 255}},
};

}  // namespace

std::optional<Rgba8> RichText::parseColor(std::string_view v) {
  if (v.empty()) return std::nullopt;
  // Without a '#' the string can only be a colour name, so bare hex digits are refused.
  if (v[0] != '#') {
    for (const auto& named : kNamedColors) {
      if (iequals(named.name, v)) return named.color;
    }
    return std::nullopt;
  }
  std::string_view hex = v.substr(1);
  // Checked up front because hexDigit gives -1 for other characters, which the helpers below would
  // fold into a wrong byte.
  for (char c : hex) {
    if (hexDigit(c) < 0) return std::nullopt;
  }
  auto pair = [&](std::size_t i) { return static_cast<std::uint8_t>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1])); };
  // Multiplying by 17 repeats the digit: 8 becomes 136 (0x88) and F becomes 255, so "#F80" equals
  // "#FF8800".
  auto single = [&](std::size_t i) { return static_cast<std::uint8_t>(hexDigit(hex[i]) * 17); };
  switch (hex.size()) {
    case 3: return Rgba8{single(0), single(1), single(2), 255};
    case 4: return Rgba8{single(0), single(1), single(2), single(3)};
    case 6: return Rgba8{pair(0), pair(2), pair(4), 255};
    case 8: return Rgba8{pair(0), pair(2), pair(4), pair(6)};
    default: return std::nullopt;
  }
}

std::vector<TextRun> RichText::parse(std::string_view markup, const RichTextStyle& base) {
  return Parser(markup, base).run();
}

std::string RichText::plainText(std::string_view markup) {
  std::string out;
  // The default base style is enough here, because style affects how runs are divided and not
  // which characters they hold.
  for (const auto& run : parse(markup)) {
    if (run.kind == TextRun::Kind::Text) out += run.text;
    if (run.kind == TextRun::Kind::LineBreak) out += '\n';
  }
  return out;
}

std::string RichText::escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      // Each '<' is wrapped by itself and not the text as a whole. An end marker inside the text
      // therefore loses its '<' to a wrapper of its own and cannot close the literal section
      // early.
      out += "<noparse><</noparse>";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace engine::ui
