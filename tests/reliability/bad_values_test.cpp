// Stored values that would break the game, through the real binary. One run
// writes the values (as a damaged or hand-edited store would hold them), a
// second starts the game on them and plays the way a player would: the menu,
// the level select, both garages, a won level1 race, a two-player start, back to the menu.
// Each row says what the screens must show; every row also checks that the
// run ended cleanly and that the keys the row did not touch are still there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/game_process.h"
#include "tests/reliability/store_reader.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

struct BadValue {
  const char* name;
  std::string seed;      // `pref set` lines
  std::string menu;      // checks on the menu, first frames
  std::string levels;    // checks on the level select
  std::string garage;    // checks in the garage
  std::string race;      // checks when level1 is won
  std::string twoPlayer; // checks at the start of "level11"
  std::vector<std::pair<std::string, std::string>> stored;  // key -> value after the run
  std::string car = "gtr";  // the car level1 races
};

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kEmoji = "\xF0\x9F\x8F\x81\xF0\x9F\x9A\x97";   // chequered flag, car
const std::string kHebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // four letters, right to left
const std::string kCutE = repeat("\xC3\xA9", 10);                  // ten "é", two bytes each

// The race pays 8000 for level1 and the HUD shows the balance after it.
std::string paid(const std::string& cash) {
  return "expect pref:cash == " + cash + "\nexpect path:Canvas/MissionComplete/Card/CashWon.text == \"+8000\"\n" +
         "expect path:Canvas/MissionComplete/Card/Cash.text == \"Cash: " + cash + "\"\n";
}

const std::string kStartsFirstLevel = "expect Levels.front == 0\nexpect Levels.nxt.interactable == true\n";

const std::string kNames = "path:Canvas/ModeSelection/Card/RecordCollection/";

