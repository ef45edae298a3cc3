#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/script.h"
#include "platform/core/describe.h"
#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"

namespace {
struct Racer : eng::Behaviour {
  ENG_BEHAVIOUR(Racer)
  static bool st;
  bool MissionComplete = false;
  int laps = 0;
  float speed = 0;
  eng::Ref<eng::Object> Panel;
  void describe(eng::Describer& d) override {
    d.field("MissionComplete", MissionComplete);
    d.field("laps", laps);
    d.field("speed", speed);
    d.field("Panel", Panel);
    d.op("finish", &Racer::finish);
    d.op("lap", &Racer::lap);
  }
  void update() override { speed += 1.0f; }
  void finish() {
    MissionComplete = true;
    if (Panel) Panel->setActive(true);
    invoke("lap", 0.5f);
  }
  void lap() { ++laps; }
};
bool Racer::st = false;
ENG_STATICS(Racer, [](eng::Describer& d) { d.field("st", Racer::st); });
}  // namespace

namespace eng {
namespace {

class ScriptTest : public EngineTest {
 protected:
  Prefs prefs;  // in memory
  std::ostringstream out, err;
  void SetUp() override {
    Prefs::setCurrent(&prefs);
    engine().scenes.add(3, "level1", [](Engine& e) {
      auto& car = e.createObject("Car");
      car.tag = "Player";
      car.transform.setPosition({2.5f, 0, 0});
      auto& canvas = e.createObject("Canvas");
      auto& panel = e.createObject("Pause.Panel", &canvas);  // a name with a dot
      panel.setActive(false);
      car.add<Racer>().Panel = Ref<Object>(&panel);
    });
    engine().scenes.add(0, "menu", [](Engine& e) { e.createObject("Menu"); });
    engine().loadNow(0);
  }
  void TearDown() override { Prefs::setCurrent(nullptr); }
  int run(const std::string& text) {
    out.str("");
    err.str("");
    return runScript(engine(), text, "t.script", out, err, 1.0f / 60);
  }
};

TEST_F(ScriptTest, DrivesAScenePrintsAndExpects) {
  int rc = run(R"(# a comment line
load level1
expect scene == level1
expect scene.index == 3
load #0          # by build index
expect scene == menu
load level1
print tag:Player.position
expect tag:Player.position.x == 2.5
expect tag:Player.local.position.z == 0
expect Racer.MissionComplete == false
expect path:Canvas/Pause.Panel.active == false
call Racer.finish
expect Racer.Panel.active == true
until Racer.laps == 1 within 1
expect Racer.speed > 10
pref set cash int 5
pref set name string "two words"
pref set sound float 0.5
expect pref:cash == 5
expect pref:name == "two words"
expect pref:sound == 0.5
expect pref:missing == none
expect Racer.st == false
frames 3
seconds 0.5
print timescale
dump
)");
  EXPECT_EQ(rc, 0) << err.str();
  EXPECT_NE(out.str().find("tag:Player.position = (2.5, 0, 0)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("timescale = 1"), std::string::npos);
  EXPECT_NE(out.str().find("  Pause.Panel"), std::string::npos) << "dump shows the hierarchy";
  EXPECT_EQ(prefs.getInt("cash"), 5);
}

TEST_F(ScriptTest, EachKindOfBadInputNamesItsLineAndExits) {
  struct Case {
    std::string script;
    int code;
    std::string message;
  };
  std::vector<Case> cases = {
      {"frames 1\nlod level1", 2, "t.script:2: unknown command \"lod\""},
      {"load nowhere", 2, "t.script:1: no scene \"nowhere\""},
      {"frames x", 2, "is not a frame count"},
      {"expect scene == level9", 1, "t.script:1: expect scene == level9 failed: scene is menu"},
      {"load level1\nexpect Racer.laps >= 1", 1, "t.script:2: expect Racer.laps >= 1 failed: Racer.laps is 0"},
      {"load level1\nuntil Racer.laps == 1 within 0.5", 1, "did not hold within 0.5 s"},
      {"expect Nobody.x == 1", 2, "no behaviour of class Nobody"},
      {"load level1\nexpect Racer.nofield == 1", 2, "class Racer has no field \"nofield\""},
      {"expect Racer.nostatic == 1", 2, "class Racer has no static \"nostatic\""},
      {"expect tag:Ghost.active == true", 2, "no active object tagged \"Ghost\""},
      {"expect path:Nope/There == 1", 2, "no object at path"},
      {"load level1\nexpect tag:Player.wings == 1", 2, "has no property or field \"wings\""},
      {"load level1\nexpect tag:Player.position.w == 1", 2, "is not an object, it has no .w"},
      {"load level1\ncall Racer.fly", 2, "class Racer has no operation \"fly\""},
      {"pref set cash int lots", 2, "\"lots\" is not an int"},
      {"pref set cash long 5", 2, "pref type must be int, float or string"},
      {"expect scene ~ menu", 2, "usage: expect EXPR OP VALUE"},
      {"print \"unclosed", 2, "a quote is not closed"},
      {"click Canvas/Play", 2, "command \"click\" is not available yet"},
  };
  for (auto& c : cases) {
    SetUp();
    int rc = run(c.script);
    EXPECT_EQ(rc, c.code) << c.script;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << "\n got: " << err.str();
    std::string text = err.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line: " << text;
  }
}

TEST_F(ScriptTest, RegisteredCommandsNamesAndFrameHooksTakePart) {
  int hookFrames = 0;
  ScriptRegistry::addCommand("honk", [](ScriptContext& ctx, const std::vector<std::string>& w) {
    if (w.size() != 2) throw ScriptError{"usage: honk N"};
    ctx.out << "honk " << w[1] << "\n";
  });
  ScriptRegistry::addName("ads.test", [](Engine&) -> std::optional<Value> { return 3; });
  int hook = ScriptRegistry::addFrameHook([&](Engine&) { ++hookFrames; });
  EXPECT_EQ(run("honk 2\nexpect ads.test == 3\nframes 4"), 0) << err.str();
  EXPECT_EQ(out.str(), "honk 2\n");
  EXPECT_EQ(hookFrames, 4);
  ScriptRegistry::removeFrameHook(hook);
  EXPECT_EQ(run("honk"), 2);
  EXPECT_NE(err.str().find("t.script:1: usage: honk N"), std::string::npos);
}

}  // namespace
}  // namespace eng
