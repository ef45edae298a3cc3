// The UI's tie to the renderer, apart from ui.cpp so that headless programs
// and tests link the UI without the GL renderer.
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"

namespace eng {

namespace {
constexpr int kOverlayOrder = 100;  // over other overlays (the HUD's own drawings)
}

void Ui::attachRenderer(Renderer& renderer) {
  if (detachRenderer_) detachRenderer_();
  Renderer* r = &renderer;
  const int id = r->addOverlay([this](Draw2D& out) { draw(out); }, kOverlayOrder);
  guiTarget_ = [this, r]() -> Draw2D* { return engine_.findSubsystem<Renderer>() == r ? &r->draw2d() : nullptr; };
  detachRenderer_ = [this, r, id] {
    if (engine_.findSubsystem<Renderer>() == r) r->removeOverlay(id);
  };
}

}  // namespace eng
