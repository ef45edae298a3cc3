/*
 * Measures how far the rival is ahead of this car, compares that with the last gap and glides the
 * camera towards the anchor the two select.
 */
#include "scripts/track/lookat.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "scripts/track/chase_anchor.h"

void lookat::describe(eng::Describer& d) {
  d.field("other", other);
  d.field("camera", camera);
  d.field("pForward", pForward);
  d.field("pOriginal", pOriginal);
  d.field("pBackward", pBackward);
  d.field("previous", previous);
  d.field("mag", mag);
}

void lookat::start() {
  if (!other) other = engine().findWithTag("Opponent");
}

void lookat::afterUpdate() {
  if (!other || !camera) return;
  eng::Transform& car = transform();
  const float gap = track::chase::gap(car.forward(), car.position(), other->transform.position());
  // Must precede the update of previous, which starts at 0, so the first trend equals the whole
  // gap.
  mag = gap - previous;
  previous = gap;
  if (eng::Object* anchor = track::chase::chooseAnchor(gap, mag, pForward, pOriginal, pBackward))
    track::chase::glideTowards(camera->transform, anchor->transform, engine().time.deltaTime());
  // Runs even without an anchor, so a resting camera still follows the car.
  camera->transform.lookAt(car.position());
}
