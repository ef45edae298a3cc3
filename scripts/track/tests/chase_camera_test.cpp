#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "scripts/track/lookat.h"
#include "scripts/track/lookatmul.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

float angleBetween(glm::vec3 a, glm::vec3 b) {
  return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

class ChaseCamera : public eng::EngineTest {
 protected:
  eng::Object* car = nullptr;
  eng::Object* rival = nullptr;
  eng::Object* cam = nullptr;
  eng::Object* fwd = nullptr;
  eng::Object* orig = nullptr;
  eng::Object* back = nullptr;
  lookat* lk = nullptr;
  lookatmul* lkm = nullptr;
  eng::Object* rig = nullptr;

  void anchors(eng::Engine& e) {
    cam = &e.createObject("Camera");
    cam->transform.setPosition({6, 3, -8});
    fwd = &e.createObject("pForward");
    fwd->transform.setPosition({-5, 2, 10});
    orig = &e.createObject("pOriginal");
    orig->transform.setPosition({6, 2, -5});
    back = &e.createObject("pBackward");
    back->transform.setPosition({2, 4, -20});
  }
  void buildSingle() {
    engine().scenes.add(5, "level3", [this](eng::Engine& e) {
      car = &e.createObject("Car");
      car->tag = "Player";
      rival = &e.createObject("Rival");
      rival->tag = "Opponent";
      anchors(e);
      lk = &car->add<lookat>();
      lk->camera = cam;
      lk->pForward = fwd;
      lk->pOriginal = orig;
      lk->pBackward = back;
    });
    engine().loadNow(5);
  }
};

// The rival is placed at `before` for one frame and at `gap` for the next;
// the second frame's trend decides the anchor.
TEST_F(ChaseCamera, ChoosesTheAnchorByGapAndTrend) {
  struct Case {
    float before, gap;
    const char* anchor;  // "" = the camera stays where it is
    float heading = 30;  // the gap runs along the car's own forward axis
  };
  const Case cases[] = {
      {9, 10, "pBackward"},   // ahead and pulling away
      {11, 10, ""},           // ahead but dropping back
      {-1, -2, "pOriginal"},  // level, dropping back
      {1, 2, "pOriginal"},    // level, pulling ahead
      {-9, -10, "pForward"},  // behind and dropping back
      {-11, -10, ""},         // behind but pulling ahead
      {3, 4, "", 0},          // exactly on the band's edge (heading 0: an exact gap)
      {-3, -4, "", 0},
      {5, 5, ""},             // no trend
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " -> " << c.gap);
    buildSingle();
    car->transform.setEulerAngles({0, c.heading, 0});
    car->transform.setPosition({2.5f, 0, 100});
    const glm::vec3 f = car->transform.forward();
    rival->transform.setPosition(car->transform.position() + f * c.before + car->transform.right() * -5.0f);
    engine().frame(kDt);
    rival->transform.setPosition(car->transform.position() + f * c.gap + car->transform.right() * -5.0f);
    const glm::vec3 from = cam->transform.position();
    engine().frame(kDt);
    const glm::vec3 to = cam->transform.position();
    std::string want = c.anchor;
    if (want.empty()) {
      EXPECT_EQ(to, from);
    } else {
      eng::Object* anchor = engine().findPath(want);
      const glm::vec3 expect = from + (anchor->transform.position() - from) * (0.65f * kDt);
      EXPECT_NEAR(glm::distance(to, expect), 0.0f, 1e-4f) << want;
    }
    // Moved or not, the camera looks at the car.
    EXPECT_NEAR(angleBetween(cam->transform.forward(), car->transform.position() - to), 0.0f, 1e-3f);
  }
}

TEST_F(ChaseCamera, FindsTheOpponentByTagAndDoesNothingOnceItIsGone) {
  buildSingle();
  frames(1);
  EXPECT_EQ(lk->other.get(), rival);
  engine().destroy(*rival);
  frames(1);
  cam->transform.setPosition({40, 40, 40});
  const glm::quat turned = cam->transform.rotation();
  car->transform.setPosition({0, 0, 50});
  frames(3);
  EXPECT_EQ(cam->transform.position(), glm::vec3(40, 40, 40));
  EXPECT_EQ(cam->transform.rotation(), turned);
}

TEST_F(ChaseCamera, TwoPlayerCameraMeasuresFromTheRigAndTurnsPartOfTheWay) {
  eng::Object* leader = nullptr;
  eng::Object* stray = nullptr;
  engine().scenes.add(15, "level11", [&](eng::Engine& e) {
    leader = &e.createObject("Car1");
    leader->tag = "Player";
    leader->transform.setPosition({2.5f, 0, 20});
    rival = &e.createObject("Car2");
    rival->tag = "player1";
    rival->transform.setPosition({-2.5f, 0, 10});
    stray = &e.createObject("Stray");
    anchors(e);
    // All on one level: the look rotation is a pure turn about y, so the
    // partial turn can be read off the angle.
    cam->transform.setPosition({0, 0, 0});
    back->transform.setPosition({2, 0, -20});
    rig = &e.createObject("Rig");
    lkm = &rig->add<lookatmul>();
    lkm->self = stray;  // replaced by the first player's car before the first frame
    lkm->camera = cam;
    lkm->pForward = fwd;
    lkm->pOriginal = orig;
    lkm->pBackward = back;
  });
  engine().loadNow(15);
  const glm::vec3 from = cam->transform.position();
  const float angleBefore = angleBetween(cam->transform.forward(), leader->transform.position() - from);
  engine().frame(kDt);
  EXPECT_EQ(lkm->self.get(), leader);
  EXPECT_EQ(lkm->other.get(), rival);
  // From the rig at z 0 the follower is 10 ahead and the gap grew from 0:
  // pBackward (measured from the leader it would be 10 behind: pForward).
  const glm::vec3 to = cam->transform.position();
  const glm::vec3 expect = from + (back->transform.position() - from) * (0.65f * kDt);
  EXPECT_NEAR(glm::distance(to, expect), 0.0f, 1e-4f);
  // The turn: an eighth of the frame time of the remaining angle, not all of it.
  const float angleAfter = angleBetween(cam->transform.forward(), leader->transform.position() - to);
  const float angleTarget = angleBetween(glm::vec3(0, 0, 1), leader->transform.position() - to);
  EXPECT_GT(angleAfter, 0.01f);
  EXPECT_NEAR(angleAfter, angleTarget * (1.0f - 0.125f * kDt), 2e-4f);
  EXPECT_GT(angleBefore, angleAfter);
}

}  // namespace
