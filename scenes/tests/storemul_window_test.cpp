// The two-player garage in a real window (under Xvfb): the prompt naming
// whose turn it is, then with both players on the same car both names over
// it, and the play button. Kept as artifacts/storemul.png.
#include "scenes/tests/screen_window_fixture.h"

#include "scenes/store_scene.h"
#include "scenes/storemul_scene.h"
#include "scripts/garage/storemul.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"

namespace {

class StoremulWindow : public screentest::ScreenWindow {
 protected:
  StoremulWindow() {
    garage::registerStoremul(engine());
  }
  // Pixels anywhere on screen that go when the object is hidden.
  int pixelsOfObject(eng::Object& o) {
    return pixelsDrawnBy({0, 0}, {width_, height_}, [&] { o.setActive(false); }, [&] { o.setActive(true); });
  }
};

TEST_F(StoremulWindow, BothPlayersNamesShowOnTheCarTheyChose) {
  eng::Prefs::current().setString(keys::kP1, "Ann");
  eng::Prefs::current().setString(keys::kP2, "Bob");
  engine().loadNow(scenes::kStoreMulIndex);
  frames(60 * 4);  // the camera glides in and settles
  openWindow();
  drawnFrame();
  drawnFrame();
  EXPECT_GT(pixelsOfElement("Canvas/StoreUI/SelectPlayer1"), 600) << "the first player's prompt";
  EXPECT_GT(pixelsOfElement("Canvas/StoreUI/PlayerSelector/Text"), 300) << "SELECT on the button";

  Storemul* store = engine().findObjectOfType<Storemul>();
  ASSERT_NE(store, nullptr);
  store->load();
  store->load();
  drawnFrame();
  save("storemul.png");
  for (const char* path : {"Cars/Car0/P1Marker", "Cars/Car0/P2Marker"}) {
    eng::Object* marker = engine_->findPath(path);
    ASSERT_TRUE(marker && marker->activeInHierarchy()) << path;
    EXPECT_GT(pixelsOfObject(*marker), 500) << path << ": the name over the car";
  }
  EXPECT_GT(pixelsOfElement("Canvas/StoreUI/Play"), 20000) << "the play button";
}

}  // namespace
