#include "content/meshes/car_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/mesh_builder.h"
#include "platform/core/object.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/mesh_renderer.h"

namespace eng::content {

namespace {

constexpr float kPi = 3.14159265f;
// Lights and stripes float this far off the surface they sit on.
constexpr float kDecalLift = 0.006f;
constexpr int kWheelSegments = 18;
constexpr glm::vec3 kRubber{0.07f, 0.07f, 0.075f};
constexpr glm::vec3 kWell{0.03f, 0.03f, 0.035f};
constexpr glm::vec3 kHeadlight{1.0f, 0.97f, 0.86f};
constexpr glm::vec3 kTaillight{0.85f, 0.04f, 0.05f};

float smooth01(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The body's outline from the side and from above, as functions of z.
struct Profile {
  const CarLook& k;
  float half() const { return 0.5f * k.length; }
  float top(float z) const {
    const float h = half();
    if (z < -h + 0.45f) return k.tailHeight + (k.beltHeight - k.tailHeight) * smooth01((z + h) / 0.45f);
    if (z <= k.windscreenBase) return k.beltHeight;
    const float t = std::clamp((z - k.windscreenBase) / (h - k.windscreenBase), 0.0f, 1.0f);
    return k.beltHeight + (k.noseHeight - k.beltHeight) * std::pow(t, 1.4f);
  }
  float bottom(float z) const {
    const float over = std::max(0.0f, std::fabs(z) - (half() - 0.3f)) / 0.3f;
    return k.rideHeight + 0.12f * over;
  }
  float halfWidth(float z) const {
    const float over = std::max(0.0f, std::fabs(z) - (half() - 0.4f)) / 0.4f;
    return 0.5f * k.width * (1.0f - 0.14f * std::pow(over, 1.5f));
  }
};

// One cross-section of the lower body: six points from the bottom left,
// round the top, to the bottom right.
struct Section {
  float z;
  glm::vec3 p[6];
  float yTop, yMid, yBot, w;
};

Section section(const Profile& pr, float z) {
  Section s;
  s.z = z;
  s.yTop = pr.top(z);
  s.yBot = pr.bottom(z);
  s.yMid = s.yBot + (s.yTop - s.yBot) * 0.42f;
  s.w = pr.halfWidth(z);
  const float wb = s.w * 0.9f, ws = s.w * 0.9f;
  s.p[0] = {-wb, s.yBot, z};
  s.p[1] = {-s.w, s.yMid, z};
  s.p[2] = {-ws, s.yTop, z};
  s.p[3] = {ws, s.yTop, z};
  s.p[4] = {s.w, s.yMid, z};
  s.p[5] = {wb, s.yBot, z};
  return s;
}

void buildLowerBody(MeshBuilder& b, const CarLook& k, const Profile& pr, std::vector<Section>& out) {
  const float h = pr.half();
  std::vector<float> zs = {-h, -h + 0.28f, -0.5f * k.wheelbase, k.rearWindowBase, 0.0f, k.windscreenBase,
                           0.5f * k.wheelbase, h - 0.3f, h - 0.1f, h};
  std::sort(zs.begin(), zs.end());
  std::vector<float> kept;
  for (float z : zs)
    if (z >= -h && z <= h && (kept.empty() || z - kept.back() > 0.05f)) kept.push_back(z);
  if (kept.back() < h) kept.back() = h;
  for (float z : kept) out.push_back(section(pr, z));

  for (size_t i = 0; i + 1 < out.size(); ++i) {
    const Section &a = out[i], &c = out[i + 1];
    const glm::vec3 inside(0.0f, 0.5f * (a.yBot + a.yTop), 0.5f * (a.z + c.z));
    for (int e = 0; e < 6; ++e) {
      const int f = (e + 1) % 6;
      // Sills (the lowest side band) in the accent colour, the rest painted.
      const bool sill = e == 0 || e == 4;
      b.setColor(sill ? k.accent : k.paint);
      if (e == 5) b.setColor(kWell);  // underside
      b.quadFacingAway(a.p[e], a.p[f], c.p[f], c.p[e], inside);
    }
  }
  // The two end caps.
  for (const Section* s : {&out.front(), &out.back()}) {
    const glm::vec3 centre(0.0f, 0.5f * (s->yBot + s->yTop), s->z);
    const glm::vec3 inside = centre - glm::vec3(0.0f, 0.0f, s->z > 0 ? 1.0f : -1.0f);
    b.setColor(k.paint);
    for (int e = 0; e < 6; ++e) {
      const glm::vec3 &p = s->p[e], &q = s->p[(e + 1) % 6];
      const glm::vec3 n = glm::cross(p - centre, q - centre);
      if (glm::dot(n, centre - inside) >= 0.0f) b.triangle(centre, p, q);
      else b.triangle(centre, q, p);
    }
  }
}

// A flat quad on a plane of constant z (lights, grille, plate).
void facePlate(MeshBuilder& b, float x0, float x1, float y0, float y1, float z, bool front) {
  const glm::vec3 a(x0, y0, z), c(x1, y0, z), d(x1, y1, z), e(x0, y1, z);
  b.quadFacingAway(a, c, d, e, glm::vec3(0.5f * (x0 + x1), 0.5f * (y0 + y1), z + (front ? -1.0f : 1.0f)));
}

void buildCabin(MeshBuilder& body, MeshBuilder& glass, const CarLook& k, const Profile& pr) {
  const float z0 = k.windscreenBase, z1 = k.roofFront, z2 = k.roofRear, z3 = k.rearWindowBase;
  const float y0 = pr.top(z0), y3 = pr.top(z3), yr = k.roofHeight;
  const float b0 = pr.halfWidth(z0) * 0.84f, b3 = pr.halfWidth(z3) * 0.84f;
  const float r = 0.5f * k.width * k.roofWidth;
  // Where the C-pillar starts at the belt, under the rear end of the roof.
  const float tC = (z2 - z0) / (z3 - z0);
  const float bC = b0 + (b3 - b0) * tC, yC = y0 + (y3 - y0) * tC;
  const glm::vec3 inside(0.0f, 0.5f * (y0 + yr), 0.5f * (z0 + z3));

  glass.setColor({1.0f, 1.0f, 1.0f});
  // Windscreen and rear window.
  glass.quadFacingAway({-b0, y0, z0}, {b0, y0, z0}, {r, yr, z1}, {-r, yr, z1}, inside);
  glass.quadFacingAway({-r, yr, z2}, {r, yr, z2}, {b3, y3, z3}, {-b3, y3, z3}, inside);
  body.setColor(k.paint);
  body.quadFacingAway({-r, yr, z1}, {r, yr, z1}, {r, yr, z2}, {-r, yr, z2}, inside);  // roof
  for (float side : {-1.0f, 1.0f}) {
    // Side window up to the C-pillar, painted pillar behind it.
    glass.quadFacingAway({side * b0, y0, z0}, {side * r, yr, z1}, {side * r, yr, z2}, {side * bC, yC, z2}, inside);
    body.setColor(k.paint);
    const glm::vec3 p(side * bC, yC, z2), q(side * r, yr, z2), s(side * b3, y3, z3);
    const glm::vec3 n = glm::cross(q - p, s - p);
    if (glm::dot(n, p - inside) >= 0.0f) body.triangle(p, q, s);
    else body.triangle(p, s, q);
    // A-pillar: a painted strip along the windscreen's edge, just proud of it.
    const glm::vec3 a0(side * b0, y0, z0), a1(side * r, yr, z1);
    const glm::vec3 inward(-side * 0.07f, 0.0f, 0.0f);
    const glm::vec3 lift = glm::normalize(glm::cross(a1 - a0, glm::vec3(1, 0, 0))) * kDecalLift;
    const glm::vec3 out = lift.y < 0 ? -lift : lift;
    body.quadFacingAway(a0 + out, a1 + out, a1 + inward + out, a0 + inward + out, inside);
  }
}

void buildTrim(MeshBuilder& body, MeshBuilder& lights, const CarLook& k, const Profile& pr,
               const std::vector<Section>& sections) {
  const float h = pr.half();
  const Section& nose = sections.back();
  const Section& tail = sections.front();
  // Front: headlights either side, a dark grille between and below.
  lights.setColor(kHeadlight);
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side * nose.w * 0.42f, x1 = side * nose.w * 0.86f;
    facePlate(lights, std::min(x0, x1), std::max(x0, x1), nose.yMid + 0.02f, nose.yTop - 0.05f, h + kDecalLift, true);
  }
  body.setColor(k.accent * 0.6f);
  facePlate(body, -nose.w * 0.36f, nose.w * 0.36f, nose.yBot + 0.05f, nose.yMid + 0.06f, h + kDecalLift, true);
  // Rear: tail lights, a number plate, two exhausts.
  lights.setColor(kTaillight);
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side * tail.w * 0.4f, x1 = side * tail.w * 0.88f;
    facePlate(lights, std::min(x0, x1), std::max(x0, x1), tail.yMid + 0.05f, tail.yTop - 0.04f, -h - kDecalLift,
              false);
  }
  body.setColor({0.92f, 0.9f, 0.8f});
  facePlate(body, -0.26f, 0.26f, tail.yBot + 0.06f, tail.yBot + 0.18f, -h - kDecalLift, false);
  body.setColor({0.25f, 0.25f, 0.27f});
  for (float side : {-1.0f, 1.0f})
    body.cylinder({side * 0.5f, tail.yBot + 0.04f, -h + 0.1f}, {0, 0, -0.2f}, 0.045f, 8, true, true);

