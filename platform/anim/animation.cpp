/*
 * Plays clips by name on one object from a list of states, each with its own time and weight.
 * play() and crossFade() set those up: the one cuts the other states off, the other gives them a
 * target weight of zero. update() then moves times and weights on, hands the playing clips to the
 * mixer through sample(), and stops what has faded out or ended. play() calls sample() itself, so
 * its pose shows without waiting for update().
 */
#include "platform/anim/animation.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

// A null clip is ignored. Replacing a clip keeps the state's time, weight and playing flag, so a
// clip swapped in while its name plays carries on from the same second.
void Animation::addClip(AnimationClipPtr c, std::string name) {
  if (!c) return;
  if (name.empty()) name = c->name();
  if (clip.empty()) clip = name;
  if (State* s = find(name)) {
    s->clip = std::move(c);
    return;
  }
  states_.push_back(State{std::move(name), std::move(c)});
}

AnimationClipPtr Animation::getClip(std::string_view name) const {
  const State* s = find(name);
  return s ? s->clip : nullptr;
}

void Animation::describe(Describer& d) {
  d.field("clip", clip);
  d.field("playAutomatically", playAutomatically);
  d.field("isPlaying", FieldRef{[this]() -> Value { return isPlaying(); }, {}});
  d.field("playing", FieldRef{[this]() -> Value { return playing(); }, {}});
  d.op("play", [this] { play(); });
  d.op("stop", [this] { stop(); });
}

void Animation::enabled() {
  if (playAutomatically && !clip.empty() && !isPlaying()) play();
}

Animation::State* Animation::find(std::string_view name) {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const Animation::State* Animation::find(std::string_view name) const {
  return const_cast<Animation*>(this)->find(name);
}

Animation::State* Animation::findOrReport(std::string_view name, const char* what) {
  State* s = find(name);
  if (!s)
    Log::warning(std::string("Animation.") + what + ": '" + object().name + "' has no clip named '" +
                 std::string(name) + "'");
  return s;
}

void Animation::startState(State& s) {
  if (!s.playing) {
    s.playing = true;
    s.time = 0.0f;
  }
  last_ = s.name;
}

bool Animation::play() { return play(clip); }

bool Animation::play(std::string_view name) {
  State* target = findOrReport(name, "play");
  if (!target) return false;
  for (auto& s : states_)
    if (&s != target) {
      s.playing = false;
      s.weight = 0.0f;
    }
  startState(*target);
  target->weight = target->targetWeight = 1.0f;
  target->fadeRate = 0.0f;
  sample();  // the first pose shows at once, not a frame later
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeTime) {
  State* target = findOrReport(name, "crossFade");
  if (!target) return false;
  // Written as a negated test so that a NaN fade time also cuts straight over, as zero and
  // negative ones do; the division below then has a positive divisor.
  if (!(fadeTime > 0.0f)) return play(name);
  float rate = 1.0f / fadeTime;
  for (auto& s : states_) {
    s.targetWeight = &s == target ? 1.0f : 0.0f;
    s.fadeRate = rate;
  }
  // Must come before startState(), which sets the playing flag. A clip caught while fading out
  // keeps the weight it has, say 0.4, and climbs back from there.
  if (!target->playing) target->weight = 0.0f;
  startState(*target);
  return true;
}

void Animation::stop() {
  for (auto& s : states_) {
    s.playing = false;
    s.weight = 0.0f;
  }
}

void Animation::stop(std::string_view name) {
  if (State* s = find(name)) {
    s->playing = false;
    s->weight = 0.0f;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s.playing; });
}

bool Animation::isPlaying(std::string_view name) const {
  const State* s = find(name);
  return s && s->playing;
}

std::string Animation::playing() const { return isPlaying(last_) ? last_ : std::string(); }

float Animation::time(std::string_view name) const {
  const State* s = find(name);
  return s ? s->time : 0.0f;
}

float Animation::weight(std::string_view name) const {
  const State* s = find(name);
  return s && s->playing ? s->weight : 0.0f;
}

void Animation::update() {
  float dt = engine().time.deltaTime();
  for (auto& s : states_) {
    if (!s.playing) continue;
    s.time += dt;
    // The default fade of 0.3 s gives a rate of about 3.33 per second, so a 0.01 s frame moves a
    // weight by about 0.033; min and max keep the last step from overshooting the target.
    if (s.weight < s.targetWeight) s.weight = std::min(s.targetWeight, s.weight + s.fadeRate * dt);
    else if (s.weight > s.targetWeight) s.weight = std::max(s.targetWeight, s.weight - s.fadeRate * dt);
  }
  sample();
  // Faded out, or a clip that plays once has reached its end (its last pose
  // was just written and stays).
  for (auto& s : states_)
    if (s.playing && ((s.targetWeight == 0.0f && s.weight == 0.0f) || (s.clip && s.clip->ended(s.time))))
      s.playing = false;
}

void Animation::sample() {
  for (auto& s : states_)
    if (s.playing && s.clip) mixer_.add(object(), *s.clip, s.clip->wrap(s.time), s.weight);
  mixer_.apply();
}

}  // namespace eng
