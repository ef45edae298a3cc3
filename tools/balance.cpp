#include "tools/balance.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/app/runner.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/state/levels.h"
#include "scripts/state/medals.h"
#include "scenes/road.h"
#include "scripts/state/roster.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/drifting_point.h"
#include "scripts/race/game_mnger.h"
#include "scripts/race/shifting_remarks.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "tools/rival_frame.h"

namespace tools {

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;  // the headless runner's
constexpr float kGiveUpAfter = 150.0f;      // s of game time: a race that has not ended by then never will
constexpr float kTurnedBeyond = 0.5f * track::kDriftPointZ;  // z a car must have passed to be on its way back
constexpr uint32_t kSeed = 12345;           // the runner's default
constexpr float kResultDelay = 1.5f;        // the end point's, from the player's arrival to the result
// A press of the drift button a frame or two before it hides again.
constexpr float kLastMomentPress = DriftingPoint::kButtonTime - 0.05f;

// Puts the process's store back however the race ends.
class StoreSwap {
 public:
  explicit StoreSwap(eng::Prefs& store) : previous_(&eng::Prefs::current()) { eng::Prefs::setCurrent(&store); }
  ~StoreSwap() { eng::Prefs::setCurrent(previous_); }
  StoreSwap(const StoreSwap&) = delete;
  StoreSwap& operator=(const StoreSwap&) = delete;

