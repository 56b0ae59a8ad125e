/*
 * Edits a UTF-8 string at its end only: typing appends code points and Backspace removes the last
 * one. Typed text is filtered and counted in OnTextInput, then goes through set(), as do
 * programmatic changes; set() stores the text, refreshes the display and raises the change event,
 * in that order. Focus is a flag kept in step with the event system's selection, and losing it
 * raises the end-edit event once.
 */
#include "engine/ui/input_field.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/input/event_system.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

// The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so two bytes. A stray continuation
// byte counts as 1, so callers always move forward.
std::size_t codePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Counts every byte except continuation bytes (10xxxxxx), so C3 A9 is one code point.
std::size_t codePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The first `limit` code points of s.
std::string cut(std::string s, int limit) {
  if (limit <= 0) return s;
  std::size_t i = 0, n = 0;
  while (i < s.size() && n < static_cast<std::size_t>(limit)) {
    i += codePointLength(static_cast<unsigned char>(s[i]));
    ++n;
  }
  // A sequence broken off at the end of the string can push i past it; the minimum keeps resize
  // from adding bytes.
  s.resize(std::min(i, s.size()));
  return s;
}

// Drops continuation bytes up to and including their lead byte: for C3 A9 it removes A9, then C3,
// and stops.
void popCodePoint(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

// Focus and the three events are not copied, so a copy starts unfocused and without listeners.
InputField::InputField(const InputField& other)
    : Cloneable(other),
      _text(other._text),
      _characterLimit(other._characterLimit),
      _contentType(other._contentType),
      _lineType(other._lineType),
      _textComponent(other._textComponent),
      _placeholder(other._placeholder),
      _readOnly(other._readOnly) {}

// Until this runs, the copied handles still refer to the source's text and placeholder.
void InputField::onCloned(const CloneMap& map) {
  Selectable::onCloned(map);
  _textComponent = map.map(_textComponent);
  _placeholder = map.map(_placeholder);
}

// Judges a code point against the text before it. Typing 1.2.3 into a decimal field gives 1.23,
// because the second point is refused and the rest goes on; a minus sign is taken only at the
// start.
bool InputField::accepts(ContentType type, const std::string& current, std::string_view cp) {
  if (cp.empty()) return false;
  unsigned char c = static_cast<unsigned char>(cp[0]);
  bool ascii = cp.size() == 1;
  if (ascii && (c < 0x20 || c == 0x7F)) return false;  // control characters never enter a field
  switch (type) {
    case ContentType::IntegerNumber:
      return ascii && (std::isdigit(c) || (c == '-' && current.empty()));
    case ContentType::DecimalNumber:
      return ascii && (std::isdigit(c) || (c == '-' && current.empty()) ||
                       (c == '.' && current.find('.') == std::string::npos));
    case ContentType::Pin:
      return ascii && std::isdigit(c);
    case ContentType::Alphanumeric:
      return ascii && std::isalnum(c);
    case ContentType::Name:
      return !ascii || std::isalpha(c) || c == ' ' || c == '\'' || c == '-';
    case ContentType::EmailAddress:
      return ascii && (std::isalnum(c) || std::string_view("@.!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) !=
                                              std::string_view::npos) &&
             !(c == '@' && current.find('@') != std::string::npos);
    default:
      return true;
  }
}

void InputField::setCharacterLimit(int n) {
  _characterLimit = n < 0 ? 0 : n;
  if (_characterLimit > 0 && static_cast<int>(codePoints(_text)) > _characterLimit) set(cut(_text, _characterLimit), true);
}

void InputField::setText(std::string t) { set(std::move(t), true); }
void InputField::setTextWithoutNotify(std::string t) { set(std::move(t), false); }

void InputField::set(std::string t, bool notify) {
  t = cut(std::move(t), _characterLimit);
  if (!multiLine()) {
    std::string single;
    for (char c : t)
      if (c != '\n' && c != '\r') single.push_back(c);
    t = std::move(single);
  }
  // Equal text raises no event, so a listener that sets the same value again does not loop.
  if (t == _text) {
    refreshDisplay();
    return;
  }
  _text = std::move(t);
  refreshDisplay();
  if (notify) _onValueChanged.invoke(_text);
}

void InputField::setTextComponent(Text* t) {
  _textComponent = t;
  refreshDisplay();
}

void InputField::setPlaceholder(Graphic* g) {
  _placeholder = g;
  refreshDisplay();
}

void InputField::refreshDisplay() {
  if (Text* t = _textComponent.get()) {
    std::string shown = _text;
    if (_contentType == ContentType::Password || _contentType == ContentType::Pin) {
      // One star per code point, not per byte, so an accented letter shows as a single star.
      shown = std::string(codePoints(_text), '*');
    }
    t->setText(t->supportRichText() ? RichText::escape(shown) : shown);
  }
  if (Graphic* p = _placeholder.get()) p->setEnabled(_text.empty());
}

void InputField::onEnable() {
  Selectable::onEnable();
  refreshDisplay();
}

void InputField::onDisable() {
  // Ends the edit while the object is still selected, before the base class handles the disabling.
  if (_focused) deactivateInputField();
  Selectable::onDisable();
}

void InputField::activateInputField() {
  if (!isInteractable()) return;
  if (input::EventSystem::currentSelectedGameObject() != gameObject()) {
    input::EventSystem::setSelectedGameObject(gameObject());
  }
  _focused = true;
}

void InputField::deactivateInputField() {
  if (!_focused) return;
  // Cleared before the selection changes: if that change calls OnDeselect, it returns early and
  // the end-edit event is not raised twice.
  _focused = false;
  if (input::EventSystem::currentSelectedGameObject() == gameObject()) input::EventSystem::setSelectedGameObject(nullptr);
  endEdit();
}

void InputField::endEdit() { _onEndEdit.invoke(_text); }

void InputField::OnPointerClick(input::PointerEventData&) { activateInputField(); }

void InputField::OnSelect() {
  if (isInteractable()) _focused = true;
}

void InputField::OnDeselect() {
  if (!_focused) return;
  _focused = false;
  endEdit();
}

// Handles a whole chunk and calls set() once, so listeners get one change event however many
// characters arrive. A refused character is skipped, but reaching the limit drops the rest.
void InputField::OnTextInput(std::string_view utf8) {
  if (!_focused || _readOnly || !isInteractable()) return;
  std::string next = _text;
  std::size_t count = codePoints(next);
  for (std::size_t i = 0; i < utf8.size();) {
    // Clamped so that a sequence cut off at the end of the input is not read past it.
    std::size_t n = std::min(codePointLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string_view cp = utf8.substr(i, n);
    i += n;
    if (cp == "\n" || cp == "\r") {
      if (_lineType != LineType::MultiLineNewline) continue;
      if (_characterLimit > 0 && static_cast<int>(count) >= _characterLimit) break;
      next += '\n';
      ++count;
      continue;
    }
    if (_characterLimit > 0 && static_cast<int>(count) >= _characterLimit) break;
    // Checks against next, not _text, so characters accepted earlier in the same chunk count.
    if (!accepts(_contentType, next, cp)) continue;
    next.append(cp);
    ++count;
  }
  set(std::move(next), true);
}

// While focused it returns true for every key, including those it does nothing with.
bool InputField::OnKey(input::Key key) {
  if (!_focused) return false;
  switch (key) {
    case input::Key::Backspace:
      if (!_readOnly && !_text.empty()) {
        std::string next = _text;
        popCodePoint(next);
        set(std::move(next), true);
      }
      return true;
    case input::Key::Enter:
      if (_lineType == LineType::MultiLineNewline) {
        // Going through OnTextInput applies the read-only and limit checks to the line break too.
        OnTextInput("\n");
        return true;
      }
      // Submit listeners run before end-edit listeners. If one of them disables the field, the
      // edit has already ended and the call below returns at once.
      _onSubmit.invoke(_text);
      deactivateInputField();
      return true;
    case input::Key::Back:
      // The back key first closes the keyboard: the edit ends, the screen stays.
      deactivateInputField();
      return true;
    default:
      return true;
  }
}

}  // namespace engine::ui
