#include "platform/ads/ad_overlay.h"

#include <optional>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_build.h"

namespace eng {

namespace {

// The card, in reference pixels of the 1920x1080 canvas (y up, offsets from
// the card's centre): room for the art, the text, the bar and the control,
// with a margin of the screen left around it on every side.
constexpr glm::vec2 kCardSize{1240.0f, 860.0f};
constexpr float kRimWidth = 10.0f;
constexpr float kCardRadius = 56.0f;

constexpr const char* kHeadlineText = "2 PLAYER";  // the mode the house advert is for

const glm::vec4 kBackdrop{0.02f, 0.03f, 0.06f, 0.80f};  // the game stays visible, dimmed
const glm::vec4 kRim = Button::kDefaultColor;            // the game's own orange
const glm::vec4 kFace{0.10f, 0.12f, 0.19f, 1.0f};
const glm::vec4 kHeadline{1.00f, 0.80f, 0.22f, 1.0f};
const glm::vec4 kTitle{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kBody{0.80f, 0.84f, 0.92f, 1.0f};
const glm::vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.45f};
const glm::vec4 kTrack{0.04f, 0.05f, 0.08f, 1.0f};
const glm::vec4 kCloseColor = Button::kDefaultColor;
const glm::vec4 kLockedColor{0.55f, 0.55f, 0.58f, 1.0f};  // "Close in N"
const glm::vec4 kSkipColor{0.36f, 0.42f, 0.55f, 1.0f};  // skipping costs the reward: no call to action

// The art: two cars side by side on a strip of road, racing to a chequered line.
constexpr glm::vec2 kRoadSize{980.0f, 130.0f};
const glm::vec4 kAsphalt{0.20f, 0.21f, 0.25f, 1.0f};
const glm::vec4 kLaneMark{1.0f, 1.0f, 1.0f, 0.75f};
const glm::vec4 kCabin{0.08f, 0.10f, 0.16f, 0.85f};
constexpr int kLaneDashes = 8;
constexpr int kFlagRows = 5;
constexpr float kFlagSquare = kRoadSize.y / kFlagRows;

struct ArtCar {
  const char* name;
  float x, y;  // centre on the road
  glm::vec4 color;
};
constexpr ArtCar kArtCars[] = {
    {"Player1Car", 90.0f, 32.0f, {0.92f, 0.22f, 0.18f, 1.0f}},
    {"Player2Car", 20.0f, -32.0f, {0.22f, 0.56f, 0.96f, 1.0f}},
};

// A line of the card's text, centred across it at height y.
Text& label(Object& parent, const char* name, float y, glm::vec2 size, float fontSize, glm::vec4 color,
            bool bold) {
  Text& t = ui::text(parent, name, ui::Center, {0.0f, y}, size, "", fontSize, TextAnchor::MiddleCenter);
  t.color = color;
  t.bold = bold;
  t.shadow = bold ? kTextShadow : glm::vec4(0.0f);
  return t;
}

// Art only: its images take presses like the card under them, and nothing
// above them answers one.
void buildRoadArt(Object& card, float y) {
  Image& road = ui::image(card, "Road", ui::Center, {0.0f, y}, kRoadSize, kAsphalt);
  road.cornerRadius = 24.0f;
  Object& r = road.object();
  const float dashPitch = (kRoadSize.x - 160.0f) / kLaneDashes;
  for (int i = 0; i < kLaneDashes; ++i) {
    const float x = -kRoadSize.x * 0.5f + 60.0f + dashPitch * (static_cast<float>(i) + 0.5f);
    ui::image(r, "Dash" + std::to_string(i + 1), ui::Center, {x, 0.0f}, {dashPitch * 0.55f, 8.0f}, kLaneMark);
  }
  // The finish line at the right end, two squares wide.
  for (int row = 0; row < kFlagRows; ++row)
    for (int col = 0; col < 2; ++col) {
      const bool white = (row + col) % 2 == 0;
      const glm::vec2 at{kRoadSize.x * 0.5f - 90.0f + kFlagSquare * (static_cast<float>(col) + 0.5f),
                         kRoadSize.y * 0.5f - kFlagSquare * (static_cast<float>(row) + 0.5f)};
      ui::image(r, "Flag" + std::to_string(row * 2 + col + 1), ui::Center, at, glm::vec2(kFlagSquare),
                white ? glm::vec4(1.0f) : kCabin);
    }
  for (const ArtCar& c : kArtCars) {
    Image& body = ui::image(r, c.name, ui::Center, {c.x, c.y}, {200.0f, 46.0f}, c.color);
    body.cornerRadius = 18.0f;
    ui::image(body.object(), "Cabin", ui::Center, {-12.0f, 0.0f}, {80.0f, 30.0f}, kCabin).cornerRadius = 10.0f;
  }
}

}  // namespace

AdOverlay::AdOverlay(Engine& engine)
    : engine_(engine), input_(Input::of(engine)), ads_(engine.subsystem<AdService>()) {
  Ui::of(engine);
}

Object* AdOverlay::object() const { return parts_.root.get(); }

void AdOverlay::readInput() {
  if (!shown_) return;
  if (input_.unblocked().backPressed()) ads_.requestClose();
  if (!ads_.showing()) hide();  // by the back key, or by the close control the UI has just routed
}

void AdOverlay::endOfFrame() {
  if (std::optional<AdCardView> view = ads_.view()) show(*view);
  else hide();
  input_.setBlocked(shown_);
}

void AdOverlay::show(const AdCardView& view) {
  if (!parts_.root) build();
  if (!shown_) {
    // A text field being edited under the card ends its edit, as it would
    // on a press elsewhere: the keys are the card's now.
    Ui::of(engine_).focus(nullptr);
    parts_.root->setActive(true);
    shown_ = true;
  }
  fill(view);
}

void AdOverlay::hide() {
  if (Object* root = parts_.root.get()) root->setActive(false);
  shown_ = false;
}

void AdOverlay::build() {
  Object& root = ui::canvas(engine_, kObjectName, kSortingOrder);
  engine_.dontDestroyOnLoad(root);
  ui::panel(root, "Backdrop").add<Image>().color = kBackdrop;  // a raycast target: presses stop here

  Image& rim = ui::image(root, "Card", ui::Center, {0.0f, 0.0f}, kCardSize, kRim);
  rim.cornerRadius = kCardRadius;
  Object& card = rim.object();
  Image& face = ui::panel(card, "Face", kRimWidth).add<Image>();
  face.color = kFace;
  face.cornerRadius = kCardRadius - kRimWidth;

  Image& tag = ui::image(card, "AdTag", ui::TopLeft, {44.0f, -40.0f}, {96.0f, 46.0f}, {1.0f, 1.0f, 1.0f, 0.16f});
  tag.cornerRadius = 23.0f;
  ui::text(tag.object(), "Text", ui::Center, {0.0f, 0.0f}, {96.0f, 46.0f}, "AD", 28.0f).bold = true;

  label(card, "Headline", 320.0f, {1000.0f, 150.0f}, 140.0f, kHeadline, true).text = kHeadlineText;
  buildRoadArt(card, 160.0f);
  parts_.title = &label(card, "Title", 40.0f, {1120.0f, 76.0f}, 56.0f, kTitle, true);
  parts_.body = &label(card, "Body", -75.0f, {1060.0f, 130.0f}, 32.0f, kBody, false);
  parts_.countdown = &label(card, "Countdown", -180.0f, {800.0f, 50.0f}, 38.0f, kHeadline, true);

  Image& track = ui::image(card, "Progress", ui::Center, {0.0f, -228.0f}, {900.0f, 24.0f}, kTrack);
  track.cornerRadius = 12.0f;
  Image& bar = ui::panel(track.object(), "Fill").add<Image>();
  bar.color = kHeadline;
  bar.type = Image::Type::Filled;
  bar.cornerRadius = 12.0f;
  parts_.progress = &track.object();
  parts_.progressFill = &bar;

  Button& close = ui::button(card, "Close", ui::Bottom, {0.0f, 60.0f}, {660.0f, 104.0f}, "");
  close.onClick.add([this] { ads_.requestClose(); }, "AdService.requestClose");
  parts_.close = &close;
  parts_.closeLabel = close.object().getInChildren<Text>();
  parts_.root = &root;
}

void AdOverlay::fill(const AdCardView& v) {
  const bool rewarded = v.kind == AdKind::Rewarded;
  parts_.title->text = v.title;
  parts_.body->text = v.body;
  parts_.countdown->text = v.countdown;
  parts_.countdown->object().setActive(!v.countdown.empty());
  parts_.progress->setActive(rewarded);
  parts_.progressFill->fillAmount = v.progress;
  // Always pressable: a press during "Close in N" stands until the card may
  // close. Until then the plate reads as off.
  parts_.close->interactable = true;
  parts_.close->color = rewarded ? kSkipColor : v.closeEnabled ? kCloseColor : kLockedColor;
  parts_.closeLabel->text = v.closeLabel;
}

void installAdOverlay(Engine& engine) {
  engine.subsystem<AdOverlay>();
  engine.subsystem<AdService>().setShowsCards(true);
}

}  // namespace eng
