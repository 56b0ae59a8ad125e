/*
 * Builds a fixed canvas out of engine UI parts and registers the builder as the scene "Demo".
 * Small helpers each make one object or put one component on it and return it, so that build can
 * nest and adjust the results. The image and text helpers turn raycasts off, and build turns them
 * on again for the play button's image. Clicking that button rewrites the status line.
 */
#include "app/demo_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::ui;

/// A child placed by its centre's offset from the parent's centre.
GameObject* box(GameObject* parent, const char* name, Vector2 centre, Vector2 size) {
  GameObject* o = GameObject::create(name, parent);
  auto& rt = o->rectTransform();
  rt.setAnchoredPosition(centre);
  rt.setSizeDelta(size);
  return o;
}

Image* image(GameObject* o, const char* sprite, Image::Type type = Image::Type::Simple, Color c = Color::white()) {
  auto* i = o->addComponent<Image>();
  i->setSprite(sprite);
  i->setType(type);
  i->setColor(c);
  // Decoration must not catch the pointer; a label lying over a button would otherwise be hit in
  // its place.
  i->setRaycastTarget(false);
  return i;
}

Text* text(GameObject* o, std::string s, float size, bool bold, Color c, TextAnchor a = TextAnchor::MiddleCenter) {
  auto* t = o->addComponent<Text>();
  t->setText(std::move(s));
  t->setFontSize(size);
  t->setFontStyle(bold ? Text::FontStyle::Bold : Text::FontStyle::Normal);
  t->setColor(c);
  t->setAlignment(a);
  t->setRaycastTarget(false);
  return t;
}

void build(engine::Scene&) {
  const Color textOnLight = Color::rgb(0x2C2140), muted = Color::rgb(0x7A6E91);
  // Created without a parent, this is the root that script paths start from, as in
  // DemoCanvas/Panel/PlayButton.
  GameObject* root = GameObject::create("DemoCanvas");
  root->addComponent<Canvas>();

  // With the anchors at opposite corners of the parent, a size of zero means no difference from
  // the parent's size, so the background fills the canvas.
  GameObject* bg = box(root, "Background", {0, 0}, {0, 0});
  bg->rectTransform().setAnchorMin({0, 0});
  bg->rectTransform().setAnchorMax({1, 1});
  image(bg, "lobby_background");

  GameObject* title = box(root, "ScreenTitle", {0, 460}, {1600, 90});
  text(title, "Engine look", 64, true, Color::white());

  // The shadow is 24 units larger than the panel each way and its centre is 6 higher, so it shows
  // 12 at each side, 18 above and 6 below.
  image(box(root, "Shadow", {0, -34}, {1224, 784}), "shadow", Image::Type::Sliced);
  GameObject* panel = box(root, "Panel", {0, -40}, {1200, 760});
  image(panel, "panel", Image::Type::Sliced);

  // The centre at 316 plus half the height, 64, gives 380, which is half the panel's 760: the
  // band's top edge meets the panel's.
  GameObject* header = box(panel, "Header", {0, 316}, {1200, 128});
  image(header, "header_band", Image::Type::Sliced);
  text(box(header, "Title", {0, 0}, {1100, 100}), "Bingo Night", 52, true, Color::white());

  text(box(panel, "Body", {0, 190}, {1080, 60}),
       "Daub <b>five in a row</b> to win <color=#F107A3><b>1,500</b></color> <sprite name=\"icon_coin\">", 36, false,
       textOnLight);
  text(box(panel, "SmallPrint", {0, 135}, {1080, 40}), "Balls are called every <b>4</b> seconds", 28, false, muted);

  const int balls[] = {7, 22, 38, 51, 69};
  // Centres run from -360 to 360 in steps of 180, which leaves 30 units between balls 150 wide.
  for (int i = 0; i < 5; ++i) {
    std::string name = "Ball" + std::to_string(i + 1);
    image(box(panel, name.c_str(), {-360.0f + 180.0f * i, 20}, {150, 150}), ("ball_" + std::to_string(balls[i])).c_str());
  }

  const char* icons[] = {"icon_coin", "icon_ticket", "icon_powerup", "icon_key", "icon_chest"};
  const char* amounts[] = {"1,500", "12", "3", "2", "1"};
  // Slots 190 wide stand 210 apart, so the row spans -515 to 515 inside the panel's -600 to 600.
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = box(panel, (std::string("Icon") + std::to_string(i + 1)).c_str(), {-420.0f + 210.0f * i, -120},
                           {190, 72});
    image(slot, "pill", Image::Type::Sliced, Color::rgb(0xEEE6FA));
    image(box(slot, "Icon", {-58, 0}, {56, 56}), icons[i]);
    text(box(slot, "Amount", {26, 0}, {120, 60}), amounts[i], 32, true, textOnLight);
  }

  GameObject* status = box(panel, "Status", {0, -205}, {1000, 44});
  Text* statusText = text(status, "Tap <b>PLAY</b> to start", 28, false, muted);

  GameObject* play = box(panel, "PlayButton", {0, -300}, {440, 112});
  image(play, "button_primary", Image::Type::Sliced)->setRaycastTarget(true);
  auto* button = play->addComponent<Button>();
  text(box(play, "Label", {0, 4}, {400, 90}), "PLAY", 40, true, Color::white());
  // The listener may be called after the text is gone, so it holds a handle by value and tests
  // what get() returns.
  engine::Handle<Text> status_(statusText);
  button->onClick().addListener([status_] {
    if (Text* t = status_.get()) t->setText("<color=#1E9E55><b>Good luck!</b></color>");
  });
}

}  // namespace

void registerDemoScene() { engine::SceneManager::registerScene("Demo", build); }

}  // namespace app
