#include "scripts/ui/click.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "scripts/state/sound.h"
#include "scripts/state/tags.h"

void playClick(eng::Engine& engine, const std::shared_ptr<const eng::AudioClip>& clip) {
  if (!clip) return;
  glm::vec3 at{0.0f};
  if (eng::Object* cam = engine.findWithTag(tags::kMainCamera)) at = cam->transform.position();
  eng::AudioSource::playClipAtPoint(engine, clip, at, sound::level());
}
