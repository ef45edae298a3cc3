/*
 * Checks the name cut directly through cut and again through the store with shown, using the same
 * cases for both.
 */
#include "scripts/state/player_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/prefs.h"
#include "scripts/state/keys.h"

namespace {

TEST(PlayerNames, AStoredNameIsShownCutToTheFieldsLimitInWholeLetters) {
  const std::string e = "\u00C9";  // two bytes
  std::string elevenE;
  // Eleven letters make 22 bytes; the cut must keep 20, where a cut by bytes would keep only five
  // letters.
  for (int k = 0; k < 11; ++k) elevenE += e;
  struct Case {
    const char* what;
    std::string stored;
    std::string shown;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"short", "Ann", "Ann"},
      {"at the limit", "WWWWWWWWWW", "WWWWWWWWWW"},
      {"one over", "WWWWWWWWWWX", "WWWWWWWWWW"},
      {"ten thousand letters", std::string(10000, 'M'), std::string(10, 'M')},
      {"letters of two bytes", elevenE, elevenE.substr(0, 10 * e.size())},
  };
  eng::Prefs prefs;
  // shown takes no store argument and reads the current one, so this must come before the loop.
  eng::Prefs::setCurrent(&prefs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(names::cut(c.stored), c.shown);
    prefs.setString(keys::kP2, c.stored);
    EXPECT_EQ(names::shown(keys::kP2), c.shown);
  }
  EXPECT_EQ(names::shown(keys::kP1), "") << "a missing name";
  // prefs is a local, so the current pointer is cleared before it goes out of scope.
  eng::Prefs::setCurrent(nullptr);
}

}  // namespace