std::vector<BadValue> table() {
  return {
      {.name = "cash_negative",
       .seed = "pref set cash int -500\n",
       .menu = "expect MainMenuController.cash.text == \"$ -500\"\n",
       // Nothing is bought on a debt.
       .garage = "expect path:Canvas/StoreUI/CashPlate/Cash.text == \"$ -500\"\n"
                 "key right\nframes 1\nseconds 1.1\nkey right\nframes 1\nseconds 1.1\nexpect Store.i == 2\n"
                 "key return\nframes 1\nexpect path:Canvas/InappDialog.active == true\nexpect pref:stylish == none\n"
                 "key escape\nframes 1\n",
       .race = paid("7500"),
       .car = "skyline"},  // browsing onto the owned second car chose it
      {.name = "cash_at_the_int_limit",
       .seed = "pref set cash int 2147483647\n",
       .menu = "expect MainMenuController.cash.text == \"$ 2147483647\"\n",
       .garage = "expect path:Canvas/StoreUI/CashPlate/Cash.text == \"$ 2147483647\"\n",
       .race = paid("2147483647")},
      // Cash of another type reads as none: the reward is the new balance.
      {.name = "cash_as_a_string",
       .seed = "pref set cash string \"a lot\"\n",
       .menu = "expect MainMenuController.cash.text == \"$ 0\"\n",
       .garage = "expect path:Canvas/StoreUI/CashPlate/Cash.text == \"$ 0\"\n",
       .race = paid("8000")},
      {.name = "cash_as_a_float",
       .seed = "pref set cash float 12.5\n",
       .menu = "expect MainMenuController.cash.text == \"$ 0\"\n",
       .race = paid("8000")},
      // A chosen car outside the roster: the garage shows, and the race runs,
      // the first car; the store keeps the value until the player chooses.
      {.name = "currentcar_past_the_roster",
       .seed = "pref set currentcar int 10\n",
       .garage = "expect Store.i == 0\nexpect path:Cars/Car0.active == true\n",
       .stored = {{"currentcar", "10"}}},
      {.name = "currentcar_negative",
       .seed = "pref set currentcar int -1\n",
       .garage = "expect Store.i == 0\n",
       .stored = {{"currentcar", "-1"}}},
      {.name = "currentcar_huge",
       .seed = "pref set currentcar int 2147483647\n",
       .garage = "expect Store.i == 0\n",
       .stored = {{"currentcar", "2147483647"}}},
      {.name = "p1car_and_p2car_outside",
       .seed = "pref set p1car int 10\npref set p2car int -3\n",
       .twoPlayer = "expect tag:Player.name == gtr_p1\nexpect tag:player1.name == gtr_p2\n",
       .stored = {{"p1car", "10"}, {"p2car", "-3"}}},
      {.name = "p2car_huge",
       .seed = "pref set p1car int 1\npref set p2car int 999999\n",
       .twoPlayer = "expect tag:Player.name == skyline_p1\nexpect tag:player1.name == gtr_p2\n"},
      // The first level stays open whatever the store says; a store past the
      // last level opens all ten and the ring starts on level 10.
      {.name = "unlockedlevel_0",
       .seed = "pref set unlockedlevel int 0\n",
       .levels = kStartsFirstLevel,
       .race = "expect pref:unlockedlevel == 2\n"},
      {.name = "unlockedlevel_negative",
       .seed = "pref set unlockedlevel int -7\n",
       .levels = kStartsFirstLevel,
       .race = "expect pref:unlockedlevel == 2\n"},
      {.name = "unlockedlevel_1000",
       .seed = "pref set unlockedlevel int 1000\n",
       .levels = "expect Levels.front == 9\nexpect Levels.nxt.interactable == true\n",
       .race = "expect pref:unlockedlevel == 1000\n"},
      // A claim time that cannot be read, or one ahead of the clock (the clock
      // was put back), leaves the reward ready, not locked for years.
      {.name = "LastTimeOpen_garbage",
       .seed = "pref set LastTimeOpen string \"not a time\"\n",
       .menu = "expect path:Canvas/Menu/DailyReward.interactable == true\n"
               "expect DailyRewardScript.rewardTimer.text == \"Get\\nReward !\"\n",
       .stored = {{"LastTimeOpen", "not a time"}}},
      {.name = "LastTimeOpen_in_the_future",
       .seed = "pref set LastTimeOpen string 9999999999999999999\n",
       .menu = "expect path:Canvas/Menu/DailyReward.interactable == true\n"},
      {.name = "LastTimeOpen_past_64_bits",
       .seed = "pref set LastTimeOpen string 99999999999999999999999\n",
       .menu = "expect path:Canvas/Menu/DailyReward.interactable == true\n"},
      {.name = "LastTimeOpen_as_an_int",
       .seed = "pref set LastTimeOpen int 5\n",
       .menu = "expect path:Canvas/Menu/DailyReward.interactable == true\n"},
      // Names: a stored name comes into its field on one line, cut after whole
      // characters (ten, and one more at the menu's start so that a name at
      // the limit is never cut); typing is held to ten; the store keeps what it
      // held until the player edits it; the labels over the cars show it cut
      // to the ten letters.
      {.name = "names_emoji_and_right_to_left",
       .seed = "pref set p1 string " + repeat(kEmoji, 6) + "\npref set p2 string " + kHebrew + "\n",
       .menu = "expect " + kNames + "P1Input.text == " + repeat(kEmoji, 5) + kEmoji.substr(0, 4) + "\nexpect " +
               kNames + "P2Input.text == " + kHebrew + "\n",
       .twoPlayer = "expect path:gtr_p1/NameLabel.text == " + repeat(kEmoji, 5) +
                    "\nexpect path:gtr_p2/NameLabel.text == " + kHebrew + "\n",
       .stored = {{"p1", repeat(kEmoji, 6)}, {"p2", kHebrew}}},
      {.name = "names_with_control_characters",
       .seed = "pref set p1 string \"a\\nb\x01" "c\x7f" "d\"\npref set p2 string \"\"\n",
       .menu = "expect " + kNames + "P1Input.text == abcd\nexpect " + kNames + "P2Input.text == \"\"\n",
       .stored = {{"p1", "a\nb\x01" "c\x7f" "d"}, {"p2", ""}}},
      {.name = "names_not_utf8",
       .seed = "pref set p1 string \xFF\xFE" "ok\npref set p2 string ab\xE2\x82\n",
       .menu = "expect " + kNames + "P1Input.text == \xEF\xBF\xBD\xEF\xBF\xBD" "ok\n",
       .stored = {{"p1", "\xFF\xFE" "ok"}}},
      {.name = "names_of_10000_characters",
       .seed = "pref set p1 string " + repeat("x", 10000) + "\npref set p2 string plyr2\n",
       // Pasting 10,000 two-byte letters keeps ten whole ones.
       .menu = "expect " + kNames + "P1Input.text == xxxxxxxxxxx\nseconds 1\nclick path:Canvas/Menu/Play\nframes 1\n"
               "click path:Canvas/ModeSelection/Card/TwoPlayers\nframes 1\ntype " + kNames + "P2Input " +
               repeat("\xC3\xA9", 10000) + "\nexpect pref:p2 == " + kCutE + "\n",
       // Shown cut to the menu's ten letters over the car.
       .twoPlayer = "expect path:gtr_p1/NameLabel.text == " + repeat("x", 10) + "\n",
       .stored = {{"p1", repeat("x", 10000)}, {"p2", kCutE}}},
  };
}

