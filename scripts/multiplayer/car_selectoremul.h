#pragma once
// The two-player car chooser: each player's ten roster cars stand inactive in
// the scene, and at creation this activates the one each player chose in the
// two-player garage ("p1car", "p2car"), so that the later lookups of the
// tags "Player" and "player1" find the chosen cars.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class carselectoremul : public eng::Behaviour {
  ENG_BEHAVIOUR(carselectoremul)

 public:
  std::vector<eng::Ref<eng::Object>> carsp1;  // the first player's cars in roster order, tagged "Player"
  std::vector<eng::Ref<eng::Object>> carsp2;  // the second player's, tagged "player1", marked secondPlayer

 private:
  int i1 = 0;  // the first player's roster index
  int i2 = 0;  // the second player's

 public:
  void describe(eng::Describer& d) override;
  void created() override;
};
