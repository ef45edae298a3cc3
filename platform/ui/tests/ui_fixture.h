#pragma once
// A 1280x720 screen (canvas scale 2/3) with one canvas, and fingers that
// touch it in top-left pixels through the same input path as the platform's.
#include <gtest/gtest.h>

#include "platform/core/testing.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_build.h"

namespace eng::testing {

class UiTest : public EngineTest {
 protected:
  UiTest() {
    engine().app.screenWidth = 1280;
    engine().app.screenHeight = 720;
    canvasObject = &ui::canvas(engine());
  }
  Input& input() { return Input::of(engine()); }
  Ui& uiOf() { return Ui::of(engine()); }
  void frame() { engine().frame(1.0f / 60.0f); }
  void touch(int finger, TouchPhase phase, glm::vec2 topLeft) {
    input().touchEvent(finger, phase, input().fromTopLeft(topLeft));
  }
  // Down in one frame, up in the next.
  void tap(glm::vec2 topLeft, int finger = 1) {
    touch(finger, TouchPhase::Began, topLeft);
    frame();
    touch(finger, TouchPhase::Ended, topLeft);
    frame();
  }
  glm::vec2 centre(const Behaviour& b) { return uiOf().rectOf(b.object())->screenCenter(); }
  // A button that counts its clicks.
  Button& counted(const std::string& name, glm::vec2 pos, glm::vec2 size, int& clicks) {
    Button& b = ui::button(*canvasObject, name, ui::Center, pos, size, name);
    b.onClick.add([&clicks] { ++clicks; });
    return b;
  }
  Object* canvasObject = nullptr;
};

}  // namespace eng::testing
