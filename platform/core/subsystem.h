#pragma once
// The engine's services (physics, renderer, input, audio, UI) plug into the
// frame loop through this interface. Each is optional: headless tests run
// with none, the game with all.
namespace eng {

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void readInput() {}            // first in the frame
  virtual void physicsStep(float) {}     // each fixed step, after fixedStep callbacks
  virtual void afterPhysicsStep() {}     // trigger and collision callbacks
  virtual void render() {}               // after afterUpdate
  virtual void guiPass() {}              // after the behaviours' gui steps
  virtual void endOfFrame() {}           // after end-of-frame routines (present, screenshots)
  virtual void sceneUnloading() {}       // before the old scene's objects go
  virtual void sceneUnloaded() {}        // after they went, before the new scene is built
  virtual void sceneLoaded() {}          // after the new scene's creations
  // A subsystem that holds the game (an advert card on screen) stops game
  // time and the scene's steps; every subsystem hears when the hold begins
  // and ends (the audio pauses what is playing, and plays it on after).
  virtual bool holdsGame() const { return false; }
  virtual void gameHeld(bool /*held*/) {}
};

}  // namespace eng
