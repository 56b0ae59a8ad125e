/*
 * Assembles the shared popup chrome and the text input out of boxes, images and labels. The frame
 * builder first gives the popup its canvas and canvas group, then adds dimmer, shadow, panel,
 * header and close button, and returns the parts a popup's own builder needs. Positions are
 * offsets from the parent's centre. The close button has no action until the caller ties one to
 * it.
 */
#include "game/shell/popup_frame.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "game/shell/popup.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::system {

engine::GameObject* buildInputField(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                                    engine::Vector2 size, const std::string& placeholder, int characterLimit,
                                    bool multiLine) {
  using namespace screen;
  engine::GameObject* field = box(parent, name, centre, size);
  image(field, "rounded_16", true, engine::Color::rgb(0xF3EEFB))->setRaycastTarget(true);
  const auto anchor = multiLine ? engine::ui::TextAnchor::UpperLeft : engine::ui::TextAnchor::MiddleLeft;
  // Hint and typed text share one inset and anchor, so they line up; a 960 x 112 field leaves 912
  // x 88 for them.
  auto* hint = text(box(field, "Placeholder", {0, 0}, {size.x - 48, size.y - 24}), placeholder, kBody, false,
                    colors::muted, anchor);
  auto* label = text(box(field, "Text", {0, 0}, {size.x - 48, size.y - 24}), "", kBody, false, colors::textOnLight,
                     anchor);
  label->setSupportRichText(false);  // typed text shows as typed
  auto* input = field->addComponent<engine::ui::InputField>();
  input->setTextComponent(label);
  input->setPlaceholder(hint);
  input->setCharacterLimit(characterLimit);
  if (multiLine) input->setLineType(engine::ui::InputField::LineType::MultiLineNewline);
  return field;
}

void buildPopupCanvas(Popup* popup, int sortingOrder) {
  engine::GameObject* root = popup->gameObject();
  auto* canvas = root->addComponent<engine::ui::Canvas>();
  canvas->setSortingOrder(sortingOrder);
  root->addComponent<engine::ui::CanvasGroup>();
  popup->addCanvas(canvas);
  // The root carries the canvas group, so fading it through the popup affects the dimmer and the
  // panel together.
  popup->setCanvasGroup(root);
}

PopupFrame buildPopupFrame(Popup* popup, engine::Vector2 panelSize, const std::string& title, int sortingOrder) {
  using namespace screen;
  PopupFrame f;
  f.root = popup->gameObject();
  buildPopupCanvas(popup, sortingOrder);

  // As a raycast target over the whole screen, the dimmer catches taps beside the panel before
  // they reach what lies beneath.
  image(stretch(f.root, "Dimmer"), "white", false, colors::dimmer)->setRaycastTarget(true);
  image(box(f.root, "Shadow", {0, -6}, {panelSize.x + 24, panelSize.y + 24}), "shadow", true);
  f.panel = box(f.root, "Panel", {0, 0}, panelSize);
  image(f.panel, "panel", true);
  popup->setMainPanel(f.panel);

  // For a panel 860 high the header's centre is at 366 and its band spans 302 to 430, the panel's
  // top edge; contentTop below comes out as the same 302.
  const float headerY = panelSize.y / 2 - 64;
  engine::GameObject* header = box(f.panel, "Header", {0, headerY}, {panelSize.x, 128});
  image(header, "header_band", true);
  f.title = box(header, "Title", {0, 0}, {panelSize.x - 240, 100});
  text(f.title, title, kPopupTitle, true, colors::white);

  // On a 1300 x 860 panel the centre is (606, 386), which puts the button's right and top edges
  // flush with the panel's.
  f.closeButton = box(f.panel, "CloseButton", {panelSize.x / 2 - 44, headerY + 20}, {88, 88});
  image(f.closeButton, "circle", false, engine::Color::rgb(0xE74C3C))->setRaycastTarget(true);
  // onTap looks for this component and silently does nothing without it.
  f.closeButton->addComponent<engine::ui::Button>();
  text(box(f.closeButton, "X", {0, 2}, {80, 80}), "X", kButton, true, colors::white);
  f.contentTop = panelSize.y / 2 - 128;
  // Showing fades from the current alpha, so the first opening starts from zero.
  widgets::setAlpha(f.root, 0.0f);
  return f;
}

}  // namespace com::ostrevan::system
