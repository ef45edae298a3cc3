#pragma once
// The automation script's view of the advertising service:
//
//   names    ads.interstitials, ads.rewarded   requests so far (shown or not)
//   command  ads rewarded complete|close       whether rewarded videos in a run
//                                              without cards are watched to the
//                                              end (until changed; default complete)
//            ads close                         presses the close control of the
//                                              card on screen (window runs)
namespace eng {

// Adds the names and the command to the script registry (once per process).
void registerAdScript();

}  // namespace eng
