// The garage in a real window (under Xvfb): the car on show drawn in the
// showroom, the statistics panel's text, the cash label, the play face, and
// on a car still to buy the orange face and the price tag over the car.
// Kept as artifacts/store.png and artifacts/store_purchase.png.
#include "scenes/tests/screen_window_fixture.h"

#include "platform/render/mesh_renderer.h"
#include "scenes/store_scene.h"
#include "scripts/garage/store.h"
#include "scripts/state/scenes.h"

namespace {

class StoreWindow : public screentest::ScreenWindow {
 protected:
  StoreWindow() {
    garage::registerStore(engine());
  }

  // Pixels anywhere on screen that change when the object's meshes are not drawn.
  int pixelsOfMeshes(eng::Object& o) {
    std::vector<eng::MeshRenderer*> parts = o.getAllInChildren<eng::MeshRenderer>();
    return pixelsDrawnBy({0, 0}, {width_, height_}, [&] { for (auto* r : parts) r->setEnabled(false); },
                         [&] { for (auto* r : parts) r->setEnabled(true); });
  }
};

TEST_F(StoreWindow, TheShowroomShowsTheCarItsFiguresAndItsPrice) {
  engine().loadNow(scenes::kStoreIndex);
  frames(60 * 4);  // the camera glides in and settles
  openWindow();
  drawnFrame();
  drawnFrame();
  save("store.png");

  eng::Object* car0 = engine_->findPath("Cars/Car0/gtr");
  ASSERT_NE(car0, nullptr);
  EXPECT_GT(pixelsOfMeshes(*car0), 30000) << "the car on show fills a good part of the frame";
  EXPECT_GT(pixelsOfElement("Canvas/StoreUI/Stats0/Name"), 400) << "the car's name";
  EXPECT_GT(pixelsOfElement("Canvas/StoreUI/Stats0/ZeroTo100/Value"), 150) << "a figure";
  EXPECT_GT(pixelsOfElement("Canvas/StoreUI/CashPlate/Cash"), 200) << "the cash label";
  EXPECT_GT(pixelsOfElement("Canvas/StoreUI/Start/Text"), 300) << "PLAY on the button";
  const screentest::Pixel play = at(uiPoint("Canvas/StoreUI/Start", {0.5f, 0.12f}));
  EXPECT_GT(play.g, play.r + 60) << "the play face is green";

  // The next car is still to buy: the orange face and the price over the car.
  engine().findObjectOfType<Store>()->next();
  renderer_->setWindow(nullptr);  // the glide needs no drawing, which is slow under a software GL
  frames(60 * 4);
  renderer_->setWindow(window_.get());
  drawnFrame();
  drawnFrame();
  save("store_purchase.png");
  const screentest::Pixel buy = at(uiPoint("Canvas/StoreUI/Start", {0.5f, 0.12f}));
  EXPECT_GT(buy.r, buy.b + 100) << "the purchase face is orange";
  EXPECT_GT(buy.r, buy.g + 20);
  eng::Object* tag = engine_->findPath("Cars/Car1/PriceTag");
  ASSERT_TRUE(tag && tag->activeInHierarchy());
  EXPECT_GT(pixelsDrawnBy({0, 0}, {width_, height_}, [&] { tag->setActive(false); }, [&] { tag->setActive(true); }),
            300)
      << "the price tag";
}

}  // namespace
