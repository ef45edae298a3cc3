#include <gtest/gtest.h>

#include "platform/core/testing.h"
#include "platform/core/tests/probe.h"

namespace eng {
namespace {

using testing::Journal;
using testing::Probe;
using J = std::vector<std::string>;

class Lifecycle : public EngineTest {
 protected:
  ~Lifecycle() override { engine_.reset(); }  // the probes write into j until the end
  Journal j;
  // Registers a scene "a" built by fn and loads it.
  void loadScene(std::function<void(Engine&)> fn) {
    engine().scenes.add(0, "a", std::move(fn));
    engine().loadNow(0);
  }
};

TEST_F(Lifecycle, SceneLoadCreatesAllBeforeAnyStartAndSkipsDisabledStart) {
  loadScene([&](Engine& e) {
    auto& a = e.createObject("A");
    a.add<Probe>(j, "a1");
    a.add<Probe>(j, "a2").setEnabled(false);
    auto& b = e.createObject("B", &a);
    b.add<Probe>(j, "b");
    auto& hidden = e.createObject("Hidden");
    hidden.setActive(false);
    hidden.add<Probe>(j, "h");
  });
  EXPECT_EQ(j, (J{"a1.created", "a1.enabled", "a2.created", "b.created", "b.enabled"}));
  j.clear();
  frames(1);
  EXPECT_EQ(j, (J{"a1.start", "b.start"}));  // a2 is disabled: created, never started
  j.clear();
  engine().findPath("A")->get<Probe>();
  auto* a2 = engine().findPath("A")->getAllInChildren<Probe>()[1];
  a2->setEnabled(true);
  frames(1);
  EXPECT_EQ(j, (J{"a2.enabled", "a2.start"}));
}

TEST_F(Lifecycle, FrameStepsRunInContractOrder) {
  loadScene([&](Engine& e) { e.createObject("A").add<Probe>(j, "p", true); });
  frames(1, 0.02f);  // exactly one fixed step
  EXPECT_EQ(j, (J{"p.created", "p.enabled", "p.start", "p.fixed", "p.update", "p.afterUpdate", "p.gui"}));
}

TEST_F(Lifecycle, ActivationEnablingAndDestruction) {
  Probe* p = nullptr;
  loadScene([&](Engine& e) {
    auto& root = e.createObject("Root");
    auto& child = e.createObject("Child", &root);
    p = &child.add<Probe>(j, "c");
    root.setActive(false);
  });
  EXPECT_TRUE(j.empty());  // inactive in the hierarchy: nothing created yet
  Object& root = *engine().findPath("Root");
  struct Step {
    std::function<void()> act;
    J expect;
  };
  std::vector<Step> steps = {
      {[&] { root.setActive(true); }, {"c.created", "c.enabled"}},
      {[&] { frames(1); }, {"c.start"}},
      {[&] { p->setEnabled(false); }, {"c.disabled"}},
      {[&] { p->setEnabled(false); }, {}},
      {[&] { p->setEnabled(true); }, {"c.enabled"}},
      {[&] { root.setActive(false); }, {"c.disabled"}},
      {[&] { p->setEnabled(false); }, {}},  // inactive object: no step
      {[&] { root.setActive(true); }, {}},  // and still disabled
      {[&] { p->setEnabled(true); }, {"c.enabled"}},
      {[&] { engine().destroy(root); }, {}},  // deferred to the end of the frame
      {[&] { frames(1); }, {"c.disabled", "c.destroyed"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    j.clear();
    steps[i].act();
    EXPECT_EQ(j, steps[i].expect) << "step " << i;
  }
}

TEST_F(Lifecycle, InstantiateFillsTheTemplateBeforeCreation) {
  loadScene([](Engine&) {});
  int seenField = -1;
  struct Reader : Behaviour {
    ENG_BEHAVIOUR(Reader)
    int value = 0;
    int* seen = nullptr;
    void created() override { *seen = value; }
  };
  Template t = [&](Object& o) {
    o.name = "Made";
    auto& r = o.add<Reader>();
    r.seen = &seenField;
    r.value = 7;  // set after add, as a scene sets fields
  };
  Object& made = engine().instantiate(t, {1, 2, 3}, quatFromEuler({0, 90, 0}));
  EXPECT_EQ(seenField, 7);
  EXPECT_EQ(made.transform.position(), glm::vec3(1, 2, 3));
}

TEST_F(Lifecycle, DestroyedReferencesReadAsMissing) {
  loadScene([&](Engine& e) { e.createObject("A").add<Probe>(j, "p"); });
  Object* a = engine().findPath("A");
  Ref<Object> obj(a);
  Ref<Probe> beh(a->get<Probe>());
  ASSERT_TRUE(obj && beh);
  engine().destroy(*a);
  EXPECT_TRUE(obj) << "destroy waits for the end of the frame";
  frames(1);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(beh, nullptr);
  EXPECT_EQ(engine().findPath("A"), nullptr);

  // A behaviour destroyed on its own leaves its object alive.
  auto& b = engine().createObject("B");
  Ref<Probe> bp(&b.add<Probe>(j, "bp"));
  engine().destroy(*bp);
  frames(1);
  EXPECT_EQ(bp, nullptr);
  EXPECT_EQ(b.get<Probe>(), nullptr);
  EXPECT_NE(engine().findPath("B"), nullptr);
}

// A Ref keeps the plain pointer as well; it must never lead to what is now
// at that address, nor come back through a copy or a base-class Ref.
TEST_F(Lifecycle, StaleReferencesStayMissingWhateverComesAfter) {
  loadScene([&](Engine& e) { e.createObject("A").add<Probe>(j, "p"); });
  Object* a = engine().findPath("A");
  Ref<Object> obj(a);
  Ref<Probe> beh(a->get<Probe>());
  Ref<Behaviour> asBase(beh);  // made while alive
  ASSERT_TRUE(asBase);
  engine().destroy(*a);
  frames(1);
  Ref<Behaviour> afterwards(beh);  // made once gone
  Ref<Object> copy = obj;
  // New objects, likely in the freed memory.
  for (int i = 0; i < 8; ++i) engine().createObject("A").add<Probe>(j, "q");
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(beh, nullptr);
  EXPECT_EQ(asBase, nullptr);
  EXPECT_EQ(afterwards, nullptr);
  EXPECT_NE(engine().findPath("A"), nullptr);

  Ref<Object> live(engine().findPath("A"));
  ASSERT_TRUE(live);
  live.reset();
  EXPECT_EQ(live, nullptr);
}

// get<T> remembers its answers; each of these must make it look again.
TEST_F(Lifecycle, ComponentLookupFollowsAddsAndDestroys) {
  struct Marker : Behaviour {
    const char* className() const override { return "Marker"; }
  };
  loadScene([&](Engine& e) { e.createObject("A").add<Probe>(j, "first"); });
  Object& a = *engine().findPath("A");
  EXPECT_EQ(a.get<Marker>(), nullptr);
  Marker& m = a.add<Marker>();
  EXPECT_EQ(a.get<Marker>(), &m) << "a component added after a miss is found";
  EXPECT_EQ(a.get<Behaviour>(), a.get<Probe>()) << "a base class finds the first behaviour";

  Probe& second = a.add<Probe>(j, "second");
  Probe* first = a.get<Probe>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "first");
  engine().destroy(*first);
  EXPECT_EQ(a.get<Probe>(), first) << "destroy waits for the end of the frame";
  frames(1);
  EXPECT_EQ(a.get<Probe>(), &second) << "the next one of the type takes its place";
  EXPECT_EQ(a.get<Behaviour>(), &m);
  engine().destroy(second);
  engine().destroy(m);
  frames(1);
  EXPECT_EQ(a.get<Probe>(), nullptr);
  EXPECT_EQ(a.get<Behaviour>(), nullptr);
}

TEST_F(Lifecycle, QuitRunsQuittingOnce) {
  loadScene([&](Engine& e) { e.createObject("A").add<Probe>(j, "p"); });
  frames(1);
  j.clear();
  engine().quit();
  engine().quit();
  EXPECT_EQ(j, (J{"p.quitting"}));
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(Lifecycle, FindByTagSeesActiveObjectsOnlyAndChildrenSearchIsDepthFirst) {
  loadScene([&](Engine& e) {
    auto& a = e.createObject("A");
    a.tag = "Player";
    a.setActive(false);
    auto& b = e.createObject("B");
    b.tag = "Player";
    auto& b1 = e.createObject("B1", &b);
    auto& b11 = e.createObject("B11", &b1);
    b11.add<Probe>(j, "deep");
    auto& b2 = e.createObject("B2", &b);
    b2.add<Probe>(j, "shallow");
  });
  EXPECT_EQ(engine().findWithTag("Player")->name, "B");
  EXPECT_EQ(engine().findAllWithTag("Player").size(), 1u);
  EXPECT_EQ(engine().findWithTag("player"), nullptr) << "tags are case-sensitive";
  Object& b = *engine().findPath("B");
  EXPECT_EQ(b.getInChildren<Probe>()->name, "deep");
  engine().findPath("B/B1")->setActive(false);
  EXPECT_EQ(b.getInChildren<Probe>()->name, "shallow");
}

TEST_F(Lifecycle, SurvivingObjectsCrossSceneLoads) {
  engine().scenes.add(0, "a", [&](Engine& e) {
    auto& keep = e.createObject("Music");
    keep.add<Probe>(j, "keep");
    e.dontDestroyOnLoad(keep);
    e.createObject("Local").add<Probe>(j, "local");
  });
  engine().scenes.add(1, "b", [&](Engine& e) { e.createObject("Other").add<Probe>(j, "other"); });
  engine().loadNow(0);
  frames(1);
  j.clear();
  engine().scenes.load("b");
  frames(1);
  EXPECT_EQ(j, (J{"local.disabled", "local.destroyed", "other.created", "other.enabled", "other.start"}));
  EXPECT_NE(engine().findPath("Music"), nullptr);
  EXPECT_EQ(engine().findPath("Local"), nullptr);
  EXPECT_EQ(engine().scenes.activeName(), "b");
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The frame loop stops visiting a behaviour for the steps it does not have;
// each step it does have still runs every frame, however many of the others
// it lacks, and a subclass keeps the steps of its parent.
struct OnlyFixed : Behaviour {
  ENG_BEHAVIOUR(OnlyFixed)
  int n = 0;
  void fixedStep() override { ++n; }
};
struct OnlyUpdate : Behaviour {
  ENG_BEHAVIOUR(OnlyUpdate)
  int n = 0;
  void update() override { ++n; }
};
struct OnlyAfter : Behaviour {
  ENG_BEHAVIOUR(OnlyAfter)
  int n = 0;
  void afterUpdate() override { ++n; }
};
struct OnlyGui : Behaviour {
  ENG_BEHAVIOUR(OnlyGui)
  int n = 0;
  void gui() override { ++n; }
};
struct UpdateAndGui : OnlyUpdate {
  ENG_BEHAVIOUR(UpdateAndGui)
  int guis = 0;
  void gui() override { ++guis; }
};

TEST_F(Lifecycle, EachStepKeepsRunningForTheBehavioursThatHaveIt) {
  auto& o = engine().createObject("o");
  auto& fixed = o.add<OnlyFixed>();
  auto& update = o.add<OnlyUpdate>();
  auto& after = o.add<OnlyAfter>();
  auto& gui = o.add<OnlyGui>();
  auto& both = o.add<UpdateAndGui>();
  frames(1);  // starts, and the first steps
  const int u0 = update.n, a0 = after.n, g0 = gui.n, b0 = both.n, bg0 = both.guis;
  ASSERT_EQ(u0, 1);
  for (int f = 1; f <= 5; ++f) {
    const int fixedBefore = fixed.n;
    engine().frame(Time::kFixedStep);  // one fixed step a frame
    SCOPED_TRACE(f);
    EXPECT_EQ(fixed.n, fixedBefore + 1);
    EXPECT_EQ(update.n, u0 + f);
    EXPECT_EQ(after.n, a0 + f);
    EXPECT_EQ(gui.n, g0 + f);
    EXPECT_EQ(both.n, b0 + f);
    EXPECT_EQ(both.guis, bg0 + f);
  }
  // Switched off and on again, it is visited again.
  update.setEnabled(false);
  engine().frame(Time::kFixedStep);
  EXPECT_EQ(update.n, u0 + 5);
  update.setEnabled(true);
  engine().frame(Time::kFixedStep);
  EXPECT_EQ(update.n, u0 + 6);
}

// A service made lazily from inside another's hook (the first sound adds the
// audio service) joins the frame without upsetting the one being called.
TEST(Subsystems, OneAddedDuringAHookJoinsTheFrame) {
  struct Late : Subsystem {
    explicit Late(Engine&) {}
    int renders = 0;
    void render() override { ++renders; }
  };
  struct Early : Subsystem {
    explicit Early(Engine& e) : engine(e) {}
    Engine& engine;
    void readInput() override { engine.subsystem<Late>(); }
  };
  Engine e;
  e.subsystem<Early>();
  for (int i = 0; i < 3; ++i) e.frame(1.0f / 60);
  ASSERT_NE(e.findSubsystem<Late>(), nullptr);
  EXPECT_EQ(e.findSubsystem<Late>()->renders, 3);
}

// The answer to "which service is a T" follows the list of services: a miss
// asked before a service joins, one taken out, one put back in its place, and
// a base class asked for finds its derived service.
TEST(Subsystems, FindingOneFollowsAddsAndRemoves) {
  struct Base : Subsystem {};
  struct Derived : Base {};
  struct Other : Subsystem {};
  Engine e;
  EXPECT_EQ(e.findSubsystem<Base>(), nullptr);
  Derived first, second;
  e.addSubsystem(&first);
  EXPECT_EQ(e.findSubsystem<Base>(), &first);
  EXPECT_EQ(e.findSubsystem<Derived>(), &first);
  EXPECT_EQ(e.findSubsystem<Other>(), nullptr);
  e.removeSubsystem(&first);
  EXPECT_EQ(e.findSubsystem<Base>(), nullptr);
  e.addSubsystem(&second);
  EXPECT_EQ(e.findSubsystem<Derived>(), &second);
  Other other;
  e.addSubsystem(&other);
  EXPECT_EQ(e.findSubsystem<Other>(), &other);
  EXPECT_EQ(e.findSubsystem<Base>(), &second);
  e.removeSubsystem(&second);
  e.removeSubsystem(&other);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// An engine that ends with several surviving objects (the music and the
// touch dispatcher) destroys every one of them.
TEST(EngineEnd, EverySurvivingObjectIsDestroyedWithTheEngine) {
  J j;
  {
    Engine e;
    for (const char* name : {"Music", "TouchHandler", "Third"}) {
      auto& o = e.createObject(name);
      o.add<Probe>(j, name);
      e.dontDestroyOnLoad(o);
    }
    j.clear();
  }
  EXPECT_EQ(j, (J{"Music.disabled", "Music.destroyed", "TouchHandler.disabled", "TouchHandler.destroyed",
                  "Third.disabled", "Third.destroyed"}));
}

TEST(EngineCurrent, ANestedEngineHandsCurrentBack) {
  Engine outer;
  {
    Engine inner;
    EXPECT_EQ(&Engine::current(), &inner);
  }
  EXPECT_EQ(&Engine::current(), &outer);
  // Out of order: the older one goes first, the newer stays current.
  auto first = std::make_unique<Engine>();
  auto second = std::make_unique<Engine>();
  first.reset();
  EXPECT_EQ(&Engine::current(), second.get());
  second.reset();
  EXPECT_EQ(&Engine::current(), &outer);
}

}  // namespace
}  // namespace eng
