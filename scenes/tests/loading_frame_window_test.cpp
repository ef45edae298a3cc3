// The game started in a window (under Xvfb), as a player starts it: its
// first frame on screen is the loading frame (the name, the bar, the count),
// and the menu follows it as the first frame of the game. The screenshots
// stay as artifacts/loading_WxH.png and artifacts/loading_menu_WxH.png.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/loading_frame.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool load(const std::string& path) {
    int n = 0;
    unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!p) return false;
    rgb.assign(p, p + static_cast<size_t>(w) * h * 3);
    stbi_image_free(p);
    return true;
  }
  int r(int x, int y) const { return rgb[(static_cast<size_t>(y) * w + x) * 3]; }
  int g(int x, int y) const { return rgb[(static_cast<size_t>(y) * w + x) * 3 + 1]; }
  int b(int x, int y) const { return rgb[(static_cast<size_t>(y) * w + x) * 3 + 2]; }
  int luma(int x, int y) const { return (r(x, y) * 3 + g(x, y) * 6 + b(x, y)) / 10; }
  bool orange(int x, int y) const { return r(x, y) > 190 && g(x, y) > 70 && g(x, y) < 160 && b(x, y) < 90; }
  // Pixels of a rectangle (clipped to the picture) that pass a test.
  template <class Fn>
  int count(const eng::PixelRect& rect, Fn&& fn) const {
    int n = 0;
    for (int y = std::max(0, int(rect.y)); y < std::min(h, int(rect.y + rect.h)); ++y)
      for (int x = std::max(0, int(rect.x)); x < std::min(w, int(rect.x + rect.w)); ++x) n += fn(x, y) ? 1 : 0;
    return n;
  }
};

struct Size {
  int w, h;
};

class LoadingFrameWindow : public ::testing::TestWithParam<Size> {};

TEST_P(LoadingFrameWindow, TheFirstFrameIsTheLoadingFrameAndTheMenuFollows) {
  const Size size = GetParam();
  const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
  const fs::path dir = fs::temp_directory_path() / ("dragrace-loading-" + std::to_string(getpid()) + "-" + tag);
  fs::create_directories(dir);
  fs::create_directories("artifacts");
  const std::string first = fs::absolute("artifacts/loading_" + tag + ".png");
  const std::string menu = fs::absolute("artifacts/loading_menu_" + tag + ".png");
  {
    // The screenshot before anything else sees the first frame on screen;
    // the first frame of the game is the menu's, counted from 1 as always.
    std::ofstream script(dir / "start.script");
    script << "screenshot " << first << "\nprint frame\nframes 1\nexpect scene == menu\nexpect frame == 1\n"
           << "screenshot " << menu << "\n";
  }
  const std::string command = std::string(DRAGRACE_BINARY) + " --prefs " + (dir / "p.sqlite3").string() +
                              " --width " + std::to_string(size.w) + " --height " + std::to_string(size.h) +
                              " --script " + (dir / "start.script").string() + " > " + (dir / "out.txt").string() +
                              " 2>&1";
  const int status = std::system(command.c_str());
  std::stringstream out;
  out << std::ifstream(dir / "out.txt").rdbuf();
  fs::remove_all(dir);
  ASSERT_EQ(status, 0) << out.str();
  EXPECT_NE(out.str().find("frame = 0"), std::string::npos) << "the loading frame is no frame of the game:\n" << out.str();

  Picture loading, shown;
  ASSERT_TRUE(loading.load(first));
  ASSERT_TRUE(shown.load(menu));
  ASSERT_EQ(loading.w, size.w);
  ASSERT_EQ(loading.h, size.h);
  const loading::Layout at = loading::layout(glm::vec2(size.w, size.h));
  ASSERT_GT(at.bar.w, size.w * 0.4f) << "the bar is too short to read";
  ASSERT_LE(at.bar.x + at.bar.w, size.w) << "the bar leaves the screen";

  // The bar's track along its middle, brighter than the sky just above it;
  // nothing is done yet, so no part of it is filled.
  const eng::PixelRect track{at.bar.x + at.bar.h, at.bar.y + at.bar.h * 0.5f, at.bar.w - 2 * at.bar.h, 1};
  const int samples = static_cast<int>(track.w);
  const int skyY = static_cast<int>(at.bar.y) - 4;
  const int lit = loading.count(track, [&](int x, int y) { return loading.luma(x, y) > loading.luma(x, skyY) + 12; });
  EXPECT_GT(lit, samples * 9 / 10) << "the bar's track is not drawn";
  EXPECT_EQ(loading.count(track, [&](int x, int y) { return loading.orange(x, y); }), 0) << "the bar is filled at 0";
  // The name in the menu title's orange, the count in white under the bar.
  EXPECT_GT(loading.count(at.name, [&](int x, int y) { return loading.orange(x, y); }), 150) << "no name";
  EXPECT_GT(loading.count(at.count, [&](int x, int y) { return loading.luma(x, y) > 170; }), 60) << "no count";

  // The next frame on screen is the menu (the privacy notice of a first
  // start over it): the bar is gone.
  const int still = shown.count(track, [&](int x, int y) {
    return std::abs(shown.luma(x, y) - loading.luma(x, y)) < 6 && shown.luma(x, y) > shown.luma(x, skyY) + 12;
  });
  EXPECT_LT(still, samples / 10) << "the loading bar is still on the menu";
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoadingFrameWindow, ::testing::Values(Size{1280, 720}, Size{405, 720}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
