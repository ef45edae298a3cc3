// Window tests (run under Xvfb): a real window and GL context draw a small
// scene, and the frame is checked by its pixels.
#include "platform/sdl/sdl_library.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/meshes/mesh_builder.h"
#include "platform/core/testing.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/gl/compiler_pages.h"
#include "platform/render/gl/mesh_programs.h"
#include "platform/render/gl/software_renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_blur_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace eng {
namespace {

struct Pixel {
  int r, g, b;
};

class RenderWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    Window::Options o;
    o.width = 640;
    o.height = 360;
    o.samples = 0;  // exact pixels at edges
    o.vsync = false;
    window_ = std::make_unique<Window>(engine(), o);
    ASSERT_TRUE(window_->ok()) << window_->error() << " (window tests run under xvfb-run)";
    renderer_ = &engine().subsystem<Renderer>();
    renderer_->setWindow(window_.get());
  }
  void TearDown() override {
    if (renderer_) renderer_->setWindow(nullptr);
    window_.reset();
  }

  // A camera at the origin looking down +z, a sun from behind it, and a red
  // cube 6 m ahead.
  void buildScene() {
    Object& cam = engine().createObject("Camera");
    cam.tag = "MainCamera";
    camera_ = &cam.add<Camera>();
    camera_->fieldOfView = 60.0f;
    Object& sun = engine().createObject("Sun");
    sun.add<Light>();
    sun.transform.setEulerAngles({30.0f, 10.0f, 0.0f});  // shining forward and down
    content::MeshBuilder b;
    b.setColor({0.85f, 0.1f, 0.1f});
    b.box({0, 0, 0}, {2, 2, 2});
    cube_ = &engine().createObject("Cube");
    cube_->add<MeshFilter>(b.build());
    cube_->add<MeshRenderer>();
    cube_->transform.setPosition({0, 0, 6});
  }

  void frame() {
    SDL_Event e;
    while (sdl().PollEvent(&e)) window_->handleEvent(e);
    frames(1);
  }

  Pixel at(int x, int y) {
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return Pixel{pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  void grab() { ASSERT_TRUE(renderer_->readFrame(pixels_, width_, height_)); }

  std::unique_ptr<Window> window_;
  Renderer* renderer_ = nullptr;
  Camera* camera_ = nullptr;
  Object* cube_ = nullptr;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

TEST_F(RenderWindowTest, LitMeshSkyAnd2dShapesReachThePixels) {
  buildScene();
  renderer_->addOverlay([](Draw2D& d) { d.rect({20, 20, 60, 30}, {0.0f, 1.0f, 0.0f, 1.0f}); });
  frame();
  grab();
  ASSERT_EQ(width_, 640);
  ASSERT_EQ(height_, 360);

  const Pixel centre = at(320, 180);  // the cube's face toward the camera, lit
  EXPECT_GT(centre.r, 120);
  EXPECT_GT(centre.r, centre.g + 60);
  EXPECT_GT(centre.r, centre.b + 60);

  // The sky: blue, and deeper at the top than near the horizon.
  const Pixel top = at(600, 2), nearHorizon = at(600, 170);
  EXPECT_GT(top.b, top.r);
  EXPECT_NE(top.b - top.r, nearHorizon.b - nearHorizon.r);
  EXPECT_GT(nearHorizon.r + nearHorizon.g, top.r + top.g) << "the horizon is paler";

  const Pixel green = at(50, 35);  // the overlay rectangle, over the sky
  EXPECT_EQ(green.r, 0);
  EXPECT_EQ(green.g, 255);
  EXPECT_EQ(green.b, 0);
  EXPECT_NE(at(85, 35).g, 255) << "just right of the rectangle is sky";
}

TEST_F(RenderWindowTest, MeshesOutOfViewAreCulled) {
  buildScene();
  frame();
  EXPECT_EQ(renderer_->stats().meshesDrawn, 1);
  EXPECT_EQ(renderer_->stats().meshesCulled, 0);
  cube_->transform.setPosition({0, 0, -6});  // behind the camera
  frame();
  EXPECT_EQ(renderer_->stats().meshesDrawn, 0);
  EXPECT_EQ(renderer_->stats().meshesCulled, 1);

  // A mesh whose writer never computed its bounds is culled by its real
  // extent: its vertices sit 20 m from its origin, which is off screen.
  auto offset = std::make_shared<MeshData>(*cube_->get<MeshFilter>()->sharedMesh());
  for (glm::vec3& p : offset->positions) p.x += 20.0f;
  offset->boundsMin = offset->boundsMax = glm::vec3(0.0f);
  cube_->get<MeshFilter>()->setSharedMesh(offset);
  cube_->transform.setPosition({-20, 0, 6});
  frame();
  EXPECT_EQ(renderer_->stats().meshesDrawn, 1);
  grab();
  EXPECT_GT(at(320, 180).r, at(320, 180).b + 60) << "the cube shows where its vertices are";
}

// A street of small boxes, heavy enough (2,400 triangles) to be worth
// asking whether it is hidden, far down the view.
std::shared_ptr<MeshData> farStreet(const glm::vec3& color) {
  content::MeshBuilder b;
  b.setColor(color);
  for (int i = 0; i < 200; ++i) b.box({(i % 20) * 3.0f - 30.0f, (i / 20) * 3.0f, 0.0f}, {2, 2, 2});
  return b.build();
}

TEST_F(RenderWindowTest, AFarMeshHiddenBehindANearOneIsLeftOutAndBackWithinAFrameOfShowing) {
  buildScene();
  if (!gl::softwareRenderer()) GTEST_SKIP() << "a GPU draws every mesh";
  camera_->fogStart = camera_->fogEnd = 0.0f;  // no haze: only the wall hides it
  cube_->setActive(false);
  Object& street = engine().createObject("Street");
  street.add<MeshFilter>(farStreet({0.1f, 0.8f, 0.2f}));
  street.add<MeshRenderer>();
  street.transform.setPosition({0, -10, 300});
  content::MeshBuilder b;
  b.setColor({0.5f, 0.5f, 0.55f});
  b.box({0, 0, 0}, {200, 200, 1});
  Object& wall = engine().createObject("Wall");
  wall.add<MeshFilter>(b.build());
  wall.add<MeshRenderer>();
  wall.transform.setPosition({0, 0, 20});

  frame();
  EXPECT_EQ(renderer_->stats().meshesOccluded, 0) << "nothing was asked about before the first frame";
  grab();
  const std::vector<uint8_t> drawn = pixels_;
  frame();
  EXPECT_EQ(renderer_->stats().meshesOccluded, 1) << "hidden behind the wall last frame";
  grab();
  EXPECT_EQ(pixels_, drawn) << "leaving it out changes no pixel";
  EXPECT_EQ(renderer_->stats().meshesOccluded, 1) << "the frame drawn again for a screenshot leaves it out too";

  wall.setActive(false);
  frame();
  frame();
  EXPECT_EQ(renderer_->stats().meshesOccluded, 0);
  grab();
  int green = 0;
  for (int y = 160; y < 192; ++y)
    for (int x = 290; x < 350; ++x) green += at(x, y).g > at(x, y).r + 60;
  EXPECT_GT(green, 300) << "the street shows once the wall is gone";

  // Seen again, it stays drawn: a moved mesh is drawn at its first frame.
  street.transform.setPosition({0, -10, 320});
  wall.setActive(true);
  frame();
  EXPECT_EQ(renderer_->stats().meshesOccluded, 0) << "moved: not asked about at its new place yet";
}

TEST_F(RenderWindowTest, ThePiecesOfAStripWhollyUnderTheCoveredStretchAreLeftOutAndNothingShows) {
  buildScene();
  cube_->setActive(false);
  camera_->transform().setPosition({0, 1.5f, 0});
  // Two copies of a 1,200 m strip of coloured bands, the second 2 cm above
  // the first and 400 m further on, as the road's two sections lie: the
  // first alone under the camera, the second over it from 100 m ahead.
  content::MeshBuilder b;
  for (int i = 0; i < 120; ++i) {
    b.setColor(i % 2 ? glm::vec3(0.8f, 0.2f, 0.2f) : glm::vec3(0.2f, 0.2f, 0.8f));
    b.box({0, -0.1f, i * 10.0f + 5.0f}, {12.0f, 0.2f, 10.0f});
  }
  const auto strip = std::shared_ptr<MeshData>(b.build());
  Object& lower = engine().createObject("Lower");
  lower.add<MeshFilter>(strip);
  auto& lowerLook = lower.add<MeshRenderer>();
  lower.transform.setPosition({0, 0, -300});
  Object& upper = engine().createObject("Upper");
  upper.add<MeshFilter>(strip);
  upper.add<MeshRenderer>();
  upper.transform.setPosition({0, 0.02f, 100});
  frame();
  grab();
  const std::vector<uint8_t> whole = pixels_;
  const long allTriangles = renderer_->stats().triangles;

  lowerLook.coveredFrom = 400.0f;  // the upper copy's start, in the lower's own z
  lowerLook.coveredTo = 1200.0f;
  frame();
  grab();
  EXPECT_LT(renderer_->stats().triangles, allTriangles * 3 / 4) << "the covered pieces are left out";
  EXPECT_EQ(pixels_, whole) << "and nothing of them showed";

  lowerLook.coveredFrom = 300.0f;  // more than the other covers: the hole shows
  frame();
  grab();
  EXPECT_NE(pixels_, whole);
}

TEST_F(RenderWindowTest, AFoggedMeshPastTheFogsEndIsLeftOutUnlessTheSunIsBehindIt) {
  buildScene();
  camera_->fogStart = 20.0f;
  camera_->fogEnd = 60.0f;
  cube_->setActive(false);
  Object& ahead = engine().createObject("Ahead");
  ahead.add<MeshFilter>(farStreet({0.8f, 0.8f, 0.8f}));
  ahead.add<MeshRenderer>();
  ahead.transform.setPosition({0, -10, 150});
  Object* sun = engine().findPath("Sun");
  ASSERT_NE(sun, nullptr);
  // The sun behind the camera: the street, all past the fog's end, is the sky's colour.
  sun->transform.setEulerAngles({30.0f, 0.0f, 0.0f});
  frame();
  EXPECT_EQ(renderer_->stats().meshesDrawn, 0);
  EXPECT_EQ(renderer_->stats().meshesCulled, 1);
  // The sun low ahead: its glow in the sky would show where the street was.
  sun->transform.setEulerAngles({5.0f, 180.0f, 0.0f});
  frame();
  EXPECT_EQ(renderer_->stats().meshesDrawn, 1);
  // Nearer than the fog's end, it is drawn whatever the sun.
  sun->transform.setEulerAngles({30.0f, 0.0f, 0.0f});
  ahead.transform.setPosition({0, -10, 50});
  frame();
  EXPECT_EQ(renderer_->stats().meshesDrawn, 1);
}

TEST_F(RenderWindowTest, TheMainCameraIsTheTaggedOneElseTheFirstThatIsOn) {
  Object& first = engine().createObject("First");
  Camera& a = first.add<Camera>();
  buildScene();  // adds the camera tagged "MainCamera"
  frame();
  EXPECT_EQ(renderer_->mainCamera(), camera_);
  camera_->object().tag = "Untagged";
  frame();
  EXPECT_EQ(renderer_->mainCamera(), &a);
  a.setEnabled(false);
  frame();
  EXPECT_EQ(renderer_->mainCamera(), camera_);
  camera_->object().setActive(false);
  frame();
  EXPECT_EQ(renderer_->mainCamera(), nullptr);
  grab();  // no camera: a dark screen, no crash
  EXPECT_LT(at(320, 180).r, 40);
}

TEST_F(RenderWindowTest, MotionBlurLeavesATrailAndZeroTakesTheDirectPath) {
  buildScene();
  auto& blur = camera_->object().add<MotionBlurEffect>();
  frame();
  EXPECT_FALSE(renderer_->stats().motionBlur) << "amount 0 costs nothing";

  blur.amount = 0.8f;
  frame();
  EXPECT_TRUE(renderer_->stats().motionBlur);
  grab();
  const Pixel sharp = at(320, 180);
  EXPECT_GT(sharp.r, sharp.g + 60) << "the middle of the screen stays sharp";

  // The blurred frame follows the scene: repainted blue, the cube turns
  // blue within a few frames (the trail fades).
  Material& look = cube_->get<MeshRenderer>()->material;
  look.vertexColors = false;
  look.color = {0.1f, 0.2f, 1.0f, 1.0f};
  for (int i = 0; i < 12; ++i) frame();
  grab();
  const Pixel blue = at(320, 180);
  EXPECT_GT(blue.b, blue.r + 40) << "the blurred picture shows the scene of now";
  look = Material{};
  for (int i = 0; i < 12; ++i) frame();

  // Move the cube away to the left: where it stood, a red trail remains.
  cube_->transform.setPosition({-30, 0, 6});
  frame();
  grab();
  const Pixel trail = at(320, 180);
  EXPECT_GT(trail.r, trail.b) << "a trail of the red cube";
  blur.amount = 0.0f;
  frame();
  grab();
  const Pixel clear = at(320, 180);
  EXPECT_LT(clear.r, clear.b) << "without blur the sky shows at once";
}

// Preparing the blur's passes ahead draws into scratch targets and the
// window's back buffer only: the next frames, plain and blurred, are the
// same to the pixel as without it.
TEST_F(RenderWindowTest, PreparingTheMotionBlurChangesNoFrame) {
  buildScene();
  auto& blur = camera_->object().add<MotionBlurEffect>();
  frame();
  grab();
  const std::vector<uint8_t> plain = pixels_;
  blur.amount = 0.8f;
  frame();
  grab();
  const std::vector<uint8_t> blurred = pixels_;
  blur.amount = 0.0f;
  frame();

  renderer_->prepareMotionBlur();
  frame();
  grab();
  EXPECT_EQ(pixels_, plain) << "the plain frame after it";
  blur.amount = 0.8f;
  frame();
  grab();
  EXPECT_EQ(pixels_, blurred) << "the first blurred frame after it";
}

TEST_F(RenderWindowTest, ResizingUpdatesTheScreenSizeAndThe2dCanvas) {
  buildScene();
  // A bar across the right half of the screen, laid out from the canvas size.
  renderer_->addOverlay([](Draw2D& d) {
    const glm::vec2 s = d.size();
    d.rect({s.x * 0.5f, s.y * 0.9f, s.x * 0.5f, s.y * 0.1f}, {1, 1, 0, 1});
  });
  frame();
  window_->resize(800, 450);
  for (int i = 0; i < 20 && window_->drawableSize() != glm::ivec2(800, 450); ++i) {
    sdl().Delay(10);
    frame();
  }
  frame();
  EXPECT_EQ(engine().app.screenWidth, 800);
  EXPECT_EQ(engine().app.screenHeight, 450);
  grab();
  ASSERT_EQ(width_, 800);
  const Pixel bar = at(790, 440), left = at(300, 440);
  EXPECT_EQ(bar.r, 255);
  EXPECT_EQ(bar.b, 0);
  EXPECT_FALSE(left.r == 255 && left.b == 0);
}

TEST_F(RenderWindowTest, ScreenshotWritesAPngOfTheFrame) {
  std::string error;
  const std::string path = testing::TempDir() + "render_window_shot.png";
  EXPECT_FALSE(renderer_->saveScreenshot(path, error)) << "nothing drawn yet";
  buildScene();
  frame();
  ASSERT_TRUE(renderer_->saveScreenshot(path, error)) << error;
  std::ifstream f(path, std::ios::binary);
  char magic[8] = {};
  f.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  std::remove(path.c_str());

  EXPECT_FALSE(renderer_->saveScreenshot("/nonexistent-dir/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

// The mesh shader is built per set of features: every set must compile and
// link here, not only the few the scenes of the tests happen to draw.
TEST_F(RenderWindowTest, EveryMeshFeatureSetBuilds) {
  gl::MeshPrograms programs;
  for (unsigned f = 0; f < gl::kMeshFeatureSets; ++f) {
    gl::MeshProgram* p = programs.get(f);
    ASSERT_NE(p, nullptr) << gl::meshDefines(f);
    EXPECT_NE(p->program.id(), 0u);
    EXPECT_GE(p->u.model, 0) << gl::meshDefines(f);
    EXPECT_EQ(programs.get(f), p) << "built once";
  }
  programs.release();
}

// A mesh's indices go up in two bytes where its vertices allow, else in
// four: a cube whose corners are numbered past 65,535 (behind as many unused
// vertices) shows where a cube numbered from 0 does, with the same pixels.
TEST_F(RenderWindowTest, AMeshWithMoreVerticesThanTwoBytesNumberDrawsItsFarCorners) {
  buildScene();
  frame();
  grab();
  const std::vector<uint8_t> small = pixels_;
  ASSERT_GT(at(320, 180).r, 120) << "the red cube shows";

  const std::shared_ptr<const MeshData> cube = cube_->get<MeshFilter>()->sharedMesh();
  for (const size_t unused : {size_t{65536} - cube->positions.size(), size_t{70000}}) {
    auto big = std::make_shared<MeshData>();
    // Unused corners far to one side: a triangle that read them would show.
    big->positions.assign(unused, glm::vec3(-40.0f, 0.0f, 6.0f));
    big->normals.assign(unused, glm::vec3(0.0f, 1.0f, 0.0f));
    big->colors.assign(unused, Rgba8{0, 255, 0, 255});
    big->positions.insert(big->positions.end(), cube->positions.begin(), cube->positions.end());
    big->normals.insert(big->normals.end(), cube->normals.begin(), cube->normals.end());
    big->colors.insert(big->colors.end(), cube->colors.begin(), cube->colors.end());
    for (uint32_t i : cube->indices) big->indices.push_back(i + static_cast<uint32_t>(unused));
    big->recomputeBounds();
    cube_->get<MeshFilter>()->setSharedMesh(big);
    frame();
    grab();
    EXPECT_TRUE(pixels_ == small) << big->positions.size() << " vertices";
  }
}

// A program handed to the driver ahead (begin) and read back later
// (finish) is the program build() makes; a shader the driver refuses is
// reported by finish, by which half failed, and leaves no program.
TEST_F(RenderWindowTest, AProgramBegunAheadIsFinishedLaterWithItsCompilersVerdict) {
  const std::string vertex = "layout(location = 0) in vec3 aPos;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n";
  const std::string fragment = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";
  const struct {
    const char* what;
    std::string vertex, fragment;
    const char* message;  // "" where it builds
  } cases[] = {
      {"sound", vertex, fragment, ""},
      {"a vertex shader that does not compile", "void main() { gl_Position = nonsense; }\n", fragment, "test vertex shader"},
      {"a fragment shader that does not compile", vertex, "out vec4 fragColor;\nvoid main() { fragColor = 1; }\n",
       "test fragment shader"},
  };
  for (const auto& c : cases) {
    gl::Program p;
    p.begin(c.vertex, c.fragment);
    EXPECT_TRUE(p.begun()) << c.what;
    std::string error;
    const bool ok = p.finish("test", error);
    EXPECT_FALSE(p.begun()) << c.what;
    if (*c.message == '\0') {
      EXPECT_TRUE(ok) << c.what << ": " << error;
      EXPECT_NE(p.id(), 0u) << c.what;
      EXPECT_TRUE(p.finish("test", error)) << "finishing again reads the same";
    } else {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": " << error;
      EXPECT_EQ(p.id(), 0u) << c.what << " leaves no program";
    }
    p.release();
  }
}

// Every mesh program begun ahead (as the browser does behind its loading
// frame) draws the scene the same to the pixel as programs built on first
// use, whether collected by a frame that needs it or one a frame before.
TEST_F(RenderWindowTest, MeshProgramsBegunAheadDrawAsThoseBuiltOnFirstUse) {
  buildScene();
  Material& look = cube_->get<MeshRenderer>()->material;
  look.specular = 1.0f;
  look.reflectivity = 0.6f;
  frame();
  grab();
  const std::vector<uint8_t> reference = pixels_;

  gl::MeshPrograms ahead;
  const int usable = ahead.beginAhead();
  EXPECT_EQ(usable, 20) << "grain and fog with or without each of unlit, lit, lit with highlight, with reflection, with both";
  EXPECT_EQ(ahead.beginAhead(), 0) << "begun once";
  EXPECT_TRUE(ahead.anyBegun());
  for (int i = 0; i < usable - 2; ++i) ahead.collectOne();
  EXPECT_TRUE(ahead.anyBegun()) << "two left";
  ahead.keepOnly(0);  // a scene's load lets go of the begun ones too
  EXPECT_EQ(ahead.built(), 0);
  EXPECT_FALSE(ahead.anyBegun());
  ahead.release();

  for (bool collectedFirst : {false, true}) {
    renderer_->setWindow(nullptr);  // its programs go with the context's
    renderer_->setWindow(window_.get());
    renderer_->beginShadersAhead();
    if (collectedFirst)
      for (int i = 0; i < usable; ++i) frame();  // one collected a frame
    frame();
    grab();
    EXPECT_TRUE(pixels_ == reference) << (collectedFirst ? "collected a frame at a time" : "collected as drawn");
  }
}

// The driver's compiler code goes back between compiles (its pages are
// mapped again when it runs): a look first drawn after that is compiled and
// drawn, and the frame drawn before comes back the same to the pixel.
TEST_F(RenderWindowTest, ShadersMadeAfterTheCompilersPagesWentBackDrawAsBefore) {
  buildScene();
  frame();
  grab();
  const std::vector<uint8_t> plain = pixels_;
  const size_t handedBack = gl::CompilerPages::release();
  if (gl::softwareRenderer()) {
    EXPECT_GT(handedBack, 0u) << "llvmpipe compiles with LLVM";
  }

  // Grain, highlight and sky reflection: a program of its own and new code.
  Material& look = cube_->get<MeshRenderer>()->material;
  look.specular = 1.0f;
  look.reflectivity = 0.6f;
  look.grain = 0.8f;
  frame();
  grab();
  const Pixel shiny = at(320, 180);
  EXPECT_GT(shiny.r, shiny.g + 30) << "still the red cube";
  EXPECT_FALSE(pixels_ == plain) << "in its new look";

  gl::CompilerPages::release();
  look = Material{};
  frame();
  grab();
  EXPECT_TRUE(pixels_ == plain);
}

// One process opens and closes windows one after the other (the window tests
// of one binary, a game that reopens its window): each must open and draw,
// the third as well as the first.
// A drawOnly mesh keeps only its GPU copy once drawn: its arrays are freed
// after the first frame (its bounds stay) and every later frame looks the
// same. A mesh not marked so keeps its arrays: a collider or a dent reads them.
TEST_F(RenderWindowTest, ADrawOnlyMeshIsFreedOnceUploadedAndDrawsTheSameAfter) {
  buildScene();
  content::MeshBuilder b;
  b.setColor({0.1f, 0.2f, 0.9f});
  b.box({0, 0, 0}, {1.5f, 1.5f, 1.5f});
  std::shared_ptr<MeshData> shown = b.build();
  shown->drawOnly = true;
  const glm::vec3 lo = shown->boundsMin, hi = shown->boundsMax;
  Object& blue = engine().createObject("Blue");
  blue.add<MeshFilter>(shown);
  blue.add<MeshRenderer>();
  blue.transform.setPosition({-3, 0, 7});
  const auto plain = cube_->get<MeshFilter>()->sharedMesh();

  frame();
  grab();
  const std::vector<uint8_t> first = pixels_;
  EXPECT_TRUE(shown->released);
  EXPECT_TRUE(shown->positions.empty() && shown->normals.empty() && shown->colors.empty() && shown->indices.empty());
  EXPECT_EQ(shown->boundsMin, lo);
  EXPECT_EQ(shown->boundsMax, hi);
  EXPECT_TRUE(renderer_->holdsGpuCopy(shown));
  EXPECT_FALSE(plain->released);
  EXPECT_FALSE(plain->positions.empty());

  frame();
  grab();
  EXPECT_EQ(renderer_->stats().meshesDrawn, 2);
  glm::vec2 p;
  ASSERT_TRUE(camera_->worldToScreen({-3, 0, 7}, glm::vec2(640, 360), p));
  const Pixel c = at(static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_GT(c.b, c.r + 40) << "the freed cube still shows";
  EXPECT_TRUE(pixels_ == first) << "drawn from its GPU copy, the frame is the same";
}

// A renderer that never drew a freed mesh (a later window's) cannot draw
// it: it says so, leaves it out and draws the rest.
// A load lets go of the old scene's GPU copies once its objects are gone,
// before the next scene is built: a scene change never holds both scenes'.
TEST_F(RenderWindowTest, ALoadFreesTheOldScenesGpuCopiesBeforeTheNextIsBuilt) {
  size_t heldAtBuild = 99;
  engine().scenes.add(0, "first", [&](Engine&) { buildScene(); });
  engine().scenes.add(1, "second", [&](Engine&) {
    heldAtBuild = renderer_->gpuMeshCopies();
    buildScene();
  });
  engine().loadNow(0);
  frame();
  ASSERT_GE(renderer_->gpuMeshCopies(), 1u) << "the cube went up";
  engine().loadNow(1);
  EXPECT_EQ(heldAtBuild, 0u);
  frame();
  EXPECT_GE(renderer_->gpuMeshCopies(), 1u) << "the new scene's cube went up";
}

// A load keeps the mesh programs of the feature sets the new scene's
// materials use under its camera's fog, and the usual one; the rest go (a
// garage's unfogged car paint in a fogged race). A scene without meshes
// keeps them all, and a look first shown later is built then.
TEST_F(RenderWindowTest, ALoadKeepsOnlyTheMeshProgramsTheNewScenesLooksUse) {
  Object* grainy = nullptr;
  auto shiny = [](Object& o) {
    Material& m = o.get<MeshRenderer>()->material;
    m.specular = 1.0f;
    m.reflectivity = 0.6f;
  };
  engine().scenes.add(0, "garage", [&](Engine&) {
    buildScene();
    camera_->fogEnd = camera_->fogStart;  // no fog
    shiny(*cube_);
  });
  engine().scenes.add(1, "menu", [&](Engine& e) { e.createObject("Canvas"); });
  engine().scenes.add(2, "race", [&](Engine& e) {
    buildScene();
    content::MeshBuilder b;
    b.setColor({0.2f, 0.3f, 0.9f});
    b.box({0, 0, 0}, {1.5f, 1.5f, 1.5f});
    grainy = &e.createObject("Grainy");
    grainy->add<MeshFilter>(b.build());
    grainy->add<MeshRenderer>().material.grain = 0.8f;
    grainy->transform.setPosition({-3, 0, 7});
    grainy->setActive(false);
  });
  engine().loadNow(0);
  frame();
  EXPECT_EQ(renderer_->stats().meshPrograms, 2) << "the usual one and the unfogged paint";
  engine().loadNow(1);
  frame();
  EXPECT_EQ(renderer_->stats().meshPrograms, 2) << "the menu has no meshes: nothing goes";
  engine().loadNow(2);
  frame();
  grab();
  EXPECT_EQ(renderer_->stats().meshPrograms, 1) << "the race's plain fogged cube draws with the usual one";
  EXPECT_GT(at(320, 180).r, 120) << "and shows";
  ASSERT_NE(grainy, nullptr);
  grainy->setActive(true);
  frame();
  grab();
  EXPECT_EQ(renderer_->stats().meshPrograms, 2);
  glm::vec2 p;
  ASSERT_TRUE(camera_->worldToScreen({-3, 0, 7}, glm::vec2(640, 360), p));
  const Pixel c = at(static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_GT(c.b, c.r + 40) << "the grainy cube switched on shows";
}

TEST_F(RenderWindowTest, AFreedMeshIsLeftOutByARendererThatNeverHadIt) {
  buildScene();
  content::MeshBuilder b;
  b.box({0, 0, 0}, {1, 1, 1});
  std::shared_ptr<MeshData> shown = b.build();
  shown->drawOnly = true;
  Object& other = engine().createObject("Other");
  other.add<MeshFilter>(shown);
  other.add<MeshRenderer>();
  other.transform.setPosition({3, 0, 7});
  frame();
  ASSERT_TRUE(shown->released);

  renderer_->setWindow(nullptr);
  window_.reset();
  Window::Options o;
  o.width = 640;
  o.height = 360;
  o.samples = 0;
  o.vsync = false;
  window_ = std::make_unique<Window>(engine(), o);
  ASSERT_TRUE(window_->ok()) << window_->error();
  renderer_->setWindow(window_.get());
  frame();
  EXPECT_FALSE(renderer_->holdsGpuCopy(shown));
  EXPECT_TRUE(renderer_->holdsGpuCopy(cube_->get<MeshFilter>()->sharedMesh()));
  EXPECT_EQ(renderer_->stats().meshesDrawn, 1);
  grab();
  EXPECT_GT(at(320, 180).r, at(320, 180).b + 60) << "the red cube still shows";
}

TEST(RenderWindowSequence, ThreeWindowsOpenAndDrawOneAfterTheOther) {
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE("window " + std::to_string(n + 1));
    auto engine = std::make_unique<Engine>();
    Window::Options o;
    o.width = 320;
    o.height = 200;
    o.samples = 0;
    o.vsync = false;
    auto window = std::make_unique<Window>(*engine, o);
    ASSERT_TRUE(window->ok()) << window->error() << " (window tests run under xvfb-run)";
    Renderer& renderer = engine->subsystem<Renderer>();
    renderer.setWindow(window.get());
    const glm::vec4 colour(n == 1 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f, n == 2 ? 1.0f : 0.0f, 1.0f);
    renderer.addOverlay([colour](Draw2D& d) { d.rect({10, 10, 50, 40}, colour); });
    engine->frame(1.0f / 60.0f);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.readFrame(pixels, w, h));
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 200);
    const size_t i = (static_cast<size_t>(30) * w + 30) * 4;
    EXPECT_EQ(pixels[i], n == 1 ? 255 : 0);
    EXPECT_EQ(pixels[i + 1], n == 0 ? 255 : 0);
    EXPECT_EQ(pixels[i + 2], n == 2 ? 255 : 0);
    renderer.setWindow(nullptr);
    window.reset();
    engine.reset();
  }
}

}  // namespace
}  // namespace eng
