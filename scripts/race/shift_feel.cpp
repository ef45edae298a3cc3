/*
 * Turns a remark's appearance into sound, flash and camera kick by polling. afterUpdate spots a
 * remark that was inactive on the previous pass, so one that stays up counts once, and hands its
 * grade to judged, which starts the effects. The same pass then fades the flash by the time left.
 */
#include "scripts/race/shift_feel.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "scripts/state/tags.h"
#include "scripts/track/speed_fov.h"

namespace {
// Indexes clips, remarks and shown_ alike, so all three must keep this order.
enum Grade { kPerfect, kEarly, kLate };
}

void ShiftFeel::describe(eng::Describer& d) {
  d.field("Early", Early);
  d.field("Perfect", Perfect);
  d.field("Late", Late);
  d.field("source", source);
  d.field("flash", flash);
  d.field("fov", fov);
  d.field("volume", volume);
  d.field("flashAlpha", flashAlpha);
  d.field("flashTime", flashTime);
  d.field("kickDeg", kickDeg);
  d.field("kicks", kicks_);
  d.field("flashLeft", flashLeft_);
}

void ShiftFeel::start() {
  if (!fov)
    if (eng::Object* cam = engine().findWithTag(tags::kMainCamera)) fov = cam->get<SpeedFov>();
  if (eng::Image* f = flash.get()) {
    f->color.w = 0.0f;
    // A full-screen image would otherwise take the touches meant for the controls under it.
    f->raycastTarget = false;
  }
}

void ShiftFeel::judged(int grade) {
  const eng::AudioClipPtr clips[3] = {perfectClip, earlyClip, lateClip};
  if (eng::AudioSource* s = source.get(); s && clips[grade]) {
    s->stop();
    s->clip = clips[grade];
    s->volume = volume;
    s->play();
  }
  if (grade != kPerfect) return;
  ++kicks_;
  flashLeft_ = flashTime;
  if (SpeedFov* f = fov.get()) f->kick(kickDeg);
}

void ShiftFeel::afterUpdate() {
  const eng::ObjectRef* remarks[3] = {&Perfect, &Early, &Late};
  for (int g = 0; g < 3; ++g) {
    const bool on = *remarks[g] && (*remarks[g])->activeSelf();
    if (on && !shown_[g]) judged(g);
    shown_[g] = on;
  }
  // The wash clears in game time: a frozen race keeps it where it was.
  const float dt = engine().time.deltaTime();
  if (flashLeft_ > 0.0f) flashLeft_ = std::max(0.0f, flashLeft_ - dt);
  // With the default settings, 0.125 s left gives 0.45 * 0.125 / 0.25 = 0.225; a flashTime of zero
  // shows no flash rather than dividing by it.
  if (eng::Image* f = flash.get()) f->color.w = flashTime > 0.0f ? flashAlpha * flashLeft_ / flashTime : 0.0f;
}
