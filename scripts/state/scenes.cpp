#include "scripts/state/scenes.h"

namespace scenes {

std::string levelName(int k) {
  const LevelSpec* level = levelByNumber(k);
  return level ? level->scene : "";
}

int levelNumber(std::string_view sceneName) {
  const LevelSpec* level = levelByScene(sceneName);
  return level ? level->number : 0;
}

}  // namespace scenes
