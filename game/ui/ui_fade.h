#pragma once
// Fades the widgets build on: the alpha of one graphic, and the alpha of an object with its
// whole subtree (through its canvas group when it has one, else every graphic below it, so an
// object built without a group still fades as a whole).

namespace engine {
class GameObject;
}

namespace com::ostrevan::ui::fade {

/// The alpha of the object's own image or text, keeping its colour. Nothing without one.
void graphic(engine::GameObject* object, float to, float seconds);
/// The object and its children.
void tree(engine::GameObject* object, float to, float seconds, bool ignoreTimeScale = false);
/// Sets the alpha of the object and its children at once, the way `tree` would end.
void setTree(engine::GameObject* object, float alpha);

}  // namespace com::ostrevan::ui::fade
