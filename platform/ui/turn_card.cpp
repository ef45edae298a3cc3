#include "platform/ui/turn_card.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_build.h"

namespace eng {

namespace {

// The overlay's own bit of the input block, beside the advert card's.
constexpr unsigned kInputBlocker = 1u << 1;

// In reference pixels of the upright canvas (1080x1920): the card is only
// ever seen on a screen taller than wide.
const glm::vec4 kBackdrop{0.05f, 0.06f, 0.10f, 1.0f};
const glm::vec4 kPhone{0.92f, 0.94f, 0.98f, 1.0f};
const glm::vec4 kScreen{0.16f, 0.18f, 0.26f, 1.0f};
const glm::vec4 kRoad{1.00f, 0.55f, 0.12f, 1.0f};  // the game's own orange, on the phone's screen
const glm::vec4 kTitleColor{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kLineColor{0.78f, 0.82f, 0.90f, 1.0f};
constexpr glm::vec2 kPhoneSize{520.0f, 270.0f};  // lying on its side
constexpr float kPhoneBezel = 18.0f;

}  // namespace

TurnCard::TurnCard(Engine& engine) : engine_(engine), input_(Input::of(engine)) { Ui::of(engine); }

Object* TurnCard::object() const { return root_.get(); }

void TurnCard::readInput() {
  const bool up = upright(engine_.app.screenWidth, engine_.app.screenHeight);
  if (up == shown_) return;
  shown_ = up;
  if (up && !root_) build();
  if (Object* root = root_.get()) root->setActive(up);
  if (up) Ui::of(engine_).focus(nullptr);  // a name being typed ends its edit
  input_.setBlocked(up, kInputBlocker);
  // Turned back, the player meets a paused race rather than one that is
  // already moving again: the return reads as having looked away.
  if (!up) input_.awayEvent();
}

void TurnCard::build() {
  Object& root = ui::canvas(engine_, kObjectName, kSortingOrder);
  root.get<Canvas>()->portraitReference = true;
  engine_.dontDestroyOnLoad(root);
  ui::panel(root, "Backdrop").add<Image>().color = kBackdrop;  // a raycast target: presses stop here

  Image& phone = ui::image(root, "Phone", ui::Center, {0.0f, 260.0f}, kPhoneSize, kPhone);
  phone.cornerRadius = 44.0f;
  Image& screen = ui::panel(phone.object(), "Screen", kPhoneBezel).add<Image>();
  screen.color = kScreen;
  screen.cornerRadius = 28.0f;
  ui::image(screen.object(), "Road", ui::Center, {0.0f, 0.0f}, {360.0f, 26.0f}, kRoad).cornerRadius = 13.0f;

  Text& title = ui::text(root, "Title", ui::Center, {0.0f, -20.0f}, {1000.0f, 110.0f}, kTitle, 84.0f);
  title.bold = true;
  title.color = kTitleColor;
  Text& line = ui::text(root, "Line", ui::Center, {0.0f, -130.0f}, {1000.0f, 80.0f}, kLine, 50.0f);
  line.color = kLineColor;
  root_ = &root;
}

void installTurnCard(Engine& engine) { engine.subsystem<TurnCard>(); }

}  // namespace eng
