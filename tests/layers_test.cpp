// The house's layers never reach upward. From the bottom:
//   platform/  the engine: knows nothing of the game (its tests may draw the
//              game's meshes, so a platform test may include content/);
//   content/   the art made by code: the engine only, no behaviour, no scene;
//   scripts/   the game's behaviours: the engine, each other, and of content/
//              only the sounds a behaviour plays (content/audio/sounds.h) and
//              the plain numbers that the car and level records hold: a
//              look, an engine's voice, a theme (car_look.h, engine_voice.h,
//              theme.h);
//   scenes/    the scene builders: wire all of the above (their tests race
//              with the tools' bot and balance run);
//   tools/     the dyno, the balance run, the bot: over the scenes;
//   game/      main(): over everything; nothing includes it.
// And an engine module adds its script commands without the app's headers,
// which sit above every other module. Every #include line of every source
// file is checked against that.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
  std::string from;  // folder of the including file
  std::string to;    // folder it may not include from
  std::vector<std::string> allowed = {};  // ...except these headers
  bool testsExempt = false;  // ...except from a tests/ folder
};

// The included path may not start with `to` when the file's path starts with `from`.
const std::vector<Rule> kRules = {
    {"platform/", "content/", {}, true},
    {"platform/", "scripts/"},
    {"platform/", "scenes/"},
    {"platform/", "tools/"},
    {"platform/", "game/"},
    {"content/", "scripts/"},
    {"content/", "scenes/"},
    {"content/", "tools/"},
    {"content/", "game/"},
    {"scripts/", "content/",
     {"content/audio/sounds.h", "content/meshes/car_look.h", "content/audio/engine_voice.h", "content/meshes/theme.h"}},
    {"scripts/", "scenes/"},
    {"scripts/", "tools/"},
    {"scripts/", "game/"},
    {"scenes/", "tools/", {}, true},
    {"scenes/", "game/"},
    {"tools/", "game/"},
};

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool inTests(const std::string& file) { return file.find("/tests/") != std::string::npos; }

// What is wrong with one include of one file ("" when nothing): `file` and
// `included` are paths from the top of the project.
std::string judge(const std::string& file, const std::string& included) {
  for (const Rule& r : kRules) {
    if (!startsWith(file, r.from) || !startsWith(included, r.to)) continue;
    if (std::find(r.allowed.begin(), r.allowed.end(), included) != r.allowed.end()) continue;
    if (r.testsExempt && inTests(file)) continue;
    return file + " includes " + included + ": " + r.from + " may not reach up into " + r.to;
  }
  // platform/app is the top of the engine: the other engine modules stay below it.
  if (startsWith(file, "platform/") && !startsWith(file, "platform/app/") && startsWith(included, "platform/app/"))
    return file + " includes " + included + ": only platform/app may use the app's headers";
  // GL comes through one header, which the browser build points at GLES 3.
  if (startsWith(included, "epoxy/") && file != "platform/render/gl/gl.h")
    return file + " includes " + included + ": GL comes through platform/render/gl/gl.h";
  return "";
}

// Every include of a source text, quoted or angled.
std::vector<std::string> includesOf(std::istream& in) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
  std::vector<std::string> out;
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, kInclude)) out.push_back(m[1]);
  return out;
}

