#include "scripts/state/levels.h"

const LevelSpec* levelByScene(std::string_view scene) {
  for (const LevelSpec& l : levelTable())
    if (scene == l.scene) return &l;
  return nullptr;
}

const LevelSpec* levelByNumber(int number) {
  if (number < 1 || number > static_cast<int>(levelTable().size())) return nullptr;
  return &levelTable()[static_cast<size_t>(number - 1)];
}
