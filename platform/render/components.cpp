// The fields of the renderer's small components.
#include "platform/core/describe.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_blur_effect.h"
#include "platform/render/sprite_set.h"

namespace eng {

void Light::describe(Describer& d) {
  d.field("color", color);
  d.field("intensity", intensity);
  d.field("ambientSky", ambientSky);
  d.field("ambientGround", ambientGround);
}

void MeshRenderer::describe(Describer& d) {
  // The material stores four components but the field shows three. The setter puts the old w back,
  // so writing (1, 0, 0) over (0, 0, 0, 0.5) gives (1, 0, 0, 0.5). Both lambdas hold this, so the
  // field must not be used after the component is gone.
  d.field("color", FieldRef{[this]() -> Value { return glm::vec3(material.color); },
                            [this](const Value& v) {
                              // A value of another type is refused with false and leaves the
                              // colour as it was.
                              if (auto* c = std::get_if<glm::vec3>(&v)) {
                                material.color = glm::vec4(*c, material.color.w);
                                return true;
                              }
                              return false;
                            }});
  d.field("unlit", material.unlit);
  d.field("emissive", material.emissive);
  d.field("specular", material.specular);
  d.field("reflectivity", material.reflectivity);
  d.field("coveredFrom", coveredFrom);
  d.field("coveredTo", coveredTo);
}

void BlobShadow::describe(Describer& d) {
  d.field("width", width);
  d.field("length", length);
  d.field("opacity", opacity);
  d.field("groundHeight", groundHeight);
}

void MotionBlurEffect::describe(Describer& d) { d.field("amount", amount); }

void SpriteSet::describe(Describer& d) {
  d.field("worldSpace", worldSpace);
  // Worked out from the list at each read. The setter refuses every value, so the count changes
  // only with the sprites themselves.
  d.field("count", FieldRef{[this]() -> Value { return static_cast<int>(sprites.size()); },
                            [](const Value&) { return false; }});
}

}  // namespace eng
