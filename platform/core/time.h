#pragma once
// Game time. Frame time = min(real frame time, 1/3 s) x time scale; game time
// advances by frame time; real time and the frame count always advance. At
// time scale 0 the frame time is 0, so timed calls, routine waits and fixed
// steps all stand still while the frame loop goes on.
namespace eng {

class Time {
 public:
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;  // a long hitch never jumps the game further
  static constexpr float kFixedStep = 0.02f;          // physics and fixedStep, in game time

  // Inside fixed steps this reads kFixedStep, elsewhere the frame time.
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float time() const { return time_; }                // game time since start
  // Game time since the scene was loaded, in double: timed calls and routine
  // waits run on it, so a scene loaded late in a run steps exactly as one
  // loaded first (a float clock since start rounds differently at 300 s).
  double sceneTime() const { return sceneTime_; }
  float fixedTime() const { return fixedTime_; }      // game time of the last fixed step
  float realtimeSinceStartup() const { return realtime_; }
  long frameCount() const { return frameCount_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
  float fixedDeltaTime() const { return kFixedStep; }
  bool inFixedStep() const { return inFixedStep_; }

  // Frame loop only: starts a frame of the given real duration and returns
  // the number of fixed steps due in it.
  int beginFrame(float realDt);
  // A frame while the game is held (an advert card on screen): real time and
  // the frame count move on; game time, the scene's clock and the fixed steps
  // stand where they were.
  void beginHeldFrame(float realDt);
  void beginFixedStep();
  void endFixedStep() { inFixedStep_ = false; }
  void reset();
  // A scene is loaded: its clock and its fixed steps start from zero, so
  // the physics steps fall on the same frames of every run of the scene.
  void startScene() {
    sceneTime_ = 0.0;
    fixedAccumulator_ = 0.0;
  }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float time_ = 0.0f;
  double sceneTime_ = 0.0;
  float fixedTime_ = 0.0f;
  double fixedAccumulator_ = 0.0;
  float realtime_ = 0.0f;
  long frameCount_ = 0;
  float timeScale_ = 1.0f;
  bool inFixedStep_ = false;
};

}  // namespace eng
