#pragma once
// An editable text. A tap focuses it; typed text is checked against its content type and
// character limit and shown in its text component (literally: markup typed by a player is
// not interpreted), or its placeholder shows while it is empty. Enter on a single-line
// field submits; focus leaving it ends the edit.

#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Text;

class InputField : public Cloneable<InputField, Selectable>,
                   public input::PointerClickHandler,
                   public input::SelectHandler,
                   public input::TextInputHandler {
 public:
  enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  InputField() = default;
  InputField(const InputField& other);

  const std::string& text() const { return _text; }
  /// Sets the text (cut to the character limit, unchecked otherwise); raises onValueChanged.
  void setText(std::string t);
  void setTextWithoutNotify(std::string t);
  /// The most code points the field takes; 0 for no limit.
  int characterLimit() const { return _characterLimit; }
  void setCharacterLimit(int n);
  ContentType contentType() const { return _contentType; }
  void setContentType(ContentType t) { _contentType = t; }
  LineType lineType() const { return _lineType; }
  void setLineType(LineType t) { _lineType = t; }
  bool multiLine() const { return _lineType != LineType::SingleLine; }
  Text* textComponent() const { return _textComponent.get(); }
  void setTextComponent(Text* t);
  Graphic* placeholder() const { return _placeholder.get(); }
  void setPlaceholder(Graphic* g);
  bool readOnly() const { return _readOnly; }
  void setReadOnly(bool v) { _readOnly = v; }

  bool isFocused() const { return _focused; }
  /// Focuses the field (as a tap does) and ends the edit.
  void activateInputField();
  void deactivateInputField();

  UiEvent<const std::string&>& onValueChanged() { return _onValueChanged; }
  /// The edit ended (focus left, or submitted): with the final text.
  UiEvent<const std::string&>& onEndEdit() { return _onEndEdit; }
  /// Enter on a single-line (or submit-on-enter) field.
  UiEvent<const std::string&>& onSubmit() { return _onSubmit; }

  void OnPointerClick(input::PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  bool OnKey(input::Key key) override;
  void onCloned(const CloneMap& map) override;

  /// Whether one code point may be appended at the end of `current` for a content type.
  static bool accepts(ContentType type, const std::string& current, std::string_view codePoint);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void set(std::string t, bool notify);
  void refreshDisplay();
  void endEdit();

  std::string _text;
  int _characterLimit = 0;
  ContentType _contentType = ContentType::Standard;
  LineType _lineType = LineType::SingleLine;
  Handle<Text> _textComponent;
  Handle<Graphic> _placeholder;
  bool _readOnly = false;
  bool _focused = false;
  UiEvent<const std::string&> _onValueChanged;
  UiEvent<const std::string&> _onEndEdit;
  UiEvent<const std::string&> _onSubmit;
};

}  // namespace engine::ui
