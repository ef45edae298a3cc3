// The race HUD on the screens players hold: landscape, portrait and a small
// phone. The controls stay whole on the screen, apart from each other, and
// big enough for a thumb: the canvas scales by the screen's shorter side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "scenes/level_scene.h"
#include "platform/render/camera.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/track/track_layout.h"

namespace {

struct Box {
  glm::vec2 lo, hi;
  bool overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

class HudLayout : public eng::EngineTest {
 protected:
  HudLayout() {
    eng::Prefs::setCurrent(&store_);
    registerLevels(engine());
  }
  ~HudLayout() override { eng::Prefs::setCurrent(nullptr); }

  bool box(const std::string& path, Box& out) {
    eng::Object* o = engine().findPath(path);
    auto r = o ? eng::Ui::of(engine()).rectOf(*o) : std::nullopt;
    if (!r) return false;
    glm::vec2 c[4];
    r->corners(c);
    out.lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    out.hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return true;
  }
  eng::Prefs store_;
};

TEST_F(HudLayout, TheControlsFitAnySizeAndKeepTheirSizeInPortrait) {
  struct Screen {
    int w, h;
  };
  const Screen screens[] = {{1280, 720}, {720, 1280}, {640, 360}, {360, 640}, {1024, 768}};
  engine().loadNow(scenes::levelIndex(1));
  eng::Object* booster = engine().findPath("Canvas/GamePlayUI/Controls/Booster");
  ASSERT_NE(booster, nullptr);
  booster->setActive(true);  // laid out as when it is offered
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    engine().app.screenWidth = s.w;
    engine().app.screenHeight = s.h;
    frames(1);  // an upright screen restacks what sits side by side
    const float shorter = static_cast<float>(std::min(s.w, s.h));
    Box shift, boost, dial, pause, bar;
    ASSERT_TRUE(box("Canvas/GamePlayUI/Controls/GearUp", shift));
    ASSERT_TRUE(box("Canvas/GamePlayUI/Controls/Booster", boost));
    ASSERT_TRUE(box("Canvas/GamePlayUI/Dial", dial));
    ASSERT_TRUE(box("Canvas/GamePlayUI/PauseButton", pause));
    ASSERT_TRUE(box("Canvas/GamePlayUI/Progress/Track", bar));
    for (const Box* b : {&shift, &boost, &dial, &pause, &bar}) {
      EXPECT_GE(b->lo.x, -0.5f);
      EXPECT_GE(b->lo.y, -0.5f);
      EXPECT_LE(b->hi.x, s.w + 0.5f);
      EXPECT_LE(b->hi.y, s.h + 0.5f);
    }
    // The gear-up control a good thumb's width whichever way the phone is held.
    EXPECT_GE(shift.hi.x - shift.lo.x, 0.2f * shorter);
    EXPECT_FALSE(shift.overlaps(dial));
    EXPECT_FALSE(boost.overlaps(dial));
    EXPECT_FALSE(boost.overlaps(shift));
    EXPECT_FALSE(pause.overlaps(bar));
  }
}

// The progress bar tells the two cars apart at a glance: another shape and
// another colour, the player's marked "YOU" (on a backing, as the bar's
// labels are, so they read on snow and on city lights), the "YOU" turning
// with its marker for the run back so it never reads mirrored.
TEST_F(HudLayout, TheProgressMarkersDifferAndThePlayersSaysYou) {
  engine().loadNow(scenes::levelIndex(7));
  frames(1);
  eng::Object* mine = engine().findPath("Canvas/GamePlayUI/Progress/Course/PlayerMarker");
  eng::Object* theirs = engine().findPath("Canvas/GamePlayUI/Progress/Course/OpponentMarker");
  ASSERT_TRUE(mine && theirs);
  auto* a = mine->get<eng::Image>();
  auto* b = theirs->get<eng::Image>();
  EXPECT_NE(a->sprite, b->sprite) << "two shapes";
  EXPECT_GT(glm::length(glm::vec3(a->color) - glm::vec3(b->color)), 0.3f) << "two colours";
  eng::Object* you = engine().findPath("Canvas/GamePlayUI/Progress/Course/PlayerMarker/You");
  ASSERT_NE(you, nullptr);
  EXPECT_EQ(you->child("Text")->get<eng::Text>()->text, "YOU");
  EXPECT_GT(you->get<eng::Image>()->color.w, 0.6f) << "on a backing";
  for (const char* backing : {"TurnBacking", "FinishBacking"})
    EXPECT_NE(engine().findPath(std::string("Canvas/GamePlayUI/Progress/") + backing), nullptr) << backing;
  // The marker turned for the run back: its label turned back with it.
  mine->transform.setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  frames(1);
  const glm::quat total = mine->transform.localRotation() * you->transform.localRotation();
  EXPECT_NEAR(std::fabs(glm::dot(total, glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);
}

// The bar shows the race's own stretch of road from end to end: a car at the
// end point has its marker over the FINISH mark, a car at the turn over the
// TURN mark, and the markers keep their shape on the stretched course.
TEST_F(HudLayout, AMarkerStandsOverTheMarkOfWhereItsCarIs) {
  struct Case {
    const char* tag;
    const char* marker;
    float z;
    const char* mark;
  };
  const Case cases[] = {
      {"Player", "PlayerMarker", track::kDriftPointZ, "TurnMark"},
      {"Player", "PlayerMarker", track::kEndPointZ, "FinishMark"},
      {"Opponent", "OpponentMarker", track::kDriftPointZ, "TurnMark"},
      {"Opponent", "OpponentMarker", track::kEndPointZ, "FinishMark"},
  };
  engine().loadNow(scenes::levelIndex(2));
  frames(1);
  const std::string bar = "Canvas/GamePlayUI/Progress/";
  Box track;
  ASSERT_TRUE(box(bar + "Track", track));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.marker) + " at z " + std::to_string(c.z));
    eng::Object* car = engine().findWithTag(c.tag);
    ASSERT_NE(car, nullptr);
    const glm::vec3 p = car->transform.position();
    car->transform.setPosition({p.x, p.y, c.z});
    frames(1);
    Box marker, mark;
    ASSERT_TRUE(box(bar + "Course/" + c.marker, marker));
    ASSERT_TRUE(box(bar + c.mark, mark));
    const float scale = (track.hi.x - track.lo.x) / 1081.0f;  // screen pixels per canvas pixel
    EXPECT_NEAR(0.5f * (marker.lo.x + marker.hi.x), 0.5f * (mark.lo.x + mark.hi.x), 6.0f * scale);
    EXPECT_NEAR(marker.hi.x - marker.lo.x, marker.hi.y - marker.lo.y, 1.0f) << "square, not stretched";
    EXPECT_GE(marker.lo.x, track.lo.x - 30.0f * scale);
    EXPECT_LE(marker.hi.x, track.hi.x + 30.0f * scale);
  }
}

