#pragma once
// The UI of one engine: its canvases and world labels, the pointer path from
// fingers and the mouse to the controls, the keys and pad buttons that press
// controls, the text field being edited, and drawing.
//
// Each frame, right after input is read (before any behaviour runs): every
// touch that began presses the topmost control under it, so several fingers
// press several controls at once (two players on one screen); a touch that
// ends over the control it pressed clicks it; keys and pad buttons press the
// controls bound to them; the focused text field takes the typing. All of it
// is plain logic over the layout, so it runs headless. While a modal overlay
// blocks the game's input (Input::setBlocked), presses and keys still reach
// the overlay's own controls: its backdrop is on top of everything else.
//
// Drawing goes into a Draw2D list after the 3D pass: world labels first, then
// the canvases by sorting order, then (in the GUI pass) the immediate-mode
// labels of this frame.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/ref.h"
#include "platform/core/subsystem.h"
#include "platform/ui/gui.h"
#include "platform/ui/rect_transform.h"

namespace eng {

class Engine;
class Object;
class Canvas;
class Label3D;
class Selectable;
class InputField;
class Input;
class Draw2D;
class Renderer;
struct PointerEvent;

class Ui : public Subsystem {
 public:
  static constexpr int kMousePointer = -1;  // the mouse where it is not a finger

  explicit Ui(Engine& engine);
  ~Ui() override;
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;
  // The engine's UI, made on first use (a canvas or label turning on does).
  static Ui& of(Engine& engine);

  // Draws into the renderer from now on: canvases and world labels after the
  // 3D pass, GUI labels in the GUI pass. The window loop calls it once.
  void attachRenderer(Renderer& renderer);

  // ---- layout and hit-testing (screen pixels, origin top-left) ----
  glm::vec2 screenSize() const;
  // Where an object under an active canvas is; nullopt when it is not under one.
  std::optional<UiRect> rectOf(const Object& o) const;
  struct Hit {
    Object* object = nullptr;      // the topmost raycast target under the point
    Selectable* control = nullptr;  // the control that gets the press: on it or above it
  };
  Hit raycast(glm::vec2 screen) const;

  // ---- text editing ----
  InputField* focused() const;
  // Ends the current edit (firing its end-edit event) and starts editing
  // field; null only ends the edit.
  void focus(InputField* field);
  // Stops editing without the end-edit event: the field is going away
  // (hidden, destroyed, its scene unloading), and so may its listeners.
  void dropFocus(InputField& field);

  // ---- drawing ----
  void draw(Draw2D& out);     // world labels, then canvases
  void drawGui(Draw2D& out);  // this frame's GUI labels

  struct GuiLabel {
    gui::Rect rect;
    std::string text;
    gui::Style style;
  };
  void addGuiLabel(const gui::Rect& rect, std::string_view text, const gui::Style& style);
  // The labels of the last GUI pass (tests, the scene dump).
  const std::vector<GuiLabel>& guiLabels() const { return guiLabels_; }

  // Canvases and world labels register themselves while enabled.
  void addCanvas(Canvas& c);
  void removeCanvas(Canvas& c);
  void addLabel(Label3D& l);
  void removeLabel(Label3D& l);
  // Canvases that are not inside another canvas, bottom first.
  std::vector<Canvas*> rootCanvases() const;

  void readInput() override;
  void guiPass() override;
  void sceneUnloading() override;

 private:
  struct Pointer {
    int id;
    Ref<Selectable> control;
  };
  void pointerDown(int id, glm::vec2 p);
  void pointerMove(int id, glm::vec2 p);
  void pointerUp(int id, glm::vec2 p, bool completed);
  void shortcuts();
  bool eventFor(const Selectable& s, int id, glm::vec2 p, PointerEvent& e) const;

  Engine& engine_;
  Input& input_;
  std::vector<Canvas*> canvases_;  // in the order they came
  std::vector<Label3D*> labels_;
  std::vector<Pointer> pointers_;
  std::vector<Ref<Selectable>> keyHeld_;
  Ref<InputField> focused_;
  std::vector<GuiLabel> guiLabels_;
  std::function<Draw2D*()> guiTarget_;
  std::function<void()> detachRenderer_;
};

}  // namespace eng
