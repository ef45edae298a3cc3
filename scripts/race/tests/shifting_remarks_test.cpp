#include "scripts/race/shifting_remarks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/animation.h"
#include "platform/core/describe.h"
#include "platform/core/testing.h"
#include "platform/ui/button.h"
#include "platform/vehicle/vehicle_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/drifting.h"

namespace {

constexpr float kDt = 1.0f / 64.0f;

struct Gauge {
  eng::Object* car = nullptr;
  eng::VehicleController* vc = nullptr;
  Drifting* drift = nullptr;
  eng::Object *needle = nullptr, *early = nullptr, *late = nullptr, *perfect = nullptr;
  eng::Object *green = nullptr, *red = nullptr, *booster = nullptr, *eff = nullptr;
  eng::Animation* driver = nullptr;
  eng::BoostButton* boost = nullptr;
  eng::Button* button = nullptr;
};

// One gauge with its car, driver and booster. The first player's gauge
// watches "Player" and "driver", the second's "player1" and "driver1".
template <class G>
Gauge buildGauge(eng::Engine& e, bool second, bool withEffect) {
  Gauge g;
  auto obj = [&](const char* name, bool active) {
    eng::Object& o = e.createObject(name);
    o.setActive(active);
    return &o;
  };
  g.car = obj("Car", true);
  g.car->tag = second ? "player1" : "Player";
  g.vc = &g.car->add<eng::VehicleController>();
  if (!second) g.drift = &g.car->add<Drifting>();
  eng::Object* driver = obj("Driver", true);
  driver->tag = second ? "driver1" : "driver";
  g.driver = &driver->add<eng::Animation>();
  for (const char* clip : {"gearshifting", "normal"}) {
    auto c = std::make_shared<eng::AnimationClip>(clip, eng::WrapMode::Loop);
    c->position("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}});
    g.driver->addClip(c);
  }
  if (withEffect) {
    g.eff = obj("BoostEffect", true);
    g.eff->tag = "eff";
  }
  g.needle = obj("Needle", true);
  g.early = obj("Early", false);
  g.late = obj("Late", false);
  g.perfect = obj("Perfect", false);
  g.green = obj("GreenBar", true);
  g.red = obj("RedBar", true);
  g.booster = obj("Booster", true);
  g.boost = &g.booster->add<eng::BoostButton>();
  g.button = &g.booster->add<eng::Button>();

  G& gauge = e.createObject("Gauge").add<G>();
  gauge.needle = g.needle;
  gauge.Early = g.early;
  gauge.Late = g.late;
  gauge.Perfect = g.perfect;
  gauge.GreenBar = g.green;
  gauge.RedBar = g.red;
  gauge.booster = g.booster;
  return g;
}

class ShiftingRemarksTest : public eng::EngineTest {
 protected:
  template <class G = ShiftingRemarks>
  void load(const char* scene, bool withEffect = true) {
    const bool second = std::is_same_v<G, otherShiftingRemarks>;
    const int index = std::string(scene) == "level11" ? 15 : 3;
    engine().scenes.add(index, scene, [=, this](eng::Engine& e) {
      g = buildGauge<G>(e, second, withEffect);
      gauge = e.findBehaviour(G::staticClassName());
    });
    engine().loadNow(index);
    frames(1, kDt);
  }
  // Puts the needle at local z angle z. The Euler round trip can miss by an
  // ulp, so the nearest float that reads back exactly as z is used; a window
  // bound must be hit exactly, any other angle may read back a hair off.
  void setNeedle(float z) {
    float up = z, down = z;
    for (int k = 0; k < 32; ++k) {
      for (float candidate : {up, down}) {
        g.needle->transform.setLocalEulerAngles({0.0f, 0.0f, candidate});
        if (g.needle->transform.localEulerAngles().z == z) return;
      }
      up = std::nextafter(up, 1000.0f);
      down = std::nextafter(down, 0.0f);
    }
    g.needle->transform.setLocalEulerAngles({0.0f, 0.0f, z});
    for (float bound : {225.0f, 238.0f, 295.0f, 303.0f})
      if (z == bound) FAIL() << "no needle rotation reads back exactly as the bound " << z;
  }
  bool checker() { return std::get<bool>(eng::findField(*gauge, "checker")->get()); }
  std::string shownRemark() {
    std::string shown;
    for (auto [o, name] : {std::pair{g.early, "Early"}, std::pair{g.late, "Late"}, std::pair{g.perfect, "Perfect"}})
      if (o->activeSelf()) shown += shown.empty() ? name : std::string("+") + name;
    return shown;
  }

  Gauge g;
  eng::Behaviour* gauge = nullptr;
};

struct JudgeCase {
  const char* scene;
  float z;
  const char* remark;
};

TEST_F(ShiftingRemarksTest, ShiftIsJudgedAgainstTheWindowOnceAndReleasedHalfASecondLater) {
  // A needle exactly on a bound is outside the open window: the lower bound
  // counts as late, the upper as early, and the judgement is released as usual.
  const JudgeCase cases[] = {
      {"level1", 230, "Perfect"}, {"level1", 240, "Early"}, {"level1", 220, "Late"},
      {"level1", 225, "Late"},    {"level1", 238, "Early"}, {"level11", 300, "Perfect"},
      {"level11", 230, "Late"},   {"level11", 295, "Late"}, {"level11", 303, "Early"},
  };
  for (const JudgeCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.z));
    load(c.scene);
    setNeedle(c.z);
    frames(1, kDt);
    EXPECT_EQ(shownRemark(), "");
    EXPECT_FALSE(checker());

    g.vc->isShifting = true;
    frames(1, kDt);
    EXPECT_EQ(shownRemark(), c.remark);
    EXPECT_TRUE(checker());
    EXPECT_EQ(g.driver->playing(), "gearshifting");
    setNeedle(c.z - 20.0f);  // the needle moves on: the judgement stands
    frames(1, kDt);
    EXPECT_EQ(shownRemark(), c.remark);

    g.vc->isShifting = false;
    frames(static_cast<int>(0.4f / kDt), kDt);
    EXPECT_EQ(shownRemark(), c.remark);
    frames(static_cast<int>(0.15f / kDt), kDt);
    EXPECT_EQ(shownRemark(), "");
    EXPECT_FALSE(checker());
    EXPECT_EQ(g.driver->playing(), "normal");
  }
}

