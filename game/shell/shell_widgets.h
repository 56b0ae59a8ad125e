#pragma once
// The few widget operations the shell's components perform on the objects their builders
// made: a canvas group's alpha and interaction, a text's string, a graphic's colour, a button's
// interaction, and placing an object onto another's screen position. Each does nothing on an
// object that lacks the widget.

#include <string>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::system::widgets {

/// The canvas group's alpha (1 without a canvas group).
float alpha(const engine::GameObject* object);
void setAlpha(engine::GameObject* object, float alpha);
/// A canvas group's interaction and input blocking, or a button's interaction.
void setInteractable(engine::GameObject* object, bool interactable);
bool interactable(const engine::GameObject* object);
void setText(engine::GameObject* object, const std::string& text);
std::string text(const engine::GameObject* object);
void setColor(engine::GameObject* object, engine::Color color);
/// Moves `object` so that its pivot lies on `anchor`'s pivot on screen.
void placeOnto(engine::GameObject* object, const engine::GameObject* anchor);

}  // namespace com::ostrevan::system::widgets