  // Dark wheel wells above each wheel, on both sides.
  body.setColor(kWell);
  for (float zc : {-0.5f * k.wheelbase, 0.5f * k.wheelbase}) {
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * (pr.halfWidth(zc) + 0.004f);
      const glm::vec3 c(x, k.wheelRadius, zc);
      const float rr = k.wheelRadius * 1.14f;
      const int n = 10;
      for (int i = 0; i < n; ++i) {
        const float a0 = kPi * i / n, a1 = kPi * (i + 1) / n;
        const glm::vec3 p(x, c.y + rr * std::sin(a0), zc + rr * std::cos(a0));
        const glm::vec3 q(x, c.y + rr * std::sin(a1), zc + rr * std::cos(a1));
        const glm::vec3 n3 = glm::cross(p - c, q - c);
        if (n3.x * side >= 0.0f) body.triangle(c, p, q);
        else body.triangle(c, q, p);
      }
    }
  }

  // Mirrors by the windscreen's foot.
  body.setColor(k.paint);
  for (float side : {-1.0f, 1.0f})
    body.box({side * (pr.halfWidth(k.windscreenBase) * 0.9f + 0.1f), pr.top(k.windscreenBase) + 0.1f,
              k.windscreenBase - 0.12f},
             {0.16f, 0.1f, 0.14f});

