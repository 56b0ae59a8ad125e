/*
 * Checks the order of component callbacks, when destroyed objects vanish from handles and
 * searches, and how the object tree is searched, rearranged and copied. Probe writes each callback
 * to a global journal, which outlives the probes and can therefore be read after they are gone.
 * Table cases add marks such as "|tick" to the same journal, to show on which side of a step a
 * callback fell. Destruction has two stages throughout: lookups and handles lose the target at
 * once, while the callbacks and the removal wait for the end of a tick.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

// Writes "<name>.<hook>" for every lifecycle call; update and lateUpdate only on request.
class Probe : public Component {
 public:
  explicit Probe(std::string name, bool frames = false) : _name(std::move(name)), _frames(frames) {}
  // Lets a case act in the middle of the update pass. It runs whether or not frame calls are being
  // noted, and after "update" has been written.
  std::function<void(Probe&)> onUpdate;

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override {
    if (_frames) note("update");
    if (onUpdate) onUpdate(*this);
  }
  void lateUpdate() override {
    if (_frames) note("lateUpdate");
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

 private:
  void note(const char* hook) { journal.push_back(_name + "." + hook); }
  std::string _name;
  bool _frames;
};

using Strings = std::vector<std::string>;

class Lifecycle : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Runs ahead of the clear, so that nothing logged by the base set-up reaches the test.
    EngineTest::SetUp();
    journal.clear();
  }
};

struct Case {
  const char* name;
  std::function<void()> run;
  Strings expected;
};

TEST_F(Lifecycle, OrderOverActivationDeactivationAndDestroy) {
  const Case cases[] = {
      {"added to an active object wakes at once, starts before its first update",
       [] {
         // awake and onEnable run inside addComponent, ahead of the "|tick" mark; start waits for
         // the tick.
         GameObject::create("a")->addComponent<Probe>("a", true);
         journal.push_back("|tick");
         Engine::tick(0.1f);
       },
       {"a.awake", "a.onEnable", "|tick", "a.start", "a.update", "a.lateUpdate"}},
      {"an inactive object wakes when activated, parents first",
       [] {
         auto* p = GameObject::create("p");
         // Switched off before the probes are added, so they stay silent through the first tick.
         p->setActive(false);
         p->addComponent<Probe>("p");
         p->addChild("c")->addComponent<Probe>("c");
         Engine::tick(0.1f);
         journal.push_back("|activate");
         p->setActive(true);
         Engine::tick(0.1f);
       },
       {"|activate", "p.awake", "p.onEnable", "c.awake", "c.onEnable", "p.start", "c.start"}},
      {"deactivating disables the subtree; reactivating enables without a second awake or start",
       [] {
         auto* p = GameObject::create("p");
         p->addComponent<Probe>("p");
         p->addChild("c")->addComponent<Probe>("c");
         Engine::tick(0.1f);
         journal.push_back("|off");
         p->setActive(false);
         journal.push_back("|on");
         p->setActive(true);
         // Would show a second start if reactivating caused one; the expected journal ends with
         // the two onEnable calls.
         Engine::tick(0.1f);
       },
       {"p.awake", "p.onEnable", "c.awake", "c.onEnable", "p.start", "c.start", "|off", "p.onDisable",
        "c.onDisable", "|on", "p.onEnable", "c.onEnable"}},
      {"a child switched off stays off when its parent comes back",
       [] {
         auto* p = GameObject::create("p");
         auto* c = p->addChild("c");
         c->addComponent<Probe>("c");
         // Clears the child's own flag. Being active in the hierarchy takes this flag as well as
         // the parent's, so switching the parent on again is not enough.
         c->setActive(false);
         p->setActive(false);
         p->setActive(true);
         journal.push_back(c->activeInHierarchy() ? "c active" : "c inactive");
       },
       {"c.awake", "c.onEnable", "c.onDisable", "c inactive"}},
      {"a disabled component wakes but is enabled and started only once enabled",
       [] {
         auto* o = GameObject::create("o");
         o->setActive(false);
         auto* x = o->addComponent<Probe>("x");
         // Disabled before the object is activated, so activation brings awake alone; onEnable
         // comes with setEnabled and start with the tick after it.
         x->setEnabled(false);
         o->setActive(true);
         Engine::tick(0.1f);
         journal.push_back("|enable");
         x->setEnabled(true);
         Engine::tick(0.1f);
         journal.push_back("|disable");
         x->setEnabled(false);
       },
       {"x.awake", "|enable", "x.onEnable", "x.start", "|disable", "x.onDisable"}},
      {"destroy runs onDisable and onDestroy at the end of the frame, children with the parent",
       [] {
         auto* p = GameObject::create("p");
         p->addComponent<Probe>("p", true);
         p->addChild("c")->addComponent<Probe>("c");
         Engine::tick(0.1f);
         journal.clear();
         // Only marks the tree. The probe on "p" notes frame calls, and none follow the mark, so a
         // destroyed object gets no further update even before its callbacks have run. The second
         // tick shows that the callbacks are not repeated.
         destroy(p);
         journal.push_back("|destroyed");
         Engine::tick(0.1f);
         Engine::tick(0.1f);
       },
       {"|destroyed", "p.onDisable", "p.onDestroy", "c.onDisable", "c.onDestroy"}},
      {"destroyed during update: later components skip it, callbacks at frame end",
       [] {
         auto* killer = GameObject::create("k")->addComponent<Probe>("k", true);
         auto* victim = GameObject::create("v");
         victim->addComponent<Probe>("v", true);
         // The closure runs again in the second tick, when the victim is gone. The handle is empty
         // by then, whereas a raw pointer would dangle.
         killer->onUpdate = [v = Handle<GameObject>(victim)](Probe&) {
           if (auto* alive = v.get()) destroy(alive);
         };
         // Both starts come before the first update, so "v" has started when "k" destroys it, yet
         // it gets no update of its own.
         Engine::tick(0.1f);  // starts both; k updates first and destroys v
         Engine::tick(0.1f);
       },
       {"k.awake", "k.onEnable", "v.awake", "v.onEnable", "k.start", "v.start", "k.update", "k.lateUpdate",
        "v.onDisable", "v.onDestroy", "k.update", "k.lateUpdate"}},
      {"an object destroying itself in update finishes the call safely",
       [] {
         auto* self = GameObject::create("s")->addComponent<Probe>("s", true);
         // "s.update" is in the journal because it is written before this runs. The lateUpdate of
         // the same frame is skipped, and onDisable and onDestroy come at its end.
         self->onUpdate = [](Probe& p) { destroy(p.gameObject()); };
         Engine::tick(0.1f);
         Engine::tick(0.1f);
       },
       {"s.awake", "s.onEnable", "s.start", "s.update", "s.onDisable", "s.onDestroy"}},
      {"a never-active object is destroyed without callbacks",
       [] {
         auto* o = GameObject::create("o");
         // The component is added while the object is off, so it never wakes, and what never woke
         // gets no onDisable or onDestroy.
         o->setActive(false);
         o->addComponent<Probe>("o");
         destroy(o);
         Engine::tick(0.1f);
       },
       {}},
      {"delayed destroy waits for game time",
       [] {
         auto* o = GameObject::create("o");
         o->addComponent<Probe>("o");
         // Game time reads 0.1, 0.2 and 0.3 after the ticks, so the delay runs out in the third.
         // The object is still alive when checked after the first.
         destroy(o, 0.25f);
         Engine::tick(0.1f);
         journal.push_back(o->alive() ? "alive" : "gone");
         Engine::tick(0.1f);
         Engine::tick(0.1f);
       },
       {"o.awake", "o.onEnable", "o.start", "alive", "o.onDisable", "o.onDestroy"}},
  };
  for (const Case& c : cases) {
    Engine::reset();
    // Cleared after the reset, so callbacks from tearing down the previous case's objects cannot
    // reach this case's journal.
    journal.clear();
    c.run();
    EXPECT_EQ(journal, c.expected) << c.name;
  }
}

TEST_F(Lifecycle, HandlesEmptyTheMomentTheTargetIsDestroyed) {
  auto* p = GameObject::create("p");
  auto* c = p->addChild("c");
  auto* probe = c->addComponent<Probe>("c");
  Handle<GameObject> hp = p, hc = c;
  Handle<Probe> hprobe = probe;
  // A handle to the base class made from one to the derived class must go empty along with it.
  Handle<Component> asBase = hprobe;
  EXPECT_EQ(hc.get(), c);
  // Destroying the parent empties the handles to its child and to the child's component too,
  // before any tick has run.
  destroy(p);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hprobe);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(Handle<GameObject>(c).get(), nullptr) << "a handle made after the destroy is empty too";
  EXPECT_EQ(GameObject::findInScenes("p/c"), nullptr);
  Engine::tick(0.1f);
  EXPECT_FALSE(hc);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  auto* o = GameObject::create("o");
  auto* a = o->addComponent<Probe>("a");
  o->addComponent<Probe>("b");
  Engine::tick(0.1f);
  journal.clear();
  destroy(a);
  // The search leaves out the destroyed component at once; the object's own list is checked after
  // the tick, when the component has been removed.
  EXPECT_EQ(o->getComponents<Probe>().size(), 1u);
  Engine::tick(0.1f);
  EXPECT_EQ(journal, (Strings{"a.onDisable", "a.onDestroy"}));
  EXPECT_EQ(o->components().size(), 1u);
}

TEST_F(Lifecycle, LoopingOverChildrenWhileDestroyingThemIsSafe) {
  auto* p = GameObject::create("p");
  for (int i = 0; i < 5; ++i) p->addChild("c" + std::to_string(i));
  // The loop walks children() while destroying its entries, so destroy must not disturb that
  // range. Searches miss the children straight away, and the count is down to zero after the tick.
  for (const auto& child : p->children()) destroy(child.get());
  EXPECT_EQ(p->find("c3"), nullptr);
  Engine::tick(0.1f);
  EXPECT_EQ(p->childCount(), 0u);
}

struct Marker : Component {};
struct Other : Component {};

TEST_F(Lifecycle, ComponentsAreFoundOnTheObjectInChildrenAndInParents) {
  auto* root = GameObject::create("root");
  auto* mid = root->addChild("mid");
  auto* leaf = mid->addChild("leaf");
  auto* m = leaf->addComponent<Marker>();
  auto* o = root->addComponent<Other>();
  // find takes a path below the object and leaves out its own name, while findInScenes and path()
  // begin with the root's name.
  EXPECT_EQ(root->find("mid/leaf"), leaf);
  EXPECT_EQ(GameObject::findInScenes("root/mid/leaf"), leaf);
  EXPECT_EQ(root->find("mid/nope"), nullptr);
  EXPECT_EQ(leaf->path(), "root/mid/leaf");
  EXPECT_EQ(root->getComponentInChildren<Marker>(), m);
  EXPECT_EQ(leaf->getComponentInParent<Other>(), o);
  EXPECT_EQ(leaf->getComponent<Other>(), nullptr);
  mid->setActive(false);
  // The search skips inactive objects unless true is passed. "leaf" counts as inactive here
  // because its parent is off.
  EXPECT_EQ(root->getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<Marker>(true), m);
  // Asking for the base type finds both components: Marker on "leaf" and Other on "root" itself.
  EXPECT_EQ(root->getComponentsInChildren<Component>(true).size(), 2u);
}

TEST_F(Lifecycle, ReparentingAndSiblingOrder) {
  auto* a = GameObject::create("a");
  auto* b = GameObject::create("b");
  auto* x = a->addChild("x");
  auto* y = a->addChild("y");
  auto* z = a->addChild("z");
  // The order goes from x, y, z to z, x, y, which puts x at index 1; moving y to index 0 then
  // gives y, z, x.
  z->setAsFirstSibling();
  EXPECT_EQ(a->child(0), z);
  EXPECT_EQ(x->siblingIndex(), 1);
  y->setSiblingIndex(0);
  EXPECT_EQ(a->child(0), y);
  // x is a child of a, so the move would close a loop; it is refused and reported as false.
  EXPECT_FALSE(a->setParent(x)) << "no cycles";
  b->setActive(false);
  x->addComponent<Probe>("x");
  journal.clear();
  // Moving an active object under an inactive parent disables its components, just as switching it
  // off would.
  EXPECT_TRUE(x->setParent(b));
  EXPECT_EQ(x->parent(), b);
  EXPECT_FALSE(x->activeInHierarchy());
  EXPECT_EQ(journal, (Strings{"x.onDisable"}));
  // A null parent makes x a root object again; without the inactive parent it is active, and it
  // stays in the same scene as a.
  EXPECT_TRUE(x->setParent(nullptr));
  EXPECT_TRUE(x->activeInHierarchy());
  EXPECT_EQ(x->scene(), a->scene());
}

struct Spinner : Cloneable<Spinner> {
  float speed = 1.0f;
  Handle<GameObject> target;
  // A plain copy of the field would still point into the template; the map turns that reference
  // into its counterpart in the new tree.
  void onCloned(const CloneMap& map) override { target = map.map(target); }
};

TEST_F(Lifecycle, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
  auto* tmpl = GameObject::create("row");
  tmpl->rectTransform().setAnchoredPosition({3, 4});
  auto* icon = tmpl->addChild("icon");
  icon->setActive(false);
  auto* s = tmpl->addComponent<Spinner>();
  s->speed = 7.0f;
  s->target = icon;
  // Probe does not derive from Cloneable, so the copy is made without it.
  tmpl->addComponent<Probe>("not cloned");
  auto* list = GameObject::create("list");
  auto* copy = instantiate(tmpl, list);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), list);
  EXPECT_EQ(copy->rectTransform().anchoredPosition(), Vector2(3, 4));
  auto* cs = copy->getComponent<Spinner>();
  ASSERT_NE(cs, nullptr);
  EXPECT_EQ(cs->speed, 7.0f);
  // The reference leads to the copy's own icon, not to the template's.
  EXPECT_EQ(cs->target.get(), copy->find("icon"));
  EXPECT_FALSE(copy->find("icon")->activeSelf());
  EXPECT_EQ(copy->getComponent<Probe>(), nullptr);
}

}  // namespace
