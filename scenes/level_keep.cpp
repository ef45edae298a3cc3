#include "scenes/level_keep.h"

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "scenes/road.h"
#include "scenes/scenery.h"

namespace {

class LevelKeep : public eng::Behaviour {
  ENG_BEHAVIOUR(LevelKeep)

 public:
  int level = -1;  // the scene's build index

  void destroyed() override {
    if (engine().scenes.comingIndex() == level) return;  // a replay
    releaseKeptScenery();
    releaseKeptRoad();
  }
};

}  // namespace

void keepForReplay(eng::Object& on) { on.add<LevelKeep>().level = on.engine().scenes.activeIndex(); }
