/*
 * Backs `expect sound NAME` with a static list that a listener on AudioSource fills with the names
 * of started clips and the command searches and empties, so registration must come before the
 * sounds to be checked.
 */
#include "platform/app/sound_script.h"

#include <string>
#include <vector>

#include "platform/app/script.h"
#include "platform/audio/audio_source.h"

namespace eng {

namespace {

struct Started {
  int listener = 0;
  std::vector<std::string> clips;  // since the last check
};
Started& started() {
  static Started s;
  return s;
}

void expectSound(ScriptContext&, const std::vector<std::string>& w) {
  Started& s = started();
  const std::string& name = w[2];
  // Names must match whole. The list is emptied on failure as well as on success, so each start
  // counts for one check.
  for (const std::string& clip : s.clips)
    if (clip == name) {
      s.clips.clear();
      return;
    }
  std::string seen;
  for (const std::string& clip : s.clips) seen += (seen.empty() ? "" : ", ") + clip;
  s.clips.clear();
  throw ScriptError{"expect sound " + name + " failed: no clip \"" + name + "\" started since the last check (" +
                        (seen.empty() ? "none started" : "started: " + seen) + ")",
                    1};
}

}  // namespace

void registerSoundScript() {
  Started& s = started();
  s.clips.clear();
  // Registering again empties the list but keeps the one listener, so that a start is not recorded
  // twice.
  if (!s.listener)
    s.listener = AudioSource::addStartListener([](const std::string& clip) {
      // The latest starts only: an hour of play stays small.
      constexpr size_t kKeep = 2000;
      auto& clips = started().clips;
      if (clips.size() >= kKeep) clips.erase(clips.begin(), clips.begin() + kKeep / 2);
      clips.push_back(clip);
    });
  ScriptRegistry::addCommand("expect sound", expectSound);
}

}  // namespace eng