 private:
  eng::Prefs* previous_;
};

// Counts a remark each time one of the gauge's remarks comes up.
struct RemarkCounter {
  bool was[3] = {false, false, false};
  void watch(const ShiftingRemarks& gauge, RaceOutcome& out) {
    const eng::Object* remarks[3] = {gauge.Perfect.get(), gauge.Early.get(), gauge.Late.get()};
    int* counts[3] = {&out.perfect, &out.early, &out.late};
    for (int i = 0; i < 3; ++i) {
      const bool on = remarks[i] && remarks[i]->activeSelf();
      if (on && !was[i]) ++*counts[i];
      was[i] = on;
    }
  }
};

// When a car, on its way back, reaches the end point.
struct ArrivalClock {
  eng::Ref<eng::Object> car;
  float furthest = -1e9f;
  float arrived = -1.0f;
  void watch(float now) {
    eng::Object* c = car.get();
    if (!c || arrived >= 0.0f) return;
    const float z = c->transform.position().z;
    furthest = std::max(furthest, z);
    if (furthest > kTurnedBeyond && z <= track::kEndPointZ) arrived = now;
  }
};

const char* resultLetter(RaceOutcome::Result r) {
  switch (r) {
    case RaceOutcome::Result::Won: return "W";
    case RaceOutcome::Result::Lost: return "L";
    case RaceOutcome::Result::SlowMotion: return "S";
    case RaceOutcome::Result::Timeout: break;
  }
  return "T";
}

// --detail: each cell also says what the gauge made of the shifts.
bool detail = false;

std::string cell(const RaceOutcome& o) {
  char buf[64];
  if (detail) {
    // The gauge's remarks (perfect, early, late) and how far out the car went.
    std::snprintf(buf, sizeof buf, "%s %5.1f p%d e%d l%d z%.0f", resultLetter(o.result), o.playerTime, o.perfect,
                  o.early, o.late, o.playerFurthest);
    return buf;
  }
  if (o.playerTime >= 0.0f) std::snprintf(buf, sizeof buf, "%s %5.1f", resultLetter(o.result), o.playerTime);
  else std::snprintf(buf, sizeof buf, "%s    --", resultLetter(o.result));
  return buf;
}

float powerOf(const LevelSpec& level, float override) { return override >= 0.0f ? override : level.opponentPower; }

std::string carName(int i) { return std::string(roster::car(i).name); }

// The fastest car, the drift button pressed a moment before it hides.
RaceOutcome lastMomentDrift(eng::Engine& engine, const LevelSpec& level) {
  RaceSetup s;
  s.car = roster::kCarCount - 1;
  s.driftDelay = kLastMomentPress;
  return playRace(engine, level, s);
}

// ---- the modes ----

int printTable(eng::Engine& engine, const std::vector<const LevelSpec*>& levels, std::ostream& out) {
  out << "Every level, every car, three shift styles; the bot drifts as soon as the button shows.\n"
         "W won, L lost at the end point, S slow motion (never turned), T no result;\n"
         "time: from the start to the player's car at the end point, seconds. * the weakest car the\n"
         "car-strength warning lets through.\n";
  bool allHold = true;
  for (const LevelSpec* level : levels) {
    char power[16];
    std::snprintf(power, sizeof power, "%.4g", level->opponentPower);
    out << "\n" << level->scene << " \"" << level->title << "\": opponent " << carName(level->opponentCar) << " x"
        << power << ", warning below " << carName(level->weakestPassingCar) << "\n";
    out << "  car            perfect    early      late       opponent\n";
    float slid = 0.0f;
    for (int car = 0; car < roster::kCarCount; ++car) {
      std::string row = "  " + carName(car) + (car == level->weakestPassingCar ? " *" : "");
      row.resize(17, ' ');
      float opponent = -1.0f;
      for (ShiftStyle style : {ShiftStyle::Perfect, ShiftStyle::Early, ShiftStyle::Late}) {
        RaceSetup setup;
        setup.car = car;
        setup.shift = style;
        const RaceOutcome o = playRace(engine, *level, setup);
        row += cell(o) + "    ";
        slid = std::max({slid, o.playerFurthest, o.opponentFurthest});
        if (style == ShiftStyle::Perfect) opponent = o.opponentTime;
      }
      char op[16];
      std::snprintf(op, sizeof op, "%5.1f", opponent);
      out << row << (opponent >= 0.0f ? op : "   --") << "\n" << std::flush;
    }
    char far[64];
    std::snprintf(far, sizeof far, "%.0f", slid);
    out << "  furthest a car got before turning back: z = " << far;
    if (level->number >= 3) {
      const RaceOutcome late = lastMomentDrift(engine, *level);
      std::snprintf(far, sizeof far, "%.0f", late.playerFurthest);
      out << "; " << carName(roster::kCarCount - 1) << " pressing at the last moment: z = " << far;
    }
    out << " (slow motion at z = " << track::kSlowMotionZ << ")\n";
    allHold = checkLevel(engine, *level, -1.0f, out) && allHold;
  }
  return allHold ? 0 : 1;
}

// Every car, perfect shifts: each in price order home sooner than the one
// before, and none later than kLongestRace after the green light.
constexpr float kLongestRace = 25.0f;  // s

bool checkPriceOrder(eng::Engine& engine, const LevelSpec& level, std::ostream& out) {
  std::string line = "  " + std::string(level.scene) + " by price:";
  bool inOrder = true, shortEnough = true;
  float before = 1e9f;
  for (int car = 0; car < roster::kCarCount; ++car) {
    RaceSetup s;
    s.car = car;
    const RaceOutcome o = playRace(engine, level, s);
    char t[16];
    std::snprintf(t, sizeof t, " %.2f", o.playerTime);
    line += t;
    inOrder = inOrder && o.playerTime > 0.0f && o.playerTime < before;
    shortEnough = shortEnough && o.playerTime <= kLongestRace;
    before = o.playerTime;
  }
  out << line << (inOrder ? "  -> each faster" : "  -> OUT OF ORDER") << (shortEnough ? "" : ", A RACE TOO LONG") << "\n"
      << std::flush;
  return inOrder && shortEnough;
}

// Shifting pays: with the starter car on the first level, shifting always
// late costs at least 6 % and always early at least 8 % of the perfect time.
constexpr int kStarterCar = 0;  // the car every player owns from the start
constexpr float kLateCostsAtLeast = 0.06f;
constexpr float kEarlyCostsAtLeast = 0.08f;

bool checkShiftingPays(eng::Engine& engine, const LevelSpec& level, std::ostream& out) {
  float t[3] = {};
  const ShiftStyle styles[3] = {ShiftStyle::Perfect, ShiftStyle::Early, ShiftStyle::Late};
  for (int i = 0; i < 3; ++i) {
    RaceSetup s;
    s.car = kStarterCar;
    s.shift = styles[i];
    t[i] = playRace(engine, level, s).playerTime;
  }
  const bool pays = t[0] > 0.0f && t[1] >= t[0] * (1.0f + kEarlyCostsAtLeast) && t[2] >= t[0] * (1.0f + kLateCostsAtLeast);
  char line[200];
  std::snprintf(line, sizeof line, "  %s %s: perfect %.2f, early %.2f (+%.1f %%), late %.2f (+%.1f %%)", level.scene,
                carName(kStarterCar).c_str(), t[0], t[1], 100.0f * (t[1] / t[0] - 1.0f), t[2],
                100.0f * (t[2] / t[0] - 1.0f));
  out << line << (pays ? "  -> shifting pays\n" : "  -> SHIFTING DOES NOT PAY\n") << std::flush;
  return pays;
}

// Medals: silver is in reach of the weakest passing car with perfect shifts
// and gold of the car above it, so gold asks for a purchase as well as skill.
bool checkMedals(eng::Engine& engine, const LevelSpec& level, std::ostream& out) {
  const int w = level.weakestPassingCar;
  auto perfect = [&](int car) {
    RaceSetup s;
    s.car = car;
    s.shift = ShiftStyle::Perfect;
    return playRace(engine, level, s).playerTime;
  };
  const float weakest = perfect(w);
  bool holds = medals::medalFor(level, weakest) == medals::Medal::Silver;
  char line[200];
  std::snprintf(line, sizeof line, "  %s medals: %s %.2f (silver under %.2f)", level.scene, carName(w).c_str(), weakest,
                level.medalTimes.silver);
  std::string text = line;
  if (w + 1 < roster::kCarCount) {
    const float better = perfect(w + 1);
    holds = holds && medals::medalFor(level, better) == medals::Medal::Gold;
    std::snprintf(line, sizeof line, ", %s %.2f (gold under %.2f)", carName(w + 1).c_str(), better, level.medalTimes.gold);
    text += line;
  }
  out << text << (holds ? "  -> medals in reach\n" : "  -> MEDALS OUT OF PLACE\n") << std::flush;
  return holds;
}

// --power P: the opponents' power for a trial, instead of the level table's.
float powerOverride = -1.0f;

int check(eng::Engine& engine, const std::vector<const LevelSpec*>& levels, std::ostream& out) {
  bool allHold = true;
  float lastMargin = 1e9f;
  for (const LevelSpec* level : levels) {
    float margin = -1.0f;
    allHold = checkLevel(engine, *level, powerOverride, out, &margin) && allHold;
    allHold = checkPriceOrder(engine, *level, out) && allHold;
    allHold = checkMedals(engine, *level, out) && allHold;
    if (level->number == 1) allHold = checkShiftingPays(engine, *level, out) && allHold;
    // Harder level by level: the weakest car that passes wins by no more
    // than it won the level before by.
    if (margin > lastMargin + 1e-3f) {
      out << "  " << level->scene << " is won by more than the level before it\n";
      allHold = false;
    }
    lastMargin = margin;
  }
  out << (allHold ? "every level keeps its promise\n" : "some level breaks its promise\n");
  return allHold ? 0 : 1;
}

int rival(eng::Engine& engine, const std::vector<const LevelSpec*>& levels, std::ostream& out) {
  bool allKeep = true;
  for (const LevelSpec* level : levels) {
    const RivalFrameCount c = countRivalInFrame(engine, *level);
    char line[160];
    std::snprintf(line, sizeof line, "  %-8s %-12s rival in frame %2d of %2d seconds (%3.0f %%)", level->scene,
                  carName(level->weakestPassingCar).c_str(), c.inFrame, c.samples,
                  c.samples ? 100.0f * static_cast<float>(c.inFrame) / static_cast<float>(c.samples) : 0.0f);
    out << line << (c.enough() ? "" : "  -> TOO FEW") << (c.misses.empty() ? "" : ", out at " + c.misses + " s") << "\n"
        << std::flush;
    allKeep = allKeep && c.enough();
  }
  out << (allKeep ? "every level keeps the rival in frame\n" : "some level loses the rival\n");
  return allKeep ? 0 : 1;
}

// The power at which `wins(power)` turns from true to false, to within 0.005.
template <class Wins>
float threshold(Wins wins, float lo, float hi) {
  if (!wins(lo)) return lo;
  if (wins(hi)) return hi;
  while (hi - lo > 0.005f) {
    const float mid = 0.5f * (lo + hi);
    (wins(mid) ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

int tune(eng::Engine& engine, const std::vector<const LevelSpec*>& levels, std::ostream& out) {
  out << "level    wins up to   loses from (below car, early, late)   suggested\n";
  for (const LevelSpec* level : levels) {
    auto winsWith = [&](int car, ShiftStyle style) {
      return [&, car, style](float power) {
        RaceSetup s;
        s.car = car;
        s.shift = style;
        s.opponentPower = power;
        return playRace(engine, *level, s).won();
      };
    };
    const int w = level->weakestPassingCar;
    const float top = threshold(winsWith(w, ShiftStyle::Perfect), 0.4f, 2.0f);
    float floor = 0.0f;
    char parts[96] = "";
    const float below = w > 0 ? threshold(winsWith(w - 1, ShiftStyle::Perfect), 0.4f, 2.0f) : 0.0f;
    const bool styles = level->number >= 3;
    const float early = styles ? threshold(winsWith(w, ShiftStyle::Early), 0.4f, 2.0f) : 0.0f;
    const float late = styles ? threshold(winsWith(w, ShiftStyle::Late), 0.4f, 2.0f) : 0.0f;
    floor = std::max({below, early, late});
    std::snprintf(parts, sizeof parts, "%.3f, %.3f, %.3f", below, early, late);
    char suggestion[40] = "none: no power works";
    if (floor < top) std::snprintf(suggestion, sizeof suggestion, "%.3f", 0.5f * (floor + top));
    char line[200];
    std::snprintf(line, sizeof line, "%-8s %8.3f     %-34s %s\n", level->scene, top, parts, suggestion);
    out << line << std::flush;
  }
  return 0;
}

}  // namespace

RaceOutcome playRace(eng::Engine& engine, const LevelSpec& level, const RaceSetup& setup) {
  eng::Prefs store;  // in memory: a balance run never touches the player's store
  StoreSwap swap(store);
  store.setInt(keys::kCurrentCar, setup.car);
  // Every race from the same start, whatever ran before it: the clock back
  // to zero (its fixed-step phase and its precision), the game's statics
  // (the handling preset among them) to their first values, the same seed.
  engine.time.reset();
  eng::Statics::resetAll();
  engine.seedRandom(kSeed);
  engine.loadNow(scenes::levelIndex(level.number));

  RaceOutcome out;
  eng::Object* opponent = engine.findWithTag(tags::kOpponent);
  if (setup.opponentPower >= 0.0f && opponent) {
    eng::CarSpec spec = roster::spec(level.opponentCar);
    spec.peakTorque *= setup.opponentPower;
    opponent->get<eng::VehicleController>()->setSpec(spec);
  }
  ArrivalClock player{engine.findWithTag(tags::kPlayer)}, rival{opponent};
  RaceBot bot;
  bot.shift = setup.shift;
  bot.drift = setup.drift;
  bot.driftDelay = setup.driftDelay;
  RemarkCounter remarks;

  engine.frame(kFrameTime);
  auto* manager = engine.findObjectOfType<GameMnger>();
  auto* gauge = engine.findObjectOfType<ShiftingRemarks>(true);
  if (!manager || !gauge) return out;
  if (setup.skipIntro) manager->skiped();

  float start = -1.0f;
  const float until = engine.time.time() + kGiveUpAfter;
  for (;;) {
    // The car-strength warning: race anyway.
    if (manager->Risk && manager->Risk->activeSelf()) manager->go();
    bot.beforeFrame(engine);
    engine.frame(kFrameTime);
    if (setup.eachFrame) setup.eachFrame(engine);
    const float now = engine.time.time();
    if (start < 0.0f && AutoRace::st) start = now;
    player.watch(now);
    rival.watch(now);
    remarks.watch(*gauge, out);
    if (GameMnger::mc) out.result = RaceOutcome::Result::Won;
    else if (GameMnger::mf)
      out.result = player.furthest >= track::kSlowMotionZ ? RaceOutcome::Result::SlowMotion : RaceOutcome::Result::Lost;
    if (GameMnger::mc || GameMnger::mf || now > until) break;
  }
  if (start >= 0.0f) {
    if (player.arrived >= 0.0f) out.playerTime = player.arrived - start;
    if (rival.arrived >= 0.0f) out.opponentTime = rival.arrived - start;
  }
  out.playerFurthest = player.furthest;
  out.opponentFurthest = rival.furthest;
  engine.time.setTimeScale(1.0f);
  return out;
}

bool checkLevel(eng::Engine& engine, const LevelSpec& level, float opponentPower, std::ostream& out, float* margin) {
  const int w = level.weakestPassingCar;
  auto race = [&](int car, ShiftStyle style) {
    RaceSetup s;
    s.car = car;
    s.shift = style;
    s.opponentPower = opponentPower;
    return playRace(engine, level, s);
  };
  bool holds = true;
  std::string line = std::string(level.scene) + " (opponent x";
  char p[16];
  std::snprintf(p, sizeof p, "%.4g", powerOf(level, opponentPower));
  line += std::string(p) + "): ";
  const RaceOutcome pass = race(w, ShiftStyle::Perfect);
  line += carName(w) + " perfect " + cell(pass);
  holds = holds && pass.won();
  // By how much: the rival's arrival after the player's; a rival still out
  // when the result comes up (1.5 s later) counts as that far behind.
  const float by = pass.opponentTime >= 0.0f ? pass.opponentTime - pass.playerTime : kResultDelay;
  if (margin) *margin = by;
  char byText[32];
  std::snprintf(byText, sizeof byText, " by %.2f s", by);
  line += byText;
  if (w > 0) {
    const RaceOutcome weaker = race(w - 1, ShiftStyle::Perfect);
    line += ", " + carName(w - 1) + " perfect " + cell(weaker);
    holds = holds && !weaker.won();
  }
  if (level.number >= 3)
    for (ShiftStyle style : {ShiftStyle::Early, ShiftStyle::Late}) {
      const RaceOutcome o = race(w, style);
      line += ", " + carName(w) + " " + shiftStyleName(style) + " " + cell(o);
      holds = holds && !o.won();
    }
  if (level.number >= 3) {  // the levels with a drift button
    const RaceOutcome late = lastMomentDrift(engine, level);
    line += ", " + carName(roster::kCarCount - 1) + " drifting at the last moment " + cell(late);
    holds = holds && late.result != RaceOutcome::Result::SlowMotion && late.result != RaceOutcome::Result::Timeout;
  }
  out << "  " << line << (holds ? "  -> holds\n" : "  -> BROKEN\n") << std::flush;
  return holds;
}

void registerBalance() {
  eng::addRunMode("--balance", "[--check|--tune|--rival] [--detail] [--level N] [--power P] races the bot through every level and car",
                  [](eng::Engine& engine, const eng::RunOptions& opts) {
                    std::string mode = "table";
                    std::vector<const LevelSpec*> levels;
                    for (size_t i = 0; i < opts.modeArgs.size(); ++i) {
                      const std::string& a = opts.modeArgs[i];
                      if (a == "--check" || a == "--tune" || a == "--rival") {
                        mode = a.substr(2);
                      } else if (a == "--power" && i + 1 < opts.modeArgs.size()) {
                        powerOverride = static_cast<float>(std::atof(opts.modeArgs[++i].c_str()));
                      } else if (a == "--detail") {
                        detail = true;
                      } else if (a == "--level" && i + 1 < opts.modeArgs.size()) {
                        const LevelSpec* l = levelByNumber(std::atoi(opts.modeArgs[++i].c_str()));
                        if (!l) {
                          std::cerr << "dragrace: --balance --level takes 1..10, not " << opts.modeArgs[i] << "\n";
                          return 2;
                        }
                        levels.push_back(l);
                      } else {
                        std::cerr << "dragrace: --balance takes --check, --tune, --rival, --detail, --power P and --level N, not " << a
                                  << "\n";
                        return 2;
                      }
                    }
                    if (levels.empty())
                      for (const LevelSpec& l : levelTable()) levels.push_back(&l);
                    engine.app.launchUrls = false;
                    if (mode == "check") return check(engine, levels, std::cout);
                    if (mode == "tune") return tune(engine, levels, std::cout);
                    if (mode == "rival") return rival(engine, levels, std::cout);
                    return printTable(engine, levels, std::cout);
                  });
}

}  // namespace tools
