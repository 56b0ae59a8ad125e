#pragma once
// What a player types into the account popups, made safe to keep: control characters and
// broken UTF-8 are dropped and the text is cut at a number of characters, so that nothing
// stored or sent to the server is ever malformed. Also reads and fills the input widgets.

#include <string>

namespace engine {
class GameObject;
}

namespace com::ostrevan::system::entered {

/// The text without control characters (line breaks kept only when `multiLine`) and invalid
/// UTF-8 sequences, cut to at most `maxCharacters` code points.
std::string clean(const std::string& text, int maxCharacters, bool multiLine = false);

/// The input field's text ("" without one).
std::string inputText(const engine::GameObject* input);
void setInputText(engine::GameObject* input, const std::string& text);

}  // namespace com::ostrevan::system::entered
