// The house card's clock and close control, step by step in real seconds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ads/ad_card.h"

namespace eng {
namespace {

struct Step {
  float advance;  // real seconds before this step
  bool pressClose;
  // What the card shows after the step.
  bool closed;    // the press (if any) closed it
  bool open;
  bool watched;
  const char* countdown;
  const char* closeLabel;  // nullptr: not looked at (the card is gone)
};

struct Timeline {
  const char* what;
  AdKind kind;
  std::vector<Step> steps;
};

TEST(AdCard, TimelinesOfBothKinds) {
  const Timeline timelines[] = {
      {"interstitial cannot close before 2 s",
       AdKind::Interstitial,
       {{0.0f, false, false, true, false, "", "Close in 2"},
        {1.99f, false, false, true, false, "", "Close in 1"},
        {0.02f, false, false, true, false, "", "Close [Esc]"},
        {0.0f, true, true, false, false, "", nullptr}}},
      {"interstitial asked to close early closes the moment it may",
       AdKind::Interstitial,
       {{0.0f, true, false, true, false, "", "Close in 2"},
        {1.2f, true, false, true, false, "", "Close in 1"},
        {0.79f, false, false, true, false, "", "Close in 1"},
        {0.02f, false, false, false, false, "", nullptr}}},
      {"interstitial stays up until closed",
       AdKind::Interstitial,
       {{60.0f, false, false, true, false, "", "Close [Esc]"}, {0.0f, true, true, false, false, "", nullptr}}},
      {"rewarded watched to the end closes by itself",
       AdKind::Rewarded,
       {{0.0f, false, false, true, false, "Reward in 5", "Skip, no reward [Esc]"},
        {4.2f, false, false, true, false, "Reward in 1", "Skip, no reward [Esc]"},
        {0.8f, false, false, false, true, "Reward in 0", "Skip, no reward [Esc]"},
        {0.0f, true, false, false, true, "Reward in 0", "Skip, no reward [Esc]"}}},
      {"rewarded closed early is not watched",
       AdKind::Rewarded,
       {{0.0f, true, true, false, false, "Reward in 5", "Skip, no reward [Esc]"},
        {10.0f, false, false, false, false, "Reward in 5", "Skip, no reward [Esc]"}}},
      {"time that runs backwards changes nothing",
       AdKind::Rewarded,
       {{-3.0f, false, false, true, false, "Reward in 5", "Skip, no reward [Esc]"}}},
  };
  for (const Timeline& t : timelines) {
    AdCard card(t.kind);
    int i = 0;
    for (const Step& s : t.steps) {
      SCOPED_TRACE(std::string(t.what) + ", step " + std::to_string(i++));
      card.advance(s.advance);
      if (s.pressClose) {
        EXPECT_EQ(card.requestClose(), s.closed);
      }
      EXPECT_EQ(card.open(), s.open);
      EXPECT_EQ(card.watched(), s.watched);
      AdCardView v = card.view();
      EXPECT_EQ(v.kind, t.kind);
      EXPECT_EQ(v.countdown, s.countdown);
      if (s.closeLabel) {
        EXPECT_EQ(v.closeLabel, s.closeLabel);
      }
      EXPECT_EQ(v.closeEnabled, card.closable());
      EXPECT_FALSE(v.title.empty());
    }
  }
}

TEST(AdCard, RewardedProgressRunsFromZeroToOne) {
  AdCard card(AdKind::Rewarded);
  EXPECT_FLOAT_EQ(card.view().progress, 0.0f);
  card.advance(2.5f);
  EXPECT_FLOAT_EQ(card.view().progress, 0.5f);
  card.advance(9.0f);
  EXPECT_FLOAT_EQ(card.view().progress, 1.0f);
  EXPECT_FLOAT_EQ(AdCard(AdKind::Interstitial).view().progress, 0.0f);
}

}  // namespace
}  // namespace eng
