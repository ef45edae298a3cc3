#pragma once
// A soft dark patch on the ground under an object (a car): cheaper than real
// shadows and enough to set a car on the road. It follows the object's
// position and heading, flat at groundHeight.
#include "platform/core/behaviour.h"

namespace eng {

class BlobShadow : public Behaviour {
  ENG_BEHAVIOUR(BlobShadow)

 public:
  float width = 2.2f;         // metres across (local x)
  float length = 4.8f;        // metres along (local z)
  float opacity = 0.7f;       // darkness at the centre
  float groundHeight = 0.0f;  // world y of the ground under the object

  void describe(Describer& d) override;
};

}  // namespace eng