  if (k.hoodScoop) {
    body.setColor(k.accent);
    const float z = 0.5f * (k.windscreenBase + h) - 0.1f;
    body.box({0.0f, pr.top(z) + 0.04f, z}, {0.55f, 0.1f, 0.6f});
  }
  if (k.spoiler == CarLook::Spoiler::Wing) {
    body.setColor(k.accent);
    const float z = -h + 0.28f, y = pr.top(z);
    for (float side : {-1.0f, 1.0f}) body.box({side * 0.55f, y + 0.13f, z}, {0.06f, 0.26f, 0.12f});
    body.setColor(k.paint);
    body.box({0.0f, y + 0.28f, z - 0.04f}, {k.width * 0.94f, 0.04f, 0.34f});
    body.setColor(k.accent);
    for (float side : {-1.0f, 1.0f}) body.box({side * k.width * 0.47f, y + 0.26f, z - 0.04f}, {0.03f, 0.12f, 0.36f});
  } else if (k.spoiler == CarLook::Spoiler::Lip) {
    body.setColor(k.accent);
    body.box({0.0f, tail.yTop + 0.03f, -h + 0.1f}, {k.width * 0.8f, 0.05f, 0.14f});
  }

  if (k.stripes) {
    body.setColor(k.accent);
    for (float sx : {-0.17f, 0.17f}) {
      const float x0 = sx - 0.08f, x1 = sx + 0.08f;
      for (size_t i = 0; i + 1 < sections.size(); ++i) {
        const Section &a = sections[i], &c = sections[i + 1];
        // Only where the top is open: the deck behind the cabin, the hood in front.
        if (a.z >= k.rearWindowBase - 1e-3f && c.z <= k.windscreenBase + 1e-3f) continue;
        const float ya = a.yTop + kDecalLift, yc = c.yTop + kDecalLift;
        body.quadFacingAway({x0, ya, a.z}, {x1, ya, a.z}, {x1, yc, c.z}, {x0, yc, c.z},
                            {0.5f * (x0 + x1), 0.0f, 0.5f * (a.z + c.z)});
      }
      const float yr = k.roofHeight + kDecalLift;
      body.quadFacingAway({x0, yr, k.roofRear}, {x1, yr, k.roofRear}, {x1, yr, k.roofFront}, {x0, yr, k.roofFront},
                          {sx, 0.0f, 0.0f});
    }
  }
}

