#pragma once
// The button click every control of the game plays before anything else: the
// click clip once at the main camera, at the stored "sound" level.
#include <memory>

namespace eng {
class AudioClip;
class Engine;
}  // namespace eng

// Plays `clip` once at the object tagged "MainCamera" (at the origin when the
// scene has none) at the volume stored under "sound". A missing clip plays
// nothing.
void playClick(eng::Engine& engine, const std::shared_ptr<const eng::AudioClip>& clip);