// Keys no row touches: they must come through every run as they were.
const char* const kSentinels = "pref set PP int 1\npref set skyline int 1\npref set music float 0.5\n";

std::string tour(const BadValue& v) {
  return "frames 2\nexpect scene == menu\n" + v.menu +
         "load levels\nframes 2\n" + v.levels + "load store\nframes 1\n" + v.garage + "load storemul\nframes 2\n" +
         "load level1\nframes 1\nexpect tag:Player.name == " + v.car + "\nbot shift perfect\nbot drift on\n"
         "until GameMnger.mc == true within 60\nframes 1\n" + v.race +
         "set timescale 1\nload level11\nframes 1\n" + v.twoPlayer +
         "click path:Canvas/Skip\nuntil AutoRace.st == true within 8\nseconds 1\n"
         "set timescale 1\nload menu\nframes 2\nexpect scene == menu\n";
}

void PrintTo(const BadValue& v, std::ostream* os) { *os << v.name; }

class BadValues : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadValues, TheGameStartsAndPlaysAndKeepsTheRest) {
  const BadValue& v = GetParam();
  std::string dir = (fs::temp_directory_path() / ("dragrace-values-" + std::string(v.name) + "-" +
                                                  std::to_string(getpid())))
                        .string();
  fs::remove_all(dir);
  fs::create_directory(dir);
  const std::string store = dir + "/prefs.sqlite3";

  GameResult seeded = runGame({store, std::string(kSentinels) + v.seed});
  ASSERT_EQ(seeded.status, 0) << seeded.err;
  GameResult played = runGame({store, tour(v)});
  EXPECT_EQ(played.status, 0) << played.err.substr(0, 2000);
  EXPECT_EQ(played.err.find("preferences:"), std::string::npos) << played.err.substr(0, 2000);

  auto after = readStore(store);
  ASSERT_TRUE(after) << "the store cannot be read";
  EXPECT_TRUE(setAsideFiles(dir).empty()) << "a store was moved aside";
  auto expectStored = [&](const std::string& key, const std::string& value) {
    auto it = after->find(key);
    ASSERT_NE(it, after->end()) << key << " was lost";
    EXPECT_EQ(it->second, value) << key;
  };
  expectStored("PP", "1");
  expectStored("skyline", "1");
  expectStored("music", "0.5");
  for (const auto& [key, value] : v.stored) expectStored(key, value);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Store, BadValues, ::testing::ValuesIn(table()),
                         [](const ::testing::TestParamInfo<BadValue>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace reliability