std::shared_ptr<MeshData> buildWheel(const CarLook& k) {
  MeshBuilder b;
  const float r = k.wheelRadius, w = k.wheelWidth;
  b.setColor(kRubber);
  b.cylinder({-0.5f * w, 0, 0}, {w, 0, 0}, r, kWheelSegments, false, true);
  // Side walls: a ring from the tyre's edge in to the rim, on both faces.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * 0.5f * w;
    const float rim = r * 0.66f;
    b.setColor(kRubber * 1.3f);
    for (int s = 0; s < kWheelSegments; ++s) {
      const float a0 = 2 * kPi * s / kWheelSegments, a1 = 2 * kPi * (s + 1) / kWheelSegments;
      const glm::vec3 o0(x, r * std::sin(a0), r * std::cos(a0)), o1(x, r * std::sin(a1), r * std::cos(a1));
      const glm::vec3 i0(x, rim * std::sin(a0), rim * std::cos(a0)), i1(x, rim * std::sin(a1), rim * std::cos(a1));
      b.quadFacingAway(o0, o1, i1, i0, {x - side, 0, 0});
    }
    // The rim: a dark dish with bright spokes and a hub.
    b.setColor(k.rim * 0.35f);
    b.disc({x - side * 0.03f, 0, 0}, {side, 0, 0}, rim, kWheelSegments);
    b.setColor(k.rim);
    for (int sp = 0; sp < 5; ++sp) {
      const float a = 2 * kPi * sp / 5;
      const glm::vec3 dir(0, std::sin(a), std::cos(a));
      const glm::vec3 perp(0, std::cos(a), -std::sin(a));
      const glm::vec3 c(x - side * 0.01f, 0, 0);
      const glm::vec3 p0 = c + dir * 0.03f + perp * 0.035f, p1 = c + dir * rim + perp * 0.025f;
      const glm::vec3 p2 = c + dir * rim - perp * 0.025f, p3 = c + dir * 0.03f - perp * 0.035f;
      b.quadFacingAway(p0, p1, p2, p3, {x - side, 0, 0});
    }
    b.disc({x + side * 0.002f, 0, 0}, {side, 0, 0}, rim * 0.22f, 8);
    b.setColor(k.rim * 0.8f);
    // The rim's lip.
    for (int s = 0; s < kWheelSegments; ++s) {
      const float a0 = 2 * kPi * s / kWheelSegments, a1 = 2 * kPi * (s + 1) / kWheelSegments;
      const float ro = rim * 1.04f, ri = rim * 0.94f;
      const float xl = x + side * 0.001f;
      const glm::vec3 o0(xl, ro * std::sin(a0), ro * std::cos(a0)), o1(xl, ro * std::sin(a1), ro * std::cos(a1));
      const glm::vec3 i0(xl, ri * std::sin(a0), ri * std::cos(a0)), i1(xl, ri * std::sin(a1), ri * std::cos(a1));
      b.quadFacingAway(o0, o1, i1, i0, {xl - side, 0, 0});
    }
  }
  return std::move(b).build();
}

}  // namespace

