#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <sstream>

#include "platform/app/script.h"
#include "platform/core/clock.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"

namespace {
struct Racer : eng::Behaviour {
  ENG_BEHAVIOUR(Racer)
  static bool st;
  bool MissionComplete = false;
  int laps = 0;
  float speed = 0;
  std::string label;
  eng::Ref<eng::Object> Panel;
  void describe(eng::Describer& d) override {
    d.field("MissionComplete", MissionComplete);
    d.field("laps", laps);
    d.field("speed", speed);
    d.field("label", label);
    d.field("Panel", Panel);
    d.op("finish", &Racer::finish);
    d.op("lap", &Racer::lap);
    d.op("shout", [] { eng::Log::info("Racer shouts"); });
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
    startLogJournal();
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
      {"pref set cash int -2147483649", 2, "\"-2147483649\" is not an int"},
      {"pref set cash int 2147483648", 2, "\"2147483648\" is not an int"},
      {"pref set cash int -2147483648\nexpect pref:cash == 0", 1, "pref:cash is -2147483648"},
      // What an error quotes keeps it on one line: breaks and tabs are written out.
      {"load level1\nexpect Racer.label == \"a\\nb\\nc\"", 1, "expect Racer.label == a\\nb\\nc failed"},
      {"load level1\nset Racer.label \"x\ty\"\nexpect Racer.label == z", 1, "Racer.label is x\\ty"},
      {"expect scene == \"a\x01" "b\"", 1, "expect scene == a\\x01b failed"},
      {"lod\x7f", 2, "unknown command \"lod\\x7f\""},
      {"pref set cash long 5", 2, "pref type must be int, float or string"},
      {"expect scene ~ menu", 2, "usage: expect EXPR OP VALUE"},
      {"print \"unclosed", 2, "a quote is not closed"},
      {"click Canvas/Play", 2, "command \"click\" is not available yet"},
      // Lengths of time that do not fit in frames, or are not times at all.
      {"seconds 1e30", 2, "t.script:1: \"1e30\" seconds is too long: at most"},
      {"seconds 3e38", 2, "seconds is too long"},
      {"seconds 1e39", 2, "\"1e39\" seconds is too long"},
      {"until scene == menu within 1e39", 2, "\"1e39\" seconds is too long"},
      {"until scene == menu within 1e12", 2, "\"1e12\" seconds is too long"},
      {"seconds nan", 2, "\"nan\" is not a number of seconds"},
      {"seconds -1", 2, "\"-1\" is not a number of seconds"},
      {"until scene == menu within inf", 2, "\"inf\" is not a number of seconds"},
      // set
      {"set Racer.laps", 2, "usage: set TARGET VALUE"},
      {"load level1\nset Racer.laps many", 2, "t.script:2: set Racer.laps: \"many\" does not fit the field"},
      {"set Nobody.x 1", 2, "no behaviour of class Nobody"},
      {"load level1\nset Racer.nofield 1", 2, "class Racer has no field \"nofield\""},
      {"set Racer.nostatic 1", 2, "class Racer has no static \"nostatic\""},
      {"load level1\nset tag:Player.wings 1", 2, "object \"Car\" has no field \"wings\""},
      {"load level1\nset tag:Player.active maybe", 2, "\"maybe\" is not true or false"},
      {"set timescale -1", 2, "set timescale: \"-1\" is not a number from 0 to 100"},
      {"set volume 2", 2, "is not a number from 0 to 1"},
      {"set laps 2", 2, "usage: set Class.field VALUE"},
      // watch
      {"watch scene ~ menu", 2, "usage: watch EXPR OP VALUE"},
      {"watch scene == level1", 1, ": scene is menu, expected == level1"},
      {"unwatch scene", 2, "unwatch: nothing watches scene"},
      {"load level1\nwatch Racer.laps == 0\nload #0\nframes 1", 2, "watch Racer.laps == 0 at frame"},
      // expect log, clock, quotes
      {"expect log \"never said\"", 1, "expect log \"never said\" failed: no such line"},
      {"load level1\ncall Racer.shout\nexpect log shouts\nexpect log shouts", 1, "t.script:4: expect log"},
      {"clock set yesterday", 2, "clock set: \"yesterday\" is not a time"},
      {"clock advance soon", 2, "clock advance: \"soon\" is not a number of seconds"},
      {"clock advance 1e300", 2, "is not a number of seconds"},
      {"clock spin", 2, "usage: clock set ISO-TIME | clock advance SECONDS"},
      {"print \"a\\qb\"", 2, "unknown escape \"\\q\""},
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

// The longest time the refusal names is accepted, at every frame time, and
// anything past it is refused: `until ... within` stops at once where its
// condition already holds, so the bound is tried without running the frames.
TEST_F(ScriptTest, TheLongestTimeAcceptedIsTheOneTheRefusalNames) {
  for (float frameTime : {1e-4f, 1.0f / 60, 0.05f, 1.0f}) {
    SCOPED_TRACE(frameTime);
    auto runAt = [&](const std::string& text) {
      out.str("");
      err.str("");
      return runScript(engine(), text, "t.script", out, err, frameTime);
    };
    ASSERT_EQ(runAt("seconds 1e30"), 2);
    const std::string said = err.str();
    const size_t at = said.find("at most ");
    ASSERT_NE(at, std::string::npos) << said;
    const double most = std::strtod(said.c_str() + at + 8, nullptr);
    EXPECT_GT(most, 1e8 * frameTime * 0.999);
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", most);
    EXPECT_EQ(runAt(std::string("until scene == menu within ") + text), 0) << err.str();
    std::snprintf(text, sizeof text, "%.3f", most + 0.01);
    EXPECT_EQ(runAt(std::string("until scene == menu within ") + text), 2) << text;
    EXPECT_NE(err.str().find("seconds is too long"), std::string::npos) << err.str();
  }
}

TEST_F(ScriptTest, SetWritesFieldsStaticsAndFlagsInTheirOwnTypes) {
  int rc = run(R"(load level1
set Racer.laps 4
expect Racer.laps == 4
set Racer.st true
expect Racer.st == true
set tag:Player.speed 7
expect Racer.speed == 7
set path:Canvas/Pause.Panel.active true
expect path:Canvas/Pause.Panel.active == true
set Racer.Panel.active false
expect path:Canvas/Pause.Panel.active == false
set Racer.label "Get\nReward !"
expect Racer.label == "Get\nReward !"
set timescale 0
set Racer.speed 0.1
print Racer.speed
print Racer.speed exact
set Racer.speed -2.5
)");
  ASSERT_EQ(rc, 0) << err.str();
  EXPECT_NE(out.str().find("Racer.speed = 0.1\nRacer.speed = 0.100000001\n"), std::string::npos)
      << "exact prints every digit the float holds: " << out.str();
  auto* racer = engine().findObjectOfType<Racer>();
  ASSERT_NE(racer, nullptr);
  EXPECT_EQ(racer->laps, 4);
  EXPECT_TRUE(Racer::st);
  EXPECT_FLOAT_EQ(racer->speed, -2.5f) << "set after the frames it ran: no frame ran since";
  EXPECT_EQ(racer->label, "Get\nReward !") << "a real line break";
  EXPECT_EQ(engine().time.timeScale(), 0.0f);
}

TEST_F(ScriptTest, AWatchHoldsEveryFrameUntilUnwatchedAndNamesTheFrameItBroke) {
  // Racer.speed grows by one each frame: the watch breaks on the frame it reaches 50.
  int rc = run("load level1\nwatch Racer.speed < 50\nwatch scene == level1\nframes 20\nframes 100");
  ASSERT_EQ(rc, 1);
  auto* racer = engine().findObjectOfType<Racer>();
  ASSERT_NE(racer, nullptr);
  EXPECT_FLOAT_EQ(racer->speed, 50.0f) << "the run stops on the frame that broke it";
  const std::string frame = std::to_string(engine().time.frameCount());
  EXPECT_NE(err.str().find("t.script:5: watch Racer.speed < 50 broke at frame " + frame +
                           ": Racer.speed is 50, expected < 50"),
            std::string::npos)
      << err.str();
  // Unwatched, it no longer holds the run back; the other watch still does.
  EXPECT_EQ(run("load level1\nwatch Racer.speed < 50\nwatch scene == level1\nunwatch Racer.speed\nframes 100"), 0)
      << err.str();
  EXPECT_EQ(run("load level1\nwatch Racer.speed < 50\nunwatch\nframes 100\nload #0\nframes 1"), 0) << err.str();
}

TEST_F(ScriptTest, ExpectLogSeesLinesSinceTheLastCheckAndClockPinsTheWallClock) {
  EXPECT_EQ(run("load level1\ncall Racer.shout\nexpect log \"Racer shouts\"\ncall Racer.shout\nexpect log shouts"), 0)
      << err.str();
  int64_t t = 0;
  ASSERT_TRUE(clock::parseIso("2026-12-23T10:00:00Z", t));
  EXPECT_EQ(run("clock set 2026-12-23T10:00:00Z\nclock advance 90.5"), 0) << err.str();
  EXPECT_TRUE(clock::pinned());
  EXPECT_EQ(clock::utcMicros(), t + 90'500'000);
  EXPECT_EQ(run("clock advance -0.5\nprint clock"), 0) << err.str();
  EXPECT_EQ(clock::utcMicros(), t + 90'000'000);
  clock::setLocalOffset(3600);
  EXPECT_EQ(run("print clock"), 0);
  EXPECT_EQ(out.str(), "clock = 2026-12-23T11:01:30\n") << "local time, as clock set reads it";
}

TEST_F(ScriptTest, QuotedWordsKeepSpacesAndTakeEscapes) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {R"(expect a == "two words")", {"expect", "a", "==", "two words"}},
      {R"(x "Get\nReward !")", {"x", "Get\nReward !"}},
      {R"(x "say \"go\"" "a\\b")", {"x", "say \"go\"", "a\\b"}},
      {R"(x a\nb)", {"x", "a\\nb"}},  // outside quotes a backslash is a backslash
      {R"(x "")", {"x", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitWords(c.line), c.words) << c.line;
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
