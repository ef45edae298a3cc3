#pragma once
// What the game asks of the application: its identifier, the platform kind,
// the screen size, the sleep timeout, opening a URL and quitting.
#include <string>
#include <vector>

namespace eng {

enum class PlatformKind { Android, IPhone, WindowsDesktop, MacDesktop, LinuxDesktop, Editor };

class Application {
 public:
  std::string identifier = "com.redline.dragrace";
  // A Linux desktop counts as "desktop, other": the touch dispatcher listens
  // to touches, and the left mouse button is reported as finger 0.
  PlatformKind platform = PlatformKind::LinuxDesktop;
  int screenWidth = 1280;
  int screenHeight = 720;
  int sleepTimeout = -2;  // the platform's default; -1 never sleeps

  // Opens a URL in the desktop's browser through xdg-open with an argument
  // vector (never a shell); in the browser build, in a new tab. Only https URLs are opened; anything else is
  // refused with a log line (false). With launching off (headless runs and
  // tests) an accepted URL is only recorded.
  bool openURL(const std::string& url);
  bool launchUrls = true;
  std::vector<std::string> openedUrls;

  // The game is out of the player's sight: the window hidden or minimised, the
  // page in the background, a phone held upright. A running race pauses.
  bool away = false;
  // Whether the game may end its own process: a browser tab cannot close
  // itself, so there the game offers no way out.
#ifdef __EMSCRIPTEN__
  bool canQuit = false;
#else
  bool canQuit = true;
#endif

  // The device's screen takes touches as its main input (a phone's browser
  // says so): the controls' key hints start hidden.
  bool touchScreen = false;

  // Whether anything will draw the frames. A headless run says no, and the
  // meshes only a renderer reads (MeshData::drawOnly) are then never made.
  bool drawsFrames = true;
};

}  // namespace eng
