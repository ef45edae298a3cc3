/*
 * Lets an automation script read the advertising service's request counts and steer its behaviour,
 * through two names and one command whose handlers fetch the service from the engine at each use.
 */
#include "platform/app/ad_script.h"

#include "platform/ads/ad_service.h"
#include "platform/app/script.h"
#include "platform/core/engine.h"

namespace eng {
namespace {

constexpr const char* kUsage = "usage: ads rewarded complete|close, or ads close";

void adsCommand(ScriptContext& ctx, const std::vector<std::string>& w) {
  AdService& ads = ctx.engine.subsystem<AdService>();
  // Word 0 is the command itself, so "ads rewarded close" has three words and passes false.
  if (w.size() == 3 && w[1] == "rewarded" && (w[2] == "complete" || w[2] == "close")) {
    ads.setRewardedCompletes(w[2] == "complete");
  } else if (w.size() == 2 && w[1] == "close") {
    // A well-formed close that is refused carries 1, a malformed command 2.
    if (!ads.showing()) throw ScriptError{"ads close: no advert card is on screen", 1};
    if (!ads.requestClose()) throw ScriptError{"ads close: the card cannot be closed yet", 1};
  } else {
    throw ScriptError{kUsage, 2};
  }
}

}  // namespace

void registerAdScript() {
  ScriptRegistry::addName("ads.interstitials", [](Engine& e) -> std::optional<Value> {
    return Value{e.subsystem<AdService>().interstitialRequests()};
  });
  ScriptRegistry::addName("ads.rewarded", [](Engine& e) -> std::optional<Value> {
    return Value{e.subsystem<AdService>().rewardedRequests()};
  });
  ScriptRegistry::addCommand("ads", adsCommand);
}

}  // namespace eng