// Every broken rule under root, one line each.
std::vector<std::string> violations(const fs::path& root) {
  std::vector<std::string> out;
  for (const char* top : {"platform", "scripts", "content", "scenes", "tools", "game"}) {
    if (!fs::exists(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const fs::path& p = entry.path();
      if (!entry.is_regular_file()) continue;
      const std::string ext = p.extension().string();
      if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc") continue;
      const std::string file = fs::relative(p, root).generic_string();
      std::ifstream in(p);
      for (const std::string& inc : includesOf(in))
        if (std::string why = judge(file, inc); !why.empty()) out.push_back(why);
    }
  }
  return out;
}

TEST(Layers, EveryIncludeOfTheProjectPointsDownTheLayers) {
  const fs::path root = DRAGRACE_SOURCE_DIR;
  ASSERT_TRUE(fs::exists(root / "platform/core")) << root;
  std::string report;
  for (const std::string& v : violations(root)) report += v + "\n";
  EXPECT_TRUE(report.empty()) << report;
}

// The checker itself, on a small tree of its own: the includes that reach up
// are caught, the ones that point down or sideways are not.
TEST(Layers, TheCheckerCatchesAnIncludeThatReachesUp) {
  const fs::path root = fs::temp_directory_path() / ("dragrace-layers-" + std::to_string(::getpid()));
  struct Case {
    const char* file;
    const char* line;
    bool broken;
  };
  const Case cases[] = {
      {"platform/core/a.cpp", "#include \"scripts/state/keys.h\"", true},
      {"platform/vehicle/tests/b_test.cpp", "  #  include \"scenes/road.h\"", true},
      {"platform/ui/c.cpp", "#include \"platform/app/script.h\"", true},
      {"platform/core/d.h", "#include <tools/dyno.h>", true},
      {"scripts/race/e.cpp", "#include \"scenes/hud.h\"", true},
      {"scripts/ui/f.cpp", "#include \"tools/race_bot.h\"", true},
      {"content/meshes/g.cpp", "#include \"scripts/state/roster.h\"", true},
      {"content/audio/h.cpp", "#include \"scenes/level_scene.h\"", true},
      {"platform/app/i.cpp", "#include \"platform/app/script.h\"", false},
      {"platform/ui/j.cpp", "#include \"platform/core/engine.h\"", false},
      {"scripts/race/k.cpp", "#include \"platform/ui/ui.h\"", false},
      {"scripts/race/l.cpp", "#include \"scripts/state/keys.h\"", false},
      {"scenes/m.cpp", "#include \"scripts/race/game_mnger.h\"", false},
      {"tools/n.cpp", "#include \"scenes/level_scene.h\"", false},
      {"platform/core/o.cpp", "// #include \"scripts/state/keys.h\" was here once", false},
      {"platform/render/gl/p.h", "#include <epoxy/gl.h>", true},
      {"platform/render/gl/gl.h", "#include <epoxy/gl.h>", false},
      {"platform/render/q.cpp", "#include \"content/meshes/mesh_builder.h\"", true},
      {"platform/render/tests/r_test.cpp", "#include \"content/meshes/mesh_builder.h\"", false},
      {"content/pictures/s.cpp", "#include \"scenes/hud.h\"", true},
      {"scripts/car/t.cpp", "#include \"content/audio/sounds.h\"", false},
      {"scripts/car/u.cpp", "#include \"content/meshes/car_mesh.h\"", true},
      {"scripts/state/u2.h", "#include \"content/meshes/car_look.h\"", false},
      {"scripts/state/u3.h", "#include \"content/audio/engine_voice.h\"", false},
      {"scripts/state/u4.h", "#include \"content/meshes/scenery_mesh.h\"", true},
      {"scripts/state/u5.h", "#include \"content/meshes/theme.h\"", false},
      {"scripts/garage/v.cpp", "#include \"content/pictures/garage_art.h\"", true},
      {"scripts/car/w.cpp", "#include \"content/audio/sounds.hpp\"", true},
      {"scenes/x.cpp", "#include \"tools/race_bot.h\"", true},
      {"scenes/tests/y_test.cpp", "#include \"tools/race_bot.h\"", false},
      {"scenes/z.cpp", "#include \"content/pictures/level_cards.h\"", false},
      {"tools/aa.cpp", "#include \"game/main.h\"", true},
      {"scenes/ab.cpp", "#include \"game/main.h\"", true},
      {"game/main.cpp", "#include \"tools/tools.h\"", false},
      {"game/main.cpp", "#include \"scenes/build_list.h\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.line);
    fs::remove_all(root);
    fs::create_directories((root / c.file).parent_path());
    std::ofstream(root / c.file) << "#pragma once\n" << c.line << "\n";
    const std::vector<std::string> found = violations(root);
    EXPECT_EQ(found.size(), c.broken ? 1u : 0u);
    if (c.broken && !found.empty()) EXPECT_NE(found[0].find(c.file), std::string::npos) << found[0];
  }
  fs::remove_all(root);
}

}  // namespace