CarMeshes buildCarMeshes(const CarLook& look) {
  MeshBuilder body, glass, lights;
  const Profile pr{look};
  std::vector<Section> sections;
  buildLowerBody(body, look, pr, sections);
  buildCabin(body, glass, look, pr);
  buildTrim(body, lights, look, pr, sections);
  CarMeshes m;
  m.body = std::move(body).build();
  m.glass = std::move(glass).build();
  m.lights = std::move(lights).build();
  m.wheel = buildWheel(look);
  return m;
}

Material paintMaterial() {
  Material m;
  m.specular = 0.7f;
  m.gloss = 60.0f;
  m.reflectivity = 0.35f;
  return m;
}

Material glassMaterial() {
  Material m;
  m.color = glm::vec4(0.07f, 0.09f, 0.12f, 1.0f);
  m.specular = 1.0f;
  m.gloss = 120.0f;
  m.reflectivity = 0.75f;
  return m;
}

Material lightMaterial() {
  Material m;
  m.unlit = true;
  return m;
}

Material wheelMaterial() {
  Material m;
  m.specular = 0.35f;
  m.gloss = 24.0f;
  return m;
}

namespace {
// Every field of a look, so two looks share meshes only when they are the
// same car. A new field of CarLook belongs here too.
std::string lookKey(const CarLook& k) {
  std::ostringstream s;
  auto v3 = [&](const glm::vec3& v) { s << v.x << ',' << v.y << ',' << v.z << ';'; };
  v3(k.paint);
  v3(k.accent);
  v3(k.rim);
  s << k.stripes << k.hoodScoop << static_cast<int>(k.spoiler) << ';' << k.length << ',' << k.width << ','
    << k.wheelbase << ',' << k.wheelRadius << ',' << k.wheelWidth << ',' << k.rideHeight << ',' << k.beltHeight
    << ',' << k.noseHeight << ',' << k.tailHeight << ',' << k.roofHeight << ',' << k.windscreenBase << ','
    << k.roofFront << ',' << k.roofRear << ',' << k.rearWindowBase << ',' << k.roofWidth;
  return s.str();
}
}  // namespace

void addCarModel(Object& root, const CarLook& look) {
  // One set of meshes per look, shared by every car that wears it while any
  // of them lives.
  static std::map<std::string, std::weak_ptr<const CarMeshes>> made;
  std::weak_ptr<const CarMeshes>& slot = made[lookKey(look)];
  std::shared_ptr<const CarMeshes> meshes = slot.lock();
  if (!meshes) {
    meshes = std::make_shared<const CarMeshes>(buildCarMeshes(look));
    slot = meshes;
  }
  auto part = [&](const char* name, std::shared_ptr<MeshData> mesh, const Material& mat) -> Object& {
    Object& o = *root.createChild(name);
    o.add<MeshFilter>(std::shared_ptr<const MeshData>(meshes, mesh.get()));
    o.add<MeshRenderer>(mat);
    return o;
  };
  part("body", meshes->body, paintMaterial());
  part("glass", meshes->glass, glassMaterial());
  part("lights", meshes->lights, lightMaterial());
  const float x = 0.5f * look.width - 0.5f * look.wheelWidth + 0.02f;
  const float z = 0.5f * look.wheelbase;
  const struct {
    const char* name;
    glm::vec3 at;
  } wheels[] = {{"wheelFL", {-x, look.wheelRadius, z}},
                {"wheelFR", {x, look.wheelRadius, z}},
                {"wheelRL", {-x, look.wheelRadius, -z}},
                {"wheelRR", {x, look.wheelRadius, -z}}};
  for (const auto& w : wheels) part(w.name, meshes->wheel, wheelMaterial()).transform.setLocalPosition(w.at);
  auto& shadow = root.add<BlobShadow>();
  shadow.width = look.width + 0.7f;
  shadow.length = look.length + 0.9f;
}

}  // namespace eng::content
