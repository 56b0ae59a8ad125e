#pragma once
// Small helpers the shell's builders lay their screens out with, at the 1920 x 1080 reference:
// a child placed by its centre, a child stretched over its parent, and images and texts in the
// palette and type of the game's look.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace com::ostrevan::system::screen {

namespace colors {
inline constexpr engine::Color textOnLight = engine::Color::rgb(0x2C2140);
inline constexpr engine::Color muted = engine::Color::rgb(0x7A6E91);
inline constexpr engine::Color accent = engine::Color::rgb(0xFFD23F);
inline constexpr engine::Color dimmer = engine::Color{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr engine::Color white = engine::Color::white();
}  // namespace colors

// Type sizes of the look.
inline constexpr float kScreenTitle = 64, kPopupTitle = 52, kBody = 36, kButton = 40, kSmallPrint = 28;

/// A child whose centre sits `centre` from its parent's centre.
engine::GameObject* box(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                        engine::Vector2 size);
/// A child covering its parent.
engine::GameObject* stretch(engine::GameObject* parent, const std::string& name);
engine::ui::Image* image(engine::GameObject* object, const std::string& sprite, bool sliced = false,
                         engine::Color color = engine::Color::white());
engine::ui::Text* text(engine::GameObject* object, const std::string& value, float size, bool bold,
                       engine::Color color, engine::ui::TextAnchor anchor = engine::ui::TextAnchor::MiddleCenter);
/// A rounded button with its label; `sprite` is "button_primary", "button_secondary" or "button_danger".
engine::GameObject* button(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                           engine::Vector2 size, const std::string& sprite, const std::string& label,
                           engine::GameObject** labelObject = nullptr);

}  // namespace com::ostrevan::system::screen