// At the launch the rival's car stands beside the player's, on the left of
// the picture: the shift lights of the dial never cover it in the first
// seconds of the race, when the two are side by side.
TEST_F(HudLayout, TheShiftLightsLeaveTheRivalInSightAtTheLaunch) {
  engine().app.screenWidth = 1280;
  engine().app.screenHeight = 720;
  engine().loadNow(scenes::levelIndex(1));
  frames(1);
  engine().findObjectOfType<GameMnger>()->skiped();
  for (int i = 0; i < 60 * 8 && !AutoRace::st; ++i) frames(1);
  ASSERT_TRUE(AutoRace::st) << "the race started";
  Box lights;
  ASSERT_TRUE(box("Canvas/GamePlayUI/ShiftLights", lights));
  int looked = 0;
  for (int i = 0; i < 16; ++i) {
    frames(15);
    eng::Object* rival = engine().findWithTag("Opponent");
    eng::Object* camera = engine().findWithTag("MainCamera");
    ASSERT_TRUE(rival && camera);
    // The rival's body, corner by corner, on the screen.
    Box car{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    bool seen = false;
    for (float x : {-0.95f, 0.95f})
      for (float y : {0.0f, 1.3f})
        for (float z : {-2.25f, 2.25f}) {
          glm::vec2 p;
          if (!camera->get<eng::Camera>()->worldToScreen(rival->transform.transformPoint({x, y, z}), {1280.0f, 720.0f}, p))
            continue;
          seen = true;
          car.lo = glm::min(car.lo, p);
          car.hi = glm::max(car.hi, p);
        }
    if (!seen) continue;
    ++looked;
    EXPECT_FALSE(car.overlaps(lights)) << "at " << (i + 1) * 0.25f << " s the rival's car spans " << car.lo.x << ","
                                       << car.lo.y << " .. " << car.hi.x << "," << car.hi.y;
  }
  EXPECT_GT(looked, 8) << "the rival was in the picture";
}

}  // namespace
