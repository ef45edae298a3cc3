#pragma once
// What the two-player result says beside the winner's name: each player's
// time from the start to the end point, the margin, and the grade of each
// player's gear changes (counted as each player's remarks show). The end
// point times both crossings; a car still short of it when the result comes
// up (1.5 s after the winner's crossing) is timed from where it last was and
// how fast it went, marked "~". The texts are written once, when the result
// panel shows: by then the race manager has removed both cars, so the cars
// are watched while they race.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class Text;
}
class EndPointRacemul;
class GameMngermul;

class TwoPlayerResults : public eng::Behaviour {
  ENG_BEHAVIOUR(TwoPlayerResults)

 public:
  eng::Ref<GameMngermul> manager;
  eng::ObjectRef Early1, Perfect1, Late1, Early2, Perfect2, Late2;  // each player's remarks
  eng::Ref<eng::Text> name1, name2, time1, time2, grades1, grades2, margin;

  struct Grades {
    int perfect = 0, early = 0, late = 0;
  };

  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

  // Seconds from the start to the end point of car 1 or 2, -1 while unknown.
  float elapsed(int car) const;
  const Grades& grades(int car) const { return racer_[car == 2 ? 1 : 0].grades; }

  static std::string gradesLine(const Grades& g);  // "PERFECT 3   EARLY 1", the grades given
  // "BY 0.25 s", finer under a tenth; "BY ~2.31 s" when a car was timed short of the end point.
  static std::string marginLine(float seconds, bool estimated = false);

 private:
  struct Racer {
    eng::ObjectRef car;
    float lastZ = 0.0f, lastSpeed = 0.0f, lastAt = -1.0f;  // where and how fast it last was, and when
    float crossedZ = 0.0f;                                // where it stood when it crossed in
    bool crossedSeen = false;
    float estimated = -1.0f;  // game time it would have crossed in, for a car still short of it
    Grades grades;
    bool early = false, perfect = false, late = false;  // remarks on show last frame
  };
  void watch(Racer& r, int car, float physicsNow);
  void write();
  float arrival(int car) const;  // game time, measured or estimated; -1 unknown

  eng::Ref<EndPointRacemul> endPoint_;
  Racer racer_[2];
  float raceStart_ = -1.0f;
  bool written_ = false;
};
