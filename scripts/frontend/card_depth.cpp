#include "scripts/frontend/card_depth.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

float CardDepth::depth() const {
  if (radius <= 0.0f) return 0.0f;
  return std::clamp((transform().localPosition().z + radius) / (2.0f * radius), 0.0f, 1.0f);
}

void CardDepth::describe(eng::Describer& d) {
  d.field("radius", radius);
  d.field("depth", eng::FieldRef{[this] { return eng::Value{depth()}; }, {}});
}

void CardDepth::start() {
  for (auto& g : tinted) base_.push_back(g ? g->color : glm::vec4(1.0f));
  apply();
}

void CardDepth::afterUpdate() { apply(); }

void CardDepth::apply() {
  const float d = depth();
  const float scale = 1.0f + (farScale - 1.0f) * d;
  transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
  const float shade = 1.0f + (farShade - 1.0f) * d;
  for (size_t i = 0; i < tinted.size() && i < base_.size(); ++i)
    if (eng::Graphic* g = tinted[i].get()) g->color = glm::vec4(glm::vec3(base_[i]) * shade, base_[i].w);
}
