#include "scenes/front_music.h"

#include <string>

#include "content/audio/sounds.h"
#include "platform/audio/audio_source.h"
#include "scripts/frontend/music_controller.h"
#include "scripts/state/tags.h"

eng::Template frontMusicTemplate() {
  return [](eng::Object& root) {
    root.name = "Music";
    root.tag = std::string(tags::kMusic);
    auto& source = root.add<eng::AudioSource>();
    source.clip = sounds::menuMusic();
    source.loop = true;
    source.playOnAwake = true;
    source.volume = 1.0f;
    root.add<MusicController>();
  };
}
