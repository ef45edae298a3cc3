// The front end's buttons and name fields under a finger on a phone held sideways (844 x 390
// CSS pixels, as the browser lays a phone out): each face drawn at least 43
// pixels tall, the 7 mm a fingertip needs. Measured on the drawn frame: the
// rows where the button's pixels change when it is hidden, in a strip down
// its left part (clear of a key badge on its corner). Kept as
// artifacts/touch_<scene>.png.
#include "scenes/tests/screen_window_fixture.h"

#include <functional>

#include "scenes/menu_scene.h"
#include "scenes/store_scene.h"
#include "scenes/storemul_scene.h"
#include "scripts/frontend/main_menu_controller.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"

namespace {

class TouchTargets : public screentest::ScreenWindow {
 protected:
  TouchTargets() {
    registerMenu(engine());
    garage::registerStore(engine());
    garage::registerStoremul(engine());
  }

  // The height on screen of what the control at `path` draws.
  int drawnHeight(const std::string& path) {
    eng::Object* o = engine().findPath(path);
    if (!o) return -1;
    const glm::vec2 a = uiPoint(path, {0.0f, 0.0f}), b = uiPoint(path, {1.0f, 1.0f});
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    const int x0 = static_cast<int>(lo.x + (hi.x - lo.x) * 0.15f), x1 = static_cast<int>(lo.x + (hi.x - lo.x) * 0.35f);
    const int y0 = std::max(0, static_cast<int>(lo.y) - 12), y1 = std::min(height_ - 1, static_cast<int>(hi.y) + 12);
    const std::vector<uint8_t> with = pixels_;
    o->setActive(false);
    drawnFrame();
    o->setActive(true);
    int top = -1, bottom = -1;
    for (int y = y0; y <= y1; ++y)
      for (int x = std::max(0, x0); x <= std::min(width_ - 1, x1); ++x) {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
        if (std::abs(with[i] - pixels_[i]) + std::abs(with[i + 1] - pixels_[i + 1]) +
                std::abs(with[i + 2] - pixels_[i + 2]) > 30) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
      }
    drawnFrame();
    return top < 0 ? 0 : bottom - top + 1;
  }
};

struct Screen {
  const char* name;
  std::function<void(eng::Engine&)> open;
  std::vector<const char*> controls;
};

TEST_F(TouchTargets, OnAPhoneEveryFrontEndButtonIsAFingertipTall) {
  store_.setInt(keys::kPP, 1);
  const std::vector<Screen> screens = {
      {"menu", [](eng::Engine& e) { e.loadNow(scenes::kMenuIndex); },
       {"Canvas/Menu/Settings", "Canvas/Menu/More", "Canvas/Menu/Rate", "Canvas/Menu/Quit"}},
      {"settings",
       [](eng::Engine& e) {
         e.loadNow(scenes::kMenuIndex);
         e.findObjectOfType<MainMenuController>()->settings();
       },
       {"Canvas/Setting/Card/Back"}},
      {"names",
       [](eng::Engine& e) {
         e.loadNow(scenes::kMenuIndex);
         auto* menu = e.findObjectOfType<MainMenuController>();
         menu->play();
         menu->twoPlayerMode();
       },
       {"Canvas/ModeSelection/Card/OnePlayer", "Canvas/ModeSelection/Card/TwoPlayers",
        "Canvas/ModeSelection/Card/RecordCollection/P1Input", "Canvas/ModeSelection/Card/RecordCollection/P2Input",
        "Canvas/ModeSelection/Card/RecordCollection/Race"}},
      {"garage", [](eng::Engine& e) { e.loadNow(scenes::kStoreIndex); }, {"Canvas/StoreUI/Back"}},
      {"garage2", [](eng::Engine& e) { e.loadNow(scenes::kStoreMulIndex); }, {"Canvas/StoreUI/Back"}},
  };
  ASSERT_NO_FATAL_FAILURE(openWindow(844, 390));
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    s.open(engine());
    frames(90);  // panels and the garage's camera settle
    drawnFrame();
    save(std::string("touch_") + s.name + ".png");
    for (const char* c : s.controls) {
      const int h = drawnHeight(c);
      EXPECT_GE(h, 43) << c;
    }
  }
}

}  // namespace
