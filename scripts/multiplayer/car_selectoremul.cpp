#include "scripts/multiplayer/car_selectoremul.h"

#include <string>
#include <string_view>

#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "scripts/state/keys.h"

namespace {

// The stored index, or the first car (owned by every player) when the store
// holds something that is not a car of this scene. The garage only stores
// real indices; a store edited by hand gets a clear line, not a race with
// no car at all.
int chosen(std::string_view key, const std::vector<eng::Ref<eng::Object>>& cars) {
  const int i = eng::Prefs::current().getInt(key, 0);
  if (i >= 0 && i < static_cast<int>(cars.size()) && cars[i]) return i;
  eng::Log::error("carselectoremul: \"" + std::string(key) + "\" is " + std::to_string(i) +
                  ", not a car of this level; racing car 0");
  return 0;
}

void activate(const std::vector<eng::Ref<eng::Object>>& cars, int i) {
  if (i < static_cast<int>(cars.size()) && cars[i]) cars[i]->setActive(true);
}

}  // namespace

void carselectoremul::describe(eng::Describer& d) {
  for (size_t k = 0; k < carsp1.size(); ++k) d.field("carsp1[" + std::to_string(k) + "]", carsp1[k]);
  for (size_t k = 0; k < carsp2.size(); ++k) d.field("carsp2[" + std::to_string(k) + "]", carsp2[k]);
  d.field("i1", i1);
  d.field("i2", i2);
}

void carselectoremul::created() {
  i1 = chosen(keys::kP1Car, carsp1);
  i2 = chosen(keys::kP2Car, carsp2);
  activate(carsp1, i1);
  activate(carsp2, i2);
}
