// Animation: clips reach their poses, cross-fades blend, the animator moves
// between states, and all of it follows game time.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/testing.h"

namespace eng {
namespace {

// One frame of 10 ms, so 0.25 s is 25 frames. The gearshifting clip moves the arm by 0.02 in a
// frame, which is the tolerance used for it half way up.
constexpr float kDt = 0.01f;

// Frames until `seconds` of game time have passed.
int framesFor(float seconds) { return static_cast<int>(std::lround(seconds / kDt)); }

struct SampleCase {
  const char* what;
  Interpolation interpolation;
  WrapMode wrap;
  float elapsed;
  float expectedY;
};

// Sorted, the keys put y at 2, 4 and 0 at 1, 2 and 3 s. At 1.25 s a linear track is a quarter of
// the way, 2.5; smooth easing makes that 0.15625 and y 2.3125. Looping, 4.5 s wraps to 1.5 s and
// reads 3.
TEST(AnimationClipTest, SamplesBetweenAndBeyondKeys) {
  const SampleCase cases[] = {
      {"before the first key", Interpolation::Linear, WrapMode::Once, 0.0f, 2.0f},
      {"halfway, linear", Interpolation::Linear, WrapMode::Once, 1.5f, 3.0f},
      {"a quarter, linear", Interpolation::Linear, WrapMode::Once, 1.25f, 2.5f},
      {"a quarter, smooth eases in", Interpolation::Smooth, WrapMode::Once, 1.25f, 2.3125f},
      {"at a key", Interpolation::Smooth, WrapMode::Once, 2.0f, 4.0f},
      {"past the end, once", Interpolation::Linear, WrapMode::Once, 7.0f, 0.0f},
      {"past the end, clamp", Interpolation::Linear, WrapMode::Clamp, 7.0f, 0.0f},
      {"past the end, loop", Interpolation::Linear, WrapMode::Loop, 4.5f, 3.0f},
  };
  for (const auto& c : cases) {
    AnimationClip clip("lift", c.wrap);
    clip.position("", {{3.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}, {2.0f, {0, 4, 0}}}, c.interpolation);  // unsorted on purpose
    EXPECT_FLOAT_EQ(clip.length(), 3.0f);
    EXPECT_NEAR(clip.tracks()[0].sampleVector(clip.wrap(c.elapsed)).y, c.expectedY, 1e-4) << c.what;
  }
}

// As quaternions 0 and 360 degrees are the same turn and nothing would move. Blended as numbers,
// three quarters of the way is 270.
TEST(AnimationClipTest, EulerKeysTurnMoreThanHalfACircle) {
  AnimationClip spin("spin", WrapMode::Loop);
  spin.euler("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 360, 0}}});
  glm::vec3 e = eulerFromQuat(spin.tracks()[0].sampleRotation(0.75f));
  EXPECT_NEAR(e.y, 270.0f, 0.01f);
}

// An empty key list and a key at -1 s are both refused. The rotation track remains, a single key
// being enough, and gives the clip its length of 0.5 s.
TEST(AnimationClipTest, BadTracksAreReportedAndLeftOut) {
  LogCapture log;
  AnimationClip clip("broken");
  clip.position("Arm", {});
  clip.scale("Arm", {{-1.0f, {1, 1, 1}}});
  clip.rotation("Arm", {{0.5f, glm::quat(1, 0, 0, 0)}});
  EXPECT_EQ(clip.tracks().size(), 1u);
  EXPECT_TRUE(log.contains("broken"));
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
}

class AnimTest : public EngineTest {
 protected:
  AnimTest() : driver(engine().createObject("driver")), arm(*driver.createChild("Arm")) {}

  // The arm's height over a clip: "gearshifting" lifts it from 0 to 1 in
  // 0.5 s and plays once; "normal" holds it at -1 and loops.
  static AnimationClipPtr shiftClip() {
    auto c = std::make_shared<AnimationClip>("gearshifting");
    c->position("Arm", {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}});
    return c;
  }
  static AnimationClipPtr restClip() {
    auto c = std::make_shared<AnimationClip>("normal", WrapMode::Loop);
    c->position("Arm", {{0.0f, {0, -1, 0}}, {1.0f, {0, -1, 0}}});
    // One key is a valid track. It makes this clip drive the arm's turn, which shiftClip() does
    // not, and the test of channels left alone depends on that difference.
    c->euler("Arm", {{0.0f, {0, 0, 0}}});
    return c;
  }
  Animation& legacy() {
    auto& a = driver.add<Animation>();
    // Keeps a later enable from starting the default clip, so a test chooses what plays.
    a.playAutomatically = false;
    a.addClip(shiftClip());
    a.addClip(restClip());
    return a;
  }
  float armY() const { return arm.transform.localPosition().y; }
  void run(float seconds) { frames(framesFor(seconds), kDt); }

  // Declared before arm: members are built in this order, and arm is made from driver.
  Object& driver;
  Object& arm;
};

// After 0.25 s the lift is half done. Another 0.3 s passes the 0.5 s end, where the time is
// clamped and the clip stops after writing its last pose. The final play() needs no frame, because
// it samples at once.
TEST_F(AnimTest, PlayReachesTheClipsPosesAndAOnceClipStops) {
  Animation& a = legacy();
  ASSERT_TRUE(a.play("gearshifting"));
  EXPECT_TRUE(a.isPlaying("gearshifting"));
  EXPECT_EQ(a.playing(), "gearshifting");
  run(0.25f);
  EXPECT_NEAR(armY(), 0.5f, 0.02f);
  run(0.3f);
  EXPECT_FLOAT_EQ(armY(), 1.0f) << "the last pose stays";
  EXPECT_FALSE(a.isPlaying());
  EXPECT_EQ(a.playing(), "");
  a.play("gearshifting");
  EXPECT_FLOAT_EQ(armY(), 0.0f) << "a stopped clip starts again from its beginning";
}

TEST_F(AnimTest, CrossFadeBlendsOverTheDefaultFadeTime) {
  Animation& a = legacy();
  a.play("normal");
  run(0.1f);
  ASSERT_FLOAT_EQ(armY(), -1.0f);
  a.crossFade("gearshifting");  // 0.3 s
  // Half the 0.3 s fade: both weights are 0.5, gearshifting stands at 0.15 / 0.5 = 0.3 and the mix
  // is -0.35.
  run(0.15f);
  EXPECT_NEAR(a.weight("gearshifting"), 0.5f, 0.01f);
  EXPECT_NEAR(a.weight("normal"), 0.5f, 0.01f);
  EXPECT_NEAR(armY(), 0.5f * -1.0f + 0.5f * 0.3f, 0.03f);  // halfway between the two poses
  run(0.2f);
  EXPECT_FALSE(a.isPlaying("normal")) << "faded out, it stops";
  EXPECT_NEAR(armY(), 0.7f, 0.03f) << "gearshifting alone, 0.35 s in";
  EXPECT_EQ(a.playing(), "gearshifting");

  a.crossFade("normal", 0.1f);
  run(0.2f);
  EXPECT_FLOAT_EQ(armY(), -1.0f);
  EXPECT_EQ(a.playing(), "normal");
}

// After a switch of clips a channel no clip drives any
// more is left as it is, nothing is carried over, and a target that has gone
// is simply missed.
TEST_F(AnimTest, ChannelsNoLongerPlayedAreLeftAloneAndGoneTargetsMissed) {
  Animation& a = legacy();
  a.play("normal");  // the arm's position and turn
  run(0.1f);
  ASSERT_FLOAT_EQ(armY(), -1.0f);
  a.play("gearshifting");  // its position only
  const glm::quat turned = quatFromEuler({0, 40, 0});
  arm.transform.setLocalRotation(turned);
  run(0.25f);
  EXPECT_NEAR(armY(), 0.5f, 0.02f) << "no weight carried over from the rest clip";
  EXPECT_EQ(arm.transform.localRotation(), glm::normalize(turned)) << "the turn nobody plays stays";
  run(0.3f);  // played out
  arm.transform.setLocalPosition({0, 5, 0});
  run(0.1f);
  EXPECT_FLOAT_EQ(armY(), 5.0f) << "a stopped clip writes nothing";

  a.play("normal");
  run(0.05f);
  // The arm reference must not be used after this, so the last check asks the driver for the child
  // by name.
  engine().destroy(arm);
  run(0.2f);  // the arm's track finds nothing and is skipped
  EXPECT_TRUE(a.isPlaying("normal"));
  EXPECT_EQ(driver.child("Arm"), nullptr);
}

// The target keeps its time and its full weight, since crossFade() resets them for a stopped clip
// only.
TEST_F(AnimTest, CrossFadeToAPlayingClipCarriesOn) {
  Animation& a = legacy();
  a.play("gearshifting");
  run(0.2f);
  a.crossFade("gearshifting");
  EXPECT_NEAR(a.time("gearshifting"), 0.2f, 1e-4);
}

// With a time scale of zero the frames still run but their game time is zero, so the clip keeps
// its place and stays playing.
TEST_F(AnimTest, FrozenGameFreezesTheClip) {
  Animation& a = legacy();
  a.play("gearshifting");
  run(0.1f);
  float y = armY();
  engine().time.setTimeScale(0.0f);
  run(1.0f);
  EXPECT_FLOAT_EQ(armY(), y);
  EXPECT_TRUE(a.isPlaying());
}

TEST_F(AnimTest, UnknownClipIsReportedAndChangesNothing) {
  Animation& a = legacy();
  a.play("normal");
  LogCapture log;
  EXPECT_FALSE(a.play("Take 002"));
  EXPECT_FALSE(a.crossFade("Take 002"));
  EXPECT_TRUE(log.contains("Take 002"));
  EXPECT_EQ(a.playing(), "normal");
}

TEST_F(AnimTest, PlaysTheDefaultClipByItself) {
  auto& intro = engine().createObject("intro");
  // Inactive while it is set up, so that the enable comes after the clip is there; addClip() by
  // itself starts nothing.
  intro.setActive(false);
  auto& a = intro.add<Animation>();
  auto take = std::make_shared<AnimationClip>("Take 001");
  take->position("", {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}});
  a.addClip(take);
  EXPECT_EQ(a.clip, "Take 001");
  intro.setActive(true);
  EXPECT_TRUE(a.isPlaying("Take 001"));
  run(0.5f);
  EXPECT_NEAR(intro.transform.localPosition().x, 5.0f, 0.1f);
}

// The driver's intro: a 10 s walk to the car that the skip button cuts short.
class AnimatorTest : public AnimTest {
 protected:
  // The walk covers x from 0 to 10 and the seated pose sits at 20, so x alone tells which state is
  // showing. With no default named, the first state added, intro, is entered.
  Animator& animator() {
    auto& an = driver.add<Animator>();
    auto walk = std::make_shared<AnimationClip>("walk");
    walk->position("Arm", {{0.0f, {0, 0, 0}}, {10.0f, {10, 0, 0}}});
    auto seated = std::make_shared<AnimationClip>("seated", WrapMode::Loop);
    seated->position("Arm", {{0.0f, {20, 0, 0}}, {1.0f, {20, 0, 0}}});
    an.addState("intro", walk, "startend");
    an.addState("startend", seated);
    return an;
  }
  float armX() const { return arm.transform.localPosition().x; }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndMovesToTheNext) {
  Animator& an = animator();
  EXPECT_EQ(an.currentState(), "intro");
  run(5.0f);
  EXPECT_NEAR(armX(), 5.0f, 0.05f);
  EXPECT_NEAR(an.normalizedTime(), 0.5f, 0.01f);
  run(5.1f);
  EXPECT_EQ(an.currentState(), "startend");
  EXPECT_FLOAT_EQ(armX(), 20.0f);
}

struct FadeCase {
  float normalizedTransition;
  float after;      // seconds after the cross-fade
  float expectedX;  // the walk stood at 2 when it began
  bool inTransition;
};

// The share is of the 10 s walk: 0.001 gives 0.01 s and 0.5 gives 5 s. Half way through the latter
// the walk has gone on from 2 s to 4.5 s, so x is 12.25. A share of zero enters the state inside
// the call, so that case needs no frames.
TEST_F(AnimatorTest, CrossFadeToAStateTakesAShareOfTheCurrentStatesLength) {
  const FadeCase cases[] = {
      {0.001f, 0.02f, 20.0f, false},  // the intro skip: 0.01 s, done in a frame or two
      {0.5f, 2.5f, 0.5f * 4.5f + 0.5f * 20.0f, true},  // 5 s blend, half way; the walk went on to 4.5
      {0.5f, 5.01f, 20.0f, false},
      {0.0f, 0.0f, 20.0f, false},
  };
  for (const auto& c : cases) {
    driver.transform.setLocalPosition({});
    Animator& an = animator();
    run(2.0f);
    ASSERT_NEAR(armX(), 2.0f, 0.02f);
    ASSERT_TRUE(an.crossFade("startend", c.normalizedTransition));
    EXPECT_EQ(an.currentState(), "startend");
    run(c.after);
    EXPECT_NEAR(armX(), c.expectedX, 0.05f) << "transition " << c.normalizedTransition << " after " << c.after;
    EXPECT_EQ(an.isInTransition(), c.inTransition);
    engine().destroy(an);
    frames(1, 0.0f);
  }
}

// The walk's clock stands at 1 s while disabled, so 0.5 s after enabling x is 1.5. The unknown
// state is refused before anything changes and does not disturb that.
TEST_F(AnimatorTest, DisabledItLeavesTheTransformsWhereTheyAre) {
  Animator& an = animator();
  run(1.0f);
  an.setEnabled(false);
  arm.transform.setLocalPosition({0, 7, 0});
  run(1.0f);
  EXPECT_EQ(arm.transform.localPosition(), glm::vec3(0, 7, 0));
  EXPECT_FALSE(an.crossFade("nowhere", 0.1f));
  an.setEnabled(true);
  run(0.5f);
  EXPECT_NEAR(armX(), 1.5f, 0.05f) << "carries on from where it was";
}

}  // namespace
}  // namespace eng