TEST_F(ShiftingRemarksTest, AGearChangeOutlastingTheRemarkIsJudgedAgain) {
  load("level1");
  setNeedle(240);
  g.vc->isShifting = true;
  frames(1, kDt);
  ASSERT_EQ(shownRemark(), "Early");
  setNeedle(230);
  frames(static_cast<int>(0.55f / kDt), kDt);
  EXPECT_EQ(shownRemark(), "Perfect");
  EXPECT_TRUE(checker());
}

TEST_F(ShiftingRemarksTest, BarsShowWhereTheNeedleStands) {
  struct Case {
    float z;
    bool green, red;
  };
  load("level1");
  // Short of the window both, inside it green, past it red; a bound keeps the last.
  for (Case c : {Case{250, true, true}, Case{230, true, false}, Case{220, false, true}, Case{225, false, true},
                 Case{230, true, false}, Case{238, true, false}}) {
    SCOPED_TRACE(c.z);
    setNeedle(c.z);
    frames(1, kDt);
    EXPECT_EQ(g.green->activeSelf(), c.green);
    EXPECT_EQ(g.red->activeSelf(), c.red);
  }
}

TEST_F(ShiftingRemarksTest, BoosterFollowsGearDriftAndScene) {
  struct Case {
    const char* scene;
    int gear;
    bool drifted;
    bool effect;
    bool offered;
  };
  const Case cases[] = {
      {"level1", 2, true, true, false},  {"level1", 3, false, true, false}, {"level1", 3, true, true, true},
      {"level1", 5, true, false, true},  {"level1", 1, true, false, false}, {"level11", 3, false, true, true},
      {"level11", 2, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " gear " + std::to_string(c.gear) + (c.drifted ? " drifted" : "") +
                 (c.effect ? "" : " no eff"));
    load(c.scene, c.effect);
    g.vc->gear = c.gear;
    g.drift->Drifted = c.drifted;
    frames(1, kDt);
    EXPECT_EQ(g.booster->activeSelf(), c.offered);
    EXPECT_EQ(g.boost->isEnabled(), c.offered);
    EXPECT_EQ(g.button->interactable, c.offered);
    if (c.effect) {
      EXPECT_EQ(g.eff->activeSelf(), c.offered);
    }
  }
}

TEST_F(ShiftingRemarksTest, SecondPlayersGaugeUsesItsOwnCarWindowAndBoosterRule) {
  load<otherShiftingRemarks>("level11");
  g.vc->gear = 3;  // no drift needed
  setNeedle(300);
  frames(1, kDt);
  EXPECT_TRUE(g.booster->activeSelf());
  EXPECT_TRUE(g.eff->activeSelf());
  EXPECT_TRUE(g.green->activeSelf());
  EXPECT_FALSE(g.red->activeSelf());
  g.vc->isShifting = true;
  frames(1, kDt);
  EXPECT_EQ(shownRemark(), "Perfect");
  EXPECT_EQ(g.driver->playing(), "gearshifting");
}

}  // namespace
