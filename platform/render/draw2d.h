#pragma once
// The 2D drawer for the HUD, the menus and text: pixels of the window's
// drawable area, origin at the top-left corner, y down. Shapes are drawn after
// the 3D scene, in the order of the calls, with straight alpha blending.
//
// Draw2D only records. It builds one vertex list and a list of draw runs on the
// CPU and needs no GL context, so UI code runs and can be tested headless; the
// renderer turns the lists into one draw call per run of shapes that share a
// texture and a clip rectangle.
//
// Each frame the renderer clears it, sets size() and the main camera, calls the
// overlay drawers (Renderer::addOverlay) and keeps it open through the GUI pass
// (Renderer::draw2d()), then draws it all before presenting.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/texture.h"

namespace eng {

// A rectangle in pixels: left, top, width, height.
struct PixelRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

class Draw2D {
 public:
  // Colours are RGBA 0..1. Textures may be null (a plain colour). An Alpha8
  // texture draws the colour with the texel as alpha (font glyphs); an RGBA8
  // texture is multiplied by the colour (tinting).

  // Filled rectangle; the gradient form blends top to bottom.
  void rect(const PixelRect& r, const glm::vec4& color);
  void rectGradient(const PixelRect& r, const glm::vec4& top, const glm::vec4& bottom);
  // Rectangle with round corners (radius clamped to half the shorter side).
  void roundedRect(const PixelRect& r, float radius, const glm::vec4& color);
  // Outline of a rectangle, the line inside r.
  void rectOutline(const PixelRect& r, float thickness, const glm::vec4& color);

  // A texture over r; uv picks a part of it (0..1, top-left origin).
  void image(const PixelRect& r, const TexturePtr& texture, const glm::vec4& color = glm::vec4(1.0f),
             const PixelRect& uv = PixelRect{0.0f, 0.0f, 1.0f, 1.0f});
  // The same, turned by degrees about pivot (pixels). Positive degrees turn
  // counter-clockwise as seen on the screen, as a UI element's z rotation
  // does; a rev needle at -(rpm / 50) therefore sweeps clockwise.
  void imageRotated(const PixelRect& r, glm::vec2 pivot, float degrees, const TexturePtr& texture,
                    const glm::vec4& color = glm::vec4(1.0f),
                    const PixelRect& uv = PixelRect{0.0f, 0.0f, 1.0f, 1.0f});
  // Any four corners (clockwise from the top-left as the texture sees them).
  void quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const TexturePtr& texture,
            const glm::vec4& color);

  // A straight line of a given width, square ends.
  void line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color);
  // A ring segment (a dial's arc, a filled circle with inner = 0). Angles in
  // degrees, 0 pointing right and counting counter-clockwise on the screen.
  void arc(glm::vec2 center, float innerRadius, float outerRadius, float startDegrees, float endDegrees,
           const glm::vec4& color, int segments = 0);

  // Clipping: shapes drawn between push and pop are cut to the rectangle,
  // intersected with any enclosing clip. Unbalanced pops are ignored.
  void pushClip(const PixelRect& r);
  void popClip();

  // The drawable area in pixels.
  glm::vec2 size() const { return size_; }

  // The main camera's view-projection of this frame, for labels that follow
  // something in the 3D world.
  const glm::mat4& viewProjection() const { return viewProjection_; }
  // A world point in pixels (top-left origin); false when it is behind the
  // camera (the pixels are then meaningless).
  bool worldToScreen(const glm::vec3& world, glm::vec2& pixels) const;

  // --- For the renderer and for tests ------------------------------------
  struct Vertex {
    glm::vec2 position;  // pixels
    glm::vec2 uv;
    uint32_t rgba;  // 8 bits a channel, red in the low byte
  };
  // A run of triangles that share a texture and a clip.
  struct Run {
    TexturePtr texture;  // null: plain colour
    bool clipped = false;
    PixelRect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  void begin(glm::vec2 size, const glm::mat4& viewProjection);  // clears
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Run>& runs() const { return runs_; }
  bool empty() const { return indices_.empty(); }

 private:
  Run& runFor(const TexturePtr& texture);
  uint32_t vertex(glm::vec2 p, glm::vec2 uv, uint32_t rgba);
  void triangle(uint32_t a, uint32_t b, uint32_t c);

  glm::vec2 size_{0.0f};
  glm::mat4 viewProjection_{1.0f};
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Run> runs_;
  std::vector<PixelRect> clips_;
};

}  // namespace eng
