#include "scripts/frontend/touch_handler.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "scripts/state/tags.h"

bool TouchHandler::stimulateMouseTouches = false;
eng::Ref<TouchHandler> TouchHandler::handler;

ENG_STATICS(TouchHandler, [](eng::Describer& d) {
  d.field("stimulateMouseTouches", TouchHandler::stimulateMouseTouches);
  d.field("handler", TouchHandler::handler);
});

namespace {

// Mouse buttons as the handler numbers them.
constexpr int kLeftButton = 0, kRightButton = 1, kMiddleButton = 2;
// Moved and cancelled events from the mouse carry no button.
constexpr int kMousePointer = -1;

}  // namespace

// ---- TTouches and TouchList ----

void TTouches::operator()(int fingerID, glm::vec2 touchPosition) const {
  if (isBehaviour_) {
    auto b = alive_.lock();
    if (!b || b->isDestroyed()) return;
  }
  call_(fingerID, touchPosition);
}

bool TouchList::remove(const TTouches& l) {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it)
    if (*it == l) {
      list_.erase(std::next(it).base());
      return true;
    }
  return false;
}

void TouchList::raise(int fingerID, glm::vec2 touchPosition) const {
  const std::vector<TTouches> once = list_;
  for (const TTouches& l : once) l(fingerID, touchPosition);
}

// ---- TouchHandler ----

TouchHandler& TouchHandler::SharedHandler() {
  if (TouchHandler* h = handler.get(); h && !h->object().isDestroyed()) return *h;
  eng::Engine& engine = eng::Engine::current();
  eng::Object& o = engine.createObject(std::string(tags::kTouchHandler));
  TouchHandler& h = o.add<TouchHandler>();
  engine.dontDestroyOnLoad(o);
  handler = &h;
  return h;
}

bool TouchHandler::usesMouse() const {
  if (!stimulateMouseTouches) return false;
  switch (engine().app.platform) {
    case eng::PlatformKind::WindowsDesktop:
    case eng::PlatformKind::MacDesktop:
    case eng::PlatformKind::Editor:  // our editor runs on the desktop
      return true;
    default:
      return false;
  }
}

glm::vec2 TouchHandler::toTopLeft(glm::vec2 bottomUp) const {
  return {bottomUp.x, static_cast<float>(engine().app.screenHeight) - bottomUp.y};
}

void TouchHandler::describe(eng::Describer& d) {
  d.field("stimulateMouseTouches", stimulateMouseTouches);
  d.field("begin", eng::FieldRef{[this] { return eng::Value{static_cast<int>(onTouchesBegin.size())}; }, {}});
  d.field("moved", eng::FieldRef{[this] { return eng::Value{static_cast<int>(onTouchesMoved.size())}; }, {}});
  d.field("cancelled", eng::FieldRef{[this] { return eng::Value{static_cast<int>(onTouchesCancelled.size())}; }, {}});
  d.field("ended", eng::FieldRef{[this] { return eng::Value{static_cast<int>(onTouchesEnded.size())}; }, {}});
  d.field("stationary", eng::FieldRef{[this] { return eng::Value{static_cast<int>(onTouchesStationary.size())}; }, {}});
  // The lists by their own names too, as the number of listeners each holds.
  d.field("onTouchesBegin", eng::FieldRef{[this] { return eng::Value{static_cast<int>(onTouchesBegin.size())}; }, {}});
  d.field("onTouchesMoved", eng::FieldRef{[this] { return eng::Value{static_cast<int>(onTouchesMoved.size())}; }, {}});
  d.field("onTouchesCancelled",
          eng::FieldRef{[this] { return eng::Value{static_cast<int>(onTouchesCancelled.size())}; }, {}});
  d.field("onTouchesEnded", eng::FieldRef{[this] { return eng::Value{static_cast<int>(onTouchesEnded.size())}; }, {}});
  d.field("onTouchesStationary",
          eng::FieldRef{[this] { return eng::Value{static_cast<int>(onTouchesStationary.size())}; }, {}});
}

void TouchHandler::update() {
  if (usesMouse())
    mouseInput();
  else
    touchInput();
}

void TouchHandler::quitting() {
  if (TouchHandler* h = handler.get()) {
    h->onTouchesBegin.clear();
    h->onTouchesMoved.clear();
    h->onTouchesCancelled.clear();
    h->onTouchesEnded.clear();
    h->onTouchesStationary.clear();
  }
  engine().destroy(object());
}

void TouchHandler::touchInput() {
  // A copy: a listener may load a scene or touch the input state.
  const std::vector<eng::Touch> touches = eng::Input::of(engine()).touches();
  for (const eng::Touch& t : touches) {
    const glm::vec2 p = toTopLeft(t.position);
    switch (t.phase) {
      case eng::TouchPhase::Began: onTouchesBegin.raise(t.fingerId, p); break;
      case eng::TouchPhase::Moved: onTouchesMoved.raise(t.fingerId, p); break;
      case eng::TouchPhase::Stationary: onTouchesStationary.raise(t.fingerId, p); break;
      case eng::TouchPhase::Ended: onTouchesEnded.raise(t.fingerId, p); break;
      case eng::TouchPhase::Canceled: onTouchesCancelled.raise(t.fingerId, p); break;
    }
  }
}

bool TouchHandler::mouseButton(int button, glm::vec2 p) {
  const eng::Input& in = eng::Input::of(engine());
  if (in.mouseButtonDown(button) && !onTouchesBegin.empty()) {
    onTouchesBegin.raise(button, p);
    return true;
  }
  if (in.mouseButtonUp(button) && !onTouchesEnded.empty()) {
    onTouchesEnded.raise(button, p);
    return true;
  }
  return false;
}

void TouchHandler::mouseInput() {
  const eng::Input& in = eng::Input::of(engine());
  const glm::vec2 raw = in.mousePosition();
  const glm::vec2 p = toTopLeft(raw);
  mouseButton(kLeftButton, p);
  mouseButton(kRightButton, p);
  if (mouseButton(kMiddleButton, p)) return;
  if ((in.axis("Mouse X") != 0.0f || in.axis("Mouse Y") != 0.0f) && !onTouchesMoved.empty()) {
    onTouchesMoved.raise(kMousePointer, p);
    return;
  }
  const float w = static_cast<float>(engine().app.screenWidth), h = static_cast<float>(engine().app.screenHeight);
  const bool outside = raw.x < 0.0f || raw.x > w || raw.y < 0.0f || raw.y > h;
  if (outside && !onTouchesCancelled.empty()) onTouchesCancelled.raise(kMousePointer, p);
}
