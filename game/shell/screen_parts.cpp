/*
 * Builds the basic pieces that the popups' layouts are put together from: placed boxes, stretched
 * children, images, texts and labelled buttons. Images and texts ignore touches unless told
 * otherwise, and button is the one helper that turns them on.
 */
#include "game/shell/screen_parts.h"

#include "engine/ui/button.h"

namespace com::ostrevan::system::screen {

engine::GameObject* box(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                        engine::Vector2 size) {
  engine::GameObject* o = engine::GameObject::create(name, parent);
  o->rectTransform().setAnchoredPosition(centre);
  o->rectTransform().setSizeDelta(size);
  return o;
}

engine::GameObject* stretch(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* o = engine::GameObject::create(name, parent);
  auto& rt = o->rectTransform();
  // Anchors at the parent's two opposite corners with a size delta of zero make the child follow
  // the parent's size.
  rt.setAnchorMin({0, 0});
  rt.setAnchorMax({1, 1});
  rt.setSizeDelta({0, 0});
  return o;
}

engine::ui::Image* image(engine::GameObject* object, const std::string& sprite, bool sliced, engine::Color color) {
  auto* i = object->addComponent<engine::ui::Image>();
  i->setSprite(sprite);
  if (sliced) i->setType(engine::ui::Image::Type::Sliced);
  i->setColor(color);
  // Decoration must not catch touches meant for a control beneath it.
  i->setRaycastTarget(false);
  return i;
}

engine::ui::Text* text(engine::GameObject* object, const std::string& value, float size, bool bold,
                       engine::Color color, engine::ui::TextAnchor anchor) {
  auto* t = object->addComponent<engine::ui::Text>();
  t->setText(value);
  t->setFontSize(size);
  t->setFontStyle(bold ? engine::ui::Text::FontStyle::Bold : engine::ui::Text::FontStyle::Normal);
  t->setColor(color);
  t->setAlignment(anchor);
  t->setRaycastTarget(false);
  return t;
}

engine::GameObject* button(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                           engine::Vector2 size, const std::string& sprite, const std::string& label,
                           engine::GameObject** labelObject) {
  engine::GameObject* b = box(parent, name, centre, size);
  // The background takes the touches for the whole button, label included.
  image(b, sprite, true)->setRaycastTarget(true);
  b->addComponent<engine::ui::Button>();
  // The label is inset by 32 and 16, so a 440 x 112 button has a 408 x 96 label, raised by 4.
  // Callers may look it up by the name "Label".
  engine::GameObject* l = box(b, "Label", {0, 4}, {size.x - 32, size.y - 16});
  text(l, label, kButton, true, colors::white);
  if (labelObject) *labelObject = l;
  return b;
}

}  // namespace com::ostrevan::system::screen
