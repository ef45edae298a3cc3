/*
 * Checks what Application::openURL launches, records and refuses. The launching test puts a fake
 * xdg-open first in PATH and reads back what it was given; the other accepted URLs run with
 * launchUrls off, so they start no program. Refusals are judged by three things together: the
 * false result, one log line and an untouched openedUrls.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/testing.h"

namespace eng {
namespace {

// openURL hands the URL to xdg-open as one argument: a URL full of shell
// syntax must arrive intact and run nothing.
TEST(OpenUrl, PassesTheUrlAsOneArgumentWithoutAShell) {
  char dirTemplate[] = "/tmp/dragrace-url-XXXXXX";
  ASSERT_TRUE(mkdtemp(dirTemplate));
  std::string dir = dirTemplate;
  std::string fake = dir + "/xdg-open";
  {
    // The inner scope closes the stream, so the script is flushed to disk before anything tries to
    // execute it.
    std::ofstream f(fake);
    f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << dir << "/args\"\n";
  }
  chmod(fake.c_str(), 0755);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir + ":" + oldPath).c_str(), 1);

  Application app;
  std::string url = "https://example.com/a b?x=1;touch " + dir + "/pwned&y=$(id)";
  EXPECT_TRUE(app.openURL(url));
  std::string got;
  // Waits at most 200 x 10 ms = 2 s. The shell creates args empty before printf fills it, so an
  // empty read means try again.
  for (int i = 0; i < 200 && got.empty(); ++i) {  // the child writes the file
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir + "/args");
    std::stringstream s;
    s << in.rdbuf();
    got = s.str();
  }
  setenv("PATH", oldPath.c_str(), 1);
  // The script prints its argument count first. A URL split at its space would give 2 here, not 1.
  EXPECT_EQ(got, "1\n" + url + "\n");
  EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0) << "nothing in the URL may run";
  EXPECT_EQ(app.openedUrls, std::vector<std::string>{url});
  std::system(("rm -rf " + dir).c_str());
}

TEST(OpenUrl, WithLaunchingOffOnlyRecords) {
  Application app;
  app.launchUrls = false;
  EXPECT_TRUE(app.openURL("https://play.google.com/store/apps/details?id=com.redline.dragrace"));
  EXPECT_EQ(app.openedUrls.size(), 1u);
}

// The opener takes options, local files and other programs' schemes too:
// none of those may reach it, launching or not.
TEST(OpenUrl, RefusesAnythingButAnHttpsPageWithALogLine) {
  const char* refused[] = {
      "--manual",
      "-h",
      "file:///etc/passwd",
      "/etc/passwd",
      "etc/passwd",
      "http://example.com/",
      "javascript:alert(1)",
      "market://details?id=x",
      "ftp://example.com/x",
      "https://",
      "https:///etc/passwd",
      "https://-x.example.com/",
      "https://example.com/\n--manual",
      "",
  };
  // Both settings are tried because the check must not depend on whether a launch would follow.
  for (bool launching : {false, true}) {
    Application app;
    app.launchUrls = launching;
    for (const char* url : refused) {
      std::string u = url;
      LogCapture log;
      EXPECT_FALSE(app.openURL(u)) << u;
      // ASSERT, not EXPECT: the next line indexes lines()[0], which needs an entry.
      ASSERT_EQ(log.lines().size(), 1u) << u;
      EXPECT_NE(log.lines()[0].find("only https"), std::string::npos) << log.lines()[0];
    }
    EXPECT_TRUE(app.openedUrls.empty());
  }
  Application app;
  app.launchUrls = false;
  // Accepted edge cases: no path at all, an upper-case scheme, and a bracketed IPv6 host.
  for (const char* url : {"https://example.com", "HTTPS://Example.com/a?b=c#d", "https://[::1]/x"}) {
    LogCapture log;
    EXPECT_TRUE(app.openURL(url)) << url;
    EXPECT_TRUE(log.lines().empty()) << url;
  }
  EXPECT_EQ(app.openedUrls.size(), 3u);
}

}  // namespace
}  // namespace eng
