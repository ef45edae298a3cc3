// Writes the game's icon as the desktop's hicolor PNGs, painted at each size
// from the same code as the window's icon:
//   icon_files OUTDIR NAME SIZE...   ->  OUTDIR/hicolor/SIZExSIZE/apps/NAME.png
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/icon/game_icon.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: icon_files OUTDIR NAME SIZE...\n");
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 1024) {
      std::fprintf(stderr, "icon_files: \"%s\" is not a size\n", argv[i]);
      return 2;
    }
    const std::string n = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / (n + "x" + n) / "apps";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / (std::string(argv[2]) + ".png")).string();
    if (!stbi_write_png(file.c_str(), size, size, 4, content::paintGameIcon(size).data(), size * 4)) {
      std::fprintf(stderr, "icon_files: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
