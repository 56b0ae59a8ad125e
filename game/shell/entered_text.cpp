/*
 * Filters typed text one code point at a time and moves text in and out of input fields, treating
 * a missing object or field as empty.
 */
#include "game/shell/entered_text.h"

#include <utf8.h>

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"

namespace com::ostrevan::system::entered {

std::string clean(const std::string& text, int maxCharacters, bool multiLine) {
  std::string out;
  // A code point takes at most 4 bytes in UTF-8. A negative limit counts as 0 here and gives an
  // empty result.
  out.reserve(std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(0, maxCharacters)) * 4));
  auto it = text.begin();
  int count = 0;
  while (it != text.end() && count < maxCharacters) {
    auto start = it;
    std::uint32_t cp = 0;
    if (utf8::internal::validate_next(it, text.end(), cp) != utf8::internal::UTF8_OK) {
      it = start + 1;  // a broken byte goes; the rest is read again from the next one
      continue;
    }
    const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
    // Dropped characters do not use up the limit: "a\tbc" cut to 2 gives "ab". With multiLine,
    // "\r\n" comes out as "\n".
    if (control && !(multiLine && cp == '\n')) continue;
    out.append(start, it);
    ++count;
  }
  return out;
}

std::string inputText(const engine::GameObject* input) {
  if (!input) return {};
  if (auto* field = input->getComponent<engine::ui::InputField>()) return field->text();
  return {};
}

void setInputText(engine::GameObject* input, const std::string& text) {
  if (!input) return;
  if (auto* field = input->getComponent<engine::ui::InputField>()) field->setText(text);
}

}  // namespace com::ostrevan::system::entered
