#pragma once
// The renderer: draws the scene from the main camera, then the 2D overlays,
// then presents. One per engine, added only in windowed runs (headless runs
// have no GL context and no Renderer; nothing else needs one).
//
// The main camera is the Camera on the active object tagged "MainCamera",
// else the first active Camera found. Each frame:
//   render():     the 3D pass (opaque meshes, blob shadows, sky, fog), the
//                 motion blur of the main camera, then the overlay drawers
//                 record their 2D shapes;
//   GUI pass:     behaviours may add more 2D shapes through draw2d();
//   endOfFrame(): the 2D shapes are drawn in call order, and the frame is
//                 presented.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/render/draw2d.h"

namespace eng {

class Engine;
class Camera;
struct MeshData;
class Window;

class Renderer : public Subsystem {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The window to draw into and present; GL calls start once it is set (its
  // context must be current). Without one, render() draws nothing.
  void setWindow(Window* window);

  // Overlay drawers run after the 3D pass each frame, lower order first, then
  // in the order they were added (the UI canvas adds one). Returns an id.
  using Overlay = std::function<void(Draw2D&)>;
  int addOverlay(Overlay overlay, int order = 0);
  void removeOverlay(int id);

  // This frame's 2D list, open from render() until endOfFrame().
  Draw2D& draw2d();

  // The camera drawn this frame (null when there is none).
  Camera* mainCamera() const;

  // Whether this renderer holds an up-to-date GPU copy of mesh: a drawOnly
  // mesh it has freed can be drawn again only while this is true.
  bool holdsGpuCopy(const std::shared_ptr<const MeshData>& mesh) const;
  // How many meshes it holds GPU copies of.
  size_t gpuMeshCopies() const;

  // Writes the frame last presented as a PNG (rows top to bottom). False,
  // with a message in error, when there is no frame or the file cannot be
  // written.
  bool saveScreenshot(const std::string& path, std::string& error);
  // Compiles the programs a scene draws with (the first scene drawn would
  // otherwise): the window's loading steps call it once the loading frame,
  // which needs only the 2D program, is up.
  void prepareShaders();
  // Hands the driver every mesh program a material could ask for, asking
  // nothing back: where a GPU process compiles them on its own (the
  // browser), the first frame that draws one only collects it.
  void beginShadersAhead();
  // Draws the motion blur's passes once each into scratch targets (the blur
  // with and without its trail, and its copy onto the window, which the next
  // frame draws over whole), so that the driver has made its code for them
  // before the first blurred frame: on llvmpipe that frame spent 25 ms of
  // the game's thread on them, the copy alone 21. Once per window; the
  // window's loading steps call it. The window's back buffer is left to be
  // drawn again.
  void prepareMotionBlur();
  // The last presented frame as RGBA8 pixels, rows top to bottom (tests).
  bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height);

  struct Stats {
    int meshesDrawn = 0;
    int meshesCulled = 0;    // out of view, lost in the haze or hidden
    int meshesOccluded = 0;  // of those, hidden behind nearer ones last frame
    int drawCalls = 0;
    long triangles = 0;  // of the 3D meshes drawn
    bool motionBlur = false;
    int meshPrograms = 0;  // built and held, one a set of material features
  };
  const Stats& stats() const;

  void render() override;
  void endOfFrame() override;
  void sceneUnloaded() override;
  void sceneLoaded() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
